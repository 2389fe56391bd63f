#pragma once

#include <QList>
#include <QStringList>

namespace dorvex::reports {

// Moves the entries of `from` at the selected positions to the end of `to`, walking `from` from
// its last entry to its first, so that several entries moved at once arrive in reverse order.
// Returns the entry of `from` to select afterwards: the one now at the first selected position
// (the first entry when nothing was selected, the last when the position is past the end);
// -1 when `from` is empty.
int moveSelectedEntries(QStringList& from, const QList<int>& selected, QStringList& to);

// Moves every entry of `from`, first to last, to the end of `to`; returns -1 (nothing is left to
// select in `from`).
int moveAllEntries(QStringList& from, QStringList& to);

} // namespace dorvex::reports
