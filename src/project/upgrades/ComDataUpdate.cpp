/*
 * Brings the XML of old pages and component texts to the current format by editing the pugixml
 * tree in place. UpdatePageStream and UpdateComXmlText parse through ParseComXml and hand the root
 * to UpdateComData, which picks the steps by version and runs them in ascending order. The order
 * matters: steps "2.8" and "2.9" write border, background and text colours in the old form, a
 * colour child beside an opacity child, and step "3.0" folds such pairs into ARGB numbers. The
 * steps are not repeatable: a second run would encode texts twice and swap red and blue in
 * converted colours.
 */
#include "project/upgrades/ComDataUpdate.h"

#include "components/VantPageCompatible.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/settings/AppOption.h"
#include "project/ProjectXml.h"
#include "project/upgrades/VclColors.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace ProjectXml;

namespace {

constexpr quint32 DefaultBorderColor = 4282664004u; // #FF444444
constexpr quint32 OpaqueBlack = 4278190080u;        // #FF000000
// Opaque light grey, #FFF0F0F0; ConvertInterlaceColorValue falls back to it when the stored colour
// does not convert.
constexpr quint32 DefaultInterlaceColor = 4293980400u;

// The generator lives in a local static, so it is built on first use, and it starts empty, which
// NewUpgradeGuid takes as the sign to call GetGUID.
TUpgradeGuidGenerator& GuidGenerator()
{
    static TUpgradeGuidGenerator generator;
    return generator;
}

// ---------------------------------------------------------------------------------------
// reading and writing the elements the steps touch

bool Named(const pugi::xml_node& ANode, const char* AName)
{
    return std::strcmp(ANode.name(), AName) == 0;
}

// The kind as it is stored at the moment of the call: step "3.0" renames "Canvas" to "Shape", so
// the earlier steps still have to test for the old name.
QString Kind(const pugi::xml_node& AControl)
{
    return XmlAttrText(AControl.attribute("controlTypeID"));
}

QString ChildText(const pugi::xml_node& AProps, const char* AName)
{
    return Text(AProps.child(AName));
}

// Writes the text of a child element, adding it at the end when missing.
void SetChildText(pugi::xml_node AProps, const char* AName, const QString& AValue)
{
    SetText(ForceChild(AProps, AName), AValue);
}

void RemoveChildren(pugi::xml_node ANode, const char* AName)
{
    // remove_child takes the first match and returns false once none is left, so duplicates go as
    // well.
    while (ANode.remove_child(AName)) {}
}

// The value of a child read by AParse; ADefault when the child is missing, EFormatError
// when its text does not convert.
template <class T, class TParse>
T ReadChild(const pugi::xml_node& AProps, const char* AName, T ADefault, TParse AParse, const char* AWhat)
{
    const pugi::xml_node child = AProps.child(AName);
    if (!child)
        return ADefault;
    // An element that is present is parsed even when its text is empty; ADefault covers only an
    // absent element.
    const QString text = Text(child);
    const std::optional<T> value = AParse(text);
    if (!value)
        throw EFormatError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(AWhat)));
    return *value;
}

// 64 bits are needed because the same children hold negative numbers in old files (-12303292) and,
// after the colour conversion, unsigned ARGB numbers beyond the signed 32-bit range (4282664004).
qint64 ReadInt64Child(const pugi::xml_node& AProps, const char* AName, qint64 ADefault)
{
    return ReadChild<qint64>(AProps, AName, ADefault, TextToVclInt64, "integer value");
}

bool ReadBoolChild(const pugi::xml_node& AProps, const char* AName, bool ADefault)
{
    return ReadChild<bool>(AProps, AName, ADefault, ParseBool, "boolean value");
}

// Strict, unlike OpacityOf: a present text that does not convert raises and so ends the upgrade of
// the whole document.
double ReadDecimalChild(const pugi::xml_node& AProps, const char* AName, double ADefault)
{
    return ReadChild<double>(AProps, AName, ADefault, ParseDecimal, "floating point value");
}

// An opacity text: 1 when it is missing, empty or no number.
double OpacityOf(const QString& AText)
{
    return ParseDecimal(AText).value_or(1.0);
}

