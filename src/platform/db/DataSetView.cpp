// Which rows a data set shows and in what order (sort, filter, master link), and the
// ways of finding one of them (locate, bookmarks).
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldValue.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/FilterParser.h"
#include "platform/db/RecordBuffer.h"
#include "platform/db/RowOrder.h"
#include "platform/db/RowTable.h"
#include "platform/error/AppError.h"

namespace dorvex::db {

namespace {

// Unknown counts as text, so fields of unknown kind are compared as strings when locating.
bool isTextKind(FieldKind kind)
{
    return kind == FieldKind::String || kind == FieldKind::Memo || kind == FieldKind::Unknown;
}

// One field and value of a locate.
class LocateKey
{
public:
    // Picks one matching mode, checked in this order: match everything, match blank, compare as
    // text, never match, or compare encoded cells.
    LocateKey(const Field& field, const QVariant& value, LocateOptions options)
        : field_(field.index()), options_(options)
    {
        const bool blank =
            value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
        // Example: PartialKey with "" on a String field matches the first visible row; without
        // PartialKey the same "" falls into the blank case below.
        if (blank && options.testFlag(LocateOption::PartialKey) && isTextKind(field.kind())) {
            // Every text begins with nothing: the first row in the current order matches.
            matchAll_ = true;
            return;
        }
        if (blank) {
            matchNull_ = true;
            // An empty string on a text field matches both NULL and stored empty text, while a
            // null QVariant matches only NULL cells.
            matchEmptyText_ = !value.isNull() && isTextKind(field.kind());
            return;
        }
        // Text fields are compared as strings only when some option is set. With no options, the
        // value goes through convertValue and is compared byte for byte as an encoded cell.
        if (isTextKind(field.kind()) && options != LocateOptions()) {
            text_ = value.toString();
            byText_ = true;
            return;
        }
        const auto normal = convertValue(value, field.kind());
        // A value that will not convert to the field's kind makes the key fail on every row, so
        // locate returns false instead of throwing.
        if (!normal || normal->isNull()) {
            impossible_ = true;
            return;
        }
        encoded_ = std::make_unique<EncodedValue>(*normal, field.kind());
    }

