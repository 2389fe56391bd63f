/*
 * Wires the program's folders together: AttachFolders joins the catalogue and the market rules to
 * the data modules, and MakeDesktopCommands builds the table of menu captions and the actions they
 * run, plus two hooks that the desktop calls around opening the application database. The actions
 * are small closures that capture what they need by value, so they stay valid after the helpers
 * here return. The three stall map entries share one form and differ only in the ManageMode they
 * set when clicked.
 */
#include "program/ProgramAssembly.h"

#include "app/DataModules.h"
#include "app/ManageMode.h"
#include "app/forms/MangerDlg.h"
#include "app/forms/PassWordDlg.h"
#include "dictionary/Catalogue.h"
#include "dictionary/CatalogueRules.h"
#include "dictionary/forms/DDMMainForm.h"
#include "dictionary/forms/EditTableForm.h"
#include "market/IndustryChart.h"
#include "market/MarketNames.h"
#include "market/MarketRules.h"
#include "market/forms/BillWindows.h"
#include "market/forms/MarketForm.h"
#include "market/forms/ShowDqyhForm.h"
#include "market/forms/StallDrawForm.h"
#include "market/forms/TJDBDataForm.h"
#include "platform/ui/Prompter.h"
#include "reports/DateRec.h"
#include "reports/forms/ChartForm.h"
#include "reports/forms/GridPrintForm.h"
#include "reports/forms/GridQueryForm.h"
#include "reports/forms/RPTMainForm.h"
#include "reports/forms/SelectGQForm.h"
#include "tools/forms/DataTranForm.h"
#include "tools/forms/ScriptManagerForm.h"

#include <QApplication>

namespace dorvex {

namespace {

// The desktop opens every table editor on the whole table, appending allowed, in key order.
std::function<void()> tableEditor(const QString& identifier)
{
    // The identifier is captured by value; the empty string and the two true arguments are the
    // same for every table editor the desktop opens.
    return [identifier] { ShowTableEditor(identifier, QString(), true, true); };
}

// The query grid on the whole set, in key order.
std::function<void()> gridQuery(const QString& identifier)
{
    return [identifier] { ShowGridQuery(identifier, QString(), true); };
}

// The stall detail list for an area chosen first.
void stallDetailList()
{
    TSelectGQForm choice(DataModules(), QApplication::activeWindow());
    // The dialog runs through the prompter, so a test script can answer the area choice.
    ui::prompter().runModal(choice);
}

// The industry distribution of all stalls, as a pie with its labels.
void showIndustryChart()
{
    // The chart request goes through the shared DateRec, which is filled before ShowChart is
    // called.
    DateRec = market::industryPieRequest(market::IndustryChartTitle,
                                         QStringLiteral("SELECT * FROM ") + market::IndustryCounts);
    ShowChart();
}

// What a click on an occupied stall opens in the receipt and invoice modes.
void openStallBills(ManageModeType mode, const QString& area, const QString& stallNumber)
{
    // Any other mode, including the plain stall mode, opens nothing on a click.
    if (mode == ManageModeType::Receipts)
        ShowReceiptWindow(area, stallNumber);
    else if (mode == ManageModeType::Invoices)
        ShowInvoiceWindow(area, stallNumber);
}

// The stall map, opened for what a click on a stall is to open.
std::function<void()> stallMap(ManageModeType mode)
{
    return [mode] {
        // The mode and the click handler are set each time the menu entry is chosen, not when the
        // command is built, so the entry chosen last decides what a stall click opens.
        ManageMode = mode;
        SetStallBillWindow(openStallBills);
        ShowMarketForm();
    };
}

} // namespace

void AttachFolders(TDataModules& modules)
{
    AttachCatalogue(modules);
    market::RegisterMarketRules();
}

DesktopCommands MakeDesktopCommands()
{
    using namespace market;
    DesktopCommands commands;
    commands.windows = {
        {QStringLiteral("管区编码"), tableEditor(AreaTable)},
        {QStringLiteral("摊位类型"), tableEditor(StallTypeTable)},
        {QStringLiteral("行业编码"), tableEditor(IndustryTable)},
        {QStringLiteral("发票项目"), tableEditor(InvoiceItemTable)},
        {QStringLiteral("收据费用"), tableEditor(FeeTable)},
        {QStringLiteral("摊位信息"), tableEditor(StallTable)},
        {QStringLiteral("摊位管理"), stallMap(ManageModeType::Stalls)},
        {QStringLiteral("收据管理"), stallMap(ManageModeType::Receipts)},
        {QStringLiteral("发票管理"), stallMap(ManageModeType::Invoices)},
        {QStringLiteral("单摊业主"), tableEditor(SingleApplicantTable)},
        {QStringLiteral("双摊业主"), tableEditor(DoubleApplicantTable)},
        {QStringLiteral("单摊选号"), [] { ShowStallDraw(DrawMode::Single); }},
        {QStringLiteral("双摊选号"), [] { ShowStallDraw(DrawMode::Double); }},
        {QStringLiteral("数据提取"), [] { ShowDataExtraction(); }},
        {QStringLiteral("到期摊位"), [] { ShowExpiringStalls(true); }},
        {QStringLiteral("摊位查询"), gridQuery(StallTable)},
        {QStringLiteral("发票查询"), gridQuery(InvoiceQuery)},
        {QStringLiteral("收据查询"), gridQuery(ReceiptQuery)},
        {QStringLiteral("租金查询"), gridQuery(RentQuery)},
        {QStringLiteral("摊位明细表"), stallDetailList},
        {QStringLiteral("图形分析"), showIndustryChart},
        {QStringLiteral("数据字典"), [] { ShowDataDictionaryManager(); }},
        {QStringLiteral("票据调整"), [] { ShowBillAdjustment(); }},
        {QStringLiteral("报表管理器"),
         [] {
             // The report manager is given a function that prints a report by id, bound to the
             // program's data modules.
             ShowReportManager([](const QString& id) { PrintReport(DataModules(), id); });
         }},
        {QStringLiteral("用户管理"), [] { ShowUserManager(); }},
        {QStringLiteral("修改密码"), [] { ChangePassword(); }},
        {QStringLiteral("数据转移"), [] { ShowDataTransfer(); }},
        {QStringLiteral("脚本管理器"), [] { ShowScriptManager(); }},
    };
    // This hook runs before the application database opens. The expiry list then runs after it
    // with false, where its menu entry passes true.
    commands.beforeApplicationDatabase = [] { OpenCatalogueTables(); };
    commands.afterApplicationDatabase = [] { ShowExpiringStalls(false); };
    return commands;
}

} // namespace dorvex
