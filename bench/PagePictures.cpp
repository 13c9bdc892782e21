// Opening a page of image components that all show one camera photo (a 6,000 x 4,000 JPEG
// in the temp folder): the components made from their elements into a root group, their
// pictures read and the page painted into 1920 x 1080, the store of decoded pictures empty
// at the start as after a project opens. Timed in thread CPU time.
// - BM_OpenPicturesPage/20: 20 components of 150 x 150; floor: the same page with one
//   such component. The picture is decoded once for all of them, at the size they draw
//   it at. Target: within 1.5 x the floor.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include "BenchMain.h"
#include "BenchPageWorker.h"
#include "BenchPages.h"
#include "components/PageWorkerServices.h"
#include "components/VantRootGroup.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/platform/AppUtils.h"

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

QByteArray PicturesPage(int ACount)
{
    QByteArray controls;
    for (int n = 0; n < ACount; ++n)
        controls += QStringLiteral(R"(<control controlID="IMG%1" controlTypeID="Image" isShow="True" x="%2" y="%3" )"
                                   R"(w="150" h="150" zOrder="%1"><controlProperties><URL>%4</URL>)"
                                   R"(</controlProperties></control>)")
                        .arg(n)
                        .arg(10 + 160 * (n % 10))
                        .arg(10 + 160 * (n / 10))
                        .arg(PhotoPath())
                        .toUtf8();
    return "<controls>" + controls + "</controls>";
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

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
