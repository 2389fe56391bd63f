#pragma once

#include "reports/ReportLayout.h"

#include <QDialog>

class QAction;
class QLabel;
class QTableView;
class QToolBar;

namespace dorvex {

class TDataModules;

namespace reports {
class ReportGridModel;
}

// "市场管理报表打印": a report's result in a grid laid out by its definition, previewed,
// printed and saved as PDF as a paged report. The developer login and administrators may store
// the layout as shown (row height, column order, widths, headings, alignment) and edit cells;
// everyone may change the layout for the printout at hand.
class TGridPrintForm : public QDialog
{
    Q_OBJECT
public:
    TGridPrintForm(TDataModules& modules, bool mayStoreLayout, QWidget* parent = nullptr);
    ~TGridPrintForm() override;

    // Shows the result under the layout (the grid's columns, widths and row height).
    void setReportLayout(const reports::ReportLayout& layout, const QString& reportTitle);

    QTableView* Grid() const { return grid_; }
    QLabel* StatusText() const { return status_; }
    int rowHeight() const;
    void setRowHeight(int height);
    // The columns as on screen: in their order, with their widths.
    QList<reports::ReportColumn> columnsOnScreen() const;
    print::PrintJob printJob() const;

    QAction* btnSearch;
    QAction* btnPrint;
    QAction* btnPdf;
    QAction* btnPrior;
    QAction* btnNext;
    QAction* btnAbout;
    QAction* btnExit;

    void btnSearchClick();
    void btnPrintClick();
    void btnPdfClick();
    void btnAboutClick();
    void btnPriorClick();
    void btnNextClick();

private:
    void buildTools();
    void updateWidthNotice();

    TDataModules& modules_;
    bool mayStoreLayout_;
    QString title_;
    reports::ReportLayout layout_;
    QToolBar* tools_;
    QTableView* grid_;
    QLabel* status_;
    reports::ReportGridModel* model_ = nullptr;
};

// Prints the report of the identifier: finds it in the catalogue (an unknown identifier throws
// the catalogue's error), runs its script, lays out its grid and shows the report window
// modally. A failing statement or layout throws before the window shows.
void PrintReport(TDataModules& modules, const QString& identifier);

} // namespace dorvex
