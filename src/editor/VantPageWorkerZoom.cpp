// The page worker's zoom, scrolling, auto-scrolling while a selection is dragged to the
// view's edge, hand panning, and copy and paste through the clipboard.

#include <QCursor>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/CopyHelper.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/curves/CurvedLineAdjuster.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/AppRes.h"

namespace {

// Auto-scrolling starts within this distance of the view's edge and stops where the frame
// reaches KAutoScrollLimit.
constexpr float KAutoScrollEdge = 40;
// One step every 10 ms comes to about 1000 units a second at most.
constexpr float KAutoScrollStep = 10;
constexpr float KAutoScrollLimit = 6000;
constexpr int KAutoScrollIntervalMs = 10;

} // namespace

// =======================================================================================
// zoom

const QStringList& TVantPageWorker::ZoomRangeList()
{
    // The order must stay ascending, because ZoomIn and ZoomOut step through it by index. Each
    // entry has to be a whole number for ZoomScaleOf, and "100%" must remain, since ZoomNone looks
    // it up by its text.
    static const QStringList list{QStringLiteral("6%"),   QStringLiteral("12%"),  QStringLiteral("16%"),
                                  QStringLiteral("25%"),  QStringLiteral("33%"),  QStringLiteral("50%"),
                                  QStringLiteral("66%"),  QStringLiteral("80%"),  QStringLiteral("100%"),
                                  QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%"),
                                  QStringLiteral("300%"), QStringLiteral("400%")};
    return list;
}

// Turns an entry into a factor, so "125%" gives 1.25, with or without the percent sign. Text that
// is not a whole number, such as "12.5%", gives 0, which a caller has to take as no scale.
float TVantPageWorker::ZoomScaleOf(const QString& AEntry)
{
    QString number = AEntry.trimmed();
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool ok = false;
    const int percent = number.toInt(&ok);
    return ok ? percent / 100.0f : 0.0f;
}

QString TVantPageWorker::ZoomTextOf(float AScale)
{
    // The product is rounded because a float factor is rarely exact: 0.66 times 100 comes out
    // slightly above 66 and must still read 66%. The clamp bounds extreme factors before the
    // rounding.
    return QString::number(RoundHalfEven(std::clamp(double(AScale) * 100, -1.0e9, 1.0e9))) + QLatin1Char('%');
}

void TVantPageWorker::ZoomIn()
{
    // Preview keeps its scale, and the last entry is the upper end.
    if (FIsPreview || FZoomIndex >= ZoomRangeList().size() - 1)
        return;
    SetZoomIndex(FZoomIndex + 1);
}

void TVantPageWorker::ZoomOut()
{
    if (FIsPreview || FZoomIndex <= 0)
        return;
    SetZoomIndex(FZoomIndex - 1);
}

void TVantPageWorker::ZoomNone()
{
    // If the entry were missing, indexOf would give -1, which SetZoomIndex rejects, leaving the
    // zoom as it was. Unlike ZoomIn and ZoomOut, this also works in preview.
    SetZoomIndex(ZoomRangeList().indexOf(QStringLiteral("100%")));
}

void TVantPageWorker::SetZoomIndex(int AValue)
{
    if (AValue < 0 || AValue >= ZoomRangeList().size())
        return;
    // The index is stored first, so that a handler of OnZoomChange already finds the new one.
    // ApplyZoom itself does not touch it.
    FZoomIndex = AValue;
    ApplyZoom(ZoomScaleOf(ZoomRangeList().at(AValue)));
}

