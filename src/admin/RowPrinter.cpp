#include "admin/RowPrinter.h"

#include "platform/db/DataSet.h"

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

} // namespace

QString tabSeparatedRows(db::DataSet& dataSet)
{
    QString text;
    QStringList cells = dataSet.fieldNames();
    for (QString& name : cells)
        name = oneLine(name);
    text += cells.join(u'\t') + u'\n';
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        cells.clear();
        for (int i = 0; i < dataSet.fieldCount(); ++i)
            cells << oneLine(dataSet.field(i)->asString());
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

} // namespace dorvex::admin
