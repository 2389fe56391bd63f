/*
 * Tests the stall draw at three levels. They cover the pure drawStalls and list-moving helpers,
 * reading applicants and stall keys from the database and saving a draw result, and the
 * TStallDrawForm window built on them. A stall key is area$number. A result line joins the key,
 * identity number, name and industry with two spaces, and keysOfLines gets the keys back. A save
 * takes the lines, the area's applicants and an OfferedStalls snapshot from readOfferedStalls, and
 * a change by another clerk after that snapshot makes the save refuse.
 */
#include "OtherClerk.h"
#include "app/DesktopDataFolder.h"
#include "support/PdfText.h"

#include "app/Database.h"
#include "dictionary/Catalogue.h"
#include "market/StallDraw.h"
#include "market/StallDrawLists.h"
#include "market/StallDrawSave.h"
#include "market/forms/StallDrawForm.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "platform/print/PrintJob.h"
#include "platform/ui/DbGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace dorvex;
using namespace dorvex::market;

namespace {

// The apostrophe makes every statement built with this area's name depend on quoting; as row 1 of
// NM_007 it is the area the window opens on.
const QString Quoted = QStringLiteral("O'区"); // an area whose name needs quoting
const QString Other = QStringLiteral("二区");

// The seed's empty market with two areas, single and double stalls in both, and applicants.
class StallDrawTest : public DesktopDataFolder
{
protected:
    // WorkDate is fixed at 2024-01-31, so lease dates, the status line and the printout are
    // predictable; the two areas are inserted as XH 1 and 2.
    void SetUp() override
    {
        DesktopDataFolder::SetUp();
        OpenCatalogueTables();
        openApplicationDatabase();
        SysParam.WorkDate = QDate(2024, 1, 31);
        app(QStringLiteral("INSERT INTO NM_007 (XH, GQMC) VALUES (1, ?), (2, ?)"), {Quoted, Other});
    }

    void addStall(const QString& area, const QString& number, const QString& type = QStringLiteral("单摊"),
                  const QString& rent = QStringLiteral("1234.5678"))
    {
        app(QStringLiteral(
                "INSERT INTO NM_001 (SSGQ, TWBH, TWXH, TWLX, TWMJ, YZJG) VALUES (?, ?, ?, ?, 9.5, ?)"),
            {area, number, QStringLiteral("X") + number, type, rent.toDouble()});
    }

    // taking goes into SFXH, and a null QVariant stores null. The other columns are fixed, with
    // LXDZ 路 followed by the name. table selects NM_014 or NM_015, which the tests below read with
    // DrawMode::Double.
    void addApplicant(const QString& area, const QString& id, const QString& name,
                      const QVariant& taking = QStringLiteral("是"),
                      const QString& table = QStringLiteral("NM_014"))
    {
        app(QStringLiteral("INSERT INTO %1 (SSGQ, SFZH, XM, XB, NL, SFXH, HYXH, CSHY, LXDH, LXDZ) "
                           "VALUES (?, ?, ?, '男', 40, ?, 3, '水产', '13900000000', ?)")
                .arg(table),
            {area, id, name, taking, QStringLiteral("路") + name});
    }

    // Reads applicants as the window does: openDrawApplicants fills a cursor for the mode and
    // area, and drawApplicantsOf turns it into the list.
    QList<DrawApplicant> applicantsOf(const QString& area, DrawMode mode = DrawMode::Single)
    {
        db::QueryCursor query;
        openDrawApplicants(query, modules.UserADOConnection, mode, area);
        return drawApplicantsOf(query);
    }

    // Seventeen columns in a fixed order that tests index by position: 0 to 7 the owner, 8 to 11
    // start, term, end and user type, 12 total rent, 13 to 16 the stall's own columns. The list is
    // empty when no such stall exists.
    QVariantList stallRow(const QString& area, const QString& number)
    {
        auto row = modules.UserADOConnection.prepare(QStringLiteral(
            "SELECT SFZH, YZXM, XB, NL, LXDZ, LXDH, CSHY, HYXH, KSRQ, ZYQX, JSRQ, YHLX, ZZJ, TWLX, "
            "TWMJ, YZJG, TWXH FROM NM_001 WHERE SSGQ=? AND TWBH=?"));
        row->bind(1, area);
        row->bind(2, number);
        QVariantList values;
        if (row->step())
            for (int column = 0; column < row->columnCount(); ++column)
                values.append(row->value(column));
        return values;
    }

