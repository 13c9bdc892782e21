#include "project/backups/BackupUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QThread>

#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/ProjectManagerFactory.h"
#include "project/backups/BackupEntry.h"
#include "project/backups/BackupManager.h"
#include "project/dialogs/FormBackupDialogs.h"
#include "project/manager/ProjectManager.h"

std::function<void(qint64)> TBackupUtils::OnSizeChecked;

namespace {

// Shown on the UI thread once the worker has measured the folder.
void SizeMeasured(qint64 ASize, qint64 ALimit)
{
    if (TBackupUtils::OnSizeChecked)
        TBackupUtils::OnSizeChecked(ASize);
    if (ASize < ALimit)
        return;
    TFrmCheckAlert alert;
    if (alert.exec() == mrYes)
        TBackupUtils::ShowCleanBackup(nullptr);
}

} // namespace

void TBackupUtils::CheckBackupDiskSizeAndClean()
{
    if (!GetAppOption().GetIsCleanProjectMoreThanSettingSize() || !QDir(GetBackupPath()).exists()) {
        if (OnSizeChecked)
            OnSizeChecked(-1);
        return;
    }
    const qint64 limit = qint64(GetAppOption().GetCleanHistoryProjectDirectorySize()) * 1048576;
    QCoreApplication* app = QCoreApplication::instance();
    // The worker touches only the folder; the prompt waits for the UI thread's next turn
    // (a queued call: the worker never blocks on the UI thread).
    QThread* worker = QThread::create([app, limit] {
        const qint64 size = TBackupManager::GetBackupDiskSize();
        QMetaObject::invokeMethod(
            app, [size, limit] { SizeMeasured(size, limit); }, Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // A program that quits while a large folder is still being measured waits for the
    // worker: its queued call must not reach an application already taken down.
    QObject::connect(app, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    worker->start();
}

void TBackupUtils::ShowProjectHistory(TProjectManager* AManager, const std::function<void(const QString&)>& AOpenProc,
                                      const QString& AProjectPath)
{
    TBackupManager* history = AManager ? AManager->BackupManager.get() : nullptr;
    std::unique_ptr<TBackupManager> global;
    if (!AManager) {
        global = TBackupFactory::CreateBackupManager(nullptr);
        history = global.get();
    }
    if (!history)
        return;
    std::unique_ptr<TBackupEntry> chosen;
    {
        TFrmProjectHistory dialog;
        dialog.PreferredProjectPath = AProjectPath;
        dialog.SetHistoryManager(history);
        if (dialog.exec() == mrOk && dialog.CurrentHistoryEntry())
            chosen = dialog.CurrentHistoryEntry()->Clone();
    }
    if (!chosen)
        return;
    if (AManager) {
        // The restore may replace the manager's backup manager: it keeps itself until done.
        if (AManager->BackupManager)
            AManager->BackupManager->RestoreProject(chosen.get());
    } else {
        history->RestoreProjectByGlobal(chosen.get(), AOpenProc);
    }
}

void TBackupUtils::ShowCleanBackup(TProjectManager* AManager)
{
    TFrmCleanBackup dialog;
    dialog.ProjectManager = AManager;
    dialog.exec();
}
