/*
 * Runs start-up against a program folder set up by ProgramFolderGuard and against temporary data
 * folders. OpenSystemDatabase takes the data folder from ShellDesktop.ini, or else the program
 * folder, and opens the system database there; it throws AppError when that file is missing.
 * OpenDatabasesAtStartUp asks questions through a ScriptedPrompter when the system or application
 * database is missing or unreadable. Answers are queued in the order the questions come, and
 * afterwards the tests read the recorded prompts, SysParam.DataPath and whether the ini file was
 * written.
 */
#include "ProgramFolderGuard.h"

#include "app/DataModules.h"
#include "app/DatabaseFiles.h"
#include "app/StartUp.h"
#include "app/SysParam.h"
#include "app/forms/StartUpDatabase.h"
#include "platform/db/DatabaseFile.h"
#include "platform/error/AppError.h"
#include "platform/print/PrintJob.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;

namespace {

// Resolves links and relative parts so that two spellings of one file compare equal; a file that
// does not exist gives an empty string.
QString canonical(const QString& file)
{
    return QFileInfo(file).canonicalFilePath();
}

} // namespace

TEST(StartUp, OpensTheSystemDatabaseOfTheConfiguredFolderOrOfTheProgramFolder)
{
    ProgramFolderGuard program;
    QTemporaryDir data;
    // Plain concatenation relies on program.path() ending in a separator, the same form DataPath
    // is expected to take.
    const QString besideProgram = program.path() + SystemDatabaseFile;
    const QString inDataFolder = QDir(data.path()).filePath(SystemDatabaseFile);
    db::createDatabaseFile(besideProgram, SystemDatabasePassword);
    db::createDatabaseFile(inDataFolder, SystemDatabasePassword);

    {
        // Each open gets its own modules, so the second open starts fresh.
        TDataModules modules;
        OpenSystemDatabase(modules);
        EXPECT_EQ(SysParam.DataPath, program.path());
        EXPECT_EQ(canonical(modules.SysADOConnection.databaseName()), canonical(besideProgram));
    }

    // Once the ini file names the temporary folder, that folder wins over the program folder, and
    // DataPath keeps a slash appended.
    program.putFile(QStringLiteral("ShellDesktop.ini"),
                    QStringLiteral("[系统配置]\r\n数据路径=%1\r\n").arg(data.path()));
    {
        TDataModules modules;
        OpenSystemDatabase(modules);
        EXPECT_EQ(SysParam.DataPath, data.path() + QLatin1Char('/'));
        EXPECT_EQ(canonical(modules.SysADOConnection.databaseName()), canonical(inDataFolder));
    }
}

TEST(StartUp, MissingSystemDatabaseIsAnErrorAndLeavesTheConnectionClosed)
{
    ProgramFolderGuard program;
    TDataModules modules;
    EXPECT_THROW(OpenSystemDatabase(modules), AppError);
    EXPECT_FALSE(modules.SysADOConnection.isOpen());
    // Start-up does not create the missing database file in the program folder.
    EXPECT_FALSE(program.exists(SystemDatabaseFile));
}

namespace {

// A data folder with a system database and, unless told otherwise, an application database file.
void makeDataFolder(const QString& folder, bool withApplicationDatabase = true)
{
    // An ASSERT in a void helper returns only from the helper; the calling test goes on running.
    ASSERT_TRUE(QDir().mkpath(folder));
    db::createDatabaseFile(QDir(folder).filePath(SystemDatabaseFile), SystemDatabasePassword);
    // An empty file is enough here, because these tests only need the application database to
    // exist.
    if (withApplicationDatabase)
        QFile(QDir(folder).filePath(ApplicationDatabaseFile)).open(QIODevice::WriteOnly);
}

} // namespace

