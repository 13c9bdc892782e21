// The title window (bands, marks, caption, stored heights), the accordion (rows, link
// areas, pushed headings, auto size, item height), the pointy button (size, mark, icon
// room, stored values), the subtitle, the control popover (segments, pointer, link
// areas) and the toolbars (picture size and stretching, the quick toolbar's pairs).
#include <QImage>
#include <cmath>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/annotations/VantTooltip.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/text/VantLabel.h"
#include "components/kinds/text/VantPointyButton.h"
#include "components/kinds/windows/VantAccordion.h"
#include "components/kinds/windows/VantControlPopOver.h"
#include "components/kinds/windows/VantTitleWindow.h"
#include "components/kinds/windows/VantToolbars.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Adds two helpers to KindsTestBase: one that takes a component's saved element out as a copy, and
// one that reads where a link lies. Both work on what the component holds at that moment, so a
// test has to change or draw the component before it calls them.
class WindowKindsTest : public KindsTestBase {
protected:
    // Returns a deep copy of the component's element, owned by ADoc. The node is only a handle
    // into that document, so the caller must keep ADoc alive as long as it uses the node or its
    // children. Editing the copy leaves the component's own element alone, which lets the tests
    // below put odd values into it and load it elsewhere.
    static pugi::xml_node Saved(TVantComponent* ACom, pugi::xml_document& ADoc)
    {
        return ADoc.append_copy(ACom->GetXmlNode());
    }
    // The area of link AIndex.
    static QRectF LinkArea(TVantComponent* ACom, int AIndex) { return ACom->Links().Items()[AIndex]->Area.Coords; }
};

// Builds a rectangle from its four edges instead of from a corner and a size, so an expected area
// can be written as the positions it runs between. LtrbRect(1, 158, 149, 187) is 148 wide and 29
// high.
QRectF LtrbRect(qreal ALeft, qreal ATop, qreal ARight, qreal ABottom)
{
    return QRectF(QPointF(ALeft, ATop), QPointF(ARight, ABottom));
}

// ---------------------------------------------------------------------------------------
// title window

TEST_F(WindowKindsTest, NewTitleWindowHasItsBandsAndNoMarks)
{
    // Each look is tested on a new window made after UseLook, and the page is emptied at the end
    // of the round so the next look starts without the previous window.
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* window = Make<TVantTitleWindow>("TitleWindow");
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Size(), QSizeF(450, 400));
        EXPECT_EQ(window->Text(), "窗体");
        EXPECT_EQ(window->TopHeight()->FValue, 30);
        EXPECT_EQ(window->BottomHeight()->FValue, 24);
        EXPECT_EQ(window->Color(), 0xFFFFFFFFu);
        for (auto mark :
             {TVantTitleWindow::WmMin, TVantTitleWindow::WmMax, TVantTitleWindow::WmClose, TVantTitleWindow::WmDrag})
            EXPECT_TRUE(window->MarkRect(mark).isEmpty()) << mark;
        // The document is a named variable because props points into it; a temporary would be gone
        // before the checks that follow.
        pugi::xml_document doc;
        const pugi::xml_node props = Saved(window, doc).child("controlProperties");
        EXPECT_EQ(XmlChildText(props, "showMin"), "False");
        EXPECT_EQ(XmlChildText(props, "showDrag"), "False");
        EXPECT_EQ(XmlChildText(props, "topHeight"), "30");
        EXPECT_EQ(XmlChildText(props, "bottomHeight"), "24");
        ClearPage();
    }
}

// Places the marks from the right edge inwards, in the order close, max, min, each 6 away from its
// neighbour, and then checks how the caption gives way to them.
TEST_F(WindowKindsTest, TitleMarksStandFromTheRightSixApartAndCentredInTheBand)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* window = Make<TVantTitleWindow>("TitleWindow");
        window->SetShowMin(true);
        window->SetShowMax(true);
        window->SetShowClose(true);
        window->SetShowDrag(true);
        const QRectF r = window->GetContentRect();
        const QRectF close = window->MarkRect(TVantTitleWindow::WmClose);
        const QRectF max = window->MarkRect(TVantTitleWindow::WmMax);
        const QRectF min = window->MarkRect(TVantTitleWindow::WmMin);
        // An absent mark has an empty rectangle, and the distances below would mean nothing for
        // it, so the test stops here if one of the three is missing.
        ASSERT_FALSE(close.isEmpty() || max.isEmpty() || min.isEmpty());
        EXPECT_EQ(close.right(), r.right() - 6);
        EXPECT_EQ(max.right(), close.left() - 6);
        EXPECT_EQ(min.right(), max.left() - 6);
        // The 30 is the default height of the title band. A mark 10 high would stand at (30 - 10)
        // / 2 = 10, leaving 10 above and 10 below.
        for (const QRectF& mark : {close, max, min})
            EXPECT_EQ(mark.top(), (30 - mark.height()) / 2);
        // The caption runs from 4 to the leftmost mark; the drag mark sits in the corner.
        EXPECT_EQ(window->CaptionRect(), LtrbRect(4, r.top(), min.left(), r.top() + 30));
        const QRectF drag = window->MarkRect(TVantTitleWindow::WmDrag);
        EXPECT_EQ(drag.bottomRight(), r.bottomRight());
        // Only the close mark: it takes the place next to the edge.
        window->SetShowMax(false);
        window->SetShowMin(false);
        // Close is the first mark counted from the right, so hiding the other two must not move
        // it. The caption then gains their room and ends at the close mark.
        EXPECT_EQ(window->MarkRect(TVantTitleWindow::WmClose), close);
        EXPECT_EQ(window->CaptionRect().right(), close.left());
        // A window narrower than its marks leaves the caption no width: nothing is drawn.
        window->SetShowMax(true);
        window->SetShowMin(true);
        // The caption starts at 4 and ends at the leftmost mark. At a width of 40 the three marks
        // and their gaps push that end back to 4 or further left, so the width becomes zero or
        // negative, and drawing has to cope with that.
        window->SetWidth(40);
        EXPECT_LE(window->CaptionRect().width(), 0);
        Render(window);
        ClearPage();
    }
}

