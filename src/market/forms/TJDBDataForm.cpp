/*
 * Runs the data-extraction dialog. The user sets a start and end day in spin boxes and presses
 * "执行". The user then picks a folder, and market::extractPeriod copies the period while a progress
 * callback drives the bar and the label. BtnRunClick checks the input and the target, then
 * runExtraction disables the buttons for the run and a scope guard restores them however the run
 * ends. running_ and cancelRequested_ are shared by the run, the cancel button and reject(). The
 * button and reject() can act during the run only because the callback pumps the event loop.
 */
#include "market/forms/TJDBDataForm.h"

#include "app/DataModules.h"
#include "app/Folders.h"
#include "app/SysParam.h"
#include "market/DataExtraction.h"
#include "platform/error/AppError.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dorvex {

namespace {

// The bar's full scale; each table gets an equal share of it.
constexpr int ProgressSteps = 1000;

// Spin boxes are created with the dialog as parent, so Qt frees them with it.
QSpinBox* numberBox(int minimum, int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

// A day the calendar has, or an error naming the one typed.
QDate boxDate(const QString& which, const QSpinBox* year, const QSpinBox* month, const QSpinBox* day)
{
    // The day box allows 1 to 31 in any month, so the calendar check happens here. For example,
    // 2023, 2, 30 is rejected with those box values in the message.
    const QDate date(year->value(), month->value(), day->value());
    if (!date.isValid())
        throw AppError(QStringLiteral("%1%2年%3月%4日不存在，请改正。")
                           .arg(which)
                           .arg(year->value())
                           .arg(month->value())
                           .arg(day->value()));
    return date;
}

} // namespace

TTJDBDataForm::TTJDBDataForm(QWidget* parent)
    : QDialog(parent), StartYear(numberBox(2000, 2035, this)), StartMonth(numberBox(1, 12, this)),
      StartDay(numberBox(1, 31, this)), EndYear(numberBox(2000, 2035, this)),
      EndMonth(numberBox(1, 12, this)), EndDay(numberBox(1, 31, this)), Progress(new QProgressBar(this)),
      ProgressLabel(new QLabel(this)), BtnCancel(new QPushButton(QStringLiteral("取消"), this)),
      BtnRun(new QPushButton(QStringLiteral("执行"), this)),
      BtnExit(new QPushButton(QStringLiteral("退出"), this))
{
    setObjectName(QStringLiteral("TJDBDataForm"));
    setWindowTitle(QStringLiteral("数据提取"));

    auto* period = new QGroupBox(QStringLiteral("选择数据的时间区域："), this);
    auto* dates = new QGridLayout(period);
    // Each row is a caption in column 0, then the year, month and day boxes in columns 1, 3 and 5,
    // each followed by its unit label.
    const auto addRow = [&](int row, const QString& label, QSpinBox* year, QSpinBox* month, QSpinBox* day) {
        dates->addWidget(new QLabel(label, period), row, 0);
        int column = 1;
        for (const auto& [box, unit] :
             {std::pair{year, "年"}, std::pair{month, "月"}, std::pair{day, "日"}}) {
            dates->addWidget(box, row, column++);
            dates->addWidget(new QLabel(QString::fromUtf8(unit), period), row, column++);
        }
    };
    addRow(0, QStringLiteral("起始日期："), StartYear, StartMonth, StartDay);
    addRow(1, QStringLiteral("终止日期："), EndYear, EndMonth, EndDay);

    auto* note = new QLabel(
        QStringLiteral("提示：\n数据将会保存在你选定的目录下，如果文件已存在将会自动覆盖。"), this);
    note->setWordWrap(true);

    Progress->setRange(0, ProgressSteps);
    Progress->setValue(0);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(Progress, 1);
    progressRow->addWidget(BtnCancel);
    BtnCancel->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnRun);
    buttons->addWidget(BtnExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addWidget(note);
    layout->addWidget(ProgressLabel);
    layout->addLayout(progressRow);
    layout->addLayout(buttons);
    // Fixed size: the layout's natural size, widened to at least 420 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    // Both ends start at the working date, so the default period is that single day.
    setStartDate(SysParam.WorkDate);
    setEndDate(SysParam.WorkDate);

    // BtnRunClick and the cancel handler are wrapped by ui::showingErrors, so exceptions they
    // throw, such as a nonexistent date from boxDate, go through that wrapper.
    connect(BtnRun, &QPushButton::clicked, this, ui::showingErrors(this, &TTJDBDataForm::BtnRunClick));
    // Exit goes through reject(), which is overridden below.
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnCancel, &QPushButton::clicked, this, ui::showingErrors([this] { cancelRequested_ = true; }));
}

