/*
 * Drives a page export from start to end and reports how it went. DoStart sets the exporting
 * status, runs the before step, the page count, DoExport and the after step, then calls the
 * closure for success, cancel or failure. The before step remembers the open page and its view,
 * and the after step shows them again, after a failure too. TExportAlertBase wraps both steps with
 * a prompt window that can cancel the run. The free functions at the end word the notices and open
 * the export folder.
 */
#include "render/export/ExportBase.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorker.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/drawing/ImageBudget.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectDisplay.h"
#include "project/manager/ProjectManager.h"
#include "render/VantCache.h"

namespace {

const char* const KExportModule = "TExportBase.DoStart";

} // namespace

// ---------------------------------------------------------------------------------------
// TExportBase

TExportBase::TExportBase(TVantPageWorker* APageWorker, const QList<TVantPageItem*>& AList)
    : FPageWorker(APageWorker), FList(AList)
{
    // Null items are refused here because CalcPageTotalCount dereferences each item without a
    // check.
    if (!APageWorker || AList.contains(nullptr))
        throw std::invalid_argument("parameter is null.");
}

TExportBase::~TExportBase()
{
    SetCurrentPage(nullptr);
}

std::function<void()>& TExportBase::ProcessMessagesHook()
{
    // One hook shared by all exports and returned by reference, so a caller can replace it; an
    // empty function turns event processing off.
    static std::function<void()> hook = [] { QCoreApplication::processEvents(); };
    return hook;
}

void TExportBase::ProcessMessages()
{
    if (const std::function<void()>& hook = ProcessMessagesHook())
        hook();
}

TVantPageWorker* TExportBase::PageWorker() const
{
    // May be null, so callers test the result before using it.
    return qobject_cast<TVantPageWorker*>(FPageWorker.data());
}

void TExportBase::DoFreeNotification(TCommonInterfaced* ASender)
{
    if (FCurrentPage && static_cast<TCommonInterfaced*>(FCurrentPage) == ASender)
        FCurrentPage = nullptr;
}

void TExportBase::SetCurrentPage(TVantPage* APage)
{
    if (FCurrentPage == APage)
        return;
    if (FCurrentPage)
        FCurrentPage->FreeNotification(this);
    FCurrentPage = APage;
    if (FCurrentPage)
        FCurrentPage->RemoveFreeNotification(this);
}

void TExportBase::Start()
{
    // With nothing to export the status stays untouched and none of the closures runs.
    if (FList.isEmpty())
        return;
    DoStart();
}

void TExportBase::Cancel(std::function<void()> ACancelProc)
{
    // Only marks the run; the closure is kept and called by DoStart at the very end, after the
    // after step. A later call replaces the closure of an earlier one.
    FIsCancel = true;
    FCancelProc = std::move(ACancelProc);
}

void TExportBase::DoStart()
{
    // Every exception from the steps is caught and turned into failText, so the code after the try
    // block runs for each outcome. Only the cancel and failure closures can still throw out of
    // this method, and then endOfRun has already been called.
    TVantAppStatusManager* status = GetAppStatusManager();
    status->SetAppStatus(asExporting);
    FIsRuning = true;
    bool failed = false;
    QString failText;
    // The after step of a failed run; a failure there is reported and goes no further.
    const auto afterFailure = [this] {
        try {
            DoAfterExport();
        } catch (const std::exception& error) {
            TVantLogger::Submit(QLatin1String(KExportModule), QString::fromUtf8(error.what()));
        } catch (...) {
            TVantLogger::Submit(QLatin1String(KExportModule));
        }
    };
    FPagesDone = false;
    FExportingTitle.clear();
    try {
        DoBeforeExport();
        CalcPageTotalCount();
        DoExport();
        // From here on a failure belongs to the after step or the success closure, so FailureText
        // no longer blames a page or adds the count of written pages.
        FPagesDone = true;
        // If this call throws, afterFailure calls it a second time, so an override must bear being
        // run twice.
        DoAfterExport();
        // A failure of the closure fails the run like any other.
        if (!FIsCancel && FSuccessProc) {
            ProcessMessages();
            FSuccessProc();
        }
    } catch (const EExportFault& error) {
        failed = true;
        TVantLogger::Submit(QLatin1String(KExportModule), error.Message());
        // The message of an EExportFault goes in brackets behind the general text, while the
        // message of a TVantException below becomes the text itself.
        failText = FailureText(QString(), error.Message());
        afterFailure();
    } catch (const TVantException& error) {
        failed = true;
        failText = FailureText(error.Message());
        afterFailure();
    } catch (const std::exception& error) {
        // Its words (often the library's own, in English) go to the report only.
        failed = true;
        TVantLogger::Submit(QLatin1String(KExportModule), QString::fromUtf8(error.what()));
        failText = FailureText(QString());
        afterFailure();
    } catch (...) {
        failed = true;
        TVantLogger::Submit(QLatin1String(KExportModule));
        failText = FailureText(QString());
        afterFailure();
    }
    FIsRuning = false;
    // Whatever the closures raise, the status goes back and the job goes when it should.
    const auto endOfRun = [this, status] {
        // deleteLater rather than delete, because the object's own method is still on the stack.
        status->RestoreAppStatus(asExporting);
        if (FAutoRelease)
            deleteLater();
    };
    try {
        // Cancelling wins over failing: a cancelled run that also raised an error calls
        // FCancelProc and never FFailProc.
        if (FIsCancel) {
            if (FCancelProc)
                FCancelProc();
        } else if (failed && FFailProc) {
            FFailProc(failText);
        }
    } catch (...) {
        endOfRun();
        throw;
    }
    endOfRun();
}

