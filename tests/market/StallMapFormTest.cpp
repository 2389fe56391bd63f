/*
 * Tests of the market form, which lists a market's areas and lays an opened area out as a grid of
 * stalls with colours, expiry pictures, hints and counts. Each test seeds stalls, builds the form,
 * opens areas by double-click, click, key or direct call, and then checks the map view, the status
 * panels, the shared query and what the prompter recorded. Bill windows are watched through a
 * callback installed with SetStallBillWindow that records each call. Errors are checked either by
 * catching AppError directly or, for events that arrive through Qt, by the messages the prompter
 * ends up showing.
 */
#include "StallMapFixture.h"

#include "market/IndustryChart.h"
#include "market/StallMapArea.h"
#include "market/forms/ColorLegendForm.h"
#include "market/forms/FieldBox.h"
#include "market/forms/OwnerForm.h"
#include "market/forms/StallMapView.h"
#include "platform/error/AppError.h"
#include "reports/forms/ChartForm.h"
#include "support/UncaughtEvents.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <functional>

using namespace dorvex;
using namespace dorvex::market;
using dorvex::test::Answer;

namespace {

// Runs an action that must fail with the message.
template <typename Action>
void expectError(Action action, const QString& message)
{
    // Only AppError is caught here; any other exception escapes and fails the test on its own.
    try {
        action();
        // A normal return is a non-fatal failure, so the rest of the test still runs.
        ADD_FAILURE() << "no error, expected " << message.toStdString();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), message);
    }
}

// Adds one fixed seed of stalls in both areas and a recorder for the bills window.
class StallMapTest : public StallMapFixture
{
protected:
    // Area 一区: 23 stalls numbered 1 to 23, of which 1 to 4 are let; the quoted area: 4 stalls, 1 free.
    void addAreas()
    {
        // Stall 1 has six days left, stall 2 seven, stall 3 no end date, and stall 4 the default
        // hundred with industry 40, which lies beyond the sixteen seeded industries.
        addStall(Plain, QStringLiteral("1"), QStringLiteral("张三"), 1, 6);
        addStall(Plain, QStringLiteral("2"), QStringLiteral("李四"), 15, 7);
        addStall(Plain, QStringLiteral("3"), QStringLiteral("王五"), 16, std::nullopt);
        addStall(Plain, QStringLiteral("4"), QStringLiteral("赵六"), 40);
        // The owner text is not empty, so the fixture stores it as let, but the form must still
        // count it as free.
        addStall(Plain, QStringLiteral("5"), QStringLiteral("   "), 2); // blanks only: free
        for (int number = 6; number <= 23; ++number)
            addStall(Plain, QString::number(number));
        for (const char* number : {"A1", "A2", "A3"})
            addStall(Quoted, QString::fromLatin1(number), QStringLiteral("欧'布赖恩"), 2);
        addStall(Quoted, QStringLiteral("A4"));
    }

    // One bills-window call, with the mode that was current when it was made.
    struct BillCall
    {
        ManageModeType mode;
        QString area;
        QString number;
    };
    QList<BillCall> billCalls;
    // Until this runs the window is unset, because the fixture's teardown resets it to an empty
    // function.
    void watchBillWindow()
    {
        SetStallBillWindow([this](ManageModeType mode, const QString& area, const QString& number) {
            billCalls.append({mode, area, number});
        });
    }
};

} // namespace

