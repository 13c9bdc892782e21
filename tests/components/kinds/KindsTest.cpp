// The first kinds on real pages: the button, the text input, the label and the link made
// by the factory on phone and desktop pages, their elements read and written back, what
// they paint in both looks, their sizes and default texts, and a switch of the look.
#include <QDebug>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <iterator>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/text/VantLabel.h"
#include "components/kinds/text/VantTextInput.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "project/VantFactory.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

class KindsTest : public KindsTestBase {
protected:
    // The component's element as written now, as a document of its own.
    static std::string ElementOf(TVantComponent* ACom) { return XmlNodeText(ACom->GetXmlNode()).toStdString(); }
    static pugi::xml_node Props(TVantComponent* ACom) { return ACom->GetXmlNode().child("controlProperties"); }
    // The names of the children of "controlProperties" after the text component's.
    static QStringList KindChildren(TVantComponent* ACom)
    {
        QStringList names;
        bool afterText = false;
        for (pugi::xml_node child : Props(ACom).children()) {
            if (afterText)
                names << QString::fromUtf8(child.name());
            afterText = afterText || QLatin1String(child.name()) == QLatin1String("textPadding");
        }
        return names;
    }
    static bool Near(QRgb AColor, QRgb AExpected, int ATolerance = 10)
    {
        return std::abs(qRed(AColor) - qRed(AExpected)) <= ATolerance &&
            std::abs(qGreen(AColor) - qGreen(AExpected)) <= ATolerance &&
            std::abs(qBlue(AColor) - qBlue(AExpected)) <= ATolerance;
    }
    // Pixels inside ARect that are not the fill colour, by how they look.
    static int CountPixels(const QImage& AImage, const QRect& ARect, const std::function<bool(QRgb)>& AWanted)
    {
        int count = 0;
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            for (int x = ARect.left(); x <= ARect.right(); ++x)
                count += AWanted(AImage.pixel(x, y));
        return count;
    }
};

TEST_F(KindsTest, FactoryMakesEachKindWithItsDefaults)
{
    struct TCase {
        const char* Kind;
        const char* ClassName;
    } const cases[] = {
        {"Button", "TVantButton"}, {"TextInput", "TVantTextInput"}, {"Label", "TVantLabel"}, {"Link", "TVantALink"}};
    for (const TCase& c : cases) {
        TVantComponent* com = Make(c.Kind);
        ASSERT_TRUE(com) << c.Kind;
        EXPECT_STREQ(com->metaObject()->className(), c.ClassName);
        EXPECT_EQ(com->TypeID(), c.Kind);
        EXPECT_EQ(UntiedComProperties(*com->metaObject()).join('\n').toStdString(), "") << c.Kind;
    }

    struct TButtonCase {
        TVantPlatform Platform;
        QSizeF Size;
        float IconSize;
    } const buttons[] = {{MtDesktop, {70, 28}, 20}, {MtMobile, {135, 54}, 24}, {MtPad, {135, 54}, 24}};
    for (const TButtonCase& c : buttons) {
        UsePlatform(c.Platform);
        auto* button = Make<TVantButton>("Button");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Size(), c.Size) << EnumValueName(c.Platform).toStdString();
        EXPECT_EQ(button->IconSize()->FValue, c.IconSize);
        EXPECT_EQ(button->Text(), QStringLiteral("确定"));
        EXPECT_EQ(button->TextHAlign(), HaCenter);
        EXPECT_EQ(button->ButtonStatus(), BsNormal);
        EXPECT_TRUE(button->IsAutoTextColor());
        EXPECT_EQ(button->IconColor(), 0xFF000000u);
        EXPECT_FALSE(button->HasIcon());
        EXPECT_EQ(button->GetRangeStrings(), "16,24,32,48,64");
        EXPECT_TRUE(dynamic_cast<IIconSizeRange*>(static_cast<TVantComponent*>(button)));
    }
    UsePlatform(MtDesktop);
    auto* input = Make<TVantTextInput>("TextInput");
    EXPECT_EQ(input->Size(), QSizeF(138, 24));
    EXPECT_EQ(input->Text(), QStringLiteral("输入框"));
    UsePlatform(MtMobile);
    EXPECT_EQ(Make<TVantTextInput>("TextInput")->Size(), QSizeF(138, 50));
    // The link's colour is the catalogue's "A96B25" read in its byte order: a link blue.
    auto* link = Make<TVantALink>("Link");
    EXPECT_EQ(link->TextColor(), 0xFF256BA9u);
    EXPECT_TRUE(link->TextFontStyles().Contains(fsUnderline));
    EXPECT_TRUE(link->IsAutoSize());
    EXPECT_TRUE(Make<TVantLabel>("Label")->IsAutoSize());
}

