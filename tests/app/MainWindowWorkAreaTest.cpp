// The main window's work area: the page worker lives in the editor pane, whose scroll bars
// move it, whose fill surrounds it, and whose zoom the zoom box and the zoom keys follow.
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/edits/NumberEdits.h"
#include "editor/VantPageWorkContainer.h"
#include "controls/splitter/UXSplitter.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/rulers/Rulers.h"

namespace vantplex::test {
namespace {

    using MainWindowWorkAreaTest = MainWindowTest;

    // A splitter dragged with the mouse by ADx pixels.
    void DragSplitter(TUXSplitter* ABar, int ADx)
    {
        const QPoint from(2, 4);
        const QPoint to = from + QPoint(ADx, 0);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), ABar->mapToGlobal(QPointF(from)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ABar, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), ABar->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(ABar, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), ABar->mapToGlobal(QPointF(to)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ABar, &release);
        QApplication::processEvents();
    }

    // A component's box as the scroll area's viewport shows it.
    QRectF InView(TVantPageWorkScrollArea* AArea, TVantComponent* ACom)
    {
        return QRectF(AArea->mapFromScene(ACom->GetAbsoluteRect().topLeft()),
                      AArea->mapFromScene(ACom->GetAbsoluteRect().bottomRight()));
    }

    TEST_F(MainWindowWorkAreaTest, ThePageLivesInTheEditorPaneWithItsBarsFillAndZoom)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorkContainer* pane = form->PageWorkContainer();
        TVantPageWorker* worker = form->PageWorker();
        TVantPageWorkScrollArea* area = form->ScrollArea();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(worker, nullptr);
        EXPECT_TRUE(form->WorkArea()->isAncestorOf(pane));
        EXPECT_EQ(pane->ScrollArea(), area);
        EXPECT_EQ(pane->Worker(), worker);
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(pane->BackgroundColor(), KWorkAreaFillColor);

        // The 1200-wide page is wider than the work area between the panels: the horizontal
        // bar scrolls it, in page units.
        ASSERT_LT(area->width(), 1200);
        EXPECT_TRUE(area->HasHoriScroll());
        EXPECT_TRUE(area->HoriScrollBar().Bar()->isVisible());
        area->HoriScrollBar().SetValue(50);
        EXPECT_EQ(worker->X(), -50);
        EXPECT_EQ(area->PosValue().x(), 50);

        // The zoom keys step the zoom; the zoom box shows the step.
        QComboBox* zoom = form->ZoomBox();
        ASSERT_TRUE(zoom->isVisible());
        EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
        EXPECT_TRUE(area->ComAvailableArea().isEmpty());
        form->ScrollArea()->setFocus();
        Type(Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(worker->ZoomIndex(), 7);
        EXPECT_EQ(zoom->currentText(), QStringLiteral("80%"));
        EXPECT_FLOAT_EQ(pane->OldWorkerScale(), 1.0f);
        // Below 100 % the area where components may be placed is outlined.
        const QRectF limit = area->ComAvailableArea();
        EXPECT_FALSE(limit.isEmpty());
        EXPECT_EQ(limit, PaintComsLimitArea(worker));
        // The page now fits: no bar, the page back at the left edge.
        EXPECT_FALSE(area->HasHoriScroll());
        EXPECT_EQ(worker->X(), 0);

        // A choice in the zoom box zooms the worker.
        emit zoom->activated(11);
        EXPECT_EQ(worker->ZoomIndex(), 11);
        EXPECT_EQ(zoom->currentText(), QStringLiteral("200%"));
        EXPECT_TRUE(area->ComAvailableArea().isEmpty());
        EXPECT_TRUE(area->HasVertScroll());
        Type(Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_EQ(zoom->currentText(), QStringLiteral("300%"));

        // Closing the project empties the pane: no worker, no zoom box.
        ASSERT_TRUE(form->CloseProjectQuery(false));
        EXPECT_EQ(pane->Worker(), nullptr);
        EXPECT_FALSE(pane->isVisible());
        EXPECT_FALSE(zoom->isVisible());
    }

    TEST_F(MainWindowWorkAreaTest, TheSpaceBarHeldDownPansThePage)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_TRUE(form->ScrollArea()->HasHoriScroll());
        form->ScrollArea()->setFocus();
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyPress(target, Qt::Key_Space);
        EXPECT_TRUE(worker->IsDragging());
        // The key repeating while it is held changes nothing.
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(target, &repeatUp);
        EXPECT_TRUE(worker->IsDragging());
        QTest::keyRelease(target, Qt::Key_Space);
        EXPECT_FALSE(worker->IsDragging());

        // A space typed into an edit is text.
        form->CopiesEdit()->setFocus();
        QTest::keyPress(form->CopiesEdit(), Qt::Key_Space);
        EXPECT_FALSE(worker->IsDragging());
        QTest::keyRelease(form->CopiesEdit(), Qt::Key_Space);
    }

