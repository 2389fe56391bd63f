// IIf, Nz and IsNull: the functions that take Null as a value rather than passing it on.
#include "platform/db/JetFunctionSupport.h"

namespace dorvex::db {

namespace {

QVariant immediateIf(const JetArguments& arguments)
{
    return arguments.value(arguments.truth(0) ? 1 : 2);
}

// Nz(value) gives empty text for Null; Nz(value, other) gives other.
QVariant nullToZero(const JetArguments& arguments)
{
    if (!arguments.isNull(0))
        return arguments.value(0);
    return arguments.count() > 1 ? arguments.value(1) : QVariant(QString());
}

QVariant isNull(const JetArguments& arguments)
{
    return arguments.isNull(0) ? 1 : 0;
}

} // namespace

void registerJetLogicFunctions(sqlite3* handle)
{
    registerJetFunction<immediateIf>(handle, "IIf", {3});
    registerJetFunction<nullToZero>(handle, "Nz", {1, 2});
    registerJetFunction<isNull>(handle, "IsNull", {1});
}

} // namespace dorvex::db
