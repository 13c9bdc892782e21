#pragma once
// The open project as the rest of the program sees it. The manager owns the project
// file's bytes as they were opened (the whole archive stays in memory), the project
// document, the backup manager and the project display, and carries out opening,
// creating, saving, saving under another name and reloading, with their prompts, busy
// state, backups, the upgrade of old page formats and the recent-projects list. The main
// window makes one manager for each project it opens or makes new and frees it when the
// project closes.
//
// The project file is written only through a temporary file renamed over it when
// complete, so a crash, a kill or a failed write leaves either the last saved file or
// the new one. A save, a save as and a backup write what changed since the saved file and
// copy its other entries as they are stored, read from the file where they lie, as long as
// the file is the content this manager read or wrote (its stamp); a file written into by
// another program meanwhile is not read from: the whole project is written. While a
// project is open its file stays locked (flock) against other instances; a file locked
// elsewhere or not writable does not open.

#include "foundation/core/VantTypes.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectDisplay.h"
#include "project/manager/ProjectFileLock.h"
#include "project/manager/ProjectFragment.h"
#include "project/manager/ProjectSearchAdapter.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;
class IDocumentStrategy;
class IProjectAlert;
class TBackupManager;
class TColorValue;
class TProjectManager;
class TVantDocument;
class TVantMasterModule;
class TVantMasterPage;
struct TSafeSaveOptions;

// Busy state of the project manager. Scoped: the page-status colours own the unscoped
// "ps" names.
enum class TWorkerStatus { psNormal, psOpening, psSaving, psBackuping, psRestore };

// What OnPageChanged asks of the page editor's owner.
enum TPageChangeMode {
    PmNone,     // open the page
    PmOnlySave, // store the open page's components into its document
    PmRemove,   // the page goes away
    PmRename,
    PmReload // load the page again
};

// Hooks for the main window; each Send… calls its hook when one is set.
class TProjectEvent {
public:
    explicit TProjectEvent(TProjectManager* manager) : Manager(manager) {}

    using TNotifyEvent = std::function<void(TProjectManager* sender)>;
    TProjectManager* Manager;
    TNotifyEvent OnBeforeSave;
    TNotifyEvent OnAfterSave;
    TNotifyEvent OnSavePageThumb;
    TNotifyEvent OnCleanupPage;
    TNotifyEvent OnCloseProject;
    TNotifyEvent OnModifiedChanged;
    // Before a backup writes the project: the page being edited puts its components into
    // its page document, so that the backup holds the edits not saved yet.
    TNotifyEvent OnBeforeBackup;
    // A backup of the project failed for a new reason, or one was written after a failure
    // (the backup manager's FailureText says which).
    TNotifyEvent OnBackupFailureChanged;
    std::function<void(TVantPage* page)> OnImportPageConvert;
    std::function<void(const QString& fileName)> OnRestoreProject;
    std::function<void(TVantPage* page, TPageChangeMode mode)> OnPageChanged;
    std::function<void(TVantPageItem* pageItem)> OnCreatePageItemEvent;
    std::function<void(TVantPageItem* pageItem)> OnRemovePageItemEvent;

    void SendBeforeSaveMessage();
    void SendAfterSaveMessage();
    void SendSavePageThumbMessage();
    void SendCleanupPageMessage();
    void SendCloseProjectMessage();
    void SendModifiedChangedMessage();
    void SendBeforeBackupMessage();
    void SendBackupFailureChangedMessage();
    void SendPageConvertMessage(TVantPage* page);
    void SendRestoreProjectMessage(const QString& fileName);
    void SendPageChangedMessage(TVantPage* page, TPageChangeMode mode);
    // Not sent for nullptr.
    void SendCreatePageMessage(TVantPageItem* pageItem);
    void SendRemovePageMessage(TVantPageItem* pageItem);
};

// Lookups in the open project.
class TProjectFinder {
public:
    explicit TProjectFinder(TProjectManager* manager) : Manager(manager) {}
    TProjectManager* Manager;

    // Pages of the main module's tree, depth first.
    TVantPage* FindPageByID(const QString& id) const;
    TVantPage* FindPageByTitle(const QString& title) const;
    // Modules too, the main module itself included.
    TVantPageItem* FindPageItemByID(const QString& id) const;
    TVantMasterPage* FindMasterByID(const QString& id) const;
    TVantPage* GetFirstPage() const;
    // The first page in tree order marked as the last open one.
    TVantPage* GetLastOpenPage() const;
    // Calls proc for every page in tree order.
    void TraverseAllPages(const std::function<void(TVantPage*)>& proc) const;

private:
    // The first page in tree order that passes the test.
    TVantPage* FirstPageWhere(const std::function<bool(TVantPage*)>& test) const;
};

