#include "components/VantTextComponent.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "components/ComponentServices.h"
#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlLookup.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/AppFonts.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/Platform.h"
#include "interactions/ElementAttributes.h"

namespace {

// The farthest a text size or padding read from a page reaches, in pixels either way.
constexpr int TextMeasureLimit = 10000;

// Style sets travel by name as "[fsBold,fsItalic]".
const bool FontStylesRegistered = RegisterSetPropertyType<TFontStyle>();

void AddIcons(QList<QImage*>& AIcons, std::initializer_list<const char*> ANames)
{
    for (const char* name : ANames)
        AIcons.append(TResourceManager::GetPicRes(QString::fromLatin1(name)));
}

// The height of the sample "YLj" in AFont. Every text component asks it whenever it
// measures or draws, and most share a handful of fonts: the answer per font is kept.
qreal SampleLineHeight(const QFont& AFont)
{
    thread_local QHash<QFont, qreal> heights;
    if (auto it = heights.constFind(AFont); it != heights.constEnd())
        return *it;
    if (heights.size() >= 256)
        heights.clear();
    return *heights.insert(AFont, QFontMetricsF(AFont).size(Qt::TextSingleLine, QStringLiteral("YLj")).height());
}

// Whether the component's class publishes "SelectedIndex" (every text set asks): the answer
// per class is kept.
bool HasSelectedIndex(const QObject* AObject)
{
    thread_local QHash<const QMetaObject*, bool> known;
    const QMetaObject* meta = AObject->metaObject();
    auto it = known.constFind(meta);
    if (it == known.constEnd())
        it = known.insert(meta, TVantPropertyResolver::Find(AObject, VantProps::SelectedIndex).IsValid());
    return *it;
}

void AppendTextChild(pugi::xml_node AParent, const char* AName, const QString& AText)
{
    AParent.append_child(AName).text().set(AText.toUtf8().constData());
}

// The text defaults of the components of one page: the catalogue's font family and the
// page's own font size and family (0 and empty: none).
struct TPageTextDefaults {
    quint64 Making = 0;
    const IVantPageDocument* Document = nullptr;
    QString CatalogueFontFamily;
    int PageFontSize = 0;
    QString PageFontFamily;
};

// Read for each component, or once for all the components of a page being made (AMaking,
// see TVantComponent::HeldMaking): nothing changes them meanwhile.
const TPageTextDefaults& PageTextDefaults(IVantPageDocument* ADocument, quint64 AMaking)
{
    static TPageTextDefaults held;
    if (AMaking != 0 && held.Making == AMaking && held.Document == ADocument)
        return held;
    held.Making = AMaking;
    held.Document = ADocument;
    held.CatalogueFontFamily = ComModelManager()->FontFamily();
    held.PageFontSize = ADocument ? ADocument->GetFontSize() : 0;
    held.PageFontFamily = ADocument ? ADocument->GetFontFamily() : QString();
    return held;
}

} // namespace

// =======================================================================================
// icon choices

TFontStylesEnum::TFontStylesEnum(QObject* AParent) : TIconEnum(AParent)
{
    Q_UNUSED(FontStylesRegistered);
    AddIcons(FIcons, {"bold_d", "italics_d", "underLine_d", "deleteLine_d"});
}

TTextHAlignEnum::TTextHAlignEnum(QObject* AParent) : TIconEnum(AParent)
{
    AddIcons(FIcons, {"textAlignLeft_d", "textalignCenter_d", "textAlignRight_d"});
}

TTextVAlignEnum::TTextVAlignEnum(QObject* AParent) : TIconEnum(AParent)
{
    AddIcons(FIcons, {"textAlignTop_d", "textalignMiddle_d", "textAlignBottom_d"});
}

// =======================================================================================
// construction

TVantTextComponent::TVantTextComponent(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder)
{
}

TVantTextComponent::~TVantTextComponent()
{
    delete std::exchange(FTextFontStylesEnum, nullptr);
    FTextItemsList.clear();
    delete std::exchange(FTextHAlignEnum, nullptr);
    delete std::exchange(FTextVAlignEnum, nullptr);
}

