// The page worker's assist toolbar over the single selected component and the controller
// of an edited scroll view's content.
#include <QGraphicsProxyWidget>

#include "components/containers/VantScrollView.h"
#include "editor/VantEditGroupMaskLayer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "editor/assist/AssistToolbar.h"
#include "editor/assist/ScrollViewController.h"
#include "foundation/core/Rounding.h"

// Makes both overlays and ties their callbacks to this worker. Each closure holds the bare worker
// pointer, so the overlays must not outlive the worker; FreeAssistOverlays deletes them.
void TVantPageWorker::CreateAssistOverlays()
{
    FAssistToolbar = new TAssistToolbar(FContent, this);
    FAssistToolbar->OnAssistActionExecute = [this](QObject*, TVantComAssistActionKind AKind) {
        DoAssistActionExecute(AKind);
    };
    // No parent yet: RefreshScrollViewController hangs the controller on the worker's own parent
    // when it is first needed.
    FScrollViewController = new TScrollViewController();
    // The hidden state is read later as "not started": the first refresh then loads the bars from
    // the panel's stored scroll.
    FScrollViewController->SetVisible(false);
    FScrollViewController->OnScroll = [this](QObject*, float ANewH, float ANewV, float, float) {
        ScrollViewControllerScroll(ANewH, ANewV);
    };
    FScrollViewController->OnChangeContentSize = [this](QObject*, const QSizeF& AValue) {
        ScrollViewControllerChangeSize(AValue);
    };
}

void TVantPageWorker::FreeAssistOverlays()
{
    // The bar's proxy belongs to the content; the bar goes first and lets go of it.
    delete FAssistToolbar;
    // The refresh and hide methods test these pointers, so a late call after this point does
    // nothing.
    FAssistToolbar = nullptr;
    delete FScrollViewController;
    FScrollViewController = nullptr;
}

void TVantPageWorker::RefreshAssistToolbar()
{
    if (!FAssistToolbar)
        return;
    // The bar is up only while the page is being edited in its normal state; preview and the other
    // worker states hide it.
    if (FIsPreview || FWorkerStatus != WsNormal)
        FAssistToolbar->HideSelf();
    else
        FAssistToolbar->Refresh();
}

void TVantPageWorker::HideAssistToolbar()
{
    if (FAssistToolbar)
        FAssistToolbar->HideSelf();
}

void TVantPageWorker::AssistToolbarChangePos()
{
    if (FAssistToolbar && FAssistToolbar->IsShown())
        FAssistToolbar->ChangePosBySelFrame();
}

void TVantPageWorker::DoAssistActionExecute(TVantComAssistActionKind AActionKind)
{
    // A guarded pointer, because the action may delete the very component it runs on.
    QPointer<TVantComponent> com = FActiveGroup ? FActiveGroup->GetSelOneItem() : nullptr;
    if (!com)
        return;
    bool changed = false;
    // The component's own listener still hears the outcome.
    const TOnAssistActionKindEvent former = com->OnAfterAssistActionKind;
    // The closure refers to a local variable, so it must be off the component again before this
    // method returns.
    com->OnAfterAssistActionKind = [&changed, former](bool& AChanged) {
        changed = AChanged;
        if (former)
            former(AChanged);
    };
    com->ExecuteAssistActionKind(AActionKind);
    if (com)
        com->OnAfterAssistActionKind = former;
    RefreshAssistToolbar();
    if (changed) {
        ContentChanged(CcComProperyChanged);
        UpdateSelection(true);
    }
    // Listeners hear of the action once the page shows its outcome.
    if (OnAssistActionExecute)
        OnAssistActionExecute(this, AActionKind);
}

// =======================================================================================
// scroll-view controller

