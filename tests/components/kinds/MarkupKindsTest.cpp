// The kinds laid out from their text markup on real pages: sizes, where the items and
// their areas lie, rows left out of a drawing keeping no area, colours of selected and
// disabled items, the stored elements and presses in preview on a fake clock.
#include <QFontMetricsF>
#include <cmath>

#include "KindsFixture.h"
#include "components/InteractionServices.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/lists/VantDataGrid.h"
#include "components/kinds/lists/VantMenus.h"
#include "components/kinds/lists/VantSiteMap.h"
#include "components/kinds/lists/VantTableView.h"
#include "components/kinds/lists/VantTree.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

using namespace vantplex::test;

namespace {

// Builds markup components on real pages and checks their measurements, the areas of their items,
// their pixels, their stored XML and their reaction to presses. A drawing fills in the areas that
// links and interaction entries hold by item index, so the layout tests call Render before reading
// them. The press tests set a link target and a click command first, switch to preview, then send
// mouse events to the centre of an area. The fixture puts a fake clock and a start hook in place
// around each test; the hook notes in StartedEntries which entry's command was started.
class MarkupKindsTest : public KindsTestBase {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the clock and the hook are set and
        // removed while the base is in place.
        KindsTestBase::SetUp();
        TVantClock::UseFakeClock(1000);
        // The hook is handed a behaviour, not an entry index, so it searches the source's entries
        // for an event whose first behaviour is that very object. A behaviour standing later in an
        // event matches nothing and is not recorded.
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
        // The hook captures this fixture by pointer. It has to be cleared before the fixture is
        // destroyed, or a later start would call into a dead object.
        SetInteractionStartProc({});
        TVantClock::UseRealClock();
        KindsTestBase::TearDown();
    }
    // Reads the area the last drawing left, in the component's own coordinates with its top left
    // corner at 0,0. Call Render first, and again after a change of text or size. The index is not
    // checked here.
    static QRectF MarkupLinkArea(TVantComponent* ACom, int AIndex)
    {
        return ACom->Links().Items()[AIndex]->Area.Coords;
    }
    // Interaction entries hold their area apart from the link of the same index, which is why the
    // layout tests compare both: one could be updated or cleared without the other.
    static QRectF MarkupEntryArea(TVantComponent* ACom, int AIndex)
    {
        return ACom->InteractiveEntries().Items[AIndex]->Area.Coords;
    }
    // Preview is switched on in the worker and in the components that Root holds at this moment. A
    // component made afterwards is not switched, so call this once the page is complete.
    void EnterPreview()
    {
        Worker.Preview = true;
        for (TVantComponent* com : Root->Items())
            com->SetIsPreview(true);
    }
    // Sends a full click straight to the component, with the point in the component's coordinates.
    // The left button is in the shift state while it goes down and gone when it comes up.
    static void PressAt(TVantComponent* ACom, const QPointF& APoint)
    {
        const float x = static_cast<float>(APoint.x()), y = static_cast<float>(APoint.y());
        ACom->MouseMove({}, x, y);
        ACom->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, x, y);
        ACom->MouseUp(Qt::LeftButton, {}, x, y);
        // The fake clock stands still on its own. Moving it on by 1000 keeps two presses in one
        // test from happening at the same instant.
        TVantClock::Advance(1000);
    }
    // A menu's separator row is as high as this picture, so the expected heights are taken from it
    // and not written as a number. Without the picture the result is 0, which the first menu test
    // rules out with its assertion.
    static qreal SeparatorHeight()
    {
        const QImage* line = GetModelCommonAsset(QStringLiteral("HLine_1"));
        return line ? line->height() : 0;
    }

    // Entry indices in the order their commands started. The list only grows during a test, so a
    // test that presses several components empties it in between.
    QList<int> StartedEntries;
};

// ---------------------------------------------------------------------------------------
// the captions of the items' interaction entries

