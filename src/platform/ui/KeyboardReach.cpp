/*
 * Keyboard aids for a window. Tool buttons under its tool bars get Tab focus, and an F10 shortcut
 * owned by the window focuses the menu bar at its first visible, enabled, non-separator action.
 */
#include "platform/ui/KeyboardReach.h"

#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

namespace dorvex::ui {

void reachToolBarsByTab(QWidget& window)
{
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            button->setFocusPolicy(Qt::TabFocus);
}

void openMenuBarOnF10(QWidget& window, QMenuBar& bar)
{
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    // The bar is the connection's context, so the slot is dropped once the bar is destroyed.
    QObject::connect(f10, &QShortcut::activated, &bar, [menus = QPointer<QMenuBar>(&bar)] {
        for (QAction* entry : menus->actions()) {
            // A bar with no such action ignores F10.
            if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator()) {
                menus->setFocus(Qt::ShortcutFocusReason);
                menus->setActiveAction(entry);
                return;
            }
        }
    });
}

} // namespace dorvex::ui
