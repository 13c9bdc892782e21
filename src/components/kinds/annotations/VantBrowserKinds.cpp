/*
 * Sets up, measures and paints a letter index, a browser frame and a pair of chart axes. Each
 * class sets its starting size in DoInitialize and paints over its base's face in DrawFace, from
 * geometry worked out anew from the current size. The browser window also depends on its model:
 * LookRect reads rectangles from the look's data, AddressRect and ScrollBarRect fit them to the
 * control, and the frame picture fetched in DoInitialize serves both painting and the snap area.
 */
#include "components/kinds/annotations/VantBrowserKinds.h"

#include <QPainter>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

constexpr TAlphaColor LetterDefaultColor = 0xFF444444;
// Must equal the length of FText: the cells divide the height by this count, while DrawFace loops
// over the text.
constexpr int LetterCount = 26;
constexpr TAlphaColor LineChartAxisColor = 0xFF444444;
// Shared by ScrollBarRect and GetSnapAlignInnerRect, so the snap area ends where the bar begins.
constexpr qreal BrowserScrollBarWidth = 14;
constexpr int BrowserAddressTextSize = 12;

} // namespace

// =======================================================================================
// TVantLetterNavigation

void TVantLetterNavigation::DoInitialize()
{
    FCanDrawModelSkin = false;
    TVantComponent::DoInitialize();
    SetColor(LetterDefaultColor);
    float width = 16;
    // On a phone the width follows the root group's height: 667 gives 24.4, cut to 24. Without a
    // parent or root group it stays 16.
    if (IsMobilePlatform() && ParentGroup() && ParentGroup()->RootGroup())
        width = std::trunc(ParentGroup()->RootGroup()->Height() / 27.3f);
    SetSize(QSizeF(width, 475));
}

int TVantLetterNavigation::LetterSize() const
{
    // Three quarters of a cell, rounded: at the starting height of 475 a cell is about 18.3 and
    // the letters are 14 pixels.
    return RoundHalfEven<double>(Height() / LetterCount * 0.75);
}

qreal TVantLetterNavigation::CellHeight() const
{
    return Height() / LetterCount;
}

void TVantLetterNavigation::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    ACanvas.save();
    QFont font(ComModelManager()->FontFamily());
    // A very low control rounds the letter size to 0, which QFont does not accept as a pixel size.
    font.setPixelSize(std::max(1, LetterSize()));
    ACanvas.setFont(font);
    ACanvas.setPen(QColor::fromRgba(Color()));
    const qreal c = CellHeight();
    for (int i = 0; i < FText.size(); ++i)
        DrawKindText(ACanvas, Ltrb(0, i * c, Width(), (i + 1) * c), FText.mid(i, 1), false, 1, HaCenter, VaMiddle);
    ACanvas.restore();
}

// =======================================================================================
// TVantBrowserWindow

void TVantBrowserWindow::DoInitialize()
{
    TVantTextComponent::DoInitialize();
    SetMinSize(QSizeF(260, 200));
    FCanDrawModelSkin = false;
    FSkin = GetKindLookPicture(FModel, 0);
    SetIsSnapAlignInnerRect(true);
    SetSize(QSizeF(450, 400));
}

void TVantBrowserWindow::LoadLookFromModel()
{
    // Loading a look puts the default text back, replacing the text held before.
    TVantTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantBrowserWindow::SetDefaultText()
{
    TVantTextComponent::SetDefaultText();
    // The first line is painted as the title and the second as the address.
    FText = QStringLiteral("网页标题\r\nhttp://www.example.com");
}

void TVantBrowserWindow::DoTextChanged(const QString& AText)
{
    TVantTextComponent::DoTextChanged(AText);
    Repaint();
}

void TVantBrowserWindow::UpdateInspectorProps()
{
    TVantTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar());
}

QRectF TVantBrowserWindow::LookRect(const char* AKey) const
{
    // The first element of the look's array that has the key wins. Without a model, an array or
    // the key the result is a null rectangle, which the callers still stretch to the control's
    // size.
    const TJson* look = FModel ? JsonFind(FModel->Data, IsSketchLook() ? "sketch" : "wireframe") : nullptr;
    if (!look || !look->is_array())
        return QRectF();
    for (const TJson& element : *look)
        if (element.is_object() && JsonFind(element, AKey))
            return CoordsTextToRect(JsonReadText(element, AKey));
    return QRectF();
}

