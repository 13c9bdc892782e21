/*
 * Paints two scroll bars and a progress bar from pictures of the kind's model, each placing its
 * thumb or fill by the percentage held in FProgress. DoInitialize loads the pictures and the
 * starting values, so it has to run before painting. Setters change a field and ask for a repaint;
 * the progress bar's frame is also cached in its border colour, emptied by SetBorderColor and
 * remade in PrepareCache before DrawFace uses it. Loading from XML ends in the same setters, so a
 * loaded value takes the same path as an edited one.
 */
#include "components/kinds/bars/VantBars.h"

#include <QPainter>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/drawing/ImageBudget.h"

namespace {

constexpr TAlphaColor ProgressSketchIndicator = 0xFF999999;
constexpr TAlphaColor ProgressWireframeIndicator = 0xFF41C7DB;
constexpr TAlphaColor ProgressTrackWhite = 0xFFFFFFFF;
constexpr float ProgressBarDefault = 30;

} // namespace

// =======================================================================================
// Scroll bars

void TVantScrollBar::SetUpBar(bool AVertical)
{
    // BarLength() and the drawing direction both depend on this flag. The two DoInitialize
    // overrides call this before setting their size, because they take the bar's thickness from
    // the minimum size set here.
    FVertical = AVertical;
    SetSizeModes(TComSizeModes{AVertical ? SmVert : SmHori});
    SetMinSize(AVertical ? QSizeF(14, 45) : QSizeF(44, 14));
    FScrollBmp = GetKindLookPicture(FModel, 0).Bitmap;
    FProgress = TRange(0, 0, 100, 10);
}

void TVantHorizontalScrollBar::DoInitialize()
{
    TVantScrollBar::DoInitialize();
    SetUpBar(false);
    SetWidth(200);
    // The thickness is the minimum height, 14, so a new horizontal bar is 200 by 14. Before
    // SetUpBar the minimum would not yet be the bar's own.
    SetHeight(MinSize().height());
}

void TVantVerticalScrollbar::DoInitialize()
{
    TVantScrollBar::DoInitialize();
    SetUpBar(true);
    SetHeight(200);
    SetWidth(MinSize().width());
}

void TVantScrollBar::SetProgress(TRange* AValue)
{
    // The whole range is copied, limits included, unlike in the vertical bar's override.
    // XMLToProperty passes FProgress itself, so source and target may be the same object.
    FProgress.CopyFrom(AValue);
    Repaint();
}

void TVantVerticalScrollbar::SetProgress(TRange* AValue)
{
    if (AValue) {
        // The limits of the given range are ignored and Bound() works with the bar's own, 0 to 100
        // after setup. A null range leaves the value alone but still repaints.
        FProgress.FValue = AValue->FValue;
        FProgress.Bound();
    }
    Repaint();
}

qreal TVantScrollBar::ThumbLength() const
{
    // The thumb is a fixed share of the bar and does not depend on any page size: a bar of 200
    // gets a thumb of about 71.2.
    return BarLength() * 21 / 59;
}

qreal TVantScrollBar::ThumbOffset() const
{
    // The travel is the bar less the thumb less a fixed 30. For a bar of 200 that is about 98.8,
    // so the value 50 starts the thumb at 49.4, and at 100 the thumb ends at 170.
    return (BarLength() - 30 - ThumbLength()) * FProgress.FValue / 100;
}

