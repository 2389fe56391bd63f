/*
 * Builds the report set editor on the report set source. Most rows are labelled with their own
 * field name through a small helper. The paper combo, the name and the SELECT memo are set up by
 * hand, and editing, adding and deleting go through the navigator, which asks for confirmation
 * before a delete.
 */
#include "reports/forms/FormRPT_SET.h"

#include "app/DataModules.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/KeepOpenOnEscape.h"
#include "reports/ReportCatalogue.h"

namespace dorvex {

TFormRPT_SET::TFormRPT_SET(QWidget* parent)
    : CatalogueEditorDialog(QStringLiteral("报表集编辑器"), DataModules().Source_Rpt_Set, parent)
{
    // Label and field name are the same text for these rows.
    const auto edit = [this](const QString& field) { return addEdit(field, field); };
    EditIdentifier = edit(QStringLiteral("报表标识"));
    EditDataObject = edit(QStringLiteral("数据对象"));
    EditRowHeight = edit(QStringLiteral("行高"));
    // The paper choices are read through `PaperTypes` from the data modules.
    ComboPaper = addCombo(QStringLiteral("纸张类型"), QStringLiteral("纸张类型"),
                          reports::PaperTypes(DataModules()), true);
    // Here the label (中文名称) differs from the field it edits (报表名称).
    EditName = addEdit(QStringLiteral("中文名称"), QStringLiteral("报表名称"));
    MemoSelect = addMemo(QStringLiteral("SELECT语句"), QStringLiteral("SELECT语句"));
    EditWhere = edit(QStringLiteral("WHERE语句"));
    EditOrder = edit(QStringLiteral("ORDER语句"));
    EditTitle = edit(QStringLiteral("标题"));
    EditLeftHeader = edit(QStringLiteral("左页眉"));
    EditMidHeader = edit(QStringLiteral("中页眉"));
    EditRightHeader = edit(QStringLiteral("右页眉"));
    EditLeftFooter = edit(QStringLiteral("左页脚"));
    EditMidFooter = edit(QStringLiteral("中页脚"));
    EditRightFooter = edit(QStringLiteral("右页脚"));
    EditDescription = edit(QStringLiteral("详细说明"));
    finishRows(EditIdentifier, EditDescription);
    // The text passed here is the confirmation question asked before the current report and all
    // its items are deleted.
    editThroughNavigator(QStringLiteral("确定要删除当前报表及其全部报表项吗？"));
    ui::keepOpenOnEscape(*this);
}

} // namespace dorvex
