#pragma once

#include "reports/GridArrangement.h"

#include <QDialog>
#include <functional>

class QAction;
class QLineEdit;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QToolBar;

namespace dorvex {

namespace ui {
class DbGrid;
}

// Prints the report of the given identifier.
using ReportPrinter = std::function<void(const QString& reportId)>;

// The report manager ("报表管理器"): the reports of the catalogue beside the columns of the
// current one, on the data module's shared catalogue cursors, with the commands that edit, fill,
// copy and print them.
class TRPTMainForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRPTMainForm(ReportPrinter printReport, QWidget* parent = nullptr);
    // Gives the report list back the catalogue's order.
    ~TRPTMainForm() override;

    QMenuBar* MainMenu;
    QToolBar* ToolBar1;
    QAction* btnPrint;    // "打印"
    QAction* btnPrior;    // "编辑报表集"
    QAction* ToolButton8; // "从数据集里提取数据项标识"
    QAction* btnNext;     // "编辑报表数据项"
    QAction* ToolButton6; // no hint: copy the report
    QAction* btnAbout;    // "关于", no action
    QAction* btnExit;     // "退出"
    QLineEdit* LocateEdit;
    QSplitter* Splitter1;
    ui::DbGrid* DBGridRptSet; // the reports
    ui::DbGrid* DBGridRptFld; // the columns of the current report
    QStatusBar* StatusBar1;

    // Handlers, callable as the user's actions.
    void LocateEditEnter();
    void btnPrintClick();
    void EditReportSet();
    void EditReportItems();
    void FillColumnsClick();
    void CopyReportClick();
    // A click on a heading of the report list (Shift adds the column to the sort).
    void ReportListHeadingClick(int column, bool addToSort);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildMenu();
    void dressSetGrid();
    void dressItemGrid();

    ReportPrinter printReport_;
    QString catalogueOrder_;
    QList<reports::SortColumn> listSort_;
};

// Creates the manager, runs it modally and frees it.
void ShowReportManager(ReportPrinter printReport);

} // namespace dorvex
