/*
 * Writes rows as an Excel 4.0 (BIFF4) worksheet, which is a stream of records, each a
 * little-endian id and body length followed by the body, built with RecordWriter and Body.
 * writeBiff4 first checks the row and column limits. It then derives the number pictures and
 * per-column XF indexes with formatsOf and writes the header records. After that it writes one
 * label per heading in row 0, then one number or label per data cell from row 1 on. Text is
 * encoded as GB and cut to the byte limit without splitting a character, and each cut cell is
 * reported to CutCells.
 */
#include "reports/Biff4Export.h"

#include "platform/error/AppError.h"
#include "platform/text/GbCodec.h"
#include "reports/ExportSink.h"

#include <QHash>
#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace dorvex::reports {

namespace {

constexpr quint16 BofRecord = 0x0409;
constexpr quint16 CodePageRecord = 0x0042;
constexpr quint16 FontRecord = 0x0231;
constexpr quint16 FormatRecord = 0x041E;
constexpr quint16 XfRecord = 0x0443;
constexpr quint16 DimensionsRecord = 0x0200;
constexpr quint16 NumberRecord = 0x0203;
constexpr quint16 LabelRecord = 0x0204;
constexpr quint16 EofRecord = 0x000A;
constexpr int ColumnLimit = 256;

class RecordWriter
{
public:
    explicit RecordWriter(ExportSink& sink) : sink_(sink) {}

