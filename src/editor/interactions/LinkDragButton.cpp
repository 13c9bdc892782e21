#include "editor/interactions/LinkDragButton.h"

#include <QPainter>

TVantLinkDragButton::TVantLinkDragButton(QWidget* AParent) : QWidget(AParent)
{
    setFixedSize(13, 13);
    setCursor(Qt::PointingHandCursor);
}

void TVantLinkDragButton::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    // A ring in the accent colour around a dot: the place a drag starts from.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0x46, 0x1F), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(1, 1, 11, 11));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0x46, 0x1F));
    painter.drawEllipse(QRectF(4.5, 4.5, 4, 4));
}
