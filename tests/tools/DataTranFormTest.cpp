// The transfer window between an encrypted source file and a plain SQLite target.
#include "TransferFixture.h"
#include "app/ProgramFolderGuard.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "platform/ui/ConnectionEditForm.h"
#include "platform/ui/DbGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/UncaughtEvents.h"
#include "tools/FieldMapping.h"
#include "tools/forms/DataTranForm.h"
#include "tools/forms/DataUpdateForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::test;

namespace {

// Members are built in declaration order, so the prompter is current before the form exists and
// outlives it, as members are destroyed in reverse order.
class DataTranFormTest : public ::testing::Test
{
protected:
    // Each open button runs the connection editor modally, so its script is queued before the
    // click; the change handlers are then called directly after each selection.
    void SetUp() override
    {
        answerEditor(data.sourceString);
        form.BtnOpenSourceClick();
        answerEditor(data.targetString);
        form.BtnOpenTargetClick();
        choose(*form.SourceBox, QStringLiteral("档案"));
        form.SourceBoxChange();
        choose(*form.TargetBox, QStringLiteral("目标"));
        form.TargetBoxChange();
    }
    void answerEditor(const QString& text)
    {
        prompter.answerModal([text](QDialog& dialog) {
            // A reference cast throws std::bad_cast if some other window comes up.
            auto& editor = dynamic_cast<ui::TConnectionEditForm&>(dialog);
            editor.ConnectionEdit->setText(text);
            editor.BtnOk->click();
        });
    }
    // A failed ASSERT here returns only from choose; the calling test goes on.
    static void choose(QComboBox& box, const QString& entry)
    {
        const int index = box.findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box.setCurrentIndex(index);
    }
    void map(const QString& text) { form.MappingMemo->setPlainText(text); }
    // Counts through the form's own target connection, so it sees what the form wrote.
    qint64 targetRows()
    {
        db::QueryCursor count;
        count.setConnection(&form.OADOConnection);
        count.setSql(QStringLiteral("SELECT COUNT(*) FROM 目标"));
        count.open();
        return count.field(0)->asInteger();
    }
    QString cell(QTableWidget& list, int row, int column) { return list.item(row, column)->text(); }

