/*
 * Draws a window from two grey bands, a caption, up to four mark pictures and a scroll bar area,
 * and stores its settings in the page's XML. The geometry methods compute each rectangle on demand
 * from the content rectangle, the two band heights and the shown marks, so a setter only has to
 * store its value and repaint. DrawFace() paints the background and bands first, then puts the
 * marks and the caption on top. MarkRect() and TitleMarksLeft() walk the title marks in the same
 * order and must stay in step, or the caption would run under a mark.
 */
#include "components/kinds/windows/VantTitleWindow.h"

#include <QPainter>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor WindowBandColor = 0xFFDDDDDD;
constexpr TAlphaColor WindowLineColor = 0xFF444444;
// The caption's left margin and the gap between two title marks.
constexpr qreal WindowCaptionMargin = 4;
constexpr qreal WindowMarkGap = 6;
// A page without a readable band height.
constexpr float WindowStoredTopHeight = 30;
constexpr float WindowStoredBottomHeight = 20;

QSizeF MarkSize(const TKindLookPicture& APicture)
{
    return APicture.IsNull() ? QSizeF() : APicture.Bitmap.deviceIndependentSize();
}

} // namespace

void TVantTitleWindow::DoInitialize()
{
    TVantTextComponent::DoInitialize();
    const bool sketch = IsSketchLook();
    // The offset is half the wireframe stroke, which lets DrawFace() set the line exactly against
    // the band's edge.
    FOffset = sketch ? 0 : 0.5;
    FThickness = sketch ? 2 : 1;
    // The picture index doubles as the TWindowMark value, so the enum's order cannot change on its
    // own.
    for (int i = 0; i < 4; ++i)
        FMarks[static_cast<size_t>(i)] = GetKindLookPicture(FModel, i);
    SetIsSnapAlignInnerRect(true);
    SetSize(QSizeF(450, 400));
}

void TVantTitleWindow::LoadLookFromModel()
{
    TVantTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantTitleWindow::SetDefaultText()
{
    TVantTextComponent::SetDefaultText();
    FText = QStringLiteral("窗体");
}

void TVantTitleWindow::DoTextChanged(const QString& AText)
{
    TVantTextComponent::DoTextChanged(AText);
    Repaint();
}

void TVantTitleWindow::UpdateInspectorProps()
{
    TVantTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar());
}

// ---------------------------------------------------------------------------------------
// properties

void TVantTitleWindow::SetShowMark(TWindowMark AMark, bool AValue)
{
    // Hiding one mark also moves the title marks to its left, since MarkRect() skips hidden ones.
    FShowMarks[AMark] = AValue;
    Repaint();
}

void TVantTitleWindow::SetTopHeight(TRange* AValue)
{
    // The values go into the window's own range, so a pointer obtained from TopHeight() stays
    // valid.
    FTopHeight.CopyFrom(AValue);
    Repaint();
}

void TVantTitleWindow::SetBottomHeight(TRange* AValue)
{
    FBottomHeight.CopyFrom(AValue);
    Repaint();
}

// ---------------------------------------------------------------------------------------
// geometry

QRectF TVantTitleWindow::TitleBandRect() const
{
    const QRectF r = GetContentRect();
    // The height's fraction is dropped and the band ends at the window's bottom at the latest. A
    // height of 30 from top 0 gives 30 in the sketch look and 30.5 in the wireframe look.
    const qreal bottom = std::min<qreal>(r.top() + std::trunc(FTopHeight.FValue) + FOffset, Height());
    return Ltrb(r.left(), 2, r.right(), bottom);
}

QRectF TVantTitleWindow::BottomBandRect() const
{
    const QRectF r = GetContentRect();
    // Truncation comes after the subtraction, so a fractional content bottom also lands on a whole
    // unit before the offset is added. The last 2 units stay free, as do the first 2 above the
    // title band.
    return Ltrb(r.left(), std::trunc(r.bottom() - FBottomHeight.FValue) + FOffset, r.right(), Height() - 2);
}

QRectF TVantTitleWindow::MarkRect(TWindowMark AMark) const
{
    if (!FShowMarks[AMark] || FMarks[AMark].IsNull())
        return QRectF();
    const QRectF r = GetContentRect();
    const QSizeF size = MarkSize(FMarks[AMark]);
    // The drag mark sits flush in the corner, without the gap the title marks keep.
    if (AMark == WmDrag)
        return QRectF(r.right() - size.width(), r.bottom() - size.height(), size.width(), size.height());
    qreal x = r.right();
    // Places run from the right edge inwards. With all three marks 16 wide and a right edge of
    // 450, close starts at 428, maximise at 406 and minimise at 384. A mark that is hidden or has
    // no picture takes no room.
    for (TWindowMark mark : {WmClose, WmMax, WmMin}) {
        if (!FShowMarks[mark] || FMarks[mark].IsNull())
            continue;
        const QSizeF s = MarkSize(FMarks[mark]);
        if (mark == AMark)
            return QRectF(x - WindowMarkGap - s.width(), (FTopHeight.FValue - s.height()) * 0.5, s.width(), s.height());
        x -= s.width() + WindowMarkGap;
    }
    return QRectF();
}

