// Printing the catalogue's reports: the layout rules, the report window on the demo data and
// its pages read back from PDF.
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/MacroTable.h"
#include "app/ProgramFolderGuard.h"
#include "app/SysParam.h"
#include "dictionary/Catalogue.h"
#include "dictionary/CatalogueRules.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "reports/ReportLayout.h"
#include "reports/forms/GridPrintForm.h"
#include "reports/forms/SelectGQForm.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDataFolders.h"

#include <QComboBox>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::reports;

namespace {

// The cases fix the rule. The widths plus one unit per column (100+200+150+3 = 453) are set
// against the paper, and the last column takes up the difference: 600 gives 150+147 = 297 and 400
// gives 150-53 = 97. At 100 the shortfall of 353 is more than the column has, so it keeps its 150.
TEST(ReportLayoutRules, TheLastColumnTakesUpOrGivesUpTheRestOfThePaper)
{
    const struct
    {
        int paper;
        int last;
    } cases[] = {{600, 297}, {400, 97}, {100, 150}, {453, 150}};
    for (const auto& c : cases) {
        QList<int> widths{100, 200, 150};
        fitLastColumn(widths, c.paper);
        EXPECT_EQ(widths, (QList<int>{100, 200, c.last})) << c.paper;
    }
}

// Each of the three parts is padded to a third of 540/6 = 90, that is 30 bytes, with a Chinese
// character counting two bytes and a digit one. 制表人员 is 8 bytes plus 22 spaces, 第1页 is 5 plus 25,
// and 审核 is 4 plus 26. In the second line the 40 x's get neither padding nor a cut, and the two
// empty parts add 30 spaces each.
TEST(ReportLayoutRules, FootersArePaddedToAThirdOfThePaperInBytes)
{
    const QString line = footerLine({"制表人员", "第1页", "审核"}, 540, 6);
    EXPECT_EQ(line, QStringLiteral("制表人员") + QString(22, ' ') + QStringLiteral("第1页") + QString(25, ' ') +
                        QStringLiteral("审核") + QString(26, ' '));
    EXPECT_EQ(footerLine({QString(40, 'x'), "", ""}, 540, 6), QString(40, 'x') + QString(60, ' '))
        << "a longer text stays whole";
}

// Zero to five decimals give 0, then a point and that many zeros. Seven, a negative count, an
// empty or null value and non-numeric text all give an empty format, which leaves the value
// unformatted.
TEST(ReportLayoutRules, DecimalsGiveFormatsUpToFivePlaces)
{
    const struct
    {
        QVariant decimals;
        QString format;
    } cases[] = {{0, "0"}, {1, "0.0"}, {2, "0.00"}, {5, "0.00000"}, {7, ""}, {-1, ""}, {"", ""}, {QVariant(), ""},
                 {"x", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(decimalsFormat(c.decimals), c.format) << c.decimals.toString().toStdString();
}

// The paper name chooses page size and orientation, and 宽行纸 is laid out landscape. Margins are 1
// mm on every side. A user at 开发员级 or 管理员级 may store a report's layout, and one at 操作员级 may not.
TEST(ReportLayoutRules, PaperTypesNameTheirPage)
{
    EXPECT_EQ(paperLayout("A4纵向", 786).orientation(), QPageLayout::Portrait);
    EXPECT_EQ(paperLayout("A4横向", 1115).orientation(), QPageLayout::Landscape);
    EXPECT_EQ(paperLayout("B5纵向", 658).pageSize().id(), QPageSize::B5);
    EXPECT_EQ(paperLayout("宽行纸", 1400).orientation(), QPageLayout::Landscape) << "wider than A4 upright";
    EXPECT_EQ(paperLayout("A4横向", 1115).margins(QPageLayout::Millimeter), QMarginsF(1, 1, 1, 1));
    EXPECT_TRUE(mayStoreReportLayout("系统开发员", "开发员级"));
    EXPECT_TRUE(mayStoreReportLayout("张三", "管理员级"));
    EXPECT_FALSE(mayStoreReportLayout("李四", "操作员级"));
}

// Each test works on its own copy of the demo databases in a temporary folder, so what one test
// stores to RPT_SET, RPT_FLD or the stall rows is not seen by the next.
class ReportPrintTest : public ::testing::Test
{
protected:
    // The system database is opened before the catalogue is attached and its tables opened, and
    // the application database uses the same password. The area macro starts empty and the current
    // user is at 管理员级, so a report lists every stall and its layout may be stored.
    void SetUp() override
    {
        test::copyDatabases(test::demoDataFolder(), dataFolder.path());
        OpenJetDatabase(modules.SysADOConnection, dataFile(SystemDatabaseFile), SystemDatabasePassword);
        AttachCatalogue(modules);
        OpenCatalogueTables();
        OpenJetDatabase(modules.UserADOConnection, dataFile(ApplicationDatabaseFile), SystemDatabasePassword);
        MacroTable.setValue("管区", QString());
        SysParam.CurrentUser = {"001", "张三", "管理员级"};
    }

    QString dataFile(const QString& name) const { return QDir(dataFolder.path()).filePath(name); }

    // Reads the first column of the first row. -1 stands for a query that returned no row, which a
    // test can tell apart from a count of zero.
    qint64 count(db::Connection& connection, const QString& sql)
    {
        auto statement = connection.prepare(sql);
        return statement->step() ? statement->integer(0) : -1;
    }

    void system(const QString& sql, const QVariantList& params = {}) { modules.SysADOConnection.execute(sql, params); }

    // Prints the report and hands its window to the check while it is shown.
    void printReport(const QString& id, const std::function<void(TGridPrintForm&)>& check)
    {
        // The answer is registered before PrintReport runs because the report window is modal and
        // reaches the prompter only while it is shown. A failed ASSERT returns from the lambda
        // alone, so check is never called with a null form.
        prompter.answerModal([&](QDialog& dialog) {
            auto* form = dynamic_cast<TGridPrintForm*>(&dialog);
            ASSERT_NE(form, nullptr);
            check(*form);
        });
        PrintReport(modules, id);
    }

    // Collects the display text of every row in one model column, which is the text the grid shows
    // after any decimal format.
    static QStringList column(const TGridPrintForm& form, int column)
    {
        QStringList texts;
        const QAbstractItemModel* model = form.Grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    ProgramFolderGuard programFolder;
    // Members are destroyed in reverse order of declaration, so modules is torn down before this
    // folder and its database copies are removed.
    QTemporaryDir dataFolder;
    TDataModules modules;
    // Holds scripted answers for modal windows and text prompts. A test queues an answer before
    // the call that raises the prompt.
    test::ScriptedPrompter prompter;
};

TEST_F(ReportPrintTest, TheStallListIsLaidOutByItsDefinitionAndNarrowedToAnArea)
{
    // The first area in NM_007's XH order must hold some stalls but not all of them, or narrowing
    // to it could not be told apart from printing everything.
    const qint64 stalls = count(modules.UserADOConnection, "SELECT COUNT(*) FROM NM_001");
    auto first = modules.UserADOConnection.prepare("SELECT GQMC FROM NM_007 ORDER BY XH");
    ASSERT_TRUE(first->step());
    const QString firstArea = first->value(0).toString();
    const qint64 inArea = count(modules.UserADOConnection,
                                QStringLiteral("SELECT COUNT(*) FROM NM_001 WHERE SSGQ='%1'").arg(firstArea));
    ASSERT_GT(inArea, 0);
    ASSERT_LT(inArea, stalls);

    // Item 0 of the area box is a prompt rather than an area, so item 1 is the first area, and a
    // form left untouched stays at index 0.
    TSelectGQForm all(modules);
    ASSERT_EQ(all.AreaBox()->itemText(0), "请选择一个管区");
    ASSERT_EQ(all.AreaBox()->itemText(1), firstArea);
    // RB01 is first printed directly, without the area form. The next queued answer is for the
    // window that OkClick opens.
    printReport("RB01", [](TGridPrintForm&) {});
    prompter.answerModal([&](QDialog& dialog) {
        auto& form = dynamic_cast<TGridPrintForm&>(dialog);
        EXPECT_EQ(form.Grid()->model()->rowCount(), stalls);
        EXPECT_EQ(form.windowTitle(), "市场管理报表打印");
        const QList<ReportColumn> columns = form.columnsOnScreen();
        ASSERT_EQ(columns.size(), 12);
        EXPECT_EQ(columns[1].heading, "摊位|编号");
        EXPECT_EQ(columns[3].alignment, Qt::AlignRight);
        EXPECT_EQ(columns[2].alignment, Qt::AlignHCenter);
        // A4 sideways holds 1115: the widths add up to 880 + 12, so the last column grows.
        EXPECT_EQ(columns.last().width, 90 + 1115 - 892);
        // Two decimals on the area: numbers show them.
        const QStringList areas = column(form, 3).filter(QRegularExpression("."));
        ASSERT_FALSE(areas.isEmpty());
        for (const QString& text : areas)
            EXPECT_TRUE(QRegularExpression("^[0-9]+\\.[0-9]{2}$").match(text).hasMatch()) << text.toStdString();
        // 24 is the row height RB01 starts with in the demo data.
        EXPECT_EQ(form.rowHeight(), 24);
    });
    // With index 0 still selected, OK prints every stall and leaves the area macro empty.
    all.OkClick();
    EXPECT_TRUE(MacroTable.value("管区").isEmpty());

    TSelectGQForm one(modules);
    one.AreaBox()->setCurrentIndex(1);
    prompter.answerModal([&](QDialog& dialog) {
        auto& form = dynamic_cast<TGridPrintForm&>(dialog);
        EXPECT_EQ(form.Grid()->model()->rowCount(), inArea);
        // removeDuplicates returns how many entries it removed, so inArea-1 removals means every
        // row shares one value in column 0, the area column.
        EXPECT_EQ(column(form, 0).removeDuplicates(), inArea - 1) << "one area only";
    });
    one.OkClick();
    // The macro holds the WHERE clause the report adds. A quote inside an area name is doubled, as
    // the next check shows.
    EXPECT_EQ(MacroTable.value("管区"), QStringLiteral("WHERE SSGQ='%1'").arg(firstArea));
    EXPECT_EQ(areaMacroValue("O'Neil区"), "WHERE SSGQ='O''Neil区'");
}

TEST_F(ReportPrintTest, TheScriptRunsItsActionsAndItsLastSelectIsPrinted)
{
    modules.UserADOConnection.execute("CREATE TABLE T (A VARCHAR(10), N FLOAT)");
    modules.UserADOConnection.execute("INSERT INTO T VALUES ('old', 1)");
    // The script has three statements. Its quotes are doubled once for this SQL literal and once
    // more inside the script, so the stored script inserts 'O''Brien' and T ends with the single
    // row O'Brien, 3.5.
    system("INSERT INTO RPT_SET (报表标识, 报表名称, 行高, 纸张类型, SELECT语句, 标题, 左页脚, 右页脚) VALUES "
           "('RT1', '测试', 20, 'A4纵向', 'DELETE FROM T; INSERT INTO T VALUES (''O''''Brien'', 3.5); "
           "SELECT A, N, N AS M, A AS B FROM T', '测试报表', '制表', '审核')");
    // A is a text field given two decimals. M asks for seven places, which yields no format. NOPE
    // names no column of the result and has no decimals.
    system("INSERT INTO RPT_FLD (报表标识, 数据项序号, 数据项标识, 数据项名称, 对齐方式, 宽度, 小数位, 控件序号) VALUES "
           "('RT1', 1, 'A', '姓名', '左对齐', 80, 2, 1), ('RT1', 2, 'N', '金额|两位', '右对齐', 80, 2, 2), "
           "('RT1', 3, 'M', '金额|七位', '右对齐', 80, 7, 3), ('RT1', 4, 'NOPE', '无此列', '居中', 60, NULL, 4)");
    // The data modules' tables are refreshed so that PrintReport reads the rows just inserted.
    modules.RPT_SET.refresh();
    modules.RPT_FLD.refresh();
    QTemporaryDir out;
    printReport("RT1", [&](TGridPrintForm& form) {
        EXPECT_EQ(column(form, 0), QStringList{"O'Brien"}) << "decimals leave text alone";
        EXPECT_EQ(column(form, 1), QStringList{"3.50"});
        EXPECT_EQ(column(form, 2), QStringList{"3.5"}) << "seven places: no format";
        EXPECT_EQ(column(form, 3), QStringList{""}) << "a column naming no field stays empty";
        // The PDF is written while the window is shown, because the print job is reached through
        // the form.
        form.printJob().writePdf(out.filePath("rt1.pdf"));
    });
    const QString text = test::pdfText(out.filePath("rt1.pdf"));
    for (const char* expected : {"测试报表", "姓名", "金额", "两位", "O'Brien", "3.50", "制表", "审核"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(text.count('\f'), 1);

    // Decimals on a column that names no field: the result's error, no window.
    system("UPDATE RPT_FLD SET 小数位=2 WHERE 数据项标识='NOPE'");
    modules.RPT_FLD.refresh();
    // Decimals on a field the result lacks make PrintReport throw, and so does an unknown report
    // id. Neither opens a window, so the prompter still holds only the first modal.
    EXPECT_THROW(PrintReport(modules, "RT1"), AppError);
    EXPECT_THROW(PrintReport(modules, "NOSUCH"), AppError);
    EXPECT_TRUE(prompter.prompts(test::PromptKind::Modal).size() == 1) << "no window for a failed report";
}

TEST_F(ReportPrintTest, AnEditedCellShowsItsNewValueAsThePaperPrintsIt)
{
    printReport("RB01", [&](TGridPrintForm& form) {
        QAbstractItemModel* model = form.Grid()->model();
        const QModelIndex owner = model->index(0, 4); // 业主姓名
        const QString before = owner.data().toString();
        // The owner name in column 4 is edited through the model, as a user would edit it in the
        // grid.
        ASSERT_TRUE(model->setData(owner, before + "改"));

        EXPECT_EQ(owner.data().toString(), before + "改");
        // ReportRows is built from the query and the on-screen columns as the printed page is, so
        // its text at row 0, column 4 is what the paper would show.
        const ReportRows paper(modules.UserADOQuery, form.columnsOnScreen());
        EXPECT_EQ(paper.text(0, 4), owner.data().toString());
    });
}

TEST_F(ReportPrintTest, RowHeightAndLayoutFollowThePrivilegeAndStoreInScreenOrder)
{
    printReport("RB01", [&](TGridPrintForm& form) {
        EXPECT_TRUE(form.btnNext->isEnabled());
        EXPECT_TRUE(form.Grid()->model()->flags(form.Grid()->model()->index(0, 0)) & Qt::ItemIsEditable);
        // A zero, a negative and a non-numeric height are each refused with an AppError, and the
        // height stays at 24.
        for (const char* refused : {"0", "-5", "abc"}) {
            prompter.answerText(QString::fromUtf8(refused));
            EXPECT_THROW(form.btnPriorClick(), AppError) << refused;
            EXPECT_EQ(form.rowHeight(), 24);
        }
        prompter.answerText("30");
        // btnPriorClick asks for the row height through a text prompt, and 30 is accepted.
        form.btnPriorClick();
        EXPECT_EQ(form.rowHeight(), 30);
        QHeaderView* header = form.Grid()->horizontalHeader();
        // moveSection works on visual positions but resizeSection on logical indexes. Logical
        // column 1 is still 摊位|编号 after the move, so TWBH gets 77 and also becomes first in screen
        // order.
        header->moveSection(0, 2); // 所属管区 after 摊位|类型
        header->resizeSection(1, 77);
        // Storing writes 数据项序号 in screen order and 宽度 from the on-screen widths, and the new row
        // height goes to RPT_SET.
        form.btnNextClick();
    });
    auto stored = modules.SysADOConnection.prepare(
        "SELECT 数据项标识, 宽度 FROM RPT_FLD WHERE 报表标识='RB01' ORDER BY 数据项序号");
    QStringList order;
    QList<int> widths;
    while (stored->step()) {
        order << stored->value(0).toString();
        widths << stored->value(1).toInt();
    }
    EXPECT_EQ(order.mid(0, 4), (QStringList{"TWBH", "TWLX", "SSGQ", "TWMJ"}));
    EXPECT_EQ(widths[0], 77);
    EXPECT_EQ(count(modules.SysADOConnection, "SELECT 行高 FROM RPT_SET WHERE 报表标识='RB01'"), 30);

    // An operator-level user sees the stored layout and row height but can neither store a layout
    // nor edit cells.
    SysParam.CurrentUser = {"002", "李四", "操作员级"};
    printReport("RB01", [&](TGridPrintForm& form) {
        EXPECT_FALSE(form.btnNext->isEnabled());
        EXPECT_FALSE(form.Grid()->model()->flags(form.Grid()->model()->index(0, 0)) & Qt::ItemIsEditable);
        EXPECT_EQ(form.rowHeight(), 30) << "the stored height";
    });
}

} // namespace
