#pragma once
// TSyncManager keeps the open project's file in step with its copy in the web service and
// publishes projects. The web service tells from the file's entry index which side is
// newer; changed entries go up as a patch archive, the cloud's patch comes down and is
// merged into the file, which the main window then reloads. Conflicts and pending
// transfers are put to the user in the sync dialog. The main window owns one manager
// (only with a service address and the Chinese interface), binds it to the open project
// with Init and starts syncs when a project is opened, by hand, when it is closed (then
// the waiting action of the close flow goes on afterwards) and before publishing.
//
// The cloud identity of a project is its own id (the "ID" of the project index), sent
// with every sync request as "projectId"; the sync records keep names. Which copies
// (project id and file) were ever in step with the cloud (after an upload, a download or
// a check that found both sides equal) is kept beside them, and the pre-sync tells the
// service ("synced" 1 or 0): a copy that never was has no version it was built on, and
// where its pages differ from the cloud's latest the service answers with a conflict.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/settings/JsonUtils.h"
#include "services/cloud/CloudDialogs.h"
#include "services/cloud/CloudManager.h"
#include "services/cloud/CloudTypes.h"

class QDialog;
class QWidget;
class TFrm_CloudList;
class TProjectManager;
class TVantPageWorker;

using TPullComplete = std::function<void()>;
using TDownloadComplete = std::function<void(const QString& FileName)>;
using TReleaseSuccessProc = std::function<void(const QString& Key, bool Published)>;

class TSyncManager : public QObject {
    Q_OBJECT
public:
    // Downloads of patches and cloud projects stop beyond this many bytes.
    static constexpr qint64 MaxDownloadSize = qint64(512) << 20;

    // AMainForm parents the dialogs; ARecordFile replaces the per-user sync record file
    // (the synced copies are kept beside it, in "<its base name>-copies.xml").
    explicit TSyncManager(QWidget* AMainForm = nullptr, const QString& ARecordFile = QString());
    ~TSyncManager() override;
    TSyncManager(const TSyncManager&) = delete;
    TSyncManager& operator=(const TSyncManager&) = delete;

    // Whether the program has a manager: a service address and the Chinese interface.
    static bool IsAvailable();

    void Init(TVantPageWorker* APageWorker, TProjectManager* AProjectManager);
    void Execute(const QString& APath, TSyncType SyncType, bool IsNeedSave);
    // Publishes the project of the file (syncing it first).
    void Release(const QString& APath);
    void UnRelease(const QString& ID, const TReleaseSuccessProc& SuccessProc);
    // On close: offers the close-time sync once, otherwise ends the project's syncing.
    void Clear(bool IsNeedSave);
    void ShowCloudList();
    // After a project was created, opened or saved.
    void SymbolProjectSyncState();

    // The project changed while its close-time sync ran: the close that goes on asks the
    // save question again (the sync is no longer the one of a close); CanClose stays set,
    // so that close syncs nothing more.
    void ReopenCloseQuestion();
    bool CanClose() const { return FCanClose; }
    void SetCanClose(bool AValue) { FCanClose = AValue; }
    bool IsRuning() const { return FIsRuning; }
    TSyncType GetSyncType() const { return FSyncType; }
    TSyncState GetSyncState() const { return FCurrentProjectSyncState; }
    void SetBlock(bool AValue) { FBlock = AValue; }
    bool Block() const { return FBlock; }
    TCloseFlowWithSyncManager& CloseFlowWithSyncManager() { return *FCloseFlowManager; }
    TSyncRecordManager& SyncRecordManager() { return *FSyncRecordManager; }
    // The copies ever in step with the cloud: "<project id> <canonical file path>".
    TSyncRecordManager& SyncedCopies() { return *FSyncedCopies; }
    const TCloudProjectInfo& ProjectInfo() const { return FProjectInfo; }

    TPullComplete OnPull;
    TPullComplete OnPullProc;
    TDownloadComplete OnSyncProjectDownload;
    TDownloadComplete OnSyncProjectDownloadProc;
    std::function<void(TSyncState State)> OnSyncStateChanged;

    // How the modal windows run; tests drive them through these. ModalRunner shows a
    // dialog modally and returns its modal result (default: exec). SavePathChooser asks
    // where a cloud project goes (default: a save dialog; empty: cancelled). SavePrompter
    // asks to save before a manual sync (default: TFrmSavePromptWithSync). ReleaseShower
    // shows a publication's view code and address (default: TFrm_ReleaseAlert).
    std::function<int(QDialog* Dialog)> ModalRunner;
    std::function<QString(const QString& DefaultName)> SavePathChooser;
    std::function<int()> SavePrompter;
    std::function<void(const QString& Key, const QString& URL)> ReleaseShower;

