/*
 * Checks TEditTableForm, the editor whose boxes, pick lists and locate boxes are built from a
 * set's catalogue items. The fixture opens the application database and gives tables NM_007 and
 * NM_001 three rows each. open builds a new form on an identifier, with an optional filter and
 * append flag, and shows it. Every form edits the shared cursor modules.UserADOTable; tests read
 * it back with fieldText, or read the file with appText. setItem edits one catalogue item and
 * reopens the catalogue. Most prompts go to the ScriptedPrompter. Two later tests install the real
 * Qt prompter through MessageBoxUser, which clicks the message boxes as a user would.
 */
#include "dictionary/forms/EditTableForm.h"
#include "market/MarketRules.h"
#include "CatalogueFixture.h"
#include "platform/ui/FilterForm.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/QtPrompter.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace dorvex;
using test::ScriptedPrompter;
using ui::Answer;

namespace {

// The question asked after each successful save; answering Cancel stays on the saved record.
const QString AddAnother = QStringLiteral("当前记录已保存，继续增加一条新的记录吗？");

class EditTableFormTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        openApplicationDatabase();
        // The NM_001 rows name NM_007's 一区 and 二区 in SSGQ. The pick list tests rely on that.
        app(QStringLiteral("INSERT INTO NM_007 (XH, GQMC) VALUES (1, '一区'), (2, '二区'), (3, '三区')"));
        app(QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, TWXH) VALUES ('一区', '1', '001'), "
                           "('一区', '2', '002'), ('二区', 'B7', 'B007')"));
    }

    // Runs SQL on the application database, not on the catalogue.
    void app(const QString& sql) { modules.UserADOConnection.execute(sql); }

    // Returns the first column of the first row and records a test failure when the query returns
    // no row.
    QString appText(const QString& select)
    {
        auto statement = modules.UserADOConnection.prepare(select);
        EXPECT_TRUE(statement->step()) << select.toStdString();
        return statement->text(0);
    }

    // Changes one item of the catalogue behind the cursors' back.
    void setItem(const QString& set, const QString& field, const QString& assignments)
    {
        // The assignments are raw SQL; set and field are put in plain quotes, so they must not
        // contain quotes themselves.
        sys(QStringLiteral("UPDATE DD_FLD SET ") + assignments + QStringLiteral(" WHERE 数据集标识 = '") +
            set + QStringLiteral("' AND 数据项标识 = '") + field + QStringLiteral("'"));
        // Without the reopen the next open would still build from the old item.
        reopenCatalogue();
    }

    // A fixed size of 1000 by 700 makes the layout widths in the checks stable. Each call replaces
    // the previous form; the table cursor is shared between them.
    TEditTableForm& open(const QString& identifier, const QString& filter = {}, bool allowAppend = true)
    {
        form = std::make_unique<TEditTableForm>();
        form->resize(1000, 700);
        form->OpenTable(identifier, filter, allowAppend, true);
        form->show();
        QApplication::setActiveWindow(form.get());
        return *form;
    }

    db::TableCursor& table() { return modules.UserADOTable; }

    QString fieldText(const QString& name) { return table().fieldByName(name)->asString(); }

    // Finds the edit box bound to a field. For an unknown field it records a failure and returns
    // null.
    ui::DbEdit* box(const QString& field)
    {
        for (ui::DbEdit* edit : form->editBoxes())
            if (edit->dataField() == field)
                return edit;
        ADD_FAILURE() << "no box for " << field.toStdString();
        return nullptr;
    }

    // Types over the box's text as the user would, Chinese included.
    void type(const QString& field, const QString& text)
    {
        // The text is selected first so that the typed text replaces it.
        ui::DbEdit* edit = box(field);
        edit->setFocus();
        edit->selectAll();
        // One key event carrying the whole text inserts it in a single step, Chinese included.
        // Empty text is typed as a Delete of the selection instead.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
            return;
        }
        QApplication::sendEvent(edit, &key);
    }

    ScriptedPrompter prompter;
    std::unique_ptr<TEditTableForm> form;
};

