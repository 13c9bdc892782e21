// The device frame around the page: its padding per platform, look and orientation, the
// picture reload, the grid, the page worker's sizes that follow it, turning a page, and
// the page resize handle dragged by the pointer.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "PageWorkerFixture.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/shell/PageWorkerSizer.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/VantException.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // A page file of a platform and size; AOrientation "" leaves the attribute out.
    QByteArray FramePage(TVantPlatform APlatform, QSize ADefault, QSize AMeasure, const char* AOrientation = "",
                         const QByteArray& AControls = QByteArray())
    {
        // The root tag is left open here so that the orientation can still be added as a last
        // attribute.
        QString root = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="%1" )"
                                      R"(defaultW="%2" defaultH="%3" measureW="%4" measureH="%5" )"
                                      R"(mobileScreenScale="1" from="FmLocal")")
                           .arg(EnumValueName(APlatform))
                           .arg(ADefault.width())
                           .arg(ADefault.height())
                           .arg(AMeasure.width())
                           .arg(AMeasure.height());
        // Only the first character is tested, so the argument may be empty but must not be null.
        if (*AOrientation)
            root += QStringLiteral(R"( screenOrientation="%1")").arg(QLatin1String(AOrientation));
        // Closes the root tag and puts the controls in as they are; a caller has to pass
        // well-formed XML.
        return root.toUtf8() + "><controls>" + AControls + "</controls></vantup>";
    }

    // Sizes equal up to the worker's single precision.
    void ExpectSameSize(const QSizeF& AActual, const QSizeF& AExpected)
    {
        EXPECT_NEAR(AActual.width(), AExpected.width(), 1e-3);
        EXPECT_NEAR(AActual.height(), AExpected.height(), 1e-3);
    }

    // Runs the frame tests on a fake clock, so the frame's delayed reload and the growth steps of
    // the resize handle happen when a test advances the time. Open replaces project and worker,
    // Show loads a page and lets the first reload run, and Render paints the result into a
    // picture.
    class ShellFrameTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            // The base class is set up before the clock is switched, and TearDown takes the base
            // down before the real clock returns.
            PageWorkerTest::SetUp();
            TVantClock::UseFakeClock(0);
        }
        void TearDown() override
        {
            PageWorkerTest::TearDown();
            TVantClock::UseRealClock();
        }
        // A new project of the platform with that default page size, and its worker.
        void Open(TVantPlatform APlatform, QSize ADefault, float APageScale = 1)
        {
            // The worker goes before its document: the assignment two lines down destroys the old
            // document, which the old worker still belongs to. A test may therefore call Open
            // several times.
            delete Worker;
            Worker = nullptr;
            Document = std::make_unique<TVantDocument>();
            Document->ProjectParam.Params.Create(APlatform, QSizeF(1200, 800));
            Document->ProjectParam.Params.SetDefaultPageSize(ADefault);
            Document->ProjectParam.Params.PageScale = APageScale;
            Document->MakeNewIndex();
            // The new document becomes the current project before the worker is created, so the
            // worker does not start with the one just destroyed.
            SetCurrentProjectModel(Document.get());
            Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        }
        TVantPage* Show(const QByteArray& APageXml)
        {
            TVantPage* page = AddPage(APageXml);
            // EXPECT is used because ASSERT returns without a value, which a function with a
            // result does not allow.
            EXPECT_TRUE(Worker->LoadPage(page, false, true));
            Worker->SetVisible(true);
            // Showing the page leaves a reload pending; one step of the clock runs it, so callers
            // get a finished frame.
            TVantClock::Advance(1);
            return page;
        }
        TVantShellFrame* Frame() const { return Worker->ShellFrame(); }
        // The worker drawn at its own size, unzoomed.
        QImage Render() const
        {
            // Starts transparent, so a pixel's alpha tells whether the worker painted there.
            // Painting may change the worker's state, so two calls in a row need not give the same
            // picture.
            QImage image(Worker->Size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            Worker->PaintTo(painter);
            return image;
        }
    };

    TEST_F(ShellFrameTest, PhonePageSitsInTheScaledAndroidOutline)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        const TShellPadding& pad = Frame()->Padding();
        // The four sides add up to the frame below: 360 + 18.92 + 18.39 = 397.31 across and 640 +
        // 61.48 + 52.02 = 753.50 down.
        EXPECT_NEAR(pad.Left, 18.92, 0.01);
        EXPECT_NEAR(pad.Top, 61.48, 0.01);
        EXPECT_NEAR(pad.RightSide(), 18.39, 0.01);
        EXPECT_NEAR(pad.BottomSide(), 52.02, 0.01);
        EXPECT_NEAR(Frame()->ShellSize().width(), 397.31, 0.01);
        EXPECT_NEAR(Frame()->ShellSize().height(), 753.50, 0.01);
        // A sixteenth of the frame's shorter side: 397.31 / 16 = 24.83.
        EXPECT_NEAR(Frame()->CornerRadius(), 24.83, 0.01);
        // The worker is the frame's size, the page at the rounded padding.
        ExpectSameSize(Worker->Size(), Frame()->ShellSize());
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(360, 640));
        // The page stands on whole units, 18.92 rounded to 19 and 61.48 to 61, while the frame
        // keeps its fractions.
        EXPECT_EQ(Worker->Content()->Position(), QPointF(19, 61));
        // The outline's look is the editor's: the Android wireframe, no device picture.
        EXPECT_EQ(Frame()->ShellOS(), SoAndroid);
        EXPECT_EQ(Frame()->ShellDrawModel(), SmWireframe);
        EXPECT_TRUE(Frame()->DevicePicture().isNull());
        // Drawn: the outline at the top middle, the white page, nothing outside the
        // rounded corner.
        const QImage image = Render();
        // A hundred units below the page's top edge, in the middle across, where the empty page
        // has to be opaque white.
        EXPECT_EQ(image.pixel(200, 62 + 100), 0xFFFFFFFFu);
        EXPECT_GT(qAlpha(image.pixel(198, 0)), 100) << "the outline";
        EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0) << "outside the rounded corner";
    }

    TEST_F(ShellFrameTest, LandscapeTurnsTheDeviceWithItsTopToTheLeft)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {640, 360}, "MoLandscape"));
        EXPECT_EQ(Frame()->ContentSize(), QSizeF(640, 360));
        const TShellPadding& pad = Frame()->Padding();
        // The upright padding turned a quarter: the old top 61.48 is now left, the right 18.39 is
        // on top, the bottom 52.02 is right and the left 18.92 is at the bottom.
        EXPECT_NEAR(pad.Left, 61.48, 0.01);
        EXPECT_NEAR(pad.Top, 18.39, 0.01);
        EXPECT_NEAR(pad.RightSide(), 52.02, 0.01);
        EXPECT_NEAR(pad.BottomSide(), 18.92, 0.01);
        // The radius follows the frame's height in landscape.
        EXPECT_NEAR(Frame()->CornerRadius(), Frame()->ShellSize().height() / 16, 1e-9);
    }

    TEST_F(ShellFrameTest, AStoredLandscapeSizeOfAPortraitPhoneIsShownUpright)
    {
        // The project gives no default size, and the page has a landscape default size, an upright
        // measured size and no orientation.
        Open(MtMobile, {0, 0});
        Show(FramePage(MtMobile, {640, 360}, {360, 640}));
        EXPECT_EQ(Frame()->ContentSize(), QSizeF(360, 640));
    }

    TEST_F(ShellFrameTest, DesktopPageHasAWindowChromeWithTitleAndCloseMark)
    {
        Open(MtDesktop, {1024, 768});
        Show(FramePage(MtDesktop, {1024, 768}, {1024, 768}));
        // The chrome adds 8 on the left, right and bottom and 30 on top: 1024 + 16 = 1040 and 768
        // + 38 = 806.
        EXPECT_EQ(Frame()->ShellSize(), QSizeF(1040, 806));
        EXPECT_EQ(Frame()->ContentRect(), QRectF(8, 30, 1024, 768));
        // The mark is centred in the 30 units above the page (11 + 4 = 15), and its right edge is
        // 16 units from the frame's.
        EXPECT_EQ(Frame()->CloseMarkRect(), QRectF(1016, 11, 8, 8));
        EXPECT_EQ(Worker->Content()->Position(), QPointF(8, 30));
        const QImage image = Render();
        // The dark chrome above the page, the close mark's cross lighter on it, the page.
        EXPECT_EQ(image.pixel(600, 15), 0xFF505050u);
        // The centre of the mark, where the strokes of the cross meet; it has to be at least 40
        // grey levels lighter than the chrome around it.
        EXPECT_GT(qGray(image.pixel(1020, 15)), qGray(0xFF505050u) + 40);
        EXPECT_EQ(image.pixel(500, 400), 0xFFFFFFFFu);
    }

    TEST_F(ShellFrameTest, WebAndBlankPagesTakeNoRoomAndHaveNoHandle)
    {
        for (const TVantPlatform platform : {MtWeb, MtBlank}) {
            SCOPED_TRACE(EnumValueName(platform).toStdString());
            // A fresh project for each platform, so the second pass takes nothing over from the
            // first.
            Open(platform, {0, 0});
            Show(FramePage(platform, {0, 0}, {900, 700}));
            const TShellPadding& pad = Frame()->Padding();
            EXPECT_EQ(pad.Left + pad.Top + pad.Right + pad.Bottom, 0);
            // Without padding the frame is exactly as large as the page.
            EXPECT_EQ(Frame()->ShellSize(), Worker->GetContentSize());
            // A press at the page's lower edge starts a rubber band, not the handle.
            TPagePointer pointer(Worker);
            // The last unit inside the page of 700, the place nearest to where a handle could be
            // caught.
            pointer.Press(QPointF(450, 699));
            EXPECT_FALSE(Worker->PageWorkerSizer()->Visible());
            pointer.Release(QPointF(450, 699));
        }
    }

    TEST_F(ShellFrameTest, WithoutADrawingModelAPhoneKeepsTenUnitsAboveAndBelow)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        // Switches the drawing off after the page is shown, so the padding has to change on a
        // frame that already has one.
        Worker->SetShellDrawMode(SmNone);
        const TShellPadding& pad = Frame()->Padding();
        EXPECT_EQ(pad.Left, 0);
        EXPECT_EQ(pad.Top, 10);
        EXPECT_EQ(pad.Right, 0);
        // Bottom holds both vertical sides together, 10 above and 10 below, which is why the
        // height is 640 + 20 = 660 and not 670. BottomSide() and RightSide() give a single side.
        EXPECT_EQ(pad.Bottom, 20);
        EXPECT_EQ(Frame()->ShellSize(), QSizeF(360, 660));
        // Lets the pending reload run before the centre band is looked at.
        TVantClock::Advance(1);
        EXPECT_TRUE(Frame()->TopCenterRect().isNull());
        // The worker followed the frame.
        EXPECT_EQ(Worker->Size(), QSizeF(360, 660));
    }

    TEST_F(ShellFrameTest, SeveralLookChangesReloadThePicturesOnceAndKeepThePageUnmodified)
    {
        Open(MtMobile, {360, 640});
        TVantPage* page = Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        // Loading may have marked the page, so the flag is cleared to see what the look changes do
        // to it.
        page->SetIsModified(false);
        int changes = 0;
        Worker->OnShellFrameChanged = [&changes](QObject*) { ++changes; };
        // Three changes in a row without advancing the clock; they have to share one pending
        // reload.
        Frame()->SetShellOS(SoIOS);
        Frame()->SetShellDrawModel(SmNormal);
        Frame()->SetScreenOrientation(MoLandscape);
        EXPECT_TRUE(Frame()->IsReloadPending());
        // The notification belongs to the reload, not to the setters, so nothing is told yet.
        EXPECT_EQ(changes, 0);
        TVantClock::Advance(1);
        EXPECT_EQ(changes, 1);
        // More time brings no second notification, so the three changes did not queue a reload
        // each.
        TVantClock::Advance(10);
        EXPECT_EQ(changes, 1);
        // The device picture, turned for landscape, and both centre bands are there.
        EXPECT_EQ(Frame()->DevicePicture().size(), QSize(1771, 854));
        EXPECT_FALSE(Frame()->TopCenterPicture().isNull());
        EXPECT_FALSE(Frame()->BottomCenterRect().isEmpty());
        // The worker took the frame's new size, and the page is not marked modified.
        ExpectSameSize(Worker->Size(), Frame()->ShellSize());
        EXPECT_FALSE(page->GetIsModified());
    }

    TEST_F(ShellFrameTest, EveryDevicePictureHasTheSizeOfItsGeometry)
    {
        // Goes through all four pairs of system and platform, since each has its own picture and
        // its own measurements in the code, which must agree.
        for (const TShellOS os : {SoIOS, SoAndroid}) {
            for (const TVantPlatform platform : {MtMobile, MtPad}) {
                const TShellDeviceGeometry& g = TVantShellFrame::DeviceGeometry(os, platform);
                const QString whole = TVantShellFrame::DevicePictureKey(os, platform, SmNormal);
                SCOPED_TRACE(whole.toStdString());
                std::unique_ptr<QImage> device = LoadBitmapFromResourceKey(whole);
                // Stops here when a picture is missing, because the next lines dereference it.
                ASSERT_TRUE(device);
                EXPECT_EQ(device->size(), g.Picture);
                // The screen is transparent, the border is not.
                EXPECT_EQ(qAlpha(device->pixel(int(g.BorderLeft + g.ScreenWidth / 2), int(g.BorderTop + 50))), 0);
                // Half the left border's width in and halfway down, a point that lies in the
                // device's body.
                EXPECT_EQ(qAlpha(device->pixel(int(g.BorderLeft / 2), g.Picture.height() / 2)), 255);
                for (const TShellDrawMode mode : {SmNormal, SmWireframe}) {
                    std::unique_ptr<QImage> top =
                        LoadBitmapFromResourceKey(TVantShellFrame::TopCenterPictureKey(os, platform, mode));
                    std::unique_ptr<QImage> bottom =
                        LoadBitmapFromResourceKey(TVantShellFrame::BottomCenterPictureKey(os, platform, mode));
                    ASSERT_TRUE(top && bottom);
                    // The centre bands have to be exactly as high as the border they cover, with
                    // fractions of the border cut off.
                    EXPECT_EQ(top->height(), int(g.BorderTop));
                    EXPECT_EQ(bottom->height(), int(g.BorderBottom));
                }
                // The outline is drawn and not loaded, so in this mode there is no key for a whole
                // device picture.
                EXPECT_TRUE(TVantShellFrame::DevicePictureKey(os, platform, SmWireframe).isEmpty());
            }
        }
        // The key is made of device, place and mode; the normal mode adds no ending.
        EXPECT_EQ(TVantShellFrame::TopCenterPictureKey(SoIOS, MtMobile, SmWireframe), "iphone_top_center_wireframe");
        EXPECT_EQ(TVantShellFrame::BottomCenterPictureKey(SoAndroid, MtPad, SmNormal), "tablet_bottom_center");
    }

    TEST_F(ShellFrameTest, GridLinesAreOneScreenPixelAndStayOffThePageEdges)
    {
        Open(MtDesktop, {200, 100});
        Show(FramePage(MtDesktop, {200, 100}, {200, 100}));
        Worker->SetGridLineColor(0xFF00AA00);
        // On a page of 200 by 100 a spacing of 50 gives three lines across and one down, few
        // enough to check one by one.
        Worker->SetSnapGridSize(50);
        Worker->SetIsShowGrid(true);
        QImage image = Render();
        // Lines at 50, 100 and 150 across, at 50 down; none on the page's own edges.
        const QPoint page(8, 30);
        // The line for 50 fills the pixel before it, column 49 counted from the page's left edge;
        // the lines for 150 and, going down, 50 follow the same rule.
        EXPECT_EQ(image.pixel(page + QPoint(49, 20)), 0xFF00AA00u);
        EXPECT_EQ(image.pixel(page + QPoint(149, 80)), 0xFF00AA00u);
        EXPECT_EQ(image.pixel(page + QPoint(20, 49)), 0xFF00AA00u);
        EXPECT_EQ(image.pixel(page + QPoint(20, 20)), 0xFFFFFFFFu);
        // A point on the page's top edge between two vertical lines; it must stay white because
        // the grid leaves the edges out.
        EXPECT_EQ(image.pixel(page + QPoint(120, 0)), 0xFFFFFFFFu);
        Worker->SetScaleSize(QSizeF(2, 2));
        // One screen pixel at zoom 2 is half a unit, so the thickness shrinks as the zoom grows.
        EXPECT_EQ(Frame()->GridThickness(), 0.5f);
        Worker->SetIsShowGrid(false);
        // The picture is painted without zoom, so the pixel checked before is still in the same
        // place.
        image = Render();
        EXPECT_EQ(image.pixel(page + QPoint(49, 20)), 0xFFFFFFFFu);
    }

    TEST_F(ShellFrameTest, ContentSizeRulesWithAFrame)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        // Both sides zero ask for the frame's own content size instead of an empty page.
        Worker->SetContentSize(QSizeF(0, 0), false);
        EXPECT_EQ(Worker->GetContentSize(), Frame()->ContentSize());
        ExpectSameSize(Worker->Size(), Frame()->ShellSize());
        // A single zero side is refused with an exception; FAIL catches the case where the call
        // returns normally.
        try {
            Worker->SetContentSize(QSizeF(0, 300), false);
            FAIL() << "one zero side accepted";
        } catch (const TVantException& error) {
            EXPECT_EQ(error.Message(), "Invalid page size.");
        }
        struct TCase {
            TVantScreenOrientation Orientation;
            QSizeF From, To;
        };
        // The sides are swapped only when they do not fit the orientation: 375 x 667 turns for
        // landscape, 667 x 375 stays, and an empty size stays empty.
        for (const TCase& c : {TCase{MoLandscape, {375, 667}, {667, 375}}, TCase{MoLandscape, {667, 375}, {667, 375}},
                               TCase{MoPortrait, {667, 375}, {375, 667}}, TCase{MoPortrait, {0, 0}, {0, 0}}})
            EXPECT_EQ(TVantPageWorker::ConvertMobilePageSizeByOrientation(c.Orientation, c.From), c.To);
    }

    TEST_F(ShellFrameTest, AnOddDefaultFrameWidthIsMadeEven)
    {
        // h = 800 (the view area), w = (800 - 20) / scale = 375.
        Open(MtMobile, {360, 640}, 780.0f / 375.0f);
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        // Without a drawn device the padding is 0 across and 20 down, the 20 taken off the 800 in
        // the calculation above.
        Worker->SetShellDrawMode(SmNone);
        // 375 is odd and goes up to 376; 800 is even and stays.
        EXPECT_EQ(Worker->GetDefaultShellSize(), QSizeF(376, 800));
    }

    TEST_F(ShellFrameTest, AnEmptyPhonePageTurnsToLandscapeAndBack)
    {
        Open(MtMobile, {360, 640});
        TVantPage* page = Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        QList<TVantScreenOrientation> told;
        // Collects every reported orientation in order, so repeated reports can be seen as well.
        Worker->OnOrientationChanged = [&told](QObject*, TVantScreenOrientation AValue) { told << AValue; };
        Worker->SetScreenOrientation(MoLandscape);
        EXPECT_EQ(Worker->ScreenOrientation(), MoLandscape);
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(640, 360));
        // The page's document has to follow the view, or the old size would be the one stored.
        EXPECT_EQ(page->GetPageDocument()->GetPageSize(), QSize(640, 360));
        EXPECT_EQ(Frame()->ScreenOrientation(), MoLandscape);
        // Setting the current orientation again changes no size but is still reported, hence
        // MoLandscape twice in the list below.
        Worker->SetScreenOrientation(MoLandscape);
        Worker->SetScreenOrientation(MoPortrait);
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(360, 640));
        EXPECT_EQ(told, QList<TVantScreenOrientation>({MoLandscape, MoLandscape, MoPortrait}));
    }

    TEST_F(ShellFrameTest, OnceTheHomeMarkIsPaintedThePhoneOutlineIsTwoPixelsWide)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        Worker->SetIsShellFrameDrawDefault(true);
        // Half the height, where the left side of the outline runs straight, away from the rounded
        // corners; the columns 0 and 1 then measure its width.
        const int middle = int(Worker->Height() / 2);
        // The first paint draws the outline with its 1 px pen, then the mark with 2 px.
        QImage image = Render();
        EXPECT_GT(qAlpha(image.pixel(0, middle)), 100);
        EXPECT_EQ(qAlpha(image.pixel(1, middle)), 0);
        // The second paint starts with the 2 px pen the mark left behind, so the outline now
        // reaches into column 1.
        image = Render();
        EXPECT_GT(qAlpha(image.pixel(1, middle)), 60);
        // The frame alone, as exports paint it, keeps 1 px: its outline, then the fill.
        QImage alone(Worker->Size().toSize(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            // Painted after two renders, and still the outline is one pixel wide: this way of
            // painting does not take over the pen of the mark.
            Worker->PaintShellFrame(painter, QRectF(QPointF(0, 0), Worker->Size()), 1);
        }
        EXPECT_GT(qAlpha(alone.pixel(0, middle)), 100);
        EXPECT_LT(qRed(alone.pixel(0, middle)), 0xB0);
        // Column 1 already shows the plain fill, so the outline ends with column 0.
        EXPECT_EQ(QColor::fromRgba(alone.pixel(1, middle)).rgb(), qRgb(0xC4, 0xC4, 0xC4));
    }

    TEST_F(ShellFrameTest, GalleryOfTheFrames)
    {
        struct TCase {
            const char* Caption;
            TVantPlatform Platform;
            QSize Page;
            const char* Orientation;
            TShellOS OS;
            TShellDrawMode Mode;
            bool Preview;
        };
        const TCase cases[] = {
            {"phone, editor", MtMobile, {360, 640}, "", SoAndroid, SmWireframe, false},
            {"phone, landscape", MtMobile, {640, 360}, "MoLandscape", SoAndroid, SmWireframe, false},
            {"phone, no frame", MtMobile, {360, 640}, "", SoAndroid, SmNone, false},
            {"iPhone, preview", MtMobile, {375, 667}, "", SoIOS, SmNormal, true},
            {"Android, preview", MtMobile, {360, 640}, "", SoAndroid, SmNormal, true},
            {"iPad, preview", MtPad, {768, 1024}, "", SoIOS, SmNormal, true},
            {"tablet, preview", MtPad, {800, 1280}, "", SoAndroid, SmNormal, true},
            {"tablet, landscape preview", MtPad, {1280, 800}, "MoLandscape", SoAndroid, SmNormal, true},
            {"iPhone, preview outline", MtMobile, {375, 667}, "", SoIOS, SmWireframe, true},
            {"desktop 1024 x 768", MtDesktop, {1024, 768}, "", SoAndroid, SmWireframe, false},
            {"web", MtWeb, {1024, 768}, "", SoAndroid, SmWireframe, false},
        };
        // Each frame scaled into a cell of 300 x 300, its caption below.
        constexpr int cell = 300, caption = 24, columns = 4;
        const int count = int(std::size(cases));
        // Rounds up: 11 cases in 4 columns give (11 + 3) / 4 = 3 rows.
        const int rows = (count + columns - 1) / columns;
        QImage sheet(columns * (cell + 20) + 20, rows * (cell + caption + 20) + 20,
                     QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xE9, 0xEC, 0xF0));
        QPainter sheetPainter(&sheet);
        sheetPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (int i = 0; i < count; ++i) {
            const TCase& c = cases[i];
            SCOPED_TRACE(c.Caption);
            Open(c.Platform, c.Page);
            Show(FramePage(c.Platform, c.Page, c.Page, c.Orientation));
            // Preview is switched on before system and mode are set, so the values from the table
            // are the last ones to take effect.
            if (c.Preview)
                Worker->SetIsPreview(true);
            Frame()->SetShellOS(c.OS);
            Frame()->SetShellDrawModel(c.Mode);
            // Runs the one reload for all the changes above; the sizes and the picture are valid
            // only after it.
            TVantClock::Advance(1);
            ExpectSameSize(Worker->Size(), Frame()->ShellSize());
            if (c.Mode == SmNormal) {
                EXPECT_FALSE(Frame()->DevicePicture().isNull());
            }
            // The first picture is thrown away, because the first paint can draw the outline
            // thinner than the later ones; the sheet shows the settled state.
            Render();
            const QImage frame = Render();
            const QSize fitted = frame.size().scaled(cell, cell, Qt::KeepAspectRatio);
            // Column is i % 4 and row is i / 4: case 5 has its cell at (20 + 320, 20 + 344) =
            // (340, 364). The second term centres the scaled frame in the cell.
            const QPoint at(20 + (i % columns) * (cell + 20) + (cell - fitted.width()) / 2,
                            20 + (i / columns) * (cell + caption + 20) + (cell - fitted.height()) / 2);
            sheetPainter.drawImage(QRect(at, fitted), frame);
            sheetPainter.setPen(Qt::black);
            sheetPainter.drawText(QRect(20 + (i % columns) * (cell + 20),
                                        20 + (i / columns) * (cell + caption + 20) + cell, cell, caption),
                                  Qt::AlignCenter, QString::fromUtf8(c.Caption));
        }
        // The painter has to be finished before its picture is compared and saved.
        sheetPainter.end();
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("device-frames"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

    // ---- the page resize handle ----

    TEST_F(ShellFrameTest, DesktopRightEdgeAndCornerResizeThePageDownTo200)
    {
        Open(MtDesktop, {1024, 768});
        Show(FramePage(MtDesktop, {1024, 768}, {600, 400}));
        TPagePointer pointer(Worker);
        // The right edge: the chrome right of the page (content x 600 .. 608), pressed at
        // its outer edge, which then follows the pointer.
        pointer.Press(QPointF(608, 200));
        TPageWorkerSizer* sizer = Worker->PageWorkerSizer();
        ASSERT_TRUE(sizer->Visible());
        EXPECT_TRUE(sizer->CaughtGrips().R);
        // While the handle is held the worker reports an overlay gesture; the flag must go back at
        // the release, which is checked below.
        EXPECT_TRUE(Worker->IsOverlayGestureActive());
        pointer.Move(QPointF(708, 260));
        // The pointer went 100 to the right and 60 down, but the right grip changes only the
        // width: 600 becomes 700 and 400 stays.
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(700, 400));
        EXPECT_EQ(sizer->SizeText(), "700 * 400");
        pointer.Release(QPointF(708, 260));
        EXPECT_FALSE(sizer->Visible());
        EXPECT_FALSE(Worker->IsOverlayGestureActive());
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(700, 400));
        // The corner, far up and left: the worker stops at 200 x 200.
        pointer.Press(QPointF(704, 404));
        EXPECT_TRUE(sizer->CaughtGrips().RB);
        pointer.Move(QPointF(-300, -300));
        pointer.Release(QPointF(-300, -300));
        EXPECT_EQ(Worker->Size(), QSizeF(200, 200));
        // The limit applies to the worker with its chrome, so the page is smaller: 200 - 16 = 184
        // and 200 - 38 = 162.
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(184, 162));
    }

    TEST_F(ShellFrameTest, HoveringThePageEdgeShowsTheSizingCursor)
    {
        Open(MtDesktop, {1024, 768});
        Show(FramePage(MtDesktop, {1024, 768}, {600, 400}));
        // These points are in the worker's coordinates, chrome included: the page ends at 8 + 600
        // = 608, so 612 is in the middle of the right border.
        Worker->UpdateHotGrip(QPointF(612, 200));
        EXPECT_TRUE(Worker->HotGrips().R);
        EXPECT_EQ(Worker->cursor().shape(), Qt::SizeHorCursor);
        // The page's lower edge is at 30 + 400 = 430 and the border ends at 438, so 434 hits the
        // bottom grip.
        Worker->UpdateHotGrip(QPointF(300, 434));
        EXPECT_TRUE(Worker->HotGrips().B);
        EXPECT_EQ(Worker->cursor().shape(), Qt::SizeVerCursor);
        Worker->UpdateHotGrip(QPointF(612, 434));
        EXPECT_EQ(Worker->cursor().shape(), Qt::SizeFDiagCursor);
        // A point inside the page has to clear the grips that the calls before have set.
        Worker->UpdateHotGrip(QPointF(300, 200));
        EXPECT_FALSE(Worker->HotGrips().Any());
    }

    TEST_F(ShellFrameTest, APhonePageGrowsWhileThePointerRestsAtTheBottomOfTheView)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        // A view lower than the page: the page's bottom lies below the view.
        Area->resize(1200, 400);
        // Makes the scroll area take over the new, lower view before anything is scrolled.
        Worker->ScrollArea()->ReAlign(0, 0);
        TPageWorkerSizer* sizer = Worker->PageWorkerSizer();
        TPagePointer pointer(Worker);
        // Pressed on the frame's bottom band (the page ends at 640, the frame 52 lower),
        // scrolled so that it shows; then the pointer rests in the view's last units.
        Worker->ScrollArea()->ScrollTo(0, 400);
        pointer.Press(QPointF(180, 660));
        ASSERT_TRUE(sizer->CaughtGrips().B);
        // Five units above the view's lower edge, converted to page coordinates, since the pointer
        // helper expects those.
        const QPointF bottomOfView =
            Worker->Content()->AbsoluteToLocal(QPointF(300, Worker->ScrollArea()->ClientHeight() - 5));
        pointer.Move(bottomOfView, Qt::NoModifier);
        // The growth has to be running before the clock moves, otherwise the steps below would
        // measure nothing.
        ASSERT_TRUE(sizer->IsAutoGrowing());
        const qreal before = Worker->GetContentSize().height();
        TVantClock::Advance(50);
        // The first step catches up with the pointer, each further one adds 10.
        const qreal first = Worker->GetContentSize().height();
        EXPECT_GT(first, before + 10);
        // A step comes every 50 ms, so 100 ms are two steps of 10.
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->GetContentSize().height(), first + 20);
        // Moving up stops the growth.
        pointer.Move(bottomOfView - QPointF(0, 30));
        EXPECT_FALSE(sizer->IsAutoGrowing());
        // With the growth stopped, time alone must not change the height; the value read next is
        // the upper limit for the final size.
        TVantClock::Advance(200);
        const qreal grown = Worker->GetContentSize().height();
        pointer.Release(bottomOfView - QPointF(0, 30));
        EXPECT_FALSE(sizer->Visible());
        // The release may give back some of the height, as the pointer now stands 30 higher, so
        // the result is held between two limits instead of compared exactly.
        EXPECT_GE(Worker->GetContentSize().height(), before + 28);
        EXPECT_LE(Worker->GetContentSize().height(), grown);
    }

    TEST_F(ShellFrameTest, WithCtrlHeldTheViewRunsAheadOfTheGrowingPage)
    {
        // The same gesture once without a key and once with Ctrl, each on a new project, so only
        // the key makes the difference.
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            const bool ctrl = modifiers != Qt::NoModifier;
            SCOPED_TRACE(ctrl ? "Ctrl" : "no key");
            Open(MtMobile, {360, 640});
            // A page of 1600 in a view of 400 leaves room to scroll, so the difference between the
            // two speeds can show.
            Show(FramePage(MtMobile, {360, 640}, {360, 1600}));
            Area->resize(1200, 400);
            Worker->ScrollArea()->ReAlign(0, 0);
            Worker->ScrollArea()->ScrollTo(0, 1500);
            TPageWorkerSizer* sizer = Worker->PageWorkerSizer();
            TPagePointer pointer(Worker);
            pointer.Press(QPointF(180, 1620), Qt::LeftButton, modifiers);
            ASSERT_TRUE(sizer->CaughtGrips().B);
            const QPointF bottomOfView =
                Worker->Content()->AbsoluteToLocal(QPointF(300, Worker->ScrollArea()->ClientHeight() - 5));
            pointer.Move(bottomOfView, modifiers);
            ASSERT_TRUE(sizer->IsAutoGrowing());
            EXPECT_EQ(sizer->CtrlPress(), ctrl);
            // The first step also makes up the distance to the pointer; it is left out of the
            // measurement below, which counts regular steps only.
            TVantClock::Advance(50);
            const TVantScrollAxis& bar = Worker->ScrollArea()->VertScrollBar();
            for (int tick = 0; tick < 3; ++tick) {
                // Both values are read afresh for every tick, because the checks are on the change
                // per step.
                const qreal before = bar.Value();
                const qreal height = Worker->Height();
                TVantClock::Advance(50);
                // The page gains 10 a tick; the view follows by 10, or with Ctrl by 30,
                // which takes it to the end of the page.
                EXPECT_EQ(Worker->Height() - height, 10) << tick;
                if (ctrl) {
                    EXPECT_GE(bar.Value() - before, 10) << tick;
                    // The largest scroll position is the bar's maximum less the visible part;
                    // there the page's end touches the view's lower edge.
                    EXPECT_NEAR(bar.Value(), bar.Max() - bar.ViewportSize(), 0.01) << tick;
                } else {
                    EXPECT_NEAR(bar.Value() - before, 10, 0.01) << tick;
                    // Without Ctrl the view keeps pace but does not catch up, so some of the page
                    // remains below it.
                    EXPECT_LT(bar.Value(), bar.Max() - bar.ViewportSize() - 1) << tick;
                }
            }
            pointer.Release(bottomOfView, Qt::LeftButton, modifiers);
        }
    }

    TEST_F(ShellFrameTest, GrowthStopsBeforeTheBottomReaches5000)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 4700}));
        Area->resize(1200, 400);
        Worker->ScrollArea()->ReAlign(0, 0);
        Worker->ScrollArea()->ScrollTo(0, 4500);
        TPagePointer pointer(Worker);
        // The page ends at 4700, and 4720 lies in the frame's bottom band, where the lower grip is
        // caught.
        pointer.Press(QPointF(180, 4720));
        TPageWorkerSizer* sizer = Worker->PageWorkerSizer();
        ASSERT_TRUE(sizer->CaughtGrips().B);
        const QPointF bottomOfView =
            Worker->Content()->AbsoluteToLocal(QPointF(300, Worker->ScrollArea()->ClientHeight() - 5));
        pointer.Move(bottomOfView);
        ASSERT_TRUE(sizer->IsAutoGrowing());
        // A hundred steps of 10 would add 1000, far more than the distance to 5000, so only the
        // limit can end the growth.
        TVantClock::Advance(5000);
        // The pointer's place stops short of 5000; the page grew no further since.
        EXPECT_LT(sizer->MouseMovePos().y(), 5000);
        // One more step would reach or pass 5000, so the growth ran as far as the limit lets it. A
        // pointer at 4995, for example, stops because 5005 would be too far.
        EXPECT_GE(sizer->MouseMovePos().y() + 10, 5000);
        const qreal height = Worker->Height();
        TVantClock::Advance(500);
        EXPECT_EQ(Worker->Height(), height);
        pointer.Release(bottomOfView);
    }

    TEST_F(ShellFrameTest, ThePageIsNotResizedWhileAGroupIsEdited)
    {
        Open(MtDesktop, {1024, 768});
        Show(FramePage(MtDesktop, {1024, 768}, {600, 400}, "",
                       R"(<control controlID="G1" controlTypeID="__group__" isShow="True" x="10" y="10" w="100" )"
                       R"(h="50" zOrder="0"><controlProperties><groupChildrenDescriptors>)"
                       R"(<control controlID="B1" controlTypeID="Button" isShow="True" x="0" y="0" w="50" h="20" )"
                       R"(zOrder="0"/></groupChildrenDescriptors></controlProperties></control>)"));
        // The page needs a real group with a child, since editing a group is what blocks the
        // resizing here.
        auto* group = qobject_cast<TVantGroup*>(Worker->RootGroup()->GetComByID(QStringLiteral("G1"), true));
        ASSERT_TRUE(group);
        Worker->EditGroup(group, false);
        ASSERT_TRUE(Worker->ActiveGroupIsInEdit());
        TPagePointer pointer(Worker);
        // 604 lies in the right border between 600 and 608, where a press catches the right grip
        // when no group is edited.
        pointer.Press(QPointF(604, 200));
        pointer.Move(QPointF(704, 200));
        pointer.Release(QPointF(704, 200));
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(600, 400));
    }

    TEST_F(ShellFrameTest, SwitchingTheFrameGivesTheWorkerItsDefaultSize)
    {
        struct TCase {
            TVantPlatform Platform;
            const char* Orientation;
            QSize Page;
            QSizeF Expected;
        };
        // Phones: the view area's 800 on the long side, the other side from the page scale
        // and the padding (37.31 and 113.50 across and along), rounded and made even.
        // Desktop pages keep the worker's size, made even.
        for (const TCase& c :
             {TCase{MtMobile, "", {360, 640}, {724, 800}}, TCase{MtMobile, "MoLandscape", {640, 360}, {800, 724}},
              TCase{MtDesktop, "", {600, 401}, {616, 440}}}) {
            SCOPED_TRACE(EnumValueName(c.Platform).toStdString() + c.Orientation);
            // Uses the default page scale of 1, so a phone's 800 - 113.50 = 686.50 along gives
            // 686.50 + 37.31 = 723.81 across, which becomes 724.
            Open(c.Platform, {360, 640});
            Show(FramePage(c.Platform, {360, 640}, c.Page, c.Orientation));
            int changing = 0;
            Worker->OnContentSizeChanging = [&changing](QObject*) { ++changing; };
            // Kept to show that only the worker's size changes; the page inside keeps its own.
            const QSizeF content = Worker->GetContentSize();
            Worker->SetIsShowShellFrame(false);
            EXPECT_FALSE(Worker->IsShowShellFrame());
            // For the desktop page 600 + 16 = 616 is even already, and 401 + 38 = 439 goes up to
            // 440.
            EXPECT_EQ(Worker->Size(), c.Expected);
            EXPECT_EQ(Worker->GetContentSize(), content);
            EXPECT_EQ(changing, 1);
            // The same value again changes nothing.
            Worker->SetIsShowShellFrame(false);
            // Setting the same value must not notify again; the next real change then brings the
            // count to exactly 2.
            EXPECT_EQ(changing, 1);
            Worker->SetIsShowShellFrame(true);
            EXPECT_EQ(changing, 2);
        }
    }

    TEST_F(ShellFrameTest, AWebWidthGoesToEveryPageAndPullsComponentsIntoIt)
    {
        // Three buttons for a page that shrinks to 900: C1 ends at 950 and sticks out, C2 is wider
        // than the new page, and C3 fits and must not be touched.
        const QByteArray controls =
            R"(<control controlID="C1" controlTypeID="Button" isShow="True" x="850" y="10" w="100" h="30" zOrder="0"/>)"
            R"(<control controlID="C2" controlTypeID="Button" isShow="True" x="10" y="60" w="1000" h="30" zOrder="1"/>)"
            R"(<control controlID="C3" controlTypeID="Button" isShow="True" x="10" y="110" w="100" h="30" zOrder="2"/>)";
        // Not a web project: nothing happens.
        Open(MtDesktop, {1024, 768});
        Show(FramePage(MtDesktop, {1024, 768}, {1100, 700}, "", controls));
        EXPECT_FALSE(Worker->AdjustPageSize(QSizeF(900, 0), true));
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(1100, 700));
        EXPECT_EQ(Worker->RootGroup()->GetComByID(QStringLiteral("C1"), false)->X(), 850);

        Open(MtWeb, {0, 0});
        // This page is in the project but not shown, so its change can only be seen in its
        // document.
        TVantPage* other = AddPage(FramePage(MtWeb, {0, 0}, {1100, 700}, "", controls));
        TVantPage* page = Show(FramePage(MtWeb, {0, 0}, {1100, 700}, "", controls));
        page->SetIsModified(false);
        const qreal height = Worker->GetContentSize().height();
        // The result is false here too, although the width is applied, so it does not tell whether
        // anything changed. The height of 0 means the page keeps its own.
        EXPECT_FALSE(Worker->AdjustPageSize(QSizeF(900, 0), true));
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(900, height));
        // The project keeps the requested size as it was passed, with the 0 for the height.
        EXPECT_EQ(Worker->ProjectParams().PageShellSize, QSizeF(900, 0));
        // The page shown: past the right edge moved back in, wider than the page made as
        // wide as it; the page marked modified.
        TVantRootGroup* root = Worker->RootGroup();
        // C1 moves left until it ends at the edge, 900 - 100 = 800, and keeps its size. C2 cannot
        // fit by moving, so it goes to x = 0 and gets the width 900.
        EXPECT_EQ(root->GetComByID(QStringLiteral("C1"), false)->BoundsRect(), QRectF(800, 10, 100, 30));
        EXPECT_EQ(root->GetComByID(QStringLiteral("C2"), false)->BoundsRect(), QRectF(0, 60, 900, 30));
        EXPECT_EQ(root->GetComByID(QStringLiteral("C3"), false)->BoundsRect(), QRectF(10, 110, 100, 30));
        EXPECT_TRUE(page->GetIsModified());
        // Every other page of the project takes the width in its file.
        EXPECT_EQ(other->GetPageDocument()->GetPageSize().width(), 900);
        // The first control in the file is C1, and its stored position has to match the 800 of the
        // page on show.
        const pugi::xml_node first = other->GetPageDocument()->GetControlsData().child("control");
        EXPECT_STREQ(first.attribute("x").value(), "800");
        // Without forcing, components stay where they are.
        EXPECT_FALSE(Worker->AdjustPageSize(QSizeF(700, 0), false));
        // The page is now narrower than C1's position of 800, and the button still stays there,
        // outside the page.
        EXPECT_EQ(Worker->GetContentSize().width(), 700);
        EXPECT_EQ(root->GetComByID(QStringLiteral("C1"), false)->X(), 800);
    }

    TEST_F(ShellFrameTest, WhileDraggedTheHandleShowsThePageSizeInTheMiddleOfTheView)
    {
        Open(MtDesktop, {1024, 768});
        Show(FramePage(MtDesktop, {1024, 768}, {600, 400}));
        TPagePointer pointer(Worker);
        TPageWorkerSizer* sizer = Worker->PageWorkerSizer();
        pointer.Press(QPointF(608, 200));
        pointer.Move(QPointF(708, 260));
        // The label's text has to be there before its rectangle is read and its pixels are
        // counted.
        ASSERT_EQ(sizer->SizeText(), "700 * 400");
        const QRectF box = sizer->SizeLabelRect();
        EXPECT_EQ(box.size(), QSizeF(140, 50));
        // The box must lie inside the worker, because the pixel checks below read the rendered
        // picture at its coordinates.
        ASSERT_TRUE(QRectF(QPointF(0, 0), Worker->Size()).contains(box));
        // Counts pixels of strong red with little green and blue, which leaves out the white page
        // as well as the grey box.
        const auto textPixels = [&box](const QImage& AImage) {
            int count = 0;
            for (int y = int(box.top()); y < int(box.bottom()); ++y)
                for (int x = int(box.left()); x < int(box.right()); ++x) {
                    const QRgb p = AImage.pixel(x, y);
                    count += qRed(p) > 170 && qGreen(p) < 110 && qBlue(p) < 60;
                }
            return count;
        };
        QImage image = Render();
        // The text in its red-orange, on a box darkening what lies below by a fifth.
        EXPECT_GT(textPixels(image), 40);
        const QPoint corner = box.topLeft().toPoint() + QPoint(2, 2);
        // White darkened by a fifth is 255 * 0.8 = 204; two units in from the corner the box has
        // no text.
        EXPECT_NEAR(qGray(image.pixel(corner)), 204, 3);
        pointer.Release(QPointF(708, 260));
        // Rendered again after the release: the text is gone, and the corner is pure white, so the
        // darkening box has gone with it.
        image = Render();
        EXPECT_EQ(textPixels(image), 0);
        EXPECT_EQ(image.pixel(corner), 0xFFFFFFFFu);
    }

} // namespace
} // namespace vantplex::test
