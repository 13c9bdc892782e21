// The text component base: its "textSet" element read and written back, the selected
// item, items split from the text with their links and entries, the icon choices of the
// inspector, committed text from an input method, glyphs for Chinese text in both looks,
// the text-area markup stripper and the assist toolbar's list.
#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>

#include "VantComSceneFixture.h"
#include "components/VantComAssistConfig.h"
#include "components/VantComModels.h"
#include "components/VantPropertyAccess.h"
#include "components/VantTextComponent.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/AppRes.h"

using namespace vantplex::test;

namespace {

// A kind that splits its text into lines, publishes the selected item and counts what
// its hooks are told.
class TItemsKind : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
public:
    using TVantStyleTextComponent::TVantStyleTextComponent;
    // Keeps the raw argument the hook is handed, which can differ from what Text() returns:
    // setting an empty text records an empty string while Text() gives "Label". With Parse on,
    // each text is then split at once in mode 0, at line breaks; with it off, a test calls
    // ParseTextItems itself with the mode it needs.
    void DoTextChanged(const QString& AText) override
    {
        TextsSeen << AText;
        if (Parse)
            ParseTextItems(0, RemoveSurplus);
    }
    void DoSelectedIndexChanged(int AIndex) override { IndexesSeen << AIndex; }
    // Stored as set text, such as "[fsUnderline,fsStrikeOut]", so that a test can compare both the
    // styles and the number of calls in one string list.
    void DoTextFontStylesChanged(TFontStyles AStyles) override { StylesSeen << SetValueToString(AStyles); }
    void DoMeasureSize() override { ++Measured; }

    bool Parse = false;
    bool RemoveSurplus = true;
    QStringList TextsSeen;
    QList<int> IndexesSeen;
    QStringList StylesSeen;
    int Measured = 0;
};

// SetUp loads the wireframe look as a mobile project with an English interface. Tests that need
// another language, look or page change Language, call UseLook or point Worker.Page elsewhere
// before they make a component, since a new component takes its defaults from them.
class TextComponentTest : public ComSceneTest {
protected:
    void SetUp() override
    {
        // The lambda reads Language at each call, so a test may change the language halfway. It
        // holds a pointer to this fixture, which is why TearDown has to take the query away again.
        SetUILanguageNameQuery([this] { return Language; });
        Worker.Params.VantPlatform = MtMobile;
        Worker.Page = &Page;
        UseLook(McWireframe);
        ComSceneTest::SetUp();
    }
    void TearDown() override
    {
        // The base fixture is torn down while the component models are still loaded and the
        // language query still answers; both are cleared only afterwards.
        ComSceneTest::TearDown();
        ComModelManager()->Clear();
        SetUILanguageNameQuery(nullptr);
    }
    static void UseLook(TVantComponentSkinType ALook)
    {
        ComModelManager()->Init(ALook);
        // A failed ASSERT returns from this helper only, not from the test that called it: the
        // failure is recorded and the test runs on.
        ASSERT_TRUE(ComModelManager()->Load());
    }
    TItemsKind* NewText(const QString& AKind = QStringLiteral("Label")) { return Root->Create<TItemsKind>(AKind); }
    // Asks the component for its element at each call, so call it again after a change. A missing
    // child gives a null node in pugixml, not an error, and its attributes then read as empty.
    static pugi::xml_node TextSet(TVantComponent* ACom)
    {
        return ACom->GetXmlNode().child("controlProperties").child("textSet");
    }
    // Returned as a std::string so that comparisons are by content and the result does not depend
    // on the node's lifetime. A missing attribute gives "".
    static std::string Attr(const pugi::xml_node& ANode, const char* AName) { return ANode.attribute(AName).value(); }

    QString Language = QStringLiteral("English");
    TFakePage Page;
};

// A page whose page document is the one given.
struct TDocumentPage : TFakePage {
    // Doc is borrowed, never deleted here, and may be swapped between two component creations to
    // act as a change of page document.
    IVantPageDocument* GetPageDocument() override { return Doc; }
    IVantPageDocument* Doc = nullptr;
};

} // namespace

