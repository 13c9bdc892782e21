// The page worker's side of snapping: what the active group offers to snap to, the
// candidates of a move or a resize, and the six alignment lines on the page content.
#include <QSet>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "editor/SnapAlignLine.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "editor/shell/VantShellFrame.h"

namespace {

// Opaque red for the two centre lines. SetSnapAlignLineColor skips them, so they keep this colour
// whatever the edge lines are given.
constexpr TAlphaColor KSnapCenterLineColor = 0xFFFF0000;

// The line that shows candidates of one kind (index into the worker's six lines).
int SnapAlignLineIndex(TAlign AAlign)
{
    switch (AAlign) {
    case AlLeft:
        return 0;
    case AlRight:
        return 1;
    case AlCenter:
        return 2;
    case AlTop:
        return 3;
    case AlBottom:
        return 4;
    case AlMiddle:
        return 5;
    }
    // Reached only by a value outside the six cases. It then shares the left line, which keeps the
    // index inside the array.
    return 0;
}

} // namespace

void TVantPageWorker::CreateSnapAlignlines()
{
    const TAlphaColor colors[6] = {FSnapAlignLineColor, FSnapAlignLineColor, KSnapCenterLineColor,
                                   FSnapAlignLineColor, FSnapAlignLineColor, KSnapCenterLineColor};
    // The order has to match SnapAlignLineIndex: slots 0 to 2 serve left, right and centre, which
    // stand at an x value, and slots 3 to 5 serve top, bottom and middle, which lie at a y value.
    for (int i = 0; i < 6; ++i)
        FSnapAlignLines[i] = new TSnapAlignLine(FContent, i < 3, colors[i]);
    UpdateSnapAlignlineThickness();
}

void TVantPageWorker::UpdateSnapAlignlineThickness()
{
    // A scale of 0 would make the division below infinite, so it counts as 1. At zoom 2 the stroke
    // becomes 0.5 units, which the scale turns back into one pixel.
    const float zoom = ScaleX() == 0 ? 1.0f : ScaleX();
    for (TSnapAlignLine* line : FSnapAlignLines) {
        if (line)
            line->SetStrokeThickness(1 / zoom);
    }
}

// Collects what a snap calculation needs into one value, so that the free functions which find the
// candidates need no access to the worker. It is built anew for each calculation and so follows
// changes of the group, the guides and the selection.
TSnapAlignScene TVantPageWorker::GetSnapAlignScene() const
{
    TSnapAlignScene scene;
    scene.Tolerance = FSnapAlignTolerance;
    scene.Margin = FSnapAlignMargin;
    scene.ContentSize = GetContentSize();
    // A relative group offers its own size and its centre. Otherwise the whole content is the
    // area, and its centre counts only on a platform other than MtBlank.
    if (FActiveGroup->ChildrenCoordinateMode() == cmRelative) {
        scene.Area = FActiveGroup->Size();
        scene.IsTestAreaCenter = true;
    } else {
        scene.Area = scene.ContentSize;
        scene.IsTestAreaCenter = FProjectParams.VantPlatform != MtBlank;
    }
    scene.PosOffset = FActiveGroup->PosOffset();
    if (FGuideLineList)
        scene.GuideLines = *FGuideLineList;
    const QList<TVantComponent*>& selection = FActiveGroup->SelItems();
    // The components being moved or sized must not be their own snap targets. The set keeps the
    // test in the loop below cheap for a large selection.
    const QSet<const TVantComponent*> selected(selection.cbegin(), selection.cend());
    const QList<TVantComponent*>& items = FActiveGroup->Items();
    scene.Siblings.reserve(items.size());
    for (const TVantComponent* com : items) {
        if (selected.contains(com))
            continue;
        TSnapAlignSibling sibling;
        sibling.Bounds = com->BoundsRect();
        sibling.HasInnerRect = com->IsSnapAlignInnerRect();
        sibling.InnerRect = com->SnapAlignInnerRect();
        scene.Siblings.append(sibling);
    }
    return scene;
}