// The colour rule: the colour child AColor (0 when missing) with its opacity child
// AAlpha becomes one ARGB colour child AColor appended at the end; the opacity child goes.
void DealWithColor(pugi::xml_node AProps, const char* AColor, const char* AAlpha)
{
    // Both values are read before either child is removed. For example, colour 255 (pure red) with
    // opacity "0.5" has alpha 127.5, rounded to 128, and becomes #80FF0000, written as 2164195328.
    const qint64 color = ReadInt64Child(AProps, AColor, 0);
    const double opacity = OpacityOf(ChildText(AProps, AAlpha));
    AProps.remove_child(AColor);
    AProps.remove_child(AAlpha);
    SetText(AProps.append_child(AColor), QString::number(OldColorToAlphaColor(color, opacity)));
}

// ---------------------------------------------------------------------------------------
// the parts of step "3.0"

void ConvertColorData(pugi::xml_node AProps)
{
    // The background is converted even when it is missing, so that each control ends with a
    // "backgroundColor": with no colour and no opacity, 0 at opacity 1 gives 4278190080, opaque
    // black.
    DealWithColor(AProps, "backgroundColor", "backgroundAlpha");
    static const char* const pairs[][2] = {
        {"borderColor", "borderAlpha"},
        {"selectedColor", "selectedAlpha"},
        {"iconColor", "iconAlpha"},
        {"ForegroundColor", "ForegroundAlpha"},
        {"textBackgroundColor", "textBackgroundAlpha"},
        {"textBorderColor", "textBorderAlpha"},
    };
    // These pairs are converted only when the colour child exists; an opacity child without its
    // colour stays as it is. "textColor" is not in the table because ConvertTextSet has its own
    // rule for it.
    for (const auto& pair : pairs) {
        if (AProps.child(pair[0]))
            DealWithColor(AProps, pair[0], pair[1]);
    }
}

// Copies the common settings into the attributes of a new "basic" element. It has to follow
// ConvertColorData, because "borderColor" and "backgroundColor" are taken over as they stand and
// must be ARGB by then. The loose children are only read and remain beside "basic".
void MergeBasicProperty(pugi::xml_node AProps)
{
    const bool isAutoSize = ReadBoolChild(AProps, "isAutoSize", false);
    const pugi::xml_node status = AProps.child("status");
    const double opacity = ReadDecimalChild(AProps, "opacity", 1);
    const bool isCommentCom = ReadBoolChild(AProps, "isCommentCom", false);
    const bool canMove = ReadBoolChild(AProps, "canMove", true);
    // The old child is spelled "borderVisiable", while the attribute written below is
    // "borderVisible"; the two spellings must not be made equal here, or the stored setting would
    // no longer be found.
    const bool borderVisible = ReadBoolChild(AProps, "borderVisiable", true);
    const qint64 borderColor = ReadInt64Child(AProps, "borderColor", DefaultBorderColor);
    const qint64 color = ReadInt64Child(AProps, "backgroundColor", OpaqueBlack);

    // Appended after the reads, so a value that raises EFormatError leaves no half-filled "basic"
    // behind.
    pugi::xml_node basic = AProps.append_child("basic");
    XmlAddAttr(basic, "isAutoSize", isAutoSize);
    XmlAddAttr(basic, "status", status ? Text(status) : QStringLiteral("MsEnabled"));
    XmlAddAttr(basic, "opacity", XmlSingleText(static_cast<float>(opacity)));
    XmlAddAttr(basic, "isCommentCom", isCommentCom);
    XmlAddAttr(basic, "canMove", canMove);
    XmlAddAttr(basic, "alias", ChildText(AProps, "alias"));
    XmlAddAttr(basic, "borderVisible", borderVisible);
    XmlAddAttr(basic, "borderColor", QString::number(borderColor));
    XmlAddAttr(basic, "color", QString::number(color));
}