    ProgramFolderGuard program;
    TransferDatabases data;
    ScriptedPrompter prompter;
    TDataTranForm form;
};

// Index 0 of each box is the placeholder; choosing it must leave the open tables and the typed
// mapping as they were.
TEST_F(DataTranFormTest, ListsTablesAndFieldsAndThePlaceholderChangesNothing)
{
    EXPECT_EQ(form.SourceBox->itemText(0), QStringLiteral("< 请选择一个数据库 >"));
    EXPECT_EQ(form.SourceFields->rowCount(), 6);
    EXPECT_EQ(cell(*form.SourceFields, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(*form.SourceFields, 0, 2), QStringLiteral("ftAutoInc"));
    EXPECT_EQ(cell(*form.SourceFields, 1, 2), QStringLiteral("字符型"));
    EXPECT_EQ(cell(*form.SourceFields, 1, 3), QStringLiteral("10"));
    EXPECT_EQ(cell(*form.SourceFields, 5, 2), QStringLiteral("短整型"));
    EXPECT_EQ(cell(*form.TargetFields, 0, 3), QString()) << "the target list gives no size to an integer";
    EXPECT_EQ(form.SourceTable.sql(), QStringLiteral("SELECT * FROM [档案]"));
    EXPECT_EQ(form.TargetCountLabel->text(), QStringLiteral("目标库：0"));

    map(QStringLiteral("typed"));
    form.SourceBox->setCurrentIndex(0);
    form.SourceBoxChange();
    form.TargetBox->setCurrentIndex(0);
    form.TargetBoxChange();
    EXPECT_TRUE(form.SourceTable.isActive());
    EXPECT_EQ(form.ObjectTable.tableName(), QStringLiteral("目标"));
    EXPECT_EQ(form.MappingMemo->toPlainText(), QStringLiteral("typed"));

    // NOTE and SMALL have no target field of their name, so they are mapped to 空字段.
    form.BtnDeriveClick();
    EXPECT_EQ(form.MappingMemo->toPlainText(),
              QStringLiteral("ID=ID\nNAME=NAME\nAMOUNT=AMOUNT\nDAY=DAY\nNOTE=空字段\nSMALL=空字段"));
    // Saving shows a warning box, answered in advance since the prompter answers only from its
    // queue.
    prompter.answer(Answer::Ok);
    form.BtnSaveMappingClick();
    EXPECT_EQ(prompter.prompts().last().caption, QStringLiteral("警告信息"));
    map(QString());
    choose(*form.SourceBox, QStringLiteral("档案"));
    form.SourceBoxChange();
    EXPECT_EQ(form.MappingMemo->toPlainText(), tools::loadMapping(QStringLiteral("档案")))
        << "choosing the table again brings the saved mapping";
    EXPECT_TRUE(form.MappingMemo->toPlainText().startsWith(QStringLiteral("ID=ID\n")));
}

// The source holds 200 rows; starting at row 51 writes rows 51 to 200, 150 rows, and 150 of 200
// shows as 75%.
TEST_F(DataTranFormTest, TransferStartsAtTheSourceRowAndATestRunReturnsThere)
{
    // NAME goes to REMARK, so the target's NAME stays null, and NOTE is listed with no target.
    map(QStringLiteral("ID=ID\nNAME=REMARK\nAMOUNT=AMOUNT\nDAY=DAY\nNOTE"));
    form.SourceTable.setRecNo(51);
    form.BtnTestClick();
    EXPECT_EQ(form.SourceTable.recNo(), 51) << "the test leaves the source where it started";
    EXPECT_EQ(form.errorLog().lines(), QStringList());
    EXPECT_EQ(targetRows(), 0) << "a test writes nothing";

    form.BtnTransferClick();
    EXPECT_EQ(targetRows(), 150);
    EXPECT_EQ(form.PercentLabel->text(), QStringLiteral("75%"));
    EXPECT_EQ(form.SourceTable.recNo(), 200);
    EXPECT_EQ(form.TargetCountLabel->text(), QStringLiteral("目标库：150"));
    EXPECT_EQ(form.SourcePosLabel->text(), QStringLiteral("数据源：200/200"));
    form.ObjectTable.first();
    EXPECT_EQ(form.ObjectTable.fieldByName("ID")->asInteger(), 51);
    EXPECT_EQ(form.ObjectTable.fieldByName("REMARK")->asString(), QStringLiteral("名51"));
    EXPECT_EQ(form.ObjectTable.fieldByName("AMOUNT")->asString(), QStringLiteral("76.5"));
    // Each source row's DAY is 2005-03-01 plus its ID in days.
    EXPECT_EQ(form.ObjectTable.fieldByName("DAY")->asDate(), QDate(2005, 3, 1).addDays(51));
    EXPECT_TRUE(form.ObjectTable.fieldByName("NAME")->isNull()) << "not mapped";

    // "清空目标": asked first, then every row gone in one statement and counted.
    prompter.answer(Answer::Cancel);
    // Cancelled, so the 150 rows stay.
    form.BtnClearClick();
    EXPECT_EQ(targetRows(), 150);
    prompter.answer(Answer::Ok);
    form.BtnClearClick();
    EXPECT_EQ(prompter.prompts().last().text, QStringLiteral("你确信要清空: \"目标\" 的全部数据吗 ?"));
    EXPECT_EQ(targetRows(), 0);
    EXPECT_EQ(form.HintLabel->text(), QStringLiteral("提示：数据清空过程完毕，删除了 150 行"));
    EXPECT_TRUE(form.ObjectTable.isActive());
}

// Started at row 199, a test run walks rows 199 and 200 and logs two lines for each, an error and
// the row, giving 4 lines; the transfer stops at row 199 and adds 2 more, giving 6.
TEST_F(DataTranFormTest, AMissingTargetFieldIsLoggedForEveryRowInATestAndStopsATransfer)
{
    map(QStringLiteral("ID=ID\nNAME=无此字段"));
    form.SourceTable.setRecNo(199);
    form.BtnTestClick();
    ASSERT_EQ(form.errorLog().lines().size(), 4);
    EXPECT_TRUE(form.errorLog().lines().at(0).startsWith(QStringLiteral("1.错误信息:")));
    EXPECT_TRUE(form.errorLog().lines().at(0).contains(QStringLiteral("无此字段")));
    EXPECT_EQ(form.errorLog().lines().at(1), QStringLiteral("  档案  199  NAME=名199"));
    EXPECT_TRUE(form.errorLog().lines().at(2).startsWith(QStringLiteral("2.错误信息:")));
    EXPECT_FALSE(form.ErrorMemo->isHidden());
    EXPECT_TRUE(form.BtnErrors->isChecked());

    // ADD_FAILURE is reached only when the click does not throw.
    try {
        form.BtnTransferClick();
        ADD_FAILURE() << "transferred";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("错误信息： "))) << error.message().toStdString();
    }
    EXPECT_EQ(targetRows(), 0);
    EXPECT_EQ(form.errorLog().lines().size(), 6) << "one more error logged";
    EXPECT_EQ(form.SourceTable.recNo(), 199) << "stopped at the first row";
}

