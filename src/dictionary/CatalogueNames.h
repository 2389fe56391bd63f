#pragma once

#include <QString>

namespace dorvex::catalogue {

// Tables of the catalogue in the system database.
inline const QString DataSetTable = QStringLiteral("DD_SET");
inline const QString DataItemTable = QStringLiteral("DD_FLD");
inline const QString ReportTable = QStringLiteral("RPT_SET");
inline const QString ReportColumnTable = QStringLiteral("RPT_FLD");
inline const QString BillTable = QStringLiteral("BILL_SET");
inline const QString BillItemTable = QStringLiteral("BILL_FLD");

// Identifying columns: a set table and its item table share the key's name.
inline const QString DataSetKey = QStringLiteral("数据集标识");
inline const QString ReportKey = QStringLiteral("报表标识");
inline const QString BillKey = QStringLiteral("票据标识");

// Columns the system's code reads by name.
inline const QString DataSetName = QStringLiteral("数据集名称");
inline const QString KeyItems = QStringLiteral("索引字段");
inline const QString ItemNumber = QStringLiteral("数据项序号");
inline const QString RequestedPosition = QStringLiteral("控件序号");
inline const QString ItemIdentifier = QStringLiteral("数据项标识");
inline const QString ItemName = QStringLiteral("数据项名称");
inline const QString Browsable = QStringLiteral("浏览性");
inline const QString Editable = QStringLiteral("编辑性");
inline const QString Locatable = QStringLiteral("定位性");
inline const QString ControlType = QStringLiteral("控件类型");
inline const QString ControlWidth = QStringLiteral("控件宽度");
inline const QString ItemHint = QStringLiteral("数据项说明");
inline const QString ValueStatement = QStringLiteral("取值参数");
inline const QString AssignList = QStringLiteral("赋值参数");

} // namespace dorvex::catalogue
