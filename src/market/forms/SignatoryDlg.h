#pragma once

#include "app/ManageMode.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dorvex {

// "参数设置": the default signatories of new receipts (section 收款收据 of ShellDesktop.ini) or
// new unified invoices (section 统一发票), by the mode the stall map was opened in. Whatever
// closes it writes the boxes back; there is no way to close without saving.
class TSignatoryDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSignatoryDlg(ManageModeType mode = ManageMode, QWidget* parent = nullptr);

    bool isInvoiceMode() const { return invoices_; }

    QLabel* PayeeLabel;
    QLineEdit* PayeeEdit; // 收款方, invoices only
    QLabel* Label1;
    QLineEdit* Edit1; // 主管 / 开票人
    QLabel* Label2;
    QLineEdit* Edit2; // 会计 / 收款人
    QLabel* Label3;
    QLineEdit* Edit3; // 收款人 / 开票单位
    QPushButton* BtnExit;

    void done(int result) override;

private:
    void writeBack();

    bool invoices_;
};

} // namespace dorvex
