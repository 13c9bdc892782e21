// Combo boxes, check boxes and popup panels in the real main window: in the full-window
// preview a person's presses and releases through the view open, choose and toggle.
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/containers/VantCompositeComs.h"
#include "controls/RootUIManger.h"
#include "render/preview/VantPreviewController.h"

namespace vantplex::test {
namespace {

    class MainWindowCompositeTest : public MainWindowTest {
    protected:
        template <typename T>
        T* Find() const
        {
            for (TVantComponent* com : PageComponents())
                if (auto* found = qobject_cast<T*>(com))
                    return found;
            return nullptr;
        }
        // A press and a release of the left button at a point of a component, through the
        // window as a person makes them.
        void ClickOn(TVantComponent* ACom, const QPointF& ALocal)
        {
            QWidget* viewport = Form->ScrollArea()->viewport();
            const QPoint at =
                viewport->mapTo(Form.get(), Form->ScrollArea()->mapFromScene(ACom->LocalToAbsolute(ALocal)));
            QWindow* window = Form->windowHandle();
            ASSERT_TRUE(window);
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        }
    };

    TEST_F(MainWindowCompositeTest, AClickOpensTheComboBoxAndAClickOnARowChoosesIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("combo")));
        auto* made = qobject_cast<TCompositeComboBox*>(
            // Right of the preview's side panel, which the small full screen of the test
            // platform brings near the page's left edge.
            form->MainManager()->CreateComponentAt(QStringLiteral("CompositeComboBox"), QPointF(400, 100), true));
        ASSERT_TRUE(made && made->DropDown());
        made->DropDown()->SetText(QStringLiteral("one\ntwo\nthree"));
        made->DropDown()->SetSelectedIndex(0);
        const int hooks = GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown);

        PreviewByF5();
        auto* combo = Find<TCompositeComboBox>();
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("one"));
        ClickOn(combo, QPointF(60, combo->BaseHeight() / 2));
        ASSERT_TRUE(combo->IsOpen());
        TVantList* list = combo->DropDown();
        EXPECT_TRUE(list->Visible());
        EXPECT_TRUE(combo->IsHooked());

        // The third row.
        ClickOn(list, QPointF(40, list->ItemHeight()->FValue * 2.5));
        EXPECT_FALSE(combo->IsOpen());
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("three"));

        // Opened again, a click on the page elsewhere closes it and leaves the row.
        ClickOn(combo, QPointF(60, combo->BaseHeight() / 2));
        ASSERT_TRUE(combo->IsOpen());
        ClickOn(combo, QPointF(60, 300));
        EXPECT_FALSE(combo->IsOpen());
        EXPECT_FALSE(combo->IsHooked());
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("three"));

        // The button's side opens it too, and a second click closes it.
        ClickOn(combo, QPointF(combo->Width() - 6, combo->BaseHeight() / 2));
        EXPECT_TRUE(combo->IsOpen());
        ClickOn(combo, QPointF(combo->Width() - 6, combo->BaseHeight() / 2));
        EXPECT_FALSE(combo->IsOpen());

        ClosePreviewByButton();
        EXPECT_EQ(GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown), hooks);
        auto* after = Find<TCompositeComboBox>();
        ASSERT_TRUE(after);
        EXPECT_EQ(after->Input()->Text(), QStringLiteral("one"));
    }

    TEST_F(MainWindowCompositeTest, AClickTogglesACheckBox)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("check")));
        ASSERT_TRUE(
            // Right of the preview's side panel, which the small full screen of the test
            // platform brings near the page's left edge.
            form->MainManager()->CreateComponentAt(QStringLiteral("CompositeCheckBox"), QPointF(400, 100), true));
        PreviewByF5();
        auto* check = Find<TCompositeCheckBox>();
        ASSERT_TRUE(check);
        const bool first = check->IsChecked();
        ClickOn(check, check->LocalRect().center());
        EXPECT_EQ(check->IsChecked(), !first);
        ClickOn(check, check->LocalRect().center());
        EXPECT_EQ(check->IsChecked(), first);
    }

} // namespace
} // namespace vantplex::test
