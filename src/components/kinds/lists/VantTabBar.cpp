/*
 * Draws a horizontal and a vertical tab strip, each with its panel, and saves and loads their
 * settings as XML. A changed text is cut into captions; a drawing measures them, places the tabs,
 * gives the tabs it shows their areas and then places a shown scroll bar. DrawFace expects
 * PrepareCache to have run, since it reads the recoloured fills and the line pictures without
 * building them itself. The horizontal bar paints its tabs first and the panel afterwards around a
 * gap, while the vertical one paints the panel first and the tabs over it. The vertical content
 * rectangle depends on the column width stored by the last drawing.
 */
#include "components/kinds/lists/VantTabBar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// The children of "controlProperties" that only the tab bars write.
constexpr char TabDirectionElement[] = "direction";

// Both default heights equal the values the FTabHeight members start with in the header, so a
// change belongs in both places.
constexpr float TabBarDefaultTabHeight = 18;
constexpr float VerticalTabBarDefaultTabHeight = 25;
// The space a tab keeps left of its caption, and its width beyond the caption.
constexpr qreal TabCaptionLeft = 6;
// The 26 pixels are 6 left of the caption and 20 right of it: a caption 36 wide makes a tab 62
// wide, and with the overlap of 10 its neighbour is 52 further on.
constexpr qreal TabExtraWidth = 26;
// How far neighbouring tabs overlap.
constexpr qreal TabOverlap = 10;
// The row of tabs keeps this far from the strip's ends.
constexpr qreal TabRowMargin = 20;
// Where the first vertical tab starts, and the room beside the widest caption.
constexpr qreal VerticalTabTop = 20;
// Captions are centred in the column, so the widest one has 8 pixels on either side: 36 wide gives
// a column of 52.
constexpr qreal VerticalTabExtraWidth = 16;
// The fixed slices of the vertical tabs' pictures, left and right of the panel.
const QRectF VerticalTabLeftInsets(QPointF(5, 3), QPointF(38, 22));
// The two points are opposite corners, not a position and a size: the part that stretches runs
// from x 5 to 35 and from y 3 to 22 of the picture.
const QRectF VerticalTabRightInsets(QPointF(5, 3), QPointF(35, 22));

// The rounded-up single-line widths of the items in the font.
std::vector<qreal> TabCaptionWidths(const QStringList& AItems, const QFont& AFont)
{
    // The result has one width per item in the same order, so an index into the items is also an
    // index into the widths. Rounding up, 35.2 to 36 for instance, keeps a caption from being a
    // fraction wider than its room. No items give an empty vector, which callers must check before
    // reading an element.
    std::vector<qreal> widths;
    widths.reserve(static_cast<size_t>(AItems.size()));
    for (const QString& item : AItems)
        widths.push_back(std::ceil(CalSingleLineTextWidth(item, AFont)));
    return widths;
}

// Empties the link and entry areas of every tab: a drawing places those of the tabs it
// shows, so that a tab it leaves out (past an edge, or once the row stops) keeps no area
// of an earlier layout that a press could still hit.
void ClearTabAreas(TVantTextComponent& ACom)
{
    for (int i = 0; i < ACom.Items().size(); ++i)
        SetKindItemArea(ACom, i, QRectF());
}

} // namespace

// =======================================================================================
// TVantTabBar

void TVantTabBar::DoInitialize()
{
    // The numbers passed to GetKindLookPicture are positions in the model's picture list, so each
    // must stay with its member: 0 to 2 serve tabs above the panel, 3 to 5 tabs below it, and 6 is
    // the panel's frame.
    TVantStyleTextComponent::DoInitialize();
    FLook = ComModelManager()->ComponentSkinType();
    SetMinSize(QSizeF(10, 10));
    FCanDrawModelSkin = false;
    FTab = GetKindLookPicture(FModel, 0);
    FTabFill = GetKindLookPicture(FModel, 1);
    FTabs = GetKindLookPicture(FModel, 2);
    FTabUp = GetKindLookPicture(FModel, 3);
    FTabUpFill = GetKindLookPicture(FModel, 4);
    FTabUps = GetKindLookPicture(FModel, 5);
    FRectBmp = GetKindLookPicture(FModel, 6);
    SetIsSnapAlignInnerRect(true);
    FTabsFillDrawing = QImage();
    FTabUpsFillDrawing = QImage();
    SetSize(QSizeF(260, 120));
}

