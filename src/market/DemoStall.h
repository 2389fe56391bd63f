#pragma once

#include "market/DemoPeople.h"
#include "market/LeaseRules.h"
#include "platform/text/Currency.h"

#include <QString>
#include <optional>

namespace dorvex::market {

struct DemoIndustry
{
    int number = 0;
    QString name;
};

// One stall of the demo market as the demo data builds it, before it is written.
struct DemoStall
{
    QString area;
    QString number;
    QString type;
    std::optional<double> size;
    Currency rent;
    std::optional<DemoPerson> owner; // empty: a free stall
    DemoIndustry industry;
    Lease lease;
    bool cleared = false; // a free stall whose owner was cleared (empty texts rather than nulls)
};

} // namespace dorvex::market
