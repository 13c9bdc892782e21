#pragma once
// The enumerations shared by the whole program. Their value names and ordinals are
// stored in project files and settings, so names and order must not change.
// Value names are reached through Qt's meta-enum: QMetaEnum::fromType<TVantPlatform>().

#include <QFont>
#include <QImage>
#include <QList>
#include <QMetaEnum>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "foundation/core/VantGlobals.h" // IsPreviewAppMode

namespace VantEnums {
Q_NAMESPACE

// ---- general types ----
enum TLibType { LtCom, LtIcon, LtCustomCom, LtTemplete, LtImage, LtMaster };
Q_ENUM_NS(TLibType)
enum TIconOwnerType { CtSystem, CtCustom };
Q_ENUM_NS(TIconOwnerType)
enum TIconSortType { StNone, StTop, StMostTop };
Q_ENUM_NS(TIconSortType)
enum TVantLinkAnimateType {
    AmNone,
    AmPushLeft,
    AmPushRight,
    AmPushUp,
    AmPushDown,
    AmSlideLeft,
    AmSlideRight,
    AmSlideUp,
    AmSlideDown,
    AmFade,
    AmIris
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
// A quarter turn of a picture or shape, clockwise.
enum TRotationAngle { TdZero, TdNinety, TdOneHundredEighty, TdTwoHundredSeventy };
Q_ENUM_NS(TRotationAngle)
// The outline of a shape or of a picture's clip.
enum TShapeType : int { SbEllipse, SbRectangle, SbDiamond, SbStar, SbParallelogram, SbTriangle };
Q_ENUM_NS(TShapeType)
enum TVantStrokeDash { SdSolid, SdDash, SdDot, SdDashDot, SdDashDotDot };
Q_ENUM_NS(TVantStrokeDash)
enum TImageFilter { MfNone, MfPencil, MfSketch, MfMono };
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
Q_ENUM_NS(TAroundDirection)
enum TAlign { AlLeft, AlCenter, AlRight, AlTop, AlMiddle, AlBottom };
Q_ENUM_NS(TAlign)
enum TPhoneType { PtAllWhite, PtTopOnly, PtTopAndBottom, PtAllBlack };
Q_ENUM_NS(TPhoneType)
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
Q_ENUM_NS(TFontStyle)

} // namespace VantEnums

using namespace VantEnums;

// A set of enumeration values, bit i standing for the value of ordinal i (the form
// sets take in memory and in their "[a,b]" text).
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            Include(v);
    }
    static constexpr TSet FromBits(uint32_t bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }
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
// The styles of a text font; "[fsBold,fsItalic]" in files.
using TFontStyles = TSet<TFontStyle>;

// The value name of an enumeration value ("MtMobile"), empty for an ordinal out of range.
template <typename E>
QString EnumValueName(E value)
{
    const char* key = QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value));
    return key ? QString::fromLatin1(key) : QString();
}

// The value of a value name (exact case); false when the name is no value of E.
template <typename E>
bool EnumValueFromName(const QString& name, E& value)
{
    bool ok = false;
    const int v = QMetaEnum::fromType<E>().keyToValue(name.toLatin1().constData(), &ok);
    if (ok)
        value = static_cast<E>(v);
    return ok;
}

// ---------------------------------------------------------------------------------------
// Shared values of the program
// ---------------------------------------------------------------------------------------

// A colour as 32-bit ARGB (alpha in the top byte).
using TAlphaColor = quint32;

class TPageProperties;

// Callbacks bound to an object.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TBoolChangeEvent = std::function<void(QObject* Sender, bool ABool)>;
using TVantComPropertiesChangeEvent = std::function<void(QObject* Sender, const QStringList& PropNameArray)>;
using TVantComPropertiesVisibleChangeEvent =
    std::function<void(QObject* Sender, const QString& PropName, bool Visible)>;
using TVantComPropertiesEnableChangeEvent = std::function<void(QObject* Sender, const QString& PropName, bool Enable)>;
using TVantLibraryChangeEvent = std::function<void(TLibType LibType)>;
struct TApplyRec;
// The handler may clear IsApply to refuse the change.
using TApplyPagePropertiesEvent =
    std::function<void(TPageProperties* AOption, const TApplyRec& ApplyRec, bool& IsApply)>;

// The parameters that decide what the pages of a project look like.
struct TVantProjectParams {
    QSize FDefaultPageSize;
    TVantPlatform VantPlatform = MtMobile;
    float PageScale = 1.0f;
    TVantScreenOrientation ScreenOrientation = MoPortrait;
    QSizeF PageShellSize; // size of the device frame
    TAlphaColor BackgroundColor = 0;
    int DefaultFontSize = 0;
    QString DefaultFontFamily;

