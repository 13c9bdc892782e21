// The tab bars, the menu bar, the button bar and the link bar on real pages: where the tabs,
// cells, segments and links and their areas lie, what stops the row of tabs, the panel's
// frame left open under the selected tab and nowhere else, the vertical tabs' rows and the
// column that does not fit, sizes and colours of the bars, the stored elements, presses in
// preview on a fake clock, and a golden element per kind written back identical.
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "KindsFixture.h"
#include "components/InteractionServices.h"
#include "components/VantPropConsts.h"
#include "components/kinds/lists/VantItemBars.h"
#include "components/kinds/lists/VantTabBar.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Fixture for the bars. It adds to the fake clock a recorder for started interactions, so a test
// can press an item and ask three things: which index is selected, which link was followed and
// which entry reacted. As with the input kinds, areas come from drawing: render first, then read
// or press.
class ItemBarKindsTest : public KindsTestBase {
protected:
    void SetUp() override
    {
        KindsTestBase::SetUp();
        TVantClock::UseFakeClock(1000);
        // The callback is given a behaviour but not the entry it belongs to, so the entry is found
        // by looking for the event that has this behaviour first. What is noted is the entry's
        // index, which equals the item's index in these bars.
        SetInteractionStartProc([this](TVantComponent* ASource, TInteractiveBehaviour* ABehaviour, TVantComponent*) {
            const TVantOwnedList<TInteractiveEntry>& entries = ASource->InteractiveEntries().Items;
            for (int i = 0; i < entries.Count(); ++i)
                for (TInteractiveEvent* event : entries[i]->Data.EventItems)
                    if (event->FirstBehaviour() == ABehaviour)
                        StartedEntries << i;
        });
    }
    void TearDown() override
    {
        // The callback holds this and is set through a free function, so it must go before the
        // fixture does; otherwise a later interaction would write into a destroyed list.
        SetInteractionStartProc({});
        TVantClock::UseRealClock();
        KindsTestBase::TearDown();
    }
    // Dark enough to count as a line or a letter. The border grey 0xFF444444 has a grey of 68 and
    // counts; the cream used as a panel colour has 243 and does not.
    static bool IsInk(QRgb AColor) { return qGray(AColor) < 160; }
    // Stricter than IsInk: a single pixel that is not exactly white is enough, so even a pale fill
    // shows that something was drawn.
    static bool HasInk(const QImage& AImage)
    {
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if (AImage.pixel(x, y) != 0xFFFFFFFFu)
                    return true;
        return false;
    }
    // Rounded up to whole pixels, as the expected widths of tabs, columns and menu cells need it.
    // The link bar is measured with another rounding in its own test.
    static qreal CaptionWidth(TVantTextComponent* ACom, const QString& AText)
    {
        return std::ceil(CalSingleLineTextWidth(AText, ACom->TextFont()));
    }
    static QRectF LinkArea(TVantComponent* ACom, int AIndex) { return ACom->Links().Items()[AIndex]->Area.Coords; }
    // Links and entries keep separate areas. A press needs both to be right, so tests compare this
    // with LinkArea.
    static QRectF EntryArea(TVantComponent* ACom, int AIndex)
    {
        return ACom->InteractiveEntries().Items[AIndex]->Area.Coords;
    }
    // Preview on for every component of the page.
    void EnterPreview()
    {
        // There is no way back in this fixture, and components made later are not reached: make
        // and draw them first.
        Worker.Preview = true;
        for (TVantComponent* com : Root->Items())
            com->SetIsPreview(true);
    }
    static void PressAt(TVantComponent* ACom, const QPointF& APoint)
    {
        // The position goes in as float, so it may differ slightly from the area it was taken
        // from. Tests press the centre of an area, where this does not matter.
        const float x = static_cast<float>(APoint.x()), y = static_cast<float>(APoint.y());
        ACom->MouseMove({}, x, y);
        ACom->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, x, y);
        ACom->MouseUp(Qt::LeftButton, {}, x, y);
        TVantClock::Advance(1000);
    }
    // Gives entry AIndex a click that moves the component.
    static void MakeEntryReact(TVantComponent* ACom, int AIndex)
    {
        // AIndex is also the number that StartedEntries receives when the click has started the
        // interaction.
        ACom->AddInteractiveCmd(ACom->InteractiveEntries().Items[AIndex], EventClick, ACom, "Move", true);
    }

    // Indexes of the entries whose interaction has started, oldest first. It grows over the whole
    // test, so tests clear it before each group of presses.
    QList<int> StartedEntries;
};

// ---------------------------------------------------------------------------------------
// tab bar

TEST_F(ItemBarKindsTest, TabBarStartsWithItsDefaults)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* tabs = Make<TVantTabBar>("Tab");
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->Size(), QSizeF(260, 120));
        EXPECT_EQ(tabs->MinSize(), QSizeF(10, 10));
        EXPECT_EQ(tabs->Items(), QStringList({"选项一", "选项二", "选项三"}));
        EXPECT_EQ(tabs->Direction(), VdTop);
        EXPECT_EQ(tabs->TabPosition(), HaLeft);
        EXPECT_EQ(tabs->TabHeight()->FValue, 18);
        EXPECT_EQ(tabs->TabHeight()->FMin, 10);
        EXPECT_EQ(tabs->TabHeight()->FMax, 100);
        EXPECT_TRUE(tabs->IsSnapAlignInnerRect());
        // The content lies inside the panel's frame, below the tabs.
        const QRectF content = tabs->GetContentRect();
        // Strictly below the tabs' 18 pixels and strictly above 120, as the frame takes up some of
        // the room at both ends.
        EXPECT_GT(content.top(), 18);
        EXPECT_LT(content.bottom(), 120);
        tabs->SetDirection(VdBottom);
        EXPECT_LT(tabs->GetContentRect().bottom(), 120 - 18);
        ClearPage();
    }
}