    bool matches(const RowTable& rows, quint32 slot) const
    {
        if (impossible_)
            return false;
        if (matchAll_)
            return true;
        const Cell cell = rows.field(slot, field_);
        if (matchNull_)
            return cell.isNull() ||
                   (matchEmptyText_ && cell.type == StorageClass::Text && cell.bytes.isEmpty());
        // A NULL cell never matches a non-blank value.
        if (cell.isNull())
            return false;
        if (!byText_)
            return compareCells(cell, encoded_->cell()) == 0;
        const QString text = cellText(cell);
        const auto sensitivity =
            options_.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // With PartialKey the cell text only has to start with the value; otherwise it must equal
        // it, and either way case counts unless CaseInsensitive is set.
        return options_.testFlag(LocateOption::PartialKey) ? text.startsWith(text_, sensitivity)
                                                           : text.compare(text_, sensitivity) == 0;
    }

private:
    int field_;
    LocateOptions options_;
    bool matchAll_ = false;
    bool matchNull_ = false;
    bool matchEmptyText_ = false;
    bool byText_ = false;
    bool impossible_ = false;
    QString text_;
    std::unique_ptr<EncodedValue> encoded_;
};

} // namespace

// --- visible rows ---------------------------------------------------------------

// Builds the visible rows into a new list, so that a failure (an unknown sort field)
// leaves the old one in place.
void DataSet::rebuildView()
{
    // sortKeys runs before view_ is touched, so if it throws, the old view stays.
    const std::vector<SortKey> keys = sortKeys(*this, orderFields());
    const bool filtering = filtered_ && filter_;
    const bool linked = masterSource_ && !masterFields_.isEmpty();
    // With no sort, filter or link, view_ is left empty and viewIsTableOrder_ marks that the
    // table's own order is the view.
    if (keys.empty() && !filtering && !linked) {
        view_ = {};
        viewIsTableOrder_ = true;
        return;
    }
    // completeRead runs before orderCount is taken, so the loop covers the rows the table holds
    // after that call.
    completeRead();
    LinkValues link;
    // When linked but no link values can be built, linkable is false and the view ends up empty:
    // the detail shows no rows.
    const bool linkable = !linked || linkValues(link);
    std::vector<quint32> view;
    if (linkable) {
        const quint32 count = rows_->orderCount();
        // Capacity is reserved only when no row can be dropped.
        if (!filtering && !linked)
            view.reserve(count);
        for (quint32 position = 0; position < count; ++position) {
            const quint32 slot = rows_->orderAt(position);
            // Rows that fail the link never reach the filter.
            if (linked && !passesLink(slot, link))
                continue;
            if (filtering && !filter_->matches(RowView(*rows_, slot)))
                continue;
            view.push_back(slot);
        }
        sortSlots(view, *rows_, keys);
    }
    // view_ and the flag change only after every step above has succeeded.
    view_ = std::move(view);
    viewIsTableOrder_ = false;
}

QStringList DataSet::orderFields() const
{
    return splitFieldNames(sortFields_);
}

void DataSet::setSortFields(const QString& fields)
{
    // The old sort fields are restored if reorder throws, so sortFields_ always describes the view
    // in use.
    const QString previous = std::exchange(sortFields_, fields);
    try {
        reorder();
    } catch (...) {
        sortFields_ = previous;
        throw;
    }
}

void DataSet::reorder()
{
    if (!isActive())
        return;
    checkBrowseMode();
    const bool hadRow = !isEmpty();
    // The current row is remembered by slot before the rebuild, because its position can change.
    const quint32 slot = hadRow ? currentSlot() : 0;
    rebuildView();
    // Puts the cursor back on the same row at its new position, or at position 0 when the set was
    // empty.
    placeAt(hadRow ? viewPosition(slot) : 0);
    notifyDataSetChanged();
}

// --- filter ---------------------------------------------------------------------

void DataSet::setFilterText(const QString& text)
{
    std::unique_ptr<FilterExpression> parsed;
    // Blank or whitespace-only text clears the filter. Parsing happens before any state changes,
    // so a parse error leaves everything as it was.
    if (!text.trimmed().isEmpty())
        parsed = std::make_unique<FilterExpression>(parseFilter(text));
    if (isActive() && filtered_) {
        checkBrowseMode();
        // The expression is bound to the fields only when it takes effect now; an inactive or
        // unfiltered set stores it unbound, and setFiltered binds it later.
        if (parsed)
            parsed->bind(fields_);
        // The swap keeps the old filter in parsed, so it can be swapped back if reorder throws.
        std::swap(filter_, parsed);
        try {
            reorder();
        } catch (...) {
            std::swap(filter_, parsed);
            throw;
        }
    } else {
        filter_ = std::move(parsed);
    }
    // filterText_ is updated only once the new filter is in place.
    filterText_ = text;
}

void DataSet::setFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    if (isActive()) {
        checkBrowseMode();
        // Binds before filtered_ is set, so the expression is ready when reorder applies it.
        if (filtered && filter_)
            filter_->bind(fields_);
        filtered_ = filtered;
        try {
            reorder();
        } catch (...) {
            // Restores the old flag, leaving the view as it was before the call.
            filtered_ = !filtered;
            throw;
        }
    } else {
        filtered_ = filtered;
    }
}

// --- locate ---------------------------------------------------------------------

bool DataSet::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options)
{
    checkActive();
    const QStringList names = splitFieldNames(fieldNames);
    // An empty name list, or a count that differs from the values, throws before any key is built.
    if (names.isEmpty() || names.size() != values.size())
        throw AppError(QStringLiteral("定位的字段“%1”与给出的值个数不一致").arg(fieldNames));
    std::vector<std::unique_ptr<LocateKey>> keys;
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.push_back(std::make_unique<LocateKey>(*fieldByName(names[i]), values[i], options));
    checkBrowseMode();
    const int count = recordCount();
    // Scans visible positions in the current order; the first row where every key matches wins.
    for (int position = 0; position < count; ++position) {
        const quint32 slot = slotAt(position);
        const bool all = std::all_of(keys.begin(), keys.end(),
                                     [&](const auto& key) { return key->matches(*rows_, slot); });
        if (all) {
            scrollTo(position, false, false);
            return true;
        }
    }
    return false;
}

