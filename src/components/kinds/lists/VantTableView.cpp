/*
 * Draws a list of rows with optional accessory pictures and a strip of equally wide tabs, and
 * saves and loads the list's row settings. Both cut their text into items when it changes, and a
 * drawing then places the items in turn and records an area for each one shown. The list splits
 * every line once more into caption and accessory when it is drawn, and stops at the first row
 * that does not fit. The tab strip instead divides its width by the number of items, and its
 * measuring never goes below the default size it has recorded.
 */
#include "components/kinds/lists/VantTableView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// Opaque dark grey, alpha first; the accessory pictures are recoloured with it, whatever the
// component's own colour.
constexpr TAlphaColor TableAccessoryColor = 0xFF444444;
// A page saved without a row height reads this one.
constexpr float TableStoredItemHeight = 48;
// The accessory column is at most this wide; captions start this far in.
constexpr qreal TableAccessoryMax = 200;
// The accessory column is as wide as a row is high, up to the maximum.
constexpr qreal TableCaptionLeft = 10;
// The row separator keeps this far from the sides; its ends are kept up to these cuts.
constexpr qreal TableSeparatorInset = 6;
constexpr int TableSeparatorFirstCut = 5;
constexpr int TableSeparatorSecondCut = 55;

// The tabs' bottom line and indicator bar are this high; their rules keep this far from
// the top and bottom; the bar ends this far before the next tab.
constexpr qreal TabsBottomHeight = 6;
constexpr qreal TabsRuleInset = 10;
constexpr qreal TabsBarGap = 3;
// Automatic sizing adds the first of these once per item to the text's width, and the second once
// to its height.
constexpr qreal TabsItemExtra = 12;
constexpr qreal TabsHeightExtra = 6;

// The catalogue's picture index of each accessory.
int TableAccessoryPictureIndex(TTableAccessory AAccessory)
{
    // The enumerators and the pictures are ordered differently: the loops run from TaGt to
    // TaCheckMark, which are pictures 6 and 0. TaNone has no picture and gives -1.
    switch (AAccessory) {
    case TaCheckMark:
        return 0;
    case TaDocEmpty:
        return 1;
    case TaFolder:
        return 2;
    case TaPencil:
        return 3;
    case TaPlus:
        return 4;
    case TaRightTriangle:
        return 5;
    case TaGt:
        return 6;
    case TaNone:
        break;
    }
    return -1;
}

} // namespace

// =======================================================================================
// TVantTableView

void TVantTableView::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    // The picture arrays are indexed by the enumerator itself, so the accessories must stay
    // consecutive from TaGt to TaCheckMark.
    for (int a = TaGt; a <= TaCheckMark; ++a)
        FPictures[a] = GetKindLookPicture(FModel, TableAccessoryPictureIndex(static_cast<TTableAccessory>(a)));
    SetWidth(340);
}

void TVantTableView::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    // The row height and the text must be set before the height below is worked out from them. The
    // text is cut into a local list because SetDefaultText fills FText without parsing it.
    FItemHeight = TRange(static_cast<float>(GetDefaultItemHeight()), 16, 180, 1);
    SetDefaultText();
    QStringList lines;
    DelimiteText(lines, 0, FText);
    // Half a pixel is allowed per row: nine rows of 48 give 436.5, cut to 436, which holds the 432
    // pixels of the rows.
    SetHeight(std::trunc(static_cast<float>(lines.size()) * (FItemHeight.FValue + 0.5f)));
}

void TVantTableView::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // The mark at the end of a line chooses its accessory; the fourth and seventh lines show rows
    // without one.
    FText = QStringLiteral("文件夹一 ->\r\n文件夹二 -p\r\n文件夹三 -n\r\n文件夹四\r\n文件夹五 -+\r\n文件夹六 -f\r\n"
                           "文件夹七\r\n文件夹八 -r\r\n文件夹九 -v");
}

QString TVantTableView::InteractiveEntryCaption(int AIndex)
{
    // The base caption is still the whole line, so the accessory mark is split off and the spaces
    // around the rest are trimmed.
    return SplitTableViewLine(TVantStyleTextComponent::InteractiveEntryCaption(AIndex)).Caption.trimmed();
}

void TVantTableView::SetItemHeight(TRange* AValue)
{
    FItemHeight.CopyFrom(AValue);
    Repaint();
}

const QImage& TVantTableView::AccessoryPicture(TTableAccessory AAccessory) const
{
    return FDrawing[AAccessory];
}

void TVantTableView::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // Mode 0 cuts at line ends, where the tabs below use 1 for commas.
    ParseTextItems(0, true);
    Repaint();
}

