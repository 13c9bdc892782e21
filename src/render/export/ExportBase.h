#pragma once
// Export jobs: a job walks a list of items of the project's page tree (pages and modules),
// has every page rendered through the snapshot cache and writes the result somewhere. A
// job runs once, on the UI thread, inside Start: it sets the application status
// asExporting, lets the UI process its events between pages (so that its prompt repaints
// and the prompt's "取消" can be pressed) and, whatever happens, shows the page that was
// open before again (with its selection, zoom and scroll), saves the cache index, closes
// its prompt and restores the status.
//
// - TExportBase: the run order, the closures for success, failure and cancel, the page
//   count and the restore of the open page.
// - TExportAlertBase: the full-window prompt with its cancel button, the 8000-pixel cap on
//   images of phone and tablet pages, and the pages written smaller than asked because
//   their image would have exceeded that cap or the picture budget.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "editor/VantPageWorker.h"
#include "foundation/core/CommonInterfaced.h"
#include "foundation/core/VantException.h"

class TVantPage;
class TVantPageItem;
class TFullScreenAlertWindow;

// A failure of an export that the program did not expect (a file of its own installation
// missing or damaged), in the user's words: reported like any unexpected error, and told
// as "出现意外错误（<its words>）".
VANT_DECLARE_EXCEPTION(EExportFault, TVantException)

// The text as a sentence: with "。" at its end unless it ends with "。", "！" or "？" already.
QString ExportSentence(const QString& AText);

// The total page count, the 1-based number of the page being exported, and its item.
using TExportProgress = std::function<void(int ATotal, int ACurrent, TVantPageItem* AItem)>;

class TExportBase : public QObject, public ICommonNotification {
    Q_OBJECT
public:
    // Neither may be null (std::invalid_argument "parameter is null."); the list is not
    // owned and must outlive the job.
    TExportBase(TVantPageWorker* APageWorker, const QList<TVantPageItem*>& AList);
    ~TExportBase() override;

    // Runs the job now unless the list is empty.
    virtual void Start();
    // Sets the cancel flag (the walk stops before its next page) and keeps the closure to
    // call at the end of the run (it may be empty).
    void Cancel(std::function<void()> ACancelProc = {});

    bool IsRuning() const { return FIsRuning; }
    bool IsCancel() const { return FIsCancel; }
    int PageTotalCount() const { return FPageTotalCount; }
    int CurrentExportIndex() const { return FCurrentExportIndex; }
    const QList<TVantPageItem*>& List() const { return FList; }
    TVantPageWorker* PageWorker() const;
    TVantPage* CurrentPage() const { return FCurrentPage; }

    // Set by the creator before Start.
    // The job deletes itself (deleteLater) once Start has run it.
    bool FAutoRelease = false;
    // After a successful run that was not cancelled; what it raises fails the run.
    std::function<void()> FSuccessProc;
    // With the failure text unless the run was cancelled: what failed and why (an
    // unexpected error, which is reported with its own words, is told by the page it
    // happened on, its words left out unless it is an EExportFault), and, for a job
    // that writes a file per page, how many pages were written before it (they stay).
    // What it or FCancelProc raises reaches the caller of Start, after the status is
    // restored.
    std::function<void(const QString& AError)> FFailProc;
    TExportProgress FExportProgress;
    std::function<void()> FBeforeProc;
    std::function<void()> FAfterProc;
    // Enciphering of the page images an HTML export copies; nothing sets them yet.
    QString EncryptDESKey;
    bool IsEncryptContent = false;
    int EncryptLength = 0;