// Each line's entry is read by its words: the markup of the kind's lines (a table's marks,
// a tree's dots and brackets, a menu's marks and shortcuts, a list's accessory) is left out.
TEST_F(MarkupKindsTest, ItemEntriesAreCaptionedByTheirWordsWithoutTheLinesMarkup)
{
    // Captions holds one string for each expected entry, in the order of the lines, so its length
    // also fixes how many entries the text must give.
    struct TCase {
        const char* Kind;
        QString Text;
        QStringList Captions;
    };
    // In the grid sample the sort marks and check boxes drop out, the written break turns into a
    // space and the closing line in braces gives no entry: four lines, three captions. In the menu
    // sample a line of dashes alone keeps its text, while dashes around a word are removed.
    const QList<TCase> cases{
        {"DataGrid",
         // A written backslash-r breaks a cell's line.
         QStringLiteral("名称 ^v, 数量 v,完成\\r时间\r\n书,3,[x]\r\n笔 ,12, ()\r\n{2,1,0}"),
         {QStringLiteral("名称 数量 完成 时间"), QStringLiteral("书 3"), QStringLiteral("笔 12")}},
        {"TableView",
         QStringLiteral("设置 ->\r\n关于-v\r\n帮助"),
         {QStringLiteral("设置"), QStringLiteral("关于"), QStringLiteral("帮助")}},
        {"Tree",
         QStringLiteral("[-]文件夹\r\n.-文件\r\n[+]收起"),
         {QStringLiteral("文件夹"), QStringLiteral("文件"), QStringLiteral("收起")}},
        {"Menu",
         QStringLiteral("新建,Ctrl+N\r\n---\r\no 单选\r\n保存为 >\r\n-禁用-"),
         {QStringLiteral("新建"), QStringLiteral("---"), QStringLiteral("单选"), QStringLiteral("保存为"),
          QStringLiteral("禁用")}},
        {"List", QStringLiteral("甲\r\n乙"), {QStringLiteral("甲"), QStringLiteral("乙")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        // The kinds are handled through their common text base, so one loop can serve them all.
        auto* com = Make<TVantTextComponent>(c.Kind);
        ASSERT_NE(com, nullptr);
        com->SetText(c.Text);
        QStringList captions;
        for (int i = 0; i < com->InteractiveEntries().Items.Count(); ++i)
            captions << com->InteractiveEntryCaption(i);
        // Comparing the whole list catches a missing or an extra entry as well as a wrong caption.
        // The joined captions are printed on failure.
        EXPECT_EQ(captions, c.Captions) << captions.join(QLatin1Char('|')).toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// menu

TEST_F(MarkupKindsTest, MenuStartsWithItsDefaultsAndFitsItsLines)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        // The look is chosen before the component is made, because the defaults checked below,
        // such as the border weight, depend on it.
        UseLook(look);
        auto* menu = Make<TVantMenu>("Menu");
        ASSERT_TRUE(menu);
        ASSERT_GT(SeparatorHeight(), 0);
        EXPECT_EQ(menu->Items().size(), 8);
        EXPECT_EQ(menu->Items()[2], QStringLiteral("保存为 >"));
        EXPECT_EQ(menu->ItemHeight()->FValue, 25);
        EXPECT_EQ(menu->ItemHeight()->FMin, 16);
        EXPECT_EQ(menu->ItemHeight()->FMax, 100);
        EXPECT_EQ(menu->BorderWeigh(), look == McSketch ? 2 : 1);
        EXPECT_EQ(menu->Width(), 150);
        // Eight lines, one of them the separator: seven rows of 25 make 175, and the separator
        // adds the height of its picture.
        EXPECT_DOUBLE_EQ(menu->Height(), 7 * 25 + SeparatorHeight());
        EXPECT_EQ(menu->MinSize(), QSizeF(10, 10));
        EXPECT_EQ(menu->SizeModes(), TComSizeModes{SmHori});
        EXPECT_EQ(menu->Links().Items().Count(), 8);
        ClearPage();
    }
}

// The line at index 3 is the separator. It takes up height but gets an empty area, so the rows
// after it start at 75 plus the separator's height and not at 100.
TEST_F(MarkupKindsTest, MenuItemsTakeTheirRowsAndSeparatorsNoArea)
{
    auto* menu = Make<TVantMenu>("Menu");
    Render(menu);
    const qreal sep = SeparatorHeight();
    const qreal W = menu->Width();
    const QList<QRectF> expected = {
        Ltrb(0, 0, W, 25),
        Ltrb(0, 25, W, 50),
        Ltrb(0, 50, W, 75),
        QRectF(),
        Ltrb(0, 75 + sep, W, 100 + sep),
        Ltrb(0, 100 + sep, W, 125 + sep),
        Ltrb(0, 125 + sep, W, 150 + sep),
        Ltrb(0, 150 + sep, W, 175 + sep),
    };
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(MarkupLinkArea(menu, i), expected[i]) << i;
        EXPECT_EQ(MarkupEntryArea(menu, i), expected[i]) << i;
    }
}

TEST_F(MarkupKindsTest, MenuRowsBelowTheBottomKeepNoArea)
{
    auto* menu = Make<TVantMenu>("Menu");
    Render(menu);
    // Proves that the last row had an area after the first drawing. The empty areas found later
    // then show that the second drawing cleared them, not that they were never set.
    ASSERT_FALSE(MarkupLinkArea(menu, 7).isEmpty());
    // Lines added below a fixed height: the height follows the text at once, so make the
    // component shorter afterwards.
    menu->SetHeight(60);
    // Changing the height alone is not enough for this check: the areas are compared after a new
    // drawing at the height of 60.
    Render(menu);
    EXPECT_EQ(MarkupLinkArea(menu, 1), Ltrb(0, 25, menu->Width(), 50));
    // Row 2 ends at 75, below the bottom: the drawing stops after placing it; every row after
    // it keeps no area.
    for (int i = 3; i < 8; ++i) {
        EXPECT_EQ(MarkupLinkArea(menu, i), QRectF()) << i;
        EXPECT_EQ(MarkupEntryArea(menu, i), QRectF()) << i;
    }
}

TEST_F(MarkupKindsTest, MenuHighlightKeepsClearOfTheFrameAndDisabledItemsAreGrey)
{
    // The frame is 2 pixels in one look and 1 in the other, and the highlight has to respect both,
    // so the probes below are worked out from bw.
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* menu = Make<TVantMenu>("Menu");
        menu->SetText(QStringLiteral("甲\r\n乙\r\n-丙-"));
        menu->SetSelectedColor(0xFF00C000);
        const int bw = look == McSketch ? 2 : 1;
        menu->SetSelectedIndex(0);
        QImage image = Render(menu);
        // Twelve pixels in from the right edge, which is clear of the frame and far from the
        // one-character captions.
        const int x = static_cast<int>(menu->Width()) - 12;
        // Row 0 spans 0 to 25. The highlight must be there just inside the frame, at y 4 for a
        // frame of 2, still be there at 24 and be gone at 26.
        EXPECT_TRUE(Near(image.pixel(x, bw + 2), 0xFF00C000)) << look;
        EXPECT_TRUE(Near(image.pixel(x, 24), 0xFF00C000)) << look;
        EXPECT_FALSE(Near(image.pixel(x, 26), 0xFF00C000)) << look;
        // The last line's highlight stops the frame's width above the bottom.
        menu->SetText(QStringLiteral("甲\r\n乙"));
        menu->SetSelectedIndex(1);
        image = Render(menu);
        // Two rows make the menu 50 high. With a frame of 2 the probe lies at 45, with a frame of
        // 1 at 46, both still inside the highlight of the last row.
        EXPECT_TRUE(Near(image.pixel(x, 50 - bw - 3), 0xFF00C000)) << look;
        EXPECT_TRUE(Near(image.pixel(x, 26), 0xFF00C000)) << look;
        ClearPage();
    }
    // A disabled item is drawn in light grey, nothing darker.
    auto* menu = Make<TVantMenu>("Menu");
    menu->SetText(QStringLiteral("-禁用菜单项-"));
    menu->SetTextSize(20);
    const QImage image = Render(menu);
    // Two counts are needed: a blank row would also have no dark pixels, so grey proves that the
    // caption was drawn at all.
    int grey = 0, dark = 0;
    // The scan stays inside the single row of 25, away from the frame, and starts at x 26, so that
    // only the caption's surroundings are counted.
    for (int y = 4; y < 21; ++y)
        for (int x = 26; x < 120; ++x) {
            const QRgb pixel = image.pixel(x, y);
            grey += qGray(pixel) < 240;
            dark += qGray(pixel) < 150;
        }
    EXPECT_GT(grey, 20);
    EXPECT_EQ(dark, 0);
}

