#pragma once

namespace dorvex {

class TDataModules;

// The start-up before the login: opens the system database of the configured data folder. When
// the folder lacks a database or one cannot be opened, the user reads why, the file named, and
// may choose another folder right there; true once the system database is open, false when the
// user cancels (the program then ends). Also makes the data folder the one PDFs are saved in.
bool OpenDatabasesAtStartUp(TDataModules& modules);

} // namespace dorvex
