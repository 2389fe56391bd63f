/*
 * Turns an EngineFailure's facts into a Chinese sentence for the user, naming tables and columns
 * by the captions of a registered EngineNaming. Names wraps one failure and one naming, and turns
 * each name into its caption; it keeps the bare name when there is no caption or the lookup
 * throws. sentence picks the wording from the failure's kind, and describeEngineFailure adds the
 * engine's own text on a line after it. EngineError words itself once, when it is built, so the
 * message keeps the naming registered at that moment. A thread-local flag stops a caption lookup
 * that itself fails from looking captions up again.
 */
#include "platform/error/EngineFailure.h"

#include "platform/error/FileErrorText.h"

#include <QDir>
#include <QScopeGuard>
#include <algorithm>

namespace dorvex {

namespace {

EngineNaming& registeredNaming()
{
    // Built on first use with empty functions, so names show as they are until
    // RegisterEngineNaming replaces it.
    static EngineNaming naming;
    return naming;
}

// A caption that cannot be found (the catalogue itself unreadable) leaves the name as it is.
template <typename Lookup>
QString captionOr(const QString& name, const Lookup& lookup)
{
    QString caption;
    try {
        // Any std::exception from the lookup is swallowed; caption stays empty, and the name is
        // returned.
        caption = lookup();
    } catch (const std::exception&) {
    }
    return caption.isEmpty() ? name : caption;
}

class Names
{
public:
    Names(const EngineFailure& failure, const EngineNaming& naming) : failure_(failure), naming_(naming) {}

    // The table as the user knows it: its caption, else its name.
    QString table() const
    {
        return captionOr(failure_.table, [this] {
            return naming_.tableCaption ? naming_.tableCaption(failure_.table) : QString();
        });
    }

    // Its caption with its name beside it, for failures whoever keeps the database must act on.
    QString tableWithName() const
    {
        const QString shown = table();
        // With caption 摊位 for table Stalls this gives 摊位（Stalls）; with no caption it gives just
        // Stalls, not the name twice.
        return shown == failure_.table ? shown
                                       : shown + QStringLiteral("（") + failure_.table + QStringLiteral("）");
    }

    QString column(const QString& name) const
    {
        return captionOr(name, [this, &name] {
            return naming_.columnCaption ? naming_.columnCaption(failure_.table, name) : QString();
        });
    }

    // “面积”、“月租金”
    QString quotedColumns() const
    {
        QStringList shown;
        for (const QString& name : failure_.columns)
            shown << QStringLiteral("“") + column(name) + QStringLiteral("”");
        return shown.join(QStringLiteral("、"));
    }

