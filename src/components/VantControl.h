#pragma once
// The thin control layer every component, the page editor and the exports paint and
// hit-test through: a QGraphicsObject with its own position, size, rotation about a
// relative centre, scale, explicit opacity, an ordered list of child controls that
// decides the drawing order, hit testing, clipping, a small align pass and mouse
// virtuals (down, move, up, enter, leave) that the components override.
//
// Qt's own item opacity and insertion-order stacking are never used: opacity is painted
// with QPainter::setOpacity (Qt skips and stops hitting fully transparent items), and the
// drawing order of siblings is their index in the parent's child list (zValue).

#include <QGraphicsObject>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <functional>

#include "foundation/core/VantTypes.h"

namespace VantControlEnums {
Q_NAMESPACE
// Keys and buttons held during a mouse event; ssDouble marks the second press of a
// double click.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
Q_ENUM_NS(TShiftStateItem)
} // namespace VantControlEnums
using namespace VantControlEnums;

using TShiftState = TSet<TShiftStateItem>;

// How a child control is laid out inside its parent by the align pass.
enum class TAlignLayout { None, Left, Top, Right, Bottom, Client, Contents, Center };

class TVantControl;
using TControlNotifyEvent = std::function<void(TVantControl* Sender)>;
using TControlMouseEvent =
    std::function<void(TVantControl* Sender, Qt::MouseButton Button, TShiftState Shift, float X, float Y)>;
using TControlMouseMoveEvent = std::function<void(TVantControl* Sender, TShiftState Shift, float X, float Y)>;

class TVantControl : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr float DefaultWidth = 60;
    static constexpr float DefaultHeight = 60;

    explicit TVantControl(TVantControl* AParent = nullptr);
    ~TVantControl() override;

    // ---- tree ----
    TVantControl* ParentControl() const { return FParentControl; }
    // The child controls in drawing order (index 0 is drawn first, at the bottom).
    const QList<TVantControl*>& Controls() const { return FControls; }
    int ControlsCount() const { return FControls.size(); }
    int IndexOfControl(const TVantControl* AChild) const;
    // Makes this a child of AParent at AIndex of its child list (-1 or beyond the end
    // appends); nullptr detaches it (it stays alive, owned by the caller).
    void SetParentControl(TVantControl* AParent, int AIndex = -1);
    void InsertControl(TVantControl* AChild, int AIndex) { AChild->SetParentControl(this, AIndex); }
    void AddControl(TVantControl* AChild) { AChild->SetParentControl(this, -1); }
    void RemoveControl(TVantControl* AChild);
    // Moves a child to another index of the child list (clamped).
    void MoveControl(TVantControl* AChild, int ANewIndex);
    // An overlay child (a flag, a marker) stays above its parent's other children
    // whatever index those are given or moved to, so that their indexes stay the same
    // as without it. Set it before the control gets its parent.
    bool IsOverlay() const { return FIsOverlay; }
    void SetIsOverlay(bool AValue) { FIsOverlay = AValue; }

    // ---- geometry (in the parent's coordinates; size unscaled) ----
    float X() const { return static_cast<float>(pos().x()); }
    float Y() const { return static_cast<float>(pos().y()); }
    QPointF Position() const { return pos(); }
    void SetX(float AValue) { SetPosition(QPointF(AValue, pos().y())); }
    void SetY(float AValue) { SetPosition(QPointF(pos().x(), AValue)); }
    void SetPosition(const QPointF& APos);
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    virtual void SetWidth(float AValue);
    virtual void SetHeight(float AValue);
    QSizeF Size() const { return QSizeF(FWidth, FHeight); }
    // Through the width and height setters, so that subclasses' size rules apply.
    void SetSize(const QSizeF& ASize);
    void SetBounds(float AX, float AY, float AWidth, float AHeight);

    float RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(float AValue);
    // Centre of rotation relative to the size: (0.5, 0.5) is the middle.
    QPointF RotationCenter() const { return FRotationCenter; }
    void SetRotationCenter(const QPointF& AValue);
    float ScaleX() const { return FScaleX; }
    float ScaleY() const { return FScaleY; }
    void SetScaleX(float AValue) { SetScale(AValue, FScaleY); }
    void SetScaleY(float AValue) { SetScale(FScaleX, AValue); }
    void SetScale(float AScaleX, float AScaleY);

    // Local rectangle (0, 0, width, height).
    QRectF LocalRect() const { return QRectF(0, 0, FWidth, FHeight); }
    // Position and size in the parent's coordinates, without rotation and scale.
    QRectF BoundsRect() const { return QRectF(pos(), Size()); }
    // The local-to-parent transform (scale, rotation about the centre, position).
    QTransform LocalMatrix() const;
    // Local-to-scene ("absolute") transform.
    QTransform AbsoluteMatrix() const { return sceneTransform(); }
    QPointF LocalToAbsolute(const QPointF& APoint) const { return mapToScene(APoint); }
    QPointF AbsoluteToLocal(const QPointF& APoint) const { return mapFromScene(APoint); }
    // The rectangle the local rectangle covers in scene coordinates.
    virtual QRectF GetAbsoluteRect() const;

    // ---- look ----
    // The control's own opacity, 0..1; painting multiplies it with the parents'.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float AValue);
    float AbsoluteOpacity() const;
    bool Visible() const { return isVisible(); }
    void SetVisible(bool AValue);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool AValue) { setEnabled(AValue); }
    // Children are cut at the local rectangle (screen and PaintTo).
    bool ClipChildren() const { return FClipChildren; }
    void SetClipChildren(bool AValue);
    // Asks for the control to be painted again. From its entering a scene until it is first
    // painted, Qt has the whole control to paint (with whatever it shows by then): asking
    // again then adds nothing, and a control being made asks many times.
    void Repaint()
    {
        if (!FWholePaintPending)
            update();
    }

    // ---- hit testing ----
    bool HitTest() const { return FHitTest; }
    // A control that catches no mouse takes no hover from Qt either.
    void SetHitTest(bool AValue);
    // Whether a local point hits the control (HitTest aside). The base takes the local
    // rectangle, edges included.
    virtual bool PointInObjectLocal(float AX, float AY) const;
    // The topmost enabled, hit-testable control under a scene point; nullptr for none.
    static TVantControl* ControlAt(QGraphicsScene* AScene, const QPointF& AScenePoint);

    // ---- align pass ----
    TAlignLayout Align() const { return FAlign; }
    void SetAlign(TAlignLayout AValue);
    QMarginsF Margins() const { return FMargins; }
    void SetMargins(const QMarginsF& AValue);
    QMarginsF Padding() const { return FPadding; }
    void SetPadding(const QMarginsF& AValue);
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdating > 0; }
    // Lays out the children that have an alignment.
    void Realign();

    // ---- painting ----
    // Paints the control and its visible children (in drawing order, with their
    // transforms, explicit opacity and clipping) into APainter, whose current transform
    // maps this control's local coordinates. Used for snapshots and exports at any scale.
    void PaintTo(QPainter& APainter);
    // The control's own drawing in local coordinates; the painter's opacity is already
    // the absolute opacity.
    virtual void Paint(QPainter& ACanvas);

    // ---- mouse ----
    bool IsMouseOver() const { return FIsMouseOver; }
    bool Pressed() const { return FPressed; }
    // With AutoCapture the control keeps the mouse from press to release; without it
    // moves and the release go to the control under the pointer.
    bool AutoCapture() const { return FAutoCapture; }
    void SetAutoCapture(bool AValue) { FAutoCapture = AValue; }
    bool CanFocus() const;
    void SetCanFocus(bool AValue);

    virtual void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY);
    virtual void MouseMove(TShiftState AShift, float AX, float AY);
    virtual void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY);
    virtual void DblClick();
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // Called after the size changed.
    virtual void Resize();

    TControlMouseEvent OnMouseDown;
    TControlMouseMoveEvent OnMouseMove;
    TControlMouseEvent OnMouseUp;
    TControlNotifyEvent OnDblClick;
    TControlNotifyEvent OnMouseEnter;
    TControlNotifyEvent OnMouseLeave;
    TControlNotifyEvent OnResize;

    // ---- QGraphicsItem ----
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& APoint) const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget* AWidget) override;

    static TShiftState ShiftStateOf(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons);