// Walks one value through three states: set by hand to 40, read back from XML by a second menu,
// and worked out from the font once the element is gone.
TEST_F(MarkupKindsTest, MenuItemHeightIsStoredAndFromTheFontWhenMissing)
{
    auto* menu = Make<TVantMenu>("Menu");
    TRange range(40, 16, 100, 1);
    menu->SetItemHeight(&range);
    EXPECT_EQ(menu->ItemHeight()->FValue, 40);
    EXPECT_EQ(menu->ItemHeight()->FMax, 100);
    EXPECT_DOUBLE_EQ(menu->Height(), 7 * 40 + SeparatorHeight());
    pugi::xml_document doc;
    // Works on a copy of the node, so that removing an element below leaves the menu's own XML
    // alone.
    pugi::xml_node control = doc.append_copy(menu->GetXmlNode());
    pugi::xml_node props = control.child("controlProperties");
    EXPECT_STREQ(props.child(VantComXml::ItemHeight).text().get(), "40");

    auto* copy = Make<TVantMenu>("Menu");
    copy->XMLToProperty(control);
    EXPECT_EQ(copy->ItemHeight()->FValue, 40);

    // props still points into control, so the next read sees the element missing. The copy held 40
    // until then, which shows that a missing element replaces the old value and does not keep it.
    props.remove_child(VantComXml::ItemHeight);
    copy->XMLToProperty(control);
    const QFont font = copy->TextFont();
    // Expected row height from the font: the measured text height, rounded half to even, plus 6. A
    // measured 16.5 would round to 16 and give 22, where ordinary rounding would give 23.
    const float expected = RoundHalfEven<float>(KindTextSize(QStringLiteral("^p"), font).height()) + 6;
    EXPECT_EQ(copy->ItemHeight()->FValue, expected);
    EXPECT_DOUBLE_EQ(copy->Height(), 7 * expected + SeparatorHeight());
}

// Row 2 carries a link and row 1 a command, so each press has its own trace: the first must add a
// jump, the second a started entry.
TEST_F(MarkupKindsTest, PressingAMenuItemInPreviewSelectsItAndFollowsItsLink)
{
    auto* menu = Make<TVantMenu>("Menu");
    // Starts from a selection that neither press aims at, so both changes of the index can be
    // seen.
    menu->SetSelectedIndex(0);
    // The drawing comes before the presses because their points are taken from the areas it fills
    // in.
    Render(menu);
    menu->Links().Items()[2]->SetTargetPageID(QStringLiteral("page3"));
    menu->AddInteractiveCmd(menu->InteractiveEntries().Items[1], EventClick, menu, "Move", true);
    QStringList jumps;
    menu->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    EnterPreview();
    PressAt(menu, MarkupLinkArea(menu, 2).center());
    EXPECT_EQ(menu->SelectedIndex(), 2);
    EXPECT_EQ(jumps, QStringList({"page3"}));
    PressAt(menu, MarkupLinkArea(menu, 1).center());
    EXPECT_EQ(menu->SelectedIndex(), 1);
    // Checked after both presses, so it also shows that pressing row 2 started no command.
    EXPECT_EQ(StartedEntries, QList<int>({1}));
}

// ---------------------------------------------------------------------------------------
// scope bar

TEST_F(MarkupKindsTest, ScopeBarStartsWithItsDefaultsAndTakesItsRadiiFromTheLook)
{
    // Left and Right are the corner radii of the bar's two ends. They differ from each other only
    // in the sketch look; the wireframe look uses 8 by 8 for both.
    struct TCase {
        TVantComponentSkinType Look;
        QPointF Left, Right;
    } const cases[] = {{McSketch, {30, 10}, {10, 10}}, {McWireframe, {8, 8}, {8, 8}}};
    for (const TCase& c : cases) {
        UseLook(c.Look);
        auto* bar = Make<TVantScopeBar>("ScopeBar");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Size(), QSizeF(340, 36));
        EXPECT_EQ(bar->MinSize(), QSizeF(50, 24));
        EXPECT_EQ(bar->Items(), QStringList({"标签一", "标签二", "标签三"}));
        EXPECT_EQ(bar->Links().Items().Count(), 3);
        EXPECT_EQ(bar->BorderColor(), 0xFF444444u);
        EXPECT_EQ(bar->LeftRadius(), c.Left);
        EXPECT_EQ(bar->RightRadius(), c.Right);
        // The skin is read after PrepareCache; nothing has been rendered here that could have
        // prepared it.
        bar->PrepareCache();
        EXPECT_EQ(bar->Skin().size(), QSize(64, 64));
        UsePlatform(MtMobile);
        auto* phone = Make<TVantScopeBar>("ScopeBar");
        EXPECT_EQ(phone->Height(), 62);
        EXPECT_EQ(phone->Width(), Root->Width());
        // The desktop platform is put back before the next round, which begins by checking the
        // desktop size of 340 by 36 again.
        UsePlatform(MtDesktop);
        ClearPage();
    }
}

TEST_F(MarkupKindsTest, ScopeBarSegmentsAreTheirAreasAndTheSelectedOneIsFilled)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* bar = Make<TVantScopeBar>("ScopeBar");
        // The full-width comma divides the captions here; the next test uses the plain one.
        bar->SetText(QStringLiteral("甲，乙"));
        ASSERT_EQ(bar->Items(), QStringList({"甲", "乙"}));
        bar->SetSelectedColor(0xFF20A040);
        bar->SetSelectedIndex(1);
        QImage image = Render(bar);
        // The segments share the width equally and take the full height. At a width of 340 that is
        // 0 to 170 and 170 to 340.
        const qreal s = bar->Width() / 2, H = bar->Height();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(MarkupLinkArea(bar, i), Ltrb(i * s, 0, (i + 1) * s, H)) << i;
            EXPECT_EQ(MarkupEntryArea(bar, i), Ltrb(i * s, 0, (i + 1) * s, H)) << i;
        }
        const int y = static_cast<int>(H / 2);
        // Probes 8 pixels to either side of the dividing line: only the right segment is selected,
        // so the left one must still be white.
        EXPECT_TRUE(Near(image.pixel(static_cast<int>(s) + 8, y), 0xFF20A040));
        EXPECT_TRUE(Near(image.pixel(static_cast<int>(s) - 8, y), 0xFFFFFFFF));
        // The last segment's outer corners are rounded: the very corner keeps the page.
        EXPECT_FALSE(Near(image.pixel(image.width() - 1, 0), 0xFF20A040));
        // No selection fills no segment.
        bar->SetSelectedIndex(-1);
        image = Render(bar);
        EXPECT_TRUE(Near(image.pixel(static_cast<int>(s) + 8, y), 0xFFFFFFFF));
        ClearPage();
    }
}

