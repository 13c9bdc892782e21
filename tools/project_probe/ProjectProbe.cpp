// A small program the crash-safety tests start and kill: it runs a project manager and
// carries out one command per line read from its standard input (open, edit, save, save
// as, back up, restore, write the recent list), and reports every checkpoint the file
// writes pass. Armed with "halt <checkpoint> [n]", it stops for good at the n-th time it
// reaches that checkpoint, so that the test can kill it exactly there.
//
// It also measures writes of a photo project:
//   photos <n> <file>          a new project of n camera photos on its first page, saved
//                              as file -> "<1|0> <bytes of the file>"
//   measure <save|backup|saveas <file>>
//                              the first page changed, then the write, timed beside its
//                              floor (the project file's bytes written to a new file and
//                              synced, in the same run), with the resident memory's
//                              high-water mark over the write; no checkpoints are reported
//                              meanwhile -> "<1|0> <ms> <floor ms> <peak bytes> <file bytes>"
//
// Replies are lines starting with "= "; things that happen on their own are lines
// starting with "! ":
//   ! at <checkpoint> <md5 of the bytes being written, or -> <file>
//   ! halt <checkpoint>          (the program now waits to be killed)
//   ! alert <text>               (a message the user would have seen)
//   ! cycle <n>                  (one round of "cycles" is done)
// The first line is "= ready <process id>".

#include "controls/dialogs/Alert.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "project/ProjectManagerFactory.h"
#include "project/backups/BackupManager.h"
#include "project/manager/ProjectManager.h"
#include "project/recent/HistoryProjectManager.h"
#include "probe_common/PhotoProject.h"
#include "probe_common/ProbeLoop.h"
#include "support/PeakMemory.h"
#include "project/FakeProjectDisplay.h" // the tests' stand-in for the project panel

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <memory>
#include <unistd.h>

namespace {

using probeio::Event;
using probeio::Reply;

QString Md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

class TProbe {
public:
    TProbe()
    {
        SetCheckpointHook([this](const TCheckpoint& point) { Checkpoint(point); });
    }

    // One command; false when it is not one of this probe's.
    bool Run(const QString& command, const QString& arg)
    {

        if (command == QLatin1String("open")) {
            Fresh();
            Reply(Bool(FManager->OpenProject(nullptr, arg, true)));
        } else if (command == QLatin1String("new")) {
            Fresh();
            TVantProjectParams params;
            params.Create(MtDesktop, QSizeF(1200, 800));
            Reply(Bool(FManager->CreateNew(nullptr, params)));
        } else if (command == QLatin1String("edit")) {
            Edit(arg.isEmpty() ? 1 : arg.toInt());
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("save")) {
            const bool saved = FManager->Save();
            Reply(Bool(saved) + QLatin1Char(' ') + Md5(ProjectFileBytes()));
        } else if (command == QLatin1String("saveas")) {
            const bool saved = FManager->SaveAs(arg);
            Reply(Bool(saved) + QLatin1Char(' ') + Md5(ProjectFileBytes()));
        } else if (command == QLatin1String("backup")) {
            TBackupEntry* entry = FManager->BackupManager->ForceBackup(bmNormal);
            Reply(entry ? entry->BackupFilename : QStringLiteral("-"));
        } else if (command == QLatin1String("restore")) {
            TBackupEntry entry(FManager->BackupManager.get(), arg);
            FManager->BackupManager->RestoreProject(&entry);
            Reply(Md5(ProjectFileBytes()));
        } else if (command == QLatin1String("recent")) {
            GetHistoryProjectManager().AddProject(arg);
            Reply(GetHistoryProjectManager().HistoryList().join(QLatin1Char('|')));
        } else if (command == QLatin1String("halt")) {
            const QStringList parts = arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            FHaltAt = parts.value(0);
            FHaltCount = parts.size() > 1 ? parts.at(1).toInt() : 1;
            Reply(QStringLiteral("armed"));
        } else if (command == QLatin1String("photos")) {
            Fresh();
            TVantProjectParams params;
            params.Create(MtDesktop, QSizeF(1400, 900));
            const QString file = arg.section(QLatin1Char(' '), 1);
            const bool made = FManager->CreateNew(nullptr, params) &&
                photoproject::AddPhotos(*FManager, arg.section(QLatin1Char(' '), 0, 0).toInt()) &&
                FManager->SaveAs(file);
            Reply(Bool(made) + QLatin1Char(' ') + QString::number(QFileInfo(file).size()));
        } else if (command == QLatin1String("measure")) {
            Reply(Measure(arg.section(QLatin1Char(' '), 0, 0), arg.section(QLatin1Char(' '), 1)));
        } else if (command == QLatin1String("cycles")) {
            Cycles(arg);
            Reply(QStringLiteral("done"));
        } else {
            return false;
        }
        return true;
    }

private:
    static QString Bool(bool value) { return QString::fromLatin1(value ? "1" : "0"); }

