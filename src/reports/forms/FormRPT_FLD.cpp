/*
 * Builds the report item editor on the report column source, with one bound row per field. The
 * report identifier row is read-only, and identifiers are typed in capitals. Saving is overridden
 * so that the item lands at the position typed into the number box.
 */
#include "reports/forms/FormRPT_FLD.h"

#include "app/DataModules.h"
#include "dictionary/ItemReordering.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/KeepOpenOnEscape.h"

namespace dorvex {

TFormRPT_FLD::TFormRPT_FLD(QWidget* parent)
    : CatalogueEditorDialog(QStringLiteral("报表项编辑器"), DataModules().Source_Rpt_Fld, parent)
{
    EditReport = addEdit(QStringLiteral("报表标识"), QStringLiteral("报表标识"));
    EditReport->setEnabled(false);
    // The label differs from the field on purpose: the number box edits 控件序号.
    EditPosition = addEdit(QStringLiteral("数据项序号"), QStringLiteral("控件序号"));
    EditIdentifier = addEdit(QStringLiteral("数据项标识"), QStringLiteral("数据项标识"));
    EditIdentifier->setUpperCase(true);
    EditName = addEdit(QStringLiteral("数据项名称"), QStringLiteral("数据项名称"));
    ComboAlign = addCombo(QStringLiteral("对齐方式"), QStringLiteral("对齐方式"),
                          {QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")}, true);
    EditWidth = addEdit(QStringLiteral("宽度"), QStringLiteral("宽度"));
    EditDecimals = addEdit(QStringLiteral("小数位"), QStringLiteral("小数位"));
    finishRows(EditIdentifier, EditDecimals);
    // Save and cancel start disabled, and delete too when the report has no columns.
    updateButtons();
    ui::keepOpenOnEscape(*this);
}

void TFormRPT_FLD::save()
{
    // The report's column set comes from the data modules, and `SaveItemAtRequestedPosition`
    // places and saves the current item within it.
    SaveItemAtRequestedPosition(ReportColumns(DataModules()));
}

} // namespace dorvex