TEST_F(TextComponentTest, LabelElementInPhoneWireframeProjectReadsBackIdentical)
{
    TItemsKind* label = NewText();
    EXPECT_EQ(label->Text(), "Label"); // English UI: the kind id
    pugi::xml_document doc;
    doc.append_copy(label->GetXmlNode());
    const pugi::xml_node element = doc.first_child();
    const pugi::xml_node props = element.child("controlProperties");
    const pugi::xml_node textSet = props.child("textSet");
    ASSERT_TRUE(textSet);

    // The order of this table is the order the attributes must be written in. A null value means
    // that only the name is checked here, because the font family depends on the loaded look and
    // is compared on its own below. The colour is a decimal ARGB number: 4278190080 is 0xFF000000,
    // opaque black.
    const std::pair<const char*, const char*> expected[] = {
        {"textColor", "4278190080"}, {"textSize", "14"},
        {"textFontFamily", nullptr}, {"lineSpacingMultiple", "1"},
        {"textAlign", "HaLeft"},     {"textVAlign", "VaTop"},
        {"textStyles", "[]"},        {"useDefaultTextSize", "True"}};
    pugi::xml_attribute attr = textSet.first_attribute();
    for (const auto& [name, value] : expected) {
        ASSERT_TRUE(attr) << name;
        EXPECT_STREQ(attr.name(), name);
        if (value) {
            EXPECT_STREQ(attr.value(), value) << name;
        }
        attr = attr.next_attribute();
    }
    // After the eight expected names the iterator must have run out, so an extra attribute fails
    // the test too.
    EXPECT_FALSE(attr);
    EXPECT_EQ(XmlAttrText(textSet.attribute("textFontFamily")), ComModelManager()->FontFamily());
    EXPECT_STREQ(textSet.child("text").text().get(), "Label");
    // After the text set, in this order.
    pugi::xml_node next = textSet.next_sibling();
    for (const auto& [name, value] :
         {std::pair{"selectedIndex", "0"}, std::pair{"selectedColor", "4282501083"}, std::pair{"textPadding", "0"}}) {
        ASSERT_TRUE(next) << name;
        EXPECT_STREQ(next.name(), name);
        EXPECT_STREQ(next.text().get(), value);
        next = next.next_sibling();
    }

    TItemsKind* copy = NewText();
    copy->SetXmlNode(element);
    pugi::xml_document again;
    again.append_copy(copy->GetXmlNode());
    // The same element apart from the id and the z-order of the second component.
    again.first_child().attribute("controlID").set_value(element.attribute("controlID").value());
    again.first_child().attribute("zOrder").set_value(element.attribute("zOrder").value());
    // Comparing the serialised texts covers names, values and order of the whole element at once,
    // including parts not checked one by one above.
    EXPECT_EQ(XmlNodeText(again.first_child()), XmlNodeText(element));
}

