// Opening a page of image components that all show one camera photo (a 6,000 x 4,000 JPEG
// in the temp folder): the components made from their elements into a root group, their
// pictures read and the page painted into 1920 x 1080, the store of decoded pictures empty
// at the start as after a project opens. Timed in thread CPU time.
// - BM_OpenPicturesPage/20: 20 components of 150 x 150; floor: the same page with one
//   such component. The picture is decoded once for all of them, at the size they draw
//   it at. Target: within 1.5 x the floor.
// - BM_TiledLargePicturesPeak: the peak of resident memory while a page of 8 components of
//   100 x 100, each tiling its own 8,000 x 8,000 PNG (each needs its whole picture, within
//   the picture budget: 64 MB), opens and paints, with the store of decoded pictures at its
//   budget (256 MB); floor: the same page tiling 8 small PNGs (400 x 400). The store makes
//   room before each decode, so that what it holds stays within its budget with the new
//   picture counted. Target: less than 300 MB above the floor.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <malloc.h>

#include "BenchMain.h"
#include "BenchPageWorker.h"
#include "BenchPages.h"
#include "components/PageWorkerServices.h"
#include "components/VantRootGroup.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/platform/AppUtils.h"
#include "../tests/support/PeakMemory.h"

namespace {

constexpr QSize PageSize(1920, 1080);

// A camera-sized photo in the temp folder: soft gradients with grain, as a JPEG of about
// the size a camera writes.
const QString& PhotoPath()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x / 24 + grain) & 0xFF, (y / 16 + grain) & 0xFF, ((x + y) / 40 + grain) & 0xFF);
        }
    }
    path = ValidPathEndian(GetTempPath()) + QStringLiteral("bench-photo.jpg");
    ForceFileDirectory(path);
    if (!photo.save(path, "JPEG", 90))
        std::abort();
    return path;
}

// A page of image components of ASide x ASide showing the pictures, ten to a row; AFit is
// their fit mode's element, empty for the default.
QByteArray ImagesPage(const QStringList& APaths, int ASide, const QString& AFit = QString())
{
    QByteArray controls;
    for (int n = 0; n < APaths.size(); ++n)
        controls += QStringLiteral(R"(<control controlID="IMG%1" controlTypeID="Image" isShow="True" x="%2" y="%3" )"
                                   R"(w="%4" h="%4" zOrder="%1"><controlProperties><URL>%5</URL>%6)"
                                   R"(</controlProperties></control>)")
                        .arg(n)
                        .arg(10 + (ASide + 10) * (n % 10))
                        .arg(10 + (ASide + 10) * (n / 10))
                        .arg(ASide)
                        .arg(APaths[n], AFit)
                        .toUtf8();
    return "<controls>" + controls + "</controls>";
}

QByteArray PicturesPage(int ACount)
{
    return ImagesPage(QStringList(ACount, PhotoPath()), 150);
}

// Opens the page and paints it; the thread CPU seconds it took.
double OpenAndPaint(const QByteArray& APage, QImage& ACanvas)
{
    TDecodedPictures::Shared().Clear();
    pugi::xml_document doc;
    doc.load_buffer(APage.constData(), size_t(APage.size()));
    const double start = ThreadSeconds();
    TBenchPageWorker worker{QSizeF(PageSize)};
    worker.Params.VantPlatform = MtDesktop;
    auto* root = new TVantRootGroup(nullptr, &worker);
    worker.Root = root;
    root->SetSize(QSizeF(PageSize));
    root->CreateComItemsByXMLNode(doc.child("controls"), nullptr, {0, 0}, zmForceEqual, false);
    ACanvas.fill(Qt::white);
    {
        QPainter painter(&ACanvas);
        root->PaintTo(painter);
    }
    delete root;
    return ThreadSeconds() - start;
}

void BM_OpenPicturesPage(benchmark::State& state)
{
    benchpages::InstallServices();
    const QByteArray page = PicturesPage(int(state.range(0)));
    const QByteArray floorPage = PicturesPage(1);
    QImage canvas(PageSize, QImage::Format_ARGB32_Premultiplied);
    // Both once before timing: the file in the system's cache, the code paths warm.
    OpenAndPaint(page, canvas);
    OpenAndPaint(floorPage, canvas);
    double figure = 0;
    double floor = 0;
    for (auto _ : state) {
        const double seconds = OpenAndPaint(page, canvas);
        figure += seconds;
        floor += OpenAndPaint(floorPage, canvas);
        state.SetIterationTime(seconds);
    }
    ReportBesideFloor(state, figure, floor);
    const qint64 before = TDecodedPictures::Shared().DecodeCount();
    OpenAndPaint(page, canvas);
    state.counters["decodes_per_open"] = double(TDecodedPictures::Shared().DecodeCount() - before);
}
BENCHMARK(BM_OpenPicturesPage)->Arg(20)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A PNG of ASide x ASide in the temp folder, of its own colour with a grid over it (so that
// each is its own picture), written at a fast compression level.
QString GridPicture(const QString& AName, int ASide, int ASeed)
{
    const QString path = ValidPathEndian(GetTempPath()) + AName;
    if (QFile::exists(path))
        return path;
    ForceFileDirectory(path);
    QImage picture(ASide, ASide, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((ASeed * 45) % 360, 160, 220));
    {
        QPainter painter(&picture);
        painter.setPen(QColor(40, 40, 40));
        for (int at = 0; at < ASide; at += 50) {
            painter.drawLine(at, 0, at, ASide);
            painter.drawLine(0, at, ASide, at);
        }
    }
    // Quality 80: deflate's fastest level.
    if (!picture.save(path, "PNG", 80))
        std::abort();
    return path;
}

QByteArray TiledPage(const QStringList& APaths)
{
    return ImagesPage(APaths, 100, QStringLiteral("<fitMode>%1</fitMode>").arg(int(fmTile)));
}

// How far resident memory rose above where it stood while the page opened and painted.
double PeakOfOpening(const QByteArray& APage, QImage& ACanvas)
{
    TDecodedPictures::Shared().Clear();
    malloc_trim(0);
    const vantplex::test::TPeakMemory memory;
    OpenAndPaint(APage, ACanvas);
    return memory.IsReset() ? double(memory.GrowthBytes()) : 0;
}

void BM_TiledLargePicturesPeak(benchmark::State& state)
{
    benchpages::InstallServices();
    QStringList large;
    QStringList small;
    for (int n = 0; n < 8; ++n) {
        large << GridPicture(QStringLiteral("bench-tile-large-%1.png").arg(n), 8000, n);
        small << GridPicture(QStringLiteral("bench-tile-small-%1.png").arg(n), 400, n);
    }
    const QByteArray page = TiledPage(large);
    const QByteArray floorPage = TiledPage(small);
    QImage canvas(PageSize, QImage::Format_ARGB32_Premultiplied);
    // Both once before measuring: the files in the system's cache, the code paths warm.
    OpenAndPaint(floorPage, canvas);
    double figure = 0;
    double floor = 0;
    for (auto _ : state) {
        floor = std::max(floor, PeakOfOpening(floorPage, canvas));
        figure = std::max(figure, PeakOfOpening(page, canvas));
    }
    TDecodedPictures::Shared().Clear();
    state.counters["peak_mb"] = figure / (1 << 20);
    state.counters["floor_peak_mb"] = floor / (1 << 20);
    state.counters["above_floor_mb"] = (figure - floor) / (1 << 20);
    state.counters["budget_mb"] = double(TDecodedPictures::Shared().BudgetBytes() >> 20);
}
BENCHMARK(BM_TiledLargePicturesPeak)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
