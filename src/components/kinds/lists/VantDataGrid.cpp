/*
 * Shows comma-separated text lines as a table with a header band, striped rows, marks and
 * separators. A text change splits the lines into FCellItems; measuring trims the cells and
 * derives row heights, column widths and weights; DrawFace lays all this out against the current
 * size. Text must be measured before it can be drawn, and a row count that disagrees with the
 * measured heights stops the drawing early. A closing line in braces sets weights and alignments:
 * it stays in the text and cell lists but is left out of the row count once measured. Row 0 is the
 * header.
 */
#include "components/kinds/lists/VantDataGrid.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

// Alpha is the top byte, as QColor::fromRgba reads it, so the band is opaque.
constexpr TAlphaColor GridHeaderColor = 0xFF999999;
// Rows are at least this high; marks are this large; sort marks take this column.
constexpr int GridMinRowHeight = 22;
constexpr qreal GridMarkSize = 16;
constexpr qreal GridSortWidth = 12;
// Taken off the right edge twice over: ColumnWidth leaves it out of the shared width, and DrawFace
// gives the same strip to the bar.
constexpr qreal GridScrollBarWidth = 14;
// Line pictures keep this much of each end when stretched.
constexpr int GridLineCap = 10;
// The grid's horizontal line element; the list's is spelled "ShowHLine".
const char* const GridShowHLineElement = "showHLine";

// The values index FPictures, which DoInitialize fills by asking the model for picture 0, 1 and so
// on. The order here must therefore match the model's.
enum TGridPicture { GpBorder, GpUp, GpDown, GpCheck, GpChecked, GpRadio, GpRadioSelected };

// The size of a cell's text, lines cut at line breaks.
QSizeF GridTextSize(const QString& AText, const QFont& AFont)
{
    // Each line has the height of the sample "^p", whatever its own letters are, so rows with the
    // same number of lines come out equally high. An empty text still counts as one line.
    const QStringList lines = AText.split(QLatin1Char('\n'));
    qreal width = 0;
    for (const QString& line : lines)
        width = std::max(width, CalSingleLineTextWidth(line, AFont));
    return QSizeF(width, lines.size() * KindTextSize(QStringLiteral("^p"), AFont).height());
}

} // namespace

void TVantDataGrid::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    for (int i = 0; i < static_cast<int>(FPictures.size()); ++i)
        FPictures[i] = GetKindLookPicture(FModel, i);
    SetMinSize(QSizeF(10, 10));
    SetSize(QSizeF(400, 200));
}

void TVantDataGrid::LoadLookFromModel()
{
    // The base loads first so that the grid's own values stand. They are assigned to the fields
    // directly, without the repaint each setter would ask for.
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
    FIsInterLace = true;
    if (FModel)
        FInterlaceColor = Color2AlphaColor(FModel->GetInterlaceColor(), FModel->GetBackgroundAlpha());
    FShowHeader = true;
    FItemHeight = TRange(static_cast<float>(GetDefaultItemHeight()), 16, 200, 1);
    // A new grid shows vertical lines and no horizontal ones, while XMLToProperty passes the
    // opposite fallbacks for missing elements.
    FShowHLine = false;
    FShowVline = true;
}

void TVantDataGrid::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // The sample has a header with all three sort marks, five data rows and the column line. Its
    // weights add up to 16, so without a scroll bar the first column of a grid 400 wide gets 25
    // percent, or 100, and the second 50.
    FText = QStringLiteral("姓名 ^, 年龄 ^v, 拼音, 职位 v \r\n张三,43, zhang san, 总经理, [x]\r\n"
                           "李四,43, li si, 设计师, [x]\r\n王五,25, wang wu, 工程师, [x]\r\n"
                           "赵六, :),zhao liu, 工程师, [x]\r\n周七, :),zhou qi, 人事经理,[]\r\n{4,2R,4R,4C,2C}");
}

