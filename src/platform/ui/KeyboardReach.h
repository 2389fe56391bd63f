#pragma once

class QMenuBar;
class QWidget;

namespace dorvex::ui {

// Puts the buttons of the window's tool bars into the Tab chain: tool bars leave them out, so
// that a clerk without a mouse could never print or close from them.
void reachToolBarsByTab(QWidget& window);

// F10 in the window opens the menu bar at its first entry, as in desktop programs; arrows, Enter
// and Esc then work as in any menu.
void openMenuBarOnF10(QWidget& window, QMenuBar& bar);

} // namespace dorvex::ui
