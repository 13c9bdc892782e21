#pragma once
// The main of the benchmark programs: per-user folders in a temporary place, a headless
// GUI application (TApp: QApplication where widgets are needed), then the benchmarks.
// ASetUp runs once the application exists.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <functional>

template <class TApp = QGuiApplication>
int RunBenchmarks(int argc, char** argv, const std::function<void()>& ASetUp = {})
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApp app(argc, argv);
    if (ASetUp)
        ASetUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
