// Page and component snapshots: the sizes and offsets of every platform on both paths,
// with and without the device frame, borders, JPG fills, components outside the page,
// comment components above the frame, scaling (an image's photo at the export's pixels),
// and the editor's state after a snapshot.
#include "RenderFixture.h"

#include <QBuffer>

#include "components/VantComponent.h"
#include "editor/SnapshotHooks.h"
#include "editor/VantSelectFrame.h"
#include "editor/scrollclip/ClipScrolls.h"
#include "editor/scrollclip/ScrollClipManager.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/platform/AppUtils.h"
#include "support/CameraPhoto.h"

namespace vantplex::test {
namespace {

    // Fixed ids let a test find its components again with Com(). They don't fix a component's
    // kind: the component snapshot test uses KSnapSecond for a group and KSnapNote for a button.
    const char* const KSnapButton = "B1000000-0000-4000-8000-000000000001";
    const char* const KSnapNote = "B1000000-0000-4000-8000-000000000002";
    const char* const KSnapSecond = "B1000000-0000-4000-8000-000000000003";

    // The editor state a snapshot must leave as it found it, one line per component.
    QStringList EditorState(TVantPageWorker* AWorker)
    {
        // The state is compared as a whole list, so a component that is added, removed or
        // reordered makes a difference just as a changed value does.
        QStringList lines;
        lines << QStringLiteral("grid=%1 background=%2 preview=%3 rotate=%4 selFrame=%5")
                     .arg(AWorker->IsShowGrid())
                     .arg(AWorker->BackgroundColor(), 8, 16)
                     .arg(AWorker->IsPreview())
                     .arg(AWorker->RotateButtonVisible())
                     .arg(AWorker->SelFrame()->isVisibleTo(AWorker->SelFrame()->parentItem()));
        // The ids keep the order of SelItems(), so a selection restored in another order counts as
        // a change.
        QStringList selection;
        for (const TVantComponent* com : AWorker->ActiveGroup()->SelItems())
            selection << com->ID();
        lines << "selection=" + selection.join(',');
        QList<TVantComponent*> all;
        AWorker->RootGroup()->GetAllChildComs(all);
        // Visibility is asked relative to the direct parent, which gives the component's own flag
        // even while an ancestor is hidden.
        for (const TVantComponent* com : all)
            lines << QStringLiteral("%1 sel=%2 hover=%3 link=%4 entry=%5 remark=%6 visible=%7 opacity=%8 "
                                    "areas=%9 areasOnHover=%10")
                         .arg(com->ID())
                         .arg(com->IsSelected())
                         .arg(com->IsHovered())
                         .arg(com->LinkFlagVisible())
                         .arg(com->InteractiveFlagVisible())
                         .arg(com->RemarkFlagVisible())
                         .arg(com->isVisibleTo(com->parentItem()))
                         .arg(com->Opacity())
                         .arg(com->LinkAreaOpacity())
                         .arg(com->IsShowLinkAreaWhenHover());
        return lines;
    }

    // The frame and border are both set outright, so a test using these options does not depend on
    // what a new TExportOptions holds for them. Other fields, such as the scale, stay as
    // constructed.
    TExportOptions Opaque(bool AShell = false, bool ABorder = false)
    {
        TExportOptions options;
        options.SetIsTransparentBackground(false);
        options.IsIncludeDeviceShell = AShell;
        options.IsIncludeBorderLine = ABorder;
        return options;
    }

    // Partly transparent pixels count too: any alpha below 255 gives true. An image without pixels
    // gives false.
    bool HasTransparentPixel(const QImage& AImage)
    {
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if (qAlpha(AImage.pixel(x, y)) != 255)
                    return true;
        return false;
    }

    // ---- sizes and offsets ----

    struct TPlatformCase {
        // ExportSize and ExportOffset belong to SnapBitmapWithExport, ImageSize to
        // SnapBitmapWithImg. ExportOffset is read for rows without a frame only; framed rows take
        // the expected offset from the worker's padding.
        TVantPlatform Platform;
        QSize Page;
        bool Frame;
        QSize ExportSize;
        QPointF ExportOffset;
        QSize ImageSize;
    };

