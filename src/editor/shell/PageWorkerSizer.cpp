/*
 * Resizes the page by dragging its right edge, bottom edge or corner, and lets it grow on its own
 * while a drag holds the pointer near the bottom of the view. MouseDown picks a grip, MouseMove
 * either follows the pointer or starts the timer, and MouseUp stops the timer, settles the size
 * and hides the sizer. FMouseMovePos joins the two ways: the pointer writes it, and the timer
 * moves it on as if the pointer were still going down. Lengths meant for the screen are divided by
 * the page's zoom.
 */
#include "editor/shell/PageWorkerSizer.h"

#include <QColor>
#include <QPainter>
#include <cmath>

#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "project/VantPageDocument.h"

namespace {

// The page stops following the pointer this far from its origin.
constexpr qreal KSizeLimit = 5000;
// The last units of the view in which the page grows by itself.
constexpr qreal KGrowZone = 20;
constexpr qreal KGrowStep = 10;
constexpr int KGrowInterval = 50;

} // namespace

TPageWorkerSizer::TPageWorkerSizer(TVantPageWorker* APageWorker)
    : TSizeMoveControl(APageWorker), FPageWorker(APageWorker)
{
    SetAutoCapture(true);
    SetMinSize(QSizeF(200, 200));
    SetRestrictSize(false);
    // Hidden in itself, not only with its worker (which starts hidden): it covers the
    // worker and would take every press.
    setVisible(false);
    FTimer = new TClockTimer(this);
    FTimer->setInterval(KGrowInterval);
    connect(FTimer, &TClockTimer::timeout, this, [this] { AutoGrowTick(); });
}

TPageWorkerSizer::~TPageWorkerSizer()
{
    FTimer->stop();
}

bool TPageWorkerSizer::IsAutoGrowing() const
{
    return FTimer->isActive();
}

float TPageWorkerSizer::Zoom() const
{
    const float zoom = FPageWorker->ScaleX();
    // A zoom of 0 counts as 1, because the grip and label sizes are divided by this.
    return zoom == 0 ? 1.0f : zoom;
}

float TPageWorkerSizer::GetGripSize2() const
{
    return FGripSize / Zoom();
}

QRectF TPageWorkerSizer::GetAbsoluteRect() const
{
    // A grip of 8 at a zoom of 0.5 widens each side by 24 units, which is 12 on the screen.
    const qreal d = (FGripSize + 4) / Zoom();
    return TSizeMoveControl::GetAbsoluteRect().adjusted(-d, -d, d, d);
}

bool TPageWorkerSizer::DetectSizeGrip()
{
    ClearGrips();
    if (!CanSize())
        return false;
    const QRectF r = LocalRect();
    const TShellPadding pad = FPageWorker->ShellFramePadding();
    const qreal pw = pad.RightSide();
    const qreal ph = pad.BottomSide();
    const qreal g = GetGripSize2();
    const TVantPlatform platform = FPageWorker->ProjectParams().VantPlatform;
    const QPointF p = FMouseDownPos;
    auto hit = [this, &p](QRectF AZone) {
        InflateGripRect(AZone);
        return AZone.contains(p);
    };
    if (platform == MtDesktop) {
        // The corner is tried before the edges. With a size of 1000 x 800, paddings of 10 and a
        // grip of 8, its zone starts at 972 and 780 before it is inflated.
        if (hit(QRectF(QPointF(r.right() - 2 * pw - g, r.bottom() - 2 * ph), r.bottomRight())))
            FCanSize.RB = true;
        else if (hit(QRectF(QPointF(r.right() - pw, r.top() + pad.Top), QPointF(r.right(), r.bottom() - ph))))
            FCanSize.R = true;
    }
    if (!FCanSize.Any()) {
        QRectF bottom;
        if (platform == MtDesktop) {
            bottom = QRectF(QPointF(r.left() + pad.Left, r.bottom() - ph), QPointF(r.right() - 2 * pw, r.bottom()));
        } else {
            // In landscape the paddings change sides: Top serves at the left and the right side's
            // at the bottom. Without a current page the other layout is used.
            const TVantBasePageDocument* document =
                FPageWorker->CurrentPage() ? FPageWorker->CurrentPage()->GetPageDocument() : nullptr;
            if (document && document->GetScreenOrientation() == MoLandscape)
                bottom = QRectF(QPointF(r.left() + pad.Top, r.bottom() - pw), r.bottomRight());
            else
                bottom = QRectF(QPointF(r.left() + pad.Left, r.bottom() - ph), r.bottomRight());
        }
        if (hit(bottom))
            FCanSize.B = true;
    }
    // A page is not resized while a group is edited (the grip stays caught until the
    // release clears it).
    return FCanSize.Any() && !FPageWorker->ActiveGroupIsInEdit();
}

void TPageWorkerSizer::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TSizeMoveControl::MouseDown(AButton, AShift, AX, AY);
    FMouseDownPos = QPointF(AX, AY);
    FOldMouseDownPos = FMouseDownPos;
    FMouseMovePos = FMouseDownPos;
    // The grip test reads FMouseDownPos, so the position has to be stored first.
    FDraging = AButton == Qt::LeftButton && DetectSizeGrip();
}

