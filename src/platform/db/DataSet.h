#pragma once

#include "platform/db/Field.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace dorvex {
class ConflictError;
}

namespace dorvex::db {

class Connection;
class DataSource;
class EncodedValue;
class FilterExpression;
class RecordBuffer;
class ResultReader;
class RowTable;
struct ReadRow;

// A remembered row of an open data set. It stays valid while the row exists and
// passes the filter; after a refresh it finds the row again by its rowid, or where the
// result has none by the values of the data set's key fields.
struct Bookmark
{
    quint64 generation = 0;
    qint64 slot = -1;
    qint64 rowid = 0;
    bool hasRowid = false;
    // The key fields' values as the row stores them; empty without key fields.
    QByteArray key;

    bool isNull() const { return slot < 0; }
};

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A client-side static cursor: open() reads the whole result into memory in a
// compact form and every navigation, sort, filter and locate works on that copy.
// With setReadInBackground, the rows past the first screens are read while the event
// loop is idle, so that a grid shows a large result at once.
// Edits are written back to the base table row by row, found by the table's key (by its rowid
// where the key was not read), and only while the row still holds what was read in the columns
// the write relies on: otherwise the write throws ConflictError, which can show the row as stored.
//
// Events are single handlers. A before-handler vetoes its action by throwing
// (AppError); the data set then stays as it was. A failing post leaves the set in
// Edit or Insert with the typed values.
class DataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(DataSet&)>;

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // Closes the data set when the connection closes.
    void setConnection(Connection* connection);
    Connection* connection() const;

    // Only while closed. When on, open() reads the first rows only and the event loop reads
    // the rest a slice at a time (rowsAppended). Whatever needs every row reads the rest
    // first: the record count, the last row, a sort, a filter, a locate, an edit, a refresh,
    // and any statement that may write through the same connection, so that the data set
    // still holds the result as it was when it opened. A sorted, filtered or linked result,
    // or one with computed columns whose kind comes from their values, is read whole at open.
    void setReadInBackground(bool on);
    bool readsInBackground() const { return readInBackground_; }
    // The visible rows read so far, for grids; recordCount() once the whole result is read.
    int rowsRead() const;
    bool isReadComplete() const;

    // Opens the connection on its kept connection string when it is closed.
    void open();
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    // True in Edit/Insert once a field was assigned.
    bool isModified() const;

    // Navigation posts a pending edit first (and throws, staying put, when the post fails).
    void first();
    void last();
    void next();
    void prior();
    // Moves by distance rows within the bounds; returns how far it moved.
    int moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Rows after the filter (and the master link). Reads the rest of a result read in the background.
    int recordCount() const;
    // 1-based position of the current row; 0 when empty.
    int recNo() const;
    void setRecNo(int recNo);
    bool isEmpty() const;

    // The value of field fieldIndex at a visible row (0-based, in the current order and filter)
    // without moving the cursor, as grids read rows; the row being edited gives its edited
    // values. A record being inserted is not among the rows yet. Null outside the rows.
    QVariant valueAt(int row, int fieldIndex) const;
    // Every field's value at a row, as valueAt gives them, read in one pass along the row.
    void valuesAt(int row, QVariantList& values) const;
    // Every field's stored cell at a row, for readers of many rows (Field::displayTextOf).
    // The cells point into the rows and hold until the data set changes. False, and no
    // cells, for the row being edited: its values are not stored yet (use valuesAt).
    bool cellsAt(int row, std::vector<Cell>& cells) const;

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field* field(int index) const;
    // Field names match without regard to case. fieldByName throws AppError naming the field.
    Field* fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;
    QStringList fieldNames() const;