void TVantTextComponent::LoadLookFromModel()
{
    TVantComponent::LoadLookFromModel();
    if (!FModel)
        return;
    SetTextColor(Color2AlphaColor(FModel->GetTextColor(), FModel->GetTextAlpha()));
    FIsParseText = FModel->GetIsParseText();
    FText = FModel->GetCatalogueName();
}

void TVantTextComponent::DoInitialize()
{
    TVantComponent::DoInitialize();
    CountOfSetText = 0;
    FUseDefaultTextSize = true;
    IVantPageWorker* worker = PageWorker();
    IVantPage* page = worker ? worker->CurrentPage() : nullptr;
    const TPageTextDefaults& defaults = PageTextDefaults(page ? page->GetPageDocument() : nullptr, HeldMaking());
    FTextFontFamily = defaults.CatalogueFontFamily;
    FTextSize = GetDefaultTextSize();
    FTextFontStyles = TFontStyles();
    // The page's own defaults come first.
    if (defaults.PageFontSize != 0)
        FTextSize = defaults.PageFontSize;
    if (!defaults.PageFontFamily.isEmpty())
        FTextFontFamily = defaults.PageFontFamily;
    // An element read next sets its own text, and its links and entries replace those made
    // for the catalogue text's items: the text is set once, as it is read. What setting
    // the catalogue text leaves for the next text set is kept: it was set once, and split
    // into one item at least.
    if (PropertiesFollow() && LinksAndEntriesFollow() && !FText.isEmpty() && CatalogueTextReplacedByElement()) {
        CountOfSetText = 1;
        FCatalogueItemsLeftOut = true;
    } else {
        SetText(FText);
    }
    SetSelectedColor(ComModelManager()->DefaultSelectedColor());
    if (FTextFontStylesEnum)
        FTextFontStylesEnum->SetFontStyles(FTextFontStyles);
    if (FTextHAlignEnum)
        FTextHAlignEnum->SetTextAlign(FTextHAlign);
    if (FTextVAlignEnum)
        FTextVAlignEnum->SetTextVAlign(FTextVAlign);
    FIsNeedMeasureSize = true;
}

void TVantTextComponent::DispatchChange(const QString& APropName, bool AForceUpdate)
{
    if (IVantPageWorker* worker = PageWorker(); worker && worker->DispatchesPropertyChanges())
        worker->DispatchPropertiesChange({APropName}, AForceUpdate);
}

// =======================================================================================
// the text and its items

void TVantTextComponent::SetText(const QString& AValue)
{
    if (!AValue.isEmpty())
        FText = AValue;
    else if (CountOfSetText == 0)
        SetDefaultText();
    else
        ResetText();
    DoTextChanged(AValue);
    SetNeedMeasureSize(true);
    DispatchChange(VantProps::Text);
    // The class is asked only where the change is told (not while a page loads).
    if (IVantPageWorker* worker = PageWorker(); worker && worker->DispatchesPropertyChanges() && HasSelectedIndex(this))
        DispatchChange(VantProps::SelectedIndex, true);
    CountOfSetText = 1;
}

void TVantTextComponent::SetDefaultText()
{
    FText = FTypeID;
}

void TVantTextComponent::ParseTextItems(int AMode, bool AIsRemoveSurplus)
{
    const bool hadItems = !FTextItemsList.isEmpty() || std::exchange(FCatalogueItemsLeftOut, false);
    DelimiteText(FTextItemsList, AMode, FText);
    const int count = static_cast<int>(FTextItemsList.size());
    TVantOwnedList<TVantLink>& links = FLinks.Items();
    TVantOwnedList<TInteractiveEntry>& entries = FInteractiveEntries.Items;
    // Links and entries that an element read next replaces are titled as it is read.
    const bool replaced = LinksAndEntriesFollow();
    for (int i = 0; i < count && !replaced; ++i) {
        TVantLink* link = i < links.Count() ? links[i] : ____AddLink(QString());
        link->Title = FTextItemsList[i];
        TInteractiveEntry* entry = i < entries.Count() ? entries[i] : ____AddEntry();
        entry->Title = FTextItemsList[i];
    }
    if (hadItems && AIsRemoveSurplus && !replaced) {
        while (links.Count() > count)
            links.Delete(links.Count() - 1);
        while (entries.Count() > count)
            entries.Delete(entries.Count() - 1);
    }
    if (FSelectedIndex >= count)
        FSelectedIndex = count - 1;
}

