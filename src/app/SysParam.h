#pragma once

#include <QDate>
#include <QString>

namespace dorvex {

// The user of the run, set by a successful login; empty before the first one.
struct CurrentUserType
{
    QString UserCode; // "001" for a user of the user table, "999" for the developer entry
    QString UserName;
    QString UserLevel; // "开发员级", "管理员级", "操作员级" or "查询用户"
};

// The process-wide record of the run. One thread, so a plain global.
struct SysParamType
{
    QDate WorkDate;
    CurrentUserType CurrentUser;
    QString ProgramPath; // the program folder, ending with "/"
    QString DataPath;    // the folder of the databases, ending with "/"
};

extern SysParamType SysParam;

} // namespace dorvex