// Moves the text settings into one "textSet" element: the text itself becomes a child, the other
// settings become attributes. Unlike MergeBasicProperty it removes each loose child it has taken
// over.
void ConvertTextSet(pugi::xml_node AProps)
{
    pugi::xml_node textSet = AProps.append_child("textSet");
    if (const pugi::xml_node text = AProps.child("text")) {
        SetText(textSet.append_child("text"), Text(text));
        AProps.remove_child(text);
    }

    const QString colorText = ChildText(AProps, "textColor");
    const QString alphaText = ChildText(AProps, "textAlpha");
    quint32 textColor = 0;
    // The colour counts only when both colour and opacity have a text; with either one empty the
    // result stays 0 and becomes opaque black below. A colour text that is no integer is read as
    // black, but keeps its opacity.
    if (!colorText.isEmpty() && !alphaText.isEmpty())
        textColor = OldColorToAlphaColor(TextToVclInt64(colorText).value_or(OpaqueBlack), OpacityOf(alphaText));
    // 0 also results from black at opacity 0, so fully transparent black text turns opaque. Red at
    // opacity 0 gives 16711680 (#00FF0000), which is not 0 and stays transparent.
    if (textColor == 0)
        textColor = OpaqueBlack;
    XmlAddAttr(textSet, "textColor", QString::number(textColor));
    AProps.remove_child("textColor");
    AProps.remove_child("textAlpha");

    // Only settings that are present become attributes; no default is written for a missing one.
    for (const char* name : {"textSize", "textFontFamily", "textAlign", "textVAlign", "useDefaultTextSize"}) {
        if (const pugi::xml_node child = AProps.child(name)) {
            XmlAddAttr(textSet, name, Text(child));
            AProps.remove_child(child);
        }
    }

    if (const pugi::xml_node styles = AProps.child("textStyles")) {
        QStringList present;
        // The list takes the values of the attributes, not their names, in this fixed order:
        // bold="A" and underLine="B" give "[A,B]", and an element with none of the four gives
        // "[]".
        for (const char* name : {"bold", "italic", "underLine", "strikeOut"}) {
            if (const pugi::xml_attribute attr = styles.attribute(name))
                present << XmlAttrText(attr);
        }
        XmlAddAttr(textSet, "textStyles", QLatin1Char('[') + present.join(QLatin1Char(',')) + QLatin1Char(']'));
        AProps.remove_child(styles);
    }
}

void ReplaceLinksAction(pugi::xml_node AProps)
{
    if (pugi::xml_node links = AProps.child("links"))
        XmlSetAttr(links, "eventType", QStringLiteral("AtClick"));
}

void ConvertInterlaceColorValue(pugi::xml_node AProps)
{
    pugi::xml_node interlace = AProps.child("interlaceColor");
    if (!interlace)
        return;
    quint32 value = DefaultInterlaceColor;
    // A colour text that cannot be converted is not an error here: the exception ends in this
    // function and the default colour is written in place of the text.
    try {
        value = static_cast<quint32>(StringToColor(Text(interlace)));
    } catch (const EFormatError&) {
    }
    SetText(interlace, QString::number(value));
}

bool IsShapeTypeName(const QString& AName)
{
    // The comparison is case-sensitive, whereas the rounded names in
    // ConvertCanvasAndShapeShapeBorderType are matched without regard to case.
    static const QStringList names = {QStringLiteral("SbEllipse"),       QStringLiteral("SbRectangle"),
                                      QStringLiteral("SbDiamond"),       QStringLiteral("SbStar"),
                                      QStringLiteral("SbParallelogram"), QStringLiteral("SbTriangle")};
    return names.contains(AName);
}

// The outline settings of a former "Canvas" in the form of a "Shape".
void ConvertCanvasAndShapeShapeBorderType(pugi::xml_node AProps)
{
    const QStringView roundDot = u"SbRoundDotRectangle";
    QString shape = ChildText(AProps, "shapeBorderType");
    // A rounded outline now comes from "radius" alone, since both rounded names end as
    // "SbRectangle" below. Without a radius of its own the control gets 18, so that its corners
    // stay round; a stored radius is kept.
    if ((SameTextAscii(shape, roundDot) || SameTextAscii(shape, u"SbRoundRectangle")) &&
        ChildText(AProps, "radius").isEmpty())
        SetChildText(AProps, "radius", QStringLiteral("18"));
    if (!shape.isEmpty()) {
        // The dotted look moves into "dashMode": "SbRoundDotRectangle" without a radius becomes
        // "SbRectangle" with radius 18 and "SdDash".
        if (SameTextAscii(shape, roundDot)) {
            shape = QStringLiteral("SbRectangle");
            SetChildText(AProps, "dashMode", QStringLiteral("SdDash"));
        }
    } else {
        // Without a "shapeBorderType" the older "borderType" decides. "BtDottedLine" sets the dash
        // and leaves the radius alone, "BtRoundRectangle" or an empty text changes neither, and
        // any other text sets the radius to 0.
        const QString borderType = ChildText(AProps, "borderType");
        shape = QStringLiteral("SbRectangle");
        if (borderType == QLatin1String("BtDottedLine"))
            SetChildText(AProps, "dashMode", QStringLiteral("SdDash"));
        else if (!borderType.isEmpty() && borderType != QLatin1String("BtRoundRectangle"))
            SetChildText(AProps, "radius", QStringLiteral("0")); // BtRectangle or no border type
    }
    // A name outside the known shapes falls back to "SbRectangle"; this is also where
    // "SbRoundRectangle" is replaced.
    SetChildText(AProps, "shapeBorderType", IsShapeTypeName(shape) ? shape : QStringLiteral("SbRectangle"));
}

