// The image export, beside its floor measured in the same run.
// - BM_ExportCachedPng: an image export job (PNG, no prompt) over 50 desktop pages of 60
//   components each, all found in the cache, into a fresh folder. Floor: copying the same
//   50 cache files with QFile::copy into a fresh folder. Thread CPU time. Target: at most
//   2 x.
// - BM_ExportUncachedPng: the same job over the same pages, none of them in the cache, so
//   that each is painted (on this thread) and encoded and written (on the writer threads).
//   Floor: painting each page, encoding it as PNG and writing it, one after another on
//   this thread. Wall time, as the writers work on other threads; "cores" is the number
//   of writer threads. Target: at most 0.6 x on 4 cores (0.8 x on 2).
#include "BenchMain.h"
#include "BenchPages.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <memory>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "project/VantDocument.h"
#include "project/VantPageDocument.h"
#include "render/ExportBitmapUtil.h"
#include "render/VantCache.h"
#include "render/VantCacheAdapter.h"
#include "render/export/ExportPicture.h"

namespace {

constexpr int KPageCount = 50;

// 60 components in rows, shifted a little on each page so that no two images are alike.
QByteArray ExportPage(int APage)
{
    QByteArray controls;
    for (int i = 0; i < 60; ++i)
        controls += benchpages::KindElement(i, i, (i % 10) * 180 + APage, (i / 10) * 160 + APage);
    return benchpages::DesktopPage(controls);
}

// The program's services, before any document is made.
struct TExportBenchServices {
    TExportBenchServices()
    {
        benchpages::InstallServices();
        ReloadCatalogueForLook(McWireframe);
    }
};

struct TExportBench : TExportBenchServices {
    TExportBench()
    {
        Document.ProjectParam.Params.Create(MtDesktop, QSizeF(1920, 1080));
        Document.MakeNewIndex();
        SetCurrentProjectModel(&Document);
        Area.resize(1920, 1080);
        Worker = new TVantPageWorker(&Area, QSizeF(1920, 1080), Document.ProjectParam.Params);
        Worker->SetVisible(true);
        Adapter = std::make_unique<TVantCacheAdapter>(Worker, nullptr);
        GetVantCacheManager()->CacheAdapter = Adapter.get();
        // Every page is shown once and cached as the job asks for it.
        for (int i = 0; i < KPageCount; ++i) {
            TVantPage* page = Document.AddPage(QStringLiteral("Page %1").arg(i), Document.MainModule());
            page->GetPageDocument()->Load(ExportPage(i));
            Worker->LoadPage(page, false, true);
            TVantPageCacheQueryParameter query(page);
            query.OnlyContent = true;
            if (!GetVantCacheManager()->FindPageCache(query, true))
                std::abort();
            Pages << page;
            CacheFiles << TVantPageCache(page->GetID()).PageFileName();
        }
    }
    ~TExportBench()
    {
        FreeVantCacheManager();
        Adapter.reset();
        delete Worker;
        SetCurrentProjectModel(nullptr);
    }

    TVantDocument Document;
    TVantPageWorkScrollArea Area;
    TVantPageWorker* Worker = nullptr;
    std::unique_ptr<TVantCacheAdapter> Adapter;
    QList<TVantPageItem*> Pages;
    QStringList CacheFiles;
};

// Exports the bench's pages as PNG into AFolder; the seconds the job took on AClock.
double TimeExportJob(benchmark::State& AState, TExportBench& ABench, const QString& AFolder, double (*AClock)())
{
    TExportPicture job(ABench.Worker, ABench.Pages);
    job.FSetting.FilePath = AFolder;
    bool failed = false;
    job.FFailProc = [&](const QString&) { failed = true; };
    const double start = AClock();
    job.Start();
    const double seconds = AClock() - start;
    if (failed || QDir(AFolder).entryList(QDir::Files).size() != KPageCount)
        AState.SkipWithError("the pages were not exported");
    return seconds;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_ExportCachedPng(benchmark::State& state)
{
    TExportBench bench;
    TExportBase::ProcessMessagesHook() = nullptr;
    double figure = 0;
    double floor = 0;
    int run = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        const QString jobFolder = out.filePath(QStringLiteral("job%1").arg(run));
        const QString copyFolder = out.filePath(QStringLiteral("copy%1").arg(run));
        ++run;

        figure += TimeExportJob(state, bench, jobFolder, ThreadSeconds);

        const double t1 = ThreadSeconds();
        QDir().mkpath(copyFolder);
        for (int i = 0; i < KPageCount; ++i)
            QFile::copy(bench.CacheFiles[i], copyFolder + QStringLiteral("/Page %1.png").arg(i));
        floor += ThreadSeconds() - t1;
    }
    ReportBesideFloor(state, figure, floor);
}
BENCHMARK(BM_ExportCachedPng)->Unit(benchmark::kMillisecond)->Iterations(10);

// Opens the page asked for in the worker itself, as the project panel does in the program.
class TOpeningAdapter : public TVantCacheAdapter {
public:
    TOpeningAdapter(TVantPageWorker* AWorker, const QList<TVantPageItem*>& APages)
        : TVantCacheAdapter(AWorker, nullptr), FWorker(AWorker)
    {
        for (TVantPageItem* page : APages)
            FPages.insert(page->GetID(), static_cast<TVantPage*>(page));
    }
    std::unique_ptr<TVantPageCache> SnapPageBitmap(const TVantPageCacheQueryParameter& AQuery) override
    {
        if (TVantPage* page = FPages.value(AQuery.PageID); page && FWorker->CurrentPage() != page)
            FWorker->LoadPage(page, false, true);
        return TVantCacheAdapter::SnapPageBitmap(AQuery);
    }

private:
    TVantPageWorker* FWorker;
    QHash<QString, TVantPage*> FPages;
};

void BM_ExportUncachedPng(benchmark::State& state)
{
    TExportBench bench;
    TOpeningAdapter opening(bench.Worker, bench.Pages);
    GetVantCacheManager()->CacheAdapter = &opening;
    TExportBase::ProcessMessagesHook() = nullptr;
    double figure = 0;
    double floor = 0;
    int run = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        const QString jobFolder = out.filePath(QStringLiteral("job%1").arg(run));
        const QString floorFolder = out.filePath(QStringLiteral("floor%1").arg(run));
        ++run;

        // Nothing in the cache answers.
        GetVantCacheManager()->Clear();
        figure += TimeExportJob(state, bench, jobFolder, WallSeconds);

        TExportOptions options;
        options.IsIncludeBorderLine = false;
        options.IsIncludeCommentComs = false;
        const double t1 = WallSeconds();
        QDir().mkpath(floorFolder);
        for (int i = 0; i < KPageCount; ++i) {
            bench.Worker->LoadPage(static_cast<TVantPage*>(bench.Pages[i]), false, true);
            const QImage bitmap = TExportBitmapUtil::SnapBitmapWithImg(bench.Worker, options);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            bitmap.save(&buffer, "PNG");
            QFile file(floorFolder + QStringLiteral("/Page %1.png").arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                state.SkipWithError("the floor's files were not written");
        }
        floor += WallSeconds() - t1;
    }
    GetVantCacheManager()->CacheAdapter = bench.Adapter.get();
    ReportBesideFloor(state, figure, floor);
    state.counters["cores"] = QThread::idealThreadCount();
}
BENCHMARK(BM_ExportUncachedPng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    static QTemporaryDir cache;
    return RunBenchmarks<QApplication>(argc, argv, [] { qputenv("XDG_CACHE_HOME", cache.path().toUtf8()); });
}
