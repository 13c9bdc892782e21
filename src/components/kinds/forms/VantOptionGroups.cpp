/*
 * Turns the lines of a text into radio or check-box options, measures them as a column or a row,
 * and draws each with the picture of its mark. A text change is parsed into FTextItemsList;
 * DoMeasureSize and DrawFace both walk that list and read the mark of each line afresh.
 * DoMeasureSize leaves the line height in FItemHeight and DrawFace places the options by it, so
 * measuring has to come before drawing for the two to agree. DrawFace also gives each option it
 * places its item area, and gives the options left out an empty one.
 */
#include "components/kinds/forms/VantOptionGroups.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

constexpr TAlphaColor OptionDisabledTextColor = 0xFFCCCCCC;
// The room between a right-hand radio picture and its caption.
constexpr qreal RadioRightCaptionGap = 6;
// What a vertical check-box group adds to its widest option.
constexpr qreal CheckGroupWidthMargin = 10.2;

// The height of a line of the font, measured on "^p".
qreal OptionLineHeight(const QFont& AFont)
{
    // One fixed sample with a tall and a hanging letter serves for all options, so the line height
    // does not vary with the captions.
    return KindTextSize(QStringLiteral("^p"), AFont).height();
}

// The "gap" child of a group: 10, from 6 to 40 by 1.
TRange ReadGroupGap(const pugi::xml_node& AProps)
{
    return ReadKindGap(AProps, 10, 6, 40, 1);
}

// The "layout" child: vertical when missing; an unknown name keeps ACurrent.
TInternalLayout ReadGroupLayout(const pugi::xml_node& AProps, TInternalLayout ACurrent)
{
    return AProps.child(VantComXml::Layout) ? ReadKindEnum(AProps, VantComXml::Layout, ACurrent) : vertical;
}

// The side that is left out is not free: DoMeasureSize sets a row's height from the font and a
// column's width from its widest option, whether or not the size is automatic.
TComSizeModes GroupSizeModes(TInternalLayout ALayout)
{
    return ALayout == horizontal ? TComSizeModes{SmHori} : TComSizeModes{SmVert};
}

} // namespace

// =======================================================================================
// option pictures

void TOptionPictures::Load(const TVantComModel* AModel)
{
    Selected = GetKindLookPicture(AModel, 0);
    SelectedDisabled = GetKindLookPicture(AModel, 1);
    Up = GetKindLookPicture(AModel, 2);
    UpDisabled = GetKindLookPicture(AModel, 3);
}

const QImage& TOptionPictures::ForMark(TOptionMark AMark) const
{
    // The result is a reference, so the null image for plain text has to outlive the call.
    static const QImage none;
    switch (AMark) {
    case TOptionMark::Selected:
        return Selected.Bitmap;
    case TOptionMark::DisabledSelected:
        return SelectedDisabled.Bitmap;
    case TOptionMark::Normal:
        return Up.Bitmap;
    case TOptionMark::Disabled:
        return UpDisabled.Bitmap;
    case TOptionMark::None:
        break;
    }
    return none;
}

// =======================================================================================
// TVantRadioButtonGroup

void TVantRadioButtonGroup::DoInitialize()
{
    FIconSize = 15;
    TVantStyleTextComponent::DoInitialize();
    FBmps.Load(FModel);
    SetLayout(vertical);
}

void TVantRadioButtonGroup::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantRadioButtonGroup::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // The sample text shows each mark once: a pair of hyphens round a line disables its option,
    // and the last line has no mark and therefore no picture.
    FText = QStringLiteral("(o) 选中状态\r\n( ) 正常状态\r\n-( ) 禁用状态-\r\n-(o) 禁用并选中状态-\r\n纯文字");
}

void TVantRadioButtonGroup::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // Measuring and drawing read FTextItemsList and not the text itself, so the lines are parsed
    // before the repaint.
    ParseTextItems(0, true);
    Repaint();
}

void TVantRadioButtonGroup::SetGAP(TRange* AValue)
{
    // The range is copied, so the caller keeps its own; XMLToProperty passes the address of a
    // local one.
    FGap.CopyFrom(AValue);
    Repaint();
}

void TVantRadioButtonGroup::SetRadioDirection(TVantRadioDirection AValue)
{
    FRadioDirection = AValue;
    Repaint();
}

void TVantRadioButtonGroup::SetLayout(TInternalLayout AValue)
{
    FLayout = AValue;
    // The automatic size is switched on for one measurement only, so that DoMeasureSize sets both
    // sides, and then gets its former value back. With no options there is nothing to fit, and
    // just the size modes change.
    if (!FTextItemsList.isEmpty()) {
        const bool autoSize = FIsAutoSize;
        FIsAutoSize = true;
        MeasureSize();
        FIsAutoSize = autoSize;
    }
    SetSizeModes(GroupSizeModes(FLayout));
}