TEST_F(KindsTest, EveryRegisteredKindsPropertiesHaveTheirRows)
{
    // Every class the factory makes, not only the ones a test names: a kind that adds a
    // Q_PROPERTY without its row fails here as soon as it is registered.
    int made = 0;
    for (const TVantFactory::TKindRow& row : TVantFactory::KindTable()) {
        const QString kind = QString::fromLatin1(row.TypeID);
        if (!Factory.IsRegistered(kind))
            continue;
        // The sliding drawer refuses to be made new off phone and pad: it is made bare.
        TVantComponent* com =
            kind == QLatin1String("SlidingDrawer") ? Factory.CreateComponent(kind, Root, 0) : Make(kind);
        ASSERT_NE(com, nullptr) << row.TypeID;
        EXPECT_EQ(UntiedComProperties(*com->metaObject()).join('\n').toStdString(), "") << row.TypeID;
        ++made;
    }
    EXPECT_GE(made, 15) << "the kinds registered today";
}

TEST_F(KindsTest, ButtonWritesItsChildrenInOrderOncePerProperty)
{
    auto* button = Make<TVantButton>("Button");
    const QStringList order = {"radius",    "buttonStatus",    "iconSize",    "rotationAngle", "iconColor",
                               "thickness", "isAutoTextColor", "borderColor", "icon"};
    EXPECT_EQ(KindChildren(button), order);
    button->GetXmlNode();
    EXPECT_EQ(KindChildren(button), order); // written twice: still one element each
    const pugi::xml_node props = Props(button);
    EXPECT_STREQ(props.child("iconSize").text().get(), "20");
    EXPECT_STREQ(props.child("buttonStatus").text().get(), "BsNormal");
    EXPECT_STREQ(props.child("rotationAngle").text().get(), "TdZero");
    EXPECT_STREQ(props.child("isAutoTextColor").text().get(), "True");
    EXPECT_STREQ(props.child("borderColor").text().get(), "4282664004");
    EXPECT_STREQ(props.child("icon").child("ID").text().get(), "");
    EXPECT_TRUE(props.child("icon").child("libName"));
}

TEST_F(KindsTest, ButtonReadsMissingAndUnreadableChildrenAsTheirDefaults)
{
    auto* button = Make<TVantButton>("Button");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(button->GetXmlNode());
    pugi::xml_node props = element.child("controlProperties");
    for (const char* name : {"radius", "iconSize", "thickness", "isAutoTextColor", "borderColor", "iconColor"})
        props.remove_child(name);
    props.child("buttonStatus").text().set("BsPressed");
    props.child("rotationAngle").text().set("TdNinety");
    auto* copy = Make<TVantButton>("Button");
    TRange thick = *copy->Thickness();
    thick.FValue = 3;
    copy->SetThickness(&thick);
    copy->SetButtonStatus(BsFocused);
    copy->SetXmlNode(element);
    EXPECT_EQ(copy->IconSize()->FValue, 16); // not the creation default 20
    EXPECT_EQ(copy->Radius()->FValue, 0);
    EXPECT_EQ(copy->Thickness()->FValue, 1);
    EXPECT_FALSE(copy->IsAutoTextColor());
    EXPECT_EQ(copy->BorderColor(), 0xFF000000u);
    EXPECT_EQ(copy->ButtonStatus(), BsNormal);
    EXPECT_EQ(copy->RotationAngle(), TdNinety);

    // Numbers read with either separator; an unknown angle leaves the angle.
    props.append_child("radius").text().set("12,5");
    props.append_child("thickness").text().set("2.0");
    props.child("rotationAngle").text().set("TdFortyFive");
    copy->SetXmlNode(element);
    EXPECT_FLOAT_EQ(copy->Radius()->FValue, 12.5f);
    EXPECT_FLOAT_EQ(copy->Thickness()->FValue, 2);
    EXPECT_EQ(copy->RotationAngle(), TdNinety);
    EXPECT_STREQ(Props(copy).child("radius").text().get(), "12.5");
}

