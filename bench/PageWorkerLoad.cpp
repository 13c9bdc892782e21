// Loading pages onto the page worker's scene, each figure beside its floor measured in the
// same run (thread CPU time). The pages are stored the way the program writes them (every
// component with its whole element) in a project archive that the benchmark opens, and
// hold components of every kind a designer may put on a page, each as the program makes it
// when the kind is dropped from the catalogue, some of them in groups inside groups.
// - BM_LoadPage/components/nested: loading a page of 100 to 2,000 components into the
//   root group; floor: parsing the same page bytes with pugixml alone. Target: a
//   500-component page within 5 x the parse, and the same cost per component for 100 and
//   2,000 siblings (nested 0: all on the page). Unloading (the next page shown) is
//   reported beside it per component, and the posted events the event loop handles after
//   a load (the scene polishing the new items), outside both figures. "kinds": how many
//   kinds the pages cycle through.
// - BM_LoadFirstKindsPage/components/nested: the same figure and floor for pages of the
//   first kinds only (button, text input, label and link), the pages the page worker's
//   own target was first set on.
// - BM_SwitchPage/components/nested: a page switch as the designer waits for it: the
//   load, the posted events and the first painting of the shown area, beside the same
//   parse floor.
// - BM_PaintLoadedPage: painting the loaded 500-component scene into 1920 x 1080.
// - BM_HeapAfterLoadCycles: heap in use after 1,000 loads and unloads of one page, beside
//   the heap after the tenth. Target: within 1.1 x.
// - BM_KeptPageMemory: what a visited 500-component page keeps once its components are
//   gone (heap after showing it and another page, beside the heap before). Target:
//   0.5 MiB at most.
// - BM_KeepPage: keeping the 500-component page compactly once it is first left: its text
//   written, checked to read back to the same page and packed; beside the same parse floor
//   as BM_LoadPage's. Every later load unpacks what this packs ("packed_KiB").
#include "BenchMain.h"
#include "BenchPages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <pugixml.hpp>

#include "components/ComponentServices.h"
#include "components/VantRootGroup.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"

