#pragma once

#include <QString>

namespace dorvex::admin {

// The data folder a command works on, with its trailing "/": the one given with --data, or the
// one ShellDesktop.ini names in the program folder (the program folder itself when none).
QString dataPathFor(const QString& dataFolder);

} // namespace dorvex::admin