void TVantTableView::DoBorderVisibleChanged(bool AValue)
{
    TVantStyleTextComponent::DoBorderVisibleChanged(AValue);
    // The flag follows the border because it is what PropertyToXML saves as the border style.
    FIsAutoDrawlSkin = AValue;
    Repaint();
}

void TVantTableView::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // The colour is fixed, so a picture once built is never dropped, and later calls just find it
    // there.
    for (int a = TaGt; a <= TaCheckMark; ++a)
        if (FDrawing[a].isNull() && !FPictures[a].IsNull())
            FDrawing[a] = ChangeBitmapColor(FPictures[a].Bitmap, TableAccessoryColor);
}

void TVantTableView::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    PrepareCache();
    // Rows stay inside the frame when there is a border and use the whole component otherwise.
    const QRectF R = BorderVisible() ? GetContentRect() : LocalRect();
    ACanvas.fillRect(R, QColor::fromRgba(Color()));
    // A drawing places the areas of the rows it shows; the others keep none.
    for (int i = 0; i < FTextItemsList.size(); ++i)
        SetKindItemArea(*this, i, QRectF());
    // A row height of no number or below a pixel would give rows without end.
    const qreal ih = std::isfinite(FItemHeight.FValue) && FItemHeight.FValue >= 1 ? FItemHeight.FValue : 1;
    const qreal W = Width();
    // With rows of 48 and a width of 340 without a border, the caption runs from 10 to 302 and the
    // accessory square from 304 to 328, a quarter of the row height from the right side.
    const qreal a = std::min(ih, TableAccessoryMax);
    const QImage* line = GetModelCommonAsset(QStringLiteral("HLine_1"));
    qreal y = R.top();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        const TTableViewLine item = SplitTableViewLine(FTextItemsList[i]);
        const QRectF row = Ltrb(R.left(), y, R.right(), y + ih);
        // Rows are shown whole or not at all, and the ones after this keep the empty areas set
        // above.
        if (row.bottom() > R.bottom())
            break;
        const QRectF caption =
            Ltrb(R.left() + TableCaptionLeft, y, R.left() + TableCaptionLeft + R.width() - a, y + ih);
        const QRectF square = Ltrb(RoundHalfEven<qreal>(W - 0.75 * ih), RoundHalfEven<qreal>(y + ih / 4),
                                   RoundHalfEven<qreal>(W - 0.25 * ih), RoundHalfEven<qreal>(y + ih - ih / 4));
        // The highlight has to come before the caption and the picture, or it would cover them.
        if (i == FSelectedIndex)
            ACanvas.fillRect(row, QColor::fromRgba(FSelectedColor));
        DrawKindText(ACanvas, caption, item.Caption, false, 1, FTextHAlign, VaMiddle);
        // TaNone is tested before the array is indexed. The square is measured from the
        // component's width but must end inside R, so a frame or a very narrow list can leave it
        // out.
        if (item.Accessory != TaNone && square.right() < R.right() && square.left() >= 0 &&
            !FDrawing[item.Accessory].isNull())
            DrawKindPicture(ACanvas, FDrawing[item.Accessory], square);
        SetKindItemArea(*this, i, row);
        DrawItemFlags(ACanvas, i);
        // The last item gets no separator, since there is no row beneath it to part it from.
        if (i == FTextItemsList.size() - 1)
            break;
        // The line lies on the last pixels of the row, its bottom cut to a whole pixel so that
        // fractional row heights do not blur it.
        if (line && !line->isNull())
            DrawLineWithBitmap(&ACanvas, *line,
                               Ltrb(R.left() + TableSeparatorInset, std::trunc(y + ih) - line->height(),
                                    R.right() - TableSeparatorInset, std::trunc(y + ih)),
                               TableSeparatorFirstCut, TableSeparatorSecondCut, false, 1, false);
        y += ih;
    }
    ACanvas.restore();
}

void TVantTableView::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, VantComXml::BorderStyle, XmlBoolText(FIsAutoDrawlSkin));
    WriteKindFloat(props, VantComXml::ItemHeight, FItemHeight.FValue);
}

void TVantTableView::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // Without a stored border style the frame counts as drawn.
    FIsAutoDrawlSkin = ReadKindBool(props, VantComXml::BorderStyle, true);
    TRange range = FItemHeight;
    // Rows taller than the range's maximum would be placed past any page.
    range.FValue = std::min(ReadKindFloat(props, VantComXml::ItemHeight, TableStoredItemHeight), range.FMax);
    SetItemHeight(&range);
}

// =======================================================================================
// TVantAndroidTabs

