#include "services/webimport/ControlDescriptor.h"

#include <QHash>
#include <cmath>
#include <algorithm>

#include "components/VantGroup.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "services/webimport/ControlDescriptorTable.h"
#include "services/webimport/IconCfg.h"

namespace {

std::string DesUtf8(const QString& AText)
{
    return AText.toStdString();
}

// A size attribute: a decimal number ("." or ","), rounded half to even, as integer text.
QString DesRoundedSizeText(const pugi::xml_node& AControl, const char* AName)
{
    const pugi::xml_attribute attr = AControl.attribute(AName);
    QString text = XmlAttrText(attr).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!attr || !ok || !std::isfinite(value) || std::abs(value) > 1e15)
        throw EFormatError(QStringLiteral("'%1' is not a valid floating point value").arg(XmlAttrText(attr)));
    return QString::number(RoundHalfEven<qint64>(value));
}

// A package colour as a number; EFormatError when it is none.
quint32 DesPackageColor(const QString& AValue)
{
    bool ok = false;
    const qint64 value = AValue.trimmed().toLongLong(&ok);
    if (!ok)
        throw EFormatError(QStringLiteral("'%1' is not a valid integer value").arg(AValue));
    return static_cast<quint32>(value);
}

QString DesLinkValue(const pugi::xml_node& ALink, const char* AName)
{
    if (const pugi::xml_attribute attr = ALink.attribute(AName))
        return XmlAttrText(attr);
    return XmlChildText(ALink, AName);
}

} // namespace

void SetPropNode(pugi::xml_node AProps, const QString& AName, const QString& AValue)
{
    XmlSetChildText(AProps, DesUtf8(AName).c_str(), AValue);
}

// ---------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------

void TControlDescriptor::FromXML(const pugi::xml_node& AControl)
{
    AttributesFromXML(AControl);
    PropertiesFromXML(AControl.child("controlProperties"));
    if (const pugi::xml_node children = AControl.child("groupChildrenDescriptors"))
        CoverChild(children);
}

void TControlDescriptor::AttributesFromXML(const pugi::xml_node& AControl)
{
    FControlID = FOwner->NextID();
    if (FControlID > static_cast<quint32>(KMaxComponentCount))
        throw EFormatError(QStringLiteral("The page holds more than %1 controls.").arg(KMaxComponentCount));
    FControlTypeID = XmlAttrText(AControl.attribute("controlTypeID"));
    FX = XmlAttrText(AControl.attribute("x"));
    FY = XmlAttrText(AControl.attribute("y"));
    SetProperty(QStringLiteral("x"), FX);
    SetProperty(QStringLiteral("y"), FY);
    FMeasuredH = DesRoundedSizeText(AControl, "measuredH");
    FMeasuredW = DesRoundedSizeText(AControl, "measuredW");
    FW = DesRoundedSizeText(AControl, "w");
    FH = DesRoundedSizeText(AControl, "h");
    SetProperty(QStringLiteral("w"), FW);
    SetProperty(QStringLiteral("h"), FH);
    SetProperty(QStringLiteral("measuredH"), FMeasuredH);
    SetProperty(QStringLiteral("measuredW"), FMeasuredW);
    FZOrder = XmlAttrInt(AControl.attribute("zOrder"), 0);
    FLocked = XmlAttrBool(AControl.attribute("locked"), false);
    FSizeLocked = XmlAttrBool(AControl.attribute("sizeLocked"), false);
}

void TControlDescriptor::PropertiesFromXML(const pugi::xml_node& AProps)
{
    for (const pugi::xml_node child : AProps.children()) {
        if (child.type() != pugi::node_element)
            continue;
        SetProperty(QString::fromUtf8(child.name()), QString::fromUtf8(child.text().get()));
    }
}

