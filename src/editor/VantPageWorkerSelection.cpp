// The page worker around the selection and the pointer: refreshing the overlays after a
// selection change and telling the listeners, finding the component under a point,
// selecting by group path and ID list, the view of a page shown again, presses on the
// worker's own surface, Enter, the text editor calls and the link bars of the selected
// component.
#include <QGraphicsScene>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/ComSheetPacker.h"
#include "editor/VantLinkDragButtonBar.h"
#include "editor/links/LinkTargetPageThumbPanel.h"
#include "editor/VantPageWorker.h"
#include "editor/curves/CurvedLineAdjuster.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "editor/shell/PageWorkerSizer.h"
#include "editor/undo/UndoManager.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantTopLayer.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectDisplay.h"
#include "project/manager/ProjectManager.h"

namespace {

// A list of IDs: split on "," exactly (no trimming); a text without one is split on the
// full-width comma instead.
QStringList SelectionIDList(const QString& AText)
{
    // The result has at least one entry: an empty text gives a list with one empty ID, which
    // callers then look up like any other.
    QStringList items = AText.split(QLatin1Char(','));
    if (items.size() == 1)
        items = AText.split(QChar(0xFF0C));
    return items;
}

TVantGroup* SelectionAsGroup(TVantComponent* ACom)
{
    return qobject_cast<TVantGroup*>(ACom);
}

bool IsSelectionMasterCom(const TVantComponent* ACom)
{
    // The class is tested by name, so its header is not needed here; the type ID is accepted as
    // well.
    return ACom->inherits("TVantMaster") || ACom->TypeID() == QLatin1String("Master");
}

} // namespace

// =======================================================================================
// selection

void TVantPageWorker::UpdateSelection(bool AIsTrigerChangeEvent)
{
    // Brings the overlays in line with the selection and, if asked, tells the listeners. Nothing
    // happens outside the normal status or while the project is closing.
    if (FWorkerStatus != WsNormal || GetAppStatusManager()->AppStatus() == asClosingProject)
        return;
    // The bars belong to the previous selection and are made anew further down. A quiet refresh
    // keeps them and just hides them.
    if (AIsTrigerChangeEvent && !FLinkDragButtonbarList.isEmpty())
        RemoveLinkDragButtonbars();
    FSelFrame->Refresh();
    RefreshAssistToolbar();
    RefreshEditGroupMaskLayer(true);
    HideLinkTargetPagePanel();
    HideLinkDragButtonbars();
    FActiveGroup->Repaint();
    if (!AIsTrigerChangeEvent || !OnSelectedItemChange)
        return;

    // A copy, because a listener may change the selection while it runs. The listener gets its
    // address, which is good only for the duration of the call.
    const QList<TVantComponent*> selection = FActiveGroup->SelItems();
    if (selection.isEmpty()) {
        CloseArrowCurveAdjuster();
        // An empty selection is reported as a null pointer, not as an empty list, so listeners
        // have to test for it.
        OnSelectedItemChange(nullptr);
        return;
    }
    if (selection.size() == 1 && dynamic_cast<ICurvedLineCom*>(selection.first()))
        ShowArrowCurveAdjuster(selection.first());
    else
        CloseArrowCurveAdjuster();

    // Link bars exist for a single component that can be the source of a link. Any other selection
    // is reported without them.
    if (selection.size() != 1 || !selection.first()->IsSupportSetAsSource()) {
        OnSelectedItemChange(&selection);
        return;
    }
    TVantComponent* single = selection.first();
    FSelComForCreateLinkDragButtonbars = single;
    if (!FIsDelayDisplayLinkDragBtn) {
        CreateLinkDragButtonbars(single);
        OnSelectedItemChange(&selection);
        return;
    }
    // The flag serves one selection and is used up here. SelComsInSpecifiedGroup sets it; the bars
    // and the notification then follow 10 ms later.
    FIsDelayDisplayLinkDragBtn = false;
    QPointer<TVantComponent> awaited(single);
    QTimer::singleShot(10, this, [this, awaited] {
        // In those 10 ms the component may have been deleted or the selection changed. In that
        // case neither the bars nor the notification follow from this call.
        if (!awaited || FActiveGroup->SelItems().size() != 1 || FActiveGroup->SelItems().first() != awaited ||
            !awaited->IsSupportSetAsSource())
            return;
        Trace(QVariantList{QStringLiteral("create................"),
                           QString::fromLatin1(awaited->metaObject()->className())});
        CreateLinkDragButtonbars(awaited);
        const QList<TVantComponent*> now = FActiveGroup->SelItems();
        if (OnSelectedItemChange)
            OnSelectedItemChange(&now);
    });
}

