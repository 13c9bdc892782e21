/*
 * Draws two controls whose items are cut from their text: a drop-down menu with one row per line,
 * and a bar of equally wide segments. A text change cuts FTextItemsList anew; drawing walks that
 * list, clears the item areas first and places them again as the items are drawn. The menu also
 * derives its height from the list, so measuring and drawing must agree on the height of a line.
 * The bar keeps its size whatever its items are, and it needs PrepareCache to have made FSkin,
 * since without that picture DrawFace adds nothing to the base drawing.
 */
#include "components/kinds/lists/VantMenus.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/lists/ListMarkup.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

constexpr TAlphaColor MenuDisabledColor = 0xFFCCCCCC;
// Captions start here; marks sit left of them, arrows and shortcuts end this far from the
// right edge.
constexpr qreal MenuCaptionLeft = 26;
constexpr qreal MenuRightInset = 6;
constexpr qreal MenuMarkLeft = 5;
constexpr qreal MenuSeparatorInset = 3;
// The unscaled ends of the separator line picture.
constexpr int MenuSeparatorFirstCut = 8;
constexpr int MenuSeparatorSecondCut = 50;

// An empty picture is reported as null too, so callers test the pointer alone before they use its
// size.
const QImage* MenuCommonPicture(const char* AName)
{
    const QImage* picture = GetModelCommonAsset(QString::fromLatin1(AName));
    return picture && !picture->isNull() ? picture : nullptr;
}

// Has to match the line height DrawFace advances by; otherwise the rows would not end at the
// measured height. Without the picture a separator takes no room.
qreal MenuSeparatorHeight()
{
    const QImage* line = MenuCommonPicture("HLine_1");
    return line ? line->height() : 0;
}

// The scope bar's frame keeps this much of its picture unscaled at each side.
constexpr qreal ScopeBarSliceX = 30;
constexpr qreal ScopeBarSliceY = 15;
// The middle of the frame picture's stroke in each look: this far in from the edges,
// corners rounded by this radius.
constexpr qreal ScopeBarSketchFrameInset = 2.5;
constexpr qreal ScopeBarSketchFrameRadius = 14;
constexpr qreal ScopeBarWireframeFrameInset = 1;
constexpr qreal ScopeBarWireframeFrameRadius = 5;
// The segments' captions keep this much of the segment free.
constexpr qreal ScopeBarTextGap = 20;
constexpr qreal ScopeBarMinTextTop = 6;

// A point text (",x,y") of the scope bar's look data; (0, 0) when the look has none.
QPointF ScopeBarLookPoint(const TVantComModel* AModel, TVantComponentSkinType ALook, std::string_view AKey)
{
    // Any look other than McSketch reads the "wireframe" entry.
    const TJson* look = AModel ? JsonFind(AModel->Data, ALook == McSketch ? "sketch" : "wireframe") : nullptr;
    if (!look || !look->is_array())
        return {};
    // The look is an array of objects; the first one that has the key decides.
    for (const TJson& element : *look)
        if (element.is_object() && JsonFind(element, AKey))
            return CoordsTextToPoint(JsonReadText(element, AKey));
    return {};
}

