#include "app/SysParam.h"

namespace dorvex {

SysParamType SysParam;

} // namespace dorvex