TEST_F(TextComponentTest, ReadsDefaultsAndStylesAndWritesStyleSets)
{
    TItemsKind* com = NewText();
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(com->GetXmlNode());
    pugi::xml_node textSet = element.child("controlProperties").child("textSet");
    textSet.remove_attribute("textAlign");
    textSet.remove_attribute("textVAlign");
    textSet.attribute("textStyles").set_value("[fsBold]");
    // A decimal comma is accepted on reading. It becomes 1.5 and is written back with a point, as
    // "1.5", further down.
    textSet.attribute("lineSpacingMultiple").set_value("1,5");
    com->SetXmlNode(element);
    EXPECT_EQ(com->TextHAlign(), HaLeft);
    // A missing vertical alignment reads as the middle, although a new label writes "VaTop". The
    // default for reading is thus not the same as the value a new component starts with.
    EXPECT_EQ(com->TextVAlign(), VaMiddle);
    EXPECT_EQ(com->TextFontStyles(), TFontStyles{fsBold});
    EXPECT_TRUE(com->TextFont().bold());
    EXPECT_EQ(com->StylesEnum()->FontStyles(), TFontStyles{fsBold});
    EXPECT_FLOAT_EQ(com->LineSpacingMultiple()->FValue, 1.5f);

    // The order in which styles are given does not matter: italic before bold is still written as
    // "[fsBold,fsItalic]".
    com->SetTextFontStyles({fsItalic, fsBold});
    EXPECT_EQ(Attr(TextSet(com), "textStyles"), "[fsBold,fsItalic]");
    EXPECT_EQ(Attr(TextSet(com), "lineSpacingMultiple"), "1.5");

    // Unreadable values take their defaults.
    element = doc.first_child();
    textSet = element.child("controlProperties").child("textSet");
    textSet.attribute("textStyles").set_value("[fsHeavy]");
    textSet.attribute("textColor").set_value("red");
    // The attribute was removed from this document above, so appending it leaves exactly one
    // "textAlign", and it is this unknown name that gets read.
    textSet.append_attribute("textAlign") = "HaSideways";
    textSet.remove_attribute("textSize");
    com->SetXmlNode(element);
    EXPECT_EQ(com->TextFontStyles(), TFontStyles());
    EXPECT_EQ(com->TextColor(), 0xFF000000u);
    EXPECT_EQ(com->TextHAlign(), HaLeft);
    // The same kind of difference as for the vertical alignment: without the attribute the size is
    // 12, while a new label in this project writes 14.
    EXPECT_EQ(com->TextSize(), 12);
}

TEST_F(TextComponentTest, ReadsTheTextSetAndItsSiblingsInAnyOrderTakingTheFirstOfARepeatedName)
{
    TItemsKind* com = NewText();
    com->SetTextColor(0xFF112233);
    com->SetTextSize(15);
    com->SetSelectedColor(0xFF445566);
    pugi::xml_document doc;
    const pugi::xml_node written = doc.append_copy(com->GetXmlNode());
    const std::string expected = XmlNodeText(written).toStdString();

    // The attributes of "textSet" reversed, each written twice (the second value other);
    // the children it reads before "textSet" and again after it with other values.
    pugi::xml_document oddDoc;
    pugi::xml_node odd = oddDoc.append_copy(written);
    pugi::xml_node props = odd.child("controlProperties");
    pugi::xml_node textSet = props.child("textSet");
    // Names and values are copied out as strings because removing an attribute ends the life of
    // the text pugixml holds for it.
    std::vector<std::pair<std::string, std::string>> attrs;
    for (pugi::xml_attribute a = textSet.first_attribute(); a; a = a.next_attribute())
        attrs.emplace_back(a.name(), a.value());
    while (textSet.first_attribute())
        textSet.remove_attribute(textSet.first_attribute());
    for (auto it = attrs.rbegin(); it != attrs.rend(); ++it)
        textSet.append_attribute(it->first.c_str()) = it->second.c_str();
    // A second round of the same names, each with the value "1". If the reader took the last of a
    // repeated name, the colour and size checks below would fail.
    for (const auto& [name, value] : attrs)
        textSet.append_attribute(name.c_str()) = "1";
    for (const char* name : {"selectedIndex", "selectedColor", "textPadding"}) {
        pugi::xml_node child = props.child(name);
        // The copy with the good value goes to the front, and the original behind it is then set
        // to "7". The first match is therefore the right one: the selected colour must stay
        // 0xFF445566 and not become 7.
        props.insert_copy_before(child, props.first_child());
        child.text().set("7");
    }
    // Moves "textSet" behind all its siblings, so a reader that expected it as the first child
    // would miss it.
    props.insert_move_after(props.child("textSet"), props.last_child());
    com->SetXmlNode(odd);
    EXPECT_EQ(com->TextColor(), 0xFF112233u);
    EXPECT_EQ(com->TextSize(), 15);
    EXPECT_EQ(com->SelectedColor(), 0xFF445566u);

    pugi::xml_document again;
    const pugi::xml_node rewritten = again.append_copy(com->GetXmlNode());
    // The element is written in its own order again, the values read being those above.
    EXPECT_EQ(XmlNodeText(rewritten).toStdString(), expected);
}

