/*
 * A dialog for choosing an area: the names come from the NM_007 table, behind a first entry that
 * means no area. OK stores the choice as the "管区" macro, prints RB01 and closes; an error shown by
 * showingErrors leaves the dialog open.
 */
#include "reports/forms/SelectGQForm.h"

#include "app/DataModules.h"
#include "app/MacroTable.h"
#include "dictionary/Catalogue.h"
#include "platform/db/Quote.h"
#include "platform/db/TableCursor.h"
#include "platform/ui/ShowingErrors.h"
#include "reports/forms/GridPrintForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

namespace {

const QString NoArea = QStringLiteral("请选择一个管区");

} // namespace

QString areaMacroValue(const QString& areaName)
{
    // No name gives an empty macro value; otherwise a WHERE clause with the name quoted.
    return areaName.isEmpty() ? QString() : QStringLiteral("WHERE SSGQ=") + db::quoted(areaName);
}

TSelectGQForm::TSelectGQForm(TDataModules& modules, QWidget* parent)
    : QDialog(parent), modules_(modules), areas_(new QComboBox(this)), ok_(new QPushButton(QStringLiteral("确定"), this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("管区选择"));
    areas_->setEditable(false);
    // Entry 0 stands for no area; OkClick turns it into an empty name.
    areas_->addItem(NoArea);
    db::TableCursor& table = modules.UserADOTable;
    OpenDataSet(modules.UserADOConnection, table, QStringLiteral("NM_007"), true);
    const int name = table.fieldByName(QStringLiteral("GQMC"))->index();
    // One entry per record, in the table's order.
    for (int row = 0; row < table.recordCount(); ++row)
        areas_->addItem(table.valueAt(row, name).toString());
    areas_->setCurrentIndex(0);
    areas_->setMinimumWidth(220);

    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, ui::showingErrors(this, &TSelectGQForm::OkClick));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("管区："), this));
    layout->addWidget(areas_);
    layout->addLayout(buttons);
}

void TSelectGQForm::OkClick()
{
    // Index 0 is the no-area entry and -1 no selection; both give an empty name.
    const QString area = areas_->currentIndex() <= 0 ? QString() : areas_->currentText();
    // Set before printing, so the report runs with the chosen area.
    MacroTable.setValue(QStringLiteral("管区"), areaMacroValue(area));
    PrintReport(modules_, QStringLiteral("RB01"));
    // Reached only when printing did not fail.
    accept();
}

} // namespace dorvex
