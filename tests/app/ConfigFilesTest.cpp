/*
 * Exercises the config accessors against a temporary program folder held by ProgramFolderGuard.
 * Setters write named sections and keys of ShellDesktop.ini, while macro settings and transfer
 * mappings live in init.Ini. Getters pick up hand edits at the next read, and missing files give
 * defaults without reads or erases creating them.
 */
#include "app/ConfigFiles.h"
#include "ProgramFolderGuard.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

using namespace dorvex;

TEST(ConfigFiles, MissingFilesGiveDefaultsAndWriteNothing)
{
    const ProgramFolderGuard home;
    EXPECT_EQ(config::dataFolderSetting(), "");
    EXPECT_EQ(config::lastLoginChoice(), 0);
    EXPECT_EQ(config::receiptSignatories().supervisor, "");
    EXPECT_EQ(config::invoiceSignatories().receivingParty, "");
    EXPECT_TRUE(config::transferMapping("NM_001").isEmpty());
    const QList<config::MacroSetting> macros = config::macroSettings();
    // With no init.Ini there are three built-in macro settings, in this order.
    ASSERT_EQ(macros.size(), 3);
    EXPECT_EQ(macros[0].name + "=" + macros[0].value, QStringLiteral("对象所有者=TESTUSER"));
    EXPECT_EQ(macros[1].name + "=" + macros[1].value, QStringLiteral("数据集描述表=Quil_Set"));
    EXPECT_EQ(macros[2].name + "=" + macros[2].value, QStringLiteral("数据项描述表=Quil_Fld"));
    // Erasing a mapping when the file does not exist must not create the file.
    config::eraseTransferMapping("NM_001");
    EXPECT_FALSE(home.exists("ShellDesktop.ini"));
    EXPECT_FALSE(home.exists("init.Ini"));
}

TEST(ConfigFiles, SettingsLandInTheirFilesSectionsAndKeys)
{
    const ProgramFolderGuard home;
    config::setDataFolderSetting("/srv/market");
    config::setLastLoginChoice(2);
    config::setReceiptSignatories(
        {QStringLiteral("王主管"), QStringLiteral("李会计"), QStringLiteral("张喆")});
    config::setInvoiceSignatories({QStringLiteral("开票甲"), QStringLiteral("收款乙"),
                                   QStringLiteral("市场管理处"), QStringLiteral("业主丙")});

    const ini::IniFile shell(home.path() + "ShellDesktop.ini");
    // The integer login choice is stored as text, and both settings share one section in the order
    // they were written.
    EXPECT_EQ(shell.readSection("系统配置"), (QStringList{"数据路径=/srv/market", "用户代号=2"}));
    EXPECT_EQ(shell.readSection("收款收据"),
              (QStringList{QStringLiteral("主管=王主管"), QStringLiteral("会计=李会计"),
                           QStringLiteral("收款人=张喆")}));
    EXPECT_EQ(shell.readSection("统一发票"),
              (QStringList{QStringLiteral("开票人=开票甲"), QStringLiteral("收款人=收款乙"),
                           QStringLiteral("开票单位=市场管理处"), QStringLiteral("收款方=业主丙")}));

    EXPECT_EQ(config::dataFolderSetting(), "/srv/market");
    EXPECT_EQ(config::lastLoginChoice(), 2);
    EXPECT_EQ(config::receiptSignatories().cashier, QStringLiteral("张喆"));
    EXPECT_EQ(config::invoiceSignatories().issuingUnit, QStringLiteral("市场管理处"));
    // The setters above touch only ShellDesktop.ini.
    EXPECT_FALSE(home.exists("init.Ini"));
}

TEST(ConfigFiles, HandEditedValuesAreSeenAtTheNextRead)
{
    const ProgramFolderGuard home;
    home.putFile("ShellDesktop.ini", QStringLiteral("[系统配置]\n用户代号=abc\n"));
    // A value that is not a number reads as 0.
    EXPECT_EQ(config::lastLoginChoice(), 0);
    home.putFile("ShellDesktop.ini", QStringLiteral("[系统配置]\n用户代号=4\n"));
    EXPECT_EQ(config::lastLoginChoice(), 4);
    home.putFile("init.Ini", QStringLiteral("[宏定义描述]\n对象所有者=MARKET\n"));
    EXPECT_EQ(config::macroSettings().first().value, "MARKET");
}

TEST(ConfigFiles, TransferMappingIsErasedAndWrittenLineByLine)
{
    const ProgramFolderGuard home;
    home.putFile("init.Ini", QStringLiteral("[宏定义描述]\r\n对象所有者=MARKET\r\n[NM_001]\r\nOLD=OLD\r\n"));
    // The section is erased by a lowercase name, so the match ignores case, and the macro section
    // of the CRLF file survives.
    config::eraseTransferMapping("nm_001");
    config::writeTransferMapping("NM_001", "TWBH", "TWBH");
    config::writeTransferMapping("NM_001", "YZXM", QStringLiteral("空字段"));
    // The lines come back in the order written, with OLD=OLD gone.
    EXPECT_EQ(config::transferMapping("NM_001"), (QStringList{"TWBH=TWBH", QStringLiteral("YZXM=空字段")}));
    EXPECT_EQ(config::macroSettings().first().value, "MARKET");
}
