#pragma once

namespace dorvex::db {

// How deep parentheses may nest in a statement or a filter. The readers of such text go down a
// level per parenthesis, so deeper text is refused with a message instead of running out of stack;
// the engine itself refuses expressions nested deeper than this.
constexpr int DeepestNesting = 1000;

} // namespace dorvex::db
