#include "project/backups/BackupManager.h"

#include "controls/dialogs/Alert.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/FileNames.h"
#include "foundation/settings/AppOption.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectIndex.h"
#include "project/VantDocument.h"
#include "project/manager/ProjectFileLock.h"
#include "project/manager/ProjectManager.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A backup file that is no project or has no description: deleted when the list loads.
VANT_DECLARE_EXCEPTION(EBackupDamaged, TVantException)

const QString kDamaged = QStringLiteral("备份文件已损坏");

std::function<QDateTime()>& NowFunction()
{
    static std::function<QDateTime()> now;
    return now;
}

// Clean-ups leave young files alone: one may be a backup another instance is writing.
bool IsOldEnough(const QString& path)
{
    const QFileInfo info(path);
    return info.lastModified().secsTo(QDateTime::currentDateTime()) >= TBackupManager::YoungFileSeconds;
}

// Deletes what is old enough below folder (files and then emptied folders).
void ClearOldContents(const QString& folder)
{
    QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (info.isDir() && !info.isSymLink()) {
            ClearOldContents(info.absoluteFilePath());
            dir.rmdir(info.fileName()); // only when it is empty now
        } else if (IsOldEnough(info.absoluteFilePath())) {
            QFile::remove(info.absoluteFilePath());
        }
    }
}

// The error of a backup file that could not be written at APath, with the reason in the
// user's words.
EFileSaveError BackupWriteError(const QString& APath, const QString& ASystemText = QString(), qint64 ABytes = 0)
{
    return EFileSaveError(
        QStringLiteral("无法写入“%1”：%2")
            .arg(QDir::toNativeSeparators(APath), FileWriteFailureReason(APath, ASystemText, ABytes)));
}

// Gives the complete file part the name path unless path is taken (false then).
bool PlaceWithoutReplacing(const QString& part, const QString& path)
{
    const QByteArray from = QFile::encodeName(part);
    const QByteArray to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // File systems without hard links: a plain rename, after looking.
    if (!QFileInfo::exists(path) && ::rename(from.constData(), to.constData()) == 0)
        return true;
    if (QFileInfo::exists(path))
        return false;
    throw BackupWriteError(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// The latest moment named by a backup of the project (finished or still being written) in
// folder; invalid when it has none.
QDateTime LatestBackupMoment(const QString& folder, const QString& projectID)
{
    const QString prefix = QLatin1Char('{') + projectID + QStringLiteral("}-");
    QDateTime latest;
    const QStringList names = QDir(folder).entryList(
        {QLatin1Char('*') + KBackupExt, QLatin1Char('*') + KBackupExt + KBackupPartExt}, QDir::Files);
    for (QString name : names) {
        if (!name.startsWith(prefix))
            continue;
        if (name.endsWith(KBackupPartExt))
            name.chop(KBackupPartExt.size());
        const QDateTime moment = TBackupEntry::MomentOfFileName(name);
        if (moment.isValid() && (!latest.isValid() || moment > latest))
            latest = moment;
    }
    return latest;
}

// What went wrong, in the words of the exception being handled.
QString FailureOfCurrentException()
{
    try {
        throw;
    } catch (const TVantException& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("原因未知");
    }
}

QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileNotFound(QFileInfo(fileName).fileName());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TVantException(file.errorString() + QLatin1Char(' ') + fileName);
    return bytes;
}

struct TLoadRequest {
    TBackupManager* Owner;
    QString Folder;
    QString ProjectID; // empty: every project's backups
    TBackupLoadMode Mode;
};

std::vector<std::unique_ptr<TBackupEntry>> LoadList(const TLoadRequest& request)
{
    std::vector<std::unique_ptr<TBackupEntry>> list;
    const QFileInfoList files = QDir(request.Folder)
                                    .entryInfoList({QStringLiteral("*") + KBackupExt},
                                                   QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const QString path = files.at(i).absoluteFilePath();
        if (!request.ProjectID.isEmpty() && !path.contains(request.ProjectID))
            continue;
        try {
            std::unique_ptr<TBackupEntry> entry = request.Mode == BlNormal
                ? TBackupManager::LoadBackupNormal(request.Owner, path)
                : TBackupManager::LoadBackupSimple(request.Owner, path);
            if (!entry || (!request.ProjectID.isEmpty() && entry->ProjectID != request.ProjectID))
                continue;
            list.push_back(std::move(entry));
        } catch (const EBackupDamaged&) {
            if (IsOldEnough(path))
                QFile::remove(path);
        } catch (...) {
            // one unreadable file does not stop the others
        }
    }
    TBackupManager::SortBackups(list);
    return list;
}

} // namespace