// Samples one pixel in each part of the window. At the default 450 by 400 the title band covers y
// 0 to 30 and the bottom band y 376 to 400, so 15 and 388 are their middles and 200 lies in the
// body.
TEST_F(WindowKindsTest, TitleWindowPaintsItsBandsAndStopsTheTitleBandAtItsBottom)
{
    auto* window = Make<TVantTitleWindow>("TitleWindow");
    // A single space keeps the caption from drawing glyphs over the pixel sampled in the title
    // band.
    window->SetText(QStringLiteral(" "));
    window->SetColor(0xFF3060C0);
    const QImage image = Render(window);
    // The bands keep their own grey whatever colour the window is given; only the body takes
    // 0xFF3060C0.
    EXPECT_TRUE(Near(image.pixel(200, 15), 0xFFDDDDDD)) << std::hex << image.pixel(200, 15);
    EXPECT_TRUE(Near(image.pixel(200, 388), 0xFFDDDDDD)) << std::hex << image.pixel(200, 388);
    EXPECT_TRUE(Near(image.pixel(200, 200), 0xFF3060C0)) << std::hex << image.pixel(200, 200);

    // TopHeight gives a pointer to the window's own range, so the test changes a copy and hands
    // that to the setter. The change then goes through SetTopHeight instead of past it.
    TRange top = *window->TopHeight();
    top.FValue = 60;
    window->SetTopHeight(&top);
    // The band is now 60 high in a window of 50, so its rectangle has to end at the window's
    // bottom, 50, and not at 60.
    window->SetHeight(50);
    EXPECT_EQ(window->TitleBandRect().bottom(), 50);
}

// Loads windows from elements whose two heights are missing, unreadable or unusual. A missing or
// unreadable bottom height gives 20, although a new window starts with 24, so the value for a new
// window and the fallback on reading must stay separate.
TEST_F(WindowKindsTest, TitleWindowReadsItsHeightsAsStored)
{
    auto* window = Make<TVantTitleWindow>("TitleWindow");
    window->SetShowClose(true);
    pugi::xml_document doc;
    pugi::xml_node element = Saved(window, doc);
    pugi::xml_node props = element.child("controlProperties");
    const struct {
        const char* Top;    // nullptr: no element
        const char* Bottom; // nullptr: no element
        float TopValue;
        float BottomValue;
    } cases[] = {
        {"30", nullptr, 30, 20},  // a page without the bottom height: 20, not 24
        {"abc", "24", 30, 24},    // no number: 30
        {"45", "70", 45, 70},     // outside the range: kept as read
        {nullptr, "nan", 30, 20}, // neither readable
        {"22.5", "0", 22.5f, 0},
    };
    for (const auto& c : cases) {
        // Both elements are removed before each case and only those the case names are written
        // again. Without this, a nullptr case would still find the text of the case before it.
        props.remove_child("topHeight");
        props.remove_child("bottomHeight");
        if (c.Top)
            XmlSetChildText(props, "topHeight", QString::fromLatin1(c.Top));
        if (c.Bottom)
            XmlSetChildText(props, "bottomHeight", QString::fromLatin1(c.Bottom));
        // Every case loads into a new window, so a height that was not read shows the fallback and
        // not a value kept from an earlier case.
        auto* other = Make<TVantTitleWindow>("TitleWindow");
        other->SetXmlNode(element);
        EXPECT_EQ(other->TopHeight()->FValue, c.TopValue) << (c.Top ? c.Top : "-");
        EXPECT_EQ(other->BottomHeight()->FValue, c.BottomValue) << (c.Bottom ? c.Bottom : "-");
        // The saved window had only its close mark on. These two checks show that the marks are
        // still read correctly when a height beside them is not.
        EXPECT_TRUE(other->ShowClose());
        EXPECT_FALSE(other->ShowMin());
    }
}

TEST_F(WindowKindsTest, TitleWindowSnapsToTheRoomBetweenItsBands)
{
    Worker.SnapMargin = 3;
    auto* window = Make<TVantTitleWindow>("TitleWindow");
    EXPECT_TRUE(window->IsSnapAlignInnerRect());
    // The room between the bands, drawn in by the margin of 3 on each side: left 3, top 30 + 3 =
    // 33, right 450 - 3 = 447, bottom 400 - 24 - 3 = 373.
    EXPECT_EQ(window->SnapAlignInnerRect(), LtrbRect(3, 33, 447, 373));
}

// ---------------------------------------------------------------------------------------
// accordion

TEST_F(WindowKindsTest, AccordionLaysItsLinksOverItsRows)
{
    // The default text has six items: headings 0, 1, 4 and 5, with items 2 and 3 as children of
    // heading 1. Each item has its own link, also while it is hidden in a collapsed group.
    auto* accordion = Make<TVantAccordion>("Accordion");
    ASSERT_TRUE(accordion);
    EXPECT_EQ(accordion->Size(), QSizeF(150, 245));
    EXPECT_EQ(accordion->ItemHeight(), 29);
    EXPECT_EQ(accordion->Items().size(), 6);
    EXPECT_EQ(accordion->Links().Items().Count(), 6);
    accordion->SetBorderVisible(false);
    // The link areas are read after drawing, here and after the change of selection below, so they
    // are compared in the state the drawn rows left them in.
    Render(accordion);
    // Heading 0 expanded; the other three headings pushed to the bottom; the children of
    // the collapsed group share the row of their heading.
    EXPECT_EQ(LinkArea(accordion, 0), LtrbRect(1, 0, 149, 29));
    // The pushed headings stack upwards from the bottom edge at 245 in rows of 29: heading 5
    // starts at 216, heading 4 at 187 and heading 1 at 158. Items 2 and 3 are hidden and take the
    // area of heading 1.
    for (int i : {1, 2, 3})
        EXPECT_EQ(LinkArea(accordion, i), LtrbRect(1, 158, 149, 187)) << i;
    // Headings 4 and 5 keep these areas when the group of heading 1 opens further down, because
    // they are placed from the bottom and not after the row before them.
    EXPECT_EQ(LinkArea(accordion, 4), LtrbRect(1, 187, 149, 216));
    EXPECT_EQ(LinkArea(accordion, 5), LtrbRect(1, 216, 149, 245));

    // A child selected: its group opens under its heading, the child indented.
    accordion->SetSelectedIndex(2);
    const QImage image = Render(accordion);
    const qreal indent = accordion->Indentation();
    EXPECT_GT(indent, 0);
    EXPECT_EQ(LinkArea(accordion, 0), LtrbRect(1, 0, 149, 29));
    EXPECT_EQ(LinkArea(accordion, 1), LtrbRect(1, 29, 149, 58));
    // Child rows follow their heading without a gap, but their areas are drawn in by 1 at top and
    // bottom: row 58 to 87 gives 59 to 86, and row 87 to 116 gives 88 to 115. They start at the
    // indent and run to the full width of 150, where headings end at 149.
    EXPECT_EQ(LinkArea(accordion, 2), LtrbRect(indent, 59, 150, 86));
    EXPECT_EQ(LinkArea(accordion, 3), LtrbRect(indent, 88, 150, 115));
    EXPECT_EQ(LinkArea(accordion, 4), LtrbRect(1, 187, 149, 216));
    EXPECT_EQ(LinkArea(accordion, 5), LtrbRect(1, 216, 149, 245));
    // The expanded heading and the selected child are highlighted, the other child not.
    const QRgb selected = accordion->SelectedColor();
    // The three samples lie in the rows of heading 1 (29 to 58), child 2 (59 to 86) and child 3
    // (88 to 115). x 140 is near the right edge, away from the start of the texts.
    EXPECT_TRUE(Near(image.pixel(140, 33), selected)) << std::hex << image.pixel(140, 33);
    EXPECT_TRUE(Near(image.pixel(140, 62), selected)) << std::hex << image.pixel(140, 62);
    EXPECT_TRUE(Near(image.pixel(140, 100), 0xFFFFFFFF)) << std::hex << image.pixel(140, 100);
}

