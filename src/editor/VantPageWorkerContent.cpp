/*
 * Guards the canvas size, draws parts of the canvas into an image and turns left-button drags into
 * scrolling. MouseDown stores a pair of start positions and MouseMove works out each new scroll
 * position from that pair, so a pan relies on the press before it. The page worker holds the state
 * consulted here: whether the size may change, whether panning is on, and which scroll area and
 * platform apply.
 */
#include "editor/VantPageWorkerContent.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/ImageBudget.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"

TVantPageWorkerContent::TVantPageWorkerContent(TVantPageWorker* APageWorker)
    : TVantControl(APageWorker), FPageWorker(APageWorker)
{
}

void TVantPageWorkerContent::SetWidth(float AValue)
{
    // Setting the current size again is accepted at any time, because the comparison comes before
    // the permission check.
    if (AValue == Width())
        return;
    if (!FPageWorker->IsCanChangeContentSize())
        throw TVantException(
            QStringLiteral("Can not change content Size directly,  you should do this via contentSize property."));
    TVantControl::SetWidth(AValue);
}

void TVantPageWorkerContent::SetHeight(float AValue)
{
    if (AValue == Height())
        return;
    if (!FPageWorker->IsCanChangeContentSize())
        throw TVantException(
            QStringLiteral("Can not change content Size directly, you should do this via contentSize property."));
    TVantControl::SetHeight(AValue);
}

QImage TVantPageWorkerContent::MakeScreenShotByRect(const QRectF& R)
{
    // Beyond the picture budget the rectangle is drawn smaller.
    const QSizeF asked(std::max(1.0, RoundHalfEven<double>(R.width())),
                       std::max(1.0, RoundHalfEven<double>(R.height())));
    // Each side is at least one pixel: a 200.4 by 0.3 rectangle asks for 200 by 1.
    QImage image = NewBoundedImage(asked.width(), asked.height());
    // Callers must be ready for a null image.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF factor = BoundedImageFactor(image, asked);
    // Points are shifted first and scaled second, the reverse of the call order. With R starting
    // at (100, 50) and a factor of 0.5, content point (140, 70) lands on (20, 10).
    painter.scale(factor.width(), factor.height());
    painter.translate(-R.topLeft());
    PaintTo(painter);
    return image;
}

void TVantPageWorkerContent::ShowHandCursor(bool AClosed)
{
    QWidget* viewport = FPageWorker->ScrollArea()->viewport();
    const QImage* picture =
        TResourceManager::GetPicRes(AClosed ? QStringLiteral("cur_hand3") : QStringLiteral("cur_hand2"));
    if (picture)
        viewport->setCursor(QCursor(QPixmap::fromImage(*picture), 16, 16));
    else
        viewport->setCursor(AClosed ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void TVantPageWorkerContent::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    // The shift state must be exactly the left button; anything held with it prevents panning.
    if (FPageWorker->IsDragging() && AShift == TShiftState{ssLeft})
        ShowHandCursor(true);
    FMouseOriPos = LocalToAbsolute(QPointF(AX, AY));
    FDragedBasePosition = FPageWorker->ScrollArea()->PosValue();
}

void TVantPageWorkerContent::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    if (!FPageWorker->IsDragging() || AShift != TShiftState{ssLeft})
        return;
    TVantPageWorkScrollArea* area = FPageWorker->ScrollArea();
    const QPointF p = LocalToAbsolute(QPointF(AX, AY));
    const TVantPlatform platform = FPageWorker->ProjectParams().VantPlatform;
    const bool horiAllowed = platform == MtDesktop || platform == MtWeb || platform == MtBlank;
    // The bars count in page units: the pointer's way is divided by the zoom, so that the
    // page follows the hand at every zoom.
    const qreal zoom = area->WorkerScale() > 0 ? area->WorkerScale() : 1.0;
    const qreal dx = area->HasHoriScroll() && horiAllowed ? p.x() - FMouseOriPos.x() : 0;
    const qreal dy = area->HasVertScroll() ? p.y() - FMouseOriPos.y() : 0;
    // Counting from the press position keeps rounding errors from adding up over many moves. From
    // (100, 300) at zoom 2, a pointer shift of (-40, -60) gives (120, 330).
    area->SetPosValue(FDragedBasePosition - QPointF(dx, dy) / zoom);
}

void TVantPageWorkerContent::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    // The button is not checked, so releasing any of them reopens the hand.
    if (FPageWorker->IsDragging())
        ShowHandCursor(false);
}
