// Every export format written to a real file and read back: text by its bytes, HTML and XML by
// an XML reader, the workbook by its unpacked sheet, the Excel 4.0 worksheet by its records.
#include "platform/error/AppError.h"
#include "platform/text/GbCodec.h"
#include "reports/Biff4Export.h"
#include "reports/ExportFile.h"
#include "reports/TabText.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::reports;

namespace {

// Rows held in memory: text columns, and number columns whose cells carry their numbers.
class TableRows : public ExportRows
{
public:
    TableRows(QList<ExportColumn> columns, QList<QStringList> rows) : columns_(std::move(columns)), rows_(std::move(rows))
    {
    }

    QList<ExportColumn> columns() const override { return columns_; }
    qsizetype rowCount() const override { return rows_.size(); }
    // A cell gets a number only in a numeric column with non-empty text, so an empty number cell
    // exports with no number. For example, "300.50" gives 300.5 while its text stays "300.50".
    ExportCell cell(qsizetype row, int column) const override
    {
        const QString text = rows_.at(row).at(column);
        ExportCell cell{text, std::nullopt};
        if (db::isNumericKind(columns_.at(column).kind) && !text.isEmpty())
            cell.number = text.toDouble();
        return cell;
    }

private:
    QList<ExportColumn> columns_;
    QList<QStringList> rows_;
};

// Headings and values that each format must carry unharmed.
TableRows awkwardRows()
{
    // Headings with <, &, and quotes; a leading-zero "007" in a text column; a cell holding a tab
    // and a newline; empty cells in both text and number columns. Only the money column has a
    // number picture, "0.00".
    return TableRows({{QStringLiteral("摊位编号"), db::FieldKind::String, {}},
                      {QStringLiteral("业主 <姓名> & \"备注\""), db::FieldKind::String, {}},
                      {QStringLiteral("月租金"), db::FieldKind::Currency, QStringLiteral("0.00")},
                      {QStringLiteral("年龄"), db::FieldKind::Integer, {}}},
                     {{QStringLiteral("007"), QStringLiteral("O'Brien <b>&amp;</b>"), QStringLiteral("300.50"),
                       QStringLiteral("40")},
                      {QStringLiteral("A7"), QStringLiteral("张喆\t第二列?\n第二行"), QStringLiteral("1234.5"), QString()},
                      {QStringLiteral("B1"), QString(), QString(), QStringLiteral("0")}});
}

// The cells of a sheet or page as text, row by row.
using Grid = QList<QStringList>;

Grid expectedGrid(const TableRows& rows)
{
    // The heading row followed by each row's cell texts. Texts are used rather than numbers, so
    // "300.50" is expected as written.
    Grid grid;
    QStringList headings;
    for (const ExportColumn& column : rows.columns())
        headings.append(column.heading);
    grid.append(headings);
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < headings.size(); ++column)
            cells.append(rows.cell(row, column).text);
        grid.append(cells);
    }
    return grid;
}

QByteArray readAll(const QString& path)
{
    // An unreadable or missing file yields an empty array.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Cells of <tr>/<row> elements: the text of each <th>/<td>/<field>, in order.
Grid gridOfMarkup(const QByteArray& bytes, const QString& rowElement, const QStringList& cellElements)
{
    // Each row element starts a new list, and each cell element's decoded text goes into the last
    // one, so markup escapes are undone before comparing.
    Grid grid;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == rowElement)
            grid.append(QStringList());
        else if (reader.isStartElement() && cellElements.contains(reader.name().toString()))
            grid.last().append(reader.readElementText());
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return grid;
}

// The cells of an Excel 4.0 worksheet, and the number picture of each number cell.
struct Biff4Sheet
{
    QMap<QPair<int, int>, QString> cells;
    QMap<QPair<int, int>, QString> pictures;
    int records = 0;
};

Biff4Sheet readBiff4(const QByteArray& bytes)
{
    // Walks the file as records of a two-byte id, a two-byte body length and the body, all
    // little-endian. Format strings and each XF's format index are collected in order, so a number
    // cell's XF index can be mapped to its format string. A missing index maps to an empty string.
    Biff4Sheet sheet;
    QStringList formats;
    QList<int> xfFormat;
    const auto u16 = [](const char* at) { return qFromLittleEndian<quint16>(at); };
    for (qsizetype at = 0; at + 4 <= bytes.size();) {
        const quint16 id = u16(bytes.constData() + at);
        const quint16 size = u16(bytes.constData() + at + 2);
        const char* body = bytes.constData() + at + 4;
        ++sheet.records;
        if (id == 0x041E)
            formats.append(QString::fromLatin1(body + 3, quint8(body[2])));
        else if (id == 0x0443)
            xfFormat.append(quint8(body[1]));
        else if (id == 0x0204)
            sheet.cells[{u16(body), u16(body + 2)}] = text::decodeGb(QByteArray(body + 8, u16(body + 6)));
        else if (id == 0x0203) {
            // A number cell holds its row, column and XF index, then an eight-byte double at
            // offset 6.
            double value = 0;
            std::memcpy(&value, body + 6, 8);
            const QPair<int, int> place{u16(body), u16(body + 2)};
            // 15 significant digits print 300.5 as "300.5" and 0 as "0".
            sheet.cells[place] = QString::number(value, 'g', 15);
            sheet.pictures[place] = formats.value(xfFormat.value(u16(body + 4)));
        }
        at += 4 + size;
    }
    return sheet;
}