// ---------------------------------------------------------------------------------------
// the steps

std::vector<pugi::xml_node> Controls(const pugi::xml_node& AC)
{
    // The result is a list collected beforehand, so the steps may rename kinds and add or remove
    // property elements while they loop over it.
    return Descendants(AC, "control");
}

void Step_2_1(const pugi::xml_node& AC, std::optional<TVantPlatform> APlatform)
{
    // An unknown platform is not a desktop one, so its links go through the number table below.
    const bool desktop = APlatform && (*APlatform == MtDesktop || *APlatform == MtWeb || *APlatform == MtBlank);
    for (pugi::xml_node links : Descendants(AC, "links")) {
        if (desktop) {
            XmlSetAttr(links, "animate", QStringLiteral("AmNone"));
            continue;
        }
        // The old numbers of phone pages; other numbers stay.
        static const QHash<int, TVantLinkAnimateType> animations = {{0, AmNone},       {5, AmNone},    {1, AmSlideLeft},
                                                                    {2, AmSlideRight}, {3, AmSlideUp}, {4, AmSlideDown},
                                                                    {6, AmFade}};
        // A number that cannot be read counts as 0 and thus gives AmNone. For example, "3" becomes
        // the name of AmSlideUp, while "7" is not in the table and is left as it is.
        const auto it = animations.constFind(TextToVclInt(XmlAttrText(links.attribute("animate"))).value_or(0));
        if (it != animations.constEnd())
            XmlSetAttr(links, "animate", EnumValueName(*it));
    }
}

void Step_2_2(const pugi::xml_node& AC)
{
    // The elements are matched by name wherever they stand below the controls, not only directly
    // under "controlProperties".
    const auto textual = [](const pugi::xml_node& N) {
        return Named(N, "text") || Named(N, "remarkText") || Named(N, "title");
    };
    for (pugi::xml_node node : Descendants(AC, textual)) {
        const QString text = Text(node);
        if (!text.isEmpty())
            SetText(node, TextToUrlEncode(text));
    }
}

void Step_2_3(const pugi::xml_node& ARoot, const pugi::xml_node& AC)
{
    // The z-orders are renumbered only for a root with a non-empty ID that has no hyphen;
    // otherwise the stored numbers stay.
    const QString id = XmlAttrText(ARoot.attribute("ID"));
    if (!id.isEmpty() && !id.contains(QLatin1Char('-')))
        ResetZOrder(AC);
}

void Step_2_4(const pugi::xml_node& AC)
{
    for (pugi::xml_node icon : Descendants(AC, "icon")) {
        if (pugi::xml_node id = icon.child("ID"))
            SetText(id, TranslateOldIconFileName(Text(id)));
        RemoveChildren(icon, "libName");
        RemoveChildren(icon, "skin");
    }
}

void Step_2_5(const pugi::xml_node& AC)
{
    for (const pugi::xml_node& control : Controls(AC)) {
        const pugi::xml_node props = control.child("controlProperties");
        // "Canvas" controls do not match here although they become "Shape" later; step "3.0"
        // settles their radius by its own rule.
        if (Kind(control) == QLatin1String("Shape") &&
            ChildText(props, "shapeBorderType") == QLatin1String("SbRectangle"))
            SetChildText(props, "radius", QStringLiteral("0"));
    }
}

void Step_2_6(pugi::xml_node ARoot, const pugi::xml_node& AC)
{
    for (const pugi::xml_node& control : Controls(AC)) {
        const QString kind = Kind(control);
        pugi::xml_node props = control.child("controlProperties");
        if (!props || (kind != QLatin1String("Phone") && kind != QLatin1String("IPhone")))
            continue;
        // The old opacity text has to be copied before the next line overwrites it with 1.
        SetChildText(props, "isTransparent", ChildText(props, "opacity"));
        SetChildText(props, "opacity", QStringLiteral("1"));
    }
    if (pugi::xml_node param = ARoot.child("param"))
        XmlClearNode(param);
}

