#pragma once

namespace dorvex {

class TDataModules;

// The start-up steps before the login: fixes SysParam.DataPath by the data-folder reading
// rule and opens the system database of that folder on SysADOConnection. Throws AppError
// naming the file when it is missing or cannot be opened.
void OpenSystemDatabase(TDataModules& modules);

} // namespace dorvex
