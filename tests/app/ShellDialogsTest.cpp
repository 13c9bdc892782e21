// The new-project dialog (its close checks, what it stores and what it answers, the
// platform pictures' slide, the preset lists' looks), the look chooser, the about box and
// the official-account dialog.
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QProcess>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/dialogs/FormAbout.h"
#include "app/dialogs/FormNewProject.h"
#include "app/dialogs/FormSelectSkinType.h"
#include "app/dialogs/FormVantWechat.h"
#include "controls/ControlEx.h"
#include "controls/Uxlabel.h"
#include "controls/edits/NumberEdits.h"
#include "controls/imageselect/ImageSelectGroup.h"
#include "foundation/core/SysUtils.h"
#include "foundation/platform/Compositing.h"
#include "foundation/settings/AppOption.h"
#include "render/webpreview/UxQRCode.h"
#include "support/TestEnv.h"
#include "support/PictureCompare.h"

namespace {

// Exercises the dialogs in process, setting their controls directly or by simulated clicks, and
// then reads both the dialog's answer and what it left in the options. Dialogs are closed with
// done() or a key rather than run modally, so a refused close simply leaves the object there to be
// inspected. The options are one process-wide state: fixtures give tests folders of their own, and
// tests that loop over cases put the stored values back between them. Animations are moved to
// their end by hand, and painted results are checked by rendering widgets into images.
class NewProjectDialogTest : public ::testing::Test {
protected:
    // The options of a first run: no form data, no stored ratios or sizes.
    vantplex::test::TOwnUserFolders Folders;

    // Replaces the form data only. Options kept outside it, such as the mobile width and height
    // ratio, stay as they are.
    static void ClearFormData() { GetAppOption().GetNewProjectFormData() = TJson::object(); }
    // A reference to the live data: writing through it seeds what the next dialog reads. Where a
    // key may be missing, the tests ask with contains() or value(), because [] would add the key.
    static TJson& Data() { return GetAppOption().GetNewProjectFormData(); }

    // Runs every slide animation to its end.
    static void FinishSlides(TFrm_NewProject& ADialog)
    {
        // Setting the time applies the end value at once, with no waiting and no event loop.
        for (QPropertyAnimation* animation : ADialog.SlideAnimations())
            animation->setCurrentTime(animation->duration());
    }
    static void Click(QWidget* AWidget) { QTest::mouseClick(AWidget, Qt::LeftButton, {}, AWidget->rect().center()); }
};

// The darkest pixel of an area: the colour of full-coverage text strokes.
QRgb DarkestIn(const QImage& AImage, const QRect& AArea)
{
    // White is the lightest start, so an area with nothing darker in it answers white. QRect's
    // bottom() and right() are the last row and column inside, hence the <= in both loops.
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
        for (int x = AArea.left(); x <= AArea.right(); ++x) {
            const QRgb c = AImage.pixel(x, y);
            if (qGray(c) < qGray(darkest))
                darkest = c;
        }
    return darkest;
}

// Compares channel by channel, since smoothed text may miss its nominal colour slightly. With the
// default tolerance an expected 100 accepts 90 to 110, and one channel outside is enough to fail.
bool CloseTo(QRgb AActual, QRgb AExpected, int ATolerance = 10)
{
    return qAbs(qRed(AActual) - qRed(AExpected)) <= ATolerance &&
        qAbs(qGreen(AActual) - qGreen(AExpected)) <= ATolerance &&
        qAbs(qBlue(AActual) - qBlue(AExpected)) <= ATolerance;
}

} // namespace

