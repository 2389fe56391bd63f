/*
 * Holds the fixed list of providers a connection string may name and turns a parsed connection
 * string into an engine. openEngine requires a provider and a data source, looks the provider up
 * without regard to case, and opens a SqliteEngine on the file for every listed provider. The
 * password reaches the engine only when the provider uses one; otherwise an empty string is
 * passed.
 */
#include "platform/db/Engine.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/SqliteEngine.h"
#include "platform/error/AppError.h"

namespace dorvex::db {

const QList<EngineProvider>& engineProviders()
{
    // Built once on first call, so the pointers findEngineProvider returns into it stay valid for
    // the life of the program.
    static const QList<EngineProvider> providers = {
        {QStringLiteral("Microsoft.Jet.OLEDB.4.0"), QStringLiteral("加密数据库文件（带数据库密码）"), true, true},
        {QStringLiteral("SQLite"), QStringLiteral("普通 SQLite 数据库文件（无密码）"), false, true},
    };
    return providers;
}

const EngineProvider* findEngineProvider(const QString& name)
{
    for (const EngineProvider& provider : engineProviders())
        if (provider.name.compare(name, Qt::CaseInsensitive) == 0)
            return &provider;
    return nullptr;
}

std::unique_ptr<Engine> openEngine(const ConnectionString& connection)
{
    if (connection.provider.isEmpty())
        throw AppError(QStringLiteral("连接字符串没有指定数据库提供者（Provider）"));
    const EngineProvider* provider = findEngineProvider(connection.provider);
    if (!provider)
        throw AppError(QStringLiteral("不支持的数据库提供者：“%1”").arg(connection.provider));
    if (connection.dataSource.isEmpty())
        throw AppError(QStringLiteral("连接字符串没有指定数据库文件（Data Source）"));
    // The exclusive flag is passed through unchanged whichever provider was named.
    return std::make_unique<SqliteEngine>(connection.dataSource,
                                          provider->usesPassword ? connection.password : QString(),
                                          connection.exclusive);
}

} // namespace dorvex::db