// A caption 40.2 wide with a picture takes 41 + 15 = 56. Rounding up keeps the caption from being
// a fraction too wide for its cell. DrawFace uses the same method, so a row is drawn with the
// widths it was measured with.
qreal TVantRadioButtonGroup::OptionWidth(const TOptionItem& AItem, const QFont& AFont) const
{
    const qreal w = std::ceil(CalSingleLineTextWidth(AItem.Caption, AFont));
    return AItem.HasPicture() ? w + FIconSize : w;
}

// For options 56, 70 and 40 wide, a line of 20 and a gap of 10, a row measures 166 + 20 = 186 by
// 20 and a column 70 by 60 + 20 = 80. The side across the options is set every time, the side
// along them only with the automatic size. Without a canvas the last measured values stay.
void TVantRadioButtonGroup::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    const QFont font = TextFont();
    const qreal g = FGap.FValue;
    const qreal lh = RoundHalfEven<qreal>(OptionLineHeight(font));
    FItemHeight = static_cast<float>(lh);
    qreal sum = 0, widest = 0;
    for (const QString& line : FTextItemsList) {
        const qreal w = OptionWidth(ParseRadioLine(line), font);
        sum += w;
        widest = std::max(widest, w);
    }
    const qsizetype n = FTextItemsList.size();
    // There is one gap fewer than there are options; the test keeps an empty list from giving a
    // negative gap.
    const qreal gaps = n > 1 ? g * qreal(n - 1) : 0;
    QSizeF total;
    if (FLayout == horizontal) {
        total = QSizeF(sum + gaps, lh);
        SetHeight(static_cast<float>(lh));
    } else {
        total = QSizeF(widest, lh * qreal(n) + gaps);
        SetWidth(static_cast<float>(widest));
    }
    if (FIsAutoSize)
        SetSize(total);
}

// With a picture of 15 and a line of 20, an option starting at y 60 is drawn from a box height of
// 75 on and left out below that.
void TVantRadioButtonGroup::DrawOption(QPainter& ACanvas, const TOptionItem& AItem, const QRectF& ACell)
{
    const qreal s = FIconSize;
    const qreal lh = FItemHeight;
    // A line lower than the picture (a row is one line high) still shows its option.
    if (Height() < ACell.top() + std::min(s, lh))
        return;
    const bool left = FRadioDirection == rdRadioLeft;
    const QImage& picture = FBmps.ForMark(AItem.Mark);
    QRectF caption = ACell;
    // The caption gives way to the picture by the mark, even if the picture itself is null, which
    // keeps the layout in step with OptionWidth.
    if (AItem.HasPicture()) {
        const qreal px = left ? ACell.left() : ACell.right() - s;
        // The picture is centred on the full line height and not on the cell, whose bottom may be
        // cut at the edge of the box: 15 in a line of 20 starts 2.5 lower.
        const qreal py = ACell.top() + (lh - s) / 2;
        if (!picture.isNull())
            DrawKindPicture(ACanvas, picture, QRectF(px, py, s, s));
        if (left)
            caption.setLeft(ACell.left() + s);
        else
            caption.setRight(ACell.right() - s - RadioRightCaptionGap);
    }
    ACanvas.save();
    ACanvas.setPen(QColor::fromRgba(AItem.IsDisabled() ? OptionDisabledTextColor : TextColor()));
    DrawKindText(ACanvas, caption, AItem.Caption, false, 1, left ? HaLeft : HaRight, VaMiddle);
    ACanvas.restore();
}

void TVantRadioButtonGroup::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QFont font = TextFont();
    const qreal W = Width();
    const qreal H = Height();
    const qreal g = FGap.FValue;
    const qreal lh = FItemHeight;
    qreal x = 0, y = 0;
    const int n = static_cast<int>(FTextItemsList.size());
    int i = 0;
    for (; i < n; ++i) {
        const TOptionItem item = ParseRadioLine(FTextItemsList[i]);
        const qreal w = OptionWidth(item, font);
        // In a column each cell takes the whole width, so pictures on the right line up at the
        // box's edge. In a row the cell is as wide as its option, cut at the edge.
        const qreal right = FLayout == vertical ? W : std::min(W, x + w);
        const qreal bottom = FLayout == horizontal ? H : std::min(H, y + lh);
        const QRectF cell = Ltrb(x, y, right, bottom);
        DrawOption(ACanvas, item, cell);
        SetKindItemArea(*this, i, cell);
        DrawItemFlags(ACanvas, i);
        if (FLayout == horizontal)
            x = right + g;
        else
            y = bottom + g;
        if (x > W || y > H) {
            // This option already has its area, so the index moves on before the loop below clears
            // the rest.
            ++i;
            break;
        }
    }
    // The options left out keep no area of their own.
    for (; i < n; ++i)
        SetKindItemArea(*this, i, QRectF());
    ACanvas.restore();
}