// "B3" -> column 1 (and the row into `row`).
int placeColumn(QStringView place, int& row)
{
    // Letters are read base 26 with A as 1, so "B3" gives column 2 − 1 = 1 and row 3. Only capital
    // letters count correctly.
    int column = 0;
    qsizetype i = 0;
    for (; i < place.size() && place[i].isLetter(); ++i)
        column = column * 26 + (place[i].unicode() - 'A' + 1);
    row = place.mid(i).toInt();
    return column - 1;
}

// The cells of the first sheet of a workbook, unpacked by unzip: inline strings and numbers. A row
// or cell without its place follows the one before it, as spreadsheets read them.
QMap<QString, QString> readXlsxCells(const QString& path)
{
    // unzip -p writes the first sheet's XML to standard output. A row without r follows the
    // previous row, and a cell without r takes the next column. Places are built with a single
    // letter, which is enough for these four-column sheets.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(unzip.waitForFinished());
    QMap<QString, QString> cells;
    QXmlStreamReader reader(unzip.readAllStandardOutput());
    QString place;
    int row = 0;
    int column = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("row")) {
            const auto r = reader.attributes().value(QLatin1String("r"));
            row = r.isEmpty() ? row + 1 : r.toInt();
            column = -1;
        } else if (reader.isStartElement() && reader.name() == QLatin1String("c")) {
            const auto r = reader.attributes().value(QLatin1String("r"));
            int placedRow = row;
            column = r.isEmpty() ? column + 1 : placeColumn(r, placedRow);
            // A cell that names its place must lie in the row being read.
            EXPECT_EQ(placedRow, row);
            place = QString(QChar(u'A' + column)) + QString::number(row);
        } else if (reader.isStartElement() &&
                   (reader.name() == QLatin1String("v") || reader.name() == QLatin1String("t")))
            cells[place] = reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return cells;
}

class ExportTest : public ::testing::Test
{
protected:
    // Inside the fixture's temporary folder, which is removed after each test.
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ExportTest, TheTextFormIsHeadingsAnEmptyLineAndOneLinePerRowWithCrLf)
{
    // A tab or line break inside a cell becomes a space per character, so "x\ty" gives "x y" and
    // "z\r\nw" gives "z  w". Headings are followed by an empty line, and every line ends in CR LF,
    // even with no rows.
    EXPECT_EQ(tabSeparatedText({"A", "B"}, {{"1", "x\ty"}, {"", "z\r\nw"}}),
              QStringLiteral("A\tB\r\n\r\n1\tx y\r\n\tz  w\r\n"));
    EXPECT_EQ(tabSeparatedText({"A"}, {}), QStringLiteral("A\r\n\r\n"));

    const TableRows rows = awkwardRows();
    // The format is taken from the .txt extension. The file is GB-encoded, so it is decoded before
    // comparing.
    ASSERT_TRUE(exportToFile(rows, path("rows.txt"), exportFormatOf(path("rows.txt"))));
    EXPECT_EQ(text::decodeGb(readAll(path("rows.txt"))),
              tabSeparatedText(expectedGrid(rows).first(), expectedGrid(rows).mid(1)));
}

TEST_F(ExportTest, HtmlAndXmlCarryEveryValueEscaped)
{
    const TableRows rows = awkwardRows();
    ASSERT_TRUE(exportToFile(rows, path("rows.htm"), ExportFormat::Html));
    const QByteArray html = readAll(path("rows.htm"));
    // The page declares UTF-8; th cells hold the headings and td cells the rows, compared as one
    // grid.
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\"/>"));
    EXPECT_EQ(gridOfMarkup(html, "tr", {"th", "td"}), expectedGrid(rows));

    ASSERT_TRUE(exportToFile(rows, path("rows.xml"), ExportFormat::Xml));
    const QByteArray xml = readAll(path("rows.xml"));
    // The XML has only data rows as row elements. Headings appear escaped in name attributes, and
    // a number cell carries its number beside its own text.
    const Grid fields = gridOfMarkup(xml, "row", {"field"});
    EXPECT_EQ(fields, expectedGrid(rows).mid(1));
    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"业主 &lt;姓名&gt; &amp; &quot;备注&quot;\"").toUtf8()));
    EXPECT_TRUE(xml.contains("number=\"300.5\">300.50</field>"));
}

