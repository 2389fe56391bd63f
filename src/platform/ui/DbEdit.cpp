/*
 * Binds a line edit to a field: the value shows as text, and the text is the content. Each user
 * keystroke runs userEdited, which may capitalise the text before it puts the link into editing.
 */
#include "platform/ui/DbEdit.h"

#include "platform/db/FieldValue.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/ShowingErrors.h"

namespace dorvex::ui {

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent)
{
    bind(this,
         {[this](const QVariant& value) { setText(db::valueText(value)); },
          [this] { return QVariant(text()); }, [this](bool readOnly) { QLineEdit::setReadOnly(readOnly); }});
    connect(this, &QLineEdit::textEdited, this, ui::showingErrors(this, &DbEdit::userEdited));
}

void DbEdit::setPasswordEcho(bool password)
{
    if (password) {
        showAsPasswordBox(*this);
    } else {
        setEchoMode(QLineEdit::Normal);
        setStyleSheet(QString());
    }
}

void DbEdit::userEdited(const QString& text)
{
    if (upperCase_ && text != text.toUpper()) {
        // setText moves the cursor to the end, so the position is saved and put back. setText does
        // not emit textEdited, so this does not recurse.
        const int cursor = cursorPosition();
        setText(text.toUpper());
        setCursorPosition(cursor);
    }
    dataLink().edit();
}

} // namespace dorvex::ui