    TEST_F(RenderTest, EveryPlatformGivesItsSizesAndOffsetsOnBothPaths)
    {
        // The framed desktop row adds 16 to the width and 38 to the height: 1024 + 16 = 1040 and
        // 768 + 38 = 806. The framed tablet is 868 wide on one path and 867 on the other, as
        // happens when one rounds a fractional width and the other truncates it.
        const TPlatformCase cases[] = {
            {MtMobile, {360, 640}, false, {360, 640}, {0, 0}, {360, 640}},
            // Framed: the offset is the frame's padding, (-8, -30) on desktop pages.
            {MtMobile, {360, 640}, true, {397, 753}, {}, {397, 753}},
            {MtPad, {768, 1024}, false, {768, 1024}, {0, 0}, {768, 1024}},
            {MtPad, {768, 1024}, true, {868, 1289}, {}, {867, 1289}},
            {MtDesktop, {1024, 768}, false, {1024, 768}, {0, 0}, {1024, 768}},
            {MtDesktop, {1024, 768}, true, {1040, 806}, {}, {1040, 806}},
            // Web and blank pages have no frame; an empty one is 100 high (web: as wide as
            // the worker), or 100 x 100.
            {MtWeb, {1200, 800}, false, {1200, 100}, {0, 0}, {1200, 100}},
            {MtBlank, {800, 600}, false, {100, 100}, {0, 0}, {100, 100}},
        };
        for (const TPlatformCase& c : cases) {
            SCOPED_TRACE(EnumValueName(c.Platform).toStdString() + (c.Frame ? " with frame" : ""));
            // GoogleTest runs SetUp and TearDown once around the whole body, so the loop calls
            // them itself to give each row a fresh worker. The order matters: the last SetUp is
            // matched by the framework's own TearDown.
            TearDown();
            SetUp();
            OpenProject(c.Platform);
            ShowPage(RenderPageXml(c.Platform, c.Page));
            const TExportOptions options = Opaque(c.Frame);
            // The start value matches no expected offset. A default QPointF is (0, 0) and would
            // let an offset that was never written pass on the rows without a frame.
            QPointF offset(99, 99);
            EXPECT_EQ(SnapBitmapWithExport(Worker, options, offset).size(), c.ExportSize);
            const TShellPadding pad = Worker->ShellFramePadding();
            // The offset is the content point at the image's top left pixel, so it is negative
            // when the frame comes before the page. With (-8, -30) the page's origin lands at 0 +
            // 8 and 0 + 30, pixel (8, 30).
            EXPECT_EQ(offset, c.Frame ? QPointF(-pad.Left, -pad.Top) : c.ExportOffset);
            EXPECT_EQ(TExportBitmapUtil::SnapBitmapWithImg(Worker, options).size(), c.ImageSize);
            // Without the frame asked for, a framed worker gives the page alone.
            if (c.Frame) {
                EXPECT_EQ(SnapBitmapWithExport(Worker, Opaque(false)).size(), c.Page);
                EXPECT_EQ(TExportBitmapUtil::SnapBitmapWithImg(Worker, Opaque(false)).size(), c.Page);
            }
        }
    }

