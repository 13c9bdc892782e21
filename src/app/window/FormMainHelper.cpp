/*
 * Carries out the print, image, HTML and application export commands, and fetches and reads the
 * list of help links. An export first collects its settings in a dialog and then hands them to a
 * job. The image and HTML jobs are started and report through callbacks, so these capture values
 * and the job itself, not locals of the starting function. The application export keeps its job on
 * the stack and waits for it in a local event loop, with the application status set to exporting
 * meanwhile. Hooks held in function statics can replace the way a dialog is run, the data folder
 * and the program path.
 */
#include "app/window/FormMainHelper.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <algorithm>
#include <memory>

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/http/HttpServices.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "render/dialogs/ExportAppDlg.h"
#include "render/dialogs/ExportHtmlDlg.h"
#include "render/dialogs/ExportSettingDlg.h"
#include "render/export/ExportApp.h"
#include "render/export/ExportAppJob.h"
#include "render/export/ExportHtml.h"
#include "render/export/ExportPicture.h"
#include "render/print/VantPrinter.h"
#include "services/ServiceConfig.h"

namespace {

// The longest side of a desktop or web export, and of a phone or tablet page at any scale.
constexpr float KMaxExportSide = 8000.0f;
constexpr float KMobileExportSide = 1920.0f;

// Runs a dialog through the hook when one is set, and the hook's result then counts as the
// dialog's own. Callers go on only with mrOk.
int ExecExportDialog(QDialog* ADialog)
{
    const std::function<int(QDialog*)>& exec = ExportDialogExecHook();
    return exec ? exec(ADialog) : ADialog->exec();
}

// The message of an unexpected failure, with the way to the support when the program
// knows the web site.
void ShowFailureWithSupport(const QString& AText)
{
    const QString site = GetAppOption().GetWebSiteURL();
    if (site.isEmpty())
        TAlert::Ok(AText, ExportCommandTexts::Title);
    else
        TAlert::Ok(AText, QStringLiteral("在线支持"), site + QStringLiteral("/support"), ExportCommandTexts::Title);
}

// Writes the open page back into its document (ending a group edit) and lets the tree
// take its selection afresh.
void PrepareExport(TVantPageWorker* APageWorker, TProjectManager* AProjectManager)
{
    if (APageWorker && APageWorker->CurrentPage())
        APageWorker->SavePageComsData(true);
    // A project manager without a display is allowed; only the refresh is left out then.
    if (IProjectDisplay* display = AProjectManager ? AProjectManager->Display() : nullptr)
        display->RefreshSelectedPages();
}

// The project name as the HTML job names its archive.
QString HtmlPackageName(TProjectManager* AProjectManager)
{
    // The project name comes first, then its ID, then "demo". A name made only of spaces is empty
    // after trimming and so falls through to the ID.
    QString name = VerifyFileName(AProjectManager->GetName()).trimmed();
    if (name.isEmpty())
        name = VerifyFileName(AProjectManager->GetID()).trimmed();
    return name.isEmpty() ? QStringLiteral("demo") : TExportHtml::FitPackageName(name);
}

} // namespace

// Returns a reference to one static function object, so assigning to the result changes the data
// folder for later exports too.
std::function<QString()>& ExportAppDataFolderHook()
{
    static std::function<QString()> hook = [] { return GetResourceDataPath(); };
    return hook;
}

std::function<QString()>& ExportAppProgramHook()
{
    // Empty at the start, in which case DoExportApp leaves the program path as it is.
    static std::function<QString()> hook;
    return hook;
}

std::function<int(QDialog*)>& ExportDialogExecHook()
{
    static std::function<int(QDialog*)> hook;
    return hook;
}

// ---------------------------------------------------------------------------------------
// printing

void DoProjectPrint(TVantPageWorker* APageWorker, const QList<TVantPageItem*>& AList, TPrintType APrintType)
{
    // An empty list opens no print form.
    if (!APageWorker || AList.isEmpty())
        return;
    TVantPrinter printer(APageWorker);
    printer.FContents = AList;
    printer.SetPrintType(APrintType);
    printer.ShowPrintForm();
}

void DoProjectPrintAll(TVantPageWorker* APageWorker, TVantPageItem* AModule)
{
    if (!AModule)
        return;
    // The module stands for all its pages: the list holds this one item, and PtProject tells the
    // printer how to take it.
    DoProjectPrint(APageWorker, {AModule}, PtProject);
}

void DoProjectPrintCurrentPage(TVantPageWorker* APageWorker, TVantPage* APage)
{
    if (!APage)
        return;
    DoProjectPrint(APageWorker, {APage}, PtCurrentPage);
}

// ---------------------------------------------------------------------------------------
// the export scale

