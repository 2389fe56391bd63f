/*
 * Builds the date-picking dialog around a QCalendarWidget whose selection is the one place the
 * date lives; the year box and month box only mirror it and feed changes back through setDate.
 * Each selection change runs CalendarChange, which refreshes year, month and the today box from
 * the calendar. Year arrows and month choices both go through withYearAndMonth, so a day that the
 * new month lacks is clipped rather than lost. SelectDate wraps the dialog for callers and copies
 * the date out only on acceptance.
 */
#include "platform/ui/CalendarForm.h"

#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dorvex {

namespace {

// The calendar's range and the year box's range both come from these, so a year step cannot leave
// the calendar's range.
const QDate FirstDate(1900, 1, 1);
const QDate LastDate(3000, 12, 31);

} // namespace

YearUpDownEdit::YearUpDownEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(FirstDate.year(), LastDate.year());
    setGroupSeparatorShown(false);
    // Without wrapping, stepping up from 3000 stays at 3000 instead of jumping to 1900.
    setWrapping(false);
}

void YearUpDownEdit::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    // Emitted after the base step, so the signal carries the year already clamped to the range.
    emit stepped(value());
}

// For 31 January 2004 moved to February, daysInMonth gives 29, so the result is 29 February 2004.
QDate withYearAndMonth(const QDate& date, int year, int month)
{
    // 31 January into February gives its last day instead of an invalid date.
    const int day = std::min(date.day(), QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

TCalendarForm::TCalendarForm(QWidget* parent, QDate today)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), Calendar(new QCalendarWidget(this)),
      YearEdit(new YearUpDownEdit(this)), MonthComboBox(new QComboBox(this)),
      TodayCheckBox(new QCheckBox(QStringLiteral("今日"), this)),
      OkButton(new QPushButton(QIcon(QStringLiteral(":/icons/ok.png")), QStringLiteral("确定"), this)),
      CancelButton(
          new QPushButton(QIcon(QStringLiteral(":/icons/cancel.png")), QStringLiteral("取消"), this)),
      today_(today)
{
    setObjectName(QStringLiteral("CalendarForm"));
    setWindowTitle(QStringLiteral("业务时间"));
    Calendar->setObjectName(QStringLiteral("Calendar"));
    YearEdit->setObjectName(QStringLiteral("YearEdit"));
    MonthComboBox->setObjectName(QStringLiteral("MonthComboBox"));
    TodayCheckBox->setObjectName(QStringLiteral("TodayCheckBox"));
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    // The weekday names over the days in Chinese, whatever the machine's language.
    Calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    Calendar->setNavigationBarVisible(false);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setDateRange(FirstDate, LastDate);
    for (int month = 1; month <= 12; ++month)
        MonthComboBox->addItem(QString::number(month));
    MonthComboBox->setMaxVisibleItems(12);
    OkButton->setDefault(true);
    CancelButton->setAutoDefault(false);

    auto* yearLabel = new QLabel(QStringLiteral("年"), this);
    auto* monthLabel = new QLabel(QStringLiteral("月"), this);
    yearLabel->setBuddy(YearEdit);
    monthLabel->setBuddy(MonthComboBox);
    auto* controls = new QHBoxLayout;
    controls->addWidget(YearEdit);
    controls->addWidget(yearLabel);
    controls->addWidget(MonthComboBox);
    controls->addWidget(monthLabel);
    controls->addStretch();
    controls->addWidget(TodayCheckBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(Calendar);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Calendar, &QCalendarWidget::selectionChanged, this,
            ui::showingErrors(this, &TCalendarForm::CalendarChange));
    // A double click or Enter on a day accepts the dialog directly.
    connect(Calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // Only arrow steps move the calendar; years typed into the box wait for OkButtonClick.
    connect(YearEdit, &YearUpDownEdit::stepped, this, &TCalendarForm::YearUpDownClick);
    // QComboBox::activated fires only on a user choice, not on the setCurrentIndex in
    // CalendarChange, so refreshing the box does not loop back here.
    connect(MonthComboBox, &QComboBox::activated, this,
            ui::showingErrors(this, &TCalendarForm::MonthComboBoxChange));
    connect(TodayCheckBox, &QCheckBox::clicked, this,
            ui::showingErrors(this, &TCalendarForm::TodayCheckBoxClick));
    connect(OkButton, &QPushButton::clicked, this, ui::showingErrors(this, &TCalendarForm::OkButtonClick));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setDate(today_);
    // Fills the year, month and today controls from the date just set, whether or not setDate
    // emitted a selection change.
    CalendarChange();
}

QDate TCalendarForm::date() const
{
    return Calendar->selectedDate();
}

void TCalendarForm::setDate(const QDate& date)
{
    Calendar->setSelectedDate(date);
}

void TCalendarForm::CalendarChange()
{
    const QDate shown = date();
    YearEdit->setValue(shown.year());
    MonthComboBox->setCurrentIndex(shown.month() - 1);
    TodayCheckBox->setChecked(shown == today_);
}

void TCalendarForm::YearUpDownClick(int year)
{
    setDate(withYearAndMonth(date(), year, date().month()));
}

void TCalendarForm::MonthComboBoxChange(int index)
{
    // index counts from 0, so index 1 means February.
    setDate(withYearAndMonth(date(), date().year(), index + 1));
}

void TCalendarForm::TodayCheckBoxClick()
{
    // The click has already toggled the box: ticked on another day, it jumps to today; unticked
    // while today is shown, the date stays and the box is ticked again.
    if (TodayCheckBox->isChecked())
        setDate(today_);
    // Ticking jumps to today; the box cannot be cleared while today is shown.
    TodayCheckBox->setChecked(date() == today_);
}

void TCalendarForm::OkButtonClick()
{
    // A year that is no year (empty, out of range) is dropped and the box shows the last one.
    YearEdit->interpretText();
    // Only a year that differs from the calendar's moves it, clipping the day as the arrows do:
    // typing 2023 while 29 February 2024 is shown gives 28 February 2023.
    if (YearEdit->value() != date().year())
        YearUpDownClick(YearEdit->value());
    accept();
}

bool SelectDate(QDate& date)
{
    TCalendarForm dialog(QApplication::activeWindow());
    dialog.setDate(date);
    // The dialog's date is read only after acceptance, so a cancel leaves the caller's date
    // untouched.
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    date = dialog.date();
    return true;
}

} // namespace dorvex