// --- bookmarks ------------------------------------------------------------------

void DataSet::setKeyFields(const QString& fields)
{
    if (isActive()) {
        // On an active set, each name is looked up before keyFields_ is set. An inactive set
        // stores the names unchecked.
        for (const QString& name : splitFieldNames(fields))
            fieldByName(name);
    }
    keyFields_ = fields;
}

std::vector<int> DataSet::keyFieldIndexes() const
{
    std::vector<int> indexes;
    for (const QString& name : splitFieldNames(keyFields_)) {
        const Field* field = findField(name);
        // A single unknown name gives no key fields at all, so rowKey and key bookmarks do
        // nothing.
        if (!field)
            return {};
        indexes.push_back(field->index());
    }
    return indexes;
}

QByteArray DataSet::rowKey(quint32 slot) const
{
    const std::vector<int> indexes = keyFieldIndexes();
    if (indexes.empty())
        return {};
    RowEncoder encoder;
    for (const int index : indexes)
        encoder.add(rows_->field(slot, index));
    // The key is the key fields' cells encoded one after another; findSlot reads it back with
    // readCell.
    return QByteArray(encoder.data(), qsizetype(encoder.size()));
}

Bookmark DataSet::bookmark() const
{
    if (!isActive() || isEmpty())
        return {};
    // In Edit, the bookmark names the row being edited, taken from the buffer.
    const quint32 slot = state_ == State::Edit ? quint32(buffer_->slot) : currentSlot();
    // Stores a rowid when the table has rowids, and otherwise the encoded key fields.
    return {generation_, slot, rows_->rowid(slot), rows_->hasRowid(),
            rows_->hasRowid() ? QByteArray() : rowKey(slot)};
}

qint64 DataSet::findSlot(const Bookmark& bookmark) const
{
    if (!isActive() || bookmark.isNull())
        return -1;
    // A bookmark from the same generation is used as its slot directly, provided that slot still
    // lies within the store.
    if (bookmark.generation == generation_)
        return bookmark.slot < qint64(rows_->store().count()) ? bookmark.slot : -1;
    if (bookmark.hasRowid)
        return rows_->hasRowid() ? rows_->findRowid(bookmark.rowid) : -1;
    if (bookmark.key.isEmpty())
        return -1;
    // The same key fields now, in the same number, else the bookmark cannot say which row it was.
    const std::vector<int> indexes = keyFieldIndexes();
    std::vector<Cell> wanted;
    const char* p = bookmark.key.constData();
    const char* end = p + bookmark.key.size();
    // Decodes the stored cells one by one until the key bytes run out.
    while (p < end) {
        Cell cell;
        p = readCell(p, cell);
        wanted.push_back(cell);
    }
    if (indexes.empty() || wanted.size() != indexes.size())
        return -1;
    // Searches every row in table order, not just the view; with duplicate keys, the first row in
    // table order is returned.
    for (quint32 position = 0; position < rows_->orderCount(); ++position) {
        const quint32 slot = rows_->orderAt(position);
        bool same = true;
        for (std::size_t i = 0; i < indexes.size() && same; ++i)
            same = compareCells(rows_->field(slot, indexes[i]), wanted[i]) == 0;
        if (same)
            return slot;
    }
    return -1;
}

bool DataSet::bookmarkValid(const Bookmark& bookmark) const
{
    const qint64 slot = findSlot(bookmark);
    // A bookmark counts as valid only when its row exists and is currently visible.
    return slot >= 0 && viewPosition(quint32(slot)) >= 0;
}

void DataSet::gotoBookmark(const Bookmark& bookmark)
{
    checkActive();
    const qint64 slot = findSlot(bookmark);
    // A row that is missing or hidden by sort, filter or link gives a negative position and the
    // error below.
    const int position = slot < 0 ? -1 : viewPosition(quint32(slot));
    if (position < 0)
        throw AppError(QStringLiteral("要回到的记录已不存在，或不满足过滤条件"));
    scrollTo(position, false, false);
}

