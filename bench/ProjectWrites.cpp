// Writes of a photo-heavy project through the project manager, as the user makes them: a
// project of 12 camera photos (6,000 x 4,000 JPEGs of about 6 MB each, made here) shown on
// its one page, opened from its file in a manager; before each write one component of the
// page moves.
// - BM_SaveOfOneChangedPage: Save (Ctrl+S).
// - BM_Backup: a backup of the project with that unsaved change (ForceBackup, the same
//   write the backup timer makes).
// - BM_SaveAs: Save as under a new name in the same folder.
// Floor of each: the project file's bytes written to a new file beside it and synced, in
// the same iteration; the floor and the write each start with room made for the bytes in
// the page cache (MakeRoom), so that neither takes the pages of a file the other removed. Wall time (the writes wait
// for the disk). Target: each within 2 x its floor (ratio_to_floor), and the resident memory's high-water mark over the
// write (peak_MB) within twice the file plus 150 MB (limit_MB; peak_to_limit at most 1).
#include "BenchMain.h"

#include "controls/dialogs/Alert.h"
#include "probe_common/PhotoProject.h"
#include "support/PeakMemory.h"
#include "project/ProjectManagerFactory.h"
#include "project/backups/BackupManager.h"
#include "project/manager/ProjectManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int Photos = 12;

struct TPhotoProject {
    QTemporaryDir Folder;
    std::unique_ptr<TProjectManager> Manager;
    int Changes = 0;
    int SavedAs = 0;
};

// The project, made and saved once, then opened from its file as the user opens it, open
// for every benchmark.
TPhotoProject& PhotoProject()
{
    static TPhotoProject project;
    if (project.Manager)
        return project;
    const QString file = project.Folder.filePath(QStringLiteral("photos.vx"));
    {
        TProjectManager maker;
        TVantProjectParams params;
        params.Create(MtDesktop, QSizeF(1400, 900));
        if (!maker.CreateNew(nullptr, params) || !photoproject::AddPhotos(maker, Photos) || !maker.SaveAs(file)) {
            std::fprintf(stderr, "The photo project could not be made.\n");
            std::abort();
        }
    }
    malloc_trim(0); // what making the photos took goes back
    project.Manager = std::make_unique<TProjectManager>();
    if (!project.Manager->OpenProject(nullptr, file, false)) {
        std::fprintf(stderr, "The photo project could not be opened.\n");
        std::abort();
    }
    return project;
}

enum class TWrite { Save, Backup, SaveAs };

QByteArray FileBytes(const QString& AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void MeasureWrite(benchmark::State& AState, TWrite AWrite)
{
    TPhotoProject& project = PhotoProject();
    TProjectManager& manager = *project.Manager;
    double figure = 0;
    double floor = 0;
    qint64 peak = 0;
    for (auto _ : AState) {
        qint64 size = 0;
        double floorSeconds = -1;
        {
            const QByteArray bytes = FileBytes(manager.FileName);
            size = bytes.size();
            photoproject::MakeRoom(size, manager.FileName);
            floorSeconds = photoproject::WriteFloor(bytes, manager.FileName);
        }
        photoproject::ChangeFirstPage(manager, ++project.Changes);
        photoproject::MakeRoom(size, manager.FileName);
        const vantplex::test::TPeakMemory peakMemory; // the high-water mark from here
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        switch (AWrite) {
        case TWrite::Save:
            done = manager.Save();
            break;
        case TWrite::Backup:
            done = manager.BackupManager->ForceBackup(bmNormal) != nullptr;
            break;
        case TWrite::SaveAs:
            done = manager.SaveAs(project.Folder.filePath(QStringLiteral("photos-%1.vx").arg(++project.SavedAs % 2)));
            break;
        }
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        peak = qMax(peak, vantplex::test::TPeakMemory::StatusBytes("VmHWM:"));
        if (!done || floorSeconds < 0) {
            AState.SkipWithError("the write failed");
            break;
        }
        figure += seconds;
        floor += floorSeconds;
        AState.SetIterationTime(seconds);
    }
    ReportBesideFloor(AState, figure, floor);
    const double file = double(QFileInfo(manager.FileName).size());
    const double limit = 2 * file + 150.0 * (1 << 20);
    AState.counters["file_MB"] = file / (1 << 20);
    AState.counters["peak_MB"] = double(peak) / (1 << 20);
    AState.counters["limit_MB"] = limit / (1 << 20);
    AState.counters["peak_to_limit"] = double(peak) / limit;
}

void BM_SaveOfOneChangedPage(benchmark::State& state)
{
    MeasureWrite(state, TWrite::Save);
}
BENCHMARK(BM_SaveOfOneChangedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Backup(benchmark::State& state)
{
    MeasureWrite(state, TWrite::Backup);
}
BENCHMARK(BM_Backup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveAs(benchmark::State& state)
{
    MeasureWrite(state, TWrite::SaveAs);
}
BENCHMARK(BM_SaveAs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv, [] {
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        // A failed write is told here instead of in a box nobody answers.
        TAlert::SetTestResponder([](const TAlertRequest& ARequest) {
            std::fprintf(stderr, "%s\n", ARequest.Text.toUtf8().constData());
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
    });
}
