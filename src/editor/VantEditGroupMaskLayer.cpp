/*
 * Paints a translucent colour over the mask rectangle while leaving the hollow free, and repaints
 * after a change to a property it holds. A press delivered to it clears the selection of the page
 * worker's active group, if there is one.
 */
#include "editor/VantEditGroupMaskLayer.h"

#include <QPainter>

#include "components/VantGroup.h"
#include "editor/VantPageWorker.h"

TVantEditGroupMaskLayer::TVantEditGroupMaskLayer(TVantControl* AParent) : TVantControl(AParent)
{
    SetAlign(TAlignLayout::Client);
    SetHitTest(false);
    SetCanFocus(false);
}

void TVantEditGroupMaskLayer::SetHollowRect(const QRectF& AValue)
{
    FHollowRect = AValue;
    Repaint();
}

void TVantEditGroupMaskLayer::SetMaskRect(const QRectF& AValue)
{
    FMaskRect = AValue;
    Repaint();
}

void TVantEditGroupMaskLayer::SetMaskColor(TAlphaColor AValue)
{
    FMaskColor = AValue;
    Repaint();
}

void TVantEditGroupMaskLayer::SetMaskAlpha(float AValue)
{
    FMaskAlpha = AValue;
    Repaint();
}

void TVantEditGroupMaskLayer::SetScaleValue(float AValue)
{
    FScaleValue = AValue;
    Repaint();
}

void TVantEditGroupMaskLayer::Paint(QPainter& ACanvas)
{
    // A default QRectF equals this value, so nothing is painted until a hollow has been set.
    if (FHollowRect == QRectF(0, 0, 0, 0))
        return;
    // The path is a member that outlives the call; without clearing, rectangles from earlier
    // paints would upset the odd-even count.
    FPath.clear();
    FPath.setFillRule(Qt::OddEvenFill);
    FPath.addRect(FMaskRect);
    FPath.addRect(FHollowRect);
    // Multiplies with the opacity already in force: 0.5 and an alpha of 0.08 give 0.04.
    ACanvas.setOpacity(ACanvas.opacity() * FMaskAlpha);
    ACanvas.fillPath(FPath, QColor::fromRgba(FMaskColor));
}

void TVantEditGroupMaskLayer::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    if (FPageWorker && FPageWorker->ActiveGroup())
        FPageWorker->ActiveGroup()->SelNone();
}
