// The chart window on the demo data and on small results of its own: what it shows at first,
// the kinds and checks it keeps, paging, the legend and labels, printing and output.
#include "reports/forms/ChartForm.h"
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/ProgramFolderGuard.h"
#include "platform/error/AppError.h"
#include "platform/print/PrintJob.h"
#include "program/ProgramAssembly.h"
#include "reports/DateRec.h"
#include "reports/forms/ChartDrawing.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDataFolders.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dorvex;
using dorvex::test::PromptKind;

namespace {

class ChartFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Works on a copy of the demo databases, so the edits and new tables made by tests never
        // touch the demo folder.
        test::copyDatabases(test::demoDataFolder(), dataFolder.path());
        OpenJetDatabase(modules.UserADOConnection, QDir(dataFolder.path()).filePath(ApplicationDatabaseFile),
                        SystemDatabasePassword);
        // DateRec is a global request read by the form; resetting it here and in TearDown keeps
        // one test's request out of the next.
        ResetDateRec();
        // Each test starts the run's kind table afresh.
        reports::SeriesKinds() = reports::SeriesKindTable();
    }
    void TearDown() override { ResetDateRec(); }

    void execute(const QString& sql) { modules.UserADOConnection.execute(sql); }

    // Twelve rows with a label, two number fields and a second text field.
    void makeTwelveRows()
    {
        // Adds a table whose 甲 holds the row number, 乙 holds row × 1.5, and 类别 alternates between
        // 单 and 双. Only the statement is set, so DefaultKind stays 0 and the form opens on point
        // lines.
        execute(
            QStringLiteral("CREATE TABLE Twelve (名称 VARCHAR(10), 甲 INTEGER, 乙 FLOAT, 类别 VARCHAR(4))"));
        for (int row = 1; row <= 12; ++row)
            execute(QStringLiteral("INSERT INTO Twelve VALUES ('第%1', %1, %2, '%3')")
                        .arg(row)
                        .arg(row * 1.5)
                        .arg(row % 2 == 0 ? QStringLiteral("双") : QStringLiteral("单")));
        // The X field box lists all four fields, so index 3 in later tests is 类别.
        DateRec.Sql = QStringLiteral("SELECT * FROM Twelve");
    }

    // "Page size:      841.89 x 595.276 pts (A4)" as pdfinfo reads it: wider than high?
    static bool landscapePdf(const QString& file)
    {
        // Runs pdfinfo on the file and compares the page width with the page height. If the size
        // line is missing, a failure is recorded, both captures read as 0, and the result is
        // false.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {file});
        info.waitForFinished();
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(text);
        EXPECT_TRUE(size.hasMatch()) << text.toStdString();
        return size.captured(1).toDouble() > size.captured(2).toDouble();
    }

    // The desktop's request.
    static void requestIndustryChart()
    {
        // DefaultKind 2 is the one the tests see opening as a pie, with KindButtons[2] checked.
        DateRec.Title = QStringLiteral("行业分布比例图");
        DateRec.Sql = QStringLiteral("SELECT * FROM TX_SQL_HY");
        DateRec.LeftAxisTitle = QStringLiteral("数量（个）");
        DateRec.DefaultKind = 2;
        DateRec.ShowLabels = true;
    }

    ProgramFolderGuard programFolder;
    QTemporaryDir dataFolder;
    QTemporaryDir outFolder;
    TDataModules modules;
    // Answers the form's modal dialogs, save-file prompts and message boxes in the order they are
    // scripted, and records the messages shown.
    test::ScriptedPrompter prompter;
};

QStringList listed(const QComboBox& box)
{
    // The item texts of a combo box, in order.
    QStringList items;
    for (int index = 0; index < box.count(); ++index)
        items.append(box.itemText(index));
    return items;
}

} // namespace

