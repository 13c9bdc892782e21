#include "foundation/core/VantTypes.h"

#include <QHash>

#include "foundation/core/EnumTexts.h"
#include "foundation/core/VantException.h"

void TVantProjectParams::Create(TVantPlatform APlatform, const QSizeF& AShellSize)
{
    VantPlatform = APlatform;
    PageShellSize = AShellSize;
    ScreenOrientation = MoPortrait;
    FDefaultPageSize = QSize(0, 0);
    DefaultFontSize = 0;
    BackgroundColor = 0;
}

void TVantProjectParams::Assign(const TVantProjectParams& Source)
{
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
    if (A.VantPlatform == MtDesktop)
        return true;
    const QSize a = A.FDefaultPageSize;
    const QSize b = B.FDefaultPageSize;
    if (!A.IsMobilePlatform() || A.ScreenOrientation == B.ScreenOrientation)
        return a == b;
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

// The texts of the enumeration values a user reads (the inspector's lists and check
// boxes, the link tab), in ordinal order, by the enumeration's scope and name: a user
// never reads a value by its code name.
const QHash<QByteArray, QStringList>& EnumTranslations()
{
    static const QHash<QByteArray, QStringList> table = {
        {"VantEnums::TVantComStatus", {u"可用"_qs, u"选中"_qs, u"禁用"_qs, u"选中且禁用"_qs}},
        {"VantEnums::TVantComStatus1", {u"可用"_qs, u"焦点"_qs, u"禁用"_qs}},
        {"VantEnums::TVantComStatus2", {u"可用"_qs, u"禁用"_qs}},
        {"VantEnums::THoriDirection", {u"左"_qs, u"右"_qs}},
        {"VantEnums::TVertDirection", {u"上"_qs, u"下"_qs}},
        {"VantEnums::THoriAlign", {u"左"_qs, u"中"_qs, u"右"_qs}},
        {"VantEnums::TVertAlign", {u"上"_qs, u"中"_qs, u"下"_qs}},
        {"VantEnums::TVantStrokeDash", {u"实线"_qs, u"虚线"_qs, u"点线"_qs, u"点划线"_qs, u"双点划线"_qs}},
        {"VantEnums::TImageFilter", {u"无"_qs, u"素描"_qs, u"草图"_qs, u"灰度"_qs}},
        {"VantEnums::TInternalLayout", {u"垂直排列"_qs, u"水平排列"_qs}},
        {"VantEnums::TImageSliderIndicatorType", {u"矩形"_qs, u"圆点"_qs, u"数字"_qs}},
        {"VantEnums::TPopupAlign", {u"无"_qs, u"居中"_qs, u"填满"_qs, u"居左"_qs, u"居右"_qs, u"居顶"_qs, u"居底"_qs}},
        {"VantEnums::TStackPanelAniType", {u"无"_qs, u"推入"_qs, u"滑入"_qs, u"淡入"_qs}},
        {"VantEnums::TImageSliderIndicatorDirection", {u"顶"_qs, u"底"_qs, u"左"_qs, u"右"_qs}},
        {"VantEnums::TDrawerSlideDirecton", {u"左侧滑出"_qs, u"右侧滑出"_qs}},
        {"VantEnums::TImageFitMode", {u"适应"_qs, u"填充"_qs, u"拉伸"_qs, u"平铺"_qs, u"居中"_qs}},
        {"VantEnums::TPopupPanelCloseByClickMode", {u"无"_qs, u"点击有效内容区之外"_qs, u"点击所有区域"_qs}},
        {"VantEnums::TPopupPanelCloseByKeyMode", {u"Esc"_qs, u"Enter"_qs}},
        {"VantEnums::TVantRadioDirection", {u"按钮在左"_qs, u"按钮在右"_qs}},
        // The values the tables above leave without a text.
        {"VantEnums::TButtonStatus", {u"正常"_qs, u"选中"_qs, u"焦点"_qs}},
        {"VantEnums::TRotationAngle", {u"0°"_qs, u"90°"_qs, u"180°"_qs, u"270°"_qs}},
        {"VantEnums::TShapeType", {u"椭圆"_qs, u"矩形"_qs, u"菱形"_qs, u"星形"_qs, u"平行四边形"_qs, u"三角形"_qs}},
        {"VantEnums::TAroundDirection",
         {u"左上"_qs, u"上"_qs, u"右上"_qs, u"右"_qs, u"右下"_qs, u"下"_qs, u"左下"_qs, u"左"_qs}},
        {"VantEnums::TVantYesAndNo", {u"无"_qs, u"是"_qs, u"否"_qs}},
        {"VantEnums::TDirection", {u"水平"_qs, u"垂直"_qs}},
        {"VantEnums::TPhoneType", {u"全白"_qs, u"仅顶部"_qs, u"顶部和底部"_qs, u"全黑"_qs}},
        {"VantEnums::TFontStyle", {u"粗体"_qs, u"斜体"_qs, u"下划线"_qs, u"删除线"_qs}},
        {"VantEnums::TAlign", {u"左对齐"_qs, u"水平居中"_qs, u"右对齐"_qs, u"顶对齐"_qs, u"垂直居中"_qs, u"底对齐"_qs}},
        {"VantEnums::TVantLinkAnimateType",
         {u"无动画"_qs, u"向左推入"_qs, u"向右推入"_qs, u"向上推入"_qs, u"向下推入"_qs, u"向左滑入"_qs, u"向右滑入"_qs,
          u"向上滑入"_qs, u"向下滑入"_qs, u"淡出"_qs, u"扩展"_qs}},
        {"VantArrowEnums::TVantArrowPointShowMode", {u"起点箭头"_qs, u"终点箭头"_qs}},
        {"VantIconKindEnums::TVantIconButtonStyle", {u"圆形"_qs, u"矩形"_qs, u"圆角矩形"_qs}},
        {"VantIconKindEnums::TVantIconLabelDirection", {u"文字在下"_qs, u"文字在左"_qs, u"文字在右"_qs}},
        {"VantBarEnums::TVantProgressStyle", {u"进度条"_qs, u"条纹"_qs}},
        {"VantCurlyEnums::TVantHCurlyDir", {u"上"_qs, u"下"_qs}},
        {"VantCurlyEnums::TVantVCurlyDir", {u"左"_qs, u"右"_qs}},
        {"VantInteractiveEnums::TPopupPanelAniType", {u"无"_qs, u"淡入淡出"_qs, u"放大"_qs}},
        {"VantInteractiveEnums::TPopupPanelAniType_Mobile",
         {u"无"_qs, u"淡入淡出"_qs, u"放大"_qs, u"向上移入"_qs, u"向下移入"_qs, u"向左移入"_qs, u"向右移入"_qs,
          u"向下展开"_qs, u"向右展开"_qs}},
        {"VantInteractiveEnums::TPageLinkEventType", {u"单击"_qs, u"右击"_qs, u"双击"_qs}},
        {"VantInteractiveEnums::TInteractiveExecuteMode", {u"依次执行"_qs, u"同时执行"_qs}},
        {"VantInteractiveEnums::TAniInterpolationType",
         {u"无"_qs, u"线性"_qs, u"加速"_qs, u"回退"_qs, u"伸缩"_qs, u"弹跳"_qs}},
    };
    return table;
}

} // namespace

std::optional<QString> FindEnumNameTranslation(const QMetaEnum& ATypeInfo, int AOrdinal)
{
    // Recognised by the enumeration's own type: a same-named enumeration of another
    // scope has no texts here.
    const auto& table = EnumTranslations();
    const auto it = ATypeInfo.isValid()
        ? table.constFind(QByteArray(ATypeInfo.scope()) + "::" + QByteArray(ATypeInfo.enumName()))
        : table.constEnd();
    if (it == table.constEnd())
        return std::nullopt;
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