    TEST_F(RenderTest, ContentLandsWhereTheOffsetSaysOnEveryFramedPlatform)
    {
        for (const TVantPlatform platform : {MtMobile, MtPad, MtDesktop}) {
            SCOPED_TRACE(EnumValueName(platform).toStdString());
            TearDown();
            SetUp();
            OpenProject(platform);
            ShowPage(RenderPageXml(platform, {360, 640}, ButtonXml(KSnapButton, {100, 200, 80, 40}, 0)));
            // The export frame is filled in the worker's frame colour.
            Worker->SetShellFrameFillColor(FrameChrome);
            // Opaque() is not used here: the last check needs the page itself to stay transparent.
            TExportOptions options;
            options.IsIncludeDeviceShell = true;
            options.IsIncludeBorderLine = false;
            options.Scale = 2;
            QPointF offset;
            const QImage image = SnapBitmapWithExport(Worker, options, offset);
            const TShellPadding pad = Worker->ShellFramePadding();
            EXPECT_EQ(offset, QPointF(-pad.Left, -pad.Top));
            // The worker's size includes the frame here. One pixel of slack allows for a doubled
            // frame size that is not whole.
            EXPECT_NEAR(image.width(), Worker->Width() * 2, 1);
            EXPECT_NEAR(image.height(), Worker->Height() * 2, 1);
            // Turns a point on the page into a pixel: subtract the offset, then apply the scale of
            // 2. On the desktop, with offset (-8, -30), the point (180, -15) becomes ((180 + 8) *
            // 2, (-15 + 30) * 2) = (376, 30).
            auto at = [&offset](const QPointF& AContentPoint) {
                return QPoint(RoundHalfEven((AContentPoint.x() - offset.x()) * 2),
                              RoundHalfEven((AContentPoint.y() - offset.y()) * 2));
            };
            // The frame (the desktop's chrome above the page, the outline of a phone or
            // tablet at its left edge), the component where the offset puts it, the
            // transparent page elsewhere.
            if (platform == MtDesktop) {
                EXPECT_EQ(image.pixel(at(QPointF(180, -15))), FrameChrome);
            } else {
                // Half a unit inside the frame's left edge is pixel column 1 at scale 2, halfway
                // down the page. The bound of 100 accepts an outline that is not fully opaque.
                EXPECT_GT(qAlpha(image.pixel(at(QPointF(-pad.Left + 0.5, 320)))), 100);
            }
            // (110, 220) lies inside the button, which covers 100 to 180 across and 200 to 240
            // down; (300, 500) is on the page but clear of it.
            EXPECT_EQ(qAlpha(image.pixel(at(QPointF(110, 220)))), 255);
            EXPECT_EQ(qAlpha(image.pixel(at(QPointF(300, 500)))), 0);
        }
    }

    TEST_F(RenderTest, EmptyPhonePageByImageIsThePageColourInsideADarkBorder)
    {
        OpenProject(MtMobile);
        // The page is added and loaded in separate steps, instead of with ShowPage, so that its
        // background colour is set before the worker loads it.
        TVantPage* page = AddPage(RenderPageXml(MtMobile, {360, 640}));
        page->GetPageDocument()->SetBackgroundColor(0xFFF4E8D0);
        ASSERT_TRUE(Worker->LoadPage(page, false, true));
        const QImage image = TExportBitmapUtil::SnapBitmapWithImg(Worker, Opaque(false, true));
        ASSERT_EQ(image.size(), QSize(360, 640));
        // These points and the inner ones below pin the border at exactly one pixel: column 0 and
        // column 359 are border, while columns 1 and 358 already show the page.
        for (const QPoint& edge : {QPoint(0, 0), QPoint(359, 639), QPoint(0, 320), QPoint(180, 0), QPoint(359, 10)})
            EXPECT_EQ(image.pixel(edge), SnapBorderColor) << edge.x() << "," << edge.y();
        for (const QPoint& inside : {QPoint(1, 1), QPoint(180, 320), QPoint(358, 638)})
            EXPECT_EQ(image.pixel(inside), 0xFFF4E8D0) << inside.x() << "," << inside.y();
        // The page is saved as an opaque PNG.
        QImage png;
        // Encodes and decodes in memory, so the alpha check sees what a reader of the PNG would
        // get rather than the image as painted.
        ASSERT_TRUE(png.loadFromData(
            [&image] {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
                return bytes;
            }(),
            "PNG"));
        EXPECT_FALSE(HasTransparentPixel(png));
    }

