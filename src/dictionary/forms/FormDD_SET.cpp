#include "dictionary/forms/FormDD_SET.h"

#include "app/DataModules.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"

namespace dorvex {

TFormDD_SET::TFormDD_SET(QWidget* parent)
    : CatalogueEditorDialog(QStringLiteral("数据集编辑器"), DataModules().Source_DD_SET, parent)
{
    EditIdentifier = addEdit(QStringLiteral("数据集标识"), QStringLiteral("数据集标识"));
    EditIdentifier->setUpperCase(true);
    EditName = addEdit(QStringLiteral("数据集名称"), QStringLiteral("数据集名称"));
    ComboClass = addCombo(QStringLiteral("数据集类别"), QStringLiteral("数据集类别"),
                          {QStringLiteral("系统编码表"), QStringLiteral("系统应用表")}, true);
    ComboClass->setEnabled(false);
    EditObjectName = addEdit(QStringLiteral("对象名"), QStringLiteral("对象名"));
    EditObjectName->setEnabled(false);
    EditKeyFields = addEdit(QStringLiteral("索引字段"), QStringLiteral("索引字段"));
    EditDescription = addEdit(QStringLiteral("数据集说明"), QStringLiteral("数据集说明"));
    MemoCreateSql = addMemo(QStringLiteral("创建SQL"), QStringLiteral("创建SQL"));
    MemoUpdateSql = addMemo(QStringLiteral("更新SQL"), QStringLiteral("更新SQL"));
    finishRows(EditIdentifier, EditDescription);
}

} // namespace dorvex