void TVantScrollBar::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const QRectF A = GetContentRect();
    ACanvas.fillRect(A, QColor::fromRgba(0xFFFFFFFF));
    // Without a thumb picture the bar still gets its white background, but no thumb.
    if (FScrollBmp.isNull())
        return;
    const qreal t = ThumbLength();
    const qreal o = ThumbOffset();
    const qreal w = FScrollBmp.width();
    const qreal h = FScrollBmp.height();
    // The two caps at their size, the middle stretched between them.
    if (FVertical) {
        const qreal top = A.top() + o;
        DrawBitmap(ACanvas, FScrollBmp, Ltrb(0, 0, w, 5), Ltrb(A.left(), top, A.right(), top + 5), 1, true);
        // The middle starts one unit inside the first cap and ends one unit inside the last, so no
        // gap shows at the joints. With a thumb of 71.2 it covers 4 to 67.2, while the last cap
        // starts at 66.2.
        DrawBitmap(ACanvas, FScrollBmp, Ltrb(0, 5, w, h - 5), Ltrb(A.left(), top + 4, A.right(), top + t - 4), 1, true);
        // The last 5 rows of the picture are spread over 7 units, from t - 5 to t + 2, so the
        // drawn thumb reaches 2 units past ThumbLength().
        DrawBitmap(ACanvas, FScrollBmp, Ltrb(0, h - 5, w, h), Ltrb(A.left(), top + t - 5, A.right(), top + t + 2), 1,
                   true);
    } else {
        const qreal left = A.left() + o;
        // The same three pieces as in the vertical case, with columns in place of rows and the
        // full content height as thickness.
        DrawBitmap(ACanvas, FScrollBmp, Ltrb(0, 0, 5, h), Ltrb(left, A.top(), left + 5, A.bottom()), 1, true);
        DrawBitmap(ACanvas, FScrollBmp, Ltrb(5, 0, w - 5, h), Ltrb(left + 4, A.top(), left + t - 4, A.bottom()), 1,
                   true);
        DrawBitmap(ACanvas, FScrollBmp, Ltrb(w - 5, 0, w, h), Ltrb(left + t - 5, A.top(), left + t + 2, A.bottom()), 1,
                   true);
    }
}

void TVantScrollBar::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    // Only the value is saved; the limits stay those given by SetUpBar.
    if (props)
        WriteKindFloat(props, VantComXml::Progress, FProgress.FValue);
}

void TVantScrollBar::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // A missing or empty element keeps the current value instead of resetting it to 0.
    if (props && !XmlChildText(props, VantComXml::Progress).isEmpty())
        FProgress.FValue = ReadKindKeptFloat(props, VantComXml::Progress, 0);
    // SetProgress is virtual, so a vertical bar also applies Bound() to the value just read. The
    // call repaints even when nothing was read.
    SetProgress(&FProgress);
}

// =======================================================================================
// TVantProgressBar

void TVantProgressBar::DoInitialize()
{
    TVantComponent::DoInitialize();
    // Picture 0 is the frame, kept whole because its Scale9 is needed when drawing; picture 1 is
    // the stripe, of which only the bitmap is used.
    FFrame = GetKindLookPicture(FModel, 0);
    FProgressThumbBmp = GetKindLookPicture(FModel, 1).Bitmap;
    FProgress = TRange(ProgressBarDefault, 0, 100, 10);
    FIndicatorColor =
        ComModelManager()->ComponentSkinType() == McWireframe ? ProgressWireframeIndicator : ProgressSketchIndicator;
    FTrackColor = ProgressTrackWhite;
    SetSize(QSizeF(100, 20));
}

void TVantProgressBar::SetProgress(TRange* AValue)
{
    FProgress.CopyFrom(AValue);
    Repaint();
}

void TVantProgressBar::SetBarStyle(TVantProgressStyle AValue)
{
    // Setting the same style again skips both the inspector update and the repaint.
    if (AValue == FStyle)
        return;
    FStyle = AValue;
    // This reads FStyle to decide which properties to show, so it has to follow the assignment.
    UpdateInspectorProps();
    Repaint();
}

void TVantProgressBar::SetIndicatorColor(TAlphaColor AValue)
{
    FIndicatorColor = AValue;
    Repaint();
}

void TVantProgressBar::SetTrackColor(TAlphaColor AValue)
{
    FTrackColor = AValue;
    Repaint();
}

void TVantProgressBar::SetBorderColor(TAlphaColor AValue)
{
    TVantComponent::SetBorderColor(AValue);
    FBorderBmp = QImage();
}

void TVantProgressBar::PrepareCache()
{
    TVantComponent::PrepareCache();
    // The recoloured frame is made only when the cache is empty, so a change that affects it must
    // clear FBorderBmp first, as SetBorderColor does.
    if (FBorderBmp.isNull() && !FFrame.IsNull())
        FBorderBmp = ChangeBitmapColor(FFrame.Bitmap, BorderColor());
}

