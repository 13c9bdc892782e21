// One scroll step of the work area with the rulers and 20 guide lines shown (the strips
// and the line layer follow the bars, the rulers repaint), against the floor of the same
// step with the rulers hidden and no guide lines, in the same run. Target: at most 1.3
// times the floor. Times are the thread's CPU time.
#include "BenchMain.h"

#include <QApplication>

#include "components/ComponentServices.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/rulers/Rulers.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"

namespace {

struct TScrollProject {
    explicit TScrollProject(bool AWithRulers) : Document(RegisterFactory())
    {
        Document.ProjectParam.Params.Create(MtDesktop, QSizeF(1200, 800));
        Document.MakeNewIndex();
        SetCurrentProjectModel(&Document);
        Pane.resize(1220, 820);
        Pane.show();
        Worker = new TVantPageWorker(Pane.ScrollArea(), QSizeF(1200, 800), Document.ProjectParam.Params);
        Pane.SetWorker(Worker);
        TVantPage* page = Document.AddPage(QString(), Document.MainModule());
        Worker->LoadPage(page, false, false);
        Worker->SetVisible(true);
        Worker->SetContentSize(QSizeF(3000, 3000), false);
        Worker->ReAlignScroll();
        Pane.RulerManager()->SetRulerMode(rmPixel);
        Pane.SetIsShowRuler(AWithRulers);
        if (AWithRulers) {
            for (int i = 0; i < 20; ++i)
                Pane.AddGuideLine({i % 2 == 0, false, float(40 + i * 45)});
            Pane.SetIsShowGuideLines(true);
        }
        QCoreApplication::processEvents();
    }
    static IPageItemManager* RegisterFactory()
    {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        return nullptr;
    }
    ~TScrollProject()
    {
        Pane.Close();
        delete Worker;
        SetCurrentProjectModel(nullptr);
    }
    // One step down (and back up at the end), its repaint drawn.
    double StepSeconds()
    {
        const double t0 = ThreadSeconds();
        Step = Step >= 1500 ? 0 : Step + 10;
        Pane.ScrollArea()->SetPosValue(QPointF(Step / 2, Step));
        QCoreApplication::processEvents();
        return ThreadSeconds() - t0;
    }

    TVantDocument Document;
    TVantPageWorkContainer Pane;
    TVantPageWorker* Worker = nullptr;
    double Step = 0;
};

void BM_ScrollStepWithRulers(benchmark::State& AState)
{
    TScrollProject with(true);
    TScrollProject without(false);
    double figure = 0;
    double floor = 0;
    for (auto _ : AState) {
        figure += with.StepSeconds();
        floor += without.StepSeconds();
    }
    ReportBesideFloor(AState, figure, floor);
}
BENCHMARK(BM_ScrollStepWithRulers)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
