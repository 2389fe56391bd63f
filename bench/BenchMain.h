#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <type_traits>

namespace dorvex::bench {

// Seconds the work takes.
inline double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The better of a best time so far (0: none yet) and a new one.
inline double fastest(double best, double seconds)
{
    return best == 0 || seconds < best ? seconds : best;
}

// The fastest of `runs` runs of the work, in seconds.
inline double bestOf(int runs, const std::function<void()>& work)
{
    double best = 0;
    for (int run = 0; run < runs; ++run)
        best = fastest(best, timed(work));
    return best;
}

// Runs the registered benchmarks under a Qt application (a widget one draws on no screen),
// then prints the bench's figures through `report`.
template <typename Application = QCoreApplication>
int runBenchmarks(int argc, char** argv, const std::function<void()>& report)
{
    if constexpr (std::is_base_of_v<QGuiApplication, Application>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    return 0;
}

} // namespace dorvex::bench
