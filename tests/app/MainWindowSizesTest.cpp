// A page of a few kilobytes whose components are 40,000 pixels a side (tests/fixtures/app/
// make_sizes.py: an image tiling a picture in an ellipse, a group with a button at each
// far corner, a doodle with one stroke from corner to corner), opened by the window in a
// child process with limited memory (support/LimitedMemoryRun.h), painted at 100% and
// 400%, snapshotted, exported to PNG and to the HTML demo. Every picture stays within the
// picture budget: each step ends with the page shown and its memory within a bound that
// one picture of the components' full size would break many times over (in a sanitizer
// build the child also ends on any single allocation beyond one picture of the budget).
// The same bound holds for pages of image components far smaller than their pictures
// (tests/fixtures/app/make_pictures.py): 12 showing one picture of 8,000 x 8,000, and 8
// showing 8 such pictures, each decoded once at the size it is drawn at.
#include <QDirIterator>
#include <QImageReader>
#include <QTest>
#include <functional>
#include <memory>
#include <cstdlib>
#include <gtest/gtest.h>

#include "MainWindowExportFixture.h"
#include "app/window/FormMainHelper.h"
#include "components/kinds/annotations/VantGraffiti.h"
#include "components/kinds/pictures/VantImage.h"
#include "editor/SnapshotHooks.h"
#include "foundation/drawing/ImageBudget.h"
#include "render/ExportBitmapUtil.h"
#include "render/dialogs/ExportHtmlDlg.h"
#include "render/dialogs/ExportSettingDlg.h"
#include "render/export/Export2HtmlTool.h"
#include "render/export/ExportPicture.h"
#include "support/LimitedMemoryRun.h"
#include "support/PeakMemory.h"

namespace vantplex::test {
namespace {

    // The side of the components of the fixture: one picture of that size takes 6.4 GB,
    // many times what a step may raise the memory by (a few pictures of the budget's size).
    constexpr qreal KSizesSide = 40000;

