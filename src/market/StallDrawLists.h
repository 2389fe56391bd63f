#pragma once

#include <QList>
#include <QStringList>

namespace dorvex::market {

// ">" and "<" of the draw window: moves the highlighted rows of `from` to the end of `to`, taking
// them from the last highlighted to the first, so that several arrive in reverse order. Returns
// the row of `from` to highlight afterwards: the one now where the first moved one was, else the
// last; -1 when `from` is left empty or nothing was highlighted.
int moveDrawEntries(QStringList& from, QStringList& to, QList<int> highlighted);

// ">>" and "<<": every entry of `from`, in order, to the end of `to`.
void moveAllDrawEntries(QStringList& from, QStringList& to);

} // namespace dorvex::market