void TVantPageWorker::RefreshSelectFrame()
{
    // Groups ask while the page is loaded or cleared too; the frame follows once the
    // worker is back to normal.
    if (FSelFrame && (FWorkerStatus == WsNormal || FWorkerStatus == WsPreview))
        FSelFrame->Refresh();
}

void TVantPageWorker::ShowSelFrame()
{
    FSelFrame->SetVisible(true);
}

void TVantPageWorker::HideSelFrame()
{
    FSelFrame->SetVisible(false);
    HideAssistToolbar();
}

void TVantPageWorker::ResetSelFrameSize()
{
    const QRectF r = FActiveGroup->GetSelComsRect();
    FSelFrame->SetBounds(r.x(), r.y(), r.width(), r.height());
}

void TVantPageWorker::HideTopLayer()
{
    if (FTopLayer)
        FTopLayer->SetVisible(false);
    // Releases a grab held by the worker itself. One held by the top layer is left alone here.
    if (scene() && scene()->mouseGrabberItem() == this)
        ungrabMouse();
}

// =======================================================================================
// hit tests

namespace {

// Finds the component under a point given in the group's coordinates. Despite their names, the
// three flags switch a filter on: with AIgnoreHitTest set, components whose HitTest is off are
// skipped, and the other two do the same for Visible and IsShow.
TVantComponent* TopMostComIn(const TVantGroup* AGroup, const QPointF& APoint, bool AIgnoreHitTest, bool AIgnoreVisible,
                             bool AIgnoreIShow)
{
    const QList<TVantComponent*>& items = AGroup->Items();
    // Goes from the last item to the first, since later items lie on top of earlier ones.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        TVantComponent* com = *it;
        // The filters come before the descent, so a group that is filtered out takes its children
        // out of the search with it.
        if ((AIgnoreHitTest && !com->HitTest()) || (AIgnoreVisible && !com->Visible()) ||
            (AIgnoreIShow && !com->IsShow()))
            continue;
        if (!com->BoundsRect().contains(APoint))
            continue;
        if (TVantGroup* group = SelectionAsGroup(com)) {
            // Children are placed relative to their group: for a group at (100, 50), the point
            // (120, 70) becomes (20, 20). If no child is hit, the group itself is the answer.
            if (TVantComponent* inner =
                    TopMostComIn(group, APoint - group->Position(), AIgnoreHitTest, AIgnoreVisible, AIgnoreIShow))
                return inner;
        }
        return com;
    }
    return nullptr;
}

// A variant of the search above that walks the child controls instead of the items and has no
// filter for visibility.
TVantComponent* TopMostControlIn(const TVantControl* AParent, const QPointF& APoint, bool AIgnoreHitTest)
{
    const QList<TVantControl*>& controls = AParent->Controls();
    for (auto it = controls.crbegin(); it != controls.crend(); ++it) {
        auto* com = qobject_cast<TVantComponent*>(*it);
        if (!com || !com->BoundsRect().contains(APoint))
            continue;
        TVantComponent* answer = com;
        if (SelectionAsGroup(com)) {
            if (TVantComponent* inner = TopMostControlIn(com, APoint - com->Position(), AIgnoreHitTest))
                answer = inner;
        }
        // Hit testing is applied to the answer, after the descent. A group with HitTest off can
        // therefore still yield one of its children, which TopMostComIn would not do.
        if (AIgnoreHitTest && !answer->HitTest())
            continue;
        return answer;
    }
    return nullptr;
}

} // namespace

TVantComponent* TVantPageWorker::GetTopMostCom(float ARelativelyContentX, float ARelativelyContentY,
                                               bool AIsIgnoreHitTest, bool AIsIgnoreVisible, bool AIsIgnoreIShow) const
{
    TVantComponent* hit = TopMostComIn(FRootGroup, QPointF(ARelativelyContentX, ARelativelyContentY), AIsIgnoreHitTest,
                                       AIsIgnoreVisible, AIsIgnoreIShow);
    // Where nothing is hit the root group is returned, so a point on the empty page still has a
    // component.
    return hit ? hit : FRootGroup;
}

