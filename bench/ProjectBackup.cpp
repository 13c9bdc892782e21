// A backup of a large phone project, the way the backup timer makes one on the window
// thread: the open project written whole into a new archive (TVantDocument::Write with
// every item, no flags cleared). The project: 2,000 pages in modules of a hundred, each
// page ten buttons. Figure: the project with a 90 x 160 thumbnail on every page, as the
// editor makes them for a phone; floor: the same project without thumbnails, written in
// the same run. Target: within 2 x the floor (ratio_to_floor). thumbs_KiB is what the
// thumbnails take in the archive, kept_KiB what the figure's project holds more after its
// backups than before them (decoded thumbnails would show there).
#include "BenchMain.h"

#include "project/DocumentFileAccess.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectXml.h"
#include "project/VantDocument.h"
#include "project/VantPageDocument.h"

#include <QImage>
#include <QPainter>
#include <pugixml.hpp>

namespace {

constexpr int BackupPages = 2000;
constexpr int BackupPagesPerModule = 100;
constexpr int BackupControlsPerPage = 10;

// What the editor makes of a phone page: the device frame around the screen, a status
// bar, a title bar and the page's blocks and captions, drawn at 90 x 160 with smoothing.
QImage PhoneThumb(int APage)
{
    QImage thumb(90, 160, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::white);
    QPainter painter(&thumb);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 87, 157), 9, 9);
    painter.fillRect(QRectF(6, 14, 78, 6), QColor(0xF2, 0xF2, 0xF2));
    painter.fillRect(QRectF(6, 20, 78, 12), QColor(0x33, 0x7A, 0xB7));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(7);
    painter.setFont(font);
    painter.drawText(QRectF(6, 20, 78, 12), Qt::AlignCenter, QStringLiteral("Page %1").arg(APage));
    for (int c = 0; c < BackupControlsPerPage; ++c) {
        const qreal y = 36 + c * 11.3;
        const qreal w = 30 + (APage * 7 + c * 13) % 48;
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.setBrush(QColor::fromHsv((APage * 37 + c * 29) % 360, 60, 240));
        painter.drawRoundedRect(QRectF(8.5, y + 0.5, w, 8.6), 2, 2);
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(QRectF(10, y, w, 9), Qt::AlignVCenter, QStringLiteral("Button %1").arg(c));
    }
    return thumb;
}

// The project's archive; with AWithThumbs every page has its thumbnail.
QByteArray GenerateBackupProject(bool AWithThumbs)
{
    TVantDocument document;
    document.MainModule()->SetTitle(QStringLiteral("Phone"));
    document.ProjectParam.Params.Create(MtMobile, QSizeF(375, 667));
    for (int m = 0; m * BackupPagesPerModule < BackupPages; ++m) {
        TVantModule* module = document.AddModule(QString(), document.MainModule());
        for (int p = 0; p < BackupPagesPerModule; ++p) {
            const int index = m * BackupPagesPerModule + p;
            TVantPage* page = document.AddPage(QStringLiteral("Page %1").arg(index), module);
            pugi::xml_node controls = page->GetPageDocument()->GetControlsData();
            for (int c = 0; c < BackupControlsPerPage; ++c) {
                pugi::xml_node control = controls.append_child("control");
                XmlSetAttr(control, "controlID", QStringLiteral("C%1-%2").arg(index).arg(c));
                XmlSetAttr(control, "controlTypeID", QStringLiteral("Button"));
                XmlSetAttr(control, "x", QString::number(20));
                XmlSetAttr(control, "y", QString::number(80 + c * 48));
                pugi::xml_node props = control.append_child("controlProperties");
                ProjectXml::SetText(props.append_child("text"), QStringLiteral("Button %1").arg(c));
            }
            if (AWithThumbs)
                page->SetThumb(PhoneThumb(index));
        }
    }
    QByteArray bytes;
    document.Write(bytes, true, true);
    return bytes;
}

// The size of the thumbnail entries as stored.
double ThumbsKiB(const QByteArray& AArchive)
{
    TVantDocumentDesktopStrategy reader;
    QByteArray bytes = AArchive;
    reader.BeforeSave(bytes, omRead);
    double total = 0;
    for (const QString& name : reader.GetFileNames(TVantProjectIndex::GetThumbPath()))
        total += double(reader.GetResource(name).size());
    reader.AfterSave();
    return total / 1024.0;
}

void BM_BackupOfAPhoneProject(benchmark::State& state)
{
    QByteArray withThumbs = GenerateBackupProject(true);
    QByteArray without = GenerateBackupProject(false);
    const double thumbsKiB = ThumbsKiB(withThumbs);
    // Both projects are open, as the program holds the project it backs up.
    TVantDocument figureDocument;
    figureDocument.Open(withThumbs, nullptr, omReadWrite);
    TVantDocument floorDocument;
    floorDocument.Open(without, nullptr, omReadWrite);
    const double heapOpened = HeapInUse();
    double figure = 0;
    double floor = 0;
    for (auto _ : state) {
        QByteArray backup;
        const double t0 = ThreadSeconds();
        figureDocument.Write(backup, true, false);
        const double t1 = ThreadSeconds();
        QByteArray plain;
        floorDocument.Write(plain, true, false);
        const double t2 = ThreadSeconds();
        benchmark::DoNotOptimize(backup.constData());
        benchmark::DoNotOptimize(plain.constData());
        figure += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    ReportBesideFloor(state, figure, floor);
    state.counters["kept_KiB"] = (HeapInUse() - heapOpened) / 1024.0;
    state.counters["thumbs_KiB"] = thumbsKiB;
    state.counters["pages"] = BackupPages;
}
BENCHMARK(BM_BackupOfAPhoneProject)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         [] { TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>(); });
}
