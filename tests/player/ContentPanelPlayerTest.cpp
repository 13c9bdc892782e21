// The content panel and the image carousel run by the interaction player on the fake
// clock: another component's switch command moves the panel's items in and out, and the
// carousel plays by itself, counting each interval from the end of the previous switch.
#include <gtest/gtest.h>

#include "components/PageWorkerServices.h"
#include "components/containers/VantContentPanel.h"
#include "components/containers/VantImageCarousel.h"
#include "components/containers/VantScrollArea.h"
#include "player/PlayerFixture.h"

namespace vantplex::test {
namespace {

    // Registers the component classes so that they can be created by name, then builds a small
    // tree under Root, enters preview and steps the fake clock, reading indexes and positions
    // after each step. Items are added and selected before preview starts, because the player runs
    // on the state it finds there. TearDown leaves a preview that is still open, which covers both
    // a test that never leaves it and one ended early by a failed ASSERT, before the base fixture
    // takes its parts down.
    class ContentPanelPlayerTest : public PlayerTest {
    protected:
        void SetUp() override
        {
            PlayerTest::SetUp();
            Factory.RegisterClass<TVantContentPanel>("ContentPanel");
            Factory.RegisterClass<TVantScrollArea>("ScrollArea");
            Factory.RegisterClass<TVantScrollViewPort>("ScrollViewPort");
            Factory.RegisterClass<TVantImageCarousel>("ImageCarousel");
            Factory.RegisterClass<TVantImageBackground>("ImageBackground");
        }
        void TearDown() override
        {
            if (Worker.Preview)
                LeavePreview();
            PlayerTest::TearDown();
        }
    };

    TEST_F(ContentPanelPlayerTest, ASwitchCommandPushesTheChosenItemInAndTheOneBeforeItOut)
    {
        auto* panel = qobject_cast<TVantContentPanel*>(Make(Root, QStringLiteral("ContentPanel"), QString(), {}));
        ASSERT_TRUE(panel);
        panel->SetPosition(QPointF(0, 0));
        panel->SetSize(QSizeF(300, 100));
        // Tops up to three items whatever number a new panel starts with.
        while (panel->Items().size() < 3)
            panel->AddNewItem();
        panel->SetSelectedIndex(0);
        panel->SetAniType(spaPush);
        TVantComponent* button = Box("button", {0, 200});
        AddCommand(button, panel, "Switch Stack Panel", {{"SelecedIndex", 2}});
        EnterPreview();
        FireAndStart(button);
        At(20);
        // The index changes at the start of the switch, while the items are still moving at 120
        // ms.
        EXPECT_EQ(panel->SelectedIndex(), 2);
        At(120);
        // Strictly between 0 and the panel's width of 300: the item is on its way in from the
        // right edge.
        EXPECT_GT(panel->Items()[2]->X(), 0);
        EXPECT_LT(panel->Items()[2]->X(), 300);
        At(600);
        EXPECT_FLOAT_EQ(panel->Items()[2]->X(), 0);
        // Item 1, the neighbour before the chosen one, ends one panel width to the left, although
        // item 0 was selected when the command fired.
        EXPECT_FLOAT_EQ(panel->Items()[1]->X(), -300);
        EXPECT_TRUE(panel->IsSwitchAllowed());
        EXPECT_TRUE(panel->Items()[2]->IsShow());
        EXPECT_FALSE(panel->Items()[1]->IsShow());
        LeavePreview();
        // Leaving preview undoes what the animation did, so the item pushed out to -300 is back at
        // 0.
        EXPECT_FLOAT_EQ(panel->Items()[1]->X(), 0);
    }

    TEST_F(ContentPanelPlayerTest, ACarouselPlaysEveryIntervalFromTheEndOfEachSwitch)
    {
        auto* carousel = qobject_cast<TVantImageCarousel*>(Make(Root, QStringLiteral("ImageCarousel"), QString(), {}));
        ASSERT_TRUE(carousel);
        carousel->SetPosition(QPointF(0, 0));
        while (carousel->Items().size() < 2)
            carousel->AddNewItem();
        carousel->SetSelectedIndex(0);
        carousel->SetAniType(spaPush);
        EnterPreview();
        // Taken right after preview starts, so the times recorded below count from the start of
        // play.
        T0 = TVantClock::NowMs();
        EXPECT_TRUE(carousel->IsPlaying());
        QList<std::pair<qint64, int>> shown;
        int last = carousel->SelectedIndex();
        // With switches at about 3000, 6200 and 9400 ms, the next would come near 12600, so
        // stopping at 9800 catches exactly three.
        for (qint64 t = 0; t <= 9800; t += 10) {
            At(t);
            if (carousel->SelectedIndex() != last) {
                last = carousel->SelectedIndex();
                shown.append({t, last});
            }
        }
        // 0, 1, 0 ...: the first switch after 3000 ms, each next 3000 ms after the previous
        // switch's 200 ms ended.
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[0], (std::pair<qint64, int>{3000, 1}));
        EXPECT_EQ(shown[1].second, 0);
        EXPECT_EQ(shown[2].second, 1);
        EXPECT_GE(shown[1].first - shown[0].first, 3200);
        // The extra 30 ms is three steps of the 10 ms loop, the grain at which a switch can be
        // noticed.
        EXPECT_LE(shown[1].first - shown[0].first, 3230);
        // The page editor clearing its page stops it for good.
        GetMessageCenter()->SendMessage(ClearPageWorkerMessage, static_cast<QObject*>(nullptr));
        EXPECT_FALSE(carousel->IsPlaying());
        EXPECT_TRUE(carousel->IsStopped());
    }

} // namespace
} // namespace vantplex::test
