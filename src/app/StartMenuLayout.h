#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dorvex {

// One line of the start menu: an item, or a separator when the caption is empty. An item of a
// submenu names the top-level item it belongs to; a top-level item with items of its own is a
// submenu. Captions are unique, so a caption names its item and its command.
struct StartMenuLine
{
    QString caption;
    QString submenu; // empty at the top level

    bool isSeparator() const { return caption.isEmpty(); }
};

// The start menu from top to bottom.
const QList<StartMenuLine>& startMenuLayout();

// The captions of the desktop's shortcut buttons, top to bottom; each runs the menu item of
// the same caption.
const QStringList& shortcutCaptions();

} // namespace dorvex
