// The page worker around its device frame: switching the frame on and off, its look, the
// orientation of phone and tablet pages, the web width applied to all pages, and the hot
// zones and handle by which the user drags the page size.
#include <QCursor>
#include <QFont>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

#include "components/VantComModels.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/curves/CurvedLineAdjuster.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/shell/PageWorkerSizer.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/AppRes.h"
#include "project/ProjectIndex.h"
#include "project/VantPageItem.h"
#include "project/VantPageDocument.h"

namespace {

// Rounded, and an odd result made even.
qreal EvenRound(qreal AValue)
{
    // The rounding goes through an int, so the value must fit one; an exact half goes to the even
    // neighbour, so 4.5 gives 4 and stays, while 5.5 gives 6.
    int value = RoundHalfEven(AValue);
    // Testing against 0 also catches negative odd numbers, whose remainder is -1: 4.6 rounds to 5
    // and becomes 6, -3 becomes -2.
    if (value % 2 != 0)
        ++value;
    return value;
}

} // namespace

// The frame takes a single factor, that of the width, so the two scales are expected to be equal.
// The snap line thickness depends on the scale and is refreshed after it is set.
void TVantPageWorker::SetScaleSize(const QSizeF& AValue)
{
    SetScale(AValue.width(), AValue.height());
    UpdateSnapAlignlineThickness();
    if (FShellFrame)
        FShellFrame->SetPageworkerScale(float(AValue.width()));
}

// An overlay counts only while it is visible and in the middle of a drag or resize; one that is
// merely shown does not. Both pointers may be null.
bool TVantPageWorker::IsOverlayGestureActive() const
{
    if (FArrowCurveAdjuster && FArrowCurveAdjuster->Visible() &&
        FArrowCurveAdjuster->DragType() != TCurvedLineAdujster::DgNone)
        return true;
    return FPageWorkerSizer && FPageWorkerSizer->Visible() &&
        (FPageWorkerSizer->IsDragging() || FPageWorkerSizer->Sizing());
}

// Only the curve adjuster is switched; the page sizer keeps its own hit testing.
void TVantPageWorker::SetOverlaysHitTest(bool AValue)
{
    if (FArrowCurveAdjuster)
        FArrowCurveAdjuster->SetHitTest(AValue);
}

// =======================================================================================
// the frame

TShellPadding TVantPageWorker::ShellFramePadding() const
{
    return FShellFrame->Padding();
}