TVantComponent* TVantPageWorker::GetTopMostCom2(float ARelativelyContentX, float ARelativelyContentY,
                                                bool AIsIgnoreHitTest) const
{
    TVantComponent* hit =
        TopMostControlIn(FRootGroup, QPointF(ARelativelyContentX, ARelativelyContentY), AIsIgnoreHitTest);
    return hit ? hit : FRootGroup;
}

// =======================================================================================
// group paths

TVantGroup* TVantPageWorker::GetGroupByIDPath(const QString& AGroupIDPath, bool ACreateIfNotExist)
{
    TVantGroup* group = FRootGroup;
    if (AGroupIDPath.isEmpty())
        return group;
    for (const QString& id : SelectionIDList(AGroupIDPath)) {
        // Each ID is looked up directly in the group found before it, so the path has to list the
        // groups from the outside in. An unknown ID, or one of a component that is no group, ends
        // the walk with null.
        group = SelectionAsGroup(group->GetComByID(id, false));
        if (!group)
            break;
    }
    // The new group is made in the active group at (0, 0), wherever on the path the search ended.
    if (!group && ACreateIfNotExist)
        group = SelectionAsGroup(FActiveGroup->CreateNewCom(QStringLiteral("__group__"), QPointF(0, 0), false));
    return group;
}

TVantComponent* TVantPageWorker::GetComByGroupIDPath(const QString& AGroupIDPath, const QString& AComID,
                                                     bool ACreateIfNotExist)
{
    // An empty path names the root group: the component is one of its direct children.
    if (AGroupIDPath.isEmpty())
        return AComID.isEmpty() ? static_cast<TVantComponent*>(FRootGroup) : FRootGroup->GetComByID(AComID, false);
    TVantGroup* group = GetGroupByIDPath(AGroupIDPath, ACreateIfNotExist);
    // Without a component ID the group itself is meant; it may be null if the path was not found.
    if (!group || AComID.isEmpty())
        return group;
    return group->GetComByID(AComID, false);
}

void TVantPageWorker::SelComsInSpecifiedGroup(const QString& AGroupIDPath, const QString& AComIDs)
{
    // The selection is changed only within the active group. A path to any other group does
    // nothing and does not open it.
    TVantGroup* group = AGroupIDPath.isEmpty() ? FRootGroup : GetGroupByIDPath(AGroupIDPath, false);
    if (!group || group != FActiveGroup)
        return;
    QList<TVantComponent*> found;
    for (const QString& id : SelectionIDList(AComIDs)) {
        if (TVantComponent* com = group->GetComByID(id, false))
            found.append(com);
    }
    // IDs that are not found are left out. If none is found, the present selection stays.
    if (found.isEmpty())
        return;
    // The first call replaces the old selection, and the others are added to it.
    group->SelOneItem(found.first());
    for (int i = 1; i < found.size(); ++i)
        group->AddComToSelItems(found.at(i));
    // Has to be set before the next call, because the notification it brings about reads the flag
    // in UpdateSelection.
    FIsDelayDisplayLinkDragBtn = true;
    // Sorts the selection by z-order and updates the selection with notification.
    group->SelCurrentItems();
    Repaint();
}

TVantPageWorker::TPageView TVantPageWorker::CurrentView() const
{
    TPageView view;
    view.ZoomIndex = FZoomIndex;
    view.Scroll = FScrollArea ? FScrollArea->PosValue() : QPointF();
    // IDs are kept only while the root group is active, as ShowPageAgain looks them up among the
    // root's children.
    if (FActiveGroup && FActiveGroup == FRootGroup)
        for (const TVantComponent* com : FRootGroup->SelItems())
            view.SelectedIDs << com->ID();
    return view;
}

