// The preview's side panel and toolbar: every control shows its stored option and writes it
// back at once, the two link boxes depend on each other, the platform decides which boxes
// exist, the panel slides in and out (remembered), and the buttons report their codes.
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ControlEx.h"
#include "controls/RootUIManger.h"
#include "controls/colors/ComboColorBox.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/settings/AppOption.h"
#include "render/preview/PreviewPanels.h"
#include "support/FakeClockAnimationDriver.h"

using namespace vantplex::test;

namespace {

// Checks the preview's controller panel and top toolbar by building the real widgets, driving
// their controls by setter or click, and reading back what changed. The options behind
// GetAppOption() are shared by the tests and the widgets, so a test that needs a particular stored
// value writes it before it constructs the panel. From then on the path runs the other way: a
// control changes, the option follows, and a callback such as OnRunConfigChange lets the test
// count the reports. The sliding test runs on a fake clock, so its positions are exact.
class PreviewPanelsTest : public ::testing::Test {
protected:
    // The options outlive a single panel, so the ones these tests change are written back here. A
    // test that changes a further option needs it added, or its value leaks into the next test.
    void SetUp() override
    {
        TAppOption& options = GetAppOption();
        options.SetPreviewZoomMode(PzNoScale);
        options.SetIsPreviewDisplayLinkArea(false);
        options.SetIsPreviewLinkAreaWhenHover(false);
        options.SetIsPreviewDisplayRemark(true);
        options.SetPreviewShellOS(SoIOS);
        options.SetPreviewShellDrawMode(SmNormal);
        options.SetPreviewBackgroundColor(0xFFC4C4C4u);
        options.SetIsPreviewDisplayCommentComs(true);
    }
};

TEST_F(PreviewPanelsTest, StoredZoomModesAboveOneShowTheFit)
{
    const std::pair<TPreviewZoomMode, QString> cases[] = {
        {PzNoScale, QStringLiteral("原图尺寸")},
        {PzFit, QStringLiteral("适应屏幕")},
        {PzMiddle, QStringLiteral("适应屏幕")},
        {PzSmall, QStringLiteral("适应屏幕")},
    };
    for (const auto& [mode, caption] : cases) {
        GetAppOption().SetPreviewZoomMode(mode);
        TFrame_PreviewControllerPanel panel;
        EXPECT_EQ(panel.Cmb_DeviceSize->currentText(), caption) << int(mode);
        // The mode does not survive unchanged: PzMiddle and PzSmall come back from the panel as
        // PzFit.
        EXPECT_EQ(panel.ZoomMode(), mode == PzNoScale ? PzNoScale : PzFit);
    }
}

TEST_F(PreviewPanelsTest, AlwaysShowingLinksChecksAndLocksTheHoverBox)
{
    TFrame_PreviewControllerPanel panel;
    int changes = 0;
    // Attached after construction, so nothing the constructor sets is counted.
    panel.OnRunConfigChange = [&changes](QObject*) { ++changes; };
    EXPECT_FALSE(panel.Chk_ShowLinksWhenHovered->IsChecked());
    EXPECT_TRUE(panel.Chk_ShowLinksWhenHovered->isEnabled());

    panel.Chk_ShowLinks->SetIsChecked(true);
    EXPECT_TRUE(panel.Chk_ShowLinksWhenHovered->IsChecked());
    EXPECT_FALSE(panel.Chk_ShowLinksWhenHovered->isEnabled());
    EXPECT_TRUE(GetAppOption().GetIsPreviewDisplayLinkArea());
    // Checking the first box also checks the second, so the test asks for at least one report and
    // leaves the exact number open.
    EXPECT_GE(changes, 1);

    panel.Chk_ShowLinks->SetIsChecked(false);
    EXPECT_TRUE(panel.Chk_ShowLinksWhenHovered->isEnabled());
    // Unlocking does not restore the earlier state. The hover box was unchecked at the start, was
    // checked by its neighbour, and stays checked.
    EXPECT_TRUE(panel.Chk_ShowLinksWhenHovered->IsChecked());
    EXPECT_FALSE(GetAppOption().GetIsPreviewDisplayLinkArea());
    EXPECT_TRUE(panel.IsShowLinkHotAreaWihthHover());
}

TEST_F(PreviewPanelsTest, EveryChangeWritesItsOption)
{
    TFrame_PreviewControllerPanel panel;
    int changes = 0;
    panel.OnRunConfigChange = [&changes](QObject*) { ++changes; };
    // Each of the five values set from here on differs from the one SetUp stored, so each step is
    // a real change and adds exactly one report.
    panel.Cmb_DeviceSize->setCurrentIndex(1);
    EXPECT_EQ(GetAppOption().GetPreviewZoomMode(), PzFit);
    panel.Chk_ShowRemark->SetIsChecked(false);
    EXPECT_FALSE(GetAppOption().GetIsPreviewDisplayRemark());
    panel.Cmb_OS->setCurrentIndex(1);
    EXPECT_EQ(GetAppOption().GetPreviewShellOS(), SoAndroid);
    EXPECT_EQ(panel.ShellOS(), SoAndroid);
    panel.Cmb_ShellDrawMode->setCurrentIndex(2);
    EXPECT_EQ(GetAppOption().GetPreviewShellDrawMode(), SmNone);
    panel.Chk_ShowCommentComs->SetIsChecked(false);
    EXPECT_FALSE(GetAppOption().GetIsPreviewDisplayCommentComs());
    EXPECT_FALSE(panel.IsShowCommentComs());
    EXPECT_EQ(changes, 5);

    // A swatch writes its colour and shows it in the colour box.
    ASSERT_EQ(panel.ColorSwatches.size(), 6);
    // The fourth swatch is opaque black. The count goes from 5 to 6, so updating the colour box
    // along with the option must not send a second report.
    QTest::mouseClick(panel.ColorSwatches[3], Qt::LeftButton);
    EXPECT_EQ(GetAppOption().GetPreviewBackgroundColor(), 0xFF000000u);
    EXPECT_EQ(panel.UxComboColorBox1->Color(), 0xFF000000u);
    EXPECT_EQ(changes, 6);
}

TEST_F(PreviewPanelsTest, AnOldStoredGreyBecomesTheStandardBackground)
{
    GetAppOption().SetPreviewBackgroundColor(0xFF707070u);
    // Construction alone rewrites the stored colour; no control is touched.
    TFrame_PreviewControllerPanel panel;
    EXPECT_EQ(GetAppOption().GetPreviewBackgroundColor(), 0xFFC4C4C4u);
    EXPECT_EQ(panel.UxComboColorBox1->Color(), 0xFFC4C4C4u);

    // A different grey is kept, so the replacement must not widen to greys in general. It takes a
    // second panel because the colour is picked up on construction.
    GetAppOption().SetPreviewBackgroundColor(0xFF606060u);
    TFrame_PreviewControllerPanel other;
    EXPECT_EQ(other.UxComboColorBox1->Color(), 0xFF606060u);
}

TEST_F(PreviewPanelsTest, OnlyPhoneAndTabletProjectsChooseTheDeviceLook)
{
    QWidget host;
    auto* panel = new TFrame_PreviewControllerPanel(&host);
    host.show();
    const std::pair<TVantPlatform, bool> cases[] = {
        {MtMobile, true}, {MtPad, true}, {MtDesktop, false}, {MtWeb, false}, {MtBlank, false}};
    for (const auto& [platform, shown] : cases) {
        // One panel goes through all the platforms, so the boxes must also disappear again after
        // having been shown.
        panel->SetVantPlatform(platform);
        EXPECT_EQ(panel->Cmb_OS->isVisibleTo(panel), shown) << int(platform);
        EXPECT_EQ(panel->Cmb_ShellDrawMode->isVisibleTo(panel), shown) << int(platform);
    }
}

TEST_F(PreviewPanelsTest, SlidingOutAndInEndsHiddenOrShownAndReportsTheEdge)
{
    // Declared before the host so that it is destroyed after the host and the panel.
    TFakeClockAnimationDriver clock(0);
    QWidget host;
    host.resize(800, 600);
    auto* panel = new TFrame_PreviewControllerPanel(&host);
    host.show();
    QList<float> edges;
    panel->OnPositionChange = [&edges](QObject*, float AX, float) { edges << AX; };

    panel->SetControllerPanelVisible(false);
    TVantClock::Advance(100);
    // Halfway through a slide of 200 ms over 260 pixels. The panel is still visible here, as
    // hiding it now would cut the movement short.
    EXPECT_EQ(panel->x(), -130);
    EXPECT_TRUE(panel->isVisible());
    TVantClock::Advance(100);
    EXPECT_EQ(panel->x(), -260);
    EXPECT_FALSE(panel->isVisible());
    panel->SetControllerPanelVisible(true);
    TVantClock::Advance(200);
    EXPECT_EQ(panel->x(), 0);
    EXPECT_TRUE(panel->isVisible());
    // Only the two resting edges arrive; the halfway position of -130 is not reported.
    EXPECT_EQ(edges, (QList<float>{-260, 0}));
}

TEST_F(PreviewPanelsTest, NavigationButtonsReportTheirCodes)
{
    TFrame_PreviewControllerPanel panel;
    QList<int> codes;
    panel.OnSkipPage = [&codes](QObject*, int ACode) { codes << ACode; };
    // Clicked in the order of the expected codes, so one list comparison covers both the mapping
    // and a single report per click.
    for (TUXSpeedButton* button : {panel.Btn_GoHome, panel.Btn_GoBack, panel.Btn_GoForward, panel.Btn_PlayBack})
        button->click();
    EXPECT_EQ(codes, (QList<int>{PsHome, PsBack, PsForward, PsReplay}));
}

TEST_F(PreviewPanelsTest, TheToolbarTakesOnlyItsButtonsAndCloseHoldsTheInputHooks)
{
    QWidget host;
    host.resize(800, 600);
    auto* bar = new TFrm_PreviewTopToolbar(&host);
    bar->setGeometry(0, 6, 800, 40);
    host.show();
    int exits = 0;
    int shows = 0;
    bar->OnExitPreview = [&exits](QObject*) { ++exits; };
    bar->OnShowControllerPanel = [&shows](QObject*) { ++shows; };
    // The point is in the bar's own coordinates, in the empty middle. Qt passes mouse events
    // outside a widget's mask to what lies beneath, so the preview stays clickable there.
    EXPECT_FALSE(bar->mask().contains(QPoint(400, 20)));
    EXPECT_TRUE(bar->mask().contains(bar->Btn_close->geometry().center()));
    QTest::mouseClick(bar->Btn_ShowLeftPanel, Qt::LeftButton);
    EXPECT_EQ(shows, 1);
    // The press alone must exit and set Disabled; both are checked before the button is released.
    QTest::mousePress(bar->Btn_close, Qt::LeftButton);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(GetRootUIManger()->Disabled);
    QTest::mouseRelease(bar->Btn_close, Qt::LeftButton);
    // SetUp does not reset this shared flag, so it is cleared by hand for the tests that follow.
    GetRootUIManger()->Disabled = false;
}

} // namespace