    // Platform and shell size; portrait, no default page size, font size or background.
    // PageScale and DefaultFontFamily keep their values.
    void Create(TVantPlatform APlatform, const QSizeF& AShellSize);
    QSize DefaultPageSize() const { return FDefaultPageSize; }
    void SetDefaultPageSize(const QSize& ASize) { FDefaultPageSize = ASize; }
    // Phone or tablet.
    bool IsMobilePlatform() const { return VantPlatform == MtMobile || VantPlatform == MtPad; }
    // Copies every field but DefaultFontFamily, which keeps its value.
    void Assign(const TVantProjectParams& Source);
};

// One row of the property table of the inspector.
struct TPropMapEntry {
    int Index = 0;
    QString Name;
    QString Title;
    QString CategoryID;
    bool IsSupportState = false;
};

// One guide line of the editor.
struct TGuideLineValue {
    bool IsHori = false;
    bool IsLocked = false;
    float Value = 0; // the line's position
};

// The enumeration values hidden for one property (Ids).
struct THiddenEnumEntry {
    QString PropName;
    QString Ids;
};

struct TUndoKeyValue {
    QString PropName;
    QVariant Value;

    TUndoKeyValue() = default;
    TUndoKeyValue(const QString& APropName, const QVariant& AValue) : PropName(APropName), Value(AValue) {}
};

// Which page properties to apply.
struct TApplyRec {
    bool ApplyBackground = false;
    bool ApplyFontSize = false;
    bool ApplyPageSize = false;
    bool ApplyFontFamily = false;
};

// A property name with a value.
class TPropNameValue {
public:
    TPropNameValue() = default;
    TPropNameValue(const QString& APropName, const QVariant& AValue) : PropName(APropName), Value(AValue) {}
    QString PropName;
    QVariant Value;
};

// Page settings handed to a TApplyPagePropertiesEvent.
class TPageProperties {
public:
    TAlphaColor BackgroundColor = 0;
    QSize PageSize;
    QFont Font;
    QString Remark;
    bool IsCenterThemeWithPreview = false;
};

// The value of an icon-choice property: a subclass publishes one enumeration or set
// property, and the picture at index i of Icons stands for the value of ordinal i.
// The pictures belong to whoever made them (usually the picture cache), not to this object.
class TIconEnum : public QObject {
    Q_OBJECT
public:
    explicit TIconEnum(QObject* parent = nullptr);
    const QList<QImage*>& Icons() const { return FIcons; }

protected:
    QList<QImage*> FIcons;
};

// A numeric property value with its bounds and step.
class TRange {
public:
    TRange() = default;
    TRange(float AValue, float AMin, float AMax, float AFrequency);
    virtual ~TRange() = default;
    // Copies the four numbers; nothing for a null source.
    void CopyFrom(const TRange* SourceRange);
    void CopyFromNewDatas(float AValue, float AMin, float AMax, float AFrequency);
    // Brings the value inside the bounds when the range has any (AMin below AMax): a value
    // beyond one holds that bound, one that is no number the minimum.
    void Bound()
    {
        if (FMin < FMax)
            FValue = !(FValue >= FMin) ? FMin : (FValue > FMax ? FMax : FValue);
    }

    float FMax = 0;
    float FMin = 0;
    float FFrequency = 0;
    float FValue = 0;
};

// A range tied to the name of a related property.
class TRelationPropRange : public TRange {
public:
    TRelationPropRange(const QString& APropName, float AValue, float AMin, float AMax, float AFrequency);
    QString FRelationPropName;
};

// The successive values of one property for undo, one per edited component.
class TUndoValue {
public:
    explicit TUndoValue(const QString& APropName = QString()) : FPropName(APropName) {}
    void AddValue(const QVariant& AValue) { FValueList.append(AValue); }
    void Clear() { FValueList.clear(); }
    QString FPropName;
    QList<QVariant> FValueList;
};

// Same platform class: both phone/tablet or both not.
bool IsSamePlatform(const TVantProjectParams& A, const TVantProjectParams& B);
// Whether the pages of project B fit project A (module import).
bool IsSameProject(const TVantProjectParams& A, const TVantProjectParams& B);
// A page identifier without dashes: not empty and no "-".
bool CheckPageFromByName(const QString& AName);
Qt::Alignment TransTextHAlign(THoriAlign AAlign);
Qt::Alignment TransTextVAlign(TVertAlign AAlign);
Qt::PenStyle GetDashMode(TVantStrokeDash ADash);

// The inspector's text for one value of an enumeration of this program. Raises
// TVantException for an enumeration without texts; an ordinal out of range gives "".
QString GetEnumNameTranslationString(const QMetaEnum& ATypeInfo, int AOrdinal);

template <typename E>
QString GetEnumNameTranslationString(E AValue)
{
    return GetEnumNameTranslationString(QMetaEnum::fromType<E>(), static_cast<int>(AValue));
}

Q_DECLARE_METATYPE(TRange*)
Q_DECLARE_METATYPE(TUndoValue*)