    TEST_F(RenderTest, ComponentsOutsideThePageWidenTheOnePainting)
    {
        for (const TVantPlatform platform : {MtMobile, MtDesktop}) {
            SCOPED_TRACE(EnumValueName(platform).toStdString());
            TearDown();
            SetUp();
            OpenProject(platform);
            // The button lies wholly off the page, from (-40, -30) to (-10, -5), so its pixels can
            // appear only if the painting is widened.
            ShowPage(RenderPageXml(platform, {400, 300}, ButtonXml(KSnapButton, {-40, -30, 30, 25}, 0)));
            Worker->SetShellFrameFillColor(FrameChrome);
            TExportOptions options;
            options.IsIncludeOverBoundsComs = true;
            options.IsIncludeBorderLine = false;
            QPointF offset;
            QImage image = SnapBitmapWithExport(Worker, options, offset);
            EXPECT_EQ(offset, QPointF(-40, -30));
            // The button adds 40 columns on the left and 30 rows above: 400 + 40 = 440 and 300 +
            // 30 = 330.
            EXPECT_EQ(image.size(), QSize(440, 330));
            // With offset (-40, -30) this pixel is the content point (-25, -18), near the button's
            // centre. The framed check below looks at the same point through the new offset.
            EXPECT_EQ(qAlpha(image.pixel(15, 12)), 255) << "the component at the image's corner";
            // With the frame: the corner reaches beyond the frame's left edge only, and the
            // offset still says where content points land.
            options.IsIncludeDeviceShell = true;
            image = SnapBitmapWithExport(Worker, options, offset);
            const TShellPadding pad = Worker->ShellFramePadding();
            // On each axis the farther reach wins. To the left the button's 40 exceeds the frame's
            // padding; above, the frame reaches at least as far as the button's 30.
            EXPECT_EQ(offset, QPointF(-40, -pad.Top));
            // The button's 40 takes the place of the frame's left padding in the sum, it is not
            // added to it.
            EXPECT_NEAR(image.width(), 40 + 400 + pad.RightSide(), 1);
            EXPECT_NEAR(image.height(), pad.Top + 300 + pad.BottomSide(), 1);
            EXPECT_EQ(qAlpha(image.pixel(QPointF(QPointF(-25, -18) - offset).toPoint())), 255);
            if (platform == MtDesktop) {
                EXPECT_EQ(image.pixel(QPointF(QPointF(200, -15) - offset).toPoint()), FrameChrome);
            }
        }
    }

    TEST_F(RenderTest, HalfScaleRoundsTheOnePaintingAndTruncatesTheImagePath)
    {
        OpenProject(MtDesktop);
        ShowPage(RenderPageXml(MtDesktop, {103, 61}));
        TExportOptions options = Opaque();
        options.Scale = 0.5;
        // The exact size is 51.5 x 30.5. Rounding halves to the even number gives 52 and 30, so
        // one side goes up and the other down.
        EXPECT_EQ(SnapBitmapWithExport(Worker, options).size(), QSize(52, 30));
        // Truncation gives 51 and 30; only the odd width of 103 tells the two paths apart, as both
        // give 30 for the height.
        EXPECT_EQ(TExportBitmapUtil::SnapBitmapWithImg(Worker, options).size(), QSize(51, 30));
        // The border follows the scale on both paths.
        options.Scale = 2;
        options.IsIncludeBorderLine = true;
        for (const QImage& image :
             {SnapBitmapWithExport(Worker, options), TExportBitmapUtil::SnapBitmapWithImg(Worker, options)}) {
            ASSERT_EQ(image.size(), QSize(206, 122));
            // At scale 2 the border is two pixels wide: columns 0 and 1 on the left, 204 and 205
            // on the right. Column 2 is the first of the white page.
            EXPECT_EQ(image.pixel(1, 60), SnapBorderColor);
            EXPECT_EQ(image.pixel(204, 60), SnapBorderColor);
            EXPECT_EQ(image.pixel(100, 121), SnapBorderColor);
            EXPECT_EQ(image.pixel(2, 60), 0xFFFFFFFF);
        }
    }

    // Exported at 2 x, an image component showing a camera photo has the photo's detail at
    // that size, on both paths.
    TEST_F(RenderTest, AnImageExportedAtTwiceItsSizeHasThePhotosDetail)
    {
        const QImage photo = CameraLikePhoto();
        const QString path = GetTempPath() + QStringLiteral("/export-camera.jpg");
        // The folder has to exist before the save, because QImage::save does not create missing
        // folders.
        ForceFileDirectory(path);
        ASSERT_TRUE(photo.save(path, "JPEG", 92));
        OpenProject(MtDesktop);
        ShowPage(RenderPageXml(MtDesktop, {96, 96},
                               ControlXml("IMG", "Image", {0, 0, 96, 96}, 0,
                                          "<controlProperties><URL>" + path.toUtf8() + "</URL></controlProperties>")));
        TExportOptions options = Opaque();
        options.Scale = 2;
        const QImage expected = PhotoScaledTo(photo, 192);
        // The yardstick for lost detail: the difference from the expected picture when the photo
        // is first brought down to 96 pixels, one per unit, and then enlarged to 192.
        const double blocky = MeanPictureDifference(PhotoEnlargedFrom(photo, 96, 192), expected);
        for (const QImage& image :
             {SnapBitmapWithExport(Worker, options), TExportBitmapUtil::SnapBitmapWithImg(Worker, options)}) {
            ASSERT_EQ(image.size(), QSize(192, 192));
            const double difference = MeanPictureDifference(image, expected);
            EXPECT_LT(difference, 8) << "the photo's detail";
            // The fixed limit of 8 alone might also pass an enlarged picture of a soft photo, so
            // the export must also be more than twice as close as that picture.
            EXPECT_LT(difference * 2, blocky) << "more than one pixel a unit shows";
        }
    }

