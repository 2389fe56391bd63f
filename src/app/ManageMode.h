#pragma once

namespace dorvex {

// What the stall map is opened for: set by the desktop's commands, read by the stall map and
// the signatory dialog. Keeps the value of the last stall-map command.
enum class ManageModeType { None = 0, Stalls = 1, Receipts = 2, Invoices = 3 };

extern ManageModeType ManageMode;

} // namespace dorvex
