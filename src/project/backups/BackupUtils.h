#pragma once
// The user's ways to the backups: the size check of the backup folder at start-up (with
// its prompt), the history dialog that restores a backup, and the clean dialog that
// deletes the backups of chosen projects.

#include <QString>
#include <functional>

class TProjectManager;

class TBackupUtils {
public:
    // When the option is on and the backup folder exists: measures the folder on a worker
    // thread (deleting what does not belong there) and, back on the UI thread, asks whether
    // to clean when it holds at least the configured size; Yes opens the clean dialog for
    // every project.
    static void CheckBackupDiskSizeAndClean();
    // The history dialog for the open project (AManager) or for every project's backups
    // (those of the project file AProjectPath shown first when it has any); a version
    // chosen and confirmed is restored into the open project, or as a file at the chosen
    // path, which AOpenProc then receives.
    static void ShowProjectHistory(TProjectManager* AManager, const std::function<void(const QString&)>& AOpenProc,
                                   const QString& AProjectPath = QString());
    // The clean dialog, without the open project's backups when AManager is given.
    static void ShowCleanBackup(TProjectManager* AManager);

    // Tests: told on the UI thread with the size each check measured (-1: no check ran).
    static std::function<void(qint64 ASize)> OnSizeChecked;
};