void TVantTextComponent::SetSelectedIndex(int AValue)
{
    const int count = static_cast<int>(FTextItemsList.size());
    FSelectedIndex = AValue >= count ? count - 1 : AValue;
    if (FSelectedIndex >= 0 && FSelectedIndex < count)
        DoSelectedIndexChanged(FSelectedIndex);
    Repaint();
}

void TVantTextComponent::SetSelectedColor(TAlphaColor AValue)
{
    FSelectedColor = AValue;
    Repaint();
}

// =======================================================================================
// font, colour, alignment

void TVantTextComponent::SetTextFontFamily(const QString& AValue)
{
    FTextFontFamily = AValue;
    DoTextFontFamilyChanged(AValue);
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantTextComponent::SetTextSize(int AValue)
{
    FTextSize = AValue;
    DoTextSizeChanged(AValue);
    SetNeedMeasureSize(true);
}

void TVantTextComponent::SetTextColor(TAlphaColor AValue)
{
    FTextColor = AValue;
    DoTextColorChanged(AValue);
    Repaint();
}

void TVantTextComponent::SetTextFontStyles(TFontStyles AValue)
{
    FTextFontStyles = AValue;
    if (FTextFontStylesEnum)
        FTextFontStylesEnum->SetFontStyles(AValue);
    DoTextFontStylesChanged(AValue);
    SetNeedMeasureSize(true);
    DispatchChange(VantProps::TextFontStyles);
}

QFont TVantTextComponent::TextFont() const
{
    return MakeTextFont(FTextFontFamily, FTextSize, FTextFontStyles);
}

void TVantTextComponent::SetTextHAlign(THoriAlign AValue)
{
    FTextHAlign = AValue;
    if (FTextHAlignEnum)
        FTextHAlignEnum->SetTextAlign(AValue);
    DoTextHAlignChanged(AValue);
    SetNeedMeasureSize(true);
}

void TVantTextComponent::SetTextVAlign(TVertAlign AValue)
{
    FTextVAlign = AValue;
    if (FTextVAlignEnum)
        FTextVAlignEnum->SetTextVAlign(AValue);
    DoTextVAlignChanged(AValue);
    SetNeedMeasureSize(true);
}

void TVantTextComponent::SetLineSpacingMultiple(TRange* AValue)
{
    FLineSpacingMultiple.CopyFrom(AValue);
    DoLineSpacingChanged();
    Repaint();
}

void TVantTextComponent::SetTextPadding(int AValue)
{
    FTextPadding = AValue;
    Repaint();
}

// ---------------------------------------------------------------------------------------
// icon choices

TFontStylesEnum* TVantTextComponent::StylesEnum() const
{
    if (!FTextFontStylesEnum) {
        FTextFontStylesEnum = new TFontStylesEnum;
        FTextFontStylesEnum->SetFontStyles(FTextFontStyles);
    }
    return FTextFontStylesEnum;
}

TTextHAlignEnum* TVantTextComponent::TextHAlignEnum() const
{
    if (!FTextHAlignEnum) {
        FTextHAlignEnum = new TTextHAlignEnum;
        FTextHAlignEnum->SetTextAlign(FTextHAlign);
    }
    return FTextHAlignEnum;
}

TTextVAlignEnum* TVantTextComponent::TextVAlignEnum() const
{
    if (!FTextVAlignEnum) {
        FTextVAlignEnum = new TTextVAlignEnum;
        FTextVAlignEnum->SetTextVAlign(FTextVAlign);
    }
    return FTextVAlignEnum;
}

void TVantTextComponent::SetStylesEnum(TFontStylesEnum* AValue)
{
    TFontStylesEnum* own = StylesEnum();
    if (AValue && AValue != own)
        own->SetFontStyles(AValue->FontStyles());
    FTextFontStyles = own->FontStyles();
    DoStylesEnumChanged(own);
    SetNeedMeasureSize(true);
    DispatchChange(VantProps::TextFontStyles);
}

void TVantTextComponent::DoStylesEnumChanged(TFontStylesEnum* AEnum)
{
    DoTextFontStylesChanged(AEnum->FontStyles());
}

void TVantTextComponent::SetTextHAlignEnum(TTextHAlignEnum* AValue)
{
    TTextHAlignEnum* own = TextHAlignEnum();
    if (AValue && AValue != own)
        own->SetTextAlign(AValue->TextAlign());
    FTextHAlign = own->TextAlign();
    DoTextHAlignEnumChanged(own);
    SetNeedMeasureSize(true);
}

void TVantTextComponent::SetTextVAlignEnum(TTextVAlignEnum* AValue)
{
    TTextVAlignEnum* own = TextVAlignEnum();
    if (AValue && AValue != own)
        own->SetTextVAlign(AValue->TextVAlign());
    FTextVAlign = own->TextVAlign();
    DoTextVAlignEnumChanged(own);
    SetNeedMeasureSize(true);
}

// =======================================================================================
// measuring

bool TVantTextComponent::HasCanvas() const
{
    return scene() != nullptr || IsMakingSnapShot();
}

bool TVantTextComponent::PrepareCanvasFont(QPainter* APainter)
{
    if (!APainter && !HasCanvas())
        return false;
    const QFont font = TextFont();
    if (APainter) {
        APainter->setFont(font);
        APainter->setPen(QColor::fromRgba(FTextColor));
    }
    const qreal height = SampleLineHeight(font);
    FLineSpacingValue = static_cast<float>(height * FLineSpacingMultiple.FValue);
    return true;
}

void TVantTextComponent::SetNeedMeasureSize(bool AValue)
{
    FIsNeedMeasureSize = AValue;
    if (!AValue)
        return;
    // Reading sets one property after the other: the size is measured once, from the
    // values read.
    if (IsReadingElement()) {
        FMeasureDeferred = true;
        return;
    }
    MeasureSize();
    FIsNeedMeasureSize = false;
}

void TVantTextComponent::ElementRead()
{
    TVantComponent::ElementRead();
    if (std::exchange(FMeasureDeferred, false)) {
        MeasureSize();
        FIsNeedMeasureSize = false;
    }
}

void TVantTextComponent::MeasureSize()
{
    if (!HasCanvas())
        return;
    DoMeasureSize();
    Repaint();
}

// =======================================================================================
// overrides

void TVantTextComponent::PrepareCache()
{
    if (FIsNeedMeasureSize) {
        MeasureSize();
        FIsNeedMeasureSize = false;
    }
    TVantComponent::PrepareCache();
}

void TVantTextComponent::DoIsAutoSizeChanged(bool AValue)
{
    TVantComponent::DoIsAutoSizeChanged(AValue);
    SetNeedMeasureSize(true);
}

void TVantTextComponent::UpdateInspectorProps()
{
    TVantComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::LineSpacingMultiple, FModel && FModel->GetIsMultilineText());
}

