// Taking photos into a page, each figure beside its floor measured in the same run:
// - BM_PictureDialogTiles: the picture dialog (导入图片) shown with eight 8,000 x 8,000 PNGs
//   chosen, until every tile shows its picture. Figures: the peak of the process's memory
//   above what it held before (VmHWM after the peak was reset, less VmRSS before; target
//   below 300 MB) and the longest time the dialog's event loop did not turn while its tiles
//   filled in (it answers while they fill). Floor: the same dialog with eight small PNGs.
// - BM_ConfirmCameraJpegs: 确定 with five camera JPEGs of 6,000 x 4,000 for a carousel: the
//   pictures added to it as its items, then the page painted. Floor: reading each file's
//   bytes and writing them to a new file; a second floor adds decoding each picture once at
//   the size the carousel draws it. Target: at most 1 s. Thread CPU time.
// - BM_CropCameraJpeg: cropping an image component that shows a camera JPEG of
//   6,000 x 4,000 to all of it but one unit at each edge. Floor: decoding that JPEG once and
//   encoding the picture once as JPEG at the quality of a crop. Targets: at most 1.5 s, and
//   the stored crop at most twice the source's bytes. Thread CPU time.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "BenchMain.h"
#include "BenchPages.h"
#include "assets/crop/CropUtil.h"
#include "components/ComponentServices.h"
#include "components/VantGroup.h"
#include "components/containers/FormMultiImgSelect.h"
#include "components/containers/VantImageCarousel.h"
#include "components/kinds/pictures/VantImage.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/VantUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/platform/AppUtils.h"
#include "project/VantDocument.h"
#include "project/VantPageDocument.h"

namespace {

QString BenchFolder()
{
    static const QString folder = [] {
        const QString path = ValidPathEndian(GetTempPath()) + QStringLiteral("bench-import");
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// A photograph-like picture: soft light and shade, edges and grain.
QImage PhotoLike(int AWidth, int AHeight, int AGrain, quint32 ASeed)
{
    QImage photo(AWidth, AHeight, QImage::Format_RGB32);
    QRandomGenerator random(ASeed);
    for (int y = 0; y < AHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < AWidth; ++x) {
            const int grain = int(random.bounded(AGrain));
            const double light = 128 + 60 * std::sin(x / 300.0) * std::cos(y / 200.0);
            line[x] =
                qRgb(std::clamp(int(light) + grain, 0, 255), std::clamp(int(light * 0.8 + y / 40) + grain, 0, 255),
                     std::clamp(int(200 - light / 2 + ((x / 97 + y / 61) % 2) * 30) + grain, 0, 255));
        }
    }
    return photo;
}

void WriteOrAbort(const QImage& APicture, const QString& APath, const char* AFormat, int AQuality)
{
    QImageWriter writer(APath, AFormat);
    writer.setQuality(AQuality);
    if (!writer.write(APicture)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(APath));
        std::abort();
    }
}

// Five camera JPEGs of 6,000 x 4,000 (about 2.5 MB each, as a camera writes them).
const QStringList& CameraJpegs()
{
    static QStringList files;
    if (!files.isEmpty())
        return files;
    for (int i = 0; i < 5; ++i) {
        files << BenchFolder() + QStringLiteral("/DSC_%1.JPG").arg(i);
        WriteOrAbort(PhotoLike(6000, 4000, 6, quint32(11 + i)), files.last(), "jpeg", 90);
    }
    return files;
}

// Eight copies of an 8,000 x 8,000 PNG, and eight small PNGs for the floor.
QStringList DialogPngs(bool ALarge)
{
    static QStringList large;
    static QStringList small;
    QStringList& files = ALarge ? large : small;
    if (!files.isEmpty())
        return files;
    const int side = ALarge ? 8000 : 120;
    const QString first = BenchFolder() + QStringLiteral("/%1-0.png").arg(side);
    // Written at a fast level of deflate: the making is no part of what is measured.
    WriteOrAbort(PhotoLike(side, side, 4, 3), first, "png", 80);
    files << first;
    for (int i = 1; i < 8; ++i) {
        files << BenchFolder() + QStringLiteral("/%1-%2.png").arg(side).arg(i);
        QFile::remove(files.last());
        if (!QFile::copy(first, files.last()))
            std::abort();
    }
    return files;
}

// A line of /proc/self/status in megabytes.
double StatusMegabytes(const char* AKey)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(AKey))
            return line.mid(int(std::strlen(AKey))).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Resets the process's peak of memory to what it holds now.
