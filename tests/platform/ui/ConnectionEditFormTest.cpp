// The connection-string editor: strings typed, built from pieces or read from a data link file,
// and a tool's connection kept when the chosen string does not open.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/error/AppError.h"
#include "platform/ui/ConnectionBuildDlg.h"
#include "platform/ui/ConnectionEditForm.h"
#include "platform/ui/ConnectionLinkFile.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::db;
using namespace dorvex::test;
using namespace dorvex::ui;

namespace {

// The password for the encrypted test databases and for the strings that point at them.
const QString Password = QStringLiteral("pelorintavk");

class ConnectionEditFormTest : public ::testing::Test
{
protected:
    // Creates a database file and opens it once to add one table, so tests can tell from
    // tableNames which database a connection points at. An empty password picks the SQLite
    // provider and any other password the Jet provider.
    QString database(const QString& name, const QString& password)
    {
        const QString file = dir.filePath(name);
        createDatabaseFile(file, password);
        Connection setup;
        setup.setConnectionString(ConnectionString{password.isEmpty() ? "SQLite" : "Microsoft.Jet.OLEDB.4.0",
                                                   file, password}
                                      .toText());
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE 档案 (A INTEGER)"));
        return file;
    }
    // The editor's next run: the string typed and confirmed.
    void typeString(const QString& text)
    {
        prompter.answerModal([text](QDialog& dialog) {
            // dynamic_cast to a reference throws std::bad_cast if the modal shown is not the
            // editor.
            auto& editor = dynamic_cast<TConnectionEditForm&>(dialog);
            editor.ConnectionEdit->setText(text);
            editor.BtnOk->click();
        });
    }