void TVantPageWorker::ApplyZoom(float AScale)
{
    // Everything up to the offset has to be worked out before SetScaleSize, because the mappings
    // go through the scale in force at that moment.
    const float s0 = ScaleX();
    const float s1 = AScale;
    TVantScrollAreaControl* area = FScrollArea->AreaControl();
    const QPointF c = mapFromItem(area, QPointF(FScrollArea->ClientWidth() / 2.0, FScrollArea->ClientHeight() / 2.0));
    QPointF offset;
    if (FActiveGroup && !FActiveGroup->SelItems().isEmpty()) {
        // The selection stays where it is on the screen.
        const QRectF r = FActiveGroup->GetSelComsRect();
        const QPointF p = mapFromItem(FActiveGroup, r.topLeft());
        const QPointF middle = p + QPointF(r.width() / 2, r.height() / 2);
        // The first term is how far p moves from the origin through the new scale, the second how
        // far the selection's middle is from the view's centre at the old one. With s0 1, s1 2, p
        // (100, 50), middle (120, 60) and c (400, 300) this gives (100, 50) - (280, 240) = (-180,
        // -190).
        offset = (s1 - s0) * p - s0 * (c - middle);
    } else {
        // Scaling carries the point at the view's centre away from the origin by this much. From 1
        // to 1.5 with c at (400, 300) it is (200, 150).
        offset = (s1 - s0) * c;
    }
    // The snap lines stay one screen pixel wide.
    SetScaleSize(QSizeF(s1, s1));
    FScrollArea->ReAlign(float(offset.x()), float(offset.y()));
    LayoutLinkDragButtonbars();
    // Called once the scale and the scroll position are in place, with the old factor and the new
    // one.
    if (OnZoomChange)
        OnZoomChange(this, s0, s1);
    RefreshEditGroupMaskLayer(true);
    DoResizeGraffitiEdit();
}

// =======================================================================================
// scrolling

void TVantPageWorker::Scroll()
{
    if (OnScrollChange)
        OnScrollChange(this);
    RefreshEditGroupMaskLayer(true);
    // The handles of a line cover the visible part of the content.
    if (FArrowCurveAdjuster && FArrowCurveAdjuster->Visible())
        FArrowCurveAdjuster->ShowSelf();
}

void TVantPageWorker::ReAlignScroll()
{
    FScrollArea->ReAlign(0, 0);
}

QRectF TVantPageWorker::GetActualVisualWorkContentRect() const
{
    const float zoom = ScaleX();
    const QPointF origin = FContent->mapFromItem(FScrollArea->AreaControl(), QPointF(0, 0));
    // The client size is in view pixels, so it is divided by the zoom: a view 800 wide shows 400
    // units of content at zoom 2.
    return QRectF(origin, QSizeF(FScrollArea->ClientWidth() / zoom, FScrollArea->ClientHeight() / zoom));
}

// =======================================================================================
// auto-scrolling

bool TVantPageWorker::AutoScrollByDrag(const QPointF& APointer, float ADx, float ADy)
{
    Q_UNUSED(ADx);
    Q_UNUSED(ADy);
    // Returning true tells the frame's MouseMove to leave the step to the timer; on false the
    // frame follows the pointer itself. Components inside an opened group do not scroll the page.
    if (FActiveGroup != FRootGroup)
        return false;
    FAutoScrollDirections = TAutoScrollDirections();
    const TVantPlatform platform = FProjectParams.VantPlatform;
    if (platform != MtWeb && platform != MtBlank)
        return false;
    // The pointer arrives in the frame's coordinates, but nearness to the edge is judged in the
    // visible area.
    const QPointF q = FScrollArea->AreaControl()->mapFromItem(FSelFrame, APointer);
    const QRectF frame(FSelFrame->X(), FSelFrame->Y(), FSelFrame->Width(), FSelFrame->Height());
    // Two things must hold: the frame still has more than 40 units to the worker's bottom, and the
    // pointer is within 40 of the view's bottom. In a view 600 high that means a y above 560. The
    // other edges are tested in the same way.
    if (frame.bottom() < Height() - KAutoScrollEdge && q.y() + KAutoScrollEdge > FScrollArea->ClientHeight()) {
        FAutoScrollDirections.Orientation.Include(SmVert);
        FAutoScrollDirections.IsForward = true;
    }
    if (frame.y() > KAutoScrollEdge && q.y() < KAutoScrollEdge) {
        FAutoScrollDirections.Orientation.Include(SmVert);
        FAutoScrollDirections.IsForward = false;
    }
    // MtWeb pages scroll only up and down; MtBlank pages also scroll sideways.
    if (platform == MtBlank) {
        if (frame.right() < Width() - KAutoScrollEdge && q.x() + KAutoScrollEdge > FScrollArea->ClientWidth()) {
            FAutoScrollDirections.Orientation.Include(SmHori);
            FAutoScrollDirections.IsForward = true;
        }
        if (frame.x() > KAutoScrollEdge && q.x() < KAutoScrollEdge) {
            FAutoScrollDirections.Orientation.Include(SmHori);
            FAutoScrollDirections.IsForward = false;
        }
    }
    if (FAutoScrollDirections.Orientation.IsEmpty())
        return false;
    if (!FAutoScrollTimer) {
        FAutoScrollTimer = new QTimer(this);
        FAutoScrollTimer->setInterval(KAutoScrollIntervalMs);
        connect(FAutoScrollTimer, &QTimer::timeout, this, &TVantPageWorker::AutoScrollTick);
    }
    FIsAutoScrolling = true;
    // Starting a running QTimer would restart its interval, and mouse moves less than 10 ms apart
    // could then hold back the tick.
    if (!FAutoScrollTimer->isActive())
        FAutoScrollTimer->start();
    return true;
}

