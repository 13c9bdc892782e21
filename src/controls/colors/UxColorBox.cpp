/*
 * Paints a colour swatch from a handful of stored values. The setters only store a value and ask
 * for a repaint, and paintEvent reads everything when Qt calls it. SetColor and SetGradient go
 * through the virtual SetSolidColor and SetGradientFill, so a subclass that overrides those two
 * also sees changes made through the plain setters, while SetFillKind goes past them.
 */
#include "controls/colors/UxColorBox.h"

#include <QPainter>
#include <QPainterPath>

#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"

QBrush ColorChessBrush()
{
    static const QBrush brush = [] {
        QImage tile(10, 10, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::white);
        QPainter p(&tile);
        const QColor grey = QColor::fromRgba(0xFFCCCCCCu);
        p.fillRect(5, 0, 5, 5, grey);
        p.fillRect(0, 5, 5, 5, grey);
        // The painter has to let go of the image before the brush takes it over.
        p.end();
        return QBrush(tile);
    }();
    return brush;
}

QImage ColorBoxPicture(const QString& AName)
{
    const QImage* picture = TResourceManager::GetPicRes(AName);
    return picture ? *picture : QImage();
}

TUxColorBox::TUxColorBox(QWidget* AOwner) : QWidget(AOwner)
{
    resize(60, 22);
}

void TUxColorBox::SetColor(TAlphaColor AValue)
{
    if (AValue != FColor)
        SetSolidColor(AValue);
}

void TUxColorBox::SetFillKind(TColorFillKind AValue)
{
    FFillKind = AValue;
    update();
}

void TUxColorBox::SetGradient(const TFillGradient& AValue)
{
    SetGradientFill(AValue);
}

void TUxColorBox::SetBoxStyle(TUxColorBoxInnerStyle AValue)
{
    FStyle = AValue;
    update();
}

void TUxColorBox::SetShowArrow(bool AValue)
{
    FShowArrow = AValue;
    update();
}

void TUxColorBox::SetSolidColor(TAlphaColor AValue)
{
    FFillKind = FtSolid;
    FColor = AValue;
    update();
}

void TUxColorBox::SetGradientFill(const TFillGradient& AValue)
{
    FFillKind = FtGradient;
    FGradient = AValue;
    update();
}

QRectF TUxColorBox::ColorRect() const
{
    const qreal w = width();
    const qreal h = height();
    // The arrow takes a strip of 22 pixels on the right. A 60 by 22 box with arrow gives 38 by 22
    // pixels to the fill, or 34 by 14 from (4, 4) when inset.
    if (FStyle == TUxColorBoxInnerStyle::isInner)
        return FShowArrow ? QRectF(QPointF(4, 4), QPointF(w - 22, h - 4)) : QRectF(0, 0, w, h).adjusted(4, 4, -4, -4);
    return FShowArrow ? QRectF(QPointF(0, 0), QPointF(w - 22, h)) : QRectF(0, 0, w, h);
}

void TUxColorBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.save();
    const QPen grey(QColor::fromRgba(0xFF808080u), 1);
    p.setPen(grey);
    p.setBrush(Qt::NoBrush);
    // Half a pixel inward puts the 1-pixel pen on whole pixels inside the widget.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const QRectF colorRect = ColorRect();
    p.setPen(Qt::NoPen);
    if (qAlpha(FColor) != 255)
        p.fillRect(colorRect, ColorChessBrush());
    if (FFillKind == FtGradient)
        DrawLinearGradient(p, FGradient);
    else
        p.setBrush(QColor::fromRgba(FColor));
    p.drawRect(colorRect);
    if (IsLightColor(FColor)) {
        p.setPen(grey);
        p.setBrush(Qt::NoBrush);
        p.drawRect(colorRect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (FShowArrow) {
        const qreal w = width();
        // Centres the 6-pixel-high triangle. In a 60 by 22 box y is 8 and the corners are (46, 8),
        // (54, 8) and (50, 14), inside the strip ColorRect leaves free.
        const qreal y = (height() - 6) / 2.0;
        QPainterPath arrow;
        arrow.moveTo(w - 14, y);
        arrow.lineTo(w - 6, y);
        arrow.lineTo(w - 10, y + 6);
        arrow.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(arrow, QColor::fromRgba(0xFF000000u));
    }
    p.restore();
}