void TPageWorkerSizer::MouseMove(TShiftState AShift, float AX, float AY)
{
    TSizeMoveControl::MouseMove(AShift, AX, AY);
    if (AShift.IsEmpty())
        FPageWorker->UpdateHotGrip(QPointF(AX, AY));
    if (!FDraging || !AShift.Contains(ssLeft))
        return;
    if (!FTimer->isActive()) {
        TVantControl* parent = FPageWorker->ParentControl();
        const QPointF q = parent ? mapToItem(parent, QPointF(AX, AY)) : QPointF(AX, AY);
        const qreal zoom = Zoom();
        const bool parentTaller = parent && parent->Height() > FPageWorker->Height() * zoom;
        // With a client height of 600 the page follows the pointer down to 580; below that it
        // grows by timer, unless the parent is taller than the zoomed page.
        if (parentTaller || q.y() <= FPageWorker->ScrollArea()->ClientHeight() - KGrowZone) {
            if (AY + Y() < KSizeLimit && AX + X() < KSizeLimit)
                SizeByGrip(QPointF(AX, AY), true);
        } else {
            // Read when growth starts; pressing or letting go of Ctrl later has no effect until
            // the next start.
            FCtrlPress = AShift.Contains(ssCtrl);
            StartAutoGrow();
        }
    } else if (AY < FMouseMovePos.y()) {
        // The pointer moved back up.
        StopAutoGrow();
    }
    FMouseMovePos = QPointF(AX, AY);
    Repaint();
}

void TPageWorkerSizer::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TSizeMoveControl::MouseUp(AButton, AShift, AX, AY);
    // Stopped before the state is cleared, so no tick resizes the page after the release.
    StopAutoGrow();
    if (FDraging || IsAnyGripActive()) {
        FDraging = false;
        ClearGrips();
    }
    if (FSizing) {
        FSizing = false;
        FPageWorker->ScrollArea()->ReAlign(0, 0);
        FPageWorker->StopAutoScroll();
        FPageWorker->RefreshSize(QPointF(FPageWorker->Width(), FPageWorker->Height()));
    }
    FPageWorker->HidePageWorkerSizer();
    Repaint();
}

void TPageWorkerSizer::StartAutoGrow()
{
    FTimer->start();
}

void TPageWorkerSizer::StopAutoGrow()
{
    FTimer->stop();
}

void TPageWorkerSizer::AutoGrowTick()
{
    // At a Y of 0 the position goes from 4980 to 4990 and then stays there, though the timer runs
    // until the pointer moves up or is released.
    if (Y() + FMouseMovePos.y() + KGrowStep >= KSizeLimit)
        return;
    FMouseMovePos.ry() += KGrowStep;
    SizeByGrip(FMouseMovePos, true);
    // The view follows the growing page, three times as fast with Ctrl.
    FPageWorker->ScrollArea()->ReAlign(0, FCtrlPress ? 30 : 10);
}

void TPageWorkerSizer::ApplySize(const QSizeF& ASize)
{
    TSizeMoveControl::ApplySize(ASize);
    FPageWorker->RefreshSize(QPointF(ASize.width(), ASize.height()));
}

QString TPageWorkerSizer::SizeText() const
{
    const QSizeF content = FPageWorker->GetContentSize();
    return QStringLiteral("%1 * %2").arg(RoundHalfEven(content.width())).arg(RoundHalfEven(content.height()));
}

QRectF TPageWorkerSizer::SizeLabelRect() const
{
    const float zoom = Zoom();
    const TVantPageWorkScrollArea* area = FPageWorker->ScrollArea();
    // The view's centre is mapped into the sizer, so the label sits in the middle of the view
    // wherever the page is scrolled.
    const QPointF middle =
        mapFromItem(area->AreaControl(), QPointF(area->ClientWidth() / 2.0, area->ClientHeight() / 2.0));
    // Divided by the zoom to look the same at each scale: at 0.5 the box is 280 x 100 units.
    const qreal w = 140 / zoom;
    const qreal h = 50 / zoom;
    return QRectF(std::round(middle.x() - w / 2), std::round(middle.y() - h / 2), std::round(w), std::round(h));
}

void TPageWorkerSizer::Paint(QPainter& ACanvas)
{
    if (!FDraging && !FSizing)
        return;
    const QRectF box = SizeLabelRect();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    const qreal opacity = ACanvas.opacity();
    // Multiplied, so that an opacity already set on the canvas still counts; it is put back before
    // the text, which is not faded.
    ACanvas.setOpacity(opacity * 0.2);
    ACanvas.fillRect(box, Qt::black);
    ACanvas.setOpacity(opacity);
    ApplySysFont(ACanvas, KSizeTextColor, 16 / Zoom());
    ACanvas.drawText(box, Qt::AlignCenter, SizeText());
    ACanvas.restore();
}
