/*
 * Connects the page worker and the project manager to the main window: their callbacks arrive here
 * and become changes to the status line, the page's place, the panels, the page document and the
 * undo state. Everything is reached through FForm, and the bound callbacks capture this object, so
 * it must outlive their use. Zoom, shell and orientation changes, and components reaching past the
 * page, lead to RealignPageWorker, which also refreshes the limit area, fill and guide lines. A
 * save passes through ProjectBeforeSave, which writes the components into the page, and then
 * ProjectAfterSave, which marks the saved state. New components go through CreateComponentAt.
 */
#include "app/MainManager.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "app/window/FormMain.h"
#include "render/webpreview/LocalWebServerPresenter.h"
#include "app/FormPageErrorHint.h"
#include "app/window/PageEventRoutines.h"
#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/kinds/pictures/VantIcon.h"
#include "controls/AcrossAction.h"
#include "editor/VantPageWorkContainer.h"
#include "project/tree/VantProjectTree.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/undo/UndoManager.h"
#include "editor/VantSelectFrame.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "project/backups/BackupManager.h"
#include "services/cloud/SyncManager.h"

// =======================================================================================
// status line, placement, fill

QString TMainManager::PageWorkStatusText() const
{
    // Without a worker, an open page or a project there is nothing to describe and the text is
    // empty.
    TVantPageWorker* worker = FForm->FPageWorker;
    TProjectManager* manager = FForm->FProjectManager.get();
    if (!worker || !worker->CurrentPage() || !manager)
        return QString();
    const QString name = manager->GetName();
    auto* page = dynamic_cast<TVantPage*>(worker->CurrentPage());
    const QString path = page ? page->GetTreePath(QStringLiteral(" - ")) : QString();
    const TVantProjectParams& params = worker->ProjectParams();
    // Desktop and web pages show their rounded size, as in "Shop - Home [ 1280 x 720 ]"; mobile
    // and pad pages show a ratio, as in "Shop - Home [ 9 : 16 ]"; blank projects show the names
    // alone.
    switch (params.VantPlatform) {
    case MtDesktop:
    case MtWeb: {
        const QSizeF size = worker->GetContentSize();
        return QStringLiteral("%1 - %2 [ %3 x %4 ]")
            .arg(name, path)
            .arg(RoundHalfEven<int>(size.width()))
            .arg(RoundHalfEven<int>(size.height()));
    }
    case MtBlank:
        return QStringLiteral("%1 - %2").arg(name, path);
    case MtMobile:
    case MtPad: {
        const QSize ratio = GetMobilePageRatio(params.PageScale);
        // Both sides must be positive to count as a ratio; anything else is shown as a custom
        // size.
        if (ratio.width() > 0 && ratio.height() > 0)
            return QStringLiteral("%1 - %2 [ %3 : %4 ]").arg(name, path).arg(ratio.width()).arg(ratio.height());
        return QStringLiteral("%1 - %2 自定义").arg(name, path);
    }
    }
    return QString();
}

// Picks the saving text or the normal one, puts a backup failure in front of either, and repaints
// the worker only on request. With no page open it returns at once and the label keeps what it
// had.
void TMainManager::UpdatePageWorkStatus(bool ARepaint, bool AIsSaving)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    if (!worker || !worker->CurrentPage())
        return;
    // A large project shows that it is being saved.
    const auto* tree = dynamic_cast<const TVantProjectTree*>(FForm->ProjectDisplay());
    QString text;
    if (AIsSaving && tree && tree->IsSavePropAlert() && FForm->FProjectManager)
        text = QStringLiteral("正在保存 %1 ...").arg(FForm->FProjectManager->GetName());
    else
        text = PageWorkStatusText();
    // A backup that could not be written stays in view, in front, until one is written.
    TProjectManager* manager = FForm->FProjectManager.get();
    if (const QString failure = manager && manager->BackupManager ? manager->BackupManager->FailureText() : QString();
        !failure.isEmpty())
        text = failure + QStringLiteral("  |  ") + text;
    FForm->Lab_PageWokeStatus->setText(text);
    if (ARepaint)
        worker->Repaint();
}

