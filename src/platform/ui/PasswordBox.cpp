#include "platform/ui/PasswordBox.h"

#include <QLineEdit>

namespace dorvex::ui {

void showAsPasswordBox(QLineEdit& box)
{
    box.setEchoMode(QLineEdit::Password);
    box.setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
}

} // namespace dorvex::ui
