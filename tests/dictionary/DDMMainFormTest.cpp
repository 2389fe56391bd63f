/*
 * Checks the dictionary manager window TDDMMainForm. The fixture adds set ZZ_G with three items,
 * reopens the catalogue, stands on ZZ_G, and shows the form as the active window. Tests drive the
 * form through its click handlers and through key events, then check four places. The catalogue is
 * read through the DD_SET cursor. The application database is read through UserADOConnection. The
 * grids are read through their models. Messages and modal dialogs are read from the
 * ScriptedPrompter, which answers them in the order its answers were queued.
 */
#include "dictionary/forms/DDMMainForm.h"
#include "CatalogueFixture.h"
#include "platform/ui/FormDialogs.h"
#include "platform/ui/GridListPrint.h"
#include "platform/error/AppError.h"
#include "platform/text/ShortDate.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace dorvex;
using test::ScriptedPrompter;
using ui::Answer;

namespace {

// Field read from the DD_SET cursor to tell which set is current.
const QString SetKey = QStringLiteral("数据集标识");

// The manager over a set ZZ_G with items Code, name and Qty, current in the catalogue.
class DDMMainFormTest : public CatalogueFixture
{
protected:
    // Order matters: the inserts must be followed by the reopen, and the form must be built after
    // FindDataSet so that its grids open on ZZ_G.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        openApplicationDatabase();
        sys(QStringLiteral(
            "INSERT INTO DD_SET (数据集标识, 数据集名称, 索引字段) VALUES ('ZZ_G', '试验', 'Code')"));
        sys(QStringLiteral("INSERT INTO DD_FLD (数据集标识, 数据项序号, 控件序号, 数据项标识, 数据项名称, "
                           "数据类型, 长度, 控件类型) "
                           "VALUES ('ZZ_G', 1, 1, 'Code', '代码', '字符型', 6, '文本型'), "
                           "('ZZ_G', 2, 2, 'name', '名称', '字符型', 20, '文本型'), "
                           "('ZZ_G', 3, 3, 'Qty', '数量', '整数型', NULL, '文本型')"));
        reopenCatalogue();
        ASSERT_TRUE(FindDataSet(QStringLiteral("ZZ_G")));
        form = std::make_unique<TDDMMainForm>();
        form->show();
        // Makes the form the active window so the key events of the tests reach its widgets.
        QApplication::setActiveWindow(form.get());
    }

    // Returns the header titles of the columns that are not hidden, in model order.
    static QStringList shownColumns(const ui::DbGrid& grid)
    {
        QStringList titles;
        for (int column = 0; column < grid.dataModel().columnCount(); ++column)
            if (!grid.isColumnHidden(column))
                titles << grid.dataModel().headerData(column, Qt::Horizontal).toString();
        return titles;
    }

    // The application's table names are compared without regard to case.
    bool appTableExists(const QString& name)
    {
        return modules.UserADOConnection.tableNames().contains(name, Qt::CaseInsensitive);
    }

    QString setText(const QString& field) { return text(modules.DD_SET, field); }

    // Declared before form, so the form is destroyed first, while the prompter still exists.
    ScriptedPrompter prompter;
    std::unique_ptr<TDDMMainForm> form;
};

// Header titles, not field names, of the item grid's visible columns, in display order.
const QStringList ItemGridColumns{
    QStringLiteral("序号"),     QStringLiteral("数据项标识"), QStringLiteral("数据项名称"),
    QStringLiteral("类型"),     QStringLiteral("长度"),       QStringLiteral("小数"),
    QStringLiteral("计量单位"), QStringLiteral("缺省值"),     QStringLiteral("值约束"),
    QStringLiteral("控件类型"), QStringLiteral("控件宽度"),   QStringLiteral("取值参数"),
    QStringLiteral("赋值参数"), QStringLiteral("编辑性"),     QStringLiteral("浏览性"),
    QStringLiteral("定位性"),   QStringLiteral("数据项说明")};

} // namespace

TEST_F(DDMMainFormTest, GridsShowTheSetsAndTheItemsOfTheCurrentSetAlsoAfterTheCursorsReopen)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("数据字典管理器"));
    // The second pass runs after the catalogue cursors have been closed and reopened, so the grids
    // must bind again to the new data.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(shownColumns(*form->DBGridEh1),
                  QStringList({QStringLiteral("数据集标识"), QStringLiteral("数据集名称")}));
        EXPECT_EQ(shownColumns(*form->DBGridEh2), ItemGridColumns);
        // Three rows are the three items of ZZ_G, not the items of every set.
        EXPECT_EQ(form->DBGridEh2->dataModel().rowCount(), 3);
        reopenCatalogue();
        ASSERT_TRUE(FindDataSet(QStringLiteral("ZZ_G")));
    }
}