// Row 4's NAME is too long for the target; rows 1 to 3 are written before it and stay.
TEST_F(DataTranFormTest, ARefusedValueEndsTheTransferKeepingTheRowsBefore)
{
    data.setSource(4, QStringLiteral("NAME"), QStringLiteral("名字太长了的一个"));
    map(QStringLiteral("ID=ID\nNAME=NAME"));
    // Reopened so the changed source row is read.
    form.SourceTable.close();
    form.SourceTable.open();
    form.SourceTable.first();
    EXPECT_THROW(form.BtnTransferClick(), AppError);
    EXPECT_EQ(targetRows(), 3);
    EXPECT_EQ(form.errorLog().lines().at(1), QStringLiteral("  档案  4  NAME=名字太长了的一个"));
    EXPECT_EQ(form.TargetCountLabel->text(), QStringLiteral("目标库：3"));

    // A mapping that copies nothing writes no rows of defaults.
    map(QStringLiteral("NOTE\nID=空字段"));
    form.SourceTable.first();
    try {
        form.BtnTransferClick();
        ADD_FAILURE() << "transferred";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), tools::NothingMappedMessage);
    }
    EXPECT_EQ(targetRows(), 3);
}

// A fresh form has no connections: the test run is refused at once, while clearing asks its
// question first and is refused after it.
TEST_F(DataTranFormTest, ChecksComeInTheOrderOfTheirButtons)
{
    TDataTranForm fresh;
    try {
        fresh.BtnTestClick();
        ADD_FAILURE();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), tools::NoSourceMessage);
    }
    prompter.answer(Answer::Ok);
    try {
        fresh.BtnClearClick();
        ADD_FAILURE();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), tools::NoTargetTableMessage) << "asked first, then refused";
    }
    // The fixture's two editor runs plus the clear question; the refused test run showed nothing.
    EXPECT_EQ(prompter.prompts().size(), 3u) << "two editor runs and the question";

    // The source statement replaced; a statement the engine refuses keeps the rows shown.
    prompter.answerModal([](QDialog& dialog) {
        // Running a valid statement keeps the dialog open; after the refused one the script
        // returns and runModal rejects the still-open window.
        auto& reset = dynamic_cast<TDataUpdateForm&>(dialog);
        EXPECT_EQ(reset.SqlMemo->toPlainText(), QStringLiteral("SELECT * FROM [档案]"));
        reset.SqlMemo->setPlainText(QStringLiteral("SELECT * FROM 档案 WHERE ID>150"));
        reset.BtnRunClick();
        EXPECT_TRUE(reset.isVisible()) << "the dialog stays";
        reset.SqlMemo->setPlainText(QStringLiteral("SELECT * FROM 无此表"));
        EXPECT_THROW(reset.BtnRunClick(), AppError);
    });
    form.BtnResetClick();
    // The statement kept the rows with ID above 150, 50 of the 200.
    EXPECT_EQ(form.SourceTable.recordCount(), 50);
}

// clickUncaught skips the application's last-resort catch, so each error box expected here must
// come from the button's own handling; an error escaping it would reach the test.
TEST_F(DataTranFormTest, ToolBarButtonsShowTheirErrors)
{
    TDataTranForm fresh;
    fresh.show();
    struct Case
    {
        const char* name;
        QAction* button;
        QList<Answer> answers; // the question before the error, then the error box
        QString message;
    };
    for (const Case& c : {Case{"test", fresh.BtnTest, {Answer::Ok}, tools::NoSourceMessage},
                          Case{"transfer", fresh.BtnTransfer, {Answer::Ok}, tools::NoSourceMessage},
                          Case{"clear", fresh.BtnClear, {Answer::Ok, Answer::Ok}, tools::NoTargetTableMessage}}) {
        SCOPED_TRACE(c.name);
        // Emptied per case so messages().last() belongs to this case; queued answers are not
        // affected.
        prompter.clear();
        for (Answer answer : c.answers)
            prompter.answer(answer);
        clickUncaught(fresh.ToolBar1->widgetForAction(c.button));
        // An ASSERT inside the loop ends the whole test at the first case that shows no message.
        ASSERT_FALSE(prompter.messages().isEmpty());
        EXPECT_EQ(prompter.messages().last(), c.message);
        EXPECT_EQ(prompter.prompts().last().messageKind, MessageKind::Error);
    }
}

} // namespace
