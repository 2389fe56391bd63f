#pragma once

namespace dorvex {

struct CurrentUserType;

// What the desktop offers the logged-in user: the items and buttons that depend on the level.
// Everything else of the desktop is always available.
struct MenuAvailability
{
    bool changePasswordEnabled = true;     // 修改密码
    bool systemToolsShown = false;         // 系统工具
    bool dataConfigurationShown = false;   // 数据配置
    bool basicInformationEnabled = false;  // 基本信息
    bool userManagementEnabled = false;    // 用户管理
    bool marketManagementEnabled = false;  // 市场管理
    bool managementButtonsEnabled = false; // the 摊位管理, 发票管理 and 收据管理 buttons

    bool operator==(const MenuAvailability&) const = default;
};

// The availability table: the developer entry by its name, then the levels "管理员级",
// "操作员级" and "查询用户", a later match overriding an earlier one. A level that none of
// them names gets what a query user gets, so that a level unknown to the desktop never
// inherits the rights of whoever logged in before.
MenuAvailability menuAvailabilityFor(const CurrentUserType& user);

} // namespace dorvex