TEST(StartUp, AMissingOrUnreadableSystemDatabaseIsNamedAndAnotherFolderMayBeChosenThere)
{
    const struct
    {
        const char* name;
        QByteArray content; // none: the file is missing
        bool chooseAnother;
    } cases[] = {
        {"missing, cancelled", {}, false},
        {"missing, another folder", {}, true},
        {"not a database, cancelled", "这不是数据库", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolderGuard program;
        QTemporaryDir data;
        const QString good = data.filePath(QStringLiteral("市场数据"));
        makeDataFolder(good);
        // With content, a file that is not a database replaces the missing system database, so the
        // question is about an unreadable file rather than a missing one.
        if (!c.content.isEmpty()) {
            QFile broken(program.path() + SystemDatabaseFile);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write(c.content.repeated(200));
        }
        test::ScriptedPrompter prompter;
        // Ok leads to the folder dialog, which then returns the good data folder; Cancel gives up,
        // and OpenDatabasesAtStartUp returns false.
        prompter.answer(c.chooseAnother ? test::Answer::Ok : test::Answer::Cancel);
        if (c.chooseAnother)
            prompter.answerFolder(good);
        TDataModules modules;

        EXPECT_EQ(OpenDatabasesAtStartUp(modules), c.chooseAnother);

        const test::Prompt question = prompter.prompts(test::PromptKind::Message).front();
        // Only the text for a missing file is checked for the folder and file name; the unreadable
        // case is checked just for the request to name another folder.
        if (c.content.isEmpty()) {
            EXPECT_TRUE(question.text.startsWith(QStringLiteral("数据文件夹“%1”中没有数据库文件Sysinfo.mdb。")
                                                     .arg(QDir::cleanPath(program.path()))))
                << question.text.toStdString();
        }
        EXPECT_TRUE(question.text.contains(QStringLiteral("请指定数据库所在的文件夹")))
            << question.text.toStdString();
        EXPECT_EQ(question.buttons, test::Buttons::OkCancel);
        EXPECT_EQ(modules.SysADOConnection.isOpen(), c.chooseAnother);
        // The ini file is written only when another folder is chosen, so later opens read the new
        // data folder from it.
        EXPECT_EQ(program.exists(QStringLiteral("ShellDesktop.ini")), c.chooseAnother);
        if (c.chooseAnother) {
            // The folder dialog starts at the program folder. Afterwards DataPath and the PDF
            // folder both point at the chosen folder with a trailing slash.
            EXPECT_EQ(prompter.prompts(test::PromptKind::Folder).front().folder, program.path());
            EXPECT_EQ(SysParam.DataPath, good + QLatin1Char('/'));
            EXPECT_EQ(print::pdfFolder(), SysParam.DataPath) << "PDFs are offered in the data folder";
        }
    }
}

TEST(StartUp, AMissingApplicationDatabaseOffersAnotherFolderAndMayBeLeftToTheDesktop)
{
    ProgramFolderGuard program;
    // Only the system database exists, so the question is about the application database.
    // Answering No keeps this folder, and start-up still succeeds with the system connection open.
    makeDataFolder(program.path(), false);
    test::ScriptedPrompter prompter;
    prompter.answer(test::Answer::No);
    TDataModules modules;

    EXPECT_TRUE(OpenDatabasesAtStartUp(modules));

    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().front().startsWith(
        QStringLiteral("数据文件夹“%1”中没有数据库文件Varnolt.MDB。").arg(QDir::cleanPath(program.path()))));
    EXPECT_EQ(prompter.prompts().front().buttons, test::Buttons::YesNo);
    EXPECT_TRUE(modules.SysADOConnection.isOpen());
}

TEST(StartUp, AFolderDeclinedForItsMissingDatabasesLeadsBackToTheQuestion)
{
    ProgramFolderGuard program;
    QTemporaryDir empty;
    test::ScriptedPrompter prompter;
    // The queue is: Ok to choose another folder, the empty folder, Cancel when asked whether to
    // keep it anyway, then Cancel on the repeated first question.
    prompter.answer(test::Answer::Ok).answerFolder(empty.path()).answer(test::Answer::Cancel);
    prompter.answer(test::Answer::Cancel);
    TDataModules modules;

    EXPECT_FALSE(OpenDatabasesAtStartUp(modules));

    const QStringList messages = prompter.messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("仍然要把它设为数据库的路径吗？")));
    EXPECT_EQ(messages[2], messages[0]) << "the start folder is looked at again";
    // Nothing is saved when the user gives up after declining the folder.
    EXPECT_FALSE(program.exists(QStringLiteral("ShellDesktop.ini")));
}
