/*
 * Lays comma-separated captions out in one row in three styles: cells as wide as their captions,
 * equal segments, and links spaced by a gap. A new text goes through DoTextChanged, which cuts it
 * into FTextItemsList; measuring and drawing then walk that list. The menu and link bars can take
 * their size from the caption widths, while the button bar divides the width it has. Painting also
 * records where the captions were placed, so the item areas follow the last painting.
 */
#include "components/kinds/lists/VantItemBars.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// The room a menu cell gives its caption, and the room a line of text gets in an
// auto-sized menu bar.
constexpr qreal MenuCellExtraWidth = 30;
constexpr qreal MenuBarExtraHeight = 15;
constexpr TAlphaColor ButtonBarBorderColor = 0xFF444444;
// The first sketch segment's caption and area end this much higher.
constexpr qreal ButtonBarSketchLift = 4;
// The rule between two links keeps this far from the top and bottom edges.
constexpr qreal LinkBarRuleInset = 2;

} // namespace

// =======================================================================================
// TVantMenuBar

void TVantMenuBar::DoInitialize()
{
    TVantTextComponent::DoInitialize();
    FRectBmp = GetKindLookPicture(FModel, 0);
    SetHeight(static_cast<float>(GetDefaultBarHeight()));
    SetWidth(255);
}

void TVantMenuBar::LoadLookFromModel()
{
    TVantTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantMenuBar::SetDefaultText()
{
    TVantTextComponent::SetDefaultText();
    FText = QStringLiteral("文件,编辑,视图,帮助");
}

void TVantMenuBar::DoTextChanged(const QString& AText)
{
    TVantTextComponent::DoTextChanged(AText);
    // The list must be cut before the measuring is requested, since DoMeasureSize adds up the
    // widths of FTextItemsList.
    ParseTextItems(1, true);
    SetNeedMeasureSize(true);
}

void TVantMenuBar::DoIsAutoSizeChanged(bool AValue)
{
    TVantTextComponent::DoIsAutoSizeChanged(AValue);
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori, SmVert});
}

// Fits the bar to its captions when auto size is on; otherwise it just repaints. Captions 28.3 and
// 40 pixels wide give (29 + 30) + (40 + 30) = 129, an empty list gives width 0. Without a canvas
// nothing is measured.
void TVantMenuBar::DoMeasureSize()
{
    TVantTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    if (IsAutoSize()) {
        PrepareCanvasFont();
        const QFont font = TextFont();
        qreal width = 0;
        for (const QString& item : FTextItemsList)
            width += std::ceil(CalSingleLineTextWidth(item, font)) + MenuCellExtraWidth;
        SetSize(QSizeF(width,
                       RoundHalfEven<qreal>(KindTextSize(QStringLiteral("^p"), font).height()) + MenuBarExtraHeight));
    }
    Repaint();
}

void TVantMenuBar::DrawFace(QPainter& ACanvas)
{
    TVantTextComponent::DrawFace(ACanvas);
    const QRectF A = GetContentRect();
    ACanvas.fillRect(A, QColor::fromRgba(Color()));
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QFont font = TextFont();
    qreal x = A.left();
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        // The same rounded-up width plus 30 as in DoMeasureSize, so cells and measured size agree.
        // With the content ending at 200, a 40 pixel caption starting at 180 gets a cell from 180
        // to 200, not to 250; x then stands at 200 and later cells have no width.
        const qreal w = std::ceil(CalSingleLineTextWidth(FTextItemsList[i], font));
        // A cell never reaches past the content; the ones after the last that fits are
        // empty at its right edge.
        const QRectF C = Ltrb(x, A.top(), std::min(x + w + MenuCellExtraWidth, A.right()), A.bottom());
        if (i == FSelectedIndex)
            ACanvas.fillRect(C, QColor::fromRgba(FSelectedColor));
        DrawKindText(ACanvas, C, FTextItemsList[i], false, 1, HaCenter, VaMiddle);
        SetKindItemArea(*this, i, C);
        DrawItemFlags(ACanvas, i);
        x += C.width();
    }
    ACanvas.restore();
    // Drawn last, so that the cell fills do not cover the border.
    if (BorderVisible() && !FRectBmp.IsNull())
        DrawKindScale9(ACanvas, FRectBmp.Bitmap, FRectBmp.Scale9, A);
}

