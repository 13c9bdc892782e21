#pragma once
// The demo-application export as a job: the packers the dialog chose (Windows, then Mac,
// then Linux; a failure stops the ones after it) run one after another on a worker thread,
// so that the window keeps answering while a package of a hundred megabytes is written.
// Their progress and their end reach the thread that started the job through its event
// loop; Cancel stops the packing at its next check (an archive being written is dropped,
// an earlier package of the same name stays as it was).

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>

#include "render/export/ExportApp.h"

class TExportAppJob : public QObject {
    Q_OBJECT
public:
    // The project must have been prepared on this thread (PrepareDemoPackSource).
    TExportAppJob(const QString& ADatFolder, const TDemoPackSource& ASource, const TExportAppOptions& AOptions,
                  QObject* AParent = nullptr);
    // Stops a running packing and waits for its thread.
    ~TExportAppJob() override;

    // The packers, to be set up before Start (the Linux program, the cache folder).
    TVantExportAppResource& Resource() { return *FResource; }

    // Starts the worker; once only.
    void Start();
    void Cancel();
    bool IsRunning() const { return FRunning; }

    // The name of the packing thread as the system lists it.
    static constexpr const char* WorkerThreadName = "DemoPacker";

    // On the starting thread: the step's text and its share done (0 to 1; below 0 for a
    // step without a figure), at most once for each whole percent of a step.
    std::function<void(const QString& AStep, double AFraction)> OnProgress;
    // On the starting thread, once, after the worker has ended.
    std::function<void()> OnFinished;

    // The end, read once OnFinished has been called.
    enum TOutcome { OcSucceeded, OcCancelled, OcFailed, OcRefused, OcUnexpected };
    TOutcome Outcome() const { return FOutcome; }
    // OcFailed: the file and the reason; OcRefused: a message of the program's own
    // ("图标资源目录缺失"); OcUnexpected: the error's own text (possibly empty), for the
    // report, not the user.
    const QString& ErrorText() const { return FErrorText; }
    // The package being packed when the packing ended (OcFailed, OcUnexpected).
    const QString& Package() const { return FPackage; }
    // The packages written, in order.
    const QStringList& Packages() const { return FPackages; }

private:
    void Run();
    void Finish();

    std::unique_ptr<TVantExportAppResource> FResource;
    TDemoPackSource FSource;
    TExportAppOptions FOptions;
    TExportAppMonitor FMonitor;
    std::thread FThread;
    bool FRunning = false;
    // Written by the worker before it posts its end.
    TOutcome FOutcome = OcSucceeded;
    QString FErrorText;
    QString FPackage;
    QStringList FPackages;
    // The last step and percent told (worker side).
    QString FLastStep;
    int FLastPercent = -1;
};
