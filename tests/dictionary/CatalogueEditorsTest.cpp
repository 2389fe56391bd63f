/*
 * Drives the catalogue's set and item editor dialogs through their real widgets and checks what
 * they write to the system database. SetUp inserts the set ZZ_E and its items with raw statements,
 * reopens the cursors and makes ZZ_E current, so every dialog opens on it. Tests type into the
 * data-aware boxes with synthetic key events and queue the answers to the dialogs' questions in
 * the scripted prompter, which also records each question asked. Results are read back with
 * counting queries and with itemOrder rather than through the cursors. open replaces any earlier
 * dialog, so one test may open editors one after another.
 */
#include "CatalogueFixture.h"
#include "dictionary/forms/FormDD_FLD.h"
#include "dictionary/forms/FormDD_SET.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

using namespace dorvex;
using test::ScriptedPrompter;
using ui::Answer;

namespace {

// The question each editor asks once Enter in its last box has saved the record; answering Ok
// leaves the cursor in Insert state.
const QString AddAnother = QStringLiteral("当前记录已保存，继续增加一条新的记录吗？");
// The question asked when an editor closes while its cursor is still in Edit state; Ok posts and
// Cancel drops the change.
const QString SaveChanges = QStringLiteral("当前记录修改后还没有存盘，要保存吗？");
const QString SetKey = QStringLiteral("数据集标识");
// Field name passed to DD_FLD.locate to make one item current by its identifier.
const QString ItemName = QStringLiteral("数据项标识");

// A set ZZ_E with items A to E numbered 1 to 5, current in the catalogue cursors.
class CatalogueEditorsTest : public CatalogueFixture
{
protected:
    // The rows go in behind the cursors, so reopenCatalogue must run before FindDataSet can make
    // ZZ_E current.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        sys(QStringLiteral("INSERT INTO DD_SET (数据集标识, 数据集名称) VALUES ('ZZ_E', '试验')"));
        // Item i gets number and requested position i and the i-th letter from A, so itemOrder
        // reads "A1 B2 C3 D4 E5".
        for (int i = 1; i <= 5; ++i)
            sys(QStringLiteral("INSERT INTO DD_FLD (数据集标识, 数据项序号, 控件序号, 数据项标识) VALUES "
                               "('ZZ_E', %1, %1, '%2')")
                    .arg(i)
                    .arg(QChar('A' + i - 1)));
        reopenCatalogue();
        ASSERT_TRUE(FindDataSet(QStringLiteral("ZZ_E")));
    }

    // Resetting window deletes the previously opened dialog, so at most one editor is alive;
    // showing and activating the new one lets focus and key events reach it.
    template <typename Form>
    Form& open()
    {
        auto* form = new Form;
        window.reset(form);
        form->show();
        QApplication::setActiveWindow(form);
        return *form;
    }

    // Types over the box's text as the user would, and leaves the focus there.
    static void type(ui::DbEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        // A key event with no key code but with text: the box replaces its selection with the
        // text, which puts the bound cursor into Edit as real typing does.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &key);
    }

    // Button states in the order Add, Delete, Save, Cancel, compared with a literal list.
    static QList<bool> enabled(const CatalogueEditorDialog& form)
    {
        return {form.BtnAdd->isEnabled(), form.BtnDelete->isEnabled(), form.BtnSave->isEnabled(),
                form.BtnCancel->isEnabled()};
    }

    // Reads ZZ_E's items straight from the database in number order, each as identifier then
    // number; trimmed drops the final space, and a set with no items gives an empty string.
    QString itemOrder()
    {
        auto statement = modules.SysADOConnection.prepare(QStringLiteral(
            "SELECT 数据项标识, 数据项序号 FROM DD_FLD WHERE 数据集标识='ZZ_E' ORDER BY 数据项序号"));
        QString order;
        while (statement->step())
            order += statement->text(0) + statement->text(1) + QStringLiteral(" ");
        return order.trimmed();
    }

    // Answers queued with answer() are used in order by the editors' questions; prompts() and
    // messages() hold what was asked.
    ScriptedPrompter prompter;
    std::unique_ptr<QDialog> window;
};

} // namespace

