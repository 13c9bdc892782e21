#pragma once
// Timed and event-driven copies of the open project in the per-user backup folder, and
// putting one back. A project's manager (made for each open project, with a timer) sees
// the backups of its project; a global manager (made without a project) sees every
// project's backups, grouped by project.
//
// A backup never risks what is already there: its bytes go into a temporary file whose
// name does not end in ".vxbak", which takes its final name only once it reads back as a
// project; a name already taken moves the time on by a second until one is free; at most
// 60 backups of a project are kept, and the oldest go only once the new one is in place.
// Nothing that cleans the folder deletes a file younger than ten minutes (it may be a
// backup being written by another instance).
//
// The list is loaded on a worker thread into a list of its own, which replaces
// BackupList on the UI thread when the loading ends; a backup made meanwhile is added
// after that.
//
// A backup is the project as it is saved with what changed since, written like a save:
// the model writes the changed pages on the UI thread into an archive of the saved bytes,
// whose other entries stay as they are stored. A timed backup of a large project packs
// and writes that archive on a worker thread (the model is not touched there) and lists
// the backup on the UI thread when it is written; a forced one, or the next backup, waits
// for it.

#include "project/backups/BackupEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QThread;
class TClockTimer;
class TProjectManager;
struct TWrittenArchive;

class TBackupManager {
public:
    static constexpr int MaxBackupCount = 60;
    // Files younger than this many seconds are never deleted by clean-ups.
    static constexpr qint64 YoungFileSeconds = 600;

    // A timed backup whose archive is expected to take at least this many bytes is packed
    // and written on a worker thread.
    static constexpr qint64 KWriteLaterBytes = qint64(8) << 20;

    using TBackupCallback = std::function<std::unique_ptr<TWrittenArchive>()>;

    // With a project manager: a project's manager with a disabled timer whose interval
    // comes from the settings; without: a global manager.
    explicit TBackupManager(TProjectManager* manager = nullptr);
    ~TBackupManager();
    TBackupManager(const TBackupManager&) = delete;
    TBackupManager& operator=(const TBackupManager&) = delete;

    // Writes the project as it is now into an archive not yet packed (on the UI thread).
    void SetBackupCallback(TBackupCallback callback) { FBackupCallback = std::move(callback); }
    void SetLoadCompleteCallback(std::function<void()> callback) { FLoadCompleteCallback = std::move(callback); }

    TProjectManager* Manager() const { return FManager; }
    // Newest first (for a global manager: projects by their newest backup, each newest
    // first). Not to be read while IsLoading.
    QList<TBackupEntry*> BackupList() const;
    // A global manager's entries grouped by project, in BackupList's order.
    const QList<QList<TBackupEntry*>>& AllBackupList() const { return FAllBackupList; }
    bool IsLoading() const { return FIsLoading; }
    TBackupLoadMode LoadMode = BlNormal;

    // The timer runs only while enabled and the project manager allows backups.
    void SetBackupEnable(bool value);
    bool GetBackupEnable() const;
    // Minutes from 5 to 60; anything else means 10.
    void SetBackupInterval(int minutes);
    // Milliseconds.
    int GetBackupInterval() const;

    // Backs the project up now, changed or not; the new entry, or nullptr when none could
    // be written (the error is reported).
    TBackupEntry* ForceBackup(TBackupMode mode);
    // Backs up the project file's bytes as they are on disk (mode bmProjectCovert).
    TBackupEntry* ForceBackup(const QString& fileName);
    // Loads the list on a worker thread; the load-complete callback runs on the UI thread
    // when it is done.
    void LoadBackups();
    // Puts the backup back into the open project and reloads it; errors are shown.
    void RestoreProject(TBackupEntry* entry);
    // Puts the backup back at its project's own path (an absolute ".vx" path) and then
    // calls proc with that path; errors are shown.
    void RestoreProjectByGlobal(TBackupEntry* entry, const std::function<void(const QString&)>& proc);
    // The total size of the backups in the backup folder, deleting on the way what does
    // not belong there (files of another extension, the contents of sub-folders) when it
    // is older than ten minutes. 0 on any error.
    static qint64 GetBackupDiskSize();

