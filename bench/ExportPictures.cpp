// The image export of pages already in the snapshot cache, beside its floor measured in
// the same run (thread CPU time).
// - BM_ExportCachedPng: an image export job (PNG, no prompt) over 50 desktop pages of 60
//   components each, all found in the cache, into a fresh folder. Floor: copying the same
//   50 cache files with QFile::copy into a fresh folder. Target: at most 2 x.
#include "BenchMain.h"
#include "BenchPages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "project/VantDocument.h"
#include "project/VantPageDocument.h"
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

        TExportPicture job(bench.Worker, bench.Pages);
        job.FSetting.FilePath = jobFolder;
        bool failed = false;
        job.FFailProc = [&](const QString&) { failed = true; };
        const double t0 = ThreadSeconds();
        job.Start();
        figure += ThreadSeconds() - t0;
        if (failed || QDir(jobFolder).entryList(QDir::Files).size() != KPageCount)
            state.SkipWithError("the pages were not exported");

        const double t1 = ThreadSeconds();
        QDir().mkpath(copyFolder);
        for (int i = 0; i < KPageCount; ++i)
            QFile::copy(bench.CacheFiles[i], copyFolder + QStringLiteral("/Page %1.png").arg(i));
        floor += ThreadSeconds() - t1;
    }
    ReportBesideFloor(state, figure, floor);
}
BENCHMARK(BM_ExportCachedPng)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    static QTemporaryDir cache;
    return RunBenchmarks<QApplication>(argc, argv, [] { qputenv("XDG_CACHE_HOME", cache.path().toUtf8()); });
}
