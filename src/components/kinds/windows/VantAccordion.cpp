/*
 * Shows a list of headings of which at most one is expanded, with its child lines beneath it. The
 * text is a flat list of lines, and SelectedIndex, which may point at a heading or a child,
 * decides which group is open. CountVisibleRows works that out afresh for both measuring and
 * drawing, so the two agree on the rows. Changes of text, selection or item height ask for a new
 * measurement, because the automatic height depends on them. Drawing also records the area of the
 * items it reaches.
 */
#include "components/kinds/windows/VantAccordion.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

constexpr float AccordionItemHeight = 29;
// The separator picture keeps its first 5 pixels and its part from pixel 55 on.
constexpr int AccordionLineHead = 5;
constexpr int AccordionLineTail = 55;
constexpr qreal AccordionTextMargin = 5;

// The leading dash is the only thing that tells a child from a heading, so an empty line counts as
// a heading. DrawFace cuts the dash off before it draws the text.
bool IsChildLine(const QString& ALine)
{
    return ALine.startsWith(QLatin1Char('-'));
}

// A usable item height: positive and finite.
bool IsItemHeight(float AValue)
{
    // DrawFace divides by the item height, so zero, negative, infinite and NaN values must not get
    // into FItemHeight.
    return std::isfinite(AValue) && AValue > 0;
}

} // namespace

void TVantAccordion::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetSize(QSizeF(150, 245));
    // Auto size never goes below the size the accordion starts with.
    FDefaultWidth = Width();
    FDefaultHeight = Height();
}

void TVantAccordion::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    // Without a model the height is 0, which fails the check below and leads to the built-in
    // height of 29.
    const float height = FModel ? static_cast<float>(JsonReadFloat(FModel->Data, "itemHeight")) : 0;
    FItemHeight = IsItemHeight(height) ? height : AccordionItemHeight;
    // The lower limit for auto size moves to the size the accordion has when the look is loaded.
    FDefaultWidth = Width();
    FDefaultHeight = Height();
    SetDefaultText();
}

void TVantAccordion::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("项目一\r\n项目二\r\n-项目二、一\r\n-项目二、二\r\n项目三\r\n项目四");
}

void TVantAccordion::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    ParseTextItems(0, true);
    // The unchanged index is applied again after the parse, so that it is handled with the new
    // items in place.
    SetSelectedIndex(SelectedIndex());
    SetNeedMeasureSize(true);
}

void TVantAccordion::DoSelectedIndexChanged(int AIndex)
{
    TVantStyleTextComponent::DoSelectedIndexChanged(AIndex);
    // Another selection can open another group with a different number of children, which changes
    // the automatic height.
    SetNeedMeasureSize(true);
}

void TVantAccordion::DoBorderVisibleChanged(bool AValue)
{
    TVantStyleTextComponent::DoBorderVisibleChanged(AValue);
    FCanDrawModelSkin = AValue;
    Repaint();
}

void TVantAccordion::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar());
}

// Finds the open group and counts the rows to show. Expanded is the number of the heading, counted
// from 1, that is or owns the selected line. With the default text and index 3, the second child
// of the second heading, Expanded is 2, Heads is 4 and Rows is 4 + 2 = 6.
TAccordionRows TVantAccordion::CountVisibleRows() const
{
    TAccordionRows rows;
    rows.Selected = SelectedIndex();
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        if (!IsChildLine(FTextItemsList[i]))
            ++rows.Heads;
        if (i == rows.Selected)
            rows.Expanded = rows.Heads;
    }
    // A second pass is needed because children above the selected line belong to the group too.
    // The test head > 0 leaves out child lines that stand before the first heading.
    int children = 0;
    int head = 0;
    for (const QString& line : FTextItemsList) {
        if (!IsChildLine(line))
            ++head;
        else if (head > 0 && head == rows.Expanded)
            ++children;
    }
    rows.Rows = rows.Heads + children;
    return rows;
}

