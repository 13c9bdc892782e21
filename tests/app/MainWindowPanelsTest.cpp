// The main window's side panels: the bars beside them resize them within their limits, a
// click on a bar's grip hides and shows its panel, and the copies edit of the top bar
// checks what is typed into it.
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/edits/NumberEdits.h"
#include "controls/splitter/UXSplitter.h"

namespace vantplex::test {
namespace {

    // sendEvent delivers the event before it returns, so the callers can read the new widths at
    // once. The screen position is worked out from AAt, which is in the widget's own coordinates.
    void SendMouse(QWidget* AWidget, QEvent::Type AType, const QPoint& AAt, Qt::MouseButtons AButtons)
    {
        // Qt reports a move with NoButton as its cause, and the button held during it comes in
        // AButtons. In a release the left button is the cause, but it no longer counts among those
        // held.
        const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(AType, QPointF(AAt), AWidget->mapToGlobal(QPointF(AAt)), button, AButtons, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &event);
    }

    void DragBar(TUXSplitter* ABar, int ADx)
    {
        // The bar is 5 wide, so x = 2 is its middle. The move carries the whole distance, and ADx
        // below zero drags to the left.
        const QPoint from(2, 4);
        SendMouse(ABar, QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendMouse(ABar, QEvent::MouseMove, from + QPoint(ADx, 0), Qt::LeftButton);
        SendMouse(ABar, QEvent::MouseButtonRelease, from + QPoint(ADx, 0), Qt::NoButton);
    }

    // Press and release come at the same point with no move between them, which makes this a click
    // and not a drag.
    void ClickGrip(TUXSplitter* ABar)
    {
        const QPoint at = ABar->GripRect().center();
        SendMouse(ABar, QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(ABar, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    TEST_F(MainWindowTest, TheSideBarsResizeTheirPanelsWithinTheirLimits)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TUXSplitter* left = form->LeftSplitter();
        TUXSplitter* right = form->RightSplitter();
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(left->objectName(), QStringLiteral("Splitter_Left"));
        EXPECT_EQ(left->width(), 5);
        EXPECT_EQ(left->GripRect().height(), 70);
        EXPECT_EQ(left->GripHoverColor(), 0xFF249BA8u);

        ASSERT_EQ(form->LeftPanel()->width(), 110);
        // From 110, a drag by 50 gives 160. A further 500 would give 660 and is held at 400; 600
        // back would go below zero and is held at 110.
        DragBar(left, 50);
        EXPECT_EQ(form->LeftPanel()->width(), 160);
        DragBar(left, 500);
        EXPECT_EQ(form->LeftPanel()->width(), 400);
        DragBar(left, -600);
        EXPECT_EQ(form->LeftPanel()->width(), 110);

        const int x = form->RightPanel()->x();
        // The right panel grows to the left: dragging its bar by -50 takes it from 280 to 330 and
        // moves its left edge by the same 50. A further 800 would give 1130 and is held at 600.
        DragBar(right, -50);
        EXPECT_EQ(form->RightPanel()->width(), 330);
        EXPECT_EQ(form->RightPanel()->x(), x - 50);
        DragBar(right, -800);
        EXPECT_EQ(form->RightPanel()->width(), 600);

        // The widths stay when the window changes size.
        DragBar(right, 320);
        form->resize(1300, 950);
        // The new size may arrive later than the call to resize, so the test waits for it, for at
        // most five seconds.
        EXPECT_TRUE(QTest::qWaitFor([form] { return form->width() == 1300; }, 5000));
        EXPECT_EQ(form->LeftPanel()->width(), 110);
        EXPECT_EQ(form->RightPanel()->width(), 280);
    }

    TEST_F(MainWindowTest, AGripClickHidesItsPanelAndTheNextShowsItAtItsWidth)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TUXSplitter* left = form->LeftSplitter();
        // 110 and 90 make 200, a width that is neither limit, so its return after hiding shows it
        // was remembered.
        DragBar(left, 90);
        ASSERT_EQ(form->LeftPanel()->width(), 200);

        ClickGrip(left);
        EXPECT_FALSE(form->IsLeftPanelShown());
        EXPECT_FALSE(GetAppOption().GetLeftPanelVisible());
        // The width is stored as the panel is hidden, because the panel itself goes down to 0 and
        // could not tell it later.
        EXPECT_EQ(GetAppOption().GetLeftPanelExpandWidth(), 200);
        EXPECT_EQ(form->LeftPanel()->width(), 0);
        // The bar and its grip stay at the window's edge.
        EXPECT_TRUE(left->isVisible());
        EXPECT_LE(left->mapTo(form, QPoint(0, 0)).x(), 5);

        ClickGrip(left);
        EXPECT_TRUE(form->IsLeftPanelShown());
        EXPECT_TRUE(GetAppOption().GetLeftPanelVisible());
        EXPECT_EQ(form->LeftPanel()->width(), 200);

        // A stored width below the least comes back as 110.
        ClickGrip(left);
        // Changed while the panel is hidden, so the next click has to read the stored width: 50
        // lies below the least and becomes 110.
        GetAppOption().SetLeftPanelExpandWidth(50);
        ClickGrip(left);
        EXPECT_EQ(form->LeftPanel()->width(), 110);

        // The right panel likewise.
        TUXSplitter* right = form->RightSplitter();
        ClickGrip(right);
        EXPECT_FALSE(form->IsRightPanelShown());
        EXPECT_FALSE(GetAppOption().GetRightPanelVisible());
        EXPECT_EQ(form->RightPanel()->width(), 0);
        EXPECT_TRUE(right->isVisible());
        ClickGrip(right);
        EXPECT_EQ(form->RightPanel()->width(), 280);
        // Back to the widths the other tests expect.
        GetAppOption().SetLeftPanelExpandWidth(110);
        GetAppOption().Save();
    }

    TEST_F(MainWindowTest, AHiddenPanelStaysHiddenAtTheNextStartAndKeepsItsWidth)
    {
        TFrm_Main* form = Start();
        form->SetRightPanelHidden(true);
        EXPECT_TRUE(form->close());
        // The first window is gone before the second is made, so what the second knows about the
        // panel comes from the stored options.
        Form.reset();
        EXPECT_EQ(GetAppOption().GetRightPanelExpandWidth(), 280);
        form = Start();
        EXPECT_FALSE(form->IsRightPanelShown());
        EXPECT_EQ(form->RightPanel()->width(), 0);
        // The panel is shown again and the options saved, since the hidden state would otherwise
        // reach later windows too.
        form->SetRightPanelHidden(false);
        EXPECT_EQ(form->RightPanel()->width(), 280);
        GetAppOption().Save();
    }

    TEST_F(MainWindowTest, TheCopiesEditKeepsToOneToTenAndStoresWhatItShows)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TNumberEdit* copies = form->CopiesEdit();
        EXPECT_EQ(copies->text(), QStringLiteral("1"));
        // Selecting all first lets the typed text replace the old value. An empty text has no keys
        // to send, so Backspace deletes the selection instead; Return then commits.
        const auto typeAndEnter = [&](const QString& AText) {
            copies->setFocus();
            copies->selectAll();
            if (AText.isEmpty())
                QTest::keyClick(copies, Qt::Key_Backspace);
            else
                QTest::keyClicks(copies, AText);
            QTest::keyClick(copies, Qt::Key_Return);
        };
        // 25 is above the range and is held at 10. An empty box counts as 1. The edit and the
        // stored option must agree after each commit.
        typeAndEnter(QStringLiteral("25"));
        EXPECT_EQ(copies->text(), QStringLiteral("10"));
        EXPECT_EQ(GetAppOption().GetCreateNewComCopies(), 10);
        typeAndEnter(QString());
        EXPECT_EQ(copies->text(), QStringLiteral("1"));
        EXPECT_EQ(GetAppOption().GetCreateNewComCopies(), 1);
        // Digits only: a minus never gets in; 0 is raised to 1.
        typeAndEnter(QStringLiteral("-4"));
        EXPECT_EQ(copies->text(), QStringLiteral("4"));
        EXPECT_EQ(GetAppOption().GetCreateNewComCopies(), 4);
        typeAndEnter(QStringLiteral("0"));
        EXPECT_EQ(copies->text(), QStringLiteral("1"));
        // Leaving the box commits too.
        copies->setFocus();
        copies->selectAll();
        QTest::keyClicks(copies, QStringLiteral("7"));
        // Return is not pressed here: moving the focus to the page is what stores the 7.
        form->ScrollArea()->setFocus();
        EXPECT_EQ(GetAppOption().GetCreateNewComCopies(), 7);
    }

} // namespace
} // namespace vantplex::test
