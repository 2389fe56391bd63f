/*
 * Builds the desktop texts: the date hint from the date's numeric parts, and the configuration
 * message from the data folder the settings currently name.
 */
#include "app/DesktopTexts.h"

#include "app/Folders.h"

namespace dorvex {

QString workDateHint(const QDate& date)
{
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString currentConfigurationMessage()
{
    return QStringLiteral("当前使用的数据库路径是：") + readDataPath();
}

} // namespace dorvex
