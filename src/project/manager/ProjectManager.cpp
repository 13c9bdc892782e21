/*
 * Runs the life of one open project: opening, creating, saving, backing up and reloading it, and
 * editing its page tree. An opening locks the file, checks its bytes, builds the document,
 * converts old pages, loads the backups and makes the display last; a save writes an archive under
 * a lock and replaces the file only with a complete one. The event, finder and property classes
 * are thin helpers that reach the document through the manager. FLock, FileName, MemoryStream and
 * Document describe the same project and have to change together, while WorkerStatus keeps saving
 * and opening apart.
 */
#include "project/manager/ProjectManager.h"

#include "controls/dialogs/Alert.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/ColorValue.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/settings/AppOption.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectXml.h"
#include "project/VantDocument.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"
#include "project/backups/BackupManager.h"
#include "project/recent/HistoryProjectManager.h"
#include "project/tree/VantSimpleProjectTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <cmath>

namespace {

TProjectManager::TDisplayFactory& DisplayFactory()
{
    // Built on the first call, so the factory can be set before any manager exists; all managers
    // share it.
    static TProjectManager::TDisplayFactory factory;
    return factory;
}

// Serves as the shown name of a project without a file and as the mark by which DoSaveAs knows a
// main module that still has its default title.
const QString kProjectTitle = QStringLiteral("项目");
const QString kSaveErrorText = QStringLiteral("项目保存出现异常，请检查文件是否被其他程序占用！");

// Calls an event's hook when one is set.
template <typename THook, typename... TArgs>
void Fire(const THook& hook, TArgs&&... args)
{
    // An unset hook is skipped, so events can be sent without first checking for a listener.
    if (hook)
        hook(std::forward<TArgs>(args)...);
}

// Cuts at the first dot, so "plan.v2.zip" gives "plan"; the title DoSaveAs sets comes from
// completeBaseName and would be "plan.v2".
QString BaseNameOf(const QString& fileName)
{
    return QFileInfo(fileName).fileName().section(QLatin1Char('.'), 0, 0).trimmed();
}

} // namespace

// ---------------------------------------------------------------------------------
// TProjectEvent

void TProjectEvent::SendBeforeSaveMessage()
{
    Fire(OnBeforeSave, Manager);
}

void TProjectEvent::SendAfterSaveMessage()
{
    Fire(OnAfterSave, Manager);
}

void TProjectEvent::SendSavePageThumbMessage()
{
    Fire(OnSavePageThumb, Manager);
}

void TProjectEvent::SendCleanupPageMessage()
{
    Fire(OnCleanupPage, Manager);
}

void TProjectEvent::SendCloseProjectMessage()
{
    Fire(OnCloseProject, Manager);
}

void TProjectEvent::SendModifiedChangedMessage()
{
    Fire(OnModifiedChanged, Manager);
}

void TProjectEvent::SendBeforeBackupMessage()
{
    Fire(OnBeforeBackup, Manager);
}

void TProjectEvent::SendBackupFailureChangedMessage()
{
    Fire(OnBackupFailureChanged, Manager);
}

void TProjectEvent::SendPageConvertMessage(TVantPage* page)
{
    Fire(OnImportPageConvert, page);
}

void TProjectEvent::SendRestoreProjectMessage(const QString& fileName)
{
    Fire(OnRestoreProject, fileName);
}

// The page may be null: SetPagePropertites and the reload send this without an open page too, so a
// hook has to cope with that.
void TProjectEvent::SendPageChangedMessage(TVantPage* page, TPageChangeMode mode)
{
    Fire(OnPageChanged, page, mode);
}

void TProjectEvent::SendCreatePageMessage(TVantPageItem* pageItem)
{
    if (pageItem)
        Fire(OnCreatePageItemEvent, pageItem);
}

void TProjectEvent::SendRemovePageMessage(TVantPageItem* pageItem)
{
    if (pageItem)
        Fire(OnRemovePageItemEvent, pageItem);
}

// ---------------------------------------------------------------------------------
// TProjectFinder

TVantPage* TProjectFinder::FirstPageWhere(const std::function<bool(TVantPage*)>& test) const
{
    TVantPage* found = nullptr;
    // The walk cannot be stopped early; after a match the remaining pages are still visited but no
    // longer tested, so the first page in tree-list order wins when several match.
    TraverseAllPages([&](TVantPage* page) {
        if (!found && test(page))
            found = page;
    });
    return found;
}

TVantPage* TProjectFinder::FindPageByID(const QString& id) const
{
    // An id that one item carries is answered by the id index; shared ones by the walk.
    if (TVantMainModule* main = Manager->GetMainModule(); main && main->IndexedCount(id) <= 1) {
        // The index covers modules as well as pages, so an id that belongs to a module gives
        // nullptr here. Without a main module the walk below is used, which visits nothing and
        // also ends in nullptr.
        TVantPageItem* item = main->UniqueIndexedItem(id);
        return item && item->IsPage() ? static_cast<TVantPage*>(item) : nullptr;
    }
    return FirstPageWhere([&](TVantPage* page) { return page->GetID() == id; });
}

TVantPage* TProjectFinder::FindPageByTitle(const QString& title) const
{
    return FirstPageWhere([&](TVantPage* page) { return page->GetTitle() == title; });
}

TVantPageItem* TProjectFinder::FindPageItemByID(const QString& id) const
{
    TVantMainModule* main = Manager->GetMainModule();
    if (!main)
        return nullptr;
    // The root is compared first, so its own id resolves to the main module itself.
    if (main->GetID() == id)
        return main;
    return main->FindPageItemByID(id);
}

TVantMasterPage* TProjectFinder::FindMasterByID(const QString& id) const
{
    TVantMasterModule* masters = Manager->GetMasterManager();
    return masters ? masters->GetMasterByID(id) : nullptr;
}

TVantPage* TProjectFinder::GetFirstPage() const
{
    TVantMainModule* main = Manager->GetMainModule();
    return main ? main->GetFirstPage() : nullptr;
}

TVantPage* TProjectFinder::GetLastOpenPage() const
{
    return FirstPageWhere([](TVantPage* page) { return page->GetIsLastOpen(); });
}

