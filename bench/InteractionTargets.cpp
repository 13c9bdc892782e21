// Components whose interactions target each other, made from elements, each figure beside
// its floor measured in the same run (thread CPU time).
// - BM_PasteTargetingComponents/components: pasting 100 to 2,000 buttons into the root group
//   of a page, each button's click targeting the next one: every target is pointed at the
//   copy of its target. Floor: parsing the same text with pugixml alone. Target: the same
//   cost per component for 100 and 2,000 (within 1.5 x): the retargeting grows with the
//   number of targets, not with its square.
#include "BenchMain.h"
#include "BenchPages.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <pugixml.hpp>

#include "components/VantRootGroup.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "project/VantDocument.h"

namespace {

// AComponents buttons in a row of rows, button i targeting button i + 1 (the last one the
// first) with a command of its own.
QByteArray TargetingSheet(int AComponents)
{
    QByteArray controls;
    for (int i = 0; i < AComponents; ++i) {
        const QByteArray id = "T" + QByteArray::number(i);
        const QByteArray target = "T" + QByteArray::number((i + 1) % AComponents);
        controls += "<control controlID=\"" + id + "\" controlTypeID=\"Button\" x=\"" +
            QByteArray::number((i % 20) * 95) + "\" y=\"" + QByteArray::number((i / 20) * 34) +
            "\" w=\"70\" h=\"28\" zOrder=\"" + QByteArray::number(i) +
            "\"><controlProperties><basic/><interactiveData><entry title=\"\">"
            "<area shape=\"0\" alt=\"\" ID=\"{00000000-0000-4000-8000-000000000000}\" coords=\"(0,0,70,28)\"/>"
            "<events title=\"\"><event eventType=\"atClick\" isChecked=\"True\">"
            "<behaviour title=\"\" isChecked=\"True\" isWait=\"False\" execMode=\"emParallel\">"
            "<target targetID=\"" +
            target +
            "\" isChecked=\"True\" isWait=\"False\" execMode=\"emSequence\">"
            "<command name=\"Change Visibility\" isWait=\"False\" isChecked=\"True\" descrition=\"\"/>"
            "</target></behaviour></event></events></entry></interactiveData></controlProperties></control>";
    }
    return "<sheet>" + controls + "</sheet>";
}

void BM_PasteTargetingComponents(benchmark::State& state)
{
    benchpages::InstallServices();
    const int count = int(state.range(0));
    const QByteArray sheet = TargetingSheet(count);
    TVantDocument document;
    document.ProjectParam.Params.Create(MtDesktop, QSizeF(1920, 1080));
    document.MakeNewIndex();
    SetCurrentProjectModel(&document);
    double paste = 0;
    double parse = 0;
    {
        TVantPageWorkScrollArea area;
        area.resize(1920, 1080);
        auto* worker = new TVantPageWorker(&area, QSizeF(1920, 1080), document.ProjectParam.Params);
        TVantPage* page = document.AddPage(QStringLiteral("Targets"), document.MainModule());
        page->GetPageDocument()->Load(benchpages::DesktopPage({}));
        worker->LoadPage(page, false, false);
        TVantRootGroup* root = worker->RootGroup();
        for (auto _ : state) {
            const double p0 = ThreadSeconds();
            pugi::xml_document parsed;
            parsed.load_buffer(sheet.constData(), size_t(sheet.size()));
            const double p1 = ThreadSeconds();
            QList<TVantComponent*> made;
            root->CreateComItemsByXMLNode(parsed.document_element(), &made, QPointF(), zmAuto, false);
            const double p2 = ThreadSeconds();
            if (made.size() != count) {
                state.SkipWithError("the components were not all made");
                break;
            }
            QCoreApplication::sendPostedEvents();
            root->DeleteAllComs(false, false);
            QCoreApplication::sendPostedEvents();
            parse += p1 - p0;
            paste += p2 - p1;
            state.SetIterationTime(p2 - p1);
        }
        delete worker;
    }
    SetCurrentProjectModel(nullptr);
    ReportBesideFloor(state, paste, parse);
    state.counters["us_per_component"] = paste / double(state.iterations()) / count * 1e6;
}
BENCHMARK(BM_PasteTargetingComponents)
    ->ArgName("components")
    ->Arg(100)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
