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
#include "editor/interactions/InteractivePanel.h"

namespace vantplex::test {
namespace {

    using MainWindowWorkAreaTest = MainWindowTest;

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

} // namespace
} // namespace vantplex::test