TEST_F(TextComponentTest, SelectedIndexStaysWithinTheItems)
{
    TItemsKind* com = NewText();
    com->Parse = true;
    com->SetText("a\nb\nc");
    ASSERT_EQ(com->Items(), QStringList({"a", "b", "c"}));
    // Clears what the split itself may have reported, so that only the next call is counted.
    com->IndexesSeen.clear();
    // With three items the highest index is 2, so 5 is cut down to 2, and the hook is told the
    // index really taken, once.
    com->SetSelectedIndex(5);
    EXPECT_EQ(com->SelectedIndex(), 2);
    EXPECT_EQ(com->IndexesSeen, QList<int>{2});

    com->SetItems({});
    com->IndexesSeen.clear();
    com->SetSelectedIndex(5);
    // The same limit with no items: the last index is 0 - 1 = -1, which stands for no selection,
    // and this call tells the hook nothing.
    EXPECT_EQ(com->SelectedIndex(), -1);
    EXPECT_TRUE(com->IndexesSeen.isEmpty());

    // A press on an item's link in preview selects the item.
    com->SetText("x\ny");
    com->DoPreviewLinkItemDown(1);
    EXPECT_EQ(com->SelectedIndex(), 1);
}

TEST_F(TextComponentTest, SplitsItemsAtCommasAndLines)
{
    TItemsKind* com = NewText();
    // Mode 1 splits at the comma and also at the full-width Chinese comma. Mode 0 splits at line
    // breaks and takes "\r\n" as a single one, so "A\r\nB\nC" gives three items and not four. A
    // text without a separator is one item in either mode.
    const struct {
        int Mode;
        QString Text;
        int Count;
    } cases[] = {
        {1, "A,B", 2}, {1, QStringLiteral("A，B"), 2}, {1, "A", 1}, {0, "A\r\nB\nC", 3}, {0, "A", 1},
    };
    for (const auto& c : cases) {
        com->SetText(c.Text);
        com->ParseTextItems(c.Mode, false);
        EXPECT_EQ(com->Items().size(), c.Count) << c.Text.toStdString();
    }
    EXPECT_EQ(com->Items(), QStringList({"A"}));
    try {
        // Modes other than the two above are not ignored: 2 raises. FAIL is reached only if
        // nothing was thrown, and an exception of another type is not caught here and fails the
        // test as well.
        com->ParseTextItems(2, false);
        FAIL() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Delimite mode error.");
    }
}

TEST_F(TextComponentTest, ItemsCarryLinksAndEntries)
{
    TItemsKind* com = NewText("List");
    com->Parse = true;
    com->SetText("1\n2\n3\n4\n5\n6");
    // ASSERT and not EXPECT, because the lines below index up to 5 and must not run on a shorter
    // list.
    ASSERT_EQ(com->Links().Items().Count(), 6);
    ASSERT_EQ(com->InteractiveEntries().Items.Count(), 6);
    EXPECT_EQ(com->Links().Items()[5]->Title, "6");
    EXPECT_EQ(com->InteractiveEntries().Items[5]->Title, "6");

    // Three lines after six items: the surplus links and entries go.
    com->SetText("a\nb\nc");
    EXPECT_EQ(com->Links().Items().Count(), 3);
    EXPECT_EQ(com->InteractiveEntries().Items.Count(), 3);
    EXPECT_EQ(com->Links().Items()[2]->Title, "c");
    EXPECT_EQ(com->InteractiveEntries().Items[0]->Title, "a");

    // From an empty item list the six stay and the first three are retitled.
    TItemsKind* other = NewText("List");
    other->SetText("1\n2\n3\n4\n5\n6");
    other->ParseTextItems(0, false);
    // Empties the item list but leaves the six links and entries. Surplus is counted from the
    // previous items, not from the links: going from 0 items to 3 leaves none over, so links 3 to
    // 5 survive with their old titles even though removal is asked for.
    other->SetItems({});
    other->SetText("x\ny\nz");
    other->ParseTextItems(0, true);
    EXPECT_EQ(other->Links().Items().Count(), 6);
    EXPECT_EQ(other->InteractiveEntries().Items.Count(), 6);
    EXPECT_EQ(other->Links().Items()[2]->Title, "z");
    EXPECT_EQ(other->Links().Items()[3]->Title, "4");
}