void TControlDescriptor::CoverChild(const pugi::xml_node& AChildren)
{
    if (FDepth >= KMaxGroupNesting)
        throw EFormatError(QStringLiteral("Groups nest more than %1 levels deep.").arg(KMaxGroupNesting));
    for (const pugi::xml_node element : AChildren.children()) {
        if (element.type() != pugi::node_element)
            continue;
        std::unique_ptr<TControlDescriptor> child =
            GetControlDescriptor(XmlAttrText(element.attribute("controlTypeID")), FOwner);
        if (!child)
            continue;
        child->FDepth = FDepth + 1;
        child->FromXML(element);
        child->SetIsInGroup(static_cast<int>(FControlID));
        FChildren.push_back(std::move(child));
    }
    std::stable_sort(FChildren.begin(), FChildren.end(),
                     [](const auto& a, const auto& b) { return a->ZOrder() < b->ZOrder(); });
    for (size_t i = 0; i < FChildren.size(); ++i)
        FChildren[i]->SetZOrder(static_cast<int>(i));
}

namespace {

// Up to this many properties a control finds a name by looking through them; beyond, it
// keeps an index.
constexpr size_t KPropertiesWithoutIndex = 16;

} // namespace

qsizetype TControlDescriptor::FindProperty(const QString& AName) const
{
    if (FControlProperties.size() > KPropertiesWithoutIndex)
        return FPropertyIndex.value(AName, -1);
    for (size_t i = 0; i < FControlProperties.size(); ++i)
        if (FControlProperties[i].first == AName)
            return static_cast<qsizetype>(i);
    return -1;
}

QString TControlDescriptor::GetProperty(const QString& AName, const QString& ADefault) const
{
    const qsizetype found = FindProperty(AName);
    if (found < 0)
        return ADefault;
    const QString& value = FControlProperties[static_cast<size_t>(found)].second;
    return value.isEmpty() ? ADefault : value;
}

bool TControlDescriptor::HasProperty(const QString& AName) const
{
    return FindProperty(AName) >= 0;
}

void TControlDescriptor::SetProperty(const QString& AName, const QString& AValue)
{
    const qsizetype found = FindProperty(AName);
    if (found >= 0) {
        FControlProperties[static_cast<size_t>(found)].second = AValue;
        return;
    }
    FControlProperties.emplace_back(AName, AValue);
    if (FControlProperties.size() == KPropertiesWithoutIndex + 1) {
        for (size_t i = 0; i < FControlProperties.size(); ++i)
            FPropertyIndex.insert(FControlProperties[i].first, static_cast<qsizetype>(i));
    } else if (FControlProperties.size() > KPropertiesWithoutIndex + 1) {
        FPropertyIndex.insert(AName, static_cast<qsizetype>(FControlProperties.size() - 1));
    }
}

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------

void TControlDescriptor::ToXML(pugi::xml_node AParent)
{
    try {
        pugi::xml_node control = AParent.append_child("control");
        pugi::xml_node props = control.append_child("controlProperties");
        AttributesToXML(control);
        PropertiesToXML(props);
        ChildToXML(control);
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const TVantException*>(&error);
        const QString cause = own ? own->Message() : QString::fromUtf8(error.what());
        throw EControlConvertError(
            QStringLiteral("Control Convert Error : PageID = ") + FOwner->PageID() + QStringLiteral(" TypeID = ") +
            GetControlTypeID() + QStringLiteral(" ; ControlID = ") + QString::number(FControlID) +
            QStringLiteral(" ; GroupID = ") + QString::number(FISInGroup) + QStringLiteral(" ") + cause);
    }
}

void TControlDescriptor::AttributesToXML(pugi::xml_node AControl)
{
    XmlAddAttr(AControl, "controlID", QString::number(FControlID));
    XmlAddAttr(AControl, "controlTypeID", GetControlTypeID());
    XmlAddAttr(AControl, "zOrder", FZOrder);
    XmlAddAttr(AControl, "isInGroup", FISInGroup);
    XmlAddAttr(AControl, "measuredW", FMeasuredW);
    XmlAddAttr(AControl, "measuredH", FMeasuredH);
    if (FW == QLatin1String("-1"))
        FW = FMeasuredW;
    if (FH == QLatin1String("-1"))
        FH = FMeasuredH;
    XmlAddAttr(AControl, "h", FH);
    XmlAddAttr(AControl, "w", FW);
    XmlAddAttr(AControl, "x", FX);
    XmlAddAttr(AControl, "y", FY);
    XmlAddAttr(AControl, "locked", QString::fromLatin1(FLocked ? "true" : "false"));
    XmlAddAttr(AControl, "sizeLocked", QString::fromLatin1(FSizeLocked ? "true" : "false"));
}

