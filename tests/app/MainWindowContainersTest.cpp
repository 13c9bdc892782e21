// Content panels and image carousels in the real main window: the search box makes them, a
// double click on the selected carousel asks for pictures, and in the full-window preview the
// carousel plays with its indicator while the content panel shows its scroll area.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/containers/VantContentPanel.h"
#include "components/containers/VantImageCarousel.h"
#include "components/containers/VantScrollArea.h"
#include "controls/ScrollLay.h"
#include "controls/combo/QuickComboEdit.h"
#include "project/manager/ProjectDisplay.h"
#include "project/VantPageItem.h"

namespace vantplex::test {
namespace {

    // Builds components in the editor of a running main window, enters the preview with F5, and
    // checks what the page then holds and how it reacts to the mouse. Each test looks its
    // components up again through Find once the preview is on, instead of reusing pointers taken
    // in the editor. The picture chooser is static state of the carousel class, so the fixture
    // clears it after every test. Mouse input goes to the native window, so points are first
    // mapped from component to scene to window.
    class MainWindowContainersTest : public MainWindowTest {
    protected:
        void TearDown() override
        {
            // The chooser installed by a test captures that test's local counter by reference, so
            // it must not stay callable once the test body has returned.
            TVantImageCarousel::SetPictureChooser({});
            MainWindowTest::TearDown();
        }
        template <typename T>
        T* Find() const
        {
            // The first match in page order wins, so a test that needs a particular one of several
            // components of a type cannot rely on this.
            for (TVantComponent* com : PageComponents())
                if (auto* found = qobject_cast<T*>(com))
                    return found;
            return nullptr;
        }
        QString Picture(const QString& AName)
        {
            QImage image(60, 30, QImage::Format_ARGB32);
            image.fill(qRgb(40, 120, 200));
            // The file suffix in the name selects the image format, so the name must carry one, as
            // in "one.png".
            const QString path = Dir.filePath(AName);
            image.save(path);
            return path;
        }
    };

    TEST_F(MainWindowContainersTest, TheSearchBoxMakesAContentPanelAndACarouselThatPlaysInPreview)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_TRUE(worker && worker->CurrentPage());
        form->SearchBox()->OnQuickSelected(QStringLiteral("ContentPanel"), QString());
        form->SearchBox()->OnQuickSelected(QStringLiteral("ImageCarousel"), QString());

        auto* panel = Find<TVantContentPanel>();
        ASSERT_TRUE(panel);
        // A new panel already holds one item, a scroll area that has its view port.
        ASSERT_EQ(panel->Items().size(), 1);
        auto* area = qobject_cast<TVantScrollArea*>(panel->Items().first());
        ASSERT_TRUE(area);
        EXPECT_TRUE(area->ViewPort());
        EXPECT_EQ(area->Alias(), QStringLiteral("Panel 1"));

        auto* carousel = Find<TVantImageCarousel>();
        ASSERT_TRUE(carousel);
        EXPECT_TRUE(carousel->Items().isEmpty());
        const QStringList files{Picture(QStringLiteral("one.png")), Picture(QStringLiteral("two.png"))};
        int asked = 0;
        // The counter is captured by reference so the test sees the calls; the file list is
        // captured by value. The chooser must be in place before the double click below asks for
        // pictures.
        TVantImageCarousel::SetPictureChooser([&asked, files](TVantImageCarousel*, int) {
            ++asked;
            return files;
        });
        carousel->DoDoubleClickBySel();
        EXPECT_EQ(asked, 1);
        // Each chosen file becomes one item: the carousel was empty, and two paths give two items.
        EXPECT_EQ(carousel->Items().size(), 2);

