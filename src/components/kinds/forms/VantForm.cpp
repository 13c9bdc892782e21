/*
 * Turns lines of text into a column of labelled rows and draws each according to its type.
 * DoTextChanged tidies the text and makes an item for each line; DoMeasureSize parses the items
 * into FRows and derives the label width, row height and total height from them. DrawFace walks
 * the same rows from top to bottom, hands each to the box or the option drawing, and gives the
 * item of the same index its area. FRows and the items must therefore stay in the same order, and
 * drawing shows the rows as last measured.
 */
#include "components/kinds/forms/VantForm.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// The drop-down's button at the right end of its box.
constexpr qreal FormComboButtonWidth = 20;
// Used on both sides of a value and also as the space between the label column and the field.
constexpr qreal FormTextInset = 6;
constexpr qreal FormOptionSpacing = 6;

// Accepts both line endings and keeps empty lines: "a\r\n\r\nb" gives "a", "" and "b".
// DoTextChanged drops the empty ones.
QStringList FormLines(const QString& AText)
{
    return AText.split(QRegularExpression(QStringLiteral("\r?\n")));
}

} // namespace

void TVantFormComponent::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetWidth(IsChineseUILanguage() ? 280 : 400);
    // Only the width may be dragged, since measuring sets the height from the rows.
    SetSizeModes(TComSizeModes{SmHori});
    SetNeedMeasureSize(true);
}

void TVantFormComponent::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantFormComponent::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // Set directly in the field, without parsing; DoTextChanged and DoMeasureSize turn it into
    // items and rows.
    FText = QStringLiteral("姓名,张三,50\r\n性别,男,女,(o)\r\n学历,大专,v80\r\n家庭住址,中国,四川,成都\r\n"
                           "爱好,足球,篮球,游泳,其它,[]\r\n简介,=");
}

void TVantFormComponent::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    QStringList lines = FormLines(FText);
    // An empty line would otherwise take up a row of its own. "a\n\nb\n" becomes "a\r\nb", with
    // one kind of line ending; a text with nothing left gets the sample rows.
    lines.removeAll(QString());
    const QString joined = lines.join(QStringLiteral("\r\n")).trimmed();
    if (joined.isEmpty())
        SetDefaultText();
    else
        FText = joined;
    // One item (link and entry) per row at once, also while the element is read.
    ParseTextItems(0, true);
    Repaint();
}

void TVantFormComponent::SetGAP(TRange* AValue)
{
    FGap.CopyFrom(AValue);
    // Uses the rows of the last measuring, so the height can follow at once without a canvas or
    // another parsing.
    SetHeight(AutoHeight());
    DispatchKindChanges(*this, {VantProps::Height});
    Repaint();
}

void TVantFormComponent::SetBorderColor(TAlphaColor AValue)
{
    // Only the box and the separator carry the border colour; PrepareCache makes them again
    // because they are null. The other pictures keep their own colours and stay.
    FRectBmp = QImage();
    FSeparatorBmp = QImage();
    SetNeedMeasureSize(true);
    TVantStyleTextComponent::SetBorderColor(AValue);
}

int TVantFormComponent::RowDistance() const
{
    // Fractions are cut before the limit applies: 10.9 gives 10, while 1.5, 0 and negative gaps
    // give 2.
    return std::max(static_cast<int>(std::trunc(FGap.FValue)), 2);
}

// Six rows of height 24, one of them a text area, at a distance of 10 take 5 * 24 + 72 + 5 * 10 =
// 242. No rows give 0. DrawFace has to advance by the same amounts, or the last rows would be cut
// off or leave a space.
float TVantFormComponent::AutoHeight() const
{
    int height = 0;
    for (const TFormRow& row : FRows)
        height += row.Type == FmArea ? 3 * FRowHeight : FRowHeight;
    if (FRows.size() > 1)
        height += static_cast<int>(FRows.size() - 1) * RowDistance();
    return static_cast<float>(height);
}

void TVantFormComponent::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    // Text can't be measured without a canvas; the rows, label width and height from before are
    // kept.
    if (!HasCanvas())
        return;
    ParseTextItems(0, true);
    PrepareCanvasFont();
    const QFont font = TextFont();
    const int minWidth = static_cast<int>(std::ceil(CalSingleLineTextWidth(QStringLiteral("AAA"), font)));
    FRows.clear();
    // Starts from 0 each time so that the column also shrinks when the widest label goes.
    FLabelWidth = 0;
    for (const QString& line : FTextItemsList) {
        const TFormRow row = ParseFormLine(line, minWidth);
        FLabelWidth = std::max(FLabelWidth, static_cast<int>(std::ceil(CalSingleLineTextWidth(row.Label, font))));
        FRows.append(row);
    }
    // Has to be set before AutoHeight, which multiplies by it.
    FRowHeight = IsMobilePlatform() ? 36 : 24;
    SetHeight(AutoHeight());
}

