/*
 * Builds the unified-invoice window on the shared bill form. invoiceSetup supplies the title, the
 * header fields, the line columns with their kind, a flag and a width each, the footer fields, the
 * column SL and the Invoices mode. The constructor pairs that setup with an invoice book on the
 * user connection for one area and stall.
 */
#include "market/forms/InvoiceForm.h"

#include "app/DataModules.h"
#include "market/BillAmounts.h"
#include "market/ReceiptBill.h"
#include "platform/ui/DbComboBox.h"

namespace dorvex {

namespace {

BillFormSetup invoiceSetup()
{
    using Kind = BillLineColumn::Kind;
    return {QStringLiteral("统一发票管理"),
            market::InvoiceFormName,
            {{QStringLiteral("票据编号："), QStringLiteral("PJBH")},
             {QStringLiteral("开票日期："), QStringLiteral("KPRQ")},
             {QStringLiteral("付款方："), QStringLiteral("FKF")},
             {QStringLiteral("收款方："), QStringLiteral("SKF")}},
            {{QStringLiteral("服务项目"), QStringLiteral("FWXM"), Kind::Choice, false, 130},
             {QStringLiteral("摘  要"), QStringLiteral("ZY"), Kind::Text, false, 220},
             {QStringLiteral("单位"), QStringLiteral("JLDW"), Kind::Text, true, 60},
             {QStringLiteral("数量"), QStringLiteral("SL"), Kind::Text, false, 70},
             {QStringLiteral("单价"), QStringLiteral("DJ"), Kind::Money, true, 90},
             {QStringLiteral("金额"), QStringLiteral("JE"), Kind::Money, true, 110}},
            {{QStringLiteral("开票人："), QStringLiteral("KPR")},
             {QStringLiteral("收款人："), QStringLiteral("SKR")},
             {QStringLiteral("开票单位："), QStringLiteral("KPDW")}},
            QStringLiteral("SL"),
            ManageModeType::Invoices};
}

} // namespace

TInvoiceForm::TInvoiceForm(const QString& area, const QString& stallNumber, QWidget* parent)
    : TBillForm(std::make_unique<market::InvoiceBook>(DataModules().UserADOConnection, area, stallNumber),
                invoiceSetup(), parent)
{
    setObjectName(QStringLiteral("InvoiceForm"));
}

void TInvoiceForm::NumberEditEnter()
{
    // The number is saved first; focus then moves to the current line's choice box, and stays
    // where it is when there is none.
    invoices().saveInvoiceNumber();
    if (ui::DbComboBox* choice = currentChoice())
        choice->setFocus(Qt::OtherFocusReason);
}

market::BillPage TInvoiceForm::billPage()
{
    // The printed page is built from the book's application and the number it currently shows.
    return market::invoiceBillPage(book().application(), book().currentNumber());
}

} // namespace dorvex