// ---------------------------------------------------------------------------------

TBackupManager::TBackupManager(TProjectManager* manager) : FManager(manager), FContext(std::make_unique<QObject>())
{
    if (FManager) {
        FTimer = new TClockTimer(FContext.get());
        QObject::connect(FTimer, &TClockTimer::timeout, FContext.get(), [this] { DoTimer(); });
        SetBackupInterval(GetAppOption().GetAutoBackupInternal());
    }
}

TBackupManager::~TBackupManager()
{
    // The loader hands its list to FContext, which goes with this manager; it never
    // waits for the UI thread, so waiting for it here cannot block.
    if (FLoader)
        FLoader->wait();
    if (FWriter)
        FWriter->wait();
    FContext.reset();
}

void TBackupManager::SetNowFunction(std::function<QDateTime()> now)
{
    NowFunction() = std::move(now);
}

QDateTime TBackupManager::Now()
{
    return NowFunction() ? NowFunction()() : QDateTime::currentDateTime();
}

QList<TBackupEntry*> TBackupManager::BackupList() const
{
    QList<TBackupEntry*> list;
    for (const auto& entry : FBackupList)
        list.append(entry.get());
    return list;
}

void TBackupManager::SetBackupEnable(bool value)
{
    if (!FTimer)
        return;
    if (value && FManager && FManager->IsUseBackup)
        FTimer->start();
    else
        FTimer->stop();
}

bool TBackupManager::GetBackupEnable() const
{
    return FTimer && FTimer->isActive();
}

void TBackupManager::SetBackupInterval(int minutes)
{
    if (!FTimer)
        return;
    FTimer->setInterval(minutes >= 5 && minutes <= 60 ? minutes * 60000 : 600000);
}

int TBackupManager::GetBackupInterval() const
{
    return FTimer ? FTimer->interval() : 0;
}

// ---- backing up ----

void TBackupManager::DoTimer()
{
    FTimer->stop();
    try {
        // A backup still being written is not followed by another before it ends.
        if (!FWriter || !FWriter->isRunning())
            DoCreateBackupEntry(false, bmNormal, nullptr, true);
    } catch (...) {
        // The step tells its own failures; this is only the callback missing.
        qDebug() << "备份失败！";
    }
    SetBackupEnable(true);
}

bool TBackupManager::IsBackupQuery(bool forced) const
{
    if (forced)
        return true;
    if (!FManager || FManager->WorkerStatus != TWorkerStatus::psNormal)
        return false;
    TVantMainModule* main = FManager->GetMainModule();
    return main && main->GetRandomCode() != FLastRandomCode;
}

TBackupEntry* TBackupManager::DoCreateBackupEntry(bool forced, TBackupMode mode, bool* failed, bool AMayWriteLater)
{
    if (!FBackupCallback)
        throw TVantException(QStringLiteral("Backup callback is null."));
    FinishWriting(); // the backup written before this one is listed first
    if (!IsBackupQuery(forced))
        return nullptr;
    const bool setStatus = !forced && FManager;
    if (setStatus)
        FManager->WorkerStatus = TWorkerStatus::psBackuping;
    try {
        auto job = std::make_shared<TBackupJob>();
        job->Archive = FBackupCallback();
        job->RandomCode =
            FManager && FManager->GetMainModule() ? FManager->GetMainModule()->GetRandomCode() : QString();
        PrepareJob(*job, mode);
        if (setStatus)
            FManager->WorkerStatus = TWorkerStatus::psNormal;
        // What the model had to give is in the archive: packing and writing it may take
        // longer than the window may stop for.
        if (AMayWriteLater && job->Archive->ClosesOnAnyThread() && job->Archive->ExpectedSize() >= KWriteLaterBytes) {
            StartWriting(job);
            return nullptr;
        }
        WriteBackupJob(*job);
        job->Written = true;
        return ListWrittenBackup(*job);
    } catch (...) {
        if (setStatus)
            FManager->WorkerStatus = TWorkerStatus::psNormal;
        TVantLogger::Submit(QStringLiteral("TBackupManager.DoCreateBackupEntry"));
        SetFailure(FailureOfCurrentException());
        if (failed)
            *failed = true;
        return nullptr;
    }
}