    TEST_F(RenderTest, JpgSnapshotsHaveNoTransparentPixel)
    {
        for (const TVantPlatform platform : {MtMobile, MtWeb, MtBlank}) {
            SCOPED_TRACE(EnumValueName(platform).toStdString());
            TearDown();
            SetUp();
            OpenProject(platform);
            ShowPage(RenderPageXml(platform, {200, 150}, ButtonXml(KSnapButton, {20, 20, 80, 30}, 0)));
            TExportOptions options;
            // Transparency is asked for both before and after the type is set, so neither order
            // may leave it on for a JPG.
            options.SetIsTransparentBackground(true);
            options.SetBitmapType(BtJPG);
            options.SetIsTransparentBackground(true);
            EXPECT_FALSE(options.IsTransparentBackground());
            EXPECT_FALSE(HasTransparentPixel(SnapBitmapWithExport(Worker, options)));
            EXPECT_FALSE(HasTransparentPixel(TExportBitmapUtil::SnapBitmapWithImg(Worker, options)));
        }
    }

    TEST_F(RenderTest, CommentAboveTheFrameGrowsADesktopImageButNotAPhoneImage)
    {
        struct TCase {
            TVantPlatform Platform;
            QSize Page;
            QSize Image;
            int PageTop; // where the page's first row lies in the image
        };
        // The note's top is 100 above the page. The desktop image grows by that much, 806 + 100 =
        // 906, and the page's first row moves from 30 to 130. The phone image keeps the 397 x 753
        // it has without a note.
        for (const TCase& c :
             {TCase{MtDesktop, {1024, 768}, {1040, 906}, 130}, TCase{MtMobile, {360, 640}, {397, 753}, 62}}) {
            SCOPED_TRACE(EnumValueName(c.Platform).toStdString());
            TearDown();
            SetUp();
            OpenProject(c.Platform);
            ShowPage(RenderPageXml(c.Platform, c.Page, ControlXml(KSnapNote, "StickyNote", {10, -100, 80, 60}, 0)));
            Worker->SetShellFrameFillColor(FrameChrome);
            Com(KSnapNote)->SetIsCommentCom(true);
            // IsIncludeOverBoundsCommentComs is left as constructed; the image path counts the
            // note above the page all the same.
            TExportOptions options = Opaque(true);
            const QImage image = TExportBitmapUtil::SnapBitmapWithImg(Worker, options);
            EXPECT_EQ(image.size(), c.Image);
            // The middle column is clear of the note, which spans 10 to 90 across the page, so the
            // colours tested are those of the page and the frame.
            EXPECT_EQ(image.pixel(c.Image.width() / 2, c.PageTop), 0xFFFFFFFF);
            if (c.Platform == MtDesktop) {
                EXPECT_EQ(image.pixel(c.Image.width() / 2, c.PageTop - 1), FrameChrome);
            } else {
                EXPECT_LT(qGray(image.pixel(c.Image.width() / 2, 0)), 200) << "the outline";
            }
            // Without the frame a phone page grows and moves down as a desktop page does.
            const QImage bare = TExportBitmapUtil::SnapBitmapWithImg(Worker, Opaque(false));
            EXPECT_EQ(bare.size(), c.Page + QSize(0, 100));
            EXPECT_EQ(bare.pixel(c.Page.width() / 2, 100), 0xFFFFFFFF);
            // The page starts at row 100 here, so this pixel is the content point (50, -70),
            // inside the note's rows from -100 to -40.
            EXPECT_EQ(qAlpha(bare.pixel(50, 30)), 255) << "the note is drawn above the page";
        }
    }