protected:
    // The margin around the local rectangle that still counts for the mouse; it widens
    // the bounding rectangle so that Qt offers such points to contains().
    virtual float HitMargin() const { return 0; }
    // Call when HitMargin changes.
    void HitMarginChanged() { prepareGeometryChange(); }

    QVariant itemChange(GraphicsItemChange AChange, const QVariant& AValue) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* AEvent) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* AEvent) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* AEvent) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* AEvent) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* AEvent) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* AEvent) override;

private:
    void UpdateMatrix();
    void SizeChanged();
    // Gives the children from AFrom on their drawing order (their place in the list).
    void RenumberChildren(qsizetype AFrom);
    // The number of children that are not overlays (they come first in the list).
    int PlainChildCount() const;
    void ParentRealign();
    // Makes the topmost control under the point the only hovered one.
    static void RouteHover(QGraphicsScene* AScene, const QPointF& AScenePoint);
    static void SetHovered(TVantControl* ANow);
    TVantControl* MouseTarget(const QPointF& AScenePoint);

    TVantControl* FParentControl = nullptr;
    QList<TVantControl*> FControls;
    // The child being deleted by this control's destructor, already out of FControls.
    TVantControl* FReleasingChild = nullptr;
    int FPendingIndex = -1;

    float FWidth = DefaultWidth;
    float FHeight = DefaultHeight;
    float FRotationAngle = 0;
    QPointF FRotationCenter{0.5, 0.5};
    float FScaleX = 1;
    float FScaleY = 1;
    float FOpacity = 1;
    bool FHitTest = true;
    bool FClipChildren = false;
    TAlignLayout FAlign = TAlignLayout::None;
    QMarginsF FMargins;
    QMarginsF FPadding;
    int FUpdating = 0;
    bool FRealigning = false;
    bool FIsMouseOver = false;
    bool FPressed = false;
    bool FAutoCapture = false;
    bool FIsOverlay = false;
    // Set when the control enters a scene, which paints it whole; cleared by its painting.
    bool FWholePaintPending = false;

    static QPointer<TVantControl> FHovered;
};
