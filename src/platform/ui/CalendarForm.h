#pragma once

#include <QDate>
#include <QDialog>
#include <QSpinBox>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace dorvex {

// The year box with its up and down arrows. Typing changes the box only; the arrows (and the
// arrow keys) step from the year shown and say so.
class YearUpDownEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit YearUpDownEdit(QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    void stepped(int year);
};

// The calendar dialog ("业务时间"): a month calendar with year, month and today controls.
class TCalendarForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCalendarForm(QWidget* parent = nullptr, QDate today = QDate::currentDate());

    QDate date() const;
    void setDate(const QDate& date);

    QCalendarWidget* Calendar;
    YearUpDownEdit* YearEdit; // with YearUpDown, its arrows
    QComboBox* MonthComboBox;
    QCheckBox* TodayCheckBox;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    void CalendarChange();
    void YearUpDownClick(int year);
    void MonthComboBoxChange(int index);
    void TodayCheckBoxClick();
    // A year typed into the year box counts when the dialog is confirmed with OK or Enter.
    void OkButtonClick();

private:
    QDate today_;
};

// Lets the user pick a date, starting from the given one. Confirmed (OK, Enter, a double
// click on the calendar): date becomes the calendar's date and the result is true.
// Otherwise date stays as it was and the result is false.
bool SelectDate(QDate& date);

// year/month with the day kept, or clipped to the month's last day when it has fewer days.
QDate withYearAndMonth(const QDate& date, int year, int month);

} // namespace dorvex
