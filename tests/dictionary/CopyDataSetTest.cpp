/*
 * Checks CopyDataSet against the catalogue fixture. Each test first edits the system database with
 * sys. It then reopens the catalogue so the cursors see the edit, stands on a set with
 * FindDataSet, and copies that set. The outcome is read two ways. itemsOf and setRow read DD_FLD
 * and DD_SET straight from the system connection, so a whole row compares as one text. The
 * modules' DD_SET and DD_FLD cursors show which set is current after the copy, whether it worked
 * or failed.
 */
#include "CatalogueFixture.h"

#include "dictionary/CopyDataSet.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"

using namespace dorvex;

namespace {

// Field read from the DD_SET and DD_FLD cursors to tell which set they stand on.
const QString SetKey = QStringLiteral("数据集标识");

// Every column of a set's items but the identifier, in item order, as one text.
const QString ItemColumns = QStringLiteral(
    "数据项序号 || '|' || IFNULL(数据项标识,'') || '|' || IFNULL(数据项名称,'') || '|' || "
    "IFNULL(数据类型,'') || '|' || "
    "IFNULL(长度,'') || '|' || IFNULL(小数,'') || '|' || IFNULL(计量单位,'') || '|' || IFNULL(缺省值,'') || "
    "'|' || "
    "IFNULL(值约束,'') || '|' || IFNULL(控件序号,'') || '|' || IFNULL(控件类型,'') || '|' || "
    "IFNULL(控件宽度,'') || "
    "'|' || IFNULL(取值参数,'') || '|' || IFNULL(赋值参数,'') || '|' || IFNULL(编辑性,'') || '|' || "
    "IFNULL(浏览性,'') || '|' || IFNULL(定位性,'') || '|' || IFNULL(数据项说明,'')");

// The two readers go to the system connection directly, so what they return does not depend on
// where the cursors stand or what they buffer.
class CopyDataSetTest : public CatalogueFixture
{
protected:
    // Returns one text per item of the set, ordered by item number, or an empty list for an
    // unknown identifier. The identifier passes through db::quoted, which is what lets the quote
    // test read O'SET and O'COPY.
    QStringList itemsOf(const QString& identifier)
    {
        auto statement = modules.SysADOConnection.prepare(
            QStringLiteral("SELECT ") + ItemColumns + QStringLiteral(" FROM DD_FLD WHERE 数据集标识=") +
            db::quoted(identifier) + QStringLiteral(" ORDER BY 数据项序号"));
        QStringList rows;
        while (statement->step())
            rows << statement->text(0);
        return rows;
    }

    // NULL in the two statement columns reads as '-' while every other NULL reads as empty. This
    // lets a copy with no stored statements be told apart from one holding empty text. Gives an
    // empty QString when no row matches.
    QString setRow(const QString& identifier)
    {
        auto statement = modules.SysADOConnection.prepare(
            QStringLiteral(
                "SELECT IFNULL(数据集名称,'') || '|' || IFNULL(数据集类别,'') || '|' || IFNULL(对象名,'') "
                "|| '|' || IFNULL(索引字段,'') || '|' || IFNULL(数据集说明,'') || '|' || "
                "IFNULL(创建SQL,'-') || '|' || IFNULL(更新SQL,'-') FROM DD_SET WHERE 数据集标识=") +
            db::quoted(identifier));
        return statement->step() ? statement->text(0) : QString();
    }
};

} // namespace

