// The inspector container: the tabs or the page's own properties, the tab kept across
// selections, the layout panel's sizing rows, and the Links tab's animation picker.
#include <QTest>

#include "PropPanelFixture.h"
#include "controls/HintManager.h"
#include "controls/tabs/UxTabButtons.h"
#include "editor/inspector/FrameComLayout.h"
#include "editor/inspector/FramePageProperty.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "editor/proppanels/VantPropertyPanel.h"

namespace vantplex::test {
namespace {

    // Shows a real container, gives it the page worker and routes its edits to the fixture's sink,
    // so an edit made in a panel reaches the page. A test picks components through Load or shows
    // the page through LoadPageProperties, then reads which sub-panels are hidden, what rows they
    // list or which animation is picked. The container lives through a whole test, so what one
    // load leaves behind, such as the chosen tab, is there for the next.
    class PropPanelContainerTest : public PropPanelTest {
    protected:
        void SetUp() override
        {
            // The base goes first: Sink is empty until it has run, so the container can't be wired
            // before.
            PropPanelTest::SetUp();
            Container = std::make_unique<TVantPropPanelContainer>();
            Container->resize(300, 600);
            Container->show();
            Container->SetPageWorker(Worker);
            Container->SetOnPropPanelValueChangeEvents(Sink);
        }
        void TearDown() override
        {
            // The container goes before the base tears down, so it isn't left holding the worker
            // or a handler that points into the fixture.
            Container.reset();
            PropPanelTest::TearDown();
        }
        // Gives null if the current page isn't a TVantPage.
        TVantPage* Page() const { return dynamic_cast<TVantPage*>(Worker->CurrentPage()); }
        // The current page is passed twice, as the page itself and as the one entry of the page
        // list; tests vary just the components.
        void Load(const QList<TVantComponent*>& AComs) { Container->LoadProperties(Page(), {Page()}, AComs); }
        std::unique_ptr<TVantPropPanelContainer> Container;
    };

    TEST_F(PropPanelContainerTest, ASelectionShowsTheTabsAndNothingSelectedThePagesProperties)
    {
        EXPECT_EQ(Container->SwitchBar()->Count(), 3);
        EXPECT_EQ(Container->SwitchBar()->Items()[0]->Text(), QStringLiteral("属性"));
        EXPECT_EQ(Container->SwitchBar()->Items()[2]->Text(), QStringLiteral("链接"));
        // The page's panel is made on demand: it is null until LoadPageProperties first runs.
        EXPECT_EQ(Container->PagePropertyPanel(), nullptr);

        Container->LoadPageProperties(Page());
        ASSERT_NE(Container->PagePropertyPanel(), nullptr);
        // The tab bar and the property tab make way together, so the two views don't show at once.
        EXPECT_TRUE(Container->HeadContainer()->isHidden());
        EXPECT_TRUE(Container->PropLayout()->isHidden());
        EXPECT_FALSE(Container->PagePropertyPanel()->isHidden());
        EXPECT_EQ(Container->PagePropertyPanel()->Content()->Page(), Page());

        Load({Com(KButton1)});
        EXPECT_FALSE(Container->HeadContainer()->isHidden());
        EXPECT_FALSE(Container->PropLayout()->isHidden());
        // The page's panel is hidden and not destroyed, which is why the last check can still ask
        // it for its page.
        EXPECT_TRUE(Container->PagePropertyPanel()->isHidden());
        EXPECT_FALSE(Container->PropertyPanel()->Rows().isEmpty());
        EXPECT_EQ(Container->SizePosPropPanel()->Rows().size(), 4);
        // An empty list changes nothing.
        Load({});
        // The button's rows from the load before are still there. A property panel given an empty
        // list directly clears itself, so the container has to stop the list before it gets that
        // far.
        EXPECT_FALSE(Container->PropertyPanel()->Rows().isEmpty());

        Container->CleanPropInspector();
        EXPECT_TRUE(Container->PropertyPanel()->IsCleanPropInspector());
        EXPECT_TRUE(Container->SizePosPropPanel()->IsCleanPropInspector());
        Container->DeActive();
        EXPECT_TRUE(Container->isHidden());
        // The page pointer is dropped along with the display, so the hidden panel holds no page
        // that may be closed later.
        EXPECT_EQ(Container->PagePropertyPanel()->Content()->Page(), nullptr);
    }