void TTJDBDataForm::setStartDate(const QDate& date)
{
    StartYear->setValue(date.year());
    StartMonth->setValue(date.month());
    StartDay->setValue(date.day());
}

void TTJDBDataForm::setEndDate(const QDate& date)
{
    EndYear->setValue(date.year());
    EndMonth->setValue(date.month());
    EndDay->setValue(date.day());
}

void TTJDBDataForm::reject()
{
    // Closing while it runs cancels the run first; the window closes with "退出" afterwards.
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    QDialog::reject();
}

market::ExtractionResult TTJDBDataForm::runExtraction(const QString& templateFile, const QString& folder,
                                                      const QDate& from, const QDate& to)
{
    // The buttons are back before any message about how it ended.
    running_ = true;
    cancelRequested_ = false;
    // For the run only Cancel is live, so a second run cannot be started from inside
    // processEvents.
    BtnRun->setEnabled(false);
    BtnExit->setEnabled(false);
    BtnCancel->setEnabled(true);
    // The guard runs on every exit from this function, including an exception out of
    // extractPeriod, so Run and Exit are re-enabled however the run ends.
    const auto restore = qScopeGuard([this] {
        running_ = false;
        BtnRun->setEnabled(true);
        BtnExit->setEnabled(true);
        BtnCancel->setEnabled(false);
    });
    const int tableCount = int(market::extractedTables().size());
    const auto monitor = [this, tableCount](const market::ExtractionProgress& progress) {
        const market::ExtractedTable& table = market::extractedTables()[progress.table];
        // Worked example: with 4 tables, on table index 1 with tableDone 0, the bar shows (1 + 0)
        // * 1000 / 4 = 250.
        Progress->setValue(int((progress.table + progress.tableDone) * ProgressSteps / tableCount));
        ProgressLabel->setText(QStringLiteral("正在复制第%1个表（共%2个）“%3”：已复制%4行")
                                   .arg(progress.table + 1)
                                   .arg(tableCount)
                                   .arg(table.caption)
                                   .arg(progress.rowsCopied));
        // Pumping events here lets a click on Cancel, or a close through reject(), set
        // cancelRequested_ during the run. The return value hands that request back to
        // extractPeriod.
        QApplication::processEvents();
        return !cancelRequested_;
    };
    return market::extractPeriod(DataModules().UserADOConnection, templateFile, folder, from, to, monitor);
}

void TTJDBDataForm::BtnRunClick()
{
    // The folder is asked for first; dismissing the chooser ends the click with nothing done.
    const std::optional<QString> folder = ui::prompter().chooseFolder(market::ExtractionFolderTitle);
    if (!folder)
        return;
    const QDate from = boxDate(QStringLiteral("起始日期"), StartYear, StartMonth, StartDay);
    const QDate to = boxDate(QStringLiteral("终止日期"), EndYear, EndMonth, EndDay);
    // The dates and the folder are checked, and overwriting is confirmed, before the extraction
    // starts.
    market::checkExtractionFolder(*folder, programFolder(), SysParam.DataPath);
    // The overwrite question is asked only when the target file already exists; any answer but Ok
    // returns without running.
    if (QFileInfo::exists(market::extractionTarget(*folder)) &&
        ui::prompter().message(ui::MessageKind::Question, market::overwriteQuestion(),
                               QStringLiteral("提示信息"), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    const QString templateFile = market::extractionTemplate(programFolder());

    const market::ExtractionResult result = runExtraction(templateFile, *folder, from, to);
    // On cancel the bar goes back to 0 rather than staying where it stopped.
    if (result.cancelled) {
        Progress->setValue(0);
        ProgressLabel->setText(QStringLiteral("已取消"));
        ui::prompter().message(ui::MessageKind::Information,
                               QStringLiteral("数据提取已取消，没有生成新文件，原有文件保持不变。"),
                               QStringLiteral("提示"));
        return;
    }
    // Success fills the bar and reports the table count and the total rows, summed as qint64 from
    // the per-table counts.
    Progress->setValue(ProgressSteps);
    qint64 rows = 0;
    for (qint64 count : result.rowsCopied)
        rows += count;
    ProgressLabel->setText(QStringLiteral("已完成：%1个表，共%2行").arg(result.rowsCopied.size()).arg(rows));
    ui::prompter().message(ui::MessageKind::Information, market::ExtractionDoneMessage,
                           QStringLiteral("提示"));
}

void ShowDataExtraction()
{
    // The form lives on the stack, so it is destroyed when runModal returns.
    TTJDBDataForm form(QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