void Step_2_7(pugi::xml_node ARoot)
{
    pugi::xml_node param = ForceChild(ARoot, "param");
    pugi::xml_node background = param.child("backgroundColor");
    // Only a text that reads as 0 is replaced by the background from the options. The fallback
    // matters merely for not being 0: it keeps a text without a readable number from being taken
    // for colour 0.
    if (TextToVclInt64(Text(background)).value_or(DefaultBorderColor) == 0)
        SetText(background, QString::number(GetAppOption().GetOldPageWorkerBackground()));
}

void Step_2_8(const pugi::xml_node& AC)
{
    for (const pugi::xml_node& control : Controls(AC)) {
        pugi::xml_node props = control.child("controlProperties");
        if (!props)
            continue;
        const QString kind = Kind(control);
        if (kind == QLatin1String("Button")) {
            // -12303292 is #FF444444 as a signed number. Only the colour is set, so a stored
            // "borderAlpha" still decides the opacity when step "3.0" merges the two.
            SetChildText(props, "borderColor", QStringLiteral("-12303292"));
        } else if (kind == QLatin1String("StatusBar(IOS)") || kind == QLatin1String("StatusBar(Android)")) {
            SetChildText(props, "backgroundColor", QStringLiteral("-16777216"));
            SetChildText(props, "backgroundAlpha", QStringLiteral("1"));
        } else if (kind == QLatin1String("NavigationBar")) {
            // As a signed number this is #FF999999, a medium grey; the black of the status bars
            // above is written in the same way.
            SetChildText(props, "backgroundColor", QStringLiteral("-6710887"));
            SetChildText(props, "backgroundAlpha", QStringLiteral("1"));
        }
    }
}

// The old background colour as the copies of step "2.9" read it: 0 when missing, nothing
// when its text is no integer (the copy is then skipped).
std::optional<qint64> OldBackgroundColor(const pugi::xml_node& AProps)
{
    const pugi::xml_node background = AProps.child("backgroundColor");
    return background ? TextToVclInt64(Text(background)) : std::optional<qint64>(0);
}

// The border of a kind that drew it in its background colour: the old background colour
// and opacity become the border's; skipped when the colour is no integer.
void CopyBackgroundToBorder(pugi::xml_node AProps)
{
    const std::optional<qint64> color = OldBackgroundColor(AProps);
    if (!color)
        return;
    SetChildText(AProps, "borderColor", QString::number(*color));
    SetChildText(AProps, "borderAlpha", ChildText(AProps, "backgroundAlpha"));
}

// Writes a colour at full opacity in the old two-child form. Step "3.0" merges the pair, and it is
// certain to follow: a version that is due for an earlier step is due for the later ones too.
void SetOpaque(pugi::xml_node AProps, const char* AColor, const char* AAlpha, const QString& AValue)
{
    SetChildText(AProps, AColor, AValue);
    SetChildText(AProps, AAlpha, QStringLiteral("1"));
}

void Step_2_9(const pugi::xml_node& AC)
{
    const QString darkGray = QStringLiteral("-12303292");
    const QString white = QStringLiteral("-1");
    for (const pugi::xml_node& control : Controls(AC)) {
        pugi::xml_node props = control.child("controlProperties");
        if (!props)
            continue;
        const QString kind = Kind(control);
        const auto is = [&kind](std::initializer_list<const char*> AKinds) {
            return std::any_of(AKinds.begin(), AKinds.end(),
                               [&kind](const char* K) { return kind == QLatin1String(K); });
        };
        if (is({"ScopeBar", "ButtonBar"})) {
            SetOpaque(props, "borderColor", "borderAlpha", darkGray);
        } else if (is({"LabelTextInput", "Search", "Form"})) {
            SetOpaque(props, "borderColor", "borderAlpha", darkGray);
            SetOpaque(props, "backgroundColor", "backgroundAlpha", white);
        } else if (is({"DateTimePicker", "NumericStepper"})) {
            // The copy must come first: the next line overwrites the background that the border
            // takes over.
            CopyBackgroundToBorder(props);
            SetOpaque(props, "backgroundColor", "backgroundAlpha", white);
            SetOpaque(props, "textColor", "textAlpha", QStringLiteral("-16777216"));
        } else if (kind == QLatin1String("ProgressBar")) {
            SetOpaque(props, "borderColor", "borderAlpha", darkGray);
            if (const std::optional<qint64> color = OldBackgroundColor(props)) {
                // "indicatorColor" and "trackColor" are missing from the pairs ConvertColorData
                // converts, so they are written as finished ARGB numbers here; 4294967295 is
                // opaque white.
                const quint32 indicator = OldColorToAlphaColor(*color, OpacityOf(ChildText(props, "backgroundAlpha")));
                SetChildText(props, "indicatorColor", QString::number(indicator));
            }
            SetChildText(props, "trackColor", QStringLiteral("4294967295"));
        } else if (kind == QLatin1String("ComboBox")) {
            CopyBackgroundToBorder(props);
            SetOpaque(props, "backgroundColor", "backgroundAlpha", white);
        } else if (is({"LinkBar", "BreadCrumbs"})) {
            SetChildText(props, "gap", QStringLiteral("12"));
        }
    }
}