void TVantPageWorker::ShowPageAgain(TVantPage* APage, const TPageView& AView)
{
    if (!APage)
        return;
    if (FCurrentPage != APage) {
        // The page being left is saved before another one takes its place.
        SavePageComsData(false);
        if (auto* manager = dynamic_cast<TProjectManager*>(APage->Manager()))
            if (IProjectDisplay* display = manager->Display())
                display->OpenPage(APage);
        // If there is no display, or it did not switch the page, the worker loads the page itself.
        // Should that fail too, the view is not applied, since it belongs to another page.
        if (FCurrentPage != APage)
            LoadPage(APage, false, false);
        if (FCurrentPage != APage)
            return;
    }
    // Shown again, or loaded again meanwhile (a walk over the pages may end on it), the page
    // gets back what it lost; one shown all along keeps its view as it is.
    if (AView.ZoomIndex >= 0 && AView.ZoomIndex != FZoomIndex)
        SetZoomIndex(AView.ZoomIndex);
    // An unchanged selection is left alone, which spares the listeners a needless notification.
    // The IDs are joined with the comma that SelectionIDList splits on.
    if (!AView.SelectedIDs.isEmpty() && FActiveGroup == FRootGroup && CurrentView().SelectedIDs != AView.SelectedIDs)
        SelComsInSpecifiedGroup(QString(), AView.SelectedIDs.join(QLatin1Char(',')));
    // Comes last, so it overrides any scrolling caused by the new zoom or selection.
    if (FScrollArea && FScrollArea->PosValue() != AView.Scroll)
        FScrollArea->SetPosValue(AView.Scroll);
}

void TVantPageWorker::SelNoneInSpecifiedGroup(const QString& AGroupIDPath)
{
    // Unlike selecting, clearing works in any group the path leads to, active or not.
    TVantGroup* group = AGroupIDPath.isEmpty() ? FRootGroup : GetGroupByIDPath(AGroupIDPath, false);
    if (group)
        group->SelNone();
}

