#include "market/BillLineText.h"

#include "market/BillAmounts.h"
#include "platform/text/ByteWidth.h"
#include "platform/text/NumberFormat.h"

namespace dorvex::market {

namespace {

// A line of columns of fixed widths. Each column starts where the widths before it end; a text
// that runs past its column is kept whole and the next column starts one blank after it, so
// that two texts never run together.
class ColumnLine
{
public:
    void left(const QString& text, int width)
    {
        moveTo(column_);
        append(text);
        column_ += width;
    }

    void right(const QString& text, int width)
    {
        column_ += width;
        moveTo(column_ - text::byteWidth(text));
        append(text);
    }

    void skip(int width) { column_ += width; }

    // The line filled with blanks to the end of its last column.
    QString finish()
    {
        moveTo(column_);
        return text_;
    }

private:
    void moveTo(int column)
    {
        if (width_ < column) {
            text_ += QString(column - width_, QLatin1Char(' '));
            width_ = column;
        } else if (width_ > column && !text_.endsWith(QLatin1Char(' '))) {
            append(QStringLiteral(" "));
        }
    }

    void append(const QString& text)
    {
        text_ += text;
        width_ += text::byteWidth(text);
    }

    QString text_;
    int width_ = 0;
    int column_ = 0;
};

QString price(const Currency& value)
{
    return text::formatCurrency(value, QStringLiteral("0.00"));
}

} // namespace

QString receiptFeeLine(const ReceiptLineText& line)
{
    ColumnLine columns;
    columns.left(text::cutToWidth(line.fee, 19), 19);
    columns.left(line.unit, 4);
    columns.right(line.quantity, 4);
    columns.right(price(line.price), 7);
    columns.right(spacedDigits(line.amount, ReceiptPlaces, ReceiptFormName), 14);
    columns.skip(1);
    columns.left(line.remark, 40);
    return columns.finish();
}

QString invoiceServiceLine(const InvoiceLineText& line)
{
    ColumnLine columns;
    columns.left(text::cutToWidth(line.item, 16), 16);
    columns.left(line.summary, 23);
    columns.left(line.unit, 4);
    columns.right(line.quantity, 7);
    columns.right(price(line.price), 9);
    columns.right(spacedDigits(line.amount, InvoicePlaces, InvoiceFormName), 16);
    return columns.finish();
}

} // namespace dorvex::market
