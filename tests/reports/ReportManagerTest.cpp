/*
 * Drives TRPTMainForm and its two editors over the seed catalogue. It covers the report and column
 * grids, locating by identifier, printing through a callback, copying a report with its columns,
 * filling columns from a report's SELECT statement, and editing reports and columns with the
 * prompts each step raises. Each test starts with RB01 current and the application database open.
 * Catalogue changes are made through sys() and followed by reopenCatalogue() before a report is
 * looked up. A ScriptedPrompter answers dialogs in the queued order and keeps every prompt for the
 * checks.
 */
#include "dictionary/CatalogueFixture.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/FormDialogs.h"
#include "reports/forms/FormRPT_FLD.h"
#include "reports/forms/FormRPT_SET.h"
#include "reports/forms/OutputDlg.h"
#include "reports/forms/RPTMainForm.h"
#include "support/ScriptedPrompter.h"
#include "support/UncaughtEvents.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace dorvex;
using test::ScriptedPrompter;
using ui::Answer;

namespace {

// The identifier column's name serves both as a grid heading and as the field that current()
// reads.
const QString ReportKey = QStringLiteral("报表标识");
// These are the two questions the editors ask, compared against what the prompter recorded.
const QString AddAnother = QStringLiteral("当前记录已保存，继续增加一条新的记录吗？");
const QString SaveChanges = QStringLiteral("当前记录修改后还没有存盘，要保存吗？");

// The manager over the seed's reports, RB01 current, with the application database open; what
// its print button asks for is noted.
class ReportManagerTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        openApplicationDatabase();
        ASSERT_TRUE(FindReport(QStringLiteral("RB01")));
        // The print callback appends each identifier handed to it to printed, so tests can see
        // what printing was asked for.
        form = std::make_unique<TRPTMainForm>([this](const QString& id) { printed << id; });
        // The form is shown and made active so that key clicks and focus checks reach the manager.
        form->show();
        QApplication::setActiveWindow(form.get());
    }

    // A report ZZ with columns A to E at positions 1 to 5, current.
    void reportWithFiveColumns()
    {
        // ZZ gets columns A to E, each with position and control number both equal to i; for
        // example, i = 3 gives position 3 and identifier C ('A' + 2).
        sys(QStringLiteral("INSERT INTO RPT_SET (报表标识, 报表名称) VALUES ('ZZ', '试验')"));
        for (int i = 1; i <= 5; ++i)
            sys(QStringLiteral("INSERT INTO RPT_FLD (报表标识, 数据项序号, 控件序号, 数据项标识, 对齐方式) "
                               "VALUES ('ZZ', %1, %1, '%2', '左对齐')")
                    .arg(i)
                    .arg(QChar('A' + i - 1)));
        // The catalogue is reopened over the rows just inserted before ZZ is made current.
        reopenCatalogue();
        ASSERT_TRUE(FindReport(QStringLiteral("ZZ")));
    }

    template <typename Editor>
    Editor& openEditor()
    {
        // The editor is owned by window, so resetting it deletes any editor the test opened
        // before.
        auto* editor = new Editor;
        window.reset(editor);
        editor->show();
        QApplication::setActiveWindow(editor);
        return *editor;
    }

    // Types over the box's text as the user would, and leaves the focus there.
    static void type(ui::DbEdit* edit, const QString& text)
    {
        // Selecting all first lets the key press with the text replace the whole content, so the
        // record goes into edit as the checks after each type() expect.
        edit->setFocus();
        edit->selectAll();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &key);
    }

    static QStringList shownColumns(const ui::DbGrid& grid)
    {
        QStringList titles;
        // Hidden columns are skipped, so only headings the user can see are returned.
        for (int column = 0; column < grid.dataModel().columnCount(); ++column)
            if (!grid.isColumnHidden(column))
                titles << grid.dataModel().headerData(column, Qt::Horizontal).toString();
        return titles;
    }

    // A report's columns as stored, in position order: "identifier:position:alignment:width".
    QStringList columnsOf(const QString& report)
    {
        // Five values per column are joined with ':', the fifth being the decimals; an unset value
        // comes out empty, as "A:1:左对齐::2" shows with no width and 2 decimals.
        auto statement = modules.SysADOConnection.prepare(
            QStringLiteral(
                "SELECT 数据项标识, 数据项序号, 对齐方式, 宽度, 小数位 FROM RPT_FLD WHERE 报表标识=") +
            db::quoted(report) + QStringLiteral(" ORDER BY 数据项序号"));
        QStringList columns;
        while (statement->step())
            columns << QStringList{statement->text(0), statement->text(1), statement->text(2),
                                   statement->text(3), statement->text(4)}
                           .join(QLatin1Char(':'));
        return columns;
    }

    // Returns the identifier of the RPT_SET record the cursor is on.
    QString current() { return text(modules.RPT_SET, ReportKey); }

    ScriptedPrompter prompter;
    QStringList printed;
    std::unique_ptr<TRPTMainForm> form;
    std::unique_ptr<QDialog> window;
};