TEST_F(ExportTest, SpreadsheetsKeepNumbersAsNumbersAndTextAsText)
{
    const TableRows rows = awkwardRows();
    ASSERT_TRUE(exportToFile(rows, path("rows.xlsx"), ExportFormat::Xlsx));
    const QMap<QString, QString> book = readXlsxCells(path("rows.xlsx"));
    // "007" stays text. The money cell is stored as the number 300.5. The empty text cell B4 is
    // absent, while the number 0 in D4 is present.
    EXPECT_EQ(book.value("A2"), "007");
    EXPECT_EQ(book.value("B2"), QStringLiteral("O'Brien <b>&amp;</b>"));
    EXPECT_EQ(book.value("C2"), "300.5");
    EXPECT_EQ(book.value("B3"), QStringLiteral("张喆\t第二列?\n第二行"));
    EXPECT_EQ(book.value("D4"), "0");
    EXPECT_FALSE(book.contains("B4"));
    QProcess test;
    // unzip -tq tests every entry of the archive and exits 0 only if all are intact.
    test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), path("rows.xlsx")});
    ASSERT_TRUE(test.waitForFinished());
    EXPECT_EQ(test.exitCode(), 0) << "every part's checksum and size hold: " << test.readAll().toStdString();
    EXPECT_EQ(QFile(path("rows.xlsx")).permissions() & QFile::ReadOther, QFile::ReadOther);

    ASSERT_TRUE(exportToFile(rows, path("rows.xls"), ExportFormat::Excel4));
    const Biff4Sheet sheet = readBiff4(readAll(path("rows.xls")));
    // Cells here are zero-based (row, column) with headings in row 0. The money cell's picture is
    // "0.00"; 年龄 has none and gets "General".
    EXPECT_EQ(sheet.cells.value({0, 1}), QStringLiteral("业主 <姓名> & \"备注\""));
    EXPECT_EQ(sheet.cells.value({1, 0}), "007");
    EXPECT_EQ(sheet.cells.value({1, 2}), "300.5");
    EXPECT_EQ(sheet.pictures.value({1, 2}), "0.00");
    EXPECT_EQ(sheet.pictures.value({1, 3}), "General");
    EXPECT_EQ(sheet.cells.value({2, 1}), QStringLiteral("张喆\t第二列?\n第二行"));
}

TEST_F(ExportTest, SpreadsheetsCutTextsAtTheirCellLimitWithoutSplittingACharacterAndSaySoOnce)
{
    const QString emoji = QStringLiteral("😀");
    // A megabyte of text; a four-byte character across the 255-byte limit; a two-unit
    // character across the 32,767-character limit; a short text.
    const TableRows rows({{QStringLiteral("摊位编号"), db::FieldKind::String, {}},
                          {QStringLiteral("备注"), db::FieldKind::String, {}}},
                         {{QStringLiteral("A1"), QString(1 << 20, u'位')},
                          {QStringLiteral("A2"), QString(253, u'a') + emoji + QString(40000, u'b')},
                          {QStringLiteral("A3"), QString(32766, u'c') + emoji},
                          {QStringLiteral("A4"), QStringLiteral("ok")}});
    // The .xls limit counts GB bytes. 位 takes two, so 127 fit in 255. 253 a's leave no room for a
    // four-byte emoji. 255 c's fill it exactly. The .xlsx limit counts UTF-16 units, so the
    // emoji's pair is left out whole rather than split at 32767.
    const struct
    {
        const char* file;
        QStringList column; // the cells of 备注, row by row
        const char* limit;
    } cases[] = {
        {"long.xls", {QString(127, u'位'), QString(253, u'a'), QString(255, u'c'), "ok"}, "255"},
        {"long.xlsx",
         {QString(32767, u'位'), QString(253, u'a') + emoji + QString(32767 - 255, u'b'),
          QString(32766, u'c'), "ok"},
         "32767"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString notice;
        ASSERT_TRUE(exportToFile(rows, path(c.file), exportFormatOf(c.file), {}, &notice));
        QStringList column;
        if (QString(c.file).endsWith(".xls")) {
            const Biff4Sheet sheet = readBiff4(readAll(path(c.file)));
            for (int row = 1; row <= 4; ++row)
                column << sheet.cells.value({row, 1});
        } else {
            const QMap<QString, QString> book = readXlsxCells(path(c.file));
            for (int row = 2; row <= 5; ++row)
                column << book.value(QStringLiteral("B%1").arg(row));
        }
        EXPECT_EQ(column, c.column);
        // The notice counts the three cut cells, names each by sheet row (the heading is row 1)
        // and column, and gives the limit. The untouched "ok" row 5 is never named.
        for (const char* told :
             {"3 个单元格", "第 2 行“备注”列", "第 3 行“备注”列", "第 4 行“备注”列", c.limit})
            EXPECT_TRUE(notice.contains(QString::fromUtf8(told))) << told << " in " << notice.toStdString();
        EXPECT_FALSE(notice.contains(QStringLiteral("第 5 行"))) << notice.toStdString();
    }
    // Pre-filled, so that clearing the notice when nothing is cut is tested.
    QString notice = QStringLiteral("stale");
    ASSERT_TRUE(exportToFile(awkwardRows(), path("short.xlsx"), ExportFormat::Xlsx, {}, &notice));
    EXPECT_EQ(notice, QString()) << "nothing cut, nothing said";
}

TEST_F(ExportTest, AFullDiskFailsTheExportNamingTheFileAndKeepsTheOlderFile)
{
    const TableRows rows = awkwardRows();
    for (const QString name : {"full.xls", "full.xlsx", "full.htm", "full.xml", "full.txt"}) {
        SCOPED_TRACE(name.toStdString());
        QFile older(path(name));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older export");
        older.close();
        try {
            // The limit holds only within this scope, making every format's write fail past 100
            // bytes. The error must name the file, and the older content must survive untouched.
            const test::FileSizeLimit fullDisk(100);
            exportToFile(rows, path(name), exportFormatOf(name));
            ADD_FAILURE() << "a cut file was taken for a whole one";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(name)) << error.message().toStdString();
        }
        EXPECT_EQ(readAll(path(name)), "an older export");
    }
    // Only the five older files remain, with no hidden or temporary file beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5) << "no temporary file left";
}

