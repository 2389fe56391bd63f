#pragma once

#include <QStringList>

namespace dorvex {

// The program folder, where the configuration files and the template database live: the
// environment variable DORVEX_HOME when set (installs, tests), else the executable's folder.
// Ends with "/".
QString programFolder();

// The data-folder reading rule: "系统配置"/"数据路径" of ShellDesktop.ini; empty means the
// program folder; otherwise "/" is appended when missing. Ends with "/".
QString readDataPath();

// The databases a data folder must hold and does not: Sysinfo.mdb, Varnolt.MDB, in that order.
QStringList missingDatabases(const QString& folder);

// "数据文件夹“F”中没有数据库文件Sysinfo.mdb、Varnolt.MDB。"
QString missingDatabasesMessage(const QString& folder, const QStringList& missing);

} // namespace dorvex
