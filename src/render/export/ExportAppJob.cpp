/*
 * Runs the chosen packers one after another on a single worker thread and brings their progress
 * and end back to the thread that owns the job. Start launches Run, which records the outcome, the
 * error text and the packages, then posts Finish as its last act. Finish joins the thread and
 * calls OnFinished. The result fields carry no lock because they are read only after that post,
 * and cancelling is just an atomic flag in the monitor.
 */
#include "render/export/ExportAppJob.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <utility>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

TExportAppJob::TExportAppJob(const QString& ADatFolder, const TDemoPackSource& ASource,
                             const TExportAppOptions& AOptions, QObject* AParent)
    : QObject(AParent), FResource(std::make_unique<TVantExportAppResource>(ADatFolder)), FSource(ASource),
      FOptions(AOptions)
{
    // Called on the worker: told on this object's thread, once per whole percent of a step.
    FMonitor.OnProgress = [this](const QString& AStep, double AFraction) {
        // Rounds down, so 0.425 becomes 42 and 100 appears only at a full 1.0; a step without a
        // figure becomes -1.
        const int percent = AFraction < 0 ? -1 : int(std::floor(std::clamp(AFraction, 0.0, 1.0) * 100.0));
        if (AStep == FLastStep && percent == FLastPercent)
            return;
        FLastStep = AStep;
        FLastPercent = percent;
        QMetaObject::invokeMethod(
            this,
            [this, AStep, percent] {
                if (OnProgress && FRunning)
                    OnProgress(AStep, percent < 0 ? -1.0 : percent / 100.0);
            },
            Qt::QueuedConnection);
    };
}

TExportAppJob::~TExportAppJob()
{
    // The flag must be set before the join, or the destructor would wait for the whole packing.
    FMonitor.Cancelled = true;
    if (FThread.joinable())
        FThread.join();
}

void TExportAppJob::Start()
{
    if (FRunning || FThread.joinable())
        return;
    FRunning = true;
    FThread = std::thread([this] { Run(); });
}

void TExportAppJob::Cancel()
{
    FMonitor.Cancelled = true;
}

void TExportAppJob::Run()
{
    // Packing is background work: the window's thread goes first when both want the CPU.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
    pthread_setname_np(pthread_self(), WorkerThreadName);
    // Nothing thrown here may leave the thread: every end is told to the starting thread.
    try {
        // The order here must match the endings below, since one index serves both.
        const std::pair<bool, IExportAppResource*> packers[] = {
            {FOptions.IsExportWin, FResource->Windows()},
            {FOptions.IsExportMac, FResource->Mac()},
            {FOptions.IsExportLinux, FResource->Linux()},
        };
        const QString endings[] = {DemoWindowsEnding, DemoMacEnding, DemoLinuxEnding};
        for (size_t i = 0; i < std::size(packers); ++i) {
            if (!packers[i].first)
                continue;
            // Set before packing, so that after an exception it still names the package that
            // failed.
            FPackage = DemoPackageFile(FSource, endings[i]);
            FPackages << packers[i].second->PackProject(FSource, &FMonitor);
        }
        FOutcome = FMonitor.IsCancelled() ? OcCancelled : OcSucceeded;
    } catch (const EExportAppCancelled&) {
        // The derived exceptions are caught before TVantException, which would otherwise take them
        // as OcRefused.
        FOutcome = OcCancelled;
    } catch (const EExportAppError& error) {
        FOutcome = OcFailed;
        FErrorText = error.Message();
    } catch (const TVantException& error) {
        FOutcome = OcRefused;
        FErrorText = error.Message();
    } catch (const std::exception& error) {
        FOutcome = OcUnexpected;
        FErrorText = QString::fromUtf8(error.what());
    } catch (...) {
        FOutcome = OcUnexpected;
    }
    QMetaObject::invokeMethod(
        this, [this] { Finish(); }, Qt::QueuedConnection);
}

void TExportAppJob::Finish()
{
    if (FThread.joinable())
        FThread.join();
    FRunning = false;
    if (OnFinished)
        OnFinished();
}
