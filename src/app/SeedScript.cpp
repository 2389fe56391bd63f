#include "app/SeedScript.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlLexer.h"
#include "platform/error/AppError.h"

#include <QFile>

namespace dorvex {

QStringList splitSeedScript(const QString& script)
{
    // Line ends as on this platform, so that a quoted value running over several lines is stored
    // the same from a file saved on either.
    QString text = script;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList statements;
    for (const db::SqlStatement& statement : db::splitSqlStatements(text)) {
        if (!statement.code.isEmpty())
            statements.append(statement.code);
    }
    return statements;
}

void runSeedScript(db::Connection& connection, const QString& resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("找不到数据库初始化脚本：") + resourcePath);
    const QStringList statements = splitSeedScript(QString::fromUtf8(file.readAll()));
    db::Transaction transaction(connection);
    for (int i = 0; i < statements.size(); ++i) {
        try {
            connection.execute(statements.at(i));
        } catch (const AppError& error) {
            throw AppError(QStringLiteral("数据库初始化脚本%1的第%2条语句出错：%3")
                               .arg(resourcePath)
                               .arg(i + 1)
                               .arg(error.message()));
        }
    }
    transaction.commit();
}

} // namespace dorvex