TEST_F(ChartFormTest, TheIndustryRequestOpensAsAPieOfIndustriesLabelledWithShareAndTotal)
{
    requestIndustryChart();
    TChartForm form;
    // Every field is offered for the X axis, but only the number field 数量 becomes a Y field and a
    // curve.
    EXPECT_EQ(listed(*form.XFieldBox), QStringList({QStringLiteral("行业"), QStringLiteral("数量")}));
    EXPECT_EQ(form.XFieldBox->currentIndex(), 0);
    ASSERT_EQ(form.YFieldList->count(), 1);
    EXPECT_EQ(form.YFieldList->item(0)->text(), QStringLiteral("数量"));
    EXPECT_EQ(listed(*form.CurveBox), QStringList{QStringLiteral("数量")});
    EXPECT_TRUE(form.KindButtons[2]->isChecked());
    EXPECT_TRUE(form.LabelsBox->isChecked());

    // A single pie series with one slice per result row.
    const QList<QAbstractSeries*> series = form.Chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(series.first());
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->count(), form.Analysis().data().rowCount());
    const double total = pie->sum();
    const QPieSlice* first = pie->slices().first();
    EXPECT_TRUE(first->isLabelVisible());
    // The slice label ends with "共" followed by the pie's sum, the same form as pieSliceLabels.
    EXPECT_TRUE(first->label().contains(QStringLiteral("共%1").arg(total))) << first->label().toStdString();
    const QList<QLegendMarker*> markers = form.Chart()->legend()->markers(pie);
    ASSERT_EQ(markers.size(), pie->count());
    // One legend marker per slice. The first starts with the first row's label.
    EXPECT_TRUE(markers.first()->label().startsWith(form.Analysis().data().labels(0).first()));
    EXPECT_EQ(form.Chart()->title(), QStringLiteral("行业分布比例图"));
}

TEST_F(ChartFormTest, TheDesktopEntryOpensTheIndustryPieAndTheRequestIsResetAfterwards)
{
    bool opened = false;
    // Runs while the form is shown modally; reject closes it so the command can return.
    prompter.answerModal([&opened](QDialog& dialog) {
        auto& form = dynamic_cast<TChartForm&>(dialog);
        opened = true;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("通用图形分析窗口"));
        EXPECT_EQ(form.TitleEdit->text(), QStringLiteral("行业分布比例图"));
        EXPECT_NE(qobject_cast<QPieSeries*>(form.Chart()->series().value(0)), nullptr);
        EXPECT_TRUE(form.LabelsBox->isChecked());
        dialog.reject();
    });
    // The desktop command registered as "图形分析" fills the industry request and shows the chart.
    MakeDesktopCommands().windows.value(QStringLiteral("图形分析"))();
    EXPECT_TRUE(opened);

    // A caller that sets only the statement gets the defaults.
    EXPECT_EQ(DateRec.Title, QStringLiteral("通用数据曲线分析图"));
    EXPECT_TRUE(DateRec.Sql.isEmpty());
    EXPECT_TRUE(DateRec.LeftAxisTitle.isEmpty());
    EXPECT_TRUE(DateRec.BottomAxisTitle.isEmpty());
    EXPECT_EQ(DateRec.DefaultKind, 0);
    EXPECT_FALSE(DateRec.ShowLabels);
}