// Does nothing without a project or with an empty callback, so the finders built on it answer
// nullptr when no project is open.
void TProjectFinder::TraverseAllPages(const std::function<void(TVantPage*)>& proc) const
{
    TVantMainModule* main = Manager->GetMainModule();
    if (!proc || !main)
        return;
    for (TVantPage* page : main->GetAllChildPages(false))
        proc(page);
}

// ---------------------------------------------------------------------------------
// TProjectPropertities

TVantProjectParams TProjectPropertities::Params() const
{
    // Gives a copy, or default values without a project; a change to it reaches the project only
    // through SetParams.
    return Manager->Document ? Manager->Document->ProjectParam.Params : TVantProjectParams();
}

// Stores the values and nothing more: the project is not marked modified here, so a caller that
// wants them saved has to see to that.
void TProjectPropertities::SetParams(const TVantProjectParams& params)
{
    if (Manager->Document)
        Manager->Document->ProjectParam.Params = params;
}

QList<TColorValue> TProjectPropertities::FavoriteColors() const
{
    QList<TColorValue> colors;
    if (Manager->Document)
        for (const auto& color : Manager->Document->ProjectParam.FavoriteColors)
            colors.append(*color);
    return colors;
}

void TProjectPropertities::SetFavoriteColors(const QList<TColorValue>& colors)
{
    if (!Manager->Document)
        return;
    auto& stored = Manager->Document->ProjectParam.FavoriteColors;
    // The project owns its colours through these pointers, so clearing destroys them and any
    // pointer taken from the list before dies here. The new entries are copies of the caller's
    // values.
    stored.clear();
    for (const TColorValue& color : colors)
        stored.push_back(std::make_unique<TColorValue>(color));
}

TVantProjectSourceFrom TProjectPropertities::ProjectFrom() const
{
    return Manager->Document ? Manager->Document->ProjectParam.ProjectFrom : FmLocal;
}

void TProjectPropertities::SetProjectFrom(TVantProjectSourceFrom value)
{
    if (Manager->Document)
        Manager->Document->ProjectParam.ProjectFrom = value;
}

bool TProjectPropertities::WebDemoPreviewCenter() const
{
    return Manager->Document ? Manager->Document->ProjectParam.WebDemoPreviewCenter : true;
}

void TProjectPropertities::SetWebDemoPreviewCenter(bool value)
{
    if (Manager->Document)
        Manager->Document->ProjectParam.WebDemoPreviewCenter = value;
}

namespace {

// The font size a page-properties result carries, in whole pixels.
int PropertiesFontSize(const TPageProperties& AProperties)
{
    // Qt gives -1 as the pixel size of a font set in points. The point size is then taken as it
    // is, without conversion to the screen's resolution, and rounded with halves going to the even
    // number: 10.5 gives 10 and 11.5 gives 12. A negative size ends as 0.
    if (AProperties.Font.pixelSize() > 0)
        return AProperties.Font.pixelSize();
    return RoundHalfEven<int>(std::max(0.0, AProperties.Font.pointSizeF()));
}

} // namespace

// Applies the values to the current page, or to the main module's pages when AIsApplyAllPages is
// set, and then stores the flagged ones as the project's defaults. Answers false, with nothing
// changed, when there is no project or no values, or when size, background and font all equal the
// defaults already.
bool TProjectPropertities::SetPagePropertites(const TPageProperties* APagePropertites, bool AIsApplyAllPages,
                                              const TApplyRec& AApplyRecToAll, bool /*AIsApplyDefault*/)
{
    if (!APagePropertites || !Manager->Document)
        return false;
    const TPageProperties& values = *APagePropertites;
    TVantProjectParams& params = Manager->Document->ProjectParam.Params;
    const int fontSize = PropertiesFontSize(values);
    const QString fontFamily = values.Font.family();
    if (values.BackgroundColor == params.BackgroundColor && values.PageSize == params.DefaultPageSize() &&
        fontSize == params.DefaultFontSize && fontFamily == params.DefaultFontFamily)
        return false;

    IProjectDisplay* display = Manager->Display();
    TVantPage* current = display ? display->GetCurrentOpenPage() : nullptr;
    // Sent before any page is touched, so whatever a listener stores from the open page goes in
    // before the new values.
    Manager->Event.SendPageChangedMessage(current, PmOnlySave);
    // Sends the reload from its destructor, so the open page is reloaded on every way out of the
    // method, an exception in the loop included.
    struct TReload {
        TProjectManager* Manager;
        TVantPage* Page;
        ~TReload() { Manager->Event.SendPageChangedMessage(Page, PmReload); }
    } reload{Manager, current};

    const bool web = params.VantPlatform == MtWeb;
    QList<TVantPage*> pages;
    if (AIsApplyAllPages) {
        // Taken before the first page changes, so the backup holds the old settings of all pages.
        if (Manager->BackupManager)
            Manager->BackupManager->ForceBackup(bmAdjustment);
        pages = Manager->GetMainModule()->GetAllChildPages(false);
    } else if (current) {
        pages.append(current);
    }
    for (TVantPage* page : std::as_const(pages)) {
        TVantBasePageDocument* document = page->GetPageDocument();
        if (!document)
            continue;
        const bool isCurrent = page == current;
        // Outside the web platform only the current page takes the new size; the other pages keep
        // theirs even when the change goes to all.
        if (web || isCurrent)
            document->SetPageSize(values.PageSize);
        // The flags limit only the other pages. With all pages chosen and just ApplyFontSize set,
        // the current page takes background, font size and family, while the others take the font
        // size alone.
        if (!AIsApplyAllPages || AApplyRecToAll.ApplyBackground || isCurrent)
            document->SetBackgroundColor(values.BackgroundColor);
        if (!AIsApplyAllPages || AApplyRecToAll.ApplyFontSize || isCurrent)
            document->SetFontSize(fontSize);
        if (!AIsApplyAllPages || AApplyRecToAll.ApplyFontFamily || isCurrent)
            document->SetFontFamily(fontFamily);
        if (web)
            document->SetDefaultPageSize(values.PageSize);
        page->SetIsModified(true);
        page->SetIsSpecialModified(true);
    }

    // The flags alone decide what becomes a project default, also when only the current page was
    // changed. The default page size additionally needs the web platform.
    if (AApplyRecToAll.ApplyBackground)
        params.BackgroundColor = values.BackgroundColor;
    if (AApplyRecToAll.ApplyFontSize)
        params.DefaultFontSize = fontSize;
    if (AApplyRecToAll.ApplyFontFamily)
        params.DefaultFontFamily = fontFamily;
    if (AApplyRecToAll.ApplyPageSize && web)
        params.SetDefaultPageSize(values.PageSize);
    // Marks the project for saving even when no page was changed, since the new defaults belong to
    // the project and not to a page.
    Manager->GetMainModule()->SetIsModified(true);
    return true;
}

