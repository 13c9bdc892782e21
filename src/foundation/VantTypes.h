/*
 * Gives the enumerations one namespace known to Qt's meta-object system, and builds two tools on
 * them. EnumValueName and EnumValueFromName convert between a value and its registered name, and
 * TSet packs values into 32 bits by ordinal. Both depend on the declarations: a renamed value
 * changes the text form, a moved one changes the ordinal and the bit. The using directive makes
 * every value reachable without a prefix wherever the header is included.
 */
#pragma once
// The enumerations shared by the whole program. Their value names and ordinals are
// stored in project files and settings, so names and order must not change.
// Value names are reached through Qt's meta-enum: QMetaEnum::fromType<TVantPlatform>().

#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <cstdint>
#include <initializer_list>

namespace VantEnums {
// Gives the namespace the meta-object that each Q_ENUM_NS registers with. An enumeration without
// its Q_ENUM_NS line cannot be used with QMetaEnum::fromType, and so not with the name functions
// below.
Q_NAMESPACE

// ---- general types ----
enum TLibType { LtCom, LtIcon, LtCustomCom, LtTemplete, LtImage, LtMaster };
// Names are registered letter for letter, so EnumValueFromName matches exactly "LtTemplete"; a
// respelled value would no longer read from stored text.
Q_ENUM_NS(TLibType)
enum TIconOwnerType { CtSystem, CtCustom };
Q_ENUM_NS(TIconOwnerType)
enum TIconSortType { StNone, StTop, StMostTop };
Q_ENUM_NS(TIconSortType)
enum TVantLinkAnimateType {
    // Push values take ordinals 1 to 4 and slide values 5 to 8, both in the order left, right, up,
    // down. A new value belongs at the end, since one put in between would shift all that follow.
    AmNone, AmPushLeft, AmPushRight, AmPushUp, AmPushDown,
    AmSlideLeft, AmSlideRight, AmSlideUp, AmSlideDown, AmFade, AmIris
};
Q_ENUM_NS(TVantLinkAnimateType)
enum TImageSliderIndicatorType { SiRectangle, SiCircle, SiNumber };
Q_ENUM_NS(TImageSliderIndicatorType)
enum TImageSliderIndicatorDirection { sidTop, sidBottom, sidLeft, sidRight };
Q_ENUM_NS(TImageSliderIndicatorDirection)
enum TPopupAlign { PaNone, PaCenter, PaClient, PaLeft, PaRight, PaTop, PaBottom };
Q_ENUM_NS(TPopupAlign)
enum TColorFillKind { FtSolid, FtGradient };
Q_ENUM_NS(TColorFillKind)

// ---- program types ----
enum TVantPlatform { MtMobile, MtPad, MtDesktop, MtWeb, MtBlank };
Q_ENUM_NS(TVantPlatform)
enum TVantScreenOrientation { MoPortrait, MoLandscape };
Q_ENUM_NS(TVantScreenOrientation)
enum TVantComponentSkinType { McNone, McSketch, McWireframe };
Q_ENUM_NS(TVantComponentSkinType)
enum TVantProjectSourceFrom { FmLocal, FmWeb };
Q_ENUM_NS(TVantProjectSourceFrom)
enum TVantPanelType { PtProperty, PtLayout, PtLinks };
Q_ENUM_NS(TVantPanelType)
enum TVantRulerMode { rmPixel, rmPercent };
Q_ENUM_NS(TVantRulerMode)
enum TVantComStatus { MfEnabled, MfSelected, MfDisabled, MfSelectedAndDisabled };
Q_ENUM_NS(TVantComStatus)
enum TVantComStatus1 { CsEnabled, CsInFocus, CsDisabled };
Q_ENUM_NS(TVantComStatus1)
enum TVantComStatus2 { MsEnabled, MsDisabled };
// The status enumerations do not share ordinals: MsDisabled is 1, but 1 is MfSelected in
// TVantComStatus and CsInFocus in TVantComStatus1. Convert between them by case, not by cast.
Q_ENUM_NS(TVantComStatus2)
enum THoriDirection { HdLeft, HdRight };
Q_ENUM_NS(THoriDirection)
enum TVertDirection { VdTop, VdBottom };
Q_ENUM_NS(TVertDirection)
enum THoriAlign { HaLeft, HaCenter, HaRight };
Q_ENUM_NS(THoriAlign)
enum TVertAlign { VaTop, VaMiddle, VaBottom };
Q_ENUM_NS(TVertAlign)
enum TButtonStatus { BsNormal, BsSelected, BsFocused };
Q_ENUM_NS(TButtonStatus)
enum TVantStrokeDash { SdSolid, SdDash, SdDot, SdDashDot, SdDashDotDot };
Q_ENUM_NS(TVantStrokeDash)
enum TImageFilter { MfNone, MfPencil, MfSketch, MfMono };
// The enumerations are unscoped, so all value names share one namespace. MfNone here stands beside
// MfEnabled of TVantComStatus, and a new value must differ from those of every other enumeration.
Q_ENUM_NS(TImageFilter)
enum TVantYesAndNo { MBNone, MBYes, MBNo };
Q_ENUM_NS(TVantYesAndNo)
enum TVantComsClassify { McBasic, McQuick, McInteractive, McExtention, McLayout, McMobile, McStatic, McComment };
Q_ENUM_NS(TVantComsClassify)
enum TInternalLayout { vertical, horizontal };
Q_ENUM_NS(TInternalLayout)
enum TStackPanelAniType { spaNone, spaPush, spaSlide, spaFade };
Q_ENUM_NS(TStackPanelAniType)
enum TImageFitMode { fmFit, fmFill, fmStretch, fmTile, fmCenter };
Q_ENUM_NS(TImageFitMode)
enum TDevicePreviewScaleWay { DpFillToFullScreen, DpKeepDesignScale };
Q_ENUM_NS(TDevicePreviewScaleWay)
enum TFreezeState { FsInvisible, FsLightVisible, FsVisible };
Q_ENUM_NS(TFreezeState)
enum TGroupType { GtGroup, GtUnGroup, GtEditGroup, GtUnEditGroup, GtMaster, GtUnMaster };
Q_ENUM_NS(TGroupType)
enum TLockType { LtLock, LtUnLock };
Q_ENUM_NS(TLockType)
enum TPopupPanelCloseByClickMode { cmNone, cmClickOutSizeArea, cmClickAllArea };
Q_ENUM_NS(TPopupPanelCloseByClickMode)
enum TPopupPanelCloseByKeyMode { kmEsc, kmEnter };
// Also kept as a set, TPopupPanelCloseByKeyModes: kmEsc is bit 0 (1), kmEnter bit 1 (2), and both
// together give 3.
Q_ENUM_NS(TPopupPanelCloseByKeyMode)
enum TDrawerSlideDirecton { sdLeft, sdRight };
Q_ENUM_NS(TDrawerSlideDirecton)
enum TVantRadioDirection { rdRadioLeft, rdRadioRight };
Q_ENUM_NS(TVantRadioDirection)
enum TShellOS { SoIOS, SoAndroid };
Q_ENUM_NS(TShellOS)
enum TShellDrawMode { SmNormal, SmWireframe, SmNone };
Q_ENUM_NS(TShellDrawMode)
enum TPreviewZoomMode { PzNoScale, PzFit, PzMiddle, PzSmall };
Q_ENUM_NS(TPreviewZoomMode)
enum TModeGroupEditMode { emNormal, emCreateDeleteChildDeny, emDeleteLastChildDeny, emReadonly };
Q_ENUM_NS(TModeGroupEditMode)
enum TBitmapType { BtPNG, BtJPG };
Q_ENUM_NS(TBitmapType)
enum TImageFrom { IfFlickr, IfGoogle, IfLocal, IfWeb };
Q_ENUM_NS(TImageFrom)

// ---- system utility types ----
enum TDirection { SmHori, SmVert };
Q_ENUM_NS(TDirection)
enum TPosDirection { DtLeft, DtRight, DtUp, DtDown };
Q_ENUM_NS(TPosDirection)
enum TAroundDirection { AdLeftTop, AdTop, AdRightTop, AdRight, AdRightBottom, AdBottom, AdLeftBottom, AdLeft };
// Runs clockwise from the top left corner, so the opposite direction lies four ordinals on, modulo
// 8: AdTop (1) faces AdBottom (5), and AdLeft (7) faces AdRight (3).
Q_ENUM_NS(TAroundDirection)
enum TAlign { AlLeft, AlCenter, AlRight, AlTop, AlMiddle, AlBottom };
// Horizontal values come first (0 to 2), vertical ones after them (3 to 5), each in the order of
// THoriAlign and TVertAlign.
Q_ENUM_NS(TAlign)
enum TPhoneType { PtAllWhite, PtTopOnly, PtTopAndBottom, PtAllBlack };
Q_ENUM_NS(TPhoneType)

} // namespace VantEnums