TEST_F(StallMapTest, AnAreaOpensAsAGridWithColoursMarksHintsAndCounts)
{
    addAreas();
    TMarketForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("市场管理"));
    ASSERT_EQ(form.AreaList->count(), 2);
    EXPECT_EQ(form.AreaList->item(0)->text(), Plain); // in XH order
    EXPECT_EQ(form.AreaList->item(1)->text(), Quoted);
    EXPECT_TRUE(form.currentArea().isEmpty());

    openArea(form, Plain);
    EXPECT_EQ(form.currentArea(), Plain);
    const TStallMapView& map = *form.StallMap;
    ASSERT_EQ(map.laidOutCount(), 23);
    // Later key moves show that Down goes from index 2 to 12, so the grid is ten stalls wide and
    // index 10 starts the second row.
    EXPECT_EQ(map.stallRect(10), QRect(10, 55, 64, 45));
    // Stalls come in TWXH order from stallSortKey, so "11" sits at index 10; plain text order
    // would put "10" right after "1".
    EXPECT_EQ(map.stalls()[10].number, QStringLiteral("11")); // in TWXH order: 2 before 10
    // Faces follow the industry: industry 1 is red, 15 has its own colour, and 16 and the unseeded
    // 40 share one.
    EXPECT_EQ(map.faceOf(0), QColor(255, 0, 0));
    EXPECT_EQ(map.faceOf(1), QColor(68, 62, 60));
    EXPECT_EQ(map.faceOf(2), QColor(216, 169, 207));
    EXPECT_EQ(map.faceOf(3), QColor(216, 169, 207));
    // A free stall has no face at all, not merely a default colour.
    EXPECT_FALSE(map.faceOf(5));
    // Six days left, seven days left, no end date, a hundred days left.
    EXPECT_TRUE(map.showsPicture(0));
    EXPECT_FALSE(map.showsPicture(1));
    EXPECT_TRUE(map.showsPicture(2));
    EXPECT_FALSE(map.showsPicture(3));
    EXPECT_EQ(map.stalls()[0].hint,
              QStringLiteral("张三，行业1，") + today.addDays(6).toString(QStringLiteral("yyyy.MM.dd")));
    // With no end date the hint keeps the trailing separator and ends there.
    EXPECT_EQ(map.stalls()[2].hint, QStringLiteral("王五，行业16，"));
    EXPECT_TRUE(map.stalls()[4].free);
    EXPECT_FALSE(map.stalls()[4].hint.isEmpty()); // blanks are a name for the hint
    EXPECT_TRUE(map.stalls()[5].hint.isEmpty());

    // Stalls 1 to 4 are let and 5 counts as free, so 23 stalls, 19 free, and 4/23 ≈ 17.4% shows as
    // 17%.
    EXPECT_EQ(form.Panels[0]->text(), QStringLiteral(" 该区共：23 个摊位"));
    EXPECT_EQ(form.Panels[1]->text(), QStringLiteral("空摊位数：19 个"));
    EXPECT_EQ(form.Panels[2]->text(), QStringLiteral("摊位出租率：17%"));
    EXPECT_TRUE(form.Panels[3]->text().isEmpty());
    // The area's rows are the shared query's.
    EXPECT_EQ(modules.UserADOQuery.sql(), stallAreaSql(Plain));

    openArea(form, Quoted);
    EXPECT_EQ(form.StallMap->laidOutCount(), 4);
    EXPECT_EQ(form.Panels[0]->text(), QStringLiteral(" 该区共：4 个摊位"));
    EXPECT_EQ(form.Panels[1]->text(), QStringLiteral("空摊位数：1 个"));
    // Three of four stalls let gives 75%.
    EXPECT_EQ(form.Panels[2]->text(), QStringLiteral("摊位出租率：75%"));

    // Colouring by the days left instead: a stall within the week, one without end date.
    form.setColouredByExpiry(true);
    // Reopened under the expiry colouring: six days left is within the week, no end date falls in
    // the ended band, a hundred days is later.
    openArea(form, Plain);
    EXPECT_TRUE(form.MenuByExpiry->isChecked());
    EXPECT_EQ(form.StallMap->faceOf(0), leaseBandFace(LeaseBand::WithinWeek));
    EXPECT_EQ(form.StallMap->faceOf(2), leaseBandFace(LeaseBand::Ended));
    EXPECT_EQ(form.StallMap->faceOf(3), leaseBandFace(LeaseBand::Later));
    EXPECT_FALSE(form.StallMap->faceOf(5));
}