void TVantTextComponent::UpdateLinkAreas(QPainter& ACanvas)
{
    // Kinds that split their text into items place their item links while they draw.
    if (!FIsParseText)
        TVantComponent::UpdateLinkAreas(ACanvas);
}

void TVantTextComponent::DoPreviewLinkItemDown(int AIndex)
{
    TVantComponent::DoPreviewLinkItemDown(AIndex);
    SetSelectedIndex(AIndex);
}

// ---------------------------------------------------------------------------------------
// the element

void TVantTextComponent::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        props = ANode.append_child("controlProperties");
    pugi::xml_node textSet = props.child("textSet");
    if (!textSet)
        textSet = props.append_child("textSet");
    if (!FText.isEmpty())
        AppendTextChild(textSet, VantComXml::Text, TextToUrlEncode(FText));
    XmlAddColorAttr(textSet, VantComXml::TextColor, FTextColor);
    XmlAddAttr(textSet, VantComXml::TextSize, FTextSize);
    if (!FTextFontFamily.isEmpty())
        XmlAddAttr(textSet, VantComXml::TextFontFamily, FTextFontFamily);
    XmlAddAttr(textSet, VantComXml::LineSpacingMultiple, XmlSingleText(FLineSpacingMultiple.FValue));
    XmlAddAttr(textSet, VantComXml::TextHAlign, EnumValueName(FTextHAlign));
    XmlAddAttr(textSet, VantComXml::TextVAlign, EnumValueName(FTextVAlign));
    XmlAddAttr(textSet, VantComXml::TextFontStyles, SetValueToString(FTextFontStyles));
    XmlAddAttr(textSet, VantComXml::UseDefaultTextSize, FUseDefaultTextSize);
    AppendTextChild(props, VantComXml::SelectedIndex, QString::number(FSelectedIndex));
    AppendTextChild(props, VantComXml::SelectedColor, QString::number(FSelectedColor));
    AppendTextChild(props, VantComXml::TextPadding, QString::number(FTextPadding));
}