QRectF TVantPageWorker::GetComsValidBound() const
{
    // Left and top start high and right and bottom at 0, so the first item replaces them. Items at
    // (10, 10) sized 100 by 50 and at (200, 40) sized 50 by 50 give (10, 10) to (250, 90). With no
    // items right minus left is -6000, and an empty rectangle is returned.
    qreal left = 6000, top = 6000, right = 0, bottom = 0;
    for (TVantComponent* com : FRootGroup->Items()) {
        const QRectF r = com->GetValidBound();
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    if (right - left <= 0 || bottom - top <= 0)
        return QRectF(0, 0, 0, 0);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// =======================================================================================
// presses on the worker, Enter, the text editor

void TVantPageWorker::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TSizeMoveControl::MouseDown(AButton, AShift, AX, AY);
    // A press on the worker's own surface clears the selection, in preview too. What follows is
    // for editing only.
    FActiveGroup->SelNone();
    if (FIsPreview)
        return;
    // A press on the frame around a phone, tablet or desktop page takes the page resize
    // handle; any other press starts a rubber band on the top layer.
    const bool sizable = FProjectParams.IsMobilePlatform() || FProjectParams.VantPlatform == MtDesktop;
    const QPointF local(AX, AY);
    // Inside the worker but outside the content means the frame around the page.
    if (sizable && AButton == Qt::LeftButton && LocalRect().contains(local) &&
        !FContent->BoundsRect().contains(local)) {
        ShowPageWorkerSizer();
        if (QGraphicsScene* sc = FPageWorkerSizer->scene()) {
            // The item holding the mouse grab must let go first. The handle then takes it, so the
            // moves and the release of this press go there.
            if (QGraphicsItem* grabber = sc->mouseGrabberItem(); grabber && grabber != FPageWorkerSizer)
                grabber->ungrabMouse();
            if (sc->mouseGrabberItem() != FPageWorkerSizer)
                FPageWorkerSizer->grabMouse();
        }
        FPageWorkerSizer->MouseDown(AButton, AShift, AX, AY);
        // The press did not start a drag, so the handle is put away again at once.
        if (!FPageWorkerSizer->IsDragging())
            HidePageWorkerSizer();
        return;
    }
    // The layer has to be visible before the press is passed on, because TopLayerMouseDown ignores
    // it otherwise.
    ShowTopLayer();
    TopLayerMouseDown(AButton, AShift, LocalToAbsolute(QPointF(AX, AY)));
}

void TVantPageWorker::DoExecuteReturn()
{
    const QList<TVantComponent*>& selection = FActiveGroup->SelItems();
    if (selection.size() != 1)
        return;
    TVantComponent* com = selection.first();
    // The component gets the first chance. If it does not handle Enter, a closed group is opened
    // for editing and anything else is offered to the text editor, which turns down components it
    // cannot edit.
    if (com->DoExecuteReturn())
        return;
    TVantGroup* group = SelectionAsGroup(com);
    if (!group || group->IsRootGroup() || group->IsEditing())
        ShowTextInputer();
    else
        EditGroup(group, true);
}

void TVantPageWorker::DoResizeGraffitiEdit()
{
    // Only the current doodle has its canvas open.
    if (auto* doodle = dynamic_cast<IGraffitiCom*>(FCurrentEditGraffiti.data()); doodle && doodle->GetIsEditStatus())
        doodle->DoAdjustContent();
}

void TVantPageWorker::CloseGraffitiEdit()
{
    if (auto* doodle = dynamic_cast<IGraffitiCom*>(FCurrentEditGraffiti.data()))
        doodle->ExitEdit();
    // Runs even if no doodle was open, so undo recording is on after this call in any case where
    // there is an undo manager.
    FCurrentEditGraffiti = nullptr;
    SetUndoRecordingEnabled(true);
}

bool TVantPageWorker::UndoRecordingEnabled() const
{
    return FUndoManager && FUndoManager->Enable();
}

void TVantPageWorker::SetUndoRecordingEnabled(bool AValue)
{
    if (FUndoManager)
        FUndoManager->SetEnable(AValue);
}

TVantControl* TVantPageWorker::PageContentControl() const
{
    return FContent;
}

void TVantPageWorker::Resize()
{
    TSizeMoveControl::Resize();
    // After the base class, so the doodle adjusts to the worker's new size.
    DoResizeGraffitiEdit();
}

void TVantPageWorker::ShowArrowCurveAdjuster(TVantComponent* AArrow)
{
    auto* line = dynamic_cast<ICurvedLineCom*>(AArrow);
    if (!line || !FArrowCurveAdjuster || FIsPreview)
        return;
    // The line hands over its points, its rectangle and whether the control point shows,
    // then has the handles shown.
    line->SetCurveAdjuster(FArrowCurveAdjuster);
    FArrowCurveAdjuster->ShowSelf();
}

QObject* TVantPageWorker::ArrowCurveAdjuster() const
{
    return FArrowCurveAdjuster;
}

void TVantPageWorker::CloseArrowCurveAdjuster()
{
    if (FArrowCurveAdjuster)
        FArrowCurveAdjuster->CloseSelf();
}

void TVantPageWorker::CurveAdjusterNotSelfAreaMouseDown(Qt::MouseButton AButton, TShiftState AShift,
                                                        const QPointF& AAbsolutePoint, bool& AMissed)
{
    // Without an adjuster or a listener the press counts as not missed; otherwise the listener
    // decides by setting the flag.
    AMissed = false;
    if (!FArrowCurveAdjuster || !OnArrowCurveAdjusterNotSelfAreaMouseDown)
        return;
    const QPointF p = FArrowCurveAdjuster->AbsoluteToLocal(AAbsolutePoint);
    OnArrowCurveAdjusterNotSelfAreaMouseDown(FArrowCurveAdjuster, AButton, AShift, float(p.x()), float(p.y()), AMissed);
}

void TVantPageWorker::ShowCurveAdjusterPopupMenu(QObject* AAdjuster, const QPointF& APoint)
{
    // A request from another adjuster, or from one without an arrow, is ignored. The point arrives
    // in the arrow's coordinates and goes through absolute ones into the adjuster's.
    if (AAdjuster != FArrowCurveAdjuster || !FArrowCurveAdjuster || !FArrowCurveAdjuster->Arrow())
        return;
    const QPointF absolute = FArrowCurveAdjuster->Arrow()->LocalToAbsolute(APoint);
    FArrowCurveAdjuster->ShowPopupMenu(FArrowCurveAdjuster->AbsoluteToLocal(absolute));
}

// =======================================================================================
// the selection frame's seams

bool TVantPageWorker::SelFrameHitAvailable(TShiftState AShift) const
{
    return FSelFrame && FSelFrame->HitAvailable(AShift);
}

void TVantPageWorker::SelFrameMouseDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& AAbsolutePoint,
                                        bool AIsDispatchedFromCom)
{
    if (!FSelFrame)
        return;
    const QPointF local = FSelFrame->AbsoluteToLocal(AAbsolutePoint);
    // Set ahead of the press, so the frame can already tell where it came from while MouseDown
    // runs.
    FSelFrame->SetIsMouseDownDispatchedFromCom(AIsDispatchedFromCom);
    FSelFrame->MouseDown(AButton, AShift, static_cast<float>(local.x()), static_cast<float>(local.y()));
}