    // The length is written as 16 bits, so a body must stay under 65536 bytes.
    void record(quint16 id, const QByteArray& body)
    {
        QByteArray head(4, '\0');
        qToLittleEndian(id, head.data());
        qToLittleEndian(quint16(body.size()), head.data() + 2);
        sink_.append(head);
        sink_.append(body);
    }

private:
    ExportSink& sink_;
};

class Body
{
public:
    Body& u8(quint8 value)
    {
        bytes_.append(char(value));
        return *this;
    }
    Body& u16(quint16 value)
    {
        char raw[2];
        qToLittleEndian(value, raw);
        bytes_.append(raw, 2);
        return *this;
    }
    Body& u32(quint32 value)
    {
        char raw[4];
        qToLittleEndian(value, raw);
        bytes_.append(raw, 4);
        return *this;
    }
    Body& f64(double value)
    {
        quint64 bits = 0;
        // The double's bit pattern is copied and written little-endian, the byte order of every
        // field here.
        std::memcpy(&bits, &value, sizeof bits);
        char raw[8];
        qToLittleEndian(bits, raw);
        bytes_.append(raw, 8);
        return *this;
    }
    // A byte string with a one-byte length.
    Body& shortString(const QByteArray& text)
    {
        u8(quint8(text.size()));
        bytes_.append(text);
        return *this;
    }
    Body& raw(const QByteArray& text)
    {
        bytes_.append(text);
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// How many bytes the GB18030 character starting at `at` takes: one for ASCII, four when the
// second byte is a digit, two otherwise.
qsizetype gbCharacterSize(const QByteArray& bytes, qsizetype at)
{
    if (static_cast<unsigned char>(bytes.at(at)) < 0x80)
        return 1;
    // The bounds check keeps a lead byte at the end of the bytes from reading past them; such a
    // byte then counts as two.
    const bool fourBytes = at + 1 < bytes.size() && bytes.at(at + 1) >= '0' && bytes.at(at + 1) <= '9';
    return fourBytes ? 4 : 2;
}

// GB text cut to the format's limit without splitting a character. No more characters than
// bytes fit, so only that many are encoded, however long the text.
QByteArray labelBytes(const QString& text, bool* cut = nullptr)
{
    // Every character takes at least one byte, so limit+1 characters are enough to tell whether
    // the text was cut.
    QByteArray bytes = text::encodeGb(text.left(Biff4TextByteLimit + 1));
    qsizetype end = 0;
    // With a limit of 4, and bytes for "A" followed by two two-byte characters, end goes 0, 1, 3
    // and stops there, since 5 would pass the limit; the cut flag is then set.
    while (end < bytes.size() && end + gbCharacterSize(bytes, end) <= Biff4TextByteLimit)
        end += gbCharacterSize(bytes, end);
    if (cut != nullptr)
        *cut = end < bytes.size();
    bytes.truncate(end);
    return bytes;
}

// Number pictures: 0 is "General", the columns' own pictures follow.
struct Formats
{
    QStringList pictures{QStringLiteral("General")};
    QList<quint16> columnXf;
};

Formats formatsOf(const QList<ExportColumn>& columns)
{
    Formats formats;
    for (const ExportColumn& column : columns) {
        qsizetype index = 0;
        // Text columns, and numeric ones without a picture, use picture 0; columns with equal
        // pictures share one entry.
        if (db::isNumericKind(column.kind) && !column.numberFormat.isEmpty()) {
            index = formats.pictures.indexOf(column.numberFormat);
            if (index < 0) {
                formats.pictures.append(column.numberFormat);
                index = formats.pictures.size() - 1;
            }
        }
        // Cell XF n+1 uses picture n; XF 0 is the style they all inherit from.
        formats.columnXf.append(quint16(index + 1));
    }
    return formats;
}

void writeHeader(RecordWriter& out, const Formats& formats, qsizetype rowCount, int columnCount)
{
    out.record(BofRecord, Body().u16(0).u16(0x0010).u16(0).bytes());
    out.record(CodePageRecord, Body().u16(936).bytes());
    out.record(FontRecord, Body().u16(200).u16(0).u16(0x7FFF).shortString("Arial").bytes());
    for (const QString& picture : formats.pictures)
        out.record(FormatRecord, Body().u16(0).shortString(labelBytes(picture)).bytes());
    // The style XF, then one cell XF per picture with the picture marked as its own.
    out.record(XfRecord, Body().u8(0).u8(0).u16(0xFFF4).u8(0x20).u8(0x00).u16(0).u32(0).bytes());
    // The second byte is the index of the FORMAT record written above, so XF n+1 shows picture n.
    // XF 1 shows General, and every label uses it.
    for (qsizetype picture = 0; picture < formats.pictures.size(); ++picture)
        out.record(XfRecord, Body().u8(0).u8(quint8(picture)).u16(0x0001).u8(0x20).u8(0x04).u16(0).u32(0).bytes());
    // rowCount here already includes the heading row.
    out.record(DimensionsRecord, Body().u16(0).u16(quint16(rowCount)).u16(0).u16(quint16(columnCount)).u16(0).bytes());
}

void writeLabel(RecordWriter& out, qsizetype row, int column, quint16 xf, const QString& text,
                const QString& heading, CutCells& cuts)
{
    bool cut = false;
    const QByteArray bytes = labelBytes(text, &cut);
    // row is zero-based in the sheet, so the heading row is reported as 1 and data row 0 as 2.
    if (cut)
        cuts.add(row + 1, heading);
    out.record(LabelRecord, Body().u16(quint16(row)).u16(quint16(column)).u16(xf).u16(quint16(bytes.size())).raw(bytes).bytes());
}

} // namespace

bool writeBiff4(const ExportRows& rows, QIODevice& device, CutCells& cuts, const ExportProgress& progress)
{
    const QList<ExportColumn> columns = rows.columns();
    const qsizetype count = rows.rowCount();
    // The heading row counts toward the limit, so a sheet holds at most Biff4RowLimit minus one
    // data rows.
    if (count + 1 > Biff4RowLimit)
        throw AppError(QStringLiteral("Excel 4.0 工作表最多只能存 %1 行（含标题行），这次要导出 %2 行数据。"
                                      "请改存为 Excel 工作簿（.xlsx）。")
                           .arg(Biff4RowLimit)
                           .arg(count));
    if (columns.size() > ColumnLimit)
        throw AppError(QStringLiteral("Excel 4.0 工作表最多只能存 %1 列，这次要导出 %2 列。请改存为 Excel 工作簿（.xlsx）。")
                           .arg(ColumnLimit)
                           .arg(columns.size()));

    ExportSink sink(device);
    RecordWriter out(sink);
    const Formats formats = formatsOf(columns);
    writeHeader(out, formats, count + 1, int(columns.size()));
    for (int column = 0; column < columns.size(); ++column)
        writeLabel(out, 0, column, 1, columns.at(column).heading, columns.at(column).heading, cuts);
    for (qsizetype row = 0; row < count; ++row) {
        // Progress is asked every 1024 rows; a false answer stops at once, without the end record,
        // and writeBiff4 returns false.
        if (progress && row % 1024 == 0 && !progress(row, count))
            return false;
        for (int column = 0; column < columns.size(); ++column) {
            const ExportCell cell = rows.cell(row, column);
            // A number gets its column's XF so that its picture applies; an empty text writes no
            // record, which leaves the cell blank.
            if (cell.number)
                out.record(NumberRecord, Body()
                                             .u16(quint16(row + 1))
                                             .u16(quint16(column))
                                             .u16(formats.columnXf.at(column))
                                             .f64(*cell.number)
                                             .bytes());
            else if (!cell.text.isEmpty())
                writeLabel(out, row + 1, column, 1, cell.text, columns.at(column).heading, cuts);
        }
    }
    out.record(EofRecord, QByteArray());
    sink.flush();
    // A last progress report at the full count can still turn the result to false.
    return !progress || progress(count, count);
}

} // namespace dorvex::reports