    // Index 1 is YZXM, so a free stall gives an empty string.
    QString owner(const QString& area, const QString& number)
    {
        return stallRow(area, number).value(1).toString();
    }

    // Who holds the result's stalls now, as a window reads them when it offers them.
    OfferedStalls offeredNow(const QStringList& lines);
};

// The key is the text before the first two-space separator: "O'区$1  1  人1  水产" gives "O'区$1".
QStringList keysOfLines(const QStringList& lines)
{
    QStringList keys;
    for (const QString& line : lines)
        keys.append(line.section(QStringLiteral("  "), 0, 0));
    return keys;
}

OfferedStalls StallDrawTest::offeredNow(const QStringList& lines)
{
    return readOfferedStalls(modules.UserADOConnection, keysOfLines(lines));
}

// Applicants ID0, ID1 and so on, named 人0, 人1 and so on, all in 蔬菜, so result line i belongs to
// person i.
QList<DrawApplicant> people(int count)
{
    QList<DrawApplicant> list;
    for (int i = 0; i < count; ++i) {
        DrawApplicant applicant;
        applicant.idNumber = QStringLiteral("ID%1").arg(i);
        applicant.name = QStringLiteral("人%1").arg(i);
        applicant.industry = QStringLiteral("蔬菜");
        list.append(applicant);
    }
    return list;
}

} // namespace

TEST(StallDraw, EachApplicantGetsADistinctStallAndTheDrawnOnesGoBackToTheAvailableListInDrawingOrder)
{
    const struct
    {
        int applicants;
        int stalls;
        bool refused;
    } cases[] = {{3, 3, false}, {2, 5, false}, {3, 2, true}, {0, 0, false}, {0, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.applicants << " applicants, " << c.stalls << " stalls");
        // Z$9 starts in the available list, so drawn keys must be appended after an existing
        // entry.
        DrawLists lists{{QStringLiteral("Z$9")}, {}};
        for (int i = 0; i < c.stalls; ++i)
            lists.selected.append(drawStallKey(QStringLiteral("区"), QString::number(i)));
        const DrawLists before = lists;
        // Too few stalls throws TooFewStallsMessage and leaves both lists exactly as before.
        if (c.refused) {
            try {
                drawStalls(people(c.applicants), lists, 7);
                ADD_FAILURE() << "drew with too few stalls";
            } catch (const AppError& error) {
                EXPECT_EQ(error.message(), TooFewStallsMessage);
            }
            EXPECT_EQ(lists.available, before.available);
            EXPECT_EQ(lists.selected, before.selected);
            continue;
        }
        const QStringList lines = drawStalls(people(c.applicants), lists, 7);
        ASSERT_EQ(lines.size(), c.applicants);
        QStringList keys;
        for (int i = 0; i < c.applicants; ++i) {
            // Four parts per line: the drawn key, then the applicant's id, name and industry, in
            // applicant order.
            const QStringList parts = lines[i].split(QStringLiteral("  "));
            ASSERT_EQ(parts.size(), 4) << lines[i].toStdString();
            EXPECT_EQ(parts.mid(1), (QStringList{QStringLiteral("ID%1").arg(i), QStringLiteral("人%1").arg(i),
                                                 QStringLiteral("蔬菜")}));
            keys.append(parts[0]);
        }
        // Drawn keys join the available list in drawing order; the undrawn ones stay selected, and
        // the two together are exactly the offered keys.
        EXPECT_EQ(lists.available, QStringList{QStringLiteral("Z$9")} + keys);
        EXPECT_EQ(lists.selected.size(), c.stalls - c.applicants);
        QStringList all = lists.selected + keys;
        all.sort();
        QStringList offered = before.selected;
        offered.sort();
        EXPECT_EQ(all, offered);
    }
}