void TVantFormComponent::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    if (FCheckBmp.isNull())
        FCheckBmp = GetKindLookPicture(FModel, 0).Bitmap;
    if (FCheckSelectBmp.isNull())
        FCheckSelectBmp = GetKindLookPicture(FModel, 1).Bitmap;
    if (FRadioBmp.isNull())
        FRadioBmp = GetKindLookPicture(FModel, 2).Bitmap;
    if (FRadioSelectBmp.isNull())
        FRadioSelectBmp = GetKindLookPicture(FModel, 3).Bitmap;
    if (FTriangleBmp.isNull())
        FTriangleBmp = GetKindLookPicture(FModel, 4).Bitmap;
    // The stretching areas come from the same look picture as the box and are read with it, so
    // picture and areas fit together.
    if (FRectBmp.isNull()) {
        const TKindLookPicture box = GetKindLookPicture(FModel, 5);
        FRectScale9 = box.Scale9;
        if (!box.IsNull())
            FRectBmp = ChangeBitmapColor(box.Bitmap, BorderColor());
    }
    if (FSeparatorBmp.isNull()) {
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("VLine_1")))
            FSeparatorBmp = ChangeBitmapColor(*line, BorderColor());
    }
}

void TVantFormComponent::DrawBoxRow(QPainter& ACanvas, const TFormRow& ARow, qreal AX, qreal ATop, qreal ABottom)
{
    const qreal W = std::trunc(Width());
    // The space above and below the text, a tenth of the row: 2 at a row height of 24, 3 at 36.
    const qreal t = std::trunc(0.1 * FRowHeight);
    // ARow.Width is a percentage of the space right of AX, not of the whole form. With W = 280, AX
    // = 56 and 50 the box ends at 224 * 0.5 + 56 = 168.
    const qreal right = std::min(std::trunc((W - AX) * ARow.Width / 100.0 + AX), W);
    QRectF box = Ltrb(AX, ATop, right, ABottom);
    // ABottom ends the first row height; two more make the three that AutoHeight counts, cut at
    // the form's lower edge.
    if (ARow.Type == FmArea)
        box.setBottom(std::min<qreal>(ABottom + 2.0 * FRowHeight, std::trunc(Height())));
    if (box.width() <= 0)
        return;
    const bool combo = ARow.Type == FmCombo;
    // A drop-down no wider than it is tall has no room for the button beside a value, so the
    // coloured ground and the separator are left out.
    const bool wide = box.width() > box.height();
    // White lies under every box: a drop-down's button keeps it, and a partly transparent colour
    // blends with it.
    ACanvas.fillRect(box, Qt::white);
    if (!combo)
        ACanvas.fillRect(box, QColor::fromRgba(Color()));
    else if (wide)
        ACanvas.fillRect(Ltrb(box.left(), box.top(), box.right() - FormComboButtonWidth, box.bottom()),
                         QColor::fromRgba(Color()));
    if (!FRectBmp.isNull())
        DrawKindScale9(ACanvas, FRectBmp, FRectScale9, box);
    qreal valueRight = box.right();
    if (combo) {
        if (wide && !FSeparatorBmp.isNull()) {
            const qreal sx = box.right() - FormComboButtonWidth;
            DrawKindPicture(ACanvas, FSeparatorBmp, Ltrb(sx, box.top(), sx + FSeparatorBmp.width(), box.bottom()));
        }
        if (box.width() > 0.75 * box.height() && !FTriangleBmp.isNull()) {
            const qreal middle = (box.top() + box.bottom()) / 2;
            // The triangle is 10 by 10 and ends 5 pixels before the right edge, which puts it in
            // the middle of the 20 wide button.
            const qreal left = box.right() - 15;
            DrawKindPicture(ACanvas, FTriangleBmp, Ltrb(left, middle - 5, left + 10, middle + 5));
        }
        // Keeps the value clear of the button by the box's height: in a box 24 high the text ends
        // 24 + 6 = 30 pixels before the right edge.
        valueRight -= RoundHalfEven<qreal>(box.height());
    }
    const QRectF value = Ltrb(box.left() + FormTextInset, ATop + t, valueRight - FormTextInset,
                              (ARow.Type == FmArea ? box.bottom() : ABottom) - t);
    if (ARow.Type == FmArea)
        DrawKindText(ACanvas, value, ARow.Value, true, 1, HaLeft, VaTop);
    else
        DrawKindText(ACanvas, value, ARow.Value, false, 1, HaLeft, VaMiddle);
}