// Collects each action's tool tip in the given order.
QStringList hints(const QList<QAction*>& actions)
{
    QStringList tips;
    for (const QAction* action : actions)
        tips << action->toolTip();
    return tips;
}

} // namespace

TEST_F(ReportManagerTest, GridsShowTheReportsAndTheColumnsOfTheCurrentOneAlsoAfterTheCursorsReopen)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("报表管理器"));
    // These are the tool tips in toolbar order; ToolButton6 carries none.
    EXPECT_EQ(hints({form->btnPrint, form->btnPrior, form->ToolButton8, form->btnNext, form->ToolButton6,
                     form->btnAbout, form->btnExit}),
              QStringList({QStringLiteral("打印"), QStringLiteral("编辑报表集"),
                           QStringLiteral("从数据集里提取数据项标识"), QStringLiteral("编辑报表数据项"),
                           QString(), QStringLiteral("关于"), QStringLiteral("退出")}));
    // The second pass runs after reopenCatalogue and FindReport, checking that the grids keep
    // their shown columns and RB01's 12 columns once the cursors are new.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(shownColumns(*form->DBGridRptSet), QStringList({ReportKey, QStringLiteral("报表名称")}));
        EXPECT_EQ(
            shownColumns(*form->DBGridRptFld),
            QStringList({QStringLiteral("序号"), QStringLiteral("数据项标识"), QStringLiteral("数据项名称"),
                         QStringLiteral("对齐方式"), QStringLiteral("宽度"), QStringLiteral("小数位")}));
        // RB01 has 12 columns in the seed.
        EXPECT_EQ(form->DBGridRptFld->dataModel().rowCount(), 12);
        reopenCatalogue();
        ASSERT_TRUE(FindReport(QStringLiteral("RB01")));
    }
}