TEST_F(MarkupKindsTest, ScopeBarFrameTakesTheBorderColourAndLongCaptionsStayInsideTheirSegment)
{
    auto* bar = Make<TVantScopeBar>("ScopeBar");
    bar->SetBorderColor(0xFFC03020);
    bar->PrepareCache();
    const QImage skin = bar->Skin().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    // Looks at the colour of every pixel with some opacity and ignores how opaque it is, so
    // half-transparent edge pixels must have the border colour too.
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x)
            if (qAlpha(skin.pixel(x, y)) > 0) {
                ++inked;
                ASSERT_EQ(skin.pixel(x, y) & 0xFFFFFF, 0xC03020u) << x << "," << y;
            }
    // Without this an entirely transparent skin would pass, since the colour check above would
    // never run.
    EXPECT_GT(inked, 0);

    bar->SetText(QStringLiteral("一个很长很长很长很长很长的标签,乙"));
    // With no selection the segments are white, so whatever differs from white must belong to the
    // caption or the frame.
    bar->SetSelectedIndex(-1);
    bar->SetWidth(160);
    const QImage image = Render(bar);
    // Half of the width of 160 set above. Columns 10 to 69 must show part of the caption, and
    // columns 71 to 79 must stay white.
    const int s = 80, y = static_cast<int>(bar->Height() / 2);
    bool inkInside = false;
    for (int x = 10; x < s - 10; ++x)
        inkInside = inkInside || !Near(image.pixel(x, y), 0xFFFFFFFF, 60);
    EXPECT_TRUE(inkInside);
    // The caption is cut 10 pixels before the segment's end.
    for (int x = s - 9; x < s; ++x)
        for (int dy = -4; dy <= 4; ++dy)
            EXPECT_TRUE(Near(image.pixel(x, y + dy), 0xFFFFFFFF)) << x << "," << y + dy;
}

// ---------------------------------------------------------------------------------------
// site map

TEST_F(MarkupKindsTest, SiteMapBuildsItsDefaultTreeAndTakesItsSize)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* map = Make<TVantSiteMap>("SiteMap");
        ASSERT_TRUE(map);
        ASSERT_TRUE(map->Tree());
        const TVantNode* root = map->Tree()->Root();
        EXPECT_EQ(root->Text(), QStringLiteral("首页"));
        ASSERT_EQ(root->Items().size(), 4);
        // The space in front of the name is part of the node's text; it is not trimmed.
        EXPECT_EQ(root->Items()[0]->Text(), QStringLiteral(" 产品"));
        EXPECT_EQ(root->Items()[0]->Items().size(), 2);
        EXPECT_EQ(map->Items().size(), 7);
        // An item can hold a line break, so one box may show two lines of text. Items and links
        // count boxes: seven of each here.
        EXPECT_EQ(map->Items()[4], QStringLiteral(" 关于我们\r\n公司介绍"));
        EXPECT_EQ(map->Links().Items().Count(), 7);
        EXPECT_EQ(map->StrokeThickness(), look == McSketch ? 2 : 1);
        EXPECT_EQ(map->LineOffset(), look == McSketch ? 0 : 0.5);
        EXPECT_EQ(map->SizeModes(), TComSizeModes());
        ASSERT_EQ(map->LevelHeights().size(), 3);
        EXPECT_DOUBLE_EQ(map->Height(),
                         map->LevelHeights()[0] + map->LevelHeights()[1] + map->LevelHeights()[2] + 2 * 50);
        // The root's slot is 20 wider than the map. The next test shows the same 20 as the gap
        // between neighbouring boxes.
        EXPECT_DOUBLE_EQ(map->Width(), root->FSlotWidth - 20);
        ClearPage();
    }
}

// A stands above B and C. Two boxes of 60 and a gap of 20 make a width of 140, and A is centred at
// (140 - 60) / 2 = 40. Two levels of 50 with 50 between them make a height of 150, so the lower
// boxes start at 100.
TEST_F(MarkupKindsTest, SiteMapBoxesAreTheAreasOfTheirLines)
{
    auto* map = Make<TVantSiteMap>("SiteMap");
    map->SetText(QStringLiteral("A\r\n-B\r\n-C"));
    EXPECT_DOUBLE_EQ(map->Width(), 140);
    EXPECT_DOUBLE_EQ(map->Height(), 150);
    Render(map);
    EXPECT_EQ(MarkupLinkArea(map, 0), QRectF(40, 0, 60, 50));
    EXPECT_EQ(MarkupLinkArea(map, 1), QRectF(0, 100, 60, 50));
    EXPECT_EQ(MarkupEntryArea(map, 2), QRectF(80, 100, 60, 50));
    // One character: a box 60 wide and 50 high.
    map->SetText(QStringLiteral("A"));
    // The map shrinks to its only box as soon as the text is set; the drawing below is needed just
    // for the area.
    EXPECT_EQ(map->Size(), QSizeF(60, 50));
    Render(map);
    EXPECT_EQ(MarkupLinkArea(map, 0), QRectF(0, 0, 60, 50));
    EXPECT_EQ(map->Links().Items().Count(), 1);
}

// The four texts break the tree in different ways: a second root, a level that is skipped, an
// empty line in between, and too many levels.
TEST_F(MarkupKindsTest, SiteMapTextsOfNoSingleTreeShowTheErrorBox)
{
    // Adds one line for each depth from one dash up to SiteMapMaxLevels dashes. Together with the
    // root that makes one level more than the limit's number.
    QString deep = QStringLiteral("A");
    for (int level = 1; level <= SiteMapMaxLevels; ++level)
        deep += QStringLiteral("\r\n") + QString(level, QLatin1Char('-')) + QStringLiteral("x");
    for (const QString& text :
         {QStringLiteral("A\r\nB"), QStringLiteral("A\r\n--B"), QStringLiteral("A\r\n\r\n-B"), deep}) {
        auto* map = Make<TVantSiteMap>("SiteMap");
        map->SetText(text);
        EXPECT_TRUE(map->Tree()->IsError);
        // The text stays as it was entered; only the items are replaced by the message, so the
        // user can still correct what was typed.
        EXPECT_EQ(map->Text(), text);
        EXPECT_EQ(map->Items(), QStringList{SiteMapErrorMessage()});
        // The error box counts as a single item, with one link and one interaction entry, however
        // many lines the text has.
        ASSERT_EQ(map->Links().Items().Count(), 1);
        EXPECT_EQ(map->Links().Items()[0]->Title, QStringLiteral("链接"));
        EXPECT_EQ(map->InteractiveEntries().Items.Count(), 1);
        const QImage image = Render(map);
        EXPECT_FALSE(MarkupLinkArea(map, 0).isEmpty());
        EXPECT_LE(map->Width(), image.width());
        ClearPage();
    }
}