void TVantTabBar::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantTabBar::SetDefaultText()
{
    // FText is assigned directly, so this method itself neither cuts the text into captions nor
    // repaints; DoTextChanged does both.
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("选项一,选项二,选项三");
}

void TVantTabBar::DoTextChanged(const QString& AText)
{
    // The captions are cut again before the repaint, because a drawing takes the tabs from
    // FTextItemsList and not from the text.
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(1, true);
    Repaint();
}

// ---------------------------------------------------------------------------------------
// properties

void TVantTabBar::SetDirection(TVertDirection AValue)
{
    FDirection = AValue;
    Repaint();
}

void TVantTabBar::SetTabPosition(THoriAlign AValue)
{
    FTabPosition = AValue;
    Repaint();
}

void TVantTabBar::SetTabHeight(TRange* AValue)
{
    // The values are copied and the pointer is not kept, which lets XMLToProperty pass the address
    // of a local range.
    FTabHeight.CopyFrom(AValue);
    Repaint();
}

void TVantTabBar::SetColor(TAlphaColor AValue)
{
    // The fills carry the old colour in their pixels. Setting them to null is the signal on which
    // PrepareCache builds them anew.
    TVantStyleTextComponent::SetColor(AValue);
    FTabsFillDrawing = QImage();
    FTabUpsFillDrawing = QImage();
}

void TVantTabBar::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar());
}

// ---------------------------------------------------------------------------------------
// geometry

QRectF TVantTabBar::GetTabScope(const QRectF& AStrip)
{
    // The font is prepared before the captions are measured, with the same helper as in DrawFace,
    // so that the row's length agrees with the tabs placed in it.
    PrepareCanvasFont();
    const std::vector<qreal> widths = TabCaptionWidths(FTextItemsList, TextFont());
    // Sums the full tab widths and takes off one overlap fewer than there are tabs. Three captions
    // of 36 give 3 * 62 - 2 * 10 = 166.
    qreal total = 0;
    for (qreal w : widths)
        total += TabCaptionLeft + w + (TabExtraWidth - TabCaptionLeft);
    const qreal n = static_cast<qreal>(widths.size());
    total -= TabOverlap * n - TabOverlap;
    QRectF row = AStrip;
    // For a strip from 0 to 260 and a total of 166, the row runs from 20 to 186 on the left, from
    // 47 to 213 centred and from 74 to 240 on the right. A total longer than the strip is not
    // shortened here; DrawFace leaves out tabs that pass an edge.
    switch (FTabPosition) {
    case HaLeft:
        row.setLeft(AStrip.left() + TabRowMargin);
        row.setRight(AStrip.left() + TabRowMargin + total);
        break;
    case HaCenter: {
        const qreal c = (AStrip.left() + AStrip.right()) / 2;
        row.setLeft(c - total / 2);
        row.setRight(c + total / 2);
        break;
    }
    case HaRight:
        row.setLeft(AStrip.right() - TabRowMargin - total);
        row.setRight(AStrip.right() - TabRowMargin);
        break;
    }
    return row;
}

QRectF TVantTabBar::GetContentRect() const
{
    // Takes the tab strip off one end and a shown scroll bar off the right. With a local rectangle
    // of 260 by 120 from the origin, tabs 18 high and no scroll bar, the panel is 18 to 120
    // vertically for tabs above and 0 to 102 for tabs below. Without a frame picture that
    // rectangle is returned as it is.
    const QRectF L = LocalRect();
    const qreal b = ShowVerticalScrollBar() ? GetScrollBarWidth() : 0;
    const qreal h = FTabHeight.FValue;
    const QRectF q =
        FDirection == VdBottom ? Ltrb(0, 0, L.right() - b, L.bottom() - h) : Ltrb(0, h, L.right() - b, L.bottom());
    if (FRectBmp.IsNull())
        return q;
    return GetFillRectWithScale9(FRectBmp.Scale9, q, FRectBmp.Bitmap.size());
}

