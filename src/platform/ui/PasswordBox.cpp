/*
 * QLineEdit helpers. One masks input with a mask character set through a style sheet. The other
 * upper-cases user edits with asciiUpper.
 */
#include "platform/ui/PasswordBox.h"

#include "platform/text/AsciiCase.h"

#include <QLineEdit>

namespace dorvex::ui {

void showAsPasswordBox(QLineEdit& box)
{
    box.setEchoMode(QLineEdit::Password);
    box.setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
}

void typeInCapitals(QLineEdit& box)
{
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box](const QString& text) {
        const QString upper = text::asciiUpper(text);
        if (upper != text) {
            // setText moves the cursor to the end. Restoring it keeps mid-text typing in place.
            const int cursor = box.cursorPosition();
            box.setText(upper);
            box.setCursorPosition(cursor);
        }
    });
}

} // namespace dorvex::ui