void TVantRadioButtonGroup::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // The gap is written as its bare value; its limits and step come from ReadGroupGap when it is
    // read back.
    WriteKindFloat(props, VantComXml::Gap, FGap.FValue);
    XmlSetChildText(props, VantComXml::Layout, EnumValueName(FLayout));
    XmlSetChildText(props, VantComXml::RadioDirection, EnumValueName(FRadioDirection));
}

void TVantRadioButtonGroup::XMLToProperty(pugi::xml_node ANode)
{
    // Without this node pugixml gives an empty handle whose child lookups find nothing, so the
    // layout becomes vertical.
    const pugi::xml_node props = ANode.child("controlProperties");
    // The gap and the layout first, so that the text is measured with them.
    TRange gap = ReadGroupGap(props);
    SetGAP(&gap);
    // The field is set directly because SetLayout would measure at once, with the lines of the
    // text from before the load. The size modes therefore have to be set separately after the base
    // has read its part.
    FLayout = ReadGroupLayout(props, FLayout);
    TVantStyleTextComponent::XMLToProperty(ANode);
    SetSizeModes(GroupSizeModes(FLayout));
    // A missing direction falls back to the left and does not keep the current one. It can be read
    // last because OptionWidth does not depend on it.
    SetRadioDirection(ReadKindEnum(props, VantComXml::RadioDirection, rdRadioLeft));
}

// =======================================================================================
// TVantCheckBoxGroup

void TVantCheckBoxGroup::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FIsAutoDrawlSkin = false;
    FBmps.Load(FModel);
    SetLayout(vertical);
}

void TVantCheckBoxGroup::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    if (FModel) {
        // Only an itemHeight that can be read as a number replaces the starting value of 20. It
        // holds until DoMeasureSize first runs with a canvas and puts the font's line height in
        // its place.
        if (const TJson* itemHeight = JsonFind(FModel->Data, "itemHeight")) {
            if (const std::optional<double> value = JsonAsFloat(*itemHeight))
                FItemHeight = static_cast<float>(*value);
        }
    }
    SetDefaultText();
}

void TVantCheckBoxGroup::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("[] 未选中\r\n[x] 选中\r\n-[] 禁用-\r\n-[x] 禁用并选中-\r\n纯文字");
}

void TVantCheckBoxGroup::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(0, true);
    Repaint();
}

void TVantCheckBoxGroup::SetGAP(TRange* AValue)
{
    FGap.CopyFrom(AValue);
    Repaint();
}

void TVantCheckBoxGroup::SetLayout(TInternalLayout AValue)
{
    FLayout = AValue;
    // As in the radio group, one measurement runs with the automatic size forced on, and the
    // former setting is restored afterwards.
    if (!FTextItemsList.isEmpty()) {
        const bool autoSize = FIsAutoSize;
        FIsAutoSize = true;
        MeasureSize();
        FIsAutoSize = autoSize;
    }
    SetSizeModes(GroupSizeModes(FLayout));
}

// Works like the radio group's measuring, except that the picture's width comes from the bitmap of
// the mark and a margin is added to the width. A widest option of 70 gives a column 70 + 10.2,
// rounded to 80. With the automatic size a row gets the margin as well: 186 becomes 196.
void TVantCheckBoxGroup::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    const QFont font = TextFont();
    FItemHeight = static_cast<float>(RoundHalfEven<qreal>(OptionLineHeight(font)));
    const qreal g = FGap.FValue;
    qreal sum = 0, widest = 0;
    for (const QString& line : FTextItemsList) {
        const TOptionItem item = ParseCheckLine(line);
        qreal w = std::ceil(CalSingleLineTextWidth(item.Caption, font));
        // The device-independent size counts a bitmap of 32 pixels with a pixel ratio of 2 as 16,
        // the same measure DrawFace lays it out with.
        if (item.HasPicture())
            w += FBmps.ForMark(item.Mark).deviceIndependentSize().width();
        sum += w;
        widest = std::max(widest, w);
    }
    const qsizetype n = FTextItemsList.size();
    const qreal gaps = n > 1 ? g * qreal(n - 1) : 0;
    qreal W = 0, H = 0;
    if (FLayout == horizontal) {
        W = sum + gaps;
        H = FItemHeight;
        SetHeight(static_cast<float>(RoundHalfEven<qreal>(H)));
    } else {
        W = widest;
        H = qreal(FItemHeight) * qreal(n) + gaps;
        SetWidth(static_cast<float>(RoundHalfEven<qreal>(W + CheckGroupWidthMargin)));
    }
    if (FIsAutoSize)
        SetSize(QSizeF(RoundHalfEven<qreal>(W + CheckGroupWidthMargin), RoundHalfEven<qreal>(H)));
}

