/*
 * Turns a pointer position in the control's local coordinates into a new size and position.
 * Geometry copies the control's fields into a plain structure, the rules change that copy one grip
 * at a time, and ApplyGeometry writes the result back. A corner combines one horizontal and one
 * vertical edge rule. FMouseDownPos must hold the press point before a relative drag, and
 * FOldMouseDownPos carries the last pointer from step to step.
 */
#include "editor/SizeMoveControl.h"

#include <algorithm>

namespace SizeMoveRules {

void CalcLeftSizing(const TSizeMoveGeometry& G, const QPointF& P, bool ARelative, QSizeF& ASize, QPointF& APos)
{
    const qreal x = G.Pos.x();
    const qreal w = G.Size.width();
    // Without ARelative the edge goes right to the pointer, so P.x() is the distance it moves.
    // With ARelative it moves by the distance from the press point: x 100, width 50, press at 2
    // and pointer at 12 give left 110 and width 40.
    qreal left = ARelative ? x + (P.x() - G.MouseDownPos.x()) : x + P.x();
    qreal width = ARelative ? w + (G.MouseDownPos.x() - P.x()) : w - P.x();
    const QRectF restrict = G.RestrictRect();
    if (G.RestrictSize&& restrict.left() > left) {
        left = restrict.left();
        // At the limit the width grows only by the gap that was left: x 10, width 50 and a limit
        // of 0 give left 0 and width 60. A control already at the limit keeps its width.
        width = x > restrict.left() ? w + (x - restrict.left()) : w;
    } else {
        // The right edge stays where it is.
        left = std::min(left, x + w - G.MinSize.width());
        // Left and width are limited as a pair. With width 50 and minimum 4 the edge stops at x +
        // 46, so a pointer beyond the right edge cannot push the control along.
        width = std::max(width, G.MinSize.width());
    }
    ASize = QSizeF(width, G.Size.height());
    APos = QPointF(left, G.Pos.y());
}

void CalcTopSizing(const TSizeMoveGeometry& G, const QPointF& P, bool ARelative, QSizeF& ASize, QPointF& APos)
{
    const qreal y = G.Pos.y();
    const qreal h = G.Size.height();
    // The press point stays the reference during the whole drag, because the local origin travels
    // with the top edge.
    qreal top = ARelative ? y + (P.y() - G.MouseDownPos.y()) : y + P.y();
    qreal height = ARelative ? h + (G.MouseDownPos.y() - P.y()) : h - P.y();
    const QRectF restrict = G.RestrictRect();
    if (G.RestrictSize&& restrict.top() > top) {
        top = restrict.top();
        height = y > restrict.top() ? h + (y - restrict.top()) : h;
    } else {
        top = std::min(top, y + h - G.MinSize.height());
        height = std::max(height, G.MinSize.height());
    }
    ASize = QSizeF(G.Size.width(), height);
    APos = QPointF(G.Pos.x(), top);
}

void CalcRightSizing(const TSizeMoveGeometry& G, const QPointF& P, bool ARelative, QSizeF& ASize, QPointF& APos)
{
    // The left edge is local 0, so the pointer's x is the width itself. ARelative only decides
    // whether the restriction is read: at position 100 with a limit of 300, a pointer at 250 then
    // gives width 200.
    qreal width = P.x();
    if (P.x() < G.MinSize.width()) {
        width = G.MinSize.width();
    } else if (ARelative) {
        const qreal room = G.RestrictRect().right() - G.Pos.x();
        if (G.RestrictSize && room < P.x())
            width = room;
        else
            width = std::max(width, G.MinSize.width());
    }
    ASize = QSizeF(width, G.Size.height());
    APos = G.Pos;
}

void CalcBottomSizing(const TSizeMoveGeometry& G, const QPointF& P, bool ARelative, QSizeF& ASize, QPointF& APos)
{
    qreal height = P.y();
    if (P.y() < G.MinSize.height()) {
        height = G.MinSize.height();
    } else if (ARelative) {
        // Counts from the previous pointer, not from the press, so OldMouseDownPos must be updated
        // after each step. Height 100, last pointer 98 and new pointer 108 give 110.
        height = G.Size.height() + P.y() - G.OldMouseDownPos.y();
        // The bottom edge reads the explicit rectangle, whatever the parent restriction.
        const qreal room = G.RestrictSizeRect.bottom() - G.Pos.y();
        if (G.RestrictSize && room < P.y())
            height = room;
        else
            height = std::max(height, G.MinSize.height());
    }
    ASize = QSizeF(G.Size.width(), height);
    APos = G.Pos;
}

QSizeF FitProportionalSize(const QSizeF& AWanted, float ARatio, const QSizeF& AMinSize)
{
    qreal w = AWanted.width();
    qreal h = AWanted.height();
    const qreal r = ARatio;
    const qreal mw = AMinSize.width();
    const qreal mh = AMinSize.height();
    // Without a ratio the wanted size comes back as it is, not even raised to the minimum. This
    // also keeps the divisions below from dividing by zero.
    if (r <= 0)
        return AWanted;
    // The ratio is width over height, and the side too long for it gives way. With ratio 2, both
    // 100 by 80 and 200 by 50 become 100 by 50.
    if (r * h > w) {
        w = std::max(w, mw);
        h = w / r;
        if (h < mh) {
            h = mh;
            w = mw * r;
        }
    } else {
        h = std::max(h, mh);
        w = h * r;
        if (w < mw) {
            w = mw;
            h = mh / r;
        }
    }
    return QSizeF(w, h);
}

namespace {

