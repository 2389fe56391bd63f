#pragma once

#include <QString>

namespace dorvex {

class TDataModules;

// Copies the current DD_SET row and all its items under the typed identifier, upper-cased (and not
// otherwise checked). 创建SQL and 更新SQL are not copied; the items keep their numbers, requested
// positions, parameters and flags. Both inserts run in one transaction, so a failure leaves no set
// without items. Afterwards the catalogue cursors are read again and stand on the copy. Returns the
// new identifier.
QString CopyDataSet(TDataModules& modules, const QString& typedIdentifier);

} // namespace dorvex