    void edit();
    // Inserts a new record before the current row.
    void insert();
    // Inserts a new record at the end.
    void append();
    void post();
    // With this on, the before-post handler's statements and the row's write are one
    // transaction: a write that fails undoes what the handler did (a rename of related rows).
    void setPostsInOneTransaction(bool on) { postsInOneTransaction_ = on; }
    void cancel();
    void deleteRecord();
    // Reads the result again, showing what other statements changed meanwhile (rows added,
    // changed or deleted beside the data set), and keeps the current row when it still exists:
    // found by its rowid, or where the result has none (a view, a join, a grouped query) by the
    // values of the key fields. Otherwise the cursor stays at the same position. Filter, sort,
    // master link and field settings stay; bookmarks find their rows again the same way.
    void refresh();

    // "A;B": the fields whose values identify a row of a result without rowid, for refresh()
    // and bookmarks. Unknown names throw AppError (on open, when set while closed).
    void setKeyFields(const QString& fields);
    const QString& keyFields() const { return keyFields_; }

    // "A;B": sorts by A, then B (ascending, NULL first; "B DESC" descending), in memory, as
    // the engine orders: numbers by value, text by its bytes. Empty: the order of reading.
    // May change while open; the current row stays current. An unknown field throws AppError
    // and the order stays as it was.
    void setSortFields(const QString& fields);
    const QString& sortFields() const { return sortFields_; }

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark& bookmark) const;
    // Throws AppError when the row is gone or filtered out.
    void gotoBookmark(const Bookmark& bookmark);

    // Parsed at once: a syntax error throws AppError and the previous filter stays.
    // Comparisons follow the engine's statements: = <> < > on text compare the stored bytes
    // (case matters: 'abc' <> 'ABC'), while LIKE ignores the case of the ASCII letters A-Z only,
    // with * or % for any run and ? or _ for one character. Literals take the compared field's
    // kind: numbers compare by value, money exactly, dates as written in statements
    // (#2005/03/08#, #2005-3-1#, #3/8/2005#, with an optional time) or as text ('2005.03.08').
    void setFilterText(const QString& text);
    const QString& filterText() const { return filterText_; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return filtered_; }

    // fieldNames "A;B" with one value per field. Moves to the first row, in the current
    // order and filter, that matches all of them; returns false and stays put otherwise.
    // Without options values match exactly; an empty text also matches NULL.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});

    // Shows only rows whose detailFields ("A;B") equal the master's masterFields at its
    // current row, follows every scroll and refresh of the master, and fills the link
    // fields of a new row from the master. A null master (or empty names) unlinks.
    void setMasterSource(DataSource* master, const QString& masterFields, const QString& detailFields);
    DataSource* masterSource() const;

    // Nested: while disabled no notification reaches data sources or details;
    // the last enableControls sends one refresh.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    bool isReadOnly() const { return !readOnlyReason_.isEmpty(); }
    // Why the result cannot be edited (a view, a grouped query, ...); empty when it can.
    const QString& readOnlyReason() const { return readOnlyReason_; }
    // The table, or the query's table list, as messages name it.
    const QString& displayName() const { return plan_.displayName; }

    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete, beforeScroll, afterScroll;
    // Runs when a new record starts, after the master link fields are filled.
    Handler onNewRecord;

signals:
    void stateChanged();
    // Opened, closed, scrolled, refreshed, or a row posted or deleted.
    void dataChanged();
    // Reading in the background added rows at the end (or ended with the rows read so far).
    void rowsAppended();
    // Reading in the background stopped at an engine error; the rows read before it stay.
    void readFailed(const QString& message);

protected:
    // What a subclass reads and where edits go.
    struct ReadPlan
    {
        QString sql;
        // The first result column is the base table's rowid (not a field).
        bool firstColumnIsRowid = false;
        // Read instead, read-only, when sql fails (a rewrite the engine refuses).
        QString fallbackSql;
        // The table edits are written to; empty when the result is read-only.
        QString baseTable;
        QString readOnlyReason;
        // The table, or the query's table list, as messages name it.
        QString displayName;
    };
    virtual ReadPlan readPlan(Connection& connection) = 0;
    // The sort order ("A", "B DESC"); empty: the order of reading. By default the sort fields.
    virtual QStringList orderFields() const;
    // Sorts again after the order fields changed while open; the current row stays current.
    void reorder();
    // Throws AppError saying what cannot be changed while the data set is open.
    void checkInactive(const QString& what) const;
    void timerEvent(QTimerEvent* event) override;

