/*
 * Tests TCalendarForm, a date dialog whose year spin box, month combo box and today check box
 * follow the calendar's date. It also tests SelectDate, which shows that dialog modally and writes
 * the chosen date back only when confirmed. Every test but the last builds the form with a fixed
 * Today, so the today box does not depend on the clock. chooseMonth and clickYearArrow drive the
 * boxes the way a user would.
 */
#include "platform/ui/CalendarForm.h"
#include "support/ScriptedPrompter.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::test;

namespace {

const QDate Today(2005, 3, 1);

// Emits activated by hand because setCurrentIndex alone does not, while a user's pick does, and
// the form is expected to react to the pick.
void chooseMonth(TCalendarForm& form, int month)
{
    form.MonthComboBox->setCurrentIndex(month - 1);
    emit form.MonthComboBox->activated(month - 1);
}

void clickYearArrow(TCalendarForm& form, int steps)
{
    // stepBy is what a click on the spin box arrows does.
    form.YearEdit->stepBy(steps);
}

} // namespace

TEST(CalendarForm, YearMonthAndTodayBoxFollowTheCalendar)
{
    // The second argument is the day the form treats as today.
    TCalendarForm form(nullptr, Today);
    EXPECT_EQ(form.date(), Today);
    EXPECT_TRUE(form.TodayCheckBox->isChecked());

    form.setDate(QDate(2004, 11, 20));
    EXPECT_EQ(form.YearEdit->value(), 2004);
    EXPECT_EQ(form.MonthComboBox->currentText(), QStringLiteral("11"));
    // The box is ticked only while the shown date equals today.
    EXPECT_FALSE(form.TodayCheckBox->isChecked());

    form.setDate(Today);
    EXPECT_TRUE(form.TodayCheckBox->isChecked());
}

TEST(CalendarForm, TickingTodayJumpsToTodayAndCannotBeClearedWhileTodayIsShown)
{
    TCalendarForm form(nullptr, Today);
    form.show();

    QTest::mouseClick(form.TodayCheckBox, Qt::LeftButton);
    EXPECT_TRUE(form.TodayCheckBox->isChecked())
        << "clearing the box leaves today shown, so it is ticked again";
    EXPECT_EQ(form.date(), Today);

    form.setDate(QDate(2005, 3, 15));
    EXPECT_FALSE(form.TodayCheckBox->isChecked());
    // From another day, ticking the box moves the calendar to today.
    QTest::mouseClick(form.TodayCheckBox, Qt::LeftButton);
    EXPECT_EQ(form.date(), Today);
    EXPECT_TRUE(form.TodayCheckBox->isChecked());
}