// Height over width must lie between 1 and 2 once the ratio is turned upright: 16 : 9 becomes 9 :
// 16, about 1.78, and passes, while 1 : 3 gives 3 and is refused. A refused ratio stays in the
// edits as typed, unlike a refused web width.
TEST_F(NewProjectDialogTest, ACustomPhoneRatioIsCheckedTurnedOrRefused)
{
    struct TCase {
        const char* Width;
        const char* Height;
        bool Closes;
        const char* WidthAfter;
        const char* HeightAfter;
    } cases[] = {
        {"16", "9", true, "9", "16"}, // turned into 9 : 16
        {"9", "16", true, "9", "16"}, // as it is
        {"1", "1", true, "1", "1"},   // a square is the lower bound
        {"1", "2", true, "1", "2"},   // twice as tall is the upper bound
        {"1", "3", false, "1", "3"},  // too tall either way
        {"0", "5", false, "0", "5"},  // no ratio
        {"", "5", false, "", "5"},    // an empty edit
    };
    for (const TCase& c : cases) {
        // An accepted case stores its ratio, which would otherwise still be there when a later
        // refused case checks that nothing was stored.
        ClearFormData();
        TFrm_NewProject dialog;
        dialog.SetSelectedPlatform(MtMobile);
        dialog.Ckb_Custom()->SetIsChecked(true);
        dialog.NumberEdit_WidthRatio()->setText(QString::fromLatin1(c.Width));
        dialog.NumberEdit_HeightRatio()->setText(QString::fromLatin1(c.Height));
        // The check runs inside done(), so a refusal doesn't close the dialog and result() keeps
        // its initial 0.
        dialog.done(mrOk);
        const QString label = QStringLiteral("%1:%2").arg(QLatin1String(c.Width), QLatin1String(c.Height));
        EXPECT_EQ(dialog.result(), c.Closes ? int(mrOk) : 0) << label.toStdString();
        EXPECT_EQ(dialog.NumberEdit_WidthRatio()->text(), QLatin1String(c.WidthAfter)) << label.toStdString();
        EXPECT_EQ(dialog.NumberEdit_HeightRatio()->text(), QLatin1String(c.HeightAfter)) << label.toStdString();
        // The dialog is never shown here, so isVisible() would be false in every case.
        // isVisibleTo() tells whether the prompt would appear along with its parent.
        EXPECT_EQ(dialog.Pop_Prompt()->isVisibleTo(dialog.Pop_Prompt()->parentWidget()), !c.Closes)
            << label.toStdString();
        if (c.Closes) {
            // The scale is height over width of the turned ratio, so 16 : 9 and 9 : 16 both give
            // 16 / 9.
            EXPECT_FLOAT_EQ(dialog.GetProjectParams().PageScale,
                            QString::fromLatin1(c.HeightAfter).toFloat() / QString::fromLatin1(c.WidthAfter).toFloat());
            // The default of -1 can't be mistaken for a stored ratio, so a missing key fails the
            // comparison.
            EXPECT_EQ(Data().value("mobileCustomWidthRatio", -1), QString::fromLatin1(c.WidthAfter).toInt());
            EXPECT_EQ(GetAppOption().GetMobileHeightRatio(), QString::fromLatin1(c.HeightAfter).toInt());
            continue;
        }
        EXPECT_EQ(dialog.Pop_Prompt()->Text(), QStringLiteral("请输入常用的屏幕比例。"));
        // Under the width edit, the arrow's offset to the left of its left edge.
        QWidget* edit = dialog.NumberEdit_WidthRatio();
        // The prompt's position is relative to its parent, so the edit's bottom left corner is
        // mapped into the same coordinates before the offset of 8 is taken off.
        const QPoint corner = edit->mapTo(dialog.Pop_Prompt()->parentWidget(), QPoint(0, edit->height()));
        EXPECT_EQ(dialog.Pop_Prompt()->pos(), corner - QPoint(8, 0)) << label.toStdString();
        EXPECT_FALSE(Data().contains("mobileCustomWidthRatio")) << label.toStdString();
    }
}

