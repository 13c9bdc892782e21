/*
 * Draws lines of marked-up text as rows of one fixed height, with an indent, a box or file picture
 * and a caption. A text change parses the items again and asks for a repaint; DrawFace then fills
 * the recoloured pictures through PrepareCache, reads a row's markup with ParseNodeText and stores
 * the row's area for its item. The row height comes from DoMeasureSize, so measuring has to come
 * before drawing for rows of a usable height.
 */
#include "components/kinds/lists/VantTree.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor TreeDisabledColor = 0xFFCCCCCC;
// Rows are indented by this much per level; the file picture is this large.
constexpr qreal TreeIndent = 20;
constexpr qreal TreeFileSize = 20;
constexpr qreal TreeRowLeft = 4;
constexpr qreal TreeCaptionGap = 6;

QImage TreeRecoloured(const TKindLookPicture& APicture, TAlphaColor AColor)
{
    return APicture.IsNull() ? QImage() : ChangeBitmapColor(APicture.Bitmap, AColor);
}

} // namespace

void TVantTree::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FFile = GetKindLookPicture(FModel, 0);
    FSquaredMinus = GetKindLookPicture(FModel, 1);
    FSquaredPlus = GetKindLookPicture(FModel, 2);
    FDrawIconSize = ComModelManager()->ComponentSkinType() == McSketch ? 20 : 16;
    // Drops the text-coloured copies, so that PrepareCache makes them again from the pictures just
    // loaded.
    DoTextColorChanged(TextColor());
    SetSize(QSizeF(300, 392));
    SetTextSize(GetDefaultTextSize());
}

void TVantTree::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantTree::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // Written straight to the field, so this assignment does not itself run DoTextChanged. Leading
    // dots give the depth: a line with two dots is at level 2 and starts 2 * 20 = 40 pixels right
    // of a top-level row.
    FText = QStringLiteral("[-]展开文件夹一\r\n.-文件一\r\n.-文件二\r\n.-文件三\r\n[+]折叠的文件夹二\r\n[-]文件夹三\r\n"
                           ".[-]文件夹一\r\n..-文件一\r\n..-文件二\r\n.-文件一\r\n.-文件二");
}

QString TVantTree::InteractiveEntryCaption(int AIndex)
{
    // A local node leaves FCommonNodeData, which DrawFace works with, untouched.
    TNodeData node;
    return ParseNodeText(TVantStyleTextComponent::InteractiveEntryCaption(AIndex), node).trimmed();
}

void TVantTree::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(0, true);
    Repaint();
}

// The three copies in the text colour become stale here; the grey ones stay, as their colour is a
// constant.
void TVantTree::DoTextColorChanged(TAlphaColor AColor)
{
    TVantStyleTextComponent::DoTextColorChanged(AColor);
    FDrawingFileBmp = QImage();
    FDrawingSquaredMinusBmp = QImage();
    FDrawingSquaredPlusBmp = QImage();
}

void TVantTree::DoBorderVisibleChanged(bool AValue)
{
    TVantStyleTextComponent::DoBorderVisibleChanged(AValue);
    FIsAutoDrawlSkin = AValue;
    Repaint();
}

void TVantTree::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar());
}

void TVantTree::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Null marks a copy as not made yet. With no catalogue picture the copy stays null, is tried
    // again at the next call, and DrawFace skips it.
    if (FDrawingFileBmp.isNull())
        FDrawingFileBmp = TreeRecoloured(FFile, TextColor());
    if (FDrawingSquaredMinusBmp.isNull())
        FDrawingSquaredMinusBmp = TreeRecoloured(FSquaredMinus, TextColor());
    if (FDrawingSquaredPlusBmp.isNull())
        FDrawingSquaredPlusBmp = TreeRecoloured(FSquaredPlus, TextColor());
    if (FDrawingDisableFileBmp.isNull())
        FDrawingDisableFileBmp = TreeRecoloured(FFile, TreeDisabledColor);
    if (FDrawingDisableSquareMinusBmp.isNull())
        FDrawingDisableSquareMinusBmp = TreeRecoloured(FSquaredMinus, TreeDisabledColor);
    if (FDrawingDisableSquaredPlusBmp.isNull())
        FDrawingDisableSquaredPlusBmp = TreeRecoloured(FSquaredPlus, TreeDisabledColor);
}

