/*
 * Draws two kinds of item list: rows of equal height, one per line of text, and a trail of crumbs
 * whose last entry stands for the current place. DoTextChanged cuts the text into FTextItemsList,
 * which the drawing methods walk. The list fills its box with rows, with or without items, and
 * reports changes of text, selection and row height through OnChange. The crumbs take their size
 * from captions and gaps instead. In both, painting writes the areas of the links, which are then
 * carried over to the interaction entries.
 */
#include "components/kinds/lists/VantList.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// A list page saved without a row height reads this one (below the range's minimum).
constexpr float ListStoredItemHeight = 10;
// The ends of the row line that keep their size when it is stretched.
constexpr int ListLineEnd = 10;
constexpr TAlphaColor CrumbCurrentColor = 0xFF000000;

} // namespace

// =======================================================================================
// TVantList

void TVantList::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetSize(QSizeF(168, 252));
    SetTextPadding(10);
    SetIsInterlace(true);
}

void TVantList::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    if (FModel)
        FInterlaceColor = Color2AlphaColor(FModel->GetInterlaceColor(), FModel->GetBackgroundAlpha());
    // Assigned directly and not through SetItemHeight, so OnChange is not called here; a height
    // set before is replaced by the default.
    FItemHeight = TRange(static_cast<float>(GetDefaultItemHeight()), 16, 200, 1);
    SetDefaultText();
}

void TVantList::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("项目一\r\n项目二\r\n项目三\r\n项目四");
}

// Called after a change of text, selection or row height, once the new value is in place. The
// colour, band and line setters do not call it.
void TVantList::NotifyChange()
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------
// properties

void TVantList::SetInterlaceColor(TAlphaColor AValue)
{
    FInterlaceColor = AValue;
    Repaint();
}

void TVantList::SetIsInterlace(bool AValue)
{
    FIsInterLace = AValue;
    SetInspectorPropVisible(VantProps::InterlaceColor, AValue);
    Repaint();
}

void TVantList::SetItemHeight(TRange* AValue)
{
    FItemHeight.CopyFrom(AValue);
    Repaint();
    NotifyChange();
}

void TVantList::SetShowHLine(bool AValue)
{
    FShowHLine = AValue;
    Repaint();
}

void TVantList::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(0, true);
    Repaint();
    NotifyChange();
}

void TVantList::DoSelectedIndexChanged(int AIndex)
{
    TVantStyleTextComponent::DoSelectedIndexChanged(AIndex);
    NotifyChange();
}

void TVantList::DoBorderVisibleChanged(bool AValue)
{
    TVantStyleTextComponent::DoBorderVisibleChanged(AValue);
    // The frame picture is the border.
    FIsAutoDrawlSkin = AValue;
    Repaint();
}

void TVantList::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar());
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantList::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    if (FSpliterBmp.isNull()) {
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("HLine_1")))
            FSpliterBmp = *line;
    }
}

void TVantList::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    const qreal W = Width();
    const qreal H = Height();
    const QRectF area = BorderVisible() ? GetContentRect() : LocalRect();
    const qreal scrollBar = ShowVerticalScrollBar() ? GetScrollBarWidth() : 0;
    // A height below one pixel would give endless rows, one that is no number none.
    const qreal h = std::isfinite(FItemHeight.FValue) ? std::max<qreal>(FItemHeight.FValue, 1) : 1;

    ACanvas.fillRect(area, QColor::fromRgba(Color()));
    // Rounded up so that a partly visible row is painted too: a height of 252 and rows of 25 give
    // 10.08, so 11 rows, the last cut at the bottom from 25 to 2 pixels. The count comes from the
    // box, so rows without an item are painted as well.
    const int rows = area.height() > 0 ? static_cast<int>(std::ceil(area.height() / h)) : 0;
    for (int i = 0; i < rows; ++i) {
        QRectF row(area.left(), area.top() + i * h, area.width(), h);
        row.setBottom(std::min(row.bottom(), area.bottom()));
        // The selected fill goes before the bands. These fall on rows 1, 3, 5 and so on, or with
        // FIsShowHead on rows 0, 2, 4.
        if (i == FSelectedIndex)
            ACanvas.fillRect(row, QColor::fromRgba(FSelectedColor));
        else if (FIsInterLace && (FIsShowHead ? i % 2 == 0 : i % 2 == 1))
            ACanvas.fillRect(row, QColor::fromRgba(FInterlaceColor));
    }

    // A separate pass after all row fills, since the fill of the next row would otherwise cover
    // the lower half of a line.
    if (FShowHLine && !FSpliterBmp.isNull()) {
        const qreal lineH = FSpliterBmp.height();
        for (int k = 1; k <= rows; ++k) {
            const qreal y = area.top() + k * h;
            if (H - lineH > y)
                DrawLineWithBitmap(&ACanvas, FSpliterBmp, QRectF(0, std::trunc(y - lineH / 2), W, lineH), ListLineEnd,
                                   FSpliterBmp.width() - ListLineEnd, false, 1, false);
        }
    }

    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const qreal textH = std::ceil(KindTextSize(QStringLiteral("^p"), TextFont()).height());
    TVantOwnedList<TVantLink>& links = FLinks.Items();
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        const qreal y = area.top() + i * h;
        const QRectF row(area.left(), y, area.width(), h);
        // Centres the line in its row: with h = 25 and textH = 17 it starts 4 pixels down. Padding
        // is taken off both sides, the scroll bar's width off the right only: 168 - 20 - 8 = 140.
        QRectF text(row.left() + FTextPadding, y + (h - textH) / 2, row.width() - 2 * FTextPadding - scrollBar, textH);
        text.setBottom(std::min(text.bottom(), H - 1));
        if (text.top() < H)
            DrawKindText(ACanvas, text, FTextItemsList[i], false, 1, FTextHAlign, VaMiddle);
        // There may be fewer links than items, hence the test. The area is written before
        // SyncEntryAreaFromLink, which passes it on to the entry.
        if (i < links.Count())
            links[i]->Area.SetCoords(row.left(), row.top(), row.right(), row.bottom());
        SyncEntryAreaFromLink(i);
        DrawItemFlags(ACanvas, i);
    }
    ACanvas.restore();
}

