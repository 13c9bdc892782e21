// Dragging a selection of 100 components on a page of 500 with the selection frame: one
// drag step (snapping to the 400 other components on, the frame's and the alignment
// lines' repaint drawn), the snap candidates of one step alone, and one release (the
// components moved, the undo record made, the listeners told), each against the floor
// of painting the whole scene once into 1920 x 1080. Reported: each figure, the floor
// and their ratio (target: a drag step within one scene paint).
#include "BenchMain.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <chrono>

#include "components/ComponentServices.h"
#include "components/VantGroup.h"
#include "editor/SnapAlignLine.h"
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
        const auto t0 = std::chrono::steady_clock::now();
        AImage.fill(Qt::white);
        QPainter painter(&AImage);
        Area.Scene()->render(&painter, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
        painter.end();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Where the alignment lines are shown.
    QList<QRectF> LineRects() const
    {
        QList<QRectF> rects;
        for (TSnapAlignLine* line :
             {Worker->LeftSnapAlignLine(), Worker->RightSnapAlignLine(), Worker->CenterSnapAlignLine(),
              Worker->TopSnapAlignLine(), Worker->BottomSnapAlignLine(), Worker->MiddleAlignLine()}) {
            if (line->Visible())
                rects << line->GetAbsoluteRect();
        }
        return rects;
    }
    // The part of the scene a frame move leaves dirty: where the frame was and is, and
    // the alignment lines before and after (each strip apart).
    void PaintFrameArea(QImage& AImage, const QRectF& AOld, const QList<QRectF>& AOldLines)
    {
        QList<QRectF> dirty = AOldLines + LineRects();
        dirty << AOld.united(Frame->GetAbsoluteRect());
        QPainter painter(&AImage);
        for (const QRectF& rect : std::as_const(dirty)) {
            painter.setClipRect(rect);
            painter.fillRect(rect, Qt::white);
            Area.Scene()->render(&painter, rect, rect);
        }
    }

    TVantDocument Document;
    TVantPageWorkScrollArea Area;
    TVantPageWorker* Worker = nullptr;
    TVantSelectFrame* Frame = nullptr;
    qsizetype RecordCount = 0;
};

const TShiftState DragLeft{ssLeft};

void BM_DragStep(benchmark::State& state)
{
    TDragProject project;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double stepSeconds = 0;
    double paintSeconds = 0;
    project.Frame->MouseDown(Qt::LeftButton, DragLeft, 40, 10);
    const float startX = project.Frame->X();
    int i = 0;
    for (auto _ : state) {
        // Back and forth by 30 units: the frame moves at every step. The pointer's local x
        // is the pressed point plus the way still to go.
        const float wanted = startX + ((i++ % 2 == 0) ? 30.0f : 0.0f);
        const QRectF old = project.Frame->GetAbsoluteRect();
        const QList<QRectF> oldLines = project.LineRects();
        const auto t0 = std::chrono::steady_clock::now();
        project.Frame->MouseMove(DragLeft, 40 + wanted - project.Frame->X(), 10);
        project.PaintFrameArea(image, old, oldLines);
        const double step = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        stepSeconds += step;
        state.SetIterationTime(step);
        state.PauseTiming();
        paintSeconds += project.PaintSceneSeconds(image);
        state.ResumeTiming();
    }
    project.Frame->MouseUp(Qt::LeftButton, TShiftState(), 40, 10);
    const double n = double(state.iterations());
    state.counters["scene_paint_floor_ms"] = paintSeconds / n * 1000;
    state.counters["ratio_to_floor"] = paintSeconds > 0 ? stepSeconds / paintSeconds : 0;
    state.counters["selected"] = DragSelectedCount;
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
        const auto t0 = std::chrono::steady_clock::now();
        project.Worker->CalcMovingSnapAligns(rect);
        const double snap = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        candidates += project.Worker->SnapAlignList().size();
        snapSeconds += snap;
        state.SetIterationTime(snap);
        state.PauseTiming();
        paintSeconds += project.PaintSceneSeconds(image);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["scene_paint_floor_ms"] = paintSeconds / n * 1000;
    state.counters["ratio_to_floor"] = paintSeconds > 0 ? snapSeconds / paintSeconds : 0;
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
        const auto t0 = std::chrono::steady_clock::now();
        // The pointer travelled with the frame: the same local point.
        project.Frame->MouseUp(Qt::LeftButton, TShiftState(), 40, 10);
        const double release = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        releaseSeconds += release;
        state.SetIterationTime(release);
        state.PauseTiming();
        paintSeconds += project.PaintSceneSeconds(image);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["scene_paint_floor_ms"] = paintSeconds / n * 1000;
    state.counters["ratio_to_floor"] = paintSeconds > 0 ? releaseSeconds / paintSeconds : 0;
    state.counters["records_per_release"] = n > 0 ? double(project.RecordCount) / n : 0;
}
BENCHMARK(BM_Release)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