TEST_F(ReportManagerTest, EscClosesTheManagerAsOtherWindows)
{
    // Escape is sent to the focused widget when there is one, as a user's key press would be.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ReportManagerTest, LocateGoesToTheFirstReportBeginningWithTheTextAndEmptiesTheBox)
{
    // Adds two more reports, RB02 and QA01; the cursor starts on the last record, so a match has
    // to move it.
    sys(QStringLiteral("INSERT INTO RPT_SET (报表标识) VALUES ('RB02'), ('QA01')"));
    reopenCatalogue();
    modules.RPT_SET.last();

    // R matches both RB01 and RB02, and the first one in order is chosen.
    QTest::keyClicks(form->LocateEdit, QStringLiteral("R"));
    QTest::keyClick(form->LocateEdit, Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("RB01"));
    EXPECT_TRUE(form->LocateEdit->text().isEmpty());

    // No identifier begins with X, so the current report stays as it was and the box is still
    // emptied.
    QTest::keyClicks(form->LocateEdit, QStringLiteral("X"));
    QTest::keyClick(form->LocateEdit, Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("RB01"));
    EXPECT_TRUE(form->LocateEdit->text().isEmpty());
    EXPECT_EQ(form->LocateEdit->maxLength(), 20);
}

TEST_F(ReportManagerTest, PrintHandsOverTheCurrentReport)
{
    // The first print goes out with RB01; the second, after RB02 is made current, goes out with
    // RB02.
    form->btnPrint->trigger();
    sys(QStringLiteral("INSERT INTO RPT_SET (报表标识) VALUES ('RB02')"));
    reopenCatalogue();
    ASSERT_TRUE(FindReport(QStringLiteral("RB02")));
    form->btnPrint->trigger();
    EXPECT_EQ(printed, QStringList({QStringLiteral("RB01"), QStringLiteral("RB02")}));
}

TEST_F(ReportManagerTest, CopyMakesTheReportWithItsColumnsUnderTheNewIdentifierInCapitals)
{
    // The modal answer checks the copy dialog's title, prompt and empty box, then types a
    // lower-case identifier and accepts.
    prompter.answerModal([](QDialog& dialog) {
        auto& input = dynamic_cast<TFormDialogs&>(dialog);
        EXPECT_EQ(input.windowTitle(), QStringLiteral("复制报表"));
        EXPECT_EQ(input.LabelPrompt->text(), QStringLiteral("请输入新的报表标识："));
        EXPECT_TRUE(input.Edits->text().isEmpty());
        input.Edits->setText(QStringLiteral("rb09"));
        input.accept();
    });
    form->CopyReportClick();

    // The new identifier is stored in capitals and becomes current, with the same 12 columns as
    // RB01.
    EXPECT_EQ(current(), QStringLiteral("RB09"));
    EXPECT_EQ(columnsOf(QStringLiteral("RB09")), columnsOf(QStringLiteral("RB01")));
    EXPECT_EQ(form->DBGridRptFld->dataModel().rowCount(), 12);
    // Every column of the definition but the identifier is the same.
    EXPECT_EQ(
        sysCount(QStringLiteral(
            "(SELECT 报表名称,行高,纸张类型,数据对象,SELECT语句,WHERE语句,ORDER语句,标题,左页眉,中页眉,"
            "右页眉,左页脚,中页脚,右页脚,详细说明 FROM RPT_SET WHERE 报表标识 IN ('RB01','RB09') "
            "GROUP BY 报表名称,行高,纸张类型,数据对象,SELECT语句,WHERE语句,ORDER语句,标题,左页眉,中页眉,"
            "右页眉,左页脚,中页脚,右页脚,详细说明 HAVING COUNT(*) = 2)")),
        1);

    // A quote in the identifier is a character like any other.
    prompter.answerText(QStringLiteral("o'b"));
    // The quote is kept as typed, the letters are capitalised, and all 12 columns follow.
    form->CopyReportClick();
    EXPECT_EQ(current(), QStringLiteral("O'B"));
    EXPECT_EQ(columnsOf(QStringLiteral("O'B")).size(), 12);

    // Cancelled: nothing copied.
    const qint64 reports = sysCount(QStringLiteral("RPT_SET"));
    // Cancelling the text prompt returns without adding a report.
    prompter.answerText(std::nullopt);
    form->CopyReportClick();
    EXPECT_EQ(sysCount(QStringLiteral("RPT_SET")), reports);
}

TEST_F(ReportManagerTest, ACopyThatCannotBeMadeWhollyLeavesNoTrace)
{
    // Counts are taken before any attempt, and each case has to end with both of them unchanged.
    const qint64 reports = sysCount(QStringLiteral("RPT_SET"));
    const qint64 columns = sysCount(QStringLiteral("RPT_FLD"));
    struct Case
    {
        const char* name;
        QString typed;
        QString message; // empty: the engine's own (the trigger's words)
    };
    // The trigger aborts any RPT_FLD insert for RB09, so that copy fails on its columns; the
    // unchanged RPT_SET count shows no report row is left behind either.
    sys(QStringLiteral("CREATE TRIGGER refuse_rb09 BEFORE INSERT ON RPT_FLD WHEN NEW.报表标识='RB09' "
                       "BEGIN SELECT RAISE(ABORT, '不许复制'); END"));
    for (const Case& c :
         {Case{"columns refused", QStringLiteral("rb09"), QString()},
          Case{"identifier taken", QStringLiteral("rb01"),
               QStringLiteral("已有标识为“RB01”的报表，报表没有复制！")},
          Case{"empty identifier", QString(), QStringLiteral("新的报表标识不能为空，报表没有复制！")},
          Case{"blank identifier", QStringLiteral("  "),
               QStringLiteral("新的报表标识不能为空，报表没有复制！")}}) {
        SCOPED_TRACE(c.name);
        prompter.answerText(c.typed);
        try {
            form->CopyReportClick();
            ADD_FAILURE() << "copied";
        } catch (const AppError& error) {
            // Where a case has no message of its own, the trigger's words come through the engine
            // and only the throw is checked.
            if (!c.message.isEmpty()) {
                EXPECT_EQ(error.message(), c.message);
            }
        }
        EXPECT_EQ(sysCount(QStringLiteral("RPT_SET")), reports);
        EXPECT_EQ(sysCount(QStringLiteral("RPT_FLD")), columns);
        // A failed copy leaves RB01 current.
        EXPECT_EQ(current(), QStringLiteral("RB01"));
    }

    // Nothing to copy from.
    sys(QStringLiteral("DELETE FROM RPT_SET"));
    reopenCatalogue();
    prompter.answerText(QStringLiteral("RB09"));
    // With every report deleted there is nothing to copy from, so the copy throws and RB09 is not
    // added.
    EXPECT_THROW(form->CopyReportClick(), AppError);
    EXPECT_EQ(sysCount(QStringLiteral("RPT_SET")), 0);
}

TEST_F(ReportManagerTest, ToolBarButtonsShowTheirErrors)
{
    struct Case
    {
        const char* name;
        QAction* button;
        std::optional<QString> typed; // the identifier asked for first
        QString message;              // empty: the data layer's own words
    };
    for (const Case& c :
         {Case{"copy to a taken identifier", form->ToolButton6, QStringLiteral("rb01"),
               QStringLiteral("已有标识为“RB01”的报表，报表没有复制！")},
          Case{"fill columns of a report without a statement", form->ToolButton8, std::nullopt, QString()}}) {
        SCOPED_TRACE(c.name);
        // The fill case needs a current report with no statement, so ZQ is added bare and made
        // current.
        if (!c.typed) {
            sys(QStringLiteral("INSERT INTO RPT_SET (报表标识) VALUES ('ZQ')"));
            reopenCatalogue();
            ASSERT_TRUE(FindReport(QStringLiteral("ZQ")));
        }
        // Clearing the prompter for each case makes the count below cover this click only.
        prompter.clear();
        if (c.typed)
            prompter.answerText(*c.typed);
        // Ok closes the error box that the click raises.
        prompter.answer(Answer::Ok);
        // The button is clicked through its toolbar widget, and the error has to come back as
        // exactly one message box of kind Error.
        test::clickUncaught(form->ToolBar1->widgetForAction(c.button));
        const QList<test::Prompt> boxes = prompter.prompts(test::PromptKind::Message);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].messageKind, ui::MessageKind::Error);
        if (!c.message.isEmpty())
            EXPECT_EQ(boxes[0].text, c.message);
    }
}

