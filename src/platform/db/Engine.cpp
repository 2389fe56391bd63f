#include "platform/db/Engine.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/SqliteEngine.h"
#include "platform/error/AppError.h"

namespace dorvex::db {

namespace {

const QString JetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
const QString SqliteProvider = QStringLiteral("SQLite");

} // namespace

std::unique_ptr<Engine> openEngine(const ConnectionString& connection)
{
    const bool jet = connection.provider.compare(JetProvider, Qt::CaseInsensitive) == 0;
    const bool plain = connection.provider.compare(SqliteProvider, Qt::CaseInsensitive) == 0;
    if (!jet && !plain)
        throw AppError(QStringLiteral("不支持的数据库提供者：“%1”").arg(connection.provider));
    if (connection.dataSource.isEmpty())
        throw AppError(QStringLiteral("连接字符串没有指定数据库文件（Data Source）"));
    return std::make_unique<SqliteEngine>(connection.dataSource, jet ? connection.password : QString());
}

} // namespace dorvex::db