void TVantPageWorker::RefreshScrollViewController(float AHoriOffset, float AVertOffset)
{
    // Safe to call repeatedly: it shows, moves or hides the controller to match the active group.
    // The offsets are in page units and count only when the controller is already visible.
    if (!FScrollViewController)
        return;
    auto* panel = qobject_cast<TVantScrollViewPanelContent*>(FActiveGroup);
    auto* view = panel ? qobject_cast<TVantScrollView*>(panel->ParentGroup()) : nullptr;
    // The controller is for the content panel of a scroll view that allows scrolling while edited.
    // Hiding it also ends a held size button (TScrollViewController::itemChange).
    if (!panel || !view || !panel->IsSupportUsesScrollWhenEdit()) {
        FScrollViewController->SetVisible(false);
        return;
    }
    // The controller becomes a sibling of the worker, outside the page's zoom. That is why page
    // sizes are multiplied by the zoom below.
    auto* host = qobject_cast<TVantControl*>(ParentControl());
    if (!host)
        return;
    if (FScrollViewController->ParentControl() != host) {
        host->AddControl(FScrollViewController);
        FScrollViewController->SetProjectPlatform(FProjectParams.VantPlatform);
    }
    FScrollViewController->SetBounds(0, 0, host->Width(), host->Height());
    const float zoom = ScaleX();
    const QRectF viewRect = view->GetAbsoluteRect();
    // Mapping both corners, not a corner and a size, brings the zoom into the box by itself.
    const QRectF box(host->AbsoluteToLocal(viewRect.topLeft()), host->AbsoluteToLocal(viewRect.bottomRight()));
    FScrollViewController->SetScaleValue(zoom);
    FScrollViewController->SetBoundRect(box.adjusted(1, 1, -1, -1));
    // A panel 300 wide at zoom 1.5 gives 300 * 1.5 + 2 = 452. This also sets the bars' maxima, so
    // it comes before their values.
    FScrollViewController->SetContentSize(QSizeF(panel->Width() * zoom + 2, panel->Height() * zoom + 2));
    FScrollViewController->SetIsShowHScrollBar(view->CanHoriScroll());
    // On first show the bars take over the panel's scroll, and the panel moves to its negative: a
    // scroll of 40 down puts Y at -40. Later refreshes leave the bars alone unless an offset is
    // given.
    if (!FScrollViewController->Visible()) {
        const QPointF scroll = panel->ScrollPos();
        FScrollViewController->SetHScrollValue(float(scroll.x()) * zoom);
        FScrollViewController->SetVScrollValue(float(scroll.y()) * zoom);
        panel->SetPosition(-scroll);
    } else if (AHoriOffset != 0 || AVertOffset != 0) {
        // The panel moved itself (it grew to the left or upwards): the bars follow it.
        FScrollViewController->SetHScrollValue(AHoriOffset * zoom);
        FScrollViewController->SetVScrollValue(AVertOffset * zoom);
    }
    // Just above the mask (or the worker).
    int index = host->IndexOfControl(this) + 1;
    if (FEditGroupMaskLayer && FEditGroupMaskLayer->ParentControl() == host && FEditGroupMaskLayer->Visible())
        index = host->IndexOfControl(FEditGroupMaskLayer) + 1;
    // The target index counts the list without the controller. With the controller at 2 and the
    // worker at 5, index is 6; taking the controller out moves the worker to 4, so 5 is the place
    // just above it.
    if (host->IndexOfControl(FScrollViewController) < index)
        --index;
    host->MoveControl(FScrollViewController, index);
    FScrollViewController->SetVisible(true);
    // Whichever branch ran, the stored scroll ends up as the negative of the panel's real
    // position.
    panel->SetScrollPos(-panel->Position());
}

// Moves the panel under the view from the bars' values, then brings along what depends on its
// position: toolbar, offset and selection frame.
void TVantPageWorker::ScrollViewControllerScroll(float ANewHValue, float ANewVValue)
{
    auto* panel = qobject_cast<TVantScrollViewPanelContent*>(FActiveGroup);
    if (!panel)
        return;
    const float zoom = ScaleX() != 0 ? ScaleX() : 1;
    // Screen pixels become whole page units: a bar value of 45 at zoom 1.5 is a scroll of 30, so
    // the panel goes to -30.
    const QPointF pos(-RoundHalfEven<qint64>(ANewHValue / zoom), -RoundHalfEven<qint64>(ANewVValue / zoom));
    panel->SetPosition(pos);
    panel->SetScrollPos(-pos);
    AssistToolbarChangePos();
    if (panel->ChildrenCoordinateMode() == cmRelative)
        panel->SetPosOffset(FRootGroup->AbsoluteToLocal(panel->LocalToAbsolute(QPointF(0, 0))));
    // The frame lives in the content's coordinates and does not move with the panel. Scrolling
    // changes no size, so a new position is enough.
    if (!panel->SelItems().isEmpty()) {
        const QRectF bounds = panel->GetSelComsRect();
        const QPointF topLeft = FContent->AbsoluteToLocal(panel->LocalToAbsolute(bounds.topLeft()));
        FSelFrame->SetPosition(topLeft);
    }
    FScrollViewController->Repaint();
}

void TVantPageWorker::ScrollViewControllerChangeSize(const QSizeF& AValue)
{
    auto* panel = qobject_cast<TVantScrollViewPanelContent*>(FActiveGroup);
    auto* view = panel ? qobject_cast<TVantScrollView*>(panel->ParentGroup()) : nullptr;
    if (!panel)
        return;
    const float zoom = ScaleX() != 0 ? ScaleX() : 1;
    // The controller's content is the panel's size and 2 more (RefreshScrollViewController):
    // without them the panel would grow by 2 at every step in the other direction too.
    panel->SetSize(QSizeF(RoundHalfEven<qint64>((AValue.width() - 2) / zoom),
                          RoundHalfEven<qint64>((AValue.height() - 2) / zoom)));
    // The rectangle kept from before the edit takes the new size but keeps its own position.
    QRectF before = panel->OldBoundRectBeforeEdit();
    before.setSize(panel->Size());
    panel->SetOldBoundRectBeforeEdit(before);
    if (view) {
        // After shrinking, the panel's right edge may lie inside the view; the panel is pulled
        // back to close the gap. View 300, panel at -100 shrunk to 380: the edge is at 280, so X
        // becomes 300 - 380 = -80. The height below works the same way.
        if (view->Width() > panel->X() + panel->Width())
            panel->SetX(view->Width() - panel->Width());
        if (view->Height() > panel->Y() + panel->Height())
            panel->SetY(view->Height() - panel->Height());
    }
    ContentChanged(CcContentPropChanged);
}