// ARect and the paddings are in unscaled worker units, and the scaled lambda multiplies each
// rectangle by AScale just before drawing. Platforms other than mobile and desktop get no frame at
// all.
void TVantPageWorker::PaintShellFrame(QPainter& ACanvas, const QRectF& ARect, float AScale)
{
    const TVantPlatform platform = FProjectParams.VantPlatform;
    const bool device = FProjectParams.IsMobilePlatform();
    if (!device && platform != MtDesktop)
        return;
    const qreal s = AScale;
    auto scaled = [s](const QRectF& ARectangle) {
        return QRectF(ARectangle.left() * s, ARectangle.top() * s, ARectangle.width() * s, ARectangle.height() * s);
    };
    // Right and Bottom hold the room of both sides together, not of one: DoShellFrameChange adds
    // them whole to the content size. With a Width of 400, Left 20 and Right 40, the page starts
    // at 20 and is 360 wide, which leaves 20 on the right.
    const TShellPadding pad = FShellFrame->Padding();
    const bool landscape = ScreenOrientation() == MoLandscape;
    qreal radius = 0;
    if (FIsShowShellFrame) {
        if (device) {
            // Half of the two-sided padding along the device's long axis, which is the mean strip
            // at its ends: a portrait Bottom of 120 gives a radius of 60. Without a current page
            // the corners stay square.
            if (FCurrentPage)
                radius = RoundHalfEven<int>((landscape ? pad.Right : pad.Bottom) / 2);
        } else {
            radius = 5;
        }
    }
    // The custom colours are ignored, not lost, while the default look is on.
    const TAlphaColor fill = FIsShellFrameDrawDefault ? 0xFFC4C4C4 : FShellFrameFillColor;
    const TAlphaColor stroke = FIsShellFrameDrawDefault ? 0xFF707070 : FShellFrameStrokeColor;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The half unit inset keeps a stroke of width 1 inside ARect at scale 1, since a pen straddles
    // its path by half its width on either side.
    const QRectF body = scaled(ARect.adjusted(0.5, 0.5, -0.5, -0.5));
    // The fill stays off the page's place: a page exported without its background shows
    // nothing of the frame through it.
    QPainterPath frame;
    frame.addRoundedRect(body, radius * s, radius * s);
    QPainterPath page;
    page.addRect(
        scaled(QRectF(ARect.left() + pad.Left, ARect.top() + pad.Top, Width() - pad.Right, Height() - pad.Bottom)));
    ACanvas.setPen(Qt::NoPen);
    ACanvas.setBrush(QColor::fromRgba(fill));
    ACanvas.drawPath(frame.subtracted(page));
    ACanvas.setBrush(Qt::NoBrush);
    // The pen width is not multiplied by the scale, so the outline does not thicken as the frame
    // is drawn larger.
    ACanvas.setPen(QPen(QColor::fromRgba(stroke), 1));
    ACanvas.drawRoundedRect(body, radius * s, radius * s);
    if (FIsShowShellFrame && device) {
        // The camera.
        const QPointF centre = landscape ? QPointF(ARect.left() + pad.Left / 2, ARect.top() + Height() / 2)
                                         : QPointF(ARect.left() + Width() / 2, ARect.top() + pad.Top / 2);
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(QColor(255, 255, 255));
        // Multiplying keeps an opacity the caller has already set: 0.5 becomes 0.15. The restore
        // at the end brings back the old value.
        ACanvas.setOpacity(ACanvas.opacity() * 0.3);
        ACanvas.drawEllipse(scaled(QRectF(centre.x() - 3.5, centre.y() - 3.5, 7, 7)));
    } else if (FIsShowShellFrame && platform == MtDesktop) {
        // The picture may be missing. The close width is then 0, the button is skipped and the
        // title gets its room.
        const QImage* close = TResourceManager::GetPicRes(QStringLiteral("winClose_b"));
        const qreal closeWidth = close ? close->width() : 0;
        if (close && !close->isNull()) {
            const QRectF place(ARect.left() + Width() - pad.Right - closeWidth, ARect.top() + 6, closeWidth,
                               close->height());
            ACanvas.drawImage(scaled(place), *close);
        }
        if (FCurrentPage) {
            QFont font;
            font.setFamily(ComModelManager()->FontFamily());
            // Qt needs a pixel size above zero, and a small scale would round to none: at 0.04 the
            // 12 units give 0.48, hence 0, which is raised to 1.
            font.setPixelSize(std::max(1, RoundHalfEven<int>(12 * s)));
            font.setBold(true);
            ACanvas.setFont(font);
            const bool sketch = ComModelManager()->ComponentSkinType() == McSketch;
            ACanvas.setPen(QColor::fromRgba(sketch ? 0xFFFFFFFF : 0xFFC4C4C4));
            const QRectF title(ARect.left() + 12, ARect.top(), Width() - closeWidth - 4, pad.Top);
            ACanvas.drawText(scaled(title), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             FCurrentPage->GetTitle());
        }
    }
    ACanvas.restore();
}

void TVantPageWorker::SetIsShowShellFrame(bool AValue)
{
    if (FIsShowShellFrame == AValue)
        return;
    FIsShowShellFrame = AValue;
    // The flag is set first, so that whatever the resize triggers already sees the new state.
    DoAdjustSize(GetDefaultShellSize(), GetContentSize());
    Repaint();
}

// On mobile the long side of the shell fills the height of the view area, in landscape too, and
// the short side follows from the page's proportions. Other platforms keep their present size,
// made even.
QSizeF TVantPageWorker::GetDefaultShellSize() const
{
    qreal w = Width();
    qreal h = Height();
    if (FProjectParams.IsMobilePlatform()) {
        const TShellPadding pad = FShellFrame->Padding();
        const TVantBasePageDocument* document = FCurrentPage ? FCurrentPage->GetPageDocument() : nullptr;
        // Without a document the project's orientation decides here, whereas ScreenOrientation
        // falls back to portrait.
        const TVantScreenOrientation orientation =
            document ? document->GetScreenOrientation() : FProjectParams.ScreenOrientation;
        // PageScale is the page's long side over its short one. A value of zero or less counts as
        // 1, which avoids a division by zero and gives a square page.
        const qreal scale = FProjectParams.PageScale > 0 ? FProjectParams.PageScale : 1;
        if (orientation == MoLandscape) {
            w = FViewAreaSize.height();
            h = (w - pad.Right) / scale + pad.Bottom;
        } else {
            // The padding is taken off before dividing and put back after, since the proportion
            // belongs to the page and not to the frame. With a view height of 800, Bottom 120,
            // Right 40 and a scale of 2, the width is 40 + 680 / 2 = 380.
            h = FViewAreaSize.height();
            w = pad.Right + (h - pad.Bottom) / scale;
        }
    }
    return QSizeF(EvenRound(w), EvenRound(h));
}

