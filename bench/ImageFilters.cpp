// The picture kinds' artistic filters on a 1920 x 1080 picture: monochrome, paper sketch
// (brush 5 and 10) and pencil strokes (brush 2). The floor, measured in the same run, is
// Qt's own grey conversion of the same picture and back (two passes over every pixel).
// Reported: milliseconds per picture, the floor's and their ratio.
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <chrono>
#include <functional>

#include "BenchMain.h"
#include "foundation/drawing/ImageFilters.h"

namespace {

// A photograph-like picture: gradients, shapes and noise-free detail.
QImage BenchPicture()
{
    QImage picture(1920, 1080, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, 1080);
    sky.setColorAt(0, QColor(90, 140, 210));
    sky.setColorAt(1, QColor(230, 200, 150));
    p.fillRect(picture.rect(), sky);
    // Fixed strides wrapped by the remainder scatter the blobs without random numbers, so each
    // filter gets the same picture. For i = 5 the centre is (1985 % 1920, 1055) = (65, 1055), the
    // radius 40 + 65 = 105 and the hue 185.
    for (int i = 0; i < 60; ++i) {
        QRadialGradient blob(QPointF((i * 397) % 1920, (i * 211) % 1080), 40 + (i * 13) % 120);
        blob.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 220));
        blob.setColorAt(1, Qt::transparent);
        p.setBrush(blob);
        p.setPen(QPen(QColor(30, 30, 30), 2));
        // The ellipse is only 0.7 of the gradient's radius high, so the colour is cut off at top
        // and bottom before it has faded out.
        p.drawEllipse(blob.center(), blob.radius(), blob.radius() * 0.7);
    }
    return picture;
}

void RunFilterBenchmark(benchmark::State& AState, const std::function<QImage(const QImage&)>& AFilter)
{
    // Drawn once ahead of the loop, so its cost is in neither figure.
    const QImage picture = BenchPicture();
    using TClock = std::chrono::steady_clock;
    double filterSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : AState) {
        const auto t0 = TClock::now();
        // Filter and floor take turns within one iteration, so a change in machine speed during
        // the run touches both sums.
        QImage filtered = AFilter(picture);
        const auto t1 = TClock::now();
        QImage floor = picture.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
        const auto t2 = TClock::now();
        benchmark::DoNotOptimize(filtered.constBits());
        benchmark::DoNotOptimize(floor.constBits());
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        filterSeconds += seconds;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Only the filter's seconds count as the iteration's time; the floor goes into its own
        // counter.
        AState.SetIterationTime(seconds);
    }
    const double n = double(AState.iterations());
    AState.counters["floor_ms"] = floorSeconds / n * 1000;
    // Both sums cover the same iterations, so the ratio needs no division by n. With 10
    // iterations, 0.5 s of filter and 0.1 s of floor give floor_ms 10 and a ratio of 5. A floor of
    // zero reports 0 instead of dividing by it.
    AState.counters["ratio_to_floor"] = floorSeconds > 0 ? filterSeconds / floorSeconds : 0;
}

void BM_Monochrome(benchmark::State& AState)
{
    RunFilterBenchmark(AState, [](const QImage& APicture) { return MonochromeFilter(APicture); });
}
void BM_PaperSketch5(benchmark::State& AState)
{
    RunFilterBenchmark(AState, [](const QImage& APicture) { return PaperSketchFilter(APicture, 5); });
}
void BM_PaperSketch10(benchmark::State& AState)
{
    RunFilterBenchmark(AState, [](const QImage& APicture) { return PaperSketchFilter(APicture, 10); });
}
void BM_PencilStroke2(benchmark::State& AState)
{
    RunFilterBenchmark(AState, [](const QImage& APicture) { return PencilStrokeFilter(APicture, 2); });
}
// UseManualTime makes the library report what SetIterationTime was given; without it the floor's
// conversions would be counted too.
BENCHMARK(BM_Monochrome)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaperSketch5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaperSketch10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PencilStroke2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