    TEST_F(RenderTest, ImagePathCutsComponentsAtTheEdgeOfFramedPagesOnly)
    {
        for (const TVantPlatform platform : {MtDesktop, MtWeb}) {
            SCOPED_TRACE(EnumValueName(platform).toStdString());
            TearDown();
            SetUp();
            OpenProject(platform);
            // One button inside the page, one across its left edge.
            ShowPage(RenderPageXml(platform, {300, 200},
                                   ButtonXml(KSnapButton, {50, 50, 60, 30}, 0) +
                                       ButtonXml(KSnapSecond, {-30, 120, 60, 30}, 1)));
            // The background is left transparent, so an opaque pixel can come only from a button.
            TExportOptions options;
            options.IsIncludeBorderLine = false;
            const QImage image = TExportBitmapUtil::SnapBitmapWithImg(Worker, options);
            if (platform == MtDesktop) {
                EXPECT_EQ(image.size(), QSize(300, 200)) << "the crossing button does not count";
                EXPECT_EQ(qAlpha(image.pixel(10, 135)), 255) << "its part on the page is drawn";
            } else {
                // The crossing button reaches 30 to the left, which moves all content right by 30:
                // pixel (5, 135) is the content point (-25, 135). The height is not checked, since
                // a web page's image does not simply take the page's height.
                EXPECT_EQ(image.width(), 300 + 30);
                EXPECT_EQ(qAlpha(image.pixel(5, 135)), 255) << "drawn whole, moved right";
            }
        }
    }

    // ---- the editor's state ----

    TEST_F(RenderTest, SnapshotsLeaveSelectionGridFlagsVisibilityAndOpacityAsTheyWere)
    {
        OpenProject(MtDesktop);
        TVantPage* target = AddPage(RenderPageXml(MtDesktop, {200, 100}), QStringLiteral("目标"));
        ShowPage(RenderPageXml(MtDesktop, {400, 300},
                               ButtonXml(KSnapButton, {20, 20, 80, 30}, 0) +
                                   ControlXml(KSnapNote, "StickyNote", {250, -40, 100, 60}, 1) +
                                   ButtonXml(KSnapSecond, {20, 200, 80, 30}, 2)));
        TVantComponent* button = Com(KSnapButton);
        TVantComponent* note = Com(KSnapNote);
        button->____AddLink(target->GetID());
        button->SetRemarkText(QStringLiteral("备注"));
        note->SetIsCommentCom(true);
        // The values set here and below are deliberately uneven, such as an opacity of 0.4 and one
        // link flag turned off. A snapshot that put back fixed values instead of the saved ones
        // would change the list.
        note->SetOpacity(0.4f);
        Com(KSnapSecond)->SetLinkFlagVisible(false);
        Com(KSnapSecond)->SetIsHovered(true);
        Worker->RootGroup()->SelOneItem(button);
        Worker->SetIsShowGrid(true);
        Worker->SetBackgroundColor(0xFFEEEEEE);
        // The preview's link areas, as a running preview leaves them.
        Worker->RootGroup()->SetLinkAreaOpacity(0.3f);
        button->SetIsShowLinkAreaWhenHover(true);
        // Must be taken after the last change to the editor and before the first snapshot, since
        // all later comparisons are made against it.
        const QStringList before = EditorState(Worker);

        // The frame and both kinds of outside components are asked for, so the snapshots have the
        // most to show, hide and put back.
        TExportOptions options;
        options.IsIncludeDeviceShell = true;
        options.IsIncludeOverBoundsComs = true;
        options.IsIncludeOverBoundsCommentComs = true;
        // The picture is dropped; only the side effects count. Each snapshot starts from what the
        // one before it left, so the first failing message names the path that changed the state.
        SnapBitmapWithExport(Worker, options);
        EXPECT_EQ(EditorState(Worker), before) << "one painting";
        TExportBitmapUtil::SnapBitmapWithPreview(Worker, options);
        EXPECT_EQ(EditorState(Worker), before) << "preview";
        TExportBitmapUtil::SnapBitmapWithImg(Worker, options);
        EXPECT_EQ(EditorState(Worker), before) << "component by component";
        EXPECT_FALSE(TExportBitmapUtil::SnapBitmap(button, 2).isNull());
        EXPECT_EQ(EditorState(Worker), before) << "one component";
    }