float GetBefitScale(TVantPageWorker* APageWorker, TProjectManager* AProjectManager, bool AWholeProject, float AScale)
{
    // A scale of 1 or less is returned as it came; only enlargements are fitted to the limits.
    if (AScale <= 1.0f || !APageWorker)
        return AScale;
    const TVantProjectParams& params = APageWorker->ProjectParams();
    if (params.IsMobilePlatform()) {
        const QSize page = params.DefaultPageSize();
        if (page.width() <= 0 || page.height() <= 0)
            return AScale;
        // The requested scale no longer counts here: the longer side is brought to 1920. For a
        // page of 375 by 812 the ratios are 5.12 and about 2.36, and the smaller one wins, whether
        // 2 or 4 was asked for.
        return std::min(KMobileExportSide / float(page.height()), KMobileExportSide / float(page.width()));
    }
    if (!AProjectManager)
        return AScale;
    QList<TVantPageItem*> list;
    if (AWholeProject) {
        if (TVantMainModule* main = AProjectManager->GetMainModule())
            list.append(main);
    } else if (APageWorker->CurrentPage()) {
        // The single page is used only when the whole project is not wanted; with neither a main
        // module nor a page the list stays empty and the scale is returned unchanged.
        list.append(APageWorker->CurrentPage());
    }
    if (list.isEmpty())
        return AScale;
    const QPoint size = AProjectManager->GetMaxValidSize(list, true);
    // Guards the divisions below against a size of zero.
    if (size.x() <= 0 || size.y() <= 0)
        return AScale;
    // Asked for 3 with a largest size of 4000 by 2000, the limits are 2 and 4, so the result is 2.
    // A side of 16000 gives 0.5, so the result can fall below 1 although the request was above it.
    return std::min({AScale, KMaxExportSide / float(size.x()), KMaxExportSide / float(size.y())});
}

// ---------------------------------------------------------------------------------------
// the image export

void DoProjectExportPng(QWidget* AMainForm, TVantPageWorker* APageWorker, TProjectManager* AProjectManager)
{
    if (!APageWorker || !AProjectManager)
        return;
    // Done before the dialog opens, so that the dialog and the job both work from the saved page
    // and the refreshed selection.
    PrepareExport(APageWorker, AProjectManager);
    TExportPictureSetting setting;
    {
        // The dialog lives only in this block. Its settings are copied out, and it is gone before
        // the job starts.
        TExportSettingDlg dialog(AMainForm);
        dialog.SetPageWorker(APageWorker);
        dialog.SetProjectManager(AProjectManager);
        if (ExecExportDialog(&dialog) != mrOk)
            return;
        setting = dialog.Setting();
        // Reached only after mrOk, so a cancelled dialog leaves the history as it was.
        dialog.SaveToHistory();
    }
    IProjectDisplay* display = AProjectManager->Display();
    // The pages are read after the dialog has closed, so a selection changed while it was open is
    // the one exported.
    const QList<TVantPageItem*> list = display ? display->GetSelectedPages() : QList<TVantPageItem*>();
    if (list.isEmpty())
        return;
    auto* job = new TExportPicture(APageWorker, list);
    job->FSetting = setting;
    // The scale is fitted to the whole project, not to the selected pages, so it does not change
    // with the selection.
    job->FSetting.Scale = GetBefitScale(APageWorker, AProjectManager, true, setting.Scale);
    job->FAutoRelease = true;
    job->FShowPrompt = true;
    // The notice also comes with the folder opened when pages were written smaller.
    job->FSuccessProc = [job, opened = setting.CompleteOpenFile] {
        if (!opened || !job->ReducedPages().isEmpty())
            TAlert::Ok(ExportDoneNotice(ExportCommandTexts::PictureDone, job->ReducedPages()),
                       ExportCommandTexts::Title);
    };
    job->FFailProc = [](const QString& AError) {
        // What failed and why, then the way to the support.
        if (AError.isEmpty())
            ShowFailureWithSupport(QStringLiteral("抱歉，未能成功导出图片，请联系我们。"));
        else
            ShowFailureWithSupport(QStringLiteral("抱歉，未能成功导出图片，%1").arg(AError));
    };
    job->Start();
}

// ---------------------------------------------------------------------------------------
// the HTML demo

