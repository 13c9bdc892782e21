#pragma once
// The connector: a text component carrying the data of a connecting line (its ends, its
// control points, its thickness and which ends bear an arrow). It has no size handles
// and draws only its text.

#include <QList>
#include <QPointF>
#include <QRectF>

#include "components/kinds/shapes/VantArrow.h"

class TVantConnector : public TVantTextComponent {
    Q_OBJECT

public:
    TVantConnector(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    TVantStrokeDash DashMode() const { return FDashMode; }
    void SetDashMode(TVantStrokeDash AValue) { FDashMode = AValue; }
    TRange* Thickness() { return &FThickness; }
    void SetThickness(TRange* AValue) { FThickness.CopyFrom(AValue); }
    QList<QPointF>& ControlPoints() { return FControlPoints; }
    QPointF StartPoint() const { return FStartPoint; }
    void SetStartPoint(const QPointF& AValue) { FStartPoint = AValue; }
    QPointF EndPoint() const { return FEndPoint; }
    void SetEndPoint(const QPointF& AValue) { FEndPoint = AValue; }
    QRectF StartArrowRect() const { return FStartArrowRect; }
    QRectF EndArrowRect() const { return FEndArrowRect; }
    TAlphaColor TextBackgroundColor() const { return FTextBackgroundColor; }
    TAlphaColor TextBorderColor() const { return FTextBorderColor; }
    TVantArrowPointShowModes ArrowPointShowModes() const { return FArrowPointShowModes; }
    void SetArrowPointShowModes(TVantArrowPointShowModes AValue) { FArrowPointShowModes = AValue; }

    // Never selectable by its points.
    bool DoContainSelectionPoints(const QPointF& APoint) const override;
    // The component's selection look, not the text component's.
    void DrawSelection(QPainter& ACanvas) override;
    // No in-place editor position of its own.
    QPointF GetTextInputPos() const override { return QPointF(); }
    void SetColor(TAlphaColor AValue) override;

protected:
    void DoInitialize() override;

private:
    TVantStrokeDash FDashMode = SdSolid;
    TRange FThickness{2, 1, 5, 1};
    QList<QPointF> FControlPoints;
    QPointF FStartPoint;
    QPointF FEndPoint;
    QRectF FStartArrowRect;
    QRectF FEndArrowRect;
    TAlphaColor FTextBackgroundColor = 0xFFFFFFFF;
    TAlphaColor FTextBorderColor = 0xFF444444;
    TVantArrowPointShowModes FArrowPointShowModes{maStartArrow, maEndArrow};
};