// Checks the three numbers CountVisibleRows returns. Heads counts the headings, Expanded is the
// place of the open heading counted from 1, with 0 for none, and Rows is the headings plus the
// children of the open group. With B or one of its children selected, the first text gives 3 + 2 =
// 5 rows.
TEST_F(WindowKindsTest, AccordionCountsTheRowsOfTheExpandedGroup)
{
    auto* accordion = Make<TVantAccordion>("Accordion");
    const struct {
        const char* Text;
        int Selected;
        int Heads, Expanded, Rows;
    } cases[] = {
        {"A\r\nB\r\n-b1\r\n-b2\r\nC", 0, 3, 1, 3},
        {"A\r\nB\r\n-b1\r\n-b2\r\nC", 1, 3, 2, 5},
        {"A\r\nB\r\n-b1\r\n-b2\r\nC", 3, 3, 2, 5},
        {"A\r\nB\r\n-b1\r\n-b2\r\nC", 4, 3, 3, 3},
        {"-x\r\nA\r\n-a1", 0, 1, 0, 1}, // a child before any heading opens nothing
        {"A\r\n-a1\r\n-a2\r\n-a3", 2, 1, 1, 4},
    };
    for (const auto& c : cases) {
        // The text is set before the selection because the index counts the lines of the new text,
        // headings and children alike.
        accordion->SetText(QString::fromUtf8(c.Text));
        accordion->SetSelectedIndex(c.Selected);
        const TAccordionRows rows = accordion->CountVisibleRows();
        EXPECT_EQ(rows.Heads, c.Heads) << c.Text << " @" << c.Selected;
        EXPECT_EQ(rows.Expanded, c.Expanded) << c.Text << " @" << c.Selected;
        EXPECT_EQ(rows.Rows, c.Rows) << c.Text << " @" << c.Selected;
        // Drawing each case also exercises the counts where they are used, including the case in
        // which no heading is open.
        Render(accordion);
    }
}

// With auto size on, the height is the visible rows plus two more, times the item height, but not
// less than the starting 245. The default text shows four rows, and (4 + 2) * 29 = 174 is below
// that, so the size stays as it was.
TEST_F(WindowKindsTest, AccordionAutoSizeKeepsItsStartingSizeAndGrowsWithItsRows)
{
    auto* accordion = Make<TVantAccordion>("Accordion");
    accordion->SetIsAutoSize(true);
    EXPECT_EQ(accordion->Size(), QSizeF(150, 245));
    // While auto size is on the user has no direction to resize in; switching it off at the end
    // brings back both.
    EXPECT_EQ(accordion->SizeModes(), TComSizeModes());
    QStringList heads;
    for (int i = 0; i < 10; ++i)
        heads << QStringLiteral("Heading %1").arg(i);
    accordion->SetText(heads.join(QStringLiteral("\r\n")));
    // Ten headings make (10 + 2) * 29 = 348, which is above the starting height. The headings are
    // short, so the width stays at 150.
    EXPECT_EQ(accordion->Height(), 348);
    EXPECT_EQ(accordion->Width(), 150);
    accordion->SetText(QStringLiteral("A heading much wider than the accordion starts"));
    EXPECT_GT(accordion->Width(), 150);
    accordion->SetIsAutoSize(false);
    EXPECT_EQ(accordion->SizeModes(), (TComSizeModes{SmHori, SmVert}));
}

// The height has to follow the selection as well as the text, because selecting an item can open
// another group and change the number of visible rows.
TEST_F(WindowKindsTest, AccordionAutoSizeFollowsTheGroupThatOpens)
{
    auto* accordion = Make<TVantAccordion>("Accordion");
    accordion->SetIsAutoSize(true);
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines << QStringLiteral("Heading %1").arg(i);
    // The children come after all the headings, so they all belong to the last one, Heading 7.
    // They are items 8 to 13, and index 9 below is the second of them.
    for (int i = 0; i < 6; ++i)
        lines << QStringLiteral("-Child %1").arg(i);
    accordion->SetText(lines.join(QStringLiteral("\r\n")));
    EXPECT_EQ(accordion->Height(), (8 + 2) * 29);
    // Selecting a child opens the last group: its six rows join the eight headings, and
    // the accordion is as high as it reads back from its element.
    accordion->SetSelectedIndex(9);
    EXPECT_EQ(accordion->Height(), (14 + 2) * 29);
    pugi::xml_document doc;
    auto* other = Make<TVantAccordion>("Accordion");
    // Loading the saved element must give the same height, so the size has to be brought up to
    // date when the selection changes and not only when the accordion is next drawn or loaded.
    other->SetXmlNode(Saved(accordion, doc));
    EXPECT_EQ(other->Height(), accordion->Height());
    accordion->SetSelectedIndex(0);
    // Selecting the first heading closes the group again, and the height goes back from 464 to
    // 290. Auto size therefore shrinks too, as long as it stays above the starting height.
    EXPECT_EQ(accordion->Height(), (8 + 2) * 29);
}

