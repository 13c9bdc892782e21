/*
 * Tests the edges and centre of a dragged rectangle, or a single resize point, against the area,
 * the guide lines and the sibling components, and gathers the coordinates that lie close enough.
 * CalcMovingSnapAligns and CalcSizingSnapAligns each fill a local collector in that order and end
 * with Take, which shifts the result into content units. The order of the tests is part of the
 * result: where the last candidate for an axis wins, a sibling outranks a guide line and a guide
 * line outranks the area. Input rectangles and points are in the group's coordinates until Take.
 */
#include "editor/SnapAlign.h"

#include <algorithm>

#include "foundation/core/Rounding.h"

namespace {

// Decides which offset Take adds; an alignment not named here counts as a y kind.
bool IsSnapAlignXKind(TAlign AAlign)
{
    return AAlign == AlLeft || AAlign == AlCenter || AAlign == AlRight;
}

// Collects candidates; values are rounded half to even when they are taken.
class TSnapAlignCollector {
public:
    explicit TSnapAlignCollector(int ATolerance) : FTolerance(ATolerance) {}

    // AEdge lies within the tolerance of ATarget (both ends included).
    bool Near(double ATarget, double AEdge) const
    {
        // With a tolerance of 4 and a target of 100, edges from 96 to 104 match.
        return ATarget - FTolerance <= AEdge && AEdge <= ATarget + FTolerance;
    }
    // The same within half the tolerance (centre to centre between components).
    bool NearHalf(double ATarget, double AEdge) const
    {
        // Dividing by 2.0 keeps the half of an odd tolerance: 5 gives 2.5, where integer division
        // would give 2.
        const double half = FTolerance / 2.0;
        return ATarget - half <= AEdge && AEdge <= ATarget + half;
    }
    void Add(double AValue, TAlign AAlign, bool AIsShowLine = true)
    {
        // The tests run on the unrounded values; rounding happens here, so 10.5 is stored as 10
        // and 11.5 as 12.
        FList.append(TSnapAlignRec{RoundHalfEven<int>(AValue), AAlign, AIsShowLine});
    }
    // Adds (ATarget, AAlign) when AEdge is near it; whether it did.
    bool AddNear(double ATarget, double AEdge, TAlign AAlign, bool AIsShowLine = true)
    {
        if (!Near(ATarget, AEdge))
            return false;
        Add(ATarget, AAlign, AIsShowLine);
        return true;
    }
    // Candidates in the group's coordinates become content coordinates.
    QList<TSnapAlignRec> Take(const QPointF& APosOffset)
    {
        // The offset is rounded apart from the values, so the sums stay whole: a value of 10.5
        // with an offset of 0.5 ends as 10 + 0 = 10, not 11.
        const int dx = RoundHalfEven<int>(APosOffset.x());
        const int dy = RoundHalfEven<int>(APosOffset.y());
        for (TSnapAlignRec& rec : FList)
            rec.Value += IsSnapAlignXKind(rec.Align) ? dx : dy;
        // A member is not moved implicitly on return, hence std::move. The list is given away
        // here, so Take is the last call on a collector.
        return std::move(FList);
    }

private:
    int FTolerance;
    QList<TSnapAlignRec> FList;
};

// Ranges [A0, A1] and [B0, B1] meet (touching counts).
bool SnapRangesMeet(double A0, double A1, double B0, double B1)
{
    return A0 <= B1 && B0 <= A1;
}

// Compares the y ranges; the callers use it to gate candidates on the x axis, so that gaps are
// measured between components lying side by side.
bool SnapVertOverlapped(const QRectF& ARect, const QRectF& ACom)
{
    return SnapRangesMeet(ARect.top(), ARect.bottom(), ACom.top(), ACom.bottom());
}

// The counterpart for the y axis: the x ranges must meet.
bool SnapHoriOverlapped(const QRectF& ARect, const QRectF& ACom)
{
    return SnapRangesMeet(ARect.left(), ARect.right(), ACom.left(), ACom.right());
}

// One axis of a resize point against one component (first matching test only).
// ALow/ASize: the component's position and size on the axis; AInnerLow/AInnerHigh its
// inner edges; ALowSide/AHighSide whether the frame is sized by that side.
void AddSizingSiblingAxis(TSnapAlignCollector& AOut, double AP, double ALow, double ASize, bool AOverlapped,
                          bool AHasInner, double AInnerLow, double AInnerHigh, bool ALowSide, bool AHighSide,
                          TAlign AAlign, int AMargin)
{
    // The outer edges come first, and || stops at the first hit, so one component adds at most one
    // candidate for this axis.
    if (AOut.AddNear(ALow, AP, AAlign) || AOut.AddNear(ALow + ASize, AP, AAlign))
        return;
    if (AOut.NearHalf(ALow + ASize / 2, AP)) {
        AOut.Add(ALow + ASize / 2, AAlign);
        return;
    }
    // The margin and inner edges attract only if the frame meets the component on the other axis.
    if (!AOverlapped)
        return;
    // Nearness picks the branch and the side then decides whether to add. With ALow 100, ASize 50
    // and AMargin 10, a point at 158 picks 160; if the low side is not being sized, nothing is
    // added and the later branches are not tried.
    if (AOut.Near(ALow + ASize + AMargin, AP)) {
        if (ALowSide)
            AOut.Add(ALow + ASize + AMargin, AAlign);
    } else if (AOut.Near(ALow - AMargin, AP)) {
        // The gap before the component suits the frame's high side: with ALow 100 and a margin of
        // 10 the point goes to 90.
        if (AHighSide)
            AOut.Add(ALow - AMargin, AAlign);
    } else if (AOut.Near(ALow + AInnerHigh, AP)) {
        if (AHasInner)
            AOut.Add(ALow + AInnerHigh, AAlign);
    } else if (AHasInner) {
        AOut.AddNear(ALow + AInnerLow, AP, AAlign);
    }
}

} // namespace