TEST_F(DDMMainFormTest, LocateBarGoesToTheFirstSetBeginningWithTheTextAndEmpties)
{
    // Enter goes to the first set whose identifier begins with the text, NM_001 here, and empties
    // the box.
    QTest::keyClicks(form->LocateEdit, QStringLiteral("NM_00"));
    QTest::keyClick(form->LocateEdit, Qt::Key_Return);
    EXPECT_EQ(setText(SetKey), QStringLiteral("NM_001"));
    EXPECT_TRUE(form->LocateEdit->text().isEmpty());

    // When nothing matches, the current set stays where it was and the box is still emptied.
    QTest::keyClicks(form->LocateEdit, QStringLiteral("QQ"));
    QTest::keyClick(form->LocateEdit, Qt::Key_Return);
    EXPECT_EQ(setText(SetKey), QStringLiteral("NM_001"));
    EXPECT_TRUE(form->LocateEdit->text().isEmpty());

    // Every identifier begins with nothing: Enter in the empty box goes to the first set.
    DataModules().DD_SET.first();
    const QString first = setText(SetKey);
    DataModules().DD_SET.last();
    QTest::keyClick(form->LocateEdit, Qt::Key_Return);
    EXPECT_EQ(setText(SetKey), first);
}

TEST_F(DDMMainFormTest, GeneratedSqlIsStoredAsTypedAndShownInCapitals)
{
    // Ok answers the message that shows the statement.
    prompter.answer(Answer::Ok);
    form->GenerateSqlClick();

    // The stored text keeps the item name as typed ("name"), while the message shows the whole
    // statement upper-cased.
    const QString stored = QStringLiteral("CREATE TABLE ZZ_G (Code VARCHAR(6) NOT NULL,name VARCHAR(20),Qty "
                                          "INTEGER,constraint TableKey primary key (Code))");
    EXPECT_EQ(setText(QStringLiteral("创建SQL")), stored);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].text,
              QStringLiteral("当前数据集的创建SQL语句如下：\r\n") + stored.toUpper());
    EXPECT_EQ(prompter.prompts()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.prompts()[0].buttons, ui::Buttons::Ok);
}