// Zero, negative numbers, infinity and text that is no number leave the default 29 in place, while
// fractions such as 24.5 are accepted. The accordion is made anew for each case, so a rejected
// value cannot show the height of the case before.
TEST_F(WindowKindsTest, AccordionIgnoresAnItemHeightThatIsNoPositiveNumber)
{
    auto* accordion = Make<TVantAccordion>("Accordion");
    pugi::xml_document doc;
    pugi::xml_node element = Saved(accordion, doc);
    pugi::xml_node props = element.child("controlProperties");
    EXPECT_EQ(XmlChildText(props, "itemHeight"), "29");
    const struct {
        const char* Text;
        float Height;
    } cases[] = {{"35", 35}, {"0", 29}, {"abc", 29}, {"-5", 29}, {"inf", 29}, {"24.5", 24.5f}};
    for (const auto& c : cases) {
        XmlSetChildText(props, "itemHeight", QString::fromLatin1(c.Text));
        auto* other = Make<TVantAccordion>("Accordion");
        other->SetXmlNode(element);
        EXPECT_EQ(other->ItemHeight(), c.Height) << c.Text;
        // Drawing with what was read divides by the item height.
        EXPECT_FALSE(Render(other).isNull());
    }
}

// ---------------------------------------------------------------------------------------
// pointy button and subtitle

