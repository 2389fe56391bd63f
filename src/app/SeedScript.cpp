#include "app/SeedScript.h"

#include "platform/db/Connection.h"
#include "platform/error/AppError.h"

#include <QFile>

namespace dorvex {

QStringList splitSeedScript(const QString& script)
{
    QStringList statements;
    QString current;
    const auto finish = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
        current.clear();
    };
    for (QString line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        // Lines keep their text, so that a quoted value running over several lines stays as written.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (trimmed.endsWith(QLatin1Char(';'))) {
            current += line.left(line.lastIndexOf(QLatin1Char(';')));
            finish();
        } else {
            current += line + QLatin1Char('\n');
        }
    }
    finish();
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
