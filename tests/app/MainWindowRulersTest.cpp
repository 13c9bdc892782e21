// The main window's rulers and guide lines: Ctrl+R shows the rulers, a drag out of the top
// ruler makes a guide line that the page keeps through saving and reopening, the ruler
// unit and the guide-line menu's commands.
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/AcrossAction.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/rulers/GuideLines.h"
#include "editor/rulers/Rulers.h"
#include "foundation/forms/UXSpeedButton.h"
#include "render/preview/VantPreviewController.h"

namespace vantplex::test {
namespace {

    using MainWindowRulersTest = MainWindowTest;

    // The event is built by hand and handed to AWidget at once, so AAt is in that widget's own
    // coordinates and may lie outside its rectangle. A drag that begins on a ruler and ends over
    // the page therefore goes to the ruler from press to release, as it would for a widget that
    // holds the mouse.
    void SendMouse(QWidget* AWidget, QEvent::Type AType, const QPointF& AAt)
    {
        // Qt reports the buttons still held after the event: none on a release, the left one on a
        // press or a move. The button that caused the event is a separate argument, and a move has
        // none.
        const Qt::MouseButtons buttons = AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(AType, AAt, AWidget->mapToGlobal(AAt),
                          AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &event);
    }

    // The line's position is checked in two forms, as a value on the page and as the button's
    // stored offset, first after the drag and again after the project went through the disk.
    TEST_F(MainWindowRulersTest, ARulerLineIsKeptWithThePageAndDeletedFromItsMenu)
    {
        // Set before the window starts, because the pane takes its first state from the option.
        // With the rulers off, one Ctrl+R has a single possible outcome.
        GetAppOption().SetIsShowRuler(false);
        const QString path = MakeProject(QStringLiteral("rulers"));
        TFrm_Main* form = Start(path);
        TVantPageWorkContainer* pane = form->PageWorkContainer();
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_NE(worker, nullptr);
        EXPECT_FALSE(pane->IsShowRuler());
        TAcrossAction* showRuler = form->Action(QStringLiteral("Act_ShowRuler"));
        EXPECT_EQ(showRuler->text(), QStringLiteral("显示标尺"));

        // Ctrl+R shows them.
        form->ScrollArea()->setFocus();
        Type(Qt::Key_R, Qt::ControlModifier);
        // One stroke has to reach the pane, the stored option and the action's text. The text
        // names what the next trigger will do, so it changes from show to hide.
        EXPECT_TRUE(pane->IsShowRuler());
        EXPECT_TRUE(GetAppOption().GetIsShowRuler());
        EXPECT_EQ(showRuler->text(), QStringLiteral("隐藏标尺"));
        EXPECT_EQ(pane->RulerPopupMenu(), form->RulerMenu());

        // Out of the top ruler, down to the page's y 180.
        TRulerContent* top = pane->RulerManager()->HoriRuler()->Content();
        // The page point (300, 180) is taken to absolute coordinates, then to the pane, then to
        // the ruler's own, since SendMouse expects positions local to the widget that gets them.
        const QPointF target =
            top->mapFrom(pane, pane->AbsoluteToPane(worker->Content()->LocalToAbsolute(QPointF(300, 180))));
        // The press lies at y 10 inside the ruler, the first move goes one pixel to y 11, and the
        // second jumps to the target below the ruler. The x stays the same throughout, so just the
        // distance from the ruler changes.
        SendMouse(top, QEvent::MouseButtonPress, QPointF(target.x(), 10));
        SendMouse(top, QEvent::MouseMove, QPointF(target.x(), 11));
        SendMouse(top, QEvent::MouseMove, target);
        SendMouse(top, QEvent::MouseButtonRelease, target);
        // An assertion that stops the test, since the lines below take first() of the list, which
        // must not be called on an empty one.
        ASSERT_EQ(pane->Buttons().size(), 1);
        EXPECT_TRUE(pane->IsShowGuideLines());
        EXPECT_EQ(form->Action(QStringLiteral("Act_ShowGuideLines"))->text(), QStringLiteral("隐藏参考线"));
        ASSERT_EQ(pane->GuideLineValueList().size(), 1);
        // Mouse positions and page units need not meet exactly, so anything from 179 to 181
        // passes.
        EXPECT_NEAR(pane->GuideLineValueList().first().Value, 180, 1);
        // Read now because closing the project empties the button list. Comparing with the
        // measured offset and not with 180 lets the check after reopening be as tight as 0.001,
        // although the drag itself may be off by up to 1.
        const float stored = pane->Buttons().first()->AbsoluteOffsetValue();

        // Ctrl+S, closed, opened again: the line is back where it was.
        form->ScrollArea()->setFocus();
        Type(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(form->CloseProjectQuery(false));
        EXPECT_TRUE(pane->Buttons().isEmpty());
        // The window is destroyed here, so form and pane are fetched anew below. The older
        // pointers worker, top and showRuler belong to the first window and must not be used from
        // here on.
        Form.reset();
        form = Start(path);
        pane = form->PageWorkContainer();
        ASSERT_EQ(pane->Buttons().size(), 1);
        EXPECT_NEAR(pane->Buttons().first()->AbsoluteOffsetValue(), stored, 1e-3);
        // The flag goes with the axis the value is measured on: this line came from the top ruler
        // and holds a y of 180, so it is false. A line pulled out of the left ruler holds an x and
        // answers true.
        EXPECT_FALSE(pane->Buttons().first()->IsHori());
        EXPECT_NEAR(pane->GuideLineValueList().first().Value, 180, 1);

        // The guide-line menu: lock names what it will do; delete all asks first.
        pane->SetCurrentGuidelineButton(pane->Buttons().first());
        // The menu is not popped up. The current button is set directly and aboutToShow is emitted
        // before each reading of the lock text, as Qt would do when the menu opens.
        QMenu* menu = form->GuideLineMenu();
        emit menu->aboutToShow();
        TAcrossAction* lock = form->Action(QStringLiteral("Act_LockGuideLine"));
        EXPECT_EQ(lock->text(), QStringLiteral("锁定参考线"));
        lock->trigger();
        EXPECT_TRUE(pane->Buttons().first()->IsLocked());
        emit menu->aboutToShow();
        EXPECT_EQ(lock->text(), QStringLiteral("解锁参考线"));
        // The alert is answered from Log.Answer, so the same command runs once refused and once
        // confirmed. That gives the two requests counted below, with the line surviving the first.
        Log.Answer = mrNo;
        form->Action(QStringLiteral("Act_DeleteAllGuidelines"))->trigger();
        EXPECT_EQ(pane->Buttons().size(), 1);
        Log.Answer = mrYes;
        form->Action(QStringLiteral("Act_DeleteAllGuidelines"))->trigger();
        const QList<TAlertRequest> asked = AlertsWithText(QStringLiteral("确定要删除所有参考线吗？"));
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked.first().Title, QStringLiteral("确认"));
        EXPECT_TRUE(pane->Buttons().isEmpty());
        EXPECT_TRUE(pane->GuideLineValueList().isEmpty());
    }

