#pragma once

#include "app/forms/DesktopCommands.h"

namespace dorvex {

class TDataModules;

// Joins the folders to the data module at start-up, before the login: the catalogue with its
// rules, and the market's rules for the generic editor.
void AttachFolders(TDataModules& modules);

// The windows of every folder that the desktop opens, by menu caption, and the desktop's creation
// steps that belong to other folders (the catalogue cursors, the expiry reminder).
DesktopCommands MakeDesktopCommands();

} // namespace dorvex