void TVantPageWorker::DoShellFrameChange()
{
    // Read before any resizing, because the calls below may mark the page modified.
    const bool modified = FCurrentPage && FCurrentPage->GetIsModified();
    // The worker keeps its page and takes the frame's room around it (the frame's own
    // size may still be that of the page's default size, not of the page as sized).
    const TShellPadding pad = FShellFrame->Padding();
    const QSizeF content = GetContentSize();
    const QSizeF shell = content + QSizeF(pad.Right, pad.Bottom);
    const QPointF place(RoundHalfEven(pad.Left), RoundHalfEven(pad.Top));
    // The position is compared as well as the size: a frame can shift its padding from one side to
    // the other with the same total, and the content must still move.
    if (std::abs(Width() - shell.width()) > 1e-3 || std::abs(Height() - shell.height()) > 1e-3 ||
        FContent->Position() != place) {
        // The content also moves to the frame's new padding.
        if (content.isEmpty())
            DoAdjustSize(shell, content);
        else
            SetContentSize(content, false);
        FScrollArea->ReAlign(0, 0);
        // A change of the frame alone never marks the page modified.
        if (FCurrentPage && FCurrentPage->GetIsModified() != modified)
            FCurrentPage->SetIsModified(modified);
    }
    // Listeners are told even when the size and place have not changed, as after a change of look.
    if (OnShellFrameChanged)
        OnShellFrameChanged(this);
}

TShellOS TVantPageWorker::ShellOS() const
{
    return FShellFrame->ShellOS();
}

void TVantPageWorker::SetShellOS(TShellOS AValue)
{
    FShellFrame->SetShellOS(AValue);
}

TShellDrawMode TVantPageWorker::ShellDrawMode() const
{
    return FShellFrame->ShellDrawModel();
}

void TVantPageWorker::SetShellDrawMode(TShellDrawMode AValue)
{
    FShellFrame->SetShellDrawModel(AValue);
}

// The colour is held twice, here for PaintShellFrame and in the frame object for its own drawing,
// so both must be set together. The stroke colour and the default look work the same way.
void TVantPageWorker::SetShellFrameFillColor(TAlphaColor AValue)
{
    FShellFrameFillColor = AValue;
    FShellFrame->SetFillColor(AValue);
}

void TVantPageWorker::SetShellFrameStrokeColor(TAlphaColor AValue)
{
    FShellFrameStrokeColor = AValue;
    FShellFrame->SetBorderColor(AValue);
}

void TVantPageWorker::SetIsShellFrameDrawDefault(bool AValue)
{
    FIsShellFrameDrawDefault = AValue;
    FShellFrame->SetUseDefaultTheme(AValue);
}

void TVantPageWorker::SetIsShowGrid(bool AValue)
{
    FIsShowGrid = AValue;
    FShellFrame->SetIsShowGrid(AValue);
}

// =======================================================================================
// orientation

QSizeF TVantPageWorker::ConvertMobilePageSizeByOrientation(TVantScreenOrientation AOrientation, const QSizeF& ASize)
{
    // Portrait puts the shorter side across and landscape the longer one: 375 x 667 becomes 667 x
    // 375 for landscape and is returned as it is for portrait. A square is the same either way.
    if (ASize.width() == 0 && ASize.height() == 0)
        return QSizeF(0, 0);
    if (AOrientation == MoPortrait)
        return ASize.width() < ASize.height() ? ASize : ASize.transposed();
    return ASize.width() >= ASize.height() ? ASize : ASize.transposed();
}