TEST_F(NewProjectDialogTest, AWebWidthOutsideItsRangeIsRefusedAndTheStoredOneComesBack)
{
    // A stored width that differs from the default of 1100 and from every case, so its return to
    // the edit can only come from the stored value.
    Data()["webCustomWidth"] = 1280;
    struct TCase {
        const char* Width;
        bool Closes;
    } cases[] = {{"499", false}, {"3001", false}, {"", false}, {"500", true}, {"3000", true}};
    // 499 and 3001 lie one outside the range and 500 and 3000 on its ends, which shows that both
    // ends are allowed.
    for (const TCase& c : cases) {
        TFrm_NewProject dialog;
        dialog.SetSelectedPlatform(MtWeb);
        EXPECT_EQ(dialog.Edit_Size()->text(), QStringLiteral("1280"));
        dialog.Edit_Size()->setText(QString::fromLatin1(c.Width));
        dialog.done(mrOk);
        EXPECT_EQ(dialog.result(), c.Closes ? int(mrOk) : 0) << c.Width;
        if (c.Closes) {
            EXPECT_EQ(dialog.GetProjectParams().VantPlatform, MtWeb);
            // A web project fixes only its width; the height of the page shell is 0.
            EXPECT_EQ(dialog.GetProjectParams().PageShellSize, QSizeF(QString::fromLatin1(c.Width).toInt(), 0));
            EXPECT_EQ(Data()["webCustomWidth"], QString::fromLatin1(c.Width).toInt());
            // The accepted width has replaced the seed, and the next dialog is expected to open
            // with 1280 again.
            Data()["webCustomWidth"] = 1280;
        } else {
            EXPECT_EQ(dialog.Pop_Prompt()->Text(), QStringLiteral("Web项目的有效宽度值为500~3000。")) << c.Width;
            EXPECT_TRUE(dialog.Pop_Prompt()->isVisibleTo(dialog.Pop_Prompt()->parentWidget()));
            // The refusal writes the stored width back over the typed text, also when the edit was
            // empty.
            EXPECT_EQ(dialog.Edit_Size()->text(), QStringLiteral("1280")) << c.Width;
            EXPECT_EQ(Data()["webCustomWidth"], 1280);
        }
    }
}

TEST_F(NewProjectDialogTest, WithoutStoredValuesAPhoneIsNineBySixteenAndTheWebWidthIs1100)
{
    TFrm_NewProject dialog;
    dialog.SetSelectedPlatform(MtMobile);
    EXPECT_EQ(dialog.MobileGroup()->SelectedIndex(), 2);
    EXPECT_EQ(dialog.PadGroup()->SelectedIndex(), 0);
    EXPECT_EQ(dialog.Lab_Type()->text(), QStringLiteral("手机 项目"));
    EXPECT_EQ(dialog.Lab_Ratio()->text(), QStringLiteral("宽高比例 = 9 : 16"));
    // The web width is filled in although a phone is selected, so the default doesn't depend on
    // choosing the web platform.
    EXPECT_EQ(dialog.Edit_Size()->text(), QStringLiteral("1100"));
    EXPECT_FALSE(dialog.Chk_Oritentation()->IsChecked());
    dialog.done(mrOk);
    ASSERT_EQ(dialog.result(), int(mrOk));
    const TVantProjectParams params = dialog.GetProjectParams();
    EXPECT_EQ(params.VantPlatform, MtMobile);
    // 16 / 9, the scale of the preset at index 2.
    EXPECT_FLOAT_EQ(params.PageScale, 1.7777778f);
    EXPECT_EQ(params.ScreenOrientation, MoPortrait);
    EXPECT_EQ(GetAppOption().GetMobileWidthRatio(), 9);
    EXPECT_EQ(GetAppOption().GetMobileHeightRatio(), 16);
    EXPECT_EQ(Data()["newproj_mobile_ratio_index"], 2);
}

