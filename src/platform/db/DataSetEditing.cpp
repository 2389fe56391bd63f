// Editing a data set: the record buffer, write-back to the base table, and the
// before/after events around each step.
#include "platform/db/BaseTableWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldValue.h"
#include "platform/db/RecordBuffer.h"
#include "platform/db/RowTable.h"
#include "platform/error/AppError.h"
#include "platform/error/ConflictError.h"

#include <QPointer>
#include <optional>

namespace dorvex::db {

namespace {

bool sameValue(const QVariant& a, const QVariant& b, FieldKind kind)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    const EncodedValue left(a, kind);
    const EncodedValue right(b, kind);
    return left.cell().type == right.cell().type && compareCells(left.cell(), right.cell()) == 0;
}

} // namespace

bool DataSet::isModified() const
{
    return buffer_ && buffer_->modified;
}

void DataSet::checkCanModify() const
{
    checkActive();
    if (isReadOnly())
        throw AppError(
            QStringLiteral("数据集“%1”是只读的，不能修改（%2）").arg(plan_.displayName, readOnlyReason_));
    // Rows are inserted in table order and written through the connection: the result is read whole first.
    completeRead();
}

QVariant DataSet::fieldValue(int index) const
{
    if (!isActive() || index >= fieldCount())
        return QVariant();
    if (buffer_)
        return buffer_->values[std::size_t(index)];
    if (isEmpty())
        return QVariant();
    return cellToVariant(rows_->field(currentSlot(), index), fields_[std::size_t(index)]->kind());
}

void DataSet::setFieldValue(int index, const QVariant& value)
{
    checkActive();
    Field& field = *fields_[std::size_t(index)];
    checkCanModify();
    if (field.isReadOnly())
        throw AppError(QStringLiteral("“%1”是只读的，不能修改").arg(field.displayLabel()));
    // Converted first, so that a bad value leaves a browsing set browsing.
    const QVariant normal = normalizeValue(value, field.kind(), field.displayLabel(), field.size());
    if (!isEditing())
        edit();
    buffer_->values[std::size_t(index)] = normal;
    buffer_->assigned[std::size_t(index)] = true;
    buffer_->modified = true;
    notifyFieldChanged(&field);
}

void DataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    checkCanModify();
    fire(beforeEdit);
    auto buffer = std::make_unique<RecordBuffer>(fields_.size());
    buffer->slot = currentSlot();
    for (int i = 0; i < fieldCount(); ++i)
        buffer->values[std::size_t(i)] = fieldValue(i);
    buffer->originals = buffer->values;
    buffer->position = position_;
    buffer_ = std::move(buffer);
    setState(State::Edit);
    fire(afterEdit);
}

void DataSet::insert()
{
    beginInsert(false);
}

void DataSet::append()
{
    beginInsert(true);
}

void DataSet::beginInsert(bool atEnd)
{
    checkCanModify();
    checkBrowseMode();
    fire(beforeInsert);
    fire(beforeScroll);
    auto buffer = std::make_unique<RecordBuffer>(fields_.size());
    buffer->position = atEnd || isEmpty() ? recordCount() : position_;
    buffer_ = std::move(buffer);
    setState(State::Insert);
    try {
        applyLinkValues();
        fire(onNewRecord);
    } catch (...) {
        buffer_.reset();
        setState(State::Browse);
        notifyDataSetChanged();
        throw;
    }
    // Defaults alone do not make the record worth keeping when the user moves away.
    buffer_->modified = false;
    eof_ = bof_ = false;
    notifyDataSetChanged();
    fire(afterInsert);
    fire(afterScroll);
}

void DataSet::post()
{
    checkActive();
    if (!isEditing())
        return;
    requestUpdateData();
    postRecord();
}

// The buffer as it stands (controls already asked to hand over what they hold).
void DataSet::postRecord()
{
    checkStorable();
    std::optional<Transaction> transaction;
    if (postsInOneTransaction_)
        transaction.emplace(liveConnection());
    fire(beforePost);
    if (state_ == State::Edit)
        writeEdit();
    else
        writeInsert();
    if (transaction)
        transaction->commit();
    buffer_.reset();
    setState(State::Browse);
    notifyDataSetChanged();
    fire(afterPost);
}

// A text holding a NUL would come back cut short at it: refused before anything is written, as a
// NUL in a statement is.
void DataSet::checkStorable() const
{
    for (int i = 0; i < fieldCount(); ++i) {
        const QVariant& value = buffer_->values[std::size_t(i)];
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(u'\0')))
            throw AppError(QStringLiteral("“%1”中含有空字符（NUL），不能保存。请删去这个字符后再保存。")
                               .arg(fields_[std::size_t(i)]->displayLabel()));
    }
}

ReadRow DataSet::readRow(quint32 slot) const
{
    ReadRow row;
    row.rowid = rows_->rowid(slot);
    for (int i = 0; i < fieldCount(); ++i)
        row.values.append({fields_[std::size_t(i)]->originColumn(),
                           cellToVariant(rows_->field(slot, i), FieldKind::Unknown)});
    return row;
}

QStringList DataSet::originColumns() const
{
    QStringList columns;
    for (const auto& field : fields_)
        columns << field->originColumn();
    return columns;
}

