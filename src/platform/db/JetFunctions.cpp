/*
 * Registers all five groups of Jet functions (dates, text, numbers, logic and Format) on one
 * engine session.
 */
#include "platform/db/JetFunctions.h"

#include "platform/db/JetFunctionSupport.h"

namespace dorvex::db {

void registerJetFunctions(sqlite3* handle)
{
    registerJetDateFunctions(handle);
    registerJetTextFunctions(handle);
    registerJetNumberFunctions(handle);
    registerJetLogicFunctions(handle);
    registerJetFormatFunction(handle);
}

} // namespace dorvex::db
