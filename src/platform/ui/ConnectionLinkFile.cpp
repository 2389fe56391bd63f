/*
 * Reads and writes a data link file. Reading opens the file, refuses it when it is over 64 KB or
 * when its decoded text holds a NUL, and returns the first non-empty value after the key. Writing
 * sends a remark line and one key line through QSaveFile.
 */
#include "platform/ui/ConnectionLinkFile.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"
#include "platform/text/TextFileDecoding.h"

#include <QFile>
#include <QSaveFile>

namespace dorvex::ui {

namespace {

const QString Key = QStringLiteral("ConnectionString=");
constexpr qint64 LargestLinkFile = 64 * 1024;

} // namespace

QString readConnectionLinkFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取数据连接文件“%1”：%2").arg(fileName, fileErrorText(file)));
    // The size is checked before readAll, so an oversized file is never loaded. 65536 bytes pass;
    // 65537 fail.
    if (file.size() > LargestLinkFile)
        throw AppError(QStringLiteral("“%1”太大，不是数据连接文件。").arg(fileName));
    const QString text = text::decodeTextFile(file.readAll(), fileName);
    if (text.contains(QChar(0)))
        throw AppError(QStringLiteral("“%1”不是文本文件，不是数据连接文件。").arg(fileName));
    // The text is split on '\n' only, and trimmed() also drops the '\r' of CRLF lines. Remark
    // lines never start with the key. The key matches without regard to case: " connectionstring=
    // abc " gives "abc". An empty value is skipped, so a later key line can still supply one.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(Key, Qt::CaseInsensitive)) {
            const QString value = trimmed.mid(Key.size()).trimmed();
            if (!value.isEmpty())
                return value;
        }
    }
    throw AppError(QStringLiteral("数据连接文件“%1”中没有连接字符串（ConnectionString=...）。").arg(fileName));
}

void writeConnectionLinkFile(const QString& fileName, const QString& connectionString)
{
    QSaveFile file(fileName);
    const QByteArray text = (QStringLiteral("; 数据连接文件\n") + Key + connectionString + QLatin1Char('\n')).toUtf8();
    // The short-circuit commits only after the whole text was written; an uncommitted QSaveFile
    // leaves the target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw AppError(QStringLiteral("无法写入数据连接文件“%1”：%2").arg(fileName, fileErrorText(file)));
}

} // namespace dorvex::ui
