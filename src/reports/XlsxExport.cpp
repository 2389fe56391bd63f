/*
 * Writes a one-sheet workbook as a zip package, streamed through ZipWriter into an ExportSink.
 * writeXlsx first checks the row limit and gathers one style per distinct number picture. It then
 * writes the fixed package parts, the style sheet and last the sheet markup. SheetText turns
 * heading and data rows into cell markup in a character buffer, which it converts to UTF-8 and
 * hands to the zip entry once a row ends past the size limit. Its flush must come before the
 * closing tags are written.
 */
#include "reports/XlsxExport.h"

#include "platform/error/AppError.h"
#include "reports/ExportSink.h"
#include "reports/MarkupText.h"
#include "reports/ZipWriter.h"

#include <charconv>
#include <cmath>

namespace dorvex::reports {

namespace {

// The most rows a worksheet holds, the heading row included.
constexpr qsizetype XlsxRowLimit = 1048576;
// The first number a workbook may give a picture of its own.
constexpr int FirstCustomPicture = 164;
// Cell styles: 0 plain, 1 bold headings, then one per number picture.
constexpr int BoldStyle = 1;
// Style numbers index cellXfs in styles(): entries 0 and 1 are fixed, so picture i becomes style 2
// + i.
constexpr int FirstPictureStyle = 2;

const QByteArray XmlDeclaration =
    QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QLatin1String MainNamespace("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

QByteArray contentTypes()
{
    return XmlDeclaration +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
           "</Types>";
}

QByteArray packageRelations()
{
    return XmlDeclaration +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"xl/workbook.xml\"/></Relationships>";
}

QByteArray workbook()
{
    return XmlDeclaration + "<workbook xmlns=\"" + QByteArray(MainNamespace.data()) +
           "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

QByteArray workbookRelations()
{
    return XmlDeclaration +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
           "Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
           "Target=\"styles.xml\"/></Relationships>";
}

// Picture i gets number format id 164 + i and a cellXfs entry that applies it, written after the
// plain and bold entries so the position matches FirstPictureStyle + i. With no pictures the
// numFmts element is left out and cellXfs counts 2.
QByteArray styles(const QStringList& pictures)
{
    QString numberFormats;
    QString pictureStyles;
    for (int i = 0; i < pictures.size(); ++i) {
        numberFormats += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>")
                             .arg(FirstCustomPicture + i)
                             .arg(escapedMarkup(pictures[i]));
        pictureStyles +=
            QStringLiteral("<xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                           "applyNumberFormat=\"1\"/>")
                .arg(FirstCustomPicture + i);
    }
    QString text = QStringLiteral("<styleSheet xmlns=\"%1\">").arg(MainNamespace);
    if (!pictures.isEmpty())
        text += QStringLiteral("<numFmts count=\"%1\">%2</numFmts>").arg(pictures.size()).arg(numberFormats);
    text +=
        QStringLiteral(
            "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"宋体\"/><charset val=\"134\"/></font>"
            "<font><b/><sz val=\"11\"/><name val=\"宋体\"/><charset val=\"134\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"%1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
            "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
            "applyFont=\"1\"/>%2</cellXfs>"
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
            "</styleSheet>")
            .arg(FirstPictureStyle + pictures.size())
            .arg(pictureStyles);
    return XmlDeclaration + text.toUtf8();
}

// "A", "B", ... "Z", "AA", ...
QString columnName(int column)
{
    QString name;
    // Bijective base 26: column 0 gives n = 1 and "A"; column 26 gives n = 27, digit (27 - 1) % 26
    // = 0 for "A", then n = 26 / 26 = 1 for another "A", so "AA".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

// Spaces at either end, tabs and line breaks survive only when the text says so.
bool needsPreserve(const QString& text)
{
    // front() and back() need a non-empty text; text() returns on an empty value before calling
    // this.
    return text.front().isSpace() || text.back().isSpace() || text.contains(QLatin1Char('\t')) ||
           text.contains(QLatin1Char('\n'));
}

// The sheet's markup, built in pieces of many rows: each conversion to UTF-8 has its own cost.
class SheetText
{
public:
    SheetText(ZipWriter& zip, int columns) : zip_(zip)
    {
        for (int column = 0; column < columns; ++column)
            names_ << columnName(column);
    }

    void beginRow(qsizetype row)
    {
        // Sheet rows count from 1: the heading row passed as 0 is sheet row 1, and data row 0
        // passed as 1 is sheet row 2.
        sheetRow_ = row + 1;
        row_ = QString::number(sheetRow_);
        text_ += QLatin1String("<row r=\"") + row_ + QLatin1String("\">");
        // Cells carry their place only after a gap: the others follow one another.
        placeNext_ = false;
    }

    // A text past the cell limit is cut there, without splitting a character, and told to `cuts`.
    void text(int column, QString value, int style, const QString& heading, CutCells& cuts)
    {
        // An empty value writes no cell; the next cell written then names its place, since it no
        // longer follows its neighbour.
        if (value.isEmpty()) {
            placeNext_ = true;
            return;
        }
        if (value.size() > XlsxTextLimit) {
            // If the last kept character would be a high surrogate, one fewer is kept so the pair
            // stays whole: 32767 becomes 32766.
            value.truncate(value.at(XlsxTextLimit - 1).isHighSurrogate() ? XlsxTextLimit - 1 : XlsxTextLimit);
            // cuts receives the sheet row number, so a cut heading is reported as row 1.
            cuts.add(sheetRow_, heading);
        }
        open(column, style);
        text_ += QLatin1String(" t=\"inlineStr\"><is>");
        text_ += needsPreserve(value) ? QLatin1String("<t xml:space=\"preserve\">") : QLatin1String("<t>");
        text_ += escapedMarkup(value);
        text_ += QLatin1String("</t></is></c>");
    }

    void number(int column, double value, int style)
    {
        char digits[32];
        // std::to_chars without a format gives the shortest text that reads back as the same
        // double, with "." whatever the locale.
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        open(column, style);
        text_ += QLatin1String("><v>");
        text_ += QLatin1String(digits, end - digits);
        text_ += QLatin1String("</v></c>");
    }

    void endRow()
    {
        text_ += QLatin1String("</row>");
        // The buffer is converted only at row ends, once it holds 262144 characters, so
        // conversions come in large pieces.
        if (text_.size() >= 1 << 18)
            flush();
    }

    void flush()
    {
        zip_.write(text_.toUtf8());
        text_.clear();
    }

private:
    void open(int column, int style)
    {
        text_ += QLatin1String("<c");
        // Only a cell after a skipped one carries its reference, such as "C5"; the others are
        // placed right after the previous cell.
        if (placeNext_)
            text_ += QLatin1String(" r=\"") + names_[column] + row_ + QLatin1Char('"');
        placeNext_ = false;
        // Style 0 is the default and is left out.
        if (style != 0)
            text_ += QLatin1String(" s=\"") + QString::number(style) + QLatin1Char('"');
    }

    ZipWriter& zip_;
    QStringList names_;
    qsizetype sheetRow_ = 0;
    QString row_;
    QString text_;
    bool placeNext_ = false;
};

} // namespace

bool writeXlsx(const ExportRows& rows, QIODevice& device, CutCells& cuts, const ExportProgress& progress)
{
    const QList<ExportColumn> columns = rows.columns();
    const qsizetype count = rows.rowCount();
    // The heading row takes one of the 1048576 rows, so at most 1048575 data rows are accepted;
    // the check runs before anything is written.
    if (count + 1 > XlsxRowLimit)
        throw AppError(QStringLiteral("Excel 工作表最多只能存 %1 行（含标题行），这次要导出 %2 行数据。")
                           .arg(XlsxRowLimit)
                           .arg(count));

    QStringList pictures;
    QList<int> columnStyles;
    for (const ExportColumn& column : columns) {
        int style = 0;
        // Only number columns with a picture get a style, and columns sharing a picture share its
        // style: two columns with the first picture both get 2.
        if (db::isNumericKind(column.kind) && !column.numberFormat.isEmpty()) {
            if (!pictures.contains(column.numberFormat))
                pictures << column.numberFormat;
            style = FirstPictureStyle + int(pictures.indexOf(column.numberFormat));
        }
        columnStyles << style;
    }

    ExportSink sink(device);
    ZipWriter zip(sink);
    // Package parts go in a fixed order; each beginEntry closes the entry before it.
    zip.beginEntry(QStringLiteral("[Content_Types].xml"));
    zip.write(contentTypes());
    zip.beginEntry(QStringLiteral("_rels/.rels"));
    zip.write(packageRelations());
    zip.beginEntry(QStringLiteral("xl/workbook.xml"));
    zip.write(workbook());
    zip.beginEntry(QStringLiteral("xl/_rels/workbook.xml.rels"));
    zip.write(workbookRelations());
    zip.beginEntry(QStringLiteral("xl/styles.xml"));
    zip.write(styles(pictures));

    zip.beginEntry(QStringLiteral("xl/worksheets/sheet1.xml"));
    zip.write(XmlDeclaration + "<worksheet xmlns=\"" + QByteArray(MainNamespace.data()) + "\"><sheetData>");
    SheetText sheet(zip, int(columns.size()));
    sheet.beginRow(0);
    for (int column = 0; column < columns.size(); ++column)
        sheet.text(column, columns.at(column).heading, BoldStyle, columns.at(column).heading, cuts);
    sheet.endRow();
    for (qsizetype row = 0; row < count; ++row) {
        if (progress && row % 1024 == 0 && !progress(row, count))
            return false;
        sheet.beginRow(row + 1);
        for (int column = 0; column < columns.size(); ++column) {
            const ExportCell cell = rows.cell(row, column);
            // NaN and infinities have no number form in the sheet, so they fall back to the cell's
            // text with the plain style.
            if (cell.number && std::isfinite(*cell.number))
                sheet.number(column, *cell.number, columnStyles.at(column));
            else
                sheet.text(column, cell.text, 0, columns.at(column).heading, cuts);
        }
        sheet.endRow();
    }
    // The rows still buffered must reach the entry before the closing tags are written to it.
    sheet.flush();
    zip.write(QByteArrayLiteral("</sheetData></worksheet>"));
    // finish() closes the sheet entry and writes the zip directory; the sink is flushed after it.
    zip.finish();
    sink.flush();
    // A last call with count and count reports completion and can still cancel.
    return !progress || progress(count, count);
}

} // namespace dorvex::reports
