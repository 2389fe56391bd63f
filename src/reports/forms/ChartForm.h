#pragma once

#include "reports/ChartAnalysis.h"

#include <QDialog>
#include <QList>
#include <memory>

class QAction;
class QButtonGroup;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenuBar;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace dorvex {

class ChartDrawing;

// "通用图形分析窗口": the result of the chart request's statement as a chart, with the label
// field, the series and their kinds, legend, labels and paging to choose, printing and output.
// The choices live in a window-free ChartAnalysis; this window shows them and redraws.
class TChartForm : public QDialog
{
    Q_OBJECT
public:
    // Runs the request's statement on the data module's shared query and builds the chart.
    // A statement the database refuses is an error; the window is then not made.
    explicit TChartForm(QWidget* parent = nullptr);
    ~TChartForm() override;

    QChart* Chart() const;
    ChartDrawing& Drawing() const { return *drawing_; }
    reports::ChartAnalysis& Analysis() const { return *analysis_; }

    // Page "图形"
    QLineEdit* TitleEdit;
    QComboBox* XFieldBox;
    QListWidget* YFieldList;
    QCheckBox* LegendBox;
    QCheckBox* LabelsBox;
    QLineEdit* PointsPerPageEdit;
    QToolButton* PointsUpBtn;
    QToolButton* PointsDownBtn;
    QLabel* PageText;
    QToolButton* FirstPageBtn;
    QToolButton* PriorPageBtn;
    QToolButton* NextPageBtn;
    QToolButton* LastPageBtn;
    // Page "曲线"
    QComboBox* CurveBox;
    QList<QRadioButton*> KindButtons; // in kind order
    // Menu "文件"
    QAction* OutputItem;
    QAction* LandscapePrintItem;
    QAction* PortraitPrintItem;

    void XFieldBoxChange(int index);
    void YFieldListClickCheck(QListWidgetItem* item);
    void CurveBoxChange(int index);
    void KindClick(int kind);
    void PointsUpClick();
    void PointsDownClick();
    void FirstPageClick();
    void PriorPageClick();
    void NextPageClick();
    void LastPageClick();
    void OutputClick();
    void LandscapePrintClick();
    void PortraitPrintClick();

private:
    QWidget* makeGraphPage();
    QWidget* makeCurvePage();
    void buildMenus(QMenuBar* menuBar);
    void fillLists();
    void buildChart();
    void setPointsPerPage(int points);
    void showPage();
    void showKind();

    std::unique_ptr<reports::ChartAnalysis> analysis_;
    std::unique_ptr<ChartDrawing> drawing_;
    QChartView* view_;
    QButtonGroup* kindGroup_;
    reports::PointsPerPageSpinner spinner_;
};

// Shows the chart of the chart request and returns when the user closes it. The request is
// back at its defaults afterwards, also when the statement fails (the error is thrown on and
// no window is shown).
void ShowChart();

} // namespace dorvex
