#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSplitter;
class QStatusBar;
class QToolBar;

namespace dorvex {

namespace ui {
class DbGrid;
}

// "票据打印管理器": the bills of the catalogue and their items' positions, edited in place on the
// catalogue's own cursors (so its rules apply), and each printer's offset for the whole form.
class TBillAdjustForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBillAdjustForm(QWidget* parent = nullptr);
    ~TBillAdjustForm() override;

    ui::DbGrid* BillGrid; // BILL_SET: 票据标识, 票据名称
    ui::DbGrid* ItemGrid; // BILL_FLD of the current bill
    QSplitter* Splitter;
    QToolBar* ToolBar;
    QAction* ActPrint; // previews the current bill with each box showing its item's name
    QAction* ActExit;
    QComboBox* PrinterBox;
    QDoubleSpinBox* OffsetRight; // millimetres
    QDoubleSpinBox* OffsetDown;
    QStatusBar* StatusBar;

    void ActPrintClick();
    void PrinterBoxChange();
    void OffsetChange();

private:
    void hideBillColumn();

    QString itemNumberCaption_; // the shared field's caption, given back on close
    bool loadingOffset_ = false;
};

} // namespace dorvex