TEST_F(MarkupKindsTest, PressingASiteMapBoxInPreviewSelectsItAndFollowsItsLink)
{
    auto* map = Make<TVantSiteMap>("SiteMap");
    Render(map);
    // Links and entries follow the order of the lines in the text, not the position on the
    // drawing. Index 0 is the root, so the presses go to boxes below it.
    map->Links().Items()[2]->SetTargetPageID(QStringLiteral("page3"));
    map->AddInteractiveCmd(map->InteractiveEntries().Items[1], EventClick, map, "Move", true);
    QStringList jumps;
    map->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    EnterPreview();
    PressAt(map, MarkupLinkArea(map, 2).center());
    EXPECT_EQ(map->SelectedIndex(), 2);
    EXPECT_EQ(jumps, QStringList({"page3"}));
    PressAt(map, MarkupLinkArea(map, 1).center());
    EXPECT_EQ(map->SelectedIndex(), 1);
    EXPECT_EQ(StartedEntries, QList<int>({1}));
}

// ---------------------------------------------------------------------------------------
// tree

TEST_F(MarkupKindsTest, TreeStartsWithItsDefaultsAndMeasuresItsRows)
{
    // The cases separate two influences: the icon size follows the look alone, while the padding
    // is 4.8 only for English in the sketch look and 7.8 in the other two cases.
    struct TCase {
        TVantComponentSkinType Look;
        const char* Language;
        qreal Padding;
        float IconSize;
    } const cases[] = {
        {McSketch, "English", 4.8, 20}, {McWireframe, "English", 7.8, 16}, {McSketch, "中文简体", 7.8, 20}};
    for (const TCase& c : cases) {
        UseLook(c.Look);
        Language = QString::fromUtf8(c.Language);
        auto* tree = Make<TVantTree>("Tree");
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->Size(), QSizeF(300, 392));
        EXPECT_EQ(tree->Items().size(), 11);
        EXPECT_EQ(tree->TextSize(), 12);
        EXPECT_EQ(tree->DrawIconSize(), c.IconSize);
        EXPECT_TRUE(tree->IsSkinDrawn());
        // The padding counts above and below the text, and the sum is rounded up. For a text 15
        // high, 4.8 gives 24.6 and so 25, while 7.8 gives 30.6 and so 31.
        const float expected = static_cast<float>(
            std::ceil(2 * c.Padding + KindTextSize(QStringLiteral("^p"), tree->TextFont()).height()));
        EXPECT_EQ(tree->ItemHeight().FValue, expected) << c.Language;
        ClearPage();
    }
}

TEST_F(MarkupKindsTest, TreeRowsAreTheAreasOfTheirLinesAndRowsThatDoNotFitKeepNone)
{
    auto* tree = Make<TVantTree>("Tree");
    // Tall enough for the eleven rows of the default text, so that the first drawing gives each of
    // them an area.
    tree->SetSize(QSizeF(300, 600));
    Render(tree);
    // Rows are measured from the content rectangle inside the frame, not from the component's
    // corner.
    const QRectF R = tree->GetContentRect();
    const qreal ih = tree->ItemHeight().FValue;
    ASSERT_GT(ih, 16);
    for (int i = 0; i < 11; ++i) {
        const QRectF row = Ltrb(R.left(), R.top() + i * ih, R.right(), R.top() + (i + 1) * ih);
        EXPECT_EQ(MarkupLinkArea(tree, i), row) << i;
        EXPECT_EQ(MarkupEntryArea(tree, i), row) << i;
    }
    // Too short for row 9: rows 9 and 10 lose the areas of the taller drawing.
    tree->SetHeight(static_cast<float>(R.top() + 9.5 * ih + (tree->Height() - R.bottom())));
    Render(tree);
    // The content is now 9.5 rows high. Row 8 ends at 9 row heights and fits; row 9 would end at
    // 10 and does not.
    EXPECT_FALSE(MarkupLinkArea(tree, 8).isEmpty());
    for (int i : {9, 10}) {
        EXPECT_EQ(MarkupLinkArea(tree, i), QRectF()) << i;
        EXPECT_EQ(MarkupEntryArea(tree, i), QRectF()) << i;
    }
    // An empty line takes no room and draws nothing.
    tree->SetText(QStringLiteral("a\r\n\r\nb"));
    Render(tree);
    // The empty line keeps its index but has no area, so the line at index 2 moves up into the
    // second row.
    EXPECT_EQ(MarkupLinkArea(tree, 1), QRectF());
    EXPECT_EQ(MarkupLinkArea(tree, 2), Ltrb(R.left(), R.top() + ih, R.right(), R.top() + 2 * ih));
}

TEST_F(MarkupKindsTest, DisabledTreeDrawsItsSelectedRowAndPicturesInLightGrey)
{
    auto* tree = Make<TVantTree>("Tree");
    tree->SetSelectedColor(0xFF3070F0);
    tree->SetSelectedIndex(1);
    QImage image = Render(tree);
    const QRectF row = MarkupLinkArea(tree, 1);
    // Ten pixels in from the right end of the selected row, past its caption, so the probe sees
    // the plain highlight. The same point is read again once the tree is disabled.
    const QPoint probe(static_cast<int>(row.right()) - 10, static_cast<int>(row.center().y()));
    EXPECT_TRUE(Near(image.pixel(probe), 0xFF3070F0));
    tree->SetStatus(MsDisabled);
    image = Render(tree);
    EXPECT_TRUE(Near(image.pixel(probe), 0xFFCCCCCC));
    // Nothing darker than the grey inside the rows: pictures and captions alike.
    const QRectF rows = MarkupLinkArea(tree, 0).united(MarkupLinkArea(tree, 10));
    // The disabled grey 0xCC is 204, between the two limits: it counts as ink but not as dark.
    int dark = 0, ink = 0;
    // The scan is drawn in a little from the edges of the rows, so that the frame's own pixels are
    // not counted.
    for (int y = static_cast<int>(rows.top()) + 1; y < static_cast<int>(rows.bottom()) - 1; ++y)
        for (int x = static_cast<int>(rows.left()) + 2; x < static_cast<int>(rows.right()) - 2; ++x) {
            dark += qGray(image.pixel(x, y)) < 150;
            ink += qGray(image.pixel(x, y)) < 235;
        }
    EXPECT_EQ(dark, 0);
    EXPECT_GT(ink, 500);
}

// Covers the stored value in both states and the case where it is missing.
TEST_F(MarkupKindsTest, TreeStoresWhetherItsFrameIsDrawn)
{
    auto* tree = Make<TVantTree>("Tree");
    pugi::xml_document doc;
    pugi::xml_node control = doc.append_copy(tree->GetXmlNode());
    EXPECT_STREQ(control.child("controlProperties").child("borderStyle").text().get(), "True");
    tree->SetBorderVisible(false);
    EXPECT_FALSE(tree->IsSkinDrawn());
    pugi::xml_document hidden;
    pugi::xml_node stored = hidden.append_copy(tree->GetXmlNode());
    EXPECT_STREQ(stored.child("controlProperties").child("borderStyle").text().get(), "False");
    // A new tree has its frame, so the hidden frame after reading can only come from the stored
    // value.
    auto* copy = Make<TVantTree>("Tree");
    copy->XMLToProperty(stored);
    EXPECT_FALSE(copy->IsSkinDrawn());
    stored.child("controlProperties").remove_child("borderStyle");
    copy->XMLToProperty(stored);
    // The copy was hidden by the read before. A missing element therefore means a visible frame
    // and does not leave the old setting.
    EXPECT_TRUE(copy->IsSkinDrawn());
}

