// The transfer tool's mapping text, its place in init.Ini and the kind names of the field lists.
#include "app/ConfigFiles.h"
#include "app/ProgramFolderGuard.h"
#include "platform/db/FieldKind.h"
#include "tools/FieldMapping.h"
#include "tools/TransferFieldKinds.h"

#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::tools;

namespace {

// Each case trims both halves and splits at the first '='. Only the text up to a second '='
// becomes the target, so "A=B=C" gives source A and target B. A missing '=' or an empty left side
// leaves that half empty. A target written as 空字段 reads back as empty.
TEST(FieldMapping, LinesSplitAtTheFirstAndSecondEquals)
{
    const struct
    {
        const char* line;
        const char* source;
        const char* target;
    } cases[] = {
        {"NAME=XM", "NAME", "XM"},       {" NAME = XM ", "NAME", "XM"}, {"A=B=C", "A", "B"},
        {"NAME=空字段", "NAME", ""},     {"NAME=", "NAME", ""},         {"NAME", "NAME", ""},
        {"=XM", "", "XM"},               {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const MappingLine line = parseMappingLine(QString::fromUtf8(c.line));
        EXPECT_EQ(line.source, QString::fromUtf8(c.source));
        EXPECT_EQ(line.target, QString::fromUtf8(c.target));
        // copies() must be true exactly when both halves are non-empty, so "NAME=空字段", "=XM" and
        // "" are all lines that copy nothing.
        EXPECT_EQ(line.copies(), !line.source.isEmpty() && !line.target.isEmpty());
    }
    // Matching ignores case, and each line spells both sides with the source field's name: "Name"
    // matches target "name" and becomes "Name=Name". Lines follow the source order, not the target
    // order. NOTE has no counterpart, so it gets 空字段.
    EXPECT_EQ(deriveMapping({"ID", "Name", "NOTE"}, {"name", "ID"}),
              QStringLiteral("ID=ID\nName=Name\nNOTE=空字段"));
}

// The mapping lives in the init.Ini section named after the source table. Saving rewrites that
// section with normalised lines. "NOTE" alone and "DAY=" become "=空字段", " XM =Y" keeps only XM,
// and the blank line is dropped. The old OLD=X line goes because the section is replaced, not
// merged.
TEST(FieldMapping, SavedPerSourceTableInInitIniReplacingTheSection)
{
    ProgramFolderGuard program;
    // The macro section sits ahead of the mapping section, so the rewrite has to keep text that is
    // not its own.
    program.putFile(QStringLiteral("init.Ini"), QStringLiteral("[宏定义描述]\n对象所有者=SA\n[档案]\nOLD=X\n"));
    EXPECT_EQ(loadMapping(QStringLiteral("档案")), QStringLiteral("OLD=X"));

    saveMapping(QStringLiteral("档案"), QStringLiteral("ID=ID\nNOTE\nNAME= XM =Y\n\nDAY="));
    EXPECT_EQ(loadMapping(QStringLiteral("档案")), QStringLiteral("ID=ID\nNOTE=空字段\nNAME=XM\nDAY=空字段"));
    // A table with no section gives a null string, not an empty mapping.
    EXPECT_EQ(loadMapping(QStringLiteral("无此表")), QString());
    bool ownerKept = false;
    // Reading the macro settings back from the same file proves the save left the other section's
    // values as they were.
    for (const config::MacroSetting& setting : config::macroSettings())
        ownerKept = ownerKept || (setting.name == QStringLiteral("对象所有者") && setting.value == QStringLiteral("SA"));
    EXPECT_TRUE(ownerKept) << "other sections stay";
    EXPECT_EQ(saveMappingQuestion(QStringLiteral("档案")), QStringLiteral("你确信要保存: \"档案\" 的字段对应表吗 ?"));
}

// The kind name comes from the declared type plus the key flag: INTEGER as a key, like COUNTER,
// becomes ftAutoInc. The size text differs by side. Text and blob kinds show their size on both
// sides, while integer, small-integer and float show "0" only on the source side. Money, dates,
// booleans and the auto-increment kind show nothing. An empty type is 未知.
TEST(TransferFieldKinds, NamesAndSizesFollowTheDeclaredType)
{
    const struct
    {
        const char* type;
        bool key;
        const char* name;
        const char* sourceSize;
        const char* targetSize;
    } cases[] = {
        {"VARCHAR(20)", false, "字符型", "20", "20"}, {"TEXT", false, "备注型", "0", "0"},
        {"INTEGER", false, "整型", "0", ""},          {"INTEGER", true, "ftAutoInc", "", ""},
        {"COUNTER", false, "ftAutoInc", "", ""},      {"SMALLINT", false, "短整型", "0", ""},
        {"FLOAT", false, "浮点型", "0", ""},          {"NUMERIC(10,2)", false, "数字型", "10", "10"},
        {"MONEY", false, "货币型", "", ""},           {"DATE", false, "日期型", "", ""},
        {"DATETIME", false, "日期时间", "", ""},      {"TIME", false, "时间型", "", ""},
        {"YESNO", false, "布尔型", "", ""},           {"BLOB", false, "ftBlob", "0", "0"},
        {"IMAGE", false, "图象型", "0", "0"},         {"", false, "未知", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString type = QString::fromUtf8(c.type);
        // The raw text is passed along with its parsed kind, so transferKind can tell apart types
        // that the parsed kind alone may not.
        const TransferKind kind = transferKind(type, db::fieldKindFromDeclaredType(type), c.key);
        EXPECT_EQ(transferKindName(kind), QString::fromUtf8(c.name));
        const int size = db::fieldSizeFromDeclaredType(type);
        EXPECT_EQ(fieldSizeText(kind, size, FieldListSide::Source), QString::fromUtf8(c.sourceSize));
        EXPECT_EQ(fieldSizeText(kind, size, FieldListSide::Target), QString::fromUtf8(c.targetSize));
    }
}

} // namespace
