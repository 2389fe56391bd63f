#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

// The tables a data extraction copies, in order; the dated ones only their rows with KPRQ in
// the period.
struct ExtractedTable
{
    QString name;
    QString caption; // as the office calls the table
    bool dated = false;
};
const QList<ExtractedTable>& extractedTables();

inline const QString FolderInUseMessage = QStringLiteral("选定的目录不能是系统正在使用的目录！");
inline const QString ExtractionDoneMessage = QStringLiteral("数据提取工作顺利完成，请检查！");
inline const QString ExtractionFolderTitle = QStringLiteral("请选定文件将要存放的路径:");

// Refuses the folder when it is, after following links and "..", the program folder or the data
// folder (FolderInUseMessage), or when it does not exist.
void checkExtractionFolder(const QString& folder, const QString& programFolder, const QString& dataFolder);

// Where the copy goes: Varnolt.MDB in the folder.
QString extractionTarget(const QString& folder);
// Asked before an existing copy is replaced.
QString overwriteQuestion();

// The template beside the program; throws AppError naming where it was looked for when missing.
QString extractionTemplate(const QString& programFolder);

// Makes an empty template: a new database of the market's tables, keyed with the system's
// password. An existing file is replaced only once the new one is whole.
void createTemplateDatabase(const QString& file);

// How far the copy is; the monitor returns false to cancel it.
struct ExtractionProgress
{
    int table = 0; // index in extractedTables()
    QString tableName;
    qint64 rowsCopied = 0; // of this table so far
    double tableDone = 0;  // 0 to 1, how much of this table has been read
};
using ExtractionMonitor = std::function<bool(const ExtractionProgress&)>;

struct ExtractionResult
{
    bool cancelled = false;
    QList<qint64> rowsCopied; // per table of extractedTables(), when complete
};

// Copies the market data of `source` into a new Varnolt.MDB in the folder: the template copied
// under a temporary name there, every table copied in one transaction (the dated ones for KPRQ
// from `from` to `to`, both inclusive; a reversed period copies none of them), and the file
// renamed into place only when complete. A failure throws AppError saying what failed; it and a
// cancel leave no new file and an older Varnolt.MDB there as it was. The folder is not checked
// here (checkExtractionFolder).
ExtractionResult extractPeriod(db::Connection& source, const QString& templateFile, const QString& folder,
                               const QDate& from, const QDate& to, const ExtractionMonitor& monitor = {});

} // namespace dorvex::market