        form->setFocus();
        Type(Qt::Key_F5);
        ASSERT_TRUE(worker->IsPreview());
        auto* shown = Find<TVantImageCarousel>();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Items().size(), 2);
        EXPECT_TRUE(shown->IsPlaying());
        EXPECT_TRUE(shown->IndicatorLayer());
        auto* shownPanel = Find<TVantContentPanel>();
        ASSERT_TRUE(shownPanel);
        EXPECT_TRUE(qobject_cast<TVantScrollArea*>(shownPanel->SelectedItem()));
    }

    // A drag over a component of the page a scroll area shows scrolls it in the full-window
    // preview: the component takes the press itself, the area follows the drag once.
    TEST_F(MainWindowContainersTest, DraggingOverAnIncludedComponentScrollsTheAreaOnce)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("scroll")));
        IProjectDisplay* display = form->ProjectDisplay();
        ASSERT_NE(display, nullptr);
        TVantPage* first = display->GetCurrentOpenPage();
        ASSERT_NE(first, nullptr);
        auto* tall = dynamic_cast<TVantPage*>(display->ExecuteAction(paNewPage, nullptr));
        ASSERT_NE(tall, nullptr);
        // Pending events are handled after each page step, so work queued by making or opening a
        // page is done before the next step.
        QCoreApplication::processEvents();
        // Components are created on the open page, so the tall page is opened to receive its
        // buttons and the first page is opened again before the scroll area is made.
        display->OpenPage(tall);
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->MainManager()->CreateComponentAt(QStringLiteral("Button"), QPointF(20, 20), true));
        // The button at 900 makes the shown page taller than the area, which leaves room to
        // scroll.
        ASSERT_TRUE(form->MainManager()->CreateComponentAt(QStringLiteral("Button"), QPointF(20, 900), true));
        display->OpenPage(first);
        QCoreApplication::processEvents();
        auto* made = qobject_cast<TVantScrollArea*>(
            form->MainManager()->CreateComponentAt(QStringLiteral("ScrollArea"), QPointF(100, 100), true));
        ASSERT_TRUE(made);
        made->LinkViewPortToPage(tall->GetID());

        form->setFocus();
        Type(Qt::Key_F5);
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_TRUE(worker->IsPreview());
        // The points below are computed from the window's layout, so its size has to settle first.
        WaitForFullScreenSize();
        auto* area = Find<TVantScrollArea>();
        ASSERT_TRUE(area && area->ViewPort());
        ASSERT_FALSE(area->ViewPort()->Items().isEmpty());
        // The drag is 50 long; more than 60 of hidden height keeps the end of the scroll range
        // from cutting it short.
        ASSERT_GT(area->ViewPort()->Height(), area->Height() + 60);
        TVantComponent* inside = area->ViewPort()->Items().first();
        // Picks the topmost component without relying on item order, since the lower button starts
        // outside the visible part.
        for (TVantComponent* com : area->ViewPort()->Items())
            if (com->Y() < inside->Y())
                inside = com;
        // The whole component must lie within the area's height, or the press at its middle could
        // miss it.
        ASSERT_LT(inside->Y() + inside->Height(), area->Height());

        // The point of the window over the included component's middle.
        QWidget* viewport = form->ScrollArea()->viewport();
        const QPointF scene = inside->LocalToAbsolute(QPointF(inside->Width() / 2, inside->Height() / 2));
        const QPoint at = viewport->mapTo(form, form->ScrollArea()->mapFromScene(scene));
        QWindow* window = form->windowHandle();
        ASSERT_TRUE(window);
        const QPointF before = area->ViewPort()->Position();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(window, at + QPoint(0, -20));
        // Offsets count from the press point, so the drag totals 50 up, not 20 plus 50. The 7
        // sideways must leave the horizontal position alone.
        QTest::mouseMove(window, at + QPoint(7, -50));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at + QPoint(7, -50));
        // If the component and the area both applied the drag, the shift would be -100 instead of
        // -50.
        EXPECT_EQ(area->ViewPort()->Position(), before + QPointF(0, -50));
        // The scroll position is the view port's offset negated: starting from y 0, the view port
        // stands at -50 and the position reads 50.
        EXPECT_EQ(area->ScrollLay()->VPosition(), -(before.y() - 50));
        // Moves after the release scroll nothing.
        QTest::mouseMove(window, at);
        EXPECT_EQ(area->ViewPort()->Position(), before + QPointF(0, -50));
        // A drag near the area's right edge, beside its scroll bar, where it may take the
        // press itself, scrolls back by the drag's length only.
        const QPoint edge = viewport->mapTo(
            form, form->ScrollArea()->mapFromScene(area->LocalToAbsolute(QPointF(area->Width() - 20, 10))));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, edge);
        QTest::mouseMove(window, edge + QPoint(0, 15));
        QTest::mouseMove(window, edge + QPoint(0, 30));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, edge + QPoint(0, 30));
        // From -50, dragging down by 30 gives -20; a drag counted twice would not stop there.
        EXPECT_EQ(area->ViewPort()->Position(), before + QPointF(0, -20));
    }

} // namespace
} // namespace vantplex::test