TVantScreenOrientation TVantPageWorker::ScreenOrientation() const
{
    const TVantBasePageDocument* document = FCurrentPage ? FCurrentPage->GetPageDocument() : nullptr;
    return document ? document->GetScreenOrientation() : MoPortrait;
}

// The document changes only on a mobile platform and for a new value, but the event is raised on
// every call.
void TVantPageWorker::SetScreenOrientation(TVantScreenOrientation AValue)
{
    TVantBasePageDocument* document = FCurrentPage ? FCurrentPage->GetPageDocument() : nullptr;
    if (FProjectParams.IsMobilePlatform() && document && document->GetScreenOrientation() != AValue) {
        document->SetScreenOrientation(AValue);
        ApplyScreenOrientation();
    }
    if (OnOrientationChanged)
        OnOrientationChanged(this, AValue);
}

void TVantPageWorker::ApplyScreenOrientation()
{
    TVantBasePageDocument* document = FCurrentPage ? FCurrentPage->GetPageDocument() : nullptr;
    if (!document)
        return;
    // The frame is turned before the content is sized, so that the sizing works with the frame in
    // its new orientation.
    FShellFrame->SetScreenOrientation(document->GetScreenOrientation());
    const QSize defaultSize = FProjectParams.DefaultPageSize();
    if (defaultSize.isEmpty())
        SetContentSize(FViewAreaSize, false);
    else
        SetContentSize(ConvertMobilePageSizeByOrientation(document->GetScreenOrientation(), QSizeF(defaultSize)), true);
    // The size is read back from the worker, so the document records what was really applied
    // rather than what was asked for.
    const QSizeF content = GetContentSize();
    document->SetPageSize(QSize(RoundHalfEven(content.width()), RoundHalfEven(content.height())));
}

// =======================================================================================
// web width

bool TVantPageWorker::AdjustPageSize(const QSizeF& APageSize, bool AIsForceComsInView)
{
    if (FProjectParams.VantPlatform != MtWeb)
        return false;
    FActiveGroup->SelNone();
    // Only the width changes. The current page's height is kept and handed on to each page
    // document below.
    const qreal height = GetContentSize().height();
    SetContentSize(QSizeF(APageSize.width(), height), false);
    // The zero height shows that only the width is held for the project.
    FProjectParams.PageShellSize = QSizeF(APageSize.width(), 0);
    // Every page of the project's tree (masters are not pages of it).
    const std::function<void(TVantPageItem*)> adjust = [&](TVantPageItem* AItem) {
        // An item that is no page, or a page without a document, is passed over, but its children
        // are still visited. The lambda is a std::function because it calls itself.
        if (auto* page = dynamic_cast<TVantPage*>(AItem))
            if (TVantBasePageDocument* document = page->GetPageDocument())
                document->AdjustPageSize(QSizeF(APageSize.width(), height), AIsForceComsInView);
        for (TVantPageItem* child : AItem->Items())
            adjust(child);
    };
    if (TVantProjectIndex* project = FCurrentPage ? FCurrentPage->GetDocument() : nullptr)
        if (TVantPageItem* root = project->MainModule())
            adjust(root);
    if (AIsForceComsInView)
        FitComsIntoContent();
    FScrollArea->ReAlign(0, 0);
    return false;
}

// Works on the direct children of the root group and looks only at the right and bottom edges. The
// page is marked modified even if nothing had to move.
void TVantPageWorker::FitComsIntoContent()
{
    const QSizeF content = GetContentSize();
    for (TVantComponent* com : FRootGroup->Items()) {
        // In a content width of 1000, a component at 900 that is 200 wide moves to 800 and keeps
        // its size; one 1200 wide goes to 0 and is cut to 1000.
        if (com->X() + com->Width() > content.width()) {
            if (com->Width() > content.width()) {
                com->SetX(0);
                com->SetWidth(float(content.width()));
            } else {
                com->SetX(float(content.width() - com->Width()));
            }
        }
        if (com->Y() + com->Height() > content.height()) {
            if (com->Height() > content.height()) {
                com->SetY(0);
                com->SetHeight(float(content.height()));
            } else {
                com->SetY(float(content.height() - com->Height()));
            }
        }
    }
    if (FCurrentPage)
        FCurrentPage->SetIsModified(true);
}