TEST_F(ChartFormTest, BarsChosenForACountOutliveTheWindowWhateverTheNextRequestsDefault)
{
    requestIndustryChart();
    prompter.answerModal([](QDialog& dialog) {
        auto& form = dynamic_cast<TChartForm&>(dialog);
        // Clicking the bar kind while this window is open stores Bar for 数量 in the run's kind
        // table.
        form.KindButtons[1]->click();
        EXPECT_NE(qobject_cast<QBarSeries*>(form.Chart()->series().value(0)), nullptr);
        dialog.reject();
    });
    ShowChart();

    // The stall map's request for one area: a pie by default.
    DateRec.Title = QStringLiteral("副食区 行业分布比例图");
    // The statement aliases its columns to the same names, so 数量 is found again in the table and
    // its stored Bar overrides the pie default.
    DateRec.Sql = QStringLiteral(
        "SELECT CSHY AS 行业, COUNT(*) AS 数量 FROM NM_001 WHERE SSGQ = '副食区' GROUP BY CSHY");
    DateRec.DefaultKind = 2;
    DateRec.ShowLabels = true;
    TChartForm form;
    EXPECT_TRUE(form.KindButtons[1]->isChecked());
    auto* bars = qobject_cast<QBarSeries*>(form.Chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    // One bar set, labelled with the field name, with one bar per row. Values are shown because
    // ShowLabels is true.
    ASSERT_EQ(bars->count(), 1);
    EXPECT_EQ(bars->barSets().first()->label(), QStringLiteral("数量"));
    EXPECT_EQ(bars->barSets().first()->count(), form.Analysis().data().rowCount());
    EXPECT_TRUE(bars->isLabelsVisible());
}

TEST_F(ChartFormTest, APieOnTheSecondOfTwoNumberFieldsLeavesOnlyThatOneCheckedAndShown)
{
    makeTwelveRows();
    TChartForm form;
    // Both 甲 and 乙 are number fields and start checked as point lines with visible points.
    ASSERT_EQ(form.YFieldList->count(), 2);
    EXPECT_EQ(form.YFieldList->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(form.YFieldList->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(form.KindButtons[0]->isChecked());
    const auto lines = form.Chart()->series();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(qobject_cast<QLineSeries*>(lines[0])->pointsVisible());

    // Making 乙 the current curve and then choosing a pie unchecks 甲. 甲's line stays in the chart
    // but hidden, and the pie covers all 12 rows of 乙.
    form.CurveBox->setCurrentIndex(1);
    form.KindButtons[2]->click();
    EXPECT_EQ(form.YFieldList->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.YFieldList->item(1)->checkState(), Qt::Checked);
    const auto series = form.Chart()->series();
    ASSERT_EQ(series.size(), 2);
    EXPECT_FALSE(series[0]->isVisible());
    auto* pie = qobject_cast<QPieSeries*>(series[1]);
    ASSERT_NE(pie, nullptr);
    EXPECT_TRUE(pie->isVisible());
    EXPECT_EQ(pie->name(), QStringLiteral("乙"));
    EXPECT_EQ(pie->count(), 12);

    // Checking the first again shows its line beside the pie.
    form.YFieldList->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(form.Chart()->series()[0]->isVisible());
}

TEST_F(ChartFormTest, FivePointsPerPageOnTwelveRowsPageOneToThreeAndARebuildShowsAllAgain)
{
    makeTwelveRows();
    TChartForm form;
    // The edit starts at 0, and everything is on one page, so all four paging buttons are off.
    EXPECT_EQ(form.PageText->text(), QStringLiteral("1/1"));
    EXPECT_EQ(form.PointsPerPageEdit->text(), QStringLiteral("0"));
    for (QToolButton* button : {form.FirstPageBtn, form.PriorPageBtn, form.NextPageBtn, form.LastPageBtn})
        EXPECT_FALSE(button->isEnabled());

    // Four clicks from the spinner's start of 1 give 5 per page: 12 rows make pages of 5, 5 and 2.
    for (int click = 0; click < 4; ++click) // the spinner starts at 1
        form.PointsUpBtn->click();
    EXPECT_EQ(form.PointsPerPageEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(form.PageText->text(), QStringLiteral("1/3"));
    EXPECT_FALSE(form.FirstPageBtn->isEnabled());
    EXPECT_TRUE(form.NextPageBtn->isEnabled());
    auto* line = qobject_cast<QLineSeries*>(form.Chart()->series().first());
    EXPECT_EQ(line->count(), 5);

    form.NextPageBtn->click();
    form.NextPageBtn->click();
    EXPECT_EQ(form.PageText->text(), QStringLiteral("3/3"));
    EXPECT_FALSE(form.NextPageBtn->isEnabled());
    EXPECT_FALSE(form.LastPageBtn->isEnabled());
    EXPECT_TRUE(form.FirstPageBtn->isEnabled());
    EXPECT_TRUE(form.PriorPageBtn->isEnabled());
    line = qobject_cast<QLineSeries*>(form.Chart()->series().first());
    ASSERT_EQ(line->count(), 2);
    // The last page holds rows 11 and 12, so its second point is 甲 = 12.
    EXPECT_EQ(line->at(1).y(), 12);

    // Choosing another X field rebuilds the chart. Paging returns to 1/1 with all 12 points,
    // though the edit still reads 5.
    form.XFieldBox->setCurrentIndex(3);
    EXPECT_EQ(form.PageText->text(), QStringLiteral("1/1"));
    EXPECT_EQ(form.PointsPerPageEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(qobject_cast<QLineSeries*>(form.Chart()->series().first())->count(), 12);
}

TEST_F(ChartFormTest, ARebuiltChartShowsItsLegendWhateverTheBoxAndTakesTheRequestsLabels)
{
    makeTwelveRows();
    TChartForm form;
    // Unchecking the legend box hides the legend; checking the labels box shows the line's point
    // labels.
    form.LegendBox->setChecked(false);
    EXPECT_FALSE(form.Chart()->legend()->isVisible());
    form.LabelsBox->setChecked(true);
    EXPECT_TRUE(qobject_cast<QLineSeries*>(form.Chart()->series().first())->pointLabelsVisible());

    // The rebuild shows the legend again while its box stays unchecked. The labels box returns to
    // the request's ShowLabels, which is false.
    form.XFieldBox->setCurrentIndex(3);
    EXPECT_TRUE(form.Chart()->legend()->isVisible());
    EXPECT_FALSE(form.LegendBox->isChecked());
    EXPECT_FALSE(form.LabelsBox->isChecked()); // the request's value again
    EXPECT_FALSE(qobject_cast<QLineSeries*>(form.Chart()->series().first())->pointLabelsVisible());

    form.TitleEdit->setText(QStringLiteral("月度"));
    // The title edit changes the chart title as soon as its text changes.
    EXPECT_EQ(form.Chart()->title(), QStringLiteral("月度"));
}

TEST_F(ChartFormTest, ARefusedStatementShowsNoWindowAndAResultWithoutNumbersNoSeries)
{
    DateRec.Title = QStringLiteral("坏");
    DateRec.Sql = QStringLiteral("SELECT * FROM NoSuchTable");
    // ShowChart throws an error naming the table before any window is shown, yet the request is
    // still reset to its defaults.
    try {
        ShowChart();
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("NoSuchTable"))) << error.message().toStdString();
    }
    EXPECT_TRUE(prompter.prompts(PromptKind::Modal).isEmpty());
    EXPECT_EQ(DateRec.Title, QStringLiteral("通用数据曲线分析图"));

    // A result with no number field opens with one X field, no Y fields, no curves, no series and
    // no kind checked.
    DateRec.Sql = QStringLiteral("SELECT 行业 FROM TX_SQL_HY");
    TChartForm form;
    EXPECT_EQ(form.XFieldBox->count(), 1);
    EXPECT_EQ(form.YFieldList->count(), 0);
    EXPECT_EQ(form.CurveBox->count(), 0);
    EXPECT_TRUE(form.Chart()->series().isEmpty());
    for (const QRadioButton* kind : form.KindButtons)
        EXPECT_FALSE(kind->isChecked());
    form.KindButtons[2]->click(); // no curve to give it to
    EXPECT_TRUE(form.Chart()->series().isEmpty());
}

TEST_F(ChartFormTest, WithoutAPrinterPrintingOffersAPdfLandscapeOrPortrait)
{
    // Skipped on machines with a printer, because the print items would send the page to it
    // instead of offering a PDF.
    if (print::PrintJob::printerInstalled())
        GTEST_SKIP() << "a printer is installed: printing would print";
    requestIndustryChart();
    TChartForm form;
    const QString landscape = QDir(outFolder.path()).filePath(QStringLiteral("横向.pdf"));
    const QString portrait = QDir(outFolder.path()).filePath(QStringLiteral("纵向.pdf"));
    // Each print item asks for a file and then shows a message that the scripted Ok answers:
    // landscape first, then portrait.
    prompter.answerSaveFile(landscape).answer(ui::Answer::Ok).answerSaveFile(portrait).answer(ui::Answer::Ok);
    form.LandscapePrintItem->trigger();
    form.PortraitPrintItem->trigger();

    EXPECT_TRUE(landscapePdf(landscape));
    EXPECT_FALSE(landscapePdf(portrait));
    for (const QString& file : {landscape, portrait}) {
        const QString text = test::pdfText(file);
        EXPECT_TRUE(text.contains(QStringLiteral("行业分布比例图"))) << text.toStdString();
        // Both PDFs must carry the title and a label from the demo industry data as text.
        EXPECT_TRUE(text.contains(QStringLiteral("空摊位"))) << text.toStdString();
    }
    EXPECT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages().first().contains(landscape));
}

TEST_F(ChartFormTest, OutputWritesAPictureOrAPdfAndRefusesOtherFiles)
{
    requestIndustryChart();
    TChartForm form;
    // A fixed size gives the saved picture definite dimensions, wider than 100 pixels.
    form.resize(1000, 700);
    const QString png = QDir(outFolder.path()).filePath(QStringLiteral("图.png"));
    const QString pdf = QDir(outFolder.path()).filePath(QStringLiteral("图.pdf"));
    // The third save prompt is cancelled, so only two files are written.
    prompter.answerSaveFile(png).answerSaveFile(pdf).answerSaveFile(std::nullopt);
    form.OutputItem->trigger();
    form.OutputItem->trigger();
    form.OutputItem->trigger(); // cancelled: nothing happens

    const QImage picture(png);
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("行业分布比例图")));
    EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::Files).size(), 2);

    // A .bmp name is refused, and a folder that does not exist fails; both throw, and neither adds
    // a file.
    prompter.answerSaveFile(QDir(outFolder.path()).filePath(QStringLiteral("图.bmp")));
    EXPECT_THROW(form.OutputClick(), AppError);
    prompter.answerSaveFile(QDir(outFolder.path()).filePath(QStringLiteral("无此目录/图.png")));
    EXPECT_THROW(form.OutputClick(), AppError);
    EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ChartFormTest, EveryKindDrawsItsPagesLabelsAndHiddenSeries)
{
    makeTwelveRows();
    // Row 2 gets a null 甲, so every kind is drawn across a gap as well.
    execute(QStringLiteral("UPDATE Twelve SET 甲 = NULL WHERE 名称 = '第2'"));
    for (int kind = 0; kind < reports::SeriesKindCount; ++kind) {
        SCOPED_TRACE(kind);
        // A fresh kind table for each kind, so the DefaultKind of this pass decides every field's
        // kind.
        reports::SeriesKinds() = reports::SeriesKindTable();
        DateRec.DefaultKind = kind;
        TChartForm form;
        form.grab(); // drawn once whole
        form.LabelsBox->setChecked(true);
        // 5 per page on 12 rows: the last page, 3/3, holds rows 11 and 12.
        for (int click = 0; click < 4; ++click)
            form.PointsUpBtn->click();
        form.LastPageBtn->click();
        EXPECT_EQ(form.PageText->text(), QStringLiteral("3/3"));
        // Unchecking 甲 after paging checks that the hidden series survives a redraw of the last
        // page.
        form.YFieldList->item(0)->setCheckState(Qt::Unchecked);
        form.grab();
        const QList<QAbstractSeries*> series = form.Chart()->series();
        ASSERT_FALSE(series.isEmpty());
        // Bars drop the unchecked field entirely, leaving one set for 乙 with the last page's two
        // values. Other kinds keep 甲's series but hidden.
        if (kind == int(reports::SeriesKind::Bar)) {
            // The hidden field has left the bars; the other stands alone.
            auto* bars = qobject_cast<QBarSeries*>(series.first());
            ASSERT_EQ(bars->count(), 1);
            EXPECT_EQ(bars->barSets().first()->label(), QStringLiteral("乙"));
            EXPECT_EQ(bars->barSets().first()->count(), 2);
        } else {
            EXPECT_FALSE(series.first()->isVisible());
        }
    }
}