// ---------------------------------------------------------------------------------
// TProjectManager

TProjectManager::TProjectManager() : FContext(std::make_unique<QObject>())
{
    // The factory may give none; the uses of PromptAlert check for null.
    PromptAlert = GetProjectManagerFactory().CreateProjectAlert();
}

TProjectManager::~TProjectManager()
{
    // Switched off first, so that changes of modified flags during the teardown do not start a
    // walk up a tree that is being destroyed.
    IsReceivingModifyChange = false;
    if (BackupManager)
        BackupManager->SetBackupEnable(false);
    // The display goes before the document it shows.
    ReleaseDisplay();
    // An exception that left a destructor would end the program, so failures while the backups or
    // the document are freed are dropped and the teardown goes on.
    try {
        BackupManager.reset();
    } catch (...) {
    }
    FRetiredBackupManagers.clear();
    try {
        Document.reset();
    } catch (...) {
    }
    // Released last, so the file stays held until the document and the backup managers that read
    // it are gone.
    FLock.Release();
}

void TProjectManager::SetDisplayFactory(TDisplayFactory factory)
{
    DisplayFactory() = std::move(factory);
}

void TProjectManager::ReleaseDisplay()
{
    ProjectDisplay.reset();
}

// A manager may still have a backup running, so it is disabled and set aside instead of being
// destroyed on the spot.
void TProjectManager::RetireBackupManager()
{
    if (!BackupManager)
        return;
    BackupManager->SetBackupEnable(false);
    FRetiredBackupManagers.push_back(std::move(BackupManager));
    ScheduleRetiredCleanup();
}

void TProjectManager::ScheduleRetiredCleanup()
{
    // The zero delay runs this from the event loop, after the present call has returned, so a
    // manager that is retired during one of its own methods is not destroyed under it. With
    // FContext as the context, Qt drops the call when the project manager is gone. A manager still
    // running at that moment stays until the next retirement or the destructor.
    QTimer::singleShot(0, FContext.get(), [this] {
        std::erase_if(FRetiredBackupManagers, [](const auto& manager) { return !manager->IsRunning(); });
    });
}

void TProjectManager::Alert(const QString& text)
{
    if (PromptAlert)
        PromptAlert->Alert(text);
}

QString TProjectManager::GetID() const
{
    return Document ? Document->ProjectParam.ID : QString();
}

QString TProjectManager::GetName() const
{
    return FileName.isEmpty() ? kProjectTitle : BaseNameOf(FileName);
}

TVantMainModule* TProjectManager::GetMainModule() const
{
    return Document ? Document->MainModule() : nullptr;
}

TVantMasterModule* TProjectManager::GetMasterManager() const
{
    return Document ? Document->MasterModule() : nullptr;
}

bool TProjectManager::IsNeedConvertPages(const QString& version) const
{
    // Strictly below: a 3.0 project is converted, a 3.1 project is not.
    return ProjectXml::CompareVersion(version, QStringLiteral("3.1")) < 0;
}

bool TProjectManager::CanSave() const
{
    TVantMainModule* main = GetMainModule();
    if (!main)
        return true;
    TVantMasterModule* masters = GetMasterManager();
    // The masters form a module of their own beside the main module, so a change to a master alone
    // has to be asked for separately.
    return main->GetIsModified() || (masters && masters->GetIsModified());
}

bool TProjectManager::CanSaveAs() const
{
    // True when the project has no file, or when its file has vanished from the disk. The reload
    // asks this too, since there is then nothing to reopen.
    return FileName.isEmpty() || !QFileInfo::exists(FileName);
}

bool TProjectManager::CanDoSave() const
{
    // Both sides have to be idle, the manager and the display, and unlike CanDoSaveAs this also
    // needs a change to save.
    return WorkerStatus == TWorkerStatus::psNormal && CanSave() && ProjectDisplay &&
        ProjectDisplay->GetProjectStatus() == TProjectStatus::psNormal;
}

bool TProjectManager::CanDoSaveAs() const
{
    return WorkerStatus == TWorkerStatus::psNormal && ProjectDisplay &&
        ProjectDisplay->GetProjectStatus() == TProjectStatus::psNormal;
}

// ---- archive checks ----

bool TProjectManager::ValidateFileFormat(IDocumentStrategy& zipFile)
{
    // An archive that cannot be read counts as one without a main index: the answer is false and
    // no exception gets out.
    try {
        return zipFile.IsExist(TVantProjectIndex::GetMainIndexPath());
    } catch (...) {
        return false;
    }
}

bool TProjectManager::ValidateFileFormat(const QByteArray& stream)
{
    try {
        // A local copy, so the caller's bytes stay as they are whatever the archive object does
        // with them; Qt shares the data until one side writes.
        QByteArray bytes = stream;
        TVantDocumentDesktopStrategy zip;
        zip.BeforeSave(bytes, omRead);
        const bool valid = ValidateFileFormat(static_cast<IDocumentStrategy&>(zip));
        zip.AfterSave();
        return valid;
    } catch (...) {
        return false;
    }
}

bool TProjectManager::ValidateFileFormat(const QString& path)
{
    // Read from the archive's directory and its entries' heads, not from their bytes.
    return QFileInfo(path).isFile() && ArchiveFileHasEntry(path, TVantProjectIndex::GetMainIndexPath());
}

