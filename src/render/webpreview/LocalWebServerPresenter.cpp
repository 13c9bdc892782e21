/*
 * Publishes the current project for a phone: it saves the project, copies it and an HTML demo into
 * the temporary folder, and runs the local server that hands them out. Turning the server on goes
 * through PrepareProjectFile first, and the server starts only if a preview file name is set
 * afterwards. That name is therefore the sign that the other steps read, while results and errors
 * reach the panel through ShowStatus. Ports are borrowed from the web service when the presenter
 * is built and given back when it is destroyed, after the server has stopped.
 */
#include "render/webpreview/LocalWebServerPresenter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <cstdio>
#include <memory>

#include "editor/VantPageWorker.h"
#include "foundation/platform/FileNames.h"
#include "foundation/core/SysUtils.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "render/export/ExportHtml.h"
#include "render/webpreview/LocalWebServerView.h"
#include "render/webpreview/WebPreviewSetting.h"

namespace {

const QString KCopyFailed = QStringLiteral("项目文件创建失败！");
const QString KStartFailed = QStringLiteral("服务未能启动。");

// Puts ASource in the place of ATarget in one step (readers of the old file keep it).
bool ReplaceFile(const QString& ASource, const QString& ATarget)
{
    // Both paths must lie on one file system, since rename doesn't move data between them. The
    // encoded names are temporaries that live until the call returns.
    return std::rename(QFile::encodeName(ASource).constData(), QFile::encodeName(ATarget).constData()) == 0;
}

} // namespace

std::function<void(const QString& AUrl)>& LocalWebOpenUrlHook()
{
    // Built on the first call and returned by reference, so assigning to the result replaces the
    // action for later callers.
    static std::function<void(const QString&)> hook = [](const QString& AUrl) {
        QDesktopServices::openUrl(QUrl(AUrl));
    };
    return hook;
}

std::function<QString(QWidget*, const QStringList&, const QString&)>& LocalWebChooseIPHook()
{
    static std::function<QString(QWidget*, const QStringList&, const QString&)> hook =
        [](QWidget* AParent, const QStringList& AList, const QString& ACurrent) {
            TFrm_WebPreviewSetting form(AParent);
            form.SetIPList(AList);
            form.SetIP(ACurrent);
            // Cancelling gives an empty string, which GoShowIPListView takes as "keep the present
            // address".
            return form.exec() == mrOk ? form.IP() : QString();
        };
    return hook;
}

TLocalWebServerPresenter::TLocalWebServerPresenter(QObject* AOwner, IWebService* AWebService, int AIdleMs)
    : TMVPPresenter(AOwner), FWebService(AWebService ? AWebService : GetMultiInstanceManager()->WebService())
{
    // Without a service the port is 0, which lets the server take a free one when it starts.
    FWebPort = FWebService ? FWebService->GetAvailablePort() : 0;
    if (FWebService)
        FWebService->SetUsePort(FWebPort);
    FServer = new TLocalWebServerManager(FWebPort, false, AIdleMs, this);
    FServer->OnError = [this](QObject*, const QString&) { ShowStatus(lwLaunchError, KStartFailed); };
    // Answers with the next port to try, or 0 to give up. Example: 8080 is held, so it joins
    // FBusyPorts; the service offers 8081, which is marked used and becomes FWebPort. If the
    // service offers 8080 again, the search ends instead of going round in circles.
    FServer->OnPortBusy = [this](int ABusyPort) {
        if (!FWebService)
            return 0;
        FBusyPorts << ABusyPort;
        const int next = FWebService->GetAvailablePort();
        if (next <= 0 || FBusyPorts.contains(next))
            return 0;
        FWebService->SetUsePort(next);
        FWebPort = next;
        return next;
    };
}

TLocalWebServerPresenter::~TLocalWebServerPresenter()
{
    // Cleared before the stop, so that no late server error reaches ShowStatus while the presenter
    // is being destroyed.
    FServer->OnError = nullptr;
    FServer->SetActive(false);
    if (FWebService) {
        FWebService->ReleaseProt(FWebPort);
        // After a search that gave up, FWebPort is itself among the busy ports; the comparison
        // keeps it from being released a second time.
        for (int port : FBusyPorts)
            if (port != FWebPort)
                FWebService->ReleaseProt(port);
    }
    // The server is also a child of this object; deleting it here takes it off the child list, so
    // QObject's destructor won't delete it again.
    delete FServer;
    FServer = nullptr;
}