namespace {

// A new desktop project (1920 x 1080) shown by a page worker, with an empty page to leave
// others for: AWork(worker, empty page) runs while the document is the current project.
template <class TWork>
void WithDesktopWorker(TVantDocument& ADocument, TWork&& AWork)
{
    ADocument.ProjectParam.Params.Create(MtDesktop, QSizeF(1920, 1080));
    ADocument.MakeNewIndex();
    SetCurrentProjectModel(&ADocument);
    {
        TVantPageWorkScrollArea area;
        area.resize(1920, 1080);
        auto* worker = new TVantPageWorker(&area, QSizeF(1920, 1080), ADocument.ProjectParam.Params);
        TVantPage* empty = ADocument.AddPage(QStringLiteral("Empty"), ADocument.MainModule());
        AWork(worker, empty);
        delete worker;
    }
    SetCurrentProjectModel(nullptr);
}

// The elements of every kind a designer may put on a page (benchpages::PageKinds), as the
// program writes them once a designer has dropped the kind from the catalogue: each kind
// made on a scratch page the way a drop makes it (the root group's CreateNewCom, which also
// builds a container's inner components), the page saved by the page worker, and the
// elements read back from the saved page. A kind whose drop fails is left out (Missing).
// FirstKinds: the elements of the first kinds alone (benchpages::FirstKinds).
struct TDroppedKinds {
    benchpages::TKindElements Elements;
    benchpages::TKindElements FirstKinds;
    QStringList Missing;
};

TDroppedKinds DroppedKinds()
{
    TDroppedKinds dropped;
    TVantDocument document;
    WithDesktopWorker(document, [&](TVantPageWorker* worker, TVantPage* empty) {
        TVantPage* scratch = document.AddPage(QStringLiteral("Scratch"), document.MainModule());
        scratch->GetPageDocument()->Load(benchpages::DesktopPage({}));
        worker->LoadPage(scratch, false, false);
        const std::vector<QString> kinds = benchpages::PageKinds();
        for (const QString& kind : kinds) {
            TVantComponent* made = nullptr;
            try {
                made = worker->RootGroup()->CreateNewCom(kind, QPointF(0, 0), false, QString());
            } catch (...) {
            }
            if (!made)
                dropped.Missing.append(kind);
        }
        worker->LoadPage(empty, false, true);
        const QByteArray bytes = scratch->GetPageDocument()->ExtractStream();
        pugi::xml_document saved;
        saved.load_buffer(bytes.constData(), size_t(bytes.size()));
        for (pugi::xml_node element : saved.child("vantup").child("controls").children("control")) {
            dropped.Elements.Add(element);
            if (benchpages::IsFirstKind(element.attribute("controlTypeID").value()))
                dropped.FirstKinds.Add(element);
        }
    });
    return dropped;
}

const TDroppedKinds& Dropped()
{
    static const TDroppedKinds dropped = DroppedKinds();
    return dropped;
}

// Page APage of ACount components, the kinds in turn (every dropped kind, or the first
// kinds only). Nested: four fifths on the page and the rest in groups of five (three
// components and a group of two inside); otherwise all on the page. Each group is as large
// as what it holds.
QByteArray GeneratedPage(quint32 APage, int ACount, bool ANested, bool AFirstKinds)
{
    const benchpages::TKindElements& kinds = AFirstKinds ? Dropped().FirstKinds : Dropped().Elements;
    const int groups = ANested ? ACount / 25 : 0;
    const int plain = ACount - groups * 5;
    QByteArray controls;
    int index = 0;
    int z = 0;
    for (; index < plain; ++index, ++z)
        controls += kinds.Element(APage, index, false, z, (index % 20) * 95, (index / 20) * 34, nullptr);
    for (int g = 0; g < groups; ++g, ++z) {
        QSize size;
        QByteArray inner;
        QSize innerBounds;
        for (int i = 0; i < 2; ++i, ++index) {
            inner += kinds.Element(APage, index, true, i, i * 95, 0, &size);
            innerBounds = innerBounds.expandedTo(QSize(i * 95 + size.width(), size.height()));
        }
        QByteArray outer;
        QSize outerBounds;
        for (int i = 0; i < 3; ++i, ++index) {
            outer += kinds.Element(APage, index, true, i, i * 95, 0, &size);
            outerBounds = outerBounds.expandedTo(QSize(i * 95 + size.width(), size.height()));
        }
        const int innerY = outerBounds.height() + 12;
        outer += benchpages::GroupElement(QStringLiteral("N%1").arg(g), 0, innerY, innerBounds.width(),
                                          innerBounds.height(), 3, inner);
        outerBounds = outerBounds.expandedTo(QSize(innerBounds.width(), innerY + innerBounds.height()));
        controls += benchpages::GroupElement(QStringLiteral("G%1").arg(g), (g % 6) * 300, 700 + (g / 6) * 70,
                                             outerBounds.width(), outerBounds.height(), z, outer);
    }
    return benchpages::DesktopPage(controls);
}

struct TPageKey {
    int Count;
    bool Nested;
    int Copy;
    bool FirstKinds = false;
};

QString PageTitle(const TPageKey& AKey)
{
    return QStringLiteral("%1%2-%3-%4")
        .arg(QLatin1Char(AKey.FirstKinds ? 'F' : 'P'))
        .arg(AKey.Count)
        .arg(int(AKey.Nested))
        .arg(AKey.Copy);
}

// The project archive: every benchmark page written once by the page worker, so that
// each component carries its whole element, as in files the program saved.
QByteArray BenchArchive()
{
    static QByteArray archive;
    if (!archive.isEmpty())
        return archive;
    benchpages::InstallServices();
    Dropped();
    TVantDocument document;
    WithDesktopWorker(document, [&](TVantPageWorker* worker, TVantPage* empty) {
        // The first-kind pages come last: the others keep their numbers, so their bytes.
        const TPageKey keys[] = {{100, false, 0},        {100, true, 0},       {500, true, 0},
                                 {500, true, 1},         {500, true, 2},       {1000, true, 0},
                                 {2000, true, 0},        {2000, false, 0},     {100, false, 0, true},
                                 {2000, false, 0, true}, {100, true, 0, true}, {500, true, 0, true},
                                 {1000, true, 0, true},  {2000, true, 0, true}};
        quint32 ordinal = 0;
        for (const TPageKey& key : keys) {
            TVantPage* page = document.AddPage(PageTitle(key), document.MainModule());
            page->GetPageDocument()->Load(GeneratedPage(++ordinal, key.Count, key.Nested, key.FirstKinds));
            worker->LoadPage(page, false, false);
            worker->LoadPage(empty, false, true);
        }
    });
    document.Write(archive, true, true);
    return archive;
}

struct TBenchProject {
    TBenchProject()
    {
        benchpages::InstallServices();
        Bytes = BenchArchive();
        Document = std::make_unique<TVantDocument>();
        Document->Open(Bytes, nullptr, omRead);
        SetCurrentProjectModel(Document.get());
        Area.resize(1920, 1080);
        Worker = new TVantPageWorker(&Area, QSizeF(1920, 1080), Document->ProjectParam.Params);
        for (TVantPage* page : Document->MainModule()->GetAllChildPages(false))
            Pages.insert(page->GetTitle(), page);
        Empty = Pages.value(QStringLiteral("Empty"));
    }
    ~TBenchProject()
    {
        delete Worker;
        SetCurrentProjectModel(nullptr);
    }
    TVantPage* Page(const TPageKey& AKey) const { return Pages.value(PageTitle(AKey)); }
    // The page's bytes as the archive stores them, for the parse floor.
    static QByteArray StoredBytes(TVantPage* APage) { return APage->GetPageDocument()->ExtractStream(); }
    // The components the stored bytes hold, groups and the inner components of containers
    // included: what a load of the page reads.
    static int StoredComponents(const QByteArray& ABytes)
    {
        pugi::xml_document parsed;
        parsed.load_buffer(ABytes.constData(), size_t(ABytes.size()));
        return int(parsed.select_nodes("//control").size());
    }