void TExportBase::DoBeforeExport()
{
    // Runs before the current page is read, so a page switch made by the closure is what gets
    // remembered.
    if (FBeforeProc)
        FBeforeProc();
    FCurrentExportIndex = 0;
    TVantPageWorker* worker = PageWorker();
    SetCurrentPage(worker ? worker->CurrentPage() : nullptr);
    if (worker)
        FCurrentView = worker->CurrentView();
}

void TExportBase::DoAfterExport()
{
    // The page open before, as the user left it: selection, zoom and scroll.
    if (TVantPageWorker* worker = PageWorker())
        worker->ShowPageAgain(FCurrentPage, FCurrentView);
    // Also reached after a failed or cancelled run, so the cache is saved then as well.
    GetVantCacheManager()->Save();
    if (FAfterProc)
        FAfterProc();
}

QString TExportBase::GetExportFileName(const QString&, const QString&, int)
{
    return QString();
}

void TExportBase::CalcPageTotalCount()
{
    int count = 0;
    // An item that is itself a page counts in addition to its child pages: a page with 3 below it
    // adds 4, a non-page item with 3 adds 3.
    for (TVantPageItem* item : FList)
        count += (item->IsPage() ? 1 : 0) + item->GetAllChildPageCount();
    FPageTotalCount = count;
}

QString TExportBase::FailureText(const QString& AReason, const QString& ADetail) const
{
    // A given reason is used as it stands, and ADetail then has no effect. Without one the text
    // names the page last reported to DoExportProgress, or stays general when there is none or the
    // pages were already done.
    QString text = AReason;
    if (text.isEmpty()) {
        text = FPagesDone || FExportingTitle.isEmpty()
            ? QStringLiteral("出现意外错误")
            : QStringLiteral("导出页面“%1”时出现意外错误").arg(FExportingTitle);
        if (!ADetail.isEmpty())
            text += QStringLiteral("（%1）").arg(ADetail);
    }
    // A sentence: it ends with its full stop.
    text = ExportSentence(text);
    // A negative count leaves the sentence out. With 2 of 5 pages written, the text ends by saying
    // that 2 pages (of 5) were exported and their files kept.
    const int written = WrittenPageCount();
    if (!FPagesDone && written >= 0)
        text += QStringLiteral("已导出%1页（共%2页），已写好的文件都保留着。").arg(written).arg(FPageTotalCount);
    return text;
}

void TExportBase::DoExportProgress(TVantPageItem* AItem)
{
    // Kept even when no progress closure is set or the run is cancelled, since FailureText needs
    // the title.
    if (AItem)
        FExportingTitle = AItem->GetTitle();
    if (FExportProgress && !FIsCancel)
        FExportProgress(FPageTotalCount, FCurrentExportIndex, AItem);
}

// ---------------------------------------------------------------------------------------
// TExportAlertBase

TExportAlertBase::~TExportAlertBase()
{
    delete FPromptAlert;
}

void TExportAlertBase::DoBeforeExport()
{
    // The prompt comes first, so it is already up while the base step runs the caller's closure;
    // processing messages afterwards lets it paint before the export takes the thread.
    DoShowPrompt();
    TExportBase::DoBeforeExport();
    ProcessMessages();
}

void TExportAlertBase::DoAfterExport()
{
    // The earlier page is shown again while the prompt still stands, and only then is the prompt
    // closed.
    TExportBase::DoAfterExport();
    DoClosePrompt();
    ProcessMessages();
}

void TExportAlertBase::DoShowPrompt()
{
    // A prompt already open is kept, so a repeated call makes no second window.
    if (!FShowPrompt || FPromptAlert)
        return;
    QWidget* owner = GetApplicationMainForm();
    FPromptAlert = new TFullScreenAlertWindow(owner);
    FPromptAlert->SetPrompt(QStringLiteral("正在导出图片，请稍候..."), QString());
    FPromptAlert->SetCanCancel(true);
    FPromptAlert->OnCancel = [this] { Cancel(); };
}

