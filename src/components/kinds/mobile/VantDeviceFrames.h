#pragma once
// The device frames laid around a mobile design on desktop, web and blank pages: two
// tablets and two phones, each upright or turned on its side. A frame draws the device
// picture nine-sliced, keeps its screen (the content rectangle, to which the page editor
// snaps) and, for the phones, a black status bar and optional bar lines. Frames hold no
// children: other components are laid over them on the page.

#include <QImage>
#include <QRectF>
#include <QString>

#include "components/VantComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

// The frame's orientation choice (the inspector shows it as icon buttons: on its side,
// upright).
class TPadDirection : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(VantEnums::TDirection Direction READ Direction WRITE SetDirection)
public:
    explicit TPadDirection(QObject* AParent = nullptr);
    TDirection Direction() const { return FDirection; }
    void SetDirection(TDirection AValue) { FDirection = AValue; }

private:
    TDirection FDirection = SmVert;
};

// The phone frame's screen choice (icon buttons in value order).
class TPhoneStatus : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(VantEnums::TPhoneType PhoneType READ PhoneType WRITE SetPhoneType)
public:
    explicit TPhoneStatus(QObject* AParent = nullptr);
    TPhoneType PhoneType() const { return FPhoneType; }
    void SetPhoneType(TPhoneType AValue) { FPhoneType = AValue; }

private:
    TPhoneType FPhoneType = PtAllWhite;
};

// What both families share: the orientation, the pictures of both orientations and their
// screen rectangles, the size auto size gives back.
class TVantDeviceFrameBase : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TPadDirection* Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)

public:
    TVantDeviceFrameBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantDeviceFrameBase() override;

    // The frame's own choice; the setter acts on the value held in it (the inspector
    // edits it in place and assigns it back).
    TPadDirection* Direction() const { return FDirectionEnum; }
    void SetDirection(TPadDirection* AValue);
    TDirection FrameDirection() const { return FDirectionEnum->Direction(); }
    void SetFrameDirection(TDirection AValue);

    // The screen: the frame less the picture's borders of the current orientation.
    QRectF GetContentRect() const override;
    // The picture of the current orientation (null when the resources lack it).
    const QImage& FramePicture() const { return FFrameBmp; }
    // The nine-slice centre of the current orientation (left, top, width, height).
    QRectF CurrentScale9() const { return FrameDirection() == SmHori ? FLandscapeScale9 : FPortraitScale9; }
    // The size auto size gives back (upright).
    QSizeF DefaultSize() const { return QSizeF(FDefaultWidth, FDefaultHeight); }

    void DoIsAutoSizeChanged(bool AValue) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    // Reads the portrait picture and its screen, sizes the frame to it. The phones read
    // their other pictures before.
    void InitFrame(const QImage& APortrait, const QRectF& AScale9);
    // Swaps the size while it is the catalogue's size of the old orientation, takes the
    // picture of the new one and repaints.
    void ApplyDirection();
    // Draws the frame picture nine-sliced over the component, its centre left out.
    void DrawFramePicture(QPainter& ACanvas);

    // The cache key of the turned picture ("ipad_h", ...).
    QString FLandscapeKey;
    QString FPortraitKey;
    QImage FFrameBmp;
    QImage FPortraitBmp;
    QRectF FPortraitScale9;
    QRectF FLandscapeScale9;
    float FDefaultWidth = 0;
    float FDefaultHeight = 0;

private:
    TPadDirection* FDirectionEnum = nullptr;
    TDirection FPrevDirection = SmVert;
};

// A tablet: the picture and a screen filled with the component's colour.
class TVantPadBase : public TVantDeviceFrameBase {
    Q_OBJECT

public:
    using TVantDeviceFrameBase::TVantDeviceFrameBase;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
};

class TVantIPad : public TVantPadBase {
    Q_OBJECT

public:
    TVantIPad(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
};

class TVantAndroidPad : public TVantPadBase {
    Q_OBJECT

public:
    TVantAndroidPad(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
};

// A phone: the picture, a white screen, a black status bar and the screen's bars.
class TVantPhoneBase : public TVantDeviceFrameBase {
    Q_OBJECT
    Q_PROPERTY(TPhoneStatus* PhoneStatus READ PhoneStatus WRITE SetPhoneStatus)
    Q_PROPERTY(bool IsFullScreen READ IsFullScreen WRITE SetIsFullScreen)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    TVantPhoneBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantPhoneBase() override;

    TPhoneStatus* PhoneStatus() const { return FPhoneStatus; }
    // Acts on the value held in the frame's own choice: repaints.
    void SetPhoneStatus(TPhoneStatus* AValue);
    TPhoneType PhoneType() const { return FPhoneStatus->PhoneType(); }
    void SetPhoneType(TPhoneType AValue);
    bool IsFullScreen() const { return FIsFullScreen; }
    void SetIsFullScreen(bool AValue);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    float StatusBarHeight() const { return FStatusBarHeight; }
    float TopBarHeight() const { return FTopBarHeight; }
    float BottomBarHeight() const { return FBottomBarHeight; }

    void LoadLookFromModel() override;
    void DrawFace(QPainter& ACanvas) override;
    // The screen below the status bar (the whole screen in full screen).
    QRectF GetSnapAlignInnerRect() const override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;
    // The text the status bar shows in its middle (none).
    virtual QString StatusBarText() const { return QString(); }

private:
    TPhoneStatus* FPhoneStatus = nullptr;
    TKindLookPicture FStatusBarBmp;
    TKindLookPicture FLineBmp;
    float FStatusBarHeight = 20;
    float FTopBarHeight = 40;
    float FBottomBarHeight = 40;
    bool FIsFullScreen = false;
    bool FTransparent = false;
};

class TVantIPhone : public TVantPhoneBase {
    Q_OBJECT

public:
    TVantIPhone(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

protected:
    QString StatusBarText() const override { return QStringLiteral("4:20 PM"); }
};

class TVantAndroidPhone : public TVantPhoneBase {
    Q_OBJECT

public:
    TVantAndroidPhone(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
};