TEST_F(MarkupKindsTest, PressingATreeRowInPreviewSelectsItAndFollowsItsLink)
{
    auto* tree = Make<TVantTree>("Tree");
    Render(tree);
    tree->Links().Items()[2]->SetTargetPageID(QStringLiteral("page3"));
    tree->AddInteractiveCmd(tree->InteractiveEntries().Items[1], EventClick, tree, "Move", true);
    QStringList jumps;
    tree->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    EnterPreview();
    // The centre of a row is used, so the press does not depend on how a row's exact edges are
    // treated.
    PressAt(tree, MarkupLinkArea(tree, 2).center());
    EXPECT_EQ(tree->SelectedIndex(), 2);
    EXPECT_EQ(jumps, QStringList({"page3"}));
    PressAt(tree, MarkupLinkArea(tree, 1).center());
    EXPECT_EQ(tree->SelectedIndex(), 1);
    EXPECT_EQ(StartedEntries, QList<int>({1}));
}

// ---------------------------------------------------------------------------------------
// table view and tabs

TEST_F(MarkupKindsTest, TableViewSizesItselfByPlatformAndHasEveryAccessory)
{
    // The default text has nine rows, and the height is 4 more than their sum: 9 * 25 + 4 = 229 on
    // the desktop and 9 * 62 + 4 = 562 on a phone.
    struct TCase {
        TVantPlatform Platform;
        float ItemHeight;
        qreal Height;
    } const cases[] = {{MtDesktop, 25, 229}, {MtMobile, 62, 562}};
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        for (const TCase& c : cases) {
            UsePlatform(c.Platform);
            auto* table = Make<TVantTableView>("TableView");
            ASSERT_TRUE(table);
            EXPECT_EQ(table->Width(), 340);
            EXPECT_EQ(table->ItemHeight()->FValue, c.ItemHeight);
            EXPECT_EQ(table->Height(), c.Height);
            EXPECT_EQ(table->Items().size(), 9);
            // Nothing has been drawn yet, so the pictures are prepared explicitly before they are
            // asked for.
            table->PrepareCache();
            for (TTableAccessory a : {TaGt, TaDocEmpty, TaPencil, TaPlus, TaFolder, TaRightTriangle, TaCheckMark})
                EXPECT_FALSE(table->AccessoryPicture(a).isNull()) << a;
            ClearPage();
        }
    }
}

TEST_F(MarkupKindsTest, TableViewRowsAreTheAreasOfTheirLinesAndAccessoriesAreDrawn)
{
    auto* table = Make<TVantTableView>("TableView");
    // Rows 0 and 2 end in an accessory mark and row 1 has none, which makes row 1 the blank one to
    // compare with.
    table->SetText(QStringLiteral("X -P\r\nY\r\nZ ->"));
    Render(table);
    const QRectF R = table->GetContentRect();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MarkupLinkArea(table, i), Ltrb(R.left(), R.top() + 25 * i, R.right(), R.top() + 25 * (i + 1))) << i;
    // With the border hidden the rows span the whole component.
    table->SetBorderVisible(false);
    const QImage image = Render(table);
    EXPECT_EQ(MarkupLinkArea(table, 0), Ltrb(0, 0, 340, 25));
    // The accessory square of row 0 holds ink, that of row 1 (no suffix) none.
    const auto inkIn = [&image](const QRectF& ASquare) {
        // Counts the pixels of a square that are clearly darker than the background; those of grey
        // 200 and above are left out.
        int ink = 0;
        for (int y = static_cast<int>(ASquare.top()); y < static_cast<int>(ASquare.bottom()); ++y)
            for (int x = static_cast<int>(ASquare.left()); x < static_cast<int>(ASquare.right()); ++x)
                ink += qGray(image.pixel(x, y)) < 200;
        return ink;
    };
    // With the border hidden, rows start at the component's corner. The square of row 0 is 13
    // pixels on a side, 6 below the row's top and 6 from the right edge of 340; that of row 1 lies
    // 25 lower.
    EXPECT_GT(inkIn(Ltrb(321, 6, 334, 19)), 3);
    EXPECT_EQ(inkIn(Ltrb(321, 31, 334, 44)), 0);
}

// Both values are changed from their defaults before storing, so the copy can only have them from
// the XML.
TEST_F(MarkupKindsTest, TableViewStoresItsFrameAndRowHeight)
{
    auto* table = Make<TVantTableView>("TableView");
    TRange range(40, 16, 180, 1);
    table->SetItemHeight(&range);
    table->SetBorderVisible(false);
    pugi::xml_document doc;
    pugi::xml_node control = doc.append_copy(table->GetXmlNode());
    pugi::xml_node props = control.child("controlProperties");
    EXPECT_STREQ(props.child("borderStyle").text().get(), "False");
    EXPECT_STREQ(props.child(VantComXml::ItemHeight).text().get(), "40");
    auto* copy = Make<TVantTableView>("TableView");
    copy->XMLToProperty(control);
    EXPECT_FALSE(copy->IsSkinDrawn());
    EXPECT_EQ(copy->ItemHeight()->FValue, 40);
    props.remove_child("borderStyle");
    props.remove_child(VantComXml::ItemHeight);
    copy->XMLToProperty(control);
    EXPECT_TRUE(copy->IsSkinDrawn());
    // A stored table without a row height gets 48, which differs from the 25 of a new table on the
    // desktop. Changing either number must not change the other.
    EXPECT_EQ(copy->ItemHeight()->FValue, 48);
}