TEST_F(CopyDataSetTest, CopiesTheSetAndItsItemsUnderTheUpperCasedIdentifierAndStandsOnIt)
{
    // Gives the source stored statements, so the comparison below can show that the copy does not
    // carry them.
    sys(QStringLiteral("UPDATE DD_SET SET 创建SQL='CREATE TABLE NM_001 (X INTEGER)', 更新SQL='U' "
                       "WHERE 数据集标识='NM_001'"));
    // A gap and a requested position that differs from the number are copied as they stand.
    sys(QStringLiteral(
        "UPDATE DD_FLD SET 数据项序号=数据项序号+10, 控件序号=2 WHERE 数据集标识='NM_001' AND 数据项序号=3"));
    // The sys edits bypass the cursors; without the reopen they would still hold the old rows.
    reopenCatalogue();
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_001")));
    const QStringList items = itemsOf(QStringLiteral("NM_001"));
    // More than three items means item 3 exists, so the moved item 13 is among those compared.
    ASSERT_GT(items.size(), 3);

    // The identifier is asked for in lower case; the value returned, and the key stored, are the
    // upper-cased form.
    EXPECT_EQ(CopyDataSet(modules, QStringLiteral("nm_copy")), QStringLiteral("NM_COPY"));

    EXPECT_EQ(itemsOf(QStringLiteral("NM_COPY")), items);
    // The source's items are still all there and unchanged after the copy.
    EXPECT_EQ(itemsOf(QStringLiteral("NM_001")), items);
    QString expectedSet = setRow(QStringLiteral("NM_001"));
    // The source row ends in "|CREATE TABLE NM_001 (X INTEGER)|U". Replacing that with "|-|-"
    // gives what the copy must read as when both of its statement columns are NULL.
    expectedSet.replace(QStringLiteral("|CREATE TABLE NM_001 (X INTEGER)|U"), QStringLiteral("|-|-"));
    EXPECT_EQ(setRow(QStringLiteral("NM_COPY")), expectedSet);
    // Checks that no row was stored under the identifier exactly as typed.
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='nm_copy'")), 0);

    // After a successful copy both cursors stand on the copy, and the item cursor holds exactly
    // the copy's items.
    EXPECT_EQ(text(modules.DD_SET, SetKey), QStringLiteral("NM_COPY"));
    EXPECT_EQ(modules.DD_FLD.recordCount(), items.size());
    EXPECT_EQ(text(modules.DD_FLD, SetKey), QStringLiteral("NM_COPY"));
}

TEST_F(CopyDataSetTest, QuotesInIdentifiersAreValuesNotSql)
{
    // The quote is doubled inside the SQL literal, so the stored identifier is O'SET.
    sys(QStringLiteral("INSERT INTO DD_SET (数据集标识, 数据集名称) VALUES ('O''SET', '奥')"));
    sys(QStringLiteral("INSERT INTO DD_FLD (数据集标识, 数据项序号, 数据项标识) VALUES ('O''SET', 1, 'A'), "
                       "('O''SET', 2, 'B')"));
    reopenCatalogue();
    ASSERT_TRUE(FindDataSet(QStringLiteral("O'SET")));

    // The returned identifier is not needed here; the copy is found by reading it back as O'COPY.
    CopyDataSet(modules, QStringLiteral("o'copy"));

    EXPECT_EQ(itemsOf(QStringLiteral("O'COPY")), itemsOf(QStringLiteral("O'SET")));
    EXPECT_EQ(itemsOf(QStringLiteral("O'COPY")).size(), 2);
    EXPECT_EQ(text(modules.DD_SET, SetKey), QStringLiteral("O'COPY"));
}

TEST_F(CopyDataSetTest, AFailingCopyLeavesTheCatalogueAsItWas)
{
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_007")));
    // Row counts taken before either failing copy; both must come back unchanged.
    const qint64 sets = sysCount(QStringLiteral("DD_SET"));
    const qint64 items = sysCount(QStringLiteral("DD_FLD"));

    // An identifier already taken: the engine's key error.
    EXPECT_THROW(CopyDataSet(modules, QStringLiteral("nm_001")), AppError);
    // The items refused after the set went in: the set goes too.
    sys(QStringLiteral("CREATE TRIGGER refuse_items BEFORE INSERT ON DD_FLD "
                       "BEGIN SELECT RAISE(ABORT, 'items refused'); END"));
    // This copy fails on the first item insert, after its DD_SET row would already be in. The
    // unchanged set count therefore shows that the set insert was undone too.
    EXPECT_THROW(CopyDataSet(modules, QStringLiteral("NM_NEW")), AppError);

    EXPECT_EQ(sysCount(QStringLiteral("DD_SET")), sets);
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD")), items);
    // After both failures the cursors are still on the set they stood on before.
    EXPECT_EQ(text(modules.DD_SET, SetKey), QStringLiteral("NM_007"));
    EXPECT_EQ(text(modules.DD_FLD, SetKey), QStringLiteral("NM_007"));
}
