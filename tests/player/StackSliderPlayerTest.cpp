// The stack panel and the image slider run by the interaction player on the fake clock:
// switches that another component's command starts, and the slider playing by itself,
// jumping from its indicator and handing short swipes to its picture.
#include <QImage>
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "components/PageWorkerServices.h"
#include "components/containers/VantImageSlider.h"
#include "components/containers/VantScrollView.h"
#include "components/containers/VantStackPanel.h"
#include "components/kinds/pictures/VantImage.h"
#include "foundation/bus/MessageCenter.h"
#include "player/PlayerFixture.h"

namespace vantplex::test {
namespace {

    class StackSliderPlayerTest : public PlayerTest {
    protected:
        void SetUp() override
        {
            PlayerTest::SetUp();
            // Has to follow the base SetUp, which registers a fake under "StackPanel"; MakePanel's
            // cast needs the real class.
            Factory.RegisterClass<TVantStackPanel>("StackPanel");
            Factory.RegisterClass<TVantImageSlider>("ImageSlider");
            Factory.RegisterClass<TVantScrollView>("ScrollView");
            Factory.RegisterClass<TVantScrollViewPanelContent>("ScrollViewContentPanel");
            Factory.RegisterClass<TVantImage>("Image");
        }
        void TearDown() override
        {
            // A test that ends in preview, or stops early at a failed ASSERT, is taken out of it
            // while the manager and the fake clock still work.
            if (Worker.Preview)
                LeavePreview();
            PlayerTest::TearDown();
        }
        // Makes a 300 x 100 panel at the origin, the size the coordinates in these tests rely on.
        // Null when the factory made another type, so callers check it first. Items are only ever
        // added: a panel that starts with more than ACount keeps them.
        template <class T>
        T* MakePanel(const char* AKind, int ACount)
        {
            auto* panel = qobject_cast<T*>(Make(Root, QString::fromLatin1(AKind), QString(), QPointF(0, 0)));
            if (!panel)
                return nullptr;
            panel->SetPosition(QPointF(0, 0));
            panel->SetSize(QSizeF(300, 100));
            while (panel->ItemCount() < ACount)
                panel->AppendItem();
            return panel;
        }
        // A picture file of that colour.
        QString Picture(const QString& AName, QRgb AColour)
        {
            QImage image(40, 20, QImage::Format_ARGB32);
            image.fill(AColour);
            const QString path = Dir.filePath(AName);
            image.save(path);
            return path;
        }
        // The indices the slider showed while the clock ran to AUntil, with the time each
        // was applied (to 10 ms).
        QList<std::pair<qint64, int>> Watch(TVantStackPanel* APanel, qint64 AUntil)
        {
            QList<std::pair<qint64, int>> shown;
            int last = APanel->ItemIndex();
            // Needs T0 to be set, as times count from it. The time noted is the first 10 ms step
            // at which the new index is seen, and the index shown at the start is not reported.
            for (qint64 t = Now(); t <= AUntil; t += 10) {
                At(t);
                if (APanel->ItemIndex() != last) {
                    last = APanel->ItemIndex();
                    shown.append({t, last});
                }
            }
            return shown;
        }

        // The directory and the pictures in it are deleted with the fixture.
        QTemporaryDir Dir;
    };

    TEST_F(StackSliderPlayerTest, ASwitchToAnIndexWithoutASubPanelChangesNothing)
    {
        auto* stack = MakePanel<TVantStackPanel>("StackPanel", 3);
        ASSERT_TRUE(stack);
        TVantComponent* button = Box("button", {0, 200});
        // Three sub-panels have the indices 0 to 2, so 5 names none. The parameter name has to be
        // spelled exactly like this: SetParam adds a new parameter when no name matches, and the
        // default would stay in force.
        AddCommand(button, stack, "Switch Stack Panel", {{"SelecedIndex", 5}});
        EnterPreview();
        // Taken after entering preview, so any change found below comes from the switch itself.
        const QList<QPointF> places{stack->Items()[0]->Position(), stack->Items()[1]->Position(),
                                    stack->Items()[2]->Position()};
        FireAndStart(button);
        At(500);
        // The last sub-panel added is the one selected, and it stays so.
        EXPECT_EQ(stack->ItemIndex(), 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stack->Items()[i]->Position(), places[i]);
            EXPECT_TRUE(stack->Items()[i]->Visible());
        }
    }

    TEST_F(StackSliderPlayerTest, APushSwitchThroughThePlayerMovesTheSubPanelsInAndOut)
    {
        auto* stack = MakePanel<TVantStackPanel>("StackPanel", 3);
        ASSERT_TRUE(stack);
        stack->SetAniType(spaPush);
        TVantComponent* button = Box("button", {0, 200});
        AddCommand(button, stack, "Switch Stack Panel", {{"SelecedIndex", 0}});
        EnterPreview();
        FireAndStart(button);
        At(20);
        // The index is applied as the switch starts; the new sub-panel comes from the right.
        EXPECT_EQ(stack->ItemIndex(), 0);
        // Partway through the push, so the incoming sub-panel is somewhere between the right edge
        // at 300 and its place at 0.
        At(120);
        EXPECT_GT(stack->Items()[0]->X(), 0);
        EXPECT_LT(stack->Items()[0]->X(), 300);
        At(600);
        EXPECT_FLOAT_EQ(stack->Items()[0]->X(), 0);
        // The old sub-panel has left by one panel width to the left, although the index went down
        // from 2 to 0.
        EXPECT_FLOAT_EQ(stack->Items()[2]->X(), -300);
        LeavePreview();
        // Leaving preview brings the pushed-out sub-panel back to its place.
        EXPECT_FLOAT_EQ(stack->Items()[2]->X(), 0);
    }