    TEST_F(PropPanelContainerTest, TheLayoutTabStaysChosenAcrossSelections)
    {
        Load({Com(KButton1)});
        TUxTabButtonBar* bar = Container->SwitchBar();
        // Index 1 is the layout tab, between the properties at 0 and the links at 2.
        QTest::mouseClick(bar->Items()[1], Qt::LeftButton);
        EXPECT_EQ(Container->ShownPanelType(), PtLayout);
        EXPECT_FALSE(Container->LayouPanelScrollbox()->isHidden());
        EXPECT_TRUE(Container->PropLayout()->isHidden());

        Load({Com(KLabel)});
        // The bar's index and the shown panel are checked apart, since a load could reset one and
        // leave the other.
        EXPECT_EQ(bar->SelectedIndex(), 1);
        EXPECT_FALSE(Container->LayouPanelScrollbox()->isHidden());
        EXPECT_TRUE(Container->PropLayout()->isHidden());
        EXPECT_TRUE(Container->LinkContainer()->isHidden());
        // Through the page's properties and back.
        Container->LoadPageProperties(Page());
        Load({Com(KButton2)});
        EXPECT_FALSE(Container->LayouPanelScrollbox()->isHidden());
    }

    TEST_F(PropPanelContainerTest, TheSizingRowsFollowWhatEveryComponentMaySize)
    {
        // Both buttons allow horizontal sizing alone, so the horizontal row is enabled and the
        // vertical one is not.
        Com(KButton1)->SetSizeModes(TComSizeModes{SmHori});
        Com(KButton2)->SetSizeModes(TComSizeModes{SmHori});
        Load({Com(KButton1), Com(KButton2)});
        TLayoutPanel* layout = Container->LayoutPanel();
        EXPECT_TRUE(layout->Lay_HoriSizing->isEnabled());
        EXPECT_FALSE(layout->Lay_VerSizing->isEnabled());
        // The tail shows for two components and is hidden again for one.
        EXPECT_FALSE(layout->Lay_Tail->isHidden());

        Load({Com(KButton1)});
        EXPECT_TRUE(layout->Lay_Tail->isHidden());
    }

    TEST_F(PropPanelContainerTest, TheLinksTabOffersOnlyNoAnimationOnADesktopProject)
    {
        TAniSelector* picker = Container->LinkContainer()->AniSelector();
        // Without the mobile setting the picker still holds one item, but is at most one pixel
        // high, so it takes no visible room.
        ASSERT_EQ(picker->Items().size(), 1);
        EXPECT_EQ(picker->Items().first()->AniType(), AmNone);
        EXPECT_EQ(THintManager::HintText(picker->Items().first()), QStringLiteral("无动画"));
        EXPECT_LE(picker->height(), 1);

        Container->LinkContainer()->SetIsMobilePlatForm(true);
        EXPECT_EQ(picker->height(), 80);
        // Ten tiles: the picker draws none for the iris.
        ASSERT_EQ(picker->Items().size(), 10);
        for (TAniSelectorItem* item : picker->Items())
            EXPECT_EQ(THintManager::HintText(item), TLinkContainer::HintOf(item->AniType()));
        // The iris has a hint although it has no tile, so HintOf must cover more kinds than the
        // picker draws.
        EXPECT_EQ(TLinkContainer::HintOf(AmIris), QStringLiteral("扩展"));
        EXPECT_EQ(TLinkContainer::HintOf(AmFade), QStringLiteral("淡出"));

        // One component: the picker shows its links' animation without raising a change.
        int changes = 0;
        // The counter is attached before the load; a notification raised while the picker is being
        // filled would be counted.
        Container->LinkContainer()->OnAniSelectedChange = [&changes](QObject*, TAniSelectorItem*) { ++changes; };
        Com(KButton1)->Links().SetAnimate(AmSlideUp);
        Load({Com(KButton1)});
        EXPECT_EQ(picker->AniType(), AmSlideUp);
        EXPECT_EQ(changes, 0);
        // The link settings are listed on the Links tab only.
        EXPECT_NE(Container->LinkContainer()->LinkPropPanel()->PropObjectOf(QStringLiteral("LinkEvent")), nullptr);
        EXPECT_EQ(Container->PropertyPanel()->PropObjectOf(QStringLiteral("LinkEvent")), nullptr);
    }

} // namespace
} // namespace vantplex::test
