/*
 * Checks a data folder's system and application databases and collects its findings as readable
 * sentences. checkDataFolder opens each file and runs the engine's integrity check. If either file
 * fails to open, it returns the report at that point. Otherwise it runs the built-in rules
 * (duplicate user names, catalogue rows naming absent tables or columns) and then the caller's
 * rules. An AppError from any rule becomes a problem line, so the other rules still run. Rules
 * share firstColumn and sentence, which give the count of offending rows and show at most the
 * first five names.
 */
#include "app/DataCheck.h"

#include "app/DataFolderSetup.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "platform/db/Connection.h"
#include "platform/error/AppError.h"

#include <QDir>
#include <QSet>

namespace dorvex {

namespace {

// Names shown after a problem's count; the rest only counted.
constexpr int ShownNames = 5;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QStringList firstColumn(db::Connection& connection, const QString& sql)
{
    // Reads column 0 of every row the statement returns, in the order the query gives.
    QStringList values;
    const auto statement = connection.prepare(sql);
    while (statement->step())
        values.append(statement->text(0));
    return values;
}

QString sentence(const QString& problem, const QStringList& names)
{
    // With 7 names the sentence states 7 and shows the first five, joined by semicolons and
    // followed by an ellipsis.
    QString text = QStringLiteral("%1：共 %2 处").arg(problem).arg(names.size());
    const QStringList shown = names.mid(0, ShownNames);
    // If every shown name is empty, the parenthesis is left out and only the count remains.
    if (!shown.isEmpty() && !shown.join(QString()).isEmpty())
        text += QStringLiteral("（%1%2）").arg(shown.join(QStringLiteral("；")),
                                             names.size() > ShownNames ? QStringLiteral("……") : QString());
    return text;
}

// The engine's own check of every page and index of the file.
QStringList integrityProblems(db::Connection& connection, const QString& file)
{
    // The argument caps the engine's report at 20 messages. A sound file yields the single row
    // "ok".
    const QStringList verdict = firstColumn(connection, QStringLiteral("PRAGMA integrity_check(20)"));
    if (verdict == QStringList{QStringLiteral("ok")})
        return {};
    return {QStringLiteral("数据库文件 %1 已经损坏，引擎检查报告：%2").arg(file, verdict.join(QStringLiteral("；")))};
}

QStringList duplicateUsers(CheckedDatabases& databases)
{
    // GROUP BY with HAVING returns each duplicated user name once, however many rows share it.
    const QStringList names = firstColumn(
        databases.system,
        QStringLiteral("SELECT UserName FROM Users GROUP BY UserName HAVING count(*) > 1 ORDER BY UserName"));
    if (names.isEmpty())
        return {};
    return {sentence(QStringLiteral("用户名重复（登录时无法分辨是哪一位用户）"), names)};
}

// Catalogue rows name tables of the application database and their columns.
QStringList catalogueProblems(CheckedDatabases& databases)
{
    QSet<QString> tables;
    // Table names are compared in upper case, so the catalogue matches tables regardless of letter
    // case.
    for (const QString& table : databases.application.tableNames(true))
        tables.insert(table.toUpper());
    QStringList missingTables;
    QSet<QString> catalogued;
    const auto sets = databases.system.prepare(QStringLiteral("SELECT 数据集标识 FROM DD_SET ORDER BY 数据集标识"));
    while (sets->step()) {
        const QString set = sets->text(0);
        catalogued.insert(set.toUpper());
        if (!tables.contains(set.toUpper()))
            missingTables.append(QStringLiteral("数据集 %1").arg(set));
    }
    QStringList missingColumns;
    QStringList orphanItems;
    QHash<QString, QSet<QString>> columnsOf;
    const auto items = databases.system.prepare(
        QStringLiteral("SELECT 数据集标识, 数据项标识 FROM DD_FLD ORDER BY 数据集标识, 数据项序号"));
    while (items->step()) {
        const QString set = items->text(0);
        const QString item = items->text(1);
        // Items of a set missing from DD_SET are counted as orphans and are not checked against
        // any table.
        if (!catalogued.contains(set.toUpper())) {
            orphanItems.append(QStringLiteral("数据集 %1 的数据项 %2").arg(set, item));
            continue;
        }
        if (!tables.contains(set.toUpper()))
            continue; // said once for the set
        // columnsOf caches each table's column names, so fieldDefinitions runs once per set, not
        // once per item.
        if (!columnsOf.contains(set.toUpper())) {
            QSet<QString> columns;
            for (const db::FieldDefinition& field : databases.application.fieldDefinitions(set))
                columns.insert(field.name.toUpper());
            columnsOf.insert(set.toUpper(), columns);
        }
        if (!columnsOf.value(set.toUpper()).contains(item.toUpper()))
            missingColumns.append(QStringLiteral("数据集 %1 的数据项 %2").arg(set, item));
    }
    QStringList problems;
    if (!missingTables.isEmpty())
        problems.append(sentence(QStringLiteral("数据字典中的数据集在应用数据库中没有对应的表"), missingTables));
    if (!missingColumns.isEmpty())
        problems.append(sentence(QStringLiteral("数据字典中的数据项在表中没有对应的字段"), missingColumns));
    if (!orphanItems.isEmpty())
        problems.append(sentence(QStringLiteral("数据字典中的数据项不属于任何数据集"), orphanItems));
    return problems;
}

} // namespace

// The capture is by value, so the returned rule keeps its own copies of the problem and query.
BookRule queryRule(CheckedDatabase database, const QString& problem, const QString& sql)
{
    return [=](CheckedDatabases& databases) -> QStringList {
        db::Connection& connection =
            database == CheckedDatabase::System ? databases.system : databases.application;
        const QStringList names = firstColumn(connection, sql);
        if (names.isEmpty())
            return {};
        return {sentence(problem, names)};
    };
}

QString DataCheckReport::text(const QString& dataFolder) const
{
    QString text = QStringLiteral("数据文件夹 %1 的检查结果\n").arg(native(dataFolder));
    for (const QString& line : passed)
        text += QStringLiteral("  正常：%1\n").arg(line);
    if (problems.isEmpty())
        return text + QStringLiteral("没有发现问题。\n");
    text += QStringLiteral("发现 %1 个问题：\n").arg(problems.size());
    // Problems are numbered from 1 in the order they were found: integrity first, then the rules.
    for (qsizetype i = 0; i < problems.size(); ++i)
        text += QStringLiteral("  %1. %2\n").arg(i + 1).arg(problems[i]);
    return text;
}

DataCheckReport checkDataFolder(const QString& dataFolder, const QList<BookRule>& bookRules,
                                const std::function<void(int percent)>& progress)
{
    // A trailing slash is added when missing, so that appending a file name forms a path.
    const QString folder = dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/');
    DataCheckReport report;
    db::Connection system;
    db::Connection application;
    bool opened = true;
    const QList<std::pair<db::Connection*, QString>> files{{&system, SystemDatabaseFile},
                                                           {&application, ApplicationDatabaseFile}};
    int step = 0;
    // Steps are two files, two built-in rules and the caller's rules. With 3 caller rules there
    // are 7 steps, so progress reads 14 after the first file and 100 after the last rule.
    const int steps = int(files.size()) + 2 + int(bookRules.size());
    const auto advance = [&] {
        if (progress)
            progress(++step * 100 / steps);
    };
    // Both files are tried even when the first fails, so the report can name each one that is
    // unreadable.
    for (const auto& [connection, name] : files) {
        try {
            OpenJetDatabase(*connection, folder + name, SystemDatabasePassword);
            const QStringList problems = integrityProblems(*connection, name);
            if (problems.isEmpty())
                report.passed.append(QStringLiteral("数据库文件 %1 完好").arg(name));
            report.problems += problems;
        } catch (const AppError& error) {
            report.problems.append(error.message());
            opened = false;
        }
        advance();
    }
    // The rules need both connections open. Returning here stops progress at 2 × 100 / steps.
    if (!opened) {
        report.problems.append(QStringLiteral("数据库打不开，没有检查其中的数据。"));
        return report;
    }
    CheckedDatabases databases{system, application};
    // Built-in rules run before the caller's rules.
    QList<BookRule> rules{duplicateUsers, catalogueProblems};
    rules += bookRules;
    for (const BookRule& rule : rules) {
        try {
            report.problems += rule(databases);
        } catch (const AppError& error) {
            report.problems.append(QStringLiteral("有一项检查无法进行：%1").arg(error.message()));
        }
        advance();
    }
    // This line is added only when nothing at all was found, integrity problems included.
    if (report.problems.isEmpty())
        report.passed.append(QStringLiteral("用户、数据字典和账目的规则都符合"));
    return report;
}

} // namespace dorvex