TEST_F(ItemBarKindsTest, TabRowStartsTwentyPixelsInAndSpansTheTabsLessTheirOverlaps)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* tabs = Make<TVantTabBar>("Tab");
        tabs->SetText(QStringLiteral("Home,Profile,Settings,Help"));
        tabs->SetSelectedIndex(1);
        qreal total = 0;
        QList<qreal> widths;
        // A tab is its caption plus 26 wide and covers 10 pixels of its neighbour. Four tabs
        // therefore have three overlaps, and 10 * 4 - 10 = 30 comes off the sum.
        for (const QString& item : tabs->Items()) {
            widths << CaptionWidth(tabs, item);
            total += widths.last() + 26;
        }
        total -= 10 * 4 - 10;
        const QRectF strip(0, 0, 260, 18);
        // The row keeps 20 pixels from either end of the 260 wide bar. If the tabs take 200, it
        // starts at 20 on the left, at 130 - 100 = 30 in the centre and at 240 - 200 = 40 on the
        // right.
        struct TCase {
            THoriAlign Position;
            qreal Left;
        } const cases[] = {{HaLeft, 20}, {HaCenter, 130 - total / 2}, {HaRight, 240 - total}};
        for (const TCase& c : cases) {
            tabs->SetTabPosition(c.Position);
            const QRectF row = tabs->GetTabScope(strip);
            EXPECT_DOUBLE_EQ(row.left(), c.Left) << c.Position;
            EXPECT_DOUBLE_EQ(row.width(), total) << c.Position;
            EXPECT_EQ(row.top(), 0);
            EXPECT_EQ(row.bottom(), 18);
        }

        // Each tab's link and entry cover the tab; neighbours overlap by 10 pixels; the
        // selected tab's area reaches 2 pixels further towards the panel.
        tabs->SetTabPosition(HaLeft);
        Render(tabs);
        // In the sketch look the tabs reach 2 pixels over their 18. The selected tab then ends at
        // 22 and the others at 19.5; in the wireframe look these are 20 and 17.5.
        const qreal bottom = look == McSketch ? 20 : 18;
        qreal left = 20;
        for (int i = 0; i < 4; ++i) {
            const QRectF expected(QPointF(left, 0), QPointF(left + widths[i] + 26, i == 1 ? bottom + 2 : bottom - 0.5));
            EXPECT_EQ(LinkArea(tabs, i), expected) << i;
            EXPECT_EQ(EntryArea(tabs, i), expected) << i;
            // The next tab starts 26 - 10 = 16 after the end of this caption: with a caption of 40
            // the tab is 66 wide and its neighbour begins 56 further on.
            left += widths[i] + 16;
        }
        EXPECT_DOUBLE_EQ(LinkArea(tabs, 3).right(), 20 + total);
        ClearPage();
    }
}

TEST_F(ItemBarKindsTest, TabsThatWouldStartLeftOfTheBarStopTheRowAndTheSelectedTab)
{
    auto* tabs = Make<TVantTabBar>("Tab");
    tabs->SetTabPosition(HaRight);
    tabs->SetText(QStringLiteral("January,February,March,April,May,June,July"));
    tabs->SetSelectedIndex(0);
    Render(tabs);
    // The right-most tabs are drawn; the left-most ones, the selected one among them, are
    // not, and have no area.
    EXPECT_GT(LinkArea(tabs, 6).left(), 0);
    // The row is placed by its right end, 20 pixels before the edge of the bar, so it is the first
    // tabs that would start left of zero.
    EXPECT_EQ(LinkArea(tabs, 6).right(), 240);
    EXPECT_EQ(LinkArea(tabs, 0), QRectF());
    // The gap is where the panel's frame is left out under the selected tab; without a drawn
    // selected tab it has to be empty, or the frame would have a hole with no tab above it.
    EXPECT_TRUE(tabs->SelectedTabGap().isEmpty());
    // Once the row stops, no selected tab is drawn, not even one that fits.
    tabs->SetSelectedIndex(6);
    // The gap belongs to the last drawing, so the new index shows only after Render.
    Render(tabs);
    EXPECT_TRUE(tabs->SelectedTabGap().isEmpty());
    // Three captions fit between the ends, the row no longer stops, and the selected tab and its
    // gap are back.
    tabs->SetText(QStringLiteral("January,February,March"));
    Render(tabs);
    EXPECT_FALSE(tabs->SelectedTabGap().isEmpty());
}

