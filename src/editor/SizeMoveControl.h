#pragma once
// The common base of the editor controls the user resizes by dragging grips (the page
// worker, the selection frame, the page resize handle): the grip state, the minimum size,
// the size restriction, proportional sizing, and the geometry that moves one edge or one
// corner of the control to a pointer position. It handles no mouse event itself: a
// subclass decides on a press which grip is under the pointer (DetectSizeGrip), keeps the
// hover state (UpdateHotGrip) and, while the button is down, calls SizeByGrip with the
// pointer in its own local coordinates.
//
// The computing rules work on plain values (position, size, pointer) so that they can be
// used and tested without a scene.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "components/VantControl.h"

// The eight grips of a control, each a flag.
struct TSizeGrips {
    bool LT = false, LB = false, RT = false, RB = false, L = false, B = false, R = false, T = false;
    bool Any() const { return LT || LB || RT || RB || L || B || R || T; }
};

// The state the sizing rules read: the control's position (in its parent) and size, the
// pointer at the press and at the previous step (local), the minimum size, the
// restriction and the ratio of proportional sizing.
struct TSizeMoveGeometry {
    QPointF Pos;
    QSizeF Size;
    QPointF MouseDownPos;
    QPointF OldMouseDownPos;
    QSizeF MinSize{4, 4};
    bool RestrictSize = true;
    bool RestrictSizeWithParentControl = true;
    // The parent's local rectangle (read when RestrictSizeWithParentControl is set).
    QRectF ParentRect;
    // The explicit restriction, in the parent's coordinates.
    QRectF RestrictSizeRect;
    float Ratio = 0;

    QRectF RestrictRect() const { return RestrictSizeWithParentControl ? ParentRect : RestrictSizeRect; }
};

namespace SizeMoveRules {
// The new size and position when one edge goes to the pointer P (local coordinates).
void CalcLeftSizing(const TSizeMoveGeometry& G, const QPointF& P, bool ARelative, QSizeF& ASize, QPointF& APos);
void CalcTopSizing(const TSizeMoveGeometry& G, const QPointF& P, bool ARelative, QSizeF& ASize, QPointF& APos);
void CalcRightSizing(const TSizeMoveGeometry& G, const QPointF& P, bool ARelative, QSizeF& ASize, QPointF& APos);
void CalcBottomSizing(const TSizeMoveGeometry& G, const QPointF& P, bool ARelative, QSizeF& ASize, QPointF& APos);
// The wanted size fitted to the ratio and the minimum size.
QSizeF FitProportionalSize(const QSizeF& AWanted, float ARatio, const QSizeF& AMinSize);
// Applies every flagged grip in turn (left-top, left-bottom, right-top, right-bottom,
// left, right, top, bottom) to G's position and size; returns whether any was applied.
// G's OldMouseDownPos follows the pointer after each step.
bool SizeByGrip(TSizeMoveGeometry& G, const TSizeGrips& AGrips, const QPointF& P, bool ARelative, bool AProportional);
// A grip square (half side AGripSize2) around a centre, and its hit zone.
QRectF GripRect(const QPointF& ACenter, float AGripSize2);
void InflateGripRect(QRectF& ARect, const QSizeF& AControlSize, float AGripSize2);
} // namespace SizeMoveRules

class TSizeMoveControl : public TVantControl {
    Q_OBJECT
public:
    explicit TSizeMoveControl(TVantControl* AParent = nullptr);

    // ---- the operations subclasses supply or extend ----
    // Sets the width, then the height.
    virtual void ApplySize(const QSizeF& ASize);
    // Half the side of a grip square in local units.
    virtual float GetGripSize2() const = 0;
    // Tests FMouseDownPos against the grips and sets the one caught; false for none.
    virtual bool DetectSizeGrip() { return false; }
    // Sets the hot flags (and the cursor) for a hovering pointer.
    virtual void UpdateHotGrip(const QPointF& ALocalPoint) { Q_UNUSED(ALocalPoint); }
    virtual bool IsProportionalSizing() const { return false; }

    // ---- sizing ----
    void InflateGripRect(QRectF& ARect) const;
    // Resizes by every caught grip (left-top, left-bottom, right-top, right-bottom, left,
    // right, top, bottom), each with the same local pointer.
    void SizeByGrip(const QPointF& APoint, bool ARelative);
    void SizeLeft(const QPointF& APoint, bool ARelative);
    void SizeTop(const QPointF& APoint, bool ARelative);
    void SizeRight(const QPointF& APoint, bool ARelative);
    void SizeBottom(const QPointF& APoint, bool ARelative);
    void SizeLeftTop(const QPointF& APoint, bool ARelative);
    void SizeLeftBottom(const QPointF& APoint, bool ARelative);
    void SizeRightTop(const QPointF& APoint, bool ARelative);
    void SizeRightBottom(const QPointF& APoint, bool ARelative);
    QRectF GetRestrictRect() const;
    // Sets Sizing, applies the size, then the position.
    void ApplySizeAndPos(const QPointF& APos, const QSizeF& ASize);
    bool IsAnyGripActive() const { return FCanSize.Any(); }
    void ClearGrips() { FCanSize = TSizeGrips(); }

    // ---- properties ----
    float GripSize2() const { return GetGripSize2(); }
    QSizeF MinSize() const { return FMinSize; }
    void SetMinSize(const QSizeF& AValue) { FMinSize = AValue; }
    bool Sizing() const { return FSizing; }
    bool RestrictSize() const { return FRestrictSize; }
    void SetRestrictSize(bool AValue) { FRestrictSize = AValue; }
    bool RestrictSizeWithParentControl() const { return FRestrictSizeWithParentControl; }
    void SetRestrictSizeWithParentControl(bool AValue) { FRestrictSizeWithParentControl = AValue; }
    QRectF RestrictSizeRect() const { return FRestrictSizeRect; }
    void SetRestrictSizeRect(const QRectF& AValue) { FRestrictSizeRect = AValue; }
    bool CanSize() const { return FCanSize_; }
    void SetCanSize(bool AValue) { FCanSize_ = AValue; }
    bool CanMove() const { return FCanMove; }
    void SetCanMove(bool AValue) { FCanMove = AValue; }
    const TSizeGrips& CaughtGrips() const { return FCanSize; }
    const TSizeGrips& HotGrips() const { return FHot; }

protected:
    // The sizing rules' view of this control.
    TSizeMoveGeometry Geometry() const;
    void ApplyGeometry(const TSizeMoveGeometry& AGeometry, bool AChanged);
    void SizeByOneGrip(bool TSizeGrips::*AGrip, const QPointF& APoint, bool ARelative);

    bool FRestrictSize = true;
    bool FRestrictSizeWithParentControl = true;
    QSizeF FMinSize{4, 4};
    bool FCanSize_ = true;
    bool FCanMove = false;
    bool FDraging = false;
    bool FSizing = false;
    float FGripSize = 3.0f;
    bool FIsProportionSizing = false;
    QPointF FOldMouseDownPos;
    QPointF FMouseDownPos;
    float FRatio = 0;
    TSizeGrips FCanSize;
    TSizeGrips FHot;
    QRectF FRestrictSizeRect;
};
