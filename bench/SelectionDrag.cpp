// Dragging a selection of 100 components on a page of 500 with the selection frame: one
// drag step (snapping to the 400 other components on; the step's repaint drawn by the
// shown work area, as on screen: the frame where it was and is, and the alignment lines),
// the snap candidates of one step alone, and one release (the components moved, the undo
// record made, the listeners told), each against the floor of painting the whole scene
// once into 1920 x 1080. Reported: each figure, the floor and their ratio (target: a drag
// step within one scene paint). Times are the thread's CPU time.
#include "BenchMain.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include "components/ComponentServices.h"
#include "components/VantGroup.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantSelectFrame.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"

namespace {

constexpr int DragPageComponentCount = 500;
constexpr int DragSelectedCount = 100;

// 500 components of the first kinds in a grid of 20 columns.
QByteArray DragPage()
{
    static const char* const kinds[] = {"Button", "TextInput", "Label", "Link"};
    QByteArray controls;
    for (int i = 0; i < DragPageComponentCount; ++i)
        controls += QStringLiteral(R"(<control controlID="D%1" controlTypeID="%2" isShow="True" caption="%2 %1" )"
                                   R"(x="%3" y="%4" w="80" h="28" zOrder="%1"/>)")
                        .arg(i)
                        .arg(QLatin1String(kinds[i % 4]))
                        .arg((i % 20) * 95)
                        .arg((i / 20) * 40)
                        .toUtf8();
    return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" measureW="1900" )"
           R"(measureH="1060" from="FmLocal"><controls>)" +
        controls + "</controls></vantup>";
}

struct TDragProject {
    TDragProject() : Document(RegisterFactory())
    {
        Document.ProjectParam.Params.Create(MtDesktop, QSizeF(1920, 1080));
        Document.MakeNewIndex();
        SetCurrentProjectModel(&Document);
        Area.resize(1920, 1080);
        Worker = new TVantPageWorker(&Area, QSizeF(1920, 1080), Document.ProjectParam.Params);
        Worker->SetIsSnapAlign(true);
        Worker->SetIsSnapToGrid(true);
        Worker->SetSnapGridSize(10);
        Worker->SetIsAllowOverContentBounds(false);
        Worker->OnUndoRecord = [this](const TUndoRecord& ARecord) { RecordCount += ARecord.Entries.size(); };
        TVantPage* page = Document.AddPage(QString(), Document.MainModule());
        page->GetPageDocument()->Load(DragPage());
        Worker->LoadPage(page, false, false);
        Worker->SetVisible(true);
        TVantGroup* root = Worker->RootGroup();
        for (int i = 0; i < DragSelectedCount; ++i)
            root->AddComToSelItems(root->Items().at(i)); // the first five rows
        root->SelCurrentItems();
        Frame = Worker->SelFrame();
    }
    static IPageItemManager* RegisterFactory()
    {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        return nullptr;
    }
    ~TDragProject()
    {
        delete Worker;
        SetCurrentProjectModel(nullptr);
    }
    double PaintSceneSeconds(QImage& AImage)
    {
        const double t0 = ThreadSeconds();
        AImage.fill(Qt::white);
        QPainter painter(&AImage);
        Area.Scene()->render(&painter, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
        painter.end();
        return ThreadSeconds() - t0;
    }
    // Lets the scene hand its dirty items to the shown view and the view paint them (the
    // exposed region only, each item once).
    static void FlushPaints()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    TVantDocument Document;
    TVantPageWorkScrollArea Area;
    TVantPageWorker* Worker = nullptr;
    TVantSelectFrame* Frame = nullptr;
    qsizetype RecordCount = 0;
};

const TShiftState DragLeft{ssLeft};

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            ++Count;
        return QObject::eventFilter(AWatched, AEvent);
    }
};

void BM_DragStep(benchmark::State& state)
{
    TDragProject project;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    TPaintCounter paints;
    project.Area.viewport()->installEventFilter(&paints);
    project.Area.show();
    TDragProject::FlushPaints(); // the first paint of everything
    double stepSeconds = 0;
    double paintSeconds = 0;
    project.Frame->MouseDown(Qt::LeftButton, DragLeft, 40, 10);
    TDragProject::FlushPaints();
    const int paintsBefore = paints.Count;
    const float startX = project.Frame->X();
    int i = 0;
    for (auto _ : state) {
        // Back and forth by 30 units: the frame moves at every step. The pointer's local x
        // is the pressed point plus the way still to go.
        const float wanted = startX + ((i++ % 2 == 0) ? 30.0f : 0.0f);
        const double t0 = ThreadSeconds();
        project.Frame->MouseMove(DragLeft, 40 + wanted - project.Frame->X(), 10);
        TDragProject::FlushPaints();
        const double step = ThreadSeconds() - t0;
        stepSeconds += step;
        state.SetIterationTime(step);
        state.PauseTiming();
        paintSeconds += project.PaintSceneSeconds(image);
        state.ResumeTiming();
    }
    project.Frame->MouseUp(Qt::LeftButton, TShiftState(), 40, 10);
    const double n = double(state.iterations());
    ReportBesideFloor(state, stepSeconds, paintSeconds);
    state.counters["selected"] = DragSelectedCount;
    // The view painted each step (1: the step's paint is part of the figure).
    state.counters["paints_per_step"] = n > 0 ? (paints.Count - paintsBefore) / n : 0;
}
BENCHMARK(BM_DragStep)->UseManualTime()->Unit(benchmark::kMillisecond);

// The candidates of one moving rectangle against the 400 unselected components.
void BM_SnapCandidates(benchmark::State& state)
{
    TDragProject project;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double snapSeconds = 0;
    double paintSeconds = 0;
    qsizetype candidates = 0;
    int i = 0;
    for (auto _ : state) {
        const QRectF rect(3 + (i++ % 40), 2, 1885, 188);
        const double t0 = ThreadSeconds();
        project.Worker->CalcMovingSnapAligns(rect);
        const double snap = ThreadSeconds() - t0;
        candidates += project.Worker->SnapAlignList().size();
        snapSeconds += snap;
        state.SetIterationTime(snap);
        state.PauseTiming();
        paintSeconds += project.PaintSceneSeconds(image);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    ReportBesideFloor(state, snapSeconds, paintSeconds);
    state.counters["candidates"] = n > 0 ? double(candidates) / n : 0;
}
BENCHMARK(BM_SnapCandidates)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Release(benchmark::State& state)
{
    TDragProject project;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double releaseSeconds = 0;
    double paintSeconds = 0;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A drag of 20 units right, then left, so that the selection stays in place.
        const float dx = (i++ % 2 == 0) ? 20.0f : -20.0f;
        project.Frame->MouseDown(Qt::LeftButton, DragLeft, 40, 10);
        project.Frame->MouseMove(DragLeft, 40 + dx, 10);
        state.ResumeTiming();
        const double t0 = ThreadSeconds();
        // The pointer travelled with the frame: the same local point.
        project.Frame->MouseUp(Qt::LeftButton, TShiftState(), 40, 10);
        const double release = ThreadSeconds() - t0;
        releaseSeconds += release;
        state.SetIterationTime(release);
        state.PauseTiming();
        paintSeconds += project.PaintSceneSeconds(image);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    ReportBesideFloor(state, releaseSeconds, paintSeconds);
    state.counters["records_per_release"] = n > 0 ? double(project.RecordCount) / n : 0;
}
BENCHMARK(BM_Release)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