// =======================================================================================
// page resize hot zones and handle

void TVantPageWorker::UpdateHotGrip(const QPointF& ALocalPoint)
{
    // On this early return the last hot grip and the cursor stay as they were.
    if (!FCurrentPage || !FCurrentPage->GetPageDocument() || !CanSize())
        return;
    const TShellPadding pad = FShellFrame->Padding();
    const qreal r = pad.RightSide();
    const qreal b = pad.BottomSide();
    const qreal w = Width();
    const qreal h = Height();
    TSizeGrips hot;
    // The zone is taken by value, so widening it for easier grabbing leaves the caller's rectangle
    // alone.
    auto inZone = [this, &ALocalPoint](QRectF AZone) {
        InflateGripRect(AZone);
        return AZone.contains(ALocalPoint);
    };
    if (FProjectParams.VantPlatform == MtDesktop) {
        // The corner takes twice the border in both directions, and the two edge zones stop where
        // it begins. Where widened zones still overlap, the cursor choice below tests the corner
        // first.
        hot.RB = inZone(QRectF(QPointF(w - 2 * r, h - 2 * b), QPointF(w, h)));
        hot.R = inZone(QRectF(QPointF(w - r, pad.Top), QPointF(w, h - 2 * b)));
        hot.B = inZone(QRectF(QPointF(pad.Left, h - b), QPointF(w - 2 * r, h)));
    } else if (FProjectParams.IsMobilePlatform()) {
        if (ScreenOrientation() == MoLandscape)
            hot.B = inZone(QRectF(QPointF(pad.Top, h - r), QPointF(w, h)));
        else
            hot.B = inZone(QRectF(QPointF(pad.Left, h - b), QPointF(w, h)));
    }
    // Repainting only on a change spares a redraw for every mouse move within the same zone.
    const bool changed = hot.RB != FHot.RB || hot.R != FHot.R || hot.B != FHot.B;
    FHot = hot;
    if (changed)
        Repaint();
    if (hot.RB)
        setCursor(Qt::SizeFDiagCursor);
    else if (hot.R)
        setCursor(Qt::SizeHorCursor);
    else if (hot.B)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void TVantPageWorker::MouseMove(TShiftState AShift, float AX, float AY)
{
    TSizeMoveControl::MouseMove(AShift, AX, AY);
    const TVantPlatform platform = FProjectParams.VantPlatform;
    // Grips react only while the root group is the active one, outside preview, and with an empty
    // shift state, so the hot grip holds still during a drag.
    if (!FIsPreview && (FProjectParams.IsMobilePlatform() || platform == MtDesktop) && FActiveGroup == FRootGroup &&
        AShift.IsEmpty())
        UpdateHotGrip(QPointF(AX, AY));
}

void TVantPageWorker::ShowPageWorkerSizer()
{
    // The sizer covers the whole worker, frame included, so its minimum sizes include the frame's
    // padding too. It must already exist here, while HidePageWorkerSizer accepts null.
    FPageWorkerSizer->SetBounds(0, 0, Width(), Height());
    if (FProjectParams.IsMobilePlatform()) {
        const qreal scale = FProjectParams.PageScale > 0 ? FProjectParams.PageScale : 1;
        const qreal width = GetContentSize().width();
        // The minimum height is one full screen at the present width, plus the frame: in portrait,
        // a width of 340 with a scale of 2 and a Bottom of 120 gives 800. The zero width sets no
        // lower limit across.
        const qreal x = ScreenOrientation() == MoLandscape ? width / scale : width * scale;
        FPageWorkerSizer->SetMinSize(QSizeF(0, RoundHalfEven(x + FShellFrame->Padding().Bottom)));
    } else {
        FPageWorkerSizer->SetMinSize(QSizeF(200, 200));
    }
    FPageWorkerSizer->SetVisible(true);
}

void TVantPageWorker::HidePageWorkerSizer()
{
    if (!FPageWorkerSizer)
        return;
    // The grab is released only if the sizer really holds it, since Qt warns when an item that is
    // not the grabber lets go.
    if (QGraphicsScene* sc = FPageWorkerSizer->scene(); sc && sc->mouseGrabberItem() == FPageWorkerSizer)
        FPageWorkerSizer->ungrabMouse();
    FPageWorkerSizer->SetVisible(false);
}