QString TVantDataGrid::InteractiveEntryCaption(int AIndex)
{
    QStringList words;
    // Reduces a row to its readable words: a first data row of the sample text becomes its four
    // text cells joined by spaces, without the "[x]".
    for (QString cell : SplitGridLine(TVantStyleTextComponent::InteractiveEntryCaption(AIndex))) {
        cell = cell.trimmed();
        // The header's sort marks, the cells' check and radio marks are pictures.
        if (AIndex == 0) {
            TakeGridSortMark(cell);
            // Cutting the mark off "Name ^" leaves a space at the end, hence the second trim.
            cell = cell.trimmed();
        }
        if (GridCellMark(cell) != CmNone)
            continue;
        cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!cell.isEmpty())
            words << cell;
    }
    return words.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------------------------------
// properties

void TVantDataGrid::SetInterlaceColor(TAlphaColor AValue)
{
    // An unchanged value asks for no repaint; the other setters with this test work the same way.
    if (FInterlaceColor == AValue)
        return;
    FInterlaceColor = AValue;
    Repaint();
}

void TVantDataGrid::SetIsInterlace(bool AValue)
{
    if (FIsInterLace == AValue)
        return;
    FIsInterLace = AValue;
    Repaint();
}

void TVantDataGrid::SetItemHeight(TRange* AValue)
{
    // Only the values are taken over: XMLToProperty passes the address of a local range. DrawFace
    // reads the height anew each time, so a repaint is enough to show it in the rows.
    FItemHeight.CopyFrom(AValue);
    Repaint();
}

void TVantDataGrid::SetShowVLine(bool AValue)
{
    if (FShowVline == AValue)
        return;
    FShowVline = AValue;
    Repaint();
}

void TVantDataGrid::SetShowHLine(bool AValue)
{
    if (FShowHLine == AValue)
        return;
    FShowHLine = AValue;
    Repaint();
}

void TVantDataGrid::SetIsShowHead(bool AValue)
{
    if (FShowHeader == AValue)
        return;
    FShowHeader = AValue;
    Repaint();
}

void TVantDataGrid::DoIsAutoSizeChanged(bool AValue)
{
    TVantStyleTextComponent::DoIsAutoSizeChanged(AValue);
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori, SmVert});
    // Only switching it on needs a measure, as the size is fitted to the cells there.
    if (AValue)
        MeasureSize();
}

void TVantDataGrid::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    // The scroll position can be edited only while there is a bar to show it.
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar());
}

// ---------------------------------------------------------------------------------------
// text and measuring

void TVantDataGrid::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // Fills FTextItemsList, which the rest of this method reads.
    ParseTextItems(0, true);
    // The column line is no row: it keeps no link and no entry.
    if (!FTextItemsList.isEmpty() && IsGridColumnLine(FTextItemsList.last())) {
        const int rows = static_cast<int>(FTextItemsList.size()) - 1;
        TVantOwnedList<TVantLink>& links = FLinks.Items();
        // Links and entries stand in line order, so removing from the end takes those of the
        // column line and keeps the others at their row's index.
        while (links.Count() > rows)
            links.Delete(links.Count() - 1);
        TVantOwnedList<TInteractiveEntry>& entries = FInteractiveEntries.Items;
        while (entries.Count() > rows)
            entries.Delete(entries.Count() - 1);
    }
    FCellItems.clear();
    for (const QString& line : FTextItemsList)
        FCellItems.append(SplitGridLine(line));
    // Still counts a column line; DoMeasureSize takes it off. The sample text gives 7 here and 6
    // after measuring, and a count that differs from the size of FRowHeight makes DrawFace stop
    // before the rows.
    FRowCount = static_cast<int>(FCellItems.size());
    Repaint();
}

int TVantDataGrid::Padding() const
{
    return FModel ? static_cast<int>(JsonReadInt(FModel->Data, "padding")) : 0;
}

int TVantDataGrid::RoundedItemHeight() const
{
    // A height below one pixel or of no number fills with 1-pixel rows.
    const float value = FItemHeight.FValue;
    // The minimum of 1 also ends the filler loop in DrawFace, which steps down by this height and
    // would never finish with 0.
    return std::isfinite(value) ? std::max(RoundHalfEven(KeptKindValue(value)), 1) : 1;
}