// A tab's area is narrower than its share of the width by the separator and ends 6 above the
// content's bottom, where the indicator lies.
TEST_F(MarkupKindsTest, TabsAreEqualCaptionsWhoseRectanglesAreTheirAreas)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* tabs = Make<TVantAndroidTabs>("Tabs");
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->Size(), QSizeF(340, 36));
        EXPECT_EQ(tabs->DefaultSize(), QSizeF(340, 36));
        EXPECT_EQ(tabs->Items(), QStringList({"选项一", "选项二", "选项三"}));
        EXPECT_EQ(tabs->SeparateWidth(), look == McSketch ? 2 : 1);
        tabs->SetText(QStringLiteral("甲，乙"));
        EXPECT_EQ(tabs->Items().size(), 2);
        tabs->SetSelectedColor(0xFF20A040);
        tabs->SetSelectedIndex(1);
        const QImage image = Render(tabs);
        const QRectF R = tabs->GetContentRect();
        const qreal s = R.width() / 2;
        for (int i = 0; i < 2; ++i) {
            const QRectF caption =
                Ltrb(R.left() + i * s, R.top(), R.left() + (i + 1) * s - tabs->SeparateWidth(), R.bottom() - 6);
            EXPECT_EQ(MarkupLinkArea(tabs, i), caption) << i;
            EXPECT_EQ(MarkupEntryArea(tabs, i), caption) << i;
        }
        // The indicator bar lies under the selected tab only.
        const int barY = static_cast<int>(R.bottom()) - 3;
        // One and a half shares is the middle of the second tab and half a share the middle of the
        // first. The probe's height is inside the strip of 6 below the captions.
        EXPECT_TRUE(Near(image.pixel(static_cast<int>(R.left() + 1.5 * s), barY), 0xFF20A040));
        EXPECT_FALSE(Near(image.pixel(static_cast<int>(R.left() + 0.5 * s), barY), 0xFF20A040));
        // Auto size never shrinks below the size of a new tabs component.
        tabs->SetIsAutoSize(true);
        tabs->SetText(QStringLiteral("a,b"));
        EXPECT_EQ(tabs->Size(), QSizeF(340, 36));
        ClearPage();
    }
}

// Runs the same two presses on three kinds that stand on one page together.
TEST_F(MarkupKindsTest, PressingATableRowATabOrASegmentInPreviewSelectsItAndFollowsItsLink)
{
    auto* table = Make<TVantTableView>("TableView");
    auto* tabs = Make<TVantAndroidTabs>("Tabs");
    tabs->SetPosition(QPointF(10, 300));
    tabs->SetText(QStringLiteral("a,b,c,d"));
    auto* bar = Make<TVantScopeBar>("ScopeBar");
    bar->SetPosition(QPointF(10, 400));
    bar->SetText(QStringLiteral("a,b,c,d"));
    const QList<TVantTextComponent*> kinds = {table, tabs, bar};
    for (TVantTextComponent* com : kinds) {
        // Areas, link targets and commands are prepared for the three before preview starts.
        Render(com);
        com->Links().Items()[2]->SetTargetPageID(QStringLiteral("page3"));
        com->AddInteractiveCmd(com->InteractiveEntries().Items[1], EventClick, com, "Move", true);
    }
    QStringList jumps;
    for (TVantTextComponent* com : kinds)
        com->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    EnterPreview();
    for (TVantTextComponent* com : kinds) {
        // The three handlers write to the same list, and the hook to one list of entries. Both are
        // emptied here, or the results of the previous kind would spoil the comparison.
        jumps.clear();
        StartedEntries.clear();
        PressAt(com, MarkupLinkArea(com, 2).center());
        EXPECT_EQ(com->SelectedIndex(), 2) << com->TypeID().toStdString();
        EXPECT_EQ(jumps, QStringList({"page3"}));
        PressAt(com, MarkupLinkArea(com, 1).center());
        EXPECT_EQ(com->SelectedIndex(), 1);
        EXPECT_EQ(StartedEntries, QList<int>({1}));
    }
}

// ---------------------------------------------------------------------------------------
// data grid

TEST_F(MarkupKindsTest, DataGridLaysOutItsDefaultText)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* grid = Make<TVantDataGrid>("DataGrid");
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->Size(), QSizeF(400, 200));
        EXPECT_EQ(grid->MinSize(), QSizeF(10, 10));
        EXPECT_EQ(grid->RowCount(), 6);
        EXPECT_EQ(grid->ColumnCount(), 5);
        // The scales are percentages of the grid's width: of 400, 25 gives 100 and 12.5 gives 50,
        // and the five together fill the width exactly.
        EXPECT_EQ(grid->Columns().Scale, (QList<double>{25, 12.5, 25, 25, 12.5}));
        QList<int> widths;
        for (int c = 0; c < 5; ++c)
            widths << grid->ColumnWidth(c);
        EXPECT_EQ(widths, (QList<int>{100, 50, 100, 100, 50}));
        EXPECT_EQ(grid->Links().Items().Count(), 6);
        EXPECT_EQ(grid->InteractiveEntries().Items.Count(), 6);
        // The cell keeps its sort mark, since the drawing needs it; only the entry's caption
        // leaves it out.
        EXPECT_EQ(grid->CellItems()[0][1], QStringLiteral("年龄 ^v"));
        for (int h : grid->RowHeights())
            EXPECT_GE(h, 22);
        // Rows are at least the item height; the header band is row 0.
        Render(grid);
        EXPECT_EQ(MarkupLinkArea(grid, 0), Ltrb(0, 0, 400, grid->RowHeights()[0]));
        // A data row takes the larger of the item height and its measured height: a measured 22
        // becomes 25, a measured 30 stays 30. The header above uses its measured height alone.
        EXPECT_EQ(MarkupLinkArea(grid, 1).height(), std::max(25, grid->RowHeights()[1]));
        EXPECT_EQ(MarkupEntryArea(grid, 2), MarkupLinkArea(grid, 2));
        ClearPage();
    }
}

TEST_F(MarkupKindsTest, DataGridWritesItsSettingsAndReadsOlderPages)
{
    auto* grid = Make<TVantDataGrid>("DataGrid");
    pugi::xml_document doc;
    pugi::xml_node control = doc.append_copy(grid->GetXmlNode());
    pugi::xml_node props = control.child("controlProperties");
    EXPECT_STREQ(props.child("showVLine").text().get(), "True");
    EXPECT_STREQ(props.child("showHLine").text().get(), "False");
    EXPECT_STREQ(props.child("showHeader").text().get(), "True");
    // Colours are stored as decimal numbers: this one is 0xFFEEEEEE, the stripe colour that the
    // stripes test looks for.
    EXPECT_STREQ(props.child("interlaceColor").text().get(), "4293848814");
    EXPECT_STREQ(props.child("itemHeight").text().get(), "25");
    EXPECT_STREQ(props.child("isInterlace").text().get(), "True");
    // Pages of older versions without the line elements: lines on, vertical lines off.
    props.remove_child("showHLine");
    props.remove_child("showVLine");
    auto* copy = Make<TVantDataGrid>("DataGrid");
    copy->XMLToProperty(control);
    // The meaning of a missing element is the opposite of a new grid's default: a new grid has
    // vertical lines and no horizontal ones. Using the defaults here would change how stored pages
    // look.
    EXPECT_TRUE(copy->ShowHLine());
    EXPECT_FALSE(copy->ShowVLine());
    EXPECT_EQ(copy->ItemHeight()->FValue, 25);
}