// Puts the page in its place within the work area. Placing runs before ReAlignScroll, so the bars
// are worked out from the new position, and again after it, because the bars can move the worker.
// A preview is left untouched.
void TMainManager::RealignPageWorker(bool ARealign)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    if (!worker || worker->IsPreview())
        return;
    const TVantProjectParams& params = worker->ProjectParams();
    // Only mobile and web projects are centred, and only while the window's flag allows it; others
    // skip both placings but still get the bars, the limit area and the fill.
    const bool centred =
        (params.IsMobilePlatform() || params.VantPlatform == MtWeb) && FForm->FIsNeedResizeScrollChange;
    const auto place = [worker, &params] {
        TVantPageWorkScrollArea* area = worker->ScrollArea();
        const double scale = worker->ScaleSize().width();
        // Components to the right of the page count: the page moves left from the middle
        // as far as they need, and scrolls (from where it was scrolled to) when they do
        // not fit.
        const double reach = area->ScrollExtent().width() * scale;
        QPointF pos = worker->Position();
        // With a work area 1000 wide and a page 400 wide at scale 1, the middle is x 300.
        // Components reaching to 800 pull it left to 1000 - 800 = 200. A reach of 1200 does not
        // fit, so x stays where it was scrolled to, but never above 0, which would leave a gap on
        // the left.
        if (area->ClientWidth() <= reach)
            pos.setX(std::min<qreal>(0, pos.x()));
        else
            pos.setX(std::min(RoundHalfEven<int>((area->ClientWidth() - worker->Width() * scale) / 2),
                              int(std::floor(area->ClientWidth() - reach))));
        // A landscape page on a mobile platform goes to the top edge; the others keep the y they
        // had.
        auto* page = dynamic_cast<TVantPage*>(worker->CurrentPage());
        if (params.IsMobilePlatform() && page && page->GetPageDocument() &&
            page->GetPageDocument()->GetScreenOrientation() == MoLandscape)
            pos.setY(0);
        worker->SetPosition(pos);
    };
    if (centred)
        place();
    if (ARealign) {
        worker->ReAlignScroll();
        // A bar that went away took its value to 0, and the worker with it: centre again.
        if (centred)
            place();
    }
    // Comes after the last placing: the limit area is converted from the worker's position on
    // screen, so an earlier call would leave it at the old place.
    PaintComsLimitArea(worker);
    UpdateWorkAreaFill();
    if (FForm->FPageWorkContainer)
        FForm->FPageWorkContainer->ResetGuideLines(1.0f);
}

// The blank platform is tested before the preview, so a blank project shows its page's own
// background colour in a preview too. The preview colour applies to the other platforms, and the
// standard fill to the rest, including a window without a worker.
TAlphaColor TMainManager::WorkAreaFill() const
{
    TVantPageWorker* worker = FForm->FPageWorker;
    if (worker && worker->ProjectParams().VantPlatform == MtBlank) {
        // A page that is at most one pixel wide on screen counts as empty.
        if (worker->Width() * worker->ScaleSize().width() <= 1)
            return KBlankEmptyFillColor;
        auto* page = dynamic_cast<TVantPage*>(worker->CurrentPage());
        if (page && page->GetPageDocument())
            return page->GetPageDocument()->GetBackgroundColor();
        return KBlankEmptyFillColor;
    }
    if (worker && worker->IsPreview())
        return GetAppOption().GetPreviewBackgroundColor();
    return KWorkAreaFillColor;
}

void TMainManager::UpdateWorkAreaFill()
{
    if (FForm->FPageWorkContainer)
        FForm->FPageWorkContainer->SetBackgroundColor(WorkAreaFill());
}

void TMainManager::CancelPageWorkerDragging()
{
    // A hand panning of the page (space bar held) ends.
    if (FForm->FPageWorker && FForm->FPageWorker->IsDragging())
        FForm->FPageWorker->SetIsDragging(false);
}

