#pragma once

#include <QDate>
#include <QString>

namespace dorvex {

// The date button's hint: 2005年3月1日, month and day without leading zeros.
QString workDateHint(const QDate& date);

// "当前配置": the data folder as the next start will read it.
QString currentConfigurationMessage();

inline const QString DataFolderDialogTitle = QStringLiteral("请指定数据库所在的路径:");
inline const QString RestartForDataFolderMessage =
    QStringLiteral("你必须重新运行本软件，数据库的配置才会生效！");
// Asked before the desktop closes: every window still open goes with it.
inline const QString QuitQuestion = QStringLiteral("要退出市场管理信息系统吗？\n所有打开的窗口将一起关闭。");

} // namespace dorvex
