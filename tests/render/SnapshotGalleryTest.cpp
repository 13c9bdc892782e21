// The fixture page of every platform on both paths, with and without the device frame,
// and the gallery picture of a phone page in its frame beside a desktop page.
#include "RenderFixture.h"
#include "foundation/core/Rounding.h"

namespace vantplex::test {
namespace {

    struct TFixturePage {
        TVantPlatform Platform;
        const char* File;
        QSize Page;
    };
    const TFixturePage KFixturePages[] = {
        {MtMobile, "render/mobile.vbx", {360, 640}},    {MtPad, "render/pad.vbx", {768, 1024}},
        {MtDesktop, "render/desktop.vbx", {1024, 640}}, {MtWeb, "render/web.vbx", {1200, 700}},
        {MtBlank, "render/blank.vbx", {800, 600}},
    };

    QByteArray FixtureBytes(const char* AName)
    {
        QFile file(FixturePath(QLatin1String(AName)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName;
        return file.readAll();
    }

    // The share of pixels that differ from the colour of the pixel at (1, 1).
    double DrawnShare(const QImage& AImage)
    {
        const QRgb ground = AImage.pixel(1, 1);
        qint64 drawn = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                drawn += AImage.pixel(x, y) != ground;
        return double(drawn) / (qint64(AImage.width()) * AImage.height());
    }

    TEST_F(RenderTest, FixturePagesRenderOnBothPathsWithAndWithoutTheFrame)
    {
        for (const TFixturePage& f : KFixturePages) {
            const bool framed = f.Platform != MtWeb && f.Platform != MtBlank;
            for (const bool frame : {false, true}) {
                if (frame && !framed)
                    continue;
                SCOPED_TRACE(std::string(f.File) + (frame ? " with frame" : ""));
                TearDown();
                SetUp();
                OpenProject(f.Platform);
                ShowPage(FixtureBytes(f.File));
                TExportOptions options;
                options.SetIsTransparentBackground(false);
                options.IsIncludeDeviceShell = frame;
                QPointF offset;
                const QImage single = SnapBitmapWithExport(Worker, options, offset);
                const QImage byImage = TExportBitmapUtil::SnapBitmapWithImg(Worker, options);
                const TShellPadding pad = Worker->ShellFramePadding();
                QSize expected = f.Page;
                if (frame)
                    expected = Worker->Size().toSize();
                // Blank pages are as large as their components; web pages as high.
                if (f.Platform == MtBlank)
                    expected = single.size();
                if (f.Platform == MtWeb)
                    expected.setHeight(single.height());
                // A frame of fractional size: rounded on one path, cut on the other.
                for (const QImage* image : {&single, &byImage}) {
                    EXPECT_NEAR(image->width(), expected.width(), frame ? 1 : 0);
                    EXPECT_NEAR(image->height(), expected.height(), frame ? 1 : 0);
                }
                EXPECT_EQ(offset,
                          frame                       ? QPointF(-pad.Left, -pad.Top)
                              : f.Platform == MtBlank ? QPointF(40, 40)
                                                      : QPointF(0, 0));
                // Both paths draw the same page: the components are there on each.
                EXPECT_GT(DrawnShare(single), 0.02);
                EXPECT_GT(DrawnShare(byImage), 0.02);
            }
        }
    }

    TEST_F(RenderTest, GalleryPhonePageInItsFrameBesideADesktopPage)
    {
        OpenProject(MtMobile);
        ShowPage(FixtureBytes("render/mobile.vbx"));
        TExportOptions options;
        options.IsIncludeDeviceShell = true;
        options.IsIncludeBorderLine = false;
        options.SetIsTransparentBackground(false);
        const QImage phone = TExportBitmapUtil::SnapBitmapWithImg(Worker, options);
        const TShellPadding pad = Worker->ShellFramePadding();
        ASSERT_EQ(phone.size(), Worker->Size().toSize());
        TearDown();
        SetUp();
        OpenProject(MtDesktop);
        ShowPage(FixtureBytes("render/desktop.vbx"));
        options.IsIncludeDeviceShell = true;
        options.IsIncludeBorderLine = false;
        options.Scale = 0.75f;
        const QImage desktop = SnapBitmapWithExport(Worker, options);
        ASSERT_EQ(desktop.size(), QSize(780, 508));

        QImage picture(40 + phone.width() + 40 + desktop.width() + 40, 40 + phone.height() + 40,
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(0xE9, 0xEC, 0xF0));
        {
            QPainter painter(&picture);
            painter.drawImage(40, 40, phone);
            painter.drawImage(40 + phone.width() + 40, 40 + (phone.height() - desktop.height()) / 2, desktop);
        }
        const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
        QDir().mkpath(dir);
        ASSERT_TRUE(picture.save(dir + "/page-snapshots.png"));
        // The phone's outline at its left edge, its page white, the desktop page's chrome.
        const int middle = 40 + phone.height() / 2;
        EXPECT_LT(qGray(picture.pixel(40, middle)), 200) << "the outline";
        EXPECT_EQ(picture.pixel(40 + RoundHalfEven(pad.Left) + 10, 40 + RoundHalfEven(pad.Top) + 10), 0xFFFFFFFFu);
        const int desktopTop = 40 + (phone.height() - desktop.height()) / 2;
        EXPECT_EQ(picture.pixel(40 + phone.width() + 40 + 300, desktopTop + 10), FrameChrome);
        // The phone page's sticky note (150 x 90 at 186, 380) is a sheet of its colour at
        // its stored size, the page white beside it.
        const QPoint note(40 + RoundHalfEven(pad.Left) + 186, 40 + RoundHalfEven(pad.Top) + 380);
        for (const QPoint inside : {QPoint(145, 30), QPoint(145, 85), QPoint(4, 70)})
            EXPECT_EQ(picture.pixel(note + inside), 0xFFF1C232u) << inside.x() << "," << inside.y();
        EXPECT_EQ(picture.pixel(note + QPoint(153, 60)), 0xFFFFFFFFu);
    }

} // namespace
} // namespace vantplex::test
