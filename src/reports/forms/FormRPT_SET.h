#pragma once

#include "dictionary/forms/CatalogueEditorDialog.h"

namespace dorvex {

// The report set editor ("报表集编辑器") on the current RPT_SET row of the data module. Reports
// are added, deleted and saved through its navigator; a deleted report takes its columns along.
class TFormRPT_SET : public CatalogueEditorDialog
{
    Q_OBJECT
public:
    explicit TFormRPT_SET(QWidget* parent = nullptr);

    ui::DbEdit* EditIdentifier;  // 报表标识
    ui::DbEdit* EditDataObject;  // 数据对象
    ui::DbEdit* EditRowHeight;   // 行高
    ui::DbComboBox* ComboPaper;  // 纸张类型: only the types of PAPER
    ui::DbEdit* EditName;        // 报表名称, labelled 中文名称
    ui::DbMemo* MemoSelect;      // SELECT语句
    ui::DbEdit* EditWhere;       // WHERE语句
    ui::DbEdit* EditOrder;       // ORDER语句
    ui::DbEdit* EditTitle;       // 标题
    ui::DbEdit* EditLeftHeader;  // 左页眉
    ui::DbEdit* EditMidHeader;   // 中页眉
    ui::DbEdit* EditRightHeader; // 右页眉
    ui::DbEdit* EditLeftFooter;  // 左页脚
    ui::DbEdit* EditMidFooter;   // 中页脚
    ui::DbEdit* EditRightFooter; // 右页脚
    ui::DbEdit* EditDescription; // 详细说明: Enter saves
};

} // namespace dorvex