// ---------------------------------------------------------------------------------------
// the element

void TVantList::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFloat(props, VantComXml::ItemHeight, FItemHeight.FValue);
    XmlSetChildText(props, VantComXml::IsInterlace, XmlBoolText(FIsInterLace));
    XmlSetChildText(props, VantComXml::InterlaceColor, QString::number(FInterlaceColor));
    XmlSetChildText(props, VantComXml::ShowHLine, XmlBoolText(FShowHLine));
}

void TVantList::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    TRange range = FItemHeight;
    // Rows taller than the range's maximum would be placed past any page; a lower height
    // is kept (a missing one reads as 10) and drawn at least one pixel high.
    range.FValue = std::min(ReadKindFloat(props, VantComXml::ItemHeight, ListStoredItemHeight), range.FMax);
    // OnChange is called from here, while the bands and the line setting still hold their old
    // values.
    SetItemHeight(&range);
    // A missing element reads as no bands, though DoInitialize turns them on; a missing colour
    // keeps the present one.
    SetIsInterlace(ReadKindBool(props, VantComXml::IsInterlace, false));
    SetInterlaceColor(ReadKindColor(props, VantComXml::InterlaceColor, FInterlaceColor));
    SetShowHLine(ReadKindBool(props, VantComXml::ShowHLine, false));
}

// =======================================================================================
// TVantBreadCrumbs

void TVantBreadCrumbs::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetSizeModes(TComSizeModes());
}

void TVantBreadCrumbs::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantBreadCrumbs::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("首页,软件,下载,万朴");
}

void TVantBreadCrumbs::SetGAP(TRange* AValue)
{
    FGap.CopyFrom(AValue);
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantBreadCrumbs::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(1, true);
    Repaint();
}

// The first crumb stands for all; with no crumbs an empty string is measured. Measuring and
// drawing both use this height.
qreal TVantBreadCrumbs::ItemTextHeight() const
{
    const QString first = FTextItemsList.isEmpty() ? QString() : FTextItemsList.first();
    return std::ceil(KindTextSize(first, TextFont()).height());
}

void TVantBreadCrumbs::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    const QFont font = TextFont();
    qreal height = ItemTextHeight();
    // A separator taller than the text sets the height: text 17 and separator 20 give 20, and
    // DrawFace then starts the text at floor(1.5) = 1.
    if (const QImage* separator = GetModelCommonAsset(QStringLiteral("separator")))
        height = std::max<qreal>(height, separator->height());
    qreal width = 0;
    for (const QString& item : FTextItemsList)
        width += std::ceil(CalSingleLineTextWidth(item, font));
    // Crumbs of 30, 30, 30 and 40 pixels with a gap of 12 give 130 + 3 * 12 = 166; the lower bound
    // keeps an empty list at width 0.
    width += std::max<qsizetype>(FTextItemsList.size() - 1, 0) * FGap.FValue;
    SetSize(QSizeF(width, height));
}

void TVantBreadCrumbs::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    const qreal H = Height();
    const qreal th = ItemTextHeight();
    const QImage* separator = GetModelCommonAsset(QStringLiteral("separator"));
    TVantOwnedList<TVantLink>& links = FLinks.Items();
    const int count = static_cast<int>(FTextItemsList.size());
    qreal x = 0;
    for (int i = 0; i < count; ++i) {
        // Saved and restored per crumb, so that the underline or the black pen of one does not
        // reach the next drawing step.
        ACanvas.save();
        PrepareCanvasFont(&ACanvas);
        const bool current = i == count - 1;
        if (current) {
            ACanvas.setPen(QColor::fromRgba(CrumbCurrentColor));
        } else {
            QFont font = ACanvas.font();
            font.setUnderline(true);
            ACanvas.setFont(font);
        }
        const qreal tw = std::ceil(CalSingleLineTextWidth(FTextItemsList[i], TextFont()));
        const QRectF T(x, std::floor((H - th) / 2), tw, th);
        DrawKindText(ACanvas, T, FTextItemsList[i], false, 1, HaLeft, VaMiddle);
        ACanvas.restore();
        if (!current && separator) {
            const QSizeF size = separator->deviceIndependentSize();
            // Half the gap past the text: text ending at 40 and a gap of 12 put the centre at 46,
            // and a picture 8 wide spans 42 to 50. Without the picture the gap is still kept.
            const QPointF centre(T.right() + FGap.FValue / 2, H / 2);
            DrawKindPicture(ACanvas, *separator, QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
        }
        if (i < links.Count())
            links[i]->Area.SetCoords(T.left(), T.top(), T.right(), T.bottom());
        SyncEntryAreaFromLink(i);
        DrawItemFlags(ACanvas, i);
        x += tw + FGap.FValue;
    }
}

void TVantBreadCrumbs::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (props)
        WriteKindFloat(props, VantComXml::Gap, FGap.FValue);
}

void TVantBreadCrumbs::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    TRange range = ReadKindGap(props);
    SetGAP(&range);
}