TEST(StallDraw, ALineBreakInAnApplicantsValuesKeepsHisResultAndRecordOnOneLine)
{
    QList<DrawApplicant> applicants = people(3);
    applicants[0].name = QStringLiteral("张\r\n三");
    applicants[1].idNumber = QStringLiteral("ID\n1");
    applicants[2].industry = QStringLiteral("水\r产\u2028鲜");
    // The record is made from the selected list before the draw empties it.
    DrawLists lists{{}, {QStringLiteral("A$1"), QStringLiteral("A$2"), QStringLiteral("A$3")}};
    const DrawRecord record = makeDrawRecord(1, QDate(2024, 1, 31), QStringLiteral("A"), DrawMode::Single,
                                             applicants, lists.selected);
    const QStringList lines = drawStalls(applicants, lists, 1);
    const QString printed = lines.join(QLatin1Char('\n'));
    EXPECT_EQ(printed.split(QLatin1Char('\n')).size(), 3) << printed.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("  ID0  张 三  "))) << lines[0].toStdString();
    // Neither the record lines nor the result lines may hold \r, \n or U+2028.
    for (const QString& line : drawRecordLines(record) + lines)
        for (const QChar breaker : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028)})
            EXPECT_FALSE(line.contains(breaker)) << line.toStdString();
}

TEST(StallDraw, TheSameSeedGivesTheSameLinesAndThePickIsUniform)
{
    DrawLists offered{{}, {}};
    for (int i = 0; i < 50; ++i)
        offered.selected.append(QStringLiteral("区$%1").arg(i));
    DrawLists first = offered, again = offered, other = offered;
    // The same seed on equal lists gives the same lines and the same leftover list; the next seed
    // gives different lines.
    const QStringList lines = drawStalls(people(30), first, 20240131);
    EXPECT_EQ(drawStalls(people(30), again, 20240131), lines);
    EXPECT_EQ(again.selected, first.selected);
    EXPECT_NE(drawStalls(people(30), other, 20240132), lines);
    // Pinned: a seed draws the same on every computer and after every change of the program.
    EXPECT_EQ(keysOfLines(lines).mid(0, 5),
              QStringLiteral("区$40,区$30,区$13,区$47,区$8").split(QLatin1Char(',')));

    // One applicant, four stalls, many seeds: each stall about a quarter of the time.
    constexpr int Draws = 8000;
    QHash<QString, int> won;
    // Over 8000 seeds each of the four stalls should win about 2000 times; a tolerance of 150
    // allows 1850 to 2150.
    for (quint32 seed = 1; seed <= Draws; ++seed) {
        DrawLists four{{},
                       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}};
        ++won[drawStalls(people(1), four, seed).first().section(QStringLiteral("  "), 0, 0)];
    }
    // All four stalls must win at least once.
    ASSERT_EQ(won.size(), 4);
    for (auto count = won.cbegin(); count != won.cend(); ++count)
        EXPECT_NEAR(count.value(), Draws / 4, 150) << count.key().toStdString();
}