TEST_F(KindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file(FixturePath("components/kinds/controls.xml").toUtf8().constData()));
    const pugi::xml_node controls = page.child("controls");
    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
    ASSERT_EQ(list.size(), 4);
    auto* button = qobject_cast<TVantButton*>(list[0]);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->HasIcon());
    EXPECT_EQ(button->IconAsset()->ID, "HomeMobile.png");
    EXPECT_EQ(button->IconAsset()->LibName, "Mobile");
    int i = 0;
    for (pugi::xml_node control : controls.children("control")) {
        ASSERT_LT(i, list.size());
        EXPECT_EQ(ElementOf(list[i]), XmlNodeText(control).toStdString()) << control.attribute("controlTypeID").value();
        ++i;
    }

    // An icon that the icon library group does not hold keeps its id without a picture,
    // and the id is written again.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(button->GetXmlNode());
    element.child("controlProperties").child("icon").child("ID").text().set("Gone.png");
    button->SetXmlNode(element);
    EXPECT_TRUE(button->HasIcon());
    EXPECT_TRUE(button->IconAsset()->GetBitmap().isNull());
    EXPECT_STREQ(Props(button).child("icon").child("ID").text().get(), "Gone.png");
}

TEST_F(KindsTest, IconAssetTravelsByNameAsItsId)
{
    auto* button = Make<TVantButton>("Button");
    EXPECT_EQ(button->GetComponentPropValue("IconAsset").toString(), "");
    button->SetComponentPropValue("IconAsset", "HomeMobile.png");
    EXPECT_TRUE(button->HasIcon());
    EXPECT_EQ(button->GetComponentPropValue("IconAsset").toString(), "HomeMobile.png");
    // A name no library holds is kept without a picture.
    button->SetComponentPropValue("IconAsset", "Nothing.png");
    EXPECT_EQ(button->GetComponentPropValue("IconAsset").toString(), "Nothing.png");
    EXPECT_TRUE(button->IconAsset()->GetBitmap().isNull());
    TVantIconAsset* none = nullptr;
    EXPECT_EQ(TVantPropertyResolver::ObjectToVariant(TVantPropertyResolver::Find(button, "IconAsset").Prop,
                                                     QVariant::fromValue(none))
                  .toString(),
              "||");
}

TEST_F(KindsTest, ButtonInspectorShowsIconAndWireframeSettingsOnlyWhenTheyApply)
{
    auto* button = Make<TVantButton>("Button");
    Worker.Log.clear();
    button->UpdateInspectorProps();
    EXPECT_TRUE(Worker.Log.contains("visible IconSize 0"));
    EXPECT_TRUE(Worker.Log.contains("visible Radius 0")); // sketch look
    EXPECT_TRUE(Worker.Log.contains("enabled TextColor 0"));
    Worker.Log.clear();
    button->SetComponentPropValue("IconAsset", "HomeMobile.png");
    button->SetIsAutoTextColor(false);
    EXPECT_TRUE(Worker.Log.contains("visible IconSize 1"));
    EXPECT_TRUE(Worker.Log.contains("visible RotationAngle 1"));
    EXPECT_TRUE(Worker.Log.contains("enabled TextColor 1"));
    ClearPage();
    UseLook(McWireframe);
    Worker.Log.clear();
    Make<TVantButton>("Button")->UpdateInspectorProps();
    EXPECT_TRUE(Worker.Log.contains("visible Thickness 1"));
}

// ---------------------------------------------------------------------------------------
// painting