// ---- files ----

void TProjectManager::LoadProjectFile(const QString& fileName, TProjectFileLock* previous,
                                      std::unique_ptr<TCheckedProjectFile>* checked)
{
    // The work is done on a local lock and local bytes. FLock, MemoryStream and FileName are set
    // only at the end, so a file that is in use or damaged leaves the manager as it was.
    TProjectFileLock lock;
    const bool reused = FLock.Holds(fileName); // reopening the file this manager holds
    // The lock already held is moved over instead of being taken a second time; the catch below
    // moves it back when reading or checking fails.
    if (reused)
        lock = std::move(FLock);
    else if (!lock.Acquire(fileName))
        throw TVantException(FileInUseMessage(fileName));
    QByteArray bytes;
    try {
        // The bytes the check read serve while the locked file is still what it read.
        TCheckedProjectFile* read = checked ? checked->get() : nullptr;
        // A check of another file, or of a file that has changed since, is worthless. Resetting it
        // clears the caller's pointer as well, so DoOpenProject does not hand the stale check on
        // to the document.
        if (read && (read->FileName != fileName || lock.Stamp() != read->Stamp)) {
            checked->reset();
            read = nullptr;
        }
        if (read) {
            bytes = read->Bytes;
            lock.SetOwnStamp(read->Stamp);
        } else {
            // Taken before the bytes are read: a change meanwhile tells another content.
            lock.SetOwnStamp(lock.Stamp());
            try {
                bytes = lock.ReadAll();
            } catch (const TVantException&) {
                throw TVantException(FileInUseMessage(fileName));
            }
            if (!ValidateFileFormat(bytes))
                throw TVantException(TVantProjectIndex::GetReadErrorMessage());
        }
    } catch (...) {
        if (reused)
            FLock = std::move(lock);
        throw;
    }
    // The lock on the project open until now goes to the caller, which needs it to undo a failed
    // opening. When the same file is reopened there is no second lock to hand over.
    if (previous && !reused)
        *previous = std::move(FLock);
    FLock = std::move(lock);
    MemoryStream = std::move(bytes);
    FileName = fileName;
}

void TProjectManager::WriteProjectFile(const QString& fileName, const QByteArray& bytes, const QString& checkpoint)
{
    WriteLockedFile(fileName, checkpoint,
                    [&](const TSafeSaveOptions& AOptions) { SaveFileSafely(fileName, bytes, AOptions); });
}

void TProjectManager::WriteLockedFile(const QString& fileName, const QString& checkpoint,
                                      const std::function<void(const TSafeSaveOptions&)>& write)
{
    // Another holder of an existing target (another instance with it open) keeps it.
    TProjectFileLock target;
    // A target this manager holds, or one that does not exist yet, needs no lock here. Otherwise
    // the lock lives until the method returns, which keeps other holders out for the whole write.
    if (!FLock.Holds(fileName) && QFileInfo::exists(fileName) && !target.Acquire(fileName))
        throw EDeleteFileError(fileName);
    TProjectFileLock written;
    TSafeSaveOptions options;
    options.Checkpoint = checkpoint;
    options.BeforeRename = [&](QSaveFile& file) {
        // The new file is locked before it takes the name, so no other instance can
        // open it in between.
        if (!written.Adopt(file.handle(), fileName))
            throw EFileSaveError(FileInUseMessage(fileName));
    };
    write(options);
    // Reached only when the write succeeded. After an exception FLock still holds the old file,
    // and the lock on the new one goes with the local variable.
    FLock = std::move(written);
    // The stamp is taken from the file just written, so that CanWriteFromSavedFile can tell this
    // program's own write from a later one by somebody else.
    FLock.SetOwnStamp(FLock.Stamp());
    // The file holds the project now; the document reads from the bytes it was opened on.
    MemoryStream.clear();
}

// All the conditions have to hold, from the held lock and the unchanged stamp to the main index in
// the archive; if one fails, the callers write the whole project instead.
bool TProjectManager::CanWriteFromSavedFile() const
{
    // A file another program wrote into since is not read from (the lock is advisory): its
    // entries may be another project's or damaged.
    return !FileName.isEmpty() && FLock.Holds(FileName) && FLock.OwnStamp() && FLock.Stamp() == FLock.OwnStamp() &&
        ArchiveFileHasEntry(FileName, TVantProjectIndex::GetMainIndexPath());
}

void TProjectManager::WriteProjectArchive(const QString& fileName, bool fromSavedFile)
{
    // Shared by both ways of writing below. The archive is completed straight into the writer, and
    // Commit comes last, so an exception before it leaves the target alone.
    const auto write = [&](TWrittenArchive& AArchive) {
        WriteLockedFile(fileName, QStringLiteral("project"), [&](const TSafeSaveOptions& AOptions) {
            TSafeFileWriter file(fileName, AOptions, AArchive.ExpectedSize());
            AArchive.CloseInto(file);
            file.Commit();
        });
    };
    // The saved file with what changed since: its other entries are copied as they are
    // stored.
    if (fromSavedFile && CanWriteFromSavedFile()) {
        try {
            // The archive reads unchanged entries from the old file while the new one is written.
            // It gets a descriptor of its own because WriteLockedFile replaces FLock while the
            // archive object is still alive.
            std::unique_ptr<TWrittenArchive> archive =
                Document->WriteArchiveOnFile(FLock.DuplicateDescriptor(), *FLock.OwnStamp(), false, true);
            write(*archive);
            return;
        } catch (const EDeleteFileError&) {
            // Writing whole would meet the same holder of the target, so this error is passed on
            // without a second try. The modified marks are put back first, since the write for a
            // save takes them as saved and the project would otherwise look unchanged.
            Document->RestorePreviousModified();
            throw;
        } catch (const std::exception&) {
            // written whole below
            Document->RestorePreviousModified();
        }
    }
    // The archive written whole; a write that fails leaves the file as it was.
    std::unique_ptr<TWrittenArchive> archive = Document->WriteArchive(QByteArray(), true, true);
    try {
        write(*archive);
    } catch (const EDeleteFileError&) {
        Document->RestorePreviousModified();
        throw;
    } catch (const std::exception&) {
        // The marks return here too, so that the changes can still be saved later; the cause is
        // replaced by one text meant for the user.
        Document->RestorePreviousModified();
        throw EFileSaveError(kSaveErrorText);
    }
}