TEST_F(NewProjectDialogTest, AClickedTabletPresetIsStoredWithItsRatioAndScale)
{
    TFrm_NewProject dialog;
    // The dialog has to be shown here, because the isVisible() checks below hold only for widgets
    // on a visible window.
    dialog.show();
    Click(dialog.PlatformImages()[MtPad]);
    EXPECT_EQ(dialog.GetProjectParams().VantPlatform, MtPad);
    EXPECT_EQ(dialog.Lab_Type()->text(), QStringLiteral("平板 项目"));
    ASSERT_TRUE(dialog.PadGroup()->isVisible());
    EXPECT_FALSE(dialog.MobileGroup()->isVisible());
    Click(dialog.PadGroup()->Items()[1]);
    EXPECT_EQ(dialog.NumberEdit_WidthRatio()->text(), QStringLiteral("75"));
    EXPECT_EQ(dialog.NumberEdit_HeightRatio()->text(), QStringLiteral("128"));
    dialog.done(mrOk);
    ASSERT_EQ(dialog.result(), int(mrOk));
    EXPECT_EQ(Data()["newProj_pad_ratio_index"], 1);
    // A tablet's ratio goes into the same two mobile options as a phone's; only the index of the
    // preset has a key of its own. The scale below is 128 / 75 = 1.7066667.
    EXPECT_EQ(GetAppOption().GetMobileWidthRatio(), 75);
    EXPECT_EQ(GetAppOption().GetMobileHeightRatio(), 128);
    EXPECT_FLOAT_EQ(dialog.GetProjectParams().PageScale, 1.7066667f);
}

TEST_F(NewProjectDialogTest, CancelKeepsOnlyTheBoxesTickedMeanwhile)
{
    {
        TFrm_NewProject dialog;
        dialog.SetSelectedPlatform(MtPad);
        dialog.Ckb_Custom()->SetIsChecked(true);
        EXPECT_TRUE(dialog.NumberEdit_WidthRatio()->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.PadGroup()->isVisibleTo(&dialog));
        dialog.NumberEdit_WidthRatio()->setText(QStringLiteral("10"));
        dialog.NumberEdit_HeightRatio()->setText(QStringLiteral("16"));
        // Cancelling drops the typed 10 : 16, but the custom box was already stored when it was
        // ticked.
        dialog.done(mrCancel);
    }
    // All keys are collected, so that a ratio or an index stored by mistake would show up as well
    // as a missing box.
    QStringList keys;
    for (auto it = Data().begin(); it != Data().end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, QStringList({QStringLiteral("newProjPadCustomCheck")}));
    EXPECT_EQ(Data()["newProjPadCustomCheck"], true);

    // The next dialog shows the tablet's custom box ticked; the landscape box ticked there
    // is stored at once and turns the project.
    TFrm_NewProject dialog;
    dialog.SetSelectedPlatform(MtPad);
    EXPECT_TRUE(dialog.Ckb_Custom()->IsChecked());
    dialog.Chk_Oritentation()->SetIsChecked(true);
    // Checked before done(), since the box is stored by the ticking and not by OK.
    EXPECT_EQ(Data()["IslandscapeChecked"], true);
    dialog.NumberEdit_WidthRatio()->setText(QStringLiteral("3"));
    dialog.NumberEdit_HeightRatio()->setText(QStringLiteral("4"));
    dialog.done(mrOk);
    // Landscape is reported through the orientation; the ratio's width is still stored as the
    // typed 3. 3 : 4 passes the check with 4 / 3 = 1.33.
    EXPECT_EQ(dialog.GetProjectParams().ScreenOrientation, MoLandscape);
    EXPECT_EQ(Data()["padCustomWidthRatio"], 3);
}

TEST_F(NewProjectDialogTest, ThePlatformPicturesSlideWithTheChoice)
{
    TFrm_NewProject dialog;
    dialog.show();
    const QList<QWidget*>& images = dialog.PlatformImages();
    ASSERT_EQ(images.size(), 5);
    // The first choice is lifted at once.
    dialog.SetSelectedPlatform(MtMobile);
    // y grows downwards, so the lifted picture lies 18 above its resting place.
    EXPECT_EQ(images[MtMobile]->y(), TFrm_NewProject::KImageTop - 18);
    EXPECT_TRUE(dialog.SlideAnimations().isEmpty());
    // Both heights are taken before the click, so that the slides are measured as a move of 18
    // each way.
    const int phoneBefore = images[MtMobile]->y();
    const int webBefore = images[MtWeb]->y();
    Click(images[MtWeb]);
    // One slide lowers the picture chosen before and the other lifts the new one; the remaining
    // three pictures don't move.
    ASSERT_EQ(dialog.SlideAnimations().size(), 2);
    for (QPropertyAnimation* animation : dialog.SlideAnimations()) {
        EXPECT_EQ(animation->duration(), 200);
        EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::Linear);
    }
    FinishSlides(dialog);
    EXPECT_EQ(images[MtMobile]->y(), phoneBefore + 18);
    EXPECT_EQ(images[MtWeb]->y(), webBefore - 18);
    EXPECT_EQ(dialog.Lab_Type()->text(), QStringLiteral("网页 项目"));
    EXPECT_TRUE(dialog.Lay_WebPrompt()->isVisible());
    EXPECT_FALSE(dialog.Ckb_Custom()->isVisible());
    // The chosen picture is drawn brightest.
    EXPECT_DOUBLE_EQ(dialog.ImageGroup()->BrightnessOf(images[MtWeb]), 1.0);
    EXPECT_DOUBLE_EQ(dialog.ImageGroup()->BrightnessOf(images[MtMobile]), 0.0);
}

