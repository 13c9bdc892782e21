/*
 * Fills the widget with one ARGB colour; its translucent, unfilled background lets what lies below
 * show through.
 */
#include "editor/LinkSetMask.h"

#include <QPainter>

TLinkSetMask::TLinkSetMask(QWidget* AParent) : QWidget(AParent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TLinkSetMask::paintEvent(QPaintEvent* AEvent)
{
    QWidget::paintEvent(AEvent);
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(FFill));
}
