#pragma once
// Arrows and lines: a line from a start point to an end point, bent through a control
// point as a quadratic curve, with optional heads at either end, a dash pattern, a
// thickness and an optional boxed caption. The three points live in the component's own
// coordinates, and the component's bounds always wrap the drawn curve, its heads and its
// thickness (FitBoundsToCurve). While one is selected the page editor's curve adjuster
// (ICurveAdjuster) shows handles for the three points; the line and the adjuster keep
// each other's points in step, and a drag ends in one undo step of "CoordinateContent".

#include <QImage>
#include <QList>
#include <QPointer>

#include "components/VantGroup.h" // ICurvedLineCom, ICurveAdjuster
#include "components/VantTextComponent.h"

namespace VantArrowEnums {
Q_NAMESPACE
// The ends that carry a head.
enum TVantArrowPointShowMode { maStartArrow, maEndArrow };
Q_ENUM_NS(TVantArrowPointShowMode)
} // namespace VantArrowEnums
using namespace VantArrowEnums;
using TVantArrowPointShowModes = TSet<TVantArrowPointShowMode>;

class TVantArrowBase : public TVantTextComponent, public ICommentCom, public ICurvedLineCom {
    Q_OBJECT
    Q_PROPERTY(TRange* Thickness READ Thickness WRITE SetThickness)
    Q_PROPERTY(TVantStrokeDash DashMode READ DashMode WRITE SetDashMode)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(TAlphaColor TextBackgroundColor READ TextBackgroundColor WRITE SetTextBackgroundColor)
    Q_PROPERTY(TAlphaColor TextBorderColor READ TextBorderColor WRITE SetTextBorderColor)
    Q_PROPERTY(bool IsCurved READ IsCurved WRITE SetIsCurved)
    Q_PROPERTY(TVantArrowPointShowModes ArrowPointShowModes READ ArrowPointShowModes WRITE SetArrowPointShowModes)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(bool IsTextPosCenter READ IsTextPosCenter WRITE SetIsTextPosCenter)
    Q_PROPERTY(QString CoordinateContent READ CoordinateContent WRITE SetCoordinateContent)

public:
    TVantArrowBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantArrowBase() override;

    // The number of points sampled along the curve, and the one that is its centre.
    static constexpr int SampleCount = 300;
    static constexpr int CentreSample = 150;
    // The highlight of a line under the pointer.
    static constexpr TAlphaColor HighlightColor = 0xFF41C7D6;

    // ---- properties ----
    TRange* Thickness() { return &FThickness; }
    // Copies the range and fits the bounds (a thicker line takes more room).
    void SetThickness(TRange* AValue);
    TVantStrokeDash DashMode() const { return FDashMode; }
    void SetDashMode(TVantStrokeDash AValue);
    // Drops the recoloured heads.
    void SetColor(TAlphaColor AValue) override;
    TAlphaColor TextBackgroundColor() const { return FTextBackgroundColor; }
    void SetTextBackgroundColor(TAlphaColor AValue);
    TAlphaColor TextBorderColor() const { return FTextBorderColor; }
    void SetTextBorderColor(TAlphaColor AValue);
    // True makes the line straight: the control point sits midway between the ends and
    // the adjuster hides its handle (the inspector calls it "直线"). A change that moves
    // the points is recorded as one "CoordinateContent" undo step.
    bool IsCurved() const override { return FIsCurved; }
    void SetIsCurved(bool AValue) override;
    TVantArrowPointShowModes ArrowPointShowModes() const { return FArrowPointShowModes; }
    void SetArrowPointShowModes(TVantArrowPointShowModes AValue);
    // The caption sits on the curve's centre; otherwise on the start point.
    bool IsTextPosCenter() const { return FIsTextPosCenter; }
    void SetIsTextPosCenter(bool AValue);
    // "control|start|end|position", each as point text: the value that undo records for
    // handle drags and straightening. Setting it moves the points and the component.
    QString CoordinateContent() const { return FCoordinateContent; }
    void SetCoordinateContent(const QString& AValue);

    // ---- the points, in the component's coordinates ----
    QPointF ControlPoint() const { return FControlPoint; }
    void SetControlPoint(const QPointF& AValue);
    QPointF StartPoint() const { return FStartPoint; }
    // The start and end points change only while an adjuster is attached.
    void SetStartPoint(const QPointF& AValue);
    QPointF EndPoint() const { return FEndPoint; }
    void SetEndPoint(const QPointF& AValue);
    // The samples of the curve (300, the end point itself not among them) and its centre.
    const QList<QPointF>& CurveSamples() const { return FSamples; }
    QPointF CurveCentre() const { return FCurveCentre; }
    // The heads' rotations in degrees (the picture points up and to the left).
    qreal StartHeadRotation() const { return FStartHeadAngle; }
    qreal EndHeadRotation() const { return FEndHeadAngle; }
    // The head picture's rectangle at the end point AP, its centre on the end.
    QRectF HeadRectAt(const QPointF& AP) const;
    // The rectangle a head copy of ATurnedSize (the picture turned about its centre, which
    // makes it larger unless it still points up and to the left) is drawn into at AP: on
    // the same centre, so that every head keeps the picture's size in any direction.
    QRectF TurnedHeadRectAt(const QPointF& AP, const QSizeF& ATurnedSize) const;
    // The size of the head picture turned by ARotation degrees.
    QSizeF TurnedHeadSize(qreal ARotation) const;
    // The rectangles the heads were last drawn into (empty for a head not drawn).
    QRectF StartHeadRect() const { return FStartHeadRect; }
    QRectF EndHeadRect() const { return FEndHeadRect; }
    // The caption's box as the next drawing places it; empty without a caption to draw.
    QRectF CaptionRect() const;
    // Whether the caption is drawn: allowed, not empty, not the kind's own name and no
    // handle being dragged.
    bool IsCaptionShown() const;