void TVantDataGrid::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    // Text cannot be measured without a canvas, so the former counts and widths stay as they are.
    if (!HasCanvas())
        return;
    FColumnCount = 0;
    // The cells of the column line count too, so a weight with no cell above it still makes a
    // column. The largest count also keeps every index into FCellWidth within range.
    for (const QStringList& cells : FCellItems)
        FColumnCount = std::max(FColumnCount, static_cast<int>(cells.size()));
    PrepareCanvasFont();
    const QFont font = TextFont();
    const int padding = Padding();
    const bool hasColumnLine = !FCellItems.isEmpty() && IsGridColumnLine(FTextItemsList.last());
    FRowCount = static_cast<int>(FCellItems.size()) - (hasColumnLine ? 1 : 0);
    FCellWidth = QList<int>(FColumnCount, 0);
    FRowHeight = QList<int>(FRowCount, GridMinRowHeight);
    for (int r = 0; r < FRowCount; ++r) {
        QStringList& cells = FCellItems[r];
        for (int c = 0; c < cells.size(); ++c) {
            // Trimmed in the stored list, so drawing later sees the same text that was measured
            // here.
            cells[c] = cells[c].trimmed();
            // An empty cell is measured as a space, so that it still counts with the height of a
            // line.
            const QSizeF size = GridTextSize(cells[c].isEmpty() ? QStringLiteral(" ") : cells[c], font);
            // A text 30.2 wide with a padding of 5 needs 31 + 10 = 41. Padding widens the column
            // only; the row height has none.
            FCellWidth[c] = std::max(FCellWidth[c], static_cast<int>(std::ceil(size.width())) + 2 * padding);
            FRowHeight[r] = std::max(FRowHeight[r], static_cast<int>(std::ceil(size.height())));
        }
    }
    // Comes before the columns are parsed, because ParseGridColumns is given the width that
    // results from it.
    if (IsAutoSize()) {
        int width = 0, height = 0;
        for (int w : FCellWidth)
            width += w;
        for (int h : FRowHeight)
            height += std::max(h, RoundedItemHeight());
        SetSize(QSizeF(width, height));
    }
    FColumns = ParseGridColumns(hasColumnLine ? FTextItemsList.last().trimmed() : QString(), FCellWidth, Width());
}

int TVantDataGrid::ColumnWidth(int AIndex) const
{
    // Worked out on each call from the current width, so weighted columns follow a resize without
    // a new measure.
    return GridColumnWidth(FColumns, FCellWidth, AIndex, Width(), ShowVerticalScrollBar() ? GridScrollBarWidth : 0);
}

THoriAlign TVantDataGrid::ColumnAlign(int AColumn) const
{
    // Letters are stored as they were written, so case is evened out here. A column without a
    // letter falls back to the alignment of the component's text.
    const QString letter = AColumn < FColumns.Align.size() ? FColumns.Align[AColumn].toUpper() : QString();
    if (letter == QLatin1String("C"))
        return HaCenter;
    if (letter == QLatin1String("L"))
        return HaLeft;
    if (letter == QLatin1String("R"))
        return HaRight;
    return FTextHAlign;
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantDataGrid::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Each picture is copied once and then reused. If the model has none, the copy stays null, the
    // lookup is repeated at the next drawing and the line is left out.
    if (FVLineBmp.isNull())
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("VLine_1")))
            FVLineBmp = *line;
    if (FHLineBmp.isNull())
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("HLine_1")))
            FHLineBmp = *line;
}

void TVantDataGrid::DrawHLine(QPainter& ACanvas, qreal AY) const
{
    if (FHLineBmp.isNull())
        return;
    const qreal h = FHLineBmp.height();
    // The picture is centred on AY, so half of it lies below; the line test in DrawFace allows for
    // that half.
    DrawLineWithBitmap(&ACanvas, FHLineBmp, QRectF(0, AY - h / 2, Width(), h), GridLineCap,
                       FHLineBmp.width() - GridLineCap, false, 1, false);
}

void TVantDataGrid::DrawMark(QPainter& ACanvas, TGridCellMark AMark, const QRectF& ARect) const
{
    // AMark must not be CmNone, which would end up at GpRadioSelected; both callers test for it
    // first.
    const TGridPicture index = AMark == CmCheck ? GpCheck
        : AMark == CmChecked                    ? GpChecked
        : AMark == CmRadio                      ? GpRadio
                                                : GpRadioSelected;
    if (!FPictures[index].IsNull())
        DrawKindPicture(ACanvas, FPictures[index].Bitmap, ARect);
}