    // The bytes of the open project's file.
    QByteArray ProjectFileBytes() const
    {
        QFile file(FManager->FileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Fresh()
    {
        FManager.reset();
        FManager = std::make_unique<TProjectManager>();
    }

    // New pages with some content, so that writes take a moment.
    void Edit(int pages)
    {
        TVantMainModule* main = FManager->GetMainModule();
        for (int i = 0; i < pages; ++i) {
            TVantPage* page = FManager->AddPage(QStringLiteral("页面"), main);
            if (page)
                page->SetTitle(QStringLiteral("页面 ") + GetRandomString(24));
        }
    }

    // One write of the open project after a change of its first page, beside its floor.
    QString Measure(const QString& AWhat, const QString& AArg)
    {
        qint64 size = 0;
        double floor = -1;
        {
            const QByteArray bytes = ProjectFileBytes();
            size = bytes.size();
            photoproject::MakeRoom(size, FManager->FileName);
            floor = photoproject::WriteFloor(bytes, FManager->FileName);
        }
        photoproject::ChangeFirstPage(*FManager, ++FChanges);
        photoproject::MakeRoom(size, FManager->FileName);
        SetCheckpointHook(nullptr);
        const vantplex::test::TPeakMemory peakMemory; // the high-water mark from here
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        if (AWhat == QLatin1String("save"))
            done = FManager->Save();
        else if (AWhat == QLatin1String("backup"))
            done = FManager->BackupManager->ForceBackup(bmNormal) != nullptr;
        else if (AWhat == QLatin1String("saveas"))
            done = FManager->SaveAs(AArg);
        const double ms = double(timer.nsecsElapsed()) * 1e-6;
        const qint64 peak = vantplex::test::TPeakMemory::StatusBytes("VmHWM:");
        SetCheckpointHook([this](const TCheckpoint& point) { Checkpoint(point); });
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(Bool(done))
            .arg(ms, 0, 'f', 1)
            .arg(floor * 1000, 0, 'f', 1)
            .arg(peak)
            .arg(QFileInfo(FManager->FileName).size());
    }

    // Rounds of work for kills at random moments: "<rounds> <project> <other project>".
    void Cycles(const QString& arg)
    {
        const QStringList parts = arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int rounds = parts.value(0).toInt();
        for (int round = 1; round <= rounds; ++round) {
            Edit(3);
            FManager->Save();
            FManager->BackupManager->ForceBackup(bmNormal);
            GetHistoryProjectManager().AddProject(parts.value(1 + round % 2));
            if (round % 4 == 0) {
                const QList<TBackupEntry*> backups = FManager->BackupManager->BackupList();
                if (!backups.isEmpty()) {
                    TBackupEntry entry(FManager->BackupManager.get(), backups.last()->BackupFilename);
                    FManager->BackupManager->RestoreProject(&entry);
                }
            }
            Event(QStringLiteral("cycle ") + QString::number(round));
        }
    }

    void Checkpoint(const TCheckpoint& point)
    {
        Event(QStringLiteral("at ") + point.Name + QLatin1Char(' ') +
              (point.Content ? Md5(*point.Content) : QStringLiteral("-")) + QLatin1Char(' ') + point.FileName);
        if (point.Name != FHaltAt || --FHaltCount > 0)
            return;
        Event(QStringLiteral("halt ") + point.Name);
        for (;;)
            ::pause(); // until the test kills the process
    }

    std::unique_ptr<TProjectManager> FManager = std::make_unique<TProjectManager>();
    QString FHaltAt;
    int FHaltCount = 0;
    int FChanges = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    TProjectManager::SetDisplayFactory(
        [](TProjectManager* manager, QWidget* parent) -> std::unique_ptr<IProjectDisplay> {
            return std::make_unique<vantplex::test::TFakeProjectDisplay>(manager, parent);
        });
    TProjectAlertWindows& windows = ProjectAlertWindows();
    windows.Message = [](const QString& text) { Event(QStringLiteral("alert ") + text); };
    windows.ShowInfo = [](const QString&) {};
    windows.HideInfo = [] {};
    windows.ConvertDialog = [] { return int(mrYes); };
    windows.YesNo = [](const QString& text) {
        Event(QStringLiteral("alert ") + text);
        return int(mrYes);
    };
    TAlert::SetTestResponder([](const TAlertRequest& request) {
        Event(QStringLiteral("alert ") + request.Text);
        TAlertAnswer answer;
        answer.ModalResult = request.Operation == TAlertOperation::YesNo ? mrYes : mrOk;
        return answer;
    });

    TProbe probe;
    Reply(QStringLiteral("ready ") + QString::number(QCoreApplication::applicationPid()));

    return probeio::RunCommandLoop(
        app, [&probe](const QString& ACommand, const QString& AArg) { return probe.Run(ACommand, AArg); });
}