    // The sync dialog while it exists (tests).
    TFrmSyncAlarmInfo* SyncAlarmForm() const { return FSyncAlarmForm; }

    // The index of a project archive's bytes: a JSON array of {"name", "MD5"} in archive
    // order, without folders and thumbnails. Raises on an unreadable archive.
    static QString BuildFileIndex(const QByteArray& AArchive);
    // Name, index, id and path of a project file; raises "检索文件列表出错了。".
    static TCloudProjectInfo GetProjectInfo(const QString& APath, QString* AProjectId = nullptr);
    // The patch archive of the named entries of the archive (deflated, in that order).
    static QByteArray BuildPatchFile(const QByteArray& AArchive, const QStringList& ANames);
    // The merged archive: the patch's entries, then the old entries that are no thumbnail,
    // not removed and not in the patch. Raises on an unsafe entry name or a damaged archive.
    static QByteArray MergeArchives(const QByteArray& AOld, const QByteArray& APatch, const QStringList& ARemoved);
    // A time as UTC Unix seconds in decimal.
    static QString GetLocalDateTime(const QDateTime& ATime);

private:
    void SetSyncState(TSyncState AValue);
    void StartSync();
    void PreSync();
    void DoPreSyncComplete();
    void CreateSyncAlarmForm();
    void ShowSyncAlarmForm();
    void Push(const TCloudProjectInfo& AInfo, const TJson& APushInfo);
    void Pull(const TCloudProjectInfo& AInfo, const TJson& APullInfo);
    void DownloadPatch(const QString& APath, const QString& AURL, const TJson& APullInfo);
    bool MergePatch(const QString& APath, const QByteArray& APatch, const TJson& ARemoved);
    void DoPullComplete();
    void DoPushComplete();
    void DoRelease(const QString& ID, const TReleaseSuccessProc& SuccessProc);
    void DoClear();
    void RunCloseFlow();
    void CheckExistsInSync(const QString& ATitle, const std::function<void(bool Exist)>& AProc);
    void CloseDialogWithCancel();
    // A reply refusing the user's token: the sync ends as it stood and the sign-in dialog
    // follows; true when it was one.
    bool ExpiredSignIn(const QString& AReplyText);
    void SyncFailed(const QString& AText, const QString& ATitle = QString());
    void Message(const QString& AText, const QString& ATitle = QString());
    int RunModal(QDialog* ADialog);
    bool SaveProject(bool AWithPrompt);

    // Cloud list handlers.
    void DownloadSyncProject(TFrm_CloudList* AList, const QString& ID, const QString& Name);
    void RemoveFromCloud(const QString& Name, const QString& ID, const std::function<void(const QString&)>& Success,
                         const std::function<void()>& Fault);
    QString SelectSavePath(const QString& AName);
    void DoSyncProjectDownloaded(const QString& AFileName);

    QString Token() const;
    QString ServiceURL(const QString& APath) const;
    // The synced-copies entry of the project AProjectId in the file APath (empty without
    // an id); and records the file as one in step with the cloud now.
    static QString SyncedCopyName(const QString& AProjectId, const QString& APath);
    void MarkSynced(const QString& AProjectId, const QString& APath);

    QPointer<QWidget> FMainForm;
    // The page worker while it exists (FPageworkerGuard follows it).
    TVantPageWorker* PageWorker() const { return FPageworkerGuard ? FPageworker : nullptr; }
    TVantPageWorker* FPageworker = nullptr;
    QPointer<QObject> FPageworkerGuard;
    TProjectManager* FProjectManager = nullptr;
    TSyncState FCurrentProjectSyncState = SyNone;
    TJson FPullInfo; // null when absent
    TJson FPushInfo; // null when absent
    bool FHasPull = false;
    bool FHasPush = false;
    TCloudProjectInfo FProjectInfo;
    QString FProjectId; // the project's own id, the cloud identity
    TSyncType FSyncType = StNormal;
    bool FIsRuning = false;
    QPointer<TFrmSyncAlarmInfo> FSyncAlarmForm;
    bool FStartedDownload = false; // the direction the user started in the dialog
    QDateTime FLastVersionTime;
    int FSyncVersionPageCount = 0;
    std::unique_ptr<TSyncRecordManager> FSyncRecordManager;
    std::unique_ptr<TSyncRecordManager> FSyncedCopies;
    std::unique_ptr<TCloseFlowWithSyncManager> FCloseFlowManager;
    QString FCureentFilePath;
    bool FCanClose = false;
    bool FBlock = false;
    QString FDownloadedFile; // the cloud project the list downloaded
};