    TEST_F(MainWindowWorkAreaTest, TheFillAroundThePageGoesToTheEditorPane)
    {
        struct TCase {
            const char* Name;
            TVantPlatform Platform;
            TAlphaColor Fill;
        };
        // A free-form page with a size is surrounded by its own background colour.
        const TCase cases[] = {{"desktop", MtDesktop, KWorkAreaFillColor},
                               {"phone", MtMobile, KWorkAreaFillColor},
                               {"blank", MtBlank, 0xFFFFFFFFu}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            TFrm_Main* form = Start(MakeProject(QString::fromLatin1(c.Name), c.Platform));
            ASSERT_NE(form->PageWorker(), nullptr);
            EXPECT_EQ(form->PageWorkContainer()->BackgroundColor(), c.Fill);
            // Below the page, above the bar, the user sees the fill: the interaction panel
            // is left at its title bar and the page one zoom step smaller, so that the page
            // ends inside the view.
            auto* split = qobject_cast<QSplitter*>(form->InteractivePanel()->parentWidget());
            ASSERT_NE(split, nullptr);
            split->setSizes({10000, form->InteractivePanel()->TitleBarHeight()});
            form->Action(QStringLiteral("Act_ZoomOut"))->trigger();
            QApplication::processEvents();
            const QImage picture = form->PageWorkContainer()->grab().toImage();
            const QPoint below(20, picture.height() - TVantPageWorkScrollArea::KBarSize - 4);
            ASSERT_LT(form->PageWorker()->sceneBoundingRect().bottom(), below.y());
            EXPECT_EQ(picture.pixel(below), c.Fill);
            Form.reset();
        }
    }

    TEST_F(MainWindowWorkAreaTest, AComponentLeftUnderTheRightPanelCanBeScrolledTo)
    {
        // A phone page in the middle of a wide work area; a button beside it on the right,
        // where the area still shows it.
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        TVantPageWorker* worker = form->PageWorker();
        TVantPageWorkScrollArea* area = form->ScrollArea();
        ASSERT_NE(worker, nullptr);
        ASSERT_FALSE(area->HasHoriScroll());
        ASSERT_GT(worker->X(), 0) << "the phone is centred";
        const QPointF nearRight =
            worker->Content()->AbsoluteToLocal(area->mapToScene(QPoint(int(area->ClientWidth()) - 150, 200)));
        ASSERT_GT(nearRight.x(), worker->GetContentSize().width());
        TVantComponent* button =
            worker->RootGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(nearRight.x(), 100), true);
        ASSERT_NE(button, nullptr);
        // Its right edge 20 pixels from the area's.
        button->SetX(float(button->X() + area->ClientWidth() - 20 - InView(area, button).right()));
        worker->DispatchPropertiesChange({QStringLiteral("X")}, true);
        ASSERT_NEAR(InView(area, button).right(), area->ClientWidth() - 20, 1);
        EXPECT_FALSE(area->HasHoriScroll());

        // The right panel widened as far as it goes: the phone leaves the middle for the
        // button to stay in sight.
        const double centred = worker->X();
        DragSplitter(form->RightSplitter(), -400);
        EXPECT_LT(worker->X(), centred - (centred - worker->X()) / 2);
        EXPECT_LE(InView(area, button).right(), area->ClientWidth());
        EXPECT_FALSE(area->HasHoriScroll());

        // The window narrowed too: the button is under the right panel; the page scrolls
        // to it.
        form->resize(1300, 950);
        ASSERT_TRUE(QTest::qWaitFor([form] { return form->width() == 1300; }, 5000));
        QApplication::processEvents();
        ASSERT_LT(worker->Width(), area->ClientWidth()) << "the phone alone fits";
        ASSERT_GT(InView(area, button).right(), area->width()) << "the button is out of sight";
        ASSERT_TRUE(area->HasHoriScroll());
        EXPECT_TRUE(area->HoriScrollBar().Bar()->isVisible());
        area->HoriScrollBar().SetValue(1.0e6);
        const QRectF seen = InView(area, button);
        EXPECT_LE(seen.right(), area->ClientWidth());
        EXPECT_GE(seen.right(), area->ClientWidth() - worker->AreaHoriMargin() - 1) << "scrolled as far as needed";

        // The button removed (undo of its creation): no bar, the phone centred again.
        form->ScrollArea()->setFocus();
        Type(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_FALSE(PageComponents().contains(button));
        EXPECT_FALSE(area->HasHoriScroll());
        EXPECT_FALSE(area->HoriScrollBar().Bar()->isVisible());
        EXPECT_GT(worker->X(), 0);
    }

