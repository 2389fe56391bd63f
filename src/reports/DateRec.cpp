/*
 * Defines the process's chart request and resets it by assigning a default-built TDateRec.
 */
#include "reports/DateRec.h"

namespace dorvex {

TDateRec DateRec;

void ResetDateRec()
{
    DateRec = TDateRec();
}

} // namespace dorvex
