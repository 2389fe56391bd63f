#include "reports/XlsxExport.h"

#include "platform/error/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <xlsxwriter.h>

namespace dorvex::reports {

namespace {

// The most rows a worksheet holds, the heading row included.
constexpr qsizetype XlsxRowLimit = 1048576;

struct Workbook
{
    explicit Workbook(lxw_workbook* handle) : handle(handle) {}
    ~Workbook()
    {
        // Closing writes the file; after a cancel or a failure what it wrote is removed by the caller.
        if (handle != nullptr)
            workbook_close(handle);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_error close()
    {
        lxw_workbook* closing = handle;
        handle = nullptr;
        return workbook_close(closing);
    }

    lxw_workbook* handle;
};

[[noreturn]] void fail(const QString& path, lxw_error error)
{
    throw AppError(QStringLiteral("无法写入 Excel 工作簿 %1：%2")
                       .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

bool writeXlsx(const ExportRows& rows, const QString& path, const ExportProgress& progress)
{
    const QList<ExportColumn> columns = rows.columns();
    const qsizetype count = rows.rowCount();
    if (count + 1 > XlsxRowLimit)
        throw AppError(QStringLiteral("Excel 工作表最多只能存 %1 行（含标题行），这次要导出 %2 行数据。")
                           .arg(XlsxRowLimit)
                           .arg(count));

    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.constData());
    Workbook book(workbook_new_opt(QFile::encodeName(path).constData(), &options));
    if (book.handle == nullptr)
        throw AppError(QStringLiteral("无法创建 Excel 工作簿 %1").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet* sheet = workbook_add_worksheet(book.handle, nullptr);

    lxw_format* bold = workbook_add_format(book.handle);
    format_set_bold(bold);
    QHash<QString, lxw_format*> pictures;
    QList<lxw_format*> columnFormats;
    for (const ExportColumn& column : columns) {
        lxw_format* format = nullptr;
        if (db::isNumericKind(column.kind) && !column.numberFormat.isEmpty()) {
            format = pictures.value(column.numberFormat);
            if (format == nullptr) {
                format = workbook_add_format(book.handle);
                format_set_num_format(format, column.numberFormat.toUtf8().constData());
                pictures.insert(column.numberFormat, format);
            }
        }
        columnFormats.append(format);
    }

    for (int column = 0; column < columns.size(); ++column) {
        const lxw_error error =
            worksheet_write_string(sheet, 0, lxw_col_t(column), columns.at(column).heading.toUtf8().constData(), bold);
        if (error != LXW_NO_ERROR)
            fail(path, error);
    }
    for (qsizetype row = 0; row < count; ++row) {
        if (progress && row % 1024 == 0 && !progress(row, count))
            return false;
        for (int column = 0; column < columns.size(); ++column) {
            const ExportCell cell = rows.cell(row, column);
            lxw_error error = LXW_NO_ERROR;
            if (cell.number)
                error = worksheet_write_number(sheet, lxw_row_t(row + 1), lxw_col_t(column), *cell.number,
                                               columnFormats.at(column));
            else if (!cell.text.isEmpty())
                error = worksheet_write_string(sheet, lxw_row_t(row + 1), lxw_col_t(column),
                                               cell.text.toUtf8().constData(), nullptr);
            if (error != LXW_NO_ERROR)
                fail(path, error);
        }
    }
    const lxw_error closed = book.close();
    if (closed != LXW_NO_ERROR)
        fail(path, closed);
    return !progress || progress(count, count);
}

} // namespace dorvex::reports
