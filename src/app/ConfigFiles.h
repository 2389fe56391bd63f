#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every section and key of the two configuration files in the program folder, with its
// default. Each accessor reads or writes the file at the moment it is called.
namespace dorvex::config {

QString shellDesktopPath(); // machine settings: data folder, last login choice, signatories
QString initIniPath();      // macro defaults and the field mappings of the transfer tool

// ShellDesktop.ini

// The data folder as stored, usually without a trailing "/"; empty means the program folder.
QString dataFolderSetting();
void setDataFolderSetting(const QString& folder);

// Position in the login list of the entry chosen at the last successful login; 0 is the
// placeholder entry.
int lastLoginChoice();
// Like the signatories below, a setting the program remembers by itself: when the file cannot be
// written, the first failure of a run throws (saying the program goes on), later ones are silent.
void setLastLoginChoice(int position);

// Default signatories copied into new bills; a missing key reads as empty.
struct ReceiptSignatories
{
    QString supervisor; // 主管
    QString accountant; // 会计
    QString cashier;    // 收款人
};
ReceiptSignatories receiptSignatories();
void setReceiptSignatories(const ReceiptSignatories& signatories);

struct InvoiceSignatories
{
    QString issuer;         // 开票人
    QString cashier;        // 收款人
    QString issuingUnit;    // 开票单位
    QString receivingParty; // 收款方
};
InvoiceSignatories invoiceSignatories();
void setInvoiceSignatories(const InvoiceSignatories& signatories);

// init.Ini

// The macros whose values come from init.Ini, each named after its key, with its default
// applied when the key is missing.
struct MacroSetting
{
    QString name;
    QString value;
};
QList<MacroSetting> macroSettings();

// The transfer tool's field mapping of a source table, one "source field=target field" line
// per key; empty when the table has none.
QStringList transferMapping(const QString& sourceTable);
void eraseTransferMapping(const QString& sourceTable);
void writeTransferMapping(const QString& sourceTable, const QString& sourceField, const QString& targetField);

} // namespace dorvex::config