TEST_F(ReportManagerTest, FillingColumnsFromTheQueryAddsTheChosenFieldsAlignedByKind)
{
    // ZQ's statement selects two NM_001 fields.
    sys(QStringLiteral(
        "INSERT INTO RPT_SET (报表标识, SELECT语句) VALUES ('ZQ', 'SELECT TWBH, TWMJ FROM NM_001')"));
    reopenCatalogue();
    ASSERT_TRUE(FindReport(QStringLiteral("ZQ")));

    // Cancelled: nothing added.
    prompter.answerModal([](QDialog& dialog) { dialog.reject(); });
    // Rejecting the chooser adds no columns.
    form->FillColumnsClick();
    EXPECT_TRUE(columnsOf(QStringLiteral("ZQ")).isEmpty());

    prompter.answerModal([](QDialog& dialog) {
        auto& chooser = dynamic_cast<TOutputDlg&>(dialog);
        // Including all moves TWBH and TWMJ into the chosen list in order.
        chooser.IncAllBtnClick();
        chooser.accept();
    });
    form->FillColumnsClick();
    // Columns are numbered from 1 in the chosen order, with width 50 and no decimals; TWBH is left
    // aligned and TWMJ right aligned, following each field's kind.
    EXPECT_EQ(columnsOf(QStringLiteral("ZQ")),
              QStringList({QStringLiteral("TWBH:1:左对齐:50:"), QStringLiteral("TWMJ:2:右对齐:50:")}));
    // Each new column's name starts out as its identifier.
    EXPECT_EQ(sysCount(QStringLiteral("RPT_FLD WHERE 报表标识='ZQ' AND 数据项名称=数据项标识")), 2);
    EXPECT_EQ(form->DBGridRptFld->dataModel().rowCount(), 2);
    // The query used to read the fields is left open.
    EXPECT_TRUE(modules.UserADOQuery.isActive());
}