TEST_F(ItemBarKindsTest, TabsLeftOutOfADrawingKeepNoAreaThatAPressCouldHit)
{
    auto* tabs = Make<TVantTabBar>("Tab");
    tabs->SetText(QStringLiteral("January,February,March,April,May,June,July"));
    // Without a selected tab no area reaches further than the others, and the press at the end
    // cannot find its tab already selected.
    tabs->SetSelectedIndex(-1);
    tabs->SetSize(QSizeF(800, 120));
    Render(tabs);
    // A copy of the first tab's area while the bar is wide enough for the whole row. It is the
    // place where an old area would do harm later.
    const QRectF wasFirst = LinkArea(tabs, 0);
    ASSERT_FALSE(wasFirst.isEmpty());

    // At the right of a narrow bar the row stops: the left-most tabs are not drawn and
    // lose their areas, links and entries alike.
    tabs->SetTabPosition(HaRight);
    tabs->SetSize(QSizeF(300, 120));
    Render(tabs);
    // Becomes the index of the first tab that still has an area. The check after the loop fails
    // both for -1, no tab drawn, and for 0, nothing left out.
    int leftmost = -1;
    for (int i = 0; i < 7; ++i) {
        if (LinkArea(tabs, i).isEmpty()) {
            EXPECT_EQ(LinkArea(tabs, i), QRectF()) << i;
            EXPECT_EQ(EntryArea(tabs, i), QRectF()) << i;
        } else if (leftmost < 0) {
            leftmost = i;
        }
    }
    ASSERT_GT(leftmost, 0);
    // The place where the first tab once was and another is drawn now. Had tab 0 kept its old
    // area, both would claim a press here.
    const QRectF overlap = LinkArea(tabs, leftmost).intersected(wasFirst);
    ASSERT_FALSE(overlap.isEmpty());

    // A press where the first tab used to be selects the tab drawn there.
    EnterPreview();
    PressAt(tabs, overlap.center());
    EXPECT_EQ(tabs->SelectedIndex(), leftmost);

    // Too small to show its tabs: none keeps an area.
    tabs->SetSize(QSizeF(300, 10));
    Render(tabs);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(LinkArea(tabs, i), QRectF()) << i;
}

TEST_F(ItemBarKindsTest, TabBarTooSmallForItsTabsShowsNothingOfItsOwn)
{
    auto* tabs = Make<TVantTabBar>("Tab");
    // One pixel less than the tabs' height of 18 is already too low.
    tabs->SetSize(QSizeF(200, 17));
    EXPECT_FALSE(HasInk(Render(tabs)));
    // One pixel narrower than the first caption: here the width is the reason, as the height of
    // 100 would do.
    tabs->SetSize(QSizeF(CaptionWidth(tabs, tabs->Items()[0]) - 1, 100));
    EXPECT_FALSE(HasInk(Render(tabs)));
    tabs->SetSize(QSizeF(200, 100));
    EXPECT_TRUE(HasInk(Render(tabs)));
}

TEST_F(ItemBarKindsTest, TabsBelowThePanelReachTheBottomEdge)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* tabs = Make<TVantTabBar>("Tab");
        tabs->SetDirection(VdBottom);
        tabs->SetSelectedIndex(1);
        const QImage image = Render(tabs);
        const QRectF first = LinkArea(tabs, 0);
        // In the wireframe look the tabs start where the panel ends, 120 - 18 = 102; in the sketch
        // look they reach 2 pixels over it and start at 100.
        EXPECT_EQ(first.top(), 120 - 18 - (look == McSketch ? 2 : 0));
        // The first tab's edge lies on the bottom row, under the middle of its caption.
        bool edge = false;
        // Three rows are searched, 117 to 119, so that an uneven line still counts as the edge.
        for (int y = 117; y < 120; ++y)
            edge = edge || IsInk(image.pixel(static_cast<int>(first.center().x()), y));
        EXPECT_TRUE(edge) << look;
        // The selected tab opens upwards into the panel.
        EXPECT_EQ(LinkArea(tabs, 1).bottom(), 120);
        // The selected tab grows on the side of the panel only: its bottom stays at 120 like the
        // edge of the bar, and its top moves up.
        EXPECT_LT(LinkArea(tabs, 1).top(), first.top());
        ClearPage();
    }
}

TEST_F(ItemBarKindsTest, PanelFrameIsOpenUnderTheSelectedTabOnlyInBothLooksAndDirections)
{
    // A colour that is neither white nor dark: a pixel in the gap must be near it, so both a
    // remaining frame line and an unpainted spot fail.
    constexpr QRgb cream = 0xFFFFF4D6;
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        for (TVertDirection direction : {VdTop, VdBottom}) {
            auto* tabs = Make<TVantTabBar>("Tab");
            tabs->SetDirection(direction);
            tabs->SetColor(cream);
            tabs->SetSelectedIndex(1);
            const QImage image = Render(tabs);
            const QRectF gap = tabs->SelectedTabGap();
            ASSERT_FALSE(gap.isEmpty());
            // No pixel of the panel that the gap touches shows the frame: only the
            // panel's colour.
            const QRect touched = gap.toAlignedRect();
            const int panelTop = direction == VdTop ? 18 : 0;
            const int panelBottom = direction == VdTop ? 120 : 120 - 18;
            int inside = 0;
            // The gap also reaches out of the panel into the tab, so the rows are cut to the
            // panel: y 18 to 119 with the tabs on top, 0 to 101 with them below. The count
            // afterwards makes sure that this left pixels to look at.
            for (int y = std::max(touched.top(), panelTop); y <= std::min(touched.bottom(), panelBottom - 1); ++y)
                for (int x = touched.left(); x <= touched.right(); ++x) {
                    ++inside;
                    EXPECT_TRUE(Near(image.pixel(x, y), cream)) << look << direction << " " << x << "," << y;
                }
            EXPECT_GT(inside, 20);
            // The frame's side next to the tabs runs on left of the selected tab.
            const int frameY =
                direction == VdTop ? 18 + (look == McSketch ? 1 : 0) : 120 - 18 - 1 - (look == McSketch ? 1 : 0);
            bool frame = false;
            for (int y = frameY - 1; y <= frameY + 1; ++y)
                frame = frame || IsInk(image.pixel(5, y));
            EXPECT_TRUE(frame) << look << direction;

            // Without a selected tab the frame stays whole along the tabs.
            tabs->SetSelectedIndex(-1);
            const QImage whole = Render(tabs);
            EXPECT_TRUE(tabs->SelectedTabGap().isEmpty());
            // Column by column, so that a hole of a single pixel is found. The few columns at
            // either end are left out, where the frame turns its corner.
            for (int x = 3; x < 257; ++x) {
                bool ink = false;
                for (int y = frameY - 1; y <= frameY + 1; ++y)
                    ink = ink || IsInk(whole.pixel(x, y));
                EXPECT_TRUE(ink) << look << direction << " " << x;
            }
            ClearPage();
        }
    }
}

