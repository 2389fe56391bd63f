#pragma once

#include "app/ManageMode.h"
#include "market/BillBook.h"
#include "market/BillPage.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace dorvex {

namespace ui {
class DbComboBox;
class DbEdit;
class DbNavigator;
class DbPanelGrid;
class EnterAsTab;
} // namespace ui

// A column of a bill's line panel.
struct BillLineColumn
{
    enum class Kind { Choice, Text, Money };
    QString caption;
    QString field;
    Kind kind = Kind::Text;
    bool readOnly = false;
    int width = 80;
};

// What sets the receipt window and the invoice window apart.
struct BillFormSetup
{
    QString title;
    QString formName;                                   // 收款收据 / 统一发票, in the printout's title
    QList<std::pair<QString, QString>> header;          // caption and field; the number first
    QList<BillLineColumn> lineColumns;                  // the drop-down first
    QList<std::pair<QString, QString>> signatories;     // caption and field
    QString lineEndField;                               // Enter here saves the line
    ManageModeType mode = ManageModeType::Receipts;     // the signatory dialog's rows
};

// The window of a stall owner's bills: the stall, the bills with a navigator, the current bill's
// header, its lines on a panel grid, its signatories, and the buttons that add, save, delete,
// preview and print. The work is done by its book; the window binds controls and keys to it.
class TBillForm : public QDialog
{
    Q_OBJECT
public:
    ~TBillForm() override;

    market::BillBook& book() const { return *book_; }

    QLineEdit* AreaEdit;  // 管区
    QLineEdit* StallEdit; // 摊位编号
    QLineEdit* OwnerEdit; // 业主姓名
    QPushButton* BtnNewBill;  // 增加票据
    QPushButton* BtnSaveBill; // 保存数据
    ui::DbNavigator* Navigator;
    QToolButton* BtnDeleteBill; // the navigator's delete: the bill with its lines
    QPushButton* BtnSettings;   // 参数设置
    ui::DbEdit* NumberEdit;     // 票据编号
    QList<ui::DbEdit*> HeaderEdits; // the read-only header fields after the number
    ui::DbPanelGrid* LineGrid;
    QList<ui::DbEdit*> SignatoryEdits;
    QPushButton* BtnAdd;     // 增加
    QPushButton* BtnDelete;  // 删除
    QPushButton* BtnCancel;  // 取消
    QPushButton* BtnSave;    // 保存
    QPushButton* BtnPreview; // 预览票据
    QPushButton* BtnPrint;   // 打印票据
    QPushButton* BtnExit;    // 退出

    // The drop-down of the panel showing the current line (the first panel when there is none).
    ui::DbComboBox* currentChoice() const;
    // A control of a panel by its field.
    QWidget* lineControl(int panel, const QString& field) const;

    void BtnNewBillClick();
    void BtnSaveBillClick();
    void BtnDeleteBillClick();
    void BtnSettingsClick();
    void BtnAddClick();
    void BtnDeleteClick();
    void BtnCancelClick();
    void BtnSaveClick();
    void BtnPreviewClick();
    void BtnPrintClick();
    // Enter in 票据编号.
    virtual void NumberEditEnter();

    // The page of the current bill, saved first as far as it is being edited.
    market::BillPage composePage();

    // Whether the window may close: unsaved edits are saved, dropped or kept after asking.
    bool FormCloseQuery();
    void reject() override;

protected:
    TBillForm(std::unique_ptr<market::BillBook> book, BillFormSetup setup, QWidget* parent);

    // The current bill on its form.
    virtual market::BillPage billPage() = 0;
    // A choice in a line's drop-down, once the line has it.
    virtual void choiceMade(const QString& text);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildLines();
    QWidget* buildSignatories();
    void lineEndEnter();
    void followScreenInTabOrder();
    void updateButtons();
    QString printTitle() const;

    std::unique_ptr<market::BillBook> book_;
    BillFormSetup setup_;
    ui::EnterAsTab* enterAsTab_;
};

} // namespace dorvex