TEST_F(EditTableFormTest, BuildsBoxesPickListsAndLocateBoxesFromTheCatalogue)
{
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    QStringList fields;
    for (const ui::DbEdit* edit : editor.editBoxes())
        fields << edit->dataField() + QLatin1Char(':') + QString::number(editor.pickListTag(edit));
    // Lists each box with its pick list tag, one box per editable item, in item order.
    EXPECT_EQ(fields, (QStringList{"SSGQ:1", "TWBH:0", "TWLX:2", "TWMJ:0", "YZJG:0"}));
    EXPECT_EQ(editor.editLabels().front()->text(), QStringLiteral("所属管区"));
    // The label's buddy is its box, so the label's shortcut moves the focus there.
    EXPECT_EQ(editor.editLabels().front()->buddy(), editor.editBoxes().front());
    EXPECT_EQ(editor.editBoxes().front()->toolTip(), QStringLiteral("摊位所在的管区，从管区编码中选择"));
    // Width 10 in W widths.
    EXPECT_EQ(editor.editBoxes()[1]->width(), 8 * editor.fontMetrics().horizontalAdvance(QLatin1Char('W')));
    EXPECT_TRUE(editor.ScrollBox_Memo->isHidden());
    // Locatable items, editable or not.
    EXPECT_EQ(editor.LocateItems(), (QStringList{"SSGQ", "TWBH", "YZXM", "SFZH"}));
    // The filter form has one box per locatable item, four here.
    EXPECT_EQ(editor.FilterForm->boxes().size(), 4);
    EXPECT_TRUE(editor.BtnSearch->isEnabled());
    // Save is off while the cursor is in browse; adding is on because append is allowed.
    EXPECT_FALSE(editor.BtnSave->isEnabled());
    EXPECT_TRUE(editor.PMenu_ADD->isEnabled());
    EXPECT_FALSE(editor.N1->isEnabled());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("编辑数据表：NM_001"));
    EXPECT_EQ(editor.RecordCountPanel->text(), QStringLiteral("记录数：3"));
    // The last box of the row reaches the edge of the area.
    const QRect last = editor.editBoxes().back()->geometry();
    // The last box's right edge stops 18 pixels short of the scroll area's viewport width.
    EXPECT_EQ(last.right() + 1, editor.ScrollBox_Edit->viewport()->width() - 18);
}

TEST_F(EditTableFormTest, FilterShowsInTheCaptionAndLimitsTheRows)
{
    // With a filter and append not allowed, the caption adds the filter after two spaces, only the
    // two 一区 rows load, and both add commands are off.
    TEditTableForm& editor = open(QStringLiteral("NM_001"), QStringLiteral("SSGQ = '一区'"), false);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("编辑数据表：NM_001  过滤条件：SSGQ = '一区'"));
    EXPECT_EQ(table().recordCount(), 2);
    EXPECT_EQ(editor.RecordCountPanel->text(), QStringLiteral("记录数：2"));
    EXPECT_FALSE(editor.PMenu_ADD->isEnabled());
    EXPECT_FALSE(editor.PMenu_ADDS->isEnabled());

    // The next user of the shared cursor without a filter sees every row.
    open(QStringLiteral("NM_001"));
    EXPECT_EQ(table().recordCount(), 3);
}

TEST_F(EditTableFormTest, CatalogueNamingAMissingFieldIsOneClearErrorAndNoWindow)
{
    // Renames an item to GQMC_X, a field that table NM_007 does not have.
    setItem(QStringLiteral("NM_007"), QStringLiteral("GQMC"), QStringLiteral("数据项标识 = 'GQMC_X'"));
    try {
        // ShowTableEditor must throw before any window is shown; the message starts with the fixed
        // text and names the field.
        ShowTableEditor(QStringLiteral("NM_007"), {}, true, true);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("数据库描述文件和数据库文件的字段不对应！\r\n\r\n")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("GQMC_X")));
    }
    EXPECT_TRUE(prompter.prompts(test::PromptKind::Modal).isEmpty());
    // A missing item that is not editable is no error.
    setItem(QStringLiteral("NM_007"), QStringLiteral("GQMC_X"), QStringLiteral("编辑性 = 0"));
    EXPECT_NO_THROW(open(QStringLiteral("NM_007")));
}

TEST_F(EditTableFormTest, SavingAStallUnderTheMarketRulesKeepsItsSortKeyInStep)
{
    // The editor knows no stall column: the market's registered rule makes the key.
    market::RegisterMarketRules();
    // Traced from the cases: "A1-5" gives "A001-005", each number padded to three digits with the
    // letter and dash kept. "12" gives "012". An empty number gives an empty key.
    const struct
    {
        const char* number;
        const char* key;
    } cases[] = {{"A1-5", "A001-005"}, {"", ""}, {"12", "012"}};
    for (const auto& c : cases) {
        // Each case uses a new editor on the first row, types the number, saves, and answers
        // Cancel to the question that follows.
        TEditTableForm& editor = open(QStringLiteral("NM_001"));
        table().first();
        type(QStringLiteral("TWBH"), QString::fromUtf8(c.number));
        prompter.answer(Answer::Cancel);
        editor.BtnSaveClick();
        EXPECT_EQ(prompter.messages().last(), AddAnother);
        EXPECT_EQ(table().state(), db::DataSet::State::Browse);
        // COALESCE makes NULL and empty text read alike, so the empty case finds its row.
        EXPECT_EQ(
            appText(QStringLiteral("SELECT COALESCE(TWXH, '') FROM NM_001 WHERE COALESCE(TWBH, '') = '") +
                    QString::fromUtf8(c.number) + QStringLiteral("'")),
            QString::fromUtf8(c.key))
            << c.number;
    }
}

