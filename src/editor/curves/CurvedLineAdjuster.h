#pragma once
// The handles with which the user reshapes the one selected arrow or line: a square for
// the control point, circles for the start and end points, and thin guides from the
// control point to both ends. The page worker owns one, on the page content, shown over
// the visible part of the content while one arrow or line is selected. Only the handles
// take the pointer: a press anywhere else reaches the line, the component or the group
// beneath, as if the handles were not there.

#include <QPointer>
#include <functional>

#include "components/VantControl.h"
#include "components/VantGroup.h"

class QMenu;
class TVantComponent;
class TVantPageWorker;

class TCurvedLineAdujster : public TVantControl, public ICurveAdjuster {
    Q_OBJECT
public:
    enum TDragType { DgNone, DgControlPoint, DgStartPoint, DgEndPoint };

    explicit TCurvedLineAdujster(TVantPageWorker* APageWorker);

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    TVantComponent* Arrow() const { return FArrow; }
    TDragType DragType() const { return FDragType; }
    bool ControlPointVisible() const { return FIsControlPointVisible; }
    bool IsControlPointHot() const { return FIsControlPointHot; }
    bool IsStartPointHot() const { return FIsStartPointHot; }
    bool IsEndPointHot() const { return FIsEndPointHot; }
    QRectF ArrowRect() const { return FArrowRect; }

    // The three points, in the adjuster's own coordinates.
    QPointF LocalControlPoint() const { return FControlPoint - Position(); }
    QPointF LocalStartPoint() const { return FStartPoint - Position(); }
    QPointF LocalEndPoint() const { return FEndPoint - Position(); }

    // Half the side of a handle's catch zone: 7 screen pixels, in page units.
    float GetHandleSize() const;
    QRectF GetControlPointRect() const;
    QRectF GetStartPointRect() const;
    QRectF GetEndPointRect() const;

    void CloseSelf();
    // The component menu on the arrow's selection points, else the page menu (APos local).
    void ShowPopupMenu(const QPointF& APos);
    void SetComPopupMenu(QMenu* AMenu) { FComPopupMenu = AMenu; }
    void SetPagePopupMenu(QMenu* AMenu) { FPagePopupMenu = AMenu; }
    // Moves the three points by APt2 (absolute).
    void OffsetSelf(const QPointF& APt2);

    // ---- ICurveAdjuster ----
    QObject* AdjustedLine() const override;
    void SetAdjustedLine(QObject* ALine) override;
    QPointF ControlPoint() const override;
    void SetControlPoint(const QPointF& APoint) override;
    QPointF StartPoint() const override;
    void SetStartPoint(const QPointF& APoint) override;
    QPointF EndPoint() const override;
    void SetEndPoint(const QPointF& APoint) override;
    void SetArrowRect(const QRectF& ARect) override;
    void SetControlPointVisible(bool AValue) override;
    void ShowSelf() override;
    void SetChangeHooks(std::function<void()> AChanging, std::function<void()> AChanged) override;

    // ---- control ----
    void Paint(QPainter& ACanvas) override;
    bool PointInObjectLocal(float AX, float AY) const override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoMouseLeave() override;

private:
    float Zoom() const;
    static QRectF Zone(const QPointF& APoint, float AHalf);
    // AOther's coordinates that lie within 10 units of APoint's replace them.
    static QPointF SnapAligned(const QPointF& APoint, const QPointF& AOther);
    bool IsCurved() const;

    TVantPageWorker* FPageWorker;
    QPointer<TVantComponent> FArrow;
    // The points, in the content's coordinates (the adjuster moves as the page scrolls).
    QPointF FControlPoint;
    QPointF FStartPoint;
    QPointF FEndPoint;
    TDragType FDragType = DgNone;
    bool FIsControlPointHot = false;
    bool FIsStartPointHot = false;
    bool FIsEndPointHot = false;
    bool FIsControlPointVisible = true;
    QRectF FArrowRect;
    QPointF FMousePoint;
    QPointer<QMenu> FComPopupMenu;
    QPointer<QMenu> FPagePopupMenu;
    std::function<void()> FOnChanging;
    std::function<void()> FOnChanged;
};
