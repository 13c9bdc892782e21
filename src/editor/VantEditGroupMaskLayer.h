#pragma once
// A faint mask over the page with a hollow around the group being edited, so that the
// rest of the page recedes. One path of the whole masked area and the hollow, filled
// odd-even: the hollow stays clear.

#include <QPainterPath>
#include <QRectF>

#include "components/VantControl.h"
#include "foundation/core/VantTypes.h"

class TVantPageWorker;

class TVantEditGroupMaskLayer : public TVantControl {
    Q_OBJECT
public:
    // Fills its parent, is never hit and takes no focus.
    explicit TVantEditGroupMaskLayer(TVantControl* AParent = nullptr);

    // The edited group's rectangle; the empty rectangle (0, 0, 0, 0) paints no mask.
    QRectF HollowRect() const { return FHollowRect; }
    void SetHollowRect(const QRectF& AValue);
    // The whole area to darken.
    QRectF MaskRect() const { return FMaskRect; }
    void SetMaskRect(const QRectF& AValue);
    TAlphaColor MaskColor() const { return FMaskColor; }
    void SetMaskColor(TAlphaColor AValue);
    float MaskAlpha() const { return FMaskAlpha; }
    void SetMaskAlpha(float AValue);
    float ScaleValue() const { return FScaleValue; }
    void SetScaleValue(float AValue);
    void SetPageWorker(TVantPageWorker* AValue) { FPageWorker = AValue; }

    void Paint(QPainter& ACanvas) override;
    // Empties the edited group's selection.
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;

private:
    QRectF FHollowRect;
    QPainterPath FPath;
    TAlphaColor FMaskColor = 0xFF000000;
    float FMaskAlpha = 0.08f;
    TVantPageWorker* FPageWorker = nullptr;
    float FScaleValue = 1.0f;
    QRectF FMaskRect;
};