TEST_F(KindsTest, AutoTextColorFollowsTheFill)
{
    const auto black = [](QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; };
    const auto white = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; };
    auto* dark = Make<TVantButton>("Button");
    dark->SetColor(0xFF000080);
    dark->SetText(QStringLiteral("WWWW"));
    QImage image = Render(dark, 2);
    QRect inner = image.rect().adjusted(12, 12, -12, -12);
    EXPECT_GT(CountPixels(image, inner, white), 20);
    EXPECT_EQ(CountPixels(image, inner, black), 0);

    auto* light = Make<TVantButton>("Button");
    light->SetText(QStringLiteral("WWWW"));
    image = Render(light, 2);
    EXPECT_GT(CountPixels(image, inner, black), 20);
    // Without automatic colour the caption takes the text colour.
    light->SetIsAutoTextColor(false);
    light->SetTextColor(0xFFFF0000);
    image = Render(light, 2);
    EXPECT_EQ(CountPixels(image, inner, black), 0);
    EXPECT_GT(CountPixels(image, inner, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60; }), 20);
}

TEST_F(KindsTest, ButtonStatesFillAndFrameInTheLooksColours)
{
    struct TCase {
        TVantComponentSkinType Look;
        TButtonStatus Status;
        QRgb Fill;
        QRgb Frame; // 0: the frame is the border colour
    } const cases[] = {
        {McSketch, BsNormal, 0xFFFFFFFF, 0},           {McSketch, BsSelected, 0xFFCCCCCC, 0},
        {McSketch, BsFocused, 0xFFFFFFFF, 0xFFCCCCCC}, {McWireframe, BsNormal, 0xFFFFFFFF, 0},
        {McWireframe, BsSelected, 0xFF41C7DB, 0},      {McWireframe, BsFocused, 0xFFFFFFFF, 0},
    };
    for (const TCase& c : cases) {
        UseLook(c.Look);
        auto* button = Make<TVantButton>("Button");
        button->SetText(QString());
        button->SetBorderColor(0xFF800000);
        button->SetButtonStatus(c.Status);
        const QImage image = Render(button);
        const std::string what = EnumValueName(c.Look).toStdString() + " " + EnumValueName(c.Status).toStdString();
        EXPECT_TRUE(Near(image.pixel(35, 14), c.Fill, 2)) << what << std::hex << " " << image.pixel(35, 14);
        // The middle of the top edge: the darkest pixel of the frame's line.
        QRgb frame = 0xFFFFFFFF;
        for (int y = 0; y < 3; ++y)
            if (qGray(image.pixel(35, y)) < qGray(frame))
                frame = image.pixel(35, y);
        const bool grey = c.Frame != 0;
        EXPECT_TRUE(grey ? Near(frame, c.Frame, 12) : Near(frame, 0xFF800000, 60)) << what << std::hex << " " << frame;
        ClearPage();
    }
}