TEST(StallDrawLists, ArrowsMoveTheHighlightedEntriesLastFirstAndTellWhichToHighlightNext)
{
    const QStringList abcde{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                            QStringLiteral("d"), QStringLiteral("e")};
    // Each case gives highlighted indexes in a..e, the expected lists afterwards, and the index to
    // highlight next in the source, -1 when none.
    const struct
    {
        QList<int> highlighted;
        QStringList from, to;
        int next;
    } cases[] = {
        {{1, 3}, {"a", "c", "e"}, {"x", "d", "b"}, 1},
        {{3, 1}, {"a", "c", "e"}, {"x", "d", "b"}, 1}, // the order of highlighting does not matter
        {{4}, {"a", "b", "c", "d"}, {"x", "e"}, 3},    // the last one: the new last is highlighted
        {{0, 1, 2, 3, 4}, {}, {"x", "e", "d", "c", "b", "a"}, -1},
        {{}, abcde, {"x"}, -1},
    };
    for (const auto& c : cases) {
        QStringList from = abcde, to{QStringLiteral("x")};
        // Entries go to the end of the target, highest index first, so highlighting 1 and 3
        // appends d then b. The next index is 1 after moving 1 and 3, and 3, the new last, after
        // moving the last of five.
        EXPECT_EQ(moveDrawEntries(from, to, c.highlighted), c.next);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
    QStringList from = abcde, to{QStringLiteral("x")};
    // Moving all appends every entry in its own order and empties the source.
    moveAllDrawEntries(from, to);
    EXPECT_TRUE(from.isEmpty());
    EXPECT_EQ(to, QStringList{QStringLiteral("x")} + abcde);
}

TEST_F(StallDrawTest, ApplicantsTakePartOnlyWithExactlyYesAndDrawInIdentityNumberOrder)
{
    // O'Brien is inserted first but has SFZH 3, so the order by identity number is still checked.
    addApplicant(Quoted, QStringLiteral("3"), QStringLiteral("O'Brien"));
    addApplicant(Quoted, QStringLiteral("1"), QStringLiteral("甲"));
    addApplicant(Quoted, QStringLiteral("2"), QStringLiteral("乙"));
    // Only SFXH exactly 是 takes part: a trailing space, 否 and null are left out, as are the other
    // area and the NM_015 applicant.
    addApplicant(Quoted, QStringLiteral("4"), QStringLiteral("丙"), QStringLiteral("是 "));
    addApplicant(Quoted, QStringLiteral("5"), QStringLiteral("丁"), QStringLiteral("否"));
    addApplicant(Quoted, QStringLiteral("6"), QStringLiteral("戊"), QVariant());
    addApplicant(Other, QStringLiteral("0"), QStringLiteral("别区"));
    addApplicant(Quoted, QStringLiteral("0"), QStringLiteral("双摊的"), QStringLiteral("是"),
                 QStringLiteral("NM_015"));

    QStringList names;
    for (const DrawApplicant& applicant : applicantsOf(Quoted))
        names.append(applicant.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("O'Brien")}));
    // Double mode reads the area's NM_015 applicants only.
    ASSERT_EQ(applicantsOf(Quoted, DrawMode::Double).size(), 1);
    EXPECT_EQ(applicantsOf(Quoted, DrawMode::Double).first().name, QStringLiteral("双摊的"));

    // Single mode lists the area's 单摊 stalls, 1 before 2 whatever the insert order, and double
    // mode its 双摊 stall. 门面 and the other area's stall appear in neither.
    addStall(Quoted, QStringLiteral("2"));
    addStall(Quoted, QStringLiteral("1"));
    addStall(Quoted, QStringLiteral("3-4"), QStringLiteral("双摊"));
    addStall(Quoted, QStringLiteral("5"), QStringLiteral("门面"));
    addStall(Other, QStringLiteral("1"));
    EXPECT_EQ(readDrawStallKeys(modules.UserADOConnection, DrawMode::Single, Quoted),
              (QStringList{QStringLiteral("O'区$1"), QStringLiteral("O'区$2")}));
    EXPECT_EQ(readDrawStallKeys(modules.UserADOConnection, DrawMode::Double, Quoted),
              QStringList{QStringLiteral("O'区$3-4")});
}

