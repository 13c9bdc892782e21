// The scroll-area editor of tall phone and pad pages: the two marks and their limits, the
// clip area and scroll zone they give, the zones painted while a mark is held, and the
// manager that binds the overlay to a page worker.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "PageWorkerFixture.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/scrollclip/ClipScrolls.h"
#include "editor/scrollclip/ScrollClipManager.h"
#include "editor/shell/VantShellFrame.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // A page of 360 x AHeight beside its overlay, one screen 600 high at that width.
    class ClipOverlayTest : public ::testing::Test {
    protected:
        // Every call builds a new host, page and overlay, so a test can run it once per case.
        // Marks fetched from an earlier overlay must not be used after the next call.
        void Make(float AHeight)
        {
            Host = std::make_unique<TVantControl>();
            Host->SetSize(QSizeF(500, AHeight + 40));
            Page = new TVantControl(Host.get());
            Page->SetBounds(20, 10, 360, AHeight);
            Overlay = new TClipScrollWorker(Host.get());
            // trunc(360 / ratio) + 1 = 600
            Overlay->SetProjectAspectRatio(360.0f / 599.5f);
            Overlay->SetSourceControl(Page);
            // As the manager's reset leaves it: the marks at the page's ends.
            Overlay->SetClipAreaRect(QRectF());
        }
        // A press on the mark, a move by ADy and the release.
        void Drag(TClipScrollControlPoint* AMark, float ADy, bool ARelease = true)
        {
            // Positions are passed to the mark itself, so ADy counts from the press at y = 6, not
            // from the page. With ARelease false the mark stays held, which lets a test look at
            // the state in mid-drag; the caller then has to send the release.
            AMark->MouseDown(Qt::LeftButton, TShiftState(), 5, 6);
            AMark->MouseMove(TShiftState(), 5, 6 + ADy);
            if (ARelease)
                AMark->MouseUp(Qt::LeftButton, TShiftState(), 5, 6 + ADy);
        }
        // Paints the overlay alone, without the page under it, onto white. A pixel the overlay
        // leaves untouched therefore reads as pure white.
        QImage Render() const
        {
            QImage image(Overlay->Size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            Overlay->PaintTo(painter);
            return image;
        }
        TClipScrollControlPoint* Top() const { return Overlay->TopCtrlPoint(); }
        TClipScrollControlPoint* Bottom() const { return Overlay->BottomCtrlPoint(); }

        std::unique_ptr<TVantControl> Host;
        TVantControl* Page = nullptr;
        TClipScrollWorker* Overlay = nullptr;
    };

    TEST_F(ClipOverlayTest, TheOverlayCoversThePageAndTheMarksSitRightOfIt)
    {
        Make(1000);
        EXPECT_EQ(Overlay->Position(), QPointF(20, 10));
        // The overlay is 24 wider than the page, which leaves room for the marks at x = 360 inside
        // its own bounds.
        EXPECT_EQ(Overlay->Size(), QSizeF(384, 1000));
        EXPECT_FLOAT_EQ(Top()->X(), 360);
        EXPECT_FLOAT_EQ(Bottom()->X(), 360);
        EXPECT_FLOAT_EQ(Top()->Value(), 0);
        EXPECT_FLOAT_EQ(Bottom()->Value(), 1000);
        // Make's ratio turns the width of 360 into 599.5. The half keeps the truncation clear of
        // float error around a whole number: 599 + 1 = 600.
        EXPECT_FLOAT_EQ(Overlay->ScreenHeight(), 600);
        EXPECT_TRUE(Overlay->IsCtrlPointVisible());
        // The clip area spans the page's width of 360, without the strip that holds the marks.
        EXPECT_EQ(Overlay->ClipAreaRect(), QRectF(0, 0, 360, 1000));
    }

    // The zones above the upper mark and below the lower one must together fit into one screen:
    // top + (page - bottom) <= screen. So the marks stay at least G = page height - screen height
    // apart, here 1000 - 600 = 400.
    TEST_F(ClipOverlayTest, TheMarksKeepTheFixedZonesWithinOneScreen)
    {
        struct TCase {
            const char* Name;
            float Top, Bottom; // the marks before the drag
            bool DragTop;      // which mark is dragged
            float Dy;          // by how much
            float Expected;    // the dragged mark's value after it
        };
        // In the first case the lower mark would go from 900 to 300, but 100 + 400 stops it at
        // 500. In the third the upper one would reach 800, but 900 - 400 stops it at 500 too. The
        // last case would give 100 and stops at 0 + 400.
        const TCase cases[] = {
            {"lower mark cannot pass above upper + G", 100, 900, false, -600, 500},
            {"lower mark free above that bound", 100, 900, false, -300, 600},
            {"upper mark cannot pass below lower - G", 100, 900, true, 700, 500},
            {"upper mark free above that bound", 100, 900, true, 300, 400},
            {"upper mark stops at the page top", 100, 900, true, -400, 0},
            {"lower mark stops at the page bottom", 100, 900, false, 400, 1000},
            {"marks at the ends: the lower one moves up only by G", 0, 1000, false, -900, 400},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            Make(1000);
            // Places both marks before the drag, because Make leaves them at the page's ends.
            Overlay->ChangeLayout(true, c.Top, c.Bottom);
            Drag(c.DragTop ? Top() : Bottom(), c.Dy);
            EXPECT_FLOAT_EQ((c.DragTop ? Top() : Bottom())->Value(), c.Expected);
            // The other mark stays where it was.
            EXPECT_FLOAT_EQ((c.DragTop ? Bottom() : Top())->Value(), c.DragTop ? c.Bottom : c.Top);
        }
    }

    TEST_F(ClipOverlayTest, TheScrollZoneIsWhatDoesNotFitIntoTheScreen)
    {
        Make(1000);
        Overlay->ChangeLayout(true, 100, 900);
        EXPECT_EQ(Overlay->ClipAreaRect(), QRectF(QPointF(0, 100), QPointF(360, 900)));
        // The marks are 800 apart, more than the screen of 600, so there is a scroll zone. It
        // starts at the upper mark and is 400 high, ending at 500, well before the lower mark at
        // 900.
        EXPECT_EQ(Overlay->ScrollViewRect(), QRectF(0, 100, 360, 400));
        EXPECT_EQ(TClipScrollWorker::ScrollZoneText(400), QStringLiteral("此区域为滚动区 400px"));
        EXPECT_EQ(TClipScrollWorker::FixedZoneText(100), QStringLiteral("此区域被固定，禁止滚动 100px"));
        // The part between the marks fits into one screen: nothing scrolls.
        Overlay->ChangeLayout(true, 300, 700);
        // With the marks at 300 and 700 the part between them is 400 high against a screen of 600.
        EXPECT_TRUE(Overlay->ScrollViewRect().isEmpty());
        // Values round half to even.
        Overlay->ChangeLayout(true, 100.5f, 900.5f);
        // Both halves go down to the even neighbour here: 100.5 gives 100 and 900.5 gives 900. In
        // the next layout both go up, 101.5 to 102 and 899.5 to 900, so plain truncation or
        // rounding half up would fail one of the two checks.
        EXPECT_EQ(Overlay->ClipAreaRect(), QRectF(QPointF(0, 100), QPointF(360, 900)));
        Overlay->ChangeLayout(true, 101.5f, 899.5f);
        EXPECT_EQ(Overlay->ClipAreaRect(), QRectF(QPointF(0, 102), QPointF(360, 900)));
    }

    TEST_F(ClipOverlayTest, AStoredEmptyAreaPutsTheMarksAtTheEnds)
    {
        Make(1000);
        // Moves the marks off the ends first; otherwise the checks below would pass even if the
        // empty area were ignored.
        Overlay->ChangeLayout(true, 200, 800);
        Overlay->ChangeLayout(true, 0, 0);
        EXPECT_FLOAT_EQ(Top()->Value(), 0);
        EXPECT_FLOAT_EQ(Bottom()->Value(), 1000);
        Overlay->ChangeLayout(true, 200, 800);
        Overlay->SetClipAreaRect(QRectF());
        EXPECT_FLOAT_EQ(Top()->Value(), 0);
        EXPECT_FLOAT_EQ(Bottom()->Value(), 1000);
        // A non-empty area sets the marks from its top and bottom edges.
        Overlay->SetClipAreaRect(QRectF(QPointF(0, 150), QPointF(360, 850)));
        EXPECT_FLOAT_EQ(Top()->Value(), 150);
        EXPECT_FLOAT_EQ(Bottom()->Value(), 850);
    }

    // The height must exceed the screen by more than 2: 602 is still 600 + 2 and shows no marks,
    // while 603 does.
    TEST_F(ClipOverlayTest, MarksShowOnlyOnPagesTallerThanOneScreenAndTwo)
    {
        const struct {
            float Height;
            bool Shown;
        } cases[] = {{600, false}, {602, false}, {603, true}, {1000, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Height);
            Make(c.Height);
            EXPECT_EQ(Overlay->IsCtrlPointVisible(), c.Shown);
            EXPECT_EQ(Top()->Visible(), c.Shown);
            EXPECT_EQ(Bottom()->Visible(), c.Shown);
        }
    }

    TEST_F(ClipOverlayTest, APressActivatesAndEveryReleaseReports)
    {
        Make(1000);
        Overlay->ChangeLayout(true, 100, 900);
        int changes = 0;
        int downs = 0;
        // Both handlers capture local counters by reference, so no press or release may reach this
        // overlay after the test body ends.
        Overlay->OnChange = [&](QObject*) { ++changes; };
        Overlay->OnCtrlPointPressDown = [&](QObject*) { ++downs; };
        Top()->MouseDown(Qt::LeftButton, TShiftState(), 5, 6);
        EXPECT_TRUE(Overlay->Actived());
        EXPECT_EQ(downs, 1);
        // The held and the idle colour differ in the leading byte alone, E0 against 60.
        EXPECT_EQ(Top()->FillColor(), 0xE0FF461Fu);
        EXPECT_TRUE(Top()->LabelVisible());
        EXPECT_EQ(Top()->LabelText(), QStringLiteral("100"));
        // The pressed overlay is the host's topmost child.
        EXPECT_EQ(Host->IndexOfControl(Overlay), Host->ControlsCount() - 1);
        Top()->MouseUp(Qt::LeftButton, TShiftState(), 5, 6);
        EXPECT_FALSE(Overlay->Actived());
        EXPECT_EQ(changes, 1); // not moved, still reported
        EXPECT_FALSE(Top()->LabelVisible());
        EXPECT_EQ(Top()->FillColor(), 0x60FF461Fu);
        // The release puts the overlay below its siblings again, so the page, created before it,
        // is now above it.
        EXPECT_EQ(Host->IndexOfControl(Overlay), 0);
        // The label follows a drag.
        Drag(Bottom(), -150, false);
        // The label is read while the mark is still held: 900 - 150 = 750. The release that
        // follows is at y = 6 - 150 = -144, the place of the last move, so it adds no further
        // shift.
        EXPECT_EQ(Bottom()->LabelText(), QStringLiteral("750"));
        Bottom()->MouseUp(Qt::LeftButton, TShiftState(), 5, -144);
        EXPECT_EQ(changes, 2);
    }

    TEST_F(ClipOverlayTest, TheZonesArePaintedOnlyWhileAMarkIsHeld)
    {
        Make(1000);
        Overlay->ChangeLayout(true, 100, 900);
        const QImage idle = Render();
        // This point lies in the upper fixed zone, 0 to 100, which would be dark if the zones were
        // painted without a held mark.
        EXPECT_EQ(idle.pixel(180, 50), qRgb(255, 255, 255));
        Top()->MouseDown(Qt::LeftButton, TShiftState(), 5, 6);
        const QImage held = Render();
        SaveGalleryPicture(held, QStringLiteral("scroll_clip_zones"));
        // Fixed zones: dark.
        for (int y : {20, 80, 920, 980}) {
            // The rows 20 and 80 lie above the upper mark at 100, 920 and 980 below the lower one
            // at 900. Column 10 keeps clear of the centred labels.
            const QColor c = QColor::fromRgb(held.pixel(10, y));
            EXPECT_LT(c.value(), 110) << y;
        }
        // The scroll zone: a stronger yellow than the rest of the clip area.
        const QColor scroll = QColor::fromRgb(held.pixel(10, 300));
        // Row 700 lies between the scroll zone's end at 500 and the lower mark at 900, so it shows
        // the clip area's own tint.
        const QColor clip = QColor::fromRgb(held.pixel(10, 700));
        EXPECT_GT(scroll.red(), 200);
        EXPECT_LT(scroll.blue(), clip.blue());
        // Untouched white would have a blue of 255, so this proves that the clip area is tinted at
        // all.
        EXPECT_LT(clip.blue(), 230);
        // The scroll zone's red outline at its bottom, and the lower mark's red line.
        auto redRowNear = [&held](int AY) {
            // Looks at three rows, since antialiasing or the pen's width may shift a line by one.
            // For the zone from 100 to 500 the last row is 499.
            for (int y = AY - 1; y <= AY + 1; ++y) {
                const QColor c = QColor::fromRgb(held.pixel(180, y));
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(redRowNear(499));
        // The lower mark's line lies under the fixed zone's shade: red, darkened.
        bool line = false;
        for (int y = 899; y <= 901; ++y) {
            const QColor c = QColor::fromRgb(held.pixel(180, y));
            // Compares the channels with each other instead of using fixed limits, because the
            // shade lowers all of them. One matching row of the three is enough.
            line = line || (c.red() > c.green() + 40 && c.red() > c.blue() + 40);
        }
        EXPECT_TRUE(line);
        // No line belongs in the middle of the clip area, which shows that the helper does not
        // take the yellow tint for red.
        EXPECT_FALSE(redRowNear(700));
        // Labels: black text in the scroll zone, white text in the fixed zones.
        auto count = [&held](const QRect& AArea, auto APredicate) {
            // QRect::bottom() and right() are the last row and column inside the rectangle, hence
            // the inclusive loops.
            int n = 0;
            for (int y = AArea.top(); y <= AArea.bottom(); ++y)
                for (int x = AArea.left(); x <= AArea.right(); ++x)
                    n += APredicate(QColor::fromRgb(held.pixel(x, y))) ? 1 : 0;
            return n;
        };
        // QColor::value() is the largest of the three channels, so a low value means that all of
        // them are dark. The saturation limit in the next predicate keeps bright yellow from
        // counting as white text.
        auto dark = [](const QColor& C) { return C.value() < 60; };
        auto light = [](const QColor& C) { return C.value() > 200 && C.saturation() < 40; };
        // The three areas are centred on the zones' middles: y = 300 for 100 to 500, 50 for 0 to
        // 100 and 950 for 900 to 1000. The low count of 30 pixels leaves room for different fonts.
        EXPECT_GT(count(QRect(60, 280, 240, 40), dark), 30);
        EXPECT_GT(count(QRect(30, 35, 300, 30), light), 30);
        EXPECT_GT(count(QRect(30, 935, 300, 30), light), 30);
        Top()->MouseUp(Qt::LeftButton, TShiftState(), 5, 6);
        EXPECT_EQ(Render().pixel(180, 50), qRgb(255, 255, 255));
    }

    TEST_F(ClipOverlayTest, WithoutASourceNothingIsLaidOut)
    {
        Host = std::make_unique<TVantControl>();
        Overlay = new TClipScrollWorker(Host.get());
        // An arbitrary position that a layout would overwrite, so that its survival shows that
        // none took place.
        Overlay->SetPosition(QPointF(7, 7));
        Overlay->ChangeLayout(true, 100, 900);
        EXPECT_EQ(Overlay->Position(), QPointF(7, 7));
        EXPECT_FALSE(Overlay->IsCtrlPointVisible());
    }

    // ---- the manager on a phone page worker ----

    class ScrollClipManagerTest : public PageWorkerTest {
    protected:
        // Replaces the fixture's document and worker with ones for the given platform and page
        // size. It has to run before Show and before a manager is bound.
        void Open(TVantPlatform APlatform, QSize ADefault, float APageScale)
        {
            // The worker goes before the document whose parameters it was built from, and the
            // pointer is cleared so that it does not dangle while the document is replaced.
            delete Worker;
            Worker = nullptr;
            Document = std::make_unique<TVantDocument>();
            Document->ProjectParam.Params.Create(APlatform, QSizeF(1200, 800));
            Document->ProjectParam.Params.SetDefaultPageSize(ADefault);
            Document->ProjectParam.Params.PageScale = APageScale;
            Document->MakeNewIndex();
            // The earlier document is gone by now, so the current model must be pointed at the new
            // one before the worker is built.
            SetCurrentProjectModel(Document.get());
            Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        }
        TVantPage* Show(QSize ASize)
        {
            const QByteArray xml =
                QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtMobile" )"
                               R"(defaultW="360" defaultH="640" measureW="%1" measureH="%2" mobileScreenScale="1" )"
                               R"(from="FmLocal"><controls></controls></vantup>)")
                    .arg(ASize.width())
                    .arg(ASize.height())
                    .toUtf8();
            TVantPage* page = AddPage(xml);
            // An EXPECT, because gtest's ASSERT macros need a function that returns void.
            EXPECT_TRUE(Worker->LoadPage(page, false, true));
            Worker->SetVisible(true);
            return page;
        }
    };

    TEST_F(ScrollClipManagerTest, ResetBindsTheOverlayToThePageShown)
    {
        Open(MtMobile, {360, 640}, 640.0f / 360.0f);
        Show({360, 1000});
        TScrollClipManager manager;
        manager.SetPageWorker(Worker);
        TClipScrollWorker* overlay = manager.ClipScrollWorker();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->ParentControl(), Worker);
        EXPECT_EQ(overlay->SourceControl(), Worker->Content());
        // In portrait the ratio is the inverse of the page scale: 1 / (640 / 360) = 0.5625.
        EXPECT_NEAR(overlay->ProjectAspectRatio(), 360.0f / 640.0f, 1e-6);
        EXPECT_TRUE(manager.IsCtrlPointVisible());
        EXPECT_FLOAT_EQ(manager.TopValue(), 0);
        EXPECT_FLOAT_EQ(manager.BottomValue(), 1000);
        EXPECT_EQ(manager.ClipAreaRect(), QRectF(0, 0, 360, 1000));
        // The overlay lies over the page; the marks just right of it.
        EXPECT_EQ(overlay->Position(), Worker->Content()->Position());
        // The frame stays the worker's bottom-most child.
        EXPECT_EQ(Worker->IndexOfControl(Worker->ShellFrame()), 0);

        QList<QRectF> reported;
        // Each report appends the old area and then the new one, so a single change gives two
        // entries and index 1 is the new area.
        manager.OnClipAreaRectChanged = [&](QObject*, const QRectF& AOld, const QRectF& ANew) {
            reported << AOld << ANew;
        };
        int pressed = 0;
        manager.OnCtrlPointPressDown = [&](QObject*) { ++pressed; };
        TClipScrollControlPoint* bottom = overlay->BottomCtrlPoint();
        bottom->MouseDown(Qt::LeftButton, TShiftState(), 5, 6);
        bottom->MouseMove(TShiftState(), 5, 6 - 100);
        bottom->MouseUp(Qt::LeftButton, TShiftState(), 5, 6 - 100);
        EXPECT_EQ(pressed, 1);
        ASSERT_EQ(reported.size(), 2);
        EXPECT_EQ(reported[1], QRectF(QPointF(0, 0), QPointF(360, 900)));
        // Checked again after the drag, because a release moves the overlay to the back and it
        // must still end up above the frame.
        EXPECT_EQ(Worker->IndexOfControl(Worker->ShellFrame()), 0);
    }

    // While in preview, layouts, resets and changes of the marks' visibility leave the stored
    // state alone, so leaving preview brings back what was there before.
    TEST_F(ScrollClipManagerTest, InPreviewTheOverlayHidesAndIgnoresLayouts)
    {
        Open(MtMobile, {360, 640}, 640.0f / 360.0f);
        Show({360, 1000});
        TScrollClipManager manager;
        manager.SetPageWorker(Worker);
        manager.ChangeLayout(true, 100, 900);
        manager.SetIsPreview(true);
        EXPECT_FALSE(manager.ClipScrollWorker()->Visible());
        // The values tell the calls apart: a layout let through would leave 200 and 800, a reset 0
        // and 1000, instead of the 100 and 900 set before the preview.
        manager.ChangeLayout(true, 200, 800);
        manager.Reset();
        manager.SetIsCtrlPointVisible(false);
        EXPECT_FLOAT_EQ(manager.TopValue(), 100);
        EXPECT_FLOAT_EQ(manager.BottomValue(), 900);
        // The marks' own flag stays true although the overlay that carries them is hidden.
        EXPECT_TRUE(manager.IsCtrlPointVisible());
        EXPECT_FALSE(manager.ClipScrollWorker()->Visible());
        manager.SetIsPreview(false);
        EXPECT_TRUE(manager.ClipScrollWorker()->Visible());
        // The worker's flag shows and hides the overlay.
        Worker->SetScrollClipWorkerVisible(false);
        EXPECT_FALSE(manager.ClipScrollWorker()->Visible());
        Worker->SetScrollClipWorkerVisible(true);
        EXPECT_TRUE(manager.ClipScrollWorker()->Visible());
    }

    TEST_F(ScrollClipManagerTest, APageOfOneScreenHasNoMarksAndAnEmptyClipArea)
    {
        Open(MtMobile, {360, 640}, 640.0f / 360.0f);
        Show({360, 640});
        TScrollClipManager manager;
        manager.SetPageWorker(Worker);
        EXPECT_FALSE(manager.IsCtrlPointVisible());
        EXPECT_TRUE(manager.ClipAreaRect().isEmpty());
        // Landscape pages take the page scale itself as the ratio.
        Worker->SetScreenOrientation(MoLandscape);
        manager.Reset();
        // The same scale gave 360 / 640 in portrait; here it is used without inverting it.
        EXPECT_NEAR(manager.ClipScrollWorker()->ProjectAspectRatio(), 640.0f / 360.0f, 1e-6);
    }

    TEST_F(ScrollClipManagerTest, ThePageThumbnailShowsNeitherTheMarksNorTheZones)
    {
        Open(MtMobile, {360, 640}, 640.0f / 360.0f);
        Show({360, 1000});
        TScrollClipManager manager;
        manager.SetPageWorker(Worker);
        TClipScrollWorker* overlay = manager.ClipScrollWorker();
        ASSERT_TRUE(manager.IsCtrlPointVisible());
        // The first picture of a worker draws the frame's outline lighter than later ones.
        Worker->CreatePageThumb();
        overlay->SetVisible(false);
        // The reference picture is taken with the overlay hidden; the later ones must match it
        // pixel for pixel.
        const QImage without = Worker->CreatePageThumb();
        overlay->SetVisible(true);
        // The marks shown, and one held: the zones are painted over the page.
        EXPECT_EQ(Worker->CreatePageThumb(), without);
        overlay->BottomCtrlPoint()->MouseDown(Qt::LeftButton, TShiftState(), 5, 6);
        // Without this check the comparison below could pass simply because the press had not
        // taken hold and no zones were there to paint.
        ASSERT_TRUE(overlay->Actived());
        EXPECT_EQ(Worker->CreatePageThumb(), without);
        overlay->BottomCtrlPoint()->MouseUp(Qt::LeftButton, TShiftState(), 5, 6);
        // Making a picture must not leave the overlay or its marks hidden.
        EXPECT_TRUE(overlay->Visible());
        EXPECT_TRUE(manager.IsCtrlPointVisible());
    }

} // namespace
} // namespace vantplex::test