// A rectangle whose corners are rounded each by its own x and y radius (none rounds a
// corner square); the radii are kept within half the rectangle.
QPainterPath ScopeBarShape(const QRectF& ARect, QPointF ATopLeft, QPointF ATopRight, QPointF ABottomRight,
                           QPointF ABottomLeft)
{
    // Radii over half a side would make neighbouring corners overlap, and negative ones count as
    // 0. In a segment 100 wide and 24 high, a radius of (30, 20) becomes (30, 12).
    const auto fit = [&ARect](QPointF ARadius) {
        return QPointF(std::clamp<qreal>(ARadius.x(), 0, ARect.width() / 2),
                       std::clamp<qreal>(ARadius.y(), 0, ARect.height() / 2));
    };
    const QPointF tl = fit(ATopLeft), tr = fit(ATopRight), br = fit(ABottomRight), bl = fit(ABottomLeft);
    const qreal l = ARect.left(), t = ARect.top(), r = ARect.right(), b = ARect.bottom();
    QPainterPath path;
    // The outline runs clockwise from the end of the top left corner. Qt counts arc angles
    // counterclockwise, hence the sweeps of -90. With radius 0 the two straight lines meet in the
    // corner point itself.
    path.moveTo(l + tl.x(), t);
    path.lineTo(r - tr.x(), t);
    path.arcTo(QRectF(r - 2 * tr.x(), t, 2 * tr.x(), 2 * tr.y()), 90, -90);
    path.lineTo(r, b - br.y());
    path.arcTo(QRectF(r - 2 * br.x(), b - 2 * br.y(), 2 * br.x(), 2 * br.y()), 0, -90);
    path.lineTo(l + bl.x(), b);
    path.arcTo(QRectF(l, b - 2 * bl.y(), 2 * bl.x(), 2 * bl.y()), 270, -90);
    path.lineTo(l, t + tl.y());
    path.arcTo(QRectF(l, t, 2 * tl.x(), 2 * tl.y()), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

void TVantMenu::DoInitialize()
{
    FBorderWeigh = ComModelManager()->ComponentSkinType() == McSketch ? 2 : 1;
    TVantTextComponent::DoInitialize();
    SetWidth(150);
    SetSizeModes(TComSizeModes{SmHori});
    SetMinSize(QSizeF(10, 10));
}

void TVantMenu::LoadLookFromModel()
{
    TVantTextComponent::LoadLookFromModel();
    // The default row height comes from the model, while the limits 16 and 100 stay those of the
    // member's initial value.
    FItemHeight = TRange(static_cast<float>(GetDefaultItemHeight()), 16, 100, 1);
    SetDefaultText();
}

void TVantMenu::SetDefaultText()
{
    // The sample has a line for each form of the markup: shortcuts after a comma, a submenu, a
    // separator, a radio item, a check item, a disabled item and a plain caption.
    TVantTextComponent::SetDefaultText();
    FText = QStringLiteral(
        "新建,Ctrl+N\r\n打开,Ctrl+O\r\n保存为 >\r\n---\r\no 单选菜单项\r\nx 勾选菜单项\r\n-禁用菜单项-\r\n关闭");
}

QString TVantMenu::InteractiveEntryCaption(int AIndex)
{
    const QString title = TVantTextComponent::InteractiveEntryCaption(AIndex);
    const TMenuLine line = ParseMenuLine(title);
    // A separator keeps its line: it is an item of the list all the same.
    return line.Kind == MlSeparator ? title.trimmed() : line.Caption.trimmed();
}

void TVantMenu::SetItemHeight(TRange* AValue)
{
    // The limits in AValue are ignored. Null leaves the height as it is, but the menu is still
    // measured.
    if (AValue)
        FItemHeight.FValue = AValue->FValue;
    MeasureSize();
}

void TVantMenu::DoTextChanged(const QString& AText)
{
    TVantTextComponent::DoTextChanged(AText);
    ParseTextItems(0, true);
    // The height depends on the number and kind of the lines, so a new text needs measuring before
    // it is drawn.
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantMenu::DoMeasureSize()
{
    TVantTextComponent::DoMeasureSize();
    // Texts can't be measured without a canvas; the old height then stays.
    if (!HasCanvas())
        return;
    // When the row height is replaced by one taken from the font, the result is stored in
    // FItemHeight. It is then the height drawing uses and PropertyToXML writes.
    PrepareCanvasFont();
    // A value of no number counts as none.
    if (!(FItemHeight.FValue > 0))
        FItemHeight.FValue = RoundHalfEven<float>(KindTextSize(QStringLiteral("^p"), TextFont()).height()) + 6;
    const qreal separator = MenuSeparatorHeight();
    // Eight lines with one separator, rows of 25 and a line picture 3 high give 7 * 25 + 3 = 178.
    qreal height = 0;
    for (const QString& line : FTextItemsList)
        height += IsMenuSeparator(line) ? separator : FItemHeight.FValue;
    SetHeight(static_cast<float>(height));
}

// The first row's highlight starts below the frame, and the last of several rows ends above it;
// rows between fill their whole height. With a frame of 2 and rows of 25, the first highlight
// covers 2 to 25, and a last row at 153 covers 153 to 176.
void TVantMenu::DrawSelectedBg(QPainter& ACanvas, int AIndex, qreal AY, qreal AItemHeight)
{
    const qreal top = AIndex == 0 ? AY + FBorderWeigh : AY;
    const bool last = AIndex == FTextItemsList.size() - 1 && AIndex != 0;
    const qreal bottom = last ? AY + AItemHeight - FBorderWeigh : AY + AItemHeight;
    ACanvas.fillRect(Ltrb(FBorderWeigh, top, Width() - FBorderWeigh, bottom), QColor::fromRgba(FSelectedColor));
}

void TVantMenu::DrawFace(QPainter& ACanvas)
{
    TVantTextComponent::DrawFace(ACanvas);
    const qreal W = Width();
    const qreal B = Height();
    // At least 1, and 1 for infinity or NaN, so that y grows with each row and the test against
    // the bottom can end the loop.
    const qreal ih = std::isfinite(FItemHeight.FValue) ? std::max<qreal>(FItemHeight.FValue, 1) : 1;
    ACanvas.fillRect(Ltrb(FBorderWeigh, FBorderWeigh, W - FBorderWeigh, B - FBorderWeigh), QColor::fromRgba(Color()));
    // A drawing places the areas of the items it shows; the others keep none.
    for (int i = 0; i < FTextItemsList.size(); ++i)
        SetKindItemArea(*this, i, QRectF());

    const QImage* line = MenuCommonPicture("HLine_1");
    const QImage* arrow = MenuCommonPicture("separator");
    const QImage* check = MenuCommonPicture("CheckMark");
    const QImage* dot = MenuCommonPicture("Dot");
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // Taken after PrepareCanvasFont: the pen is put back after each disabled row, and the font
    // measures the shortcuts as they are drawn.
    const QPen textPen = ACanvas.pen();
    const QFont font = ACanvas.font();
    qreal y = 0;
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        const TMenuLine item = ParseMenuLine(FTextItemsList[i]);
        // A separator gets no area and no flags, so its place in the menu does not react as an
        // item. It still counts as an index in the list.
        if (item.Kind == MlSeparator) {
            const qreal lineH = line ? line->height() : 0;
            if (line)
                DrawLineWithBitmap(&ACanvas, *line, QRectF(MenuSeparatorInset, y, W - 2 * MenuSeparatorInset, lineH),
                                   MenuSeparatorFirstCut, MenuSeparatorSecondCut, false, 1, false);
            y += lineH;
            // A row that ends exactly at the bottom does not stop the loop; only passing the
            // bottom does.
            if (B < y)
                break;
            continue;
        }
        // Handled before the selection test, so a disabled row shows no highlight even when
        // FSelectedIndex points at it.
        if (item.Kind == MlDisabled) {
            ACanvas.setPen(QColor::fromRgba(MenuDisabledColor));
            DrawKindText(ACanvas, Ltrb(MenuCaptionLeft, y, W, y + ih), item.Caption, false, 1, HaLeft, VaMiddle);
            ACanvas.setPen(textPen);
            y += ih;
            if (B < y)
                break;
            SetKindItemArea(*this, i, Ltrb(0, y - ih, W, y));
            DrawItemFlags(ACanvas, i);
            continue;
        }
        if (i == FSelectedIndex)
            DrawSelectedBg(ACanvas, i, y, ih);
        const qreal right = W - MenuRightInset;
        const qreal centre = y + ih / 2;
        ACanvas.save();
        // Keeps a mark inside its own row when the row is lower than the mark. In a row of 10 at y
        // 0 the check mark would span -3 to 13 and is cut to 0 to 10.
        ACanvas.setClipRect(QRectF(0, y, W, ih));
        if (item.IsRadio && dot)
            DrawKindPicture(ACanvas, *dot, QRectF(MenuMarkLeft, centre - 4, 8, 8));
        else if (item.IsCheck && check)
            DrawKindPicture(ACanvas, *check, QRectF(MenuMarkLeft, centre - 8, 16, 16));
        ACanvas.restore();
        DrawKindText(ACanvas, Ltrb(MenuCaptionLeft, y, right, y + ih), item.Caption, false, 1, HaLeft, VaMiddle);
        // The arrow's right edge lies on the inset: in a menu 150 wide that is 144, so an arrow 8
        // wide starts at 136. Its top is rounded to a whole pixel.
        if (item.HasSubmenu && arrow)
            ACanvas.drawImage(QPointF(right - arrow->width(), RoundHalfEven<qreal>(centre - arrow->height() / 2.0)),
                              *arrow);
        if (!item.Shortcut.isEmpty()) {
            // Rounded up so that the rectangle is not narrower than the text: a width of 40.3
            // gives 41, and the rectangle runs from 103 to 144 in a menu 150 wide.
            const qreal w = std::ceil(CalSingleLineTextWidth(item.Shortcut, font));
            DrawKindText(ACanvas, Ltrb(right - w, y, right, y + ih), item.Shortcut, false, 1, HaRight, VaMiddle);
        }
        // The area spans the full width, including the mark column and the right inset, not just
        // the caption.
        SetKindItemArea(*this, i, Ltrb(0, y, W, y + ih));
        DrawItemFlags(ACanvas, i);
        y += ih;
        if (B < y)
            break;
    }
    ACanvas.restore();
}

void TVantMenu::PropertyToXML(pugi::xml_node ANode)
{
    TVantTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFloat(props, VantComXml::ItemHeight, FItemHeight.FValue);
}

void TVantMenu::XMLToProperty(pugi::xml_node ANode)
{
    TVantTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // A copy of the current range keeps its limits. A missing value reads as 0 and so leads to the
    // height from the font; 500 is cut to 100.
    TRange range = FItemHeight;
    // Rows taller than the range's maximum would be placed past any page; 0 or less is
    // replaced at measuring.
    range.FValue = std::min(ReadKindFloat(props, VantComXml::ItemHeight, 0), range.FMax);
    SetItemHeight(&range);
}

// =======================================================================================
// TVantScopeBar

void TVantScopeBar::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    // The look has to be known before the two radii are read, because it picks the entry they come
    // from.
    FLook = ComModelManager()->ComponentSkinType();
    FFrame = GetKindLookPicture(FModel, 0);
    FLeftRadius = ScopeBarLookPoint(FModel, FLook, "leftRadius");
    FRightRadius = ScopeBarLookPoint(FModel, FLook, "rightRadius");
    FIsAutoDrawlSkin = false;
    SetMinSize(QSizeF(50, 24));
    SetBorderColor(0xFF444444);
    // On a mobile platform a bar inside a group starts as wide as the root group; elsewhere it
    // starts at 340.
    float width = 340;
    if (IsMobilePlatform() && ParentGroup())
        width = ParentGroup()->RootGroup()->Width();
    SetSize(QSizeF(width, GetDefaultBarHeight()));
}

void TVantScopeBar::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantScopeBar::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("标签一,标签二,标签三");
}

