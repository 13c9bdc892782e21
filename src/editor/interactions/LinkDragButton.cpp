/*
 * Paints the drag handle's mark and provides a small widget that shows it and reports the pointer.
 * The widget keeps only its hover state and the bound link and entry; entering, leaving and
 * pressing are passed to callbacks, so the drag itself is run elsewhere.
 */
#include "editor/interactions/LinkDragButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "foundation/core/Rounding.h"
#include "interactions/VantLinksData.h"

void PaintLinkDragMark(QPainter& ACanvas, const QRectF& AHandleRect, const TVantLink* ALink, bool AIsHovered)
{
    constexpr qreal markSize = 11;
    // Rounded to whole pixels so that the edges stay sharp. In a 13 x 13 handle the mark starts at
    // (1, 1) and is 11 wide; without hover it starts at (2, 2) and is 9 wide.
    QRectF mark(RoundHalfEven<double>(AHandleRect.left() + (AHandleRect.width() - markSize) / 2),
                RoundHalfEven<double>(AHandleRect.top() + (AHandleRect.height() - markSize) / 2), markSize, markSize);
    if (!AIsHovered)
        mark.adjust(1, 1, -1, -1);
    const bool isSquare = ALink && ALink->LinkType == ltIncludePage;
    QColor fill;
    if (isSquare)
        fill = AIsHovered ? QColor::fromRgba(0xFFFF461F) : QColor::fromRgba(0x60000000);
    else
        fill = AIsHovered ? QColor::fromRgba(0xFF41C7D6) : QColor::fromRgba(0x60000000);

    // Black outline, white inner outline, each 1 wide on the pixels just inside the one
    // before, then the fill: the mark covers exactly its square.
    ACanvas.save();
    if (isSquare) {
        // Two nested rectangles under the odd-even rule paint just the band between them, so no
        // outline lies beneath the translucent fill.
        auto ring = [](const QRectF& AOuter) {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            path.addRect(AOuter);
            path.addRect(AOuter.adjusted(1, 1, -1, -1));
            return path;
        };
        ACanvas.setRenderHint(QPainter::Antialiasing, false);
        ACanvas.fillPath(ring(mark), QColor::fromRgba(0xFF000000));
        ACanvas.fillPath(ring(mark.adjusted(1, 1, -1, -1)), QColor::fromRgba(0xFFFFFFFF));
        ACanvas.fillRect(mark.adjusted(2, 2, -2, -2), fill);
    } else {
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.setPen(QPen(QColor::fromRgba(0xFF000000), 1));
        // A pen 1 wide is centred on its path: inset by 0.5 it covers the outermost pixel, inset
        // by 1.5 the next one.
        ACanvas.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        ACanvas.setPen(QPen(QColor::fromRgba(0xFFFFFFFF), 1));
        ACanvas.drawEllipse(mark.adjusted(1.5, 1.5, -1.5, -1.5));
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(fill);
        ACanvas.drawEllipse(mark.adjusted(2, 2, -2, -2));
    }
    // Gives the caller's painter back its pen, brush and antialiasing hint.
    ACanvas.restore();
}

TVantLinkDragButton::TVantLinkDragButton(QWidget* AParent) : QWidget(AParent)
{
    setFixedSize(13, 13);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
}

void TVantLinkDragButton::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    PaintLinkDragMark(painter, QRectF(rect()), FLink, FIsHovered);
}

void TVantLinkDragButton::enterEvent(QEnterEvent* AEvent)
{
    QWidget::enterEvent(AEvent);
    // The state is set before the callback, so a handler that asks IsHovered gets the new value.
    FIsHovered = true;
    update();
    if (OnDragMouseEnter)
        OnDragMouseEnter(this);
}

void TVantLinkDragButton::leaveEvent(QEvent* AEvent)
{
    QWidget::leaveEvent(AEvent);
    FIsHovered = false;
    update();
    if (OnDragMouseLeave)
        OnDragMouseLeave(this);
}

void TVantLinkDragButton::mousePressEvent(QMouseEvent* AEvent)
{
    // Accepted so that the press does not go on to the parent widget.
    AEvent->accept();
    if (OnDragMouseDown)
        OnDragMouseDown(this, AEvent->button(), AEvent->modifiers(), AEvent->position());
}