TEST_F(StallDrawTest, SavingWritesAOneMonthShortLeaseFromTheWorkingDateAndLeavesTheStallsOwnColumns)
{
    addStall(Quoted, QStringLiteral("1"));
    addStall(Quoted, QStringLiteral("2"), QStringLiteral("单摊"), QStringLiteral("800"));
    addApplicant(Quoted, QStringLiteral("110"), QStringLiteral("O'Brien"));
    addApplicant(Quoted, QStringLiteral("120"), QStringLiteral("甲"));
    addApplicant(Quoted, QStringLiteral("130"), QStringLiteral("乙"));
    // The first key has a space before 1 and still reaches stall 1, the second names a stall that
    // does not exist, and the third is stall 2.
    const QStringList lines{QStringLiteral("O'区$ 1  110  O'Brien  水产"),
                            QStringLiteral("O'区$gone  120  甲  水产"),
                            QStringLiteral("O'区$2  130  乙  水产")};

    // Two lines are written; the missing stall's line is passed over.
    EXPECT_EQ(saveDrawResult(modules.UserADOConnection, lines, applicantsOf(Quoted), offeredNow(lines),
                             QDate(2024, 1, 31)),
              2);

    const QVariantList first = stallRow(Quoted, QStringLiteral("1"));
    ASSERT_EQ(first.size(), 17);
    // Owner columns are copied from the line's applicant row.
    EXPECT_EQ(first.mid(0, 8), (QVariantList{QStringLiteral("110"), QStringLiteral("O'Brien"),
                                             QStringLiteral("男"), 40, QStringLiteral("路O'Brien"),
                                             QStringLiteral("13900000000"), QStringLiteral("水产"), 3}));
    // A one-month lease from the working date 2024-01-31 ends on 2024-02-29 and is 短期.
    EXPECT_EQ(first.mid(8, 4), (QVariantList{QStringLiteral("2024-01-31"), 1, QStringLiteral("2024-02-29"),
                                             QStringLiteral("短期")}));
    // The monthly rent, to the ten-thousandth; the stall's own columns as they were.
    EXPECT_EQ(first[12].toString(), QStringLiteral("1234.5678"));
    EXPECT_EQ(first.mid(13), (QVariantList{QStringLiteral("单摊"), 9.5, 1234.5678, QStringLiteral("X1")}));
    // The missing stall's line is passed over with its applicant: the third line is the third one's.
    EXPECT_EQ(owner(Quoted, QStringLiteral("2")), QStringLiteral("乙"));
    // Stall 2's total rent is one month at its own 800.
    EXPECT_EQ(stallRow(Quoted, QStringLiteral("2"))[12].toInt(), 800);

    // Again, offered as they are now, writes the same again.
    EXPECT_EQ(saveDrawResult(modules.UserADOConnection, lines, applicantsOf(Quoted), offeredNow(lines),
                             QDate(2024, 1, 31)),
              2);
    EXPECT_EQ(owner(Quoted, QStringLiteral("1")), QStringLiteral("O'Brien"));
}

TEST_F(StallDrawTest, AFailingLineUndoesTheWholeSaveAndIsNamed)
{
    for (const char* number : {"1", "2", "3"})
        addStall(Quoted, QString::fromLatin1(number));
    for (const char* id : {"1", "2", "3"})
        addApplicant(Quoted, QString::fromLatin1(id), QStringLiteral("人") + QString::fromLatin1(id));
    // The trigger aborts any update of stall 2, so the second line fails after the first has been
    // written.
    app(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON NM_001 WHEN NEW.TWBH = '2' "
                       "BEGIN SELECT RAISE(ABORT, '摊位2被锁定'); END"));
    const QStringList lines{QStringLiteral("O'区$1  1  人1  水产"), QStringLiteral("O'区$2  2  人2  水产"),
                            QStringLiteral("O'区$3  3  人3  水产")};
    try {
        saveDrawResult(modules.UserADOConnection, lines, applicantsOf(Quoted), offeredNow(lines),
                       QDate(2024, 1, 31));
        ADD_FAILURE() << "saved past a refused line";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("第2行（O'区$2")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("摊位2被锁定"))) << error.message().toStdString();
    }
    // No stall keeps an owner, so the first line's write was undone with the rest.
    for (const char* number : {"1", "2", "3"})
        EXPECT_EQ(owner(Quoted, QString::fromLatin1(number)), QString()) << number;

    // More lines than applicants: refused before anything is written.
    app(QStringLiteral("DROP TRIGGER refuse"));
    // Three lines for two applicants throws AppError, and stall 1 still has no owner.
    EXPECT_THROW(saveDrawResult(modules.UserADOConnection, lines, applicantsOf(Quoted).mid(0, 2),
                                offeredNow(lines), QDate(2024, 1, 31)),
                 AppError);
    EXPECT_EQ(owner(Quoted, QStringLiteral("1")), QString());
}