// A fresh set editor shows ZZ_E's name, keeps the class and object name boxes read only, and
// enables all four buttons; typing leaves only Save and Cancel enabled, and Save turns that round.
TEST_F(CatalogueEditorsTest, SetEditorBindsTheCurrentSetAndEnablesButtonsByItsState)
{
    TFormDD_SET& form = open<TFormDD_SET>();

    EXPECT_EQ(form.windowTitle(), QStringLiteral("数据集编辑器"));
    EXPECT_EQ(form.EditName->text(), QStringLiteral("试验"));
    EXPECT_FALSE(form.ComboClass->isEnabled());
    EXPECT_FALSE(form.EditObjectName->isEnabled());
    EXPECT_EQ(form.ComboClass->count(), 2);
    EXPECT_EQ(enabled(form), QList<bool>({true, true, true, true}));

    type(form.EditName, QStringLiteral("改名"));
    EXPECT_EQ(modules.DD_SET.state(), db::DataSet::State::Edit);
    EXPECT_EQ(enabled(form), QList<bool>({false, false, true, true}));

    form.BtnSaveClick();
    EXPECT_EQ(enabled(form), QList<bool>({true, true, false, false}));
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='ZZ_E' AND 数据集名称='改名'")), 1);
    // Saving through the button asks nothing.
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(CatalogueEditorsTest, SetEditorEnterInTheLastBoxSavesAndOffersANewSet)
{
    TFormDD_SET& form = open<TFormDD_SET>();
    // A new identifier typed in small letters: the set's items follow it.
    type(form.EditIdentifier, QStringLiteral("zz_f"));
    // Focus is put in the description box, treated here as the editor's last box, before Enter is
    // pressed.
    form.EditDescription->setFocus();
    // Ok to the add-another question, so the editor goes on to append a new set.
    prompter.answer(Answer::Ok);
    QTest::keyClick(form.EditDescription, Qt::Key_Return);

    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].text, AddAnother);
    EXPECT_EQ(prompter.prompts()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.prompts()[0].buttons, ui::Buttons::OkCancel);
    // All five items are counted under ZZ_F although zz_f was typed, and no ZZ_E row remains.
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='ZZ_F'")), 5);
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='ZZ_E'")), 0);
    // After Ok the set cursor is inserting a new set and focus is back on the first box.
    EXPECT_EQ(modules.DD_SET.state(), db::DataSet::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditIdentifier);

    // Enter elsewhere only moves on.
    QTest::keyClick(form.EditIdentifier, Qt::Key_Return);
    // Enter in the identifier box only moves focus to the name box and asks no second question.
    EXPECT_EQ(QApplication::focusWidget(), form.EditName);
    EXPECT_EQ(prompter.prompts().size(), 1);
}

TEST_F(CatalogueEditorsTest, ClosingAnEditorAsksAboutUnsavedChanges)
{
    struct Case
    {
        const char* name;
        Answer answer;
        QString typed;
        qint64 saved;
    };
    // Ok must post the typed name, so one row carries it; Cancel must drop it, so none does.
    for (const Case& c : {Case{"OK saves", Answer::Ok, QStringLiteral("存"), 1},
                          Case{"Cancel drops", Answer::Cancel, QStringLiteral("未存"), 0}}) {
        SCOPED_TRACE(c.name);
        // Opening again deletes the dialog left by the previous case.
        TFormDD_SET& form = open<TFormDD_SET>();
        type(form.EditName, c.typed);
        prompter.answer(c.answer);
        // close() raises the unsaved-changes question, which takes the queued answer.
        form.close();

        EXPECT_EQ(prompter.messages().last(), SaveChanges);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(modules.DD_SET.state(), db::DataSet::State::Browse);
        // quoted turns the typed text into an SQL literal for the WHERE clause.
        EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集名称=") + db::quoted(c.typed)), c.saved);
        // The closed window no longer follows the cursor.
        modules.DD_SET.edit();
        EXPECT_TRUE(form.BtnAdd->isEnabled());
        modules.DD_SET.cancel();
    }
}

