// The scroll-area editor in the main window: the marks of a tall phone page, a mark
// dragged through the view, the clip area and the page thumbnail saved with the project.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "editor/scrollclip/ScrollClipManager.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"

namespace vantplex::test {
namespace {

    class MainWindowScrollClipTest : public MainWindowTest {
    protected:
        // A press at a scene point, a move by ADy scene units and the release, through the view.
        void DragScene(const QPointF& AScenePoint, qreal ADy)
        {
            QWidget* viewport = Form->ScrollArea()->viewport();
            const qreal zoom = Form->PageWorker()->ScaleY();
            const QPoint from = Form->ScrollArea()->mapFromScene(AScenePoint);
            const QPoint to = Form->ScrollArea()->mapFromScene(AScenePoint + QPointF(0, ADy * zoom));
            auto send = [viewport](QEvent::Type AType, QPoint APoint, Qt::MouseButton AButton,
                                   Qt::MouseButtons AButtons) {
                QMouseEvent event(AType, QPointF(APoint), QPointF(viewport->mapToGlobal(APoint)), AButton, AButtons,
                                  Qt::NoModifier);
                QApplication::sendEvent(viewport, &event);
            };
            send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        }
    };

    TEST_F(MainWindowScrollClipTest, TheLowerMarkDraggedOnATallPhonePageIsSavedWithAThumbnail)
    {
        const QString path = MakeProject(QStringLiteral("phone"), MtMobile);
        TFrm_Main* form = Start(path);
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_NE(worker, nullptr);
        TScrollClipManager* manager = form->ScrollClipManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->ClipScrollWorker(), nullptr);
        const float width = float(worker->GetContentSize().width());
        // A page of one screen shows no marks.
        EXPECT_FALSE(manager->IsCtrlPointVisible());

        // The page grows to 1000: the lower mark keeps to the page's bottom and shows.
        worker->SetContentSize(QSizeF(width, 1000), false);
        auto* page = dynamic_cast<TVantPage*>(worker->CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(manager->IsCtrlPointVisible());
        EXPECT_FLOAT_EQ(manager->BottomValue(), 1000);
        EXPECT_EQ(page->GetPageDocument()->GetClipArea(), QRectF(0, 0, width, 1000));

        // The lower mark dragged up by 100 in the view.
        TClipScrollControlPoint* bottom = manager->ClipScrollWorker()->BottomCtrlPoint();
        // The view scrolls down to the page's bottom, where the mark is.
        form->ScrollArea()->ReAlign(0, 0);
        form->ScrollArea()->ScrollBy(0, -2000);
        DragScene(bottom->LocalToAbsolute(QPointF(5, 6)), -100);
        EXPECT_FLOAT_EQ(manager->BottomValue(), 900);
        EXPECT_EQ(page->GetPageDocument()->GetClipArea(), QRectF(QPointF(0, 0), QPointF(width, 900)));
        EXPECT_TRUE(page->GetIsModified());
        const QString pageID = page->GetID();

        Type(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(form->CloseProjectQuery(false));
        Form.reset();

        form = Start(path);
        ASSERT_NE(form->PageWorker(), nullptr);
        auto* reopened = dynamic_cast<TVantPage*>(form->PageWorker()->CurrentPage());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetID(), pageID);
        EXPECT_EQ(reopened->GetPageDocument()->GetClipArea(), QRectF(QPointF(0, 0), QPointF(width, 900)));
        EXPECT_FALSE(reopened->GetThumb().isNull());
        EXPECT_LE(reopened->GetThumb().width(), 160);
        EXPECT_LE(reopened->GetThumb().height(), 160);
        // The marks come back where they were saved.
        EXPECT_FLOAT_EQ(form->ScrollClipManager()->BottomValue(), 900);
        EXPECT_TRUE(form->ScrollClipManager()->IsCtrlPointVisible());
    }

} // namespace
} // namespace vantplex::test
