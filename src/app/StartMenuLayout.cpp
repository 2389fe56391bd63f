/*
 * Builds the start menu once, on first use, as a flat list of lines: each submenu's caption line
 * is followed by its items, each tagged with that caption. Separators inside a submenu carry the
 * submenu's caption, while top-level separators carry none. The shortcut captions are a separate
 * fixed list, each of which appears among the layout's items.
 */
#include "app/StartMenuLayout.h"

namespace dorvex {

namespace {

// A "-" becomes a separator that stays inside the submenu, with an empty caption but the submenu
// set; for example ("报表管理", {"摊位明细表"}) gives two lines, the caption line with no submenu and the
// item tagged 报表管理.
QList<StartMenuLine> submenu(const QString& caption, const QStringList& items)
{
    QList<StartMenuLine> lines{{caption, {}}};
    for (const QString& item : items)
        lines.append({item == QStringLiteral("-") ? QString() : item, caption});
    return lines;
}

QList<StartMenuLine> makeLayout()
{
    // A default line has an empty caption and no submenu: a top-level separator.
    const StartMenuLine separator;
    QList<StartMenuLine> layout;
    layout += submenu(QStringLiteral("基本信息"),
                      {QStringLiteral("管区编码"), QStringLiteral("摊位类型"), QStringLiteral("行业编码"),
                       QStringLiteral("-"), QStringLiteral("发票项目"), QStringLiteral("收据费用"),
                       QStringLiteral("票据调整"), QStringLiteral("-"), QStringLiteral("摊位信息"),
                       QStringLiteral("-"), QStringLiteral("报表管理器")});
    layout += submenu(QStringLiteral("市场管理"),
                      {QStringLiteral("摊位管理"), QStringLiteral("发票管理"), QStringLiteral("收据管理"),
                       QStringLiteral("-"), QStringLiteral("单摊业主"), QStringLiteral("单摊选号"),
                       QStringLiteral("-"), QStringLiteral("双摊业主"), QStringLiteral("双摊选号"),
                       QStringLiteral("-"), QStringLiteral("数据提取")});
    layout += submenu(QStringLiteral("数据查询"),
                      {QStringLiteral("摊位查询"), QStringLiteral("发票查询"), QStringLiteral("收据查询"),
                       QStringLiteral("租金查询"), QStringLiteral("-"), QStringLiteral("图形分析"),
                       QStringLiteral("-"), QStringLiteral("到期摊位")});
    layout += submenu(QStringLiteral("报表管理"), {QStringLiteral("摊位明细表")});
    layout += separator;
    // Top-level items with no items of their own, so they are plain commands.
    layout += {{QStringLiteral("帮助"), {}}, {QStringLiteral("关于"), {}}};
    layout += submenu(QStringLiteral("系统工具"),
                      {QStringLiteral("数据字典"), QStringLiteral("数据转移"), QStringLiteral("脚本管理器")});
    layout += separator;
    layout += {{QStringLiteral("当前配置"), {}},
               {QStringLiteral("数据配置"), {}},
               {QStringLiteral("用户管理"), {}},
               {QStringLiteral("修改密码"), {}}};
    layout += separator;
    layout += {{QStringLiteral("重新登录"), {}}, {QStringLiteral("退出"), {}}};
    return layout;
}

} // namespace

const QList<StartMenuLine>& startMenuLayout()
{
    // Built on the first call; every later call returns the same list.
    static const QList<StartMenuLine> layout = makeLayout();
    return layout;
}

const QStringList& shortcutCaptions()
{
    // Three shortcuts come from 市场管理 and four from 数据查询.
    static const QStringList captions{QStringLiteral("摊位管理"), QStringLiteral("发票管理"),
                                      QStringLiteral("收据管理"), QStringLiteral("摊位查询"),
                                      QStringLiteral("发票查询"), QStringLiteral("收据查询"),
                                      QStringLiteral("到期摊位")};
    return captions;
}

} // namespace dorvex
