// The script manager on large work:
// - a script of 10,000 INSERTs run with "执行SQL脚本" against the sqlcipher command line running the
//   same text on the same kind of file (goal at most 1.5x; one round each, as every statement commits
//   on its own and the disk's flushes rule both);
// - a SELECT of the 1,000,000 stall rows: from the command to its grid ready to paint its first
//   screen (goal under 0.3 s);
// - opening a 1 MB RTF script into a page (goal under 0.5 s).
#include "BenchMain.h"
#include "StallFile.h"

#include "app/DataModules.h"
#include "platform/ui/Prompter.h"
#include "tools/RtfScript.h"
#include "tools/forms/ScriptManagerForm.h"
#include "platform/ui/DbGrid.h"
#include "tools/forms/ScriptPage.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace dorvex;
using namespace dorvex::bench;

constexpr int InsertRuns = 1;
constexpr int Inserts = 10'000;

// Answers the one file dialog the bench opens; nothing else is asked.
class BenchPrompter : public ui::Prompter
{
public:
    QString file;
    ui::Answer message(ui::MessageKind, const QString& text, const QString&, ui::Buttons) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return ui::Answer::Cancel;
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    void beep() override {}
    int runModal(QDialog&) override { return QDialog::Rejected; }

protected:
    std::optional<QString> askOpenFileName(const ui::FileDialogRequest&) override { return file; }
    std::optional<QString> askSaveFileName(const ui::FileDialogRequest&) override { return std::nullopt; }
};

QString insertScript()
{
    QString script;
    for (int i = 0; i < Inserts; ++i)
        script += QStringLiteral("INSERT INTO T (N, S) VALUES (%1, '业主%1号');\n").arg(i);
    return script;
}

QString freshFile(const QString& name)
{
    const QString file = QDir(benchFolder()).filePath(name);
    QFile::remove(file);
    db::createDatabaseFile(file, QString::fromLatin1(Password));
    Connection connection;
    openOn(connection, file);
    connection.execute(QStringLiteral("CREATE TABLE T (N INTEGER, S VARCHAR(20))"));
    return file;
}

struct Figures
{
    double ours = 0, script = 0, firstScreen = 0, openRtf = 0;
    qint64 rtfBytes = 0;
} figures;

void BM_ScriptManager(benchmark::State& state)
{
    QDir().mkpath(benchFolder());
    makeFileOnce(benchFile());
    BenchPrompter prompter;
    ui::setPrompter(&prompter);
    TDataModules modules;
    TScriptManagerForm form;
    form.resize(1024, 768);
    form.show();
    QPlainTextEdit& editor = *form.activePage()->Editor;
    const QString script = insertScript();
    const QString scriptFile = QDir(benchFolder()).filePath(QStringLiteral("inserts.sql"));
    {
        QFile out(scriptFile);
        out.open(QIODevice::WriteOnly);
        out.write((QStringLiteral("PRAGMA key='%1';\n").arg(QString::fromLatin1(Password)) + script).toUtf8());
    }
    for (auto _ : state) {
        for (int run = 0; run < InsertRuns; ++run) {
            openOn(modules.UserADOConnection, freshFile(QStringLiteral("script-ours.mdb")));
            editor.setPlainText(script);
            figures.ours = fastest(figures.ours, timed([&] { form.RunScriptClick(); }));
            const QString theirs = freshFile(QStringLiteral("script-cli.mdb"));
            figures.script = fastest(figures.script, timed([&] {
                                         QProcess process;
                                         process.setStandardInputFile(scriptFile);
                                         process.start(QStringLiteral("sqlcipher"), {theirs});
                                         process.waitForFinished(-1);
                                     }));
        }
        openOn(modules.UserADOConnection, benchFile());
        editor.setPlainText(QStringLiteral("SELECT * FROM Stall"));
        figures.firstScreen = timed([&] {
            form.RunScriptClick();
            form.activePage()->Grid->repaint();
        });

        tools::ScriptDocument document;
        QString line = QStringLiteral("SELECT 摊位编号, 业主姓名 FROM 摊位 WHERE 管区 = '一区' AND 面积 > 10;\n");
        // About 2.6 bytes of RTF a character: \uN? for the Chinese ones.
        while (document.text.size() < 400'000)
            document.text += line;
        prompter.file = QDir(benchFolder()).filePath(QStringLiteral("script-1mb.sql"));
        tools::writeScriptFile(prompter.file, document);
        figures.rtfBytes = QFileInfo(prompter.file).size();
        figures.openRtf = timed([&] { form.OpenFile(); });
    }
    form.close();
    ui::setPrompter(nullptr);
}

BENCHMARK(BM_ScriptManager)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        const Figures& f = figures;
        std::printf("%d INSERTs %.3f s / command line %.3f s: %.2f (goal <= 1.5)\n", Inserts, f.ours, f.script,
                    f.ours / f.script);
        std::printf("SELECT of %d rows to its first screen: %.3f s (goal < 0.3)\n", RowCount, f.firstScreen);
        std::printf("opening an RTF script of %lld bytes: %.3f s (goal < 0.5)\n", (long long)f.rtfBytes, f.openRtf);
    });
}