void TVantTree::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    const bool english = !IsChineseUILanguage();
    const qreal padding = english && ComModelManager()->ComponentSkinType() == McSketch ? 4.8 : 7.8;
    // Rounded up to whole pixels: a text height of 16 gives ceil(15.6 + 16) = 32, or ceil(9.6 +
    // 16) = 26 with the smaller padding. Without a canvas the old height stays.
    FItemHeight.FValue =
        static_cast<float>(std::ceil(2 * padding + KindTextSize(QStringLiteral("^p"), TextFont()).height()));
}

void TVantTree::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    PrepareCache();
    const QRectF R = GetContentRect();
    ACanvas.fillRect(R, QColor::fromRgba(Color()));
    // A drawing places the areas of the rows it shows; the others keep none.
    for (int i = 0; i < FTextItemsList.size(); ++i)
        SetKindItemArea(*this, i, QRectF());
    // A row height of no number or below a pixel would give rows without end.
    const qreal ih = std::isfinite(FItemHeight.FValue) && FItemHeight.FValue >= 1 ? FItemHeight.FValue : 1;
    const bool enabled = Status() == MsEnabled;
    const qreal x0 = R.left() + TreeRowLeft;
    qreal y = R.top();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    if (!enabled)
        ACanvas.setPen(QColor::fromRgba(TreeDisabledColor));
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        // An empty line takes no height and gets no area, but still counts in the index compared
        // with FSelectedIndex.
        if (FTextItemsList[i].isEmpty())
            continue;
        const QRectF row = Ltrb(R.left(), y, R.right(), y + ih);
        // A row that would cross the bottom edge is not drawn even in part: a height of 100 holds
        // three rows of 32. Leave the loop by break, not return, or the restore below is missed.
        if (row.bottom() > R.bottom())
            break;
        if (i == FSelectedIndex)
            ACanvas.fillRect(row, QColor::fromRgba(enabled ? FSelectedColor : TreeDisabledColor));
        SetKindItemArea(*this, i, row);
        DrawItemFlags(ACanvas, i);

        const QString caption = ParseNodeText(FTextItemsList[i], FCommonNodeData);
        const qreal x = x0 + FCommonNodeData.FHierarchy * TreeIndent;
        const QImage* picture = nullptr;
        QRectF square;
        switch (FCommonNodeData.FNodeType) {
        // NtClose is the open folder with the minus box and NtExpansion the folded one with the
        // plus box; the names are easily read the other way round.
        case NtClose:
            picture = enabled ? &FDrawingSquaredMinusBmp : &FDrawingDisableSquareMinusBmp;
            break;
        case NtExpansion:
            picture = enabled ? &FDrawingSquaredPlusBmp : &FDrawingDisableSquaredPlusBmp;
            break;
        default:
            picture = enabled ? &FDrawingFileBmp : &FDrawingDisableFileBmp;
            break;
        }
        if (FCommonNodeData.FNodeType == NtClose || FCommonNodeData.FNodeType == NtExpansion)
            square = QRectF(x, RoundHalfEven<qreal>(y + (ih - FDrawIconSize) / 2), FDrawIconSize, FDrawIconSize);
        else
            square = QRectF(x, RoundHalfEven<qreal>(y + (ih - TreeFileSize) / 2), TreeFileSize, TreeFileSize);
        if (!picture->isNull() && square.right() < Width() && square.bottom() < Height())
            DrawKindPicture(ACanvas, *picture, square);
        // Captions of one level line up for files and folders: with 16 pixel boxes they start at x
        // + 22, which is 2 pixels after a file picture.
        DrawKindText(ACanvas, Ltrb(x + FDrawIconSize + TreeCaptionGap, y, R.right(), y + ih), caption, false, 1, HaLeft,
                     VaMiddle);
        y += ih;
    }
    ACanvas.restore();
}

void TVantTree::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, VantComXml::BorderStyle, XmlBoolText(FIsAutoDrawlSkin));
}

void TVantTree::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // A missing element or a missing properties node both mean that the frame is drawn.
    FIsAutoDrawlSkin = props ? ReadKindBool(props, VantComXml::BorderStyle, true) : true;
}