TEST_F(ReportManagerTest, FillingFromAStatementTheDatabaseRefusesOpensNoChooser)
{
    // A missing column, macros left in (they are not replaced here), no statement at all.
    sys(QStringLiteral(
        "INSERT INTO RPT_SET (报表标识, SELECT语句) VALUES ('ZQ1', 'SELECT NOPE FROM NM_001'), "
        "('ZQ2', 'SELECT TWBH FROM NM_001 ~管区~'), ('ZQ3', NULL)"));
    reopenCatalogue();
    for (const char* report : {"ZQ1", "ZQ2", "ZQ3"}) {
        SCOPED_TRACE(report);
        ASSERT_TRUE(FindReport(QString::fromLatin1(report)));
        EXPECT_THROW(form->FillColumnsClick(), AppError);
        // prompts() keeps every prompt of the test, so staying empty means no case opened a
        // chooser or a message.
        EXPECT_TRUE(prompter.prompts().isEmpty());
    }
    // None of the three reports gained a column.
    EXPECT_EQ(sysCount(QStringLiteral("RPT_FLD WHERE 报表标识 LIKE 'ZQ%'")), 0);
}

TEST_F(ReportManagerTest, ItemEditorButtonsFollowTheColumnsStateAndSaveRepositions)
{
    reportWithFiveColumns();
    // B, at position 2, is made current.
    ASSERT_TRUE(modules.RPT_FLD.locate(QStringLiteral("数据项标识"), {QStringLiteral("B")}));
    TFormRPT_FLD& editor = openEditor<TFormRPT_FLD>();
    const auto enabled = [&editor] {
        return QList<bool>{editor.BtnAdd->isEnabled(), editor.BtnDelete->isEnabled(),
                           editor.BtnSave->isEnabled(), editor.BtnCancel->isEnabled()};
    };

    EXPECT_EQ(editor.windowTitle(), QStringLiteral("报表项编辑器"));
    // The report box is read-only and shows ZZ.
    EXPECT_FALSE(editor.EditReport->isEnabled());
    EXPECT_EQ(editor.EditReport->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(editor.ComboAlign->count(), 3);
    // The flags are in the order Add, Delete, Save, Cancel; while browsing, Add and Delete are on
    // and Save and Cancel are off.
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false}));

    type(editor.EditPosition, QStringLiteral("4"));
    // Typing puts the record into edit, which swaps the two pairs.
    EXPECT_EQ(enabled(), QList<bool>({false, false, true, true}));
    editor.BtnSaveClick();
    // B, typed to position 4, lands before D, the column that held position 4, and the positions
    // are renumbered 1 to 5: A C B D E.
    EXPECT_EQ(columnsOf(QStringLiteral("ZZ")).join(QLatin1Char(' ')),
              QStringLiteral("A:1:左对齐:: C:2:左对齐:: B:3:左对齐:: D:4:左对齐:: E:5:左对齐::"));
    // After saving, the editor shows D, the column now at position 4.
    EXPECT_EQ(editor.EditIdentifier->text(), QStringLiteral("D"));
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false}));

    // Cancel drops the typed change.
    type(editor.EditName, QStringLiteral("不要"));
    editor.BtnCancelClick();
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false}));
    // Cancel brought back the browse state, and nothing with the typed name was written.
    EXPECT_EQ(sysCount(QStringLiteral("RPT_FLD WHERE 数据项名称='不要'")), 0);
}