bool TLocalWebServerPresenter::Active() const
{
    return FServer->Active();
}

void TLocalWebServerPresenter::SetActive(bool AValue)
{
    if (AValue) {
        PrepareProjectFile();
        // Without a copy there is nothing to serve: the panel keeps the error.
        if (FPreviewFilename.isEmpty())
            return;
        FServer->SetIP(GetAppOption().GetWebLocalServerCustomIP());
    }
    FServer->SetActive(AValue);
    // Starting can fail, and OnError has then put its message on the panel, so success is shown
    // only if the server really runs.
    if (AValue && FServer->Active())
        ShowStatus(lwLaunchSuccess);
}

QStringList TLocalWebServerPresenter::IPList() const
{
    return FServer->IPList();
}

QString TLocalWebServerPresenter::AddressURL() const
{
    return FServer->Root() + QLatin1Char('/');
}

QString TLocalWebServerPresenter::RunURL() const
{
    return FServer->Root() + QStringLiteral("/mobilepreview");
}

void TLocalWebServerPresenter::SetProjectManager(TProjectManager* AValue)
{
    FProjectManager = AValue;
    PrepareProjectFile();
    // A null manager passes an empty ID, which leaves the server with no project to serve.
    FServer->SetProjectID(FProjectManager ? FProjectManager->GetID() : QString());
}

void TLocalWebServerPresenter::SetPageWorker(TVantPageWorker* AValue)
{
    FPageWorker = AValue;
}

void TLocalWebServerPresenter::RefreshWebServer()
{
    if (FServer->Active())
        if (ILocalWebServerView* view = WebView())
            view->NotifyRefresh();
}

void TLocalWebServerPresenter::GoRefresh()
{
    PrepareProjectFile();
    // An empty name means the preparation failed and its error is on the panel, which a success
    // status would overwrite.
    if (!FPreviewFilename.isEmpty() && FServer->Active())
        ShowStatus(lwLaunchSuccess);
}

void TLocalWebServerPresenter::GoClose()
{
    if (OnCloseProc)
        OnCloseProc();
}

QString TLocalWebServerPresenter::HelpURL()
{
    QString site = GetAppOption().GetWebSiteURL().trimmed();
    if (site.isEmpty())
        return {};
    // Strips every trailing slash, so "site//" yields "site/help/phone-preview" with a single
    // separator.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/help/phone-preview");
}

void TLocalWebServerPresenter::GoHelpError()
{
    const QString url = HelpURL();
    // The hook is tested first because calling an empty std::function throws.
    if (!url.isEmpty() && LocalWebOpenUrlHook())
        LocalWebOpenUrlHook()(url);
}

void TLocalWebServerPresenter::RestartServer()
{
    // Works on the server directly, so the project copy and demo aren't prepared again as they are
    // in SetActive.
    FServer->SetActive(false);
    FServer->SetActive(true);
}

void TLocalWebServerPresenter::GoShowIPListView()
{
    RestartServer();
    const QString chosen = LocalWebChooseIPHook()
        ? LocalWebChooseIPHook()(GetAssignViewObject(), FServer->IPList(), FServer->IP())
        : QString();
    // On cancel the server stays as the restart above left it, and the stored address is
    // untouched.
    if (chosen.isEmpty())
        return;
    FServer->SetActive(false);
    FServer->SetIP(chosen);
    // Stored so that the next SetActive(true), which reads the address from the settings, uses the
    // same choice.
    GetAppOption().SetWebLocalServerCustomIP(chosen);
    FServer->SetActive(true);
    if (FServer->Active())
        ShowStatus(lwLaunchSuccess);
}

IMVPView* TLocalWebServerPresenter::DoCreateView(QWidget* AParent, TParameter*)
{
    return new TFrameLocalWebServer(AParent);
}

void TLocalWebServerPresenter::DoShow()
{
    TMVPPresenter::DoShow();
    ShowStatus(lwLaunchBefore);
}

ILocalWebServerView* TLocalWebServerPresenter::WebView() const
{
    // Null when there is no view yet or it lacks this interface, so callers test the result.
    return dynamic_cast<ILocalWebServerView*>(View());
}

void TLocalWebServerPresenter::ShowStatus(TLocalWebServerStatus AStatus, const QString& AError)
{
    // Only errors replace the stored text; a later success leaves the last one readable through
    // ErrorMessage.
    if (AStatus == lwLaunchError)
        FErrorMessage = AError;
    if (ILocalWebServerView* view = WebView())
        view->UpdateWebServerStatus(AStatus, AError);
}