void DoExportHtml(QWidget* AMainForm, TVantPageWorker* APageWorker, TProjectManager* AProjectManager)
{
    if (!APageWorker || !AProjectManager)
        return;
    TVantMainModule* main = AProjectManager->GetMainModule();
    if (!main)
        return;
    PrepareExport(APageWorker, AProjectManager);
    TExportHtmlSetting setting;
    {
        TFrm_ExportHtmlDlg dialog(AMainForm);
        dialog.SetPageWork(APageWorker);
        dialog.SetPageTotalCount(main->GetAllChildPageCount());
        dialog.SetVantPlatform(APageWorker->ProjectParams().VantPlatform);
        dialog.SetFileName(HtmlPackageName(AProjectManager));
        dialog.SetProjectManager(AProjectManager);
        if (ExecExportDialog(&dialog) != mrOk)
            return;
        setting = dialog.GetExportHtmlSettingData();
    }
    setting.Scale = GetBefitScale(APageWorker, AProjectManager, true, setting.Scale);
    // The demo takes the main module's items whatever was selected in the tree, and the display's
    // selection is then set to match.
    const QList<TVantPageItem*> list = main->Items();
    if (IProjectDisplay* display = AProjectManager->Display())
        display->SetSelectedPages(list);
    if (list.isEmpty())
        return;
    auto* job = new TExportHtml(APageWorker, list);
    job->FExportSetting = setting;
    job->FAutoRelease = true;
    job->FShowPrompt = true;
    job->FSuccessProc = [job, opened = setting.IsOpenFloder] {
        // Nothing is shown when the folder was opened and no page was reduced; in the other cases
        // the notice appears.
        if (!opened || !job->ReducedPages().isEmpty())
            TAlert::Ok(ExportDoneNotice(ExportCommandTexts::HtmlDone, job->ReducedPages()), ExportCommandTexts::Title);
    };
    job->FFailProc = [](const QString& AError) {
        if (AError.isEmpty())
            ShowFailureWithSupport(QStringLiteral("抱歉，未能成功导出演示\r\n请联系我们。"));
        else
            ShowFailureWithSupport(QStringLiteral("抱歉，未能成功导出演示，%1").arg(AError));
    };
    job->Start();
}

// ---------------------------------------------------------------------------------------
// the demo application

void DoExportApp(QWidget* AMainForm, TProjectManager* AProjectManager)
{
    if (!AProjectManager)
        return;
    const std::function<QString()>& dataFolder = ExportAppDataFolderHook();
    // The hook may itself have been set to an empty function; the usual resource folder then
    // serves.
    const QString dat = dataFolder ? dataFolder() : GetResourceDataPath();
    TExportAppOptions options;
    {
        // The dialog is told which packages can be built from the same folder the job gets below,
        // so its offer matches what the job will find.
        const TVantExportAppResource available(dat);
        TFrmExportApp dialog(AMainForm);
        dialog.SetProjectManager(AProjectManager);
        dialog.SetAvailablePackages(available.HasWindowsTemplate(), available.HasMacTemplate(),
                                    available.HasLinuxRuntime());
        if (ExecExportDialog(&dialog) != mrOk)
            return;
        options = dialog.GetExportAppOptions();
    }
    // The project is saved here; the packers then run on their own thread.
    TDemoPackSource source;
    try {
        source = PrepareDemoPackSource(AProjectManager, options.FilePath);
    } catch (const TVantException& error) {
        // Nothing has started yet and the status is unchanged, so a plain return is enough.
        TAlert::Ok(error.Message(), ExportCommandTexts::Title);
        return;
    }
    // The job is declared outside the block below because its outcome is read after the prompt and
    // the loop are gone.
    TExportAppJob job(dat, source, options);
    if (const std::function<QString()>& program = ExportAppProgramHook())
        static_cast<TVantExportLinuxAppResource*>(job.Resource().Linux())->SetProgramPath(program());
    {
        TFullScreenAlertWindow prompt(AMainForm);
        prompt.setObjectName(QStringLiteral("ExportAppPrompt"));
        prompt.SetPrompt(ExportCommandTexts::AppPrompt, QString());
        prompt.SetCanCancel(true);
        // Cancelling is only a request. The prompt stays until the job reports its end, and its
        // cancel button is switched off so that the request is made once.
        prompt.OnCancel = [&job, &prompt] {
            job.Cancel();
            prompt.SetCanCancel(false);
        };
        prompt.show();
        // A negative fraction means the step has no measurable progress, and its text is shown
        // alone. Otherwise the percentage is rounded: 0.426 becomes 43.
        job.OnProgress = [&prompt](const QString& AStep, double AFraction) {
            prompt.SetPrompt(ExportCommandTexts::AppPrompt,
                             AFraction < 0 ? AStep
                                           : QStringLiteral("%1 %2%").arg(AStep).arg(int(AFraction * 100.0 + 0.5)));
        };
        // The window goes on answering meanwhile; the prompt keeps every other command away.
        TVantAppStatusManager* status = GetAppStatusManager();
        // While this status holds, CanRunExportCommand returns false, so a second export or print
        // command cannot start from inside the loop. It has to be restored once the loop ends.
        status->SetAppStatus(asExporting);
        QEventLoop loop;
        // Connected before Start, so that even a very quick end is reported.
        job.OnFinished = [&loop] { loop.quit(); };
        job.Start();
        // A quit that comes before exec has no effect in Qt, so entering the loop after the job
        // has already ended would wait forever.
        if (job.IsRunning())
            loop.exec();
        status->RestoreAppStatus(asExporting);
    }
    // A cancelled export ends without a message, since the user asked for it.
    switch (job.Outcome()) {
    case TExportAppJob::OcCancelled:
        return;
    case TExportAppJob::OcSucceeded:
        if (options.IsAfterOpenFloder) {
            if (const std::function<void(const QString&)>& open = ExportOpenFolderHook())
                open(options.FilePath);
        } else {
            TAlert::Ok(ExportCommandTexts::AppDone, ExportCommandTexts::Title);
        }
        return;
    case TExportAppJob::OcRefused:
        // A refusal shows its reason alone, while a failure puts the general line about the failed
        // export in front of it.
        TAlert::Ok(ExportSentence(job.ErrorText()), ExportCommandTexts::Title);
        return;
    case TExportAppJob::OcFailed:
        TAlert::Ok(ExportCommandTexts::AppFailed + QLatin1Char('\n') + ExportSentence(job.ErrorText()),
                   ExportCommandTexts::Title);
        return;
    case TExportAppJob::OcUnexpected:
        // The error's own words go to the report; the user is told the package.
        TVantLogger::Submit(QStringLiteral("DoExportApp"), job.ErrorText());
        // The package path is named when the job knows it, in the separators of the platform;
        // otherwise a general sentence stands in its place.
        ShowFailureWithSupport(
            ExportCommandTexts::AppFailed + QLatin1Char('\n') +
            (job.Package().isEmpty()
                 ? QStringLiteral("出现意外错误。")
                 : QStringLiteral("写入“%1”时出现意外错误。").arg(QDir::toNativeSeparators(job.Package()))));
        return;
    }
}

