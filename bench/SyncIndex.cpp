// The entry index cloud sync sends before every sync, for a project of 1,000 pages (each
// page a few kilobytes of XML, with its thumbnail), beside its floor measured in the same
// run: unpacking the same entries. Target: ratio_to_floor at most 2.
#include "BenchMain.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectIndex.h"
#include "services/cloud/SyncManager.h"

namespace {

// Builds the archive in memory through the same strategy class that the floor later reads with.
// Entries go in between BeforeSave and AfterSave, and the array is returned only after AfterSave
// has ended the writing.
QByteArray ProjectArchive(int APages)
{
    QByteArray bytes;
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    QByteArray index = "<project name=\"bench\" ID=\"B0000000-0000-4000-8000-000000000001\"><modules>";
    for (int i = 0; i < APages; ++i) {
        const QByteArray id = "P" + QByteArray::number(100000 + i);
        index += "<page ID=\"" + id + "\" name=\"page " + QByteArray::number(i) + "\"/>";
        // Thirty controls a page, with numbers that depend on both page and control so that the
        // pages differ: control 3 of page 2 gets x = 17, y = 39 and the text "label 6".
        QByteArray page = "<page><controls>";
        for (int c = 0; c < 30; ++c)
            page += "<control controlID=\"C" + QByteArray::number(c) + "\" x=\"" + QByteArray::number(i * 7 + c) +
                "\" y=\"" + QByteArray::number(c * 13) + "\" w=\"120\" h=\"40\"><text>label " +
                QByteArray::number(i * c) + "</text></control>";
        page += "</controls></page>";
        zip.AddResource(QStringLiteral("RUV/") + QString::fromLatin1(id) + QStringLiteral(".vbx"), page);
        // The thumbnail is 2048 equal bytes, not a real picture. The byte is the page number cut
        // to a char, so page 256 has the same content as page 0.
        zip.AddResource(TVantProjectIndex::GetThumbPath() + "/" + QString::fromLatin1(id) + ".png",
                        QByteArray(2048, char(i)));
    }
    index += "</modules></project>";
    zip.AddResource(TVantProjectIndex::GetMainIndexPath(), index);
    zip.AfterSave();
    return bytes;
}

void BM_BuildFileIndex(benchmark::State& AState)
{
    const QByteArray archive = ProjectArchive(int(AState.range(0)));
    const QString thumbs = TVantProjectIndex::GetThumbPath();
    double figure = 0;
    double floor = 0;
    for (auto _ : AState) {
        double start = ThreadSeconds();
        benchmark::DoNotOptimize(TSyncManager::BuildFileIndex(archive));
        figure += ThreadSeconds() - start;

        start = ThreadSeconds();
        // BeforeSave takes an array it may write to, while the archive is const and serves every
        // iteration, hence a copy.
        QByteArray bytes = archive;
        TVantDocumentDesktopStrategy zip;
        zip.BeforeSave(bytes, omRead);
        const QStringList names = zip.GetFileNames();
        qint64 total = 0;
        // The position in the name list is also the index given to GetResourceAt. Thumbnails are
        // passed over, so the floor does not unpack them.
        for (int i = 0; i < names.size(); ++i)
            if (!names[i].contains(thumbs))
                total += zip.GetResourceAt(i).size();
        zip.AfterSave();
        // Uses the sum, so that the compiler cannot drop it as unused.
        benchmark::DoNotOptimize(total);
        floor += ThreadSeconds() - start;
    }
    ReportBesideFloor(AState, figure, floor);
}
BENCHMARK(BM_BuildFileIndex)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
