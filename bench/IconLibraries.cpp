// Reading the icon libraries of one look: deciphering and opening each library, parsing
// its index, decoding every picture and building the tags and the map by id. The floor,
// measured in the same run, is decoding the same PNG bytes from memory with Qt. Reported:
// milliseconds per reading, the floor's and their ratio (target: at most 1.5).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "assets/icons/VantIconAssets.h"
#include "foundation/platform/AppUtils.h"

namespace {

constexpr int KIcons = 450;
QList<QByteArray>& Pictures()
{
    static QList<QByteArray> pictures;
    return pictures;
}

// Two libraries of the look "sketch" with KIcons icons in all: 128 x 128 one-colour
// pictures with a little drawing each, as the shipped sets hold.
void MakeLibraries()
{
    static QTemporaryDir root;
    SetIconLibPath(root.path());
    const QString folder = root.filePath(QStringLiteral("icons/sketch"));
    QDir().mkpath(folder);
    for (int set = 0; set < 2; ++set) {
        TIconLibDocument index;
        index.FLibParams.HasOwnerType = index.FLibParams.HasSortType = true;
        index.FLibParams.OwnerType = CtSystem;
        index.FLibParams.SortType = set == 0 ? StMostTop : StTop;
        QList<std::pair<QString, QByteArray>> entries;
        for (int i = set; i < KIcons; i += 2) {
            QImage picture(128, 128, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 8));
            painter.drawEllipse(QRect(16 + i % 20, 16, 96 - i % 20, 96));
            painter.drawLine(20, 20 + i % 80, 108, 108 - i % 60);
            painter.end();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            TIconLibItem item;
            item.ID = QStringLiteral("Icon%1.png").arg(i);
            item.Priority = i % 12;
            item.GroupZn = QStringLiteral("标签%1").arg(i % 12);
            item.GroupEn = QStringLiteral("Tag %1").arg(i % 12);
            item.SearchZn = QStringLiteral("图标,示例");
            item.SearchEn = QStringLiteral("icon,sample,picture");
            item.SearchSpell = QStringLiteral("tu biao,shi li");
            index.FLibItemList.append(item);
            entries.append({item.ID, bytes});
            Pictures().append(bytes);
        }
        QFile file(QDir(folder).filePath(QStringLiteral("Set%1.vki").arg(set)));
        file.open(QIODevice::WriteOnly);
        file.write(PackIconLibrary(index, entries, IconLibraryKey()));
    }
}

void BM_ReadIconLibrariesOfOneLook(benchmark::State& AState)
{
    double figure = 0, floor = 0;
    for (auto _ : AState) {
        const double t0 = ThreadSeconds();
        int icons = 0;
        {
            TVantIconAssetLibGroup group(McSketch);
            icons = int(group.AllAssets().size());
        }
        const double t1 = ThreadSeconds();
        int decoded = 0;
        for (const QByteArray& bytes : Pictures())
            decoded += QImage::fromData(bytes, "PNG").isNull() ? 0 : 1;
        const double t2 = ThreadSeconds();
        benchmark::DoNotOptimize(decoded);
        if (icons != KIcons)
            AState.SkipWithError("not every icon was read");
        figure += t1 - t0;
        floor += t2 - t1;
        AState.SetIterationTime(t1 - t0);
    }
    ReportBesideFloor(AState, figure, floor);
}
BENCHMARK(BM_ReadIconLibrariesOfOneLook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QGuiApplication>(argc, argv, MakeLibraries);
}
