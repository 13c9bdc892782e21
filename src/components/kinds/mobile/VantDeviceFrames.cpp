/*
 * Draws tablets and phones as a stretched picture whose borders keep their size while the screen
 * inside grows with the component. DoInitialize of a device passes its catalogue picture to
 * InitFrame, which records the default size and calls ApplyDirection to choose the upright or the
 * turned picture. GetContentRect derives the screen from that picture, and the DrawFace methods
 * paint the screen over it. Phones add a status bar, bar lines and a dark style on top. A
 * constructor must set FLandscapeKey, because turned pictures are stored in the resource manager
 * under it.
 */
#include "components/kinds/mobile/VantDeviceFrames.h"

#include <QPainter>
#include <memory>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/drawing/AppFonts.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

constexpr const char* FrameDirectionElement = "direction";

const QImage* FrameIcon(const char* AName)
{
    return TResourceManager::GetPicRes(QString::fromLatin1(AName));
}

// The rectangle (left, top, width, height) of a turned picture's screen, from the upright
// picture's centre (left, top, right, bottom) and its width: the upright picture turned by
// 270 degrees.
QRectF LandscapeScale9(const QRectF& APortrait, qreal APortraitWidth)
{
    // A point (x, y) moves to (y, width - x). In a picture 400 wide, a screen from (20, 60) to
    // (380, 700) becomes left 60, top 400 - 380 = 20, width 640 and height 360.
    return QRectF(APortrait.top(), APortraitWidth - APortrait.right(), APortrait.bottom() - APortrait.top(),
                  APortrait.right() - APortrait.left());
}

} // namespace

// =======================================================================================
// choices

TPadDirection::TPadDirection(QObject* AParent) : TIconEnum(AParent)
{
    for (const char* name : {"iphone_v", "iphone_h"})
        FIcons.append(const_cast<QImage*>(FrameIcon(name)));
}

TPhoneStatus::TPhoneStatus(QObject* AParent) : TIconEnum(AParent)
{
    // Listed in the same order as the cases of the switch in TVantPhoneBase::DrawFace.
    for (const char* name : {"iphone_allwrite", "iphone_toponly", "iphone_topbackbottom", "iphone_allback"})
        FIcons.append(const_cast<QImage*>(FrameIcon(name)));
}

// =======================================================================================
// TVantDeviceFrameBase

TVantDeviceFrameBase::TVantDeviceFrameBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder), FDirectionEnum(new TPadDirection)
{
}

TVantDeviceFrameBase::~TVantDeviceFrameBase()
{
    // The object was created without being given a parent, so it is deleted here. The member is
    // already null while the delete runs.
    delete std::exchange(FDirectionEnum, nullptr);
}

// The order matters: both screen rectangles are set before ApplyDirection picks a picture, and the
// size is set before it is recorded as the default. The default is therefore the upright size.
// Without a picture, the size the component already has becomes the default.
void TVantDeviceFrameBase::InitFrame(const QImage& APortrait, const QRectF& AScale9)
{
    FCanDrawModelSkin = false;
    SetColor(0xFFFFFFFF);
    SetIsSnapAlignInnerRect(true);
    FPortraitBmp = APortrait;
    FFrameBmp = APortrait;
    FPortraitScale9 = AScale9;
    FLandscapeScale9 = LandscapeScale9(AScale9, APortrait.width());
    if (!APortrait.isNull())
        SetSize(QSizeF(APortrait.size()));
    // Auto size gives back the size the frame takes here, its picture's.
    FDefaultWidth = Width();
    FDefaultHeight = Height();
    ApplyDirection();
}

// The argument is ignored. The direction is read from FDirectionEnum, so a caller changes that
// object first, as SetFrameDirection does.
void TVantDeviceFrameBase::SetDirection(TPadDirection* AValue)
{
    Q_UNUSED(AValue);
    ApplyDirection();
}