TEST_F(StallMapTest, WithoutAChosenAreaNothingChangesAndAnEmptyAreaShowsNoRate)
{
    addAreas();
    // A third area with no stalls, used below for the zero counts.
    app(QStringLiteral("INSERT INTO NM_007 (XH, GQMC) VALUES (3, '三区')"));
    TMarketForm form;
    // With nothing selected the double-click throws, and no area becomes current.
    expectError([&] { form.AreaListDblClick(); }, NoAreaChosenMessage);
    EXPECT_TRUE(form.currentArea().isEmpty());

    openArea(form, Quoted);
    // Clearing the selection after an area is open must keep that area and its layout.
    form.AreaList->setCurrentItem(nullptr);
    expectError([&] { form.AreaListDblClick(); }, NoAreaChosenMessage);
    EXPECT_EQ(form.currentArea(), Quoted);
    EXPECT_EQ(form.StallMap->laidOutCount(), 4);

    openArea(form, QStringLiteral("三区"));
    EXPECT_EQ(form.StallMap->laidOutCount(), 0);
    EXPECT_EQ(form.Panels[0]->text(), QStringLiteral(" 该区共：0 个摊位"));
    EXPECT_EQ(form.Panels[1]->text(), QStringLiteral("空摊位数：0 个"));
    // No rate for no stalls, rather than the previous area's.
    EXPECT_TRUE(form.Panels[2]->text().isEmpty());
}

TEST_F(StallMapTest, EnterAndASingleClickOpenTheHighlightedAreaAndADoubleClickStillDoes)
{
    addAreas();
    TMarketForm form;
    // Key, focus and mouse events need the form shown and active.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Tab into the list highlights its first area; the first Enter opens it.
    form.AreaList->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.AreaList, Qt::Key_Return);
    EXPECT_EQ(form.currentArea(), Plain);
    // Opening an area moves the focus to the map.
    EXPECT_EQ(QApplication::focusWidget(), form.StallMap);

    const auto click = [&form](int row, bool twice) {
        const QPoint at = form.AreaList->visualItemRect(form.AreaList->item(row)).center();
        QTest::mouseClick(form.AreaList->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(form.AreaList->viewport(), Qt::LeftButton, {}, at);
    };
    // One click is enough to open an area; the next step adds a double-click after a click to show
    // that both together still land on the same area.
    click(1, false);
    EXPECT_EQ(form.currentArea(), Quoted);
    EXPECT_EQ(form.StallMap->laidOutCount(), 4);
    click(0, true);
    EXPECT_EQ(form.currentArea(), Plain);
    EXPECT_EQ(form.StallMap->laidOutCount(), 23);
    // None of these gestures may raise a prompt.
    EXPECT_TRUE(prompter.prompts().isEmpty());

    // F10 opens the menu bar at its first entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(form.MainMenu->activeAction(), form.MenuColor);
}

TEST_F(StallMapTest, AnAreaTableMissingFromTheCatalogueOpensAnEmptyWindowAfterSayingSo)
{
    // The catalogue entry for the area table is removed and DD_SET reopened so the form reads the
    // changed catalogue.
    modules.SysADOConnection.execute(QStringLiteral("DELETE FROM DD_SET WHERE 数据集标识='NM_007'"));
    modules.DD_SET.close();
    modules.DD_SET.open();
    // The form shows one message, answered Ok, and still constructs with an empty list.
    prompter.answer(Answer::Ok);
    TMarketForm form;
    EXPECT_EQ(form.AreaList->count(), 0);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().front(), QStringLiteral("数据字典中没有标识为“NM_007”的表！"));
}

