#pragma once

class QLineEdit;

namespace dorvex::ui {

// Makes the box a password box that shows "*" for every character typed, whatever the style's
// own mask character is.
void showAsPasswordBox(QLineEdit& box);

} // namespace dorvex::ui