void TControlDescriptor::ChildToXML(pugi::xml_node AControl)
{
    if (FChildren.empty())
        return;
    pugi::xml_node children = AControl.append_child("groupChildrenDescriptors");
    for (auto& child : FChildren) {
        child->ToXML(children);
        child.reset();
    }
    FChildren.clear();
}

void TControlDescriptor::PropertiesToXML(pugi::xml_node AProps)
{
    for (const auto& [name, text] : FControlProperties) {
        QString value = text;
        if (name == QLatin1String("remark") && !value.isEmpty()) {
            QString decoded = URLDecode(value);
            decoded.replace(QLatin1String("\\r"), QLatin1String("\r\n"), Qt::CaseInsensitive);
            value = TextToUrlEncode(decoded);
        }
        const QString target = GetNameWith2(name);
        if (target.isEmpty())
            continue;
        SetPropNode(AProps, target, GetValueWith2(name, value));
    }
    SetPropNode(AProps, QStringLiteral("borderVisiable"),
                GetProperty(QStringLiteral("borderVisible"), QStringLiteral("true")));
    SetPropNode(AProps, QStringLiteral("backgroundAlpha"),
                GetProperty(QStringLiteral("backgroundAlpha"), QStringLiteral("1")));
    SetPropNode(AProps, QStringLiteral("isAutoSize"), QStringLiteral("false"));
    if (!GetProperty(QStringLiteral("links")).isEmpty())
        LinksToXML(AProps);
    if (!GetProperty(QStringLiteral("verticalScrollbar")).isEmpty())
        ScrollbarToXML(AProps);
    TextStyleToXML(AProps);
}

void TControlDescriptor::LinksToXML(pugi::xml_node AProps)
{
    const QString text = URLDecode(GetProperty(QStringLiteral("links")));
    if (text.isEmpty())
        return;
    const QByteArray wrapped = QByteArrayLiteral("<root>") + text.toUtf8() + QByteArrayLiteral("</root>");
    pugi::xml_document doc;
    QString reason;
    if (!XmlLoadBounded(doc, wrapped.constData(), static_cast<size_t>(wrapped.size()), pugi::encoding_utf8, &reason))
        throw EFormatError(QStringLiteral("The links are no XML: ") + reason);
    pugi::xml_node links = AProps.append_child("links");
    QString effect;
    QString duration;
    for (const pugi::xml_node link : doc.document_element().children("link")) {
        pugi::xml_node written = links.append_child("link");
        XmlAddAttr(written, "ID", GetBracedGUID());
        XmlAddAttr(written, "targetPageID",
                   GetPageInfoBy(Project(), DesLinkValue(link, "tag"), DesLinkValue(link, "tagName")));
        pugi::xml_node area = written.append_child("area");
        XmlAddAttr(area, "shape", QStringLiteral("0"));
        XmlAddAttr(area, "coords", QStringLiteral("(") + DesLinkValue(link, "coords") + QStringLiteral(")"));
        if (effect.isEmpty())
            effect = DesLinkValue(link, "effect");
        if (duration.isEmpty())
            duration = DesLinkValue(link, "duration");
    }
    XmlAddAttr(links, "animateDuration", duration.isEmpty() ? QStringLiteral("300") : duration);
    XmlAddAttr(links, "Action", QStringLiteral("1"));
    XmlAddAttr(links, "animate", GetEff(effect));
}

