/*
 * Defines the one shared mode value, which starts at None.
 */
#include "app/ManageMode.h"

namespace dorvex {

ManageModeType ManageMode = ManageModeType::None;

} // namespace dorvex