// =======================================================================================
// TVantButtonBar

void TVantButtonBar::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FLook = ComModelManager()->ComponentSkinType();
    FLeftBtn = GetKindLookPicture(FModel, 0);
    FCenterBtn = GetKindLookPicture(FModel, 1);
    FRightBtn = GetKindLookPicture(FModel, 2);
    FSeparator = GetKindLookPicture(FModel, 3);
    SetBorderColor(ButtonBarBorderColor);
    const int height = GetDefaultButtonHeight();
    SetSize(QSizeF(8 * height, height));
}

void TVantButtonBar::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantButtonBar::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("按钮一,按钮二,按钮三");
}

void TVantButtonBar::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(1, true);
    // No measuring is requested: the segments share out the present width, so new captions change
    // the segments' widths and not the bar's.
    Repaint();
}

void TVantButtonBar::SetBorderColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetBorderColor(AValue);
    // PrepareCache fills only null copies, so a copy left here would keep the old colour.
    FLeftBtnBmp = QImage();
    FCenterBtnBmp = QImage();
    FRightBtnBmp = QImage();
    FSeparatorBmp = QImage();
    Repaint();
}

void TVantButtonBar::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    const std::pair<const TKindLookPicture*, QImage*> pictures[] = {{&FLeftBtn, &FLeftBtnBmp},
                                                                    {&FCenterBtn, &FCenterBtnBmp},
                                                                    {&FRightBtn, &FRightBtnBmp},
                                                                    {&FSeparator, &FSeparatorBmp}};
    // A copy is built once and kept until it is null again. A picture missing from the look leaves
    // its copy null, which DrawFace checks: a missing segment picture stops the drawing of the
    // segments, a missing separator merely leaves the rules out.
    for (const auto& [look, copy] : pictures)
        if (copy->isNull() && !look->IsNull())
            *copy = ChangeBitmapColor(look->Bitmap, BorderColor());
}

void TVantButtonBar::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (FLeftBtnBmp.isNull() || FCenterBtnBmp.isNull() || FRightBtnBmp.isNull())
        return;
    const QRectF L = LocalRect();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const int n = static_cast<int>(FTextItemsList.size());
    // Every segment is as wide as the others, whatever its caption.
    const qreal bw = n > 0 ? L.width() / n : 0;
    for (int i = 0; i < n; ++i) {
        // Edges are computed from the index rather than summed up: with a width of 240 and three
        // items, segment 1 runs from 80 to 160.
        QRectF B = Ltrb(L.left() + i * bw, L.top(), L.left() + (i + 1) * bw, L.top() + L.bottom());
        ACanvas.fillRect(B, QColor::fromRgba(i == FSelectedIndex ? FSelectedColor : Color()));
        // A bar of one item is the left segment alone, closed on both sides.
        if (i == 0)
            DrawKindScale9(ACanvas, FLeftBtnBmp, FLeftBtn.Scale9, B);
        else if (i == n - 1)
            DrawKindScale9(ACanvas, FRightBtnBmp, FRightBtn.Scale9, B);
        else
            DrawKindScale9(ACanvas, FCenterBtnBmp, FCenterBtn.Scale9, B);
        // Done after the fill and the picture, which thus keep the full height; a sketch segment
        // 30 high ends its caption and area at 26.
        if (i == 0 && FLook == McSketch)
            B.setBottom(B.bottom() - ButtonBarSketchLift);
        DrawKindText(ACanvas, B, FTextItemsList[i], false, 1, HaCenter, VaMiddle);
        SetKindItemArea(*this, i, B);
        DrawItemFlags(ACanvas, i);
    }
    ACanvas.restore();
    // A second pass, or the next segment's fill would cover half of a separator. Each is centred
    // on an inner edge and moved to a whole pixel: with a width of 241, three items and a
    // separator 3 wide, 80.33 - 1.5 gives 79.
    if (n >= 2 && !FSeparatorBmp.isNull()) {
        const qreal sw = FSeparatorBmp.width();
        for (int i = 1; i < n; ++i) {
            const qreal x = RoundHalfEven<qreal>(i * bw - sw / 2);
            DrawKindPicture(ACanvas, FSeparatorBmp, Ltrb(x, L.top(), x + sw, L.bottom()));
        }
    }
}

