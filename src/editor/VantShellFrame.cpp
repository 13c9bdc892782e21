/*
 * Draws the backdrop behind a page: an optional device frame, then the page's background colour
 * and, outside preview, a thin edge. The setters store state and request a repaint. Paint combines
 * that state with the control's own current size, which RefreshSize leaves unchanged.
 */
#include "editor/VantShellFrame.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "editor/VantPageWorker.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"

TVantShellFrame::TVantShellFrame(TVantControl* AParent) : TVantControl(AParent)
{
    SetHitTest(false);
    SetSize(QSizeF(0, 0));
}

void TVantShellFrame::RefreshSize(const QSizeF& ASize)
{
    FShellSize = ASize;
    // Right and Bottom come off the full extents, so they have to include the Left and Top
    // offsets: with Left 10 and Right 20, a width of 400 gives 380, spanning 10 to 390.
    FContentSize = QSizeF(std::max<qreal>(0, ASize.width() - FPadding.Right),
                          std::max<qreal>(0, ASize.height() - FPadding.Bottom));
    Repaint();
}

void TVantShellFrame::SetDeviceFrame(const TShellPadding& APadding, TDeviceFramePaint APaint)
{
    FPadding = APadding;
    FDeviceFramePaint = std::move(APaint);
    // The size is unchanged, but the content size depends on the new padding.
    RefreshSize(FShellSize);
}

void TVantShellFrame::PaintDeviceFrame(QPainter& ACanvas, const QRectF& AFrame) const
{
    if (FDeviceFramePaint && !AFrame.isEmpty())
        FDeviceFramePaint(ACanvas, AFrame);
}

void TVantShellFrame::SetBorderColor(TAlphaColor AValue)
{
    FBorderColor = AValue;
    Repaint();
}

TVantPage* TVantShellFrame::CurrentPage() const
{
    return FCurrentPage;
}

void TVantShellFrame::SetCurrentPage(TVantPage* APage)
{
    FCurrentPage = APage;
    // White remains without a page or document, or when the colour's alpha is zero. The colour is
    // copied, so a later change in the document needs another call.
    FColor = 0xFFFFFFFF;
    if (TVantBasePageDocument* document = APage ? APage->GetPageDocument() : nullptr) {
        if (const TAlphaColor color = document->GetBackgroundColor(); (color >> 24) != 0)
            FColor = color;
    }
    Repaint();
}

void TVantShellFrame::Paint(QPainter& ACanvas)
{
    if (Width() * Height() == 0)
        return;
    PaintDeviceFrame(ACanvas, LocalRect());
    const QRectF content(FPadding.Left, FPadding.Top, Width() - FPadding.Right, Height() - FPadding.Bottom);
    // A snapshot with a transparent background clears the worker's background colour:
    // the page is then left unfilled; nor does a snapshot show the page's edge.
    const auto* worker = qobject_cast<const TVantPageWorker*>(ParentControl());
    if (!worker || (worker->BackgroundColor() >> 24) != 0)
        ACanvas.fillRect(content, QColor::fromRgba(FColor));
    if (worker && worker->IsPreview())
        return;
    // The page's edge against the work area.
    ACanvas.setPen(QPen(QColor::fromRgba(FBorderColor), 0));
    ACanvas.setBrush(Qt::NoBrush);
    // The half-unit inset keeps the edge line within the content rectangle.
    ACanvas.drawRect(content.adjusted(0.5, 0.5, -0.5, -0.5));
}
