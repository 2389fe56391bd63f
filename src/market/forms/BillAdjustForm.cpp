/*
 * Edits the bill catalogue in two grids bound straight to the shared data modules' BILL_SET and
 * BILL_FLD sources, and keeps a print offset for each printer. The constructor builds the bars,
 * grids and offset row. It relabels the item-number field for as long as the window lives, and the
 * destructor restores it. It loads the selected printer's offset before wiring the spin boxes.
 * PrinterBoxChange fills the spin boxes under the loadingOffset_ flag, and OffsetChange stores
 * them only outside that flag. ActPrintClick previews the current bill with each box filled by its
 * item's name.
 */
#include "market/forms/BillAdjustForm.h"

#include "app/DataModules.h"
#include "dictionary/CatalogueNames.h"
#include "market/BillPage.h"
#include "market/BillPrintOffset.h"
#include "platform/db/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/KeyboardReach.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/ShowingErrors.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace dorvex {

namespace {

// Column of BILL_FLD that ActPrintClick reads as the width each box is filled to.
const QString ItemCountField = QStringLiteral("字符个数");

// Offsets run from -50 to 50 in half steps with one decimal, so each spin box holds values like
// -12.5 or 3.0.
QDoubleSpinBox* millimetreBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(-50, 50);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" 毫米"));
    return box;
}

// An action of the tool bar or menu that this window offers no work for: shown, as on the
// clerks' familiar tool bar, and disabled, so that nothing seems to happen on a click.
QAction* idleAction(const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setEnabled(false);
    return action;
}

} // namespace

TBillAdjustForm::TBillAdjustForm(QWidget* parent)
    : QDialog(parent), BillGrid(new ui::DbGrid(this)), ItemGrid(new ui::DbGrid(this)),
      Splitter(new QSplitter(Qt::Horizontal, this)), ToolBar(new QToolBar(this)),
      ActPrint(new QAction(QStringLiteral("打印"), this)), ActExit(new QAction(QStringLiteral("退出"), this)),
      PrinterBox(new QComboBox(this)), OffsetRight(millimetreBox(this)), OffsetDown(millimetreBox(this)),
      StatusBar(new QStatusBar(this))
{
    setObjectName(QStringLiteral("BillAdjustForm"));
    setWindowTitle(QStringLiteral("票据打印管理器"));
    TDataModules& modules = DataModules();

    ActPrint->setToolTip(QStringLiteral("打印"));
    ActExit->setToolTip(QStringLiteral("退出"));
    ToolBar->addAction(ActPrint);
    // These hints become disabled placeholder actions with tooltips, placed on the tool bar
    // between 打印 and the separator.
    for (const QString& hint : {QStringLiteral("编辑报表集"), QStringLiteral("从数据集里提取数据项标识"),
                                QStringLiteral("编辑报表数据项"), QStringLiteral("关于")}) {
        QAction* action = idleAction(hint, this);
        action->setToolTip(hint);
        ToolBar->addAction(action);
    }
    ToolBar->addSeparator();
    ToolBar->addAction(ActExit);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("文件"));
    file->addAction(idleAction(QStringLiteral("另存"), this));
    file->addAction(ActPrint);
    file->addAction(ActExit);
    QMenu* tools = menus->addMenu(QStringLiteral("工具"));
    tools->addAction(idleAction(QStringLiteral("编辑报表集"), this));
    tools->addAction(idleAction(QStringLiteral("编辑数据项"), this));
    menus->addMenu(QStringLiteral("关于"))->addAction(idleAction(QStringLiteral("关于"), this));

    // Both grids are editable and sit on the shared modules' own sources, so edits land in the
    // same cursors the rest of the program uses.
    BillGrid->setDataSource(&modules.SOURCE_BILL_SET);
    BillGrid->setReadOnly(false);
    ItemGrid->setDataSource(&modules.SOURCE_BILL_FLD);
    ItemGrid->setReadOnly(false);
    // The label set here changes the shared field while the window is open. The old caption is
    // kept so the destructor can give it back. If the field is missing, nothing changes.
    if (db::Field* number = modules.BILL_FLD.findField(catalogue::ItemNumber)) {
        itemNumberCaption_ = number->displayLabel();
        number->setDisplayLabel(QStringLiteral("序号"));
    }
    // The bill key column is hidden now, and again each time the item grid's model reports a new
    // shape, because rebuilt columns would show it again.
    hideBillColumn();
    connect(&ItemGrid->dataModel(), &ui::DataSetModel::contentShapeChanged, this,
            &TBillAdjustForm::hideBillColumn);
    Splitter->addWidget(BillGrid);
    Splitter->addWidget(ItemGrid);
    // The item grid gets twice the stretch of the bill grid when the splitter grows.
    Splitter->setStretchFactor(1, 2);

    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(new QLabel(QStringLiteral("打印机："), this));
    offsetRow->addWidget(PrinterBox, 1);
    offsetRow->addWidget(new QLabel(QStringLiteral("整张票据向右移："), this));
    offsetRow->addWidget(OffsetRight);
    offsetRow->addWidget(new QLabel(QStringLiteral("向下移："), this));
    offsetRow->addWidget(OffsetDown);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // With no printer installed, a placeholder entry is shown and all three controls are disabled.
    // PrinterBoxChange and OffsetChange test isEnabled and then return without touching any stored
    // offset.
    if (printers.isEmpty()) {
        PrinterBox->addItem(QStringLiteral("（没有安装打印机）"));
        for (QWidget* control : {static_cast<QWidget*>(PrinterBox), static_cast<QWidget*>(OffsetRight),
                                 static_cast<QWidget*>(OffsetDown)})
            control->setEnabled(false);
    } else {
        PrinterBox->addItems(printers);
        // This preselects the system's default printer among the listed names.
        PrinterBox->setCurrentText(QPrinterInfo::defaultPrinterName());
    }

    // Five empty status panels share the bar's width equally.
    for (int panel = 0; panel < 5; ++panel)
        StatusBar->addWidget(new QLabel(this), 1);
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(ToolBar);
    layout->addWidget(Splitter, 1);
    layout->addLayout(offsetRow);
    layout->addWidget(StatusBar);
    resize(860, 520);

    ui::reachToolBarsByTab(*this);
    ui::openMenuBarOnF10(*this, *menus);

    // Each handler is wrapped by showingErrors, so an error thrown inside it is reported for this
    // window instead of escaping the signal.
    connect(ActPrint, &QAction::triggered, this, ui::showingErrors(this, &TBillAdjustForm::ActPrintClick));
    connect(ActExit, &QAction::triggered, this, &QDialog::reject);
    // The first load runs before the valueChanged connections below exist, so filling the spin
    // boxes here cannot write an offset back.
    PrinterBoxChange();
    connect(PrinterBox, &QComboBox::currentIndexChanged, this,
            ui::showingErrors(this, &TBillAdjustForm::PrinterBoxChange));
    connect(OffsetRight, &QDoubleSpinBox::valueChanged, this,
            ui::showingErrors(this, &TBillAdjustForm::OffsetChange));
    connect(OffsetDown, &QDoubleSpinBox::valueChanged, this,
            ui::showingErrors(this, &TBillAdjustForm::OffsetChange));
}

