#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/RowCodec.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

namespace dorvex {
class Currency;
}

namespace dorvex::db {

class DataSet;

// What a data set learns about one result column when it opens.
struct FieldInfo
{
    QString name;
    FieldKind kind = FieldKind::Unknown;
    int size = 0;
    // The base table column the value comes from; empty for a computed column.
    QString originTable;
    QString originColumn;
    bool readOnly = false;
};

// One column of an open data set, seen at the data set's current row (or at the
// record being edited or inserted). Fields belong to their data set and live
// until it closes.
//
// value() gives QString for String and Memo, qint64 for Integer, double for Float,
// dorvex::Currency (QVariant::fromValue) for Currency, QDate for Date, QDateTime for
// DateTime, bool for Boolean, QByteArray for Blob, and for Unknown whatever the
// engine holds. A null QVariant is SQL NULL.
class Field
{
public:
    Field(DataSet& dataSet, int index, FieldInfo info);

    DataSet& dataSet() const { return dataSet_; }
    int index() const { return index_; }
    const QString& name() const { return info_.name; }
    FieldKind kind() const { return info_.kind; }
    int size() const { return info_.size; }
    const QString& originTable() const { return info_.originTable; }
    const QString& originColumn() const { return info_.originColumn; }

    // The caption in grids and labels; the field name until set.
    QString displayLabel() const { return displayLabel_.isEmpty() ? info_.name : displayLabel_; }
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // Numbers right, everything else left, until set.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    // A number picture ("0.00", "#,##0.00") that displayText() applies to number kinds.
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& picture) { displayFormat_ = picture; }

    // True for a computed column and for every field of a read-only data set.
    bool isReadOnly() const;
    void setReadOnly(bool readOnly) { info_.readOnly = readOnly; }

    QVariant value() const;
    // Puts a browsing data set into Edit (an empty one into Insert) as data-aware
    // controls need. Text is converted to the field's kind; a null QVariant, and an
    // empty text for any kind but String and Memo, store NULL. Throws AppError naming
    // the field when the value does not convert or the data set cannot be modified.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }
    bool isNull() const;

    // Text without display format ("" for NULL): numbers with the decimals they need, dates
    // in the short date format "2005.03.08", date-times "2005.03.08 14:30:00", booleans
    // "True"/"False". setValue() reads every one of these back.
    QString asString() const;
    // The conversions return 0, false or an invalid date for NULL and throw AppError
    // naming the field when the value cannot be read as asked.
    qint64 asInteger() const;
    double asFloat() const;
    Currency asCurrency() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    // What grids and printouts show: the display format for numbers and money, the
    // short date for dates, the plain text otherwise.
    QString displayText() const;
    // The same for a value of this field at another row (grids read rows without moving).
    QString displayTextOf(const QVariant& value) const;
    // The same for a stored cell of this field, without the detour through a QVariant for
    // plain text, whole numbers, decimals and dates: exports read millions of cells.
    QString displayTextOf(const Cell& cell) const;

private:
    DataSet& dataSet_;
    int index_;
    FieldInfo info_;
    QString displayLabel_;
    QString displayFormat_;
    bool visible_ = true;
    Qt::Alignment alignment_;
};

// "A; B;" -> {"A", "B"}: field lists as data sets take them.
QStringList splitFieldNames(const QString& names);

} // namespace dorvex::db