QRectF TVantTabBar::GetSnapAlignInnerRect() const
{
    return LessKindSnapAlignMargin(*this, TVantStyleTextComponent::GetSnapAlignInnerRect());
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantTabBar::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Each fill is built once and kept until SetColor drops it. A look without the source picture
    // leaves the fill null.
    if (FTabsFillDrawing.isNull() && !FTabFill.IsNull())
        FTabsFillDrawing = ChangeBitmapColor(FTabFill.Bitmap, Color());
    if (FTabUpsFillDrawing.isNull() && !FTabUpFill.IsNull())
        FTabUpsFillDrawing = ChangeBitmapColor(FTabUpFill.Bitmap, Color());
}

void TVantTabBar::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // The gap and the tab areas are reset before the first early return, so a drawing that shows
    // no tabs leaves none from an earlier one.
    FGap = QRectF();
    ClearTabAreas(*this);
    if (FTab.IsNull() || FTabs.IsNull())
        return;
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QRectF L = LocalRect();
    const qreal th = FTabHeight.FValue;
    const std::vector<qreal> widths = TabCaptionWidths(FTextItemsList, TextFont());
    const int n = static_cast<int>(widths.size());
    // Nothing more is drawn when the strip is higher than the component or the first caption is
    // wider than it. With no captions the width test is skipped and the panel is still drawn. The
    // painter's state has to be restored on this way out too.
    if (L.height() < th || (n > 0 && L.width() < widths[0])) {
        ACanvas.restore();
        return;
    }

    const bool sketch = FLook == McSketch;
    const bool top = FDirection == VdTop;
    // The strip S and the panel P share one edge and fill the height between them: at a height of
    // 120 and tabs of 18, tabs above give S 0 to 18 and P 18 to 120.
    const QRectF S =
        top ? Ltrb(L.left(), L.top(), L.right(), L.top() + th) : Ltrb(L.left(), L.bottom() - th, L.right(), L.bottom());
    const QRectF P =
        top ? Ltrb(L.left(), L.top() + th, L.right(), L.bottom()) : Ltrb(L.left(), L.top(), L.right(), L.bottom() - th);
    // Direction picks a whole set of pictures, since tabs below the panel open upwards. The fill's
    // slices come from the source picture and its pixels from the recoloured copy, so the two must
    // be of the same set.
    const TKindLookPicture& normal = top ? FTab : FTabUp;
    const TKindLookPicture& selected = top ? FTabs : FTabUps;
    const TKindLookPicture& fill = top ? FTabFill : FTabUpFill;
    const QImage& fillDrawing = top ? FTabsFillDrawing : FTabUpsFillDrawing;

    QRectF R = GetTabScope(S);
    // GetTabScope prepared the font without a painter, so it is prepared for this one again.
    PrepareCanvasFont(&ACanvas);
    // The sketch look lets the tabs reach 2 pixels into the panel's side of the shared edge.
    if (sketch) {
        if (top)
            R.setBottom(R.bottom() + 2);
        else
            R.setTop(R.top() - 2);
    }

    // The tabs from the last to the first: each covers the left end of the one to its
    // right.
    qreal x = R.right();
    // Holds the right edge of the selected tab, noted while the loop passes it, because that tab
    // is drawn after the loop.
    qreal xs = 0;
    bool stopped = false;
    // x is the right edge of the tab at hand. With captions of 36 and a row from 20 to 186, the
    // tabs run from 124 to 186, from 72 to 134 and from 20 to 82.
    for (int i = n - 1; i >= 0; --i) {
        const qreal w = widths[static_cast<size_t>(i)];
        const qreal left = x - w - TabExtraWidth;
        if (i == FSelectedIndex)
            xs = x;
        // A tab that would start left of the component ends the row, and the flag then keeps the
        // selected tab from being drawn as well.
        if (left < 0) {
            stopped = true;
            break;
        }
        // A tab whose right edge reaches or passes the component's is left out, but the loop goes
        // on, since those further left may still fit.
        if (L.right() > x && i != FSelectedIndex) {
            DrawBitmapWithScale9(ACanvas, normal.Bitmap, normal.Scale9, AllSides, false, true, false, true, true,
                                 Ltrb(left, R.top(), x, top ? R.bottom() : Height()), 1);
            PrepareCanvasFont(&ACanvas);
            DrawKindText(ACanvas, Ltrb(x - w - (TabExtraWidth - TabCaptionLeft), R.top(), x, R.bottom()),
                         FTextItemsList[i], false, 1, HaLeft, VaMiddle);
            SetKindItemArea(*this, i, Ltrb(left, R.top(), x, R.bottom() - 0.5));
            DrawItemFlags(ACanvas, i);
        }
        // Moving by less than the full width makes the next tab overlap this one by TabOverlap, in
        // agreement with the total in GetTabScope.
        x -= w + TabExtraWidth - TabOverlap;
    }

    // The selected tab in front, open towards the panel.
    if (!stopped && FSelectedIndex >= 0 && FSelectedIndex < n && L.right() > xs && xs - TabExtraWidth > 0) {
        // The gap is kept slightly narrower than the tab so that the frame still meets the tab's
        // side lines. In the plain looks it starts 1 pixel inside the left edge and ends 2 inside
        // the right: a tab from 20 to 82 opens the frame from 21 to 80.
        const qreal w = widths[static_cast<size_t>(FSelectedIndex)];
        const qreal left = xs - w - TabExtraWidth;
        const QRectF T = top ? Ltrb(left, R.top(), xs, R.bottom() + 2) : Ltrb(left, R.top() - 2, xs, R.bottom());
        if (top)
            FGap = sketch ? Ltrb(xs - w - 24, R.bottom() - 2.5, xs - 3, R.bottom() + 3)
                          : Ltrb(xs - w - 25, R.bottom(), xs - 2, R.bottom() + 1);
        else
            FGap = sketch ? Ltrb(xs - w - 24, R.top() - 2, xs - 3, R.top() + 2.5)
                          : Ltrb(xs - w - 25, R.top() - 0.5, xs - 2, R.top() + 0.5);
        // The coloured fill goes down before the selected tab's picture, which would otherwise be
        // hidden beneath it. It stops 1 pixel short of the tab's right edge.
        DrawBitmapWithScale9(ACanvas, fillDrawing, fill.Scale9, AllSides, false, true, false, false, true,
                             Ltrb(left, R.top(), xs - 1, R.bottom()), 1);
        DrawKindScale9(ACanvas, selected.Bitmap, selected.Scale9, T);
        PrepareCanvasFont(&ACanvas);
        DrawKindText(ACanvas, Ltrb(xs - w - (TabExtraWidth - TabCaptionLeft), R.top(), xs, R.bottom()),
                     FTextItemsList[FSelectedIndex], false, 1, HaLeft, VaMiddle);
        SetKindItemArea(*this, FSelectedIndex, T);
        DrawItemFlags(ACanvas, FSelectedIndex);
    }

    // The panel. Its frame stays open under the selected tab: the frame is drawn around
    // the gap instead of wiping the gap afterwards, so that nothing beneath the bar is
    // punched through. The gap is widened to the whole pixels it touches, so that no
    // half-covered pixel of the frame's line stays.
    if (P.width() > 0 && P.height() > 0) {
        // Because the panel is filled after the tabs, its colour also goes over what reaches into
        // P from the strip.
        ACanvas.fillRect(P, QColor::fromRgba(Color()));
        if (!FRectBmp.IsNull()) {
            // This inner save confines the clip to the frame; the outer path is 4 pixels larger
            // than the component, so that just the gap is cut away. Widening to whole pixels turns
            // a gap from 101.5 to 102.5 into 101 to 103.
            ACanvas.save();
            if (!FGap.isEmpty()) {
                QPainterPath open;
                open.addRect(L.adjusted(-4, -4, 4, 4));
                QPainterPath gap;
                gap.addRect(QRectF(FGap.toAlignedRect()));
                ACanvas.setClipPath(open.subtracted(gap), Qt::IntersectClip);
            }
            // Without a border the frame is reduced to the side that meets the tabs, so the line
            // beneath the strip remains.
            TSides sides = AllSides;
            if (!BorderVisible())
                sides = top ? TSides{TSide::Top} : TSides{TSide::Bottom};
            DrawBitmapWithScale9(ACanvas, FRectBmp.Bitmap, FRectBmp.Scale9, sides, false, true, false, false, false, P,
                                 1);
            ACanvas.restore();
        }
    }
    ACanvas.restore();

    // The bar is placed once the painter is restored, at the panel's right edge and over the
    // panel's height, so it does not run beside the tabs.
    if (ShowVerticalScrollBar())
        SetVerticalScrollBarRect(Ltrb(P.right() - GetScrollBarWidth() - 2, P.top(), P.right(), P.bottom()));
}