TEST_F(EditTableFormTest, SaveQuestionAnsweredOkAppendsEvenWithoutAppendAllowedAndEnterInLastBoxSaves)
{
    // Append is not allowed here, yet answering Ok to the question still starts a new record.
    TEditTableForm& editor = open(QStringLiteral("NM_007"), {}, false);
    // Enter in the last box without a change still asks.
    prompter.answer(Answer::Ok);
    QTest::keyClick(editor.editBoxes().back(), Qt::Key_Return);
    EXPECT_EQ(prompter.messages(), QStringList{AddAnother});
    // A new record turns Save on and Search off and puts the focus in the first box.
    EXPECT_EQ(table().state(), db::DataSet::State::Insert);
    EXPECT_TRUE(editor.BtnSave->isEnabled());
    EXPECT_FALSE(editor.BtnSearch->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), editor.editBoxes().front());
}

TEST_F(EditTableFormTest, PickListOpensOnTheBoxTextAndItsChoiceFillsTheNamedFields)
{
    // The pick list gives each row's GQMC and XH; a choice writes them to SSGQ and TWBH in that
    // order.
    setItem(QStringLiteral("NM_001"), QStringLiteral("SSGQ"),
            QStringLiteral("取值参数 = 'SELECT GQMC, XH FROM NM_007 ORDER BY XH', 赋值参数 = 'SSGQ, TWBH'"));
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    // B7's SSGQ is 二区, which is row 2 of the list.
    table().locate(QStringLiteral("TWBH"), {QStringLiteral("B7")});
    // Focusing the box opens its list on the row matching the box's text and moves the focus into
    // the list. The box's label turns red while the list is open.
    editor.editBoxes().front()->setFocus();
    ASSERT_TRUE(editor.pickListOpen());
    EXPECT_EQ(editor.BMADOQuery.recNo(), 2); // 二区
    EXPECT_EQ(QApplication::focusWidget(), editor.BmDBGrid);
    EXPECT_EQ(editor.editLabels().front()->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Row 3 is 三区 with XH 3, so SSGQ becomes 三区 and TWBH becomes "3".
    editor.BMADOQuery.setRecNo(3);
    QTest::keyClick(editor.BmDBGrid, Qt::Key_Return);
    EXPECT_EQ(fieldText(QStringLiteral("SSGQ")), QStringLiteral("三区"));
    EXPECT_EQ(fieldText(QStringLiteral("TWBH")), QStringLiteral("3"));
    // The choice is written into the record but not posted.
    EXPECT_EQ(table().state(), db::DataSet::State::Edit);
    // The focus went on to the next box; the pick list closed when the grid lost it.
    EXPECT_EQ(QApplication::focusWidget(), editor.editBoxes()[1]);
    EXPECT_FALSE(editor.pickListOpen());
}

TEST_F(EditTableFormTest, PickListNamingAMissingFieldKeepsWhatWasAssignedBefore)
{
    setItem(
        QStringLiteral("NM_001"), QStringLiteral("SSGQ"),
        QStringLiteral("取值参数 = 'SELECT GQMC, XH FROM NM_007 ORDER BY XH', 赋值参数 = 'SSGQ,NO_SUCH'"));
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    // EditBoxEnter opens the list directly. The choice then throws on NO_SUCH after SSGQ has
    // already been written, and the focus stays in the list.
    editor.EditBoxEnter(editor.editBoxes().front());
    editor.BMADOQuery.setRecNo(2);
    EXPECT_THROW(editor.PickListChoose(), AppError);
    EXPECT_EQ(fieldText(QStringLiteral("SSGQ")), QStringLiteral("二区"));
    EXPECT_EQ(QApplication::focusWidget(), editor.BmDBGrid);
}

TEST_F(EditTableFormTest, AnEmptyPickListWritesEmptyTexts)
{
    // The query returns no rows and there are no assignments, so the box's own field gets empty
    // text.
    setItem(QStringLiteral("NM_001"), QStringLiteral("SSGQ"),
            QStringLiteral("取值参数 = 'SELECT GQMC FROM NM_007 WHERE XH < 0'"));
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    editor.editBoxes().front()->setFocus();
    ASSERT_TRUE(editor.pickListOpen());
    QTest::keyClick(editor.BmDBGrid, Qt::Key_Return);
    EXPECT_EQ(table().state(), db::DataSet::State::Edit);
    EXPECT_EQ(fieldText(QStringLiteral("SSGQ")), QString());
}

TEST_F(EditTableFormTest, ChoosingInTheLastBoxWithoutMemosSavesAndAsks)
{
    // GQMC is NM_007's last box. Its list runs in descending XH order, so the first row's 一区 is
    // row 3 and the first row of the list is 三区.
    setItem(QStringLiteral("NM_007"), QStringLiteral("GQMC"),
            QStringLiteral("取值参数 = 'SELECT GQMC FROM NM_007 ORDER BY XH DESC', 赋值参数 = 'GQMC'"));
    TEditTableForm& editor = open(QStringLiteral("NM_007"));
    table().first();
    editor.editBoxes().back()->setFocus();
    ASSERT_TRUE(editor.pickListOpen());
    EXPECT_EQ(editor.BMADOQuery.recNo(), 3); // 一区, listed last
    editor.BMADOQuery.first();
    prompter.answer(Answer::Cancel);
    QTest::keyClick(editor.BmDBGrid, Qt::Key_Return);
    // The save and its question may come through queued events, so these are run before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.messages(), QStringList{AddAnother});
    EXPECT_EQ(appText(QStringLiteral("SELECT GQMC FROM NM_007 WHERE XH = 1")), QStringLiteral("三区"));
    EXPECT_EQ(QApplication::focusWidget(), editor.DBGrid1);
}

TEST_F(EditTableFormTest, ClosingWithUnsavedChanges)
{
    {
        TEditTableForm& editor = open(QStringLiteral("NM_007"));
        type(QStringLiteral("GQMC"), QStringLiteral("改名"));
        prompter.answer(Answer::Cancel);
        // In both blocks FormCloseQuery allows closing: Cancel drops the edit and the file keeps
        // 一区, while Ok saves 改名.
        EXPECT_TRUE(editor.FormCloseQuery());
        EXPECT_EQ(prompter.messages().last(), QStringLiteral("当前数据还没有保存，要保存该记录吗？"));
        EXPECT_EQ(appText(QStringLiteral("SELECT GQMC FROM NM_007 WHERE XH = 1")), QStringLiteral("一区"));
    }
    {
        TEditTableForm& editor = open(QStringLiteral("NM_007"));
        type(QStringLiteral("GQMC"), QStringLiteral("改名"));
        prompter.answer(Answer::Ok);
        EXPECT_TRUE(editor.FormCloseQuery());
        EXPECT_EQ(appText(QStringLiteral("SELECT GQMC FROM NM_007 WHERE XH = 1")), QStringLiteral("改名"));
    }
}

TEST_F(EditTableFormTest, ShowTableEditorRunsTheWindowAndExitAsksAboutUnsavedChanges)
{
    // Runs inside ShowTableEditor's modal loop: it types into the last box and clicks Exit, and
    // Cancel then answers the save question.
    prompter.answerModal([](QDialog& dialog) {
        auto& editor = static_cast<TEditTableForm&>(dialog);
        QApplication::setActiveWindow(&editor);
        ui::DbEdit* name = editor.editBoxes().back();
        name->setFocus();
        name->selectAll();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("改名"));
        QApplication::sendEvent(name, &key);
        editor.BtnExit->click();
    });
    prompter.answer(Answer::Cancel);
    ShowTableEditor(QStringLiteral("NM_007"), {}, true, true);
    ASSERT_EQ(prompter.prompts(test::PromptKind::Modal).size(), 1);
    EXPECT_EQ(prompter.prompts(test::PromptKind::Modal).front().caption,
              QStringLiteral("编辑数据表：NM_007"));
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("当前数据还没有保存，要保存该记录吗？")});
    EXPECT_EQ(appText(QStringLiteral("SELECT GQMC FROM NM_007 WHERE XH = 1")), QStringLiteral("一区"));
    // The shared cursor stays open for its next user.
    EXPECT_TRUE(table().isActive());
    EXPECT_EQ(table().state(), db::DataSet::State::Browse);
}

