#pragma once

#include <QString>
#include <optional>

namespace dorvex {

// Asks for the data folder, starting at the configured one, and, only when the user confirms
// one, writes it as the data folder setting of ShellDesktop.ini; returns the folder written.
// A folder without the databases is stored only when the user says so after being told.
// The desktop, Dorvexpath and the start-up share it.
std::optional<QString> ChooseDataFolderSetting();

// The folder utility (Dorvexpath): asks for the data folder and, only when the user confirms
// one, writes it as the data folder into ShellDesktop.ini of the program folder and says so.
// A failure to write throws AppError and the closing message is not shown.
void RunPathTool();

} // namespace dorvex
