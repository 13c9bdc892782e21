#pragma once
// Small mobile kinds that are essentially pictures: two on/off switches that toggle in
// preview and fire their own events, the contact avatar (a picture in a frame with a
// corner triangle), and the mock screens drawn by their catalogue picture alone (quick
// contact and two time pickers), which take the whole width of a phone or pad page.

#include <QImage>
#include <QPainterPath>

#include "components/VantComponent.h"
#include "components/kinds/annotations/VantPlaceholders.h"
#include "components/kinds/frame/VantKindFrame.h"

// The events a switch fires in preview when it is turned on and off.
inline const QString EventSwitchOn = QStringLiteral("atSwitchOn");
inline const QString EventSwitchOff = QStringLiteral("atSwitchOff");

// What both switches share: the state, its two pictures, the toggle in preview.
class TVantSwitchBase : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(bool IsOpen READ IsOpen WRITE SetIsOpen)

public:
    using TVantComponent::TVantComponent;

    bool IsOpen() const { return FIsOpen; }
    void SetIsOpen(bool AValue);
    // The picture of the current state.
    const QImage& StatePicture() const { return FIsOpen ? FOnBmp : FOffBmp; }

    void DrawFace(QPainter& ACanvas) override;
    // As a trigger a switch offers only its two events; as a target the basic ones.
    void GetInteractiveEventsSupported(TEventRecoList& AList) override;
    void GetEventsSupportedAsTarget(TEventRecoList& AList) override;

protected:
    void DoInitialize() override;
    // A press in preview turns the switch and fires the event of its new state.
    void DoPreviewPress() override;
    // Whether the picture is drawn with high-speed sampling.
    virtual bool HighSpeedPicture() const = 0;

private:
    QImage FOnBmp;
    QImage FOffBmp;
    bool FIsOpen = true;
};

// The Android switch: stores "isOpen" as a Boolean.
class TVantSwitch : public TVantSwitchBase {
    Q_OBJECT

public:
    using TVantSwitchBase::TVantSwitchBase;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    bool HighSpeedPicture() const override { return true; }
};

// The iOS switch: stores "switchStatus" as a number, -1 on and 0 off.
class TVantIosSwitch : public TVantSwitchBase {
    Q_OBJECT

public:
    using TVantSwitchBase::TVantSwitchBase;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;
    bool HighSpeedPicture() const override { return false; }
};

// A contact's picture in a frame with a small triangle in the bottom-right corner.
class TVantAvatarMobile : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    // The corner triangle's colour (look-dependent).
    TAlphaColor TriangleColor() const { return FTriangleColor; }

protected:
    void DoInitialize() override;

private:
    QImage FDrawingBmp;
    QPainterPath FTrianglePath;
    TAlphaColor FTriangleColor = 0xFF444444;
};

// A mock screen: its catalogue picture over the component, the whole page on phone and
// pad pages (the time pickers keep the picture's proportions there), else the picture's
// size.
class TVantMockScreen : public TVantSkinPlaceholder {
    Q_OBJECT

public:
    using TVantSkinPlaceholder::TVantSkinPlaceholder;

protected:
    QSizeF CreationSize() const override;
    // Whether the height follows the page's width by the picture's proportions (else the
    // whole page).
    virtual bool KeepsProportions() const { return true; }
};

class TVantQuickContact : public TVantMockScreen {
    Q_OBJECT

public:
    using TVantMockScreen::TVantMockScreen;

protected:
    bool KeepsProportions() const override { return false; }
};

class TVantTimePicker : public TVantMockScreen {
    Q_OBJECT

public:
    using TVantMockScreen::TVantMockScreen;
};

class TVantTimePicker2 : public TVantMockScreen {
    Q_OBJECT

public:
    using TVantMockScreen::TVantMockScreen;
};