TEST_F(EditTableFormTest, EscUndoesAnEditFirstAndWithNothingToUndoClosesTheWindow)
{
    // The first Esc asks about undoing, and Ok reverts the record; the second Esc, with nothing to
    // undo, closes the window. One prompt is asked over both.
    TEditTableForm& editor = open(QStringLiteral("NM_007"));
    type(QStringLiteral("GQMC"), QStringLiteral("改名"));
    prompter.answer(Answer::Ok);
    QTest::keyClick(editor.editBoxes().front(), Qt::Key_Escape);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(table().state(), db::DataSet::State::Browse);

    QTest::keyClick(editor.DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(prompter.prompts().size(), 1);
}

TEST_F(EditTableFormTest, UndoAndDeleteAsk)
{
    TEditTableForm& editor = open(QStringLiteral("NM_007"));
    editor.BtnCancelClick(); // nothing to undo: no question
    EXPECT_TRUE(prompter.prompts().isEmpty());
    type(QStringLiteral("GQMC"), QStringLiteral("改名"));
    prompter.answer(Answer::Ok);
    QTest::keyClick(editor.editBoxes().front(), Qt::Key_Escape);
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("你确信要取消对当前数据库记录的修改吗？"));
    EXPECT_EQ(table().state(), db::DataSet::State::Browse);
    EXPECT_EQ(fieldText(QStringLiteral("GQMC")), QStringLiteral("一区"));
    EXPECT_TRUE(editor.isVisible());

    // Delete is answered Cancel, so three rows stay; Ctrl+Delete is answered Ok, so one row goes.
    prompter.answer(Answer::Cancel).answer(Answer::Ok);
    editor.Delete();
    EXPECT_EQ(table().recordCount(), 3);
    QTest::keyClick(editor.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("你确信要删除当前数据库记录？"));
    EXPECT_EQ(table().recordCount(), 2);
    EXPECT_EQ(editor.RecordCountPanel->text(), QStringLiteral("记录数：2"));
}