void TVantScopeBar::SetBorderColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetBorderColor(AValue);
    FSkin = QImage();
    Repaint();
}

// Recolours the frame just when FSkin is null, that is, the first time and after SetBorderColor
// dropped it. If the look has no frame picture, FSkin stays null.
void TVantScopeBar::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    if (FSkin.isNull() && !FFrame.IsNull())
        FSkin = ChangeBitmapColor(FFrame.Bitmap, BorderColor());
}

void TVantScopeBar::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // Cuts at commas, where the menu passes 0 to cut at line ends. The items don't affect the
    // bar's size, so a repaint is enough.
    ParseTextItems(1, true);
    Repaint();
}

void TVantScopeBar::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Done before the early return, so a bar that can't be drawn leaves no old areas behind.
    for (int i = 0; i < FTextItemsList.size(); ++i)
        SetKindItemArea(*this, i, QRectF());
    const int n = static_cast<int>(FTextItemsList.size());
    if (FSkin.isNull() || n == 0)
        return;
    const QRectF R = LocalRect();
    const qreal W = R.width();
    const qreal H = R.height();
    // Not rounded, so that neighbouring segments share an edge and the last one ends at the right
    // side: 340 over three items is about 113.33 each.
    const qreal s = W / n;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing);
    ACanvas.setPen(Qt::NoPen);
    // The fills end under the frame picture's stroke: its corners round more than the
    // fills' own radii in places.
    const bool sketch = FLook == McSketch;
    const qreal inset = sketch ? ScopeBarSketchFrameInset : ScopeBarWireframeFrameInset;
    const qreal radius = sketch ? ScopeBarSketchFrameRadius : ScopeBarWireframeFrameRadius;
    const QPointF frame(radius, radius);
    ACanvas.setClipPath(ScopeBarShape(R.adjusted(inset, inset, -inset, -inset), frame, frame, frame, frame),
                        Qt::IntersectClip);
    const QPointF round = sketch ? QPointF(30, 10) : QPointF(5, 5);
    ACanvas.setBrush(QColor::fromRgba(Color()));
    ACanvas.drawPath(ScopeBarShape(R, round, round, round, round));
    // An index outside the items, such as -1, leaves the bar without a filled segment.
    if (FSelectedIndex >= 0 && FSelectedIndex < n) {
        const QRectF segment = Ltrb(FSelectedIndex * s, 0, (FSelectedIndex + 1) * s, H);
        // Only the outer sides of the bar are rounded; inner edges stay square. A single segment
        // is both first and last and gets both radii.
        const QPointF left = FSelectedIndex == 0 ? FLeftRadius : QPointF();
        const QPointF right = FSelectedIndex == n - 1 ? FRightRadius : QPointF();
        ACanvas.setBrush(QColor::fromRgba(FSelectedColor));
        ACanvas.drawPath(ScopeBarShape(segment, left, right, right, left));
    }
    // Ends the clipping before the frame is drawn, so the picture appears whole and its stroke
    // covers the cut edges of the fills.
    ACanvas.restore();
    DrawKindScale9(
        ACanvas, FSkin,
        Ltrb(ScopeBarSliceX, ScopeBarSliceY, FSkin.width() - ScopeBarSliceX, FSkin.height() - ScopeBarSliceY), R);

    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QFont font = TextFont();
    for (int i = 0; i < n; ++i) {
        const QString& item = FTextItemsList[i];
        // A caption wider than the segment less 20 is held to that width. In a segment of 113.33 a
        // caption of 48 starts at 33, and the second segment's at 146.33.
        const qreal w = std::min<qreal>(std::ceil(CalSingleLineTextWidth(item, font)), s - ScopeBarTextGap);
        const qreal left = RoundHalfEven<qreal>((s - w) / 2) + i * s;
        // The same distance is kept at top and bottom, which centres the text. A text 16 high in a
        // bar of 24 would get 4 and is raised to 6, leaving 6 to 18.
        const qreal top = std::max<qreal>(RoundHalfEven<qreal>((H - std::ceil(KindTextSize(item, font).height())) / 2),
                                          ScopeBarMinTextTop);
        DrawKindText(ACanvas, Ltrb(left, top, left + w, H - top), item, false, 1, FTextHAlign, VaMiddle);
        // The whole segment belongs to the item, not just its caption.
        SetKindItemArea(*this, i, Ltrb(i * s, 0, (i + 1) * s, H));
        DrawItemFlags(ACanvas, i);
    }
    ACanvas.restore();
}