// Null without a worker, so callers have to test the result before using it.
TVantGroup* TMainManager::GetActiveGroup() const
{
    return FForm->FPageWorker ? FForm->FPageWorker->ActiveGroup() : nullptr;
}

void TMainManager::ShowPageErrorHint()
{
    // The hint is for a page that failed to appear: while some page is open it is not shown, even
    // if PageWorkerError asked for it.
    if (!FForm->FPageWorker || FForm->FPageWorker->CurrentPage())
        return;
    TFrmPageErrorHint hint(FForm);
    hint.ShowHint();
}

// =======================================================================================
// creating components

bool IsCreatableKind(const QString& AID)
{
    // The component factory decides; before one is set, no kind can be created.
    const IVantFactory* factory = ComFactory();
    return factory && factory->HasKind(AID);
}

// Creates, snaps, lets the scroll area follow, and only then records the undo step, so the step is
// taken with the component at its final place. Gives null without a worker or an active group, for
// an unknown kind, or when the group creates nothing. Callers that record several components
// together pass false for AAddUndo.
TVantComponent* TMainManager::CreateComponentAt(const QString& AID, const QPointF& APos, bool AAddUndo)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    TVantGroup* group = GetActiveGroup();
    if (!worker || !group || !IsCreatableKind(AID))
        return nullptr;
    TVantComponent* com = group->CreateNewCom(AID, APos, false);
    if (!com)
        return nullptr;
    if (worker->IsSnapToGrid() && worker->SnapGridSize() > 0) {
        const int grid = worker->SnapGridSize();
        const QPointF pos = com->Position();
        // Truncation moves each coordinate to the grid line on the side of zero: with a grid of
        // 10, (37, 58) becomes (30, 50) and -7 becomes 0.
        com->SetPosition(QPointF(std::trunc(pos.x() / grid) * grid, std::trunc(pos.y() / grid) * grid));
    }
    // Docked on a phone page or put on the grid after its creation was told.
    FollowPageReach();
    if (AAddUndo)
        worker->AddComponentToAddCmd(com);
    ComModelManager()->AddHistory(AID);
    return com;
}

void TMainManager::FollowPageReach()
{
    TVantPageWorker* worker = FForm->FPageWorker;
    // FollowWorkerContent's answer decides whether the costlier realignment runs, so callers can
    // use this after any change.
    if (worker && worker->ScrollArea()->FollowWorkerContent())
        RealignPageWorker(true);
}

// Makes one or more copies, each a step further right and down, and hands them to the worker as
// one list. The return value is the last attempt, which is also the only one selected; it is null
// if that attempt failed, though earlier copies stay and are recorded.
TVantComponent* TMainManager::CreateComponentCopies(const QString& AID, bool AAtViewOrigin, float AX, float AY,
                                                    bool ASingleCopy, TVantIconAsset* AIconAsset)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    if (!worker || !IsCreatableKind(AID))
        return nullptr;
    if (!worker->CurrentPage()) {
        ShowPageErrorHint();
        return nullptr;
    }
    int copies = 1;
    if (!ASingleCopy) {
        // The option applies only when several copies are allowed; zero or a negative setting
        // still makes one.
        copies = GetAppOption().GetCreateNewComCopies();
        if (copies <= 0)
            copies = 1;
    }
    QPointF point;
    if (AAtViewOrigin) {
        // The scroll position: the work area's bars, in page units.
        const TShellPadding& padding = worker->ShellFrame()->Padding();
        const QPointF scroll = worker->ScrollArea()->PosValue();
        const float scrollX = float(scroll.x());
        const float scrollY = float(scroll.y());
        // Keeps new components in view, 24 units inside the visible corner: scrolled to 300 with a
        // left padding of 50 gives 300 - 50 + 24 = 274. Without scrolling the padding plays no
        // part and the point is 24.
        point.setX(scrollX > 0 ? RoundHalfEven<int>(scrollX - padding.Left) + 24 : 24);
        point.setY(scrollY > 0 ? RoundHalfEven<int>(scrollY - padding.Top) + 24 : 24);
    } else {
        point = QPointF(RoundHalfEven<int>(AX), RoundHalfEven<int>(AY));
    }
    QList<TVantComponent*> created;
    TVantComponent* result = nullptr;
    for (int i = 0; i < copies; ++i) {
        // No undo step for a single copy: the whole list is recorded in one call after the loop.
        result = CreateComponentAt(AID, point, false);
        // An icon component takes the icon before the add step records it.
        if (auto* icon = dynamic_cast<TVantIcon*>(result); icon && AIconAsset)
            icon->SetIconAsset(AIconAsset);
        if (result)
            created.append(result);
        // Advances after a failed attempt too, so a copy's place depends on its number alone.
        point += QPointF(KCreateCopiesStep, KCreateCopiesStep);
    }
    worker->AddListComponentToAddCmd(created);
    ComModelManager()->AddHistory(AID);
    if (result) {
        worker->HideTopLayer();
        // The group needs no test here: CreateComponentAt gives a component only when there is an
        // active group.
        GetActiveGroup()->SelOneItem(result);
    }
    return result;
}