    enum class TCornerKind { LeftTop, LeftBottom, RightTop, RightBottom };

    void SizeCorner(TSizeMoveGeometry& G, TCornerKind AKind, const QPointF& P, bool ARelative, bool AProportional)
    {
        // Separate results for the two axes let both rules read the same untouched G; it is
        // written only at the end.
        QSizeF hs, vs;
        QPointF hp, vp;
        const bool left = AKind == TCornerKind::LeftTop || AKind == TCornerKind::LeftBottom;
        const bool top = AKind == TCornerKind::LeftTop || AKind == TCornerKind::RightTop;
        if (left)
            CalcLeftSizing(G, P, ARelative, hs, hp);
        else
            CalcRightSizing(G, P, ARelative, hs, hp);
        if (top)
            CalcTopSizing(G, P, ARelative, vs, vp);
        else
            CalcBottomSizing(G, P, ARelative, vs, vp);
        QSizeF size(hs.width(), vs.height());
        QPointF pos(hp.x(), vp.y());
        if (AProportional) {
            // The fit changes the size after the edges were placed, so a moved edge needs a
            // correction. For the left-top grip, 100 by 80 fitted to 100 by 50 moves y down by 30.
            const QSizeF fitted = FitProportionalSize(size, G.Ratio, G.MinSize);
            // The opposite corner stays where it is.
            if (left)
                pos.rx() += size.width() - fitted.width();
            if (top)
                pos.ry() += size.height() - fitted.height();
            size = fitted;
        }
        G.Size = size;
        G.Pos = pos;
        G.OldMouseDownPos = P;
    }

    using TEdgeRule = void (*)(const TSizeMoveGeometry&, const QPointF&, bool, QSizeF&, QPointF&);

    void SizeEdge(TSizeMoveGeometry& G, TEdgeRule ARule, const QPointF& P, bool ARelative)
    {
        // The rule reads G while it writes its results, so these go to locals first. Ratio plays
        // no part for a single edge.
        QSizeF size;
        QPointF pos;
        ARule(G, P, ARelative, size, pos);
        G.Size = size;
        G.Pos = pos;
        G.OldMouseDownPos = P;
    }

} // namespace

bool SizeByGrip(TSizeMoveGeometry& G, const TSizeGrips& AGrips, const QPointF& P, bool ARelative, bool AProportional)
{
    // These tests are independent, so with several flags set each step starts from the geometry
    // the step before left in G.
    if (AGrips.LT)
        SizeCorner(G, TCornerKind::LeftTop, P, ARelative, AProportional);
    if (AGrips.LB)
        SizeCorner(G, TCornerKind::LeftBottom, P, ARelative, AProportional);
    if (AGrips.RT)
        SizeCorner(G, TCornerKind::RightTop, P, ARelative, AProportional);
    if (AGrips.RB)
        SizeCorner(G, TCornerKind::RightBottom, P, ARelative, AProportional);
    if (AGrips.L)
        SizeEdge(G, CalcLeftSizing, P, ARelative);
    if (AGrips.R)
        SizeEdge(G, CalcRightSizing, P, ARelative);
    if (AGrips.T)
        SizeEdge(G, CalcTopSizing, P, ARelative);
    if (AGrips.B)
        SizeEdge(G, CalcBottomSizing, P, ARelative);
    return AGrips.Any();
}

QRectF GripRect(const QPointF& ACenter, float AGripSize2)
{
    // A centre at 10,10 and a half side of 3 give a square from 7,7 to 13,13.
    return QRectF(ACenter.x() - AGripSize2, ACenter.y() - AGripSize2, 2 * AGripSize2, 2 * AGripSize2);
}

void InflateGripRect(QRectF& ARect, const QSizeF& AControlSize, float AGripSize2)
{
    // The hit zone grows with the room on the shorter side, by 3 at most. With a half side of 3, a
    // shorter side of 18 or less adds nothing, 20 adds 2 on each side, and 21 or more adds 3.
    const qreal a = std::clamp<qreal>(std::min(AControlSize.width(), AControlSize.height()) - 6 * AGripSize2, 0.0, 3.0);
    ARect.adjust(-a, -a, a, a);
}

} // namespace SizeMoveRules