    // The first half checks that a unit command reaches the ruler manager, the option and the
    // check marks. The second half walks through the states in which rulers and guide lines depend
    // on each other.
    TEST_F(MainWindowRulersTest, TheUnitAndTheRulersGoWithTheGuideLines)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("units")));
        TVantPageWorkContainer* pane = form->PageWorkContainer();
        form->Action(QStringLiteral("Act_RulerModePixel"))->trigger();
        EXPECT_EQ(pane->RulerManager()->RulerMode(), rmPixel);
        EXPECT_TRUE(form->Action(QStringLiteral("Act_RulerModePixel"))->isChecked());
        EXPECT_EQ(GetAppOption().GetRulerMode(), rmPixel);
        form->Action(QStringLiteral("Act_RulerModePercent"))->trigger();
        // The units exclude one another: choosing percent has to take the check mark off pixel.
        EXPECT_FALSE(form->Action(QStringLiteral("Act_RulerModePixel"))->isChecked());
        EXPECT_EQ(GetAppOption().GetRulerMode(), rmPercent);
        // The ruler edge is black on a desktop project.
        EXPECT_EQ(pane->RulerManager()->RulerEdgeColor(), 0xFF000000u);

        // Guide lines shown without rulers bring them; rulers hidden take the lines along,
        // and shown again bring them back.
        if (pane->IsShowRuler())
            form->Action(QStringLiteral("Act_ShowRuler"))->trigger();
        // The commands below are toggles, so their outcome depends on this starting state. From
        // rulers off, showing the lines turns both on, the ruler command turns both off, and the
        // same command again turns both on.
        ASSERT_FALSE(pane->IsShowRuler());
        form->Action(QStringLiteral("Act_ShowGuideLines"))->trigger();
        EXPECT_TRUE(pane->IsShowGuideLines());
        EXPECT_TRUE(pane->IsShowRuler());
        form->Action(QStringLiteral("Act_ShowRuler"))->trigger();
        EXPECT_FALSE(pane->IsShowRuler());
        EXPECT_FALSE(pane->IsShowGuideLines());
        form->Action(QStringLiteral("Act_ShowRuler"))->trigger();
        EXPECT_TRUE(pane->IsShowGuideLines());
        EXPECT_EQ(form->Action(QStringLiteral("Act_ShowGuideLines"))->text(), QStringLiteral("隐藏参考线"));
    }

    TEST_F(MainWindowRulersTest, ThePreviewShowsNeitherRulersNorGuideLinesAndGivesThemBack)
    {
        GetAppOption().SetIsShowRuler(true);
        GetAppOption().SetIsShowGuideLines(true);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("preview"), MtMobile));
        TVantPageWorkContainer* pane = form->PageWorkContainer();
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_TRUE(worker && worker->CurrentPage());
        ASSERT_TRUE(pane->IsShowRuler());
        // One line is enough to give the loops over Buttons() something to check; over an empty
        // list they would pass without testing anything.
        TGuideLineButton* line = pane->AddGuideLine({true, false, 120});
        ASSERT_TRUE(line && line->Line());
        pane->SetIsShowGuideLines(true);

        form->setFocus();
        Type(Qt::Key_F5);
        TVantPreviewController* controller = form->PreviewController();
        ASSERT_TRUE(controller);
        ASSERT_TRUE(worker->IsPreview());
        // isVisibleTo(pane) asks whether the ruler itself is hidden inside the pane, whatever the
        // state of the window around it.
        EXPECT_FALSE(pane->RulerManager()->HoriRuler()->isVisibleTo(pane));
        EXPECT_FALSE(pane->RulerManager()->VertRuler()->isVisibleTo(pane));
        // The preview has the whole work area, and no line lies over it.
        EXPECT_EQ(pane->ScrollArea()->geometry(), pane->rect());
        for (const TGuideLineButton* button : pane->Buttons())
            EXPECT_FALSE(button->Line()->isVisible());
        // The settings are the user's and stay.
        EXPECT_TRUE(GetAppOption().GetIsShowRuler());
        EXPECT_TRUE(GetAppOption().GetIsShowGuideLines());

        QTest::mousePress(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        QTest::mouseRelease(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        // The controller may outlive the release of the button for a while, so the test waits up
        // to 5 seconds for it to leave the form. The controller pointer must not be used after
        // this.
        ASSERT_TRUE(QTest::qWaitFor([form] { return form->findChildren<TVantPreviewController*>().isEmpty(); }, 5000));
        EXPECT_TRUE(pane->IsShowRuler());
        EXPECT_TRUE(pane->RulerManager()->HoriRuler()->isVisibleTo(pane));
        EXPECT_TRUE(pane->IsShowGuideLines());
        ASSERT_FALSE(pane->Buttons().isEmpty());
        for (const TGuideLineButton* button : pane->Buttons())
            EXPECT_TRUE(button->Line()->isVisible());
        EXPECT_EQ(form->Action(QStringLiteral("Act_ShowRuler"))->text(), QStringLiteral("隐藏标尺"));
    }

    TEST_F(MainWindowRulersTest, AGuideLineBesideAScrolledPhonePageStaysWhereItWasDrawn)
    {
        // A phone page with a button far to its right: the work area scrolls to it.
        GetAppOption().SetIsShowRuler(true);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("beside"), MtMobile));
        TVantPageWorkContainer* pane = form->PageWorkContainer();
        TVantPageWorker* worker = form->PageWorker();
        TVantPageWorkScrollArea* area = form->ScrollArea();
        ASSERT_TRUE(pane->IsShowRuler());
        TVantComponent* button = worker->RootGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(100, 100), true);
        ASSERT_NE(button, nullptr);
        button->SetX(1500);
        worker->DispatchPropertiesChange({QStringLiteral("X")}, true);
        ASSERT_TRUE(area->HasHoriScroll());
        area->HoriScrollBar().SetValue(1.0e6);
        // The view must really have moved. At a scroll position of 0 the drag would give 1400 even
        // if the scroll offset were left out of the calculation.
        ASSERT_GT(area->PosValue().x(), 0);

        // Out of the left ruler, right to the page's x 1400.
        TRulerContent* left = pane->RulerManager()->VertRuler()->Content();
        // The conversion is done after scrolling, because the same page point lies elsewhere in
        // the pane once the bar has moved.
        const QPointF target =
            left->mapFrom(pane, pane->AbsoluteToPane(worker->Content()->LocalToAbsolute(QPointF(1400, 200))));
        SendMouse(left, QEvent::MouseButtonPress, QPointF(10, target.y()));
        SendMouse(left, QEvent::MouseMove, QPointF(11, target.y()));
        SendMouse(left, QEvent::MouseMove, target);
        SendMouse(left, QEvent::MouseButtonRelease, target);
        ASSERT_EQ(pane->Buttons().size(), 1);
        ASSERT_TRUE(pane->Buttons().first()->IsHori());
        EXPECT_NEAR(pane->GuideLineValueList().first().Value, 1400, 1);
        // Kept measured from the page's left edge.
        EXPECT_NEAR(pane->Buttons().first()->AbsoluteOffsetValue(), 1400, 1);

        // The button moved back a little: the bars reach less far, the page is placed
        // again, and the line stays on the page's x 1400.
        worker->RootGroup()->SelOneItem(button);
        // Moving the button from 1500 to 1450 shortens the content by 50 while the view stands
        // near its right end, which is the case where a line kept in view coordinates would drift
        // off the page's x 1400.
        button->SetX(1450);
        worker->DispatchPropertiesChange({QStringLiteral("X")}, true);
        ASSERT_EQ(pane->Buttons().size(), 1);
        EXPECT_NEAR(pane->GuideLineValueList().first().Value, 1400, 1);
        // This checks where the line is drawn, not the number it stores: its value on the
        // guide-line layer is taken to absolute coordinates and back into the page. The y of 0 is
        // a filler, since just x is compared.
        const QPointF onLayer(pane->Buttons().first()->Line()->Value(), 0);
        EXPECT_NEAR(worker->Content()->AbsoluteToLocal(area->GuideLineLayer()->LocalToAbsolute(onLayer)).x(), 1400, 1);
    }

} // namespace
} // namespace vantplex::test
