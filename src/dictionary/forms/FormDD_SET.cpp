/*
 * Builds the data set editor on the data module's DD_SET source. The category and object name
 * boxes are disabled, so only the identifier, name, key fields, description and the two SQL memos
 * can be edited. Deleting a set is guarded by confirmDelete, which asks the user first.
 */
#include "dictionary/forms/FormDD_SET.h"

#include "app/DataModules.h"
#include "platform/db/Field.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/KeepOpenOnEscape.h"
#include "platform/ui/Prompter.h"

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
    ui::keepOpenOnEscape(*this);
}

bool TFormDD_SET::confirmDelete()
{
    TDataModules& modules = DataModules();
    // Both texts come from the DD_SET row now current, which is the row this dialog edits.
    const QString set = modules.DD_SET.fieldByName(QStringLiteral("数据集标识"))->asString();
    const QString name = modules.DD_SET.fieldByName(QStringLiteral("数据集名称"))->asString();
    // The result is true only when Ok is pressed. Cancel is the default button, so pressing Enter
    // keeps the set.
    return ui::prompter().message(ui::MessageKind::Question,
                                  QStringLiteral("你确信要删除数据集“%1 %2”及其全部%3个数据项吗？")
                                      .arg(set, name)
                                      .arg(modules.DD_FLD.recordCount()),
                                  ui::DefaultCaption, ui::Buttons::OkCancelDefaultCancel) == ui::Answer::Ok;
}

} // namespace dorvex