TEST_F(StallDrawTest, ASaveRefusesEveryLineWhenAnotherClerkRegisteredOrClearedADrawnStall)
{
    for (const char* number : {"1", "2", "3"})
        addStall(Quoted, QString::fromLatin1(number));
    for (const char* id : {"1", "2", "3"})
        addApplicant(Quoted, QString::fromLatin1(id), QStringLiteral("人") + QString::fromLatin1(id));
    const QStringList lines{QStringLiteral("O'区$1  1  人1  水产"), QStringLiteral("O'区$2  2  人2  水产"),
                            QStringLiteral("O'区$3  3  人3  水产")};
    // OtherClerk runs statements on the same data folder, outside the fixture's connection.
    OtherClerk other(dataFolder.path());
    const struct
    {
        const char* change;      // by the other clerk, after the stalls were offered
        const char16_t* changed; // the stalls named; none: the save goes through
    } cases[] = {
        {"UPDATE NM_001 SET YZXM='张三', SFZH='9' WHERE TWBH='1'", u"O'区 1"},
        {"UPDATE NM_001 SET YZXM=NULL, SFZH=NULL WHERE TWBH='3'", u"O'区 3"},
        {"UPDATE NM_001 SET YZXM='张三', SFZH='9' WHERE TWBH IN ('1', '3')", u"O'区 1，O'区 3"},
        {"UPDATE NM_001 SET SFZH='8' WHERE TWBH='1'", nullptr},   // still free: a leftover number
        {"UPDATE NM_001 SET LXDH='139' WHERE TWBH='3'", nullptr}, // the same owner's telephone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Every case starts the same: stalls 1 and 2 free, stall 3 held by 老王, and the snapshot
        // taken before the other clerk's change.
        app(QStringLiteral("UPDATE NM_001 SET YZXM=NULL, SFZH=NULL WHERE TWBH IN ('1', '2')"));
        app(QStringLiteral("UPDATE NM_001 SET YZXM='老王', SFZH='7' WHERE TWBH='3'"));
        const OfferedStalls offered = offeredNow(lines);
        other.run(QString::fromLatin1(c.change));
        const QStringList before{owner(Quoted, "1"), owner(Quoted, "2"), owner(Quoted, "3")};
        if (!c.changed) {
            // With no stall named, all three lines are written.
            EXPECT_EQ(saveDrawResult(modules.UserADOConnection, lines, applicantsOf(Quoted), offered,
                                     QDate(2024, 1, 31)),
                      3);
            continue;
        }
        try {
            saveDrawResult(modules.UserADOConnection, lines, applicantsOf(Quoted), offered,
                           QDate(2024, 1, 31));
            ADD_FAILURE() << "saved over another clerk's change";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(),
                      drawnStallsChangedMessage(QString::fromUtf16(c.changed).split(QStringLiteral("，"))));
        }
        // A refused save leaves all three owners as they were.
        EXPECT_EQ((QStringList{owner(Quoted, "1"), owner(Quoted, "2"), owner(Quoted, "3")}), before);
    }

    // The window takes the holders when it lists the stalls, and shows the refusal.
    app(QStringLiteral("UPDATE NM_001 SET YZXM=NULL, SFZH=NULL"));
    TStallDrawForm form(DrawMode::Single);
    form.BtnAddAll->click();
    form.Draw(7);
    other.run(QStringLiteral("UPDATE NM_001 SET YZXM='张三' WHERE TWBH='2'"));
    prompter.answer(ui::Answer::Ok);
    form.BtnSave->click();
    EXPECT_EQ(prompter.messages(), QStringList{drawnStallsChangedMessage({QStringLiteral("O'区 2")})});
    EXPECT_EQ(owner(Quoted, "1"), QString());
}