TEST_F(WindowKindsTest, NewPointyButtonWritesItsDefaultsAndTakesThePlatformsHeight)
{
    auto* button = Make<TVantPointyButton>("PointyButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Size(), QSizeF(100, 24));
    EXPECT_EQ(button->Text(), "尖角按钮");
    EXPECT_EQ(button->PointyType(), HaRight);
    pugi::xml_document doc;
    const pugi::xml_node props = Saved(button, doc).child("controlProperties");
    // These are the stored forms of the defaults: direction 2 stands for HaRight, and 4282664004
    // is 0xFF444444 written as a decimal number. The icon element is written with its ID child
    // even when no icon is set.
    EXPECT_EQ(XmlChildText(props, "showMenu"), "False");
    EXPECT_EQ(XmlChildText(props, "direction"), "2");
    EXPECT_EQ(XmlChildText(props, "iconColor"), "4282664004");
    ASSERT_TRUE(props.child("icon").child("ID"));
    EXPECT_EQ(XmlChildText(props.child("icon"), "ID"), "");
    // Auto size never makes it lower than it started.
    button->SetIsAutoSize(true);
    EXPECT_EQ(button->Height(), 24);
    EXPECT_EQ(button->SizeModes(), TComSizeModes());

    // The platform is switched before the button is made, because the starting height is taken at
    // creation: 24 before the switch and 32 on mobile. That starting height is also the lower
    // limit for auto size.
    UsePlatform(MtMobile);
    auto* phone = Make<TVantPointyButton>("PointyButton");
    EXPECT_EQ(phone->Size(), QSizeF(100, 32));
    phone->SetIsAutoSize(true);
    EXPECT_EQ(phone->Height(), 32);
}

// A direction that is missing or out of range reads as HaLeft, although a new button points right.
// A colour that is missing or unreadable reads as 0xFF444444, but a stored 0 is a valid value and
// stays 0. An ID the library does not know leaves the button without an icon.
TEST_F(WindowKindsTest, PointyButtonReadsWhatAPageHolds)
{
    auto* button = Make<TVantPointyButton>("PointyButton");
    pugi::xml_document doc;
    pugi::xml_node element = Saved(button, doc);
    pugi::xml_node props = element.child("controlProperties");
    const struct {
        const char* Direction; // nullptr: no element
        const char* IconColor; // nullptr: no element
        const char* IconID;
        THoriAlign Type;
        TAlphaColor Color;
        bool HasIcon;
    } cases[] = {
        {nullptr, nullptr, "", HaLeft, 0xFF444444, false},
        {"1", "4278190335", "HomeMobile.png", HaCenter, 0xFF0000FF, true},
        {"2", "0", "Missing.png", HaRight, 0, false},
        {"7", "junk", "", HaLeft, 0xFF444444, false},
    };
    for (const auto& c : cases) {
        props.remove_child("direction");
        props.remove_child("iconColor");
        if (c.Direction)
            XmlSetChildText(props, "direction", QString::fromLatin1(c.Direction));
        if (c.IconColor)
            XmlSetChildText(props, "iconColor", QString::fromLatin1(c.IconColor));
        // The ID is overwritten in every case and needs no removal first. The icon element is
        // there to write into because saving the button created it.
        XmlSetChildText(props.child("icon"), "ID", QString::fromLatin1(c.IconID));
        auto* other = Make<TVantPointyButton>("PointyButton");
        other->SetXmlNode(element);
        // The label names the case in a failure message. The null pointers are replaced by a dash
        // because a std::string cannot be built from one.
        const std::string label =
            std::string(c.Direction ? c.Direction : "-") + "/" + (c.IconColor ? c.IconColor : "-");
        EXPECT_EQ(other->PointyType(), c.Type) << label;
        EXPECT_EQ(other->IconColor(), c.Color) << label;
        EXPECT_EQ(other->HasIconBitmap(), c.HasIcon) << label;
        EXPECT_FALSE(other->ShowMenu()) << label;
    }
}

TEST_F(WindowKindsTest, PointyButtonKeepsItsLibraryIconThroughItsElement)
{
    auto* button = Make<TVantPointyButton>("PointyButton");
    // The lookup returns a pointer to const while the setter takes a plain one, hence the cast.
    button->SetIconAsset(const_cast<TVantIconAsset*>(FindIconAsset(QStringLiteral("HomeMobile.png"))));
    button->SetIconColor(0xFF00FF00);
    button->SetPointyType(HaCenter);
    button->SetShowMenu(true);
    pugi::xml_document doc;
    const pugi::xml_node element = Saved(button, doc);
    EXPECT_EQ(XmlChildText(element.child("controlProperties").child("icon"), "ID"), "HomeMobile.png");
    auto* other = Make<TVantPointyButton>("PointyButton");
    other->SetXmlNode(element);
    // Stops the test if the icon was not found again on loading, since the next check reads the
    // asset's ID through a pointer.
    ASSERT_TRUE(other->HasIconBitmap());
    EXPECT_EQ(other->IconAsset()->ID, "HomeMobile.png");
    EXPECT_EQ(other->IconColor(), 0xFF00FF00u);
    EXPECT_EQ(other->PointyType(), HaCenter);
    EXPECT_TRUE(other->ShowMenu());
    // Cleared, it writes an empty ID and reads back without an icon.
    other->SetIconAsset(nullptr);
    pugi::xml_document again;
    auto* cleared = Make<TVantPointyButton>("PointyButton");
    cleared->SetXmlNode(Saved(other, again));
    EXPECT_FALSE(cleared->HasIconBitmap());
}

// The size of the drop-down mark is worked out when SetShowMenu is called, not when the text size
// changes. Text size 48 gives a mark of 20 and text size 12 gives 10.
TEST_F(WindowKindsTest, PointyMarkTakesItsSizeFromTheTextSizeWhenSwitched)
{
    auto* button = Make<TVantPointyButton>("PointyButton");
    button->SetTextSize(48);
    button->SetShowMenu(true);
    EXPECT_EQ(button->ShowMenuSize(), 20);
    // Changing the text size later keeps the mark until it is switched again.
    button->SetTextSize(12);
    EXPECT_EQ(button->ShowMenuSize(), 20);
    // The mark is already shown here, and the call must still work its size out again. A setter
    // that returned early on an unchanged value would leave it at 20.
    button->SetShowMenu(true);
    EXPECT_EQ(button->ShowMenuSize(), 10);
    // The mark stands 10 from the right, vertically centred; the text ends at its left.
    button->SetSize(QSizeF(120, 30));
    const auto layout = button->Layout();
    const QRectF r = button->GetContentRect();
    // The mark is 10 wide and ends 10 before the right edge, so it starts at right - 20. In a
    // height of 30, (30 - 10) / 2 puts its top at 10.
    EXPECT_EQ(layout.Menu, QRectF(r.right() - 20, r.top() + 10, 10, 10));
    EXPECT_EQ(layout.Text.right(), layout.Menu.left());
}

TEST_F(WindowKindsTest, PointyContentPlacesIconAndTextByDirection)
{
    auto* button = Make<TVantPointyButton>("PointyButton");
    button->SetSize(QSizeF(160, 30));
    const QRectF r = button->GetContentRect();
    // The width is measured and rounded up to a whole pixel, so the expected positions follow from
    // the font in use and not from fixed numbers.
    const qreal w = std::ceil(CalSingleLineTextWidth(button->Text(), button->TextFont()));
    // Without an icon.
    const struct {
        THoriAlign Type;
        qreal Left;
    } plain[] = {{HaLeft, r.left()}, {HaCenter, r.left() + (r.width() - w) / 2}, {HaRight, r.right() - w}};
    // Without an icon the text area always ends at the right edge of the content and only its
    // start moves with the direction.
    for (const auto& c : plain) {
        button->SetPointyType(c.Type);
        const auto layout = button->Layout();
        EXPECT_TRUE(layout.Icon.isEmpty());
        EXPECT_EQ(layout.Text.left(), c.Left) << c.Type;
        EXPECT_EQ(layout.Text.right(), r.right()) << c.Type;
    }
    // With an icon: 15 in from the left, 6 from the right; the icon 20 square, 6 from the text.
    button->SetIconAsset(const_cast<TVantIconAsset*>(FindIconAsset(QStringLiteral("HomeMobile.png"))));
    ASSERT_TRUE(button->HasIconBitmap());
    button->SetPointyType(HaLeft);
    auto layout = button->Layout();
    // The icon's top is (30 - 20) / 2 = 5. The text starts after the left inset, the icon and the
    // gap: 15 + 20 + 6 = 41.
    EXPECT_EQ(layout.Icon, QRectF(r.left() + 15, r.top() + 5, 20, 20));
    EXPECT_EQ(layout.Text.left(), r.left() + 41);
    EXPECT_EQ(layout.Text.right(), r.right() - 6);
    button->SetPointyType(HaRight);
    layout = button->Layout();
    // Pointing right, the text is placed first, ending 6 before the edge, and the icon is then set
    // 6 to its left. The text area is also 1 shorter than the content at the bottom.
    EXPECT_EQ(layout.Text, LtrbRect(r.right() - 6 - w, r.top(), r.right() - 6, r.bottom() - 1));
    EXPECT_EQ(layout.Icon.right(), layout.Text.left() - 6);
    button->SetPointyType(HaCenter);
    layout = button->Layout();
    // Icon, gap and text are centred as one block of w + 26 in the room that is left after the
    // insets of 15 and 6. For a content width of 160 and a text of 60 the icon starts at 15 + (139
    // - 86) / 2 = 41.5.
    EXPECT_EQ(layout.Icon.left(), r.left() + 15 + (r.width() - 21 - (w + 26)) / 2);
}

// With an icon the insets alone take 15 + 6 = 21. At 21 or less there is no room between them, so
// both areas are empty; one pixel more is enough for the text area to appear.
TEST_F(WindowKindsTest, PointyWithIconDrawsNothingInsideWhenTheRoomIsTwentyOneOrLess)
{
    auto* button = Make<TVantPointyButton>("PointyButton");
    button->SetIconAsset(const_cast<TVantIconAsset*>(FindIconAsset(QStringLiteral("HomeMobile.png"))));
    button->SetColor(0xFFFFFFFF);
    // The difference between the button's width and its content's width is measured, so that the
    // widths set below give a content of exactly 21 and 22 in whatever look is active.
    const qreal chrome = button->Width() - button->GetContentRect().width();
    button->SetWidth(static_cast<float>(21 + chrome));
    auto layout = button->Layout();
    EXPECT_TRUE(layout.Icon.isEmpty());
    EXPECT_TRUE(layout.Text.isEmpty());
    button->SetWidth(static_cast<float>(22 + chrome));
    layout = button->Layout();
    EXPECT_FALSE(layout.Text.isEmpty());
    // Wide enough, the icon shows in its colour.
    button->SetIconColor(0xFFFF0000);
    button->SetPointyType(HaLeft);
    button->SetWidth(160);
    const QImage image = Render(button);
    layout = button->Layout();
    int red = 0;
    // Counts the clearly red pixels inside the icon's 20 by 20 area. The button is white, and
    // white has a high green value, so the background is not counted; 40 of the 400 pixels are
    // enough to show that the icon was drawn in its colour.
    for (int y = static_cast<int>(layout.Icon.top()); y < layout.Icon.bottom(); ++y)
        for (int x = static_cast<int>(layout.Icon.left()); x < layout.Icon.right(); ++x)
            red += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80;
    EXPECT_GT(red, 40);
}

TEST_F(WindowKindsTest, PointyFillTakesTheColourAndTheOutlineTheDirection)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* button = Make<TVantPointyButton>("PointyButton");
        // The blank text keeps glyphs off the pixel sampled in the middle of the button.
        button->SetText(QStringLiteral(" "));
        button->SetSize(QSizeF(120, 40));
        button->SetColor(0xFF20A040);
        button->SetPointyType(HaLeft);
        const QImage left = Render(button);
        EXPECT_TRUE(Near(left.pixel(60, 20), 0xFF20A040)) << std::hex << left.pixel(60, 20);
        // The point is on the left: the top-left corner stays clear, the top-right is filled.
        EXPECT_TRUE(Near(left.pixel(2, 4), 0xFFFFFFFF)) << std::hex << left.pixel(2, 4);
        button->SetPointyType(HaRight);
        const QImage right = Render(button);
        // In a width of 120 the columns run from 0 to 119, so 117 is the mirror image of column 2
        // used for the left direction.
        EXPECT_TRUE(Near(right.pixel(117, 4), 0xFFFFFFFF)) << std::hex << right.pixel(117, 4);
        // This corner only has to differ from the white page, so the test holds whether the fill
        // or the outline covers that pixel.
        EXPECT_FALSE(Near(right.pixel(2, 4), 0xFFFFFFFF)) << std::hex << right.pixel(2, 4);
        ClearPage();
    }
}

