// Making a 500-asset component library current: reading every asset file and decoding
// every thumbnail, then sorting. The floor, measured in the same run, is parsing the same
// files with pugixml and decoding the same thumbnails with Qt. Reported: milliseconds per
// reading, the floor's and their ratio (target: at most 2).
#include <QDir>
#include <QFile>
#include <QImage>
#include <pugixml.hpp>

#include "BenchMain.h"
#include "assets/VantComAssets.h"
#include "foundation/platform/AppUtils.h"

namespace {

constexpr int KAssets = 500;

// A library of KAssets assets, each a small component sheet with a 200 x 150 thumbnail.
void MakeLibrary()
{
    TVantComAssetLibGroup group;
    group.SetPlatforms({MtMobile, MtPad, MtDesktop, MtWeb, MtBlank});
    TVantAssetLib* lib = group.CreateNewLib(QStringLiteral("Bench"));
    QString body;
    for (int i = 0; i < 20; ++i)
        body += QStringLiteral("<control id=\"%1\" x=\"%2\" y=\"4\" w=\"80\" h=\"30\"><text>Button %1</text></control>")
                    .arg(i)
                    .arg(i * 10);
    for (int i = 0; i < KAssets; ++i) {
        TVantAssetEntry entry;
        entry.Source = QStringLiteral("<ComponentLib>") + body + QStringLiteral("</ComponentLib>");
        entry.Thumb = QImage(200, 150, QImage::Format_ARGB32);
        entry.Thumb.fill(QColor::fromHsv((i * 7) % 360, 120, 220));
        lib->AddAsset(entry);
    }
}

void BM_MakeLibraryCurrent(benchmark::State& AState)
{
    TVantComAssetLibGroup group;
    group.SetPlatforms({MtMobile, MtPad, MtDesktop, MtWeb, MtBlank});
    TVantAssetLib* lib = group.Find(QStringLiteral("Bench"));
    const QDir folder(lib->GetLibPath());
    const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    double figure = 0, floor = 0;
    for (auto _ : AState) {
        const double t0 = ThreadSeconds();
        lib->Clear();
        group.SetCurrentLib(lib);
        const double t1 = ThreadSeconds();
        int decoded = 0;
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            pugi::xml_document doc;
            doc.load_buffer(bytes.constData(), size_t(bytes.size()));
            const QImage thumb(folder.filePath(QStringLiteral("thumbs/") + name.chopped(4) + QStringLiteral(".png")));
            decoded += thumb.isNull() ? 0 : 1;
        }
        const double t2 = ThreadSeconds();
        benchmark::DoNotOptimize(decoded);
        if (lib->Count() != KAssets)
            AState.SkipWithError("not every asset was read");
        figure += t1 - t0;
        floor += t2 - t1;
        AState.SetIterationTime(t1 - t0);
    }
    ReportBesideFloor(AState, figure, floor);
}
BENCHMARK(BM_MakeLibraryCurrent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QGuiApplication>(argc, argv, MakeLibrary);
}
