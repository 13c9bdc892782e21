// The layout panel: hints with the bound actions' shortcuts, the sections it shows and its
// height, the sizing rows, and what its sizing controls report.
#include <QAction>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/AcrossAction.h"
#include "controls/edits/NumberEdits.h"
#include "editor/inspector/FrameComLayout.h"
#include "foundation/forms/UXSpeedButton.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Drives the layout panel on its own, with no inspector around it. Every test gets a fresh
    // panel whose size callback appends the reported mode and value to a list, so a test works a
    // control and then reads the list. The tests of the stacking and alignment buttons bind
    // actions instead and look at hints, clicks and the enabled state. Tests that send mouse or
    // key input show the panel first.
    struct TSizeCall {
        TComsSizeMode Mode;
        float Value;
    };

    class FrameComLayoutTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            Panel = std::make_unique<TLayoutPanel>();
            // Only the width is set. The height stays as the panel computed it, which the test of
            // the shrinking panel relies on.
            Panel->resize(260, Panel->height());
            Panel->OnChangeComsSize = [this](TComsSizeMode AMode, float AValue) { Calls.append({AMode, AValue}); };
        }

        std::unique_ptr<TLayoutPanel> Panel;
        QList<TSizeCall> Calls;
    };

    TEST_F(FrameComLayoutTest, HintsEndInTheBoundActionsShortcut)
    {
        TAcrossAction front;
        front.SetWinShortCut(QKeySequence(QStringLiteral("Ctrl+Shift+Up")));
        // This action has no shortcut, so its button's hint must stay without brackets.
        TAcrossAction left;
        Panel->BindAction(Panel->BtnBringToFront(), &front);
        Panel->BindAction(Panel->BtnLeftAlign(), &left);
        // A switched-off shortcut is still the action's.
        front.SetIsUseShortCut(false);
        EXPECT_EQ(Panel->HintOf(Panel->BtnBringToFront()), QStringLiteral("置顶 (Ctrl+Shift+Up)"));
        EXPECT_EQ(Panel->HintOf(Panel->BtnLeftAlign()), QStringLiteral("左对齐"));
        // No action is bound to this button or the next one; their hints are the bare text too.
        EXPECT_EQ(Panel->HintOf(Panel->BtnCenterAlign()), QStringLiteral("垂直居中对齐"));
        EXPECT_EQ(Panel->HintOf(Panel->BtnVertGrow()), QStringLiteral("垂直最长"));
    }

    TEST_F(FrameComLayoutTest, BoundButtonsTriggerAndFollowTheirAction)
    {
        QAction action;
        int triggered = 0;
        QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
        Panel->BindAction(Panel->BtnSendToBack(), &action);
        Panel->show();
        QTest::mouseClick(Panel->BtnSendToBack(), Qt::LeftButton);
        EXPECT_EQ(triggered, 1);
        // The button follows its action: once the action is disabled the button is as well, and
        // the second click leaves the count at 1.
        action.setEnabled(false);
        EXPECT_FALSE(Panel->BtnSendToBack()->isEnabled());
        QTest::mouseClick(Panel->BtnSendToBack(), Qt::LeftButton);
        EXPECT_EQ(triggered, 1);
    }

    TEST_F(FrameComLayoutTest, OneComponentShowsOnlyTheStackingOrderAndThePanelShrinksToIt)
    {
        // Taken before anything is hidden, so that showing the sizing part again can be compared
        // with the original height: 58 for the stacking order and 239 for the rest, 297 in all.
        const int full = Panel->height();
        Panel->SetSizingLayVisble(false);
        EXPECT_TRUE(Panel->Lay_Tail->isHidden());
        EXPECT_EQ(Panel->height(), 58);
        EXPECT_EQ(Panel->Lay_Com_Layout->height(), 58);
        Panel->SetSizingLayVisble(true);
        EXPECT_EQ(Panel->height(), full);
        EXPECT_EQ(full, 58 + 239);
    }

    TEST_F(FrameComLayoutTest, TheSizingHeadingStaysEnabledWhileEitherRowIs)
    {
        // The steps cover the horizontal row alone, neither row and the vertical row alone. The
        // heading may be disabled only in the second case, while a button inside a disabled row is
        // disabled with it.
        Panel->SetHSizingLayEnable(true);
        Panel->SetVSizingLayEnable(false);
        EXPECT_TRUE(Panel->Lay_HoriSizing->isEnabled());
        EXPECT_FALSE(Panel->Lay_VerSizing->isEnabled());
        EXPECT_FALSE(Panel->BtnVertGrow()->isEnabled());
        EXPECT_TRUE(Panel->Lab_Com_Sizing->isEnabled());
        Panel->SetHSizingLayEnable(false);
        EXPECT_FALSE(Panel->Lab_Com_Sizing->isEnabled());
        Panel->SetVSizingLayEnable(true);
        EXPECT_TRUE(Panel->Lab_Com_Sizing->isEnabled());
    }

    TEST_F(FrameComLayoutTest, SizeEditsReportOnEnterAndExitUnlessEmpty)
    {
        Panel->show();
        TNumberEdit* width = Panel->EdtHoriSizebyValue();
        TNumberEdit* height = Panel->EdtVertSizebyValue();
        width->setFocus();
        QTest::keyClick(width, Qt::Key_Return);
        EXPECT_TRUE(Calls.isEmpty()) << "an empty edit does nothing";

        width->setText(QStringLiteral("150"));
        QTest::keyClick(width, Qt::Key_Return);
        ASSERT_EQ(Calls.size(), 1);
        EXPECT_EQ(Calls[0].Mode, CsByValueHori);
        EXPECT_FLOAT_EQ(Calls[0].Value, 150);

        // Leaving the edit reports too; a value below 12 is raised to it.
        height->setText(QStringLiteral("5"));
        // The event is sent straight to the edit, so the result doesn't depend on the window
        // having the real focus. The 5 typed above arrives as 12.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(height, &out);
        ASSERT_EQ(Calls.size(), 2);
        EXPECT_EQ(Calls[1].Mode, CsByValueVert);
        EXPECT_FLOAT_EQ(Calls[1].Value, 12);
        height->setText(QString());
        // Leaving an emptied edit must not report, not even the minimum of 12, so the count stays
        // at 2.
        QApplication::sendEvent(height, &out);
        EXPECT_EQ(Calls.size(), 2);
    }

    TEST_F(FrameComLayoutTest, GrowAndShrinkButtonsReportTheirModes)
    {
        Panel->show();
        const QList<QPair<TUXSpeedButton*, TComsSizeMode>> buttons = {
            {Panel->BtnHoriShrink(), CsShrikToSmallestHori},
            {Panel->BtnHoriGrow(), CsGrowToLargestHori},
            {Panel->BtnVertShrink(), CsShrikToSmallestVert},
            {Panel->BtnVertGrow(), CsGrowToLargestVert},
        };
        for (const auto& [button, mode] : buttons) {
            // Emptied for each button, so that the single entry checked below comes from this
            // click.
            Calls.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_EQ(Calls.size(), 1);
            EXPECT_EQ(Calls[0].Mode, mode);
        }
    }

    TEST_F(FrameComLayoutTest, Gallery)
    {
        // A button without a picture is reported by its object name, which the picture comparison
        // below couldn't tell.
        for (TUXSpeedButton* button : Panel->Buttons())
            EXPECT_FALSE(button->Bitmap().isNull()) << button->objectName().toStdString();
        const QImage picture = GrabWindow(Panel.get());
        EXPECT_EQ(SaveGalleryPicture(picture, QStringLiteral("inspector-layout-panel")), QString());
    }

} // namespace
} // namespace vantplex::test