    TEST_F(StackSliderPlayerTest, ASliderPlaysEveryIntervalCountedFromTheEndOfEachSwitch)
    {
        auto* slider = MakePanel<TVantImageSlider>("ImageSlider", 3);
        ASSERT_TRUE(slider);
        EXPECT_TRUE(slider->IsAutoPlay());
        slider->SetAniType(spaPush);
        EnterPreview();
        // The slider starts by itself on entering preview, so time 0 is set here by hand and not
        // by FireAndStart.
        T0 = TVantClock::NowMs();
        EXPECT_EQ(slider->ItemIndex(), 0);
        ASSERT_TRUE(slider->Indicator());
        EXPECT_EQ(slider->Indicator()->Count(), 3);
        EXPECT_TRUE(slider->IsPlaying());
        // The first switch after 3000 ms; each next one 3000 ms after the previous switch's
        // 200 ms animation ended.
        const QList<std::pair<qint64, int>> shown = Watch(slider, 9800);
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[0], (std::pair<qint64, int>{3000, 1}));
        EXPECT_EQ(shown[1].second, 2);
        // After the last picture the slider goes round to the first.
        EXPECT_EQ(shown[2].second, 0);
        for (int i = 1; i < 3; ++i) {
            // 3000 ms of waiting plus the 200 ms animation; the upper bound leaves 30 ms for clock
            // steps.
            EXPECT_GE(shown[i].first - shown[i - 1].first, 3200);
            EXPECT_LE(shown[i].first - shown[i - 1].first, 3230);
        }
        EXPECT_EQ(slider->Indicator()->ItemIndex(), 0);

