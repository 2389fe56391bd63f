#pragma once

#include "app/ManageMode.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenuBar;
class QSplitter;
class QStatusBar;

namespace dorvex {

class TStallMapView;

// What a click on an occupied stall opens in the receipt and invoice modes: the program sets it
// (the bills windows); while it is unset such a click does nothing.
using StallBillWindow =
    std::function<void(ManageModeType mode, const QString& area, const QString& stallNumber)>;
void SetStallBillWindow(StallBillWindow window);

// "市场管理": the management areas on the left and the stalls of the open area as a coloured map
// on the right. What a click on a stall opens depends on ManageMode: the owner form (1), the
// receipts (2) or the invoices (3) of an occupied stall. The area's rows are the shared
// UserADOQuery, positioned on the stall that is opened.
class TMarketForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMarketForm(QWidget* parent = nullptr);

    QMenuBar* MainMenu;
    QAction* MenuColor;      // "颜色": the colour legend
    QAction* MenuChart;      // "图形分析": the area's industries as a pie
    QAction* MenuLocate;     // "定位": open a stall by its number
    QAction* MenuByIndustry; // "按行业着色", the default
    QAction* MenuByExpiry;   // "到期着色": faces by the days left on the lease
    QAction* MenuHelp;       // "帮助"
    QAction* MenuExit;       // "退出"
    QSplitter* Splitter;
    QListWidget* AreaList;
    TStallMapView* StallMap;
    QStatusBar* StatusBar;
    QLabel* Panels[4];

    // The area last opened; empty before.
    const QString& currentArea() const { return currentArea_; }

    // Opens the area selected in the list.
    void AreaListDblClick();
    // Opens the current area again, keeping the place in the map.
    void RefreshArea();
    // A click on (or Enter on) the k-th stall.
    void StallClick(int stall);
    // Opens the stall of the current area with exactly this number, as ManageMode says.
    void OpenStall(QString number);
    void MenuColorClick();
    void MenuChartClick();
    void MenuLocateClick();
    void setColouredByExpiry(bool byExpiry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillAreas();
    void openArea(const QString& area, bool keepPlace);

    QString currentArea_;
};

// The map modal; freed when it closes.
void ShowMarketForm();

} // namespace dorvex
