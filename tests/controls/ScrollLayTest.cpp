// The overlay scroll layer: scrolling within the content, locking, the wheel and drags
// through the input hub, the desktop bars and the fading mobile indicator.
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/RootUIManger.h"
#include "controls/ScrollLay.h"
#include "foundation/core/VantClock.h"

namespace {

// A main window holding a view of a scene: an owner item at (100, 100) with a layer of
// 200 x 400 over content 1000 high (scene and window coordinates are the same).
class ScrollLayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(800, 600);
        View = new QGraphicsView(&Scene, &Form);
        View->setFrameShape(QFrame::NoFrame);
        View->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        View->setGeometry(0, 0, 800, 600);
        Scene.setSceneRect(0, 0, 800, 600);
        Owner = Scene.addRect(0, 0, 200, 400);
        Owner->setPos(100, 100);
        Content = new QGraphicsRectItem(0, 0, 200, 1000, Owner);
        Lay = new TScrollLay(Owner);
        Lay->SetViewportSize({200, 400});
        Lay->SetMaxValue({200, 1000});
        Lay->SetViewPort(Content);
        Form.show();
        SetRootUIMainForm(&Form);
        GetRootUIManger()->StopMainMouseWheel = false;
    }
    void TearDown() override
    {
        delete Lay;
        SetRootUIMainForm(nullptr);
        if (TVantClock::IsFake())
            TVantClock::UseRealClock();
    }
    void Wheel(float AX, float AY, int ADelta)
    {
        GetRootUIManger()->RegMouseMove({}, AX, AY);
        bool handled = false;
        GetRootUIManger()->RegMouseWheel({}, ADelta, handled);
    }

    QWidget Form;
    QGraphicsScene Scene;
    QGraphicsView* View = nullptr;
    QGraphicsRectItem* Owner = nullptr;
    QGraphicsRectItem* Content = nullptr;
    TScrollLay* Lay = nullptr;
};

TEST_F(ScrollLayTest, ScrollsWithinTheContentOnlyWhenUnlocked)
{
    Lay->SetIsMobilePlatform(false);
    int scrolls = 0;
    Lay->OnVerScroll = [&](TScrollLay*) { ++scrolls; };
    // A new layer is locked: no call, wheel or drag moves it.
    Lay->ScrollBy(0, 700);
    Lay->ScrollTo(0, 300);
    Wheel(150, 200, -120);
    GetRootUIManger()->RegMouseDown(Qt::LeftButton, {}, 150, 300);
    GetRootUIManger()->RegMouseMove({}, 150, 200);
    GetRootUIManger()->RegMouseUp(Qt::LeftButton, {}, 150, 200);
    EXPECT_EQ(Lay->VPosition(), 0);
    EXPECT_EQ(Content->pos(), QPointF(0, 0));

    Lay->SetIsLocked(false);
    Lay->ScrollBy(0, 700);
    EXPECT_EQ(Lay->VPosition(), 600);
    EXPECT_EQ(Content->pos(), QPointF(0, -600));
    Lay->ScrollBy(0, -1000);
    EXPECT_EQ(Lay->VPosition(), 0);
    EXPECT_EQ(Content->pos(), QPointF(0, 0));
    // ScrollTo keeps to the same range (never past the last screen).
    Lay->ScrollTo(50, 900);
    EXPECT_EQ(Lay->VPosition(), 600);
    EXPECT_EQ(Lay->HPosition(), 0);
    EXPECT_EQ(Content->pos(), QPointF(0, -600));
    EXPECT_EQ(scrolls, 3);
}

TEST_F(ScrollLayTest, AWheelNotchOverItScrollsFiftyAndKeepsThePageStill)
{
    Lay->SetIsMobilePlatform(false);
    Lay->SetIsLocked(false);
    Wheel(150, 200, -120);
    EXPECT_EQ(Lay->VPosition(), 50);
    EXPECT_TRUE(GetRootUIManger()->StopMainMouseWheel);
    Wheel(150, 200, 120);
    EXPECT_EQ(Lay->VPosition(), 0);
    // A fine wheel scrolls once its parts make a notch.
    Wheel(150, 200, -60);
    EXPECT_EQ(Lay->VPosition(), 0);
    Wheel(150, 200, -60);
    EXPECT_EQ(Lay->VPosition(), 50);
    // Elsewhere the flag is cleared and nothing scrolls.
    Wheel(700, 50, -120);
    EXPECT_FALSE(GetRootUIManger()->StopMainMouseWheel);
    EXPECT_EQ(Lay->VPosition(), 50);
    // The layer's end takes its flag with it.
    Wheel(150, 200, -120);
    EXPECT_TRUE(GetRootUIManger()->StopMainMouseWheel);
    delete Lay;
    Lay = nullptr;
    EXPECT_FALSE(GetRootUIManger()->StopMainMouseWheel);
}