TEST_F(ItemBarKindsTest, TabBarElementsReadAndWriteTheirChildren)
{
    auto* tabs = Make<TVantTabBar>("Tab");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(tabs->GetXmlNode());
    pugi::xml_node props = element.child("controlProperties");
    // The first element already holds the real values.
    EXPECT_STREQ(props.child("direction").text().get(), "VdTop");
    EXPECT_STREQ(props.child("tabPosition").text().get(), "HaLeft");
    EXPECT_STREQ(props.child("tabHeight").text().get(), "18");

    props.child("direction").text().set("VdBottom");
    props.child("tabPosition").text().set("HaCenter");
    // A decimal comma is understood when reading, while writing uses a point: 22,5 comes back as
    // 22.5.
    props.child("tabHeight").text().set("22,5");
    tabs->SetXmlNode(element);
    EXPECT_EQ(tabs->Direction(), VdBottom);
    EXPECT_EQ(tabs->TabPosition(), HaCenter);
    EXPECT_EQ(tabs->TabHeight()->FValue, 22.5f);
    EXPECT_STREQ(tabs->GetXmlNode().child("controlProperties").child("tabHeight").text().get(), "22.5");

    // Missing or unknown names keep the current values; a height that is no number is 18.
    props.child("direction").text().set("VdSideways");
    props.remove_child("tabPosition");
    // Unlike the two names, the height does not keep its current value: 22.5 was set and 18 comes
    // out, with the limits of the range unchanged.
    props.child("tabHeight").text().set("tall");
    tabs->SetXmlNode(element);
    EXPECT_EQ(tabs->Direction(), VdBottom);
    EXPECT_EQ(tabs->TabPosition(), HaCenter);
    EXPECT_EQ(tabs->TabHeight()->FValue, 18);
    EXPECT_EQ(tabs->TabHeight()->FMin, 10);

    // Captions cut at commas, else at full-width commas; blanks stay.
    struct TCase {
        // The third case shows that the two commas are not mixed: as soon as there is a plain
        // comma, a full-width one stays part of its caption.
        QString Text;
        QStringList Items;
    } const cases[] = {{QStringLiteral("一，二"), {"一", "二"}},
                       {QStringLiteral("A, B"), {"A", " B"}},
                       {QStringLiteral("A，B,C"), {QStringLiteral("A，B"), "C"}}};
    for (const TCase& c : cases) {
        tabs->SetText(c.Text);
        EXPECT_EQ(tabs->Items(), c.Items) << c.Text.toStdString();
        EXPECT_EQ(tabs->Links().Items().Count(), c.Items.size());
        EXPECT_EQ(tabs->InteractiveEntries().Items.Count(), c.Items.size());
    }
    // An empty text brings back the three default captions, so the bar is not left without tabs.
    tabs->SetText(QString());
    EXPECT_EQ(tabs->Items(), QStringList({"选项一", "选项二", "选项三"}));
}

// ---------------------------------------------------------------------------------------
// vertical tab bar

TEST_F(ItemBarKindsTest, VerticalTabsStartAtTwentyAndStopAboveTheBottom)
{
    UseLook(McWireframe);
    auto* tabs = Make<TVantVerticalTabBar>("VerticalTabBar");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->Size(), QSizeF(200, 240));
    EXPECT_EQ(tabs->TabHeight()->FValue, 25);
    EXPECT_EQ(tabs->Direction(), HdLeft);
    EXPECT_EQ(tabs->GetOffsetY(), 1);
    tabs->SetSelectedIndex(0);
    tabs->SetHeight(80);
    Render(tabs);
    qreal tw = 0;
    // The column is as wide as the widest caption plus 16, and all tabs share that width.
    for (const QString& item : tabs->Items())
        tw = std::max(tw, CaptionWidth(tabs, item));
    tw += 16;
    EXPECT_EQ(tabs->TabWidth(), tw);
    // The selected tab reaches one pixel over the column's edge.
    EXPECT_EQ(LinkArea(tabs, 0), QRectF(0, 20, tw + 1, 25));
    // Neighbours share one pixel, the value of GetOffsetY: the second tab starts at 20 + 25 - 1 =
    // 44. The third would start at 68 and end at 93, past the height of 80.
    EXPECT_EQ(LinkArea(tabs, 1), QRectF(0, 44, tw, 25));
    EXPECT_EQ(EntryArea(tabs, 1), QRectF(0, 44, tw, 25));
    // The third tab would end at 93: it is not drawn and has no area.
    EXPECT_EQ(LinkArea(tabs, 2), QRectF());
    EXPECT_EQ(EntryArea(tabs, 2), QRectF());
    // The content keeps 2 pixels from the column and from the three other sides of the 200 by 80
    // bar.
    EXPECT_EQ(tabs->GetContentRect(), QRectF(QPointF(tw + 2, 2), QPointF(198, 78)));

    // On the right the tabs reach one pixel to the left, towards the panel.
    tabs->SetDirection(HdRight);
    Render(tabs);
    // The tab is one pixel wider than the column even though it is not selected, which is not so
    // on the left side.
    EXPECT_EQ(LinkArea(tabs, 1), QRectF(200 - tw - 1, 44, tw + 1, 25));
    EXPECT_EQ(tabs->GetContentRect(), QRectF(QPointF(2, 2), QPointF(200 - tw - 2, 78)));

    // In the sketch look neighbouring tabs share two pixels.
    UseLook(McSketch);
    auto* sketch = Make<TVantVerticalTabBar>("VerticalTabBar");
    EXPECT_EQ(sketch->GetOffsetY(), 2);
    Render(sketch);
    // With a shared strip of two pixels the second tab starts at 20 + 25 - 2 = 43.
    EXPECT_EQ(LinkArea(sketch, 1).top(), 43);
}

