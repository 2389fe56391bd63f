/*
 * Shows the macro table's text in a plain message box.
 */
#include "app/forms/MacroTableBox.h"

#include "app/MacroTable.h"
#include "platform/ui/Prompter.h"

namespace dorvex {

void ShowMacroTable()
{
    ui::prompter().message(ui::MessageKind::Plain, MacroTableText());
}

} // namespace dorvex