    TEST_F(RenderTest, SelectionHoverAndFlagsStayOutOfTheSnapshot)
    {
        OpenProject(MtMobile);
        TVantPage* target = AddPage(RenderPageXml(MtMobile, {360, 640}), QStringLiteral("目标"));
        ShowPage(RenderPageXml(MtMobile, {360, 640},
                               ButtonXml(KSnapButton, {20, 20, 120, 40}, 0) +
                                   ButtonXml(KSnapSecond, {20, 100, 120, 40}, 1)));
        TVantComponent* button = Com(KSnapButton);
        // The target is set before the reference pictures are taken, so the link itself is the
        // same in both rounds and only the editor's marks differ.
        button->Links().Items().First()->SetTargetPageID(target->GetID());
        button->SetLinkFlagVisible(false);
        const TExportOptions options = Opaque();
        const QImage plainExport = SnapBitmapWithExport(Worker, options);
        const QImage plainImage = TExportBitmapUtil::SnapBitmapWithImg(Worker, options);
        const QImage plainCom = TExportBitmapUtil::SnapBitmap(button, 1);

        button->SetLinkFlagVisible(true);
        Worker->RootGroup()->SelOneItem(button);
        Com(KSnapSecond)->SetIsHovered(true);
        // The preview's link areas shown, as a running preview leaves them.
        Worker->RootGroup()->SetLinkAreaOpacity(0.3f);
        // Whole images are compared, not sample points, so a single stray pixel of a selection,
        // hover or link mark fails the test.
        EXPECT_EQ(SnapBitmapWithExport(Worker, options), plainExport);
        EXPECT_EQ(TExportBitmapUtil::SnapBitmapWithImg(Worker, options), plainImage);
        EXPECT_EQ(TExportBitmapUtil::SnapBitmap(button, 1), plainCom);
    }

    TEST_F(RenderTest, CommentComponentsFollowTheOptions)
    {
        OpenProject(MtDesktop);
        ShowPage(RenderPageXml(MtDesktop, {300, 200}, ControlXml(KSnapNote, "StickyNote", {100, 150, 80, 80}, 0)));
        Com(KSnapNote)->SetIsCommentCom(true);
        TExportOptions options;
        options.IsIncludeBorderLine = false;
        // Half outside the page: shown only when those outside are asked for.
        const QPoint onNote(140, 170);
        EXPECT_EQ(qAlpha(SnapBitmapWithExport(Worker, options).pixel(onNote)), 0);
        options.IsIncludeOverBoundsCommentComs = true;
        EXPECT_EQ(qAlpha(SnapBitmapWithExport(Worker, options).pixel(onNote)), 255);
        // The option for outside comments is still on: turning comments off overrules it on both
        // paths.
        options.IsIncludeCommentComs = false;
        EXPECT_EQ(qAlpha(SnapBitmapWithExport(Worker, options).pixel(onNote)), 0);
        EXPECT_EQ(qAlpha(TExportBitmapUtil::SnapBitmapWithImg(Worker, options).pixel(onNote)), 0);
        options.IsIncludeCommentComs = true;
        EXPECT_EQ(qAlpha(TExportBitmapUtil::SnapBitmapWithImg(Worker, options).pixel(onNote)), 255);
    }

