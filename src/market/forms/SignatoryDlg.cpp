/*
 * Edits the default signatories kept by config, either for receipts or for invoices, chosen once
 * from the mode at construction. The same three label and edit rows are relabelled for the mode,
 * and the payee row is shown only for invoices. Values are loaded from config in the constructor
 * and written back in done(). Accept, reject and Esc all pass through done(), so every way out
 * saves.
 */
#include "market/forms/SignatoryDlg.h"

#include "app/ConfigFiles.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

TSignatoryDlg::TSignatoryDlg(ManageModeType mode, QWidget* parent)
    : QDialog(parent), PayeeLabel(new QLabel(QStringLiteral("收款方："), this)), PayeeEdit(new QLineEdit(this)),
      Label1(new QLabel(this)), Edit1(new QLineEdit(this)), Label2(new QLabel(this)), Edit2(new QLineEdit(this)),
      Label3(new QLabel(this)), Edit3(new QLineEdit(this)), BtnExit(new QPushButton(QStringLiteral("退出"), this)),
      invoices_(mode == ManageModeType::Invoices)
{
    setObjectName(QStringLiteral("SignatoryDlg"));
    setWindowTitle(QStringLiteral("参数设置"));
    auto* rows = new QFormLayout;
    rows->addRow(PayeeLabel, PayeeEdit);
    rows->addRow(Label1, Edit1);
    rows->addRow(Label2, Edit2);
    rows->addRow(Label3, Edit3);
    if (invoices_) {
        const config::InvoiceSignatories signatories = config::invoiceSignatories();
        Label1->setText(QStringLiteral("开票人："));
        Label2->setText(QStringLiteral("收款人："));
        Label3->setText(QStringLiteral("开票单位："));
        PayeeEdit->setText(signatories.receivingParty);
        Edit1->setText(signatories.issuer);
        Edit2->setText(signatories.cashier);
        Edit3->setText(signatories.issuingUnit);
    } else {
        const config::ReceiptSignatories signatories = config::receiptSignatories();
        Label1->setText(QStringLiteral("主管："));
        Label2->setText(QStringLiteral("会计："));
        Label3->setText(QStringLiteral("收款人："));
        Edit1->setText(signatories.supervisor);
        Edit2->setText(signatories.accountant);
        Edit3->setText(signatories.cashier);
        rows->setRowVisible(PayeeEdit, false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnExit);
    // Auto-default off, so that Enter does not fire 退出 as the dialog's default button.
    BtnExit->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    new ui::EnterAsTab(this);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::accept);
    // The width is fixed at 320; the height comes from the layout's size hint, so all four rows
    // fit.
    resize(320, sizeHint().height());
}

void TSignatoryDlg::writeBack()
{
    if (invoices_)
        config::setInvoiceSignatories({Edit1->text(), Edit2->text(), Edit3->text(), PayeeEdit->text()});
    else
        config::setReceiptSignatories({Edit1->text(), Edit2->text(), Edit3->text()});
}

void TSignatoryDlg::done(int result)
{
    // Every way out saves; a folder that cannot be written is said once, and the dialog closes all
    // the same, as the settings apply only to bills made later.
    try {
        writeBack();
    } catch (const std::exception& error) {
        ui::showError(error);
    }
    QDialog::done(result);
}

} // namespace dorvex
