/*
 * Registers the single data module in a file-level pointer so that DataModules() can reach it from
 * anywhere. The constructor refuses a second module and wires fixed cursors to their connections.
 * The destructor unregisters the module.
 */
#include "app/DataModules.h"

#include "platform/error/AppError.h"

namespace dorvex {

namespace {

TDataModules* instance = nullptr;

} // namespace

TDataModules::TDataModules()
{
    if (instance != nullptr)
        throw AppError(QStringLiteral("数据模块已经存在"));
    for (db::Connection* connection : {&SysADOConnection, &UserADOConnection, &TJADOConnection})
        connection->setLoginPrompt(false);
    SysAdoTable.setConnection(&SysADOConnection);
    UserADOTable.setFiltered(true);
    TJADOTable.setConnection(&TJADOConnection);

    instance = this;
}

TDataModules::~TDataModules()
{
    // The rules are freed while the module is still registered, before any member is destroyed.
    attached_.clear();
    instance = nullptr;
}

void TDataModules::attach(std::unique_ptr<AttachedRules> rules)
{
    attached_.push_back(std::move(rules));
}

TDataModules& DataModules()
{
    if (instance == nullptr)
        throw AppError(QStringLiteral("数据模块尚未创建"));
    return *instance;
}

} // namespace dorvex