void TExportAlertBase::DoClosePrompt()
{
    if (!FPromptAlert)
        return;
    // Read before the delete, as the prompt can't be asked for its parent afterwards. The repaint
    // is immediate and does not wait for the event loop.
    QWidget* main = FPromptAlert->parentWidget();
    delete FPromptAlert;
    FPromptAlert = nullptr;
    if (main)
        main->repaint();
}

void TExportAlertBase::SetPromptText(const QString& ATitle, const QString& ADetail)
{
    if (FPromptAlert)
        FPromptAlert->SetPrompt(ATitle, ADetail);
}

float TExportAlertBase::PageImageSideBound() const
{
    const TVantPageWorker* worker = PageWorker();
    // Zero stands for no bound on the side, which is also the answer without a worker.
    if (!worker)
        return 0.0f;
    const TVantPlatform platform = worker->ProjectParams().VantPlatform;
    return platform == MtMobile || platform == MtPad ? MaxMobileImageSide : 0.0f;
}

void TExportAlertBase::TakeMadeScale(TVantPage* APage, float AScaleMade)
{
    // Written as a negation so that NaN is refused along with zero and negative values. The scale
    // only ever goes down here, so repeating the same scale does not list the page again.
    if (!(AScaleMade > 0) || AScaleMade >= FPageScale)
        return;
    FPageScale = AScaleMade;
    // A scale of 0.456 is listed as 46%. The lower clamp keeps a tiny scale such as 0.001 from
    // being shown as 0%; it reads 1%.
    if (APage)
        FReducedPages << QStringLiteral("“%1”（%2%）")
                             .arg(APage->GetTitle())
                             .arg(RoundHalfEven(std::clamp(double(AScaleMade) * 100, 1.0, 100000.0)));
}

QString ExportSentence(const QString& AText)
{
    if (AText.endsWith(QStringLiteral("。")) || AText.endsWith(QStringLiteral("！")) ||
        AText.endsWith(QStringLiteral("？")))
        return AText;
    return AText + QStringLiteral("。");
}

QString ExportDoneNotice(const QString& ADone, const QStringList& AReducedPages)
{
    // Without reduced pages the notice is passed through unchanged. Otherwise the limits are
    // added, the pixel limit in units of ten thousand to suit the Chinese wording, followed by one
    // line for each reduced page.
    if (AReducedPages.isEmpty())
        return ADone;
    return ADone +
        QStringLiteral("\n\n以下页面的图片超过单张图片的上限（%1 万像素；手机和平板页面的边长另以 %2 像素为限），"
                       "已按比例缩小导出：\n")
            .arg(MaxImagePixels / 10000)
            .arg(RoundHalfEven(TExportAlertBase::MaxMobileImageSide)) +
        AReducedPages.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------------
// the folder of the exported files

TShellOpenFolder& ShellOpenFolderHook()
{
    // The default opener returns before the outcome is known when it uses the tool, so AFailed may
    // be called later from the event loop. It is copied into the handlers for that reason.
    static TShellOpenFolder hook = [](const QString& AFolder, const std::function<void()>& AFailed) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (tool.isEmpty()) {
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(AFolder)))
                AFailed();
            return;
        }
        // Started, not waited for: its exit code says whether a program took the folder.
        auto* process = new QProcess(QCoreApplication::instance());
        // The tool's errors go to this program's own error stream, and its normal output is thrown
        // away.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        // Owned by the application object, the process outlives this call and deletes itself once
        // it has ended.
        QObject::connect(process, &QProcess::finished, process,
                         [process, AFailed](int ACode, QProcess::ExitStatus AStatus) {
                             process->deleteLater();
                             if (AStatus != QProcess::NormalExit || ACode != 0)
                                 AFailed();
                         });
        // A process that fails to start never emits finished, so it is handled here. Other errors
        // are left alone: a crash is followed by finished, and acting on both would tell the user
        // twice.
        QObject::connect(process, &QProcess::errorOccurred, process, [process, AFailed](QProcess::ProcessError AError) {
            if (AError != QProcess::FailedToStart)
                return;
            process->deleteLater();
            AFailed();
        });
        // One argument, no shell; absolute, so that it never reads as an option.
        process->start(tool, {QFileInfo(AFolder).absoluteFilePath()});
    };
    return hook;
}

QString ExportedFolderNotice(const QString& AFolder)
{
    return QStringLiteral("未能打开文件夹，导出的文件在：\n%1").arg(QDir::toNativeSeparators(AFolder));
}

void OpenExportedFolder(const QString& AFolder)
{
    // Captures the folder by value, because the opener may call it after this function has
    // returned.
    const auto tell = [AFolder] { TAlert::Ok(ExportedFolderNotice(AFolder), QStringLiteral("提示")); };
    const TShellOpenFolder& open = ShellOpenFolderHook();
    // An empty hook opens nothing and goes straight to the notice with the path.
    if (open)
        open(AFolder, tell);
    else
        tell();
}