TEST_F(StallMapTest, LocateOpensTheStallWithThatNumberOnlyInAnOpenArea)
{
    addAreas();
    TMarketForm form;
    // With no area open, locating returns before asking for a number.
    form.MenuLocateClick(); // no area yet: not even asked
    EXPECT_TRUE(prompter.prompts().isEmpty());

    openArea(form, Plain);
    // "A1" exists only in the quoted area, so it is rejected for the open plain area.
    prompter.answerText(QStringLiteral("A1")); // a number of the other area
    expectError([&] { form.MenuLocateClick(); }, StallNotInAreaMessage);
    const test::Prompt asked = prompter.prompts().front();
    EXPECT_EQ(asked.caption, QStringLiteral("定位摊位"));

    // A cancelled prompt gives no error and nothing is opened.
    prompter.answerText(std::nullopt);
    form.MenuLocateClick();

    QString shownNumber;
    prompter.answerText(QStringLiteral("12"));
    // The owner form is modal; the callback reads it while it is open.
    prompter.answerModal([&](QDialog& dialog) {
        auto& owner = dynamic_cast<TOwnerForm&>(dialog);
        shownNumber = owner.TWBH_Box->text();
    });
    form.MenuLocateClick();
    EXPECT_EQ(shownNumber, QStringLiteral("12"));
    // Number "12" is index 11 in TWXH order.
    EXPECT_EQ(form.StallMap->currentStall(), 11);
    // Reopened after the owner form, in the same place.
    EXPECT_EQ(form.StallMap->laidOutCount(), 23);
    EXPECT_EQ(form.StallMap->currentStall(), 11);
}

TEST_F(StallMapTest, ReceiptsAndInvoicesOpenOnlyForStallsWithAnOwner)
{
    addAreas();
    TMarketForm form;
    openArea(form, Quoted);
    // The mode is read at click time, not when the area was opened.
    ManageMode = ManageModeType::Receipts;
    // Index 0 is A1, which is let, but no window is set, so nothing happens and nothing is thrown.
    form.StallClick(0); // nobody has set the bills window yet: nothing happens
    watchBillWindow();
    // Index 3 is A4, which is free, so the window is not called.
    form.StallClick(3); // free
    EXPECT_TRUE(billCalls.isEmpty());
    form.StallClick(1);
    ManageMode = ManageModeType::Invoices;
    // Opening by number goes the same way as a click, under the mode then current.
    form.OpenStall(QStringLiteral("A3"));
    ASSERT_EQ(billCalls.size(), 2);
    EXPECT_EQ(billCalls[0].mode, ManageModeType::Receipts);
    EXPECT_EQ(billCalls[0].area, Quoted);
    EXPECT_EQ(billCalls[0].number, QStringLiteral("A2"));
    EXPECT_EQ(billCalls[1].mode, ManageModeType::Invoices);
    EXPECT_EQ(billCalls[1].number, QStringLiteral("A3"));
    // The shared query stands on the stall for the bills windows to read.
    EXPECT_EQ(modules.UserADOQuery.fieldByName(QStringLiteral("TWBH"))->asString(), QStringLiteral("A3"));
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(StallMapTest, ClicksAndKeysOpenTheStallUnderThem)
{
    addAreas();
    TMarketForm form;
    form.show();
    openArea(form, Plain);
    ManageMode = ManageModeType::Receipts;
    watchBillWindow();
    TStallMapView* map = form.StallMap;
    QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, map->stallRect(3).center());
    // Between two rows: no stall.
    QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, QPoint(20, 52));
    map->setFocus();
    map->setCurrentStall(0);
    // From index 0: three Rights to 3, Left to 2, Return opens "3", Down to 12, Return on the free
    // stall 13 makes no call.
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return, Qt::Key_Down,
                    Qt::Key_Return}) // the last on a free stall
        QTest::keyClick(map, Qt::Key(key));
    EXPECT_EQ(map->currentStall(), 12);
    ASSERT_EQ(billCalls.size(), 2);
    // The first call comes from the click on index 3.
    EXPECT_EQ(billCalls[0].number, QStringLiteral("4"));
    EXPECT_EQ(billCalls[1].number, QStringLiteral("3"));
}