void TVantDataGrid::DrawDataCell(QPainter& ACanvas, const QString& AText, int AColumn, qreal AX, qreal AHeight,
                                 qreal AY) const
{
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return;
    const qreal w = ColumnWidth(AColumn);
    const qreal padding = Padding();
    const THoriAlign align = ColumnAlign(AColumn);
    if (const TGridCellMark mark = GridCellMark(text); mark != CmNone) {
        // In a column 20 wide with a padding of 5 a right-aligned mark would start at 20 - 5 - 16
        // = -1. It would reach into the column before, so the test below leaves it out.
        const qreal left = align == HaLeft ? AX + padding
            : align == HaCenter            ? AX + std::trunc((w - GridMarkSize) / 2)
                                           : AX + w - padding - GridMarkSize;
        if (left >= AX)
            DrawMark(ACanvas, mark,
                     QRectF(left, std::trunc(AHeight / 2) + AY - GridMarkSize / 2, GridMarkSize, GridMarkSize));
        return;
    }
    DrawKindText(ACanvas, Ltrb(AX + padding, AY, AX + w - padding, AY + AHeight), text, false, 1, align, VaMiddle);
}

void TVantDataGrid::DrawHeaderCell(QPainter& ACanvas, const QString& AText, int AColumn, qreal AX, qreal ABand) const
{
    QString text = AText.trimmed();
    if (text.isEmpty())
        return;
    // A band higher than the grid is cut to it, so text and marks are centred in the part that
    // shows.
    const qreal hb = std::min<qreal>(ABand, static_cast<qreal>(Height()));
    const qreal w = ColumnWidth(AColumn);
    const qreal padding = Padding();
    // The right edge is held inside the grid; a column that starts beyond it gets an empty
    // rectangle and is skipped.
    QRectF rect = Ltrb(AX + padding, 0, std::min<qreal>(AX + padding + w, std::trunc(Width())) - padding, hb);
    if (rect.left() >= rect.right())
        return;
    // Must come before the text is drawn or tested for a check mark, since it cuts the sort mark
    // off the text.
    const TGridSortMark sort = TakeGridSortMark(text);
    // Frees a strip of 16 on the right for the sort picture: a gap of 2, the picture's 12 and 2 to
    // spare.
    if (sort != GsNone)
        rect.setRight(rect.right() - GridMarkSize);
    const THoriAlign align = ColumnAlign(AColumn);
    if (const TGridCellMark mark = GridCellMark(text.trimmed()); mark != CmNone) {
        const qreal left = align == HaLeft ? rect.left()
            : align == HaCenter            ? rect.center().x() - GridMarkSize / 2
                                           : rect.right() - GridMarkSize - padding;
        DrawMark(ACanvas, mark,
                 QRectF(left, RoundHalfEven<qreal>(hb / 2 - GridMarkSize / 2), GridMarkSize, GridMarkSize));
    } else {
        DrawKindText(ACanvas, rect, text, false, 1, align, VaMiddle);
    }
    // Starts from the shortened rectangle, so the picture falls into the strip freed above.
    const qreal left = rect.right() + 2;
    const qreal right = left + GridSortWidth;
    const TKindLookPicture& up = FPictures[GpUp];
    const TKindLookPicture& down = FPictures[GpDown];
    if (sort == GsUp && !up.IsNull())
        DrawKindPicture(ACanvas, up.Bitmap,
                        Ltrb(left, RoundHalfEven<qreal>((hb - 12) / 2), right, RoundHalfEven<qreal>((hb + 12) / 2)));
    else if (sort == GsDown && !down.IsNull())
        DrawKindPicture(ACanvas, down.Bitmap,
                        Ltrb(left, RoundHalfEven<qreal>((hb - 12) / 2), right, RoundHalfEven<qreal>((hb + 12) / 2)));
    else if (sort == GsBoth) {
        if (!up.IsNull())
            DrawKindPicture(ACanvas, up.Bitmap,
                            Ltrb(left, RoundHalfEven<qreal>(hb / 2 - 6), right, std::ceil(hb / 2 - 1)));
        if (!down.IsNull())
            DrawKindPicture(ACanvas, down.Bitmap,
                            Ltrb(left, std::floor(hb / 2 + 1), right, RoundHalfEven<qreal>(hb / 2 + 6)));
    }
}