// ---------------------------------------------------------------------------------------
// the element

void TVantTabBar::PropertyToXML(pugi::xml_node ANode)
{
    // The base class writes first, and the values here go into the controlProperties element found
    // afterwards. Without that element nothing is added.
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, TabDirectionElement, EnumValueName(FDirection));
    XmlSetChildText(props, VantComXml::TabPosition, EnumValueName(FTabPosition));
    WriteKindFloat(props, VantComXml::TabHeight, FTabHeight.FValue);
}

void TVantTabBar::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // A missing or unknown name keeps the current value.
    SetDirection(ReadKindEnum(props, TabDirectionElement, FDirection));
    SetTabPosition(ReadKindEnum(props, VantComXml::TabPosition, FTabPosition));
    // Starting from a copy of the current range keeps its minimum, maximum and step, as the
    // element supplies the value alone.
    TRange range = FTabHeight;
    range.FValue = ReadKindKeptFloat(props, VantComXml::TabHeight, TabBarDefaultTabHeight);
    SetTabHeight(&range);
}

// =======================================================================================
// TVantVerticalTabBar

void TVantVerticalTabBar::DoInitialize()
{
    // Positions 0 and 1 are the normal and selected tab for a left column, 2 and 3 the same for a
    // right one, and 4 is the picture laid under unselected tabs. The line pictures are fetched
    // later, by PrepareCache.
    TVantStyleTextComponent::DoInitialize();
    FLook = ComModelManager()->ComponentSkinType();
    SetMinSize(QSizeF(10, 10));
    FCanDrawModelSkin = false;
    FLTab = GetKindLookPicture(FModel, 0);
    FLTabS = GetKindLookPicture(FModel, 1);
    FRTab = GetKindLookPicture(FModel, 2);
    FRTabS = GetKindLookPicture(FModel, 3);
    FFillBmp = GetKindLookPicture(FModel, 4);
    SetIsSnapAlignInnerRect(true);
    SetSize(QSizeF(200, 240));
}