// The button's pictures come in pairs, one per direction: the outline at 2 * i and its mask at 2 *
// i + 1. The outline is the line around the button and the mask is the area the colour fills, so
// the two must have the same size and fit each other.
TEST_F(WindowKindsTest, PointyPicturesKeepTheirPointsInTheInsetsAndTheMasksUnderTheOutlines)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        const TVantComModel* model = ComModelManager()->GetModel(QStringLiteral("PointyButton"));
        ASSERT_TRUE(model);
        for (int i = 0; i < 3; ++i) {
            const TKindLookPicture outline = GetKindLookPicture(model, 2 * i);
            const TKindLookPicture mask = GetKindLookPicture(model, 2 * i + 1);
            ASSERT_FALSE(outline.IsNull() || mask.IsNull()) << i;
            // Both pictures are brought into one known format so that alpha can be read the same
            // way, whatever format they were loaded in.
            const QImage o = outline.Bitmap.convertToFormat(QImage::Format_ARGB32);
            const QImage m = mask.Bitmap.convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(o.size(), m.size()) << i;
            const QRect centre = outline.Scale9.toAlignedRect();
            // Inside the stretched middle the outline is clear: the points and corners
            // stay in the borders, which are not stretched across.
            for (int y = centre.top() + 1; y < centre.bottom(); ++y) {
                for (int x = centre.left() + 1; x < centre.right(); ++x) {
                    ASSERT_EQ(qAlpha(o.pixel(x, y)), 0) << look << " " << i << " at " << x << "," << y;
                }
            }
            // The mask fills the middle and never reaches past the outline's box.
            EXPECT_GT(qAlpha(m.pixel(m.width() / 2, m.height() / 2)), 200) << i;
            // Grows into the smallest box around every outline pixel that is not fully clear. It
            // starts as a null rectangle, which has no effect on the first union.
            QRect inked;
            for (int y = 0; y < o.height(); ++y)
                for (int x = 0; x < o.width(); ++x)
                    if (qAlpha(o.pixel(x, y)) > 0)
                        inked |= QRect(x, y, 1, 1);
            for (int y = 0; y < m.height(); ++y) {
                for (int x = 0; x < m.width(); ++x) {
                    // Mask pixels with an alpha of 40 or less are let through, so a faint soft
                    // edge may reach past the box while a visible fill may not.
                    if (qAlpha(m.pixel(x, y)) > 40) {
                        ASSERT_TRUE(inked.contains(x, y)) << look << " " << i << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(WindowKindsTest, SubtitleSizesItselfToItsLine)
{
    auto* subtitle = Make<TVantSubtitle>("Subtitle");
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(subtitle->Text(), "子标题");
    EXPECT_EQ(subtitle->TextSize(), 18);
    EXPECT_TRUE(subtitle->IsAutoSize());
    EXPECT_EQ(subtitle->SizeModes(), TComSizeModes());
    subtitle->SetText(QStringLiteral("Settings and more"));
    const QSizeF text = KindTextSize(subtitle->Text(), subtitle->TextFont());
    // The size is the measured size of the line, rounded up in both directions, so it is never
    // smaller than the text.
    EXPECT_EQ(subtitle->Size(), QSizeF(std::ceil(text.width()), std::ceil(text.height())));
    subtitle->SetIsAutoSize(false);
    // Without auto size the subtitle can only be made wider or narrower, unlike the accordion,
    // which gets both directions back.
    EXPECT_EQ(subtitle->SizeModes(), TComSizeModes{SmHori});
    // With the size locked, switching auto size on and off again must not give the horizontal
    // direction back.
    subtitle->SetSizeLocked(true);
    subtitle->SetIsAutoSize(true);
    subtitle->SetIsAutoSize(false);
    EXPECT_EQ(subtitle->SizeModes(), TComSizeModes());
}

// ---------------------------------------------------------------------------------------
// control popover

TEST_F(WindowKindsTest, PopOverSharesItsWidthByCharacters)
{
    const struct {
        // Both minimum widths fit the same sum: 3 * 22 for the segments, minus the overlap of 2
        // and plus a separator after each, plus 40 at the right end. That gives 106 with
        // separators 2 wide and 103 with separators 1 wide.
        TVantComponentSkinType Look;
        qreal Minimum;
    } looks[] = {{McSketch, 106}, {McWireframe, 103}};
    for (const auto& l : looks) {
        UseLook(l.Look);
        auto* popover = Make<TVantControlPopOver>("Control PopOver");
        ASSERT_TRUE(popover);
        EXPECT_EQ(popover->Size(), QSizeF(340, 36));
        EXPECT_EQ(popover->SizeModes(), TComSizeModes{SmHori});
        EXPECT_EQ(popover->Text(), "选择,全选,粘贴");
        EXPECT_EQ(popover->MinimumWidth(), l.Minimum);
        const auto segments = popover->Segments();
        ASSERT_EQ(segments.size(), 3);
        EXPECT_EQ(segments[0].Segment.width(), segments[1].Segment.width());
        EXPECT_EQ(segments[1].Segment.width(), segments[2].Segment.width());
        // Segments overlap by 2, a separator after each; the right end fills the rest.
        EXPECT_EQ(segments[1].Segment.left(), segments[0].Segment.right() - 2 + popover->SeparatorWidth());
        EXPECT_EQ(segments[0].Segment.height(), 28);
        EXPECT_EQ(segments[0].Text, segments[0].Segment.adjusted(10, 6, -10, -6));
        // Compared with a small tolerance, since the position adds up several fractional segment
        // widths.
        EXPECT_DOUBLE_EQ(segments[2].Separator.right(), popover->GetContentRect().right() - 40);
        Render(popover);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(LinkArea(popover, i), segments[i].Text) << i;
        ClearPage();
    }
}

// An empty command counts as one character, so its segment stays wide enough to have an area of
// its own. For "ab,,cdef" that makes 2 + 1 + 4 = 7 characters.
TEST_F(WindowKindsTest, PopOverGivesAnEmptyCommandOneCharacterAndItsOwnLink)
{
    auto* popover = Make<TVantControlPopOver>("Control PopOver");
    popover->SetText(QStringLiteral("ab,,cdef"));
    EXPECT_EQ(popover->Links().Items().Count(), 3);
    EXPECT_EQ(popover->CharacterCount(), 7);
    const auto segments = popover->Segments();
    ASSERT_EQ(segments.size(), 3);
    // The width one character adds: what the content has above the minimum width, divided among
    // the 7 characters. The segments below take 2, 1 and 4 of these units on top of their fixed
    // 22.
    const qreal unit = (popover->GetContentRect().width() - popover->MinimumWidth()) / 7;
    EXPECT_DOUBLE_EQ(segments[0].Segment.width(), 2 * unit + 22);
    EXPECT_DOUBLE_EQ(segments[1].Segment.width(), unit + 22);
    EXPECT_DOUBLE_EQ(segments[2].Segment.width(), 4 * unit + 22);
    Render(popover);
    EXPECT_EQ(LinkArea(popover, 1), segments[1].Text);
    EXPECT_NE(LinkArea(popover, 1), LinkArea(popover, 0));
    // Full-width commas split when there is no comma.
    popover->SetText(QStringLiteral("甲，乙"));
    EXPECT_EQ(popover->Items().size(), 2);
}

TEST_F(WindowKindsTest, PopOverPointsAtTheSelectedCommandOnly)
{
    auto* popover = Make<TVantControlPopOver>("Control PopOver");
    // The segments are taken before anything is selected and still compared with the pointer
    // afterwards, so selecting a command must not shift them.
    const auto segments = popover->Segments();
    popover->SetSelectedIndex(1);
    const QRectF pointer = popover->PointerRect();
    ASSERT_FALSE(pointer.isEmpty());
    EXPECT_EQ(pointer.height(), 9);
    EXPECT_DOUBLE_EQ(pointer.center().x(), segments[1].Segment.center().x());
    // The pointer fills the last 9 of the content height; with a content 36 high it would run from
    // 27 to 36.
    EXPECT_EQ(pointer.top(), popover->GetContentRect().height() - 9);
    // An index of -1 means that no command is selected, and the pointer then has an empty
    // rectangle.
    popover->SetSelectedIndex(-1);
    EXPECT_TRUE(popover->PointerRect().isEmpty());
}

TEST_F(WindowKindsTest, PopOverAutoSizeFollowsItsTexts)
{
    auto* popover = Make<TVantControlPopOver>("Control PopOver");
    popover->SetIsAutoSize(true);
    popover->SetText(QStringLiteral("Copy,Paste"));
    const QFont font = popover->TextFont();
    // Each text is rounded up on its own before the paddings of 20 and the 40 at the end are
    // added. Texts of 30.2 and 35.4 would count as 31 + 36 = 67, while rounding their sum would
    // give 66.
    const qreal expected = std::ceil(CalSingleLineTextWidth(QStringLiteral("Copy"), font)) + 20 +
        std::ceil(CalSingleLineTextWidth(QStringLiteral("Paste"), font)) + 20 + 40;
    EXPECT_EQ(popover->Width(), expected);
    const qreal wide = popover->Width();
    popover->SetText(QStringLiteral("Copy,Paste,Select all"));
    EXPECT_GT(popover->Width(), wide);
}

// ---------------------------------------------------------------------------------------
// toolbars

TEST_F(WindowKindsTest, PictureToolbarsKeepTheirPictureAndStretchOnlyTheMiddle)
{
    // CentreLeft and CentreRight bound the columns of the picture that may stretch. They are
    // narrow, one column for the edit toolbar and two for the formatting toolbar, so nearly all of
    // the picture has to stay as it is.
    const struct {
        const char* Kind;
        QSizeF Size;
        int CentreLeft, CentreRight;
    } kinds[] = {{"EditToolbar", {146, 27}, 140, 141}, {"FormattingToolbar", {270, 27}, 248, 250}};
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        for (const auto& k : kinds) {
            TVantComponent* bar = Make(k.Kind);
            ASSERT_TRUE(bar) << k.Kind;
            EXPECT_EQ(bar->Size(), k.Size) << k.Kind;
            EXPECT_EQ(bar->GetMinSize(), k.Size) << k.Kind;
            EXPECT_EQ(bar->SizeModes(), TComSizeModes{SmHori}) << k.Kind;
            const QImage narrow = Render(bar);
            bar->SetWidth(static_cast<float>(k.Size.width() + 100));
            const QImage wide = Render(bar);
            // The left part and the right end are the picture's own; only the middle grew.
            EXPECT_EQ(wide.copy(0, 0, k.CentreLeft, 27), narrow.copy(0, 0, k.CentreLeft, 27)) << k.Kind;
            // The width of the fixed right end: 146 - 141 = 5 for the edit toolbar and 270 - 250 =
            // 20 for the formatting toolbar. Both copies below are taken from the right edge of
            // their own image, since the end moves as the bar grows.
            const int end = static_cast<int>(k.Size.width()) - k.CentreRight;
            EXPECT_EQ(wide.copy(wide.width() - end, 0, end, 27), narrow.copy(narrow.width() - end, 0, end, 27))
                << k.Kind;
            ClearPage();
        }
    }
}

TEST_F(WindowKindsTest, QuickToolbarMakesFourLockedPairsAndRefusesMore)
{
    // The asset is put into the library before the bar is made, because the bar's icons are
    // expected to hold it as soon as they exist. The move hands its ownership to the library and
    // leaves the local pointer empty.
    auto emoticon = std::make_unique<TVantIconAsset>();
    emoticon->ID = QStringLiteral("Emoticon.png");
    emoticon->LibName = QStringLiteral("Mobile");
    emoticon->SetThumbnail(TestIconPicture());
    Icons.Icons.push_back(std::move(emoticon));

    auto* bar = Make<TVantQuickToolbar>("QuickToolbar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Size(), QSizeF(300, 36));
    EXPECT_EQ(bar->Color(), 0xFFF2F2F2u);
    EXPECT_EQ(bar->EditMode(), emCreateDeleteChildDeny);
    ASSERT_EQ(bar->IconList().size(), 4);
    ASSERT_EQ(bar->LabelList().size(), 4);
    EXPECT_EQ(bar->Items().size(), 8);
    for (int i = 0; i < 4; ++i) {
        TVantIcon* icon = bar->IconList()[i];
        TVantLabel* label = bar->LabelList()[i];
        // The pairs stand 80 apart, at 0, 80, 160 and 240, and each label lies 40 below its icon.
        EXPECT_EQ(icon->Position(), QPointF(80 * i, 0)) << i;
        EXPECT_EQ(label->Position(), QPointF(80 * i, 40)) << i;
        EXPECT_EQ(label->Text(), "文字");
        EXPECT_EQ(icon->IconAsset()->ID, "Emoticon.png");
        EXPECT_FALSE(icon->CanMove());
        EXPECT_FALSE(label->CanMove());
    }
    EXPECT_EQ(bar->CreateNewCom(QStringLiteral("Button"), QPointF(0, 0), false), nullptr);
    // A child is selected first so that the deletion has something to work on; the bar must still
    // refuse it and keep all eight children.
    bar->SelOneItem(bar->IconList()[0]);
    EXPECT_FALSE(bar->CanDeleteChildCom());
    bar->DeleteSelComs(false);
    EXPECT_EQ(bar->Items().size(), 8);

    // Without the icon in the library the icons stand empty.
    Icons.Icons.pop_back();
    auto* plain = Make<TVantQuickToolbar>("QuickToolbar");
    ASSERT_EQ(plain->IconList().size(), 4);
    for (TVantIcon* icon : plain->IconList())
        EXPECT_TRUE(icon->IconAsset()->IsEmpty());

    UsePlatform(MtMobile);
    EXPECT_EQ(Make("QuickToolbar")->Height(), 62);
}

// ---------------------------------------------------------------------------------------
// all kinds

TEST_F(WindowKindsTest, ToolTipDirectionShowsAPicturePerDirection)
{
    TToolTipDirection direction;
    ASSERT_EQ(direction.Icons().size(), 8);
    for (QImage* icon : direction.Icons()) {
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->isNull());
    }
    // Each picture is loaded once.
    TToolTipDirection again;
    // The lists hold pointers, so equality means that both objects share the same loaded pictures.
    // The next check compares the pictures themselves and shows that two directions do not look
    // alike.
    EXPECT_EQ(again.Icons(), direction.Icons());
    EXPECT_NE(*direction.Icons()[0], *direction.Icons()[2]);
}

TEST_F(WindowKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    // The kinds are listed by hand, so a kind left out of this list is not checked here.
    ExpectKindsTiedToRows({"TitleWindow", "Accordion", "PointyButton", "Subtitle", "Control PopOver", "EditToolbar",
                           "FormattingToolbar", "QuickToolbar"});
}

TEST_F(WindowKindsTest, PointyDirectionChoiceShowsTheThreeOutlines)
{
    auto* button = Make<TVantPointyButton>("PointyButton");
    const QList<QImage*>& icons = button->Direction()->Icons();
    ASSERT_EQ(icons.size(), 3);
    for (QImage* icon : icons)
        EXPECT_FALSE(icon->isNull());
    // The inspector edits a copy and assigns it back.
    TPointyTypeEnum copy;
    // Changing the copy does not touch the button; its direction changes only with the assignment
    // that follows.
    copy.SetPointyType(HaCenter);
    button->SetDirection(&copy);
    EXPECT_EQ(button->PointyType(), HaCenter);
}

TEST_F(WindowKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    // The list follows the order of the names passed in, and the indexes below rely on that: 0 is
    // the window, 1 the accordion, 2 the pointy button, 4 the popover and 7 the quick toolbar.
    const QList<TVantComponent*> list =
        LoadGoldenControls(QStringLiteral("components/kinds/window-controls.xml"),
                           {"TitleWindow", "Accordion", "PointyButton", "Subtitle", "Control PopOver", "EditToolbar",
                            "FormattingToolbar", "QuickToolbar"});
    ASSERT_FALSE(list.isEmpty());
    auto* window = qobject_cast<TVantTitleWindow*>(list[0]);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->ShowClose() && window->ShowMax() && window->ShowDrag());
    EXPECT_FALSE(window->ShowMin());
    // The stored values differ from those of new components, 36 and 18 instead of 30 and 24 here
    // and 31 instead of 29 for the accordion, so a value that was not read would show up.
    EXPECT_EQ(window->TopHeight()->FValue, 36);
    EXPECT_EQ(window->BottomHeight()->FValue, 18);
    auto* accordion = qobject_cast<TVantAccordion*>(list[1]);
    ASSERT_TRUE(accordion);
    EXPECT_EQ(accordion->SelectedIndex(), 2);
    EXPECT_EQ(accordion->ItemHeight(), 31);
    auto* button = qobject_cast<TVantPointyButton*>(list[2]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->PointyType(), HaCenter);
    EXPECT_TRUE(button->ShowMenu());
    EXPECT_EQ(button->IconColor(), 0xFF2060A0u);
    EXPECT_EQ(button->IconAsset()->ID, "HomeMobile.png");
    auto* popover = qobject_cast<TVantControlPopOver*>(list[4]);
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->Items().size(), 4);
    auto* bar = qobject_cast<TVantQuickToolbar*>(list[7]);
    ASSERT_TRUE(bar);
    // A new bar makes its own eight children, so loading one from an element has to end with eight
    // as well and not add the stored ones to them.
    EXPECT_EQ(bar->Items().size(), 8);
    EXPECT_EQ(bar->Color(), 0xFFF2F2F2u);
    EXPECT_EQ(bar->EditMode(), emCreateDeleteChildDeny);
}

} // namespace