// --- master and detail ----------------------------------------------------------

void DataSet::setMasterSource(DataSource* master, const QString& masterFields, const QString& detailFields)
{
    const QStringList masters = splitFieldNames(masterFields);
    const QStringList detailNames = splitFieldNames(detailFields);
    // Field counts are checked only when a master is given; passing no master clears the link.
    if (master && masters.size() != detailNames.size())
        throw AppError(
            QStringLiteral("主表字段“%1”与明细字段“%2”个数不一致").arg(masterFields, detailFields));
    if (master && master->dataSet() == this)
        throw AppError(QStringLiteral("数据集不能做自己的主表"));
    if (isActive())
        checkBrowseMode();
    // Unregisters from the old master before taking the new one, so no master lists this set
    // twice.
    if (masterSource_)
        masterSource_->details_.removeAll(this);
    // A master with no fields named does not link at all.
    masterSource_ = masters.isEmpty() ? nullptr : master;
    masterFields_ = masterSource_ ? masters : QStringList();
    detailFields_ = masterSource_ ? detailNames : QStringList();
    if (masterSource_)
        masterSource_->details_.append(this);
    if (isActive()) {
        rebuildView();
        // After a link change, the view starts again at its first row.
        placeAt(0);
        notifyDataSetChanged();
    }
}

// The master's values at its current record, as the detail's link fields store them.
// False when the detail can show no row (master closed or empty, a NULL key, a value
// that does not fit the detail field).
bool DataSet::linkValues(LinkValues& link) const
{
    const DataSet* master = masterSource_ ? masterSource_->dataSet() : nullptr;
    // A master that is empty but in Insert still links, so details follow the new master record.
    if (!master || !master->isActive() || (master->isEmpty() && master->state() != State::Insert))
        return false;
    for (qsizetype i = 0; i < masterFields_.size(); ++i) {
        const Field* detailField = fieldByName(detailFields_[i]);
        const QVariant value = master->fieldByName(masterFields_[i])->value();
        const auto normal = convertValue(value, detailField->kind());
        // A NULL or unconvertible master value stops the link, leaving the detail with no rows;
        // for example, a master key of NULL shows nothing.
        if (value.isNull() || !normal || normal->isNull())
            return false;
        link.push_back(std::make_unique<EncodedValue>(*normal, detailField->kind()));
    }
    return true;
}

bool DataSet::passesLink(quint32 slot, const LinkValues& link) const
{
    for (qsizetype i = 0; i < detailFields_.size(); ++i) {
        const int field = fieldByName(detailFields_[i])->index();
        // link[i] lines up with detailFields_[i], because linkValues built them in that order.
        if (compareCells(rows_->field(slot, field), link[std::size_t(i)]->cell()) != 0)
            return false;
    }
    return true;
}

void DataSet::applyLinkValues()
{
    const DataSet* master = masterSource_ ? masterSource_->dataSet() : nullptr;
    // Unlike linkValues, nothing is copied while the master is empty, even in Insert.
    if (!master || !master->isActive() || master->isEmpty())
        return;
    for (qsizetype i = 0; i < masterFields_.size(); ++i) {
        const Field* detailField = fieldByName(detailFields_[i]);
        const QVariant value = master->fieldByName(masterFields_[i])->value();
        const auto index = std::size_t(detailField->index());
        // Copies each master value into the new record's buffer and marks it assigned.
        buffer_->values[index] = normalizeValue(value, detailField->kind(), detailField->name(), 0);
        buffer_->assigned[index] = true;
    }
}

// The master moved, was refreshed, opened or closed: show its rows from the first.
void DataSet::masterChanged()
{
    if (!isActive())
        return;
    checkBrowseMode();
    rebuildView();
    placeAt(0);
    // bof_ is set after placeAt so the cursor reports being at the start.
    bof_ = true;
    notifyDataSetChanged();
}

} // namespace dorvex::db
