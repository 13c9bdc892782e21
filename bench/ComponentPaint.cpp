// Painting a full page: 1,000 components, each with a page link and an interaction entry
// (both flags shown), a vertical scroll bar, every other one selected and the rest in a
// rubber band (the hover frame), painted by PaintTo into a 1920 x 1080 picture. The
// floor, measured in the same run, paints what a component's look amounts to straight
// with QPainter into the same picture: per component a filled rectangle, a frame, the two
// flag pictures and the stretched scroll-bar track. Reported: the milliseconds per page,
// the floor's and their ratio.
#include <QImage>
#include <QPainter>
#include <chrono>

#include "BenchMain.h"
#include "BenchPageWorker.h"
#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantRootGroup.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "project/VantFactory.h"

namespace {

constexpr int ComponentCount = 1000;
constexpr int Columns = 40;
constexpr QSize PictureSize(1920, 1080);

// A kind that fills itself with a light colour.
class TBenchKind : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
    void DrawFace(QPainter& ACanvas) override { ACanvas.fillRect(LocalRect(), QColor(0xF4, 0xF4, 0xF4)); }
};

QRectF CellRect(int AIndex)
{
    const qreal w = qreal(PictureSize.width()) / Columns;
    const qreal h = qreal(PictureSize.height()) / (ComponentCount / Columns);
    return QRectF((AIndex % Columns) * w + 2, (AIndex / Columns) * h + 2, w - 4, h - 4);
}

// What the components' looks amount to, drawn straight.
void PaintFloor(QPainter& APainter)
{
    const QImage& linkFlag = *TResourceManager::GetPicRes(QStringLiteral("linkFlag"));
    const QImage& entryFlag = *TResourceManager::GetPicRes(QStringLiteral("entryFlag"));
    const QImage& track = *GetResourceBmp(QStringLiteral("verticalScrollbar.png"),
                                          GetModelComponentAssetPath2() + QStringLiteral("/verticalScrollbar.png"));
    const QPen frame(QColor::fromRgba(0xFF41C7D6));
    for (int i = 0; i < ComponentCount; ++i) {
        const QRectF r = CellRect(i);
        APainter.fillRect(r, QColor(0xF4, 0xF4, 0xF4));
        APainter.setPen(frame);
        APainter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        APainter.drawImage(r.bottomRight() - QPointF(16, 16), linkFlag);
        APainter.drawImage(r.topLeft() + QPointF(2, 2), entryFlag);
        APainter.drawImage(QRectF(r.right() - 15, r.top() + 1, 14, r.height() - 2), track);
    }
}

void BM_PaintComponents(benchmark::State& state)
{
    TVantFactory factory;
    factory.RegisterClass<TBenchKind>(QStringLiteral("BenchKind"));
    SetComFactory(&factory);
    TBenchPageWorker worker{QSizeF(PictureSize)};
    worker.Params.VantPlatform = MtDesktop;
    auto* root = new TVantRootGroup(nullptr, &worker);
    worker.Root = root;
    root->SetSize(QSizeF(PictureSize));
    for (int i = 0; i < ComponentCount; ++i) {
        const QRectF r = CellRect(i);
        TVantComponent* com = root->CreateNewCom(QStringLiteral("BenchKind"), r.topLeft(), false);
        com->SetSize(r.size());
        com->Links().Items()[0]->SetTargetPageID(QStringLiteral("page2"));
        com->AddInteractiveCmd(com->InteractiveEntries().Items[0], QStringLiteral("atClick"), com,
                               QStringLiteral("Move"), true);
        com->SetShowVerticalScrollBar(true);
    }
    // Creating may change the selection: the looks are set afterwards.
    for (int i = 0; i < ComponentCount; ++i) {
        TVantComponent* com = root->Items()[i];
        com->SetIsSelected(i % 2 == 0);
        com->SetIsInMultiSelectScope(i % 2 == 1); // the hover frame
    }

    QImage picture(PictureSize, QImage::Format_ARGB32_Premultiplied);
    using TClock = std::chrono::steady_clock;
    double componentSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        picture.fill(Qt::white);
        const auto t0 = TClock::now();
        {
            QPainter p(&picture);
            root->PaintTo(p);
        }
        const auto t1 = TClock::now();
        picture.fill(Qt::white);
        const auto t2 = TClock::now();
        {
            QPainter p(&picture);
            PaintFloor(p);
        }
        const auto t3 = TClock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        componentSeconds += seconds;
        floorSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(seconds);
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floorSeconds / n * 1000;
    state.counters["ratio_to_floor"] = floorSeconds > 0 ? componentSeconds / floorSeconds : 0;
    state.counters["components"] = ComponentCount;
    delete root;
    SetComFactory(nullptr);
}
BENCHMARK(BM_PaintComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