    TEST_F(MainWindowWorkAreaTest, AComponentPastThePagesEdgesInAFileCanBeScrolledTo)
    {
        // A desktop page of 1200 x 800 whose button lies past its right and bottom edges,
        // as a file may hold it.
        const QString path = MakeProject(QStringLiteral("past"));
        TFrm_Main* form = Start(path);
        TVantComponent* button =
            form->PageWorker()->RootGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(100, 100), true);
        ASSERT_NE(button, nullptr);
        button->SetX(1300);
        button->SetY(900);
        form->PageWorker()->CurrentPage()->SetIsModified(true);
        Type(Qt::Key_S, Qt::ControlModifier);
        Form.reset();

        form = Start(path);
        TVantPageWorkScrollArea* area = form->ScrollArea();
        ASSERT_EQ(PageComponents().size(), 1);
        button = PageComponents().first();
        ASSERT_EQ(button->X(), 1300);
        ASSERT_TRUE(area->HasHoriScroll());
        ASSERT_TRUE(area->HasVertScroll());
        area->SetPosValue(QPointF(1.0e6, 1.0e6));
        const QRectF seen = InView(area, button);
        EXPECT_LE(seen.right(), area->ClientWidth());
        EXPECT_LE(seen.bottom(), area->ClientHeight());
        EXPECT_GE(seen.left(), 0);
        EXPECT_GE(seen.top(), 0);

        // Moved back onto the page, the bars reach as far as the page again.
        const double pageReach = form->PageWorker()->Width() + TVantPageWorkScrollArea::KBarSize;
        EXPECT_GT(area->HoriScrollBar().Max(), pageReach);
        form->PageWorker()->RootGroup()->SelOneItem(button);
        button->SetX(100);
        button->SetY(100);
        form->PageWorker()->DispatchPropertiesChange({QStringLiteral("X"), QStringLiteral("Y")}, true);
        EXPECT_LE(area->HoriScrollBar().Max(), pageReach);
        EXPECT_LE(area->PosValue().x(), area->HoriScrollBar().Max());
    }

    TEST_F(MainWindowWorkAreaTest, AComponentScrolledToPastThePageMovesByTheStepAndTheRulerGoesAlong)
    {
        // A desktop page of 1200 x 800 with a button past its right and bottom edges, the
        // rulers shown, the view scrolled as far as it goes.
        GetAppOption().SetIsShowRuler(true);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("steps")));
        TVantPageWorker* worker = form->PageWorker();
        TVantPageWorkScrollArea* area = form->ScrollArea();
        TVantComponent* button = worker->RootGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(100, 100), true);
        ASSERT_NE(button, nullptr);
        button->SetX(1300);
        button->SetY(900);
        worker->DispatchPropertiesChange({QStringLiteral("X"), QStringLiteral("Y")}, true);
        area->SetPosValue(QPointF(1.0e6, 1.0e6));
        ASSERT_GT(area->PosValue().x(), worker->Width() - area->ClientWidth());

        // The top ruler's scale runs along the whole view.
        TRuler* ruler = form->PageWorkContainer()->RulerManager()->HoriRuler();
        ASSERT_TRUE(ruler->isVisible());
        EXPECT_GE(ruler->Content()->geometry().right() + 1, area->ClientWidth());

        // The arrow keys move it one pixel; it is not pulled back towards the page.
        worker->RootGroup()->SelOneItem(button);
        area->setFocus();
        form->Action(QStringLiteral("Act_MoveComLeft"))->trigger();
        form->Action(QStringLiteral("Act_MoveComUp"))->trigger();
        EXPECT_EQ(button->X(), 1299);
        EXPECT_EQ(button->Y(), 899);
    }

    TEST_F(MainWindowWorkAreaTest, AStatusBarDroppedBesideThePhoneDocksAndThePhoneStaysInTheMiddle)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("dock"), MtMobile));
        TVantPageWorker* worker = form->PageWorker();
        TVantPageWorkScrollArea* area = form->ScrollArea();
        const double centred = worker->X();
        ASSERT_GT(centred, 0);
        // Dropped right of the phone, near the view's edge: it docks at the page's top.
        const QPointF nearRight =
            worker->Content()->AbsoluteToLocal(area->mapToScene(QPoint(int(area->ClientWidth()) - 100, 200)));
        ASSERT_GT(nearRight.x(), worker->GetContentSize().width() + 200);
        TVantComponent* bar = form->MainManager()->CreateComponentAt(QStringLiteral("StatusBar(IOS)"), nearRight, true);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Position(), QPointF(0, 0));
        EXPECT_EQ(worker->X(), centred);
        EXPECT_FALSE(area->HasHoriScroll());
    }

} // namespace
} // namespace vantplex::test