TEST_F(ReportManagerTest, EnterInDecimalsSavesAndStartsTheNextColumnInTheIdentifierBox)
{
    reportWithFiveColumns();
    // A is made current.
    modules.RPT_FLD.first();
    TFormRPT_FLD& editor = openEditor<TFormRPT_FLD>();
    type(editor.EditDecimals, QStringLiteral("2"));
    // Ok answers the add-another question that Enter raises.
    prompter.answer(Answer::Ok);
    QTest::keyClick(editor.EditDecimals, Qt::Key_Return);

    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].text, AddAnother);
    EXPECT_EQ(prompter.prompts()[0].buttons, ui::Buttons::OkCancel);
    // Enter in the last box saved A with 2 decimals.
    EXPECT_EQ(columnsOf(QStringLiteral("ZZ")).first(), QStringLiteral("A:1:左对齐::2"));
    EXPECT_EQ(modules.RPT_FLD.state(), db::DataSet::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), editor.EditIdentifier);
    EXPECT_EQ(editor.EditReport->text(), QStringLiteral("ZZ"));
    // The new record is in insert state, with ZZ filled in and position 6, one past the five
    // existing columns.
    EXPECT_EQ(editor.EditPosition->text(), QStringLiteral("6"));

    // Typed in small letters, kept in capitals; Enter elsewhere only moves on.
    type(editor.EditIdentifier, QStringLiteral("f"));
    // In the identifier box, Enter moves on without saving.
    QTest::keyClick(editor.EditIdentifier, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor.EditName);
    // Closing with the new column unsaved: OK saves it.
    prompter.answer(Answer::Ok);
    // Closing with the insert pending asks SaveChanges, and Ok stores F at position 6, the typed f
    // in capitals.
    editor.close();
    EXPECT_EQ(prompter.messages().last(), SaveChanges);
    EXPECT_EQ(columnsOf(QStringLiteral("ZZ")).last(), QStringLiteral("F:6:左对齐::"));
}

TEST_F(ReportManagerTest, SetEditorOffersThePapersAndEditsThroughItsNavigator)
{
    TFormRPT_SET& editor = openEditor<TFormRPT_SET>();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("报表集编辑器"));
    EXPECT_EQ(editor.EditIdentifier->text(), QStringLiteral("RB01"));
    // There are seven papers; RB01's own paper is A4横向, not the first entry.
    ASSERT_EQ(editor.ComboPaper->count(), 7);
    EXPECT_EQ(editor.ComboPaper->itemText(0), QStringLiteral("A4纵向"));
    EXPECT_EQ(editor.ComboPaper->currentText(), QStringLiteral("A4横向"));
    // Opening the set editor leaves the application table closed.
    EXPECT_FALSE(modules.UserADOTable.isActive());
    // Insert, Delete, Post and Cancel are shown on the navigator, while the editor's own Save
    // button is hidden.
    for (ui::DbNavigator::Button button : {ui::DbNavigator::Button::Insert, ui::DbNavigator::Button::Delete,
                                           ui::DbNavigator::Button::Post, ui::DbNavigator::Button::Cancel})
        EXPECT_FALSE(editor.Navigator->button(button)->isHidden());
    EXPECT_TRUE(editor.BtnSave->isHidden());

    // Enter in the last box saves and offers a new report; Cancel leaves it there.
    type(editor.EditName, QStringLiteral("明细"));
    editor.EditDescription->setFocus();
    // Cancel declines the new report offered after the save.
    prompter.answer(Answer::Cancel);
    QTest::keyClick(editor.EditDescription, Qt::Key_Return);
    EXPECT_EQ(prompter.messages(), QStringList{AddAnother});
    // The name was saved, and the cursor is back to browsing.
    EXPECT_EQ(sysCount(QStringLiteral("RPT_SET WHERE 报表标识='RB01' AND 报表名称='明细'")), 1);
    EXPECT_EQ(modules.RPT_SET.state(), db::DataSet::State::Browse);

    // The navigator's delete asks in Chinese; Cancel keeps the report.
    prompter.answer(Answer::Cancel);
    // Cancel on the confirmation keeps RB01.
    editor.Navigator->doAction(ui::DbNavigator::Button::Delete);
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("确定要删除当前报表及其全部报表项吗？"));
    EXPECT_EQ(sysCount(QStringLiteral("RPT_SET WHERE 报表标识='RB01'")), 1);

    // Closing with unsaved changes: Cancel drops them.
    type(editor.EditTitle, QStringLiteral("不要"));
    prompter.answer(Answer::Cancel);
    editor.close();
    EXPECT_EQ(prompter.messages().last(), SaveChanges);
    // Dropping the changes returns the cursor to browse and stores no title.
    EXPECT_EQ(modules.RPT_SET.state(), db::DataSet::State::Browse);
    EXPECT_EQ(sysCount(QStringLiteral("RPT_SET WHERE 标题='不要'")), 0);
}