TEST_F(MarkupKindsTest, DataGridSelectionRowHeightsAndEdgeValues)
{
    auto* grid = Make<TVantDataGrid>("DataGrid");
    grid->SetSelectedColor(0xFF2090E0);
    // The header is row 0 and can be selected like a data row.
    grid->SetSelectedIndex(0);
    QImage image = Render(grid);
    // The selected header band is painted over the grey.
    EXPECT_TRUE(Near(image.pixel(395 - 2, grid->RowHeights()[0] / 2 + 4), 0xFF2090E0));
    // An item height of 0 or of no number still draws, with rows of one pixel at least.
    for (float value : {0.0f, -5.0f, std::nanf("")}) {
        // Starts from the grid's current range and replaces only the value, so the limits stay as
        // they are.
        TRange range = *grid->ItemHeight();
        range.FValue = value;
        grid->SetItemHeight(&range);
        image = Render(grid);
        EXPECT_FALSE(image.isNull());
    }
    // A column line of 0 and 1 over three columns: the 1 takes what the others leave.
    grid->SetText(QStringLiteral("a,bb,ccc\r\n{0,1}"));
    // The line in braces describes the columns and is not a row, so it gets no link either.
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Links().Items().Count(), 1);
    const QList<int>& measured = grid->CellWidths();
    // Column 0 has the scale 0 and column 2 has none, so both take their measured width. With 20
    // and 40 measured, column 1 would get 400 - 20 - 40 = 340.
    EXPECT_EQ(grid->ColumnWidth(1), 400 - measured[0] - measured[2]);
    // A backslash-r breaks a cell in two lines: a taller row.
    grid->SetText(QStringLiteral("x\r\nline one\\rline two"));
    EXPECT_GT(grid->RowHeights()[1], grid->RowHeights()[0]);
}

// The header is row 0, so the first flag belongs to row 1. The two texts end on a filled and on a
// plain data row, which shows that the filler goes on from the last row and does not start its
// pattern afresh.
TEST_F(MarkupKindsTest, DataGridStripesKeepAlternatingBelowTheLastRow)
{
    // Rows 2 and 4 are filled; the filler goes on with a plain row, then a filled one.
    struct TCase {
        QString Text;
        QList<bool> Filled; // data rows, then three filler rows
    } const cases[] = {
        {"A,B\r\n1,2\r\n3,4\r\n5,6\r\n7,8", {false, true, false, true, false, true, false}},
        {"A,B\r\n1,2\r\n3,4\r\n5,6", {false, true, false, true, false, true}},
    };
    for (const TCase& c : cases) {
        auto* grid = Make<TVantDataGrid>("DataGrid");
        grid->SetText(c.Text);
        // A selected row would be painted in the selection colour and hide its stripe.
        grid->SetSelectedIndex(-1);
        // Leaves room below the data for the three filler rows that are probed.
        grid->SetHeight(320);
        const QImage image = Render(grid);
        const int x = 150;
        const qreal ih = grid->ItemHeight()->FValue;
        for (int i = 0; i < c.Filled.size(); ++i) {
            const int row = i + 1;
            // Data rows have an area to read. Filler rows have none, so their top is counted on
            // from the last row's bottom in steps of the item height: with five rows, row 6 starts
            // one step below it.
            const qreal top = row < grid->RowCount()
                ? MarkupLinkArea(grid, row).top()
                : MarkupLinkArea(grid, grid->RowCount() - 1).bottom() + (row - grid->RowCount()) * ih;
            const int y = static_cast<int>(top + ih / 2);
            // The two greys are only 17 apart in each channel, so the tolerance must be small to
            // tell a stripe from a plain row.
            EXPECT_TRUE(Near(image.pixel(x, y), c.Filled[i] ? 0xFFEEEEEE : 0xFFFFFFFF, 4))
                << c.Text.toStdString() << " row " << row;
        }
        ClearPage();
    }
}

// Indices count the header as row 0, so the presses at 2 and 1 land on the second and the first
// data row.
TEST_F(MarkupKindsTest, PressingADataGridRowInPreviewSelectsItAndFollowsItsLink)
{
    auto* grid = Make<TVantDataGrid>("DataGrid");
    Render(grid);
    grid->Links().Items()[2]->SetTargetPageID(QStringLiteral("page3"));
    grid->AddInteractiveCmd(grid->InteractiveEntries().Items[1], EventClick, grid, "Move", true);
    QStringList jumps;
    grid->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    EnterPreview();
    PressAt(grid, MarkupLinkArea(grid, 2).center());
    EXPECT_EQ(grid->SelectedIndex(), 2);
    EXPECT_EQ(jumps, QStringList({"page3"}));
    PressAt(grid, MarkupLinkArea(grid, 1).center());
    EXPECT_EQ(grid->SelectedIndex(), 1);
    EXPECT_EQ(StartedEntries, QList<int>({1}));
}

// ---------------------------------------------------------------------------------------
// golden elements

TEST_F(MarkupKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    const QList<TVantComponent*> list =
        LoadGoldenControls(QStringLiteral("components/kinds/markup-controls.xml"),
                           {"Menu", "SiteMap", "Tree", "TableView", "Tabs", "DataGrid", "ScopeBar"});
    // The checks below use fixed positions in the list, so the test stops here if an element was
    // not loaded.
    ASSERT_EQ(list.size(), 7);
    // One selected index for each kind, in the order of the names passed above: 4 for the menu, 2
    // for the site map, and so on. A change in that order must be made here and in the casts
    // below.
    const int selected[] = {4, 2, 6, 1, 2, 3, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(qobject_cast<TVantTextComponent*>(list[i])->SelectedIndex(), selected[i]) << i;
    EXPECT_EQ(qobject_cast<TVantMenu*>(list[0])->ItemHeight()->FValue, 25);
    EXPECT_EQ(qobject_cast<TVantSiteMap*>(list[1])->Tree()->Root()->Items().size(), 4);
    EXPECT_TRUE(qobject_cast<TVantTree*>(list[2])->IsSkinDrawn());
    EXPECT_EQ(qobject_cast<TVantDataGrid*>(list[5])->Links().Items().Count(), 6);
    EXPECT_EQ(qobject_cast<TVantScopeBar*>(list[6])->Items(), QStringList({"全部", "未读"}));
}

TEST_F(MarkupKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    // Names the same seven kinds as the golden elements above.
    ExpectKindsTiedToRows({"Menu", "SiteMap", "Tree", "TableView", "Tabs", "DataGrid", "ScopeBar"});
}

} // namespace