QList<TSnapAlignRec> CalcMovingSnapAligns(const TSnapAlignScene& AScene, const QRectF& ARect)
{
    TSnapAlignCollector out(AScene.Tolerance);
    const double r = ARect.x(), s = ARect.y(), w = ARect.width(), h = ARect.height();
    const double aw = AScene.Area.width(), ah = AScene.Area.height();
    const double m = AScene.Margin;

    if (AScene.IsTestAreaCenter) {
        // Centre candidates carry the centre's coordinate, not that of an edge: an area 375 wide
        // gives 187.5, stored as 188.
        if (out.Near(aw / 2, r + w / 2))
            out.Add(aw / 2, AlCenter);
        if (out.Near(ah / 2, s + h / 2))
            out.Add(ah / 2, AlMiddle);
    }
    // The area's edges and margins: the first match only.
    (void)(out.AddNear(0, r, AlLeft) || out.AddNear(m, r, AlLeft) || out.AddNear(2 * m, r, AlLeft) ||
           out.AddNear(aw - m, r + w, AlRight) || out.AddNear(aw - 2 * m, r + w, AlRight) ||
           out.AddNear(aw, r + w, AlRight));
    (void)(out.AddNear(0, s, AlTop) || out.AddNear(m, s, AlTop) || out.AddNear(2 * m, s, AlTop) ||
           out.AddNear(ah - m, s + h, AlBottom) || out.AddNear(ah - 2 * m, s + h, AlBottom) ||
           out.AddNear(ah, s + h, AlBottom));

    for (const TGuideLineValue& guide : AScene.GuideLines) {
        const double g = guide.Value;
        // A guide with IsHori set holds an x coordinate, so it is compared with the left and right
        // edges. Both tests run, and a narrow rectangle can match with both.
        if (guide.IsHori) {
            out.AddNear(g, r, AlLeft, false);
            out.AddNear(g, r + w, AlRight, false);
        } else {
            out.AddNear(g, s, AlTop, false);
            out.AddNear(g, s + h, AlBottom, false);
        }
    }

    // Unlike in resizing, the tests here are independent, so one sibling can add several
    // candidates per axis. Its centre is tested last and so comes after its edges.
    for (const TSnapAlignSibling& c : AScene.Siblings) {
        const double x = c.Bounds.x(), y = c.Bounds.y(), wc = c.Bounds.width(), hc = c.Bounds.height();
        const bool vert = SnapVertOverlapped(ARect, c.Bounds);
        const bool hori = SnapHoriOverlapped(ARect, c.Bounds);
        const QRectF& in = c.InnerRect;
        // x
        out.AddNear(x, r, AlLeft);
        // Placing the left edge against the sibling's right edge, or a margin beyond it, needs a
        // shared y range; lining up equal edges does not.
        if (vert) {
            out.AddNear(x + wc, r, AlLeft);
            out.AddNear(x + wc + m, r, AlLeft);
        }
        if (c.HasInnerRect)
            out.AddNear(x + in.left(), r, AlLeft);
        out.AddNear(x + wc, r + w, AlRight);
        if (vert) {
            out.AddNear(x, r + w, AlRight);
            out.AddNear(x - m, r + w, AlRight);
        }
        if (c.HasInnerRect)
            out.AddNear(x + in.right(), r + w, AlRight);
        if (out.NearHalf(x + wc / 2, r + w / 2))
            out.Add(x + wc / 2, AlCenter);
        // y
        out.AddNear(y, s, AlTop);
        // The same gate for y: stacking below or above needs a shared x range.
        if (hori) {
            out.AddNear(y + hc, s, AlTop);
            out.AddNear(y + hc + m, s, AlTop);
            if (c.HasInnerRect)
                out.AddNear(y + in.top(), s, AlTop);
        }
        out.AddNear(y + hc, s + h, AlBottom);
        if (hori) {
            out.AddNear(y, s + h, AlBottom);
            out.AddNear(y - m, s + h, AlBottom);
        }
        if (c.HasInnerRect)
            out.AddNear(y + in.bottom(), s + h, AlBottom);
        if (out.NearHalf(y + hc / 2, s + h / 2))
            out.Add(y + hc / 2, AlMiddle);
    }
    return out.Take(AScene.PosOffset);
}