TEST_F(ReportManagerTest, DoubleClicksOpenTheEditors)
{
    QStringList opened;
    // Two modal answers are queued, one per editor; each records the dialog's title and rejects
    // it.
    for (int i = 0; i < 2; ++i)
        prompter.answerModal([&opened](QDialog& dialog) {
            opened << dialog.windowTitle();
            dialog.reject();
        });
    const auto doubleClick = [](ui::DbGrid* grid) {
        // The search starts from the first column the grid does not hide.
        int column = 0;
        while (grid->isColumnHidden(column))
            ++column;
        const QRect cell = grid->visualRect(grid->dataModel().index(0, column));
        // A single click first makes row 0 current before the double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClick(form->DBGridRptSet);
    doubleClick(form->DBGridRptFld);
    // The set grid opens the set editor, and the column grid opens the item editor.
    EXPECT_EQ(opened, QStringList({QStringLiteral("报表集编辑器"), QStringLiteral("报表项编辑器")}));
}

TEST_F(ReportManagerTest, HeadingsSortTheReportListLocateStillGoesByIdentifierAndClosingRestoresTheOrder)
{
    // RB03 and QA01 share the name 甲, so the identifier decides between them once it is a second
    // key.
    sys(QStringLiteral("INSERT INTO RPT_SET (报表标识, 报表名称) VALUES ('RB02', '乙'), ('RB03', '甲'), "
                       "('QA01', '甲')"));
    reopenCatalogue();
    // Reads the identifiers in the cursor's row order, which is the order the headings set.
    const auto order = [this] {
        QStringList keys;
        for (int row = 0; row < modules.RPT_SET.recordCount(); ++row)
            keys << modules.RPT_SET.valueAt(row, modules.RPT_SET.fieldByName(ReportKey)->index()).toString();
        return keys.join(QLatin1Char(' '));
    };
    const auto clickHeading = [this](const QString& field, Qt::KeyboardModifiers modifiers = {}) {
        QHeaderView* headings = form->DBGridRptSet->horizontalHeader();
        const int column = form->DBGridRptSet->dataModel().columnOf(field);
        // Clicks the middle of the heading's section, found through the model's column for the
        // field.
        const QPoint centre(headings->sectionViewportPosition(column) + headings->sectionSize(column) / 2,
                            headings->height() / 2);
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, modifiers, centre);
    };
    const QString name = QStringLiteral("报表名称");

    // Names go by their bytes: 乙 (E4..) before 摊 (E6..) before 甲 (E7..).
    clickHeading(name);
    EXPECT_TRUE(order().startsWith(QStringLiteral("RB02 RB01 "))) << order().toStdString();
    // Shift adds the identifier for equal names; Shift on a sorted column turns it round.
    clickHeading(ReportKey, Qt::ShiftModifier);
    // Name ascending, with identifier ascending as the tie-break for 甲, puts QA01 before RB03.
    EXPECT_EQ(order(), QStringLiteral("RB02 RB01 QA01 RB03"));
    clickHeading(name, Qt::ShiftModifier);
    // Shift on the name turns it descending, while the identifier stays ascending.
    EXPECT_EQ(order(), QStringLiteral("QA01 RB03 RB01 RB02"));

    // The first identifier beginning with R, not the first row so shown.
    QTest::keyClicks(form->LocateEdit, QStringLiteral("R"));
    QTest::keyClick(form->LocateEdit, Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("RB01"));

    // Destroying the manager puts RPT_SET back in identifier order.
    form.reset();
    EXPECT_EQ(order(), QStringLiteral("QA01 RB01 RB02 RB03"));
}