TEST_F(ExportTest, TheExcel4LimitIsRefusedBeforeAnythingIsWrittenAndNamesTheWayOut)
{
    // Biff4RowLimit − 1 data rows plus the heading fill exactly Biff4RowLimit cells; one more row
    // must be refused.
    QList<QStringList> many(Biff4RowLimit - 1, QStringList{QStringLiteral("x")});
    const TableRows fits({{QStringLiteral("A"), db::FieldKind::String, {}}}, many);
    ASSERT_TRUE(exportToFile(fits, path("fits.xls"), ExportFormat::Excel4));
    EXPECT_EQ(readBiff4(readAll(path("fits.xls"))).cells.size(), Biff4RowLimit);

    many.append(QStringList{QStringLiteral("one too many")});
    const TableRows tooMany({{QStringLiteral("A"), db::FieldKind::String, {}}}, many);
    QFile old(path("old.xls"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older export");
    old.close();
    for (const QString name : {"new.xls", "old.xls"}) {
        try {
            exportToFile(tooMany, path(name), ExportFormat::Excel4);
            ADD_FAILURE() << "the limit was not refused";
        } catch (const AppError& error) {
            // The message must name the figure 16384, the .xlsx way out and the file; refusing
            // leaves no new file and the old one intact.
            EXPECT_TRUE(error.message().contains("16384")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(".xlsx"));
            EXPECT_TRUE(error.message().contains(name));
        }
    }
    EXPECT_FALSE(QFile::exists(path("new.xls")));
    EXPECT_EQ(readAll(path("old.xls")), "an older export");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

TEST_F(ExportTest, ACancelledOrUnwritableExportLeavesNoFile)
{
    QList<QStringList> many(5000, QStringList{QStringLiteral("x")});
    const TableRows rows({{QStringLiteral("A"), db::FieldKind::String, {}}}, many);
    for (const QString name : {"c.xls", "c.xlsx", "c.htm", "c.xml", "c.txt"}) {
        SCOPED_TRACE(name.toStdString());
        // The progress callback returns false once 2000 rows are done, which cancels the export.
        // exportToFile then returns false, and the folder stays empty, hidden files included.
        const bool finished = exportToFile(rows, path(name), exportFormatOf(name),
                                           [](qsizetype done, qsizetype) { return done < 2000; });
        EXPECT_FALSE(finished);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // A missing folder throws for both formats, and an extension with no export format throws from
    // exportFormatOf.
    EXPECT_THROW(exportToFile(rows, path("no/such/folder/x.htm"), ExportFormat::Html), AppError);
    EXPECT_THROW(exportToFile(rows, path("no/such/folder/x.xlsx"), ExportFormat::Xlsx), AppError);
    EXPECT_THROW(exportFormatOf("rows.pdf"), AppError);
}