void TVantVerticalTabBar::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantVerticalTabBar::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("选项一,选项二,选项三");
}

void TVantVerticalTabBar::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // The repaint follows the cutting, since a new set of captions can change the width of the
    // whole column.
    ParseTextItems(1, true);
    Repaint();
}

void TVantVerticalTabBar::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (HasCanvas())
        PrepareCanvasFont();
}

int TVantVerticalTabBar::GetOffsetY() const
{
    // Taken off the tab height to get the distance between tabs: at 25 high they start at 20, 44
    // and 68, or at 20, 43 and 66 in the sketch look.
    return FLook == McSketch ? 2 : 1;
}

// ---------------------------------------------------------------------------------------
// properties

void TVantVerticalTabBar::SetDirection(THoriDirection AValue)
{
    if (AValue == FDirection)
        return;
    FDirection = AValue;
    Repaint();
}

void TVantVerticalTabBar::SetTabHeight(TRange* AValue)
{
    FTabHeight.CopyFrom(AValue);
    Repaint();
}

void TVantVerticalTabBar::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::VScrollProgress, false);
}

// ---------------------------------------------------------------------------------------
// geometry

QRectF TVantVerticalTabBar::GetContentRect() const
{
    // FTabWidth is the column of the last drawing, so before the first one no room is taken off
    // for the tabs. A component of 200 by 240 with a column of 52 gives 54 to 198 across for tabs
    // on the left and 2 to 146 for tabs on the right.
    const QRectF L = LocalRect();
    return FDirection == HdRight ? Ltrb(2, 2, L.right() - FTabWidth - 2, L.bottom() - 2)
                                 : Ltrb(FTabWidth + 2, 2, L.right() - 2, L.bottom() - 2);
}