    QByteArray Bytes;
    std::unique_ptr<TVantDocument> Document;
    TVantPageWorkScrollArea Area;
    TVantPageWorker* Worker = nullptr;
    QHash<QString, TVantPage*> Pages;
    TVantPage* Empty = nullptr;
};

// The floor of a page's figures: the quickest of three pugixml parses of its bytes (a
// fresh allocation now and then costs page faults that have nothing to do with parsing).
double ParseFloorSeconds(const QByteArray& ABytes)
{
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        const double p0 = ThreadSeconds();
        pugi::xml_document parsed;
        parsed.load_buffer(ABytes.constData(), size_t(ABytes.size()));
        benchmark::DoNotOptimize(parsed.first_child());
        const double p1 = ThreadSeconds();
        best = i == 0 ? p1 - p0 : std::min(best, p1 - p0);
    }
    return best;
}

// The pages of the load and switch figures: 100 and 2,000 components all on the page, and
// 100 to 2,000 with some in groups inside groups.
void PageSizes(benchmark::internal::Benchmark* ABenchmark)
{
    ABenchmark->ArgNames({"components", "nested"})
        ->Args({100, 0})
        ->Args({2000, 0})
        ->Args({100, 1})
        ->Args({500, 1})
        ->Args({1000, 1})
        ->Args({2000, 1})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// The load figure of BM_LoadPage and BM_LoadFirstKindsPage.
void LoadPageFigure(benchmark::State& state, bool AFirstKinds)
{
    const TPageKey key{int(state.range(0)), state.range(1) != 0, 0, AFirstKinds};
    TBenchProject project;
    TVantPage* page = project.Page(key);
    const QByteArray bytes = TBenchProject::StoredBytes(page);
    double load = 0;
    double parse = 0;
    double unload = 0;
    double posted = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        const bool loaded = project.Worker->LoadPage(page, false, false);
        const double t1 = ThreadSeconds();
        if (!loaded) {
            state.SkipWithError("the page did not load");
            break;
        }
        // What the program's event loop does once a page is shown: the scene polishes the
        // items added. Left pending, every later removal searches the scene's growing list
        // of items to polish, which no program session sees.
        QCoreApplication::sendPostedEvents();
        posted += ThreadSeconds() - t1;
        const double best = ParseFloorSeconds(bytes);
        const double t2 = ThreadSeconds();
        project.Worker->LoadPage(project.Empty, false, false);
        const double t3 = ThreadSeconds();
        load += t1 - t0;
        parse += best;
        unload += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    ReportBesideFloor(state, load, parse);
    const double n = double(state.iterations());
    state.counters["us_per_component"] = load / n / key.Count * 1e6;
    state.counters["unload_us_per_component"] = unload / n / key.Count * 1e6;
    state.counters["posted_events_us_per_component"] = posted / n / key.Count * 1e6;
    state.counters["kinds"] = (AFirstKinds ? Dropped().FirstKinds : Dropped().Elements).Count();
    state.counters["kinds_left_out"] = Dropped().Missing.size();
    state.counters["stored_controls"] = TBenchProject::StoredComponents(bytes);
}

void BM_LoadPage(benchmark::State& state)
{
    LoadPageFigure(state, false);
}
BENCHMARK(BM_LoadPage)->Apply(PageSizes);

void BM_LoadFirstKindsPage(benchmark::State& state)
{
    LoadPageFigure(state, true);
}
BENCHMARK(BM_LoadFirstKindsPage)->Apply(PageSizes);

// A page switch as the designer waits for it: the load, the posted events the event loop
// handles next, and the first painting of the shown area (the worker shown, 1920 x 1080),
// so that work moved out of the load into the first paint stays in a figure. Floor: the
// same parse as BM_LoadPage's. Unloading is outside the figure.
void BM_SwitchPage(benchmark::State& state)
{
    const TPageKey key{int(state.range(0)), state.range(1) != 0, 0};
    TBenchProject project;
    TVantPage* page = project.Page(key);
    const QByteArray bytes = TBenchProject::StoredBytes(page);
    project.Worker->SetVisible(true);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double switched = 0;
    double parse = 0;
    double painted = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        const double t0 = ThreadSeconds();
        const bool loaded = project.Worker->LoadPage(page, false, false);
        QCoreApplication::sendPostedEvents();
        const double t1 = ThreadSeconds();
        if (!loaded) {
            state.SkipWithError("the page did not load");
            break;
        }
        {
            QPainter painter(&image);
            project.Area.Scene()->render(&painter, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
        }
        const double t2 = ThreadSeconds();
        const double best = ParseFloorSeconds(bytes);
        project.Worker->LoadPage(project.Empty, false, false);
        QCoreApplication::sendPostedEvents();
        switched += t2 - t0;
        painted += t2 - t1;
        parse += best;
        state.SetIterationTime(t2 - t0);
    }
    ReportBesideFloor(state, switched, parse);
    const double n = double(state.iterations());
    state.counters["us_per_component"] = switched / n / key.Count * 1e6;
    state.counters["first_paint_ms"] = painted / n * 1000;
    state.counters["shown"] = project.Worker->Visible();
}
BENCHMARK(BM_SwitchPage)->Apply(PageSizes);

void BM_PaintLoadedPage(benchmark::State& state)
{
    TBenchProject project;
    project.Worker->LoadPage(project.Page({500, true, 0}), false, false);
    project.Worker->SetVisible(true);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        project.Area.Scene()->render(&painter, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
    }
    state.counters["components"] = project.Worker->RootGroup()->GetComCount();
}
BENCHMARK(BM_PaintLoadedPage)->Unit(benchmark::kMillisecond);

// One page shown and left (saved, as a page switch does) a thousand times.
void BM_HeapAfterLoadCycles(benchmark::State& state)
{
    TBenchProject project;
    TVantPage* page = project.Page({100, true, 0});
    double tenth = 0;
    double last = 0;
    for (auto _ : state) {
        for (int cycle = 1; cycle <= 1000; ++cycle) {
            project.Worker->LoadPage(page, false, true);
            // The event loop's work once a page is shown (see BM_LoadPage): left pending,
            // the scene's list of items to polish grows by every item of every cycle.
            QCoreApplication::sendPostedEvents();
            project.Worker->LoadPage(project.Empty, false, true);
            if (cycle == 10)
                tenth = HeapInUse();
        }
        last = HeapInUse();
    }
    state.counters["heap_after_10_MiB"] = tenth / (1 << 20);
    state.counters["heap_after_1000_MiB"] = last / (1 << 20);
    state.counters["ratio_to_floor"] = tenth > 0 ? last / tenth : 0;
}
BENCHMARK(BM_HeapAfterLoadCycles)->Iterations(1)->Unit(benchmark::kSecond);

// A page of the same kinds is shown first, so that what every page shares (pictures,
// catalogue) is loaded before the heap is measured.
void BM_KeptPageMemory(benchmark::State& state)
{
    TBenchProject project;
    project.Worker->LoadPage(project.Page({500, true, 1}), false, true);
    project.Worker->LoadPage(project.Empty, false, true);
    double kept = 0;
    for (auto _ : state) {
        const double before = HeapInUse();
        project.Worker->LoadPage(project.Page({500, true, 2}), false, true);
        project.Worker->LoadPage(project.Empty, false, true);
        kept = HeapInUse() - before;
    }
    state.counters["kept_MiB"] = kept / (1 << 20);
    state.counters["target_MiB"] = 0.5;
    state.counters["stored_page_MiB"] =
        double(TBenchProject::StoredBytes(project.Page({500, true, 2})).size()) / (1 << 20);
}
BENCHMARK(BM_KeptPageMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A page document that tells how many bytes it keeps packed.
class TKeptSizeDocument : public TVantBasePageDocument {
public:
    TKeptSizeDocument() : TVantBasePageDocument(nullptr) {}
    qsizetype PackedSize() const { return FKeptBytes.size(); }
};

void BM_KeepPage(benchmark::State& state)
{
    TBenchProject project;
    const QByteArray bytes = TBenchProject::StoredBytes(project.Page({500, true, 0}));
    TKeptSizeDocument document;
    double kept = 0;
    double parse = 0;
    for (auto _ : state) {
        document.Load(bytes);
        const double t0 = ThreadSeconds();
        document.Compact();
        const double t1 = ThreadSeconds();
        if (!document.IsCompact()) {
            state.SkipWithError("the page was not kept compactly");
            break;
        }
        kept += t1 - t0;
        parse += ParseFloorSeconds(bytes);
        state.SetIterationTime(t1 - t0);
    }
    ReportBesideFloor(state, kept, parse);
    state.counters["packed_KiB"] = double(document.PackedSize()) / 1024;
}
BENCHMARK(BM_KeepPage)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