void TVantTextComponent::XMLToProperty(pugi::xml_node ANode)
{
    // The children the base and this read, found in one walk.
    static constexpr auto childNames = [] {
        constexpr std::size_t base = ComPropChildNames.size();
        std::array<const char*, base + 4> names{};
        for (std::size_t i = 0; i < base; ++i)
            names[i] = ComPropChildNames[i];
        names[base] = "textSet";
        names[base + 1] = VantComXml::SelectedIndex;
        names[base + 2] = VantComXml::SelectedColor;
        names[base + 3] = VantComXml::TextPadding;
        return names;
    }();
    pugi::xml_node props = ANode.child("controlProperties");
    const auto children = XmlFirstChildren(props, childNames);
    ReadComElement(ANode, props, children.data());
    if (!props)
        return;
    const pugi::xml_node* found = children.data() + ComPropChildNames.size();
    pugi::xml_node textSet = found[0];
    if (!textSet)
        textSet = props.append_child("textSet");

    const QString text = UrlDecodeUtf8ToText(textSet.child(VantComXml::Text).text().get());
    // The attributes in the order PropertyToXML writes them.
    const auto attrs = FirstAttributes<VantComXml::TextColor, VantComXml::TextSize, VantComXml::TextFontFamily,
                                       VantComXml::LineSpacingMultiple, VantComXml::TextHAlign, VantComXml::TextVAlign,
                                       VantComXml::TextFontStyles, VantComXml::UseDefaultTextSize>(textSet);
    const quint32 textColor = XmlAttrColor(attrs[0], 0xFF000000);
    // A size far beyond any page's text keeps the kinds' arithmetic on it defined.
    const int textSize = BoundedValue(XmlAttrInt(attrs[1], 12), -TextMeasureLimit, TextMeasureLimit);
    const pugi::xml_attribute family = attrs[2];
    const float lineSpacing = XmlAttrFloat(attrs[3], 1);
    const auto hAlign = XmlAttrEnum(attrs[4], HaLeft);
    const auto vAlign = XmlAttrEnum(attrs[5], VaMiddle);
    const pugi::xml_attribute stylesAttr = attrs[6];
    const bool useDefaultTextSize = XmlAttrBool(attrs[7], true);

    SetText(text);
    SetTextSize(textSize);
    // Most components hold the family they are made with. An empty family is written as
    // none, so it reads as none does.
    SetTextFontFamily(family && *family.value() ? XmlAttrText(family, FTextFontFamily) : GetSysDefaultFontFamily());
    SetTextColor(textColor);
    SetTextHAlign(hAlign);
    SetTextVAlign(vAlign);
    TFontStyles styles;
    // "[]", the empty set, is what most elements hold.
    if (stylesAttr && std::strcmp(stylesAttr.value(), "[]") != 0) {
        static const QMetaEnum styleEnum = QMetaEnum::fromType<TFontStyle>();
        try {
            styles = TFontStyles::FromBits(StringToSetValue(styleEnum, XmlAttrText(stylesAttr)));
        } catch (const EFormatError&) {
            styles = TFontStyles(); // a style name that is none reads as no style
        }
    }
    SetTextFontStyles(styles);
    FLineSpacingMultiple.FValue = lineSpacing;
    FLineSpacingMultiple.Bound();
    SetUseDefaultTextSize(useDefaultTextSize);

    int index = 0;
    if (!TryXmlUtf8ToInt(found[1].text().get(), index))
        index = 0;
    // A kind without items has nothing to hold the index against: it is kept as stored,
    // so that its element reads back unchanged.
    if (FIsParseText)
        SetSelectedIndex(index);
    else
        FSelectedIndex = index;
    TAlphaColor selected = ComModelManager()->DefaultSelectedColor();
    if (!TryXmlUtf8ToColor(found[2].text().get(), selected))
        selected = ComModelManager()->DefaultSelectedColor();
    SetSelectedColor(selected);
    int padding = 0;
    if (!TryXmlUtf8ToInt(found[3].text().get(), padding))
        padding = 0;
    // As the text size, the padding is held where the kinds' arithmetic on it stays defined.
    FTextPadding = BoundedValue(padding, -TextMeasureLimit, TextMeasureLimit);
}