QString TVantPageWorker::PackCopyData(const QList<TVantComponent*>& AComs)
{
    return GetComSheetPacker()->PackCopyData(this, AComs);
}

// =======================================================================================
// link bars

void TVantPageWorker::CreateLinkDragButtonbars(TVantComponent* ACom)
{
    TVantOwnedList<TVantLink>& links = ACom->Links().Items();
    // One bar per link, in the order of the links, because the layout pairs the two lists by
    // index. The list is appended to, so bars of an earlier selection must be removed before this
    // is called.
    for (int i = 0; i < links.Count(); ++i) {
        TVantLink* link = links[i];
        auto* bar = new TVantLinkDragButtonBar(FSelFrame, true, link->LinkType == ltPageLink, FCurrentPage);
        bar->SetVisible(false);
        bar->SetLinkSource(ACom, i);
        FLinkDragButtonbarList.append(bar);
    }
    if (!FLinkDragButtonbarList.isEmpty()) {
        ResetLinkDragButtonbars(false);
        ApplyLinkDragButtonbarsVisibility();
    }
}

void TVantPageWorker::ResetLinkDragButtonbars(bool AIsNeedDelay)
{
    const QList<TVantComponent*>& selection = FActiveGroup->SelItems();
    if (selection.size() != 1)
        return;
    TVantComponent* com = selection.first();
    const TVantOwnedList<TVantLink>& links = com->Links().Items();
    // Decides where the bars go: links whose areas share the same top count as one row. Tops of
    // 10, 10 and 10 make a row; 10, 10 and 40 do not. A single link or a combo box is not treated
    // as a row.
    if (links.Count() == 1 || com->inherits("TVantComboBox")) {
        FIsAllLinkItemsHoriLayout = false;
    } else {
        FIsAllLinkItemsHoriLayout = true;
        for (int i = 1; i < links.Count(); ++i) {
            if (links[i]->Area.Coords.top() != links[0]->Area.Coords.top()) {
                FIsAllLinkItemsHoriLayout = false;
                break;
            }
        }
    }
    // The delayed layout reads the selection again when it runs, since it may have changed by
    // then.
    if (AIsNeedDelay)
        QTimer::singleShot(1, this, [this] { LayoutLinkDragButtonbars(); });
    else
        LayoutLinkDragButtonbars();
}

void TVantPageWorker::LayoutLinkDragButtonbars()
{
    const QList<TVantComponent*>& selection = FActiveGroup->SelItems();
    if (selection.size() != 1)
        return;
    TVantComponent* com = selection.first();
    const TVantOwnedList<TVantLink>& links = com->Links().Items();
    const float s = ScaleX() == 0 ? 1.0f : ScaleX();
    const float gap = 6;
    // Links and bars may differ in number, for instance if links were added since the bars were
    // made, so only the pairs present in both lists are placed.
    const int count = std::min<int>(links.Count(), FLinkDragButtonbarList.size());
    for (int i = 0; i < count; ++i) {
        TVantLinkDragButtonBar* bar = FLinkDragButtonbarList.at(i);
        const TVantLink* link = links[i];
        const QRectF area = link->Area.Coords;
        bar->SetIsVertLayout(FIsAllLinkItemsHoriLayout);
        bar->SetVisible(link->Enabled);
        // The bar stands to the right of its link area; in a row it goes above the area as well.
        // Dividing by the worker's scale keeps the gap the same on screen: at scale 2 it is 3
        // units, shown as 6.
        const qreal x = area.right() + gap / s;
        const qreal y = FIsAllLinkItemsHoriLayout ? area.top() - bar->Height() - gap / s : area.top();
        bar->SetScale(1 / s, 1 / s);
        bar->SetPosition(QPointF(RoundHalfEven<double>(x), RoundHalfEven<double>(y)));
        // With several links a bar is shown if it ends within the component's height and its link
        // area within the width. A lone link's bar is exempt, but an empty area gets no bar in
        // either case.
        const bool fits = com->Height() >= bar->Y() + bar->Height() && com->Width() >= area.right();
        bar->SetIsCanShow(!area.isEmpty() && (links.Count() == 1 || fits));
    }
    // Sets the final visibility from what was just worked out, replacing the provisional one set
    // in the loop.
    ApplyLinkDragButtonbarsVisibility();
}

