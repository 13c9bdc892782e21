// The device frame around the page: its padding per platform, look and orientation, the
// picture reload, the grid, the page worker's sizes that follow it, turning a page, and
// the page resize handle dragged by the pointer.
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

namespace vantplex::test {
namespace {

    // A page file of a platform and size; AOrientation "" leaves the attribute out.
    QByteArray FramePage(TVantPlatform APlatform, QSize ADefault, QSize AMeasure, const char* AOrientation = "",
                         const QByteArray& AControls = QByteArray())
    {
        QString root = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="%1" )"
                                      R"(defaultW="%2" defaultH="%3" measureW="%4" measureH="%5" )"
                                      R"(mobileScreenScale="1" from="FmLocal")")
                           .arg(EnumValueName(APlatform))
                           .arg(ADefault.width())
                           .arg(ADefault.height())
                           .arg(AMeasure.width())
                           .arg(AMeasure.height());
        if (*AOrientation)
            root += QStringLiteral(R"( screenOrientation="%1")").arg(QLatin1String(AOrientation));
        return root.toUtf8() + "><controls>" + AControls + "</controls></vantup>";
    }

    // Sizes equal up to the worker's single precision.
    void ExpectSameSize(const QSizeF& AActual, const QSizeF& AExpected)
    {
        EXPECT_NEAR(AActual.width(), AExpected.width(), 1e-3);
        EXPECT_NEAR(AActual.height(), AExpected.height(), 1e-3);
    }

    class ShellFrameTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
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
            delete Worker;
            Worker = nullptr;
            Document = std::make_unique<TVantDocument>();
            Document->ProjectParam.Params.Create(APlatform, QSizeF(1200, 800));
            Document->ProjectParam.Params.SetDefaultPageSize(ADefault);
            Document->ProjectParam.Params.PageScale = APageScale;
            Document->MakeNewIndex();
            SetCurrentProjectModel(Document.get());
            Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        }
        TVantPage* Show(const QByteArray& APageXml)
        {
            TVantPage* page = AddPage(APageXml);
            EXPECT_TRUE(Worker->LoadPage(page, false, true));
            Worker->SetVisible(true);
            TVantClock::Advance(1);
            return page;
        }
        TVantShellFrame* Frame() const { return Worker->ShellFrame(); }
        // The worker drawn at its own size, unzoomed.
        QImage Render() const
        {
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
        EXPECT_NEAR(pad.Left, 18.92, 0.01);
        EXPECT_NEAR(pad.Top, 61.48, 0.01);
        EXPECT_NEAR(pad.RightSide(), 18.39, 0.01);
        EXPECT_NEAR(pad.BottomSide(), 52.02, 0.01);
        EXPECT_NEAR(Frame()->ShellSize().width(), 397.31, 0.01);
        EXPECT_NEAR(Frame()->ShellSize().height(), 753.50, 0.01);
        EXPECT_NEAR(Frame()->CornerRadius(), 24.83, 0.01);
        // The worker is the frame's size, the page at the rounded padding.
        ExpectSameSize(Worker->Size(), Frame()->ShellSize());
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(360, 640));
        EXPECT_EQ(Worker->Content()->Position(), QPointF(19, 61));
        // The outline's look is the editor's: the Android wireframe, no device picture.
        EXPECT_EQ(Frame()->ShellOS(), SoAndroid);
        EXPECT_EQ(Frame()->ShellDrawModel(), SmWireframe);
        EXPECT_TRUE(Frame()->DevicePicture().isNull());
        // Drawn: the outline at the top middle, the white page, nothing outside the
        // rounded corner.
        const QImage image = Render();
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
        EXPECT_NEAR(pad.Left, 61.48, 0.01);
        EXPECT_NEAR(pad.Top, 18.39, 0.01);
        EXPECT_NEAR(pad.RightSide(), 52.02, 0.01);
        EXPECT_NEAR(pad.BottomSide(), 18.92, 0.01);
        // The radius follows the frame's height in landscape.
        EXPECT_NEAR(Frame()->CornerRadius(), Frame()->ShellSize().height() / 16, 1e-9);
    }

    TEST_F(ShellFrameTest, AStoredLandscapeSizeOfAPortraitPhoneIsShownUpright)
    {
        Open(MtMobile, {0, 0});
        Show(FramePage(MtMobile, {640, 360}, {360, 640}));
        EXPECT_EQ(Frame()->ContentSize(), QSizeF(360, 640));
    }

    TEST_F(ShellFrameTest, DesktopPageHasAWindowChromeWithTitleAndCloseMark)
    {
        Open(MtDesktop, {1024, 768});
        Show(FramePage(MtDesktop, {1024, 768}, {1024, 768}));
        EXPECT_EQ(Frame()->ShellSize(), QSizeF(1040, 806));
        EXPECT_EQ(Frame()->ContentRect(), QRectF(8, 30, 1024, 768));
        EXPECT_EQ(Frame()->CloseMarkRect(), QRectF(1016, 11, 8, 8));
        EXPECT_EQ(Worker->Content()->Position(), QPointF(8, 30));
        const QImage image = Render();
        // The dark chrome above the page, the close mark's cross lighter on it, the page.
        EXPECT_EQ(image.pixel(600, 15), 0xFF505050u);
        EXPECT_GT(qGray(image.pixel(1020, 15)), qGray(0xFF505050u) + 40);
        EXPECT_EQ(image.pixel(500, 400), 0xFFFFFFFFu);
    }

    TEST_F(ShellFrameTest, WebAndBlankPagesTakeNoRoomAndHaveNoHandle)
    {
        for (const TVantPlatform platform : {MtWeb, MtBlank}) {
            SCOPED_TRACE(EnumValueName(platform).toStdString());
            Open(platform, {0, 0});
            Show(FramePage(platform, {0, 0}, {900, 700}));
            const TShellPadding& pad = Frame()->Padding();
            EXPECT_EQ(pad.Left + pad.Top + pad.Right + pad.Bottom, 0);
            EXPECT_EQ(Frame()->ShellSize(), Worker->GetContentSize());
            // A press at the page's lower edge starts a rubber band, not the handle.
            TPagePointer pointer(Worker);
            pointer.Press(QPointF(450, 699));
            EXPECT_FALSE(Worker->PageWorkerSizer()->Visible());
            pointer.Release(QPointF(450, 699));
        }
    }

    TEST_F(ShellFrameTest, WithoutADrawingModelAPhoneKeepsTenUnitsAboveAndBelow)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        Worker->SetShellDrawMode(SmNone);
        const TShellPadding& pad = Frame()->Padding();
        EXPECT_EQ(pad.Left, 0);
        EXPECT_EQ(pad.Top, 10);
        EXPECT_EQ(pad.Right, 0);
        EXPECT_EQ(pad.Bottom, 20);
        EXPECT_EQ(Frame()->ShellSize(), QSizeF(360, 660));
        TVantClock::Advance(1);
        EXPECT_TRUE(Frame()->TopCenterRect().isNull());
        // The worker followed the frame.
        EXPECT_EQ(Worker->Size(), QSizeF(360, 660));
    }

    TEST_F(ShellFrameTest, SeveralLookChangesReloadThePicturesOnceAndKeepThePageUnmodified)
    {
        Open(MtMobile, {360, 640});
        TVantPage* page = Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        page->SetIsModified(false);
        int changes = 0;
        Worker->OnShellFrameChanged = [&changes](QObject*) { ++changes; };
        Frame()->SetShellOS(SoIOS);
        Frame()->SetShellDrawModel(SmNormal);
        Frame()->SetScreenOrientation(MoLandscape);
        EXPECT_TRUE(Frame()->IsReloadPending());
        EXPECT_EQ(changes, 0);
        TVantClock::Advance(1);
        EXPECT_EQ(changes, 1);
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
        for (const TShellOS os : {SoIOS, SoAndroid}) {
            for (const TVantPlatform platform : {MtMobile, MtPad}) {
                const TShellDeviceGeometry& g = TVantShellFrame::DeviceGeometry(os, platform);
                const QString whole = TVantShellFrame::DevicePictureKey(os, platform, SmNormal);
                SCOPED_TRACE(whole.toStdString());
                std::unique_ptr<QImage> device = LoadBitmapFromResourceKey(whole);
                ASSERT_TRUE(device);
                EXPECT_EQ(device->size(), g.Picture);
                // The screen is transparent, the border is not.
                EXPECT_EQ(qAlpha(device->pixel(int(g.BorderLeft + g.ScreenWidth / 2), int(g.BorderTop + 50))), 0);
                EXPECT_EQ(qAlpha(device->pixel(int(g.BorderLeft / 2), g.Picture.height() / 2)), 255);
                for (const TShellDrawMode mode : {SmNormal, SmWireframe}) {
                    std::unique_ptr<QImage> top =
                        LoadBitmapFromResourceKey(TVantShellFrame::TopCenterPictureKey(os, platform, mode));
                    std::unique_ptr<QImage> bottom =
                        LoadBitmapFromResourceKey(TVantShellFrame::BottomCenterPictureKey(os, platform, mode));
                    ASSERT_TRUE(top && bottom);
                    EXPECT_EQ(top->height(), int(g.BorderTop));
                    EXPECT_EQ(bottom->height(), int(g.BorderBottom));
                }
                EXPECT_TRUE(TVantShellFrame::DevicePictureKey(os, platform, SmWireframe).isEmpty());
            }
        }
        EXPECT_EQ(TVantShellFrame::TopCenterPictureKey(SoIOS, MtMobile, SmWireframe), "iphone_top_center_wireframe");
        EXPECT_EQ(TVantShellFrame::BottomCenterPictureKey(SoAndroid, MtPad, SmNormal), "tablet_bottom_center");
    }

    TEST_F(ShellFrameTest, GridLinesAreOneScreenPixelAndStayOffThePageEdges)
    {
        Open(MtDesktop, {200, 100});
        Show(FramePage(MtDesktop, {200, 100}, {200, 100}));
        Worker->SetGridLineColor(0xFF00AA00);
        Worker->SetSnapGridSize(50);
        Worker->SetIsShowGrid(true);
        QImage image = Render();
        // Lines at 50, 100 and 150 across, at 50 down; none on the page's own edges.
        const QPoint page(8, 30);
        EXPECT_EQ(image.pixel(page + QPoint(49, 20)), 0xFF00AA00u);
        EXPECT_EQ(image.pixel(page + QPoint(149, 80)), 0xFF00AA00u);
        EXPECT_EQ(image.pixel(page + QPoint(20, 49)), 0xFF00AA00u);
        EXPECT_EQ(image.pixel(page + QPoint(20, 20)), 0xFFFFFFFFu);
        EXPECT_EQ(image.pixel(page + QPoint(120, 0)), 0xFFFFFFFFu);
        Worker->SetScaleSize(QSizeF(2, 2));
        EXPECT_EQ(Frame()->GridThickness(), 0.5f);
        Worker->SetIsShowGrid(false);
        image = Render();
        EXPECT_EQ(image.pixel(page + QPoint(49, 20)), 0xFFFFFFFFu);
    }

    TEST_F(ShellFrameTest, ContentSizeRulesWithAFrame)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        Worker->SetContentSize(QSizeF(0, 0), false);
        EXPECT_EQ(Worker->GetContentSize(), Frame()->ContentSize());
        ExpectSameSize(Worker->Size(), Frame()->ShellSize());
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
        for (const TCase& c : {TCase{MoLandscape, {375, 667}, {667, 375}}, TCase{MoLandscape, {667, 375}, {667, 375}},
                               TCase{MoPortrait, {667, 375}, {375, 667}}, TCase{MoPortrait, {0, 0}, {0, 0}}})
            EXPECT_EQ(TVantPageWorker::ConvertMobilePageSizeByOrientation(c.Orientation, c.From), c.To);
    }

    TEST_F(ShellFrameTest, AnOddDefaultFrameWidthIsMadeEven)
    {
        // h = 800 (the view area), w = (800 - 20) / scale = 375.
        Open(MtMobile, {360, 640}, 780.0f / 375.0f);
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        Worker->SetShellDrawMode(SmNone);
        EXPECT_EQ(Worker->GetDefaultShellSize(), QSizeF(376, 800));
    }

    TEST_F(ShellFrameTest, AnEmptyPhonePageTurnsToLandscapeAndBack)
    {
        Open(MtMobile, {360, 640});
        TVantPage* page = Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        QList<TVantScreenOrientation> told;
        Worker->OnOrientationChanged = [&told](QObject*, TVantScreenOrientation AValue) { told << AValue; };
        Worker->SetScreenOrientation(MoLandscape);
        EXPECT_EQ(Worker->ScreenOrientation(), MoLandscape);
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(640, 360));
        EXPECT_EQ(page->GetPageDocument()->GetPageSize(), QSize(640, 360));
        EXPECT_EQ(Frame()->ScreenOrientation(), MoLandscape);
        Worker->SetScreenOrientation(MoLandscape);
        Worker->SetScreenOrientation(MoPortrait);
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(360, 640));
        EXPECT_EQ(told, QList<TVantScreenOrientation>({MoLandscape, MoLandscape, MoPortrait}));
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
        EXPECT_TRUE(Worker->IsOverlayGestureActive());
        pointer.Move(QPointF(708, 260));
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
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(184, 162));
    }

    TEST_F(ShellFrameTest, HoveringThePageEdgeShowsTheSizingCursor)
    {
        Open(MtDesktop, {1024, 768});
        Show(FramePage(MtDesktop, {1024, 768}, {600, 400}));
        Worker->UpdateHotGrip(QPointF(612, 200));
        EXPECT_TRUE(Worker->HotGrips().R);
        EXPECT_EQ(Worker->cursor().shape(), Qt::SizeHorCursor);
        Worker->UpdateHotGrip(QPointF(300, 434));
        EXPECT_TRUE(Worker->HotGrips().B);
        EXPECT_EQ(Worker->cursor().shape(), Qt::SizeVerCursor);
        Worker->UpdateHotGrip(QPointF(612, 434));
        EXPECT_EQ(Worker->cursor().shape(), Qt::SizeFDiagCursor);
        Worker->UpdateHotGrip(QPointF(300, 200));
        EXPECT_FALSE(Worker->HotGrips().Any());
    }

    TEST_F(ShellFrameTest, APhonePageGrowsWhileThePointerRestsAtTheBottomOfTheView)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 640}));
        // A view lower than the page: the page's bottom lies below the view.
        Area->resize(1200, 400);
        Worker->ScrollArea()->ReAlign(0, 0);
        TPageWorkerSizer* sizer = Worker->PageWorkerSizer();
        TPagePointer pointer(Worker);
        // Pressed on the frame's bottom band (the page ends at 640, the frame 52 lower),
        // scrolled so that it shows; then the pointer rests in the view's last units.
        Worker->ScrollArea()->ScrollTo(0, 400);
        pointer.Press(QPointF(180, 660));
        ASSERT_TRUE(sizer->CaughtGrips().B);
        const QPointF bottomOfView =
            Worker->Content()->AbsoluteToLocal(QPointF(300, Worker->ScrollArea()->ClientHeight() - 5));
        pointer.Move(bottomOfView, Qt::NoModifier);
        ASSERT_TRUE(sizer->IsAutoGrowing());
        const qreal before = Worker->GetContentSize().height();
        TVantClock::Advance(50);
        // The first step catches up with the pointer, each further one adds 10.
        const qreal first = Worker->GetContentSize().height();
        EXPECT_GT(first, before + 10);
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->GetContentSize().height(), first + 20);
        // Moving up stops the growth.
        pointer.Move(bottomOfView - QPointF(0, 30));
        EXPECT_FALSE(sizer->IsAutoGrowing());
        TVantClock::Advance(200);
        const qreal grown = Worker->GetContentSize().height();
        pointer.Release(bottomOfView - QPointF(0, 30));
        EXPECT_FALSE(sizer->Visible());
        EXPECT_GE(Worker->GetContentSize().height(), before + 28);
        EXPECT_LE(Worker->GetContentSize().height(), grown);
    }

    TEST_F(ShellFrameTest, GrowthStopsBeforeTheBottomReaches5000)
    {
        Open(MtMobile, {360, 640});
        Show(FramePage(MtMobile, {360, 640}, {360, 4700}));
        Area->resize(1200, 400);
        Worker->ScrollArea()->ReAlign(0, 0);
        Worker->ScrollArea()->ScrollTo(0, 4500);
        TPagePointer pointer(Worker);
        pointer.Press(QPointF(180, 4720));
        TPageWorkerSizer* sizer = Worker->PageWorkerSizer();
        ASSERT_TRUE(sizer->CaughtGrips().B);
        const QPointF bottomOfView =
            Worker->Content()->AbsoluteToLocal(QPointF(300, Worker->ScrollArea()->ClientHeight() - 5));
        pointer.Move(bottomOfView);
        ASSERT_TRUE(sizer->IsAutoGrowing());
        TVantClock::Advance(5000);
        // The pointer's place stops short of 5000; the page grew no further since.
        EXPECT_LT(sizer->MouseMovePos().y(), 5000);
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
        auto* group = qobject_cast<TVantGroup*>(Worker->RootGroup()->GetComByID(QStringLiteral("G1"), true));
        ASSERT_TRUE(group);
        Worker->EditGroup(group, false);
        ASSERT_TRUE(Worker->ActiveGroupIsInEdit());
        TPagePointer pointer(Worker);
        pointer.Press(QPointF(604, 200));
        pointer.Move(QPointF(704, 200));
        pointer.Release(QPointF(704, 200));
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(600, 400));
    }

} // namespace
} // namespace vantplex::test
