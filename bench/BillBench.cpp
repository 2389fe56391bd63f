// Bills on a stall with 10,000 receipts of its owner (two lines each) among 10,000 of other stalls:
//   - the receipt window opening (its receipts, the last one's lines, its controls), against the
//     query of the stall's receipts alone (goal: 0.3 s);
//   - one receipt composed on its layout and written to PDF (goal: 50 ms).
// Each is the best of five runs.
#include "BenchMain.h"
#include "app/DataFolderSetup.h"
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "dictionary/Catalogue.h"
#include "dictionary/CatalogueRules.h"
#include "market/ReceiptBill.h"
#include "market/forms/ReceiptForm.h"
#include "platform/db/QueryCursor.h"
#include "platform/ui/FontSubstitutions.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace dorvex;

// fillMarket writes twice this many receipts and alternates them between the measured stall and
// others, each with two lines, 40,000 lines in all.
constexpr int Receipts = 10'000;
constexpr int Runs = 5;

struct Figures
{
    double query = 0, window = 0, pdf = 0;
} figures;

// In the stall row the owner's apostrophe is doubled inside the SQL literal. The bound receipt
// values below carry it single, since bound text is not parsed as SQL.
void fillMarket(db::Connection& application)
{
    db::Transaction transaction(application);
    application.execute(QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, TWXH, TWLX, TWMJ, YZJG, YZXM, ZYQX) VALUES "
                                       "('东区', 'A1', 'A001', '面积', 12, 300, '欧''布赖恩', 6)"));
    // Prepared once and reused. reset is called before each new set of binds and step, and bind
    // positions count from 1.
    auto receipt = application.prepare(QStringLiteral(
        "INSERT INTO NM_009 (PJBH, SSGQ, TWBH, KPRQ, JKDW, ZG, KJ, SKR) VALUES (?, ?, ?, '2024-03-05', ?, "
        "'王建国', '李秀英', '张丽')"));
    auto line = application.prepare(QStringLiteral(
        "INSERT INTO NM_010 (PJBH, FYMC, QX, JLDW, SL, DJ, JE) VALUES (?, ?, 6, '平米', 12, 1.5, 108)"));
    for (int i = 0; i < 2 * Receipts; ++i) {
        const bool ours = i % 2 == 0;
        // The number is padded to eight digits, so i=19998 gives 00019998. That is even, so it is
        // the measured stall's last receipt, the one printed below.
        const QString number = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        receipt->reset();
        receipt->bind(1, number);
        receipt->bind(2, QStringLiteral("东区"));
        // Other stalls get B followed by i % 300. Only odd i reach this case, so i % 300 is odd
        // and the others spread over 150 stall numbers, B1 to B299.
        receipt->bind(3, ours ? QStringLiteral("A1") : QStringLiteral("B%1").arg(i % 300));
        receipt->bind(4, ours ? QStringLiteral("欧'布赖恩") : QStringLiteral("张三"));
        receipt->step();
        for (const QString& fee : {QStringLiteral("卫生费"), QStringLiteral("治安费")}) {
            line->reset();
            line->bind(1, number);
            line->bind(2, fee);
            line->step();
        }
    }
    // All 20,000 receipts and their lines are committed at once.
    transaction.commit();
}

void BM_Bills(benchmark::State& state)
{
    // The temporary folder and everything made in it are removed when BM_Bills returns.
    QTemporaryDir home;
    qputenv("DORVEX_HOME", home.path().toUtf8());
    const QString data = home.filePath(QStringLiteral("data"));
    createDataFolder(data, false);
    // modules stays alive through the timed loop, while the window is built without being handed a
    // connection.
    TDataModules modules;
    OpenJetDatabase(modules.SysADOConnection, data + QLatin1Char('/') + SystemDatabaseFile, SystemDatabasePassword);
    AttachCatalogue(modules);
    OpenCatalogueTables();
    db::Connection& application = modules.UserADOConnection;
    OpenJetDatabase(application, data + QLatin1Char('/') + ApplicationDatabaseFile, SystemDatabasePassword);
    fillMarket(application);

    for (auto _ : state) {
        figures.query = bench::bestOf(Runs, [&] {
            db::QueryCursor receipts;
            receipts.setConnection(&application);
            // The same filter the window applies to its receipts, timed alone as the baseline. The
            // doubled quote matches the apostrophe stored by the binds.
            receipts.setSql(QStringLiteral("SELECT * FROM NM_009 WHERE SSGQ='东区' AND TWBH='A1' AND "
                                           "JKDW='欧''布赖恩' ORDER BY rowid"));
            receipts.open();
            benchmark::DoNotOptimize(receipts.recordCount());
        });
        figures.window = bench::bestOf(Runs, [&] {
            // The form is built and destroyed inside each run, so every run pays for the whole
            // opening.
            TReceiptForm form(QStringLiteral("东区"), QStringLiteral("A1"));
            benchmark::DoNotOptimize(form.book().lines().recordCount());
        });
        const QString pdf = home.filePath(QStringLiteral("bill.pdf"));
        figures.pdf = bench::bestOf(Runs, [&] {
            // Composes and writes receipt 00019998 again on each run, overwriting the same file.
            market::receiptBillPage(application, QStringLiteral("00019998"))
                .printJob(QStringLiteral("收款收据"))
                .writePdf(pdf);
        });
    }
}

BENCHMARK(BM_Bills)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, because Qt picks its platform at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Applied before any benchmark runs, so the window and the PDF are made with the substituted
    // fonts.
    ui::applyFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figures& f = figures;
    std::printf("receipts of the stall (%d of %d) queried alone in %.1f ms\n", Receipts, 2 * Receipts,
                f.query * 1e3);
    // For example, a 120 ms window over a 40 ms query prints 3.00x.
    std::printf("receipt window opened in %.1f ms (goal 300): %.2fx the query alone\n", f.window * 1e3,
                f.window / f.query);
    std::printf("one receipt composed and written to PDF in %.1f ms (goal 50)\n", f.pdf * 1e3);
    return 0;
}
