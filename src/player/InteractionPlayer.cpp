/*
 * Connects components and the preview to the process-wide interaction manager. Installation
 * registers the command parsers and two callbacks through which components start interactions and
 * ask whether one is running. Page loads and preview starts then follow one pattern: run at once
 * when the manager is idle, otherwise terminate first. A load waits in the manager's finish
 * callback, while a start tries once more from a timer.
 */
#include "player/InteractionPlayer.h"

#include <QPointer>

#include "components/InteractionServices.h"
#include "components/PageWorkerServices.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "foundation/core/VantException.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/UiHooks.h"
#include "player/InteractiveCmdParsers.h"
#include "player/InteractiveManager.h"

namespace {

constexpr int PreviewRetryMs = 10;
const QString PromptTitle = QStringLiteral("提示");

} // namespace

void InstallInteractionPlayer()
{
    RegisterInteractiveCmdParsers();
    // Both callbacks look the manager up at each call, so no manager pointer is stored at
    // installation.
    SetInteractionStartProc([](TVantComponent* ASource, TInteractiveBehaviour* ABehaviour, TVantComponent* ARoot) {
        GetInteractiveManager()->Start(ASource, ABehaviour, ARoot);
    });
    SetInteractionRunningQuery([] { return GetInteractiveManager()->State() == wsRunning; });
}

void FollowPreviewLink(IPreviewLinkHost& AHost, TVantComponent* ASender, TVantLink* ALink)
{
    if (!ALink)
        return;
    // A copy, because TargetPageID returns a reference into the link, and EmptyLink below clears
    // links while it is still using this ID.
    const QString pageID = ALink->TargetPageID();
    if (pageID == LinkTargetBack) {
        AHost.GoBack();
        return;
    }
    if (pageID.isEmpty())
        return;
    if (!AHost.PageExists(pageID)) {
        ShowMessageBox(QStringLiteral("目标页面不存在，请检查是否已被删除。"), PromptTitle);
        if (ASender)
            ASender->EmptyLink(pageID);
        return;
    }
    AHost.SkipToPage(pageID, ALink);
}

void LoadPageWhenInteractionsStopped(std::function<void()> ALoad)
{
    TInteractiveManager* manager = GetInteractiveManager();
    if (!manager->IsBusy()) {
        if (ALoad)
            ALoad();
        return;
    }
    // Stored before TerminateAll, so the load is already in place if the last interaction ends
    // within that call.
    manager->TerminateFinishProc = std::move(ALoad);
    manager->TerminateAll();
}

void RestoreComsPropsForInteraction(TVantGroup* AGroup)
{
    if (!AGroup)
        return;
    QList<TVantComponent*> all;
    AGroup->GetAllChildComs(all);
    for (TVantComponent* com : std::as_const(all))
        com->RestorePropsForInteraction();
}

void LoadPageInPreviewState(TVantGroup* ARootGroup, std::function<void()> ALoad, std::function<void()> AAfterProc)
{
    const IVantPageWorker* worker = ARootGroup ? ARootGroup->PageWorker() : nullptr;
    if (!worker || !worker->IsPreview())
        throw TVantException(QStringLiteral("Can not use this method in no-preview state."));
    // Without a load nothing is terminated, and AAfterProc is not called either.
    if (!ALoad)
        return;
    const QPointer<TVantGroup> root(ARootGroup);
    LoadPageWhenInteractionsStopped([root, load = std::move(ALoad), after = std::move(AAfterProc)] {
        // The page may be destroyed while the load waits. The load then still runs, just without
        // the write-back and the question to the page; a page that refuses to be left cancels both
        // the load and AAfterProc.
        if (root) {
            RestoreComsPropsForInteraction(root);
            if (!root->doBeforeSkipPage())
                return;
        }
        load();
        if (after)
            after();
    });
}

QString PreviewBusyMessage(const QString& AContactLine)
{
    QString text = QStringLiteral("演示未能启动，可能是上次演示未能正常结束。\r\n\r\n请将此问题反馈我们，非常感谢你！");
    if (!AContactLine.isEmpty())
        text += QStringLiteral("\r\n\r\n\r\n\r\n") + AContactLine;
    return text;
}

void StartPreviewWhenPlayerIdle(std::function<void()> AStart, QObject* AContext, const QString& AContactLine)
{
    if (!GetInteractiveManager()->IsBusy()) {
        if (AStart)
            AStart();
        return;
    }
    TClockTimer::singleShot(PreviewRetryMs, AContext, [start = std::move(AStart), AContactLine] {
        TInteractiveManager* manager = GetInteractiveManager();
        manager->TerminateAll();
        // Asked again because termination need not be complete when TerminateAll returns. There is
        // no second retry: the user gets the message and must start again.
        if (manager->IsBusy())
            ShowMessageBox(PreviewBusyMessage(AContactLine), PromptTitle);
        else if (start)
            start();
    });
}
