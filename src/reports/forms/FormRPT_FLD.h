#pragma once

#include "dictionary/forms/CatalogueEditorDialog.h"

namespace dorvex {

// The report item editor ("报表项编辑器") on the current RPT_FLD column of the data module.
// Saving moves the column to the position typed in its number box and renumbers the report's
// columns.
class TFormRPT_FLD : public CatalogueEditorDialog
{
    Q_OBJECT
public:
    explicit TFormRPT_FLD(QWidget* parent = nullptr);

    ui::DbEdit* EditReport;     // 报表标识, disabled
    ui::DbEdit* EditPosition;   // labelled 数据项序号, edits the requested position 控件序号
    ui::DbEdit* EditIdentifier; // 数据项标识, typed in capitals
    ui::DbEdit* EditName;       // 数据项名称
    ui::DbComboBox* ComboAlign; // 对齐方式
    ui::DbEdit* EditWidth;      // 宽度
    ui::DbEdit* EditDecimals;   // 小数位: Enter saves

protected:
    void save() override;
};

} // namespace dorvex