void TControlDescriptor::ScrollbarToXML(pugi::xml_node AProps)
{
    pugi::xml_node bar = AProps.append_child("scrollbar").append_child("verticalScrollbar");
    SetPropNode(bar, QStringLiteral("isShow"), QStringLiteral("true"));
    SetPropNode(bar, QStringLiteral("progress"), GetProperty(QStringLiteral("value"), QStringLiteral("0")));
    SetPropNode(AProps, QStringLiteral("borderAlpha"), QStringLiteral("1"));
}

void TControlDescriptor::EnsureText(pugi::xml_node AProps)
{
    if (HasProperty(QStringLiteral("text")) && GetProperty(QStringLiteral("text")).isEmpty())
        SetPropNode(AProps, QStringLiteral("text"), QStringLiteral(" "));
}

void TControlDescriptor::TextStyleToXML(pugi::xml_node AProps)
{
    const QString bold = GetProperty(QStringLiteral("bold"));
    const QString italic = GetProperty(QStringLiteral("italic"));
    const QString underline = GetProperty(QStringLiteral("underline"));
    if (!bold.isEmpty() || !italic.isEmpty() || !underline.isEmpty()) {
        pugi::xml_node styles = AProps.append_child("textStyles");
        const auto set = [](const QString& AValue) { return !AValue.isEmpty() && AValue != QLatin1String("false"); };
        if (set(bold))
            XmlAddAttr(styles, "bold", QStringLiteral("fsBold"));
        if (set(italic))
            XmlAddAttr(styles, "italic", QStringLiteral("fsItalic"));
        if (set(underline))
            XmlAddAttr(styles, "underLine", QStringLiteral("fsUnderline"));
    }
    SetPropNode(AProps, QStringLiteral("textSize"),
                GetProperty(QStringLiteral("size"),
                            Project().FPlatform == MtMobile ? QStringLiteral("14") : QStringLiteral("12")));
    SetPropNode(AProps, QStringLiteral("textAlpha"), QStringLiteral("1"));
    const QString align = GetProperty(QStringLiteral("align"), QStringLiteral("left"));
    SetPropNode(AProps, QStringLiteral("textAlign"),
                align == QLatin1String("left")         ? QStringLiteral("HaLeft")
                    : align == QLatin1String("center") ? QStringLiteral("HaCenter")
                                                       : QStringLiteral("HaRight"));
}

void TControlDescriptor::IconToXML(pugi::xml_node AProps)
{
    QString size = QStringLiteral("24");
    pugi::xml_node icon = AProps.append_child("icon");
    const QString value = URLDecode(GetProperty(QStringLiteral("icon")));
    if (!value.isEmpty()) {
        const QStringList parts = value.split(QLatin1Char('|'));
        QString name = parts.value(0);
        const QString sizeWord = parts.value(1);
        QString library = KIconLibraryLabel;
        const QString found = GetIconCfg().GetValue(name);
        if (!found.isEmpty()) {
            const QStringList foundParts = found.split(QLatin1Char('|'));
            name = foundParts.value(0);
            if (foundParts.value(1) != QLatin1String("0"))
                library = KExtendedIconLibraryLabel;
        }
        SetPropNode(icon, QStringLiteral("ID"), name);
        SetPropNode(icon, QStringLiteral("libName"), library);
        SetPropNode(icon, QStringLiteral("skin"), QStringLiteral("McSketch"));
        static const QHash<QString, QString> sizes = {
            {QStringLiteral("xsmall"), QStringLiteral("16")}, {QStringLiteral("small"), QStringLiteral("24")},
            {QStringLiteral("medium"), QStringLiteral("32")}, {QStringLiteral("large"), QStringLiteral("48")},
            {QStringLiteral("xlarge"), QStringLiteral("64")}, {QStringLiteral("xxlarge"), QStringLiteral("128")},
        };
        size = sizes.value(sizeWord, QStringLiteral("24"));
    }
    SetPropNode(AProps, QStringLiteral("Size"), size);
    SetPropNode(AProps, QStringLiteral("borderVisiable"),
                GetProperty(QStringLiteral("borderStyle")).isEmpty() ? QStringLiteral("false")
                                                                     : QStringLiteral("true"));
}