void TVantPageWorker::ApplyLinkDragButtonbarsVisibility()
{
    const QList<TVantComponent*>& selection = FActiveGroup->SelItems();
    if (selection.size() != 1)
        return;
    const bool master = IsSelectionMasterCom(selection.first());
    // A bar shows if the layout allows it and its link still exists and is enabled. Masters show
    // none.
    for (TVantLinkDragButtonBar* bar : std::as_const(FLinkDragButtonbarList))
        bar->SetVisible(bar->IsCanShow() && bar->Link() && bar->Link()->Enabled && !master);
}

void TVantPageWorker::HideLinkDragButtonbars()
{
    if (FLinkDragButtonbarList.isEmpty() || !FLinkDragButtonbarList.first()->Visible())
        return;
    FContent->Repaint();
    for (TVantLinkDragButtonBar* bar : std::as_const(FLinkDragButtonbarList))
        bar->SetVisible(false);
}

void TVantPageWorker::RemoveLinkDragButtonbars()
{
    // The list is emptied before the bars are deleted, so code that runs during the deletion does
    // not come upon a bar that is already gone.
    const QList<TVantLinkDragButtonBar*> bars = FLinkDragButtonbarList;
    FLinkDragButtonbarList.clear();
    qDeleteAll(bars);
}

TVantLinkTargetPageThumbPanel* TVantPageWorker::LinkTargetPagethumbPanel() const
{
    return FLinkTargetPagethumbPanel.data();
}

void TVantPageWorker::ShowLinkTargetPageThumbPanel(TVantLinkDragButtonBar* ABar, TVantPage* APage)
{
    if (!ABar || !APage || !FScrollArea)
        return;
    // The panel is created the first time it is needed, as a child of the viewport, and used again
    // for later bars.
    if (!FLinkTargetPagethumbPanel) {
        FLinkTargetPagethumbPanel = new TVantLinkTargetPageThumbPanel(FScrollArea->viewport());
        FLinkTargetPagethumbPanel->OnSkip = [this](QObject*, const QString& AComID, const QString& APageID) {
            if (OnSkipToTargetPage)
                OnSkipToTargetPage(this, AComID, APageID);
        };
    }
    TVantLinkTargetPageThumbPanel* panel = FLinkTargetPagethumbPanel;
    // Everything from here on is in viewport pixels. Mapping a rectangle from the scene gives a
    // polygon, hence the bounding rectangle.
    const QRectF bar = FScrollArea->mapFromScene(ABar->mapToScene(ABar->LocalRect())).boundingRect();
    const qreal width = panel->width();
    const qreal height = panel->height();
    const qreal clientRight = FScrollArea->ClientWidth();
    const qreal clientBottom = FScrollArea->ClientHeight();
    const qreal gap = TVantLinkDragButtonBar::GapSize;
    QPointF pos;
    if (ABar->IsVertLayout()) {
        // Beside a vertical bar the panel stands to its right with its lower edge at the bar's
        // top. A top of 80 and a height of 120 would give -40, so it is held at 0. If the right
        // side runs out of room, it moves to the left of the bar.
        pos = QPointF(bar.right() + gap, bar.top() - height);
        if (pos.y() < 0)
            pos.setY(0);
        if (pos.x() + width > clientRight)
            pos.setX(bar.left() - gap - width);
    } else {
        // Under a horizontal bar the panel is pushed left to fit: 200 wide in a view of 600, a bar
        // at 550 puts it at 400. If there is no room below, it goes above the bar.
        pos = QPointF(bar.left(), bar.bottom() + gap);
        if (pos.x() + width > clientRight)
            pos.setX(clientRight - width);
        if (pos.y() + height > clientBottom)
            pos.setY(bar.top() - gap - height);
    }
    pos = QPointF(RoundHalfEven<double>(pos.x()), RoundHalfEven<double>(pos.y()));
    panel->Show(ABar, APage, pos);
}

void TVantPageWorker::HideLinkTargetPagePanel()
{
    if (!FLinkTargetPagethumbPanel)
        return;
    // The bar, the page and the position are noted before the panel is hidden, while it still
    // holds them. Without a panel the values noted earlier stay.
    FOldFLinkDragButton = FLinkTargetPagethumbPanel->Bar();
    FOldLinkDragTargetPage = FLinkTargetPagethumbPanel->TargetPage();
    FOldLinkDragPanelPos = FLinkTargetPagethumbPanel->pos();
    FLinkTargetPagethumbPanel->Hide();
}
