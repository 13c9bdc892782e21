// Frames of a page transition in the preview, beside a floor measured in the same run
// (thread CPU time). Two 1920 x 1080 snapshots play a push to the left in a view of their
// size; one frame moves both pictures and paints the view into a bitmap.
// - BM_PushFrame: one frame of the transition at a step through it. Floor: painting the
//   same two images with two plain QPainter::drawImage calls into a bitmap of the same
//   size. Target: at most 2 x, so that transitions hold 60 frames a second with room.
#include "BenchMain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "render/preview/PageView.h"

namespace {

QImage Snapshot(QRgb AColor)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(AColor);
    QPainter painter(&image);
    for (int y = 0; y < 1080; y += 40)
        painter.fillRect(0, y, 1920, 20, QColor(0xFF808080u));
    return image;
}

struct TTransitionBench {
    TTransitionBench()
        : Leaving(Snapshot(0xFFFFFFFFu)), Arriving(Snapshot(0xFF2F80EDu)),
          Target(1920, 1080, QImage::Format_ARGB32_Premultiplied)
    {
        View.resize(1920, 1080);
        View.SetCurrentPageBmp(Leaving);
        View.SetNextPageBmp(Arriving);
        View.CurrentImg()->show();
        View.NextImg()->show();
        View.NextImg()->raise();
    }
    // The transition's frame at a step of 0 to 1.
    void Frame(double AStep)
    {
        const int shift = int(1920 * AStep);
        View.CurrentImg()->move(-shift, 0);
        View.NextImg()->move(1920 - shift, 0);
        View.render(&Target);
    }
    void Floor(double AStep)
    {
        const int shift = int(1920 * AStep);
        QPainter painter(&Target);
        painter.drawImage(-shift, 0, Leaving);
        painter.drawImage(1920 - shift, 0, Arriving);
    }

    QImage Leaving;
    QImage Arriving;
    QImage Target;
    TPageView View;
};

void BM_PushFrame(benchmark::State& state)
{
    TTransitionBench bench;
    bench.Frame(0.5);
    double figure = 0;
    double floor = 0;
    int step = 0;
    for (auto _ : state) {
        const double at = double(step++ % 10) / 10;
        double start = ThreadSeconds();
        bench.Frame(at);
        figure += ThreadSeconds() - start;
        start = ThreadSeconds();
        bench.Floor(at);
        floor += ThreadSeconds() - start;
    }
    ReportBesideFloor(state, figure, floor);
}
BENCHMARK(BM_PushFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
