#pragma once

#include <QString>

namespace dorvex::ui {

// A data link file: a small text file (UTF-8, or GB18030 when written by hand) that holds one
// connection string on its line "ConnectionString=...". Lines starting with ";" are remarks.
inline const QString ConnectionLinkFilter = QStringLiteral("数据连接文件 (*.dlk)|*.dlk|所有文件 (*.*)|*.*");
inline const QString ConnectionLinkExtension = QStringLiteral("dlk");

// The connection string of the file. Throws AppError in Chinese naming the file when it cannot be
// read, is too large to be one (over 64 KB), is not text, or holds no connection string.
QString readConnectionLinkFile(const QString& fileName);
// Writes the string through a temporary file, so a failed write leaves the old file whole.
void writeConnectionLinkFile(const QString& fileName, const QString& connectionString);

} // namespace dorvex::ui