TEST_F(ScrollLayTest, ADragFollowsThePointerButAPressOnABarStartsNone)
{
    Lay->SetIsMobilePlatform(false);
    Lay->SetIsLocked(false);
    ASSERT_TRUE(Lay->VScrollBar()->isVisible());
    EXPECT_EQ(Lay->VScrollBar()->sceneBoundingRect(), QRectF(284, 100, 16, 400));
    EXPECT_FALSE(Lay->HScrollBar()->isVisible()); // no horizontal scrolling asked for

    TRootUIManger* hub = GetRootUIManger();
    hub->RegMouseDown(Qt::LeftButton, {}, 150, 400);
    EXPECT_TRUE(Lay->IsPressed());
    hub->RegMouseMove({}, 150, 330);
    EXPECT_EQ(Lay->VPosition(), 70);
    hub->RegMouseMove({}, 140, 330); // sideways only: nothing
    EXPECT_EQ(Lay->VPosition(), 70);
    hub->RegMouseMove({}, 150, 350);
    EXPECT_EQ(Lay->VPosition(), 50);
    EXPECT_TRUE(Lay->IsFocused());
    hub->RegMouseUp(Qt::LeftButton, {}, 150, 350);
    hub->RegMouseMove({}, 150, 250);
    EXPECT_EQ(Lay->VPosition(), 50);

    // On the bar (and on the layer's edge) a press is the bar's.
    hub->RegMouseDown(Qt::LeftButton, {}, 290, 300);
    EXPECT_FALSE(Lay->IsPressed());
    hub->RegMouseDown(Qt::LeftButton, {}, 100.5f, 300);
    EXPECT_FALSE(Lay->IsPressed());
    hub->RegMouseMove({}, 700, 50);
    EXPECT_FALSE(Lay->IsFocused());

    // An application layer ignores drags while a preview scroll view has the pointer.
    Lay->SetIsAppScroll(true);
    hub->PreviewScrollViewHovered = true;
    hub->RegMouseDown(Qt::LeftButton, {}, 150, 400);
    hub->RegMouseMove({}, 150, 300);
    EXPECT_EQ(Lay->VPosition(), 50);
    hub->PreviewScrollViewHovered = false;
    hub->RegMouseUp(Qt::LeftButton, {}, 150, 300);
}

TEST_F(ScrollLayTest, WithTwoLayersTheOneUnderThePointerKeepsThePageStill)
{
    Lay->SetIsMobilePlatform(false);
    Lay->SetIsLocked(false);
    auto* owner2 = Scene.addRect(0, 0, 200, 400);
    owner2->setPos(400, 100);
    auto* content2 = new QGraphicsRectItem(0, 0, 200, 1000, owner2);
    auto* lay2 = new TScrollLay(owner2); // hooked after the first
    lay2->SetViewportSize({200, 400});
    lay2->SetMaxValue({200, 1000});
    lay2->SetViewPort(content2);
    lay2->SetIsMobilePlatform(false);
    lay2->SetIsLocked(false);

    Wheel(150, 200, -120);
    EXPECT_EQ(Lay->VPosition(), 50);
    EXPECT_EQ(lay2->VPosition(), 0);
    EXPECT_TRUE(GetRootUIManger()->StopMainMouseWheel);
    Wheel(450, 200, -120);
    EXPECT_EQ(Lay->VPosition(), 50);
    EXPECT_EQ(lay2->VPosition(), 50);
    EXPECT_TRUE(GetRootUIManger()->StopMainMouseWheel);
    Wheel(700, 50, -120);
    EXPECT_FALSE(GetRootUIManger()->StopMainMouseWheel);

    // A layer locked again gives the wheel back; one going leaves another's claim alone.
    Wheel(450, 200, -120);
    lay2->SetIsLocked(true);
    Wheel(450, 200, -120);
    EXPECT_FALSE(GetRootUIManger()->StopMainMouseWheel);
    Wheel(150, 200, -120);
    EXPECT_TRUE(GetRootUIManger()->StopMainMouseWheel);
    delete lay2;
    EXPECT_TRUE(GetRootUIManger()->StopMainMouseWheel);
}

TEST_F(ScrollLayTest, ContentNoTallerThanTheViewportHidesTheBarAndIgnoresTheWheel)
{
    Lay->SetIsMobilePlatform(false);
    Lay->SetIsLocked(false);
    Lay->SetMaxValue({200, 400});
    EXPECT_FALSE(Lay->VScrollBar()->isVisible());
    Wheel(150, 200, -120);
    EXPECT_EQ(Lay->VPosition(), 0);
}

TEST_F(ScrollLayTest, TheMobileIndicatorShowsAtItsPlaceAndFadesInOneSecond)
{
    TVantClock::UseFakeClock();
    Lay->SetIsMobilePlatform(true);
    Lay->SetIsLocked(false);
    EXPECT_EQ(Lay->VScrollBar(), nullptr);
    EXPECT_EQ(Lay->IndicatorAlpha(), 0);
    Lay->ScrollTo(0, 600);
    EXPECT_EQ(Lay->VPosition(), 600);
    EXPECT_EQ(Lay->IndicatorRect(), QRectF(194, 240, 6, 160));
    EXPECT_DOUBLE_EQ(Lay->IndicatorAlpha(), 0.3);

    // Painted: black at 0.3 over white in the rightmost 6 pixels, nothing elsewhere.
    QImage picture(200, 400, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        Lay->paint(&painter, nullptr, nullptr);
    }
    const QColor inside = picture.pixelColor(197, 320);
    EXPECT_NEAR(inside.red(), 178, 3);
    EXPECT_EQ(picture.pixelColor(197, 100), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(190, 320), QColor(Qt::white));

    TVantClock::Advance(20 * 49);
    EXPECT_GT(Lay->IndicatorAlpha(), 0);
    TVantClock::Advance(20);
    EXPECT_EQ(Lay->IndicatorAlpha(), 0);
    EXPECT_EQ(TVantClock::NextDueInMs(), -1);

    // Turned off, a scroll shows no indicator.
    Lay->SetShowScrollBars(false);
    Lay->ScrollBy(0, -100);
    EXPECT_EQ(Lay->VPosition(), 500);
    EXPECT_EQ(Lay->IndicatorAlpha(), 0);
}

TEST_F(ScrollLayTest, AMobileLayerTakesTheWheelFromThePageEverywhere)
{
    Lay->SetIsMobilePlatform(true);
    Lay->SetIsLocked(false);
    Wheel(700, 50, -120);
    EXPECT_TRUE(GetRootUIManger()->StopMainMouseWheel);
    EXPECT_EQ(Lay->VPosition(), 0);
}

} // namespace
