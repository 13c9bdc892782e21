#include "components/VantControl.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <utility>

QPointer<TVantControl> TVantControl::FHovered;

namespace {

// The parent SetParentControl is giving a control, while Qt tells the control of it: known
// without asking the parent item what it is.
TVantControl* PendingParent = nullptr;

} // namespace

TVantControl::TVantControl(TVantControl* AParent) : QGraphicsObject(nullptr)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    if (AParent)
        SetParentControl(AParent, -1);
}

TVantControl::~TVantControl()
{
    // Past this point the object is no longer whole: it must not be told the pointer left.
    if (FHovered.data() == this)
        FHovered = nullptr;
    // Children go first, while this object is still whole: their destructors take
    // themselves out of FControls.
    while (!FControls.isEmpty()) {
        TVantControl* child = FControls.takeLast();
        FReleasingChild = child; // out of the list already: it need not look for itself
        delete child;
    }
    FReleasingChild = nullptr;
    if (FParentControl) {
        if (FParentControl->FReleasingChild != this) {
            QList<TVantControl*>& siblings = FParentControl->FControls;
            if (const qsizetype index = siblings.lastIndexOf(this); index >= 0) {
                siblings.removeAt(index);
                FParentControl->RenumberChildren(index);
            }
        }
        FParentControl = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// tree

int TVantControl::IndexOfControl(const TVantControl* AChild) const
{
    return FControls.indexOf(const_cast<TVantControl*>(AChild));
}

void TVantControl::SetParentControl(TVantControl* AParent, int AIndex)
{
    if (AParent == FParentControl) {
        if (AParent)
            AParent->MoveControl(this, AIndex < 0 ? AParent->FControls.size() - 1 : AIndex);
        return;
    }
    FPendingIndex = AIndex;
    struct TPending {
        TVantControl* Outer;
        ~TPending() { PendingParent = Outer; }
    } pending{std::exchange(PendingParent, AParent)};
    setParentItem(AParent); // itemChange keeps the child lists in step
    FPendingIndex = -1;
}

void TVantControl::RemoveControl(TVantControl* AChild)
{
    if (AChild && AChild->FParentControl == this)
        AChild->SetParentControl(nullptr);
}

void TVantControl::MoveControl(TVantControl* AChild, int ANewIndex)
{
    const int from = FControls.indexOf(AChild);
    if (from < 0)
        return;
    const int plain = PlainChildCount();
    const int to = AChild->FIsOverlay ? std::clamp(ANewIndex, plain, static_cast<int>(FControls.size()) - 1)
                                      : std::clamp(ANewIndex, 0, plain - 1);
    if (from == to)
        return;
    FControls.move(from, to);
    RenumberChildren(std::min(from, to));
    if (AChild->FAlign != TAlignLayout::None)
        Realign();
}

int TVantControl::PlainChildCount() const
{
    // The overlays are the last children.
    qsizetype plain = FControls.size();
    while (plain > 0 && FControls[plain - 1]->FIsOverlay)
        --plain;
    return static_cast<int>(plain);
}

void TVantControl::RenumberChildren(qsizetype AFrom)
{
    // Children before AFrom kept their places, and so their numbers: inserting or
    // removing at the end renumbers nothing else.
    for (qsizetype i = std::max<qsizetype>(AFrom, 0); i < FControls.size(); ++i)
        FControls[i]->setZValue(qreal(i));
}

QVariant TVantControl::itemChange(GraphicsItemChange AChange, const QVariant& AValue)
{
    if (AChange == ItemParentChange) {
        if (FParentControl) {
            TVantControl* old = FParentControl;
            // Searched from the end: children mostly leave from there.
            const qsizetype index = old->FControls.lastIndexOf(this);
            if (index >= 0)
                old->FControls.removeAt(index);
            FParentControl = nullptr;
            old->RenumberChildren(index < 0 ? 0 : index);
            if (FAlign != TAlignLayout::None)
                old->Realign();
        }
    } else if (AChange == ItemParentHasChanged) {
        QGraphicsItem* const item = parentItem();
        TVantControl* const parent =
            PendingParent && item == PendingParent ? PendingParent : dynamic_cast<TVantControl*>(item);
        if (parent) {
            FParentControl = parent;
            // Plain children go below the overlays, overlays on top.
            const int plain = parent->PlainChildCount();
            const int count = FIsOverlay ? parent->FControls.size() : plain;
            int index = (FPendingIndex < 0 || FPendingIndex > count) ? count : FPendingIndex;
            if (FIsOverlay)
                index = std::max(index, plain);
            parent->FControls.insert(index, this);
            parent->RenumberChildren(index);
            if (FAlign != TAlignLayout::None)
                parent->Realign();
        }
    }
    if (AChange == ItemSceneHasChanged)
        FWholePaintPending = scene() != nullptr;
    // What QGraphicsItem::itemChange does (QGraphicsObject keeps it): the value as given. Qt
    // asks a dozen times for every control put on a page, and ignores the answer to the
    // notices after a change: no copy of the value for those.
    switch (AChange) {
    case ItemParentHasChanged:
    case ItemSceneHasChanged:
    case ItemChildAddedChange:
    case ItemChildRemovedChange:
    case ItemVisibleHasChanged:
    case ItemZValueHasChanged:
    case ItemFlagsHaveChanged:
        return QVariant();
    case ItemVisibleChange:
    case ItemEnabledChange:
    case ItemSelectedChange:
        // Qt reads only the truth of the answer (QVariant::toBool), and passes the new state
        // in as a number, which toBool turns into a truth value through Qt's type
        // conversions: the answer is that truth value itself.
        if (AValue.metaType() == QMetaType::fromType<quint32>())
            return QVariant(qvariant_cast<quint32>(AValue) != 0);
        return AValue;
    default:
        return AValue;
    }
}

// ---------------------------------------------------------------------------------------
// geometry

void TVantControl::SetPosition(const QPointF& APos)
{
    if (APos != pos())
        setPos(APos);
}

void TVantControl::SetWidth(float AValue)
{
    if (AValue == FWidth)
        return;
    prepareGeometryChange();
    FWidth = AValue;
    SizeChanged();
}

void TVantControl::SetHeight(float AValue)
{
    if (AValue == FHeight)
        return;
    prepareGeometryChange();
    FHeight = AValue;
    SizeChanged();
}

void TVantControl::SetSize(const QSizeF& ASize)
{
    SetWidth(static_cast<float>(ASize.width()));
    SetHeight(static_cast<float>(ASize.height()));
}

void TVantControl::SetBounds(float AX, float AY, float AWidth, float AHeight)
{
    SetPosition(QPointF(AX, AY));
    SetWidth(AWidth);
    SetHeight(AHeight);
}

void TVantControl::SizeChanged()
{
    // Only the centre of a rotation moves with the size: without one the transform is the
    // scale alone, which UpdateMatrix set when it last changed.
    if (FRotationAngle != 0)
        UpdateMatrix();
    Resize();
    Realign();
    ParentRealign();
}

void TVantControl::ParentRealign()
{
    if (FParentControl && FAlign != TAlignLayout::None && !FParentControl->FRealigning)
        FParentControl->Realign();
}

void TVantControl::SetRotationAngle(float AValue)
{
    if (AValue == FRotationAngle)
        return;
    FRotationAngle = AValue;
    UpdateMatrix();
}

void TVantControl::SetRotationCenter(const QPointF& AValue)
{
    if (AValue == FRotationCenter)
        return;
    FRotationCenter = AValue;
    UpdateMatrix();
}

void TVantControl::SetScale(float AScaleX, float AScaleY)
{
    if (AScaleX == FScaleX && AScaleY == FScaleY)
        return;
    FScaleX = AScaleX;
    FScaleY = AScaleY;
    UpdateMatrix();
}

QTransform TVantControl::LocalMatrix() const
{
    return transform() * QTransform::fromTranslate(pos().x(), pos().y());
}

void TVantControl::UpdateMatrix()
{
    // Scale first, then rotate about the (scaled) rotation centre; the position is
    // applied by Qt after this transform.
    QTransform m = QTransform::fromScale(FScaleX, FScaleY);
    if (FRotationAngle != 0) {
        const qreal cx = FRotationCenter.x() * FWidth * FScaleX;
        const qreal cy = FRotationCenter.y() * FHeight * FScaleY;
        QTransform rot;
        rot.rotate(FRotationAngle);
        m = m * QTransform::fromTranslate(-cx, -cy) * rot * QTransform::fromTranslate(cx, cy);
    }
    if (m != transform())
        setTransform(m);
}

QRectF TVantControl::GetAbsoluteRect() const
{
    return sceneTransform().mapRect(LocalRect());
}

// ---------------------------------------------------------------------------------------
// look

void TVantControl::SetOpacity(float AValue)
{
    AValue = std::clamp(AValue, 0.0f, 1.0f);
    if (AValue == FOpacity)
        return;
    FOpacity = AValue;
    // Every descendant paints with the product of the opacities along its chain, and may
    // lie outside this control's rectangle.
    std::function<void(TVantControl*)> repaint = [&repaint](TVantControl* AControl) {
        AControl->update();
        for (TVantControl* child : AControl->FControls)
            repaint(child);
    };
    repaint(this);
}

float TVantControl::AbsoluteOpacity() const
{
    float result = FOpacity;
    for (const TVantControl* p = FParentControl; p; p = p->FParentControl)
        result *= p->FOpacity;
    return result;
}

void TVantControl::SetVisible(bool AValue)
{
    // The control's own flag: hidden under a hidden parent, it still shows or hides.
    if (AValue == isVisibleTo(parentItem()))
        return;
    setVisible(AValue);
    ParentRealign();
}

void TVantControl::SetClipChildren(bool AValue)
{
    FClipChildren = AValue;
    setFlag(ItemClipsChildrenToShape, AValue);
}

bool TVantControl::CanFocus() const
{
    return flags().testFlag(ItemIsFocusable);
}

void TVantControl::SetCanFocus(bool AValue)
{
    setFlag(ItemIsFocusable, AValue);
}

// ---------------------------------------------------------------------------------------
// hit testing

bool TVantControl::PointInObjectLocal(float AX, float AY) const
{
    return AX >= 0 && AX <= FWidth && AY >= 0 && AY <= FHeight;
}

void TVantControl::SetHitTest(bool AValue)
{
    FHitTest = AValue;
    // Qt hovers the topmost item under the pointer that takes hover, and finds a clipping
    // control under its children's points (contains): one that catches no mouse would take
    // the hover from the control beneath it, which would leave and enter again.
    setAcceptHoverEvents(AValue);
}

bool TVantControl::contains(const QPointF& APoint) const
{
    // Qt looks for items under a point only inside a clipping item that contains it: one
    // that clips its children answers for its area even when it catches no mouse itself
    // (a popup panel open in preview), or its children could never be pressed. Whether a
    // control takes the mouse is ControlAt's and the press handlers' question.
    return (FHitTest || FClipChildren) &&
        PointInObjectLocal(static_cast<float>(APoint.x()), static_cast<float>(APoint.y()));
}

QRectF TVantControl::boundingRect() const
{
    const qreal m = HitMargin() + 0.5; // half a pixel for frames drawn on the edge
    return LocalRect().adjusted(-m, -m, m, m);
}

QPainterPath TVantControl::shape() const
{
    QPainterPath path;
    path.addRect(LocalRect());
    return path;
}

TVantControl* TVantControl::ControlAt(QGraphicsScene* AScene, const QPointF& AScenePoint)
{
    if (!AScene)
        return nullptr;
    const QList<QGraphicsItem*> hits = AScene->items(AScenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* item : hits) {
        auto* control = dynamic_cast<TVantControl*>(item);
        if (control && control->isEnabled() && control->FHitTest &&
            control->contains(control->mapFromScene(AScenePoint)))
            return control;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// align pass

void TVantControl::SetAlign(TAlignLayout AValue)
{
    if (AValue == FAlign)
        return;
    FAlign = AValue;
    if (FParentControl)
        FParentControl->Realign();
}

void TVantControl::SetMargins(const QMarginsF& AValue)
{
    FMargins = AValue;
    ParentRealign();
}

void TVantControl::SetPadding(const QMarginsF& AValue)
{
    FPadding = AValue;
    Realign();
}

void TVantControl::EndUpdate()
{
    if (FUpdating > 0 && --FUpdating == 0)
        Realign();
}

void TVantControl::Realign()
{
    // Most controls have no children to lay out.
    if (FUpdating > 0 || FRealigning || FControls.isEmpty())
        return;
    FRealigning = true;
    QRectF area = LocalRect().marginsRemoved(FPadding);
    auto place = [](TVantControl* c, qreal x, qreal y, qreal w, qreal h) {
        c->SetBounds(static_cast<float>(x), static_cast<float>(y), static_cast<float>(std::max<qreal>(w, 0)),
                     static_cast<float>(std::max<qreal>(h, 0)));
    };
    auto pass = [&](std::initializer_list<TAlignLayout> aligns, auto&& fn) {
        for (TVantControl* c : std::as_const(FControls)) {
            if (!c->isVisible())
                continue;
            if (std::find(aligns.begin(), aligns.end(), c->FAlign) != aligns.end())
                fn(c, c->FMargins);
        }
    };
    pass({TAlignLayout::Top, TAlignLayout::Bottom}, [&](TVantControl* c, const QMarginsF& m) {
        const qreal w = area.width() - m.left() - m.right();
        if (c->FAlign == TAlignLayout::Top) {
            place(c, area.left() + m.left(), area.top() + m.top(), w, c->FHeight);
            area.setTop(area.top() + c->FHeight + m.top() + m.bottom());
        } else {
            place(c, area.left() + m.left(), area.bottom() - m.bottom() - c->FHeight, w, c->FHeight);
            area.setBottom(area.bottom() - c->FHeight - m.top() - m.bottom());
        }
    });
    pass({TAlignLayout::Left, TAlignLayout::Right}, [&](TVantControl* c, const QMarginsF& m) {
        const qreal h = area.height() - m.top() - m.bottom();
        if (c->FAlign == TAlignLayout::Left) {
            place(c, area.left() + m.left(), area.top() + m.top(), c->FWidth, h);
            area.setLeft(area.left() + c->FWidth + m.left() + m.right());
        } else {
            place(c, area.right() - m.right() - c->FWidth, area.top() + m.top(), c->FWidth, h);
            area.setRight(area.right() - c->FWidth - m.left() - m.right());
        }
    });
    pass({TAlignLayout::Client}, [&](TVantControl* c, const QMarginsF& m) {
        const QRectF r = area.marginsRemoved(m);
        place(c, r.left(), r.top(), r.width(), r.height());
    });
    pass({TAlignLayout::Contents}, [&](TVantControl* c, const QMarginsF& m) {
        const QRectF r = LocalRect().marginsRemoved(m);
        place(c, r.left(), r.top(), r.width(), r.height());
    });
    pass({TAlignLayout::Center}, [&](TVantControl* c, const QMarginsF&) {
        place(c, area.center().x() - c->FWidth / 2, area.center().y() - c->FHeight / 2, c->FWidth, c->FHeight);
    });
    FRealigning = false;
}

// ---------------------------------------------------------------------------------------
// painting

void TVantControl::Paint(QPainter&)
{
}

void TVantControl::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    FWholePaintPending = false;
    APainter->save();
    APainter->setOpacity(AbsoluteOpacity());
    Paint(*APainter);
    APainter->restore();
}

void TVantControl::PaintTo(QPainter& APainter)
{
    APainter.save();
    APainter.setOpacity(APainter.opacity() * FOpacity);
    Paint(APainter);
    APainter.restore();
    if (FControls.isEmpty())
        return;
    APainter.save();
    if (FClipChildren)
        APainter.setClipRect(LocalRect(), Qt::IntersectClip);
    const QTransform base = APainter.worldTransform();
    for (TVantControl* child : FControls) {
        if (!child->isVisible())
            continue;
        APainter.setWorldTransform(child->LocalMatrix() * base);
        child->PaintTo(APainter);
    }
    APainter.restore();
}

// ---------------------------------------------------------------------------------------
// mouse

TShiftState TVantControl::ShiftStateOf(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons)
{
    TShiftState s;
    if (AModifiers & Qt::ShiftModifier)
        s.Include(ssShift);
    if (AModifiers & Qt::AltModifier)
        s.Include(ssAlt);
    if (AModifiers & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (AButtons & Qt::LeftButton)
        s.Include(ssLeft);
    if (AButtons & Qt::RightButton)
        s.Include(ssRight);
    if (AButtons & Qt::MiddleButton)
        s.Include(ssMiddle);
    return s;
}

void TVantControl::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    if (OnMouseDown)
        OnMouseDown(this, AButton, AShift, AX, AY);
}

void TVantControl::MouseMove(TShiftState AShift, float AX, float AY)
{
    if (OnMouseMove)
        OnMouseMove(this, AShift, AX, AY);
}

void TVantControl::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    if (OnMouseUp)
        OnMouseUp(this, AButton, AShift, AX, AY);
}

void TVantControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TVantControl::DoMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TVantControl::DoMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TVantControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

TVantControl* TVantControl::MouseTarget(const QPointF& AScenePoint)
{
    if (FAutoCapture)
        return this;
    return ControlAt(scene(), AScenePoint);
}

void TVantControl::mousePressEvent(QGraphicsSceneMouseEvent* AEvent)
{
    // The scene finds items under a press by their shape; one that does not hit-test
    // passes the press on to the item below, as ControlAt passes it over.
    if (!FHitTest) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
    FPressed = true;
    // The press holds a Qt grab on this item for the rest of the gesture; without
    // AutoCapture the moves and the release are handed on to the control under the
    // pointer.
    const QPointF p = AEvent->pos();
    MouseDown(AEvent->button(), ShiftStateOf(AEvent->modifiers(), AEvent->buttons()), static_cast<float>(p.x()),
              static_cast<float>(p.y()));
}

void TVantControl::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* AEvent)
{
    if (!FHitTest) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
    FPressed = true;
    QPointer<TVantControl> self(this);
    TShiftState shift = ShiftStateOf(AEvent->modifiers(), AEvent->buttons());
    shift.Include(ssDouble);
    const QPointF p = AEvent->pos();
    MouseDown(AEvent->button(), shift, static_cast<float>(p.x()), static_cast<float>(p.y()));
    if (self)
        DblClick();
}

void TVantControl::mouseMoveEvent(QGraphicsSceneMouseEvent* AEvent)
{
    const QPointF sp = AEvent->scenePos();
    if (!FAutoCapture)
        RouteHover(scene(), sp);
    TVantControl* target = MouseTarget(sp);
    if (!target)
        return;
    const QPointF p = target->mapFromScene(sp);
    target->MouseMove(ShiftStateOf(AEvent->modifiers(), AEvent->buttons()), static_cast<float>(p.x()),
                      static_cast<float>(p.y()));
}

void TVantControl::mouseReleaseEvent(QGraphicsSceneMouseEvent* AEvent)
{
    FPressed = false;
    const QPointF sp = AEvent->scenePos();
    QGraphicsScene* sc = scene();
    QPointer<TVantControl> target = MouseTarget(sp);
    if (target) {
        const QPointF p = target->mapFromScene(sp);
        target->MouseUp(AEvent->button(), ShiftStateOf(AEvent->modifiers(), AEvent->buttons()),
                        static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
    RouteHover(sc, sp);
}

void TVantControl::SetHovered(TVantControl* ANow)
{
    if (ANow == FHovered.data())
        return;
    QPointer<TVantControl> old = FHovered;
    QPointer<TVantControl> now = ANow;
    FHovered = ANow;
    if (old) {
        old->FIsMouseOver = false;
        old->DoMouseLeave();
    }
    if (now && FHovered == now) {
        now->FIsMouseOver = true;
        now->DoMouseEnter();
    }
}

void TVantControl::RouteHover(QGraphicsScene* AScene, const QPointF& AScenePoint)
{
    SetHovered(ControlAt(AScene, AScenePoint));
}

void TVantControl::hoverEnterEvent(QGraphicsSceneHoverEvent* AEvent)
{
    RouteHover(scene(), AEvent->scenePos());
}

void TVantControl::hoverMoveEvent(QGraphicsSceneHoverEvent* AEvent)
{
    RouteHover(scene(), AEvent->scenePos());
    if (TVantControl* target = FHovered.data()) {
        const QPointF p = target->mapFromScene(AEvent->scenePos());
        target->MouseMove(ShiftStateOf(AEvent->modifiers(), Qt::NoButton), static_cast<float>(p.x()),
                          static_cast<float>(p.y()));
    }
}

void TVantControl::hoverLeaveEvent(QGraphicsSceneHoverEvent* AEvent)
{
    // Qt says the pointer left this control; a stale position may still point into it
    // (for instance when the pointer leaves the view), so never keep it or one of its
    // children hovered.
    TVantControl* now = ControlAt(scene(), AEvent->scenePos());
    if (now && (now == this || isAncestorOf(now)))
        now = nullptr;
    SetHovered(now);
}