void TControlDescriptor::RemoveNode(pugi::xml_node AProps, const char* AName)
{
    if (pugi::xml_node child = AProps.child(AName))
        AProps.remove_child(child);
}

// ---------------------------------------------------------------------------------------
// Families
// ---------------------------------------------------------------------------------------

void TLabelBase::PropertiesToXML(pugi::xml_node AProps)
{
    TControlDescriptor::PropertiesToXML(AProps);
    ColorToXML(AProps);
    QString text = GetProperty(QStringLiteral("text"), GetDefaultText());
    if (!text.isEmpty())
        text = URLDecode(text);
    if (QString::compare(Project().PageVersion, QStringLiteral("2.2")) > 0)
        text = TextToUrlEncode(text);
    SetPropNode(AProps, QStringLiteral("text"), text);
}

void TLabelBase::ColorToXML(pugi::xml_node AProps)
{
    SetPropNode(AProps, QStringLiteral("backgroundColor"),
                GetColorBGRValue(GetProperty(QStringLiteral("color"), QStringLiteral("16777215"))));
    SetPropNode(AProps, QStringLiteral("backgroundAlpha"),
                GetProperty(QStringLiteral("backgroundAlpha"), QStringLiteral("1")));
    const QString border = GetProperty(QStringLiteral("borderColor"));
    if (!border.isEmpty()) {
        SetPropNode(AProps, QStringLiteral("borderColor"), GetColorBGRValue(border));
        SetPropNode(AProps, QStringLiteral("borderAlpha"), QStringLiteral("1"));
    }
}

void TTextLabelBase::ColorToXML(pugi::xml_node AProps)
{
    TLabelBase::ColorToXML(AProps);
    RemoveNode(AProps, "backgroundAlpha");
    SetPropNode(AProps, QStringLiteral("textColor"),
                GetColorBGRValue(GetProperty(QStringLiteral("color"), QStringLiteral("4473924"))));
    SetPropNode(AProps, QStringLiteral("textAlpha"), QStringLiteral("1"));
}

namespace {

// The fill from "color" with its black or white text, written over what the colour
// procedure before wrote.
void DesAutoForegroundColors(const TControlDescriptor& ADes, pugi::xml_node AProps)
{
    const QString color = ADes.GetProperty(QStringLiteral("color"), QStringLiteral("16777215"));
    SetPropNode(AProps, QStringLiteral("backgroundColor"), GetColorBGRValue(color));
    SetPropNode(AProps, QStringLiteral("backgroundAlpha"), QStringLiteral("1"));
    QString alphaText = ADes.GetProperty(QStringLiteral("backgroundAlpha"), QStringLiteral("1")).trimmed();
    alphaText.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double alpha = alphaText.toDouble(&ok);
    if (!ok)
        throw EFormatError(QStringLiteral("'%1' is not a valid floating point value").arg(alphaText));
    SetPropNode(AProps, QStringLiteral("textColor"), GetForeground(color, alpha));
}

} // namespace

void TAutoForegroundBase::ColorToXML(pugi::xml_node AProps)
{
    TTextLabelBase::ColorToXML(AProps);
    DesAutoForegroundColors(*this, AProps);
}

void TListBase::PropertiesToXML(pugi::xml_node AProps)
{
    TLabelBase::PropertiesToXML(AProps);
    SelectionToXML(AProps);
    SetPropNode(AProps, QStringLiteral("interlaceAlpha"), QStringLiteral("1"));
    SetPropNode(AProps, QStringLiteral("isInterlace"), QStringLiteral("true"));
    SetPropNode(AProps, QStringLiteral("interlaceColor"),
                GetColorWithHex(GetProperty(QStringLiteral("alternateRowColor"), QStringLiteral("15790320"))));
    SetPropNode(AProps, QStringLiteral("borderVisiable"),
                GetProperty(QStringLiteral("borderStyle")) == QLatin1String("none") ? QStringLiteral("false")
                                                                                    : QStringLiteral("true"));
}