// =======================================================================================
// page worker events

void TMainManager::BindPageWorker(TVantPageWorker* AWorker)
{
    // The first of the worker's callbacks. They can fire as soon as they are set, so the methods
    // behind them test the worker, page and panel they need.
    AWorker->OnError = [this](QObject*, const QString& AErrorMsg) { PageWorkerError(AErrorMsg); };
    AWorker->OnZoomChange = [this](QObject*, float AOld, float ANew) { PageWorkerZoomChange(AOld, ANew); };
    AWorker->OnContentChanged = [this](QObject*, TPageContentChangedType AType) { PageWorkerContentChanged(AType); };
    // The window's scroll clip gets the old and new heights first; after that
    // PageWorkerContentSizeChanged writes the new size into the page document.
    AWorker->OnContentSizeChanged = [this](QObject*, float, float AOldHeight, float AWidth, float AHeight) {
        FForm->ScrollClipContentSizeChanged(AOldHeight, AHeight);
        PageWorkerContentSizeChanged(AWidth, AHeight);
    };
    AWorker->OnOrientationChanged = [this](QObject*, TVantScreenOrientation) { PageWorkerOrientationChanged(); };
    AWorker->OnShellFrameChanged = [this](QObject*) { RealignPageWorker(true); };
    AWorker->OnRotateScreen = [this](QObject*) { FForm->ActChangeScreenOrintExecute(); };
    AWorker->OnAfterPageLoad = [this](QObject*, TVantPage* APage) { PageWorkerAfterPageLoad(APage); };
    AWorker->OnSelectedItemChange = [this](const QList<TVantComponent*>* ASelection) {
        PageWorkerSelectedItemChange(ASelection);
        FForm->PropWindowSelectionChanged(ASelection);
    };
    // Editing a group leaves the page's properties; back on the page's top level with
    // nothing selected they show again (a selection shows the layout panel instead).
    AWorker->OnGroupChainChange = [this](QObject*, const QList<TVantGroup*>&) {
        FForm->GroupChainChanged();
        TVantPageWorker* worker = FForm->FPageWorker;
        // The rule is skipped in one case only: the top level is active and has a selection.
        if (!worker || worker->ActiveGroup() != worker->RootGroup() || worker->ActiveGroup()->SelItems().isEmpty())
            FForm->PagePropertiesRule();
    };
    AWorker->OnComInteractiveDataChanged = [this](QObject*) { PageWorkerInteractiveDataChanged(); };
    AWorker->OnComLinkFlagVisibleChanged = [this](QObject*) { FForm->OnComLinkFlagVisibleChanged(); };
    BindInspectorEvents(AWorker);
    // The page's top level takes the deletion rule (an edited group takes it when entered).
    FForm->GroupChainChanged();
    AWorker->OnTextInputerVisibleChange = [this](QObject*, bool AVisible, int ACloseResult) {
        OnTextInputerVisibleChange(AVisible, ACloseResult);
    };
    // The bar's cropping and slicing are the window's commands; its other actions ran on
    // the component already.
    FForm->BindLinkDragPageWorker(AWorker);
    FForm->BindGuideLinePageWorker(AWorker);
    AWorker->OnAssistActionExecute = [this](QObject*, TVantComAssistActionKind AKind) {
        const QString name = AKind == asCrop ? QStringLiteral("Act_CropImage")
            : AKind == asBreak               ? QStringLiteral("Act_BreakImage")
                                             : QString();
        // Actions other than cropping and slicing have an empty name, so no window action is
        // looked up or triggered for them.
        if (TAcrossAction* action = name.isEmpty() ? nullptr : FForm->Action(name))
            action->trigger();
    };
}

