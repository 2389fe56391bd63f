// The locate dialog of the table editor, driven with the keys and the mouse as a clerk does.
#include "CatalogueFixture.h"
#include "dictionary/forms/EditTableForm.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FilterForm.h"
#include "support/ScriptedPrompter.h"
#include "support/Typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace dorvex;
using test::ScriptedPrompter;
using ui::Answer;

namespace {

// The stall table with three stalls, in the table editor.
class LocateDialogTest : public CatalogueFixture
{
protected:
    // Every test starts on stall 1 in 一区: the three rows are inserted, the editor opens NM_001 and
    // is shown and made the active window so the F12 clicks reach its grid, and the table is moved
    // to its first record only after opening.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        openApplicationDatabase();
        // The doubled quote in the SQL stores the owner as O'Brien, so that a search value holding
        // a quote can be tried later.
        modules.UserADOConnection.execute(
            QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, TWXH, YZXM) VALUES ('一区', '1', '001', '张三'), "
                           "('一区', 'A7', 'A007', 'O''Brien'), ('二区', 'B7', 'B007', '李四')"));
        editor = std::make_unique<TEditTableForm>();
        editor->resize(1000, 700);
        editor->OpenTable(QStringLiteral("NM_001"), QString(), true, true);
        editor->show();
        QApplication::setActiveWindow(editor.get());
        modules.UserADOTable.first();
    }

    // Reads a field of the table's current record, which is where a locate leaves the cursor.
    QString current(const QString& field) { return modules.UserADOTable.fieldByName(field)->asString(); }

    // Presses F12 in the grid; the script acts on the dialog while it is open.
    void locate(const std::function<void(TFilterForm&)>& act)
    {
        // The script is queued before the key press because F12 opens the dialog modally, and the
        // click returns only once the dialog has closed; the cast holds only if that modal dialog
        // is a TFilterForm.
        prompter.answerModal([act](QDialog& dialog) { act(static_cast<TFilterForm&>(dialog)); });
        QTest::keyClick(editor->DBGrid1, Qt::Key_F12);
    }

    ScriptedPrompter prompter;
    std::unique_ptr<TEditTableForm> editor;
};

} // namespace

TEST_F(LocateDialogTest, LabelsFitTheirTextBoxesReachNearTheRightEdgeAndTheButtonsSitBelow)
{
    locate([](TFilterForm& dialog) {
        ASSERT_EQ(dialog.boxes().size(), 4);
        // The labels column ends eight M widths past its 10 px margin; with a 9 px M it ends at
        // 82, and every box starts at 87.
        const int labelsRight = 10 + 8 * dialog.fontMetrics().horizontalAdvance(QLatin1Char('M'));
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const QLabel* label = dialog.labels()[k];
            const QRect box = dialog.boxes()[k]->geometry();
            EXPECT_EQ(label->size(), label->sizeHint());
            // Rows are 25 px apart from y 17, so the fourth label sits at (10, 92).
            EXPECT_EQ(label->pos(), QPoint(10, 17 + 25 * k));
            EXPECT_EQ(box.left(), labelsRight + 5);
            // QRect::right is the last pixel inside, so the first pixel past it is compared with
            // 15 px short of the dialog's width.
            EXPECT_EQ(box.right() + 1, dialog.width() - 15);
            EXPECT_GT(box.width(), 150);
        }
        const QRect ok = dialog.OkButton->geometry();
        const QRect cancel = dialog.CancelButton->geometry();
        EXPECT_EQ(dialog.OkButton->text(), QStringLiteral("确定"));
        EXPECT_EQ(dialog.CancelButton->text(), QStringLiteral("取消"));
        EXPECT_GT(ok.top(), dialog.boxes().back()->geometry().bottom());
        EXPECT_LT(ok.right(), cancel.left());
        EXPECT_LE(cancel.bottom(), dialog.height());
        dialog.reject();
    });
}

TEST_F(LocateDialogTest, AStallIsFoundByItsNumberAloneTypedAndConfirmedWithEnter)
{
    locate([](TFilterForm& dialog) {
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(dialog.focusWidget(), dialog.boxes()[0]);
        // Enter in a box moves the focus to the next box instead of accepting.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), dialog.boxes()[1]);
        test::typeText(dialog.focusWidget(), QStringLiteral("B7"));
        // The presses move from the second box to the third and then to the fourth, and the last
        // press, made on the last box, accepts.
        for (int k = 1; k < 4; ++k)
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    // B7 is the only stall with that number, so the cursor lands on it in 二区 although the area box
    // was left empty.
    EXPECT_EQ(current(QStringLiteral("SSGQ")), QStringLiteral("二区"));
    EXPECT_EQ(current(QStringLiteral("TWBH")), QStringLiteral("B7"));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(LocateDialogTest, TheButtonsConfirmOrCancelWithTheMouse)
{
    // 取消 leaves the stall where it was, whatever was typed.
    locate([](TFilterForm& dialog) {
        test::typeText(dialog.boxes()[1], QStringLiteral("B7"));
        QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    });
    // The cursor is still on stall 1, where SetUp put it.
    EXPECT_EQ(current(QStringLiteral("TWBH")), QStringLiteral("1"));

    // 确定 with two boxes filled: both must match.
    locate([](TFilterForm& dialog) {
        test::typeText(dialog.boxes()[0], QStringLiteral("一区"));
        test::typeText(dialog.boxes()[2], QStringLiteral("O'Brien"));
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    });
    EXPECT_EQ(current(QStringLiteral("TWBH")), QStringLiteral("A7"));

    // Nothing typed: nothing asked for, the stall stays and nothing is said.
    locate([](TFilterForm& dialog) { QTest::mouseClick(dialog.OkButton, Qt::LeftButton); });
    // A7 is where the previous search left the cursor.
    EXPECT_EQ(current(QStringLiteral("TWBH")), QStringLiteral("A7"));

    // No stall of 二区 belongs to O'Brien.
    prompter.answerModal([](QDialog& dialog) {
        auto& filter = static_cast<TFilterForm&>(dialog);
        test::typeText(filter.boxes()[0], QStringLiteral("二区"));
        test::typeText(filter.boxes()[2], QStringLiteral("O'Brien"));
        QTest::mouseClick(filter.OkButton, Qt::LeftButton);
    });
    prompter.answer(Answer::Ok);
    QTest::keyClick(editor->DBGrid1, Qt::Key_F12);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("没有找到满足搜索条件的记录，请检查！")});
    EXPECT_EQ(current(QStringLiteral("TWBH")), QStringLiteral("A7"));
}