    bool IsStrokeRed(QRgb APixel)
    {
        return qRed(APixel) > 180 && qGreen(APixel) < 110 && qBlue(APixel) < 110;
    }
    bool IsTileGreen(QRgb APixel)
    {
        return qGreen(APixel) > 120 && qRed(APixel) < 90 && qBlue(APixel) < 90;
    }
    // The PNG files in the folder and below it.
    QStringList PngFilesBelow(const QString& AFolder)
    {
        QStringList files;
        for (QDirIterator it(AFolder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
        return files;
    }
    int CountPixels(const QImage& AImage, const QRect& AArea, bool (*AKind)(QRgb))
    {
        int count = 0;
        const QRect area = AArea.intersected(AImage.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += AKind(AImage.pixel(x, y)) ? 1 : 0;
        return count;
    }

    class MainWindowSizesTest : public TMainWindowExportFixture {
    protected:
        void SetUp() override
        {
            TMainWindowExportFixture::SetUp();
            // The snapshots as the program has them.
            InstallSnapshotRoutines();
        }
        void TearDown() override
        {
            SetSnapBitmapProc(nullptr);
            SetSnapPageProc(nullptr);
            TMainWindowExportFixture::TearDown();
        }

        // The image dialog answered with the whole project as PNG files into AFolder, without
        // the device frame, with the components outside the page and the comments.
        void AnswerPngWithOutsideComponents(const QString& AFolder)
        {
            Answer = [AFolder](QDialog* ADialog) {
                auto* dialog = qobject_cast<TExportSettingDlg*>(ADialog);
                ASSERT_NE(dialog, nullptr);
                dialog->FolderEdit()->setText(AFolder);
                dialog->PngButton()->setChecked(true);
                dialog->AllProjectButton()->setChecked(true);
                dialog->FacadeBox()->setChecked(false);
                dialog->OutComsBox()->setChecked(true);
                dialog->CommentBox()->setChecked(true);
                dialog->OpenFolderBox()->setChecked(false);
                dialog->done(mrOk);
            };
        }
        // Exports so into AFolder from the window's own action; the PNG files written.
        QStringList ExportPngWithOutsideComponents(const QString& AFolder)
        {
            AnswerPngWithOutsideComponents(AFolder);
            Log.Requests.clear();
            Form->Action(QStringLiteral("Act_ExportImages"))->trigger();
            return PngFilesBelow(AFolder);
        }

        // The steps of a walk through the window: each checks what is shown (AShown), then
        // that the memory grown since the step before stays within the ceiling. The peak is
        // measured from the call on.
        static std::function<void(const std::string&)> BoundedSteps(std::function<void(const std::string&)> AShown)
        {
            auto memory = std::make_shared<std::unique_ptr<TPeakMemory>>(std::make_unique<TPeakMemory>());
            return [memory, AShown](const std::string& AName) {
                AShown(AName);
                EXPECT_LT((*memory)->GrowthBytes(), KHostileMemoryCeiling) << AName;
                *memory = std::make_unique<TPeakMemory>();
            };
        }

        TVantComponent* Com(const QString& AID) const
        {
            for (TVantComponent* com : PageComponents())
                if (com->ID() == AID)
                    return com;
            return nullptr;
        }

        // The page is the window's, with its three components, and the work area shows the
        // doodle's stroke and the image's picture around the middle of the components.
        void ExpectPageShown(const std::string& AStep)
        {
            SCOPED_TRACE(AStep);
            TVantPageWorker* worker = Form->PageWorker();
            ASSERT_NE(worker->CurrentPage(), nullptr);
            EXPECT_EQ(worker->CurrentPage()->GetTitle(), QStringLiteral("Home"));
            ASSERT_NE(Com(QStringLiteral("DOODLE")), nullptr);
            ASSERT_NE(Com(QStringLiteral("IMG")), nullptr);
            ASSERT_NE(Com(QStringLiteral("GRP")), nullptr);
            ExpectShownAround(QPointF(KSizesSide / 2, KSizesSide / 2));
        }

        // The work area scrolled so that the content point lies in the middle of the view:
        // the stroke (on the diagonal) crosses the view's middle, the picture fills the rest.
        void ExpectShownAround(const QPointF& AContentPoint)
        {
            TVantPageWorker* worker = Form->PageWorker();
            TVantPageWorkScrollArea* view = Form->ScrollArea();
            const qreal zoom = worker->ScaleX();
            // The bars' values are unzoomed.
            view->ScrollTo(float(AContentPoint.x() - view->ClientWidth() / 2 / zoom),
                           float(AContentPoint.y() - view->ClientHeight() / 2 / zoom));
            QApplication::processEvents();
            const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(shot.isNull());
            // Where the diagonal crosses the view's middle row.
            const QPoint middle(shot.width() / 2, shot.height() / 2);
            const QPointF atMiddle = worker->Content()->AbsoluteToLocal(view->mapToScene(middle));
            ASSERT_NEAR(atMiddle.x(), AContentPoint.x(), 2 * shot.width() / zoom) << "the view scrolls there";
            const QPoint onStroke =
                view->mapFromScene(worker->Content()->LocalToAbsolute(QPointF(atMiddle.y(), atMiddle.y())));
            EXPECT_GT(CountPixels(shot, QRect(onStroke - QPoint(6, 6), QSize(13, 13)), IsStrokeRed), 0)
                << "the stroke at zoom " << zoom;
            EXPECT_GT(CountPixels(shot, shot.rect(), IsTileGreen), shot.width() * shot.height() / 4)
                << "the picture at zoom " << zoom;
        }
    };

    TEST_F(MainWindowSizesTest, ComponentsNoScreenShowsAreShownAndExportedWithinThePictureBudget)
    {
        if (RunAgainWithLimitedMemory())
            return;
        const QString path = Dir.filePath(QStringLiteral("sizes.vx"));
        ASSERT_TRUE(CopyFixture(QStringLiteral("app/sizes.vx"), path));
        const auto step = BoundedSteps([this](const std::string& AName) { ExpectPageShown(AName); });

        Start(path);
        Form->ActionListUpdate();
        ASSERT_NE(Form->PageWorker(), nullptr);
        step("opened");

        TVantPageWorker* worker = Form->PageWorker();
        const int full = TVantPageWorker::ZoomRangeList().indexOf(QStringLiteral("100%"));
        const int most = TVantPageWorker::ZoomRangeList().indexOf(QStringLiteral("400%"));
        worker->SetZoomIndex(most);
        step("painted at 400%");
        worker->SetZoomIndex(full);
        step("painted at 100%");

        // The page's thumbnail, each component alone and the page with every component.
        const QImage thumb = worker->CreatePageThumb();
        EXPECT_FALSE(thumb.isNull());
        for (const QString& id : {QStringLiteral("DOODLE"), QStringLiteral("IMG"), QStringLiteral("GRP")}) {
            const QImage shot = SnapBitmap(Com(id), 1);
            ASSERT_FALSE(shot.isNull()) << id.toStdString();
            EXPECT_LE(qint64(shot.width()) * shot.height(), MaxImagePixels) << id.toStdString();
            EXPECT_NEAR(shot.width(), shot.height(), 1) << id.toStdString();
            if (id == QStringLiteral("DOODLE")) {
                const QImage picture = shot.convertToFormat(QImage::Format_ARGB32);
                const QPoint middle(picture.width() / 2, picture.height() / 2);
                EXPECT_GT(CountPixels(picture, QRect(middle - QPoint(3, 3), QSize(7, 7)), IsStrokeRed), 0);
            }
        }
        const QImage page = worker->CreateScreenShotByScale(1, nullptr, true, false, false, true, true, true);
        ASSERT_FALSE(page.isNull());
        EXPECT_LE(qint64(page.width()) * page.height(), MaxImagePixels);
        step("snapshotted");

        // PNG with the components outside the page: written smaller, and told.
        const QString images = Dir.filePath(QStringLiteral("png"));
        ASSERT_TRUE(QDir().mkpath(images));
        // Without the device frame the page's image grows down to the components' reach.
        const QStringList written = ExportPngWithOutsideComponents(images);
        ASSERT_EQ(written.size(), 1) << written.join(u' ').toStdString();
        const QImage exported(written.first());
        ASSERT_FALSE(exported.isNull());
        EXPECT_LE(qint64(exported.width()) * exported.height(), MaxImagePixels);
        EXPECT_GT(exported.width(), 2000) << "as large as the budget lets it";
        // The stroke crosses the image's middle.
        const QImage shown = exported.convertToFormat(QImage::Format_ARGB32);
        const QPoint middle(shown.width() / 2, shown.height() / 2);
        EXPECT_GT(CountPixels(shown, QRect(middle - QPoint(3, 3), QSize(7, 7)), IsStrokeRed), 0);
        ASSERT_EQ(Log.Requests.size(), 1);
        EXPECT_TRUE(Log.Requests.first().Text.startsWith(ExportCommandTexts::PictureDone + QLatin1Char('\n')))
            << Log.Requests.first().Text.toStdString();
        EXPECT_TRUE(Log.Requests.first().Text.contains(QStringLiteral("“Home”")))
            << Log.Requests.first().Text.toStdString();
        step("exported to PNG");

        // The HTML demo: a phone page's own area, with the doodle (a comment) as a picture of
        // its own.
        UseTemplate();
        const QString html = Dir.filePath(QStringLiteral("html"));
        ASSERT_TRUE(QDir().mkpath(html));
        Answer = [&](QDialog* ADialog) {
            auto* dialog = qobject_cast<TFrm_ExportHtmlDlg*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            dialog->FolderEdit()->setText(html);
            dialog->ZipBox()->setChecked(false);
            dialog->OpenFolderBox()->setChecked(false);
            dialog->done(mrOk);
        };
        Log.Requests.clear();
        Form->Action(QStringLiteral("Act_ExportHtml"))->trigger();
        const QStringList pictures = PngFilesBelow(html);
        // The page and the doodle.
        EXPECT_EQ(pictures.size(), 2) << pictures.join(u' ').toStdString();
        bool doodle = false;
        for (const QString& file : std::as_const(pictures)) {
            const QSize size = QImageReader(file).size();
            EXPECT_TRUE(size.isValid()) << file.toStdString();
            EXPECT_LE(qint64(size.width()) * size.height(), MaxImagePixels) << file.toStdString();
            doodle = doodle || size.width() > 2000;
        }
        EXPECT_TRUE(doodle) << "the doodle's picture, as large as the budget lets it";
        ASSERT_EQ(Log.Requests.size(), 1);
        EXPECT_EQ(Log.Requests.first().Text, ExportCommandTexts::HtmlDone);
        step("exported to the HTML demo");
    }

    // A phone page's image holds what its scale was fitted to: a page whose picture reaches
    // far beyond it is written at the scale asked for, the page alone; a page whose comment
    // reaches beyond it holds the comment, its longest side brought down to the cap of
    // phone pages, and is named in the notice as written smaller.
    TEST_F(MainWindowSizesTest, APhonePageIsWrittenAsLargeAsWhatItHoldsAndAPageWrittenSmallerIsNamed)
    {
        struct TCase {
            const char* Fixture;
            QSize Written;
            QString Notice;
        };
        const QString reduced = ExportDoneNotice(ExportCommandTexts::PictureDone, {QStringLiteral("“Home”（80%）")});
        const TCase cases[] = {
            // 40,000 x 40,000 picture at (0, 0), cut at the page's edge.
            {"picture.vx", QSize(360, 640), ExportCommandTexts::PictureDone},
            // A comment 10,000 x 640 at (0, 0): 8,000 pixels wide at 80%.
            {"wide.vx", QSize(8000, 512), reduced},
        };
        for (const TCase& item : cases) {
            SCOPED_TRACE(item.Fixture);
            const QString path = Dir.filePath(QString::fromLatin1(item.Fixture));
            ASSERT_TRUE(CopyFixture(QStringLiteral("app/") + QString::fromLatin1(item.Fixture), path));
            Start(path);
            Form->ActionListUpdate();
            const QString images = Dir.filePath(QFileInfo(path).baseName());
            ASSERT_TRUE(QDir().mkpath(images));
            const QStringList written = ExportPngWithOutsideComponents(images);
            ASSERT_EQ(written.size(), 1) << written.join(u' ').toStdString();
            EXPECT_EQ(QImageReader(written.first()).size(), item.Written);
            EXPECT_EQ(Texts().join(u'|').toStdString(), item.Notice.toStdString());
        }
    }

    // Pages of image components of 100 x 100 that show pictures of 8,000 x 8,000
    // (tests/fixtures/app/make_pictures.py): one picture for all of them, or one each.
    struct TPicturesPage {
        const char* Fixture;
        int Count;
        // Each component's picture has its own colour (make_pictures.py's COLOURS), else
        // all are green.
        bool Distinct;
    };
    void PrintTo(const TPicturesPage& APage, std::ostream* AOut)
    {
        *AOut << APage.Fixture;
    }
    constexpr QRgb KPictureColours[] = {qRgb(200, 0, 0),   qRgb(0, 160, 0),   qRgb(0, 0, 200),  qRgb(200, 200, 0),
                                        qRgb(0, 200, 200), qRgb(200, 0, 200), qRgb(120, 60, 0), qRgb(0, 0, 0)};

    bool IsNearColour(QRgb APixel, QRgb AColour)
    {
        return std::abs(qRed(APixel) - qRed(AColour)) <= 2 && std::abs(qGreen(APixel) - qGreen(AColour)) <= 2 &&
            std::abs(qBlue(APixel) - qBlue(AColour)) <= 2;
    }

    class MainWindowPicturesTest : public MainWindowSizesTest, public ::testing::WithParamInterface<TPicturesPage> {
    protected:
        // Every image component has its picture, at its full size, and draws it: its drawing
        // and its snapshot show the picture's colour.
        void ExpectPicturesShown(const std::string& AStep)
        {
            SCOPED_TRACE(AStep);
            const TPicturesPage& page = GetParam();
            ASSERT_NE(Form->PageWorker()->CurrentPage(), nullptr);
            for (int n = 0; n < page.Count; ++n) {
                SCOPED_TRACE(n);
                auto* image = qobject_cast<TVantImage*>(Com(QStringLiteral("IMG%1").arg(n)));
                ASSERT_NE(image, nullptr);
                ASSERT_TRUE(image->HasPicture());
                EXPECT_EQ(image->PictureSize(), QSize(8000, 8000));
                image->PrepareCache();
                const QRgb colour = page.Distinct ? KPictureColours[n] : KPictureColours[1];
                const QImage drawn = image->DrawingBitmap().convertToFormat(QImage::Format_ARGB32);
                ASSERT_FALSE(drawn.isNull());
                EXPECT_TRUE(IsNearColour(drawn.pixel(drawn.width() / 2, drawn.height() / 2), colour));
                const QImage shot = SnapBitmap(image, 2).convertToFormat(QImage::Format_ARGB32);
                ASSERT_FALSE(shot.isNull());
                EXPECT_TRUE(IsNearColour(shot.pixel(shot.width() / 2, shot.height() / 2), colour));
            }
        }
    };

    TEST_P(MainWindowPicturesTest, ImageComponentsShowingLargePicturesOpenWithinTheBound)
    {
        if (RunAgainWithLimitedMemory())
            return;
        const QString fixture = QString::fromLatin1(GetParam().Fixture);
        const QString path = Dir.filePath(fixture);
        ASSERT_TRUE(CopyFixture(QStringLiteral("app/") + fixture, path));
        const auto step = BoundedSteps([this](const std::string& AName) { ExpectPicturesShown(AName); });

        Start(path);
        Form->ActionListUpdate();
        ASSERT_NE(Form->PageWorker(), nullptr);
        step("opened");
        TVantPageWorker* worker = Form->PageWorker();
        worker->SetZoomIndex(TVantPageWorker::ZoomRangeList().indexOf(QStringLiteral("400%")));
        QApplication::processEvents();
        step("painted at 400%");
        worker->SetZoomIndex(TVantPageWorker::ZoomRangeList().indexOf(QStringLiteral("100%")));
        EXPECT_FALSE(worker->CreatePageThumb().isNull());
        step("painted at 100% and its thumbnail made");
    }

    INSTANTIATE_TEST_SUITE_P(Pages, MainWindowPicturesTest,
                             ::testing::Values(TPicturesPage{"pictures_shared.vx", 12, false},
                                               TPicturesPage{"pictures_distinct.vx", 8, true}),
                             [](const ::testing::TestParamInfo<TPicturesPage>& AInfo) {
                                 return std::string(AInfo.param.Distinct ? "Distinct" : "Shared");
                             });

} // namespace
} // namespace vantplex::test