// Adds up the same widths and gaps as MarkRect(): three marks of 16 give 450 - 3 * 22 = 384. With
// no mark shown it is the content's right edge.
qreal TVantTitleWindow::TitleMarksLeft() const
{
    qreal x = GetContentRect().right();
    for (TWindowMark mark : {WmClose, WmMax, WmMin})
        if (FShowMarks[mark] && !FMarks[mark].IsNull())
            x -= MarkSize(FMarks[mark]).width() + WindowMarkGap;
    return x;
}

QRectF TVantTitleWindow::CaptionRect() const
{
    // In a narrow window the width can come out negative; DrawFace() draws the caption only when
    // it is positive.
    return QRectF(WindowCaptionMargin, GetContentRect().top(), TitleMarksLeft() - WindowCaptionMargin,
                  FTopHeight.FValue);
}

QRectF TVantTitleWindow::GetSnapAlignInnerRect() const
{
    // Cuts both bands off the area left by the snap margin, using the heights as stored, fractions
    // included.
    return LessKindSnapAlignMargin(*this, LocalRect()).adjusted(0, FTopHeight.FValue, 0, -FBottomHeight.FValue);
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantTitleWindow::DrawFace(QPainter& ACanvas)
{
    TVantTextComponent::DrawFace(ACanvas);
    const QRectF r = GetContentRect();
    const qreal W = Width();
    ACanvas.fillRect(r, QColor::fromRgba(Color()));
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(QPen(QColor::fromRgba(WindowLineColor), FThickness, Qt::SolidLine, Qt::FlatCap));
    const QRectF title = TitleBandRect();
    ACanvas.fillRect(title, QColor::fromRgba(WindowBandColor));
    // In the wireframe look a band ending at 30.5 gets its line centred on 31, covering 30.5 to
    // 31.5, so the two just touch. In the sketch look the line of 2 is centred on the band's edge.
    const qreal titleLine = title.bottom() + FOffset;
    ACanvas.drawLine(QPointF(2, titleLine), QPointF(W - FThickness, titleLine));
    const QRectF bottom = BottomBandRect();
    ACanvas.fillRect(bottom, QColor::fromRgba(WindowBandColor));
    const qreal bottomLine = bottom.top() - FOffset;
    ACanvas.drawLine(QPointF(2, bottomLine), QPointF(W - FThickness, bottomLine));
    ACanvas.restore();

    for (TWindowMark mark : {WmClose, WmMax, WmMin, WmDrag}) {
        const QRectF place = MarkRect(mark);
        if (!place.isEmpty())
            DrawKindPicture(ACanvas, FMarks[mark].Bitmap, place);
    }
    const QRectF caption = CaptionRect();
    if (caption.width() > 0 && caption.height() > 0) {
        ACanvas.save();
        PrepareCanvasFont(&ACanvas);
        ACanvas.setPen(QColor::fromRgba(TextColor()));
        DrawKindText(ACanvas, caption, FText, false, 1, HaLeft, VaMiddle);
        ACanvas.restore();
    }
    if (ShowVerticalScrollBar()) {
        const qreal sw = GetScrollBarWidth();
        // The bar's place is renewed with each paint and runs between the bands: at height 400
        // with bands of 30 and 24, from 30 to 376.
        SetVerticalScrollBarRect(
            Ltrb(r.right() - sw, r.top() + FTopHeight.FValue, r.right(), r.bottom() - FBottomHeight.FValue));
    }
}

// ---------------------------------------------------------------------------------------
// element

void TVantTitleWindow::PropertyToXML(pugi::xml_node ANode)
{
    TVantTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = XmlForceChild(ANode, "controlProperties");
    XmlSetChildText(props, VantComXml::ShowMin, XmlBoolText(ShowMin()));
    XmlSetChildText(props, VantComXml::ShowMax, XmlBoolText(ShowMax()));
    XmlSetChildText(props, VantComXml::ShowClose, XmlBoolText(ShowClose()));
    XmlSetChildText(props, VantComXml::ShowDrag, XmlBoolText(ShowDrag()));
    // Only the value is written; the range's limits are not stored.
    WriteKindFloat(props, VantComXml::TopHeight, FTopHeight.FValue);
    WriteKindFloat(props, VantComXml::BottomHeight, FBottomHeight.FValue);
}

void TVantTitleWindow::XMLToProperty(pugi::xml_node ANode)
{
    TVantTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // The fields are set directly instead of through the setters, so the whole read ends in a
    // single repaint. A mark without a stored value stays hidden.
    FShowMarks[WmMin] = ReadKindBool(props, VantComXml::ShowMin, false);
    FShowMarks[WmMax] = ReadKindBool(props, VantComXml::ShowMax, false);
    FShowMarks[WmClose] = ReadKindBool(props, VantComXml::ShowClose, false);
    FShowMarks[WmDrag] = ReadKindBool(props, VantComXml::ShowDrag, false);
    // Stored as read, outside their ranges too.
    FTopHeight.FValue = ReadKindKeptFloat(props, VantComXml::TopHeight, WindowStoredTopHeight);
    // The fallback of 20 differs from the 24 a new window starts with, so the two defaults are not
    // interchangeable.
    FBottomHeight.FValue = ReadKindKeptFloat(props, VantComXml::BottomHeight, WindowStoredBottomHeight);
    Repaint();
}