TEST_F(ItemBarKindsTest, VerticalTabColumnEdgeOpensOnlyBesideADrawnSelectedTab)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        for (THoriDirection direction : {HdLeft, HdRight}) {
            auto* tabs = Make<TVantVerticalTabBar>("VerticalTabBar");
            tabs->SetDirection(direction);
            tabs->SetSize(QSizeF(200, 120));
            // Whether the column edge shows ink at height y.
            const auto edgeAt = [&](const QImage& AImage, int AY) {
                // The edge follows the column to either side of the bar. Four columns of pixels
                // are searched: for a column 60 wide, x 59 to 62 on the left and 137 to 140 on the
                // right.
                const int x = direction == HdLeft ? static_cast<int>(tabs->TabWidth())
                                                  : 200 - static_cast<int>(tabs->TabWidth()) - 2;
                for (int dx = -1; dx <= 2; ++dx)
                    if (IsInk(AImage.pixel(x + dx, AY)))
                        return true;
                return false;
            };
            // The second tab selected: the edge is open beside it, whole above the tabs.
            tabs->SetSelectedIndex(1);
            QImage image = Render(tabs);
            // Taken after the drawing with this tab selected, so it is the middle of the opening.
            const int mid = static_cast<int>(LinkArea(tabs, 1).center().y());
            EXPECT_FALSE(edgeAt(image, mid)) << look << direction;
            // Heights 4 and 12 lie above the first tab, which starts at 20, and 100 lies below the
            // selected second one.
            for (int y : {4, 12, 100})
                EXPECT_TRUE(edgeAt(image, y)) << look << direction << " " << y;
            // No tab selected, or the selected one below the last that fits: whole.
            for (int index : {-1, 4}) {
                tabs->SetText(QStringLiteral("One,Two,Three,Four,Five"));
                tabs->SetSelectedIndex(index);
                image = Render(tabs);
                ASSERT_TRUE(LinkArea(tabs, 4).isEmpty());
                for (int y = 2; y < 118; y += 4)
                    EXPECT_TRUE(edgeAt(image, y)) << look << direction << " " << index << " " << y;
            }
            ClearPage();
        }
    }
}

TEST_F(ItemBarKindsTest, VerticalTabBarNarrowerThanItsColumnDrawsNothing)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        for (THoriDirection direction : {HdLeft, HdRight}) {
            auto* tabs = Make<TVantVerticalTabBar>("VerticalTabBar");
            tabs->SetDirection(direction);
            tabs->SetShowVerticalScrollBar(true);
            // The first drawing gives the scroll bar a rectangle. The second must take it away
            // again, so the order of the two matters.
            Render(tabs);
            EXPECT_FALSE(tabs->GetVerticalProgressBarRect().isEmpty());
            // The column needs at least the first caption plus 16, so with 15 it is at least one
            // pixel short.
            tabs->SetWidth(CaptionWidth(tabs, tabs->Items()[0]) + 15);
            EXPECT_FALSE(HasInk(Render(tabs))) << look << direction;
            EXPECT_EQ(tabs->GetVerticalProgressBarRect(), QRectF(0, 0, 0, 0));
            ClearPage();
        }
    }
}

TEST_F(ItemBarKindsTest, VerticalTabBarElementsReadAndWriteTheirChildren)
{
    auto* tabs = Make<TVantVerticalTabBar>("VerticalTabBar");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(tabs->GetXmlNode());
    pugi::xml_node props = element.child("controlProperties");
    EXPECT_STREQ(props.child("direction").text().get(), "HdLeft");
    EXPECT_STREQ(props.child("tabHeight").text().get(), "25");
    // The vertical bar has no such property, so its element must not hold the child that the
    // horizontal one writes.
    EXPECT_FALSE(props.child("tabPosition"));
    props.child("direction").text().set("HdRight");
    props.child("tabHeight").text().set("30");
    tabs->SetXmlNode(element);
    EXPECT_EQ(tabs->Direction(), HdRight);
    EXPECT_EQ(tabs->TabHeight()->FValue, 30);
    // Both children go, with different results: the direction stays as it was, while the height of
    // 30 falls back to the default 25.
    props.remove_child("direction");
    props.remove_child("tabHeight");
    tabs->SetXmlNode(element);
    EXPECT_EQ(tabs->Direction(), HdRight);
    EXPECT_EQ(tabs->TabHeight()->FValue, 25);
    tabs->SetText(QStringLiteral("一，二"));
    EXPECT_EQ(tabs->Items(), QStringList({"一", "二"}));
}

// ---------------------------------------------------------------------------------------
// menu bar