// ---- opening ----

void TProjectManager::CreateProjectDisplay(QWidget* owner)
{
    // Kept so that a reload still finds the parent when there is no display to ask.
    FDisplayParent = owner;
    if (DisplayFactory())
        ProjectDisplay = DisplayFactory()(this, owner);
    else
        ProjectDisplay = std::make_unique<TVantSimpleProjectTree>(owner, this);
}

void TProjectManager::DoCreateBackupManager()
{
    // The old manager is retired first, so only the new one takes backups of this project.
    RetireBackupManager();
    BackupManager = TBackupFactory::CreateBackupManager(this);
    BackupManager->SetBackupCallback([this] {
        // Sent before the document is read, so what listeners put into the document on this event
        // is part of the backup.
        Event.SendBeforeBackupMessage();
        // The saved file with what changed since, written like a save that keeps the saved
        // state; a project whose file cannot be written from is written whole.
        if (CanWriteFromSavedFile()) {
            try {
                return Document->WriteArchiveOnFile(FLock.DuplicateDescriptor(), *FLock.OwnStamp(), false, false);
            } catch (const std::exception&) {
                // written whole below
            }
        }
        return Document->WriteArchive(QByteArray(), true, false);
    });
    BackupManager->SetLoadCompleteCallback([] {});
}

// Opens in two stages. Up to the end of the try block a failure puts back the document, lock, name
// and bytes held before; after it the old document is gone, and an error in the conversion save or
// in the display leaves the new project in place.
void TProjectManager::DoOpenProject(QWidget* parent, const QString& fileName, bool isAddHistory,
                                    std::unique_ptr<TCheckedProjectFile> checked)
{
    if (ProjectDisplay) {
        // The event needs the display, which knows the current page, so it goes out before the
        // display is released.
        Event.SendPageChangedMessage(ProjectDisplay->GetCurrentOpenPage(), PmRemove);
        ReleaseDisplay();
    }
    // The backup callback reads Document and FLock through this manager, so backups have to stop
    // before both are exchanged below.
    RetireBackupManager();
    FDisplayParent = parent;

    bool infoShown = false;
    if (PromptAlert && PromptAlert->IsOpenProjectShowPrompt(fileName)) {
        PromptAlert->ShowOpenPropInfo(QStringLiteral("正在加载项目，请稍候..."));
        infoShown = true;
    }
    // Blocks ordinary saves while the document is incomplete, and tells DoSaveAs that a save
    // during this time comes from the conversion.
    WorkerStatus = TWorkerStatus::psOpening;
    // What the manager held, put back when the opening fails.
    QString previousFileName = FileName;
    QByteArray previousStream = MemoryStream;
    // Moved aside and not destroyed, so a failed opening can return to it.
    std::unique_ptr<TVantDocument> previousDocument = std::move(Document);
    TProjectFileLock previousLock;
    // Ends the opening on every way out: the notice is hidden if this call showed it, and the
    // status returns to normal.
    struct TEnd {
        TProjectManager* Self;
        bool InfoShown;
        ~TEnd()
        {
            if (InfoShown && Self->PromptAlert)
                Self->PromptAlert->HideOpenPropInfo();
            Self->WorkerStatus = TWorkerStatus::psNormal;
        }
    } end{this, infoShown};
    try {
        LoadProjectFile(fileName, &previousLock, &checked);
        Document = std::make_unique<TVantDocument>(this);
        // Made before Open, because ConvertOldPages runs inside Open and needs it to back up the
        // old file.
        DoCreateBackupManager();
        Document->OpenPlatform = opDesktop;
        Document->Open(
            MemoryStream, [this](TVantDocument* document) { ConvertOldPages(document); }, omReadWrite, checked.get());
        // The checked bytes have served their purpose and are freed before the rest of the
        // opening.
        checked.reset();
    } catch (...) {
        // Undoes the exchange. If project A was open and B failed after it was locked,
        // previousLock holds A, and moving it back lets B go. If nothing was open, previousLock is
        // empty and FLock is released unless it holds the old name. If B could not be locked at
        // all, FLock never left A and stays.
        Document = std::move(previousDocument);
        // The file that failed to open is let go; the project that stays open keeps its own.
        if (previousLock.IsHeld())
            FLock = std::move(previousLock);
        else if (!FLock.Holds(previousFileName))
            FLock.Release();
        FileName = previousFileName;
        MemoryStream = previousStream;
        // The former backup manager was retired above, so a project that stays open gets a new
        // one; without a project the one made for the failed file is retired.
        if (Document)
            DoCreateBackupManager();
        else
            RetireBackupManager();
        throw;
    }
    previousDocument.reset();

    // Disabled while the stored backups are read, so that none is taken in the middle of the
    // loading.
    BackupManager->SetBackupEnable(false);
    BackupManager->LoadBackups();
    BackupManager->SetBackupEnable(true);

    // The pages were converted in memory during Open, but the file still has the old form. The
    // converted project is backed up first and then written over the file; DoSaveAs allows this
    // without a display because the status is still psOpening.
    if (IsNeedConvertPages(Document->PageParam.Version)) {
        BackupManager->ForceBackup(bmProjectCovert);
        DoSaveAs(FileName);
    }

    // The display comes last, when the document, its backups and the file on disk are settled.
    CreateProjectDisplay(parent);
    if (ProjectDisplay)
        ProjectDisplay->LoadProject();
    if (isAddHistory)
        GetHistoryProjectManager().AddProject(FileName);
}