private:
    friend class Field;
    friend class DataSource;

    // Field access for Field.
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant& value);

    // Notifications to data sources, details and listeners.
    void notifyDataSetChanged();
    void notifyStateChanged();
    void notifyActiveChanged();
    void notifyFieldChanged(Field* field);
    void notifyRowsAppended();
    void requestUpdateData();
    void attachSource(DataSource* source);
    void detachSource(DataSource* source);
    void masterChanged();
    QList<DataSet*> details() const;

    void setState(State state);
    void checkActive() const;
    // The connection, or AppError when there is none (never set, or destroyed).
    Connection& liveConnection() const;
    void checkBrowseMode();
    void checkCanModify() const;
    void postRecord();
    void readRows(bool keepFields);
    // Reading the rest of a result changes how much of it is in memory, not what the data set
    // holds, so const readers may do it.
    // Reads on until count rows are visible or the result ends; returns the visible rows read.
    int readUpTo(int count) const;
    void completeRead() const;
    // Reads a slice of the rest while the event loop is idle and tells the data sources.
    void readSlice();
    void endReading();
    std::vector<std::unique_ptr<Field>> makeFields(std::vector<FieldInfo> infos, const ReadPlan& plan);
    void rebuildView();
    using LinkValues = std::vector<std::unique_ptr<EncodedValue>>;
    bool linkValues(LinkValues& link) const;
    bool passesLink(quint32 slot, const LinkValues& link) const;
    void applyLinkValues();
    void scrollTo(int position, bool atStart, bool atEnd);
    void placeAt(int position);
    void beginInsert(bool atEnd);
    void checkStorable() const;
    void writeEdit();
    void writeInsert();
    // The current values of a row as stored, for writing it back.
    ReadRow readRow(quint32 slot) const;
    QStringList originColumns() const;
    ConflictError withReload(const ConflictError& conflict, quint32 slot);
    void reloadRow(quint32 slot);
    quint32 currentSlot() const;
    quint32 slotAt(int position) const;
    int viewPosition(quint32 slot) const;
    qint64 findSlot(const Bookmark& bookmark) const;
    // The key fields' cells of a row, encoded; empty without key fields.
    QByteArray rowKey(quint32 slot) const;
    std::vector<int> keyFieldIndexes() const;
    void fire(const Handler& handler);

    QPointer<Connection> connection_;
    QMetaObject::Connection connectionClosing_;
    State state_ = State::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    // Fields of the last open, kept alive until the next so that late readers see NULL.
    std::vector<std::unique_ptr<Field>> retiredFields_;
    std::unique_ptr<RowTable> rows_;
    // The rest of a result read in the background; null once it is read whole.
    std::unique_ptr<ResultReader> reader_;
    bool readInBackground_ = false;
    QBasicTimer readTimer_;
    QMetaObject::Connection connectionChanging_;
    // The rows the data sources were last told of.
    int rowsAnnounced_ = 0;
    // The visible rows (sorted, filtered, linked) by slot; unused while they are the table order.
    std::vector<quint32> view_;
    bool viewIsTableOrder_ = true;
    std::unique_ptr<RecordBuffer> buffer_;
    int position_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    quint64 generation_ = 0;
    ReadPlan plan_;

    QString sortFields_;
    QString keyFields_;

    QString filterText_;
    bool filtered_ = false;
    bool postsInOneTransaction_ = false;
    std::unique_ptr<FilterExpression> filter_;

    QPointer<DataSource> masterSource_;
    QStringList masterFields_;
    QStringList detailFields_;

    QList<DataSource*> sources_;
    int disableCount_ = 0;
    bool pendingActive_ = false;
    bool pendingState_ = false;

    QString readOnlyReason_;
};

} // namespace dorvex::db

Q_DECLARE_OPERATORS_FOR_FLAGS(dorvex::db::LocateOptions)