TBillAdjustForm::~TBillAdjustForm()
{
    // This gives the shared field back the caption it had before the window relabelled it.
    if (db::Field* number = DataModules().BILL_FLD.findField(catalogue::ItemNumber))
        number->setDisplayLabel(itemNumberCaption_);
}

void TBillAdjustForm::hideBillColumn()
{
    // columnOf gives a negative column when the bill key is not among the grid's columns, and then
    // nothing is hidden.
    const int column = ItemGrid->dataModel().columnOf(catalogue::BillKey);
    if (column >= 0)
        ItemGrid->setColumnHidden(column, true);
}

void TBillAdjustForm::ActPrintClick()
{
    TDataModules& modules = DataModules();
    // With no active or non-empty bill set there is no current bill, and nothing is previewed.
    if (!modules.BILL_SET.isActive() || modules.BILL_SET.isEmpty())
        return;
    const QString bill = modules.BILL_SET.fieldByName(catalogue::BillKey)->asString();
    market::BillPage page = market::BillPage::fromCatalogue(bill);
    // Each box shows its item's name as wide as the item says, to lay over the form and compare.
    const db::TableCursor& items = modules.BILL_FLD;
    const int name = items.fieldByName(catalogue::ItemName)->index();
    const int width = items.fieldByName(ItemCountField)->index();
    // At most as many rows are filled as the page has boxes, and boxes are numbered from 1. A
    // width of 0 or a non-numeric value (toInt gives 0) is raised to 1, so every filled box shows
    // at least one character.
    for (int row = 0; row < items.recordCount() && row < page.boxCount(); ++row)
        page.fill(row + 1, items.valueAt(row, name).toString(), std::max(items.valueAt(row, width).toInt(), 1));
    // The preview title is 票据调整 followed by the bill's key.
    ui::previewPrintJob(page.printJob(QStringLiteral("票据调整") + bill));
}

void TBillAdjustForm::PrinterBoxChange()
{
    if (!PrinterBox->isEnabled())
        return;
    const market::BillOffset offset = market::billPrintOffset(PrinterBox->currentText());
    // The flag stops OffsetChange from storing half-loaded values. Without it, setting OffsetRight
    // would save the new printer's right offset together with the previous printer's down offset.
    loadingOffset_ = true;
    OffsetRight->setValue(offset.right);
    OffsetDown->setValue(offset.down);
    loadingOffset_ = false;
}

void TBillAdjustForm::OffsetChange()
{
    if (loadingOffset_ || !PrinterBox->isEnabled())
        return;
    // Any change to either box stores both values under the printer's name shown in the box.
    market::setBillPrintOffset(PrinterBox->currentText(), {OffsetRight->value(), OffsetDown->value()});
}

} // namespace dorvex
