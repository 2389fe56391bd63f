/*
 * Checks the start menu layout that startMenuLayout returns. Every line that is not a separator
 * must have a caption seen only once, and the numbers of captions and separators are fixed. Sample
 * items must sit in their submenus, the last line must have an empty submenu, and every shortcut
 * caption must name a menu item.
 */
#include "app/StartMenuLayout.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace dorvex;

TEST(StartMenuLayout, HoldsEveryItemOnceInItsSubmenuAndTheShortcutsNameMenuItems)
{
    QSet<QString> captions;
    int separators = 0;
    for (const StartMenuLine& line : startMenuLayout()) {
        if (line.isSeparator()) {
            ++separators;
            continue;
        }
        EXPECT_FALSE(captions.contains(line.caption)) << line.caption.toStdString();
        captions.insert(line.caption);
    }
    EXPECT_EQ(captions.size(), 39);
    EXPECT_EQ(separators, 11);
    // Gives the submenu of the first line with that caption, or "?" when no line has it, so a
    // missing caption fails the check instead of matching an empty submenu.
    const auto submenuOf = [](const QString& caption) {
        for (const StartMenuLine& line : startMenuLayout())
            if (line.caption == caption)
                return line.submenu;
        return QStringLiteral("?");
    };
    EXPECT_EQ(submenuOf(QStringLiteral("报表管理器")), QStringLiteral("基本信息"));
    EXPECT_EQ(submenuOf(QStringLiteral("数据提取")), QStringLiteral("市场管理"));
    EXPECT_EQ(submenuOf(QStringLiteral("到期摊位")), QStringLiteral("数据查询"));
    EXPECT_EQ(submenuOf(QStringLiteral("脚本管理器")), QStringLiteral("系统工具"));
    EXPECT_EQ(submenuOf(QStringLiteral("退出")), QString());
    EXPECT_EQ(startMenuLayout().last().caption, QStringLiteral("退出"));
    for (const QString& shortcut : shortcutCaptions())
        EXPECT_TRUE(captions.contains(shortcut)) << shortcut.toStdString();
}