        // Clearing the page editor stops it.
        GetMessageCenter()->SendMessage(ClearPageWorkerMessage, static_cast<QObject*>(nullptr));
        EXPECT_FALSE(slider->IsPlaying());
        // Long enough for several intervals, so a timer still running would show up.
        EXPECT_TRUE(Watch(slider, 20000).isEmpty());
        LeavePreview();
        // The indicator exists only during preview.
        EXPECT_FALSE(slider->Indicator());
    }

    TEST_F(StackSliderPlayerTest, ASliderWithoutAutoPlayOrWithOnePictureNeverPlays)
    {
        auto* slider = MakePanel<TVantImageSlider>("ImageSlider", 3);
        auto* single = MakePanel<TVantImageSlider>("ImageSlider", 1);
        ASSERT_TRUE(slider && single);
        slider->SetIsAutoPlay(false);
        EnterPreview();
        T0 = TVantClock::NowMs();
        EXPECT_FALSE(slider->IsPlaying());
        EXPECT_FALSE(single->IsPlaying());
        EXPECT_TRUE(Watch(slider, 10000).isEmpty());
        // With a single picture index 1 doesn't exist, and the jump leaves the index at 0.
        single->Jump(1);
        EXPECT_EQ(single->ItemIndex(), 0);
    }

    TEST_F(StackSliderPlayerTest, AnIntervalOutsideItsRangePlaysAtTheNearestEnd)
    {
        auto* slider = MakePanel<TVantImageSlider>("ImageSlider", 2);
        ASSERT_TRUE(slider);
        // As a page's "playInterval" of 0 is read.
        slider->PlayInterval()->CopyFromNewDatas(0, 1000, 1000000, 500);
        EnterPreview();
        T0 = TVantClock::NowMs();
        const QList<std::pair<qint64, int>> shown = Watch(slider, 2000);
        ASSERT_FALSE(shown.isEmpty());
        // The 0 is raised to 1000, the lower end of the range, so the first switch comes at 1000
        // ms.
        EXPECT_EQ(shown[0], (std::pair<qint64, int>{1000, 1}));
        // The second interval starts only when the first switch has ended, so it runs out after
        // the 2000 ms watched.
        EXPECT_EQ(shown.size(), 1);
    }

    TEST_F(StackSliderPlayerTest, LeavingPreviewStopsPlayingAndShowsTheFirstPictureAgain)
    {
        auto* slider = MakePanel<TVantImageSlider>("ImageSlider", 3);
        ASSERT_TRUE(slider);
        EnterPreview();
        T0 = TVantClock::NowMs();
        // Past the first switch at 3000 ms and its animation, and well before the next one.
        At(3500);
        EXPECT_EQ(slider->ItemIndex(), 1);
        LeavePreview();
        EXPECT_FALSE(slider->IsPlaying());
        EXPECT_EQ(slider->ItemIndex(), 0);
        EXPECT_FALSE(slider->MayStart());
    }

    TEST_F(StackSliderPlayerTest, TheIndicatorJumpsOnAMarkAndASwipeOfTwentyOrLessReachesThePicture)
    {
        auto* slider = MakePanel<TVantImageSlider>("ImageSlider", 1);
        ASSERT_TRUE(slider);
        QStringList files{Picture("a.png", 0xFFFF0000), Picture("b.png", 0xFF00FF00), Picture("c.png", 0xFF0000FF)};
        slider->AppendImage(files);
        // The panel began with one item and got three files, yet holds three items and not four.
        ASSERT_EQ(slider->Items().size(), 3);
        // Without playing by itself, the index can change only through the gestures below.
        slider->SetIsAutoPlay(false);
        EnterPreview();
        TSliderIndicator* indicator = slider->Indicator();
        ASSERT_TRUE(indicator);
        // The marks are laid out at the first paint: 3 x 26 - 10 wide, 26 above the bottom.
        QImage canvas(300, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        indicator->Paint(painter);
        painter.end();
        ASSERT_EQ(indicator->IndicatorRects().size(), 3);
        // The row is 68 wide, so it starts at (300 - 68) / 2 = 116, and its top is at 100 - 26 =
        // 74. Each mark is 16 wide with a gap of 10, which puts the third at 116 + 2 x 26 = 168.
        EXPECT_EQ(indicator->IndicatorRects()[0], QRectF(116, 74, 16, 16));
        EXPECT_EQ(indicator->IndicatorRects()[2], QRectF(168, 74, 16, 16));

        TVantComponent* picture = slider->BackgroundImageOf(slider->VisibleItem());
        ASSERT_TRUE(picture);
        // The press is handed on to the picture at the same point. The release is 18 further
        // right, within the limit of 20, so the index stays.
        indicator->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, 100, 40);
        EXPECT_EQ(picture->MouseDownPoint(), QPointF(100, 40));
        indicator->MouseUp(Qt::LeftButton, TShiftState{}, 118, 40);
        // Time 0 is set again after each gesture, so At(500) means 500 ms after that release,
        // enough for a switch to finish.
        T0 = TVantClock::NowMs();
        At(500);
        EXPECT_EQ(slider->ItemIndex(), 0);

        // A longer swipe to the left goes on to the next picture.
        indicator->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, 200, 40);
        indicator->MouseUp(Qt::LeftButton, TShiftState{}, 150, 40);
        T0 = TVantClock::NowMs();
        At(500);
        EXPECT_EQ(slider->ItemIndex(), 1);
        // A click on the last mark.
        indicator->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, 170, 80);
        indicator->MouseUp(Qt::LeftButton, TShiftState{}, 170, 80);
        T0 = TVantClock::NowMs();
        At(500);
        EXPECT_EQ(slider->ItemIndex(), 2);
        EXPECT_EQ(indicator->ItemIndex(), 2);
    }

    TEST_F(StackSliderPlayerTest, SideMarksDrawNoArrowsAndTheirPlacesSelectNothing)
    {
        auto* slider = MakePanel<TVantImageSlider>("ImageSlider", 3);
        ASSERT_TRUE(slider);
        slider->SetIsAutoPlay(false);
        slider->SetIndicatorDirection(sidLeft);
        EnterPreview();
        TSliderIndicator* indicator = slider->Indicator();
        ASSERT_TRUE(indicator);
        // The pointer rests at the left edge, so the missing back arrow is due to the side marks
        // and not to a lack of hovering.
        indicator->MouseMove(TShiftState{}, 10, 50);
        QImage canvas(300, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        indicator->Paint(painter);
        painter.end();
        EXPECT_TRUE(indicator->BackRect().isEmpty());
        // The same 68 long row now stands upright, 10 from the left, starting at (100 - 68) / 2 =
        // 16.
        EXPECT_EQ(indicator->IndicatorRects()[0], QRectF(10, 16, 16, 16));
        // The middle picture has a neighbour on both sides, so a click that did select something
        // would change the index.
        slider->SetItemIndex(1);
        indicator->SetItemIndex(1);
        indicator->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, 290, 50);
        indicator->MouseUp(Qt::LeftButton, TShiftState{}, 290, 50);
        T0 = TVantClock::NowMs();
        At(500);
        EXPECT_EQ(slider->ItemIndex(), 1);

        // With marks at the bottom the hovered arrow is a place to click.
        slider->SetIndicatorDirection(sidBottom);
        indicator->MouseMove(TShiftState{}, 290, 50);
        QImage again(300, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter second(&again);
        indicator->Paint(second);
        second.end();
        // The arrow is 48 square and touches the right edge: 300 - 48 = 252 across and (100 - 48)
        // / 2 = 26 down. The click at (290, 50) that selected nothing before now falls inside it.
        EXPECT_EQ(indicator->NextRect(), QRectF(252, 26, 48, 48));
        indicator->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, 290, 50);
        indicator->MouseUp(Qt::LeftButton, TShiftState{}, 290, 50);
        T0 = TVantClock::NowMs();
        At(500);
        EXPECT_EQ(slider->ItemIndex(), 2);
    }

} // namespace
} // namespace vantplex::test
