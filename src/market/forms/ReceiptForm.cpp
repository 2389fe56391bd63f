/*
 * Builds the receipt window on the shared bill form. It makes a ReceiptBook on the user connection
 * for one area and stall, and a setup of header fields, line columns and signature fields, all in
 * receipts mode. The base form works the book; this class only supplies the page to print and
 * passes a chosen fee back to the book.
 */
#include "market/forms/ReceiptForm.h"

#include "app/DataModules.h"
#include "market/BillAmounts.h"
#include "market/ReceiptBill.h"

namespace dorvex {

namespace {

// Header and signature rows pair a caption with a field name. Each line column also gives a kind,
// a flag and a width in pixels, and only the JE column sets the flag.
BillFormSetup receiptSetup()
{
    using Kind = BillLineColumn::Kind;
    return {QStringLiteral("收款收据管理"),
            market::ReceiptFormName,
            {{QStringLiteral("票据编号："), QStringLiteral("PJBH")},
             {QStringLiteral("开票日期："), QStringLiteral("KPRQ")},
             {QStringLiteral("交款单位："), QStringLiteral("JKDW")}},
            {{QStringLiteral("费用名称"), QStringLiteral("FYMC"), Kind::Choice, false, 130},
             {QStringLiteral("期限"), QStringLiteral("QX"), Kind::Text, false, 50},
             {QStringLiteral("单位"), QStringLiteral("JLDW"), Kind::Text, false, 60},
             {QStringLiteral("数量"), QStringLiteral("SL"), Kind::Text, false, 70},
             {QStringLiteral("单价"), QStringLiteral("DJ"), Kind::Money, false, 80},
             {QStringLiteral("金额"), QStringLiteral("JE"), Kind::Money, true, 100},
             {QStringLiteral("备注"), QStringLiteral("BZ"), Kind::Text, false, 220}},
            {{QStringLiteral("主管："), QStringLiteral("ZG")},
             {QStringLiteral("会计："), QStringLiteral("KJ")},
             {QStringLiteral("收款人："), QStringLiteral("SKR")}},
            QStringLiteral("BZ"),
            ManageModeType::Receipts};
}

} // namespace

// The book is built before the base runs and is handed over as a unique_ptr, so the form owns it.
// This is also why the cast in receipts() to ReceiptBook holds.
TReceiptForm::TReceiptForm(const QString& area, const QString& stallNumber, QWidget* parent)
    : TBillForm(std::make_unique<market::ReceiptBook>(DataModules().UserADOConnection, area, stallNumber),
                receiptSetup(), parent)
{
    setObjectName(QStringLiteral("ReceiptForm"));
}

market::BillPage TReceiptForm::billPage()
{
    // The page is built from the book's current number each time it is asked for, so it follows
    // whichever receipt is current when printing.
    return market::receiptBillPage(book().application(), book().currentNumber());
}

void TReceiptForm::choiceMade(const QString& fee)
{
    receipts().chooseFee(fee);
}

} // namespace dorvex