    // Some backup in the backup folder was made of the project file at AProjectPath (its
    // name carries the project's name, its "Vant.property" that path).
    static bool HasBackupOfProjectFile(const QString& AProjectPath);
    // Reads one backup file's entry from its "Vant.property"; raises
    // TVantException("备份文件已损坏") for a damaged backup.
    static std::unique_ptr<TBackupEntry> LoadBackupNormal(TBackupManager* owner, const QString& fileName);
    // An entry from the file name alone; nullptr when the name does not fit.
    static std::unique_ptr<TBackupEntry> LoadBackupSimple(TBackupManager* owner, const QString& fileName);
    // Sorts entries by time, newest first, then pulls each project's entries together
    // behind its newest.
    static void SortBackups(std::vector<std::unique_ptr<TBackupEntry>>& list);

    // The wall clock backups are stamped with (tests set their own; empty: the real one).
    static void SetNowFunction(std::function<QDateTime()> now);
    static QDateTime Now();

    // Why the last backup of the project could not be written, as the user is told it
    // ("未能备份项目“<name>”：<reason>。", the reason's own full stop or exclamation mark
    // left out); empty once a backup is written again. A new
    // failure is told once: written to the log and announced through the project's
    // events (OnBackupFailureChanged), which also hear of its end.
    const QString& FailureText() const { return FFailureText; }

    TClockTimer* Timer() const { return FTimer; }
    // A restore is running (it may reopen the project, which replaces this manager), or a
    // backup is being written on a worker thread.
    bool IsRunning() const { return FRunning > 0 || FWriting != nullptr; }
    // A backup is being written on a worker thread, or written and not yet listed.
    bool IsWriting() const { return FWriting != nullptr; }
    // Waits for the backup being written on a worker thread and lists it (or tells its
    // failure); nothing when none is.
    void FinishWriting();

protected:
    // One tick: an unforced backup, errors only logged.
    void DoTimer();
    // One backup being written: the project's archive, the entry that describes it, where
    // and when.
    struct TBackupJob {
        std::unique_ptr<TWrittenArchive> Archive;
        std::unique_ptr<TBackupEntry> Entry;
        QString Folder;
        QDateTime Now;
        // The project's state written (its main module's random code).
        QString RandomCode;
        bool Written = false;
        std::exception_ptr Failure;
    };

    // The backup step. failed (when given) tells a failure from "nothing to back up". With
    // AMayWriteLater a large archive is written on a worker thread: nullptr then, and the
    // backup is listed when it is written.
    TBackupEntry* DoCreateBackupEntry(bool forced, TBackupMode mode, bool* failed = nullptr,
                                      bool AMayWriteLater = false);
    bool IsBackupQuery(bool forced) const;
    // The entry, folder and moment of a backup of the project (UI thread).
    void PrepareJob(TBackupJob& AJob, TBackupMode AMode);
    // Packs the archive with its description and writes it as a backup file under the
    // first free name (any thread: it touches nothing but the job).
    static void WriteBackupJob(TBackupJob& AJob);
    // Lists the backup written (UI thread).
    TBackupEntry* ListWrittenBackup(TBackupJob& AJob);
    // Checks the backup, saves unsaved changes in a backup and copies the backup over the
    // project file; false when the user chose to stop.
    bool DoRestore(TBackupEntry* entry);

private:
    // Puts a finished loading's list in place (UI thread).
    void FinishLoading(int generation, std::vector<std::unique_ptr<TBackupEntry>> loaded);
    void StartWriting(const std::shared_ptr<TBackupJob>& AJob);
    void GroupBackups();
    // Takes the outcome of a backup step: the reason it failed, or empty when it was written.
    void SetFailure(const QString& AReason);
    // Removes entries whose files are gone and, beyond the cap, the oldest of this
    // project (with their files).
    void PruneBackups();

    TProjectManager* FManager = nullptr;
    TBackupCallback FBackupCallback;
    std::function<void()> FLoadCompleteCallback;
    std::vector<std::unique_ptr<TBackupEntry>> FBackupList;
    QList<QList<TBackupEntry*>> FAllBackupList;
    // Files of the backups written while the list was loading, listed again once the
    // loaded list is in place.
    QStringList FWrittenWhileLoading;
    int FRunning = 0;
    int FLoadGeneration = 0;
    bool FIsLoading = false;
    TClockTimer* FTimer = nullptr;
    QString FLastRandomCode;
    QString FFailureText;
    // Receives the end of a loading; gone with the manager, so a late end is dropped.
    std::unique_ptr<QObject> FContext;
    QPointer<QThread> FLoader;
    // The backup written on a worker thread, until it is listed.
    std::shared_ptr<TBackupJob> FWriting;
    QPointer<QThread> FWriter;
};
