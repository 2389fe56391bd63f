// Opening a large table into a data set against the engine's own speed on the same rows.
//
// The file (1,000,000 stall-like rows, SQLCipher) is made once in the temp folder and kept.
// Two runs of one iteration each: stepping a bare prepared statement that copies every value
// into a std::vector, and opening a TableCursor. Printed after them: the time ratio (goal at
// most 2), the bytes the cursor holds per row (goal at most 450) and how far the allocation
// peak during the open rose above what is held at rest (goal at most 10%).
#include "StallFile.h"

#include "platform/db/TableCursor.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <string>
#include <variant>
#include <vector>

// --- allocation accounting ---------------------------------------------------------
// Every allocation of the process (Qt, the engine, ours) passes through these, so the
// peak during the open is exact rather than sampled.

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* pointer);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<long long> allocatedNow{0};
std::atomic<long long> allocatedPeak{0};

void counted(void* pointer)
{
    if (!pointer)
        return;
    const long long now = allocatedNow += static_cast<long long>(malloc_usable_size(pointer));
    long long peak = allocatedPeak.load(std::memory_order_relaxed);
    while (now > peak && !allocatedPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void uncounted(void* pointer)
{
    if (pointer)
        allocatedNow -= static_cast<long long>(malloc_usable_size(pointer));
}

} // namespace

extern "C" {
void* malloc(size_t size)
{
    void* pointer = __libc_malloc(size);
    counted(pointer);
    return pointer;
}

void free(void* pointer)
{
    uncounted(pointer);
    __libc_free(pointer);
}

void* calloc(size_t count, size_t size)
{
    void* pointer = __libc_calloc(count, size);
    counted(pointer);
    return pointer;
}

void* realloc(void* pointer, size_t size)
{
    const long long before = pointer ? static_cast<long long>(malloc_usable_size(pointer)) : 0;
    void* moved = __libc_realloc(pointer, size);
    if (moved || size == 0) {
        allocatedNow -= before;
        counted(moved);
    }
    return moved;
}

void* memalign(size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    counted(pointer);
    return pointer;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    void* pointer = memalign(alignment, size);
    if (!pointer)
        return 12; // ENOMEM
    *result = pointer;
    return 0;
}

void* valloc(size_t size)
{
    return memalign(4096, size);
}
}

namespace {

using dorvex::db::Connection;
using dorvex::db::StorageClass;
using dorvex::db::TableCursor;
using namespace dorvex::bench;

// What malloc holds in use right now, as its own statistics say.
long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

struct Result
{
    double seconds = 0;
    double cpuSeconds = 0;
    // By malloc's statistics (chunk overheads included).
    long long held = 0;
    // By the counting above: what stayed allocated, and the highest point on the way.
    long long countedHeld = 0;
    long long peakOverStart = 0;
    long long rows = 0;
};

Result bareResult;
Result cursorResult;

template <typename Work>
Result measure(Work work)
{
    Result result;
    const long long heapBefore = heapInUse();
    const long long countedBefore = allocatedNow.load();
    allocatedPeak = countedBefore;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    result.rows = work();
    result.cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.held = heapInUse() - heapBefore;
    result.countedHeld = allocatedNow.load() - countedBefore;
    result.peakOverStart = allocatedPeak.load() - countedBefore;
    return result;
}

using Value = std::variant<std::monostate, qint64, double, std::string>;

void BM_BareStatement(benchmark::State& state)
{
    Connection connection;
    openOn(connection, benchFile());
    for (auto _ : state) {
        std::vector<Value> values;
        bareResult = measure([&] {
            auto statement = connection.prepare(QStringLiteral("SELECT rowid, * FROM [Stall]"));
            const int columns = statement->columnCount();
            // Sized in advance, the fastest a plain copy can be: no regrowth on the way.
            values.reserve(std::size_t(RowCount) * std::size_t(columns));
            long long rows = 0;
            while (statement->step()) {
                for (int column = 0; column < columns; ++column) {
                    switch (statement->storageClass(column)) {
                    case StorageClass::Null:
                        values.emplace_back();
                        break;
                    case StorageClass::Integer:
                        values.emplace_back(statement->integer(column));
                        break;
                    case StorageClass::Real:
                        values.emplace_back(statement->real(column));
                        break;
                    default: {
                        const QByteArrayView bytes = statement->utf8(column);
                        values.emplace_back(std::string(bytes.data(), std::size_t(bytes.size())));
                    }
                    }
                }
                ++rows;
            }
            return rows;
        });
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["rows"] = double(bareResult.rows);
    state.counters["bytes_per_row"] = double(bareResult.held) / double(bareResult.rows);
}

void BM_TableCursorOpen(benchmark::State& state)
{
    Connection connection;
    openOn(connection, benchFile());
    for (auto _ : state) {
        TableCursor cursor;
        cursor.setConnection(&connection);
        cursor.setTableName(QStringLiteral("Stall"));
        cursorResult = measure([&] {
            cursor.open();
            return static_cast<long long>(cursor.recordCount());
        });
        benchmark::DoNotOptimize(cursor.isActive());
    }
    state.counters["rows"] = double(cursorResult.rows);
    state.counters["bytes_per_row"] = double(cursorResult.held) / double(cursorResult.rows);
    state.counters["peak_over_rest"] = double(cursorResult.peakOverStart) / double(cursorResult.countedHeld);
}

BENCHMARK(BM_BareStatement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    makeFileOnce(benchFile());
    {
        // Read the file once so that both runs find it in the operating system's cache.
        Connection connection;
        openOn(connection, benchFile());
        auto statement = connection.prepare(QStringLiteral("SELECT * FROM Stall"));
        while (statement->step()) {
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (bareResult.seconds > 0 && cursorResult.rows > 0) {
        const double bytesPerRow = double(cursorResult.held) / double(cursorResult.rows);
        const double peakRatio = double(cursorResult.peakOverStart) / double(cursorResult.countedHeld);
        std::printf("open / bare statement time: %.2f (goal <= 2.00)\n",
                    cursorResult.seconds / bareResult.seconds);
        std::printf("bytes held per row: %.0f (goal <= 450; bare statement into a vector: %.0f)\n",
                    bytesPerRow, double(bareResult.held) / double(bareResult.rows));
        std::printf("peak during open / held at rest: %.3f (goal <= 1.10)\n", peakRatio);
    }
    return 0;
}