void TListBase::SelectionToXML(pugi::xml_node AProps)
{
    const QString index = GetProperty(QStringLiteral("selectedIndex"), QStringLiteral("-1"));
    SetPropNode(AProps, QStringLiteral("selectedIndex"), index);
    SetPropNode(AProps, QStringLiteral("selection"), index);
    SetPropNode(AProps, QStringLiteral("selectedColor"), GetDefaultSelectColorWithStyle(Project()));
    SetPropNode(AProps, QStringLiteral("selectedAlpha"), QStringLiteral("1"));
}

void TAutoForegroundListBase::ColorToXML(pugi::xml_node AProps)
{
    TLabelBase::ColorToXML(AProps);
    DesAutoForegroundColors(*this, AProps);
}

void TIconBase::PropertiesToXML(pugi::xml_node AProps)
{
    TLabelBase::PropertiesToXML(AProps);
    const QString rotation = GetProperty(QStringLiteral("rotation"), QStringLiteral("0"));
    SetPropNode(AProps, QStringLiteral("rotationAngle"),
                rotation == QLatin1String("0")         ? QStringLiteral("TdZero")
                    : rotation == QLatin1String("270") ? QStringLiteral("TdNinety")
                    : rotation == QLatin1String("180") ? QStringLiteral("TdOneHundredEighty")
                                                       : QStringLiteral("TdTwoHundredSeventy"));
    SetPropNode(AProps, QStringLiteral("borderColor"), QStringLiteral("0"));
    SetPropNode(AProps, QStringLiteral("borderAlpha"), QStringLiteral("0"));
    SetPropNode(AProps, QStringLiteral("isAutoSize"), QStringLiteral("false"));
    IconToXML(AProps);
}

void TIconBase::ColorToXML(pugi::xml_node AProps)
{
    const QString color = GetColorBGRValue(GetProperty(QStringLiteral("color"), QStringLiteral("4473924")));
    SetPropNode(AProps, QStringLiteral("backgroundColor"), color);
    SetPropNode(AProps, QStringLiteral("iconAlpha"), QStringLiteral("1"));
    SetPropNode(AProps, QStringLiteral("textColor"), color);
}

void TProgressBase::PropertiesToXML(pugi::xml_node AProps)
{
    TLabelBase::PropertiesToXML(AProps);
    ProgressToXML(AProps);
}

void TProgressBase::ProgressToXML(pugi::xml_node AProps)
{
    SetPropNode(AProps, QStringLiteral("progress"), GetProperty(QStringLiteral("value"), QStringLiteral("30")));
}

// ---------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------

QString GetNameWith2(const QString& AName)
{
    static const QHash<QString, QString> names = [] {
        const std::pair<const char*, const char*> rows[] = {
            {"alternateRowColor", "interlaceColor"},
            {"backIconVisible", "showBack"},
            {"menuIconVisible", "showMenu"},
            {"menuIcon", "showMenu"},
            {"bgPattern", "phoneType"},
            {"bottomBar", "phoneType"},
            {"bgTransparent", "isTransparent"},
            {"borderColor", "borderColor"},
            {"showIcon", "showIcon"},
            {"text", "text"},
            {"direction", "direction"},
            {"orientation", "direction"},
            {"tabVPosition", "direction"},
            {"bottomheight", "bottomHeight"},
            {"close", "showClose"},
            {"dragger", "showDrag"},
            {"indeterminate", "barStyle"},
            {"labelPosition", "iconDirection"},
            {"leftArrow", "showStartArrow"},
            {"maximizeRestore", "showMax"},
            {"minimize", "showMin"},
            {"path", "pointList"},
            {"remark", "remarkText"},
            {"rightArrow", "showEndArrow"},
            {"rowHeight", "itemHeight"},
            {"shapeRotation", "triangleType"},
            {"size", "textSize"},
            {"src", "URL"},
            {"stroke", "dashMode"},
            {"tabHPosition", "tabPosition"},
            {"tooltipDirection", "tipCornerDirection"},
            {"topBar", "fullScreen"},
            {"topheight", "topHeight"},
            {"weight", "strokeThickness"},
            {"onOffState", "isOpen"},
            {"borderVisible", "borderVisiable"},
        };
        QHash<QString, QString> made;
        for (const auto& [from, to] : rows)
            made.insert(QString::fromLatin1(from), QString::fromLatin1(to));
        return made;
    }();
    return names.value(AName);
}