void TVantFormComponent::DrawOptionRow(QPainter& ACanvas, const TFormRow& ARow, qreal AX, qreal ATop, qreal ABottom)
{
    const qreal W = std::trunc(Width());
    // Splitting an empty value would still give one empty option, and so a picture without a
    // caption.
    if (AX > W || ARow.Value.isEmpty())
        return;
    const qreal t = std::trunc(0.1 * FRowHeight);
    // One picture serves the whole row: the type belongs to the row, so its options are all shown
    // selected or all not.
    const QImage& picture = ARow.Type == FmCheck ? FCheckBmp
        : ARow.Type == FmCheckSelect             ? FCheckSelectBmp
        : ARow.Type == FmRadio                   ? FRadioBmp
                                                 : FRadioSelectBmp;
    // The size in logical pixels, so pictures for dense screens are not drawn too large. A null
    // picture has size 0 and leaves just the captions.
    const QSizeF ps = picture.deviceIndependentSize();
    const QFont font = TextFont();
    qreal x = AX;
    for (const QString& option : ARow.Value.split(QLatin1Char(','))) {
        const qreal top = ATop + (ABottom - ATop - ps.height()) / 2;
        const QRectF pr = Ltrb(x, top, std::min(x + ps.width(), W), top + ps.height());
        // Options run to the right and never wrap; the first one without room at the form's edge
        // ends the row.
        if (pr.width() <= 0)
            return;
        if (!picture.isNull())
            DrawKindPicture(ACanvas, picture, pr);
        const qreal tx = x + ps.width() + FormOptionSpacing;
        const QRectF tr =
            Ltrb(tx, ATop + t, std::min(tx + std::ceil(CalSingleLineTextWidth(option, font)), W), ABottom - t);
        if (tr.width() <= 0)
            return;
        DrawKindText(ACanvas, tr, option, false, 1, HaLeft, VaMiddle);
        // From x = 60, a picture 14 wide puts the caption at 80; a caption 30 wide ends at 110,
        // and the next picture starts at 116.
        x = tr.right() + FormOptionSpacing;
    }
}

void TVantFormComponent::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const qreal W = std::trunc(Width());
    const qreal H = std::trunc(Height());
    const qreal t = std::trunc(0.1 * FRowHeight);
    qreal y = 0;
    int i = 0;
    const int n = static_cast<int>(FRows.size());
    for (; i < n; ++i) {
        const TFormRow& row = FRows[i];
        const qreal bottom = std::min(y + FRowHeight, H);
        // With H = 50, row height 24 and distance 10, the second row runs from 34 to 50, cut
        // short; the third would start at 60, below its bottom of 50, so the loop stops.
        if (bottom < y)
            break;
        ACanvas.setPen(QColor::fromRgba(TextColor()));
        DrawKindText(ACanvas, Ltrb(0, y + t, std::min<qreal>(W, FLabelWidth), bottom - t), row.Label, false, 1,
                     TextHAlign(), VaMiddle);
        const qreal x = FLabelWidth + FormTextInset;
        qreal rowBottom = bottom;
        if (row.Type == FmInput || row.Type == FmArea || row.Type == FmCombo) {
            DrawBoxRow(ACanvas, row, x, y, bottom);
            // The same limit as in DrawBoxRow, so that the item's area and the start of the next
            // row match the box that was drawn.
            if (row.Type == FmArea)
                rowBottom = std::min(bottom + 2.0 * FRowHeight, H);
        } else {
            DrawOptionRow(ACanvas, row, x, y, bottom);
        }
        // The area spans the full width, label included. It is set before the item's flags are
        // drawn.
        SetKindItemArea(*this, i, Ltrb(0, y, W, rowBottom));
        DrawItemFlags(ACanvas, i);
        y = rowBottom + RowDistance();
    }
    // Goes on from the row where drawing stopped: rows that no longer fit get an empty area
    // instead of keeping the one from an earlier, taller drawing.
    for (; i < n; ++i)
        SetKindItemArea(*this, i, QRectF());
    ACanvas.restore();
}

void TVantFormComponent::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    // Written as a whole number, as RowDistance uses it: a gap of 10.7 is stored as 10 and reads
    // back as 10.
    if (props)
        XmlSetChildText(props, VantComXml::Gap, QString::number(static_cast<int>(std::trunc(FGap.FValue))));
}

void TVantFormComponent::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // A page without "gap" reads 0: the rows keep their least distance, the height none.
    TRange gap = FGap;
    // Beyond a million pixels a gap would no longer be a whole number once written again.
    gap.FValue = static_cast<float>(std::clamp(ReadKindInt(props, VantComXml::Gap, 0), -1000000, 1000000));
    // The copy changes only the value, so the other settings of the range survive; SetGAP also
    // fits the height.
    SetGAP(&gap);
}
