// The main window's side of the scroll-area editor: one manager for the window's life,
// given each phone or pad page worker; the clip area it reports is stored in the page
// document. Also the page thumbnail the project tree and saving ask for.
#include <QGraphicsScene>

#include "app/window/FormMain.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/VantPageWorker.h"
#include "editor/scrollclip/ScrollClipManager.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"

namespace {

// A null worker counts as no device project, so callers may pass FPageWorker unchecked and use it
// freely after a true result.
bool IsDeviceProject(const TVantPageWorker* AWorker)
{
    return AWorker && AWorker->ProjectParams().IsMobilePlatform();
}

TVantBasePageDocument* ShownPageDocument(const TVantPageWorker* AWorker)
{
    auto* page = AWorker ? dynamic_cast<TVantPage*>(AWorker->CurrentPage()) : nullptr;
    return page ? page->GetPageDocument() : nullptr;
}

// A press the curve adjuster did not take, offered to the marks (upper, then lower); AMissed
// set when a mark took it.
void OfferPressToMarks(TClipScrollWorker* AOverlay, Qt::MouseButton AButton, TShiftState AShift,
                       const QPointF& AAbsolutePoint, bool& AMissed)
{
    TClipScrollWorker* overlay = AOverlay;
    if (!overlay || !overlay->Visible())
        return;
    // The upper mark is tried first, so it wins where the two overlap. Hidden marks are passed
    // over, and when neither is hit AMissed keeps the caller's value.
    for (TClipScrollControlPoint* mark : {overlay->TopCtrlPoint(), overlay->BottomCtrlPoint()}) {
        if (!mark->Visible())
            continue;
        // The hit test and the press both work in the mark's own coordinates, so the absolute
        // point is converted for each mark separately.
        const QPointF p = mark->AbsoluteToLocal(AAbsolutePoint);
        if (!mark->PointInObjectLocal(float(p.x()), float(p.y())))
            continue;
        // The mark takes the rest of the gesture.
        if (QGraphicsScene* scene = mark->scene()) {
            // Qt keeps a stack of mouse grabbers. Releasing the earlier one first keeps it from
            // getting the mouse back when the mark lets go.
            if (QGraphicsItem* grabber = scene->mouseGrabberItem(); grabber && grabber != mark)
                grabber->ungrabMouse();
            mark->grabMouse();
        }
        // The press has already been delivered to the adjuster, so the mark is given it by a
        // direct call.
        mark->MouseDown(AButton, AShift, float(p.x()), float(p.y()));
        AMissed = true;
        return;
    }
}

} // namespace

void TFrm_Main::InitStep26ScrollClip()
{
    FScrollClipMananger = std::make_unique<TScrollClipManager>();
    TScrollClipManager* manager = FScrollClipMananger.get();
    manager->OnClipAreaRectChanged = [this, manager](QObject*, const QRectF&, const QRectF& ANewValue) {
        // Reports count only while the manager is enabled. ScrollClipBeforePageLoad turns it off
        // and ScrollClipAfterPageLoad turns it on last, so laying out a loaded page does not mark
        // it modified.
        if (!manager->Enabled())
            return;
        auto* page = FPageWorker ? dynamic_cast<TVantPage*>(FPageWorker->CurrentPage()) : nullptr;
        TVantBasePageDocument* document = page ? page->GetPageDocument() : nullptr;
        // An unchanged rectangle stops here, so the page is not marked modified for nothing.
        if (!document || document->GetClipArea() == ANewValue)
            return;
        document->SetClipArea(ANewValue);
        page->SetIsModified(true);
    };
    // A press on a mark leaves the page without a selection.
    manager->OnCtrlPointPressDown = [this](QObject*) {
        if (!FPageWorker || !FPageWorker->ActiveGroup())
            return;
        FPageWorker->ActiveGroup()->SelNone();
        FPageWorker->UpdateSelection(true);
    };
}