namespace {

QString DesPick(const QString& AValue, std::initializer_list<std::pair<const char*, const char*>> ARows,
                const char* AOther)
{
    for (const auto& [from, to] : ARows)
        if (AValue == QLatin1String(from))
            return QString::fromLatin1(to);
    return AOther ? QString::fromLatin1(AOther) : AValue;
}

} // namespace

QString GetValueWith2(const QString& AName, const QString& AValue)
{
    if (AName == QLatin1String("bgPattern") || AName == QLatin1String("bottomBar"))
        return DesPick(AValue,
                       {{"allWhite", "PtAllWhite"},
                        {"topOnly", "PtTopOnly"},
                        {"topBlackBottom", "PtTopAndBottom"},
                        {"topBlueBottom", "PtTopAndBottom"},
                        {"allBlack", "PtAllBlack"}},
                       "PtTopAndBottom");
    if (AName == QLatin1String("text"))
        return TextToUrlEncode(URLDecode(AValue));
    if (AName == QLatin1String("orientation"))
        return DesPick(AValue, {{"portrait", "SmVert"}, {"landscape", "SmHori"}}, "SmVert");
    if (AName == QLatin1String("tabVPosition"))
        return DesPick(AValue, {{"bottom", "VdBottom"}}, "VdTop");
    if (AName == QLatin1String("labelPosition"))
        return DesPick(AValue, {{"left", "MiTextLeft"}, {"right", "MiTextRight"}}, "MiTextBottom");
    if (AName == QLatin1String("shapeRotation"))
        return DesPick(
            AValue,
            {{"0", "TdZero"}, {"90", "TdNinety"}, {"180", "TdOneHundredEighty"}, {"270", "TdTwoHundredSeventy"}},
            "TdZero");
    if (AName == QLatin1String("stroke"))
        return DesPick(AValue, {{"solid", "SdSolid"}, {"dashed", "SdDash"}, {"dotted", "SdDot"}}, "SdSolid");
    if (AName == QLatin1String("tabHPosition"))
        return DesPick(AValue, {{"left", "HaLeft"}, {"right", "HaRight"}}, "HaCenter");
    if (AName == QLatin1String("tooltipDirection"))
        return DesPick(AValue,
                       {{"N", "AdTop"},
                        {"NW", "AdLeftTop"},
                        {"NE", "AdRightTop"},
                        {"W", "AdLeft"},
                        {"E", "AdRight"},
                        {"S", "AdBottom"},
                        {"SE", "AdRightBottom"}},
                       "AdLeftBottom");
    if (AName == QLatin1String("onOffState"))
        return AValue == QLatin1String("off") ? QStringLiteral("false") : QStringLiteral("true");
    if (AName == QLatin1String("borderVisible"))
        return AValue.isEmpty() ? QStringLiteral("true") : AValue;
    return AValue;
}

QString URLDecode(const QString& AText)
{
    const auto hexDigit = [](QChar ACh) {
        const char16_t c = ACh.unicode();
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        throw EFormatError(QStringLiteral("Invalid hex digit in URL"));
    };
    const auto digitAt = [&](qsizetype AIndex) {
        if (AIndex >= AText.size())
            throw EFormatError(QStringLiteral("Invalid hex digit in URL"));
        return hexDigit(AText.at(AIndex));
    };
    QString result;
    result.reserve(AText.size());
    qsizetype i = 0;
    while (i < AText.size()) {
        const QChar ch = AText.at(i);
        if (ch != QLatin1Char('%')) {
            result.append(ch);
            ++i;
            continue;
        }
        if (i + 1 >= AText.size())
            break; // a final "%" is dropped
        int code = 0;
        if (AText.at(i + 1) == QLatin1Char('u')) {
            code = digitAt(i + 2) * 16 + digitAt(i + 3);
            if (i + 4 < AText.size() && AText.at(i + 4) == QLatin1Char('%')) {
                i += 4;
            } else {
                code = code * 256 + digitAt(i + 4) * 16 + digitAt(i + 5);
                i += 6;
            }
        } else {
            code = digitAt(i + 1) * 16 + digitAt(i + 2);
            i += 3;
        }
        if (code == 10)
            result.append(QLatin1String("\r\n"));
        else if (code == 13)
            result.append(QLatin1String("\\r"));
        else
            result.append(QChar(static_cast<char16_t>(code)));
    }
    return result;
}