void TVantPageWorker::AutoScrollTick()
{
    if (!FSelFrame)
        return;
    const float x = FSelFrame->X();
    const float y = FSelFrame->Y();
    // A frame at the left or top edge, or reaching the limit on the right or bottom, stays put in
    // both directions. The timer goes on running until StopAutoScroll.
    if (x <= 0 || y <= 0 || x + FSelFrame->Width() >= KAutoScrollLimit || y + FSelFrame->Height() >= KAutoScrollLimit)
        return;
    const float d = FAutoScrollDirections.IsForward ? KAutoScrollStep : -KAutoScrollStep;
    // The frame stays under the pointer: it moves on as far as the page scrolls.
    if (FAutoScrollDirections.Orientation.Contains(SmHori)) {
        FSelFrame->SetX(FSelFrame->X() + d);
        // The two signs are opposite: forward moves the frame by 10 and the scroll area by -10.
        FScrollArea->ScrollBy(-d, 0);
        AssistToolbarChangePos();
    }
    if (FAutoScrollDirections.Orientation.Contains(SmVert)) {
        FSelFrame->SetY(FSelFrame->Y() + d);
        FScrollArea->ScrollBy(0, -d);
        AssistToolbarChangePos();
    }
}

// Ends the scrolling at the release of the mouse. A drag that did not come near an edge may have
// created no timer, hence the null test.
void TVantPageWorker::StopAutoScroll()
{
    if (FAutoScrollTimer)
        FAutoScrollTimer->stop();
    FIsAutoScrolling = false;
    FAutoScrollDirections = TAutoScrollDirections();
}

// =======================================================================================
// hand panning

void TVantPageWorker::SetIsDragging(bool AValue)
{
    // A repeated call with the same value must not run the switches below again.
    if (AValue == FIsDragging)
        return;
    // Panning starts only where there is something to pan and no gesture runs; it always
    // ends (the bars may have gone while the space bar was held, by a zoom or a resize).
    if (AValue && !FScrollArea->HasHoriScroll() && !FScrollArea->HasVertScroll())
        return;
    if (AValue && (FSelFrame->Draging() || FSelFrame->Sizing() || FSelFrame->Cloning() || IsOverlayGestureActive()))
        return;
    FIsDragging = AValue;
    // Only the content takes the mouse while panning; it pans the scroll area.
    FContent->SetHitTest(AValue);
    FContent->SetAutoCapture(AValue);
    FRootGroup->SetHitTest(!AValue);
    // When panning ends, a locked component stays out of reach of the mouse instead of being
    // switched on with the others.
    for (TVantComponent* com : FRootGroup->Items())
        com->SetHitTest(!AValue && !com->Locked());
    FSelFrame->SetHitTest(!AValue);
    SetOverlaysHitTest(!AValue);
    SetHitTest(!AValue);
    QWidget* viewport = FScrollArea->viewport();
    if (AValue)
        FContent->ShowHandCursor(false);
    else
        viewport->unsetCursor();
}

// =======================================================================================
// copy and paste

bool TVantPageWorker::CopySelectionToClipboard()
{
    return FActiveGroup && FActiveGroup->CopyComToClipboard();
}

QList<TVantComponent*> TVantPageWorker::PasteFromClipboard(bool AIsAutoLocalPoint, const QPointF& AOffSetPos)
{
    QList<TVantComponent*> pasted;
    if (!FActiveGroup || FIsPreview)
        return pasted;
    FActiveGroup->PasteComFromClipboard(&pasted, AIsAutoLocalPoint, AOffSetPos);
    // Must follow the paste, which fills the list. With no active group or in preview the method
    // has already returned an empty list.
    AddListComponentToAddCmd(pasted);
    return pasted;
}
