#pragma once

namespace dorvex {

// Shows every entry of the macro table, one "name=value" a line, in a plain message box.
void ShowMacroTable();

} // namespace dorvex