TEST_F(EditTableFormTest, CopyAndAppendTakesEveryField)
{
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    table().locate(QStringLiteral("TWBH"), {QStringLiteral("B7")});
    // Shift+Insert starts a new record holding every field of B7's row.
    QTest::keyClick(editor.DBGrid1, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(table().state(), db::DataSet::State::Insert);
    EXPECT_EQ(fieldText(QStringLiteral("SSGQ")), QStringLiteral("二区"));
    EXPECT_EQ(fieldText(QStringLiteral("TWXH")), QStringLiteral("B007"));
}

TEST_F(EditTableFormTest, LocateFindsByTheTypedValuesOrSaysNothingMatched)
{
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    // Fills the locate dialog's boxes in the order of LocateItems, SSGQ then TWBH, and accepts it.
    const auto locate = [](const QStringList& texts) {
        return [texts](QDialog& dialog) {
            auto& filter = static_cast<TFilterForm&>(dialog);
            for (int k = 0; k < texts.size(); ++k)
                filter.boxes()[k]->setText(texts[k]);
            dialog.accept();
        };
    };
    // The trailing space after 二区 still finds B7, and no message is shown.
    prompter.answerModal(locate({QStringLiteral("二区 "), QStringLiteral("B7")}));
    QTest::keyClick(editor.DBGrid1, Qt::Key_F12);
    EXPECT_EQ(fieldText(QStringLiteral("TWBH")), QStringLiteral("B7"));
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Boxes left empty match any value: the stall is found by its number alone.
    prompter.answerModal(locate({QString(), QStringLiteral("2")}));
    editor.BtnSearchClick();
    EXPECT_EQ(fieldText(QStringLiteral("TWBH")), QStringLiteral("2"));

    // No row has both values, so the message is answered Ok and the cursor stays on the row found
    // before.
    prompter.answerModal(locate({QStringLiteral("一区"), QStringLiteral("B7")})).answer(Answer::Ok);
    editor.BtnSearchClick();
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("没有找到满足搜索条件的记录，请检查！")});
    EXPECT_EQ(fieldText(QStringLiteral("TWBH")), QStringLiteral("2"));
}

TEST_F(EditTableFormTest, WithoutLocatableItemsLocateStaysOffAndMemoTypeGivesAMemo)
{
    // Makes no item of NM_003 locatable, and gives BZ the memo control type.
    sys(QStringLiteral("UPDATE DD_FLD SET 定位性 = 0 WHERE 数据集标识 = 'NM_003'"));
    setItem(QStringLiteral("NM_003"), QStringLiteral("BZ"), QStringLiteral("控件类型 = 'M'"));
    TEditTableForm& editor = open(QStringLiteral("NM_003"));
    EXPECT_FALSE(editor.CanLocate());
    EXPECT_FALSE(editor.BtnSearch->isEnabled());
    QTest::keyClick(editor.DBGrid1, Qt::Key_F12); // no dialog: the prompter would fail the test
    // BZ becomes a memo in the memo area, not an edit box.
    EXPECT_EQ(editor.editBoxes().size(), 2);
    ASSERT_EQ(editor.memoBoxes().size(), 1);
    EXPECT_EQ(editor.memoBoxes().front()->dataField(), QStringLiteral("BZ"));
    EXPECT_FALSE(editor.ScrollBox_Memo->isHidden());
}