// ---- help links ----

bool DoParseHelpLinkResource(const QString& AJson, QList<THelpEntity>& AList)
{
    // Cleared first, so that a false result leaves an empty list and not the entries of an earlier
    // call.
    AList.clear();
    const QJsonDocument document = QJsonDocument::fromJson(AJson.toUtf8());
    // Text that is not valid JSON gives a null document, which fails this test just as an array at
    // the top level does.
    if (!document.isObject())
        return false;
    // A missing "skills", or one that is not an array, reads as an empty array: the result is then
    // true with an empty list.
    for (const QJsonValue& value : document.object().value(QStringLiteral("skills")).toArray()) {
        const QJsonObject skill = value.toObject();
        // Fields that are absent become empty strings, and the entry is added all the same.
        AList.append({skill.value(QStringLiteral("title")).toString(), skill.value(QStringLiteral("link")).toString()});
    }
    return true;
}

void DoRequestHelpLinkResource(QObject* AOwner, std::function<void(const QList<THelpEntity>&)> ASuccess,
                               std::function<void(const QString&)> AFailure)
{
    // Without a configured service neither callback is called, so a caller must not wait for one.
    if (!TServiceConfig::IsConfigured())
        return;
    auto* request = new THttpRequest(TServiceConfig::WebServiceURL() + QStringLiteral("/skill/list"));
    request->Method = HmGET;
    if (AOwner)
        request->AddFreeNotifySelf(AOwner);
    // The callbacks are captured by value, because the reply may come after this function has
    // returned.
    request->SuccessProc = [ASuccess, AFailure](const QString& AText) {
        const QJsonDocument document = QJsonDocument::fromJson(AText.toUtf8());
        if (!document.isObject()) {
            if (AFailure)
                AFailure(QStringLiteral("网络连接异常！"));
            return;
        }
        const QJsonObject reply = document.object();
        // A reply without a numeric "code" reads as -1 and counts as a failure; only 0 passes. For
        // a code of 3 with a message, the failure callback gets that message.
        if (reply.value(QStringLiteral("code")).toInt(-1) != 0) {
            if (AFailure)
                AFailure(reply.value(QStringLiteral("message")).toString());
            return;
        }
        QList<THelpEntity> list;
        // The same text is parsed again, now for its "skills", which stand beside "code" at the
        // top level. An empty list still counts as success.
        if (DoParseHelpLinkResource(AText, list) && ASuccess)
            ASuccess(list);
    };
    // The kind of error is dropped: the caller gets the same text as for a reply that is not a
    // JSON object.
    request->FailProc = [AFailure](THttpError) {
        if (AFailure)
            AFailure(QStringLiteral("网络连接异常！"));
    };
    request->Start();
}
