#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace dorvex {

// What the folders built on the desktop give it, so that it opens their windows without knowing
// them: the program fills this once at start-up.
struct DesktopCommands
{
    // The windows of the other folders, by the caption of the menu item or shortcut button that
    // opens them. A caption without one stays disabled.
    QHash<QString, std::function<void()>> windows;
    // Creation steps once the desktop is on the screen: before the application database opens
    // (the catalogue cursors) and after it (the silent expiry reminder).
    std::function<void()> beforeApplicationDatabase;
    std::function<void()> afterApplicationDatabase;
};

} // namespace dorvex