void TMainManager::PageWorkerSelectedItemChange(const QList<TVantComponent*>* ASelection)
{
    FForm->LinkDragSelectionChanged(ASelection);
    TFrame_InteractivePanel* panel = FForm->FInteractivePanel;
    if (!panel)
        return;
    TVantComponent* single = ASelection && ASelection->size() == 1 ? ASelection->first() : nullptr;
    // The panel needs exactly one component that can start an interaction and is not an
    // IIncludePage. No selection, several components or an unsuitable one disable it. The empty
    // record means a newly selected component starts without a remembered place.
    if (single && single->IsSupportSetAsSource() && !dynamic_cast<IIncludePage*>(single)) {
        panel->Enable();
        panel->Update(single, TInteractiveRecord(), true);
    } else {
        panel->Disable();
    }
}

// Refreshes the panel after the data of the one selected component changed. Unlike a new
// selection, it passes the component's last record, so the panel gets the place that was being
// worked on.
void TMainManager::PageWorkerInteractiveDataChanged()
{
    TFrame_InteractivePanel* panel = FForm->FInteractivePanel;
    TVantPageWorker* worker = FForm->FPageWorker;
    if (!panel || !worker)
        return;
    const QList<TVantComponent*>& selection = worker->ActiveGroup()->SelItems();
    if (selection.size() != 1)
        return;
    TVantComponent* com = selection.first();
    const TInteractiveRecord place = com->LastInteractiveRecord();
    panel->Update(com, place, true);
}

void TMainManager::PageWorkerError(const QString& AErrorMsg)
{
    // Only this error text leads to the hint; others are passed over here.
    if (AErrorMsg == QLatin1String("ErrLoadPage"))
        ShowPageErrorHint();
}

void TMainManager::PageWorkerZoomChange(float AOldValue, float ANewValue)
{
    Q_UNUSED(ANewValue);
    // The container gets the old scale before RealignPageWorker runs, since that ends by resetting
    // the container's guide lines.
    if (FForm->FPageWorkContainer)
        FForm->FPageWorkContainer->SetOldWorkerScale(AOldValue);
    RealignPageWorker(true);
    FForm->UpdateZoomBox();
    FForm->HideLinkTargetIndicators();
}

