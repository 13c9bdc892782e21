// Loading a page onto the page worker's scene, against the floor of parsing the same
// page bytes with pugixml alone; and painting the loaded scene once into a 1920 x 1080
// picture. The page holds 500 components of the first kinds, some of them nested in
// groups. Reported: each figure, the floor and their ratio (target: load within 5 x parse).
#include "BenchMain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <memory>
#include <pugixml.hpp>

#include "components/ComponentServices.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "project/VantDocument.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"

namespace {

constexpr int PageComponentCount = 500;

QByteArray KindElement(const char* AKind, int AIndex, int AZOrder, int AX, int AY)
{
    return QStringLiteral(R"(<control controlID="C%1" controlTypeID="%2" isShow="True" caption="%2 %1" x="%3" )"
                          R"(y="%4" w="90" h="28" zOrder="%5"/>)")
        .arg(AIndex)
        .arg(QLatin1String(AKind))
        .arg(AX)
        .arg(AY)
        .arg(AZOrder)
        .toUtf8();
}

// 400 components on the page and 100 inside 20 groups (each group holds a nested group).
QByteArray GeneratedPage()
{
    static const char* const kinds[] = {"Button", "TextInput", "Label", "Link"};
    QByteArray controls;
    int index = 0;
    int z = 0;
    for (; index < 400; ++index, ++z)
        controls += KindElement(kinds[index % 4], index, z, (index % 20) * 95, (index / 20) * 34);
    for (int g = 0; g < 20; ++g, ++z) {
        QByteArray inner;
        for (int i = 0; i < 2; ++i, ++index)
            inner += KindElement(kinds[index % 4], index, i, i * 95, 40);
        QByteArray outer;
        for (int i = 0; i < 3; ++i, ++index)
            outer += KindElement(kinds[index % 4], index, i, i * 95, 0);
        outer += QStringLiteral(R"(<control controlID="N%1" controlTypeID="__group__" isShow="True" x="0" y="40" )"
                                R"(w="190" h="28" zOrder="3"><controlProperties><groupChildrenDescriptors>)")
                     .arg(g)
                     .toUtf8() +
            inner + "</groupChildrenDescriptors></controlProperties></control>";
        controls +=
            QStringLiteral(R"(<control controlID="G%1" controlTypeID="__group__" isShow="True" x="%2" )"
                           R"(y="700" w="285" h="68" zOrder="%3"><controlProperties><groupChildrenDescriptors>)")
                .arg(g)
                .arg((g % 6) * 300)
                .arg(z)
                .toUtf8() +
            outer + "</groupChildrenDescriptors></controlProperties></control>";
    }
    return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" measureW="1900" )"
           R"(measureH="1060" from="FmLocal"><controls>)" +
        controls + "</controls></vantup>";
}

struct TBenchProject {
    TBenchProject() : Document(RegisterFactory())
    {
        Document.ProjectParam.Params.Create(MtDesktop, QSizeF(1920, 1080));
        Document.MakeNewIndex();
        SetCurrentProjectModel(&Document);
        Area.resize(1920, 1080);
        Worker = new TVantPageWorker(&Area, QSizeF(1920, 1080), Document.ProjectParam.Params);
        Page = Document.AddPage(QString(), Document.MainModule());
        Empty = Document.AddPage(QString(), Document.MainModule());
        Bytes = GeneratedPage();
        Page->GetPageDocument()->Load(Bytes);
    }
    static IPageItemManager* RegisterFactory()
    {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        return nullptr;
    }
    ~TBenchProject()
    {
        delete Worker;
        SetCurrentProjectModel(nullptr);
    }
    TVantDocument Document;
    TVantPageWorkScrollArea Area;
    TVantPageWorker* Worker = nullptr;
    TVantPage* Page = nullptr;
    TVantPage* Empty = nullptr;
    QByteArray Bytes;
};

void BM_LoadPage(benchmark::State& state)
{
    TBenchProject project;
    double loadSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        project.Worker->LoadPage(project.Page, false, false);
        const auto t1 = std::chrono::steady_clock::now();
        pugi::xml_document parsed;
        parsed.load_buffer(project.Bytes.constData(), project.Bytes.size());
        benchmark::DoNotOptimize(parsed.first_child());
        const auto t2 = std::chrono::steady_clock::now();
        const double load = std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += load;
        parseSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(load);
        state.PauseTiming();
        project.Worker->LoadPage(project.Empty, false, false);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["parse_floor_ms"] = parseSeconds / n * 1000;
    state.counters["ratio_to_floor"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
    state.counters["components"] = PageComponentCount;
}
BENCHMARK(BM_LoadPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PaintLoadedPage(benchmark::State& state)
{
    TBenchProject project;
    project.Worker->LoadPage(project.Page, false, false);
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

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