TEST_F(TextComponentTest, EmptyTextGivesDefaultThenResetText)
{
    TItemsKind* com = NewText();
    com->SetText("Hello");
    com->TextsSeen.clear();
    com->SetText(QString());
    EXPECT_EQ(com->Text(), "Label");
    // The hook sees the empty text as it was set; the default "Label" is what Text() gives
    // afterwards.
    EXPECT_EQ(com->TextsSeen, QStringList{QString()});
    // The text and, because the kind publishes it, the selected index are reported.
    EXPECT_TRUE(Worker.Log.contains("changed Text"));
    EXPECT_TRUE(Worker.Log.contains("changed SelectedIndex"));

    Language = QStringLiteral("中文简体");
    EXPECT_EQ(NewText()->Text(), "单行文字");
}

TEST_F(TextComponentTest, InspectorChoicesAndPageDefaults)
{
    TItemsKind* com = NewText();
    // The inspector writes a choice by name into the component's own choice and assigns
    // it back.
    com->StylesSeen.clear();
    ASSERT_TRUE(TVantPropertyResolver::Write(com, "StylesEnum", "[fsUnderline,fsStrikeOut]"));
    EXPECT_EQ(com->TextFontStyles(), (TFontStyles{fsUnderline, fsStrikeOut}));
    // One write by name reaches the hook exactly once, so assigning the choice back does not
    // report the same styles twice.
    EXPECT_EQ(com->StylesSeen, QStringList{"[fsUnderline,fsStrikeOut]"});
    EXPECT_EQ(TVantPropertyResolver::Read(com, "StylesEnum").toString(), "[fsUnderline,fsStrikeOut]");
    ASSERT_TRUE(TVantPropertyResolver::Write(com, "TextHAlignEnum", "HaRight"));
    EXPECT_EQ(com->TextHAlign(), HaRight);
    // The other direction: setting the plain value must also update the choice object, or the
    // inspector would go on showing the old alignment.
    com->SetTextHAlign(HaCenter);
    EXPECT_EQ(com->TextHAlignEnum()->TextAlign(), HaCenter);
    // Each choice has one picture per value.
    EXPECT_EQ(com->StylesEnum()->Icons().size(), 4);
    EXPECT_EQ(com->TextVAlignEnum()->Icons().size(), 3);
    for (const QImage* icon : com->StylesEnum()->Icons())
        EXPECT_NE(icon, nullptr);

    // A size set in the inspector no longer follows the page's default.
    EXPECT_TRUE(com->UseDefaultTextSize());
    com->InspectorValueToProperty("TextSize", 20);
    EXPECT_EQ(com->TextSize(), 20);
    EXPECT_FALSE(com->UseDefaultTextSize());

    // A page's own default size and family win over the project's.
    struct TFamilyDocument : TFakePageDocument {
        QString GetFontFamily() override { return QStringLiteral("Comic Neue"); }
    } document;
    document.FontSize = 18;
    TDocumentPage page;
    page.Doc = &document;
    Worker.Page = &page;
    TItemsKind* styled = NewText();
    EXPECT_EQ(styled->TextSize(), 18);
    EXPECT_EQ(styled->TextFontFamily(), "Comic Neue");
    // The page and its document live on this test's stack, while TearDown runs after they are
    // gone, so the worker must be pointed back at the fixture's page first.
    Worker.Page = &Page;
}

