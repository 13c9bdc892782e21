/*
 * Draws a percentage as a ring with a coloured arc and the rounded number in its middle. The
 * setters bound progress and thickness before storing them, and RingRect, ArcSweepDegrees and
 * PercentText work out the geometry and the text from those fields at each paint, so nothing is
 * cached. The XML form splits each colour into an RGB number and an alpha fraction, which
 * ReadRingColor joins again on loading.
 */
#include "components/kinds/bars/VantCircleProgresser.h"

#include <QPainter>
#include <algorithm>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor RingSketchIndicator = 0xFF999999;
constexpr TAlphaColor RingWireframeIndicator = 0xFF41C7DB;
constexpr TAlphaColor RingTrack = 0xFFDDDDDD;
// Used when the XML holds no value. DoInitialize does not set progress or thickness, so a new ring
// starts from the header's initialisers, which repeat these defaults of 70 and 5; keep both places
// equal.
constexpr float RingProgressDefault = 70;
constexpr int RingThicknessDefault = 5;
constexpr float RingProgressMin = 0;
constexpr float RingProgressMax = 100;
constexpr float RingThicknessMin = 1;
constexpr float RingThicknessMax = 16;

// The ring stores its percentage as "value" and the alphas apart from the colours (the
// indicator's under its old, misspelt name).
const char* const RingValueElement = "value";
// Saving and loading share this name. Correcting the spelling would make the alpha in saved files
// go unread, and the fallback of 1 would apply.
const char* const RingIndicatorAlphaElement = "indicatoAlpha";
const char* const RingTrackAlphaElement = "trackAlpha";

// A colour from its Windows RGB child and its alpha child (a fraction of 1).
TAlphaColor ReadRingColor(const pugi::xml_node& AProps, const char* AColorName, const char* AAlphaName)
{
    const TAlphaColor rgb = ReadKindColor(AProps, AColorName, 0);
    // The alpha falls back to 1, so a colour saved without its alpha element is opaque.
    const float alpha = ReadKindFloat(AProps, AAlphaName, 1);
    return Color2AlphaColor(static_cast<TColor>(rgb), alpha);
}

} // namespace

void TVantCircleProgresser::DoInitialize()
{
    TVantTextComponent::DoInitialize();
    FIndicatorColor =
        ComModelManager()->ComponentSkinType() == McWireframe ? RingWireframeIndicator : RingSketchIndicator;
    FTrackColor = RingTrack;
    // The ring's geometry is worked out from the width alone, so the component has to keep its
    // proportions for the circle to fit its height.
    SetIsProportionAlways(true);
    SetSize(QSizeF(60, 60));
}

void TVantCircleProgresser::SetProgress(TRange* AValue)
{
    // A null range is ignored without a repaint. Otherwise only the value is taken, not the
    // limits.
    if (!AValue)
        return;
    // The percentage is kept inside 0..100: the arc and the text are drawn from it.
    FProgress.FValue = BoundedValue(AValue->FValue, RingProgressMin, RingProgressMax);
    Repaint();
}

void TVantCircleProgresser::SetThickness(TRange* AValue)
{
    if (!AValue)
        return;
    // The bounds turn 0 into 1 and 20 into 16. A pen of width 0 would be a one-pixel cosmetic line
    // in Qt, not an invisible one.
    FThickness.FValue = BoundedValue(AValue->FValue, RingThicknessMin, RingThicknessMax);
    Repaint();
}

void TVantCircleProgresser::SetIndicatorColor(TAlphaColor AValue)
{
    FIndicatorColor = AValue;
    Repaint();
}

void TVantCircleProgresser::SetTrackColor(TAlphaColor AValue)
{
    FTrackColor = AValue;
    Repaint();
}

QRectF TVantCircleProgresser::RingRect() const
{
    const qreal r = RoundHalfEven<qreal>(Width() / 2.0);
    // The pen paints half its width on either side of its path, so the path is moved in by that
    // half. With width 60 and thickness 5, r is 30 and the radius 27.5, giving a square of 55 at
    // (2.5, 2.5) whose stroke just reaches the edges.
    const qreal radius = r - FThickness.FValue / 2.0;
    return QRectF(r - radius, r - radius, 2 * radius, 2 * radius);
}