TEST_F(ItemBarKindsTest, MenuBarCellsFitTheirCaptionsAndStopAtTheContentsEdge)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        UsePlatform(MtDesktop);
        auto* menu = Make<TVantMenuBar>("MenuBar");
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->Size(), QSizeF(255, 36));
        EXPECT_EQ(menu->Items(), QStringList({"文件", "编辑", "视图", "帮助"}));
        EXPECT_EQ(menu->SizeModes(), TComSizeModes({SmHori, SmVert}));
        // Captions wider than the content: the last visible cell ends at its edge, the
        // later ones are empty there; the size stays.
        menu->SetText(QStringLiteral("Application settings,Preferences and tools,Window,Help"));
        Render(menu);
        EXPECT_EQ(menu->Size(), QSizeF(255, 36));
        const QRectF A = menu->GetContentRect();
        // Runs along the content as the cells do; it moves on by the width a cell really got, not
        // by the one it asked for.
        qreal x = A.left();
        int lastVisible = -1;
        for (int i = 0; i < 4; ++i) {
            const QRectF area = LinkArea(menu, i);
            // A cell wants its caption plus 30 and is cut at the content's right edge: one that
            // starts at 190 and wants 100 gets 60 if the content ends at 250.
            const qreal full = CaptionWidth(menu, menu->Items()[i]) + 30;
            EXPECT_EQ(area, QRectF(QPointF(x, A.top()), QPointF(std::min(x + full, A.right()), A.bottom()))) << i;
            EXPECT_EQ(EntryArea(menu, i), area) << i;
            if (area.width() > 0)
                lastVisible = i;
            x += area.width();
        }
        ASSERT_GE(lastVisible, 0);
        // At least the last cell must fall outside, otherwise the loop below would have nothing to
        // check.
        ASSERT_LT(lastVisible, 3);
        EXPECT_EQ(LinkArea(menu, lastVisible).right(), A.right());
        // Cells past the edge are lines without width at the right edge, not null rectangles as
        // with the left-out tabs. Code that looks for hidden cells has to ask for the width.
        for (int i = lastVisible + 1; i < 4; ++i)
            EXPECT_EQ(LinkArea(menu, i), QRectF(QPointF(A.right(), A.top()), QPointF(A.right(), A.bottom()))) << i;
        ClearPage();
    }
}

TEST_F(ItemBarKindsTest, AutoSizedMenuBarFitsItsCaptionsAndCannotBeResized)
{
    auto* menu = Make<TVantMenuBar>("MenuBar");
    menu->SetIsAutoSize(true);
    const QFont font = menu->TextFont();
    qreal width = 0;
    for (const QString& item : menu->Items())
        width += std::ceil(CalSingleLineTextWidth(item, font));
    // Four cells with 30 each beside their captions make the 120.
    EXPECT_EQ(menu->Width(), width + 120);
    // The font height is rounded half to even before the 15 is added: 13.5 and 14.5 both give 14.
    EXPECT_EQ(menu->Height(), RoundHalfEven<qreal>(QFontMetricsF(font).height()) + 15);
    // A bar that sets its own size offers no direction to drag it in.
    EXPECT_TRUE(menu->SizeModes().IsEmpty());
    menu->SetIsAutoSize(false);
    EXPECT_EQ(menu->SizeModes(), TComSizeModes({SmHori, SmVert}));
    // The lock has the last word: turning automatic sizing off again does not bring back the two
    // directions while the size is locked.
    menu->SetSizeLocked(true);
    menu->SetIsAutoSize(true);
    menu->SetIsAutoSize(false);
    EXPECT_TRUE(menu->SizeModes().IsEmpty());
}

// ---------------------------------------------------------------------------------------
// button bar

TEST_F(ItemBarKindsTest, ButtonBarSegmentsShareTheWidthWithSeparatorsBetween)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        UsePlatform(MtDesktop);
        auto* bar = Make<TVantButtonBar>("ButtonBar");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Size(), QSizeF(224, 28));
        EXPECT_EQ(bar->BorderColor(), 0xFF444444u);
        EXPECT_EQ(bar->Items(), QStringList({"按钮一", "按钮二", "按钮三"}));
        bar->SetText(QStringLiteral("A,Much longer caption,C"));
        bar->SetColor(0xFFFFFFFF);
        // Without a selection no segment is filled, so dark pixels at the probed places can only
        // be lines.
        bar->SetSelectedIndex(-1);
        const QImage image = Render(bar);
        // 224 / 3 is no whole number, so left and width are compared with a small tolerance.
        const qreal bw = 224.0 / 3;
        for (int i = 0; i < 3; ++i) {
            const QRectF area = LinkArea(bar, i);
            EXPECT_NEAR(area.left(), i * bw, 1e-4) << i;
            EXPECT_NEAR(area.width(), bw, 1e-4) << i;
            // In the sketch look the first segment's area ends 4 pixels above the bottom of the
            // bar; the other two, and all three in the wireframe look, reach down to 28.
            EXPECT_EQ(area.bottom(), i == 0 && look == McSketch ? 24 : 28) << i;
        }
        // The separators (2 pixels wide) at x 74 and 148; nothing else there between the
        // top line and the captions.
        for (int x : {74, 148}) {
            bool ink = false;
            for (int dx = 0; dx < 2; ++dx)
                ink = ink || IsInk(image.pixel(x + dx, 4));
            EXPECT_TRUE(ink) << look << " " << x;
        }
        // Four pixels left and five right of each separator: near enough to find a line that is
        // too wide or out of place.
        for (int x : {70, 79, 144, 153})
            EXPECT_FALSE(IsInk(image.pixel(x, 4))) << look << " " << x;

        // One caption: the left segment alone, closed on its right, no separator.
        bar->SetText(QStringLiteral("Only"));
        const QImage one = Render(bar);
        // A single caption takes the whole width, so the places where separators stood before must
        // now be empty.
        EXPECT_NEAR(LinkArea(bar, 0).width(), 224, 1e-4);
        bool closed = false;
        for (int x = 220; x < 224; ++x)
            closed = closed || IsInk(one.pixel(x, 14));
        EXPECT_TRUE(closed) << look;
        for (int x : {74, 75, 148, 149})
            EXPECT_FALSE(IsInk(one.pixel(x, 4))) << look << " " << x;
        ClearPage();
    }
}

