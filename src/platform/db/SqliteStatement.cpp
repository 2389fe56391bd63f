/*
 * Wraps one prepared SQLite statement behind the Statement interface. prepareSqliteStatement
 * compiles the SQL, refusing text that holds more than one statement. The object keeps the
 * statement handle and the connection it came from, and every failure is read from that
 * connection's last error. Callers bind parameters, either from a QVariant or with typed calls,
 * step through rows and read the current row's columns. reset readies the statement for another
 * run. Bytes bound through bind() are held in boundBytes_ so the engine can point at them; the
 * typed byte calls point at the caller's memory instead.
 */
#include "platform/db/SqliteStatement.h"

#include "platform/db/SqliteError.h"
#include "platform/error/AppError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <limits>

namespace dorvex::db {

namespace {

QString nullableText(const char* text)
{
    // The engine returns null for a name it does not have, such as the origin table of an
    // expression column. That becomes a null QString, not an empty one.
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

int bindUnsigned(sqlite3_stmt* statement, int position, qulonglong value)
{
    // Values above 9223372036854775807 do not fit a signed 64-bit integer and are stored as a
    // double, which keeps only about 16 significant digits: 18446744073709551615 binds as
    // 1.8446744073709552e19.
    if (value > qulonglong(std::numeric_limits<qint64>::max()))
        return sqlite3_bind_double(statement, position, double(value));
    return sqlite3_bind_int64(statement, position, qint64(value));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* connection, SqliteStatementHandle statement)
    : connection_(connection), statement_(std::move(statement))
{
}

void SqliteStatement::checkBind(int resultCode) const
{
    // Any code other than SQLITE_OK, including SQLITE_RANGE for a bad position, throws with the
    // connection's wording.
    if (resultCode != SQLITE_OK)
        throwEngineError(connection_);
}

int SqliteStatement::bindKept(int position, QByteArray bytes, bool blob)
{
    sqlite3_stmt* statement = statement_.get();
    // Checked before the vector is indexed, so a bad position never reaches boundBytes_.
    if (position < 1 || position > sqlite3_bind_parameter_count(statement))
        return sqlite3_bind_null(statement, position); // the engine's own range error
    // Grows to the full parameter count on first use and is indexed from zero. With 3 parameters,
    // binding position 2 resizes to 3 and keeps the bytes in slot 1.
    if (boundBytes_.size() < std::size_t(position))
        boundBytes_.resize(std::size_t(sqlite3_bind_parameter_count(statement)));
    QByteArray& kept = boundBytes_[std::size_t(position - 1)];
    kept = std::move(bytes);
    // SQLITE_STATIC is enough because the bytes stay in boundBytes_ until the same position is
    // bound again or the object goes.
    return blob ? sqlite3_bind_blob(statement, position, kept.constData(), int(kept.size()), SQLITE_STATIC)
                : sqlite3_bind_text(statement, position, kept.constData(), int(kept.size()), SQLITE_STATIC);
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    sqlite3_stmt* statement = statement_.get();
    // Binding to a statement that has run needs a reset first; do it here rather than fail.
    if (sqlite3_stmt_busy(statement))
        sqlite3_reset(statement);
    // Both an empty QVariant and one holding a null value bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        checkBind(sqlite3_bind_null(statement, position));
        return;
    }
    // Signed integer types of every width widen to 64 bits. Unsigned ones go through bindUnsigned.
    switch (value.typeId()) {
    case QMetaType::Bool:
        checkBind(sqlite3_bind_int(statement, position, value.toBool() ? 1 : 0));
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        checkBind(sqlite3_bind_int64(statement, position, value.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        checkBind(bindUnsigned(statement, position, value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        checkBind(sqlite3_bind_double(statement, position, value.toDouble()));
        return;
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        // Zero-padded ISO text, so stored dates sort and compare as text in time order. An invalid
        // date binds NULL, not an empty string.
        checkBind(date.isValid()
                      ? bindKept(position, date.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(), false)
                      : sqlite3_bind_null(statement, position));
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // Seconds precision: milliseconds are dropped, and the time is written in the value's own
        // time spec with no zone marker.
        checkBind(
            moment.isValid()
                ? bindKept(position, moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8(), false)
                : sqlite3_bind_null(statement, position));
        return;
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        checkBind(time.isValid()
                      ? bindKept(position, time.toString(QStringLiteral("HH:mm:ss")).toUtf8(), false)
                      : sqlite3_bind_null(statement, position));
        return;
    }
    case QMetaType::QByteArray:
        checkBind(bindKept(position, value.toByteArray(), true));
        return;
    case QMetaType::QString:
        // typeId is QString here, so casting the stored pointer to QString is valid.
        checkBind(bindKept(position, static_cast<const QString*>(value.constData())->toUtf8(), false));
        return;
    default:
        // Any other type binds as its QString conversion; a type Qt cannot turn into text is
        // refused with its position and type name.
        if (!value.canConvert<QString>())
            throw AppError(
                QStringLiteral("参数 %1 的类型 %2 不能存入数据库").arg(position).arg(value.typeName()));
        checkBind(bindKept(position, value.toString().toUtf8(), false));
    }
}

sqlite3_stmt* SqliteStatement::bindable()
{
    sqlite3_stmt* statement = statement_.get();
    // Shared by the typed binders. A reset keeps the existing bindings, so the other parameters
    // stay bound.
    if (sqlite3_stmt_busy(statement))
        sqlite3_reset(statement);
    return statement;
}

void SqliteStatement::bindNull(int position)
{
    checkBind(sqlite3_bind_null(bindable(), position));
}

void SqliteStatement::bindInteger(int position, qint64 value)
{
    checkBind(sqlite3_bind_int64(bindable(), position, value));
}

void SqliteStatement::bindReal(int position, double value)
{
    checkBind(sqlite3_bind_double(bindable(), position, value));
}

// The bytes are bound where they are, without a copy (the caller keeps them until the step). An
// empty view may have no data pointer, which the engine would take for NULL.
void SqliteStatement::bindUtf8(int position, QByteArrayView text)
{
    checkBind(sqlite3_bind_text(bindable(), position, text.isEmpty() ? "" : text.data(), int(text.size()),
                                SQLITE_STATIC));
}

void SqliteStatement::bindBlob(int position, QByteArrayView bytes)
{
    sqlite3_stmt* statement = bindable();
    // An empty view may have no data pointer, which sqlite3_bind_blob would store as NULL; a
    // zero-length zeroblob stores an empty blob instead.
    checkBind(bytes.isEmpty()
                  ? sqlite3_bind_zeroblob(statement, position, 0)
                  : sqlite3_bind_blob(statement, position, bytes.data(), int(bytes.size()), SQLITE_STATIC));
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(statement_.get());
    // true means a row is ready to read; false means the statement has finished.
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Read before the reset, while the connection still holds this step's code and text.
    EngineFailure failure = engineFailure(connection_);
    // Leave the statement ready to run again after the caller has seen the error.
    sqlite3_reset(statement_.get());
    throw EngineError(std::move(failure));
}

void SqliteStatement::reset()
{
    // reset() repeats the last step's error code, which step() has already reported.
    sqlite3_reset(statement_.get());
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(statement_.get());
}

QString SqliteStatement::columnName(int column) const
{
    return nullableText(sqlite3_column_name(statement_.get(), column));
}

QString SqliteStatement::declaredType(int column) const
{
    return nullableText(sqlite3_column_decltype(statement_.get(), column));
}

QString SqliteStatement::originTable(int column) const
{
    return nullableText(sqlite3_column_table_name(statement_.get(), column));
}

QString SqliteStatement::originColumn(int column) const
{
    return nullableText(sqlite3_column_origin_name(statement_.get(), column));
}

StorageClass SqliteStatement::storageClass(int column) const
{
    // Describes the value in the current row, so the same column can change class from row to row.
    // Any code not listed maps to Null.
    switch (sqlite3_column_type(statement_.get(), column)) {
    case SQLITE_INTEGER:
        return StorageClass::Integer;
    case SQLITE_FLOAT:
        return StorageClass::Real;
    case SQLITE_TEXT:
        return StorageClass::Text;
    case SQLITE_BLOB:
        return StorageClass::Blob;
    default:
        return StorageClass::Null;
    }
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement_.get(), column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(statement_.get(), column);
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    // Text is fetched before its length, so the count is that of the UTF-8 form. The view points
    // into engine memory and holds only until the next step, reset or conversion of that column.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    return QByteArrayView(text, sqlite3_column_bytes(statement_.get(), column));
}

QString SqliteStatement::text(int column) const
{
    const QByteArrayView bytes = utf8(column);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QVariant SqliteStatement::value(int column) const
{
    // A NULL column gives an invalid QVariant. Integers come back as qint64 and reals as double.
    switch (storageClass(column)) {
    case StorageClass::Integer:
        return QVariant(integer(column));
    case StorageClass::Real:
        return QVariant(real(column));
    case StorageClass::Text:
        return QVariant(text(column));
    case StorageClass::Blob: {
        // As with text, the data pointer is fetched before the byte count. The bytes are copied
        // into the QByteArray, so the value outlives the row.
        const void* data = sqlite3_column_blob(statement_.get(), column);
        return QVariant(
            QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement_.get(), column)));
    }
    case StorageClass::Null:
        break;
    }
    return QVariant();
}

bool SqliteStatement::isReadOnly() const
{
    return sqlite3_stmt_readonly(statement_.get()) != 0;
}

std::unique_ptr<Statement> prepareSqliteStatement(sqlite3* connection, const QString& sql)
{
    // The engine stops reading at a NUL: what follows it would never run nor be checked, so a
    // WHERE behind one would silently vanish.
    if (sql.contains(QChar(u'\0')))
        throw AppError(QStringLiteral("SQL 语句中含有空字符（NUL），已拒绝执行：%1")
                           .arg(sql.left(sql.indexOf(QChar(u'\0')))));
    // Prepared with an explicit byte length, so the engine reads exactly the UTF-8 bytes of sql.
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &raw, &tail) != SQLITE_OK)
        throwEngineError(connection);
    SqliteStatementHandle statement(raw);
    // A null statement with SQLITE_OK means the text held nothing to run, for example only "  --
    // note".
    if (!statement)
        throw AppError(QStringLiteral("SQL 语句为空"));

    // What follows must prepare to nothing: blanks, semicolons and comments only.
    const char* end = text.constData() + text.size();
    // Each leftover piece is compiled in turn; it must compile to no statement. In "SELECT 1;
    // DELETE FROM T" the DELETE compiles into extra and is finalized, never run, and the whole
    // text is refused.
    while (tail != nullptr && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* nextTail = nullptr;
        const int result = sqlite3_prepare_v2(connection, tail, int(end - tail), &next, &nextTail);
        SqliteStatementHandle extra(next);
        if (result != SQLITE_OK || extra)
            throw AppError(QStringLiteral("SQL 文本含有多条语句，一次只能执行一条：%1").arg(sql));
        // A tail that does not advance would repeat this loop forever, so it ends the loop with an
        // error.
        if (nextTail == tail)
            throw AppError(QStringLiteral("SQL 语句之后的文本无法读完：%1").arg(sql));
        tail = nextTail;
    }
    return std::make_unique<SqliteStatement>(connection, std::move(statement));
}

} // namespace dorvex::db