TEST_F(DDMMainFormTest, CreateAndDropTheSetsTable)
{
    // No statement stored: nothing happens.
    form->CreateTableClick();
    EXPECT_TRUE(prompter.prompts().isEmpty());

    // Queues answers for the messages of the generate step and the create step; clear drops the
    // recorded prompts, so the check below sees only the success message.
    prompter.answer(Answer::Ok).answer(Answer::Ok);
    form->GenerateSqlClick();
    prompter.clear();
    form->CreateTableClick();
    EXPECT_TRUE(appTableExists(QStringLiteral("ZZ_G")));
    // The success message names the application database file and the table.
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("数据库“VARNOLT.MDB”中的“ZZ_G”表创建成功！")});

    // Once more: the engine's error and no success message.
    prompter.clear();
    // The table now exists, so the engine's error comes up as AppError before any message.
    EXPECT_THROW(form->CreateTableClick(), AppError);
    EXPECT_TRUE(prompter.prompts().isEmpty());

    // The question names the rows that would go, and Enter answers Cancel.
    modules.UserADOConnection.execute(
        QStringLiteral("INSERT INTO ZZ_G (Code, name) VALUES ('1', 'O''Brien'), ('2', 'b')"));
    prompter.clear();
    prompter.answer(Answer::Cancel);
    form->DropTableClick();
    EXPECT_EQ(prompter.messages(),
              QStringList{QStringLiteral(
                  "你确信要删除应用数据库中的“ZZ_G”表吗？\n表中现有2条记录，删除后无法恢复。")});
    // Cancel is the default button, so Enter in the question cancels the drop.
    EXPECT_EQ(prompter.prompts().front().buttons, ui::Buttons::OkCancelDefaultCancel);
    EXPECT_TRUE(appTableExists(QStringLiteral("ZZ_G")));

    prompter.answer(Answer::Ok);
    form->DropTableClick();
    EXPECT_FALSE(appTableExists(QStringLiteral("ZZ_G")));
    // Dropping the table leaves the set's items in the catalogue.
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='ZZ_G'")), 3);

    // A table that is not there: the engine's error, and no question.
    prompter.clear();
    // With no table, the engine's error comes before the question.
    EXPECT_THROW(form->DropTableClick(), AppError);
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(DDMMainFormTest, EscDoesNotCloseTheManagerAndTheItemGridCentresTheTypeColumn)
{
    // Esc is sent both to the locate box and to the item grid.
    QTest::keyClick(form->LocateEdit, Qt::Key_Escape);
    QTest::keyClick(form->DBGridEh2, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());

    const ui::DataSetModel& items = form->DBGridEh2->dataModel();
    const QModelIndex type = items.index(0, items.columnOf(QStringLiteral("数据类型")));
    // Only the horizontal part of the alignment is compared.
    EXPECT_EQ(items.data(type, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST_F(DDMMainFormTest, CopyAsksForTheNewIdentifierAndGoesToTheCopy)
{
    // The answer fills the modal input dialog with a lower-case identifier and accepts it; the
    // copy is then found upper-cased as ZZ_C.
    prompter.answerModal([](QDialog& dialog) {
        auto& input = dynamic_cast<TFormDialogs&>(dialog);
        EXPECT_EQ(input.windowTitle(), QStringLiteral("复制数据集"));
        EXPECT_EQ(input.LabelPrompt->text(), QStringLiteral("请输入新的数据集标识："));
        EXPECT_TRUE(input.Edits->text().isEmpty());
        input.Edits->setText(QStringLiteral("zz_c"));
        input.accept();
    });
    form->CopyDataSetClick();
    EXPECT_EQ(setText(SetKey), QStringLiteral("ZZ_C"));
    // The item grid follows the current set to the copy, which has three items.
    EXPECT_EQ(form->DBGridEh2->dataModel().rowCount(), 3);

    // Cancelled: nothing copied.
    const qint64 sets = sysCount(QStringLiteral("DD_SET"));
    // Rejecting the dialog must copy nothing.
    prompter.answerModal([](QDialog& dialog) { dialog.reject(); });
    form->CopyDataSetClick();
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET")), sets);
}

TEST_F(DDMMainFormTest, EditCommandsOpenTheEditorsModally)
{
    QStringList opened;
    const auto record = [&opened](QDialog& dialog) { opened << dialog.windowTitle(); };
    // Queues one modal answer per editor opened; each answer records that window's title.
    prompter.answerModal(record).answerModal(record).answerModal(record);
    form->EditDataSet();
    form->EditDataItems();
    // EditTableClick opens the editor for the current set's table, so the test moves to NM_007,
    // whose table is in the application database.
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_007")));
    form->EditTableClick();
    ASSERT_EQ(opened.size(), 3);
    // Only the first two titles are fixed; the third is the table editor's.
    EXPECT_EQ(opened.mid(0, 2),
              QStringList({QStringLiteral("数据集编辑器"), QStringLiteral("数据项编辑器")}));
    // The table editor bound the shared table cursor to the current set's table.
    EXPECT_EQ(modules.UserADOTable.tableName(), QStringLiteral("NM_007"));
}

TEST_F(DDMMainFormTest, FieldListPrintsTheDescriptiveColumnsAndLeavesTheGridAsBefore)
{
    const QStringList before = shownColumns(*form->DBGridEh2);
    QString title;
    prompter.answerModal([&title](QDialog& dialog) { title = dialog.windowTitle(); });
    // The modal print window is answered by recording its title; the item grid's visible columns
    // must be the same afterwards.
    form->PrintItemListClick();
    EXPECT_EQ(title, QStringLiteral("表：ZZ_G的数据字段列表"));
    EXPECT_EQ(shownColumns(*form->DBGridEh2), before);

    // What the printout holds: the grid as it is while printing.
    form->DBGridEh2->setColumnHidden(form->DBGridEh2->dataModel().columnOf(QStringLiteral("控件类型")), true);
    const QString pdf = QDir(dataFolder.path()).filePath(QStringLiteral("items.pdf"));
    // Writes the same print job to a PDF and reads its text back.
    GridListPrintJob(*form->DBGridEh2, QStringLiteral("表：ZZ_G的数据字段列表")).writePdf(pdf);
    const QString printed = test::pdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("表：ZZ_G的数据字段列表"), QStringLiteral("序号"), QStringLiteral("数据项名称"),
          QStringLiteral("Qty"), QStringLiteral("数量")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString();
    const QStringList lines = printed.split(QLatin1Char('\n'));
    // Whole lines are compared, so a short number such as "1" cannot match inside a longer text.
    for (const QString& number :
         {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("20")})
        EXPECT_TRUE(lines.contains(number)) << number.toStdString(); // 序号 and 长度
    EXPECT_FALSE(printed.contains(QStringLiteral("控件类型")));
    // Every ZZ_G item has 文本型 as its value in the hidden column, so no printed cell may show it.
    EXPECT_FALSE(printed.contains(QStringLiteral("文本型")));
}

TEST_F(DDMMainFormTest, SetListPrintsTheIdentifiersAndNamesOfAllSets)
{
    QString title;
    prompter.answerModal([&title](QDialog& dialog) { title = dialog.windowTitle(); });
    form->PrintSetListClick();
    EXPECT_EQ(title, QStringLiteral("数据集列表"));

    const QString pdf = QDir(dataFolder.path()).filePath(QStringLiteral("sets.pdf"));
    GridListPrintJob(*form->DBGridEh1, QStringLiteral("数据集列表")).writePdf(pdf);
    const QString printed = test::pdfText(pdf);
    // The set list holds sets from the fixture catalogue as well as ZZ_G, and it carries today's
    // date in short form.
    for (const QString& expected :
         {QStringLiteral("数据集列表"), QStringLiteral("行业分布"), QStringLiteral("ZZ_G"),
          QStringLiteral("试验"), QStringLiteral("NM_001"), text::shortDate(QDate::currentDate())})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString();
    // A column the set grid does not show is not printed.
    EXPECT_FALSE(printed.contains(QStringLiteral("索引字段")));
}