QString GetPageInfoBy(const TProjectInfo& AProject, const QString& ATag, const QString& ATagName)
{
    for (const TPageInfo& page : AProject.FPages)
        if (page.ID == ATag || (!ATagName.isEmpty() && page.Name == ATagName))
            return page.ID;
    return QString();
}

QString GetEff(const QString& AEffect)
{
    return DesPick(AEffect.trimmed(),
                   {{"moveLeft", "AmPushLeft"},
                    {"moveRight", "AmPushRight"},
                    {"moveUp", "AmPushUp"},
                    {"moveDown", "AmPushDown"},
                    {"wipeLeft", "AmSlideLeft"},
                    {"wipeRight", "AmSlideRight"},
                    {"wipeUp", "AmSlideUp"},
                    {"wipeDown", "AmSlideDown"},
                    {"fade", "AmFade"},
                    {"iris", "AmIris"}},
                   "AmNone");
}

QString GetColorBGRValue(const QString& AValue)
{
    if (AValue.isEmpty())
        return QStringLiteral("16777215");
    const QString hex = QString::number(DesPackageColor(AValue), 16).rightJustified(6, QLatin1Char('0'));
    const quint32 r = hex.mid(0, 2).toUInt(nullptr, 16) & 0xFF;
    const quint32 g = hex.mid(2, 2).toUInt(nullptr, 16) & 0xFF;
    const quint32 b = hex.mid(4).toUInt(nullptr, 16) & 0xFF;
    return QString::number(r + g * 256 + b * 65536);
}

QString GetColorWithHex(const QString& AValue)
{
    if (AValue.isEmpty())
        return QStringLiteral("$FFFFFFFF");
    return QStringLiteral("$FF") +
        QString::number(DesPackageColor(AValue), 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

QString GetForeground(const QString& AColor, double AAlpha)
{
    if (AAlpha < 0.75)
        return QStringLiteral("0");
    const quint32 color = DesPackageColor(AColor);
    const quint32 r = (color >> 16) & 0xFF;
    const quint32 g = (color >> 8) & 0xFF;
    const quint32 b = color & 0xFF;
    const quint32 brightness = (r * 299 + g * 587 + b * 114) / 2550;
    return brightness < 60 ? QStringLiteral("16777215") : QStringLiteral("0");
}

QString GetDefaultSelectColorWithStyle(const TProjectInfo& AProject)
{
    return AProject.ComponentSkinType == McSketch ? GetColorBGRValue(QStringLiteral("12829635"))
                                                  : GetColorBGRValue(QStringLiteral("4310998"));
}

void SetStatusNode(pugi::xml_node AProps, const QString& AState)
{
    SetPropNode(AProps, QStringLiteral("state"),
                AState == QLatin1String("disabled") ? QStringLiteral("MsDisabled") : QStringLiteral("MsEnabled"));
}

void SetStateNode(pugi::xml_node AProps, const QString& AState)
{
    SetPropNode(
        AProps, QStringLiteral("state"),
        DesPick(AState,
                {{"selected", "MfSelected"}, {"disabled", "MfDisabled"}, {"disabledSelected", "MfSelectedAndDisabled"}},
                "MfEnabled"));
}

void SetEditStateNode(pugi::xml_node AProps, const QString& AState)
{
    SetPropNode(AProps, QStringLiteral("state"),
                DesPick(AState, {{"inFocus", "CsInFocus"}, {"disabled", "CsDisabled"}}, "CsEnabled"));
}
