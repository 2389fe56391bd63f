// The script manager's window on a scratch application database.
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/ScratchDatabases.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbGrid.h"
#include "support/ScriptedPrompter.h"
#include "tools/RtfScript.h"
#include "tools/forms/ScriptFindDialog.h"
#include "tools/forms/ScriptManagerForm.h"
#include "tools/forms/ScriptPage.h"

#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::test;

namespace {

// Each test gets a fresh application database on the data modules' user connection, with table A
// (2 rows) and table B (3 rows), and the shown form. Members are built in declaration order, so
// the scratch files, the modules and the prompter exist before the form and outlive it. The
// prompter hands out queued answers to the form's dialogs and records what was asked.
class ScriptManagerFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OpenJetDatabase(modules.UserADOConnection, files.create(QStringLiteral("Varnolt.MDB")), SystemDatabasePassword);
        modules.UserADOConnection.execute(QStringLiteral("CREATE TABLE A (ID INTEGER, NAME VARCHAR(20))"));
        // One INSERT carries both rows; the count checks below rely on A starting with exactly 2
        // rows and B with 3.
        modules.UserADOConnection.execute(QStringLiteral("INSERT INTO A VALUES (1, 'x'), (2, 'y')"));
        modules.UserADOConnection.execute(QStringLiteral("CREATE TABLE B (ID INTEGER, NAME VARCHAR(20))"));
        modules.UserADOConnection.execute(QStringLiteral("INSERT INTO B VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
        // The form is shown so that isVisible() after close() reflects whether a Cancel kept the
        // window open.
        form.show();
    }
    QStringList captions() const
    {
        QStringList texts;
        for (int index = 0; index < form.Pages->count(); ++index)
            texts << form.Pages->tabText(index);
        return texts;
    }
    // This dereferences the active page without a check, so it may only be used while at least one
    // page is open.
    QPlainTextEdit& editor() { return *form.activePage()->Editor; }
    void type(const QString& text) { QTest::keyClicks(&editor(), text); }
    // The count is read from column 0 of a one-row COUNT(*) query on the same connection the form
    // runs scripts on.
    qint64 count(const QString& table)
    {
        db::QueryCursor query;
        query.setConnection(&modules.UserADOConnection);
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        query.open();
        return query.field(0)->asInteger();
    }

    ScratchDatabases files;
    TDataModules modules;
    ScriptedPrompter prompter;
    TScriptManagerForm form;
};

// Caption numbers keep climbing and are never reused: after closing page(2), the third tab, 未命名3,
// the next new page is 未命名5, not 未命名3. With no pages open, the edit, save and find commands are
// disabled, and opening a page enables them again.
TEST_F(ScriptManagerFormTest, PagesAreNumberedOnwardsAndMenusFollowThem)
{
    EXPECT_EQ(captions(), QStringList{QStringLiteral("未命名1")});
    for (int i = 0; i < 3; ++i)
        form.NewPage();
    EXPECT_EQ(captions(), (QStringList{"未命名1", "未命名2", "未命名3", "未命名4"}));
    EXPECT_TRUE(form.ClosePage(form.page(2)));
    form.NewPage();
    EXPECT_EQ(captions(), (QStringList{"未命名1", "未命名2", "未命名4", "未命名5"}));
    EXPECT_TRUE(form.EditMenu->isEnabled());
    form.CloseAllPages();
    EXPECT_EQ(form.pageCount(), 0);
    EXPECT_FALSE(form.EditMenu->isEnabled());
    EXPECT_FALSE(form.ActSave->isEnabled());
    EXPECT_FALSE(form.PageFind->isEnabled());
    // With no page open, RunScriptClick must return quietly and not throw.
    form.RunScriptClick(); // nothing to run, nothing happens
    form.NewPage();
    EXPECT_TRUE(form.SearchMenu->isEnabled());
}

// Typing appends '*' to the caption. A save name without an extension gets .pas, and the caption
// becomes the file name. The file is RTF and its plain text reads back exactly as typed.
TEST_F(ScriptManagerFormTest, UnsavedMarkSaveAndTheCloseQuestions)
{
    QTemporaryDir dir;
    type(QStringLiteral("SELECT 1"));
    type(QStringLiteral(" FROM A"));
    EXPECT_EQ(captions(), QStringList{QStringLiteral("未命名1*")});

    prompter.answerSaveFile(dir.filePath(QStringLiteral("demo")));
    form.SaveClick();
    const QString saved = dir.filePath(QStringLiteral("demo.pas"));
    ASSERT_TRUE(QFile::exists(saved)) << "a name without extension gets .pas";
    EXPECT_EQ(captions(), QStringList{QStringLiteral("demo.pas")});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(tools::looksLikeRtf(file.readAll()));
    EXPECT_EQ(tools::readScriptFile(saved).text, QStringLiteral("SELECT 1 FROM A"));

    type(QStringLiteral(";"));
    // Cancel on the Yes/No/Cancel question keeps the page. The question names the page with its
    // '*' mark.
    prompter.answer(Answer::Cancel);
    EXPECT_FALSE(form.ClosePage(form.activePage()));
    EXPECT_EQ(form.pageCount(), 1);
    EXPECT_EQ(prompter.prompts().last().buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(prompter.prompts().last().text.contains(QStringLiteral("demo.pas*")));

    // Closing the window asks for each unsaved page; Cancel keeps the window.
    form.NewPage();
    type(QStringLiteral("x"));
    // Answers are used in the order the questions come. The untitled page gets No and demo.pas
    // gets the second answer: Cancel keeps the window, and Yes saves demo.pas, which the file's
    // new text confirms.
    prompter.answer(Answer::No).answer(Answer::Cancel);
    form.close();
    EXPECT_TRUE(form.isVisible());
    prompter.answer(Answer::No).answer(Answer::Yes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(tools::readScriptFile(saved).text, QStringLiteral("SELECT 1 FROM A;")) << "Yes saved it";

    // Opening: the file's text, unmarked; a missing file is an error box and no page.
    TScriptManagerForm second;
    prompter.answerOpenFile(saved);
    second.OpenFile();
    EXPECT_EQ(second.pageCount(), 2);
    EXPECT_EQ(second.Pages->tabText(1), QStringLiteral("demo.pas"));
    EXPECT_EQ(second.activePage()->Editor->toPlainText(), QStringLiteral("SELECT 1 FROM A;"));
    // Ok dismisses the error box; the page count stays at 2.
    prompter.answerOpenFile(dir.filePath(QStringLiteral("none.sql"))).answer(Answer::Ok);
    second.OpenFile();
    EXPECT_EQ(second.pageCount(), 2);
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("文件 '%1' 不存在").arg(dir.filePath("none.sql")));
}

// The script splitter must ignore ';' inside quoted strings, including the doubled quote, inside
// "--" comments and inside block comments. So the first DELETE matches no row (A stays at 2), and
// the final SELECT on B is shown with 3 rows.
TEST_F(ScriptManagerFormTest, RunShowsTheLastSelectAndStopsAtAnError)
{
    editor().setPlainText(QStringLiteral("DELETE FROM A WHERE NAME = 'it''s; not' -- ; 'x\n;"
                                         "SELECT * /* ; ' */ FROM B"));
    form.RunScriptClick();
    ASSERT_TRUE(form.activePage()->resultShown());
    EXPECT_EQ(form.activePage()->Query.recordCount(), 3);
    EXPECT_EQ(count(QStringLiteral("A")), 2);

    // Statements run one by one without rollback. The first DELETE takes A from 2 to 1, the
    // failing SELECT throws, and the last DELETE never runs. A failed run shows no result.
    editor().setPlainText(QStringLiteral("DELETE FROM A WHERE ID = 1; SELECT * FROM 无此表; DELETE FROM A"));
    EXPECT_THROW(form.RunScriptClick(), AppError);
    EXPECT_FALSE(form.activePage()->resultShown());
    EXPECT_EQ(count(QStringLiteral("A")), 1) << "the statement before stays done, the one after is not run";

    // A script whose last statement is not a SELECT leaves no result shown.
    editor().setPlainText(QStringLiteral("UPDATE B SET NAME = 'z'"));
    form.RunScriptClick();
    EXPECT_FALSE(form.activePage()->resultShown());

    // The field-name panel's list from the page's result.
    editor().setPlainText(QStringLiteral("SELECT ID, NAME FROM B"));
    form.RunScriptClick();
    // Field names come from the page's last result (ID, NAME of B), each with the prefix, joined
    // by commas.
    form.PrefixEdit->setText(QStringLiteral("A."));
    form.FieldNamesDoubleClick();
    EXPECT_EQ(form.FieldNamesMemo->toPlainText(), QStringLiteral("A.ID,A.NAME"));
}

// Ten lines of the form "line N id ID idx" serve both the go-to and the find checks.
TEST_F(ScriptManagerFormTest, GoToLineFindAndReplace)
{
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("line %1 id ID idx").arg(i);
    editor().setPlainText(lines.join(QLatin1Char('\n')));
    editor().document()->setModified(false);
    // 0, a number past the 10 lines, and non-numeric text are all rejected, leaving the cursor at
    // position 0.
    for (const char* typed : {"0", "11", "abc"}) {
        prompter.answerText(QString::fromLatin1(typed));
        form.GoToLineClick();
        EXPECT_EQ(editor().textCursor().position(), 0) << typed;
    }
    prompter.answerText(QStringLiteral("5"));
    form.GoToLineClick();
    EXPECT_EQ(editor().textCursor().blockNumber(), 4);
    EXPECT_EQ(editor().textCursor().positionInBlock(), 0);
    // Moving the cursor must not mark the page as changed. Panel 0 then shows the line number.
    EXPECT_FALSE(form.activePage()->isModified());
    EXPECT_EQ(form.Panels[0]->text(), QStringLiteral("5"));

    form.FindDialog->FindEdit->setText(QStringLiteral("ID"));
    form.FindDialog->MatchCase->setChecked(true);
    form.FindDialog->WholeWord->setChecked(true);
    form.FindNextClick();
    EXPECT_EQ(editor().textCursor().selectedText(), QStringLiteral("ID"));
    EXPECT_EQ(editor().textCursor().blockNumber(), 4);
    EXPECT_EQ(editor().textCursor().selectionStart() - editor().textCursor().block().position(), 10);

    form.FindDialog->FindEdit->setText(QStringLiteral("nowhere"));
    form.FindNextClick();
    // A failed search beeps once and leaves the selection alone.
    EXPECT_EQ(prompter.prompts(PromptKind::Beep).size(), 1);
    EXPECT_EQ(editor().textCursor().selectedText(), QStringLiteral("ID")) << "no match leaves the selection";

    // Replace all from the top, with a replacement holding the search text: one pass.
    editor().moveCursor(QTextCursor::Start);
    form.FindDialog->FindEdit->setText(QStringLiteral("id"));
    form.FindDialog->ReplaceEdit->setText(QStringLiteral("id_id"));
    form.FindDialog->MatchCase->setChecked(false);
    form.ReplaceAllClick();
    EXPECT_EQ(editor().document()->findBlockByNumber(0).text(), QStringLiteral("line 1 id_id id_id idx"));
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(ScriptManagerFormTest, EditingCommandsOnThePage)
{
    // The full-width Ｔ and the Chinese name check that upper-casing touches ASCII letters only.
    // The trailing spaces and tab check that trimming works on each line.
    editor().setPlainText(QStringLiteral("  Select 名称 \t\nfrom Ｔ  \nlast"));
    form.UpperCaseClick();
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("  SELECT 名称 \t\nFROM Ｔ  \nLAST"));
    form.TrimBothClick();
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("SELECT 名称\nFROM Ｔ\nLAST"));
    editor().moveCursor(QTextCursor::End);
    form.SelectLineClick();
    EXPECT_EQ(editor().textCursor().selectedText(), QStringLiteral("LAST"));
    // Deleting the last line also removes the newline before it; deleting the first line removes
    // the newline after it.
    form.DeleteLineClick();
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("SELECT 名称\nFROM Ｔ"));
    editor().moveCursor(QTextCursor::Start);
    form.DeleteLineClick();
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("FROM Ｔ"));

    // This part runs only where the system fixed font really is fixed-pitch. After Ok on the
    // prompt captioned 字体, the point size is expected to be unchanged.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(fixed).fixedPitch()) {
        editor().setFont(fixed);
        const int size = QFontInfo(editor().font()).pointSize();
        prompter.answer(Answer::Ok);
        form.FontBiggerClick();
        EXPECT_EQ(prompter.prompts().last().caption, QStringLiteral("字体"));
        EXPECT_EQ(QFontInfo(editor().font()).pointSize(), size);
    }
}

} // namespace
