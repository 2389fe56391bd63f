#pragma once

#include "dictionary/forms/CatalogueEditorDialog.h"

namespace dorvex {

namespace ui {
class DbCheckBox;
class DbComboBox;
} // namespace ui

// The data item editor ("数据项编辑器") on the current DD_FLD item of the data module. Saving
// moves the item to the position typed in its number box and renumbers the set's items.
class TFormDD_FLD : public CatalogueEditorDialog
{
    Q_OBJECT
public:
    explicit TFormDD_FLD(QWidget* parent = nullptr);

    ui::DbEdit* EditSetIdentifier;  // 数据集标识, disabled
    ui::DbEdit* EditPosition;       // labelled 数据项序号, edits the requested position 控件序号
    ui::DbEdit* EditIdentifier;     // 数据项标识, typed in capitals
    ui::DbEdit* EditName;           // 数据项名称
    ui::DbComboBox* ComboType;      // 数据类型, other text may be typed
    ui::DbEdit* EditLength;         // 长度
    ui::DbEdit* EditDecimals;       // 小数
    ui::DbEdit* EditUnit;           // 计量单位
    ui::DbEdit* EditDefault;        // 缺省值
    ui::DbEdit* EditConstraint;     // 值约束
    ui::DbEdit* EditControlNo;      // 控件序号, the same column as EditPosition
    ui::DbComboBox* ComboControl;   // 控件类型
    ui::DbEdit* EditControlWidth;   // 控件宽度
    ui::DbEdit* EditValueSql;       // 取值参数
    ui::DbEdit* EditAssignments;    // 赋值参数
    ui::DbCheckBox* CheckEditable;  // 编辑性
    ui::DbCheckBox* CheckBrowsable; // 浏览性
    ui::DbCheckBox* CheckLocatable; // 定位性
    ui::DbEdit* EditDescription;    // 数据项说明: Enter saves

protected:
    void save() override;
};

} // namespace dorvex