QRectF TVantVerticalTabBar::GetSnapAlignInnerRect() const
{
    QRectF r = LessKindSnapAlignMargin(*this, TVantStyleTextComponent::GetSnapAlignInnerRect());
    // GetContentRect allows for the tabs but not for the scroll bar, so a shown bar is taken off
    // here.
    if (ShowVerticalScrollBar())
        r.setRight(r.right() - GetScrollBarWidth());
    return r;
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantVerticalTabBar::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // A line that the model does not supply stays null and is asked for again next time; until
    // both are there, DrawFace stops before the panel and the tabs.
    if (FVLineBmp.isNull()) {
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("VLine_1")))
            FVLineBmp = *line;
    }
    if (FHLineBmp.isNull()) {
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("HLine_1")))
            FHLineBmp = *line;
    }
}

void TVantVerticalTabBar::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    ClearTabAreas(*this);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QRectF L = LocalRect();
    const std::vector<qreal> widths = TabCaptionWidths(FTextItemsList, TextFont());
    const qreal tw = (widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end())) + VerticalTabExtraWidth;
    // Too narrow a component, or a line picture not yet loaded, ends the drawing. The scroll bar
    // is given an empty rectangle so that it does not stay where an earlier drawing put it, and
    // FTabWidth keeps its former value.
    if (L.width() < tw || FVLineBmp.isNull() || FHLineBmp.isNull()) {
        ACanvas.restore();
        if (ShowVerticalScrollBar())
            SetVerticalScrollBarRect(QRectF(0, 0, 0, 0));
        return;
    }

    // The lines keep only their ends when they are stretched.
    const qreal lw = FVLineBmp.width();
    const qreal lh = FHLineBmp.height();
    // As with the tabs, the corners enclose the part that stretches: a line picture 40 high
    // stretches from 2 to 38 and keeps 2 pixels at each end.
    const QRectF vInsets(QPointF(0, 2), QPointF(0, FVLineBmp.height() - 2));
    const QRectF hInsets(QPointF(2, 0), QPointF(FHLineBmp.width() - 2, 0));
    const auto vLine = [&](const QRectF& ADest) { DrawKindScale9(ACanvas, FVLineBmp, vInsets, ADest); };
    const auto hLine = [&](const QRectF& ADest) { DrawKindScale9(ACanvas, FHLineBmp, hInsets, ADest); };
    // The gap lies just inside the selected tab. At a height of 25 and a step of 24, tab 1 covers
    // 44 to 69 and the gap runs from 45 to 68. With no selection these values mean nothing, and
    // the test on open keeps them from being used.
    const qreal step = FTabHeight.FValue - GetOffsetY();
    const qreal gapTop = VerticalTabTop + step * FSelectedIndex + 1;
    const qreal gapBottom = VerticalTabTop + step * (FSelectedIndex + 1);
    // The column edge opens beside the selected tab only when that tab is drawn: with no
    // tab selected, or the selected one below the last that fits, it runs whole.
    const bool open = FSelectedIndex >= 0 && FSelectedIndex < static_cast<int>(widths.size()) &&
        Height() >= VerticalTabTop + step * FSelectedIndex + FTabHeight.FValue;
    const auto columnEdge = [&](qreal ALeft, qreal AGapTop, qreal AGapBottom) {
        if (!open) {
            vLine(Ltrb(ALeft, L.top(), ALeft + lw, L.bottom()));
            return;
        }
        vLine(Ltrb(ALeft, L.top(), ALeft + lw, AGapTop));
        vLine(Ltrb(ALeft, AGapBottom, ALeft + lw, L.bottom()));
    };
    const QColor color = QColor::fromRgba(Color());

    // On this side the edge line is the panel's first column of pixels; on the right side it
    // stands just outside the tab column. The tabs come last in both cases, so that the selected
    // one can cover the line.
    if (FDirection == HdLeft) {
        ACanvas.fillRect(Ltrb(L.left() + tw, L.top(), L.right(), L.bottom()), color);
        columnEdge(L.left() + tw, gapTop, gapBottom);
        if (BorderVisible()) {
            vLine(Ltrb(L.right() - lw, L.top(), L.right(), L.bottom()));
            hLine(Ltrb(L.left() + tw, L.top(), L.right(), L.top() + lh));
            hLine(Ltrb(L.left() + tw, L.bottom() - lh, L.right(), L.bottom()));
        }
        DrawTab(ACanvas, Ltrb(L.left(), L.top(), L.left() + tw, L.bottom()), VerticalTabLeftInsets);
        ACanvas.restore();
        if (ShowVerticalScrollBar())
            SetVerticalScrollBarRect(
                Ltrb(L.right() - GetScrollBarWidth() - 2, L.top() + 2, L.right() - 2, L.bottom() - 2));
    } else {
        ACanvas.fillRect(Ltrb(L.left(), L.top(), L.right() - tw, L.bottom()), color);
        if (BorderVisible()) {
            vLine(Ltrb(L.left(), L.top(), L.left() + lw, L.bottom()));
            hLine(Ltrb(L.left(), L.top(), L.right() - tw, L.top() + lh));
            hLine(Ltrb(L.left(), L.bottom() - lh, L.right() - tw, L.bottom()));
        }
        columnEdge(L.right() - tw - lw, L.top() + gapTop, L.top() + gapBottom);
        DrawTab(ACanvas, Ltrb(L.right() - tw, L.top(), L.right(), L.bottom()), VerticalTabRightInsets);
        ACanvas.restore();
        if (ShowVerticalScrollBar()) {
            QRectF bar =
                Ltrb(L.right() - tw - GetScrollBarWidth() - 2, L.top() + 2, L.right() - tw - 2, L.bottom() - 2);
            // In a narrow component the column may leave no room for the bar. At a width of 60, a
            // column of 52 and a bar of 10, its left side would be -4, so it gets no width.
            if (bar.left() < 0)
                bar.setWidth(0);
            SetVerticalScrollBarRect(bar);
        }
    }
    // Stored for GetContentRect, which therefore follows a change of captions only after the next
    // drawing.
    FTabWidth = static_cast<float>(tw);
}