// Runs after a change to the page's components. Links and the project tree are brought in line
// first, then the page is marked modified, the views are redrawn, and the actions are refreshed
// last so that they see the new state.
void TMainManager::PageWorkerContentChanged(TPageContentChangedType AType)
{
    Q_UNUSED(AType);
    TVantPageWorker* worker = FForm->FPageWorker;
    TProjectManager* manager = FForm->FProjectManager.get();
    if (!worker || !manager)
        return;
    // The inspector hears of deletions before the rest of the update.
    if (AType == CcComDeleted || AType == CcComDeletedAll)
        InspectorComsDeleted();
    auto* page = dynamic_cast<TVantPage*>(worker->CurrentPage());
    // An undone or redone step may have changed links: the records follow them.
    if (AType == CcUndo)
        SyncComLinkSourcesOfPage(manager, page, worker->RootGroup());
    // If the project display has another page open than the worker shows, it is moved to the
    // worker's page. While a page is being cleared this is held back, because the changes then
    // come from the page going away.
    if (manager->Display() && page && manager->Display()->GetCurrentOpenPage() != page &&
        worker->Status() != WsClearingPage)
        manager->Display()->OpenPage(page);
    // Loading, clearing and previewing also change content, but they are not edits and must not
    // make the project look unsaved.
    if (worker->Status() == WsNormal && !worker->IsPreview() && page)
        page->SetIsModified(true);
    if (FForm->FPageWorkContainer)
        FForm->FPageWorkContainer->update();
    // A component moved past the page's edge (or back) changes how far the bars reach.
    FollowPageReach();
    worker->ScrollArea()->viewport()->update();
    if (FForm->FInteractivePanel)
        FForm->FInteractivePanel->FollowCurrentCom();
    ChangeOriButtonStatus(worker, FForm->SpBtnOrientation);
    // Save, undo and redo follow the change.
    FForm->ActionListUpdate();
}

void TMainManager::PageWorkerOrientationChanged()
{
    TVantPageWorker* worker = FForm->FPageWorker;
    auto* page = worker ? dynamic_cast<TVantPage*>(worker->CurrentPage()) : nullptr;
    TVantBasePageDocument* document = page ? page->GetPageDocument() : nullptr;
    // The page's scrolling area starts again from the whole turned page.
    FForm->ScrollClipOrientationChanged();
    if (document) {
        // Width and height come from the document, so a page stored as 800 x 400 gets the clip
        // area (0, 0, 800, 400), and any narrower area set before is dropped. This is done before
        // the realignment below.
        const QSize size = document->GetPageSize();
        document->SetClipArea(QRectF(0, 0, size.width(), size.height()));
    }
    RealignPageWorker(true);
}

void TMainManager::PageWorkerContentSizeChanged(float ANewContentWidth, float ANewContentHeight)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    if (!worker)
        return;
    UpdatePageWorkStatus(false, false);
    auto* page = dynamic_cast<TVantPage*>(worker->CurrentPage());
    // The document keeps whole numbers, rounded half to even: 666.5 becomes 666 and 667.5 becomes
    // 668.
    if (page && page->GetPageDocument())
        page->GetPageDocument()->SetPageSize(
            QSize(RoundHalfEven<int>(ANewContentWidth), RoundHalfEven<int>(ANewContentHeight)));
    // Only a page being loaded is placed again here; at other times a size change leaves the page
    // where it is, and the limit area alone is refreshed below.
    if (worker->Status() == WsLoadingPage)
        RealignPageWorker(true);
    PaintComsLimitArea(worker);
}

// Brings everything that belongs to a particular page up to date for the one now shown: link
// events, status line, scroll clip, guide lines, rulers and the properties panel.
void TMainManager::PageWorkerAfterPageLoad(TVantPage* APage)
{
    Q_UNUSED(APage);
    FForm->BindPageComLinkEvents();
    UpdatePageWorkStatus(true, false);
    FForm->ScrollClipAfterPageLoad();
    FForm->LoadGuideLines();
    FForm->UpdateRulerCaptions();
    FForm->PagePropertiesRule();
}

// =======================================================================================
// project events

