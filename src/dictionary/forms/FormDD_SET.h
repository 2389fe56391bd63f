#pragma once

#include "dictionary/forms/CatalogueEditorDialog.h"

namespace dorvex {

namespace ui {
class DbComboBox;
class DbMemo;
} // namespace ui

// The data set editor ("数据集编辑器") on the current DD_SET row of the data module.
class TFormDD_SET : public CatalogueEditorDialog
{
    Q_OBJECT
public:
    explicit TFormDD_SET(QWidget* parent = nullptr);

    ui::DbEdit* EditIdentifier;  // 数据集标识, typed in capitals
    ui::DbEdit* EditName;        // 数据集名称
    ui::DbComboBox* ComboClass;  // 数据集类别, disabled
    ui::DbEdit* EditObjectName;  // 对象名, disabled
    ui::DbEdit* EditKeyFields;   // 索引字段
    ui::DbEdit* EditDescription; // 数据集说明: Enter saves
    ui::DbMemo* MemoCreateSql;   // 创建SQL
    ui::DbMemo* MemoUpdateSql;   // 更新SQL

protected:
    // A set goes with all its items: the user is asked first, told which and how many.
    bool confirmDelete() override;
};

} // namespace dorvex
