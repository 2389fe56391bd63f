/*
 * Checks TFilterForm, a dialog of labelled line edits used to look records up. addBox appends a
 * label, buddied to a new box, with an optional tooltip. Enter moves from box to box and accepts
 * the dialog in the last box, while Esc in any box rejects it. Every showing clears the boxes and
 * puts focus in the first one. locateCriteria pairs field names with box texts by position and
 * keeps only the boxes that are not blank, trimmed.
 */
#include "platform/ui/FilterForm.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace dorvex;

namespace {

struct LocateDialog
{
    TFilterForm form;
    // The second argument becomes the box's tooltip. stall and owner are added without one.
    QLineEdit* area = form.addBox(QStringLiteral("管区"), QStringLiteral("管区编码"));
    QLineEdit* stall = form.addBox(QStringLiteral("摊位号"));
    QLineEdit* owner = form.addBox(QStringLiteral("业主"));

    void open()
    {
        // Resetting the result before each showing means result() reflects only this showing, not
        // an earlier accept.
        form.setResult(QDialog::Rejected);
        form.show();
        QApplication::setActiveWindow(&form);
    }
};

} // namespace

TEST(FilterForm, LabelsAndBoxesAreKeptInTheOrderAdded)
{
    LocateDialog d;
    ASSERT_EQ(d.form.labels().size(), 3);
    EXPECT_EQ(d.form.boxes(), (QList<QLineEdit*>{d.area, d.stall, d.owner}));
    EXPECT_EQ(d.form.labels()[1]->text(), QStringLiteral("摊位号"));
    EXPECT_EQ(d.form.labels()[1]->buddy(), d.stall);
    EXPECT_EQ(d.area->toolTip(), QStringLiteral("管区编码"));
    // The form sets this title itself. No title is passed in.
    EXPECT_EQ(d.form.windowTitle(), QStringLiteral("数据库定位"));
}

TEST(FilterForm, EnterMovesOnAndConfirmsInTheLastBox)
{
    LocateDialog d;
    d.open();
    EXPECT_EQ(d.form.focusWidget(), d.area);

    QTest::keyClicks(d.area, QStringLiteral("A"));
    QTest::keyClick(d.area, Qt::Key_Return);
    EXPECT_EQ(d.form.focusWidget(), d.stall);
    EXPECT_TRUE(d.form.isVisible());

    QTest::keyClicks(d.stall, QStringLiteral("12"));
    QTest::keyClick(d.stall, Qt::Key_Return);
    EXPECT_EQ(d.form.focusWidget(), d.owner);
    EXPECT_TRUE(d.form.isVisible());

    QTest::keyClicks(d.owner, QStringLiteral("O'Brien"));
    QTest::keyClick(d.owner, Qt::Key_Return);
    // Enter in the last box hides the form with Accepted, and texts() returns the boxes' text in
    // the order the boxes were added.
    EXPECT_FALSE(d.form.isVisible());
    EXPECT_EQ(d.form.result(), QDialog::Accepted);
    EXPECT_EQ(d.form.texts(), (QStringList{"A", "12", "O'Brien"}));
}

TEST(FilterForm, EscInAnyBoxCancels)
{
    LocateDialog d;
    // Esc closes the form, so each box needs its own open().
    for (QLineEdit* box : d.form.boxes()) {
        d.open();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(d.form.isVisible());
        EXPECT_EQ(d.form.result(), QDialog::Rejected);
    }
}

TEST(FilterForm, EveryShowingStartsWithEmptyBoxesAndTheFocusInTheFirst)
{
    LocateDialog d;
    d.open();
    QTest::keyClicks(d.area, QStringLiteral("A"));
    QTest::keyClick(d.area, Qt::Key_Return);
    QTest::keyClicks(d.stall, QStringLiteral("12"));
    // Leaves the form with text typed and not confirmed. The next open() must clear it all.
    QTest::keyClick(d.stall, Qt::Key_Escape);

    d.open();
    EXPECT_EQ(d.form.texts(), (QStringList{"", "", ""}));
    EXPECT_EQ(d.form.focusWidget(), d.area);
}

TEST(FilterForm, ABoxAddedLaterBecomesTheLastOne)
{
    LocateDialog d;
    // After this box is added, owner is no longer last: Enter in owner moves to industry, and only
    // Enter in industry accepts.
    QLineEdit* industry = d.form.addBox(QStringLiteral("行业"));
    d.open();
    d.owner->setFocus();
    QTest::keyClick(d.owner, Qt::Key_Return);
    EXPECT_TRUE(d.form.isVisible());
    EXPECT_EQ(d.form.focusWidget(), industry);
    QTest::keyClick(industry, Qt::Key_Return);
    EXPECT_EQ(d.form.result(), QDialog::Accepted);
}

TEST(FilterForm, OnlyFilledBoxesAreLookedForTrimmed)
{
    // Field names are matched to texts by index. For example, {" 一区 ", "", "O'Brien"} gives fields
    // {SSGQ, YZXM} with trimmed values, and an all-blank row gives no criteria.
    const QStringList fields{"SSGQ", "TWBH", "YZXM"};
    const struct
    {
        QStringList texts;
        QStringList fields;
        QVariantList values;
    } cases[] = {
        {{"", "A7", ""}, {"TWBH"}, {"A7"}},
        {{" 一区 ", "", "O'Brien"}, {"SSGQ", "YZXM"}, {QStringLiteral("一区"), "O'Brien"}},
        {{"  ", "", ""}, {}, {}},
        {{"一区", "1", "张三"}, fields, {QStringLiteral("一区"), "1", QStringLiteral("张三")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.join(u'|').toStdString());
        const LocateCriteria criteria = locateCriteria(fields, c.texts);
        EXPECT_EQ(criteria.fields, c.fields);
        EXPECT_EQ(criteria.values, c.values);
    }
}