TEST_F(EditTableFormTest, FailingPostKeepsTheInputAndTheWindow)
{
    // The unique index makes XH = 2 on the first row collide with the row that already has it.
    app(QStringLiteral("CREATE UNIQUE INDEX NM_007_XH ON NM_007 (XH)"));
    TEditTableForm& editor = open(QStringLiteral("NM_007"));
    table().first();
    type(QStringLiteral("XH"), QStringLiteral("2"));
    // Save stops at the failed post: no question, still editing with the typed value.
    EXPECT_THROW(editor.BtnSaveClick(), AppError);
    EXPECT_TRUE(prompter.prompts().isEmpty());
    EXPECT_EQ(table().state(), db::DataSet::State::Edit);
    EXPECT_EQ(fieldText(QStringLiteral("XH")), QStringLiteral("2"));
    // Closing: the error is shown and the window stays open.
    prompter.answer(Answer::Ok).answer(Answer::Ok);
    EXPECT_FALSE(editor.FormCloseQuery());
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts()[1].messageKind, ui::MessageKind::Error);
    EXPECT_EQ(table().state(), db::DataSet::State::Edit);
    EXPECT_EQ(appText(QStringLiteral("SELECT COUNT(*) FROM NM_007 WHERE XH = 2")), QStringLiteral("1"));
}

TEST_F(EditTableFormTest, EnterAndUpMoveBetweenBoxesAndAFailingPickListIsAnError)
{
    // The query for TWLX names a table that does not exist, so opening its list must fail.
    setItem(QStringLiteral("NM_001"), QStringLiteral("TWLX"),
            QStringLiteral("取值参数 = 'SELECT NOTHING FROM NM_999'"));
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    editor.editBoxes()[1]->setFocus();
    // Up moves back to box 0, and SSGQ's list takes the focus.
    QTest::keyClick(editor.editBoxes()[1], Qt::Key_Up);
    // Back on the first box, whose pick list took the focus.
    EXPECT_EQ(QApplication::focusWidget(), editor.BmDBGrid);
    editor.editBoxes()[3]->setFocus();
    // Enter in box 3 moves on to box 4.
    QTest::keyClick(editor.editBoxes()[3], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor.editBoxes()[4]);
    // Entering box 2 throws, and no list is left open.
    EXPECT_THROW(editor.EditBoxEnter(editor.editBoxes()[2]), AppError);
    EXPECT_FALSE(editor.pickListOpen());
}

TEST_F(EditTableFormTest, ASetWithoutEditableItemsOpensEmpty)
{
    // With no editable item there are no boxes and no memo area, yet a record can still be started
    // and then undone, with Ok to the question.
    sys(QStringLiteral("UPDATE DD_FLD SET 编辑性 = 0 WHERE 数据集标识 = 'NM_007'"));
    reopenCatalogue();
    TEditTableForm& editor = open(QStringLiteral("NM_007"));
    EXPECT_TRUE(editor.editBoxes().isEmpty());
    EXPECT_TRUE(editor.ScrollBox_Memo->isHidden());
    editor.Append();
    EXPECT_EQ(table().state(), db::DataSet::State::Insert);
    prompter.answer(Answer::Ok);
    editor.BtnCancelClick();
    EXPECT_EQ(table().recordCount(), 3);
}

} // namespace

namespace {

// Answers every message box the real prompter opens, as the user would, once it has the focus,
// and records each box's text: a box opened over another shows up as a second text.
class MessageBoxUser : public QObject
{
public:
    // Installs a QtPrompter so that real message boxes open, keeping the previous prompter. The
    // zero-interval timer fires whenever the event loop is idle, including inside a box's own
    // loop.
    explicit MessageBoxUser(QMessageBox::StandardButton click) : click_(click)
    {
        previous_ = ui::setPrompter(&qtPrompter_);
        timer_.callOnTimeout(this, &MessageBoxUser::answerOpenBox);
        timer_.start(0);
    }
    // Puts back the prompter that was in place before.
    ~MessageBoxUser() override { ui::setPrompter(previous_); }