    // Holds every file a test makes, and its lifetime is the fixture's.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(ConnectionEditFormTest, StringsOfBothProvidersReadBackToTheirPieces)
{
    // Each case holds something a plain split would break, all of which must survive the round
    // trip: a semicolon in the path, a leading space, a quote and semicolon in the password, and
    // an empty password.
    const ConnectionString cases[] = {
        {"Microsoft.Jet.OLEDB.4.0", "/d/市场.mdb", "pelorintavk"},
        {"SQLite", "/d/a;b.db", ""},
        {"Microsoft.Jet.OLEDB.4.0", " /d/x.mdb", "p\"q;r"},
    };
    for (const ConnectionString& c : cases) {
        SCOPED_TRACE(c.toText().toStdString());
        const ConnectionString back = ConnectionString::parse(c.toText());
        EXPECT_EQ(back.provider, c.provider);
        EXPECT_EQ(back.dataSource, c.dataSource);
        EXPECT_EQ(back.password, c.password);
    }
    // forJetFile builds the same text as a Jet ConnectionString made from the same pieces.
    EXPECT_EQ(ConnectionString({"Microsoft.Jet.OLEDB.4.0", "/d/V.MDB", Password}).toText(),
              ConnectionString::forJetFile("/d/V.MDB", Password));
}

TEST_F(ConnectionEditFormTest, AStringThatDoesNotOpenKeepsTheOpenDatabase)
{
    const QString encrypted = database("加密.mdb", Password);
    const QString plain = database("plain.db", QString());
    const QString before = ConnectionString::forJetFile(encrypted, Password);
    Connection connection;
    connection.setConnectionString(before);
    connection.open();

    QFile damaged(dir.filePath("damaged.mdb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 8 KiB of one repeated byte makes a file that exists but is no database.
    damaged.write(QByteArray(8192, '\x5a'));
    damaged.close();
    // Each string fails in a different way, and the message must name what is at fault: the file
    // for a wrong password or a damaged or missing file, the absent Data Source or Provider key,
    // or the unknown provider.
    const struct
    {
        QString text;
        QString says;
    } bad[] = {
        {ConnectionString::forJetFile(encrypted, "wrong"), encrypted},
        {ConnectionString::forJetFile(damaged.fileName(), Password), damaged.fileName()},
        {"Provider=SQLite;Data Source=" + dir.filePath("无此文件.db"), dir.filePath("无此文件.db")},
        {"Provider=SQLite", "Data Source"},
        {"Provider=Oracle;Data Source=x", "Oracle"},
        {"Data Source=" + plain, "Provider"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text.toStdString());
        typeString(c.text);
        try {
            // The queued answer types the bad string and confirms it.
            ChooseAndOpenConnection(connection);
            ADD_FAILURE() << "opened";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(c.says)) << error.message().toStdString();
        }
        // After each failure the old connection is still open on the same string and the same
        // table.
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(connection.connectionString(), before);
        EXPECT_EQ(connection.tableNames(), QStringList{QStringLiteral("档案")});
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("无此文件.db"))) << "opening never makes a file";

    typeString("Provider=SQLite;Data Source=" + plain);
    ChooseAndOpenConnection(connection);
    // A string that opens replaces the connection.
    EXPECT_EQ(connection.databaseName(), plain);

    prompter.answerModal([](QDialog& dialog) { dialog.reject(); });
    ChooseAndOpenConnection(connection);
    EXPECT_TRUE(connection.isOpen()) << "cancelled: the database stays";
    EXPECT_EQ(connection.databaseName(), plain);

    Connection never;
    prompter.answerModal([](QDialog& dialog) { dialog.reject(); });
    // A connection that never had a string has nothing to fall back on, so cancelling throws.
    EXPECT_THROW(ChooseAndOpenConnection(never), AppError) << "no string to fall back on";
}

TEST_F(ConnectionEditFormTest, BuildsTheStringFromItsPiecesAndRefusesAMissingFile)
{
    const QString encrypted = database("市场.mdb", Password);
    TConnectionBuildDlg builder(QStringLiteral("Provider=SQLite;Data Source=/x.db"));
    builder.show();
    // The builder starts from a SQLite string, which takes no password.
    EXPECT_FALSE(builder.PasswordEdit->isEnabled()) << "a plain file has no password";
    // Index 0 is the Jet provider here, as the string expected at the end shows.
    builder.ProviderBox->setCurrentIndex(0);
    builder.FileEdit->setText(dir.filePath("无.mdb"));
    builder.PasswordEdit->setText(Password);
    // Each message box the builder shows needs an answer queued before it appears.
    prompter.answer(Answer::Ok);
    builder.BtnOk->click();
    // A missing file keeps the dialog open, shows a message and creates no file.
    EXPECT_TRUE(builder.isVisible());
    EXPECT_TRUE(prompter.messages().last().contains(QStringLiteral("不存在")));
    EXPECT_FALSE(QFile::exists(dir.filePath("无.mdb")));

    builder.FileEdit->setText(encrypted);
    prompter.answer(Answer::Ok);
    // Called directly, as the Test button's slot would be.
    builder.BtnTestClick();
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("测试连接成功。"));
    builder.BtnOk->click();
    // With an existing file, OK accepts, and the string carries the chosen provider, file and
    // password.
    EXPECT_EQ(builder.result(), QDialog::Accepted);
    EXPECT_EQ(builder.connectionString(), ConnectionString::forJetFile(encrypted, Password));
}

TEST_F(ConnectionEditFormTest, ADataLinkFileCarriesTheStringAndABadOneIsRefused)
{
    const QString plain = database("plain.db", QString());
    const QString text = "Provider=SQLite;Data Source=" + plain;
    const QString link = dir.filePath("市场.dlk");
    writeConnectionLinkFile(link, text);
    // The text written into a link file reads back unchanged.
    EXPECT_EQ(readConnectionLinkFile(link), text);

    Connection connection;
    prompter.answerModal([link](QDialog& dialog) {
        auto& editor = dynamic_cast<TConnectionEditForm&>(dialog);
        editor.UseLinkFile->setChecked(true);
        editor.LinkFileEdit->setText(link);
        editor.BtnOk->click();
    });
    // EditConnectionString returns true when the editor is confirmed.
    EXPECT_TRUE(EditConnectionString(connection));
    EXPECT_EQ(connection.connectionString(), text);
    EXPECT_FALSE(connection.isOpen()) << "the editor only sets the string";

    // A file with only a comment line, one with binary bytes before its key and one of 70 KiB are
    // each refused. The binary bytes are given with an explicit length of 22, four bytes plus the
    // 18 of the key text, because the leading NUL would end a plain C string.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } bad[] = {
        {"empty.dlk", "; nothing here\n"},
        {"binary.dlk", QByteArray("\x00\xff\xfe\x01ConnectionString=x", 22)},
        {"large.dlk", QByteArray(70 * 1024, 'a')},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_THROW(readConnectionLinkFile(file.fileName()), AppError);
    }
    // A file that does not exist throws too.
    EXPECT_THROW(readConnectionLinkFile(dir.filePath("none.dlk")), AppError);

    // In the editor a bad file is a message and the editor stays open.
    TConnectionEditForm editor(text);
    editor.show();
    editor.UseLinkFile->setChecked(true);
    editor.LinkFileEdit->setText(dir.filePath("empty.dlk"));
    prompter.answer(Answer::Ok);
    editor.BtnOk->click();
    EXPECT_TRUE(editor.isVisible());
    // The message shown for the bad file is of the error kind.
    EXPECT_EQ(prompter.prompts().last().messageKind, MessageKind::Error);
}

} // namespace