void TMainManager::BindProjectManager(TProjectManager* AManager)
{
    TProjectEvent& event = AManager->Event;
    event.OnPageChanged = [this](TVantPage* APage, TPageChangeMode AMode) { ProjectPageChanged(APage, AMode); };
    event.OnBeforeSave = [this](TProjectManager*) { ProjectBeforeSave(); };
    event.OnSavePageThumb = [this](TProjectManager*) { FForm->SavePageThumb(); };
    event.OnAfterSave = [this](TProjectManager*) { ProjectAfterSave(); };
    event.OnModifiedChanged = [this](TProjectManager*) {
        // A running phone preview offers the changed state; the badge follows it.
        if (TLocalWebServerPresenter* presenter = FForm->LocalWebPresenter())
            presenter->RefreshWebServer();
        if (TSyncManager* sync = FForm->SyncManager())
            sync->SymbolProjectSyncState();
    };
    // The components are written into their page before the worker lets it go; after the clearing
    // they could no longer be read from it.
    event.OnRestoreProject = [this](const QString&) {
        if (FForm->FPageWorker)
            FForm->FPageWorker->SavePageComsData(true);
        ProjectCleanupPage();
    };
    event.OnCleanupPage = [this](TProjectManager*) { ProjectCleanupPage(); };
    event.OnBeforeBackup = [this](TProjectManager*) { ProjectBeforeBackup(); };
    event.OnBackupFailureChanged = [this](TProjectManager*) { UpdatePageWorkStatus(false, false); };
    // The manager sends this from inside its own opening and creating: closing the window's
    // project there would free the manager that is running. The page it showed is let go.
    event.OnCloseProject = [this](TProjectManager*) { ProjectCleanupPage(); };
}

// Carries out a page change in the worker according to its mode. Panning and the selection end
// first in every mode, so neither refers to components that the following steps reload or remove.
void TMainManager::ProjectPageChanged(TVantPage* APage, TPageChangeMode AMode)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    if (!APage || !worker)
        return;
    CancelPageWorkerDragging();
    TVantGroup* root = worker->RootGroup();
    if (root)
        root->SelNone();
    const bool isCurrent = worker->CurrentPage() == APage;
    switch (AMode) {
    case PmOnlySave:
        // An edited group is left first: its children sit in page coordinates until then.
        if (isCurrent)
            worker->SavePageComsData(true);
        break;
    case PmRemove:
        if (isCurrent)
            worker->SavePageComsData(true);
        // Links from other pages and masters to the page go with it.
        ClearInvalidComLinks(FForm->FProjectManager.get(), worker, APage);
        worker->Repaint();
        // Last of the removal steps: saving and link clearing still work with the worker's page,
        // and this empties it. Removing a page that is not shown leaves the worker's page alone.
        if (isCurrent)
            worker->Clear(false, false);
        break;
    case PmRename:
        UpdatePageWorkStatus(true, false);
        break;
    case PmReload:
        FForm->FollowProjectModel();
        // In a preview the project model is followed but the worker does not reload.
        if (!worker->IsPreview())
            worker->Reload();
        break;
    case PmNone:
        // This mode is the plain switch to a page; choosing the page already shown keeps its
        // scroll position and does not load it again.
        if (isCurrent)
            return;
        // A project read again has a new document.
        FForm->FollowProjectModel();
        if (!worker->IsPreview())
            worker->LoadPage(APage, false, true);
        worker->ScrollArea()->SetPosValue(QPointF(0, 0));
        // Gives the keyboard to the selection frame after the switch.
        if (worker->SelFrame())
            worker->SelFrame()->setFocus();
        break;
    }
}

void TMainManager::ProjectBeforeSave()
{
    TVantPageWorker* worker = FForm->FPageWorker;
    TProjectManager* manager = FForm->FProjectManager.get();
    if (worker && manager) {
        // A text being typed over the page is saved with it.
        worker->HideTextInputer(1);
        // Follows the closing of the text input, so that the typed text is already in its
        // component when the components are written to the page.
        worker->SavePageComsData(true);
        // Every saved page keeps its thumbnail.
        FForm->SavePageThumb();
    }
    // Shows the saving text for a large project; ProjectAfterSave puts the normal text back.
    UpdatePageWorkStatus(true, true);
}

