/*
 * Checks how menuAvailabilityFor turns a user's level into seven menu flags. It also checks that
 * the start menu layout lists each caption once, puts chosen items in their submenus and includes
 * every shortcut caption.
 */
#include "app/MenuAvailability.h"
#include "app/Login.h"
#include "app/StartMenuLayout.h"
#include "app/SysParam.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace dorvex;

TEST(MenuAvailability, FollowsTheUsersLevelWithTheDeveloperKnownByName)
{
    struct Case
    {
        QString name;
        QString level;
        MenuAvailability expected;
    };
    const MenuAvailability developer{false, true, true, true, true, true, true};
    const MenuAvailability administrator{true, false, true, true, true, true, true};
    // Only the developer has the first flag off and the second on. Below administrator, the
    // operator loses flags three to five, and the query user also loses the last two.
    const MenuAvailability operatorLevel{true, false, false, false, false, true, true};
    const MenuAvailability queryUser{true, false, false, false, false, false, false};
    const QList<Case> cases{
        {DeveloperUserName, DeveloperLevel, developer},
        {QStringLiteral("管理员"), QStringLiteral("管理员级"), administrator},
        {QStringLiteral("操作员"), QStringLiteral("操作员级"), operatorLevel},
        {QStringLiteral("查询员"), QStringLiteral("查询用户"), queryUser},
        // A later test overrides the name: a user table entry called like the developer.
        {DeveloperUserName, QStringLiteral("操作员级"), operatorLevel},
        // Exact comparisons; an unknown level gets no more than a query user.
        {QStringLiteral("王五"), QStringLiteral("管理员级 "), queryUser},
        {QStringLiteral("王五"), QString(), queryUser},
    };
    for (const Case& c : cases) {
        // The level decides the flags: the developer's name with an operator level gets operator
        // flags. UserCode is the same in every case.
        const MenuAvailability got = menuAvailabilityFor({QStringLiteral("001"), c.name, c.level});
        EXPECT_TRUE(got == c.expected) << c.name.toStdString() << " / " << c.level.toStdString();
    }
}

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
    // The counts of 39 distinct captions and 11 separators pin the layout's size, so adding or
    // dropping an item means updating them.
    EXPECT_EQ(captions.size(), 39);
    EXPECT_EQ(separators, 11);
    const auto submenuOf = [](const QString& caption) {
        for (const StartMenuLine& line : startMenuLayout())
            if (line.caption == caption)
                return line.submenu;
        // "?" marks a caption that was not found, keeping it apart from the empty submenu of a
        // top-level item such as 退出.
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
