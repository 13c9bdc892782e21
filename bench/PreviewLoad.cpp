// Loading a page in preview, where its includes are resolved: a page whose two groups each
// include a page of 250 buttons is flattened (the included components copied in with new
// IDs, references remapped) and loaded onto a page worker in preview. The floor, measured
// in the same run, loads a page of the same 500 buttons in the editor. Reported: the
// milliseconds per load, the floor's and their ratio. Target: within 1.5 x.
#include "BenchMain.h"

#include <QApplication>
#include <QCoreApplication>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "components/VantRootGroup.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "player/InteractionPlayer.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"

namespace {

// Buttons sit on a grid of 20 columns, 95 apart, with rows 34 apart. Index 249 falls in column 9
// of row 12, so x is 855 and y is 408; its lower edge at 438 still fits a group 450 high.
QByteArray Button(const QString& AID, int AIndex, int AZOrder)
{
    // Each arg call fills the lowest numbered marker still left, so the calls must stay in the
    // order of the numbers.
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="B%2" x="%3" )"
                          R"(y="%4" w="90" h="30" zOrder="%5"/>)")
        .arg(AID)
        .arg(AIndex)
        .arg((AIndex % 20) * 95)
        .arg((AIndex / 20) * 34)
        .arg(AZOrder)
        .toUtf8();
}

QByteArray Page(const QByteArray& AControls)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" defaultW="1920" )"
           R"(defaultH="1080" measureW="1920" measureH="1080" from="FmLocal"><controls>)" +
        AControls + "</controls></vantup>";
}

// The prefix and index form the control ID, I-0 to I-249 for instance, so IDs are unique within a
// page as long as it is built from one call. The index doubles as the z-order.
QByteArray Buttons(int ACount, const QString& APrefix)
{
    QByteArray controls;
    for (int i = 0; i < ACount; ++i)
        controls += Button(QStringLiteral("%1-%2").arg(APrefix).arg(i), i, i);
    return controls;
}

// AZOrder also places the group: 0 puts it at y 0 and 1 at y 460, so two groups 450 high don't
// overlap and both end within the page's 1080.
QByteArray Including(const QString& AGroupID, const QString& ATargetPageID, int AZOrder)
{
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="__group__" isShow="True" x="0" y="%2" )"
                          R"(w="1900" h="450" zOrder="%3"><controlProperties><links><link targetPageID="%4" )"
                          R"(linkType="ltIncludePage" isApplyIncludePage="True"/></links></controlProperties>)"
                          R"(</control>)")
        .arg(AGroupID)
        .arg(AZOrder * 460)
        .arg(AZOrder)
        .arg(ATargetPageID)
        .toUtf8();
}

class TPreviewWorker : public TVantPageWorker {
public:
    using TVantPageWorker::TVantPageWorker;
    void Load(TVantPage* APage) { LoadPageInPreviewState(APage, {}, false, false); }
};

void BM_LoadIncludingPageInPreview(benchmark::State& AState)
{
    TVantDocument document;
    document.ProjectParam.Params.Create(MtDesktop, QSizeF(1920, 1080));
    document.MakeNewIndex();
    // Set before any page is added, and cleared only after the inner block has destroyed the
    // scroll areas and workers that use the document.
    SetCurrentProjectModel(&document);
    double figure = 0;
    double floor = 0;
    {
        TVantPage* included = document.AddPage(QStringLiteral("Included"), document.MainModule());
        included->GetPageDocument()->Load(Page(Buttons(250, QStringLiteral("I"))));
        TVantPage* including = document.AddPage(QStringLiteral("Including"), document.MainModule());
        // Both groups name the same page, so its 250 buttons come in twice, which matches the 500
        // of the plain page.
        including->GetPageDocument()->Load(Page(Including(QStringLiteral("G1"), included->GetID(), 0) +
                                                Including(QStringLiteral("G2"), included->GetID(), 1)));
        TVantPage* plain = document.AddPage(QStringLiteral("Plain"), document.MainModule());
        plain->GetPageDocument()->Load(Page(Buttons(500, QStringLiteral("P"))));
        // Loaded after each timed load, so that every measurement starts from a worker showing an
        // empty page.
        TVantPage* empty = document.AddPage(QStringLiteral("Empty"), document.MainModule());

        TVantPageWorkScrollArea area;
        area.resize(1920, 1080);
        auto* editor = new TVantPageWorker(&area, QSizeF(1920, 1080), document.ProjectParam.Params);
        editor->LoadPage(empty, false, false);
        TVantPageWorkScrollArea previewArea;
        previewArea.resize(1920, 1080);
        auto* preview = new TPreviewWorker(&previewArea, QSizeF(1920, 1080), document.ProjectParam.Params);
        preview->SetIsPreview(true);
        int shown = 0;
        for (auto _ : AState) {
            double start = ThreadSeconds();
            preview->Load(including);
            figure += ThreadSeconds() - start;
            // Must be read before the empty page replaces this one. The counter reports the last
            // iteration's value.
            shown = preview->RootGroup()->GetComCount();
            preview->Load(empty);
            // Events posted by the loads are delivered here, outside both timed spans, so they
            // don't count towards the next measurement.
            QCoreApplication::sendPostedEvents();

            start = ThreadSeconds();
            editor->LoadPage(plain, false, false);
            floor += ThreadSeconds() - start;
            editor->LoadPage(empty, false, false);
            QCoreApplication::sendPostedEvents();
        }
        AState.counters["components"] = shown;
        // The workers go while their scroll areas, declared earlier in this block, still exist.
        delete preview;
        delete editor;
    }
    SetCurrentProjectModel(nullptr);
    const double n = double(AState.iterations());
    // The sum is in seconds: 0.5 s over 20 iterations gives 25 ms. The check avoids dividing by
    // zero when nothing ran.
    AState.counters["load_ms"] = n > 0 ? figure / n * 1000 : 0;
    ReportBesideFloor(AState, figure, floor);
}
BENCHMARK(BM_LoadIncludingPageInPreview)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // The setup is handed over as a callable, so RunBenchmarks decides when it runs.
    return RunBenchmarks<QApplication>(argc, argv, [] {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        InstallInteractionPlayer();
        ReloadCatalogueForLook(McWireframe);
    });
}