// Project-wide settings of the open project.
class TProjectPropertities {
public:
    explicit TProjectPropertities(TProjectManager* manager) : Manager(manager) {}
    TProjectManager* Manager;

    TVantProjectParams Params() const;
    void SetParams(const TVantProjectParams& params);
    QList<TColorValue> FavoriteColors() const;
    void SetFavoriteColors(const QList<TColorValue>& colors);
    TVantProjectSourceFrom ProjectFrom() const;
    void SetProjectFrom(TVantProjectSourceFrom value);
    bool WebDemoPreviewCenter() const;
    void SetWebDemoPreviewCenter(bool value);

    // Applies the page-properties dialog's result to the open page, or to every page after
    // a bmAdjustment backup (AApplyRecToAll says which values reach every page and become
    // the project's defaults). Nothing, and false, when the values equal the project's
    // defaults; the open page is written back first and reloaded after. AIsApplyDefault
    // is not used.
    bool SetPagePropertites(const TPageProperties* APagePropertites, bool AIsApplyAllPages,
                            const TApplyRec& AApplyRecToAll, bool AIsApplyDefault);
};

class TProjectManager : public IPageItemManager {
public:
    // Makes the companions and takes the prompts from the project-manager factory.
    TProjectManager();
    ~TProjectManager() override;
    TProjectManager(const TProjectManager&) = delete;
    TProjectManager& operator=(const TProjectManager&) = delete;

    // ---- public operations: each reports its own errors and answers false after one ----
    // parent receives the project display. checked is what the check before opening read
    // of the file (CheckProjectArchiveFile): taken over while the file is still as it was
    // read, else the file is read anew.
    bool OpenProject(QWidget* parent, const QString& fileName, bool isAddHistory,
                     std::unique_ptr<TCheckedProjectFile> checked = nullptr);
    bool CreateNew(QWidget* parent, const TVantProjectParams& params);
    bool Save();
    bool SaveAs(const QString& fileName);
    // Reloads the project from its file after a forced synchronisation backup.
    bool ReloadProject();
    // Nothing for a project without a file. With forceBackup a backup is made first and
    // put back when the reopening fails.
    void ReloadProjectThrowException(bool forceBackup);

    // The main module or the master module is modified.
    bool CanSave() const;
    // How many changes the project has seen since it was made or opened: every page item
    // marked modified counts one. Two readings that differ had an edit between them.
    quint64 EditCount() const { return FEditCount; }
    // The project has no file, or its file is gone.
    bool CanSaveAs() const;

    TVantModule* AddModule(const QString& name, TVantPageItem* parentModule);
    TVantPage* AddPage(const QString& name, TVantPageItem* parentModule);
    // A new module "分组" in the common parent of two or more items, holding them.
    TVantModule* ClassifyPages(const QList<TVantPageItem*>& list);
    // Nothing when the target is the item itself or lies below it.
    void Move(TVantPageItem* pageItem, TVantPageItem* targetItem);
    // The largest width and height over the pages of list and all pages below them: page
    // sizes, or the extent of their components.
    QPoint GetMaxValidSize(const QList<TVantPageItem*>& list, bool isOnlyCalculationWorkerSpaceSize);

    // Whether the archive holds a project index. Any error gives false.
    static bool ValidateFileFormat(IDocumentStrategy& zipFile);
    static bool ValidateFileFormat(const QByteArray& stream);
    static bool ValidateFileFormat(const QString& path);
    // The message of a project file that does not open: it offers the history backups only
    // when one of this project exists, and names the file otherwise.
    static QString ReadErrorText(const QString& fileName);

    QString GetID() const;
    // The file name without folder and without everything from its first "."; "项目"
    // without a file.
    QString GetName() const;
    TVantMainModule* GetMainModule() const;
    TVantMasterModule* GetMasterManager() const;
    IProjectDisplay* Display() const { return ProjectDisplay.get(); }

    // ---- page-tree notifications (IPageItemManager) ----
    // Marks the ancestors of a changed item modified while one of their children is,
    // renewing their random codes, and updates the display.
    void SetPageItemModifiedChange(TVantPageItem* pageItem) override;
    void UpdatePageItemTitle(TVantPageItem* pageItem) override;
    void SendCreatePageMessage(TVantPageItem* pageItem) override;
    void SendRemovePageMessage(TVantPageItem* pageItem) override;

