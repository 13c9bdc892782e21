#pragma once
// The main of the benchmark programs: per-user folders in a temporary place, a headless
// GUI application (TApp: QApplication where widgets are needed), then the benchmarks.
// ASetUp runs once the application exists. Also the helpers that time a figure beside
// its floor in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <malloc.h>

template <class TApp = QGuiApplication>
int RunBenchmarks(int argc, char** argv, const std::function<void()>& ASetUp = {})
{
    // Memory fresh from the system costs a page fault per page, on some machines more than
    // the work around it (parsing a 1.6 MiB page: 66 ms of faults beside 2.6 ms of parsing),
    // and glibc hands large blocks back at every free, so each parse of a large page faults
    // again. The allocator keeps what it got: figures and floors measure the work.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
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

// CPU time of the calling thread in seconds. Figures and floors are timed with it, so
// that other work on a shared machine slows neither of them down.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Bytes the allocator has handed out and not taken back, the blocks it mapped on their own
// (large ones) included.
inline double HeapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// Puts a floor beside the figure: the floor in milliseconds per iteration and the ratio
// figure / floor, both summed over the iterations.
inline void ReportBesideFloor(benchmark::State& AState, double AFigureSeconds, double AFloorSeconds)
{
    const double n = double(AState.iterations());
    AState.counters["floor_ms"] = n > 0 ? AFloorSeconds / n * 1000 : 0;
    AState.counters["ratio_to_floor"] = AFloorSeconds > 0 ? AFigureSeconds / AFloorSeconds : 0;
}
