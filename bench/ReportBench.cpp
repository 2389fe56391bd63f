// A report of 100,000 stall rows (the first rows of the bench file of StallFile.h):
//   - the PDF: the time to lay out and write every page, per row, on top of running the query
//     (goal: at most 60 us per row), and how much the process's peak memory grows meanwhile
//     (goal: flat, pages written as they go);
//   - the preview: the time until its first page is painted (goal: 0.5 s).
#include "BenchMain.h"
#include "StallFile.h"

#include "platform/db/QueryCursor.h"
#include "platform/ui/FontSubstitutions.h"
#include "platform/ui/PagePreview.h"
#include "reports/ReportLayout.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

using namespace dorvex;
using namespace dorvex::bench;

// The LIMIT of the query. Microseconds per row are computed against this number, e.g. 4.2 s /
// 100,000 = 42 us.
constexpr int ReportRows = 100'000;

double seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ru_maxrss is the process's peak resident size, divided by 1024 as kilobytes. Being a peak it
// never falls, so after minus before shows only the growth.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct Figures
{
    // layout runs up to the point where the page count is known. pdf is measured from the same
    // start to the end of writing, so it includes layout.
    double query = 0, layout = 0, pdf = 0, preview = 0, peakBefore = 0, peakAfter = 0;
    int pages = 0;
} figures;

// Each shown column gets its field index in the result, its name, its heading, width 90, and only
// the horizontal alignment bits of the field.
QList<reports::ReportColumn> columns(const db::DataSet& result)
{
    const QList<std::pair<QString, QString>> shown = {
        {"TWBH", "摊位|编号"}, {"TWXH", "摊位|序号"}, {"SSGQ", "所属管区"}, {"YZXM", "业主姓名"}, {"HYBM", "行业"},
        {"TWLX", "摊位|类型"}, {"MJ", "摊位|面积"},   {"ZQ", "租期"},       {"QSRQ", "起始日期"}, {"BZ", "备注"}};
    QList<reports::ReportColumn> list;
    for (const auto& [name, heading] : shown) {
        const db::Field* field = result.fieldByName(name);
        list.append({field->index(), name, heading, 90, field->alignment() & Qt::AlignHorizontal_Mask});
    }
    return list;
}

void BM_Report(benchmark::State& state)
{
    // The fonts the program prints with.
    ui::applyFontSubstitutions();
    const QString file = benchFile();
    makeFileOnce(file);
    Connection connection;
    openOn(connection, file);
    for (auto _ : state) {
        db::QueryCursor query;
        query.setConnection(&connection);
        query.setSql(QStringLiteral("SELECT * FROM Stall LIMIT %1").arg(ReportRows));
        // Only query.open() is inside this first timing.
        auto start = std::chrono::steady_clock::now();
        query.open();
        figures.query = seconds(start);

        print::GridPageSetup setup;
        setup.title.centre = QStringLiteral("摊位明细表");
        setup.header = {QStringLiteral("市场管理办公室"), QString(), QStringLiteral("打印日期：&[Date]")};
        setup.footer.left = QStringLiteral("制表：            第 &[Page] 页  共 &[Pages] 页            审核：");
        setup.rowHeight = 24;
        setup.pageLayout = reports::paperLayout(QStringLiteral("A4横向"), 1115);
        const QList<reports::ReportColumn> shown = columns(query);

        QTemporaryDir folder;
        figures.peakBefore = peakMegabytes();
        start = std::chrono::steady_clock::now();
        const print::PrintJob job = reports::reportPrintJob(QStringLiteral("摊位明细表"), query, shown, setup);
        // Asking for the page count forces the layout, so layout time can be read apart from the
        // writing.
        job.pageSource()->pageCount();
        figures.layout = seconds(start);
        job.writePdf(folder.filePath(QStringLiteral("report.pdf")));
        figures.pdf = seconds(start);
        // Read right after writing, so the peak covers the whole job; a flat report keeps this
        // close to peakBefore.
        figures.peakAfter = peakMegabytes();
        figures.pages = job.pageSource()->pageCount();

        start = std::chrono::steady_clock::now();
        // The preview time covers building a second job on the same open query and constructing
        // the preview over it.
        const print::PrintJob fresh = reports::reportPrintJob(QStringLiteral("摊位明细表"), query, shown, setup);
        ui::PagePreview preview(fresh);
        figures.preview = seconds(start);
    }
}

BENCHMARK(BM_Report)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return dorvex::bench::runBenchmarks<QApplication>(argc, argv, [] {
        const Figures& f = figures;
        // Pages come from the first job. Per row is pdf / ReportRows * 1e6, so writing time counts
        // but the query's does not.
        std::printf("query of %d rows %.3f s; PDF of %d pages %.3f s: %.1f us per row (goal 60)\n", ReportRows, f.query,
                    f.pages, f.pdf, f.pdf / ReportRows * 1e6);
        std::printf("of which laying out the pages %.3f s\n", f.layout);
        std::printf("peak memory %.0f MB before the PDF, %.0f MB after (+%.0f MB)\n", f.peakBefore, f.peakAfter,
                    f.peakAfter - f.peakBefore);
        std::printf("preview's first page painted in %.3f s (goal 0.5)\n", f.preview);
    });
}