TEST_F(StallDrawTest, TheWindowKeepsTheSelectedStallsAcrossAreasAndSavesWithTheChosenAreasApplicants)
{
    for (const char* number : {"1", "2", "3"})
        addStall(Quoted, QString::fromLatin1(number));
    addStall(Other, QStringLiteral("9"));
    addApplicant(Quoted, QStringLiteral("1"), QStringLiteral("甲"));
    addApplicant(Other, QStringLiteral("7"), QStringLiteral("乙"));
    addApplicant(Other, QStringLiteral("8"), QStringLiteral("丙"));

    // The window opens on the first area; the available list and the applicants follow AreaBox.
    TStallDrawForm form(DrawMode::Single);
    EXPECT_EQ(form.AreaBox->count(), 2);
    EXPECT_EQ(form.AreaBox->currentText(), Quoted);
    EXPECT_EQ(form.availableEntries(),
              (QStringList{QStringLiteral("O'区$1"), QStringLiteral("O'区$2"), QStringLiteral("O'区$3")}));
    EXPECT_EQ(form.applicants().recordCount(), 1);
    // The grid shows the eight columns under their captions; SFXH and HYXH are hidden.
    QStringList captions;
    // Captions come from the grid's model, so a hidden column would not appear among them.
    for (int column = 0; column < form.ApplicantGrid->model()->columnCount(); ++column)
        captions.append(form.ApplicantGrid->model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(captions, QStringLiteral("所属管区,身份证号,姓名,性别,年龄,从事行业,联系电话,联系地址")
                            .split(QLatin1Char(',')));
    EXPECT_FALSE(form.BtnRemove->isEnabled());
    EXPECT_FALSE(form.BtnRemoveAll->isEnabled());

    // Highlighting rows 0 and 2 and pressing Add moves 3 then 1, leaves row 0 current, and enables
    // Remove.
    form.AvailableList->item(0)->setSelected(true);
    form.AvailableList->item(2)->setSelected(true);
    form.BtnAdd->click();
    EXPECT_EQ(form.selectedEntries(), (QStringList{QStringLiteral("O'区$3"), QStringLiteral("O'区$1")}));
    EXPECT_EQ(form.AvailableList->currentRow(), 0);
    EXPECT_TRUE(form.BtnRemove->isEnabled());

    // Switching to 二区 refreshes the available list and the applicants but keeps the selected list.
    form.AreaBox->setCurrentIndex(1);
    EXPECT_EQ(form.availableEntries(), QStringList{QStringLiteral("二区$9")});
    EXPECT_EQ(form.selectedEntries(), (QStringList{QStringLiteral("O'区$3"), QStringLiteral("O'区$1")}));
    EXPECT_EQ(form.applicants().recordCount(), 2);

    // The other area's applicants draw the stalls kept in the selected list.
    form.Draw(42);
    const QStringList lines = form.resultLines();
    ASSERT_EQ(lines.size(), 2);
    // After the draw the selected list is empty, Remove is disabled, and the drawn keys follow
    // 二区$9 in the available list.
    EXPECT_TRUE(form.selectedEntries().isEmpty());
    EXPECT_FALSE(form.BtnRemove->isEnabled());
    EXPECT_EQ(form.availableEntries(), QStringList{QStringLiteral("二区$9")} + keysOfLines(lines));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("  7  乙  水产")));
    // The status line shows the seed, the working date as 2024.01.31, the area, the applicants as
    // id and name joined by ，, and the offered keys.
    const QString status = form.StatusBar->currentMessage();
    for (const QString& part : {QStringLiteral("42"), QStringLiteral("2024.01.31"), QStringLiteral("二区"),
                                QStringLiteral("7 乙，8 丙"), QStringLiteral("O'区$3，O'区$1")})
        EXPECT_TRUE(status.contains(part)) << status.toStdString();

    // The same seed on the same lists gives the same lines, as the record says it would.
    form.BtnAddAll->click();
    // lastDraw keeps the offered keys and the seed, so drawing again from them must give the same
    // lines.
    DrawLists lists{QStringList{QStringLiteral("二区$9")}, form.lastDraw()->offered};
    EXPECT_EQ(drawStalls(applicantsOf(Other), lists, form.lastDraw()->seed), lines);

    // Ok is answered in advance; the save reports DrawSavedMessage under the caption 提示.
    prompter.answer(ui::Answer::Ok);
    form.BtnSave->click();
    EXPECT_EQ(prompter.messages(), QStringList{DrawSavedMessage});
    EXPECT_EQ(prompter.prompts().front().caption, QStringLiteral("提示"));
    // The area is the text before $, and the number is the text between $ and the first two-space
    // separator.
    EXPECT_EQ(owner(lines[0].section(QLatin1Char('$'), 0, 0),
                    lines[0].section(QLatin1Char('$'), 1).section(QStringLiteral("  "), 0, 0)),
              QStringLiteral("乙"));
}