void ResetPeakMemory()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct TDialogRun {
    double PeakAboveMB = 0;
    double LongestGapMs = 0;
    double FillSeconds = 0;
};

// Shows the dialog, chooses the files and waits until every tile shows its picture.
TDialogRun RunDialog(const QStringList& AFiles)
{
    TDialogRun run;
    QThreadPool::globalInstance()->waitForDone();
    ResetPeakMemory();
    const double before = StatusMegabytes("VmRSS:");
    {
        TForm_MultiImgSelected dialog;
        dialog.show();
        QCoreApplication::processEvents();
        QElapsedTimer wall;
        wall.start();
        dialog.TakeChosenFiles(AFiles);
        qint64 last = wall.nsecsElapsed();
        qint64 longest = last;
        // The loop turns at every timer tick; a turn that comes late is a time the dialog
        // did not answer.
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = wall.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        tick.start();
        while (dialog.PendingPictures() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        run.FillSeconds = double(wall.nsecsElapsed()) * 1e-9;
        run.LongestGapMs = double(longest) * 1e-6;
    }
    QThreadPool::globalInstance()->waitForDone();
    run.PeakAboveMB = StatusMegabytes("VmHWM:") - before;
    return run;
}

void BM_PictureDialogTiles(benchmark::State& state)
{
    const QStringList large = DialogPngs(true);
    const QStringList small = DialogPngs(false);
    RunDialog(small); // the code paths warm
    TDialogRun figure;
    TDialogRun floor;
    for (auto _ : state) {
        const TDialogRun run = RunDialog(large);
        const TDialogRun base = RunDialog(small);
        figure.PeakAboveMB = std::max(figure.PeakAboveMB, run.PeakAboveMB);
        figure.LongestGapMs = std::max(figure.LongestGapMs, run.LongestGapMs);
        figure.FillSeconds += run.FillSeconds;
        floor.PeakAboveMB = std::max(floor.PeakAboveMB, base.PeakAboveMB);
        floor.LongestGapMs = std::max(floor.LongestGapMs, base.LongestGapMs);
        state.SetIterationTime(run.FillSeconds);
    }
    state.counters["peak_above_mb"] = figure.PeakAboveMB;
    state.counters["floor_peak_above_mb"] = floor.PeakAboveMB;
    state.counters["longest_gap_ms"] = figure.LongestGapMs;
    state.counters["floor_longest_gap_ms"] = floor.LongestGapMs;
    state.counters["gap_ratio_to_floor"] = floor.LongestGapMs > 0 ? figure.LongestGapMs / floor.LongestGapMs : 0;
    state.counters["fill_s"] = figure.FillSeconds / double(state.iterations());
    state.counters["png_mb"] = double(QFileInfo(large.first()).size()) / (1 << 20);
}
BENCHMARK(BM_PictureDialogTiles)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// A desktop page in a shown work area, as the editor has it.
struct TImportPage {
    TImportPage() : Document(Services())
    {
        Document.ProjectParam.Params.Create(MtDesktop, QSizeF(1920, 1080));
        Document.MakeNewIndex();
        SetCurrentProjectModel(&Document);
        Area.resize(1920, 1080);
        Worker = new TVantPageWorker(&Area, QSizeF(1920, 1080), Document.ProjectParam.Params);
        TVantPage* page = Document.AddPage(QString(), Document.MainModule());
        page->GetPageDocument()->Load(QByteArrayLiteral(
            R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" measureW="1900" )"
            R"(measureH="1060" from="FmLocal"><controls/></vantup>)"));
        Worker->LoadPage(page, false, false);
        Worker->SetVisible(true);
        Area.show();
        QCoreApplication::processEvents();
    }
    ~TImportPage()
    {
        delete Worker;
        SetCurrentProjectModel(nullptr);
    }
    static IPageItemManager* Services()
    {
        benchpages::InstallServices();
        return nullptr;
    }
    void Paint(QImage& ACanvas)
    {
        ACanvas.fill(Qt::white);
        QPainter painter(&ACanvas);
        Area.Scene()->render(&painter, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
    }

    TVantDocument Document;
    TVantPageWorkScrollArea Area;
    TVantPageWorker* Worker = nullptr;
};

// Decodes each file at the size a carousel of 800 x 500 draws it.
void DecodeAtDrawnSize(const QStringList& AFiles)
{
    for (const QString& file : AFiles) {
        QImageReader reader(file);
        const QSize stored = reader.size();
        const qreal k = std::max(800.0 / stored.width(), 500.0 / stored.height());
        reader.setScaledSize(QSize(int(std::ceil(stored.width() * k)), int(std::ceil(stored.height() * k))));
        QImage picture;
        if (!reader.read(&picture))
            std::abort();
    }
}

// Reads each file and writes its bytes to a new file of the temp folder.
void CopyBytes(const QStringList& AFiles)
{
    for (const QString& file : AFiles) {
        QFile in(file);
        QFile out(BenchFolder() + QStringLiteral("/floor-copy"));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            std::abort();
        out.write(in.readAll());
    }
}

void BM_ConfirmCameraJpegs(benchmark::State& state)
{
    const QStringList files = CameraJpegs();
    TImportPage page;
    TVantImageCarousel::SetPictureChooser([files](TVantImageCarousel*, int) { return files; });
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const auto confirm = [&] {
        TDecodedPictures::Shared().Clear();
        auto* carousel = qobject_cast<TVantImageCarousel*>(
            page.Worker->RootGroup()->CreateNewCom(QStringLiteral("ImageCarousel"), QPointF(40, 40), false));
        if (!carousel)
            std::abort();
        carousel->SetSize(QSizeF(800, 500));
        const double start = ThreadSeconds();
        carousel->ExecuteAssistActionKind(asMultiImage);
        page.Paint(canvas);
        const double seconds = ThreadSeconds() - start;
        if (carousel->Items().size() != files.size())
            std::abort();
        page.Worker->RootGroup()->SelAll();
        page.Worker->RootGroup()->DeleteSelComs(false);
        return seconds;
    };
    confirm();
    CopyBytes(files);
    double figure = 0;
    double floor = 0;
    double decodes = 0;
    for (auto _ : state) {
        const double seconds = confirm();
        figure += seconds;
        double start = ThreadSeconds();
        CopyBytes(files);
        floor += ThreadSeconds() - start;
        start = ThreadSeconds();
        DecodeAtDrawnSize(files);
        decodes += ThreadSeconds() - start;
        state.SetIterationTime(seconds);
    }
    TVantImageCarousel::SetPictureChooser({});
    ReportBesideFloor(state, figure, floor);
    // A second floor: the copies and each picture decoded once at the size it is drawn at
    // (the carousel paints every item once).
    state.counters["floor_with_decodes_ms"] = (floor + decodes) / double(state.iterations()) * 1000;
    state.counters["ratio_to_floor_with_decodes"] = figure / (floor + decodes);
    state.counters["jpeg_mb"] = double(QFileInfo(files.first()).size()) / (1 << 20);
}
BENCHMARK(BM_ConfirmCameraJpegs)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CropCameraJpeg(benchmark::State& state)
{
    const QString source = CameraJpegs().first();
    // The image shows a copy in the temp folder, where pages read pictures from.
    const QString shown = CopyFileToTemp(source);
    TImportPage page;
    auto* image = qobject_cast<TVantImage*>(
        page.Worker->RootGroup()->CreateNewCom(QStringLiteral("Image"), QPointF(40, 40), false));
    if (!image)
        std::abort();
    image->SetBounds(40, 40, 600, 400);
    const auto crop = [&] {
        TDecodedPictures::Shared().Clear();
        image->SetBounds(40, 40, 600, 400);
        image->SetURL(shown);
        const QRectF rect = ImageAbsoluteRect(page.Worker, image);
        const qreal zoom = page.Worker->GetScaleSize().width();
        const double start = ThreadSeconds();
        CropImageCom(image, page.Worker, rect.adjusted(zoom, zoom, -zoom, -zoom), cmCrop);
        const double seconds = ThreadSeconds() - start;
        if (image->URL() == shown)
            std::abort();
        return seconds;
    };
    const auto decodeAndEncode = [&] {
        const double start = ThreadSeconds();
        QImageReader reader(source);
        QImage picture;
        if (!reader.read(&picture))
            std::abort();
        WriteOrAbort(picture, BenchFolder() + QStringLiteral("/floor.jpg"), "jpeg", 92);
        return ThreadSeconds() - start;
    };
    crop();
    decodeAndEncode();
    double figure = 0;
    double floor = 0;
    for (auto _ : state) {
        const double seconds = crop();
        figure += seconds;
        floor += decodeAndEncode();
        state.SetIterationTime(seconds);
    }
    ReportBesideFloor(state, figure, floor);
    state.counters["stored_to_source_bytes"] =
        double(QFileInfo(image->URL()).size()) / double(QFileInfo(source).size());
    state.counters["stored_is_jpeg"] = QImageReader::imageFormat(image->URL()) == "jpeg" ? 1 : 0;
}
BENCHMARK(BM_CropCameraJpeg)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