// With or without a compositing manager the window is the designed panel (and the room
// for its shadow when there is one): the light band of the options runs across the whole
// panel, and the pictures sit in its middle.
TEST_F(NewProjectDialogTest, TheLightBandSpansThePanelWithOrWithoutACompositor)
{
    for (const bool compositing : {true, false}) {
        SCOPED_TRACE(compositing ? "compositing" : "no compositing");
        // Set before the dialog is built, so that its margins and its painting follow the forced
        // answer and not the desktop the test runs on.
        DesktopCompositingOverride() = compositing;
        TFrm_NewProject dialog;
        dialog.SetSelectedPlatform(MtMobile);
        FinishSlides(dialog);
        // The panel keeps its 886 x 496 in both cases; only the margins around it may differ.
        EXPECT_EQ(dialog.size(), QSize(886, 496).grownBy(dialog.PanelMargins()));
        QWidget* panel = dialog.RectBack();
        auto* band = panel->findChild<QWidget*>(QStringLiteral("Rect_Options"));
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->x(), 0);
        EXPECT_EQ(band->width(), panel->width());
        // Painted: the band is white to the panel's right edge.
        const QImage picture = GrabWindow(&dialog).convertToFormat(QImage::Format_RGB32);
        // Three pixels in from the band's bottom right corner, mapped to the dialog because the
        // picture includes the margins around the panel.
        const QPoint edge = band->mapTo(&dialog, QPoint(band->width() - 3, band->height() - 3));
        EXPECT_EQ(picture.pixel(edge), qRgb(255, 255, 255));
    }
    // The override outlives the dialogs, so it is taken back for the tests that follow.
    DesktopCompositingOverride().reset();
}