void TLocalWebServerPresenter::PrepareProjectFile()
{
    // A refresh asked for while the copy is being written is the same refresh.
    if (!FProjectManager || FPreparing)
        return;
    FPreparing = true;
    // Resets the flag on every return path below; while it is set, IsReadyToFree answers false and
    // a nested call returns at once.
    const auto prepared = qScopeGuard([this] { FPreparing = false; });
    // A never-saved project has no file to copy; unsaved changes are saved first.
    if (FProjectManager->CanSaveAs()) {
        FPreviewFilename.clear();
        ShowStatus(lwLaunchError, KCopyFailed + QStringLiteral("\r\n项目还没有保存到文件。"));
        return;
    }
    if (FProjectManager->CanSave() && !FProjectManager->Save())
        return;
    const QString id = FProjectManager->GetID();
    const QString target = TLocalWebServerManager::CopyFileName(id);
    const QString part = target + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a part file left by an interrupted run would make the
    // copy fail.
    QFile::remove(part);
    QString error = MakeFolderPath(TLocalWebServerManager::ProjectFolder(id));
    if (error.isEmpty()) {
        QFile source(FProjectManager->FileName);
        // The target is replaced only after a complete copy, so a failed copy leaves the previous
        // one in place.
        if (!source.copy(part) || !ReplaceFile(part, target))
            error = QStringLiteral("无法写入“%1”：%2")
                        .arg(QDir::toNativeSeparators(target),
                             FileWriteFailureReason(target, source.errorString(), source.size()));
    }
    // The demo is tried only once the copy is in place; a failure of either clears the preview
    // name.
    if (!error.isEmpty() || !PrepareDemo(id, error)) {
        QFile::remove(part);
        FPreviewFilename.clear();
        ShowStatus(lwLaunchError, KCopyFailed + QStringLiteral("\r\n") + error);
        return;
    }
    // Set last, when both the copy and the demo step have succeeded.
    FPreviewFilename = target;
}

bool TLocalWebServerPresenter::PrepareDemo(const QString& AProjectID, QString& AError)
{
    // Having nothing to render counts as success: the project copy is then offered without a new
    // demo.
    if (!FPageWorker || !FProjectManager || !FProjectManager->GetMainModule())
        return true;
    const QString folder = TLocalWebServerManager::ProjectFolder(AProjectID);
    const QString demo = TLocalWebServerManager::DemoFolder(AProjectID);
    const QString part = folder + QStringLiteral("/lan.part");
    const QString old = folder + QStringLiteral("/lan.old");
    QDir(part).removeRecursively();
    QDir(old).removeRecursively();
    AError = MakeFolderPath(part);
    if (!AError.isEmpty())
        return false;
    QPointer<TLocalWebServerPresenter> self(this);
    auto* job = new TExportHtml(FPageWorker, FProjectManager->GetMainModule()->Items());
    std::unique_ptr<TExportHtml> owner(job);
    job->FExportSetting.TargetFloder = part;
    job->FExportSetting.Scale = 1.0f;
    bool done = false;
    // The callbacks refer to locals of this call, and the flag is read as soon as Start returns,
    // so success must be reported before then.
    job->FSuccessProc = [&done] { done = true; };
    job->FFailProc = [&AError](const QString& AText) {
        WriteLog(QStringLiteral("Phone preview demo: ") + AText);
        AError = AText;
    };
    job->Start();
    if (!self || !done)
        return false;
    // The job writes the package into a folder named after the project.
    const QStringList written = QDir(part).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Fills in the error and returns false, so each failing step can report and leave in one
    // statement.
    const auto notPlaced = [&AError, &demo] {
        AError = QStringLiteral("无法写入“%1”：%2").arg(QDir::toNativeSeparators(demo), FileWriteFailureReason(demo));
        return false;
    };
    // With no folder or several, it would be unclear which one is the demo.
    if (written.size() != 1)
        return notPlaced();
    // The old demo moves aside in one step and goes once the new one is in its place.
    if (QFileInfo::exists(demo) && !ReplaceFile(demo, old))
        return notPlaced();
    // Example: an export written to "lan.part/Trip" becomes "lan".
    const bool placed = ReplaceFile(part + QLatin1Char('/') + written.first(), demo);
    QDir(old).removeRecursively();
    QDir(part).removeRecursively();
    return placed || notPlaced();
}
