/*
 * Implements the sql command. It checks the options and reads and decodes the script before any
 * database is opened, so a bad command line or an unreadable file stops the command with nothing
 * touched. It then sets the working date, refills the macro table and sets the data path in
 * SysParam, and opens the application database. The script runs through RunScript while
 * ScriptTarget points at a local query cursor. If that cursor is still active afterwards, its rows
 * are written out as tab-separated text.
 */
#include "admin/Commands.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"
#include "admin/RowPrinter.h"

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/Folders.h"
#include "app/MacroTable.h"
#include "app/ScriptRunner.h"
#include "app/SysParam.h"
#include "platform/db/Connection.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"
#include "platform/text/TextFileDecoding.h"

#include <QFile>

namespace dorvex::admin {

// main prints this text when "sql" is followed by --help or -h anywhere among its arguments.
const char* const SqlHelp = R"(Usage: dorvex-admin sql [--data DIR] [--date YYYY-MM-DD] [--atomic] [--kinds] FILE|-

Runs a SQL script on the application database Varnolt.MDB, statement by statement,
with the macros (~日期~, ~年~, ~月~, ~日~ and those of init.Ini) replaced in each.
Statements end with ";" outside quoted strings; a block that starts with /*$PL/SQL*/
ends with its first END;. A macro name is at most 30 characters without blanks; a
"~" that opens no name stays as written. FILE is read as UTF-8 when it is valid UTF-8
(a byte-order mark is dropped), else as GB18030 when it is valid GB18030; anything
else is refused, naming the first byte that is not UTF-8. "-" reads standard input.
A script holding a NUL character is refused before anything runs.

When the script ends with a SELECT, its rows are printed as tab-separated UTF-8 text
under a heading line of field names: dates as YYYY-MM-DD, date-times as
YYYY-MM-DD HH:MM:SS, money with the decimals it has, NULL as nothing; a tab or line
break inside a value is printed as a space.

With --kinds a second heading line gives each column's kind, as the windows treat it:
text, memo, integer, float, money, date, datetime, boolean (blob for binary data). A
column takes the declared type of the table column it comes from, also through views,
joins and UNIONs; aggregates take theirs (COUNT integer, SUM of money money, MAX of
dates date); a computed column with no such origin takes the kind of its values.

Transactions: without --atomic each statement commits on its own, and a statement
the database refuses stops the script (its message goes to standard error, the exit
code is 1) while the statements before it stay done. A transaction the script opens
itself with BEGIN is rolled back, and the message says so, when a statement in it
fails or when the script ends without COMMIT. With --atomic the whole script runs
in one transaction: it is committed when every statement succeeds and rolled back
entirely when one fails, so nothing of it stays done; the script may then not
contain BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT or RELEASE.

  --data DIR         the data folder (default: the one ShellDesktop.ini names in the
                     program folder, or the program folder itself)
  --date YYYY-MM-DD  the working date of the date macros (default: today)
  --atomic           run the whole script in one transaction: all or nothing
  --kinds            print the line of column kinds under the heading
  --help             show this text
)";

namespace {

// Filled only by parseOptions; workDate holds the current date unless a valid --date replaces it.
struct SqlOptions
{
    QString dataFolder;
    QDate workDate = QDate::currentDate();
    QString scriptFile;
    bool kinds = false;
    bool atomic = false;
};

// Moves index onto the value so the caller's ++i steps past it. For example, with "--data", "X" at
// index 0 it returns "X" and leaves index at 1. An option given as the last argument throws
// UsageError naming that option.
QString optionValue(const QStringList& arguments, qsizetype& index)
{
    if (index + 1 >= arguments.size())
        throw UsageError(QStringLiteral("sql: %1 needs a value").arg(arguments[index]));
    return arguments[++index];
}

// Options may come in any order and before or after the script. A repeated --data or --date keeps
// the last value. Exactly one script argument is accepted.
SqlOptions parseOptions(const QStringList& arguments)
{
    SqlOptions options;
    bool haveScript = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--data")) {
            options.dataFolder = optionValue(arguments, i);
        } else if (argument == QLatin1String("--date")) {
            const QString text = optionValue(arguments, i);
            // Qt::ISODate parses only YYYY-MM-DD here; text that is no real date gives an invalid
            // QDate and a usage error.
            options.workDate = QDate::fromString(text, Qt::ISODate);
            if (!options.workDate.isValid())
                throw UsageError(QStringLiteral("sql: %1 is not a date YYYY-MM-DD").arg(text));
        } else if (argument == QLatin1String("--kinds")) {
            options.kinds = true;
        } else if (argument == QLatin1String("--atomic")) {
            options.atomic = true;
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            throw UsageError(QStringLiteral("sql: unknown option %1").arg(argument));
        } else if (!haveScript) {
            options.scriptFile = argument;
            haveScript = true;
        } else {
            throw UsageError(QStringLiteral("sql: only one script may be given"));
        }
    }
    if (!haveScript)
        throw UsageError(QStringLiteral("sql: the script file (or - for standard input) is missing"));
    return options;
}

// Opening failures throw AppError with the file's error text. The decoding and its refusals are
// left to decodeTextFile, which gets a fixed label instead of "-" as the name for standard input.
QString readScript(const QString& fileName)
{
    QFile file;
    // The comma expression sets the name before opening, so one QFile serves both standard input
    // and a named file.
    const bool opened = fileName == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(fileName), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw AppError(QStringLiteral("无法读取脚本文件%1：%2").arg(fileName, fileErrorText(file)));
    return text::decodeTextFile(file.readAll(), fileName == QLatin1String("-") ? QStringLiteral("（标准输入）")
                                                                                 : fileName);
}

// ScriptTarget points at a query of this command only while the script runs.
class ScriptTargetScope
{
public:
    // The query must outlive this scope; the destructor clears the pointer even when RunScript
    // throws.
    explicit ScriptTargetScope(db::QueryCursor& query) { ScriptTarget = &query; }
    ~ScriptTargetScope() { ScriptTarget = nullptr; }
    ScriptTargetScope(const ScriptTargetScope&) = delete;
    ScriptTargetScope& operator=(const ScriptTargetScope&) = delete;
};

} // namespace

int runSql(const QStringList& arguments)
{
    const SqlOptions options = parseOptions(arguments);
    const QString script = readScript(options.scriptFile);

    // The macros and the data path come from SysParam, so it is filled before the database is
    // opened or the script runs.
    SysParam.WorkDate = options.workDate;
    RefillMacroTable();
    SysParam.DataPath = dataPathFor(options.dataFolder);

    db::Connection connection;
    OpenJetDatabase(connection, SysParam.DataPath + ApplicationDatabaseFile, SystemDatabasePassword);
    db::QueryCursor query;
    query.setConnection(&connection);
    {
        // The block closes before the query is inspected, so ScriptTarget is already reset when
        // the rows are printed.
        ScriptTargetScope scope(query);
        RunScript(script, options.atomic ? ScriptTransaction::Atomic : ScriptTransaction::PerStatement);
    }
    // Only a cursor left active by the script's last statement produces output; otherwise nothing
    // is written.
    if (query.isActive())
        writeOut(tabSeparatedRows(query, options.kinds));
    // Failures reach main as exceptions, which turns them into exit codes 1 or 2.
    return 0;
}

} // namespace dorvex::admin