void TVantVerticalTabBar::DrawTab(QPainter& ACanvas, const QRectF& AColumn, const QRectF& AInsets)
{
    const bool left = FDirection == HdLeft;
    const TKindLookPicture& normal = left ? FLTab : FRTab;
    const TKindLookPicture& selected = left ? FLTabS : FRTabS;
    const qreal th = FTabHeight.FValue;
    const qreal step = th - GetOffsetY();
    qreal y = VerticalTabTop;
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        // Ends at the first tab that does not fit whole. DrawFace makes the same test before it
        // opens the column edge, so the two must change together.
        if (Height() < y + th)
            break;
        const QRectF row = Ltrb(AColumn.left(), y, AColumn.right(), y + th);
        QRectF D = row;
        // The selected tab is filled with the panel's colour and reaches 1 pixel beyond the
        // column, over the edge line, so that it joins the panel.
        if (i == FSelectedIndex) {
            ACanvas.fillRect(row, QColor::fromRgba(Color()));
            if (left)
                D.setRight(D.right() + 1);
            else
                D.setLeft(D.left() - 1);
            DrawKindScale9(ACanvas, selected.Bitmap, AInsets, D);
        } else {
            if (!FFillBmp.IsNull())
                DrawKindPicture(ACanvas, FFillBmp.Bitmap, row);
            // An unselected tab on the right also reaches 1 pixel to the left, while one on the
            // left keeps to its column.
            if (!left)
                D.setLeft(D.left() - 1);
            DrawKindScale9(ACanvas, normal.Bitmap, AInsets, D);
        }
        ACanvas.save();
        PrepareCanvasFont(&ACanvas);
        DrawKindText(ACanvas, row, FTextItemsList[i], false, 1, HaCenter, VaMiddle);
        ACanvas.restore();
        // The area is the rectangle of the drawn picture, including the extra pixel, and not the
        // bare row.
        SetKindItemArea(*this, i, D);
        DrawItemFlags(ACanvas, i);
        y += step;
    }
}

// ---------------------------------------------------------------------------------------
// the element

void TVantVerticalTabBar::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, TabDirectionElement, EnumValueName(FDirection));
    WriteKindFloat(props, VantComXml::TabHeight, FTabHeight.FValue);
}

void TVantVerticalTabBar::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    SetDirection(ReadKindEnum(props, TabDirectionElement, FDirection));
    // As in the horizontal bar, a copy keeps the limits and the step while the value alone is
    // read.
    TRange range = FTabHeight;
    range.FValue = ReadKindKeptFloat(props, VantComXml::TabHeight, VerticalTabBarDefaultTabHeight);
    SetTabHeight(&range);
}