TEST_F(NewProjectDialogTest, TheSelectedPresetHasAMarkerAndDarkText)
{
    TMobileScaleGroup group;
    group.resize(420, 3 * TBoxItem::KItemHeight);
    // The second argument is the item's scale. The scales run 0, 2, 1 so that they differ from the
    // positions: the item at index 1 answers 2, and mixing up the two would be noticed.
    group.AddItem(QStringLiteral("3:4 (iPad 1/2/3/4, Nook Tablet...)"), 0);
    group.AddItem(QStringLiteral("75:128 (Samsung Galaxy Tab...)"), 2);
    group.AddItem(QStringLiteral("5:8 (Samsung Galaxy Tab 10.1, Asux Transformer...)"), 1);
    int changes = 0;
    group.OnChanged = [&](QObject*) { ++changes; };
    group.SetSelectedIndex(1);
    // Selecting from code is silent; OnChanged is called for the click further down.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(group.GetCurrentScale(), 2);
    group.show();
    QImage picture(group.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    group.render(&picture);
    const int h = TBoxItem::KItemHeight;
    const int textLeft = TMobileScaleGroup::KInnerLeft + 16;
    // The marker at the selected item's left edge, none beside the others.
    EXPECT_EQ(picture.pixel(TMobileScaleGroup::KInnerLeft + 6, h + h / 2), TBoxItem::KDotFill);
    // The ground is read in the first row, left of where a marker would be. Rows are h high, so
    // the middle of the second one is at h + h / 2.
    const QRgb ground = picture.pixel(2, h / 2);
    EXPECT_EQ(picture.pixel(TMobileScaleGroup::KInnerLeft + 6, h / 2), ground);
    EXPECT_EQ(picture.pixel(TMobileScaleGroup::KInnerLeft + 6, 2 * h + h / 2), ground);
    // The search for the darkest pixel starts to the right of the marker, which could otherwise be
    // taken for text.
    EXPECT_TRUE(CloseTo(DarkestIn(picture, QRect(textLeft, h, 200, h)), TBoxItem::KSelectedTextColor));
    EXPECT_TRUE(CloseTo(DarkestIn(picture, QRect(textLeft, 0, 200, h)), TBoxItem::KTextColor));
    EXPECT_TRUE(CloseTo(DarkestIn(picture, QRect(textLeft, 2 * h, 200, h)), TBoxItem::KTextColor));
    // A click selects and tells; the group knows nothing selected as scale 0.
    QTest::mouseClick(group.Items()[2], Qt::LeftButton, {}, QPoint(20, h / 2));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(group.SelectedIndex(), 2);
    EXPECT_TRUE(group.Items()[2]->Selected());
    EXPECT_FALSE(group.Items()[1]->Selected());
    // -1 clears the selection. The 0 answered then is also the first item's scale, so the scale
    // alone can't tell the two apart.
    group.SetSelectedIndex(-1);
    EXPECT_EQ(group.GetCurrentScale(), 0);
}

// ---------------------------------------------------------------------------------------
// the look chooser, the about box, the official account

namespace {

void FinishAnimations(TFrm_SelectSkinType& ADialog)
{
    // Ends the lift and the lowering at once, so that positions can be compared right after a
    // click.
    for (QPropertyAnimation* animation : ADialog.Animations())
        animation->setCurrentTime(animation->duration());
}

} // namespace

TEST(SelectSkinTypeTest, OkWithoutAClickGivesTheWireframeLook)
{
    TFrm_SelectSkinType dialog;
    dialog.show();
    EXPECT_EQ(dialog.Title(), QStringLiteral("提示"));
    // Return stands for the OK button, and the wireframe look is selected from the start.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), int(mrOk));
    EXPECT_EQ(dialog.SelectedSkinType(), McWireframe);
}

TEST(SelectSkinTypeTest, TheChosenPictureIsLiftedOnceAndAloneHasAShadow)
{
    TFrm_SelectSkinType dialog;
    dialog.show();
    TSkinPreview* sketch = dialog.Img_Sketch();
    TSkinPreview* wireframe = dialog.Img_Wireframe();
    const int top = TFrm_SelectSkinType::KPreviewTop;
    EXPECT_EQ(wireframe->y(), top - 6);
    EXPECT_EQ(sketch->y(), top);
    // The second click hits the picture already chosen. It must stay at top - 6 and not climb to
    // top - 12.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(sketch, Qt::LeftButton, {}, sketch->rect().center());
        FinishAnimations(dialog);
        EXPECT_EQ(sketch->y(), top - 6) << "click " << click;
        EXPECT_EQ(wireframe->y(), top) << "click " << click;
    }
    EXPECT_EQ(dialog.SelectedSkinType(), McSketch);
    EXPECT_TRUE(dialog.ShadowOf(sketch)->isEnabled());
    EXPECT_FALSE(dialog.ShadowOf(wireframe)->isEnabled());
    EXPECT_TRUE(dialog.Line_Sketch()->isVisible());
    EXPECT_FALSE(dialog.Line_Wireframe()->isVisible());
    QTest::mouseClick(wireframe, Qt::LeftButton, {}, wireframe->rect().center());
    FinishAnimations(dialog);
    EXPECT_EQ(dialog.SelectedSkinType(), McWireframe);
    EXPECT_EQ(sketch->y(), top);
    EXPECT_FALSE(dialog.ShadowOf(sketch)->isEnabled());
    EXPECT_TRUE(dialog.ShadowOf(wireframe)->isEnabled());
}