QString TVantCircleProgresser::PercentText() const
{
    // Halves go to the even number: 70.5 is shown as 70% and 71.5 as 72%.
    return QString::number(RoundHalfEven<qint64>(FProgress.FValue)) + QLatin1Char('%');
}

void TVantCircleProgresser::DrawFace(QPainter& ACanvas)
{
    TVantTextComponent::DrawFace(ACanvas);
    const QRectF ring = RingRect();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor::fromRgba(FTrackColor), FThickness.FValue, Qt::SolidLine, Qt::RoundCap);
    ACanvas.setPen(pen);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawEllipse(ring);
    // At 0 the arc is skipped, since a round cap could leave a dot at twelve o'clock.
    if (FProgress.FValue > 0) {
        pen.setColor(QColor::fromRgba(FIndicatorColor));
        ACanvas.setPen(pen);
        // QPainter measures angles in sixteenths of a degree. At 70 percent the sweep is -252
        // degrees, so the call gets 1440 and -4032.
        ACanvas.drawArc(ring, static_cast<int>(ArcStartDegrees * 16), static_cast<int>(ArcSweepDegrees() * 16));
    }
    ACanvas.restore();

    const qreal W = Width();
    const qreal side = 0.75 * W;
    // The text box is three quarters of the width, centred: for a width of 60 it is 45 wide and
    // starts at 7.5.
    const QRectF square(W * 0.125, W * 0.125, side, side);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    QFont font = ACanvas.font();
    // The size follows the ring, not the component's font settings: a box of 45 gives 13 pixels.
    // The lower bound of 1 matters for tiny rings, because QFont does not accept a pixel size of
    // 0.
    font.setPixelSize(std::max(1, static_cast<int>(0.3 * side)));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    ACanvas.setFont(font);
    DrawKindText(ACanvas, square, PercentText(), false, 1, HaCenter, VaMiddle);
    ACanvas.restore();
}

void TVantCircleProgresser::UpdateInspectorProps()
{
    TVantTextComponent::UpdateInspectorProps();
    // The written text comes from PercentText(), so editing the Text property would have no effect
    // on it.
    SetInspectorPropVisible(VantProps::Text, false);
}

void TVantCircleProgresser::PropertyToXML(pugi::xml_node ANode)
{
    TVantTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFloat(props, RingValueElement, FProgress.FValue);
    WriteKindFloat(props, VantComXml::Thickness, FThickness.FValue);
    XmlSetChildText(props, VantComXml::IndicatorColor, QString::number(AlphaColor2Color(FIndicatorColor)));
    // Alpha is saved as a fraction of 255, so 255 becomes 1 and 128 about 0.502.
    WriteKindFloat(props, RingIndicatorAlphaElement, qAlpha(FIndicatorColor) / 255.0f);
    XmlSetChildText(props, VantComXml::TrackColor, QString::number(AlphaColor2Color(FTrackColor)));
    WriteKindFloat(props, RingTrackAlphaElement, qAlpha(FTrackColor) / 255.0f);
    // An empty element, as the text is not used.
    XmlClearNode(XmlForceChild(props, VantComXml::Text));
}

void TVantCircleProgresser::XMLToProperty(pugi::xml_node ANode)
{
    TVantTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    TRange progress = FProgress;
    progress.FValue = ReadKindFloat(props, RingValueElement, RingProgressDefault);
    // Going through the setter bounds what was read, so a stored 250 becomes 100.
    SetProgress(&progress);
    TRange thickness = FThickness;
    thickness.FValue = static_cast<float>(ReadKindInt(props, VantComXml::Thickness, RingThicknessDefault));
    SetThickness(&thickness);
    SetIndicatorColor(ReadRingColor(props, VantComXml::IndicatorColor, RingIndicatorAlphaElement));
    SetTrackColor(ReadRingColor(props, VantComXml::TrackColor, RingTrackAlphaElement));
}