    // Makes the display of a project (the project panel registers how at start-up);
    // without a factory the display is a TVantSimpleProjectTree under the parent, which
    // must outlive the manager's display.
    using TDisplayFactory = std::function<std::unique_ptr<IProjectDisplay>(TProjectManager* manager, QWidget* parent)>;
    static void SetDisplayFactory(TDisplayFactory factory);

    virtual bool IsNeedConvertPages(const QString& version) const;

    // ---- fields ----
    QString FileName;
    // The bytes of the project file as it was opened (the document reads its pages from
    // them); empty once the file is written again: writes start from the file itself.
    QByteArray MemoryStream;
    TWorkerStatus WorkerStatus = TWorkerStatus::psNormal;
    std::unique_ptr<TVantDocument> Document;
    std::unique_ptr<TBackupManager> BackupManager;
    std::unique_ptr<IProjectDisplay> ProjectDisplay;
    TProjectEvent Event{this};
    TProjectFinder Finder{this};
    TProjectPropertities Properities{this};
    TProjectFragment Fragment{this};
    TProjectSearchAdapter SearchAdapter{this};
    TProjectMasterSearchAdapter MasterSearchAdapter{this};
    std::shared_ptr<IProjectAlert> PromptAlert;
    bool IsReceivingModifyChange = true;
    bool IsUseBackup = true;

protected:
    friend class TBackupManager;
    friend class TProjectFragment;

    virtual void CreateProjectDisplay(QWidget* owner);
    // Opens the file locked against others and reads it into MemoryStream (the bytes of
    // checked when the locked file is still the content they were read from; checked is
    // reset otherwise). The lock it replaces moves to previous when given, else it is
    // released.
    void LoadProjectFile(const QString& fileName, TProjectFileLock* previous = nullptr,
                         std::unique_ptr<TCheckedProjectFile>* checked = nullptr);
    void DoCreateBackupManager();
    void DoOpenProject(QWidget* parent, const QString& fileName, bool isAddHistory,
                       std::unique_ptr<TCheckedProjectFile> checked = nullptr);
    // Runs inside the document's reading: backs up and upgrades old page formats.
    void ConvertOldPages(TVantDocument* document);
    void DoNewProject(QWidget* parent, const TVantProjectParams& params);
    void DoSave();
    void DoSaveAs(const QString& fileName);
    bool CanDoSave() const;
    bool CanDoSaveAs() const;
    void Alert(const QString& text);
    // Writes bytes as the project file fileName; afterwards this manager's lock is on the
    // file the name holds. Raises EFileSaveError; the file is unchanged then.
    void WriteProjectFile(const QString& fileName, const QByteArray& bytes, const QString& checkpoint);
    // The same with the file written by write (SaveFileSafely's way, with the options given).
    void WriteLockedFile(const QString& fileName, const QString& checkpoint,
                         const std::function<void(const TSafeSaveOptions&)>& write);
    // Writes the document as the project file fileName, clearing the modified flags: with
    // fromSavedFile what changed since the saved file, whose other entries are copied as
    // they are stored, else (or when that fails) the whole project. Raises EDeleteFileError
    // when another instance holds the target, EFileSaveError when the file could not be
    // written; the file is unchanged and the flags as they were then.
    void WriteProjectArchive(const QString& fileName, bool fromSavedFile);
    // The project file is held, is still the content this manager read or wrote (its
    // stamp) and reads as a whole archive: writes start from it.
    bool CanWriteFromSavedFile() const;
    // Runs a save and tells the user what went wrong: a file that cannot be replaced or
    // is missing, the program's own message, or an unexpected error (logged at
    // logLocation, shown with the help link). False after an error.
    bool ReportSaving(const std::function<void()>& save, const QString& logLocation);
    // Shows an unexpected saving error with the help link.
    void ShowSaveFailure();
    // Frees the display (and its control).
    void ReleaseDisplay();

    // Frees the replaced backup managers that run no operation, once control is back in
    // the event loop.
    void ScheduleRetiredCleanup();

private:
    // A replaced backup manager may be the one running the operation that replaced it
    // (a restore reopens the project): it is kept until it has returned.
    void RetireBackupManager();

    TProjectFileLock FLock;
    QPointer<QWidget> FDisplayParent;
    std::vector<std::unique_ptr<TBackupManager>> FRetiredBackupManagers;
    std::unique_ptr<QObject> FContext;
    quint64 FEditCount = 0;
};

// The manager of the item's document; nullptr when it has none.
TProjectManager* GetPageItemProjectManager(TVantPageItem* pageItem);