QRectF TVantBrowserWindow::AddressRect() const
{
    // The right edge counts from the far edge.
    QRectF u = LookRect("url_rect");
    // setRight leaves the left edge in place: a stored 30 at a width of 450 puts the right edge at
    // 420.
    u.setRight(Width() - u.right());
    return u;
}

QRectF TVantBrowserWindow::ScrollBarRect() const
{
    const QRectF v = LookRect("vscrollbar_rect");
    // Only the stored top and bottom count, the bottom from the control's foot: 20 at a height of
    // 400 ends the bar at 380.
    return Ltrb(Width() - BrowserScrollBarWidth, v.top(), Width(), Height() - v.bottom());
}

QRectF TVantBrowserWindow::GetSnapAlignInnerRect() const
{
    const qreal W = Width();
    const qreal H = Height();
    // The bottom margin is the part of the picture below its stretched middle: a picture 60 high
    // with Scale9 ending at 50 leaves 10. The device-independent size keeps this right for
    // high-resolution pictures.
    const QRectF inner = Ltrb(2, FSkin.Scale9.top(), ShowVerticalScrollBar() ? W - BrowserScrollBarWidth : W - 2,
                              H - (FSkin.Bitmap.deviceIndependentSize().height() - FSkin.Scale9.bottom()));
    return LessKindSnapAlignMargin(*this, inner);
}

void TVantBrowserWindow::DrawFace(QPainter& ACanvas)
{
    TVantTextComponent::DrawFace(ACanvas);
    if (FSkin.IsNull())
        return;
    const qreal W = Width();
    const QRectF u = AddressRect();
    const QRectF v = ScrollBarRect();
    // The white head and the coloured page go first, so that the frame picture lies over their
    // edges.
    ACanvas.fillRect(Ltrb(0, 0, W, u.bottom() + 5), Qt::white);
    ACanvas.fillRect(Ltrb(1, u.bottom() + 5, W - 2, v.bottom() + 2), QColor::fromRgba(Color()));
    DrawKindScale9(ACanvas, FSkin.Bitmap, FSkin.Scale9, LocalRect());
    // Must come before the title and address are read from FTextItemsList.
    if (!FText.isEmpty())
        ParseTextItems(0, true);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    ACanvas.setPen(QColor::fromRgba(TextColor()));
    QFont font = TextFont();
    // Measured on a fixed letter, so the title's box keeps its height whatever the title says.
    const qreal lh = KindTextSize(QStringLiteral("j"), font).height();
    if (!FTextItemsList.isEmpty()) {
        // Centres the title on whole pixels: with W = 450 and w = 101 the sides 174.5 and 275.5
        // round half to even, to 174 and 276.
        const qreal w = std::ceil(CalSingleLineTextWidth(FTextItemsList[0], font));
        DrawKindText(ACanvas, Ltrb(RoundHalfEven<qreal>((W - w) / 2), 5, RoundHalfEven<qreal>((W + w) / 2), lh + 5),
                     FTextItemsList[0], false, 1, TextHAlign(), VaMiddle);
    }
    if (FTextItemsList.size() > 1) {
        // The address has its own fixed size; changing the font before the title is drawn would
        // shrink or enlarge that too.
        font.setPixelSize(BrowserAddressTextSize);
        ACanvas.setFont(font);
        DrawKindText(ACanvas, u, FTextItemsList[1], false, 1, TextHAlign(), VaMiddle);
    }
    ACanvas.restore();
    if (ShowVerticalScrollBar())
        SetVerticalScrollBarRect(v);
}

// =======================================================================================
// TVantLineChart

void TVantLineChart::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSize(QSizeF(183, 164));
}

QPainterPath TVantLineChart::AxesPath() const
{
    QPainterPath path;
    // One pixel in, the 2-pixel pen just fits: at 183 x 164 the path runs 1,1 to 1,163 to 182,163,
    // and the square caps reach the control's edges. A single path lets the corner be mitred.
    path.moveTo(1, 1);
    path.lineTo(1, Height() - 1);
    path.lineTo(Width() - 1, Height() - 1);
    return path;
}

void TVantLineChart::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    ACanvas.save();
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.setPen(QPen(QColor::fromRgba(LineChartAxisColor), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    ACanvas.drawPath(AxesPath());
    ACanvas.restore();
}
