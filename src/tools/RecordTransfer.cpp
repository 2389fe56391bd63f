#include "tools/RecordTransfer.h"

#include "platform/db/BracketedName.h"
#include "platform/db/BulkWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"
#include "tools/FieldMapping.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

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

// The largest whole amount money holds: four decimals in 64 bits.
constexpr qint64 MaxWholeCurrency = std::numeric_limits<qint64>::max() / 10000;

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

bool isStoredDate(QByteArrayView text)
{
    const auto digits = [&](int from, int count) {
        int number = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            number = number * 10 + (text[i] - '0');
        }
        return number;
    };
    return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
           QDate::isValid(digits(0, 4), digits(5, 2), digits(8, 2));
}

// Whether a stored cell, going to a field of its own kind, is the very cell that converting its
// value would write; anything else is converted, which checks it and logs what it refuses.
bool copiesAsStored(const db::Cell& cell, db::FieldKind kind, int targetSize)
{
    using db::FieldKind;
    switch (cell.type) {
    case db::StorageClass::Null:
        return true;
    case db::StorageClass::Integer:
        return kind == FieldKind::Integer ||
               (kind == FieldKind::Currency && std::llabs(cell.integer) <= MaxWholeCurrency);
    case db::StorageClass::Real:
        return kind == FieldKind::Float;
    case db::StorageClass::Text:
        // UTF-8 takes at least as many bytes as the text has UTF-16 units, which the size counts.
        return kind == FieldKind::Memo ||
               (kind == FieldKind::String && (targetSize <= 0 || cell.bytes.size() <= targetSize)) ||
               (kind == FieldKind::Date && isStoredDate(cell.bytes));
    case db::StorageClass::Blob:
        return kind == FieldKind::Blob;
    }
    return false;
}

// Builds the target rows out of source rows: cells copied as stored where they can be, values
// converted where they must be, so that a million rows cost no more conversions than needed.
class RowCopier
{
public:
    RowCopier(const db::DataSet& source, const Plan& plan)
        : source_(source), plan_(plan), sourceCells_(std::size_t(source.fieldCount())),
          targetCells_(std::size_t(plan.columns.size())), convertedAt_(targetCells_.size(), -1)
    {
    }

    // The target row for source row `row` (valid until the next call); on a failing line, logs it,
    // gives its error and returns nothing.
    const std::vector<db::Cell>* copy(int row, const QString& sourceTable, TransferErrorLog& log,
                                      QString& failure)
    {
        // The row being edited has no stored cells yet: its values are converted.
        const bool stored = source_.cellsAt(row, sourceCells_);
        converted_.clear();
        int convertedCount = 0;
        for (const ResolvedLine& line : plan_.lines) {
            if (line.error.isEmpty() && stored && line.sourceKind == line.targetKind) {
                const db::Cell& cell = sourceCells_[std::size_t(line.sourceIndex)];
                if (copiesAsStored(cell, line.targetKind, line.targetSize)) {
                    targetCells_[std::size_t(line.column)] = cell;
                    convertedAt_[std::size_t(line.column)] = -1;
                    continue;
                }
            }
            QVariant value;
            if (line.sourceIndex >= 0)
                value = stored
                            ? db::cellToVariant(sourceCells_[std::size_t(line.sourceIndex)], line.sourceKind)
                            : source_.valueAt(row, line.sourceIndex);
            try {
                if (!line.error.isEmpty())
                    throw AppError(line.error);
                const QVariant input =
                    line.sourceKind == line.targetKind ? value : QVariant(db::valueText(value));
                db::encodeBindable(
                    converted_, db::normalizeValue(input, line.targetKind, line.targetName, line.targetSize));
                convertedAt_[std::size_t(line.column)] = convertedCount++;
            } catch (const AppError& error) {
                failure = error.message();
                log.add(error.message(), sourceTable, row + 1, line.sourceName,
                        line.sourceIndex >= 0 ? db::valueText(value) : QString());
                return nullptr;
            }
        }
        // The converted cells point into their encoder, which is complete only now.
        convertedCells_.resize(std::size_t(convertedCount));
        const char* p = converted_.data();
        for (db::Cell& cell : convertedCells_)
            p = db::readCell(p, cell);
        for (std::size_t column = 0; column < targetCells_.size(); ++column) {
            if (convertedAt_[column] >= 0)
                targetCells_[column] = convertedCells_[std::size_t(convertedAt_[column])];
        }
        return &targetCells_;
    }

private:
    const db::DataSet& source_;
    const Plan& plan_;
    std::vector<db::Cell> sourceCells_;
    std::vector<db::Cell> targetCells_;
    // Per target column: which converted cell it takes, or -1 for a cell copied as stored.
    std::vector<int> convertedAt_;
    db::RowEncoder converted_;
    std::vector<db::Cell> convertedCells_;
};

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
        RowCopier copier(source, plan);
        for (; row < step.maximum; ++row) {
            QString failure;
            const std::vector<db::Cell>* cells = copier.copy(row, sourceTable, log, failure);
            if (!cells && write) {
                if (writer)
                    writer->finish(); // the rows before the failing one stay
                writer.reset();
                failRun(failure);
            }
            if (cells) {
                if (writer)
                    writer->postCells(*cells);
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