void TVantDeviceFrameBase::SetFrameDirection(TDirection AValue)
{
    FDirectionEnum->SetDirection(AValue);
    SetDirection(FDirectionEnum);
}

void TVantDeviceFrameBase::ApplyDirection()
{
    const TDirection direction = FrameDirection();
    if (direction != FPrevDirection) {
        // The catalogue's size for the page's platform (read with the look).
        const float mw = FMeasuredW;
        const float mh = FMeasuredH;
        // Swaps the sides only if the size is exactly the catalogue's for the other direction.
        // With a catalogue size of 300 x 500, a 300 x 500 frame laid down becomes 500 x 300, while
        // one resized to 320 x 500 keeps its size.
        const bool swap = direction == SmVert ? Height() == mw && Width() == mh : Width() == mw && Height() == mh;
        if (swap)
            SetSize(QSizeF(Height(), Width()));
    }
    FPrevDirection = direction;
    if (direction == SmVert) {
        FFrameBmp = FPortraitBmp;
    } else if (const QImage* cached = GetResourceManager()->GetBmpData(FLandscapeKey)) {
        // The picture is turned once and then shared by the frames with the same key, so one key
        // must stand for one upright picture.
        FFrameBmp = *cached;
    } else if (!FPortraitBmp.isNull()) {
        auto turned = std::make_unique<QImage>(FPortraitBmp);
        RotateBitmap(*turned, 270);
        // Kept because the manager may take the image out of turned; it serves as the frame if
        // nothing is stored. QImage shares its pixels, so the copy costs little.
        const QImage copy = *turned;
        const QImage* stored = GetResourceManager()->AddBitmap(FLandscapeKey, turned);
        FFrameBmp = stored ? *stored : copy;
    }
    Repaint();
}

QRectF TVantDeviceFrameBase::GetContentRect() const
{
    if (FFrameBmp.isNull())
        return TVantComponent::GetContentRect();
    const QRectF s = CurrentScale9();
    const qreal pw = FFrameBmp.width();
    const qreal ph = FFrameBmp.height();
    // The borders keep their picture size and the screen takes the rest. For a 400 x 800 picture
    // whose screen ends at (380, 700), a 500 x 900 component has its screen end at (480, 800). A
    // component smaller than its borders gives a negative width or height, which the DrawFace
    // methods test for.
    return Ltrb(s.left(), s.top(), Width() - (pw - s.right()), Height() - (ph - s.bottom()));
}

void TVantDeviceFrameBase::DrawFramePicture(QPainter& ACanvas)
{
    if (FFrameBmp.isNull())
        return;
    // Uses the same rectangle as GetContentRect, so that the drawn borders and the computed screen
    // meet.
    DrawBitmapWithScale9(ACanvas, FFrameBmp, CurrentScale9(), AllSides, false, true, true, false, false, LocalRect(),
                         1);
}

void TVantDeviceFrameBase::DoIsAutoSizeChanged(bool AValue)
{
    TVantComponent::DoIsAutoSizeChanged(AValue);
    // The default is stored upright, so a lying frame swaps it. Turning auto size off leaves the
    // size as it is.
    if (AValue)
        SetSize(FrameDirection() == SmVert ? QSizeF(FDefaultWidth, FDefaultHeight)
                                           : QSizeF(FDefaultHeight, FDefaultWidth));
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori, SmVert});
}

void TVantDeviceFrameBase::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (props)
        XmlSetChildText(props, FrameDirectionElement, EnumValueName(FrameDirection()));
}

void TVantDeviceFrameBase::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // A loaded frame keeps its stored size: only the picture changes.
    const TDirection direction = ReadKindDirection(props, FrameDirectionElement);
    FDirectionEnum->SetDirection(direction);
    // Set before ApplyDirection, which then sees no change of direction and skips the swap of
    // sides.
    FPrevDirection = direction;
    ApplyDirection();
}

// =======================================================================================
// tablets