    TEST_F(RenderTest, ComponentSnapshotIsTheComponentAloneAtItsScale)
    {
        OpenProject(MtDesktop);
        ShowPage(RenderPageXml(
            MtDesktop, {300, 200},
            GroupXml(KSnapSecond, {40, 30, 120, 50}, 0,
                     ButtonXml(KSnapButton, {0, 0, 60, 25}, 0) + ButtonXml(KSnapNote, {60, 25, 60, 25}, 1))));
        TVantComponent* group = Com(KSnapSecond);
        const QImage image = TExportBitmapUtil::SnapBitmap(group, 2);
        ASSERT_EQ(image.size(), QSize(240, 100));
        // The two buttons fill opposite corners of the group. At scale 2 this pixel is (30, 12.5)
        // in the first and (180, 75) is (90, 37.5) in the second, while (180, 10) falls in the
        // empty top right corner.
        EXPECT_EQ(qAlpha(image.pixel(60, 25)), 255);
        EXPECT_EQ(qAlpha(image.pixel(180, 75)), 255);
        EXPECT_EQ(qAlpha(image.pixel(180, 10)), 0) << "nothing of the page around it";
        EXPECT_TRUE(TExportBitmapUtil::SnapBitmap(nullptr, 1).isNull());
        // A component that is not a comment gives a null pointer, so callers must test the result
        // before using it.
        EXPECT_EQ(TExportBitmapUtil::SnapComBmpData(group, 1), nullptr) << "not a comment";
        group->SetIsCommentCom(true);
        const std::unique_ptr<TVantComSnapBmpData> data = TExportBitmapUtil::SnapComBmpData(group, 1);
        ASSERT_NE(data, nullptr);
        // Point is the component's place on the page, unscaled here; the caller owns the data
        // through the unique_ptr.
        EXPECT_EQ(data->Point, QPointF(40, 30));
        EXPECT_EQ(data->Bitmap.size(), QSize(120, 50));
        // The editor's component snapshot is this one.
        InstallSnapshotRoutines();
        EXPECT_EQ(SnapBitmap(group, 2), TExportBitmapUtil::SnapBitmap(group, 2));
        // The hook is cleared again so that it does not stay installed after this test.
        SetSnapBitmapProc(nullptr);
        // A worker-sized bitmap of the whole worker.
        EXPECT_EQ(TExportBitmapUtil::SnapPageworkerBitmap(Worker, QSize(150, 100)).size(), QSize(150, 100));
    }

    TEST_F(RenderTest, PicturesOfATallPhonePageNeverShowTheScrollAreaMarks)
    {
        OpenProject(MtMobile);
        ShowPage(RenderPageXml(MtMobile, {360, 1400}, ButtonXml(KSnapButton, {100, 200, 80, 40}, 0)));
        TScrollClipManager manager;
        manager.SetPageWorker(Worker);
        TClipScrollWorker* overlay = manager.ClipScrollWorker();
        // Without visible marks the comparison below would pass with nothing to hide, so the test
        // stops here if they are not shown.
        ASSERT_TRUE(manager.IsCtrlPointVisible());
        // The order is fixed, because the index traced in the final loop identifies the path: 0
        // and 1 are one painting with and without the frame, 2 the image path, 3 the preview, 4
        // the worker-sized bitmap.
        auto pictures = [this] {
            return QList<QImage>{SnapBitmapWithExport(Worker, Opaque(true)), SnapBitmapWithExport(Worker, Opaque()),
                                 TExportBitmapUtil::SnapBitmapWithImg(Worker, Opaque(true)),
                                 TExportBitmapUtil::SnapBitmapWithPreview(Worker, Opaque(true)),
                                 TExportBitmapUtil::SnapPageworkerBitmap(Worker, QSize(150, 100))};
        };
        // The first pictures of a worker draw the frame's outline lighter than later ones;
        // the comparison starts after them.
        pictures();
        overlay->SetVisible(false);
        const QList<QImage> without = pictures();
        overlay->SetVisible(true);
        // A mark held: the zones are painted over the whole page in the editor.
        overlay->BottomCtrlPoint()->MouseDown(Qt::LeftButton, TShiftState(), 5, 6);
        ASSERT_TRUE(overlay->Actived());
        // Taken between the press and the release, while the overlay is active. The release is at
        // the same point as the press, so the mark is not dragged.
        const QList<QImage> with = pictures();
        overlay->BottomCtrlPoint()->MouseUp(Qt::LeftButton, TShiftState(), 5, 6);
        ASSERT_EQ(with.size(), without.size());
        for (int i = 0; i < with.size(); ++i) {
            SCOPED_TRACE(i);
            // Two null images compare equal, so this check is needed to keep failed snapshots from
            // passing as a match.
            EXPECT_FALSE(with[i].isNull());
            EXPECT_TRUE(with[i] == without[i]);
        }
    }

} // namespace
} // namespace vantplex::test