TEST_F(ItemBarKindsTest, ButtonBarPicturesFollowTheBorderColour)
{
    UseLook(McWireframe);
    auto* bar = Make<TVantButtonBar>("ButtonBar");
    bar->SetBorderColor(0xFFD0433A);
    const QImage image = Render(bar);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += Near(image.pixel(x, y), 0xFFD0433A, 40);
    EXPECT_GT(red, 400);
    // The separator may fall on either of its two columns, so one match is enough. Row 14 is the
    // middle of the bar.
    EXPECT_TRUE(Near(image.pixel(74, 14), 0xFFD0433A, 40) || Near(image.pixel(75, 14), 0xFFD0433A, 40));
}

// ---------------------------------------------------------------------------------------
// link bar

TEST_F(ItemBarKindsTest, LinkBarSizesToItsLinksAndDrawsTheSelectedOneInItsColour)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* bar = Make<TVantLinkBar>("LinkBar");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Items(), QStringList({"首页", "公司介绍", "下载", "联系我们"}));
        EXPECT_EQ(bar->TextColor(), 0xFF256BA9u); // the link blue
        EXPECT_EQ(bar->Color(), 0xFF444444u);
        EXPECT_TRUE(bar->SizeModes().IsEmpty());
        EXPECT_EQ(bar->GAP()->FValue, 12);
        EXPECT_EQ(bar->GAP()->FMin, 10);
        const QFont font = bar->TextFont();
        qreal width = 0;
        QList<qreal> widths;
        for (const QString& item : bar->Items()) {
            // Rounded half to even and not up as in CaptionWidth, so a caption of 40.3 counts 40
            // here and 41 in the tab bar.
            widths << RoundHalfEven<qreal>(CalSingleLineTextWidth(item, font));
            width += widths.last();
        }
        // Three gaps of 12 between four links; nothing is added at the ends.
        EXPECT_EQ(bar->Width(), width + 36);
        EXPECT_EQ(bar->Height(), std::ceil(QFontMetricsF(font).height()));

        bar->SetSelectedIndex(1);
        const QImage image = Render(bar);
        qreal x = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(LinkArea(bar, i), QRectF(x, 0, widths[i], bar->Height())) << i;
            int blue = 0, grey = 0;
            for (int py = 0; py < image.height(); ++py)
                for (int px = static_cast<int>(x); px < static_cast<int>(x + widths[i]); ++px) {
                    const QRgb c = image.pixel(px, py);
                    // Tells the two text colours apart by channel: the link blue 0xFF256BA9 has
                    // 169 blue against 37 red, far over the limit of 60, while the bar's
                    // 0xFF444444 has no difference at all and counts as grey.
                    blue += qBlue(c) > qRed(c) + 60;
                    grey += qGray(c) < 160 && std::abs(qBlue(c) - qRed(c)) < 20;
                }
            if (i == 1) {
                // Not one blue pixel may be left, so the selected link is drawn in the other
                // colour and not painted over the blue one.
                EXPECT_EQ(blue, 0) << look;
                EXPECT_GT(grey, 10) << look;
            } else {
                EXPECT_GT(blue, 10) << look << i;
            }
            // The rule stands in the middle of the gap.
            if (i < 3) {
                bool rule = false;
                // Half of the 12 pixel gap lies after the caption. The four columns around it
                // leave room for a rule that is not exactly straight.
                const int mid = static_cast<int>(x + widths[i] + 6);
                for (int px = mid - 2; px <= mid + 1; ++px)
                    rule = rule || qGray(image.pixel(px, image.height() / 2)) < 200;
                EXPECT_TRUE(rule) << look << i;
            }
            x += widths[i] + 12;
        }
        ClearPage();
    }
}

// ---------------------------------------------------------------------------------------
// preview

TEST_F(ItemBarKindsTest, PressingATabInPreviewSelectsItAndFollowsItsLinkAndEntry)
{
    auto* tabs = Make<TVantTabBar>("Tab");
    auto* vertical = Make<TVantVerticalTabBar>("VerticalTabBar");
    vertical->SetPosition(QPointF(300, 10));
    // The casts give the list a single element type, since a braced list cannot be deduced from
    // two different pointer types.
    for (TVantTextComponent* com :
         {static_cast<TVantTextComponent*>(tabs), static_cast<TVantTextComponent*>(vertical)}) {
        com->SetSelectedIndex(0);
        Render(com);
        // Link and entry are put on different tabs, so each press shows one path alone: tab 2
        // follows a link and has no event, tab 1 has an event.
        com->Links().Items()[2]->SetTargetPageID(QStringLiteral("page3"));
        MakeEntryReact(com, 1);
    }
    QStringList jumps;
    for (TVantComponent* com : {static_cast<TVantComponent*>(tabs), static_cast<TVantComponent*>(vertical)})
        com->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    EnterPreview();

    for (TVantTextComponent* com :
         {static_cast<TVantTextComponent*>(tabs), static_cast<TVantTextComponent*>(vertical)}) {
        jumps.clear();
        StartedEntries.clear();
        // Tab 2: selected, drawn in front (its area now reaches towards the panel), and
        // its link followed.
        PressAt(com, LinkArea(com, 2).center());
        EXPECT_EQ(com->SelectedIndex(), 2);
        // The press has already changed the selection, but the area is still that of the last
        // drawing. It is kept here to compare with the one after Render, which must be larger.
        const QRectF unselected = LinkArea(com, 2);
        Render(com);
        EXPECT_GT(LinkArea(com, 2).width() * LinkArea(com, 2).height(), unselected.width() * unselected.height());
        EXPECT_EQ(jumps, QStringList({"page3"}));
        EXPECT_TRUE(StartedEntries.isEmpty());
        // Tab 1: its entry's interaction starts.
        PressAt(com, LinkArea(com, 1).center());
        EXPECT_EQ(com->SelectedIndex(), 1);
        // Exactly one start: the press on tab 2 added nothing, and this one is not reported twice.
        EXPECT_EQ(StartedEntries, QList<int>({1}));
    }
    // The tab bar's gap follows the selected tab.
    Render(tabs);
    // The gap lies between the sides of the selected tab, so the frame is opened under this tab
    // and not beside it.
    EXPECT_GE(tabs->SelectedTabGap().left(), LinkArea(tabs, 1).left());
    EXPECT_LE(tabs->SelectedTabGap().right(), LinkArea(tabs, 1).right());
}

