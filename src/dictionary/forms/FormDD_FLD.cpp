/*
 * Builds the data item editor on the data module's DD_FLD source. The constructor adds one
 * labelled edit, combo box or check box for each column, then finishes the rows, sets the buttons
 * and keeps the dialog open on Escape. save() is the one override: it passes the set's items to
 * SaveItemAtRequestedPosition instead of saving the row where it stands.
 */
#include "dictionary/forms/FormDD_FLD.h"

#include "app/DataModules.h"
#include "dictionary/ItemReordering.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/KeepOpenOnEscape.h"

#include <QPushButton>

namespace dorvex {

TFormDD_FLD::TFormDD_FLD(QWidget* parent)
    : CatalogueEditorDialog(QStringLiteral("数据项编辑器"), DataModules().Source_DD_FLD, parent)
{
    EditSetIdentifier = addEdit(QStringLiteral("数据集标识"), QStringLiteral("数据集标识"));
    // The item belongs to the set it was opened in, so the set's identifier is shown but cannot be
    // changed here.
    EditSetIdentifier->setEnabled(false);
    EditPosition = addEdit(QStringLiteral("数据项序号"), QStringLiteral("控件序号"));
    EditIdentifier = addEdit(QStringLiteral("数据项标识"), QStringLiteral("数据项标识"));
    EditIdentifier->setUpperCase(true);
    EditName = addEdit(QStringLiteral("数据项名称"), QStringLiteral("数据项名称"));
    ComboType = addCombo(QStringLiteral("数据类型"), QStringLiteral("数据类型"),
                         {QStringLiteral("字符型"), QStringLiteral("整数型"), QStringLiteral("浮点型"),
                          QStringLiteral("日期型"), QStringLiteral("文本型"), QStringLiteral("日期时间型"),
                          QStringLiteral("货币型")},
                         false);
    EditLength = addEdit(QStringLiteral("长度"), QStringLiteral("长度"));
    EditDecimals = addEdit(QStringLiteral("小数位"), QStringLiteral("小数"));
    EditUnit = addEdit(QStringLiteral("计量单位"), QStringLiteral("计量单位"));
    EditDefault = addEdit(QStringLiteral("缺省值"), QStringLiteral("缺省值"));
    EditConstraint = addEdit(QStringLiteral("值约束"), QStringLiteral("值约束"));
    // This box and EditPosition are bound to one column, so typing in either changes what the
    // other shows.
    EditControlNo = addEdit(QStringLiteral("控件序号"), QStringLiteral("控件序号"));
    ComboControl = addCombo(QStringLiteral("控件类型"), QStringLiteral("控件类型"),
                            {QStringLiteral("文本型"), QStringLiteral("备注型")}, true);
    EditControlWidth = addEdit(QStringLiteral("控件宽度"), QStringLiteral("控件宽度"));
    EditValueSql = addEdit(QStringLiteral("取值参数"), QStringLiteral("取值参数"));
    EditAssignments = addEdit(QStringLiteral("赋值参数"), QStringLiteral("赋值参数"));
    CheckEditable = addCheck(QStringLiteral("编辑性"), QStringLiteral("编辑性"));
    CheckBrowsable = addCheck(QStringLiteral("浏览性"), QStringLiteral("浏览性"));
    CheckLocatable = addCheck(QStringLiteral("定位性"), QStringLiteral("定位性"));
    EditDescription = addEdit(QStringLiteral("数据项说明"), QStringLiteral("数据项说明"));
    finishRows(EditIdentifier, EditDescription);
    // Save and cancel start disabled, and delete too when the set has no items.
    updateButtons();
    ui::keepOpenOnEscape(*this);
}

void TFormDD_FLD::save()
{
    // DataSetItems reads the items of the current set from the data modules, and
    // SaveItemAtRequestedPosition does the saving with that list.
    SaveItemAtRequestedPosition(DataSetItems(DataModules()));
}

} // namespace dorvex