void TVantDataGrid::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    PrepareCache();
    const qreal W = Width();
    const qreal B = Height();
    ACanvas.fillRect(LocalRect(), QColor::fromRgba(Color()));
    // Clears the areas of all lines before the early return, so none from an earlier layout
    // remains. The column line gets no new one further down.
    for (int i = 0; i < FTextItemsList.size(); ++i)
        SetKindItemArea(*this, i, QRectF());
    // Stands before save, so the return leaves the painter's state balanced.
    if (FCellItems.isEmpty() || FRowHeight.size() != FRowCount)
        return;
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const int ih = RoundedItemHeight();
    const int padding = Padding();

    // Header band.
    qreal H = 0;
    if (FShowHeader) {
        // With no rows, as when the text is only a column line, the band takes its height from the
        // font.
        H = FRowCount > 0 ? FRowHeight[0]
                          : padding + RoundHalfEven<qreal>(KindTextSize(QStringLiteral("^p"), TextFont()).height());
        ACanvas.fillRect(Ltrb(0, 0, W, std::min(H, B)), QColor::fromRgba(GridHeaderColor));
        if (H <= B && FShowHLine)
            DrawHLine(ACanvas, H);
    }
    if (ShowVerticalScrollBar())
        SetVerticalScrollBarRect(Ltrb(W - GridScrollBarWidth, H, W, B));

    // The rows' tops and heights.
    QList<qreal> tops, heights;
    qreal y = 0;
    for (int r = 0; r < FRowCount; ++r) {
        // The header keeps its measured height; other rows are raised to the item height. Without
        // the header band row 0 is treated like them.
        const qreal h = r == 0 && FShowHeader ? H : std::max(FRowHeight[r], ih);
        tops << y;
        heights << h;
        y += h;
    }

    // Stripes and lines: every second data row, starting with a plain one, filled and lined
    // at both edges. The filler rows below go on from the bottom of the last rectangle drawn
    // plus one row, so that a filled last row is followed by a plain one: the first filler
    // row is filled, and then every second.
    if (FIsInterLace || FShowHLine) {
        // With a header the data rows start at 1, so rows 2, 4 and so on are striped.
        const int first = FShowHeader ? 1 : 0;
        const qreal lineH = FHLineBmp.isNull() ? 0 : FHLineBmp.height();
        // The bottom of the last rectangle drawn: the header band and its line so far.
        qreal drawnBottom = 0;
        if (FShowHeader)
            drawnBottom = H <= B && FShowHLine ? H + lineH / 2 : std::min(H, B);
        // False once a line would reach the bottom: nothing more is drawn.
        const auto line = [&](qreal AY) {
            // The lower half of the line must still fit above the bottom edge.
            if (AY + lineH / 2 >= B)
                return false;
            DrawHLine(ACanvas, AY);
            drawnBottom = AY + lineH / 2;
            return true;
        };
        const auto stripe = [&](qreal ATop, qreal AHeight) {
            if (FIsInterLace) {
                ACanvas.fillRect(Ltrb(0, ATop, W, std::min(ATop + AHeight, B)), QColor::fromRgba(FInterlaceColor));
                drawnBottom = std::min(ATop + AHeight, B);
            }
            // Lines at both edges of every second row also enclose the plain rows between them. If
            // the first line fails the second is not tried, and the false result ends both loops.
            return !FShowHLine || (line(ATop) && line(ATop + AHeight));
        };
        bool going = true;
        for (int r = first; r < FRowCount && going; ++r) {
            if (tops[r] >= B)
                break;
            if ((r - first) % 2 == 1)
                going = stripe(tops[r], heights[r]);
        }
        if (going && FRowCount > 0) {
            const qreal lastHeight = std::max<qreal>(heights[FRowCount - 1], ih);
            int f = 0;
            // With a header of 22, two data rows of 30 and no lines, row 2 fills 52 to 82. The
            // fillers start at 82 + 30 = 112: filled to 142, plain to 172, then filled to the
            // bottom.
            for (qreal y = RoundHalfEven<qreal>(drawnBottom) + lastHeight; going && y < B; y += ih, ++f)
                if (f % 2 == 0)
                    going = stripe(y, ih);
        }
    }

    // Link areas and the selected row.
    for (int r = 0; r < FRowCount; ++r) {
        const QRectF band = Ltrb(0, tops[r], W, tops[r] + heights[r]);
        SetKindItemArea(*this, r, band);
        if (r == FSelectedIndex)
            ACanvas.fillRect(Ltrb(0, band.top(), W, std::min(band.bottom(), B)), QColor::fromRgba(FSelectedColor));
        DrawItemFlags(ACanvas, r);
    }

    // Texts, column by column.
    qreal x = 0;
    for (int c = 0; c < FColumnCount; ++c) {
        for (int r = 0; r < FRowCount; ++r) {
            // The tops only grow, so the first row that does not fit ends the column; a row cut by
            // the bottom edge shows its stripe but no text.
            if (tops[r] + heights[r] > B)
                break;
            // Rows may have fewer cells than the widest one; the missing ones are drawn as empty.
            const QString text = c < FCellItems[r].size() ? FCellItems[r][c] : QString();
            // Row 0 is drawn as a header even when the band is hidden; it then lies at the top
            // with the height of an ordinary row.
            if (r == 0)
                DrawHeaderCell(ACanvas, text, c, x, heights[0]);
            else
                DrawDataCell(ACanvas, text, c, x, heights[r], tops[r]);
        }
        x += ColumnWidth(c);
    }

    // Column separators.
    if (FShowVline && !FVLineBmp.isNull()) {
        qreal lineX = 0;
        // There is no line after the last column. A line at 0, left by leading columns without
        // width, or one past the right edge is skipped, and each runs down through the filler
        // rows.
        for (int c = 0; c + 1 < FColumnCount; ++c) {
            lineX += ColumnWidth(c);
            if (lineX > 0 && lineX + FVLineBmp.width() <= W)
                DrawLineWithBitmap(&ACanvas, FVLineBmp, QRectF(lineX, 0, FVLineBmp.width(), B), GridLineCap,
                                   FVLineBmp.height() - GridLineCap, true, 1, false);
        }
    }
    ACanvas.restore();

    // Drawn last and after restore, so the border lies over the cells and does not take on the
    // painter state set for them.
    if (BorderVisible() && !FPictures[GpBorder].IsNull())
        DrawKindScale9(ACanvas, FPictures[GpBorder].Bitmap, FPictures[GpBorder].Scale9, LocalRect());
}