// =======================================================================================
// the text area's markup

namespace {

struct TMarkupStep {
    QRegularExpression Pattern;
    QString Replacement;
};

// Each step replaces every match; "\N" in a replacement is group N.
QList<TMarkupStep> MarkupSteps()
{
    const auto step = [](const char* APattern, const char* AReplacement) {
        return TMarkupStep{QRegularExpression(QString::fromLatin1(APattern)), QString::fromLatin1(AReplacement)};
    };
    return {
        // From here on a literal ampersand is written "&amp;".
        step(R"(&)", "&amp;"),
        // Escaped characters are kept aside as placeholders.
        step(R"(\\\\\*|\\\*)", "|~escb~|"),
        step(R"(\\\\\[|\\\[)", "|~escll~|"),
        step(R"(\\\\\]|\\\])", "|~esclr~|"),
        step(R"(\\\\\-|\\\-)", "|~escd~|"),
        step(R"(\\\&amp;|\\&amp;)", "|~escamp~|"),
        step(R"(\*\*)", "|~escst~|"),
        // The marks go; the character before an opening mark goes with the match. Both
        // alternatives of a pattern take the same characters before the mark: a letter
        // "r" there would turn "for-each-loop" into a strike-through.
        step(R"((^|[\( \\\r\t\n;\-\*\[\]])_(([^ ].*?)[^ ]?)_|(^|[\( \\\r\t\n;\-\*\[\]])_(([^ ].*?)[^ ]?)_)", R"(\2)"),
        step(R"((^|[\( \\\r\t\n>;\-\[\]])\*(([^ ].*?)[^ ]?)\*|(^|[\( \\\r\t\n>;\-\[\]])\*(([^ ].*?)[^ ]?)\*)", R"(\2)"),
        step(R"((^|[\( \\\r\t\n>;\-])\[(([^ ].*?)[^ ]?)\]|(^|[\( \\\r\t\n>;\-])\[(([^ ].*?)[^ ]?)\])", R"(\2)"),
        step(R"((^|[\( \\\r\t\n>;\-])\-(([^ ].*?)[^ ]?)\-|(^|[\( \\\r\t\n>;\-])\-(([^ ].*?)[^ ]?)\-)", R"(\2)"),
        step(R"(&amp;(([^ ].*?)[^ ]?)&amp;|&amp;(([^ ].*?)[^ ]?)&amp;)", R"(\1)"),
        step(R"(\{color:#?(.*?)\}(.*?)\{color\}|\{color:#?(.*?)\}(.*?)\{color\})", R"(\2)"),
        step(R"(&amp;)", "&"),
        // The placeholders become their characters again.
        step(R"(\|\~escst\~\||\|\~escst\~\|)", "**"),
        step(R"(\|\~esci\~\||\|\~esci\~\|)", "_"),
        step(R"(\|\~escb\~\||\|\~escb\~\|)", "*"),
        step(R"(\|\~escll\~\||\|\~escll\~\|)", "["),
        step(R"(\|\~esclr\~\||\|\~esclr\~\|)", "]"),
        step(R"(\|\~escd\~\||\|\~escd\~\|)", "-"),
        step(R"(\|\~escamp\~\||\|\~escamp\~\|)", "&"),
    };
}

} // namespace

QString StripTextMarkup(const QString& ATextArea)
{
    static const QList<TMarkupStep> steps = MarkupSteps();
    QString W = ATextArea;
    for (const TMarkupStep& s : steps)
        W.replace(s.Pattern, s.Replacement);
    return W;
}
