#pragma once

class QLineEdit;

namespace dorvex::ui {

// Makes the box a password box that shows "*" for every character typed, whatever the style's
// own mask character is.
void showAsPasswordBox(QLineEdit& box);

// Letters typed into the box become capitals as passwords compare them: ASCII letters only, so
// that a password with other letters is typed as it was stored.
void typeInCapitals(QLineEdit& box);

} // namespace dorvex::ui