    QStringList texts;
    // A box opened while another was still open.
    bool stacked = false;

private:
    // Returns until the active modal widget is a message box that holds the focus and has not been
    // handled yet.
    void answerOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow() || handled_.contains(box))
            return;
        // An earlier handled box still on screen means the new box opened over it.
        for (const QPointer<QMessageBox>& earlier : std::as_const(handled_))
            if (earlier && earlier->isVisible())
                stacked = true;
        handled_ << box;
        texts << box->text();
        // What the box's appearing set off has run by the time the user reads it.
        QCoreApplication::processEvents();
        if (QApplication::activeModalWidget() != box)
            return; // another box opened over it: answer that one first
        // Clicks the requested button when the box has it, and Ok otherwise.
        box->button(box->button(click_) ? click_ : QMessageBox::Ok)->click();
    }

    ui::QtPrompter qtPrompter_;
    ui::Prompter* previous_ = nullptr;
    QMessageBox::StandardButton click_;
    QTimer timer_;
    // QPointer turns to null once a box is deleted, so closed boxes are skipped.
    QList<QPointer<QMessageBox>> handled_;
};

// Counts the labels whose text colour is red, one per marked box.
int redLabels(const TEditTableForm& editor)
{
    const QList<QLabel*>& labels = editor.editLabels();
    return static_cast<int>(std::count_if(labels.cbegin(), labels.cend(), [](QLabel* label) {
        return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }));
}

} // namespace

TEST_F(EditTableFormTest, ARefusedValueKeepsTheFocusInItsBoxWithTheTextSelected)
{
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    // Waits until the window is active so that focus changes take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    table().first();
    ui::DbEdit* size = box(QStringLiteral("TWMJ"));
    ui::DbEdit* rent = box(QStringLiteral("YZJG"));
    const QString rentBefore = rent->text();
    size->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(size, QStringLiteral("abc"));
    prompter.answer(Answer::Ok);
    QTest::keyClick(size, Qt::Key_Return);
    // qWaitFor spins the event loop until the message about the value has been recorded.
    ASSERT_TRUE(QTest::qWaitFor([this] { return prompter.messages().size() == 1; }));

    EXPECT_EQ(prompter.messages().front(), QStringLiteral("“面积”的值“abc”无效，应为数值"));
    EXPECT_FALSE(prompter.prompts().front().caption.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), size);
    EXPECT_EQ(size->selectedText(), QStringLiteral("abc"));
    // Only the refused box's label is red.
    EXPECT_EQ(redLabels(editor), 1);
    EXPECT_EQ(editor.editLabels()[editor.editBoxes().indexOf(size)]->palette().color(QPalette::WindowText),
              QColor(Qt::red));
    // The next keys land in the refused box, not in the one after it.
    QTest::keyClicks(size, QStringLiteral("12"));
    EXPECT_EQ(size->text(), QStringLiteral("12"));
    EXPECT_EQ(rent->text(), rentBefore);
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_EQ(fieldText(QStringLiteral("TWMJ")), QStringLiteral("12"));
    EXPECT_EQ(QApplication::focusWidget(), rent);
}

TEST_F(EditTableFormTest, EscWithATooLongNumberAsksAloneAndTheErrorComesOnlyWhenTheNumberIsUsed)
{
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    ui::DbEdit* number = box(QStringLiteral("TWBH"));
    number->setFocus(Qt::TabFocusReason);
    // 21 characters, one more than TWBH's limit of 20 named in the message below.
    const QString tooLong(21, QLatin1Char('7'));
    QTest::keyClicks(number, tooLong);
    const QString question = QStringLiteral("你确信要取消对当前数据库记录的修改吗？");
    {
        // A real box answers Cancel to the undo question. The checks show it was the only box, and
        // no length error opened over it.
        MessageBoxUser user(QMessageBox::Cancel);
        QTest::keyClick(number, Qt::Key_Escape);
        QCoreApplication::processEvents();
        ASSERT_FALSE(user.texts.isEmpty());
        EXPECT_EQ(user.texts.front(), question);
        EXPECT_FALSE(user.stacked);
    }
    // Kept editing: the number is still there, to be mended.
    EXPECT_EQ(number->text(), tooLong);
    EXPECT_EQ(table().state(), db::DataSet::State::Edit);

    // Saving says why not and puts the clerk back into the number, selected.
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.editBoxes().back()->setFocus();
    prompter.clear();
    prompter.answer(Answer::Ok);
    // F2 in the last box saves; the length error comes up, and the focus goes back to the number
    // with the text selected.
    QTest::keyClick(editor.editBoxes().back(), Qt::Key_F2);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("“摊位编号”的内容太长，最多 20 个字符")});
    EXPECT_EQ(QApplication::focusWidget(), number);
    EXPECT_EQ(number->selectedText(), tooLong);
    {
        // Ok to the undo question reverts the box to the row's stored "1".
        MessageBoxUser user(QMessageBox::Ok);
        QTest::keyClick(number, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(user.texts, QStringList{question});
    }
    EXPECT_EQ(table().state(), db::DataSet::State::Browse);
    EXPECT_EQ(number->text(), QStringLiteral("1"));
}