void TVantProgressBar::UpdateInspectorProps()
{
    TVantComponent::UpdateInspectorProps();
    // DrawStripes uses neither the progress nor the indicator colour, so both are hidden for the
    // stripe style.
    const bool bar = FStyle == MfBar;
    SetInspectorPropVisible(VantProps::Progress, bar);
    SetInspectorPropVisible(VantProps::IndicatorColor, bar);
}

void TVantProgressBar::DrawStripes(QPainter& ACanvas, const QRectF& AArea)
{
    if (FProgressThumbBmp.isNull())
        return;
    const int tw = FProgressThumbBmp.width();
    // An area narrower than two stripe pictures gets one stretched picture instead of a pattern.
    // With a picture 40 wide, an area of 79 is stretched and one of 80 is tiled.
    if (std::trunc(AArea.width() / tw) <= 1) {
        DrawKindPicture(ACanvas, FProgressThumbBmp, AArea, true);
        return;
    }
    const int height = static_cast<int>(std::trunc(Height()));
    if (height <= 0)
        return;
    // The test uses the height that was asked for, not FDrawBmp.height(): a bounded tile can be
    // shorter, and comparing its own height would rebuild it at every paint.
    if (FDrawBmp.isNull() || FDrawBmpHeight != height) {
        // Beyond the picture budget the tile is made shorter and drawn stretched.
        FDrawBmp = NewBoundedImage(tw, height);
        FDrawBmpHeight = height;
        if (FDrawBmp.isNull())
            return;
        QPainter tile(&FDrawBmp);
        tile.setRenderHint(QPainter::SmoothPixmapTransform, true);
        tile.drawImage(QRectF(0, 0, FDrawBmp.width(), FDrawBmp.height()), FProgressThumbBmp);
    }
    // The tile repeats from the area's top-left corner.
    const QSizeF factor = BoundedImageFactor(FDrawBmp, QSizeF(tw, height));
    QBrush brush(FDrawBmp);
    // Scaling comes first and the move second, so the offset to the area's corner is not scaled
    // itself. A factor of 0.5 draws the tile at twice its pixel size, undoing the reduction.
    brush.setTransform(QTransform::fromScale(1 / factor.width(), 1 / factor.height()) *
                       QTransform::fromTranslate(AArea.left(), AArea.top()));
    ACanvas.fillRect(AArea, brush);
}

void TVantProgressBar::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const QRectF A = GetContentRect();
    // The track goes down first, then the fill or the stripe, and the frame last so that it lies
    // over their edges.
    ACanvas.fillRect(A, QColor::fromRgba(FTrackColor));
    if (FStyle == MfBar) {
        // The filled part ends at the area's right edge scaled by the progress.
        if (FProgress.FValue > 0)
            ACanvas.fillRect(Ltrb(A.left(), A.top(), A.right() * FProgress.FValue / 100, A.bottom()),
                             QColor::fromRgba(FIndicatorColor));
    } else {
        DrawStripes(ACanvas, A);
    }
    if (!FBorderBmp.isNull())
        DrawBitmapWithScale9(ACanvas, FBorderBmp, FFrame.Scale9, AllSides, false, false, false, false, false,
                             LocalRect(), 1);
}

void TVantProgressBar::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFloat(props, VantComXml::Progress, FProgress.FValue);
    XmlSetChildText(props, VantComXml::BarStyle, EnumValueName(FStyle));
    // The colours are stored as whole numbers with the alpha inside, unlike the ring's, which
    // keeps alpha in an element of its own.
    XmlSetChildText(props, VantComXml::TrackColor, QString::number(FTrackColor));
    XmlSetChildText(props, VantComXml::IndicatorColor, QString::number(FIndicatorColor));
}

void TVantProgressBar::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // Working on a copy keeps the current limits and step; only the value comes from the XML.
    TRange progress = FProgress;
    progress.FValue = ReadKindKeptFloat(props, VantComXml::Progress, 0);
    SetProgress(&progress);
    // A name that is no style keeps the current one.
    SetBarStyle(ReadKindEnum(props, VantComXml::BarStyle, FStyle));
    SetTrackColor(ReadKindColor(props, VantComXml::TrackColor, ProgressTrackWhite));
    SetIndicatorColor(ReadKindColor(props, VantComXml::IndicatorColor, 0));
}