void TVantAndroidTabs::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetIsAutoSize(false);
    FBottomBmp = GetKindLookPicture(FModel, 0);
    FSeparatorBmp = GetKindLookPicture(FModel, 1);
    FLook = ComModelManager()->ComponentSkinType();
    // The separator is as thick as the lines of the look: 2 pixels in the sketch look and 1
    // otherwise.
    FSeparateWidth = FLook == McSketch ? 2 : 1;
    float width = 340;
    // On a mobile platform the strip spans the root group; elsewhere, or without a parent group,
    // it is 340 wide.
    if (IsMobilePlatform() && ParentGroup())
        width = ParentGroup()->RootGroup()->Width();
    SetSize(QSizeF(width, GetDefaultBarHeight()));
    // Read back after SetSize, so the defaults hold the size the component really took.
    // DoMeasureSize uses them as its minimum.
    FDefaultWidth = Width();
    FDefaultHeight = Height();
}

void TVantAndroidTabs::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
    FDefaultWidth = Width();
    FDefaultHeight = Height();
}

void TVantAndroidTabs::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("选项一,选项二,选项三");
}

void TVantAndroidTabs::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(1, true);
    Repaint();
}

void TVantAndroidTabs::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    // Measuring needs a canvas for the font, and the size changes only when automatic sizing is
    // on.
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    if (!IsAutoSize())
        return;
    const QFont font = TextFont();
    // The whole text is measured as one line, commas included, with 12 pixels added per item. A
    // text 120.4 wide with three items gives 121 + 36 = 157, so a default width of 340 wins.
    const qreal width =
        std::ceil(CalSingleLineTextWidth(FText, font)) + TabsItemExtra * static_cast<qreal>(FTextItemsList.size());
    const qreal height = std::ceil(KindTextSize(FText, font).height()) + TabsHeightExtra;
    SetSize(QSizeF(std::max<qreal>(width, FDefaultWidth), std::max<qreal>(height, FDefaultHeight)));
}

void TVantAndroidTabs::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (FBottomBmp.IsNull() || FSeparatorBmp.IsNull())
        return;
    const QRectF R = GetContentRect();
    ACanvas.fillRect(R, QColor::fromRgba(Color()));
    if (FLook == McSketch) {
        DrawKindScale9(ACanvas, FBottomBmp.Bitmap, FBottomBmp.Scale9,
                       Ltrb(R.left(), R.bottom() - TabsBottomHeight, R.right(), R.bottom()), true);
    } else {
        ACanvas.save();
        ACanvas.setPen(QPen(QColor::fromRgba(0xFF000000), 1));
        // A pen 1 pixel wide is sharp when its centre is on half a pixel: for a bottom of 48 the
        // line lies at 47.5.
        const qreal y = std::trunc(R.bottom() - 1) + 0.5;
        ACanvas.drawLine(QPointF(std::trunc(R.left()) + 0.5, y), QPointF(std::trunc(R.right()) - 0.5, y));
        ACanvas.restore();
    }
    for (int i = 0; i < FTextItemsList.size(); ++i)
        SetKindItemArea(*this, i, QRectF());
    const int n = static_cast<int>(FTextItemsList.size());
    // Leaves before the division by the number of items.
    if (n == 0)
        return;
    const qreal s = R.width() / n;
    qreal x = R.left();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    for (int i = 0; i < n; ++i) {
        // For items 100 wide and a separator of 1, the first caption runs from 0 to 99, its
        // indicator bar from 0 to 97 and the rule from 99 to 100.
        const QRectF caption = Ltrb(x, R.top(), x + s - FSeparateWidth, R.bottom() - TabsBottomHeight);
        DrawKindText(ACanvas, caption, FTextItemsList[i], false, 1, HaCenter, VaMiddle);
        if (i == FSelectedIndex)
            ACanvas.fillRect(Ltrb(x, R.bottom() - TabsBottomHeight, x + s - TabsBarGap, R.bottom()),
                             QColor::fromRgba(FSelectedColor));
        // x moves on before the rule is drawn, so the rule ends exactly where the next item
        // starts. The last item has none.
        x += s;
        if (i < n - 1)
            DrawKindPicture(ACanvas, FSeparatorBmp.Bitmap,
                            Ltrb(x - FSeparateWidth, R.top() + TabsRuleInset, x, R.bottom() - TabsRuleInset));
        // The area is the caption's rectangle, computed before x moved; it leaves out the rule and
        // the indicator's 6 pixels.
        SetKindItemArea(*this, i, caption);
        DrawItemFlags(ACanvas, i);
    }
    ACanvas.restore();
}
