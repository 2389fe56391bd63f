#pragma once

class QDialog;

namespace dorvex::ui {

// Keeps a dialog open when Esc reaches it (from any of its controls): for windows that a stray
// key must not close. Drop-down lists and menus opened in it still close on Esc.
void keepOpenOnEscape(QDialog& dialog);

} // namespace dorvex::ui