void TVantPadBase::DoInitialize()
{
    TVantDeviceFrameBase::DoInitialize();
    const TKindLookPicture frame = GetKindLookPicture(FModel, 0);
    if (FModel && !FModel->ImageAssetData.empty())
        FPortraitKey = FModel->ImageAssetData.front()->ID;
    InitFrame(frame.Bitmap, frame.Scale9);
}

void TVantPadBase::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    // The picture goes first, as the fill then covers its middle with the chosen colour.
    DrawFramePicture(ACanvas);
    const QRectF screen = GetContentRect();
    if (screen.width() > 0 && screen.height() > 0)
        ACanvas.fillRect(screen, QColor::fromRgba(Color()));
}

TVantIPad::TVantIPad(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPadBase(AParentGroup, AComTypeID, AZOrder)
{
    // Differs from the Android tablet's key, so the two do not pick up each other's turned
    // picture.
    FLandscapeKey = QStringLiteral("ipad_h");
}

TVantAndroidPad::TVantAndroidPad(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPadBase(AParentGroup, AComTypeID, AZOrder)
{
    FLandscapeKey = QStringLiteral("TabletPC_h");
}

// =======================================================================================
// phones

TVantPhoneBase::TVantPhoneBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantDeviceFrameBase(AParentGroup, AComTypeID, AZOrder), FPhoneStatus(new TPhoneStatus)
{
}

TVantPhoneBase::~TVantPhoneBase()
{
    delete std::exchange(FPhoneStatus, nullptr);
}

void TVantPhoneBase::LoadLookFromModel()
{
    TVantDeviceFrameBase::LoadLookFromModel();
    if (!FModel)
        return;
    // The catalogue has no height of its own for the bottom bar: both bars take the top's.
    const auto read = [this](const char* AKey, float ADefault) {
        const double value = JsonReadFloat(FModel->Data, AKey);
        // Zero and negative values count as not given. Without a model the method has already
        // returned and the heights stay as they were.
        return value > 0 ? static_cast<float>(value) : ADefault;
    };
    FStatusBarHeight = read("stateBarHeight", 20);
    FTopBarHeight = read("topBarHeight", 40);
    FBottomBarHeight = FTopBarHeight;
}

void TVantPhoneBase::DoInitialize()
{
    TVantDeviceFrameBase::DoInitialize();
    const TKindLookPicture frame = GetKindLookPicture(FModel, 0);
    // The order of the model's pictures is fixed: frame, status bar, line. These two are loaded
    // before InitFrame, which ends in a repaint.
    FStatusBarBmp = GetKindLookPicture(FModel, 1);
    FLineBmp = GetKindLookPicture(FModel, 2);
    if (FModel && !FModel->ImageAssetData.empty())
        FPortraitKey = FModel->ImageAssetData.front()->ID;
    InitFrame(frame.Bitmap, frame.Scale9);
}

// As with SetDirection, the argument is ignored: FPhoneStatus already holds the new type and just
// a repaint is needed.
void TVantPhoneBase::SetPhoneStatus(TPhoneStatus* AValue)
{
    Q_UNUSED(AValue);
    Repaint();
}

void TVantPhoneBase::SetPhoneType(TPhoneType AValue)
{
    FPhoneStatus->SetPhoneType(AValue);
    SetPhoneStatus(FPhoneStatus);
}

void TVantPhoneBase::SetIsFullScreen(bool AValue)
{
    FIsFullScreen = AValue;
    Repaint();
}

void TVantPhoneBase::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    Repaint();
}

QRectF TVantPhoneBase::GetSnapAlignInnerRect() const
{
    QRectF r = TVantDeviceFrameBase::GetSnapAlignInnerRect();
    // The offset is the height of the status picture, not FStatusBarHeight. In full screen, or
    // without that picture, the base rectangle is kept.
    if (!FIsFullScreen && !FStatusBarBmp.IsNull())
        r.setTop(r.top() + FStatusBarBmp.Bitmap.height());
    return r;
}

void TVantPhoneBase::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    DrawFramePicture(ACanvas);
    const QRectF screen = GetContentRect();
    if (screen.width() <= 0 || screen.height() <= 0)
        return;
    // A transparent phone leaves out this fill and the dark one of PtAllBlack, but the status bar
    // is still painted.
    if (!FTransparent)
        ACanvas.fillRect(screen, QColor::fromRgba(0xFFFFFFFF));
    qreal y = screen.top();
    if (!FIsFullScreen) {
        const QRectF bar(screen.left(), y, screen.width(), FStatusBarHeight);
        // The black goes under the bar picture, so the white text has a dark ground even without
        // one.
        ACanvas.fillRect(bar, QColor::fromRgba(0xFF000000));
        if (!FStatusBarBmp.IsNull())
            DrawBitmapWithScale9(ACanvas, FStatusBarBmp.Bitmap, FStatusBarBmp.Scale9, AllSides, false, true, true, true,
                                 false, bar, 1);
        const QString text = StatusBarText();
        if (!text.isEmpty()) {
            ACanvas.save();
            ACanvas.setFont(MakeTextFont(ComModelManager()->FontFamily(), 10, TFontStyles()));
            ACanvas.setPen(QColor::fromRgba(0xFFFFFFFF));
            DrawKindText(ACanvas, bar, text, false, 1, HaCenter, VaMiddle);
            ACanvas.restore();
        }
        y += FStatusBarHeight;
    }
    const auto drawLine = [&](qreal ATop) {
        if (FLineBmp.IsNull())
            return;
        const QRectF line(screen.left(), ATop, screen.width(), FLineBmp.Bitmap.height());
        DrawBitmapWithScale9(ACanvas, FLineBmp.Bitmap, FLineBmp.Scale9, AllSides, false, true, false, false, false,
                             line, 1);
    };
    switch (PhoneType()) {
    case PtAllWhite:
        break;
    case PtTopOnly:
        drawLine(y + FTopBarHeight - FLineBmp.Bitmap.height());
        break;
    case PtTopAndBottom:
        drawLine(y + FTopBarHeight - FLineBmp.Bitmap.height());
        drawLine(screen.bottom() - FBottomBarHeight);
        break;
    case PtAllBlack:
        // On a screen shorter than the status bar, y is already past the bottom and there is
        // nothing left to fill.
        if (!FTransparent && screen.bottom() > y)
            ACanvas.fillRect(Ltrb(screen.left(), y, screen.right(), screen.bottom()), QColor::fromRgba(0xFF3F3F3F));
        break;
    }
}

