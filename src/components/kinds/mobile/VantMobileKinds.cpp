/*
 * Implements two switches, a small avatar picture and the starting size of mock screens. A switch
 * holds one on/off state that picks the picture drawn; a press in the preview flips it and then
 * triggers the matching interaction, while loading only sets it. The two switch kinds share all of
 * this and differ in how they store the state. The avatar tints its picture once before painting
 * and draws its frame, picture and corner triangle in layers.
 */
#include "components/kinds/mobile/VantMobileKinds.h"

#include <QPainter>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr const char* IosSwitchStatusElement = "switchStatus";

} // namespace

// =======================================================================================
// switches

void TVantSwitchBase::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSizeModes(TComSizeModes());
    FOnBmp = GetKindLookPicture(FModel, 0).Bitmap;
    FOffBmp = GetKindLookPicture(FModel, 1).Bitmap;
    SetIsOpen(true);
    // The "on" picture alone decides the size, and the "off" picture is drawn into the same
    // content rectangle. Without an "on" picture the size is left untouched.
    if (!FOnBmp.isNull())
        SetSize(QSizeF(FOnBmp.size()));
}

// Sets the state and repaints but triggers no interaction, so initialising or loading a switch
// sets off nothing in the design.
void TVantSwitchBase::SetIsOpen(bool AValue)
{
    FIsOpen = AValue;
    Repaint();
}

void TVantSwitchBase::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const QImage& picture = StatePicture();
    if (!picture.isNull())
        DrawKindPicture(ACanvas, picture, GetContentRect(), HighSpeedPicture());
}

// The base is not called, so what is added here as the switch's own triggers is just on and off.
// The general events are added in GetEventsSupportedAsTarget instead.
void TVantSwitchBase::GetInteractiveEventsSupported(TEventRecoList& AList)
{
    AddSupportedEvent(AList, EventSwitchOn, QStringLiteral("开"), ecExtand, true);
    AddSupportedEvent(AList, EventSwitchOff, QStringLiteral("关"), ecExtand, true);
}

void TVantSwitchBase::GetEventsSupportedAsTarget(TEventRecoList& AList)
{
    // The call names the base class on purpose: an unqualified one would reach the override above
    // and list on and off for a target.
    TVantComponent::GetInteractiveEventsSupported(AList);
}

void TVantSwitchBase::DoPreviewPress()
{
    TVantComponent::DoPreviewPress();
    // The state flips before the trigger, so the event names the new state: pressing a switch that
    // is on turns it off and triggers EventSwitchOff.
    SetIsOpen(!FIsOpen);
    TriggerInteraction(FIsOpen ? EventSwitchOn : EventSwitchOff, CurrentHoverTrigger(), false);
}

void TVantSwitch::PropertyToXML(pugi::xml_node ANode)
{
    TVantSwitchBase::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (props)
        XmlSetChildText(props, VantComXml::IsOpen, XmlBoolText(IsOpen()));
}

void TVantSwitch::XMLToProperty(pugi::xml_node ANode)
{
    TVantSwitchBase::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // Without the properties node the state set earlier stays, which after DoInitialize is on.
    if (!props)
        return;
    // A missing element is off; a text that is no Boolean leaves the switch as it is.
    const pugi::xml_node element = props.child(VantComXml::IsOpen);
    bool value = false;
    if (!element)
        SetIsOpen(false);
    else if (TryXmlUtf8ToBool(element.text().get(), value))
        SetIsOpen(value);
}

void TVantIosSwitch::DoInitialize()
{
    TVantSwitchBase::DoInitialize();
    FCanDrawModelSkin = false;
}

void TVantIosSwitch::PropertyToXML(pugi::xml_node ANode)
{
    TVantSwitchBase::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    // On is written as -1 and off as 0; the reader takes any non-zero number as on, so both come
    // back unchanged.
    if (props)
        XmlSetChildText(props, IosSwitchStatusElement, IsOpen() ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TVantIosSwitch::XMLToProperty(pugi::xml_node ANode)
{
    TVantSwitchBase::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // Any Boolean form (a number, non-zero on, or "True"/"False"); other text is on.
    bool value = true;
    // The value is set to true again so that the result does not depend on what a failed
    // conversion leaves in it.
    if (!TryXmlUtf8ToBool(props.child(IosSwitchStatusElement).text().get(), value))
        value = true;
    SetIsOpen(value);
}

// =======================================================================================
// TVantAvatarMobile

void TVantAvatarMobile::DoInitialize()
{
    TVantComponent::DoInitialize();
    FCanDrawModelSkin = false;
    SetSizeModes(TComSizeModes());
    FTriangleColor = IsSketchLook() ? 0xFF444444 : 0xFF41C7DB;
    SetSize(QSizeF(48, 48));
}

void TVantAvatarMobile::PrepareCache()
{
    TVantComponent::PrepareCache();
    // The tint is a constant, so the copy does not depend on the component's colour. While the
    // catalogue gives no picture, each call looks for it again.
    if (FDrawingBmp.isNull()) {
        const QImage picture = GetKindLookPicture(FModel, 0).Bitmap;
        if (!picture.isNull())
            FDrawingBmp = ChangeBitmapColor(picture, 0xFF444444);
    }
}

void TVantAvatarMobile::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const QRectF r = LocalRect();
    ACanvas.fillRect(r, QColor::fromRgba(0xFFFFFFFF));
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(QPen(QColor::fromRgba(0xFF444444), 2));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(r.adjusted(1, 1, -1, -1));
    ACanvas.restore();
    if (!FDrawingBmp.isNull())
        DrawKindPicture(ACanvas, FDrawingBmp, r.adjusted(2, 2, -2, -2));
    const qreal W = Width();
    const qreal H = Height();
    // The path is built anew at each paint to follow the size. At 48 by 48 its corners are (48,
    // 48), (48, 36) and (36, 48), and it is filled last so that it covers the frame and picture
    // there.
    FTrianglePath = QPainterPath();
    FTrianglePath.moveTo(W, H);
    FTrianglePath.lineTo(W, H - H / 4);
    FTrianglePath.lineTo(W - W / 4, H);
    FTrianglePath.closeSubpath();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.fillPath(FTrianglePath, QColor::fromRgba(FTriangleColor));
    ACanvas.restore();
}

// =======================================================================================
// mock screens

QSizeF TVantMockScreen::CreationSize() const
{
    // The picture's size, or 300 by 300 without one, is used outside mobile platforms and when
    // there is no root group to measure.
    const QSizeF picture = FModel && FModel->AssetBmp ? QSizeF(FModel->AssetBmp->size()) : QSizeF(300, 300);
    if (!IsMobilePlatform() || !ParentGroup() || !ParentGroup()->RootGroup())
        return picture;
    const QSizeF page = ParentGroup()->RootGroup()->Size();
    if (!KeepsProportions())
        return page;
    // A picture without width keeps its own size.
    if (picture.width() <= 0)
        return picture;
    // Fills the page's width and scales the height to match, dropping the fraction: a picture of
    // 320 by 480 on a page 375 wide gives 562.5 and so 562.
    return QSizeF(page.width(), std::trunc(page.width() / picture.width() * picture.height()));
}