void TBackupManager::StartWriting(const std::shared_ptr<TBackupJob>& AJob)
{
    QObject* context = FContext.get();
    QThread* thread = QThread::create([this, AJob, context] {
        try {
            WriteBackupJob(*AJob);
            AJob->Written = true;
        } catch (...) {
            AJob->Failure = std::current_exception();
        }
        // Dropped when the manager (and with it context) is gone before it arrives, and
        // when this backup was listed already (a later backup may be under way: that one
        // is not waited for here).
        QMetaObject::invokeMethod(
            context,
            [this, written = std::weak_ptr<TBackupJob>(AJob)] {
                if (FWriting && FWriting == written.lock())
                    FinishWriting();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    FWriting = AJob;
    FWriter = thread;
    thread->start();
}

void TBackupManager::FinishWriting()
{
    if (!FWriting)
        return;
    if (FWriter)
        FWriter->wait();
    const std::shared_ptr<TBackupJob> job = std::move(FWriting);
    if (job->Written) {
        ListWrittenBackup(*job);
    } else {
        try {
            std::rethrow_exception(job->Failure);
        } catch (...) {
            TVantLogger::Submit(QStringLiteral("TBackupManager.DoCreateBackupEntry"));
            SetFailure(FailureOfCurrentException());
        }
    }
    // A replaced manager kept while it wrote may go now.
    if (FManager && FManager->BackupManager.get() != this)
        FManager->ScheduleRetiredCleanup();
}

TBackupEntry* TBackupManager::ListWrittenBackup(TBackupJob& AJob)
{
    if (FManager && !AJob.RandomCode.isNull())
        FLastRandomCode = AJob.RandomCode;
    SetFailure(QString());
    TBackupEntry* result = AJob.Entry.get();
    if (FIsLoading)
        FWrittenWhileLoading.append(result->BackupFilename);
    FBackupList.insert(FBackupList.begin(), std::move(AJob.Entry));
    ReachCheckpoint(QStringLiteral("backup.before-prune"), result->BackupFilename);
    PruneBackups();
    return result;
}

void TBackupManager::SetFailure(const QString& AReason)
{
    QString text;
    if (!AReason.isEmpty() && FManager) {
        // The reason's own sentence end gives way to the one full stop that ends the text.
        QString reason = AReason.trimmed();
        while (!reason.isEmpty() && QStringLiteral("。.！!").contains(reason.back()))
            reason = reason.chopped(1).trimmed();
        if (reason.isEmpty())
            reason = QStringLiteral("原因未知");
        text = QStringLiteral("未能备份项目“%1”：%2。").arg(FManager->GetName(), reason);
    }
    if (text == FFailureText)
        return;
    FFailureText = text;
    // Told once: the same failure again is not told anew, a written backup ends it.
    if (!text.isEmpty()) {
        AppendSysLog(text);
        qWarning().noquote() << text;
    }
    if (FManager)
        FManager->Event.SendBackupFailureChangedMessage();
}

TBackupEntry* TBackupManager::ForceBackup(TBackupMode mode)
{
    const bool enabled = GetBackupEnable();
    SetBackupEnable(false);
    TBackupEntry* entry = nullptr;
    try {
        entry = DoCreateBackupEntry(true, mode);
    } catch (...) {
        SetBackupEnable(enabled);
        throw;
    }
    SetBackupEnable(enabled);
    return entry;
}

TBackupEntry* TBackupManager::ForceBackup(const QString& fileName)
{
    const bool enabled = GetBackupEnable();
    SetBackupEnable(false);
    TBackupEntry* entry = nullptr;
    try {
        FinishWriting();
        auto job = std::make_shared<TBackupJob>();
        const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw EFileNotFound(QFileInfo(fileName).fileName());
        job->Archive = TWrittenArchive::OfFile(fd);
        PrepareJob(*job, bmProjectCovert);
        WriteBackupJob(*job);
        entry = ListWrittenBackup(*job);
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TBackupManager.DoCreateBackupEntry"));
        SetFailure(FailureOfCurrentException());
    }
    SetBackupEnable(enabled);
    return entry;
}

void TBackupManager::PrepareJob(TBackupJob& AJob, TBackupMode AMode)
{
    AJob.Folder = GetBackupPath();
    if (const QString problem = MakeFolderPath(AJob.Folder); !problem.isEmpty())
        throw EFileSaveError(problem);
    AJob.Entry = std::make_unique<TBackupEntry>(this, QString());
    AJob.Entry->ProjectID = FManager ? FManager->GetID() : QString();
    AJob.Entry->ProjectName = FManager ? FManager->GetName() : QStringLiteral("项目");
    AJob.Entry->ProjectPath = FManager ? FManager->FileName : QString();
    AJob.Entry->BackupMode = AMode;
    AJob.Now = Now();
}

void TBackupManager::WriteBackupJob(TBackupJob& AJob)
{
    const QString& folder = AJob.Folder;
    TBackupEntry* entry = AJob.Entry.get();
    // Names follow one another in the order the backups were made, also when backups come
    // quicker than one a second and pruning has freed an older name: a backup named after an
    // older one would be listed, and pruned, as the oldest. A name far ahead of the clock (a
    // clock set back) does not hold the new ones back.
    QDateTime moment = AJob.Now;
    const QDateTime latest = LatestBackupMoment(folder, entry->ProjectID);
    if (latest.isValid() && latest >= moment && latest < moment.addSecs(3600))
        moment = latest.addSecs(1);
    // A backup written under a name that was taken meanwhile: the next one is written from it.
    QString aside;
    const auto removeAside = qScopeGuard([&] {
        if (!aside.isEmpty())
            QFile::remove(aside);
    });
    for (int attempt = 0;; ++attempt, moment = moment.addSecs(1)) {
        if (attempt > 3600)
            throw EFileSaveError(QStringLiteral("No free backup file name in ") + folder);
        const QString name = TBackupEntry::MakeFileName(entry->ProjectID, entry->ProjectName, moment);
        // No name keeps the id and the moment: the folder's path is too long.
        if (name.isEmpty())
            throw BackupWriteError(folder + QStringLiteral("/{") + entry->ProjectID + QStringLiteral("}-") +
                                   entry->ProjectName + KBackupExt + KBackupPartExt);
        const QString path = folder + QLatin1Char('/') + name;
        // The file is complete and checked before it carries the backup extension.
        const QString part = path + KBackupPartExt;
        if (QFileInfo::exists(path) || QFileInfo::exists(part))
            continue; // a backup of this second exists: the next free second
        entry->BackupTime = moment;
        entry->BackupFilename = path;
        // The description joins the project's archive as it is written.
        std::unique_ptr<TWrittenArchive> archive;
        if (AJob.Archive) {
            archive = std::move(AJob.Archive);
        } else {
            const int fd = ::open(QFile::encodeName(aside).constData(), O_RDONLY | O_CLOEXEC);
            archive = TWrittenArchive::OfFile(fd);
        }
        archive->Archive->AddResource(TVantProjectIndex::GetBackupIndexPath(), entry->PropertyText());
        const qint64 expected = archive->ExpectedSize();
        TSafeSaveOptions options;
        options.Checkpoint = QStringLiteral("backup-part");
        QByteArray written; // what the checkpoints tell, while they are watched
        try {
            TSafeFileWriter file(part, options, expected);
            archive->CloseInto(file);
            archive.reset();
            file.Commit();
            written = file.Written();
        } catch (const EFileSaveError& e) {
            throw BackupWriteError(part, e.Message(), expected);
        }
        if (!aside.isEmpty())
            QFile::remove(std::exchange(aside, QString()));
        if (!TProjectManager::ValidateFileFormat(part)) {
            QFile::remove(part);
            throw TVantException(QStringLiteral("Check the backup file is abnormal. Filename: ") + path);
        }
        const QByteArray* content = CheckpointsWatched() ? &written : nullptr;
        ReachCheckpoint(QStringLiteral("backup.before-rename"), path, content);
        if (!PlaceWithoutReplacing(part, path)) {
            aside = part;
            continue;
        }
        ReachCheckpoint(QStringLiteral("backup.after-rename"), path, content);
        return;
    }
}

void TBackupManager::PruneBackups()
{
    std::erase_if(FBackupList, [](const auto& entry) { return !entry->Validate(); });
    // Only now that the new backup is in place do the oldest go.
    while (qsizetype(FBackupList.size()) > MaxBackupCount) {
        QFile::remove(FBackupList.back()->BackupFilename);
        FBackupList.pop_back();
    }
    if (!FManager)
        GroupBackups();
}

// ---- the list ----

bool TBackupManager::HasBackupOfProjectFile(const QString& AProjectPath)
{
    const QFileInfo project(AProjectPath);
    const QString wanted = project.absoluteFilePath();
    // Backups are named after the project's name (its file name up to the first "."), cut
    // the way every backup's name is.
    const QString projectName = project.fileName().section(QLatin1Char('.'), 0, 0).trimmed();
    const QFileInfoList files = QDir(GetBackupPath()).entryInfoList({QStringLiteral("*") + KBackupExt}, QDir::Files);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        const QDateTime moment = TBackupEntry::MomentOfFileName(name);
        if (!moment.isValid() ||
            name != TBackupEntry::MakeFileName(TBackupEntry::ProjectIDOfFileName(name), projectName, moment))
            continue;
        try {
            const std::unique_ptr<TBackupEntry> entry = LoadBackupNormal(nullptr, file.absoluteFilePath());
            if (entry && QFileInfo(entry->ProjectPath).absoluteFilePath() == wanted)
                return true;
        } catch (...) {
            // a damaged backup restores nothing
        }
    }
    return false;
}

std::unique_ptr<TBackupEntry> TBackupManager::LoadBackupNormal(TBackupManager* owner, const QString& fileName)
{
    QByteArray bytes = ReadWholeFile(fileName);
    QByteArray property;
    TVantDocumentDesktopStrategy zip;
    try {
        zip.BeforeSave(bytes, omRead);
    } catch (const TVantException&) {
        throw EBackupDamaged(kDamaged);
    }
    const bool valid = TProjectManager::ValidateFileFormat(zip) && zip.IsExist(TVantProjectIndex::GetBackupIndexPath());
    try {
        if (valid)
            property = zip.GetResource(TVantProjectIndex::GetBackupIndexPath());
    } catch (const TVantException&) {
        zip.AfterSave();
        throw EBackupDamaged(kDamaged);
    }
    zip.AfterSave();
    if (!valid)
        throw EBackupDamaged(kDamaged);
    auto entry = std::make_unique<TBackupEntry>(owner, fileName);
    entry->ReadPropertyText(property);
    return entry;
}

std::unique_ptr<TBackupEntry> TBackupManager::LoadBackupSimple(TBackupManager* owner, const QString& fileName)
{
    try {
        QString name = QFileInfo(fileName).fileName().section(QLatin1Char('.'), 0, 0);
        if (!name.startsWith(QLatin1Char('{')) || !name.contains(QStringLiteral("}-")))
            return nullptr;
        name.remove(QLatin1Char('{'));
        const qsizetype close = name.indexOf(QStringLiteral("}-"));
        auto entry = std::make_unique<TBackupEntry>(owner, fileName);
        entry->ProjectID = name.left(close);
        name = name.mid(close + 2);
        const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
        entry->ProjectName = dash < 0 ? QString() : name.left(dash);
        name = name.mid(dash + 1);
        QString date;
        if (name.size() >= 8)
            date = name.left(4) + QLatin1Char('-') + name.mid(4, 2) + QLatin1Char('-') + name.mid(6, 2);
        const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
        entry->BackupTime = day.isValid() ? QDateTime(day, QTime(0, 0)) : Now();
        entry->BackupMode = bmNormal;
        return entry;
    } catch (...) {
        return nullptr;
    }
}

void TBackupManager::SortBackups(std::vector<std::unique_ptr<TBackupEntry>>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->BackupTime > b->BackupTime; });
    // Each project's entries follow its newest, projects ordered by their newest.
    std::vector<std::unique_ptr<TBackupEntry>> grouped;
    grouped.reserve(list.size());
    for (auto& head : list) {
        if (!head)
            continue;
        const QString id = head->ProjectID;
        for (auto& entry : list)
            if (entry && entry->ProjectID == id)
                grouped.push_back(std::move(entry));
    }
    list = std::move(grouped);
}

void TBackupManager::GroupBackups()
{
    FAllBackupList.clear();
    for (const auto& entry : FBackupList) {
        if (FAllBackupList.isEmpty() || FAllBackupList.last().first()->ProjectID != entry->ProjectID)
            FAllBackupList.append(QList<TBackupEntry*>());
        FAllBackupList.last().append(entry.get());
    }
}

void TBackupManager::LoadBackups()
{
    FIsLoading = true;
    const QString folder = GetBackupPath();
    if (!QDir(folder).exists()) {
        FIsLoading = false;
        if (FLoadCompleteCallback)
            FLoadCompleteCallback();
        return;
    }
    const int generation = ++FLoadGeneration;
    const TLoadRequest request{this, folder, FManager ? FManager->GetID() : QString(), LoadMode};
    QObject* context = FContext.get();
    QThread* thread = QThread::create([this, request, context, generation] {
        auto loaded = std::make_shared<std::vector<std::unique_ptr<TBackupEntry>>>(LoadList(request));
        // Dropped when the manager (and with it context) is gone before it arrives.
        QMetaObject::invokeMethod(
            context, [this, loaded, generation] { FinishLoading(generation, std::move(*loaded)); },
            Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (FLoader)
        FLoader->wait(); // one loading at a time; the newer one's list wins
    FLoader = thread;
    thread->start();
}

void TBackupManager::FinishLoading(int generation, std::vector<std::unique_ptr<TBackupEntry>> loaded)
{
    if (generation != FLoadGeneration)
        return; // a newer loading is under way
    // Backups written meanwhile that the scan did not see go first: they are the newest.
    std::vector<std::unique_ptr<TBackupEntry>> written;
    for (const QString& fileName : std::as_const(FWrittenWhileLoading)) {
        const bool seen = std::any_of(loaded.begin(), loaded.end(),
                                      [&](const auto& entry) { return entry->BackupFilename == fileName; });
        auto it = std::find_if(FBackupList.begin(), FBackupList.end(),
                               [&](const auto& entry) { return entry->BackupFilename == fileName; });
        if (!seen && it != FBackupList.end())
            written.push_back(std::move(*it));
    }
    FWrittenWhileLoading.clear();
    std::reverse(written.begin(), written.end());
    for (auto& entry : loaded)
        written.push_back(std::move(entry));
    FBackupList = std::move(written);
    std::erase_if(FBackupList, [](const auto& entry) { return !entry->Validate(); });
    if (!FManager)
        GroupBackups();
    FIsLoading = false;
    if (FLoadCompleteCallback)
        FLoadCompleteCallback();
}

// ---- restoring ----

bool TBackupManager::DoRestore(TBackupEntry* entry)
{
    if (!entry->Validate())
        throw EFileNotFound(QFileInfo(entry->BackupFilename).fileName());
    if (!TProjectManager::ValidateFileFormat(entry->BackupFilename))
        throw EBackupDamaged(kDamaged);
    // Unsaved changes survive in a backup; when that fails the user decides.
    bool failed = false;
    try {
        DoCreateBackupEntry(false, bmNormal, &failed);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        TAlert::YesNo(QStringLiteral("恢复前未能备份当前项目，继续恢复将丢失未保存的修改。\r\n是否继续恢复？"));
        if (TAlert::LastModalResult != mrYes)
            return false;
    }
    if (FManager->WorkerStatus == TWorkerStatus::psNormal) {
        SetBackupEnable(false);
        FManager->WorkerStatus = TWorkerStatus::psRestore;
        try {
            FManager->WriteProjectFile(FManager->FileName, ReadWholeFile(entry->BackupFilename),
                                       QStringLiteral("restore"));
        } catch (...) {
            FManager->WorkerStatus = TWorkerStatus::psNormal;
            SetBackupEnable(true);
            throw;
        }
        FManager->WorkerStatus = TWorkerStatus::psNormal;
    }
    return true;
}

void TBackupManager::RestoreProject(TBackupEntry* entry)
{
    if (!entry || !FManager)
        return;
    if (FManager->CanSaveAs()) {
        TAlert::Ok(QStringLiteral("恢复备份前，请先保存项目"));
        return;
    }
    struct TRunning {
        TBackupManager* Self;
        TProjectManager* Manager;
        explicit TRunning(TBackupManager* self) : Self(self), Manager(self->FManager) { ++Self->FRunning; }
        ~TRunning()
        {
            if (--Self->FRunning == 0)
                Manager->ScheduleRetiredCleanup();
        }
    } running(this);
    // The reload replaces this manager, and the entry with it.
    const QString projectName = FManager->GetName();
    const QString backupName = QFileInfo(entry->BackupFilename).fileName();
    QString message;
    try {
        try {
            if (!DoRestore(entry))
                return;
        } catch (const EFileNotFound&) {
            TVantLogger::Submit(QStringLiteral("TVantProjectTree.RestoreProject"));
            message = QStringLiteral("恢复项目 [%1] 失败\r\n备份文件：%2 未找到。").arg(projectName, backupName);
        } catch (const EBackupDamaged& e) {
            TVantLogger::Submit(QStringLiteral("TVantProjectTree.RestoreProject"));
            message = e.Message();
        }
        if (message.isEmpty())
            FManager->ReloadProjectThrowException(false);
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TVantProjectTree.RestoreProject"));
        message = QStringLiteral("恢复历史备份出现异常！");
    }
    if (!message.isEmpty())
        TAlert::Ok(message, QStringLiteral("提示"));
}

void TBackupManager::RestoreProjectByGlobal(TBackupEntry* entry, const std::function<void(const QString&)>& proc)
{
    ++FRunning;
    try {
        if (!entry || !entry->Validate())
            throw TVantException(QStringLiteral("file not found."));
        const QString path = entry->ProjectPath;
        // The stored path is outside input: only a project file named by an absolute path.
        if (!QDir::isAbsolutePath(path) || !path.endsWith(TVantProjectIndex::GetFileExt(), Qt::CaseInsensitive) ||
            (QFileInfo::exists(path) && !QFileInfo(path).isFile()))
            throw TVantException(QStringLiteral("Not a project path: ") + path);
        ForceCreateDirectory(QFileInfo(path).absolutePath());
        // A project another instance has open is not written under it.
        TProjectFileLock lock;
        if (QFileInfo::exists(path) && !lock.Acquire(path))
            throw TVantException(FileInUseMessage(path));
        TSafeSaveOptions options;
        options.Checkpoint = QStringLiteral("restore");
        SaveFileSafely(path, ReadWholeFile(entry->BackupFilename), options);
        lock.Release();
        if (proc)
            proc(path);
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("RestoreProjectByGlobal"));
        TAlert::Ok(QStringLiteral("恢复历史备份出现异常！"));
    }
    --FRunning;
}

qint64 TBackupManager::GetBackupDiskSize()
{
    const QString folder = GetBackupPath();
    QDir dir(folder);
    if (!dir.exists())
        return 0;
    try {
        qint64 total = 0;
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (info.fileName().endsWith(KBackupExt) && QLatin1Char('.') + info.suffix() == KBackupExt)
                total += info.size();
            else if (IsOldEnough(info.absoluteFilePath()))
                QFile::remove(info.absoluteFilePath());
        }
        for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!info.isSymLink())
                ClearOldContents(info.absoluteFilePath());
        return total;
    } catch (...) {
        return 0;
    }
}
