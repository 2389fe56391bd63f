#include "app/SeedScript.h"

#include <gtest/gtest.h>

using dorvex::splitSeedScript;

TEST(SeedScript, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    const struct
    {
        const char* script;
        QStringList statements;
    } cases[] = {
        {"CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n",
         {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
        // A ";" inside a line, as in a stored SQL text, does not end the statement.
        {"INSERT INTO T VALUES ('DELETE FROM A; SELECT 1',\n  'x');\n",
         {"INSERT INTO T VALUES ('DELETE FROM A; SELECT 1',\n  'x')"}},
        {"-- a comment;\n\n  SELECT 1 ;  \r\n-- another\nSELECT 2", {"SELECT 1", "SELECT 2"}},
        {"\n  \n-- only comments\n", {}},
        // Quotes and comments, not lines, decide where a statement ends.
        {"INSERT INTO T VALUES ('a;\r\nb');\r\nSELECT 1; SELECT 2; -- it's done;\n",
         {"INSERT INTO T VALUES ('a;\nb')", "SELECT 1", "SELECT 2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitSeedScript(QString::fromUtf8(c.script)), c.statements) << c.script;
}
