#include "platform/error/EngineFailure.h"

#include <QScopeGuard>
#include <algorithm>

namespace dorvex {

namespace {

EngineNaming& registeredNaming()
{
    static EngineNaming naming;
    return naming;
}

// A caption that cannot be found (the catalogue itself unreadable) leaves the name as it is.
template <typename Lookup>
QString captionOr(const QString& name, const Lookup& lookup)
{
    QString caption;
    try {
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
                    return cell.first.compare(name, Qt::CaseInsensitive) == 0;
                });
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

QString sentence(const EngineFailure& failure, const Names& names)
{
    using Kind = EngineFailure::Kind;
    switch (failure.kind) {
    case Kind::DuplicateKey:
        if (failure.columns.isEmpty())
            return QStringLiteral("%1中已有相同的记录").arg(names.table());
        if (const QString values = names.columnValues(); !values.isEmpty())
            return QStringLiteral("%1中已有 %2 的记录").arg(names.table(), values);
        return QStringLiteral("%1中已有%2相同的记录").arg(names.table(), names.quotedColumns());
    case Kind::MissingValue:
        return QStringLiteral("%1的%2不能为空").arg(names.table(), names.quotedColumns());
    case Kind::RuleBroken: {
        QString broken;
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
        return QStringLiteral("数据表中没有字段“%1”").arg(failure.detail);
    case Kind::Syntax:
        if (failure.detail.isEmpty())
            return QStringLiteral("SQL 语句不完整");
        return QStringLiteral("SQL 语句在“%1”处有语法错误").arg(failure.detail);
    case Kind::Other:
        break;
    }
    return QStringLiteral("数据库操作失败");
}

} // namespace

void RegisterEngineNaming(EngineNaming naming)
{
    registeredNaming() = std::move(naming);
}

namespace {

// Looking a caption up is itself a statement that may fail (the catalogue's table missing):
// that failure is worded without captions rather than looking them up again, endlessly.
template <typename Wording>
QString withRegisteredNaming(const Wording& wording)
{
    static thread_local bool naming = false;
    if (naming)
        return wording(EngineNaming{});
    naming = true;
    const auto done = qScopeGuard([] { naming = false; });
    return wording(registeredNaming());
}

} // namespace

QString shownTableName(const QString& table)
{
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
