// Page snapshots through the snapshot cache, each figure beside its floor measured in the
// same run (thread CPU time). A desktop page of 500 components (some in groups) is shown
// in the page worker; the cache lives in a temporary folder.
// - BM_CacheMiss/path/scale: FindPageCache when the index holds no entry, so the page is
//   rendered (path 0: one painting with offset, as for HTML exports; 1: component by
//   component), encoded and stored with its entry file. Floor: one painting of the page
//   into a QImage of the same size plus its PNG encoding. Target: at most 1.3 x.
// - BM_CacheHit/path/scale: FindPageCache answered from the index, with the stored bitmap
//   read back, beside the same floor.
#include "BenchMain.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <memory>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "foundation/core/Rounding.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"
#include "render/VantCache.h"
#include "render/VantCacheAdapter.h"

namespace {

const char* const SnapshotKinds[] = {"Button",   "TextInput",   "Label",   "Link",        "List", "CheckBox",
                                     "TextArea", "RadioButton", "ToolTip", "BreadCrumbs", "Icon", "CallOut"};

QByteArray SnapshotElement(int AIndex, int AZOrder, int AX, int AY)
{
    return QStringLiteral(R"(<control controlID="C%1" controlTypeID="%2" isShow="True" caption="%2 %1" x="%3" )"
                          R"(y="%4" w="90" h="28" zOrder="%5"/>)")
        .arg(AIndex)
        .arg(QLatin1String(SnapshotKinds[AIndex % std::size(SnapshotKinds)]))
        .arg(AX)
        .arg(AY)
        .arg(AZOrder)
        .toUtf8();
}

// 500 components: 400 on the page, 20 groups of five.
QByteArray SnapshotPage()
{
    QByteArray controls;
    int index = 0;
    int z = 0;
    for (; index < 400; ++index, ++z)
        controls += SnapshotElement(index, z, (index % 20) * 95, (index / 20) * 34);
    for (int g = 0; g < 20; ++g, ++z) {
        QByteArray inner;
        for (int i = 0; i < 5; ++i, ++index)
            inner += SnapshotElement(index, i, i * 95, 0);
        controls += QStringLiteral(R"(<control controlID="G%1" controlTypeID="__group__" isShow="True" x="%2" )"
                                   R"(y="%3" w="475" h="28" zOrder="%4"><controlProperties><groupChildrenDescriptors>)")
                        .arg(g)
                        .arg((g % 4) * 480)
                        .arg(700 + (g / 4) * 34)
                        .arg(z)
                        .toUtf8() +
            inner + "</groupChildrenDescriptors></controlProperties></control>";
    }
    return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" measureW="1900" )"
           R"(measureH="1060" from="FmLocal"><controls>)" +
        controls + "</controls></vantup>";
}

// The program's services, before any document is made.
struct TSnapshotBenchServices {
    TSnapshotBenchServices()
    {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        ReloadCatalogueForLook(McWireframe);
    }
};

struct TSnapshotBench : TSnapshotBenchServices {
    TSnapshotBench()
    {
        Document.ProjectParam.Params.Create(MtDesktop, QSizeF(1920, 1080));
        Document.MakeNewIndex();
        SetCurrentProjectModel(&Document);
        Area.resize(1920, 1080);
        Worker = new TVantPageWorker(&Area, QSizeF(1920, 1080), Document.ProjectParam.Params);
        Page = Document.AddPage(QStringLiteral("Bench"), Document.MainModule());
        Page->GetPageDocument()->Load(SnapshotPage());
        Worker->LoadPage(Page, false, false);
        // Shown, as in the program: a hidden worker's components are not painted by PaintTo.
        Worker->SetVisible(true);
        // Fonts and pictures are loaded by a first painting, outside the figures.
        Floor(1);
        Adapter = std::make_unique<TVantCacheAdapter>(Worker, nullptr);
        GetVantCacheManager()->CacheAdapter = Adapter.get();
    }
    ~TSnapshotBench()
    {
        FreeVantCacheManager();
        Adapter.reset();
        delete Worker;
        SetCurrentProjectModel(nullptr);
    }
    TVantPageCacheQueryParameter Query(bool AExportPath, float AScale) const
    {
        TVantPageCacheQueryParameter query(Page->GetID());
        query.Key = Page->GetRandomCode();
        query.Scale = AScale;
        query.IsExportHtml = AExportPath;
        query.OnlyContent = true;
        return query;
    }
    // The floor: one painting of the page into a bitmap plus its PNG encoding.
    double Floor(float AScale) const
    {
        const double t0 = ThreadSeconds();
        TVantPageWorkerContent* content = Worker->Content();
        QImage image(RoundHalfEven(content->Width() * AScale), RoundHalfEven(content->Height() * AScale),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(AScale, AScale);
            content->PaintTo(painter);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(bytes.data());
        return ThreadSeconds() - t0;
    }

    TVantDocument Document;
    TVantPageWorkScrollArea Area;
    TVantPageWorker* Worker = nullptr;
    TVantPage* Page = nullptr;
    std::unique_ptr<TVantCacheAdapter> Adapter;
};

void BM_CacheMiss(benchmark::State& state)
{
    const bool exportPath = state.range(0) == 0;
    const float scale = float(state.range(1));
    TSnapshotBench bench;
    double figure = 0;
    double floor = 0;
    for (auto _ : state) {
        TVantPageCacheQueryParameter query = bench.Query(exportPath, scale);
        GetVantCacheManager()->Clear();
        const double t0 = ThreadSeconds();
        std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, true);
        figure += ThreadSeconds() - t0;
        if (!entry)
            state.SkipWithError("the page was not rendered");
        floor += bench.Floor(scale);
    }
    ReportBesideFloor(state, figure, floor);
}
BENCHMARK(BM_CacheMiss)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_CacheHit(benchmark::State& state)
{
    const bool exportPath = state.range(0) == 0;
    const float scale = float(state.range(1));
    TSnapshotBench bench;
    TVantPageCacheQueryParameter first = bench.Query(exportPath, scale);
    GetVantCacheManager()->FindPageCache(first, true);
    double figure = 0;
    double floor = 0;
    for (auto _ : state) {
        TVantPageCacheQueryParameter query = bench.Query(exportPath, scale);
        const double t0 = ThreadSeconds();
        std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, false);
        const QImage bitmap = entry ? entry->GetSnapBitmap() : QImage();
        figure += ThreadSeconds() - t0;
        if (bitmap.isNull())
            state.SkipWithError("no hit");
        floor += bench.Floor(scale);
    }
    ReportBesideFloor(state, figure, floor);
}
BENCHMARK(BM_CacheHit)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    static QTemporaryDir cache;
    return RunBenchmarks<QApplication>(argc, argv, [] { qputenv("XDG_CACHE_HOME", cache.path().toUtf8()); });
}
