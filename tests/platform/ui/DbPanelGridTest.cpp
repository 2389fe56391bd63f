/*
 * Tests DbPanelGrid, which repeats one panel layout for each record in view. StallLines builds
 * three panels, each holding DbEdit controls for TWBH and YZXM bound to the data source the
 * builder callback is given. The tests check which records the panels show, that only the current
 * record's panel is editable, that entering another panel makes its record current and that
 * leaving it posts the edit, and that the panels scroll to keep the current record, including a
 * newly inserted one, in view.
 */
#include "platform/ui/DbPanelGrid.h"
#include "StallTable.h"
#include "platform/ui/DbEdit.h"
#include "support/Typing.h"

#include <QHBoxLayout>
#include <QTest>

using namespace dorvex;
using State = db::DataSet::State;

namespace {

struct StallLines : StallTable
{
    QWidget window;
    // 3 is the number of panels. The callback fills each panel, naming each control after its
    // field so control() can find it by object name.
    ui::DbPanelGrid* grid = new ui::DbPanelGrid(
        &source, 3,
        [](QWidget* panel, db::DataSource* lines) {
            auto* layout = new QHBoxLayout(panel);
            for (const char* name : {"TWBH", "YZXM"}) {
                auto* edit = new ui::DbEdit(panel);
                edit->setObjectName(QLatin1String(name));
                edit->setDataSource(lines);
                edit->setDataField(QLatin1String(name));
                layout->addWidget(edit);
            }
        },
        &window);

    StallLines()
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(grid);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    ui::DbEdit* control(int panel, const char* field) const
    {
        return grid->panel(panel)->findChild<ui::DbEdit*>(QLatin1String(field));
    }
    QStringList shown(const char* field) const
    {
        QStringList texts;
        for (int panel = 0; panel < grid->panelCount(); ++panel)
            texts << control(panel, field)->text();
        return texts;
    }
};

} // namespace

TEST(DbPanelGrid, ShowsSeveralRecordsWithOnlyTheCurrentOneEditable)
{
    StallLines l;
    // The three panels show the first three records in order.
    EXPECT_EQ(l.shown("TWBH"), (QStringList{"A1", "A2", "B1"}));
    EXPECT_EQ(l.grid->currentPanel(), 0);
    EXPECT_FALSE(l.control(0, "YZXM")->isReadOnly());
    EXPECT_TRUE(l.control(1, "YZXM")->isReadOnly());
}

TEST(DbPanelGrid, EnteringAnotherPanelMakesItsRecordCurrentAndEditsIt)
{
    StallLines l;
    l.control(2, "YZXM")->setFocus();
    // Focusing a control in panel 2 makes record 3, B1, current.
    EXPECT_EQ(l.stalls.recNo(), 3);
    EXPECT_EQ(l.grid->currentPanel(), 2);
    ASSERT_FALSE(l.control(2, "YZXM")->isReadOnly());

    l.control(2, "YZXM")->selectAll();
    test::typeText(l.control(2, "YZXM"), QStringLiteral("赵六"));
    // Focusing panel 0 posts the typed owner to B1 and moves to record 1.
    l.control(0, "TWBH")->setFocus();

    EXPECT_EQ(l.stalls.recNo(), 1) << "leaving posted the edit and moved to the first record";
    EXPECT_EQ(l.stored(QStringLiteral("YZXM"), QStringLiteral("B1")), QStringLiteral("赵六"));
    EXPECT_EQ(l.shown("YZXM"), (QStringList{QStringLiteral("张三"), "O'Brien", QStringLiteral("赵六")}));
}

TEST(DbPanelGrid, ScrollsToKeepTheCurrentRecordInView)
{
    StallLines l;
    l.stalls.last();
    // With five records and three panels, showing the last one puts record index 2 at the top, so
    // B1, B2 and C1 are shown.
    EXPECT_EQ(l.grid->topRow(), 2);
    EXPECT_EQ(l.shown("TWBH"), (QStringList{"B1", "B2", "C1"}));
    EXPECT_EQ(l.grid->currentPanel(), 2);

    l.stalls.insert();
    // The insert goes before the current C1 and takes panel 2, whose controls are editable.
    EXPECT_EQ(l.shown("TWBH"), (QStringList{"B1", "B2", ""})) << "the new record goes before C1";
    EXPECT_EQ(l.grid->currentPanel(), 2);
    EXPECT_FALSE(l.control(2, "TWBH")->isReadOnly());

    l.stalls.cancel();
    EXPECT_EQ(l.shown("TWBH"), (QStringList{"B1", "B2", "C1"}));
}
