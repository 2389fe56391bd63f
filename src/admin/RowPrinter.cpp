/*
 * Turns an open data set into tab-separated text. It writes a heading row of field names,
 * optionally a row of kind names, then one line per record starting from the first. Tabs and line
 * breaks inside names and values become spaces, so each row stays on one line with its columns
 * under the headings.
 */
#include "admin/RowPrinter.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QStringList>

namespace dorvex::admin {

namespace {

QString oneLine(QString value)
{
    for (QChar& c : value) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return value;
}

// Dates in ISO form whatever the short date format, so that the output reads back anywhere.
QString cellText(const db::Field& field)
{
    const QVariant value = field.value();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return field.asString();
}

} // namespace

// String and Unknown leave the switch and get "text", like any value without its own case.
QString kindName(db::FieldKind kind)
{
    switch (kind) {
    case db::FieldKind::Memo:
        return QStringLiteral("memo");
    case db::FieldKind::Integer:
        return QStringLiteral("integer");
    case db::FieldKind::Float:
        return QStringLiteral("float");
    case db::FieldKind::Currency:
        return QStringLiteral("money");
    case db::FieldKind::Date:
        return QStringLiteral("date");
    case db::FieldKind::DateTime:
        return QStringLiteral("datetime");
    case db::FieldKind::Boolean:
        return QStringLiteral("boolean");
    case db::FieldKind::Blob:
        return QStringLiteral("blob");
    case db::FieldKind::String:
    case db::FieldKind::Unknown:
        break;
    }
    return QStringLiteral("text");
}

QString tabSeparatedRows(db::DataSet& dataSet, bool withKinds)
{
    QString text;
    QStringList cells = dataSet.fieldNames();
    for (QString& name : cells)
        name = oneLine(name);
    text += cells.join(u'\t') + u'\n';
    if (withKinds) {
        // The cells list is reused for every row; clearing it first keeps the field names out of
        // the kinds row.
        cells.clear();
        for (int i = 0; i < dataSet.fieldCount(); ++i)
            cells << kindName(dataSet.field(i)->kind());
        text += cells.join(u'\t') + u'\n';
    }
    // The loop calls first(), so the data set's current position is moved and is left at eof when
    // the call returns.
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        cells.clear();
        for (int i = 0; i < dataSet.fieldCount(); ++i)
            cells << oneLine(cellText(*dataSet.field(i)));
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

} // namespace dorvex::admin