// While the components of a page are made (a TFlagSettingHeld lives, as in a page load),
// the page's text defaults are read from its document once; the next hold, a component made
// outside one and another page's document read them anew.
TEST_F(TextComponentTest, PageTextDefaultsReadOncePerPageMade)
{
    struct TCountingDocument : TFakePageDocument {
        // Only reads of the size are counted; reads of the family are not.
        int GetFontSize() override
        {
            ++Reads;
            return FontSize;
        }
        QString GetFontFamily() override { return Family; }
        int Reads = 0;
        QString Family = QStringLiteral("Comic Neue");
    } document, other;
    TDocumentPage page;
    page.Doc = &document;
    Worker.Page = &page;
    document.FontSize = 18;
    {
        const TVantComponent::TFlagSettingHeld held;
        for (int i = 0; i < 3; ++i) {
            TItemsKind* com = NewText();
            EXPECT_EQ(com->TextSize(), 18);
            EXPECT_EQ(com->TextFontFamily(), "Comic Neue");
        }
        EXPECT_EQ(document.Reads, 1);
        other.FontSize = 9;
        other.Family = QStringLiteral("Noto Sans");
        // Swapping the document inside the same hold must not give stale values: the kept defaults
        // belong to one document. Reads of this one go to its own counter, so document.Reads stays
        // at 1.
        page.Doc = &other;
        TItemsKind* com = NewText();
        EXPECT_EQ(com->TextSize(), 9);
        EXPECT_EQ(com->TextFontFamily(), "Noto Sans");
        page.Doc = &document;
    }
    document.FontSize = 22;
    document.Family = QStringLiteral("Noto Serif");
    {
        const TVantComponent::TFlagSettingHeld held;
        EXPECT_EQ(NewText()->TextSize(), 22);
        // One read from the first hold and one from this one. Pointing the page back at the first
        // document cost nothing, since no component was made before that hold ended.
        EXPECT_EQ(document.Reads, 2);
    }
    document.FontSize = 24;
    EXPECT_EQ(NewText()->TextSize(), 24);
    document.FontSize = 0;
    TItemsKind* plain = NewText();
    // A size of 0 means the document has none, so the component's own default applies. The family
    // is decided separately and still comes from the document.
    EXPECT_EQ(plain->TextSize(), plain->GetDefaultTextSize());
    EXPECT_EQ(plain->TextFontFamily(), "Noto Serif");
    // 1 for the first hold, 1 for the second, then 1 for each of the two components made outside a
    // hold.
    EXPECT_EQ(document.Reads, 4);
    Worker.Page = &Page;
}

TEST_F(TextComponentTest, MeasuresOnlyWithACanvas)
{
    TItemsKind* com = NewText();
    // A measurement is left pending by construction and runs before the first paint.
    EXPECT_TRUE(com->IsNeedMeasureSize());
    const int before = com->Measured;
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    com->PaintTo(painter);
    EXPECT_EQ(com->Measured, before + 1);
    EXPECT_FALSE(com->IsNeedMeasureSize());
    com->SetTextSize(30);
    // Once the component is in a scene and has been painted, a change of size measures at once and
    // does not wait for the next paint.
    EXPECT_EQ(com->Measured, before + 2);
    EXPECT_TRUE(com->PrepareCanvasFont(&painter));
    EXPECT_EQ(painter.font().pixelSize(), 30);
    EXPECT_GT(com->LineSpacingValue(), 30.f);
    TRange spacing(2, 1, 10, 0.1f);
    com->SetLineSpacingMultiple(&spacing);
    // Still the single spacing: the new multiple of 2 takes effect only when the canvas font is
    // prepared again, which is why this value can serve as the base for the check below.
    const float single = com->LineSpacingValue();
    com->PrepareCanvasFont();
    EXPECT_FLOAT_EQ(com->LineSpacingValue(), single * 2);

    // Out of any scene nothing is measured and nothing stays pending.
    Scene.removeItem(Root);
    const int outside = com->Measured;
    com->SetTextSize(10);
    EXPECT_EQ(com->Measured, outside);
    EXPECT_FALSE(com->IsNeedMeasureSize());
    EXPECT_FALSE(com->PrepareCanvasFont());
    // Taking an item out of a scene hands its ownership to the caller; adding the root again gives
    // it back before the fixture is torn down.
    Scene.addItem(Root);
}