TEST_F(CatalogueEditorsTest, ASaveThatFailsOnClosingShowsWhyAndKeepsTheEditorOpenWithTheTypedValues)
{
    // Shared steps: type into a box, answer Ok to saving and Ok to the error box, close, then
    // check the error was shown as one, the dialog stayed open, the cursor stayed in Edit and the
    // box kept its text.
    const auto failToClose = [this](CatalogueEditorDialog& form, ui::DbEdit* box, const QString& typed,
                                     db::DataSet& edited) {
        type(box, typed);
        // Clearing forgets earlier prompts, so the two counted below are the ones the close
        // raised.
        prompter.clear();
        prompter.answer(Answer::Ok).answer(Answer::Ok); // save the changes; the error box
        form.close();

        ASSERT_EQ(prompter.messages().size(), 2);
        EXPECT_EQ(prompter.messages()[0], SaveChanges);
        EXPECT_EQ(prompter.prompts()[1].messageKind, ui::MessageKind::Error);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(edited.state(), db::DataSet::State::Edit);
        EXPECT_EQ(box->text(), typed);
    };
    {
        SCOPED_TRACE("set editor, an identifier taken");
        TFormDD_SET& form = open<TFormDD_SET>();
        // NM_001 is the key of a seeded set, so renaming ZZ_E to it fails and the five items must
        // stay under ZZ_E.
        failToClose(form, form.EditIdentifier, QStringLiteral("NM_001"), modules.DD_SET);
        EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='ZZ_E'")), 5);
        // Cancel drops the edit and the box shows the stored identifier again.
        form.BtnCancelClick();
        EXPECT_EQ(form.EditIdentifier->text(), QStringLiteral("ZZ_E"));
    }
    {
        SCOPED_TRACE("item editor, a name the database refuses");
        // The trigger aborts any DD_FLD update that sets this name, so the item's post fails
        // inside the database.
        sys(QStringLiteral("CREATE TRIGGER refuse_name BEFORE UPDATE ON DD_FLD WHEN NEW.数据项名称='不许' "
                           "BEGIN SELECT RAISE(ABORT, '不许保存'); END"));
        TFormDD_FLD& form = open<TFormDD_FLD>();
        failToClose(form, form.EditName, QStringLiteral("不许"), modules.DD_FLD);
        // The failed save left every item number as it was.
        EXPECT_EQ(itemOrder(), QStringLiteral("A1 B2 C3 D4 E5"));
        form.BtnCancelClick();
    }
}

TEST_F(CatalogueEditorsTest, SetEditorAsksBeforeDeletingTheSetWithItsItemsNamingThemCancelBeingTheDefault)
{
    TFormDD_SET& form = open<TFormDD_SET>();
    // The first delete is answered Cancel and must remove nothing; the second is answered Ok.
    prompter.answer(Answer::Cancel).answer(Answer::Ok);

    QTest::mouseClick(form.BtnDelete, Qt::LeftButton);
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='ZZ_E'")), 1);
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='ZZ_E'")), 5);

    QTest::mouseClick(form.BtnDelete, Qt::LeftButton);
    ASSERT_EQ(prompter.prompts().size(), 2);
    // The question names the set's identifier and name and its item count, five here.
    EXPECT_EQ(prompter.prompts().front().text,
              QStringLiteral("你确信要删除数据集“ZZ_E 试验”及其全部5个数据项吗？"));
    // A different button set from the OkCancel of the add-another question.
    EXPECT_EQ(prompter.prompts().front().buttons, ui::Buttons::OkCancelDefaultCancel);
    // Ok removes the set row and all five of its items.
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='ZZ_E'")), 0);
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='ZZ_E'")), 0);
}