TEST_F(KindsTest, CaptionAndIconNeverStartLeftOfTheMargin)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        for (THoriAlign align : {HaLeft, HaCenter, HaRight}) {
            for (float width : {24.0f, 50.0f, 160.0f}) {
                for (bool icon : {false, true}) {
                    auto* button = Make<TVantButton>("Button");
                    button->SetBorderVisible(false);
                    button->SetText(QStringLiteral("Submit the form"));
                    button->SetTextHAlign(align);
                    if (icon)
                        button->SetComponentPropValue("IconAsset", "HomeMobile.png");
                    button->SetWidth(width);
                    const QImage image = Render(button);
                    int left = image.width();
                    for (int y = 0; y < image.height(); ++y)
                        for (int x = 0; x < image.width(); ++x)
                            if (!Near(image.pixel(x, y), 0xFFFFFFFF, 8))
                                left = std::min(left, x);
                    EXPECT_GE(left, 6) << EnumValueName(look).toStdString() << " " << EnumValueName(align).toStdString()
                                       << " width " << width << " icon " << icon;
                    EXPECT_LT(left, image.width()) << "something is drawn";
                    ClearPage();
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// sizes and texts

TEST_F(KindsTest, AutoSizeFollowsTheTextWithTheSameFontMetrics)
{
    auto* button = Make<TVantButton>("Button");
    button->SetText(QStringLiteral("Send"));
    button->SetIsAutoSize(true);
    const QFont font = button->TextFont();
    const qreal tw = std::ceil(KindTextSize("Send", font).width());
    const qreal th = std::ceil(QFontMetricsF(font).height());
    // No icon, yet the icon's place and its gap are kept.
    EXPECT_EQ(button->Width(), 20 + tw + 12 + 6);
    EXPECT_EQ(button->Height(), std::max<qreal>(20 + 7, th + 7));
    EXPECT_EQ(button->SizeModes(), TComSizeModes());
    button->SetIsAutoSize(false);
    EXPECT_EQ(button->SizeModes(), (TComSizeModes{SmHori, SmVert}));

    auto* label = Make<TVantLabel>("Label");
    label->SetText(QStringLiteral("A label, measured"));
    const QSizeF text = KindTextSize(label->Text(), label->TextFont());
    EXPECT_EQ(label->Size(), QSizeF(std::ceil(text.width()), std::ceil(text.height())));
    label->SetIsAutoSize(false);
    EXPECT_EQ(label->SizeModes(), TComSizeModes{SmHori});

    for (const auto& [platform, lowest] : {std::pair{MtDesktop, 24}, std::pair{MtMobile, 50}}) {
        UsePlatform(platform);
        auto* input = Make<TVantTextInput>("TextInput");
        input->SetText(QStringLiteral("x"));
        input->SetIsAutoSize(true);
        EXPECT_EQ(input->Height(), lowest);
        EXPECT_EQ(input->Width(), std::ceil(KindTextSize("x", input->TextFont()).width()) + 12);
        input->SetTextSize(40);
        EXPECT_EQ(input->Height(), std::ceil(QFontMetricsF(input->TextFont()).height()) + 6);
    }
}

TEST_F(KindsTest, ClearedTextsAndDefaultTextsByLanguage)
{
    struct TCase {
        const char* Language;
        const char* Kind;
        QString Default;
        QString Cleared;
    } const cases[] = {
        {"English", "Label", "Label", "Label"},
        {"English", "Link", "Link", "Link"},
        {"中文简体", "Label", QStringLiteral("单行文字"), QStringLiteral("单行文字")},
        {"中文简体", "Link", QStringLiteral("链接"), QStringLiteral("链接")},
        {"English", "TextInput", QStringLiteral("输入框"), ""},
        {"English", "Button", QStringLiteral("确定"), ""},
    };
    for (const TCase& c : cases) {
        Language = QString::fromUtf8(c.Language);
        auto* com = Make<TVantTextComponent>(c.Kind);
        EXPECT_EQ(com->Text(), c.Default) << c.Language << " " << c.Kind;
        com->SetText(QStringLiteral("something"));
        com->SetText(QString());
        EXPECT_EQ(com->Text(), c.Cleared) << c.Language << " " << c.Kind;
    }
}

// ---------------------------------------------------------------------------------------
// a look switch

TEST_F(KindsTest, SwitchingTheLookAndBackRebuildsEveryKind)
{
    for (const char* kind : {"Button", "TextInput", "Label", "Link"})
        Make(kind);
    auto* button = qobject_cast<TVantButton*>(Root->Items().first());
    button->SetComponentPropValue("IconAsset", "HomeMobile.png");
    button->SetButtonStatus(BsFocused);
    const auto renders = [this] {
        QList<QImage> images;
        for (TVantComponent* com : Root->Items())
            images << Render(com);
        return images;
    };
    // As the main window does it: save the page, empty the picture cache, read the
    // catalogue for the look, load the page again.
    const auto switchTo = [this](TVantComponentSkinType ALook) {
        pugi::xml_document saved;
        pugi::xml_node controls = saved.append_child("controls");
        for (TVantComponent* com : Root->Items())
            com->PropertyToXML(controls.append_child("control"));
        ClearPage();
        ASSERT_TRUE(ReloadCatalogueForLook(ALook));
        QList<TVantComponent*> list;
        Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
        ASSERT_EQ(list.size(), 4);
    };
    const QList<QImage> sketch = renders();
    switchTo(McWireframe);
    const QList<QImage> wireframe = renders();
    switchTo(McSketch);
    const QList<QImage> again = renders();
    ASSERT_EQ(again.size(), sketch.size());
    for (int i = 0; i < sketch.size(); ++i)
        EXPECT_EQ(again[i], sketch[i]) << i;
    // The button and the input draw the look's pictures; the label and the link keep
    // their stored font and look alike in both looks.
    EXPECT_NE(wireframe[0], sketch[0]);
    EXPECT_NE(wireframe[1], sketch[1]);

    // The wireframe renders are those of a page first opened in the wireframe look: no
    // picture of the sketch look was drawn after the switch.
    pugi::xml_document saved;
    pugi::xml_node controls = saved.append_child("controls");
    for (TVantComponent* com : Root->Items())
        com->PropertyToXML(controls.append_child("control"));
    ClearPage();
    GetResourceManager()->Clear();
    ComModelManager()->Clear();
    UseLook(McWireframe);
    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
    EXPECT_EQ(renders(), wireframe);
}

TEST_F(KindsTest, LoadedElementsWriteWhatMadeComponentsReadingThemWrite)
{
    // Loading leaves out what reading the element replaces: the first link and interaction
    // entry when the element holds its own, the demo texts and the links and entries made
    // for their items when it holds "controlProperties". A component made first and then
    // given the element (everything made before reading) must end up the same: the same
    // written element, the same value of every property and the same painting. Area IDs
    // are new GUIDs either way and are left out of the comparison.
    const QRegularExpression guid(QStringLiteral("\\{[0-9A-Fa-f-]{36}\\}"));
    // Without "controlProperties" a component keeps its own new values, random ones for
    // demo texts: then only its links and entries are compared.
    const auto written = [&](TVantComponent* ACom, bool AWhole) {
        const pugi::xml_node element = ACom->GetXmlNode();
        const pugi::xml_node props = element.child("controlProperties");
        const QString text = AWhole ? XmlNodeText(element)
                                    : XmlNodeText(props.child("links")) + XmlNodeText(props.child("interactiveData"));
        return QString(text).replace(guid, QStringLiteral("{}")).toStdString();
    };
    // Every property the component publishes, by name, as text.
    const auto properties = [&](TVantComponent* ACom) {
        QStringList values;
        const QMetaObject* meta = ACom->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const char* name = meta->property(i).name();
            QString text;
            try {
                const QVariant value = TVantPropertyResolver::Read(ACom, QString::fromLatin1(name));
                if (value.canConvert<QString>()) {
                    text = value.toString();
                } else {
                    QDebug(&text) << value;
                }
            } catch (const TVantException&) {
                text = QStringLiteral("(not readable)");
            }
            values << QString::fromLatin1(name) + QLatin1Char('=') + text.replace(guid, QStringLiteral("{}"));
        }
        return values.join(QLatin1Char('\n')).toStdString();
    };
    // Texts that split into other numbers of items than the demo texts, at line feeds
    // and at commas, and no text at all; the last one with another item selected.
    const QString texts[] = {QStringLiteral("one"), QStringLiteral("a,b\r\nc,d\r\ne,f,g,h,i,j"), QString(),
                             QStringLiteral("a,b\r\nc,d\r\ne,f,g,h,i,j")};
    const char* const selectedIndexes[] = {nullptr, nullptr, nullptr, "4"};
    int checked = 0;
    for (const TVantFactory::TKindRow& row : TVantFactory::KindTable()) {
        const QString kind = QString::fromLatin1(row.TypeID);
        // The sliding drawer, made only on phone and pad pages, is made with its parts, as
        // the kinds skipped below.
        if (!Factory.IsRegistered(kind) || kind == QLatin1String("SlidingDrawer"))
            continue;
        // The kind's whole element as a new component writes it: links and entries, one
        // per item for the kinds with items.
        pugi::xml_document source;
        const pugi::xml_node whole = source.append_copy(Make(kind)->GetXmlNode());
        ClearPage();
        // A kind made with parts of its own (the scroll view's content panel) comes back
        // with them only through the loader, which makes the components inside; reading an
        // element into a component makes none. The containers' own tests write such pages
        // back whole.
        if (whole.child("controlProperties").child("groupChildrenDescriptors").first_child())
            continue;
        // Both, no links, no entries, neither, and no "controlProperties" at all; then,
        // for the kinds with text, each other text with both and with neither.
        pugi::xml_document variants;
        pugi::xml_node elements = variants.append_child("elements");
        const bool hasText = whole.child("controlProperties").child("textSet");
        const int textVariants = hasText ? int(std::size(texts)) : 0;
        for (int variant = 0; variant < 5 + 2 * textVariants; ++variant) {
            const int without = variant < 5 ? variant : (variant - 5) % 2 * 3;
            pugi::xml_node element = elements.append_copy(whole);
            pugi::xml_node props = element.child("controlProperties");
            if (variant >= 5) {
                pugi::xml_node textSet = props.child("textSet");
                textSet.remove_child(VantComXml::Text);
                if (const QString& text = texts[(variant - 5) / 2]; !text.isEmpty())
                    textSet.prepend_child(VantComXml::Text).text().set(TextToUrlEncode(text).toUtf8().constData());
                if (const char* index = selectedIndexes[(variant - 5) / 2])
                    props.child(VantComXml::SelectedIndex).text().set(index);
            }
            if (without == 4)
                element.remove_child(props);
            if (without & 1)
                props.remove_child("links");
            if (without & 2)
                props.remove_child("interactiveData");
        }
        int variant = 0;
        for (pugi::xml_node element : elements.children()) {
            TVantComponent* made = Factory.CreateComponent(kind, Root, 0);
            ASSERT_NE(made, nullptr) << row.TypeID;
            made->_ResetID_(XmlAttrText(element.attribute("controlID")));
            made->SetXmlNode(element);
            const bool hasProps = element.child("controlProperties");
            const std::string expected = written(made, hasProps);
            const std::string expectedProperties = hasProps ? properties(made) : std::string();
            const QImage expectedImage = hasProps ? Render(made) : QImage();
            ClearPage();

            pugi::xml_document page;
            page.append_child("controls").append_copy(element);
            QList<TVantComponent*> list;
            Root->CreateComItemsByXMLNode(page.document_element(), &list, {0, 0}, zmForceEqual, false);
            ASSERT_EQ(list.size(), 1) << row.TypeID;
            EXPECT_EQ(written(list[0], hasProps), expected) << row.TypeID << " variant " << variant;
            if (hasProps) {
                EXPECT_EQ(properties(list[0]), expectedProperties) << row.TypeID << " variant " << variant;
                EXPECT_EQ(Render(list[0]), expectedImage) << row.TypeID << " variant " << variant;
            }
            ClearPage();
            ++variant;
        }
        ++checked;
    }
    EXPECT_GE(checked, 15) << "the kinds registered today";
}

// Wrapped text is laid out only as far as its box shows it: a text of 100,000 characters
// draws what its start draws, top-aligned or (overflowing its box many times) in any
// alignment, with words of any length.
TEST_F(KindsTest, ALongWrappedTextDrawsWhatItsStartDraws)
{
    const auto draw = [](const QString& AText, TVertAlign AVAlign) {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font;
        font.setPixelSize(12);
        painter.setFont(font);
        DrawKindText(painter, QRectF(10, 10, 180, 80), AText, true, 1, HaLeft, AVAlign);
        return image;
    };
    QString words;
    while (words.size() < 100000)
        words += QStringLiteral("lorem ipsum dolor sit amet\n");
    struct TCase {
        const char* Name;
        QString Text;
    };
    for (const TCase& c : {TCase{"words", words}, TCase{"one word", QString(100000, QLatin1Char('W'))}}) {
        const QImage start = draw(c.Text.left(2000), VaTop);
        EXPECT_EQ(draw(c.Text, VaTop), start) << c.Name;
        EXPECT_EQ(draw(c.Text, VaMiddle), start) << c.Name;
        EXPECT_EQ(draw(c.Text, VaBottom), start) << c.Name;
    }
    // A text that fits keeps its alignment.
    EXPECT_NE(draw(QStringLiteral("lorem"), VaBottom), draw(QStringLiteral("lorem"), VaTop));
}

} // namespace