void Step_3_0(const pugi::xml_node& AC)
{
    for (pugi::xml_node control : Controls(AC)) {
        // Each control gets a new id, including those without properties, which are skipped
        // further down.
        XmlSetAttr(control, "controlID", NewUpgradeGuid());
        pugi::xml_node props = control.child("controlProperties");
        const QString kind = Kind(control);
        if (kind == QLatin1String("Canvas")) {
            // The kind changes even without properties. The local variable still holds the old
            // name, so the tests in this loop are not affected by the renaming.
            XmlSetAttr(control, "controlTypeID", QStringLiteral("Shape"));
            if (props)
                ConvertCanvasAndShapeShapeBorderType(props);
        } else if (kind == QLatin1String("LetterNavigation") && props) {
            // Set before ConvertColorData, which turns this 0 with opacity 1 into opaque black;
            // any stored background is overwritten.
            SetOpaque(props, "backgroundColor", "backgroundAlpha", QStringLiteral("0"));
        }
        if (!props)
            continue;
        // The colours come first because MergeBasicProperty copies their converted values.
        ConvertColorData(props);
        MergeBasicProperty(props);
        ConvertTextSet(props);
        ReplaceLinksAction(props);
        ConvertInterlaceColorValue(props);
    }
}

void Step_3_1(const pugi::xml_node& AC)
{
    for (const pugi::xml_node& props : Descendants(AC, "controlProperties")) {
        // For properties without "links" pugixml yields an empty range, so nothing is added to
        // them. Text and comment nodes between the links are skipped because they cannot carry
        // attributes.
        for (pugi::xml_node link : props.child("links").children()) {
            if (link.type() != pugi::node_element)
                continue;
            XmlSetAttr(link, "linkType", QStringLiteral("ltPageLink"));
            XmlSetAttr(link, "isApplyIncludePage", QStringLiteral("False"));
        }
    }
}

// Parses the text with the project files' reader; text that is no XML raises EFormatError,
// a document without a root element (empty, or a declaration alone) is no error.
void ParseComXml(pugi::xml_document& ADoc, const QByteArray& AText)
{
    try {
        LoadDocument(ADoc, AText);
    } catch (const EFormatError&) {
        // A second parse finds out why the first one failed. Only a missing root element is
        // tolerated, and then ADoc is emptied so that the callers find no root and skip the
        // upgrade; otherwise the original exception goes on.
        pugi::xml_document probe;
        if (probe.load_buffer(AText.constData(), static_cast<size_t>(AText.size())).status !=
            pugi::status_no_document_element)
            throw;
        ADoc.reset();
    }
}

} // namespace

// =======================================================================================

std::optional<TVantPlatform> GetPlatform(const QString& AName)
{
    // The initial value is only a placeholder for the out parameter; it is never returned for an
    // unknown name.
    TVantPlatform platform = MtMobile;
    if (!EnumValueFromName(AName, platform))
        return std::nullopt;
    return platform;
}