TEST_F(CatalogueEditorsTest, EscClosesNeitherEditor)
{
    {
        TFormDD_SET& form = open<TFormDD_SET>();
        QTest::keyClick(form.EditName, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
    }
    // Opening the item editor deletes the set editor.
    TFormDD_FLD& form = open<TFormDD_FLD>();
    // Even with an unsaved change typed, Esc neither closes the editor nor asks.
    type(form.EditName, QStringLiteral("改名"));
    QTest::keyClick(form.EditName, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(prompter.prompts().isEmpty()) << "not even the question about unsaved changes";
}
TEST_F(CatalogueEditorsTest, ItemEditorSaveMovesTheItemToTheTypedPosition)
{
    // Item D, number 4, is made current before the editor opens.
    ASSERT_TRUE(modules.DD_FLD.locate(ItemName, {QStringLiteral("D")}));
    TFormDD_FLD& form = open<TFormDD_FLD>();

    EXPECT_EQ(form.windowTitle(), QStringLiteral("数据项编辑器"));
    // Browsing: Add and Delete enabled, Save and Cancel not.
    EXPECT_EQ(enabled(form), QList<bool>({true, true, false, false}));
    EXPECT_FALSE(form.EditSetIdentifier->isEnabled());
    EXPECT_EQ(form.EditSetIdentifier->text(), QStringLiteral("ZZ_E"));
    // The six type words, and the money word offered last.
    EXPECT_EQ(form.ComboType->count(), 7);
    EXPECT_EQ(form.ComboType->itemText(6), QStringLiteral("货币型"));
    // The position box and the control-number box are bound to the same field.
    EXPECT_EQ(form.EditPosition->dataField(), form.EditControlNo->dataField());

    // D typed to position 2: after the save B and C move up to 3 and 4 while A1 and E5 stay.
    type(form.EditPosition, QStringLiteral("2"));
    form.BtnSaveClick();

    EXPECT_EQ(itemOrder(), QStringLiteral("A1 D2 B3 C4 E5"));
    // The editor stays on D, now showing position 2.
    EXPECT_EQ(form.EditIdentifier->text(), QStringLiteral("D"));
    EXPECT_EQ(form.EditPosition->text(), QStringLiteral("2"));
    EXPECT_EQ(enabled(form), QList<bool>({true, true, false, false}));
}

TEST_F(CatalogueEditorsTest, ItemEditorEnterInTheLastBoxSavesAndAddsTheNextItem)
{
    // Item A, number 1, is current.
    modules.DD_FLD.first();
    TFormDD_FLD& form = open<TFormDD_FLD>();
    // Position 9 lies past the last number, 5, so A goes last: B to E close up to 1 to 4 and A
    // becomes 5.
    type(form.EditPosition, QStringLiteral("9"));
    form.EditDescription->setFocus();
    prompter.answer(Answer::Ok);
    QTest::keyClick(form.EditDescription, Qt::Key_Return);

    // Exactly one question was asked, the add-another one.
    EXPECT_EQ(prompter.messages(), QStringList{AddAnother});
    EXPECT_EQ(itemOrder(), QStringLiteral("B1 C2 D3 E4 A5"));
    EXPECT_EQ(modules.DD_FLD.state(), db::DataSet::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form.EditIdentifier);
    // The new item F is numbered 6, after A5.
    type(form.EditIdentifier, QStringLiteral("f"));
    form.BtnSaveClick();
    EXPECT_EQ(itemOrder(), QStringLiteral("B1 C2 D3 E4 A5 F6"));
}

TEST_F(CatalogueEditorsTest, ItemEditorDeleteLeavesAGapUntilTheNextMove)
{
    ASSERT_TRUE(modules.DD_FLD.locate(ItemName, {QStringLiteral("C")}));
    TFormDD_FLD& form = open<TFormDD_FLD>();
    // Deleting an item asks nothing and renumbers nothing: D and E keep 4 and 5, leaving a gap at
    // 3.
    form.BtnDeleteClick();

    EXPECT_TRUE(prompter.prompts().isEmpty());
    EXPECT_EQ(itemOrder(), QStringLiteral("A1 B2 D4 E5"));
}

TEST_F(CatalogueEditorsTest, ItemEditorDeleteIsDisabledWhileTheSetHasNoItems)
{
    // The set's last item deleted: nothing is left to delete.
    sys(QStringLiteral("DELETE FROM DD_FLD WHERE 数据集标识='ZZ_E' AND 数据项序号>1"));
    // Only A is left after the raw delete; reopening lets the cursors see that.
    reopenCatalogue();
    ASSERT_TRUE(FindDataSet(QStringLiteral("ZZ_E")));
    {
        TFormDD_FLD& form = open<TFormDD_FLD>();
        // With one item Delete is enabled; once it is deleted the set is empty and Delete turns
        // off.
        EXPECT_TRUE(form.BtnDelete->isEnabled());
        QTest::mouseClick(form.BtnDelete, Qt::LeftButton);
        EXPECT_EQ(itemOrder(), QString());
        EXPECT_FALSE(form.BtnDelete->isEnabled());
    }
    // A set opened without items.
    sys(QStringLiteral("INSERT INTO DD_SET (数据集标识, 数据集名称) VALUES ('ZZ_N', '空')"));
    reopenCatalogue();
    ASSERT_TRUE(FindDataSet(QStringLiteral("ZZ_N")));
    TFormDD_FLD& form = open<TFormDD_FLD>();
    // A set with no items from the start: only Add is enabled.
    EXPECT_EQ(enabled(form), QList<bool>({true, false, false, false}));
}
