/*
 * Holds a query result in memory for browsing. open asks for a read plan. readRows prepares the
 * plan's SQL, or its fallback SQL when that fails, describes the columns, and has a ResultReader
 * fill a RowTable: the whole result at once, or only the first rows, with the rest read in timed
 * slices from a zero-interval timer or finished when the connection is about to change. position_
 * indexes the visible rows, which follow either the table's order or the slot list view_; readUpTo
 * reads on demand, so navigation reads no further than the row it needs. Notices go to enabled
 * DataSources and to detail data sets, and are held back while controls are disabled.
 */
#include "platform/db/DataSet.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldValue.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/RecordBuffer.h"
#include "platform/db/ResultColumns.h"
#include "platform/db/ResultReader.h"
#include "platform/db/RowTable.h"
#include "platform/error/AppError.h"

#include <QElapsedTimer>
#include <QTimerEvent>
#include <climits>

namespace dorvex::db {

namespace {

// Enough rows for the first screens of a grid.
constexpr int FirstRows = 500;
// How long one slice of reading in the background may hold the event loop.
constexpr qint64 SliceMilliseconds = 15;
// The number of rows read between checks of the clock in readSlice. It is also the least number of
// rows readUpTo reads at once.
constexpr int RowsBetweenClockReads = 256;

} // namespace

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet()
{
    // No events from a destructor: their handlers may already be gone.
    for (DataSource* source : std::as_const(sources_))
        source->dataSet_ = nullptr;
    // Leaves the master's detail list, so the master no longer notifies this object.
    if (masterSource_)
        masterSource_->details_.removeAll(this);
}

Connection* DataSet::connection() const
{
    return connection_;
}

DataSource* DataSet::masterSource() const
{
    return masterSource_;
}

void DataSet::setConnection(Connection* connection)
{
    if (connection == connection_)
        return;
    checkInactive(QStringLiteral("数据库连接"));
    // Drops the hook on the old connection. On the new one, aboutToClose closes this data set.
    disconnect(connectionClosing_);
    connection_ = connection;
    if (connection)
        connectionClosing_ = connect(connection, &Connection::aboutToClose, this, [this] { close(); });
}

Connection& DataSet::liveConnection() const
{
    if (!connection_)
        throw AppError(QStringLiteral("数据集没有指定数据库连接"));
    return *connection_;
}

void DataSet::setReadInBackground(bool on)
{
    checkInactive(QStringLiteral("读取方式"));
    readInBackground_ = on;
}

void DataSet::checkInactive(const QString& what) const
{
    if (isActive())
        throw AppError(QStringLiteral("数据集“%1”已打开，不能更改%2，请先关闭").arg(plan_.displayName, what));
}

void DataSet::checkActive() const
{
    if (!isActive())
        throw AppError(QStringLiteral("数据集没有打开"));
}

void DataSet::fire(const Handler& handler)
{
    if (handler)
        handler(*this);
}

void DataSet::open()
{
    if (isActive())
        return;
    // Called before beforeOpen, so a missing connection throws before any handler runs.
    liveConnection();
    fire(beforeOpen);
    // This runs after beforeOpen, so a connection string set in that handler is used.
    liveConnection().ensureOpen();
    plan_ = readPlan(liveConnection());
    readRows(false);
    generation_ += 1;
    state_ = State::Browse;
    // placeAt reads at least the first row, if there is one.
    placeAt(0);
    bof_ = true;
    notifyActiveChanged();
    notifyStateChanged();
    notifyDataSetChanged();
    fire(afterOpen);
    if (!isEmpty())
        fire(afterScroll);
}

// Reads the plan's result and builds the visible rows. Nothing changes when it fails.
void DataSet::readRows(bool keepFields)
{
    std::unique_ptr<Statement> statement;
    // Works on a copy of the plan, so plan_ changes only at the end, once everything has
    // succeeded.
    ReadPlan plan = plan_;
    QString sql = plan.sql;
    try {
        statement = liveConnection().prepare(sql);
    } catch (const AppError&) {
        if (plan.fallbackSql.isEmpty())
            throw;
        sql = plan.fallbackSql;
        statement = liveConnection().prepare(sql);
        // The fallback result has no rowid column and no base table, so the data set becomes
        // read-only with a reason.
        plan.firstColumnIsRowid = false;
        plan.baseTable.clear();
        plan.readOnlyReason = QStringLiteral("无法读取记录的行号");
    }
    if (!statement->isReadOnly())
        throw AppError(
            QStringLiteral("SQL 语句“%1”不返回记录，不能作为数据集打开").arg(plan.sql.simplified()));
    const int firstField = plan.firstColumnIsRowid ? 1 : 0;
    std::vector<FieldInfo> columns = describeColumns(liveConnection(), sql, *statement, firstField);
    // Key fields are checked by name, ignoring case, before any row is read, so a missing key
    // fails the open.
    for (const QString& key : splitFieldNames(keyFields_)) {
        const bool present = std::any_of(columns.begin(), columns.end(), [&](const FieldInfo& column) {
            return column.name.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            throw AppError(QStringLiteral("数据集“%1”中没有关键字段“%2”").arg(plan.displayName, key));
    }
    auto reader =
        std::make_unique<ResultReader>(std::move(statement), plan.firstColumnIsRowid, std::move(columns));
    auto rows = std::make_unique<RowTable>(plan.firstColumnIsRowid);
    // A refresh finds its current row again wherever it is, so it reads everything.
    const bool inBackground = readInBackground_ && !keepFields && !reader->guessesKinds() &&
                              orderFields().isEmpty() && !(filtered_ && filter_) &&
                              !(masterSource_ && !masterFields_.isEmpty());
    if (inBackground)
        reader->read(*rows, FirstRows);
    else
        reader->readAll(*rows);
    const std::vector<FieldInfo>& infos = reader->fields();

    // A refresh keeps the existing Field objects when the names and kinds match in order, so
    // pointers that callers hold stay pointed at the same objects.
    const bool sameColumns = keepFields && fields_.size() == infos.size() &&
                             std::equal(fields_.begin(), fields_.end(), infos.begin(),
                                        [](const auto& field, const FieldInfo& info) {
                                            return field->name() == info.name && field->kind() == info.kind;
                                        });
    std::vector<std::unique_ptr<Field>> otherFields;
    if (!sameColumns)
        otherFields = makeFields(infos, plan);
    // The new rows and fields go in before rebuildView. The catch below swaps the old ones back,
    // so a failure leaves the earlier result in place.
    auto oldRows = std::exchange(rows_, std::move(rows));
    auto oldReader = std::exchange(reader_, nullptr);
    if (!sameColumns)
        fields_.swap(otherFields);
    try {
        if (filtered_ && filter_)
            filter_->bind(fields_);
        rebuildView();
    } catch (...) {
        rows_ = std::move(oldRows);
        reader_ = std::move(oldReader);
        if (!sameColumns)
            fields_.swap(otherFields);
        throw;
    }
    endReading();
    // Only an unfinished result keeps its reader, the timer that reads the rest, and a hook that
    // finishes reading before any change on the connection.
    if (!reader->atEnd()) {
        reader_ = std::move(reader);
        readTimer_.start(0, this);
        connectionChanging_ = connect(&liveConnection(), &Connection::aboutToChange, this, [this] {
            try {
                // A slot cannot throw back into the emitter, so a failure is reported as
                // readFailed.
                completeRead();
            } catch (const AppError& error) {
                emit readFailed(error.message());
            }
        });
    }
    // Records the rows already shown, so readSlice announces only rows added later.
    rowsAnnounced_ = rowsRead();
    // After the swap, otherFields holds the replaced fields, which are kept in retiredFields_
    // rather than destroyed.
    if (!otherFields.empty())
        retiredFields_ = std::move(otherFields);
    plan_ = plan;
    readOnlyReason_ = plan.readOnlyReason;
    // The loop stops at the first reason. Every field must come from a column of the base table,
    // compared ignoring case, so a computed column makes the set read-only.
    for (const auto& field : fields_) {
        if (!readOnlyReason_.isEmpty())
            break;
        const bool fromBase = !field->originColumn().isEmpty() &&
                              field->originTable().compare(plan.baseTable, Qt::CaseInsensitive) == 0;
        if (!fromBase)
            readOnlyReason_ = QStringLiteral("“%1”不是表“%2”的字段").arg(field->name(), plan.baseTable);
    }
    if (plan.baseTable.isEmpty() && readOnlyReason_.isEmpty())
        readOnlyReason_ = QStringLiteral("结果不来自一个表");
}

std::vector<std::unique_ptr<Field>> DataSet::makeFields(std::vector<FieldInfo> infos, const ReadPlan& plan)
{
    std::vector<std::unique_ptr<Field>> fields;
    int index = 0;
    for (FieldInfo& info : infos) {
        // Without a base table, or without an origin column, the field itself is read-only.
        if (plan.baseTable.isEmpty() || info.originColumn.isEmpty())
            info.readOnly = true;
        fields.push_back(std::make_unique<Field>(*this, index++, std::move(info)));
    }
    return fields;
}

void DataSet::close()
{
    if (!isActive())
        return;
    fire(beforeClose);
    buffer_.reset();
    state_ = State::Inactive;
    // The fields move to retiredFields_ and are not destroyed here.
    retiredFields_ = std::move(fields_);
    fields_.clear();
    endReading();
    rows_.reset();
    view_ = {};
    viewIsTableOrder_ = true;
    position_ = -1;
    bof_ = eof_ = true;
    readOnlyReason_.clear();
    notifyActiveChanged();
    notifyStateChanged();
    notifyDataSetChanged();
    fire(afterClose);
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    // The current row as a bookmark, which finds it among the rows read anew by its rowid or key.
    const Bookmark current = bookmark();
    const int oldPosition = position_;
    readRows(true);
    generation_ += 1;
    const qint64 slot = findSlot(current);
    const int found = slot < 0 ? -1 : viewPosition(quint32(slot));
    // When the row cannot be found again, the cursor keeps its old position number, clamped by
    // placeAt to the rows now present.
    placeAt(found >= 0 ? found : oldPosition);
    notifyDataSetChanged();
}

// --- navigation -------------------------------------------------------------

int DataSet::rowsRead() const
{
    if (!rows_)
        return 0;
    return int(viewIsTableOrder_ ? rows_->orderCount() : view_.size());
}

bool DataSet::isReadComplete() const
{
    return !reader_ || reader_->atEnd();
}

int DataSet::recordCount() const
{
    completeRead();
    return rowsRead();
}

bool DataSet::isEmpty() const
{
    return readUpTo(1) == 0;
}

// Rows read in the background stand in table order (sorted, filtered and linked results are
// read whole), so reading more only makes the visible rows longer.
int DataSet::readUpTo(int count) const
{
    const int read = rowsRead();
    if (read >= count || isReadComplete())
        return read;
    // At least a slice's worth, so that stepping row by row past the end does not read row by row.
    reader_->read(*rows_, std::max<qint64>(qint64(count) - read, RowsBetweenClockReads));
    return rowsRead();
}

void DataSet::completeRead() const
{
    if (!isReadComplete())
        reader_->readAll(*rows_);
}

void DataSet::endReading()
{
    readTimer_.stop();
    disconnect(connectionChanging_);
    reader_.reset();
}

void DataSet::timerEvent(QTimerEvent* event)
{
    // Other timers go to the base class.
    if (event->timerId() != readTimer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    readSlice();
}

void DataSet::readSlice()
{
    QString failure;
    if (!isReadComplete()) {
        QElapsedTimer clock;
        clock.start();
        try {
            // Reads chunks of 256 rows until the result ends or 15 ms have passed. Each slice
            // reads at least one chunk.
            while (!isReadComplete() && clock.elapsed() < SliceMilliseconds)
                reader_->read(*rows_, RowsBetweenClockReads);
        } catch (const AppError& error) {
            // The failure is kept, and emitted only after the rows read so far have been
            // announced.
            failure = error.message();
        }
    }
    if (isReadComplete())
        endReading();
    const int read = rowsRead();
    // std::exchange both compares the count with the last one announced and stores the new count.
    if (read != std::exchange(rowsAnnounced_, read))
        notifyRowsAppended();
    if (!failure.isEmpty())
        emit readFailed(failure);
}

int DataSet::recNo() const
{
    // During an insert, the record number comes from the buffer's position, not from the cursor.
    if (state_ == State::Insert)
        return buffer_->position + 1;
    return isActive() && !isEmpty() ? position_ + 1 : 0;
}

quint32 DataSet::slotAt(int position) const
{
    return viewIsTableOrder_ ? rows_->orderAt(quint32(position)) : view_[std::size_t(position)];
}

quint32 DataSet::currentSlot() const
{
    return slotAt(position_);
}

int DataSet::viewPosition(quint32 slot) const
{
    if (viewIsTableOrder_)
        return int(rows_->orderPosition(slot));
    const auto found = std::find(view_.begin(), view_.end(), slot);
    return found == view_.end() ? -1 : int(found - view_.begin());
}

// Puts the cursor on position (clamped) without events.
void DataSet::placeAt(int position)
{
    // Reads only as far as the requested row. Asking for position 10 when the result has 4 rows
    // gives count 4, so position_ becomes 3.
    const int count = readUpTo(position + 1);
    position_ = count == 0 ? -1 : std::clamp(position, 0, count - 1);
    bof_ = count == 0;
    eof_ = count == 0;
}

void DataSet::scrollTo(int position, bool atStart, bool atEnd)
{
    checkActive();
    checkBrowseMode();
    fire(beforeScroll);
    const int before = position_;
    placeAt(position);
    const bool empty = rowsRead() == 0;
    bof_ = empty || atStart;
    eof_ = empty || atEnd;
    // Listeners hear dataSetChanged only when the cursor moved, but beforeScroll and afterScroll
    // always fire.
    if (position_ != before)
        notifyDataSetChanged();
    fire(afterScroll);
}

void DataSet::first()
{
    scrollTo(0, true, false);
}

void DataSet::last()
{
    // recordCount reads the whole result first.
    scrollTo(recordCount() - 1, false, true);
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

int DataSet::moveBy(int distance)
{
    checkActive();
    // An empty set has position_ -1, which is counted as 0.
    const int from = std::max(position_, 0);
    // Capping at INT_MAX-1 keeps wanted+1 within int for readUpTo.
    const qint64 wanted = std::clamp(qint64(from) + distance, qint64(0), qint64(INT_MAX - 1));
    const int target = std::clamp(wanted, qint64(0), qint64(std::max(readUpTo(int(wanted) + 1) - 1, 0)));
    // With 3 rows, from 2 and distance 1: wanted is 3, readUpTo gives 3, target is 2, and pastEnd
    // sets eof. From 5 with distance -10: target is 0, and pastStart sets bof.
    const bool pastEnd = distance > 0 && qint64(from) + distance > target;
    const bool pastStart = distance < 0 && qint64(from) + distance < target;
    if (distance == 0) {
        // A zero move keeps the current bof and eof, but still fires the scroll events.
        scrollTo(from, bof_, eof_);
        return 0;
    }
    scrollTo(int(target), pastStart, pastEnd);
    // Returns the distance actually moved, which can be less than the distance asked for.
    return int(target) - from;
}

void DataSet::setRecNo(int recNo)
{
    // Record numbers start at 1.
    scrollTo(recNo - 1, false, false);
}

// --- fields -------------------------------------------------------------------

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    if (!isActive() || row < 0 || row >= readUpTo(row + 1) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    const quint32 slot = slotAt(row);
    // The row being edited shows the buffer's values, not the stored cells.
    if (state_ == State::Edit && buffer_ && buffer_->slot == qint64(slot))
        return buffer_->values[std::size_t(fieldIndex)];
    return cellToVariant(rows_->field(slot, fieldIndex), fields_[std::size_t(fieldIndex)]->kind());
}

void DataSet::valuesAt(int row, QVariantList& values) const
{
    values.clear();
    if (!isActive() || row < 0 || row >= readUpTo(row + 1))
        return;
    const quint32 slot = slotAt(row);
    if (state_ == State::Edit && buffer_ && buffer_->slot == qint64(slot)) {
        for (const QVariant& value : buffer_->values)
            values.append(value);
        return;
    }
    std::vector<Cell> cells(fields_.size());
    rows_->fields(slot, cells);
    values.reserve(qsizetype(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i)
        values.append(cellToVariant(cells[i], fields_[i]->kind()));
}

bool DataSet::cellsAt(int row, std::vector<Cell>& cells) const
{
    cells.clear();
    if (!isActive() || row < 0 || row >= readUpTo(row + 1))
        return true;
    const quint32 slot = slotAt(row);
    // Returns false for the row being edited, because its stored cells differ from what it shows.
    // An out-of-range row gives empty cells and true.
    if (state_ == State::Edit && buffer_ && buffer_->slot == qint64(slot))
        return false;
    cells.resize(fields_.size());
    rows_->fields(slot, cells);
    return true;
}

Field* DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw AppError(QStringLiteral("数据集“%1”没有第 %2 个字段").arg(plan_.displayName).arg(index + 1));
    return fields_[std::size_t(index)].get();
}

Field* DataSet::findField(const QString& name) const
{
    // The name is trimmed and compared ignoring case, and the first match wins.
    const QString wanted = name.trimmed();
    for (const auto& field : fields_) {
        if (field->name().compare(wanted, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    Field* field = findField(name);
    if (!field)
        throw AppError(QStringLiteral("数据集“%1”中没有字段“%2”").arg(plan_.displayName, name));
    return field;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto& field : fields_)
        names << field->name();
    return names;
}

// --- notifications ------------------------------------------------------------

void DataSet::attachSource(DataSource* source)
{
    if (!sources_.contains(source))
        sources_.append(source);
}

void DataSet::detachSource(DataSource* source)
{
    sources_.removeAll(source);
}

QList<DataSet*> DataSet::details() const
{
    QList<DataSet*> result;
    for (const DataSource* source : sources_) {
        // Disabled sources pass nothing on, and empty detail entries are skipped.
        if (!source->enabled_)
            continue;
        for (const auto& detail : source->details_) {
            if (detail)
                result.append(detail);
        }
    }
    return result;
}

void DataSet::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    notifyStateChanged();
}

void DataSet::notifyDataSetChanged()
{
    // While controls are disabled, this notice is dropped rather than queued. enableControls sends
    // one at the end anyway.
    if (controlsDisabled())
        return;
    // Loops over a copy, so a handler that attaches or detaches a source cannot disturb the loop.
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (source->enabled_)
            emit source->dataSetChanged();
    }
    for (DataSet* detail : details())
        detail->masterChanged();
    emit dataChanged();
}

void DataSet::notifyStateChanged()
{
    if (controlsDisabled()) {
        pendingState_ = true;
        return;
    }
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (source->enabled_)
            emit source->stateChanged();
    }
    emit stateChanged();
}

void DataSet::notifyActiveChanged()
{
    if (controlsDisabled()) {
        pendingActive_ = true;
        return;
    }
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (source->enabled_)
            emit source->activeChanged();
    }
}

void DataSet::notifyRowsAppended()
{
    if (controlsDisabled())
        return;
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (source->enabled_)
            emit source->rowsAppended();
    }
    emit rowsAppended();
}

void DataSet::notifyFieldChanged(Field* field)
{
    if (controlsDisabled())
        return;
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (source->enabled_)
            emit source->fieldChanged(field);
    }
}

// Not held back by disableControls: what the user typed must never be lost.
void DataSet::requestUpdateData()
{
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (source->enabled_)
            emit source->updateDataRequested();
    }
}

void DataSet::disableControls()
{
    ++disableCount_;
}

void DataSet::enableControls()
{
    // An unmatched enable is ignored. Only the enable that brings the count back to zero replays
    // the held-back state and active notices.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    if (std::exchange(pendingActive_, false))
        notifyActiveChanged();
    if (std::exchange(pendingState_, false))
        notifyStateChanged();
    // After the replays, one dataSetChanged always follows, since notices of that kind were
    // dropped while disabled.
    notifyDataSetChanged();
}

} // namespace dorvex::db