// The refusal with the way back to the row as stored, for as long as the data set holds the rows
// it was refused on.
ConflictError DataSet::withReload(const ConflictError& conflict, quint32 slot)
{
    QPointer<DataSet> self(this);
    const quint64 generation = generation_;
    return ConflictError(conflict.message(), [self, generation, slot] {
        if (self && self->isActive() && self->generation_ == generation)
            self->reloadRow(slot);
    });
}

// Drops an edit of the row and shows it as stored now, or drops the row when it is gone.
void DataSet::reloadRow(quint32 slot)
{
    if (rows_->orderPosition(slot) < 0)
        return;
    if (isEditing()) {
        if (state_ != State::Edit || buffer_->slot != qint64(slot))
            return;
        cancel();
    }
    BaseTableWriter writer(liveConnection(), plan_.baseTable);
    RowEncoder encoder;
    if (writer.read(readRow(slot), originColumns(), encoder)) {
        rows_->store().replace(slot, encoder.data(), encoder.size());
    } else {
        const int position = viewPosition(slot);
        if (!viewIsTableOrder_ && position >= 0)
            view_.erase(view_.begin() + position);
        rows_->remove(slot);
        placeAt(position_);
    }
    notifyDataSetChanged();
}

void DataSet::writeEdit()
{
    const quint32 slot = quint32(buffer_->slot);
    QList<ColumnValue> changes;
    for (int i = 0; i < fieldCount(); ++i) {
        const auto index = std::size_t(i);
        const Field& field = *fields_[index];
        if (buffer_->assigned[index] &&
            !sameValue(buffer_->values[index], buffer_->originals[index], field.kind()))
            changes.append({field.originColumn(), buffer_->values[index]});
    }
    if (changes.isEmpty())
        return;
    BaseTableWriter writer(liveConnection(), plan_.baseTable);
    const ReadRow row = readRow(slot);
    try {
        writer.update(row, changes);
    } catch (const ConflictError& conflict) {
        throw withReload(conflict, slot);
    }

    RowEncoder encoder;
    if (!writer.read(row.withChanges(changes), originColumns(), encoder)) {
        encoder.clear();
        encoder.addInteger(row.rowid);
        for (int i = 0; i < fieldCount(); ++i)
            encodeValue(encoder, buffer_->values[std::size_t(i)], fields_[std::size_t(i)]->kind());
    }
    rows_->store().replace(slot, encoder.data(), encoder.size());
}

void DataSet::writeInsert()
{
    QList<ColumnValue> values;
    for (int i = 0; i < fieldCount(); ++i) {
        const auto index = std::size_t(i);
        const Field& field = *fields_[index];
        if (buffer_->assigned[index])
            values.append({field.originColumn(), buffer_->values[index]});
    }
    BaseTableWriter writer(liveConnection(), plan_.baseTable);
    const qint64 rowid = writer.insert(values);

    RowEncoder encoder;
    if (!writer.read(ReadRow{rowid, {}}, originColumns(), encoder)) {
        encoder.clear();
        encoder.addInteger(rowid);
        for (int i = 0; i < fieldCount(); ++i)
            encodeValue(encoder, buffer_->values[std::size_t(i)], fields_[std::size_t(i)]->kind());
    }
    // The new row stands where it was inserted, in the table order and among the visible rows.
    const int position = buffer_->position;
    const bool atEnd = position >= recordCount();
    const quint32 tablePosition =
        atEnd ? rows_->orderCount() : quint32(rows_->orderPosition(slotAt(position)));
    const quint32 slot = rows_->insert(tablePosition, encoder.data(), encoder.size());
    if (!viewIsTableOrder_)
        view_.insert(view_.begin() + position, slot);
    placeAt(position);
}

void DataSet::cancel()
{
    checkActive();
    if (!isEditing())
        return;
    fire(beforeCancel);
    buffer_.reset();
    setState(State::Browse);
    placeAt(position_);
    notifyDataSetChanged();
    fire(afterCancel);
}

void DataSet::deleteRecord()
{
    checkActive();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    checkCanModify();
    if (isEmpty())
        throw AppError(QStringLiteral("数据集“%1”中没有记录，不能删除").arg(plan_.displayName));
    fire(beforeDelete);
    fire(beforeScroll);
    const quint32 slot = currentSlot();
    try {
        BaseTableWriter(liveConnection(), plan_.baseTable).remove(readRow(slot));
    } catch (const ConflictError& conflict) {
        throw withReload(conflict, slot);
    }

    if (!viewIsTableOrder_)
        view_.erase(view_.begin() + position_);
    rows_->remove(slot);
    buffer_.reset();
    setState(State::Browse);
    placeAt(position_);
    notifyDataSetChanged();
    fire(afterDelete);
    fire(afterScroll);
}

// Navigation and anything that reads the rows again first settles a pending edit:
// posted when something was assigned, dropped otherwise. Details settle first.
void DataSet::checkBrowseMode()
{
    checkActive();
    for (DataSet* detail : details()) {
        if (detail->isActive())
            detail->checkBrowseMode();
    }
    if (!isEditing())
        return;
    requestUpdateData();
    if (buffer_->modified)
        postRecord();
    else
        cancel();
}

} // namespace dorvex::db