void TProjectManager::ConvertOldPages(TVantDocument* document)
{
    if (!IsNeedConvertPages(document->PageParam.Version))
        return;
    bool backedUp = false;
    if (BackupManager) {
        // Backs up the file as it is on disk, before any page is converted; a null result means
        // there is no such backup.
        backedUp = BackupManager->ForceBackup(FileName) != nullptr;
        // No automatic backup may catch the pages half converted; DoOpenProject enables backups
        // again once the opening has succeeded.
        BackupManager->SetBackupEnable(false);
    }
    if (PromptAlert)
        PromptAlert->ShowProjectConvertAlert(FileName);
    // The file is rewritten only while its old form survives somewhere: in the backup or
    // in the copy beside it.
    if (!backedUp) {
        QFile copy(FileName + QLatin1Char('~'));
        // The copy counts only when it equals the bytes just read, so an outdated or cut-off copy
        // does not pass as a backup.
        const bool copied = copy.open(QIODevice::ReadOnly) && copy.readAll() == MemoryStream;
        if (!copied) {
            const QString question = QStringLiteral("文件自动备份失败，是否继续打开项目？");
            TAlert::YesNo(question);
            // Any answer but yes or OK leaves by exception, which makes DoOpenProject undo the
            // opening before the file is rewritten.
            if (TAlert::LastModalResult != mrYes && TAlert::LastModalResult != mrOk)
                throw TVantException(question);
        }
    }
    if (PromptAlert)
        PromptAlert->ShowOpenPropInfo(QStringLiteral("正在更新项目文件版本，请稍候..."));
    QList<TVantPage*> pages = document->MainModule()->GetAllChildPages(false);
    // Masters are not below the main module, so they are added to the list by hand; otherwise they
    // would stay in the old form.
    for (TVantMasterPage* master : document->MasterModule()->ToMasterArray())
        pages.append(master);
    for (TVantPage* page : std::as_const(pages)) {
        page->ConvertPageCompatible();
        // A page that did not convert would lose its content in the rewrite.
        if (!page->GetIsLoaded())
            throw TVantException(TVantProjectIndex::GetReadErrorMessage());
    }
}

void TProjectManager::DoNewProject(QWidget* parent, const TVantProjectParams& params)
{
    // Listeners hear of the closing while the old project and its display are still there.
    Event.SendCloseProjectMessage();
    ReleaseDisplay();
    FileName.clear();
    MemoryStream.clear();
    // Without this the former file would stay locked although the new project has nothing to do
    // with it.
    FLock.Release();
    Document = std::make_unique<TVantDocument>(this);
    // The default title stays until the first DoSaveAs replaces it by the name of the file.
    Document->MainModule()->SetTitle(kProjectTitle);
    Document->ProjectParam.Params = params;
    Document->AddPage(QStringLiteral("首页"), Document->MainModule());
    // Made after the new document, since its callback reads Document; the manager of the former
    // project is retired on the way.
    DoCreateBackupManager();
    BackupManager->SetBackupEnable(true);
    CreateProjectDisplay(parent);
    if (ProjectDisplay)
        ProjectDisplay->LoadProject();
}

// ---- saving ----

void TProjectManager::DoSave()
{
    // Returns without an error when nothing has changed or something else is running, so Save
    // answers true in these cases too.
    if (!CanDoSave())
        return;
    WorkerStatus = TWorkerStatus::psSaving;
    // Runs after a failed write as well, so AfterSave and the event tell that saving has ended,
    // not that it succeeded. The status returns to normal last; listeners still see psSaving.
    struct TEnd {
        TProjectManager* Self;
        ~TEnd()
        {
            if (Self->ProjectDisplay)
                Self->ProjectDisplay->AfterSave();
            Self->Event.SendAfterSaveMessage();
            Self->WorkerStatus = TWorkerStatus::psNormal;
        }
    };
    {
        TEnd end{this};
        Event.SendBeforeSaveMessage();
        ProjectDisplay->BeforeSave();
        WriteProjectArchive(FileName, true);
    }
    // The file is read back as a check, outside the guard's block on purpose: DoSaveAs does
    // nothing unless the status is normal again, which the guard sees to. It then writes the
    // project once more to the same name.
    if (!ValidateFileFormat(FileName))
        DoSaveAs(FileName);
}

void TProjectManager::DoSaveAs(const QString& fileName)
{
    // An opening that converted the pages rewrites the whole file.
    const bool converting = WorkerStatus == TWorkerStatus::psOpening;
    if (!CanDoSaveAs() && !converting)
        return;
    // A backup may read from the saved file through FLock, which this save is about to replace;
    // the guard below enables backups again, also after a failure.
    if (BackupManager)
        BackupManager->SetBackupEnable(false);
    WorkerStatus = TWorkerStatus::psSaving;
    struct TEnd {
        TProjectManager* Self;
        ~TEnd()
        {
            if (Self->ProjectDisplay)
                Self->ProjectDisplay->AfterSave();
            Self->WorkerStatus = TWorkerStatus::psNormal;
            if (Self->BackupManager)
                Self->BackupManager->SetBackupEnable(true);
        }
    };
    {
        TEnd end{this};
        if (ProjectDisplay)
            ProjectDisplay->BeforeSave();
        // Nothing at the target is deleted first: the new file replaces it only once it
        // is complete.
        ForceCreateDirectory(QFileInfo(fileName).absolutePath());
        TVantMainModule* main = GetMainModule();
        // Only the default title is replaced, so a title the user gave survives. It happens before
        // the write, so the new file already carries it.
        if (main->GetTitle() == kProjectTitle)
            main->SetTitle(QFileInfo(fileName).completeBaseName().trimmed());
        // A converted project is written whole, because the entries of the saved file still have
        // the old page form and must not be copied.
        WriteProjectArchive(fileName, !converting);
        // Set only after the write, so a failed save leaves the project under its former name.
        FileName = fileName;
    }
    // A file that fails the check is not entered in the history.
    if (!ValidateFileFormat(FileName))
        throw TVantException(QStringLiteral("项目另存时出错，请重试。"));
    GetHistoryProjectManager().AddProject(FileName);
}