void TVantPhoneBase::PropertyToXML(pugi::xml_node ANode)
{
    TVantDeviceFrameBase::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, VantComXml::PhoneStatus, EnumValueName(PhoneType()));
    XmlSetChildText(props, VantComXml::Transparent, XmlBoolText(FTransparent));
    XmlSetChildText(props, VantComXml::IsFullScreen, XmlBoolText(FIsFullScreen));
}

void TVantPhoneBase::XMLToProperty(pugi::xml_node ANode)
{
    TVantDeviceFrameBase::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // Sets the values directly rather than through the setters, so that one repaint at the end
    // serves all three.
    FPhoneStatus->SetPhoneType(ReadKindEnum(props, VantComXml::PhoneStatus, PtAllWhite));
    FTransparent = ReadKindBool(props, VantComXml::Transparent, false);
    FIsFullScreen = ReadKindBool(props, VantComXml::IsFullScreen, false);
    Repaint();
}

TVantIPhone::TVantIPhone(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPhoneBase(AParentGroup, AComTypeID, AZOrder)
{
    FLandscapeKey = QStringLiteral("iphone_h");
}

TVantAndroidPhone::TVantAndroidPhone(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPhoneBase(AParentGroup, AComTypeID, AZOrder)
{
    FLandscapeKey = QStringLiteral("phone_h");
}