// =======================================================================================
// TSizeMoveControl

TSizeMoveControl::TSizeMoveControl(TVantControl* AParent) : TVantControl(AParent)
{
}

void TSizeMoveControl::ApplySize(const QSizeF& ASize)
{
    SetWidth(static_cast<float>(ASize.width()));
    SetHeight(static_cast<float>(ASize.height()));
}

void TSizeMoveControl::InflateGripRect(QRectF& ARect) const
{
    SizeMoveRules::InflateGripRect(ARect, Size(), GetGripSize2());
}

QRectF TSizeMoveControl::GetRestrictRect() const
{
    return Geometry().RestrictRect();
}

TSizeMoveGeometry TSizeMoveControl::Geometry() const
{
    TSizeMoveGeometry g;
    g.Pos = Position();
    g.Size = Size();
    g.MouseDownPos = FMouseDownPos;
    g.OldMouseDownPos = FOldMouseDownPos;
    g.MinSize = FMinSize;
    g.RestrictSize = FRestrictSize;
    g.RestrictSizeWithParentControl = FRestrictSizeWithParentControl;
    // Without a parent, ParentRect stays the default null rectangle.
    if (const TVantControl* parent = ParentControl())
        g.ParentRect = parent->LocalRect();
    g.RestrictSizeRect = FRestrictSizeRect;
    g.Ratio = FRatio;
    return g;
}

void TSizeMoveControl::ApplyGeometry(const TSizeMoveGeometry& AGeometry, bool AChanged)
{
    // When no grip was applied, size and position are not set again, so the setters are not called
    // for nothing.
    if (AChanged)
        ApplySizeAndPos(AGeometry.Pos, AGeometry.Size);
    FOldMouseDownPos = AGeometry.OldMouseDownPos;
}

void TSizeMoveControl::ApplySizeAndPos(const QPointF& APos, const QSizeF& ASize)
{
    // Set first, so that Sizing() already answers true while ApplySize, which subclasses may
    // override, and SetPosition run.
    FSizing = true;
    ApplySize(ASize);
    SetPosition(APos);
}

void TSizeMoveControl::SizeByGrip(const QPointF& APoint, bool ARelative)
{
    TSizeMoveGeometry g = Geometry();
    const bool changed = SizeMoveRules::SizeByGrip(g, FCanSize, APoint, ARelative, IsProportionalSizing());
    ApplyGeometry(g, changed);
}

void TSizeMoveControl::SizeByOneGrip(bool TSizeGrips::*AGrip, const QPointF& APoint, bool ARelative)
{
    // Works on its own set of flags, so the grips caught by the press stay as they are. One flag
    // is certain to be set, hence the fixed true below.
    TSizeGrips grips;
    grips.*AGrip = true;
    TSizeMoveGeometry g = Geometry();
    SizeMoveRules::SizeByGrip(g, grips, APoint, ARelative, IsProportionalSizing());
    ApplyGeometry(g, true);
}

void TSizeMoveControl::SizeLeft(const QPointF& APoint, bool ARelative)
{
    SizeByOneGrip(&TSizeGrips::L, APoint, ARelative);
}
void TSizeMoveControl::SizeTop(const QPointF& APoint, bool ARelative)
{
    SizeByOneGrip(&TSizeGrips::T, APoint, ARelative);
}
void TSizeMoveControl::SizeRight(const QPointF& APoint, bool ARelative)
{
    SizeByOneGrip(&TSizeGrips::R, APoint, ARelative);
}
void TSizeMoveControl::SizeBottom(const QPointF& APoint, bool ARelative)
{
    SizeByOneGrip(&TSizeGrips::B, APoint, ARelative);
}
// Unlike the four edge methods above, the corner methods follow IsProportionalSizing.
void TSizeMoveControl::SizeLeftTop(const QPointF& APoint, bool ARelative)
{
    SizeByOneGrip(&TSizeGrips::LT, APoint, ARelative);
}
void TSizeMoveControl::SizeLeftBottom(const QPointF& APoint, bool ARelative)
{
    SizeByOneGrip(&TSizeGrips::LB, APoint, ARelative);
}
void TSizeMoveControl::SizeRightTop(const QPointF& APoint, bool ARelative)
{
    SizeByOneGrip(&TSizeGrips::RT, APoint, ARelative);
}
void TSizeMoveControl::SizeRightBottom(const QPointF& APoint, bool ARelative)
{
    SizeByOneGrip(&TSizeGrips::RB, APoint, ARelative);
}
