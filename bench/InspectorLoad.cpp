// Loading a selected button into the inspector (the size row, the grouped rows with their
// editors and state buttons, the link settings, the layout panel's sizing rows) against the
// floor of building as many bare rows (a label and a line edit in a widget) in the same
// run. Reported: the load, the floor and their ratio (target: at most 3). Times are the
// thread's CPU time; the rows of one load are released before the next.
#include "BenchMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "components/ComponentServices.h"
#include "components/VantGroup.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "editor/proppanels/VantPropertyPanel.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"

namespace {

struct TInspectorProject {
    TInspectorProject() : Document(RegisterFactory())
    {
        Document.ProjectParam.Params.Create(MtDesktop, QSizeF(1024, 768));
        Document.MakeNewIndex();
        SetCurrentProjectModel(&Document);
        Area.resize(1024, 768);
        Worker = new TVantPageWorker(&Area, QSizeF(1024, 768), Document.ProjectParam.Params);
        Page = Document.AddPage(QString(), Document.MainModule());
        Page->GetPageDocument()->Load(
            R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" measureW="1024" )"
            R"(measureH="768" from="FmLocal"><controls><control controlID="B1" controlTypeID="Button" isShow="True" )"
            R"(caption="OK" x="10" y="10" w="80" h="30" zOrder="0"/></controls></vantup>)");
        Worker->LoadPage(Page, false, false);
        Container.resize(300, 700);
        Container.show();
        Container.SetPageWorker(Worker);
    }
    static IPageItemManager* RegisterFactory()
    {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        return nullptr;
    }
    ~TInspectorProject()
    {
        Container.CleanPropInspector();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete Worker;
        SetCurrentProjectModel(nullptr);
    }
    QList<TVantComponent*> Selection() const { return Worker->RootGroup()->Items(); }

    TVantDocument Document;
    TVantPageWorkScrollArea Area;
    TVantPageWorker* Worker = nullptr;
    TVantPage* Page = nullptr;
    TVantPropPanelContainer Container;
};

// The floor: ACount rows of a label and a line edit, laid out and shown, then released.
double BareRowsSeconds(QWidget* AParent, int ACount)
{
    const double t0 = ThreadSeconds();
    QList<QWidget*> rows;
    for (int i = 0; i < ACount; ++i) {
        auto* row = new QWidget(AParent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(QStringLiteral("Row %1").arg(i), row);
        title->setFixedWidth(106);
        layout->addWidget(title);
        layout->addWidget(new QLineEdit(QString::number(i), row));
        row->setGeometry(0, i * 28, 280, 22);
        row->show();
        rows << row;
    }
    QCoreApplication::sendPostedEvents();
    const double built = ThreadSeconds() - t0;
    qDeleteAll(rows);
    return built;
}

void BM_LoadButton(benchmark::State& state)
{
    TInspectorProject project;
    QWidget floorParent;
    floorParent.resize(300, 700);
    floorParent.show();
    const QList<TVantComponent*> selection = project.Selection();
    double loadSeconds = 0;
    double floorSeconds = 0;
    int rows = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        project.Container.LoadProperties(project.Page, {project.Page}, selection);
        QCoreApplication::sendPostedEvents();
        const double load = ThreadSeconds() - t0;
        loadSeconds += load;
        state.SetIterationTime(load);
        state.PauseTiming();
        rows =
            int(project.Container.PropertyPanel()->Rows().size() + project.Container.SizePosPropPanel()->Rows().size());
        project.Container.CleanPropInspector();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        floorSeconds += BareRowsSeconds(&floorParent, rows);
        state.ResumeTiming();
    }
    ReportBesideFloor(state, loadSeconds, floorSeconds);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LoadButton)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
