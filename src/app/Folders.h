#pragma once

#include <QString>

namespace dorvex {

// The program folder, where the configuration files and the template database live: the
// environment variable DORVEX_HOME when set (installs, tests), else the executable's folder.
// Ends with "/".
QString programFolder();

// The data-folder reading rule: "系统配置"/"数据路径" of ShellDesktop.ini; empty means the
// program folder; otherwise "/" is appended when missing. Ends with "/".
QString readDataPath();

} // namespace dorvex