    // Lets the UI process its pending events. Tests replace it to act at these points;
    // an empty hook processes nothing.
    static std::function<void()>& ProcessMessagesHook();

protected:
    // The job itself; see the class comment for the order.
    virtual void DoStart();
    virtual void DoBeforeExport();
    virtual void DoAfterExport();
    virtual void DoExport() = 0;
    // The file a page is written to; empty in the base.
    virtual QString GetExportFileName(const QString& AFolder, const QString& ATitle, int ASerialNumber);
    // One for each page of the list and every page below each item, at any depth.
    virtual void CalcPageTotalCount();
    // The pages whose files are written, told in a failure text; -1 for a job whose
    // output is one whole (not told).
    virtual int WrittenPageCount() const { return -1; }
    // The failure text of a run stopped by AReason (empty: an unexpected error, ADetail
    // the user's words for it, if any).
    QString FailureText(const QString& AReason, const QString& ADetail = QString()) const;
    // Calls FExportProgress with the total, the page number and the item unless cancelled.
    virtual void DoExportProgress(TVantPageItem* AItem);

    static void ProcessMessages();
    void DoFreeNotification(TCommonInterfaced* ASender) override;
    void SetCurrentPage(TVantPage* APage);

    QPointer<QObject> FPageWorker;
    QList<TVantPageItem*> FList;
    bool FIsRuning = false;
    bool FIsCancel = false;
    // The page the worker showed when the job began (cleared when it goes).
    TVantPage* FCurrentPage = nullptr;
    // Its selection, zoom and scroll when the job began.
    TVantPageWorker::TPageView FCurrentView;
    std::function<void()> FCancelProc;
    int FPageTotalCount = 0;
    int FCurrentExportIndex = 0;
    // The title of the page being exported (for the failure text).
    QString FExportingTitle;
    // The pages are all exported: a later failure is no failure of a page.
    bool FPagesDone = false;
};

class TExportAlertBase : public TExportBase {
    Q_OBJECT
public:
    // Longest side of an exported phone or tablet image, in pixels.
    static constexpr float MaxMobileImageSide = 8000.0f;

    using TExportBase::TExportBase;
    ~TExportAlertBase() override;

    // Set by the creator: show the full-window prompt while the job runs.
    bool FShowPrompt = false;
    TFullScreenAlertWindow* PromptAlert() const { return FPromptAlert; }
    float PageScale() const { return FPageScale; }
    // The pages whose image would have exceeded the cap of phone and tablet pages or the
    // picture budget (ImageBudget.h) at the job's scale and was written smaller: each one's
    // title and the scale it was drawn at, in the words of ExportDoneNotice.
    const QStringList& ReducedPages() const { return FReducedPages; }

protected:
    void DoBeforeExport() override;
    void DoAfterExport() override;
    // The prompt "正在导出图片，请稍候..." over the main window, its cancel button bound to
    // Cancel (no closure); nothing unless FShowPrompt.
    virtual void DoShowPrompt();
    virtual void DoClosePrompt();
    virtual void SetPromptText(const QString& ATitle, const QString& ADetail);
    // The longest side of a page's image (the snapshot's MaxImageSide): MaxMobileImageSide
    // on phone and tablet projects, else 0 (none). The snapshot fits its scale to all it
    // holds (the device frame, the components outside the page), and holds all it was
    // fitted to.
    float PageImageSideBound() const;
    // Takes the scale a page's snapshot was made at: below FPageScale, the scale asked for
    // (a page beyond the side's bound or the picture budget), it becomes FPageScale and the
    // page joins ReducedPages.
    void TakeMadeScale(TVantPage* APage, float AScaleMade);

    TFullScreenAlertWindow* FPromptAlert = nullptr;
    float FPageScale = 1.0f;
    QStringList FReducedPages;
};

// The notice of a finished export: ADone, then the pages written smaller, if any.
QString ExportDoneNotice(const QString& ADone, const QStringList& AReducedPages);

// Opens a folder of exported files in the desktop's file manager; when no file manager can
// open it, a notice says where the files are (perhaps a moment later).
void OpenExportedFolder(const QString& AFolder);
// The desktop's opener of a folder: it calls AFailed, at once or once the opener has ended,
// when nothing opened the folder. By default "xdg-open" (its exit code tells), else Qt's
// desktop services. Tests replace it.
using TShellOpenFolder = std::function<void(const QString& AFolder, const std::function<void()>& AFailed)>;
TShellOpenFolder& ShellOpenFolderHook();
// The notice of OpenExportedFolder.
QString ExportedFolderNotice(const QString& AFolder);
