/*
 * Tests the process-wide MacroTable: case-insensitive keys kept in insertion order, its text and
 * plain message box, refilling from the work date and init.Ini, and which "~"-delimited runs
 * ExpandMacros treats as names. The table is global, so each test starts and ends with it cleared.
 */
#include "app/MacroTable.h"
#include "ProgramFolderGuard.h"
#include "app/SysParam.h"
#include "app/forms/MacroTableBox.h"
#include "platform/error/AppError.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace dorvex;

namespace {

class MacroTableTest : public ::testing::Test
{
protected:
    void SetUp() override { MacroTable.clear(); }
    void TearDown() override { MacroTable.clear(); }
};

} // namespace

TEST_F(MacroTableTest, EntriesKeepTheirOrderAndIgnoreCase)
{
    MacroTable.setValue("Xyz", "1");
    MacroTable.setValue(QStringLiteral("管区"), "SSGQ='A'");
    // "XYZ" hits the "Xyz" entry, so the value changes in place and the first spelling stays: the
    // line reads "Xyz=2".
    MacroTable.setValue("XYZ", "2");
    EXPECT_EQ(MacroTable.lines(), (QStringList{"Xyz=2", QStringLiteral("管区=SSGQ='A'")}));
    EXPECT_EQ(MacroTable.value("xyz"), "2");
    EXPECT_EQ(MacroTable.value("absent"), "");

    // An empty value removes the entry. For an absent name it changes nothing, and an empty name
    // throws instead.
    MacroTable.setValue("xyz", "");
    EXPECT_EQ(MacroTable.lines(), QStringList{QStringLiteral("管区=SSGQ='A'")});
    MacroTable.setValue("absent", "");
    EXPECT_EQ(MacroTable.lines().size(), 1);
    EXPECT_THROW(MacroTable.setValue("", "x"), AppError);

    MacroTable.setValue("A", "1");
    // Every line of MacroTableText ends with a lone "\r", the last one included.
    EXPECT_EQ(MacroTableText(), QStringLiteral("管区=SSGQ='A'\rA=1\r"));

    // Shown in a plain box: the lines, no icon.
    test::ScriptedPrompter prompter;
    prompter.answer(test::Answer::Ok);
    ShowMacroTable();
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().text, MacroTableText());
    EXPECT_EQ(prompter.prompts().front().messageKind, ui::MessageKind::Plain);
}

TEST_F(MacroTableTest, RefillTakesWorkDateAndInitIniWithDefaults)
{
    const ProgramFolderGuard home;
    home.putFile("init.Ini", QStringLiteral("[宏定义描述]\r\n数据集描述表=DD_SET\r\n"));
    SysParam.WorkDate = QDate(2005, 3, 1);
    MacroTable.setValue(QStringLiteral("管区"), "x");
    // Refill keeps entries already present (管区=x stays first) and appends the date parts, the
    // owner and init.Ini's keys. 数据项描述表 is missing from the ini yet still appears, with a value
    // the ini does not supply.
    RefillMacroTable();
    EXPECT_EQ(
        MacroTable.lines(),
        (QStringList{QStringLiteral("管区=x"), QStringLiteral("日期=20050301"), QStringLiteral("年=2005"),
                     QStringLiteral("月=03"), QStringLiteral("日=01"), QStringLiteral("对象所有者=TESTUSER"),
                     QStringLiteral("数据集描述表=DD_SET"), QStringLiteral("数据项描述表=Quil_Fld")}));

    SysParam.WorkDate = QDate(2005, 12, 31);
    // A second refill overwrites 日期 at its old position instead of appending a copy.
    RefillMacroTable();
    EXPECT_EQ(MacroTable.value(QStringLiteral("日期")), "20051231");
    EXPECT_EQ(MacroTable.lines().at(1), QStringLiteral("日期=20051231")) << "replaced in place";
}

TEST_F(MacroTableTest, ExpandMacros)
{
    MacroTable.setValue(QStringLiteral("日期"), "20050301");
    MacroTable.setValue("XYZ", "v");
    // "~LOOP~" yields "~XYZ~" unexpanded, so values are substituted in one pass.
    MacroTable.setValue("LOOP", "~XYZ~");
    const struct
    {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"SELECT * FROM T WHERE D='~日期~'", "SELECT * FROM T WHERE D='20050301'"},
        {"a~ABSENT~b", "ab"},
        {"a~~b", "ab"},
        {"~Xyz~~xyz~", "vv"},
        {"~LOOP~", "~XYZ~"},
        {"no macros", "no macros"},
        {"", ""},
        // A "~" that opens no name stays, and so does the text after it.
        {"x~XYZ", "x~XYZ"},
        {"~", "~"},
        {"~XYZ~~", "v~"},
        {"DELETE FROM NM_010 -- about ~ 5\nWHERE PJBH='x'", "DELETE FROM NM_010 -- about ~ 5\nWHERE PJBH='x'"},
        {"UPDATE T SET A='a~b c' WHERE K='~XYZ~'", "UPDATE T SET A='a~b c' WHERE K='v'"},
        {"A='1~2\n3~' AND B='~XYZ~'", "A='1~2\n3~' AND B='v'"},
        {"~123456789012345678901234567890~", ""},
        {"~1234567890123456789012345678901~", "~1234567890123456789012345678901~"},
    };
    // Names match ignoring case, absent ones become empty, and a run holding a space or line break
    // is no name. A 30-character name is still looked up; a 31-character one stays as written.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandMacros(QString::fromUtf8(c.text)), QString::fromUtf8(c.expanded)) << c.text;
}