// =======================================================================================
// TVantLinkBar

void TVantLinkBar::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetSizeModes(TComSizeModes());
    FSeparatorBmp = GetKindLookPicture(FModel, 0);
}

void TVantLinkBar::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantLinkBar::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("首页,公司介绍,下载,联系我们");
}

void TVantLinkBar::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(1, true);
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantLinkBar::SetGAP(TRange* AValue)
{
    FGap.CopyFrom(AValue);
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantLinkBar::SetColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetColor(AValue);
    FDrawingBmp = QImage();
}

// Widths are rounded just as in DrawFace, so the last link ends at the measured right edge. Links
// of 30, 60 and 40 pixels with a gap of 12 give 130 + 2 * 12 = 154.
void TVantLinkBar::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    const QFont font = TextFont();
    qreal width = 0;
    for (const QString& item : FTextItemsList)
        width += RoundHalfEven<qreal>(CalSingleLineTextWidth(item, font));
    // Without the lower bound of 0 an empty list would count -1 gaps and give a negative width.
    width += std::max<qsizetype>(FTextItemsList.size() - 1, 0) * FGap.FValue;
    const QString first = FTextItemsList.isEmpty() ? QString() : FTextItemsList.first();
    SetSize(QSizeF(width, std::ceil(KindTextSize(first, font).height())));
}

void TVantLinkBar::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    if (FDrawingBmp.isNull() && !FSeparatorBmp.IsNull())
        FDrawingBmp = ChangeBitmapColor(FSeparatorBmp.Bitmap, Color());
}

void TVantLinkBar::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Until there is a tinted copy the look's own picture serves; if that is null too, the loop
    // leaves the rules out but keeps the gaps.
    const QImage& sep = FDrawingBmp.isNull() ? FSeparatorBmp.Bitmap : FDrawingBmp;
    const QRectF L = LocalRect();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QFont font = TextFont();
    const int n = static_cast<int>(FTextItemsList.size());
    qreal x = 0;
    for (int i = 0; i < n; ++i) {
        const qreal w = RoundHalfEven<qreal>(CalSingleLineTextWidth(FTextItemsList[i], font));
        ACanvas.setPen(QColor::fromRgba(i == FSelectedIndex ? Color() : TextColor()));
        const QRectF R = Ltrb(x, L.top(), x + w, L.bottom());
        DrawKindText(ACanvas, R, FTextItemsList[i], false, 1, HaCenter, VaMiddle);
        SetKindItemArea(*this, i, R);
        DrawItemFlags(ACanvas, i);
        if (i < n - 1 && !sep.isNull()) {
            // Centres the rule in the gap: for a link ending at 30, a gap of 12 and a picture 2
            // wide, 30 + 6 - 1 = 35, so the rule fills 35 to 37 and the next link starts at 42.
            const qreal left = R.right() + FGap.FValue / 2 - sep.width() / 2.0;
            DrawKindPicture(ACanvas, sep,
                            Ltrb(left, L.top() + LinkBarRuleInset, left + sep.width(), L.bottom() - LinkBarRuleInset));
        }
        x += w + FGap.FValue;
    }
    ACanvas.restore();
}

void TVantLinkBar::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (props)
        WriteKindFloat(props, VantComXml::Gap, FGap.FValue);
}

void TVantLinkBar::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // A loaded bar's range starts at 12, a new one's at 10.
    TRange range = ReadKindGap(props);
    // The setter also requests measuring, so the bar's size follows the loaded gap.
    SetGAP(&range);
}