TEST(CalendarForm, MonthAndYearChangesKeepTheDayOrClipItToTheMonthsLastDay)
{
    // The day is kept where the new month has it and clipped to the month's last day otherwise: a
    // 31st moved to April becomes the 30th, and a leap day stepped one year becomes the 28th while
    // four years keeps the 29th. The last case sits at the year box's top, where a further step
    // changes nothing.
    const struct
    {
        QDate from;
        int month;
        int yearSteps;
        QDate expected;
    } cases[] = {
        {QDate(2005, 3, 15), 2, 0, QDate(2005, 2, 15)},  {QDate(2005, 1, 31), 2, 0, QDate(2005, 2, 28)},
        {QDate(2004, 1, 31), 2, 0, QDate(2004, 2, 29)},  {QDate(2005, 5, 31), 4, 0, QDate(2005, 4, 30)},
        {QDate(2004, 2, 29), 2, 1, QDate(2005, 2, 28)},  {QDate(2004, 2, 29), 2, 4, QDate(2008, 2, 29)},
        {QDate(2005, 3, 15), 3, -1, QDate(2004, 3, 15)}, {QDate(3000, 6, 1), 6, 1, QDate(3000, 6, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " month " + std::to_string(c.month));
        TCalendarForm form(nullptr, Today);
        form.setDate(c.from);
        // The month is chosen only when it differs, so each case starts from the shown date
        // unchanged.
        if (c.month != c.from.month())
            chooseMonth(form, c.month);
        if (c.yearSteps != 0)
            clickYearArrow(form, c.yearSteps);
        EXPECT_EQ(form.date(), c.expected);
        EXPECT_EQ(form.YearEdit->value(), c.expected.year());
        // The boxes must agree with the resulting date, not only the calendar.
        EXPECT_EQ(form.MonthComboBox->currentIndex(), c.expected.month() - 1);
    }
}

TEST(CalendarForm, TypingAYearChangesTheBoxOnlyUntilTheNextArrowClick)
{
    TCalendarForm form(nullptr, Today);
    form.show();
    form.YearEdit->setFocus();
    form.YearEdit->selectAll();
    // Typing alone leaves the date as it was.
    QTest::keyClicks(form.YearEdit, QStringLiteral("2010"));
    EXPECT_EQ(form.date(), Today);

    clickYearArrow(form, 1);
    // The arrow steps from the typed year, so the typed value plus one becomes the year.
    EXPECT_EQ(form.date(), QDate(2011, 3, 1));
}

TEST(CalendarForm, WeekdaysAreNamedInChinese)
{
    TCalendarForm form(nullptr, Today);
    // Qt numbers Sunday as day 7.
    EXPECT_EQ(form.Calendar->locale().dayName(7, QLocale::ShortFormat), QStringLiteral("周日"));
}

TEST(SelectDate, ConfirmedStoresTheCalendarsDateCancelledKeepsTheDate)
{
    // Every case opens on the same date, moves to February and then acts: OK, the calendar's
    // activated signal and Enter confirm, while Cancel and Esc leave the date as it was passed in.
    const struct
    {
        const char* name;
        std::function<void(TCalendarForm&)> act;
        bool confirmed;
        QDate expected;
    } cases[] = {
        {"OK", [](TCalendarForm& f) { QTest::mouseClick(f.OkButton, Qt::LeftButton); }, true,
         QDate(2005, 2, 15)},
        {"double click", [](TCalendarForm& f) { emit f.Calendar->activated(f.date()); }, true,
         QDate(2005, 2, 15)},
        {"Enter", [](TCalendarForm& f) { QTest::keyClick(f.MonthComboBox, Qt::Key_Return); }, true,
         QDate(2005, 2, 15)},
        // A typed year counts when confirmed, and a typed year that is no year is dropped.
        {"typed year and OK",
         [](TCalendarForm& f) {
             f.YearEdit->setFocus();
             f.YearEdit->selectAll();
             QTest::keyClicks(f.YearEdit, QStringLiteral("2010"));
             QTest::mouseClick(f.OkButton, Qt::LeftButton);
         },
         true, QDate(2010, 2, 15)},
        {"typed year and Enter",
         [](TCalendarForm& f) {
             f.YearEdit->setFocus();
             f.YearEdit->selectAll();
             QTest::keyClicks(f.YearEdit, QStringLiteral("2012"));
             QTest::keyClick(f.YearEdit, Qt::Key_Return);
         },
         true, QDate(2012, 2, 15)},
        {"typed non-year and OK",
         [](TCalendarForm& f) {
             f.YearEdit->setFocus();
             f.YearEdit->selectAll();
             // A two-digit entry is no year, so the year shown before typing stays.
             QTest::keyClicks(f.YearEdit, QStringLiteral("12"));
             QTest::mouseClick(f.OkButton, Qt::LeftButton);
         },
         true, QDate(2005, 2, 15)},
        {"cancel", [](TCalendarForm& f) { QTest::mouseClick(f.CancelButton, Qt::LeftButton); }, false,
         QDate(2005, 3, 15)},
        {"Esc", [](TCalendarForm& f) { QTest::keyClick(f.MonthComboBox, Qt::Key_Escape); }, false,
         QDate(2005, 3, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        // The starting state is checked inside the modal callback, while SelectDate is showing the
        // dialog.
        prompter.answerModal([&c](QDialog& dialog) {
            auto& form = dynamic_cast<TCalendarForm&>(dialog);
            EXPECT_EQ(form.date(), QDate(2005, 3, 15));
            EXPECT_EQ(form.windowTitle(), QStringLiteral("业务时间"));
            chooseMonth(form, 2);
            c.act(form);
        });
        QDate date(2005, 3, 15);

        EXPECT_EQ(SelectDate(date), c.confirmed);
        EXPECT_EQ(date, c.expected);
    }
}

TEST(SelectDate, OpensWithTheTodayBoxTickedOnToday)
{
    ScriptedPrompter prompter;
    prompter.answerModal([](QDialog& dialog) {
        auto& form = dynamic_cast<TCalendarForm&>(dialog);
        EXPECT_TRUE(form.TodayCheckBox->isChecked());
        // Any date other than today clears the box.
        form.setDate(QDate::currentDate().addDays(1));
        EXPECT_FALSE(form.TodayCheckBox->isChecked());
    });
    QDate date = QDate::currentDate();

    // The callback neither confirms nor cancels, and SelectDate is expected to report no
    // confirmation.
    EXPECT_FALSE(SelectDate(date));
}