TEST_F(TextComponentTest, OnlyKindsWithoutItemsGetTheWholeLinkArea)
{
    TItemsKind* label = NewText();
    label->SetSize({120, 30});
    TItemsKind* list = NewText("List");
    list->SetSize({120, 90});
    list->Parse = true;
    list->SetText("a\nb\nc");
    // The list's kind places its item links itself: painting leaves them where they are.
    const TVantLinkArea itemArea = list->Links().Items()[1]->Area;
    list->Links().Items()[0]->Area.SetCoords(0, 0, 120, 30);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    label->PaintTo(painter);
    list->PaintTo(painter);
    EXPECT_EQ(label->Links().Items()[0]->Area.Coords.size(), QSizeF(120, 30));
    // The list is 90 high, so an area stretched over the whole component would be 120 by 90; 30
    // shows that painting left it alone.
    EXPECT_EQ(list->Links().Items()[0]->Area.Coords, QRectF(0, 0, 120, 30));
    EXPECT_EQ(list->Links().Items()[1]->Area.Coords, itemArea.Coords);
}

TEST_F(TextComponentTest, InputMethodCommitsChineseText)
{
    TItemsKind* com = NewText();
    const QString before = com->Text();
    // The canvas never takes an input method's text itself.
    EXPECT_FALSE(com->flags().testFlag(QGraphicsItem::ItemAcceptsInputMethod));

    // The in-place editor: a line edit over the component that hands over committed text.
    QLineEdit editor;
    editor.setFont(com->TextFont());
    editor.move(com->LocalToAbsolute(com->TextInputPos()).toPoint());
    // The textEdited signal is sent for edits by the user, committed input included, but not for
    // setText, so only real typing reaches the component.
    QObject::connect(&editor, &QLineEdit::textEdited,
                     [com](const QString& AText) { com->InspectorValueToProperty("Text", AText); });

    // Text still being composed is no edit yet, so the component must keep its old text. sendEvent
    // delivers at once, and the result can be checked on the next line.
    QInputMethodEvent preedit(QStringLiteral("nihao"), {});
    QCoreApplication::sendEvent(&editor, &preedit);
    EXPECT_EQ(com->Text(), before);

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    QCoreApplication::sendEvent(&editor, &commit);
    EXPECT_EQ(editor.text(), QStringLiteral("你好"));
    EXPECT_EQ(com->Text(), QStringLiteral("你好"));
    // The text is stored percent-encoded as UTF-8, three bytes for each of these characters: E4 BD
    // A0 and E5 A5 BD. Reading the element below has to decode it again.
    EXPECT_STREQ(TextSet(com).child("text").text().get(), "%E4%BD%A0%E5%A5%BD");

    pugi::xml_document doc;
    const pugi::xml_node element = doc.append_copy(com->GetXmlNode());
    TItemsKind* copy = NewText();
    copy->SetXmlNode(element);
    EXPECT_EQ(copy->Text(), QStringLiteral("你好"));
}

TEST_F(TextComponentTest, ChineseTextHasGlyphsInBothLooks)
{
    for (const TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        TItemsKind* com = NewText();
        QTextLayout layout(QStringLiteral("确定 Label"), com->TextFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        // A layout gives a separate run for each font it had to use, so a text mixing Chinese and
        // Latin may yield several. Glyph index 0 is the font's "missing character" box, and none
        // may appear.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            families << run.rawFont().familyName();
            for (const quint32 glyph : run.glyphIndexes())
                EXPECT_NE(glyph, 0u) << "look " << look << ", font " << run.rawFont().familyName().toStdString();
        }
        if (look == McSketch) {
            // The component keeps the family name "Segoe Print", while the glyphs come at least
            // partly from Comic Neue: the name stored and the font drawn with are not the same
            // here.
            EXPECT_EQ(com->TextFontFamily(), "Segoe Print");
            EXPECT_TRUE(families.contains("Comic Neue", Qt::CaseInsensitive)) << families.join(", ").toStdString();
        }
    }
}

