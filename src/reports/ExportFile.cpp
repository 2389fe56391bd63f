/*
 * Picks an export format from a file's extension and writes an ExportRows through a QSaveFile with
 * the matching writer. A writer's AppError or a cancel discards the temporary file, and a finished
 * write is committed. The cut-cell notice is produced only after the commit, using the format's
 * limit. Errors from the writers are rethrown with the file name added.
 */
#include "reports/ExportFile.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"
#include "reports/Biff4Export.h"
#include "reports/HtmlExport.h"
#include "reports/TabText.h"
#include "reports/XlsxExport.h"
#include "reports/XmlExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace dorvex::reports {

namespace {

QString shown(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

struct Extension
{
    QLatin1StringView suffix;
    ExportFormat format;
};

// Matched case-insensitively against QFileInfo::suffix, the part after the last dot, so "a.b.XLSX"
// gives Xlsx; a name with no dot matches none.
constexpr Extension Extensions[] = {
    {QLatin1StringView("xls"), ExportFormat::Excel4}, {QLatin1StringView("xlsx"), ExportFormat::Xlsx},
    {QLatin1StringView("htm"), ExportFormat::Html},   {QLatin1StringView("html"), ExportFormat::Html},
    {QLatin1StringView("xml"), ExportFormat::Xml},    {QLatin1StringView("txt"), ExportFormat::Text},
};

// The format the file name's extension names, in any case.
std::optional<ExportFormat> formatOfExtension(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (const Extension& extension : Extensions)
        if (suffix.compare(extension.suffix, Qt::CaseInsensitive) == 0)
            return extension.format;
    return std::nullopt;
}

// Wraps a writer's message so the user sees which file failed and that nothing was written.
AppError withFileName(const QString& fileName, const AppError& error)
{
    return AppError(QStringLiteral("导出到 %1 没有完成，文件没有写入：%2").arg(shown(fileName), error.message()));
}

bool exportThroughSaveFile(const ExportRows& rows, const QString& fileName, ExportFormat format,
                           const ExportProgress& progress, QString* notice)
{
    QSaveFile file(fileName);
    // Unbuffered, so that every write that a full disk cuts short shows: a buffered save file
    // commits a file cut short at its last write as if all was well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(shown(fileName), fileErrorText(file)));
    bool finished = false;
    CutCells cuts;
    QString limit;
    try {
        switch (format) {
        case ExportFormat::Excel4:
            // Only the two spreadsheet writers take cuts and set a limit. For the other formats
            // cuts stay empty, so the notice is empty too.
            finished = writeBiff4(rows, file, cuts, progress);
            limit = QStringLiteral("Excel 4.0 工作表每格最多 %1 个字节").arg(Biff4TextByteLimit);
            break;
        case ExportFormat::Html:
            finished = writeHtml(rows, file, progress);
            break;
        case ExportFormat::Xml:
            finished = writeXml(rows, file, progress);
            break;
        case ExportFormat::Text:
            finished = writeTabText(rows, file, progress);
            break;
        case ExportFormat::Xlsx:
            finished = writeXlsx(rows, file, cuts, progress);
            limit = QStringLiteral("Excel 工作簿每格最多 %1 个字符").arg(XlsxTextLimit);
            break;
        }
    } catch (const AppError& error) {
        file.cancelWriting();
        throw withFileName(fileName, error);
    }
    // A cancelled export leaves the old file as it was, and no notice is set.
    if (!finished) {
        file.cancelWriting();
        return false;
    }
    // Commit puts the completed temporary file in place under the target name; a failure here
    // throws, naming the file.
    if (!file.commit())
        throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(shown(fileName), fileErrorText(file)));
    // The notice is written only after a successful commit, so it never reports cuts in a file
    // that was not written.
    if (notice != nullptr)
        *notice = cuts.notice(limit);
    return true;
}

} // namespace

ExportFormat exportFormatOf(const QString& fileName)
{
    if (const std::optional<ExportFormat> format = formatOfExtension(fileName))
        return *format;
    throw AppError(QStringLiteral("不知道把数据导出成什么格式：%1。文件扩展名应是 .xls、.xlsx、.htm、.html、.xml 或 .txt。")
                       .arg(shown(fileName)));
}

ExportFormat offeredExportFormat(const QList<ExportFormat>& offered, const QString& fileName)
{
    const std::optional<ExportFormat> named = formatOfExtension(fileName);
    // An extension naming a format that is not offered, or no known extension, falls back to the
    // first offered format. offered must not be empty, since first() is called on it.
    return named && offered.contains(*named) ? *named : offered.first();
}

bool exportToFile(const ExportRows& rows, const QString& fileName, ExportFormat format,
                  const ExportProgress& progress, QString* notice)
{
    return exportThroughSaveFile(rows, fileName, format, progress, notice);
}

} // namespace dorvex::reports
