#include "editor/SnapAlignLine.h"

#include <QPainter>
#include <QPen>

TSnapAlignLine::TSnapAlignLine(TVantControl* AParent, bool AIsVertical, TAlphaColor AColor)
    : TVantControl(AParent), FIsVertical(AIsVertical), FStrokeColor(AColor)
{
    SetHitTest(false);
    Hide();
    SetSize(QSizeF(1, 1));
}

void TSnapAlignLine::SetStrokeColor(TAlphaColor AValue)
{
    if (FStrokeColor == AValue)
        return;
    FStrokeColor = AValue;
    Repaint();
}

void TSnapAlignLine::SetStrokeThickness(float AValue)
{
    if (FStrokeThickness == AValue)
        return;
    FStrokeThickness = AValue;
    Repaint();
}

void TSnapAlignLine::Hide()
{
    // Hidden for itself, not only through a hidden parent: it must stay hidden when the
    // page worker shows.
    setVisible(false);
}

void TSnapAlignLine::ShowAt(float AValue, float AStart, float ALength)
{
    if (FIsVertical)
        SetBounds(AValue, AStart, 1, ALength);
    else
        SetBounds(AStart, AValue, ALength, 1);
    SetVisible(true);
}

void TSnapAlignLine::Paint(QPainter& ACanvas)
{
    QPen pen(QColor::fromRgba(FStrokeColor), FStrokeThickness);
    pen.setCapStyle(Qt::FlatCap);
    ACanvas.setPen(pen);
    // The stroke lies inside the strip, against the edge that marks the value.
    const qreal c = FStrokeThickness / 2.0;
    if (FIsVertical)
        ACanvas.drawLine(QPointF(c, 0), QPointF(c, Height()));
    else
        ACanvas.drawLine(QPointF(0, c), QPointF(Width(), c));
}
