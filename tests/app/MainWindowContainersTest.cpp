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
#include "controls/combo/QuickComboEdit.h"

namespace vantplex::test {
namespace {

    class MainWindowContainersTest : public MainWindowTest {
    protected:
        void TearDown() override
        {
            TVantImageCarousel::SetPictureChooser({});
            MainWindowTest::TearDown();
        }
        template <typename T>
        T* Find() const
        {
            for (TVantComponent* com : PageComponents())
                if (auto* found = qobject_cast<T*>(com))
                    return found;
            return nullptr;
        }
        QString Picture(const QString& AName)
        {
            QImage image(60, 30, QImage::Format_ARGB32);
            image.fill(qRgb(40, 120, 200));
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
        TVantImageCarousel::SetPictureChooser([&asked, files](TVantImageCarousel*, int) {
            ++asked;
            return files;
        });
        carousel->DoDoubleClickBySel();
        EXPECT_EQ(asked, 1);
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

} // namespace
} // namespace vantplex::test
