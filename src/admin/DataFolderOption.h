#pragma once

#include <QString>

namespace dorvex {
class TDataModules;
}

namespace dorvex::admin {

// The data folder a command works on, with its trailing "/": the one given with --data, or the
// one ShellDesktop.ini names in the program folder (the program folder itself when none).
QString dataPathFor(const QString& dataFolder);

// Opens the data folder's system database with the catalogue and its application database on
// the data module, as the desktop has them after the login; SysParam.DataPath names the folder.
void openDataFolder(TDataModules& modules, const QString& dataFolder);

} // namespace dorvex::admin