TEST(StripTextMarkup, RemovesMarksAndKeepsEscapes)
{
    // A pair of marks goes together with the space before it, so "a *b* c" becomes "ab c"; the
    // ampersand pair keeps that space. Marks inside a word, as in "for-each-loop", or standing
    // alone, as in "Tom & Jerry", stay. A backslash keeps the mark after it and is itself dropped.
    const std::pair<QString, QString> cases[] = {
        {"a *b* c", "ab c"},
        {"x\\*y", "x*y"},
        {"{color:#ff0000}red{color}", "red"},
        {"for-each-loop", "for-each-loop"},
        {"_it_ and [box] and -gone-", "it andbox andgone"},
        {"a &b& c", "a b c"},
        {"x\\[y\\] \\- **", "x[y] - **"},
        {"Tom & Jerry", "Tom & Jerry"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripTextMarkup(in), out) << in.toStdString();
}

TEST(AssistConfig, ListsTheToolbarActionsInOrder)
{
    const QList<TVantComAssistItem>& items = TVantComAssistConfig::Instance().AssistConfig();
    ASSERT_EQ(items.size(), 14);
    // Compares addresses: both calls must return the one shared object, not equal copies.
    EXPECT_EQ(&TVantComAssistConfig::Instance(), &TVantComAssistConfig::Instance());
    const TVantComAssistActionKind order[] = {asList,  asPlay,     asMultiImage, asAdd,   asImg,    asColor, asCrop,
                                              asBreak, asRotation, asVFlip,      asHFlip, asDelete, asFront, asBack};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(items[i].Kind, order[i]) << i;
    EXPECT_EQ(items[0].ItemType, atCombo);
    EXPECT_TRUE(items[0].IconAssets.isEmpty());
    EXPECT_EQ(items[5].ItemType, atColor);
    EXPECT_EQ(items[5].Tooltip, QStringLiteral("背景颜色"));
    EXPECT_EQ(items[11].IconAssets, "delete_prop");
    EXPECT_EQ(items[13].Tooltip, QStringLiteral("下移一层"));
}

// The ten pictures of the text choices, enlarged on one sheet: build/gallery/selectors.png.
TEST(PictureGallery, TextChoicePictures)
{
    const char* names[] = {"bold_d",           "italics_d",       "underLine_d",
                           "deleteLine_d",     "textAlignLeft_d", "textalignCenter_d",
                           "textAlignRight_d", "textAlignTop_d",  "textalignMiddle_d",
                           "textAlignBottom_d"};
    const int cell = 72;
    // Ten cells of 72 make the sheet 720 wide and 92 high.
    QImage sheet(cell * 10, cell + 20, QImage::Format_ARGB32);
    sheet.fill(0xFFFFFFFF);
    QPainter p(&sheet);
    for (int i = 0; i < 10; ++i) {
        const QImage* picture = TResourceManager::GetPicRes(QString::fromLatin1(names[i]));
        ASSERT_NE(picture, nullptr) << names[i];
        EXPECT_EQ(picture->size(), QSize(16, 16)) << names[i];
        int inked = 0;
        // Counts pixels that are more than half opaque. A picture that loads with the right size
        // but is blank would pass the checks above and fails here.
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x)
                inked += qAlpha(picture->pixel(x, y)) > 128;
        EXPECT_GT(inked, 10) << names[i];
        // Both sizes are centred in the cell: (72 - 48) / 2 = 12 and (72 - 16) / 2 = 28. The large
        // picture ends at 8 + 48 = 56, so the one in real size at 64 does not touch it.
        p.drawImage(QRect(i * cell + 12, 8, 48, 48), *picture);
        p.drawImage(QRect(i * cell + 28, 64, 16, 16), *picture);
    }
    // Painting has to end before the image is saved, so that all drawing is in it.
    p.end();
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    QDir().mkpath(dir);
    ASSERT_TRUE(sheet.save(dir + "/selectors.png"));
}

#include "VantTextComponentTest.moc"
