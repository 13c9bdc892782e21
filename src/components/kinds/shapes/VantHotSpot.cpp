/*
 * Gives the area a 48 by 48 starting size and paints its translucent fill only outside preview.
 */
#include "components/kinds/shapes/VantHotSpot.h"

#include <QPainter>

void TVantHotSpot::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSize(QSizeF(48, 48));
}

void TVantHotSpot::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (IsPreview())
        return;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    // The fill stays half a unit inside the bounds.
    ACanvas.fillRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), QColor::fromRgba(FillColor));
    ACanvas.restore();
}
