/*
 * Implements the small shared values: project parameters and how two projects compare, numeric
 * ranges, the mapping of alignment and dash values to Qt's, and the Chinese inspector texts of
 * enumerations. The mappings fall back to a default for an unlisted value. The text lookup goes
 * through one table keyed by enumeration name and indexed by ordinal; FindEnumNameTranslation
 * reports a missing enumeration as an empty optional, which GetEnumNameTranslationString turns
 * into an exception.
 */
#include "foundation/core/VantTypes.h"

#include <QHash>

#include "foundation/core/EnumTexts.h"
#include "foundation/core/VantException.h"

void TVantProjectParams::Create(TVantPlatform APlatform, const QSizeF& AShellSize)
{
    VantPlatform = APlatform;
    PageShellSize = AShellSize;
    ScreenOrientation = MoPortrait;
    // Set to zero explicitly, as a default-constructed QSize is -1 by -1 and would not compare
    // equal to this in IsSameProject.
    FDefaultPageSize = QSize(0, 0);
    DefaultFontSize = 0;
    BackgroundColor = 0;
}

void TVantProjectParams::Assign(const TVantProjectParams& Source)
{
    // Kept aside because the whole-record assignment below overwrites it; a field added to the
    // record is thus copied without a change here.
    const QString family = DefaultFontFamily;
    *this = Source;
    DefaultFontFamily = family;
}

TIconEnum::TIconEnum(QObject* parent) : QObject(parent)
{
}

TRange::TRange(float AValue, float AMin, float AMax, float AFrequency)
{
    CopyFromNewDatas(AValue, AMin, AMax, AFrequency);
}

void TRange::CopyFrom(const TRange* SourceRange)
{
    if (SourceRange)
        CopyFromNewDatas(SourceRange->FValue, SourceRange->FMin, SourceRange->FMax, SourceRange->FFrequency);
}

void TRange::CopyFromNewDatas(float AValue, float AMin, float AMax, float AFrequency)
{
    FValue = AValue;
    FMin = AMin;
    FMax = AMax;
    FFrequency = AFrequency;
}

TRelationPropRange::TRelationPropRange(const QString& APropName, float AValue, float AMin, float AMax, float AFrequency)
    : TRange(AValue, AMin, AMax, AFrequency), FRelationPropName(APropName)
{
}

bool IsSamePlatform(const TVantProjectParams& A, const TVantProjectParams& B)
{
    return A.IsMobilePlatform() == B.IsMobilePlatform();
}

bool IsSameProject(const TVantProjectParams& A, const TVantProjectParams& B)
{
    if (!IsSamePlatform(A, B))
        return false;
    // Only A is asked, so the order of the arguments matters: a desktop A takes any B that is not
    // mobile, whatever its page size, while a web A compares sizes even with a desktop B.
    if (A.VantPlatform == MtDesktop)
        return true;
    const QSize a = A.FDefaultPageSize;
    const QSize b = B.FDefaultPageSize;
    if (!A.IsMobilePlatform() || A.ScreenOrientation == B.ScreenOrientation)
        return a == b;
    // Differing orientations compare with the sides swapped: a portrait 375 by 667 matches a
    // landscape 667 by 375, but not a landscape project that also stores 375 by 667.
    return a.width() == b.height() && a.height() == b.width();
}

bool CheckPageFromByName(const QString& AName)
{
    return !AName.isEmpty() && !AName.contains(QLatin1Char('-'));
}

Qt::Alignment TransTextHAlign(THoriAlign AAlign)
{
    switch (AAlign) {
    case HaCenter:
        return Qt::AlignHCenter;
    case HaRight:
        return Qt::AlignRight;
    case HaLeft:
    default:
        return Qt::AlignLeft;
    }
}

Qt::Alignment TransTextVAlign(TVertAlign AAlign)
{
    switch (AAlign) {
    case VaMiddle:
        return Qt::AlignVCenter;
    case VaBottom:
        return Qt::AlignBottom;
    case VaTop:
    default:
        return Qt::AlignTop;
    }
}

