#include "market/DataExtraction.h"

#include "app/DatabaseFiles.h"
#include "app/SeedScript.h"
#include "app/TemporaryFileClaim.h"
#include "market/MarketNames.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/error/AppError.h"
#include "platform/error/EngineFailure.h"
#include "platform/error/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace dorvex::market {

namespace {

// The schema name of the source while it is attached to the new file.
const QString Source = QStringLiteral("dorvex_source");
// Rows are copied in runs of this many rowids, so that progress shows and a cancel is heard.
constexpr qint64 RowidsPerRun = 50000;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString canonical(const QString& folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

const QString TemporarySuffix = QStringLiteral(".tmp");

// A name in the folder that nothing else uses: Varnolt.MDB.<16 hex digits>.tmp for an extraction.
QString temporaryName(const QString& folder, const QString& finalName = ApplicationDatabaseFile)
{
    return QDir(folder).filePath(
        QStringLiteral("%1.%2%3")
            .arg(finalName)
            .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
            .arg(TemporarySuffix));
}

void removeDatabaseFile(const QString& file)
{
    QFile::remove(file);
    for (const char* companion : {"-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(companion));
}

// What an extraction killed in the folder left: its temporary database and the engine's files
// beside it. Only files of the extraction's own naming, and only those no extraction holds.
void removeAbandonedTemporaryFiles(const QString& folder)
{
    static const QRegularExpression ownName(
        QStringLiteral("^%1\\.[0-9a-f]{16}\\.tmp(-journal|-wal|-shm)?$")
            .arg(QRegularExpression::escape(ApplicationDatabaseFile)));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = ownName.match(name);
        if (!match.hasMatch())
            continue;
        const QString database = dir.filePath(name.left(name.size() - match.capturedLength(1)));
        if (abandonedTemporaryFile(database))
            QFile::remove(dir.filePath(name));
    }
}

// Copies the template, its bytes on the disk before it is used.
void copyTemplate(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取模板数据库 %1：%2").arg(native(from), fileErrorText(source)));
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
        throw AppError(QStringLiteral("无法在 %1 中写入文件：%2")
                           .arg(native(QFileInfo(to).path()), fileErrorText(target)));
    bool written = true;
    while (written && !source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        written = !block.isEmpty() && target.write(block) == block.size();
    }
    written = written && target.flush();
    QString reason = fileErrorText(target);
    if (written && ::fsync(target.handle()) != 0) {
        written = false;
        reason = systemErrorText(errno);
    }
    if (!written) {
        target.close();
        QFile::remove(to);
        throw AppError(
            QStringLiteral("无法把模板数据库复制到 %1：%2").arg(native(QFileInfo(to).path()), reason));
    }
}

// The new file open on a session of its own, the source attached to it for reading only, for as
// long as it lives. The copy is written through the new file's session: the source's own session
// may be one that can only read (a data folder on a read-only share or disc), and what can only
// read cannot write into a file attached to it.
class ExtractionTarget
{
public:
    ExtractionTarget(db::Connection& source, const QString& file, const QString& templateFile)
    {
        // A damaged template would otherwise show only halfway through the copy, unnamed.
        const auto damagedTemplate = [&](const QString& engineText) {
            return AppError(QStringLiteral("模板数据库 %1 已经损坏（或不是本系统的数据库），请重新生成它"
                                           "（dorvex-admin template）。\n（%2）")
                                .arg(native(templateFile), engineText));
        };
        target_.setLoginPrompt(false);
        // The new file is this session's alone until it is renamed into place: it needs no log or
        // shared memory beside it, which a nearly full disk may have no room for.
        db::ConnectionString target = db::ConnectionString::parse(db::ConnectionString::forJetFile(file, SystemDatabasePassword));
        target.exclusive = true;
        target_.setConnectionString(target.toText());
        QString verdict;
        try {
            target_.open();
            const auto check = target_.prepare(QStringLiteral("PRAGMA quick_check(1)"));
            if (check->step())
                verdict = check->text(0);
        } catch (const AppError& error) {
            throw damagedTemplate(error.message());
        }
        if (verdict != QLatin1String("ok"))
            throw damagedTemplate(verdict);
        attachSource(source);
    }
    ExtractionTarget(const ExtractionTarget&) = delete;
    ExtractionTarget& operator=(const ExtractionTarget&) = delete;

    db::Connection& connection() { return target_; }

private:
    void attachSource(db::Connection& source)
    {
        const QString password = db::ConnectionString::parse(source.connectionString()).password;
        const QStringList names = db::readOnlyAttachNames(source.databaseName());
        for (int i = 0; i < names.size(); ++i) {
            try {
                target_.execute(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(Source), {names[i], password});
                return;
            } catch (const AppError&) {
                if (i + 1 == names.size())
                    throw;
            }
        }
    }

    db::Connection target_;
};

struct RowidRange
{
    qint64 first = 0;
    qint64 last = -1;
};

RowidRange rowidRange(db::Connection& target, const QString& table)
{
    const auto range =
        target.prepare(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1.%2").arg(Source, table));
    RowidRange result;
    if (range->step() && !range->value(0).isNull()) {
        result.first = range->integer(0);
        result.last = range->integer(1);
    }
    return result;
}

// Copies one table in runs of rowids; false when the monitor cancelled.
bool copyTable(db::Connection& target, int index, const ExtractedTable& table, const QDate& from,
               const QDate& to, const ExtractionMonitor& monitor, qint64& copied)
{
    QString sql = QStringLiteral("INSERT INTO main.%2 SELECT * FROM %1.%2 WHERE rowid >= ? AND rowid <= ?")
                      .arg(Source, table.name);
    if (table.dated)
        sql += QStringLiteral(" AND KPRQ >= ? AND KPRQ <= ?");
    const RowidRange range = rowidRange(target, table.name);
    const double span = double(range.last - range.first + 1);
    ExtractionProgress progress{index, table.name, 0, 0};
    if (monitor && !monitor(progress))
        return false;
    const auto nextRowid =
        target.prepare(QStringLiteral("SELECT min(rowid) FROM %1.%2 WHERE rowid >= ?").arg(Source, table.name));
    for (qint64 first = range.first; first <= range.last;) {
        // Over a gap in the rowids in one step, however wide it is.
        nextRowid->bind(1, first);
        nextRowid->step();
        first = nextRowid->integer(0);
        nextRowid->reset();
        const qint64 last = first > range.last - RowidsPerRun ? range.last : first + RowidsPerRun - 1;
        QVariantList values{first, last};
        if (table.dated)
            values << from << to;
        copied += target.execute(sql, values);
        progress.rowsCopied = copied;
        progress.tableDone = double(last - range.first + 1) / span;
        if (monitor && !monitor(progress))
            return false;
        if (last == range.last)
            break;
        first = last + 1;
    }
    return true;
}

// What the user reads when the copy failed: that nothing changed, then why.
QString notExtracted(const QString& failedTable, const QString& reason)
{
    const QString where = failedTable.isEmpty() ? QString() : QStringLiteral("复制%1时出错，").arg(failedTable);
    return QStringLiteral("数据提取没有完成：%1没有生成新文件，原有的%2保持不变。\n%3")
        .arg(where, ApplicationDatabaseFile, reason);
}

} // namespace

const QList<ExtractedTable>& extractedTables()
{
    static const QList<ExtractedTable> tables{
        {StallTable, QStringLiteral("摊位信息"), false},
        {StallTypeTable, QStringLiteral("摊位类型"), false},
        {IndustryTable, QStringLiteral("行业编码"), false},
        {AreaTable, QStringLiteral("管区编码"), false},
        {FeeTable, QStringLiteral("收据费用"), false},
        {ReceiptTable, QStringLiteral("收据"), true},
        {ReceiptLineTable, QStringLiteral("收据明细"), true},
        {InvoiceItemTable, QStringLiteral("发票项目"), false},
        {InvoiceTable, QStringLiteral("统一发票"), true},
        {InvoiceLineTable, QStringLiteral("统一发票明细"), true},
        {SingleApplicantTable, QStringLiteral("单摊业主"), false},
        {DoubleApplicantTable, QStringLiteral("双摊业主"), false},
    };
    return tables;
}

void checkExtractionFolder(const QString& folder, const QString& programFolder, const QString& dataFolder)
{
    const QString chosen = canonical(folder);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        throw AppError(QStringLiteral("选定的目录不存在：") + native(folder));
    for (const QString& inUse : {programFolder, dataFolder}) {
        if (!inUse.isEmpty() && canonical(inUse) == chosen)
            throw AppError(FolderInUseMessage);
    }
}

QString extractionTarget(const QString& folder)
{
    return QDir(folder).filePath(ApplicationDatabaseFile);
}

QString overwriteQuestion()
{
    return QStringLiteral("该目录下已存在“") + ApplicationDatabaseFile +
           QStringLiteral("”文件，继续操作将会覆盖该文件，继续吗？");
}

QString extractionTemplate(const QString& programFolder)
{
    const QString file = QDir(programFolder).filePath(TemplateDatabaseFile);
    if (!QFileInfo(file).isFile())
        throw AppError(QStringLiteral("找不到模板数据库文件 %1：程序文件夹中应有它（查找的位置：%2）。")
                           .arg(TemplateDatabaseFile, native(file)));
    return file;
}

void createTemplateDatabase(const QString& file)
{
    const QString temporary = temporaryName(QFileInfo(file).absolutePath(), QFileInfo(file).fileName());
    try {
        db::createDatabaseFile(temporary, SystemDatabasePassword);
        db::Connection connection;
        connection.setLoginPrompt(false);
        connection.setConnectionString(db::ConnectionString::forJetFile(temporary, SystemDatabasePassword));
        connection.open();
        runSeedScript(connection, QStringLiteral(":/seed/market.sql"));
        connection.close();
    } catch (...) {
        removeDatabaseFile(temporary);
        throw;
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0) {
        removeDatabaseFile(temporary);
        throw AppError(QStringLiteral("无法写入模板数据库文件：") + native(file));
    }
}

ExtractionResult extractPeriod(db::Connection& source, const QString& templateFile, const QString& folder,
                               const QDate& from, const QDate& to, const ExtractionMonitor& monitor)
{
    if (!from.isValid() || !to.isValid())
        throw AppError(QStringLiteral("数据提取需要有效的起始日期和终止日期。"));
    source.ensureOpen();
    if (source.inTransaction())
        throw AppError(QStringLiteral("数据库正在进行其他修改，请先完成它再提取数据。"));

    removeAbandonedTemporaryFiles(folder);
    const QString temporary = temporaryName(folder);
    const TemporaryFileClaim claim(temporary);
    ExtractionResult result;
    QString failedTable;
    try {
        copyTemplate(templateFile, temporary);
        {
            ExtractionTarget target(source, temporary, templateFile);
            // The source is only read, in one snapshot: its write lock stays free for other
            // clerks' saves however long the copy takes.
            db::Transaction transaction(target.connection(), db::TransactionStart::Reading);
            const QList<ExtractedTable>& tables = extractedTables();
            for (int index = 0; index < tables.size(); ++index) {
                failedTable = QStringLiteral("“%1”（%2）").arg(tables[index].caption, tables[index].name);
                qint64 copied = 0;
                if (!copyTable(target.connection(), index, tables[index], from, to, monitor, copied)) {
                    result.cancelled = true;
                    break;
                }
                result.rowsCopied.append(copied);
            }
            failedTable.clear();
            if (!result.cancelled)
                transaction.commit();
        }
        if (result.cancelled) {
            removeDatabaseFile(temporary);
            result.rowsCopied.clear();
            return result;
        }
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(extractionTarget(folder)).constData()) != 0)
            throw AppError(QStringLiteral("无法把新文件改名为 %1。").arg(native(extractionTarget(folder))));
    } catch (const EngineError& error) {
        removeDatabaseFile(temporary);
        throw AppError(notExtracted(failedTable, error.failure().kind == EngineFailure::Kind::DiskFull
                                                     ? QStringLiteral("保存新文件的文件夹 %1 所在的磁盘已满，请腾出磁盘空间后再试。\n（%2）")
                                                           .arg(native(folder), error.failure().engineText)
                                                     : error.message()));
    } catch (const AppError& error) {
        removeDatabaseFile(temporary);
        throw AppError(notExtracted(failedTable, error.message()));
    }
    return result;
}

} // namespace dorvex::market