void TProjectManager::ShowSaveFailure()
{
    const QString text =
        QStringLiteral("抱歉，检测到保存项目出现异常。\r\n为确保你的数据不会受到严重损坏，请重启软件后再进行设计。");
    const QString url = GetAppOption().GetSaveHelpURL();
    // The help button appears only when a help address is configured.
    if (url.isEmpty())
        TAlert::Ok(text, QStringLiteral("提示"));
    else
        TAlert::Ok(text, QStringLiteral("查看帮助"), url, QStringLiteral("提示"));
}

// ---- public operations ----

QString TProjectManager::ReadErrorText(const QString& fileName)
{
    // The history backups are offered only when there is one of this project.
    if (TBackupManager::HasBackupOfProjectFile(fileName))
        return TVantProjectIndex::GetReadErrorMessage();
    return QStringLiteral("抱歉，我们检测到项目文件“%1”读取异常。").arg(QFileInfo(fileName).fileName());
}

bool TProjectManager::OpenProject(QWidget* parent, const QString& fileName, bool isAddHistory,
                                  std::unique_ptr<TCheckedProjectFile> checked)
{
    try {
        DoOpenProject(parent, fileName, isAddHistory, std::move(checked));
        return true;
    } catch (const TVantException& e) {
        TVantLogger::Submit(QStringLiteral("TProjectManager.OpenProject"));
        // The general read error is recognised by its text and exchanged for ReadErrorText, which
        // knows whether backups exist; other messages are shown as raised.
        Alert(e.Message() == TVantProjectIndex::GetReadErrorMessage() ? ReadErrorText(fileName) : e.Message());
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TProjectManager.OpenProject"));
        Alert(ReadErrorText(fileName));
    }
    return false;
}

bool TProjectManager::CreateNew(QWidget* parent, const TVantProjectParams& params)
{
    try {
        DoNewProject(parent, params);
        return true;
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TProjectManager.CreateNew"));
        Alert(QStringLiteral("创建项目失败！"));
    }
    return false;
}

bool TProjectManager::Save()
{
    return ReportSaving([this] { DoSave(); }, QStringLiteral("TProjectManager.Save"));
}

bool TProjectManager::SaveAs(const QString& fileName)
{
    return ReportSaving([this, &fileName] { DoSaveAs(fileName); }, QStringLiteral("TVantProjectTree.DoSaveAs"));
}

// Turns each kind of failure into a message and the answer false. The first matching handler is
// the one that runs, so the specific kinds stand before TVantException; only errors that none of
// them names are logged here and bring the advice to restart.
bool TProjectManager::ReportSaving(const std::function<void()>& save, const QString& logLocation)
{
    try {
        save();
        return true;
    } catch (const EDeleteFileError&) {
        // The target could not be replaced (another instance holds it).
        Alert(kSaveErrorText);
    } catch (const EFileNotFound& e) {
        Alert(QStringLiteral("“%1”，文件不存在。").arg(e.Message()));
    } catch (const TVantException& e) {
        Alert(e.Message());
    } catch (...) {
        TVantLogger::Submit(logLocation);
        ShowSaveFailure();
    }
    return false;
}

bool TProjectManager::ReloadProject()
{
    try {
        ReloadProjectThrowException(true);
        return true;
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TProjectManager.ReloadProject"));
        Alert(QStringLiteral("重新加载项目出现异常！"));
    }
    return false;
}

void TProjectManager::ReloadProjectThrowException(bool forceBackup)
{
    // There is no file to reopen; this is no error, so ReloadProject answers true.
    if (CanSaveAs())
        return;
    // Sent before the backup, so whatever a listener stores from the open page is in it.
    Event.SendPageChangedMessage(ProjectDisplay ? ProjectDisplay->GetCurrentOpenPage() : nullptr, PmOnlySave);
    QWidget* parent = ProjectDisplay ? ProjectDisplay->GetParent() : FDisplayParent.data();
    // A copy is needed: DoOpenProject takes the name by reference, while the opening assigns
    // FileName itself.
    const QString fileName = FileName;
    if (!forceBackup) {
        DoOpenProject(parent, fileName, true);
        return;
    }
    // Reopening reads the file on disk, so unsaved changes survive only in this backup; without it
    // the reload is given up and the project stays open as it is.
    TBackupEntry* entry = BackupManager ? BackupManager->ForceBackup(bmSynchronize) : nullptr;
    if (!entry) {
        Alert(QStringLiteral("项目未能正常备份，刷新项目失败"));
        return;
    }
    // The reopening replaces the backup manager that owns the entry.
    const std::unique_ptr<TBackupEntry> backup = entry->Clone();
    try {
        DoOpenProject(parent, fileName, true);
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TProjectManager.ReloadProject"));
        // A failed opening that had no document to return to leaves no backup manager, yet one is
        // needed to restore the entry.
        if (!BackupManager)
            DoCreateBackupManager();
        // Restoring reopens without a forced backup, so a failure there ends here.
        BackupManager->RestoreProject(backup.get());
    }
}

// ---- the page tree ----

void TProjectManager::SetPageItemModifiedChange(TVantPageItem* pageItem)
{
    if (!IsReceivingModifyChange || !pageItem)
        return;
    // Counts changes that set the flag; clearing it does not lower the count.
    if (pageItem->GetIsModified())
        ++FEditCount;
    TVantMainModule* main = pageItem->GetMainModule();
    const bool becameModified = pageItem->GetIsModified();
    bool mainChanged = pageItem == main;
    TVantPageItem* item = pageItem;
    if (pageItem->IsPage()) {
        if (ProjectDisplay)
            ProjectDisplay->UpdatePageModified(pageItem);
        // A page has been reported to the display already, so the walk starts at its module. A
        // module starts the walk itself, and the loop then only reports it without working out its
        // flag anew.
        item = pageItem->GetParentModule();
    }
    // The SetIsModified calls below would otherwise report back here and start further walks; the
    // guard turns the flag on again even after an exception.
    IsReceivingModifyChange = false;
    struct TRestore {
        bool& Flag;
        ~TRestore() { Flag = true; }
    } restore{IsReceivingModifyChange};
    // Stops after the main module and does not look for a parent above it.
    for (; item; item = item == main ? nullptr : item->GetParentModule()) {
        if (item != pageItem) {
            // Take two modified pages in one module. Clearing the first leaves anyModified true,
            // equal to the module's flag, so the module is left alone; clearing the second makes
            // it false, and the module is cleared, then its parent is looked at in the same way.
            bool anyModified = false;
            for (TVantPageItem* child : item->Items())
                anyModified = anyModified || child->GetIsModified();
            // A child that became modified renews the codes of its ancestors; one that was
            // cleared leaves an ancestor that stays modified (and its code) alone.
            if (becameModified || anyModified != item->GetIsModified()) {
                if (item == main && anyModified != item->GetIsModified())
                    mainChanged = true;
                item->SetIsModified(anyModified);
            }
        }
        if (ProjectDisplay)
            ProjectDisplay->UpdatePageModified(item);
    }
    // Sent after the walk, when all flags agree again, and only if the main module itself was the
    // item or its flag was turned over.
    if (mainChanged)
        Event.SendModifiedChangedMessage();
}