TEST_F(ItemBarKindsTest, PressingABarItemInPreviewSelectsItAndTheNextDrawingShowsIt)
{
    UseLook(McWireframe);
    auto* menu = Make<TVantMenuBar>("MenuBar");
    auto* buttons = Make<TVantButtonBar>("ButtonBar");
    buttons->SetPosition(QPointF(10, 100));
    auto* links = Make<TVantLinkBar>("LinkBar");
    links->SetPosition(QPointF(10, 200));
    const QList<TVantTextComponent*> bars = {menu, buttons, links};
    for (TVantTextComponent* bar : bars) {
        bar->SetSelectedIndex(0);
        // Drawn before preview starts, since the presses below aim at these areas.
        Render(bar);
        bar->Links().Items()[2]->SetTargetPageID(QStringLiteral("page3"));
        MakeEntryReact(bar, 1);
    }
    QStringList jumps;
    for (TVantTextComponent* bar : bars)
        bar->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    EnterPreview();
    for (TVantTextComponent* bar : bars) {
        jumps.clear();
        StartedEntries.clear();
        // The bars share one list for jumps and one for started entries, so both were cleared for
        // this bar and must now hold its results alone.
        PressAt(bar, LinkArea(bar, 2).center());
        EXPECT_EQ(bar->SelectedIndex(), 2) << bar->TypeID().toStdString();
        EXPECT_EQ(jumps, QStringList({"page3"}));
        PressAt(bar, LinkArea(bar, 1).center());
        EXPECT_EQ(bar->SelectedIndex(), 1);
        EXPECT_EQ(StartedEntries, QList<int>({1}));
    }
    // The selected menu cell and segment are filled with the selected colour, the others
    // not; the selected link is drawn in the bar's colour.
    for (TVantTextComponent* bar :
         {static_cast<TVantTextComponent*>(menu), static_cast<TVantTextComponent*>(buttons)}) {
        const QImage image = Render(bar);
        const QRectF one = LinkArea(bar, 1), two = LinkArea(bar, 2);
        // Four pixels in from the left edge of the cell and 8 down is beside the caption, so the
        // fill is read and not a letter. Item 1 is the last one pressed.
        EXPECT_TRUE(Near(image.pixel(static_cast<int>(one.left()) + 4, 8), bar->SelectedColor()))
            << bar->TypeID().toStdString();
        EXPECT_FALSE(Near(image.pixel(static_cast<int>(two.left()) + 4, 8), bar->SelectedColor()))
            << bar->TypeID().toStdString();
    }
    const QImage image = Render(links);
    const QRectF one = LinkArea(links, 1);
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = static_cast<int>(one.left()); x < static_cast<int>(one.right()); ++x)
            blue += qBlue(image.pixel(x, y)) > qRed(image.pixel(x, y)) + 60;
    // The selected link must have lost the link blue completely, measured over its own columns
    // only.
    EXPECT_EQ(blue, 0);
}

// ---------------------------------------------------------------------------------------
// golden elements and property rows

TEST_F(ItemBarKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    // The names give the kinds in the order of the list that comes back, and the indexes below
    // rely on it.
    const QList<TVantComponent*> list =
        LoadGoldenControls(QStringLiteral("components/kinds/item-bar-controls.xml"),
                           {"Tab", "VerticalTabBar", "MenuBar", "ButtonBar", "LinkBar"});
    // Stops here if a control did not load, before the list is indexed.
    ASSERT_EQ(list.size(), 5);
    auto* tabs = qobject_cast<TVantTabBar*>(list[0]);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->Direction(), VdBottom);
    EXPECT_EQ(tabs->TabPosition(), HaRight);
    EXPECT_EQ(tabs->TabHeight()->FValue, 24);
    EXPECT_EQ(tabs->SelectedIndex(), 1);
    auto* vertical = qobject_cast<TVantVerticalTabBar*>(list[1]);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->Direction(), HdRight);
    EXPECT_EQ(vertical->TabHeight()->FValue, 30);
    EXPECT_EQ(vertical->Items(), QStringList({"Mail", "Calendar"}));
    EXPECT_EQ(qobject_cast<TVantMenuBar*>(list[2])->SelectedIndex(), 2);
    auto* buttons = qobject_cast<TVantButtonBar*>(list[3]);
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->BorderColor(), 0xFF2F4F8Fu);
    EXPECT_EQ(buttons->Items(), QStringList({"日", "周", "月"}));
    auto* links = qobject_cast<TVantLinkBar*>(list[4]);
    ASSERT_TRUE(links);
    EXPECT_EQ(links->GAP()->FValue, 20);
    EXPECT_EQ(links->SelectedIndex(), 3);
}

TEST_F(ItemBarKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    // One call for the five kinds whose elements are loaded in the test above; a new bar kind has
    // to be added to both lists.
    ExpectKindsTiedToRows({"Tab", "VerticalTabBar", "MenuBar", "ButtonBar", "LinkBar"});
}

} // namespace
