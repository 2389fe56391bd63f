#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <type_traits>

namespace dorvex::bench {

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