// The masks also handle negative colours: -12303292 yields 0x44 for red, green and blue. Red and
// blue change places on the way, since qRgba puts red in the third byte while the old value has it
// in the lowest.
quint32 OldColorToAlphaColor(qint64 AColor, double AOpacity)
{
    // An opacity outside 0 to 1 would wrap around in the alpha byte.
    const double alpha = std::clamp(RoundHalfEven<double>(AOpacity * 255.0), 0.0, 255.0);
    return qRgba(static_cast<int>(AColor & 0xFF), static_cast<int>((AColor >> 8) & 0xFF),
                 static_cast<int>((AColor >> 16) & 0xFF), static_cast<int>(alpha));
}

void ResetZOrder(pugi::xml_node AElement)
{
    int z = 0;
    for (pugi::xml_node control = AElement.child("control"); control; control = control.next_sibling("control")) {
        XmlSetAttr(control, "zOrder", QString::number(z++));
        // Only "__group__" controls are entered, and the members of each group start again at 0.
        // Members of other containers keep their numbers.
        if (Kind(control) != QLatin1String("__group__"))
            continue;
        if (pugi::xml_node members = control.child("controlProperties").child("groupChildrenDescriptors"))
            ResetZOrder(members);
    }
}

void UpdateComData(pugi::xml_node ARoot, const QString& AVersion, std::optional<TVantPlatform> APlatform)
{
    if (AVersion == QLatin1String(CurrentPageFormatVersion))
        return;
    // In a document without a "controls" element the controls are searched for below the root
    // itself.
    pugi::xml_node C = ARoot.child("controls");
    if (!C)
        C = ARoot;
    // The step that bears the page's own version is included: "2.5" runs "2.5" to "3.1" and skips
    // the four before it, and "3.1" runs only the last one. If a step raises, the changes made so
    // far remain in the tree.
    const auto due = [&AVersion](const char* AStep) { return CompareVersion(AVersion, QLatin1String(AStep)) <= 0; };
    if (due("2.1"))
        Step_2_1(C, APlatform);
    if (due("2.2"))
        Step_2_2(C);
    if (due("2.3"))
        Step_2_3(ARoot, C);
    if (due("2.4"))
        Step_2_4(C);
    if (due("2.5"))
        Step_2_5(C);
    if (due("2.6"))
        Step_2_6(ARoot, C);
    if (due("2.7"))
        Step_2_7(ARoot);
    if (due("2.8"))
        Step_2_8(C);
    if (due("2.9"))
        Step_2_9(C);
    if (due("3.0"))
        Step_3_0(C);
    if (due("3.1"))
        Step_3_1(C);
}

QByteArray UpdatePageStream(const QByteArray& AStream)
{
    pugi::xml_document doc;
    ParseComXml(doc, AStream);
    if (pugi::xml_node root = doc.document_element()) {
        UpdateComData(root, XmlAttrText(root.attribute("version")),
                      GetPlatform(XmlAttrText(root.attribute("platform"))));
        // Written last, once the steps have gone through, so that the result is recognised as
        // current and passes through unchanged the next time.
        XmlSetAttr(root, "version", QLatin1String(CurrentPageFormatVersion));
    }
    return SaveDocument(doc, false);
}

QString UpdateComXmlText(const QString& AXml, int AMode)
{
    pugi::xml_document doc;
    // The text is decoded already: its UTF-8 bytes go to the reader behind a byte-order
    // mark, so that an encoding its declaration names ("ISO-8859-1") is not applied twice.
    ParseComXml(doc, QByteArray("\xEF\xBB\xBF") + AXml.toUtf8());
    if (pugi::xml_node root = doc.document_element()) {
        const QString version = XmlAttrText(root.attribute("version"));
        // A sheet of custom components without a version is left alone, whereas a template or
        // fragment without one goes through all the steps. As "version" is not rewritten, passing
        // the result in again would repeat the steps.
        const bool upgrade = AMode == cxmPageTemplate || AMode == cxmPageFragment ||
            (AMode == cxmCustomComponents && !version.isEmpty());
        if (upgrade)
            UpdateComData(root, version, GetPlatform(XmlAttrText(root.attribute("platform"))));
    }
    return QString::fromUtf8(SaveDocument(doc, false));
}

void SetUpgradeGuidGenerator(TUpgradeGuidGenerator AGenerator)
{
    GuidGenerator() = std::move(AGenerator);
}

// Used by step "3.0" and by the scroll view conversion of the 2.9 pages, so an installed generator
// controls the ids of both.
QString NewUpgradeGuid()
{
    return GuidGenerator() ? GuidGenerator()() : GetGUID();
}