    // ---- the page editor ----
    bool IsDrawTextAllowed() const override { return FIsDrawTextAllowed; }
    void SetIsDrawTextAllowed(bool AValue) override;
    // Attaches the curve adjuster (an ICurveAdjuster; anything else or nullptr detaches):
    // it shows this line's points from now on and reports its drags here.
    void SetCurveAdjuster(QObject* AAdjuster) override;
    QObject* CurveAdjuster() const override { return FCurveAdjuster; }
    // For a straight line, shows in the inspector only the size that can change: the
    // height of an upright line, the width of a level one, neither otherwise.
    void WHVisibleOnInspector();
    bool IsComment() override { return true; }

    // Wraps the bounds around the curve, its heads and its thickness, keeping the points
    // where they are on the page.
    void FitBoundsToCurve();

    // ---- overrides ----
    void SetWidth(float AValue) override;
    void SetHeight(float AValue) override;
    void PrepareCache() override;
    void DoSetSizeLocked(bool AValue) override { Q_UNUSED(AValue); }
    bool DoContainSelectionPoints(const QPointF& APoint) const override;
    void DrawSelection(QPainter& ACanvas) override;
    void DrawFace(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    QRectF GetValidBound() const override;
    bool IntersectsWith(const QRectF& R) const override;
    QPainterPath GetSelectionPath() const override;
    float GetSelectionStrokeThickness() const override { return FThickness.FValue; }
    void DoTextChanged(const QString& AText) override;
    // The kind's own name, which the caption does not show.
    void SetDefaultText() override { FText = KindDefaultText(); }
    QPointF GetTextInputPos() const override { return CaptionRect().topLeft(); }
    void Resize() override;

    // A press or hover within the hit area reaches the line even outside its bounds,
    // which for a level or upright line are only as high or wide as it is thick.
    bool PointInObjectLocal(float AX, float AY) const override;

protected:
    void DoInitialize() override;
    QVariant itemChange(GraphicsItemChange AChange, const QVariant& AValue) override;
    // Wide enough for the hit area around the thinnest line.
    float HitMargin() const override;

private:
    ICurveAdjuster* Adjuster() const;
    // The adjuster, when it shows this line's points.
    ICurveAdjuster* AttachedAdjuster() const;
    void GivePointsToAdjuster(ICurveAdjuster* AAdjuster) const;
    void TakePointsFromAdjuster(ICurveAdjuster* AAdjuster);
    void BuildCurve();
    void ComputeHeadAngles();
    void UpdateCoordinateContent();
    // Records a change of CoordinateContent from AOld, when it changed and the line is
    // on its page.
    void RecordCoordinateChange(const QString& AOld);
    void AdjusterChanging();
    void AdjusterChanged();
    // The square around a sample that the pointer hits; empty from thickness 8 on.
    QRectF SampleHitSquare(const QPointF& ASample) const;
    // The catalogue's name of the kind under the Simplified Chinese interface, else its id.
    QString KindDefaultText() const;

    TRange FThickness{2, 1, 5, 1};
    TVantStrokeDash FDashMode = SdSolid;
    TAlphaColor FTextBackgroundColor = 0xFFFFFFFF;
    TAlphaColor FTextBorderColor = 0xFF444444;
    bool FIsCurved = false;
    TVantArrowPointShowModes FArrowPointShowModes{maStartArrow, maEndArrow};
    bool FIsTextPosCenter = true;
    bool FIsDrawTextAllowed = true;
    QString FCoordinateContent;

    QPointF FControlPoint;
    QPointF FStartPoint;
    QPointF FEndPoint;
    QList<QPointF> FSamples;
    QPointF FCurveCentre;
    QRectF FCurveRect;
    QPointF FLastPos;
    QPointF FLastMoveOffset;
    bool FChanging = false;
    bool FFitting = false;

    QPointer<QObject> FCurveAdjuster;
    QImage FHeadBmp;
    QImage FStartHeadBmp;
    QImage FEndHeadBmp;
    qreal FStartHeadAngle = 0;
    qreal FEndHeadAngle = 0;
    QRectF FStartHeadRect;
    QRectF FEndHeadRect;
};

// The arrow: an annotation whose caption sits at its start point.
class TVantArrow : public TVantArrowBase {
    Q_OBJECT

public:
    using TVantArrowBase::TVantArrowBase;

protected:
    void DoInitialize() override;
};

// The line: a drawing element without heads.
class TVantLine : public TVantArrowBase {
    Q_OBJECT
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantArrowBase::TVantArrowBase;
    bool IsComment() override { return false; }

protected:
    void DoInitialize() override;
};
