/*
 * Maps named settings onto two INI files in the program folder. ShellDesktop.ini holds the data
 * folder, last login choice and bill signatories; init.Ini holds macro values and transfer field
 * mappings. Each accessor builds a fresh IniFile on its path and reads or writes at once, so
 * nothing is cached between calls. Writes of settings the program keeps by itself go through
 * remember. There a failed write is reported once per file per run. The data folder and transfer
 * mapping setters write directly, and any failure reaches the caller.
 */
#include "app/ConfigFiles.h"

#include "app/Folders.h"
#include "platform/error/AppError.h"
#include "platform/ini/IniFile.h"

#include <QSet>
#include <functional>

namespace dorvex::config {

namespace {

const QString SystemSection = QStringLiteral("系统配置");
const QString DataFolderKey = QStringLiteral("数据路径");
const QString LoginChoiceKey = QStringLiteral("用户代号");

const QString ReceiptSection = QStringLiteral("收款收据");
const QString SupervisorKey = QStringLiteral("主管");
const QString AccountantKey = QStringLiteral("会计");
const QString CashierKey = QStringLiteral("收款人");

const QString InvoiceSection = QStringLiteral("统一发票");
const QString IssuerKey = QStringLiteral("开票人");
const QString IssuingUnitKey = QStringLiteral("开票单位");
const QString ReceivingPartyKey = QStringLiteral("收款方");

const QString MacroSection = QStringLiteral("宏定义描述");
const QList<MacroSetting> MacroDefaults = {
    {QStringLiteral("对象所有者"), QStringLiteral("TESTUSER")},
    {QStringLiteral("数据集描述表"), QStringLiteral("Quil_Set")},
    {QStringLiteral("数据项描述表"), QStringLiteral("Quil_Fld")},
};

ini::IniFile shellDesktop()
{
    // A new IniFile is made on each call, so every read sees the file as it is on disk at that
    // moment.
    return ini::IniFile(shellDesktopPath());
}

ini::IniFile initIni()
{
    return ini::IniFile(initIniPath());
}

// Files whose failed write has been reported in this run.
QSet<QString> unsavedReported;

// Settings the program remembers on its own (the last user, the signatories) must not stop the
// work when the program folder cannot be written, as in a read-only installation: the first
// failure is reported, later ones pass in silence.
void remember(const std::function<void(ini::IniFile&)>& write)
{
    // The file's name is the key of unsavedReported, so the once-per-run rule applies to each file
    // separately.
    ini::IniFile file = shellDesktop();
    try {
        write(file);
        // After a successful write the file is forgotten, so a failure that comes after a success
        // is reported again.
        unsavedReported.remove(file.fileName());
    } catch (const AppError& error) {
        // A repeated failure returns quietly, and the setting is not saved.
        if (unsavedReported.contains(file.fileName()))
            return;
        unsavedReported.insert(file.fileName());
        // The notice comes first, then the IniFile error's own message after a line break.
        throw AppError(QStringLiteral("设置无法保存，程序照常工作，但这次的设置下次不会记住（本次运行只提示这一次）。\n") +
                       error.message());
    }
}

} // namespace

QString shellDesktopPath()
{
    // No separator is inserted, so the path is programFolder() followed directly by the file name.
    return programFolder() + QStringLiteral("ShellDesktop.ini");
}

QString initIniPath()
{
    return programFolder() + QStringLiteral("init.Ini");
}

QString dataFolderSetting()
{
    return shellDesktop().readString(SystemSection, DataFolderKey);
}

void setDataFolderSetting(const QString& folder)
{
    // Unlike the remembered settings, a failure here propagates to the caller every time.
    shellDesktop().writeString(SystemSection, DataFolderKey, folder);
}

int lastLoginChoice()
{
    // A missing key reads as 0.
    return shellDesktop().readInteger(SystemSection, LoginChoiceKey, 0);
}

void setLastLoginChoice(int position)
{
    remember([&](ini::IniFile& file) { file.writeInteger(SystemSection, LoginChoiceKey, position); });
}

ReceiptSignatories receiptSignatories()
{
    const ini::IniFile file = shellDesktop();
    // The braces fill the struct in declaration order: supervisor, accountant, cashier.
    return {file.readString(ReceiptSection, SupervisorKey), file.readString(ReceiptSection, AccountantKey),
            file.readString(ReceiptSection, CashierKey)};
}

void setReceiptSignatories(const ReceiptSignatories& signatories)
{
    remember([&](ini::IniFile& file) {
        file.writeString(ReceiptSection, SupervisorKey, signatories.supervisor);
        file.writeString(ReceiptSection, AccountantKey, signatories.accountant);
        file.writeString(ReceiptSection, CashierKey, signatories.cashier);
    });
}

InvoiceSignatories invoiceSignatories()
{
    const ini::IniFile file = shellDesktop();
    // The invoice's cashier uses the same key name as the receipt's, but inside the invoice
    // section.
    return {file.readString(InvoiceSection, IssuerKey), file.readString(InvoiceSection, CashierKey),
            file.readString(InvoiceSection, IssuingUnitKey),
            file.readString(InvoiceSection, ReceivingPartyKey)};
}

void setInvoiceSignatories(const InvoiceSignatories& signatories)
{
    remember([&](ini::IniFile& file) {
        file.writeString(InvoiceSection, IssuerKey, signatories.issuer);
        file.writeString(InvoiceSection, CashierKey, signatories.cashier);
        file.writeString(InvoiceSection, IssuingUnitKey, signatories.issuingUnit);
        file.writeString(InvoiceSection, ReceivingPartyKey, signatories.receivingParty);
    });
}

QList<MacroSetting> macroSettings()
{
    const ini::IniFile file = initIni();
    QList<MacroSetting> settings;
    for (const MacroSetting& macro : MacroDefaults)
        settings.append({macro.name, file.readString(MacroSection, macro.name, macro.value)});
    return settings;
}

QStringList transferMapping(const QString& sourceTable)
{
    // The section named after the source table is read as a whole, one line per key.
    return initIni().readSection(sourceTable);
}

void eraseTransferMapping(const QString& sourceTable)
{
    // Drops the table's whole section, so a mapping can be written afresh key by key.
    initIni().eraseSection(sourceTable);
}

void writeTransferMapping(const QString& sourceTable, const QString& sourceField, const QString& targetField)
{
    initIni().writeString(sourceTable, sourceField, targetField);
}

} // namespace dorvex::config