void TMainManager::ProjectAfterSave()
{
    UpdatePageWorkStatus(true, false);
    // A running phone preview offers the saved state.
    if (TLocalWebServerPresenter* presenter = FForm->LocalWebPresenter())
        presenter->RefreshWebServer();
    FForm->UpdateCaption();
    // Nothing left unsaved: the undo histories remember this state as the saved one.
    TProjectManager* manager = FForm->FProjectManager.get();
    TVantPageWorker* worker = FForm->FPageWorker;
    // CanSave still true means something is left unsaved, and then the undo histories keep their
    // earlier saved mark. The cloud sync below is started under the same condition.
    if (manager && !manager->CanSave() && worker && worker->UndoManager())
        worker->UndoManager()->SetProjectSaveState();
    // The saved project is the one the cloud sync works on.
    if (TSyncManager* sync = FForm->SyncManager(); sync && manager && !manager->CanSave())
        sync->Init(worker, manager);
}

void TMainManager::ProjectBeforeBackup()
{
    // The open page's components go into its document as they are. Not while a group is
    // edited: its children sit in page coordinates until the editing ends, which a backup
    // does not force on the user (the page goes into the backup as last written).
    TVantPageWorker* worker = FForm->FPageWorker;
    // WsNormal keeps out a page that is being loaded or cleared, whose components may be
    // incomplete and would overwrite good data.
    if (worker && worker->CurrentPage() && worker->Status() == WsNormal && !worker->IsPreview() &&
        !worker->ActiveGroupIsInEdit())
        worker->SavePageComsData(false);
}

// Shared by restoring, cleaning up and closing. It writes nothing back, so a caller that wants the
// components kept must save them first, as the restore handler does.
void TMainManager::ProjectCleanupPage()
{
    if (FForm->FPageWorker)
        FForm->FPageWorker->Clear(false, false);
}

// =======================================================================================
// helper routines

void RememberInitPageSize(TVantPageWorker* AWorker, TProjectManager* AManager)
{
    // Copies the worker's content size into the page document and the project's parameters;
    // without a worker, a project or a page document nothing changes.
    if (!AWorker || !AManager)
        return;
    auto* page = dynamic_cast<TVantPage*>(AWorker->CurrentPage());
    if (!page || !page->GetPageDocument())
        return;
    TVantBasePageDocument* document = page->GetPageDocument();
    const QSizeF content = AWorker->GetContentSize();
    const QSize size(RoundHalfEven<int>(content.width()), RoundHalfEven<int>(content.height()));
    document->SetPageSize(size);
    // The default size is filled in only while it is 0 x 0: a first content size of 375 x 667
    // becomes the default, and a page that later grows to 375 x 900 changes the page size but not
    // the default.
    if (document->GetDefaultPageSize().isNull() || document->GetDefaultPageSize() == QSize(0, 0))
        document->SetDefaultPageSize(size);
    // The worker gets the default size before its parameters are copied to the project on the next
    // line.
    AWorker->SetProjectDefaultPageSize(document->GetDefaultPageSize());
    AManager->Properities.SetParams(AWorker->ProjectParams());
}

// Works out where components may be placed, in the scroll area's coordinates, hands this to the
// scroll area and returns it. At a scale of 1 or more the area is set empty, which also removes
// one left from a smaller zoom.
QRectF PaintComsLimitArea(TVantPageWorker* AWorker)
{
    if (!AWorker)
        return QRectF();
    if (AWorker->ScaleSize().width() >= 1) {
        AWorker->ScrollArea()->SetComAvailableArea(QRectF());
        return QRectF();
    }
    const QRectF area = AWorker->GetComsAvailablePositionArea();
    TVantPageWorkScrollArea* scroll = AWorker->ScrollArea();
    // The corner goes through absolute coordinates, and subtracting the area control's own origin
    // makes it relative to that control, so moving the window does not change the result.
    const QPointF topLeft =
        AWorker->Content()->LocalToAbsolute(area.topLeft()) - scroll->AreaControl()->LocalToAbsolute(QPointF(0, 0));
    const float scale = float(AWorker->ScaleSize().width());
    // The size is still in page units and has to be scaled: 1000 x 800 at a scale of 0.5 becomes
    // 500 x 400.
    const QRectF result(topLeft, QSizeF(area.width() * scale, area.height() * scale));
    scroll->SetComAvailableArea(result);
    return result;
}