void TVantPageWorker::CalcMovingSnapAligns(const QRectF& ARect)
{
    // The leading :: is needed: without it the member of the same name would be found first, and
    // the call would not compile.
    FSnapAlignList = ::CalcMovingSnapAligns(GetSnapAlignScene(), ARect);
}

void TVantPageWorker::CalcSizingSnapAligns(const QRectF& ARect, int AFlags, const QPointF& APoint)
{
    // The rectangle alone does not tell which edges are being pulled, so the directions come from
    // the frame. Without a frame the sides keep their defaults.
    TSnapSizingSides sides;
    if (FSelFrame) {
        sides.Left = FSelFrame->IsLeftSizingDirection();
        sides.Right = FSelFrame->IsRightSizingDirection();
        sides.Top = FSelFrame->IsTopSizingDirection();
        sides.Bottom = FSelFrame->IsBottomSizingDirection();
    }
    FSnapAlignList = ::CalcSizingSnapAligns(GetSnapAlignScene(), ARect, AFlags, APoint, sides);
}

// Shows a line for each candidate in the list, but hides none. The select frame therefore calls
// HideSnapAlignlines before each new calculation, or lines of the previous step would stay.
void TVantPageWorker::ShowSnapAlignlines(bool AOnlyLeading)
{
    // The lines' extent: the group laid out relative to itself, else the whole worker
    // (from the device frame's outer edge).
    float vertStart, vertLength, horiStart, horiLength;
    if (FActiveGroup->ChildrenCoordinateMode() == cmRelative) {
        const QPointF offset = FActiveGroup->PosOffset();
        vertStart = static_cast<float>(offset.y());
        vertLength = FActiveGroup->Height();
        horiStart = static_cast<float>(offset.x());
        horiLength = FActiveGroup->Width();
    } else {
        const TShellPadding& pad = FShellFrame->Padding();
        vertStart = -static_cast<float>(pad.Top);
        vertLength = Height();
        horiStart = -static_cast<float>(pad.Left);
        horiLength = Width();
    }
    UpdateSnapAlignlineThickness();
    for (const TSnapAlignRec& rec : std::as_const(FSnapAlignList)) {
        if (!rec.IsShowLine)
            continue;
        // In a resize the select frame snaps the pulled point only to left and top records, so
        // lines for other records would show an alignment that is not applied.
        if (AOnlyLeading && rec.Align != AlLeft && rec.Align != AlTop)
            continue;
        // There is one line per kind, so of two records with the same alignment the later one
        // decides where it stands.
        TSnapAlignLine* line = FSnapAlignLines[SnapAlignLineIndex(rec.Align)];
        if (line->IsVertical())
            line->ShowAt(static_cast<float>(rec.Value), vertStart, vertLength);
        else
            line->ShowAt(static_cast<float>(rec.Value), horiStart, horiLength);
    }
}

void TVantPageWorker::HideSnapAlignlines()
{
    for (TSnapAlignLine* line : FSnapAlignLines) {
        if (line)
            line->Hide();
    }
}

void TVantPageWorker::SetIsSnapToGrid(bool AValue)
{
    FIsSnapToGrid = AValue;
    Repaint();
}

void TVantPageWorker::SetSnapGridSize(int AValue)
{
    if (FSnapGridSize == AValue)
        return;
    FSnapGridSize = AValue;
    // The shell frame is told separately because it holds a grid size of its own. The early return
    // above saves a repaint when nothing changes.
    FShellFrame->SetGridSize(AValue);
    Repaint();
}

void TVantPageWorker::SetGridLineColor(TAlphaColor AValue)
{
    if (FGridLineColor == AValue)
        return;
    FGridLineColor = AValue;
    FShellFrame->SetGridColor(AValue);
    Repaint();
}

void TVantPageWorker::SetSnapAlignLineColor(TAlphaColor AValue)
{
    if (FSnapAlignLineColor == AValue)
        return;
    FSnapAlignLineColor = AValue;
    // Slots 2 and 5 are the centre lines and are left out, so they stay red.
    for (int i : {0, 1, 3, 4})
        FSnapAlignLines[i]->SetStrokeColor(AValue);
}
