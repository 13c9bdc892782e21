/*
 * Checks the bars between the panels of a splitter host: dragging, size limits, the grip's click
 * and the grip's colours. The fixture lays out three panels with two bars, each bar resizing its
 * outer panel within its own minimum and maximum while the middle panel takes up the rest. Mouse
 * events are sent directly to a bar, so a drag is a press, moves with the button held and a
 * release, in that order.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "controls/splitter/UXSplitter.h"

namespace {

// A move event names no button of its own; what is held during it goes in AButtons, which is how a
// drag differs from hovering.
void SendMouse(QWidget* AWidget, QEvent::Type AType, const QPoint& AAt, Qt::MouseButtons AButtons)
{
    const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(AType, QPointF(AAt), AWidget->mapToGlobal(QPointF(AAt)), button, AButtons, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &event);
}

// The same at a point of the screen (the bar moves under the pointer while it is dragged).
void SendMouseAt(QWidget* AWidget, QEvent::Type AType, const QPoint& AGlobal, Qt::MouseButtons AButtons)
{
    // The position is mapped anew for each event. A local point worked out before the drag would
    // be off as soon as the bar has moved.
    SendMouse(AWidget, AType, AWidget->mapFromGlobal(AGlobal), AButtons);
}

// Presses the bar away from its grip, moves it ADx to the side and lets go.
void Drag(TUXSplitter* ABar, int ADx)
{
    const QPoint from = ABar->mapToGlobal(QPoint(2, 3));
    SendMouseAt(ABar, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouseAt(ABar, QEvent::MouseMove, from + QPoint(ADx / 2, 0), Qt::LeftButton);
    SendMouseAt(ABar, QEvent::MouseMove, from + QPoint(ADx, 0), Qt::LeftButton);
    SendMouseAt(ABar, QEvent::MouseButtonRelease, from + QPoint(ADx, 0), Qt::NoButton);
}

// Three panels in a row, as in the main window: 150 | the rest | 150.
class UXSplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.setHandleWidth(5);
        for (QWidget*& panel : Panels) {
            panel = new QWidget();
            Host.addWidget(panel);
        }
        Host.setChildrenCollapsible(false);
        Host.setStretchFactor(1, 1);
        // Bar 1 lies between panels 0 and 1 and bar 2 between panels 1 and 2, so they are fetched
        // after the panels are added.
        Left = Host.Splitter(1);
        Right = Host.Splitter(2);
        // With this alignment the bar works on the panel to its right, so dragging it to the left
        // widens that panel.
        Right->SetAlign(TSplitterAlign::Right);
        Left->SetMinSize(110);
        Left->SetMaxSize(300);
        Right->SetMinSize(100);
        Right->SetMaxSize(600);
        Left->SetGripHeight(70);
        Host.resize(1000, 400);
        Host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
        QApplication::processEvents();
        // The 310 stands for the two outer panels of 150 and the two bars of 5. This needs the
        // host's real width, so it comes after showing.
        Host.setSizes({150, Host.width() - 310, 150});
        ASSERT_EQ(Panels[0]->width(), 150);
        ASSERT_EQ(Panels[2]->width(), 150);
    }

    TUXSplitterHost Host{Qt::Horizontal};
    QWidget* Panels[3] = {};
    TUXSplitter* Left = nullptr;
    TUXSplitter* Right = nullptr;
};

} // namespace

TEST_F(UXSplitterTest, ALeftBarWidensItsPanelByTheDragUpToTheMaximum)
{
    int changes = 0;
    Left->OnChange = [&](QObject* ASender) {
        EXPECT_EQ(ASender, Left);
        ++changes;
    };
    EXPECT_EQ(Left->Neighbour(), Panels[0]);
    Drag(Left, 50);
    EXPECT_EQ(Panels[0]->width(), 200);
    EXPECT_EQ(Panels[2]->width(), 150);
    EXPECT_GE(changes, 1);
    // 200 + 250 would be 450, and the maximum holds it at 300. The drag back by 400 then stops at
    // the minimum of 110.
    Drag(Left, 250);
    EXPECT_EQ(Panels[0]->width(), 300);
    Drag(Left, -400);
    EXPECT_EQ(Panels[0]->width(), 110);
}

TEST_F(UXSplitterTest, TheMaximumStaysAfterTheWindowShrinksAndGrows)
{
    // At 450 the panels have to share too little room, and at 1400 there is plenty; neither may
    // replace the maximum of 300 that was set.
    Host.resize(450, 400);
    EXPECT_LT(Panels[0]->width() + Panels[2]->width(), 450);
    Host.resize(1400, 400);
    Drag(Left, 600);
    EXPECT_EQ(Panels[0]->width(), 300);
    EXPECT_EQ(Left->MaxSize(), 300);
}

TEST_F(UXSplitterTest, ARightBarMovesItsPanelLeftAndWidensIt)
{
    EXPECT_EQ(Right->Neighbour(), Panels[2]);
    const int x = Panels[2]->x();
    Drag(Right, -50);
    EXPECT_EQ(Panels[2]->width(), 200);
    EXPECT_EQ(Panels[2]->x(), x - 50);
    EXPECT_EQ(Panels[0]->width(), 150);
}

TEST_F(UXSplitterTest, AClickOnTheGripFiresOnDblClickOnceAndResizesNothing)
{
    int clicks = 0;
    Left->OnDblClick = [&](QObject* ASender) {
        EXPECT_EQ(ASender, Left);
        ++clicks;
    };
    const QRect grip = Left->GripRect();
    ASSERT_EQ(grip.height(), 70);
    ASSERT_EQ(grip.width(), 5);
    const QPoint at = grip.center();
    SendMouse(Left, QEvent::MouseButtonPress, at, Qt::LeftButton);
    // A press that starts on the grip is no drag: moving 40 pixels away and back leaves the panel
    // at 150, and the release on the grip counts as one click.
    SendMouse(Left, QEvent::MouseMove, at + QPoint(40, 0), Qt::LeftButton);
    SendMouse(Left, QEvent::MouseMove, at, Qt::LeftButton);
    SendMouse(Left, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Panels[0]->width(), 150);
    // Hovering the grip shows the hand; leaving the grip the split cursor.
    EXPECT_TRUE(Left->GripHover());
    EXPECT_EQ(Left->cursor().shape(), Qt::PointingHandCursor);
    SendMouse(Left, QEvent::MouseMove, QPoint(2, 3), Qt::NoButton);
    EXPECT_FALSE(Left->GripHover());
    EXPECT_EQ(Left->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(UXSplitterTest, TheGripIsPaintedInTheHoverColourUnderThePointer)
{
    Left->SetGripHoverColor(0xFF249BA8u);
    const QPoint middle = Left->GripRect().center();
    QImage picture = Left->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(middle)), QColor(0x41, 0xC7, 0xD6));
    // No button is held, so this only hovers and switches the grip from its normal colour to the
    // hover colour.
    SendMouse(Left, QEvent::MouseMove, middle, Qt::NoButton);
    picture = Left->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(middle)), QColor(0x24, 0x9B, 0xA8));
    Left->SetShowGrip(false);
    EXPECT_TRUE(Left->GripRect().isEmpty());
}
