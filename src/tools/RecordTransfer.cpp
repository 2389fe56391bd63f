#include "tools/RecordTransfer.h"

#include "platform/db/BracketedName.h"
#include "platform/db/BulkWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"
#include "tools/FieldMapping.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace dorvex::tools {

void TransferErrorLog::restart()
{
    counter_ = 1;
    lines_.clear();
}

void TransferErrorLog::add(const QString& error, const QString& sourceTable, int sourceRow,
                           const QString& sourceField, const QString& sourceText)
{
    lines_.append(QString::number(counter_) + QStringLiteral(".错误信息:") + error);
    lines_.append(QStringLiteral("  ") + sourceTable + QStringLiteral("  ") + QString::number(sourceRow) +
                  QStringLiteral("  ") + sourceField + QLatin1Char('=') + sourceText);
    ++counter_;
}

QString percentText(const TransferStep& step)
{
    const double percent = step.maximum > 0 ? 100.0 * step.position / step.maximum : 0.0;
    return QString::number(std::lround(percent)) + QLatin1Char('%');
}

namespace {

// A mapping line resolved once for the run: where its value comes from and goes, or the error
// that every row meets at it.
struct ResolvedLine
{
    QString sourceName;
    int sourceIndex = -1;
    db::FieldKind sourceKind = db::FieldKind::Unknown;
    int column = -1; // in the bulk write's columns
    db::FieldKind targetKind = db::FieldKind::Unknown;
    QString targetName;
    int targetSize = 0;
    QString error;
};

struct Plan
{
    QList<ResolvedLine> lines;
    QStringList columns;
};

Plan resolve(const db::DataSet& source, const db::DataSet& target, const QString& mapping)
{
    Plan plan;
    for (const MappingLine& line : parseMapping(mapping)) {
        if (!line.copies())
            continue;
        ResolvedLine resolved;
        resolved.sourceName = line.source;
        try {
            const db::Field* from = source.fieldByName(line.source);
            resolved.sourceIndex = from->index();
            resolved.sourceKind = from->kind();
            const db::Field* to = target.fieldByName(line.target);
            resolved.targetKind = to->kind();
            resolved.targetName = to->name();
            resolved.targetSize = to->size();
            const qsizetype known = plan.columns.indexOf(to->name());
            resolved.column = known >= 0 ? int(known) : int(plan.columns.size());
            if (known < 0)
                plan.columns.append(to->name());
        } catch (const AppError& error) {
            resolved.error = error.message();
        }
        plan.lines.append(resolved);
    }
    return plan;
}

// The target row for source row `row`; on a failing line, logs it, gives its error and returns
// nothing.
std::optional<QVariantList> copyRow(const db::DataSet& source, int row, const Plan& plan, const QString& sourceTable,
                                    TransferErrorLog& log, QString& failure)
{
    QVariantList values(plan.columns.size());
    for (const ResolvedLine& line : plan.lines) {
        const QVariant value = line.sourceIndex >= 0 ? source.valueAt(row, line.sourceIndex) : QVariant();
        try {
            if (!line.error.isEmpty())
                throw AppError(line.error);
            const QVariant input = line.sourceKind == line.targetKind ? value : QVariant(db::valueText(value));
            values[line.column] = db::normalizeValue(input, line.targetKind, line.targetName, line.targetSize);
        } catch (const AppError& error) {
            failure = error.message();
            log.add(error.message(), sourceTable, row + 1, line.sourceName,
                    line.sourceIndex >= 0 ? db::valueText(value) : QString());
            return std::nullopt;
        }
    }
    return values;
}

[[noreturn]] void failRun(const QString& message)
{
    throw AppError(QStringLiteral("错误信息： ") + message);
}

} // namespace

int runTransfer(db::DataSet& source, const QString& sourceTable, db::TableCursor& target, const QString& mapping,
                TransferMode mode, TransferErrorLog& log, const TransferMonitor& monitor)
{
    if (!source.isActive())
        throw AppError(NoSourceMessage);
    if (!target.isActive() || target.connection() == nullptr)
        throw AppError(NoTargetMessage);
    const Plan plan = resolve(source, target, mapping);
    const bool write = mode == TransferMode::Write;
    // Rows of nothing but defaults are no transfer.
    if (write && plan.lines.isEmpty())
        throw AppError(NothingMappedMessage);

    TransferStep step;
    step.maximum = source.recordCount();
    const int start = std::max(source.recNo(), 1) - 1;
    std::unique_ptr<db::BulkWriter> writer;
    if (write && start < step.maximum && !plan.columns.isEmpty())
        writer = std::make_unique<db::BulkWriter>(*target.connection(), target.tableName(), plan.columns,
                                                  db::BulkFailure::KeepRowsBefore);
    int done = 0;
    int row = start;
    // Where the source ends up, also when the run fails.
    struct Placement
    {
        db::DataSet& source;
        const int& row;
        int start;
        bool backToStart;
        ~Placement()
        {
            try {
                if (source.recordCount() > 0)
                    source.setRecNo(backToStart ? start + 1 : std::min(row, source.recordCount() - 1) + 1);
            } catch (...) {
                // A read-only source does not refuse a move; nothing may leave a destructor.
            }
        }
    } placement{source, row, start, !write};

    try {
        for (; row < step.maximum; ++row) {
            QString failure;
            const std::optional<QVariantList> values = copyRow(source, row, plan, sourceTable, log, failure);
            if (!values && write) {
                if (writer)
                    writer->finish(); // the rows before the failing one stay
                writer.reset();
                failRun(failure);
            }
            if (values) {
                if (writer)
                    writer->post(*values);
                ++done;
            }
            ++step.position;
            if (monitor)
                monitor(step);
        }
        if (writer)
            writer->finish();
    } catch (const AppError& error) {
        writer.reset();
        if (error.message().startsWith(QStringLiteral("错误信息： ")))
            throw;
        failRun(error.message());
    }
    return done;
}

qint64 clearTargetTable(db::Connection& connection, const QString& table)
{
    db::Transaction transaction(connection);
    const qint64 removed = connection.execute(QStringLiteral("DELETE FROM ") + db::bracketedName(table));
    transaction.commit();
    return removed;
}

QString clearTargetQuestion(const QString& table)
{
    return QStringLiteral("你确信要清空: \"") + table + QStringLiteral("\" 的全部数据吗 ?");
}

} // namespace dorvex::tools
