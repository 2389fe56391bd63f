/*
 * Maps the logged-in user to one of four fixed flag sets, each built by a small function listing
 * the fields in declaration order.
 */
#include "app/MenuAvailability.h"

#include "app/Login.h"
#include "app/SysParam.h"

namespace dorvex {

namespace {

MenuAvailability developer()
{
    // The developer alone sees the system tools, but cannot change the password.
    return {false, true, true, true, true, true, true};
}

MenuAvailability administrator()
{
    return {true, false, true, true, true, true, true};
}

MenuAvailability operatorLevel()
{
    return {true, false, false, false, false, true, true};
}

MenuAvailability queryUser()
{
    return {true, false, false, false, false, false, false};
}

} // namespace

MenuAvailability menuAvailabilityFor(const CurrentUserType& user)
{
    MenuAvailability availability = queryUser();
    // The name is tested first, so a developer account whose level is one of the three named
    // levels ends with that level's flags.
    if (user.UserName == DeveloperUserName)
        availability = developer();
    if (user.UserLevel == QStringLiteral("管理员级"))
        availability = administrator();
    if (user.UserLevel == QStringLiteral("操作员级"))
        availability = operatorLevel();
    if (user.UserLevel == QStringLiteral("查询用户"))
        availability = queryUser();
    return availability;
}

} // namespace dorvex