namespace {

// The addresses and the account these dialogs show are set in settings of the test's own.
class AboutDialogTest : public ::testing::Test {
protected:
    vantplex::test::TOwnUserFolders Folders;
};
// The same fixture under another name, so that the account dialog's tests form a suite of their
// own.
class VantWechatDialogTest : public AboutDialogTest {};

} // namespace

TEST_F(AboutDialogTest, TheVersionLineIsGreyAndTheLinksAppearOnlyWhenSet)
{
    // The link labels are created with the dialog, so the addresses are emptied before it is
    // built. Without an address the accessor answers a null pointer and not a hidden label.
    GetAppOption().SetWebSiteURL(QString());
    GetAppOption().SetSupportEmail(QString());
    {
        TFrm_About dialog;
        EXPECT_EQ(dialog.Title(), QStringLiteral("关于"));
        EXPECT_EQ(dialog.Lbl_Version()->text(), QStringLiteral("版本 2.1.2.2 "));
        EXPECT_EQ(dialog.Lbl_WebSite(), nullptr);
        EXPECT_EQ(dialog.Lbl_Email(), nullptr);
        dialog.show();
        QLabel* version = dialog.Lbl_Version();
        QImage picture(version->size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        version->render(&picture);
        EXPECT_TRUE(CloseTo(DarkestIn(picture, picture.rect()), TFrm_About::KVersionColor));
    }
    GetAppOption().SetWebSiteURL(QStringLiteral("https://vantplex.example"));
    GetAppOption().SetSupportEmail(QStringLiteral("support@vantplex.example"));
    QStringList opened;
    // Takes the links in place of the desktop, so no browser or mail program starts, and notes
    // them in the order of the clicks.
    SetExternalLinkOpener([&](const QUrl& AUrl) {
        opened << AUrl.toString();
        return true;
    });
    {
        TFrm_About dialog;
        dialog.show();
        ASSERT_NE(dialog.Lbl_WebSite(), nullptr);
        ASSERT_NE(dialog.Lbl_Email(), nullptr);
        QTest::mouseClick(dialog.Lbl_WebSite(), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(dialog.Lbl_Email(), Qt::LeftButton, {}, QPoint(4, 4));
    }
    // The opener holds a reference to the local list, so it must be gone before the test returns.
    SetExternalLinkOpener({});
    // The web address is opened as it was set, while the mail address gets the mailto: scheme in
    // front.
    EXPECT_EQ(
        opened,
        QStringList({QStringLiteral("https://vantplex.example"), QStringLiteral("mailto:support@vantplex.example")}));
}

TEST_F(VantWechatDialogTest, ShowsTheAccountAndAQrCodeOfItsAddress)
{
    const QString url = QStringLiteral("https://vantplex.example/account/follow");
    GetAppOption().SetOfficialAccountID(QStringLiteral("vantplex_design"));
    GetAppOption().SetOfficialAccountURL(url);
    TFrm_VantWechat dialog;
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(700, 450));
    EXPECT_EQ(dialog.Title(), QStringLiteral("微信号"));
    EXPECT_EQ(dialog.Lbl_Account()->text(), QStringLiteral("微信号: vantplex_design"));
    EXPECT_EQ(dialog.Lbl_Slogan()->text(), QStringLiteral("关注Vantplex   享受原型设计乐趣"));

    // What the dialog shows is read back by a QR reader.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("code.png"));
    QWidget* code = dialog.Img_QRCode();
    // Rendering at (20, 20) into a picture 40 larger each way leaves a white border of 20 on every
    // side, the quiet zone a QR reader needs to find the code.
    QImage picture(code->size() + QSize(40, 40), QImage::Format_RGB32);
    picture.fill(Qt::white);
    code->render(&picture, QPoint(20, 20));
    ASSERT_TRUE(picture.save(file));
    QProcess zbar;
    // With --raw the reader prints just the decoded text, without the symbol type in front; the
    // line end is trimmed before the comparison.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    ASSERT_TRUE(zbar.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), url);
}