TEST_F(EditTableFormTest, PickListsShowCatalogueCaptionsAndAfterInsStandOnTheNewRecordsValue)
{
    // A three-column list. GQMC and XH take their captions from the catalogue, while 十倍 keeps its
    // alias. NULL assignments leave the second and third columns unwritten.
    setItem(QStringLiteral("NM_001"), QStringLiteral("SSGQ"),
            QStringLiteral("取值参数 = 'SELECT GQMC, XH, XH * 10 AS 十倍 FROM NM_007 ORDER BY XH', "
                           "赋值参数 = 'SSGQ, NULL, NULL'"));
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    table().locate(QStringLiteral("TWBH"), {QStringLiteral("B7")});
    editor.DBGrid1->setFocus();
    // Insert starts a new record and opens SSGQ's list on row 1, because the new box is empty.
    QTest::keyClick(editor.DBGrid1, Qt::Key_Insert);
    ASSERT_EQ(table().state(), db::DataSet::State::Insert);
    ASSERT_TRUE(editor.pickListOpen());
    EXPECT_EQ(QApplication::focusWidget(), editor.BmDBGrid);
    EXPECT_EQ(editor.BMADOQuery.recNo(), 1) << "an empty box: the first row, not 二区 of the record before";
    const QAbstractItemModel& list = *editor.BmDBGrid->model();
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("管区名称"));
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), QStringLiteral("序号"));
    EXPECT_EQ(list.headerData(2, Qt::Horizontal).toString(), QStringLiteral("十倍"));
    // The first column is at least as wide as its caption.
    EXPECT_GE(editor.BmDBGrid->columnWidth(0),
              editor.BmDBGrid->fontMetrics().horizontalAdvance(QStringLiteral("管区名称")));
    // A click on 三区 and Enter choose it.
    QTest::mouseClick(editor.BmDBGrid->viewport(), Qt::LeftButton, {},
                      editor.BmDBGrid->visualRect(list.index(2, 0)).center());
    QTest::keyClick(editor.BmDBGrid, Qt::Key_Return);
    EXPECT_EQ(box(QStringLiteral("SSGQ"))->text(), QStringLiteral("三区"));
    prompter.answer(Answer::Ok);
    // Ok to the undo question drops the new record.
    editor.BtnCancelClick();

    // A copy holds the value it copied: the list stands on it.
    table().locate(QStringLiteral("TWBH"), {QStringLiteral("B7")});
    editor.DBGrid1->setFocus();
    // The copy holds 二区, so the list opens on row 2.
    QTest::keyClick(editor.DBGrid1, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_TRUE(editor.pickListOpen());
    EXPECT_EQ(editor.BMADOQuery.recNo(), 2);
    // The list has the focus; the box shows no sign of it (selection, caret) beside the list.
    EXPECT_EQ(QApplication::focusWidget(), editor.BmDBGrid);
    EXPECT_EQ(box(QStringLiteral("SSGQ"))->text(), QStringLiteral("二区"));
    EXPECT_FALSE(box(QStringLiteral("SSGQ"))->hasSelectedText());
}

TEST_F(EditTableFormTest, ADuplicateKeyIsNamedByTheTablesCaptionAndTheKeysValues)
{
    // A row with the same SSGQ and TWBH as the record appended below, with a quote in the SSGQ
    // text.
    app(QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, TWXH) VALUES ('O''Brien区', '12', '012')"));
    TEditTableForm& editor = open(QStringLiteral("NM_001"));
    editor.Append();
    setText(table(), QStringLiteral("SSGQ"), QStringLiteral("O'Brien区"));
    setText(table(), QStringLiteral("TWBH"), QStringLiteral("12"));
    try {
        editor.BtnSaveClick();
        FAIL() << "saved a duplicate";
    } catch (const AppError& error) {
        // The message names the table's caption, each key item's caption with its value joined by
        // 、, and then the engine's own message in brackets. The quote appears as typed.
        EXPECT_EQ(error.message(), QStringLiteral("摊位信息中已有 所属管区=O'Brien区、摊位编号=12 的记录"
                                                  "。\n（UNIQUE constraint failed: NM_001.SSGQ, NM_001.TWBH）"));
    }
    // The record stays in insert, and the file still holds a single row with TWBH 12.
    EXPECT_EQ(table().state(), db::DataSet::State::Insert);
    EXPECT_EQ(appText(QStringLiteral("SELECT COUNT(*) FROM NM_001 WHERE TWBH = '12'")), QStringLiteral("1"));
}
