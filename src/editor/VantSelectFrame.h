#pragma once
// The selection frame: the frame the page worker lays over the selected components of
// its active group. It draws the selection border, eight round grips and a size label,
// and turns a press, drag and release into a move, a resize or an Alt-drag copy of the
// whole selection, snapping to the grid and to the page worker's snap candidates. Each
// finished gesture is one undoable change of "X", "Y", "Width" and "Height" of the
// selected components. Shift or Ctrl clicks add components to the selection or take
// them out; Enter and keys go to the selected component; in preview a double click
// runs the component's double-click interaction.
//
// During a move or a copy only the frame travels: the components jump to the frame's new
// place at the release. During a resize the frame changes size and the components are
// laid out again inside it at the release, from the ratios noted when it was fitted.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

#include "components/VantComponent.h"
#include "editor/SizeMoveControl.h"

class TVantPageWorker;
class TVantGroup;

class TVantSelectFrame : public TSizeMoveControl {
    Q_OBJECT
public:
    static constexpr TAlphaColor FrameColor = 0xFF41C7D6;
    static constexpr TAlphaColor HotColor = 0xFFFF0000;
    static constexpr TAlphaColor AutoSizeColor = 0xFF0000FF;
    static constexpr TAlphaColor MasterColor = 0xFFFF33CC;
    // The size label's text size in screen pixels.
    static constexpr float LabelTextSize = 14;

    // The frame is a child of AParent (the page content), hidden until something is
    // selected.
    TVantSelectFrame(TVantPageWorker* APageWorker, TVantControl* AParent);

    TVantPageWorker* PageWorker() const { return FPageWorker; }

    // Fits the frame around the active group's selection (hides it without one), notes
    // the components' layout ratios in the frame, shows, raises and focuses it.
    void Refresh();
    // Hides the frame and gives it the empty bounds.
    void HideFrame();
    // Whether no selected component may be resized, and the smallest size the frame may
    // take (a fixed-size component keeps the frame at least as large as itself).
    void ConfirmSizeModeAndMinSize();
    // Whether the frame handles a press with these keys and buttons: the left or the
    // right button alone, Alt held, or Shift on a hot corner grip.
    bool HitAvailable(TShiftState AShift) const;
    // Whether a scene point lies in a hit zone of one of the eight grips, whatever the
    // size modes.
    bool IsSizeHotContainPoint(const QPointF& AAbsolutePos) const;
    // An inspector edit of "X", "Y", "Width" or "Height" of a multiple selection.
    void ChangeFrameAttr(const QString& AAttrName, int AValue);
    void SetDragging(bool AValue);
    // The restriction rectangle becomes the part of the content where components may be.
    void UpdateRestrictRect();
    // Set before MouseDown when a component passes on a press after selecting itself.
    void SetIsMouseDownDispatchedFromCom(bool AValue) { FIsMouseDownDispatchedFromCom = AValue; }
    bool IsPreview() const { return FIsPreview; }
    void SetIsPreview(bool AValue);
    bool Cloning() const { return FCloning; }
    void SetCloning(bool AValue) { FCloning = AValue; }
    bool Draging() const { return FDraging; }
    bool AllComsIsFixedSize() const { return FAllComsIsFixedSize; }
    QPointF MousePos() const { return FMousePos; }
    bool ShowRectSizeLabel() const { return FShowRectSizeLabel; }
    void SetShowRectSizeLabel(bool AValue) { FShowRectSizeLabel = AValue; }

    // ---- the grip being dragged ----
    bool IsLeftSizingDirection() const { return FCanSize.L || FCanSize.LB || FCanSize.LT; }
    bool IsRightSizingDirection() const { return FCanSize.R || FCanSize.RB || FCanSize.RT; }
    bool IsTopSizingDirection() const { return FCanSize.T || FCanSize.LT || FCanSize.RT; }
    bool IsBottomSizingDirection() const { return FCanSize.B || FCanSize.LB || FCanSize.RB; }
    bool IsHoriSizingDirection() const { return IsLeftSizingDirection() || IsRightSizingDirection(); }
    bool IsVertSizingDirection() const { return IsTopSizingDirection() || IsBottomSizingDirection(); }

    // ---- snapping (the frame's new position, the local point handed to SizeByGrip) ----
    QPointF SnapMovePosition(bool AFree, float ADx, float ADy, float AWidth, float AHeight);
    QPointF SnapSizePoint(bool AFree, float AX, float AY, float AWidth, float AHeight);

    // ---- pointer and keys ----
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void KeyDown(int AKey, QChar AKeyChar, TShiftState AShift);
    void DoMouseEnter() override;
    void DoMouseLeave() override;

    // ---- control ----
    QRectF GetAbsoluteRect() const override;
    void Paint(QPainter& ACanvas) override;
    // The local rectangle and the eight bare grip squares.
    bool PointInObjectLocal(float AX, float AY) const override;

    // ---- TSizeMoveControl ----
    float GetGripSize2() const override;
    bool DetectSizeGrip() override;
    void UpdateHotGrip(const QPointF& ALocalPoint) override;
    bool IsProportionalSizing() const override;

    // Raised when Refresh has shown and focused the frame.
    std::function<void(TVantSelectFrame* Sender)> OnFocused;

protected:
    float HitMargin() const override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    // The offered grips: for grip detection (ForDetect) or for hover and painting.
    TSizeGrips OfferedGrips(bool AForDetect) const;
    // The centres of the eight grips, in the order L, T, R, B, LT, RT, RB, LB.
    QRectF GripSquare(bool TSizeGrips::*AGrip) const;
    QRectF GripHitZone(bool TSizeGrips::*AGrip) const;
    QPointF CombineSnaps(bool ASnapAlign, bool ASnapGrid, const QPointF& AWanted, const QPointF& AAligned,
                         const QPointF& AGridded) const;
    float Zoom() const;
    TVantGroup* ActiveGroup() const;
    const QList<TVantComponent*>& Selection() const;
    QPointF ActiveOffset() const;
    // Every selected component may move.
    bool TestCanMove() const;
    // The screen point of a local point (through the view showing the frame).
    QPointF ScreenPointOf(const QPointF& ALocalPoint) const;
    void SetHot(bool TSizeGrips::*AGrip, bool AValue);
    void UpdateCursor(bool AAllowed);
    void SetArrowsDrawText(bool AValue);
    void FrameDblClick();
    // The frame takes the pointer for the rest of a press a component passed on.
    void GrabForwardedPress();
    void ReleaseForwardedPress();
    void PaintSizeLabel(QPainter& ACanvas, float AZoom);

    TVantPageWorker* FPageWorker;
    bool FShowHovered = false;
    bool FAllComsIsFixedSize = false;
    bool FHot_LT_Old = false;
    bool FHot_LB_Old = false;
    bool FHot_RT_Old = false;
    bool FHot_RB_old = false;
    bool FCloning = false;
    bool FIsPreview = false;
    QPointF FMousePos;
    QPointF FScreenMouseDownPos;
    QPointF FOldPositionPoint;
    bool FIsHoveredLinkFlag = false;
    QString FIsHoveredLinkTargetPageID;
    // The frame's own dragging flag (the base class's is not used).
    bool FDraging = false;
    bool FShowRectSizeLabel = true;
    bool FOriginIsDraging = false;
    bool FIsMouseDownDispatchedFromCom = false;
    bool FHoldsForwardedPress = false;
};