using namespace VantEnums;

// A set of enumeration values, bit i standing for the value of ordinal i (the form
// sets take in memory and in their "[a,b]" text).
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    // { MtMobile, MtDesktop } sets bits 0 and 2, which gives 5. A value listed twice counts once.
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            Include(v);
    }
    // Takes the bits as they are. Bits beyond the last value of E are kept, and count in IsEmpty
    // and in comparisons.
    static constexpr TSet FromBits(uint32_t bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }
    // The ordinal is the shift distance, so it must lie between 0 and 31; this holds for Include
    // and Exclude as well.
    constexpr bool Contains(E v) const { return (FBits >> static_cast<int>(v)) & 1u; }
    constexpr void Include(E v) { FBits |= (1u << static_cast<int>(v)); }
    constexpr void Exclude(E v) { FBits &= ~(1u << static_cast<int>(v)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr uint32_t Bits() const { return FBits; }
    constexpr bool operator==(const TSet&) const = default;

private:
    uint32_t FBits = 0;
};

using TVantPlatforms = TSet<TVantPlatform>;
using TPopupPanelCloseByKeyModes = TSet<TPopupPanelCloseByKeyMode>;
using TDirections = TSet<TDirection>;

// The value name of an enumeration value ("MtMobile"), empty for an ordinal out of range.
template <typename E>
QString EnumValueName(E value)
{
    // valueToKey returns null for a number that is no value of E, such as 9 cast to TVantPlatform.
    const char* key = QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value));
    return key ? QString::fromLatin1(key) : QString();
}

// The value of a value name (exact case); false when the name is no value of E.
template <typename E>
bool EnumValueFromName(const QString& name, E& value)
{
    bool ok = false;
    // keyToValue returns -1 for an unknown name, so ok decides. The caller's value stays untouched
    // on failure and can hold a default beforehand.
    const int v = QMetaEnum::fromType<E>().keyToValue(name.toLatin1().constData(), &ok);
    if (ok)
        value = static_cast<E>(v);
    return ok;
}