    // 所属管区=副食区、摊位编号=12; empty unless the row holds every column.
    QString columnValues() const
    {
        QStringList shown;
        for (const QString& name : failure_.columns) {
            const auto value =
                std::find_if(failure_.row.cbegin(), failure_.row.cend(), [&name](const auto& cell) {
                    // The row's column names are matched without regard to case, and the first
                    // match wins.
                    return cell.first.compare(name, Qt::CaseInsensitive) == 0;
                });
            // One key column missing from the row empties the whole result, so callers fall back
            // to the quoted column captions.
            if (value == failure_.row.cend())
                return {};
            shown << column(name) + QLatin1Char('=') + value->second;
        }
        return shown.join(QStringLiteral("、"));
    }

private:
    const EngineFailure& failure_;
    const EngineNaming& naming_;
};

// "数据库文件 /data/Varnolt.MDB", or without a name when the file is not known.
QString databaseFile(const EngineFailure& failure)
{
    // The trailing space after the path separates it from the Chinese text that follows; with no
    // file known there is no space.
    return failure.file.isEmpty() ? QStringLiteral("数据库文件")
                                  : QStringLiteral("数据库文件 %1 ").arg(QDir::toNativeSeparators(failure.file));
}

QString sentence(const EngineFailure& failure, const Names& names)
{
    using Kind = EngineFailure::Kind;
    switch (failure.kind) {
    case Kind::Damaged:
        return QStringLiteral("%1已经损坏（或不是本系统的数据库），不能读写，这次操作没有完成。请用备份恢复该文件")
            .arg(databaseFile(failure));
    case Kind::DiskFull:
        return QStringLiteral("%1所在的磁盘已满，这次修改没有保存。请腾出磁盘空间后再试").arg(databaseFile(failure));
    case Kind::Busy:
        // The wait is named only when one was counted; 0 seconds gives the shorter wording.
        return (failure.waitedSeconds > 0
                    ? QStringLiteral("%1正被其他用户或程序占用，等了 %2 秒仍未释放，这次操作没有完成。请稍后再试")
                          .arg(databaseFile(failure))
                          .arg(failure.waitedSeconds)
                    : QStringLiteral("%1正被其他用户或程序占用，这次操作没有完成。请稍后再试")
                          .arg(databaseFile(failure)));
    case Kind::ReadOnly:
        return QStringLiteral("%1是只读的（或所在的文件夹不能写入），只能查看，不能修改").arg(databaseFile(failure));
    case Kind::DiskError:
        // With an errno, systemErrorText adds its reason and the system's text in brackets.
        if (failure.systemError != 0)
            return QStringLiteral("读写%1时出错：%2，这次操作没有完成")
                .arg(databaseFile(failure), systemErrorText(failure.systemError));
        return QStringLiteral("读写%1时磁盘或网络出错，这次操作没有完成").arg(databaseFile(failure));
    case Kind::DuplicateKey:
        // There are three wordings, from most to least exact: no known columns, the row's values
        // for every key column, or else only the columns' captions.
        if (failure.columns.isEmpty())
            return QStringLiteral("%1中已有相同的记录").arg(names.table());
        if (const QString values = names.columnValues(); !values.isEmpty())
            return QStringLiteral("%1中已有 %2 的记录").arg(names.table(), values);
        return QStringLiteral("%1中已有%2相同的记录").arg(names.table(), names.quotedColumns());
    case Kind::MissingValue:
        return QStringLiteral("%1的%2不能为空").arg(names.table(), names.quotedColumns());
    case Kind::RuleBroken: {
        QString broken;
        // Same order as for a duplicate key; any rule name in detail is then appended after a
        // colon.
        if (failure.columns.isEmpty())
            broken = QStringLiteral("%1中的数据不符合规定").arg(names.table());
        else if (const QString values = names.columnValues(); !values.isEmpty())
            broken = QStringLiteral("%1中 %2 不符合规定").arg(names.table(), values);
        else
            broken = QStringLiteral("%1的%2不符合规定").arg(names.table(), names.quotedColumns());
        // A rule's name says what it asks ("票据编号不能为空").
        return failure.detail.isEmpty() ? broken : broken + QStringLiteral("：") + failure.detail;
    }
    case Kind::NoSuchTable:
        return QStringLiteral("数据库中没有数据表“%1”").arg(names.tableWithName());
    case Kind::TableExists:
        return QStringLiteral("数据表“%1”已经存在").arg(names.tableWithName());
    case Kind::NoSuchColumn:
        // The missing column is shown as written in the statement and is not looked up as a
        // caption.
        return QStringLiteral("数据表中没有字段“%1”").arg(failure.detail);
    case Kind::Syntax:
        if (failure.detail.isEmpty())
            return QStringLiteral("SQL 语句不完整");
        return QStringLiteral("SQL 语句在“%1”处有语法错误").arg(failure.detail);
    case Kind::TooComplex:
        return QStringLiteral("SQL 语句太复杂（嵌套层数或连接的项目太多），无法执行，请简化语句");
    case Kind::Other:
        break;
    }
    // Other, and any kind the switch does not return for, falls to this general sentence.
    return QStringLiteral("数据库操作失败");
}

} // namespace

void RegisterEngineNaming(EngineNaming naming)
{
    // This replaces both lookups together. Messages already worded keep their old names, because
    // EngineError words itself when built.
    registeredNaming() = std::move(naming);
}

namespace {

// Looking a caption up is itself a statement that may fail (the catalogue's table missing):
// that failure is worded without captions rather than looking them up again, endlessly.
template <typename Wording>
QString withRegisteredNaming(const Wording& wording)
{
    // thread_local, so a lookup on one thread does not switch captions off for errors worded on
    // another.
    static thread_local bool naming = false;
    if (naming)
        return wording(EngineNaming{});
    naming = true;
    // Clears the flag even when the wording throws, so later errors get captions again.
    const auto done = qScopeGuard([] { naming = false; });
    return wording(registeredNaming());
}

} // namespace

QString shownTableName(const QString& table)
{
    // A failure that carries only the table lets the table's caption come from the same Names rule
    // as in error sentences.
    EngineFailure failure;
    failure.table = table;
    return withRegisteredNaming(
        [&failure](const EngineNaming& naming) { return Names(failure, naming).table(); });
}

QString describeEngineFailure(const EngineFailure& failure)
{
    return withRegisteredNaming(
        [&failure](const EngineNaming& naming) { return describeEngineFailure(failure, naming); });
}

QString describeEngineFailure(const EngineFailure& failure, const EngineNaming& naming)
{
    const QString text = sentence(failure, Names(failure, naming));
    if (failure.engineText.isEmpty())
        return text;
    // On a line of its own: the clerk reads the sentence, whoever keeps the database the rest.
    return text + QStringLiteral("。\n（") + failure.engineText + QStringLiteral("）");
}

EngineError::EngineError(EngineFailure failure)
    : AppError(describeEngineFailure(failure)), failure_(std::move(failure))
{
}

} // namespace dorvex
