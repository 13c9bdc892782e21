// The Linux demo package of a small project once its runtime part is in the cache, beside
// its floor measured in the same run.
// - BM_DemoPackageCached: the Linux packer (PackProject) writing "<name>-Linux.zip" into a
//   fresh folder: the launcher, the demo file (icons, project, trailer) and the cached
//   runtime and program archives' entries taken over as they are. The program is this
//   benchmark's own (an ELF, packed without its debugging data), the runtime 24 MiB of
//   libraries; the project file is 256 KiB (a project of four pages). The cache is made
//   once before the timing.
//   Floor: copying the two cached archives with QFile::copy and writing the project's
//   bytes into the same fresh folder. Thread CPU time. Target: at most 2 x.
#include "BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "foundation/platform/AppUtils.h"
#include "render/export/DemoRuntimeCache.h"
#include "render/export/ExportApp.h"

namespace {

void WriteBytes(const QString& APath, const QByteArray& ABytes)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(ABytes);
}

// Bytes that deflate about as well as a shared library does (half of them repeat).
QByteArray LibraryBytes(qsizetype ASize, quint32 ASeed)
{
    QByteArray bytes(ASize, Qt::Uninitialized);
    QRandomGenerator random(ASeed);
    for (qsizetype i = 0; i + 4 <= ASize; i += 4) {
        const quint32 value = (i / 4) % 2 ? random.generate() : quint32(i / 64);
        memcpy(bytes.data() + i, &value, 4);
    }
    return bytes;
}

struct TDemoPackageBench {
    TDemoPackageBench()
    {
        const QString root = Folder.path();
        Dat = root + QStringLiteral("/dat");
        WriteBytes(Dat + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\nPrefix = ..\nPlugins = plugins\n");
        for (int i = 0; i < 3; ++i)
            WriteBytes(Dat + QStringLiteral("/linux-runtime/lib/libbench%1.so").arg(i), LibraryBytes(8 << 20, i));
        WriteBytes(Dat + QStringLiteral("/linux-runtime/plugins/platforms/libqxcb.so"), LibraryBytes(200000, 9));
        for (int i = 0; i < 40; ++i)
            WriteBytes(root + QStringLiteral("/lib/icons/sketch/icon%1.vki").arg(i), LibraryBytes(20000, 100 + i));
        SetIconLibPath(root + QStringLiteral("/lib"));
        Source.ProjectFile = root + QStringLiteral("/Bench.vx");
        WriteBytes(Source.ProjectFile, LibraryBytes(256 * 1024, 7));
        Source.Name = QStringLiteral("Bench");
        Resource = std::make_unique<TVantExportAppResource>(Dat);
        Resource->SetCacheFolder(root + QStringLiteral("/cache"));
        Packer = static_cast<TVantExportLinuxAppResource*>(Resource->Linux());
        Packer->SetProgramPath(QCoreApplication::applicationFilePath());
        // The runtime part, packed once.
        Source.Folder = root + QStringLiteral("/warm");
        Packer->PackProject(Source, nullptr);
        Cached = TDemoRuntimeCache(Resource->CacheFolder(), Packer->ProgramPath(), Resource->GetLinuxRuntimePath(),
                                   GetSystemLibIconPath())
                     .Expected();
    }
    ~TDemoPackageBench() { SetIconLibPath(QString()); }

    QString NextFolder() { return Folder.path() + QStringLiteral("/out%1").arg(++Count); }

    QTemporaryDir Folder;
    QString Dat;
    TDemoPackSource Source;
    std::unique_ptr<TVantExportAppResource> Resource;
    TVantExportLinuxAppResource* Packer = nullptr;
    TDemoRuntimeCache::TFiles Cached;
    int Count = 0;
};

void BM_DemoPackageCached(benchmark::State& AState)
{
    TDemoPackageBench bench;
    if (!QFileInfo(bench.Cached.Runtime).isFile() || !QFileInfo(bench.Cached.Program).isFile()) {
        AState.SkipWithError("the runtime part was not cached");
        return;
    }
    const QByteArray project = [&] {
        QFile file(bench.Source.ProjectFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    double figure = 0;
    double floor = 0;
    for (auto _ : AState) {
        TDemoPackSource source = bench.Source;
        source.Folder = bench.NextFolder();
        QDir().mkpath(source.Folder);
        const double start = ThreadSeconds();
        bench.Packer->PackProject(source, nullptr);
        figure += ThreadSeconds() - start;

        const QString folder = bench.NextFolder();
        QDir().mkpath(folder);
        const double floorStart = ThreadSeconds();
        QFile::copy(bench.Cached.Runtime, folder + QStringLiteral("/runtime.zip"));
        QFile::copy(bench.Cached.Program, folder + QStringLiteral("/program.zip"));
        {
            QFile file(folder + QStringLiteral("/Bench.vx"));
            if (file.open(QIODevice::WriteOnly))
                file.write(project);
        }
        floor += ThreadSeconds() - floorStart;
        AState.PauseTiming();
        QDir(source.Folder).removeRecursively();
        QDir(folder).removeRecursively();
        AState.ResumeTiming();
    }
    ReportBesideFloor(AState, figure, floor);
    AState.counters["package_mb"] =
        double(QFileInfo(bench.Cached.Runtime).size() + QFileInfo(bench.Cached.Program).size()) / (1 << 20);
}
BENCHMARK(BM_DemoPackageCached)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