void TProjectManager::UpdatePageItemTitle(TVantPageItem* pageItem)
{
    if (ProjectDisplay)
        ProjectDisplay->UpdatePageItemTitle(pageItem);
}

void TProjectManager::SendCreatePageMessage(TVantPageItem* pageItem)
{
    Event.SendCreatePageMessage(pageItem);
}

void TProjectManager::SendRemovePageMessage(TVantPageItem* pageItem)
{
    Event.SendRemovePageMessage(pageItem);
}

namespace {

// Puts a freshly made item under parentModule and announces it; when any step throws, the item
// leaves the tree again (or is freed when it never entered it) and nullptr comes back.
template <typename TItem, typename TPrepare>
TItem* AttachNewPageItem(TItem* item, TVantPageItem* parentModule, TProjectEvent& event, TPrepare prepare)
{
    try {
        // Done before the item enters the tree, so neither the tree nor a listener meets a page
        // without its content.
        prepare(item);
        parentModule->Add(item, true);
        event.SendCreatePageMessage(item);
        return item;
    } catch (...) {
        // An exception may come before or after the item entered the tree, for example from a
        // listener. Asking the module tells who owns the item now, so it is freed once and not
        // twice.
        if (parentModule->Items().contains(item))
            parentModule->Remove(item, true);
        else
            delete item;
        return nullptr;
    }
}

} // namespace

TVantModule* TProjectManager::AddModule(const QString& name, TVantPageItem* parentModule)
{
    // The assertion stops a debug build only; a release build goes on to the null check and
    // answers nullptr.
    Q_ASSERT(parentModule);
    if (!parentModule)
        return nullptr;
    auto* module = new TVantModule(name.isEmpty() ? QStringLiteral("分组") : name, parentModule, GetGUID());
    return AttachNewPageItem(module, parentModule, Event, [](TVantModule*) {});
}

TVantPage* TProjectManager::AddPage(const QString& name, TVantPageItem* parentModule)
{
    Q_ASSERT(parentModule);
    if (!parentModule)
        return nullptr;
    auto* page = new TVantPage(name.isEmpty() ? QStringLiteral("页面") : name, parentModule, GetGUID());
    // CreateNew gives the page its content before AttachNewPageItem puts it into the tree.
    return AttachNewPageItem(page, parentModule, Event, [](TVantPage* p) { p->CreateNew(); });
}

// Gathers at least two items of one parent in a new module under that parent. The list is checked
// before anything moves, so a refusal leaves the tree unchanged.
TVantModule* TProjectManager::ClassifyPages(const QList<TVantPageItem*>& list)
{
    if (list.size() < 2)
        return nullptr;
    TVantPageItem* parent = list.first()->GetParentModule();
    for (TVantPageItem* item : list)
        if (!item || item->GetParentModule() != parent)
            return nullptr;
    if (!parent)
        return nullptr;
    TVantModule* module = AddModule(QStringLiteral("分组"), parent);
    if (!module)
        return nullptr;
    for (TVantPageItem* item : list) {
        // False takes the item out without freeing it, since it is added to the new module next;
        // the items enter in the order of the list.
        parent->Remove(item, false);
        module->Add(item, true);
    }
    return module;
}

void TProjectManager::Move(TVantPageItem* pageItem, TVantPageItem* targetItem)
{
    if (!pageItem || !targetItem)
        return;
    // Into itself or below itself the item would leave the tree, and its pages with it.
    for (TVantPageItem* item = targetItem; item; item = item->GetParentModule())
        if (item == pageItem)
            return;
    // Taken out before it is added, so the item is never listed under two parents. False keeps it
    // alive in between.
    if (TVantPageItem* parent = pageItem->GetParentModule())
        parent->Remove(pageItem, false);
    targetItem->Add(pageItem, false);
}

// Finds the largest width and the largest height separately: pages of 300 by 900 and 800 by 200
// give 800 by 900, a size neither page has. The point carries the width in x and the height in y,
// and is (0, 0) when no page has a document.
QPoint TProjectManager::GetMaxValidSize(const QList<TVantPageItem*>& list, bool isOnlyCalculationWorkerSpaceSize)
{
    int width = 0;
    int height = 0;
    for (TVantPageItem* item : list) {
        if (!item)
            continue;
        for (TVantPage* page : item->GetAllChildPages(true)) {
            TVantBasePageDocument* document = page->GetPageDocument();
            if (!document)
                continue;
            QSize size;
            if (isOnlyCalculationWorkerSpaceSize) {
                size = document->GetPageSize();
            } else {
                const QRectF rect = document->GetValidRectWithXML();
                // Rounded up, so content 100.2 wide gets 101 and is not cut off at the edge.
                size = QSize(int(std::ceil(rect.width())), int(std::ceil(rect.height())));
            }
            width = std::max(width, size.width());
            height = std::max(height, size.height());
        }
    }
    return QPoint(width, height);
}

TProjectManager* GetPageItemProjectManager(TVantPageItem* pageItem)
{
    // Gives nullptr for a null item and also for an item whose manager is of another type, so
    // callers have to check the result.
    return pageItem ? dynamic_cast<TProjectManager*>(pageItem->Manager()) : nullptr;
}