// ---------------------------------------------------------------------------------------
// the element

void TVantDataGrid::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    // The element the base may have written is reused: reading looks up the first child of this
    // name, so values in a second one would be missed.
    if (!props)
        props = ANode.append_child("controlProperties");
    XmlSetChildText(props, VantComXml::ShowVLine, XmlBoolText(FShowVline));
    XmlSetChildText(props, GridShowHLineElement, XmlBoolText(FShowHLine));
    XmlSetChildText(props, VantComXml::IsShowHead, XmlBoolText(FShowHeader));
    XmlSetChildText(props, VantComXml::InterlaceColor, QString::number(FInterlaceColor));
    XmlSetChildText(props, VantComXml::ItemHeight, QString::number(RoundedItemHeight()));
    XmlSetChildText(props, VantComXml::IsInterlace, XmlBoolText(FIsInterLace));
}

void TVantDataGrid::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // Without the element every setting stays as it is; with it, a missing entry takes the
    // fallback given below.
    if (!props)
        return;
    SetShowVLine(ReadKindBool(props, VantComXml::ShowVLine, false));
    SetShowHLine(ReadKindBool(props, GridShowHLineElement, true));
    SetIsShowHead(ReadKindBool(props, VantComXml::IsShowHead, true));
    SetInterlaceColor(ReadKindColor(props, VantComXml::InterlaceColor, FInterlaceColor));
    // Starts as a copy, so only the value changes and the rest of the range is kept.
    TRange range = FItemHeight;
    range.FValue = KeptKindValue(static_cast<float>(ReadKindInt(props, VantComXml::ItemHeight, RoundedItemHeight())));
    // Without this test a missing element would replace a height such as 30.4 with its rounded 30.
    if (props.child(VantComXml::ItemHeight))
        SetItemHeight(&range);
    SetIsInterlace(ReadKindBool(props, VantComXml::IsInterlace, true));
}
