/*
 * Keeps one process-wide table of before-save rules, keyed by the upper-cased table name, so
 * registering and applying match names in any case; a later registration replaces an earlier one.
 */
#include "dictionary/BeforeSaveRules.h"

#include <QHash>

namespace dorvex {

namespace {

QHash<QString, BeforeSaveRule>& registeredRules()
{
    static QHash<QString, BeforeSaveRule> rules;
    return rules;
}

} // namespace

void RegisterBeforeSaveRule(const QString& tableName, BeforeSaveRule rule)
{
    registeredRules().insert(tableName.toUpper(), std::move(rule));
}

void ApplyBeforeSaveRule(const QString& tableName, db::DataSet& row)
{
    const auto rule = registeredRules().constFind(tableName.toUpper());
    if (rule != registeredRules().cend())
        (*rule)(row);
}

} // namespace dorvex