TEST_F(StallMapTest, ErrorsOfClicksAndKeysAreShownWithoutPassingThroughQt)
{
    addAreas();
    TMarketForm form;
    form.show();
    TStallMapView* map = form.StallMap;
    struct Case
    {
        const char* name;
        std::function<void()> act;
        QString message;
    };
    // Cases run in order on one form: the second opens the quoted area, and after A2's deletion
    // the area is reopened, which the third case relies on.
    const Case cases[] = {
        {"Enter on the area list with no area chosen",
         [&] {
             form.AreaList->setCurrentItem(nullptr);
             test::keyUncaught(form.AreaList, Qt::Key_Return);
         },
         NoAreaChosenMessage},
        {"a click on a stall deleted meanwhile",
         [&] {
             openArea(form, Quoted); // A1 A2 A3 A4
             app(QStringLiteral("DELETE FROM NM_001 WHERE TWBH='A2'"));
             test::clickUncaught(map->viewport(), map->stallRect(1).center());
         },
         stallGoneMessage(QStringLiteral("A2"))},
        {"Enter on a stall deleted meanwhile",
         [&] {
             app(QStringLiteral("DELETE FROM NM_001 WHERE TWBH='A3'"));
             // After the reopen the layout is A1 A3 A4, so index 1 is A3, deleted just before.
             map->setCurrentStall(1); // A1 A3 A4
             test::keyUncaught(map, Qt::Key_Return);
         },
         stallGoneMessage(QStringLiteral("A3"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty record and one Ok answer ready for its message.
        prompter.clear();
        prompter.answer(Answer::Ok);
        c.act();
        EXPECT_EQ(prompter.messages(), QStringList{c.message});
    }
}

TEST_F(StallMapTest, AStallDeletedMeanwhileIsReportedAndTheAreaReopened)
{
    addAreas();
    TMarketForm form;
    openArea(form, Quoted);
    app(QStringLiteral("DELETE FROM NM_001 WHERE TWBH='A2'"));
    // The error is thrown after the area is reopened without the deleted stall.
    expectError([&] { form.OpenStall(QStringLiteral("A2")); }, stallGoneMessage(QStringLiteral("A2")));
    EXPECT_EQ(form.StallMap->laidOutCount(), 3);
    EXPECT_EQ(form.Panels[0]->text(), QStringLiteral(" 该区共：3 个摊位"));
}

TEST_F(StallMapTest, AnUnreadablePictureStopsTheLayoutAtTheFirstMarkedStallAndNamesTheFile)
{
    addAreas();
    TMarketForm form;
    openArea(form, Quoted);
    // The picture file is removed only after the quoted area, which needs no picture, has been
    // opened.
    ASSERT_TRUE(QFile::remove(program.path() + QStringLiteral("Message.BMP")));
    expectError([&] { openArea(form, Plain); },
                unreadablePictureMessage(program.path() + QStringLiteral("Message.BMP")));
    // Layout stops at index 0, the first stall to be marked, before its picture is set.
    EXPECT_EQ(form.StallMap->laidOutCount(), 1);
    EXPECT_FALSE(form.StallMap->showsPicture(0));
    // The total is already the plain area's 23, while the free count and rate are still the quoted
    // area's 1 and 75%.
    EXPECT_EQ(form.Panels[0]->text(), QStringLiteral(" 该区共：23 个摊位"));
    EXPECT_EQ(form.Panels[1]->text(), QStringLiteral("空摊位数：1 个"));
    EXPECT_EQ(form.Panels[2]->text(), QStringLiteral("摊位出租率：75%"));
    // An area without marked stalls needs no picture.
    openArea(form, Quoted);
    EXPECT_EQ(form.StallMap->laidOutCount(), 4);
}

TEST_F(StallMapTest, TheChartCountsTheAreasIndustriesAndTheAreaRowsComeBackAfterIt)
{
    addAreas();
    // A stall cleared elsewhere with empty texts rather than nulls is free for the chart too.
    app(QStringLiteral("UPDATE NM_001 SET CSHY='' WHERE TWBH='A1'"));
    TMarketForm form;
    openArea(form, Quoted);
    // The cursor is set so the test can check it survives the chart.
    form.StallMap->setCurrentStall(2);
    QString title;
    QList<std::pair<QString, int>> slices;
    prompter.answerModal([&](QDialog& dialog) {
        auto& chart = dynamic_cast<TChartForm&>(dialog);
        title = chart.TitleEdit->text();
        // While the chart is open, the shared query holds its rows, with the label in column 0 and
        // the count in column 1.
        db::QueryCursor& rows = modules.UserADOQuery;
        for (int row = 0; row < rows.recordCount(); ++row)
            slices.append({rows.valueAt(row, 0).toString(), rows.valueAt(row, 1).toInt()});
    });
    form.MenuChartClick();
    EXPECT_EQ(title, QStringLiteral("欧'市场 行业分布比例图"));
    // A1 with its empty industry and the free A4 make two free stalls; A2 and A3 make two of
    // industry 2.
    const QList<std::pair<QString, int>> expected{{QStringLiteral("空摊位"), 2}, {industry(2), 2}};
    EXPECT_EQ(slices, expected);
    // After the chart closes, the shared query is back on the area's rows, with the cursor
    // unchanged.
    EXPECT_EQ(modules.UserADOQuery.sql(), stallAreaSql(Quoted));
    EXPECT_EQ(modules.UserADOQuery.recordCount(), 4);
    EXPECT_EQ(form.StallMap->currentStall(), 2);
}

TEST_F(StallMapTest, TheLegendNamesTheFirstFourteenIndustriesInTheirColours)
{
    // No stalls are needed; the legend is built from the industries the fixture seeds.
    TMarketForm form;
    QStringList texts;
    QList<StallFace> faces;
    QString caption;
    const auto readLegend = [&](QDialog& dialog) {
        auto& legend = dynamic_cast<TColorLegendForm&>(dialog);
        caption = legend.windowTitle();
        texts.clear();
        faces.clear();
        for (int row = 0; row < legend.Texts.size(); ++row) {
            texts.append(legend.Texts[row]->text());
            faces.append(legend.Swatches[row]->face());
        }
    };
    prompter.answerModal(readLegend);
    form.MenuColorClick();
    EXPECT_EQ(caption, QStringLiteral("行业颜色对比窗口"));
    // Seventeen rows: the free entry first, then industries 1 to 16, where 15 and 16 show as
    // unknown because only the first fourteen are named.
    ASSERT_EQ(texts.size(), 17);
    EXPECT_EQ(texts[0], QStringLiteral("空摊位"));
    EXPECT_EQ(texts[14], industry(14));
    EXPECT_EQ(texts[15], QStringLiteral("未知行业"));
    EXPECT_EQ(texts[16], QStringLiteral("未知行业"));
    // Row 1 is industry 1 and carries the same red as its stalls on the map.
    EXPECT_EQ(faces[1], QColor(255, 0, 0));

    form.setColouredByExpiry(true);
    prompter.answerModal(readLegend);
    form.MenuColorClick();
    EXPECT_EQ(caption, QStringLiteral("到期颜色对比窗口"));
    // The expiry legend has five rows.
    EXPECT_EQ(texts.size(), 5);
}

TEST_F(StallMapTest, TheDesktopEntriesSetTheModeAndOpenTheMap)
{
    const DesktopCommands commands = MakeDesktopCommands();
    const struct
    {
        const char16_t* caption;
        ManageModeType mode;
    } entries[] = {{u"摊位管理", ManageModeType::Stalls},
                   {u"收据管理", ManageModeType::Receipts},
                   {u"发票管理", ManageModeType::Invoices}};
    for (const auto& entry : entries) {
        const QString caption = QString::fromUtf16(entry.caption);
        ASSERT_TRUE(commands.windows.contains(caption)) << caption.toStdString();
        // The mode is reset before each entry, so each command has to set it itself.
        ManageMode = ManageModeType::None;
        ManageModeType seen = ManageModeType::None;
        prompter.answerModal([&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("MarketForm"));
            // The mode is read while the form is open, and the form must be named MarketForm.
            seen = ManageMode;
        });
        commands.windows.value(caption)();
        EXPECT_EQ(seen, entry.mode) << caption.toStdString();
    }
}