QList<TSnapAlignRec> CalcSizingSnapAligns(const TSnapAlignScene& AScene, const QRectF& ARect, int AFlags,
                                          const QPointF& APoint, const TSnapSizingSides& ASides)
{
    TSnapAlignCollector out(AScene.Tolerance);
    // The two bits are independent; with neither set the list comes back empty.
    const bool snapX = (AFlags & 1) != 0;
    const bool snapY = (AFlags & 2) != 0;
    const double x = APoint.x(), y = APoint.y();
    const double m = AScene.Margin;
    const double cw = AScene.ContentSize.width(), ch = AScene.ContentSize.height();

    // The content's edges and margins: the first match only.
    if (snapX)
        (void)(out.AddNear(0, x, AlLeft) || out.AddNear(m, x, AlLeft) || out.AddNear(2 * m, x, AlLeft) ||
               out.AddNear(cw, x, AlLeft) || out.AddNear(cw - 2 * m, x, AlLeft) || out.AddNear(cw - m, x, AlLeft));
    // The order settles which line wins when several are in reach. With ch 400, m 10 and a
    // tolerance of 4, y = 388 misses 400 and 380 and takes 390.
    if (snapY)
        (void)(out.AddNear(0, y, AlTop) || out.AddNear(m, y, AlTop) || out.AddNear(2 * m, y, AlTop) ||
               out.AddNear(ch, y, AlTop) || out.AddNear(ch - 2 * m, y, AlTop) || out.AddNear(ch - m, y, AlTop));

    for (const TGuideLineValue& guide : AScene.GuideLines) {
        if (snapX && guide.IsHori)
            out.AddNear(guide.Value, x, AlLeft, false);
        if (snapY && !guide.IsHori)
            out.AddNear(guide.Value, y, AlTop, false);
    }

    // Siblings run bottom to top, so for equal nearness the upper component's candidate comes
    // later.
    for (const TSnapAlignSibling& c : AScene.Siblings) {
        const QRectF& b = c.Bounds;
        const QRectF& in = c.InnerRect;
        // The overlap test uses the whole frame ARect, not the dragged point, while the distances
        // are measured from the point.
        if (snapX)
            AddSizingSiblingAxis(out, x, b.x(), b.width(), SnapVertOverlapped(ARect, b), c.HasInnerRect, in.left(),
                                 in.right(), ASides.Left, ASides.Right, AlLeft, AScene.Margin);
        if (snapY)
            AddSizingSiblingAxis(out, y, b.y(), b.height(), SnapHoriOverlapped(ARect, b), c.HasInnerRect, in.top(),
                                 in.bottom(), ASides.Top, ASides.Bottom, AlTop, AScene.Margin);
    }
    return out.Take(AScene.PosOffset);
}

bool HasHoriSnapAlign(const QList<TSnapAlignRec>& AList)
{
    return std::any_of(AList.cbegin(), AList.cend(), [](const TSnapAlignRec& R) { return IsSnapAlignXKind(R.Align); });
}