Qt::PenStyle GetDashMode(TVantStrokeDash ADash)
{
    switch (ADash) {
    case SdDash:
        return Qt::DashLine;
    case SdDot:
        return Qt::DotLine;
    case SdDashDot:
        return Qt::DashDotLine;
    case SdDashDotDot:
        return Qt::DashDotDotLine;
    case SdSolid:
    default:
        return Qt::SolidLine;
    }
}

namespace {

// The inspector texts of the enumerations it shows, in ordinal order.
const QHash<QByteArray, QStringList>& EnumTranslations()
{
    // Built on the first call. Each list follows the declaration order of its enumeration, so a
    // value added in the header needs its text at the same position: for THoriAlign, ordinal 1
    // (HaCenter) reads the second text.
    static const QHash<QByteArray, QStringList> table = {
        {"TVantComStatus", {u"可用"_qs, u"选中"_qs, u"禁用"_qs, u"选中且禁用"_qs}},
        {"TVantComStatus1", {u"可用"_qs, u"焦点"_qs, u"禁用"_qs}},
        {"TVantComStatus2", {u"可用"_qs, u"禁用"_qs}},
        {"THoriDirection", {u"左"_qs, u"右"_qs}},
        {"TVertDirection", {u"上"_qs, u"下"_qs}},
        {"THoriAlign", {u"左"_qs, u"中"_qs, u"右"_qs}},
        {"TVertAlign", {u"上"_qs, u"中"_qs, u"下"_qs}},
        {"TVantStrokeDash", {u"实线"_qs, u"虚线"_qs, u"点线"_qs, u"点划线"_qs, u"双点划线"_qs}},
        {"TImageFilter", {u"无"_qs, u"素描"_qs, u"草图"_qs, u"灰度"_qs}},
        {"TInternalLayout", {u"垂直排列"_qs, u"水平排列"_qs}},
        {"TImageSliderIndicatorType", {u"矩形"_qs, u"圆点"_qs, u"数字"_qs}},
        {"TPopupAlign", {u"无"_qs, u"居中"_qs, u"填满"_qs, u"居左"_qs, u"居右"_qs, u"居顶"_qs, u"居底"_qs}},
        {"TStackPanelAniType", {u"无"_qs, u"推入"_qs, u"滑入"_qs, u"淡入"_qs}},
        {"TImageSliderIndicatorDirection", {u"顶"_qs, u"底"_qs, u"左"_qs, u"右"_qs}},
        {"TDrawerSlideDirecton", {u"左侧滑出"_qs, u"右侧滑出"_qs}},
        {"TImageFitMode", {u"适应"_qs, u"填充"_qs, u"拉伸"_qs, u"平铺"_qs, u"居中"_qs}},
        {"TPopupPanelCloseByClickMode", {u"无"_qs, u"点击有效内容区之外"_qs, u"点击所有区域"_qs}},
        {"TPopupPanelCloseByKeyMode", {u"Esc"_qs, u"Enter"_qs}},
        {"TVantRadioDirection", {u"按钮在左"_qs, u"按钮在右"_qs}},
    };
    return table;
}

} // namespace

std::optional<QString> FindEnumNameTranslation(const QMetaEnum& ATypeInfo, int AOrdinal)
{
    // Recognised by the enumeration's own type: a same-named enumeration of another
    // scope has no texts here.
    const auto& table = EnumTranslations();
    const bool ours = ATypeInfo.isValid() && qstrcmp(ATypeInfo.scope(), "VantEnums") == 0;
    const auto it = ours ? table.constFind(QByteArray(ATypeInfo.enumName())) : table.constEnd();
    if (it == table.constEnd())
        return std::nullopt;
    // A known enumeration with an ordinal beyond its list gives a null string, not an empty
    // optional, so it raises nothing: TVertDirection has two texts, so ordinal 2 gives an empty
    // text.
    if (AOrdinal < 0 || AOrdinal >= it->size())
        return QString();
    return it->at(AOrdinal);
}

QString GetEnumNameTranslationString(const QMetaEnum& ATypeInfo, int AOrdinal)
{
    std::optional<QString> text = FindEnumNameTranslation(ATypeInfo, AOrdinal);
    if (!text)
        throw TVantException(u"集合未注册，请反馈bug系统 kwrtz."_qs);
    return *text;
}