TEST_F(StallDrawTest, KeysPressTheButtonsTabLeavesTheApplicantsAndEscAsksBeforeLosingWork)
{
    for (const char* number : {"1", "2"})
        addStall(Quoted, QString::fromLatin1(number));
    addApplicant(Quoted, QStringLiteral("1"), QStringLiteral("甲"));
    TStallDrawForm form(DrawMode::Single);
    // Shown and made active so that key clicks reach the focused widgets.
    form.show();
    QApplication::setActiveWindow(&form);

    // Enter on a focused button presses it.
    form.BtnAddAll->setFocus();
    // Return on the focused BtnAddAll moves both stalls to the selected list.
    QTest::keyClick(form.BtnAddAll, Qt::Key_Return);
    EXPECT_EQ(form.selectedEntries().size(), 2);
    // Tab leaves the applicant grid.
    form.ApplicantGrid->setFocus();
    QTest::keyClick(form.ApplicantGrid, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), form.ApplicantGrid);

    // Esc with stalls chosen asks; No (its default) keeps the window and the lists.
    prompter.answer(ui::Answer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().back().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.selectedEntries().size(), 2);

    // After a draw Esc offers to save it; Cancel keeps the result, No leaves it unsaved.
    form.BtnDraw->setFocus();
    QTest::keyClick(form.BtnDraw, Qt::Key_Return);
    // One applicant draws one line.
    ASSERT_EQ(form.resultLines().size(), 1);
    prompter.answer(ui::Answer::Cancel);
    QTest::keyClick(form.BtnDraw, Qt::Key_Escape);
    EXPECT_EQ(prompter.prompts().back().buttons, ui::Buttons::YesNoCancel);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.resultLines().size(), 1);
    prompter.answer(ui::Answer::No);
    QTest::keyClick(form.BtnDraw, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Neither stall has an owner: No closed the window without saving.
    EXPECT_EQ(owner(Quoted, QStringLiteral("1")) + owner(Quoted, QStringLiteral("2")), QString());
}

TEST_F(StallDrawTest, TooFewStallsInTheWindowIsTheErrorAndNothingMoves)
{
    // One stall for two applicants.
    addStall(Quoted, QStringLiteral("1"));
    addApplicant(Quoted, QStringLiteral("1"), QStringLiteral("甲"));
    addApplicant(Quoted, QStringLiteral("2"), QStringLiteral("乙"));
    TStallDrawForm form(DrawMode::Single);
    form.BtnAddAll->click();
    // Draw throws, the selected list is unchanged, there are no result lines, and lastDraw stays
    // empty.
    EXPECT_THROW(form.Draw(1), AppError);
    EXPECT_EQ(form.selectedEntries(), QStringList{QStringLiteral("O'区$1")});
    EXPECT_TRUE(form.resultLines().isEmpty());
    EXPECT_FALSE(form.lastDraw());
}

TEST_F(StallDrawTest, WithoutAreasTheListsStayEmptyAndADrawHasNobody)
{
    // With NM_007 empty the area box is empty, so the inserted stall is listed nowhere and Add is
    // disabled.
    app(QStringLiteral("DELETE FROM NM_007"));
    addStall(Quoted, QStringLiteral("1"));
    TStallDrawForm form(DrawMode::Double);
    EXPECT_EQ(form.AreaBox->count(), 0);
    EXPECT_TRUE(form.availableEntries().isEmpty());
    EXPECT_FALSE(form.BtnAdd->isEnabled());
    // A draw with no applicants and no stalls gives no lines and does not throw.
    form.Draw(5);
    EXPECT_TRUE(form.resultLines().isEmpty());
}

TEST_F(StallDrawTest, ThePrintoutCarriesTheRecordAndTheLines)
{
    for (const char* number : {"1", "2"})
        addStall(Quoted, QString::fromLatin1(number));
    addApplicant(Quoted, QStringLiteral("110"), QStringLiteral("O'Brien"));
    TStallDrawForm form(DrawMode::Single);
    form.BtnAddAll->click();
    form.Draw(987654321);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("draw.pdf"));
    // With a printer installed the job would go to it, so the test is skipped.
    if (print::PrintJob::printerInstalled())
        GTEST_SKIP() << "a printer is installed: the printout would go to it";
    // The prompter gives the PDF path for saving, and Ok is answered in advance.
    prompter.answerSaveFile(pdf).answer(ui::Answer::Ok);
    form.BtnPrint->click();
    // Words as pdftotext sets them apart, blanks of any kind between them.
    const QString text = test::pdfText(pdf).simplified();
    // The printout must carry the title, the seed, the working date, the applicant and the first
    // result line with its blanks collapsed.
    for (const QString& part : {DrawResultTitle, QStringLiteral("987654321"), QStringLiteral("2024.01.31"),
                                QStringLiteral("110 O'Brien"), form.resultLines().first().simplified()})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
}