void TVantCheckBoxGroup::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QFont font = TextFont();
    const qreal W = Width();
    const qreal H = Height();
    const qreal ih = FItemHeight;
    const qreal g = FGap.FValue;
    qreal x = 0, y = 0;
    const int n = static_cast<int>(FTextItemsList.size());
    int i = 0;
    for (; i < n; ++i) {
        const TOptionItem item = ParseCheckLine(FTextItemsList[i]);
        const qreal bottom = RoundHalfEven<qreal>(y + ih);
        // In a column the caption is given the full width and then cut at the box's edge, so each
        // area reaches the right side. In a row it gets its own width, rounded up as in
        // DoMeasureSize.
        const qreal tw = FLayout == horizontal ? std::ceil(CalSingleLineTextWidth(item.Caption, font)) : W;
        QRectF textRect;
        // The pen is set again for each option, since a disabled one before it may have left the
        // pale colour.
        ACanvas.setPen(QColor::fromRgba(TextColor()));
        if (item.HasPicture()) {
            const QImage& picture = FBmps.ForMark(item.Mark);
            const QSizeF ps = picture.deviceIndependentSize();
            // Both edges are rounded on their own, halves going to the even number. A picture 15
            // high in a line of 20 at y 30 runs from 32.5 to 47.5, which becomes 32 to 48, so it
            // may be drawn a pixel higher than it is.
            const QRectF pr = Ltrb(x, RoundHalfEven<qreal>((ih - ps.height()) / 2 + y), x + ps.width(),
                                   RoundHalfEven<qreal>(bottom - (ih - ps.height()) / 2));
            // A picture is shown whole or not at all. The index stays on this option, so the loop
            // below clears its area with those after it. A plain line has no such test and is cut
            // at the edge instead.
            if (pr.bottom() > H || pr.right() > W)
                break;
            if (!picture.isNull())
                DrawKindPicture(ACanvas, picture, pr);
            if (item.IsDisabled())
                ACanvas.setPen(QColor::fromRgba(OptionDisabledTextColor));
            textRect = Ltrb(x + ps.width(), y, std::min(x + ps.width() + tw, W), std::min(bottom, H));
        } else {
            textRect = Ltrb(x, y, std::min(x + tw, W), std::min(bottom, H));
        }
        DrawKindText(ACanvas, textRect, item.Caption, false, 1, HaLeft, VaMiddle);
        // The area starts at x and so takes in the picture as well as the caption.
        SetKindItemArea(*this, i, Ltrb(x, y, textRect.right(), std::min(bottom, H)));
        DrawItemFlags(ACanvas, i);
        if (FLayout == horizontal)
            x = RoundHalfEven<qreal>(textRect.right() + g);
        else
            y = RoundHalfEven<qreal>(g + bottom);
        if (bottom > H || x > W) {
            // Unlike the break above, this option has been drawn and keeps its area, so clearing
            // starts with the next one.
            ++i;
            break;
        }
    }
    // Clearing matters after the box has shrunk: otherwise an option no longer drawn would keep
    // the area of an earlier drawing.
    for (; i < n; ++i)
        SetKindItemArea(*this, i, QRectF());
    ACanvas.restore();
}

void TVantCheckBoxGroup::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFloat(props, VantComXml::Gap, FGap.FValue);
    XmlSetChildText(props, VantComXml::Layout, EnumValueName(FLayout));
}

void TVantCheckBoxGroup::XMLToProperty(pugi::xml_node ANode)
{
    const pugi::xml_node props = ANode.child("controlProperties");
    TRange gap = ReadGroupGap(props);
    SetGAP(&gap);
    // The same order as in the radio group: gap and layout go straight into place before the base
    // reads the text, and the size modes follow.
    FLayout = ReadGroupLayout(props, FLayout);
    TVantStyleTextComponent::XMLToProperty(ANode);
    SetSizeModes(GroupSizeModes(FLayout));
}