void TVantAccordion::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    const QFont font = TextFont();
    // Set even without auto size, because DrawFace indents the child lines by it.
    FIndentation = static_cast<float>(std::ceil(CalSingleLineTextWidth(QStringLiteral("DD"), font)));
    if (IsAutoSize()) {
        PrepareCanvasFont();
        qreal widest = 0;
        // Lines of collapsed groups are measured too, so the width stays the same when another
        // group opens.
        for (const QString& line : FTextItemsList)
            widest = std::max(widest, std::ceil(CalSingleLineTextWidth(line, font)));
        const TAccordionRows rows = CountVisibleRows();
        // Two spare rows are added. Six rows of 29 give 8 * 29 = 232, so a default height of 245
        // wins; seven rows give 261.
        SetSize(QSizeF(std::max<qreal>(widest, FDefaultWidth),
                       std::max<qreal>((rows.Rows + 2) * FItemHeight, FDefaultHeight)));
        SetSizeModes(TComSizeModes());
    } else if (!SizeLocked()) {
        SetSizeModes(TComSizeModes{SmHori, SmVert});
    }
    Repaint();
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantAccordion::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    const qreal IH = FItemHeight;
    const QRectF R = BorderVisible() ? GetContentRect() : LocalRect();
    const qreal W = Width();
    ACanvas.fillRect(R, QColor::fromRgba(Color()));
    const TAccordionRows rows = CountVisibleRows();
    const qreal sw = ShowVerticalScrollBar() ? GetScrollBarWidth() : 0;
    const QImage* line = GetModelCommonAsset(QStringLiteral("HLine_1"));
    const qreal lineH = line ? line->deviceIndependentSize().height() : 0;
    const auto drawSeparator = [&](qreal AY) {
        if (!line || line->isNull())
            return;
        DrawLineWithBitmap(&ACanvas, *line, QRectF(0, AY, W, lineH), AccordionLineHead, AccordionLineTail, false, 1,
                           false);
    };
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    ACanvas.setPen(QColor::fromRgba(TextColor()));

    qreal y = R.top();
    int head = 0;
    bool afterExpanded = false;
    qreal childrenTop = -1;
    qreal nextHeadTop = -1;
    QRectF area;
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        const QString& text = FTextItemsList[i];
        if (!IsChildLine(text)) {
            ++head;
            if (afterExpanded) {
                // Moves the headings after the open group to the bottom edge. In a borderless area
                // 245 high with six rows of 29, two of them children of the second heading, 71 is
                // left and y goes from 116 to 158. Headings below the group are drawn one item
                // height under y, so the last two cover 187 to 216 and 216 to 245.
                const qreal left = R.height() - rows.Rows * IH;
                if (left <= 0)
                    y += R.height() - RoundHalfEven<qreal>(R.height() / IH) * IH;
                else
                    y += left - IH;
            }
            if (R.height() < y + IH)
                break;
            // Cleared once the gap is added, so the gap is added only once and the children of
            // later headings are skipped.
            afterExpanded = false;
            const bool below = rows.Expanded > 0 && head > rows.Expanded;
            QRectF row(R.left(), below ? y + IH : y, R.width(), IH);
            if (head == rows.Expanded) {
                ACanvas.fillRect(row, QColor::fromRgba(SelectedColor()));
                afterExpanded = true;
            }
            if (!BorderVisible())
                row.adjust(1, 0, -1, 0);
            // Headings below the open group carry their line on the top edge, the others on the
            // bottom edge.
            if (below)
                drawSeparator(RoundHalfEven<qreal>(row.top() - lineH / 2));
            else
                drawSeparator(row.bottom() - lineH / 2);
            // These two values bound the scroll bar: the bottom of the open heading and the top of
            // the next one, 58 and 187 in the example above.
            if (head == rows.Expanded)
                childrenTop = y + IH;
            else if (head == rows.Expanded + 1 && rows.Expanded > 0)
                nextHeadTop = y + IH;
            DrawKindText(ACanvas, row.adjusted(AccordionTextMargin, 0, -AccordionTextMargin, 0), text, false, 1,
                         TextHAlign(), VaMiddle);
            area = row;
            y += IH;
        } else if (afterExpanded) {
            if (R.height() < y + IH)
                break;
            // One pixel stays free above and below, so a child at y = 58 with height 29 fills 59
            // to 86.
            const QRectF row(R.left(), y + 1, R.width() - sw, IH - 2);
            if (i == SelectedIndex())
                ACanvas.fillRect(row, QColor::fromRgba(SelectedColor()));
            const QRectF textRect = Ltrb(R.left() + FIndentation, row.top(), R.width() - sw, row.bottom());
            DrawKindText(ACanvas, textRect, text.mid(1), false, 1, TextHAlign(), VaMiddle);
            area = textRect;
            y += IH;
        }
        // A child of a collapsed group shares the area of the item before it.
        SetKindItemArea(*this, i, area);
        DrawItemFlags(ACanvas, i);
    }
    ACanvas.restore();
    // No heading was drawn after the open group, so the bar's range ends at the height of the
    // area.
    if (nextHeadTop < 0)
        nextHeadTop = R.height();
    if (ShowVerticalScrollBar()) {
        const qreal bar = GetScrollBarWidth();
        SetVerticalScrollBarRect(Ltrb(R.right() - bar, childrenTop, R.right(), nextHeadTop + 2));
    }
}

// ---------------------------------------------------------------------------------------
// element

void TVantAccordion::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    WriteKindFloat(XmlForceChild(ANode, "controlProperties"), VantComXml::ItemHeight, FItemHeight);
}

void TVantAccordion::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // The present height is handed in as the fallback, and a value that is not usable leaves
    // FItemHeight as it was.
    const float height = ReadKindKeptFloat(props, VantComXml::ItemHeight, FItemHeight);
    if (IsItemHeight(height))
        FItemHeight = height;
    SetNeedMeasureSize(true);
}
