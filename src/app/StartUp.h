#pragma once

namespace dorvex {

class TDataModules;

// The start-up steps before the login: fixes SysParam.DataPath by the data-folder reading
// rule and opens the system database of that folder on SysADOConnection. Throws AppError
// (the engine's text when the file cannot be opened); the program then ends.
void OpenSystemDatabase(TDataModules& modules);

} // namespace dorvex