void TFrm_Main::BindScrollClipPageWorker(TVantPageWorker* AWorker)
{
    if (!FScrollClipMananger)
        return;
    // For any other project the manager is given null, so that it does not hold on to the worker
    // of an earlier device project.
    FScrollClipMananger->SetPageWorker(IsDeviceProject(AWorker) ? AWorker : nullptr);
    if (!IsDeviceProject(AWorker))
        return;
    AWorker->OnArrowCurveAdjusterNotSelfAreaMouseDown = [this](QObject* ASender, Qt::MouseButton AButton,
                                                               TShiftState AShift, float AX, float AY, bool& AMissed) {
        auto* adjuster = qobject_cast<TVantControl*>(ASender);
        // The project is tested again at the time of the press, on the window's present worker. AX
        // and AY are in the adjuster's coordinates and go through absolute ones to reach the
        // mark's.
        if (adjuster && FScrollClipMananger && IsDeviceProject(FPageWorker))
            OfferPressToMarks(FScrollClipMananger->ClipScrollWorker(), AButton, AShift,
                              adjuster->LocalToAbsolute(QPointF(AX, AY)), AMissed);
    };
}

void TFrm_Main::ScrollClipBeforePageLoad()
{
    if (FScrollClipMananger && IsDeviceProject(FPageWorker))
        FScrollClipMananger->SetEnabled(false);
}

void TFrm_Main::ScrollClipAfterPageLoad()
{
    TScrollClipManager* manager = FScrollClipMananger.get();
    if (!manager || !IsDeviceProject(FPageWorker) || FPageWorker->IsPreview())
        return;
    TVantBasePageDocument* document = ShownPageDocument(FPageWorker);
    // Without a document the null rectangle gives top 0 and bottom 0.
    const QRectF clip = document ? document->GetClipArea() : QRectF();
    // The order matters: clear the former page's state, lay out the stored area, and enable only
    // then, so that neither step is reported back as an edit.
    manager->Reset();
    manager->ChangeLayout(true, float(clip.top()), float(clip.bottom()));
    manager->SetEnabled(true);
}

void TFrm_Main::ScrollClipContentSizeChanged(float AOldContentHeight, float ANewContentHeight)
{
    TScrollClipManager* manager = FScrollClipMananger.get();
    if (!manager || !manager->Enabled() || !IsDeviceProject(FPageWorker) || AOldContentHeight <= 0 ||
        FPageWorker->IsPreview())
        return;
    // Keeps the area's distance from the end of the content. With an old height of 1000, a bottom
    // of 900 and a new height of 1200, the distance of 100 gives 1100. A bottom of 1050, past the
    // old end, would give 1250 and is held to 1200. An old height of zero or less has no distance
    // to keep and was turned away above.
    const float bottom = std::min(ANewContentHeight - (AOldContentHeight - manager->BottomValue()), ANewContentHeight);
    manager->ChangeLayout(true, manager->TopValue(), bottom);
    // Read after ChangeLayout, so the document gets the rectangle of the new layout.
    if (TVantBasePageDocument* document = ShownPageDocument(FPageWorker))
        document->SetClipArea(manager->ClipAreaRect());
}

void TFrm_Main::ScrollClipOrientationChanged()
{
    if (FScrollClipMananger && IsDeviceProject(FPageWorker))
        FScrollClipMananger->Reset();
}

void TFrm_Main::ScrollClipPreviewChanged(bool APreview)
{
    if (FScrollClipMananger && IsDeviceProject(FPageWorker))
        FScrollClipMananger->SetIsPreview(APreview);
}

void TFrm_Main::SavePageThumb()
{
    auto* page = FPageWorker ? dynamic_cast<TVantPage*>(FPageWorker->CurrentPage()) : nullptr;
    if (!page || !page->GetIsNeedMakeThumb() || FPageWorker->IsPreview())
        return;
    const TVantPlatform platform = FPageWorker->ProjectParams().VantPlatform;
    // An empty web or blank page gets no new picture and keeps the thumbnail it has. Other
    // platforms are drawn even when empty.
    if ((platform == MtWeb || platform == MtBlank) && FPageWorker->RootGroup()->Items().isEmpty())
        return;
    FPageWorker->SavePageComsData(false);
    // The marks of the scroll-area editor stay out of the picture.
    TScrollClipManager* manager = FScrollClipMananger.get();
    // Remembers whether the marks were showing, so that marks already hidden are not switched on
    // after the picture is taken.
    const bool marks = manager && manager->IsCtrlPointVisible();
    if (marks)
        manager->SetIsCtrlPointVisible(false);
    page->SetThumb(FPageWorker->CreatePageThumb());
    if (marks)
        manager->SetIsCtrlPointVisible(true);
}
