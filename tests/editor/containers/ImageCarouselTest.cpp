// The image carousel and the image background on a real page worker: pictures added as
// one undo step, the element's defaults, playing on the fake clock, swipes over the
// indicator layer, and the background's picture read lazily from allowed places only.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "components/containers/VantContentPanel.h"
#include "components/containers/VantImageCarousel.h"
#include "editor/containers/ContainersFixture.h"
#include "foundation/core/VantClock.h"
#include "foundation/platform/AppUtils.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "foundation/core/SysUtils.h"
#include "support/JpegSegments.h"

namespace vantplex::test {
namespace {

    // The warnings written while it lives.
    class TCarouselWarnings {
    public:
        // Qt takes a plain function as its message handler, so Handle is static and the lines live
        // in a static list. That list outlasts the object, and a test has to clear it before it
        // starts to collect. The handler that was there before is put back at the end.
        TCarouselWarnings() { FPrevious = qInstallMessageHandler(&TCarouselWarnings::Handle); }
        ~TCarouselWarnings() { qInstallMessageHandler(FPrevious); }
        static QStringList& Lines()
        {
            static QStringList lines;
            return lines;
        }

    private:
        // The message type is ignored, so debug and info messages are collected as well as
        // warnings. Nothing is passed on to the previous handler.
        static void Handle(QtMsgType, const QMessageLogContext&, const QString& AText) { Lines() << AText; }
        QtMessageHandler FPrevious = nullptr;
    };

    // Time stands still in these tests unless one of them advances the clock, so automatic play
    // can be checked to the millisecond.
    class ImageCarouselTest : public ContainersTest {
    protected:
        void SetUp() override
        {
            ContainersTest::SetUp();
            TVantClock::UseFakeClock(0);
        }
        void TearDown() override
        {
            // The chooser is static and would otherwise stay in place for the tests that follow.
            // The base fixture is taken down while the clock is still the fake one, and only then
            // does real time return.
            TVantImageCarousel::SetPictureChooser({});
            ContainersTest::TearDown();
            TVantClock::UseRealClock();
        }
        // Two pictures of the same width have the same pixels whatever their names. A test that
        // needs files with different contents passes different widths.
        QString Picture(const QString& AName, int AWidth = 40)
        {
            QImage image(AWidth, 20, QImage::Format_ARGB32);
            image.fill(qRgb(200, 40, 40));
            const QString path = Dir.filePath(AName);
            image.save(path);
            return path;
        }
        // Adds the pictures directly, without the chooser. The result is null when the carousel
        // could not be made, so callers assert it before use.
        TVantImageCarousel* Filled(int ACount)
        {
            auto* carousel = Make<TVantImageCarousel>("ImageCarousel");
            if (!carousel)
                return nullptr;
            QStringList files;
            for (int i = 0; i < ACount; ++i)
                files << Picture(QStringLiteral("c%1.png").arg(i));
            carousel->AppendImages(files);
            return carousel;
        }
        // Tests compare this count before and after an action instead of expecting a fixed number,
        // so steps that were there already do not matter.
        int Steps() const { return Worker->UndoManager()->CurrentPage()->Count(); }
        // A file that cannot be opened gives an empty array, so two unreadable files would compare
        // as equal. Check that the file exists where this matters.
        static QByteArray FileBytes(const QString& APath)
        {
            QFile file(APath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        QTemporaryDir Dir;
    };

    TEST_F(ImageCarouselTest, ANewCarouselIsEmptyAndAsksForPictures)
    {
        Load();
        auto* carousel = Make<TVantImageCarousel>("ImageCarousel");
        ASSERT_TRUE(carousel);
        EXPECT_EQ(carousel->Size(), QSizeF(400, 100));
        EXPECT_TRUE(carousel->Items().isEmpty());
        EXPECT_EQ(carousel->AssistActionKinds(), TVantComAssistActionKinds{asMultiImage});
        EXPECT_EQ(carousel->EditMode(), emReadonly);
        EXPECT_FALSE(carousel->IsSupportSetAsSource());
        EXPECT_FALSE(carousel->IsSupportSetAsTarget());
        EXPECT_TRUE(carousel->IsAutoPlay());
        EXPECT_TRUE(carousel->IsShowIndicator());
        // The area is the middle of the 400 x 100 carousel, x from 100 to 300 and y from 30 to 70.
        // Dark pixels there show that an empty carousel draws something in place of pictures.
        EXPECT_TRUE(HasDarkPixel(Render(carousel), QRect(100, 30, 200, 40)));
    }

    TEST_F(ImageCarouselTest, ThreeFilesOneMissingAddTwoTempCopiesAndOneUndoRemovesBoth)
    {
        Load();
        auto* carousel = Make<TVantImageCarousel>("ImageCarousel");
        ASSERT_TRUE(carousel);
        const QStringList files{Picture(QStringLiteral("a.png")), Dir.filePath(QStringLiteral("missing.png")),
                                Picture(QStringLiteral("b.png"), 60)};
        // Starts at a value that is no possible count, so the 0 expected below also proves that
        // the chooser was called.
        int offered = -1;
        TVantImageCarousel::SetPictureChooser([&offered, files](TVantImageCarousel*, int AExisting) {
            offered = AExisting;
            return files;
        });
        const int steps = Steps();
        carousel->ExecuteAssistActionKind(asMultiImage);
        EXPECT_EQ(offered, 0);
        // Both pictures together make one step, although two items are added.
        EXPECT_EQ(Steps(), steps + 1);
        ASSERT_EQ(carousel->Items().size(), 2);
        EXPECT_EQ(carousel->ItemAliases(), (QStringList{QStringLiteral("Image 1"), QStringLiteral("Image 2")}));
        // The picture added last is the selected one.
        EXPECT_EQ(carousel->SelectedIndex(), 1);
        EXPECT_EQ(carousel->AssistActionKinds(), (TVantComAssistActionKinds{asList, asMultiImage, asDelete}));
        // The missing file leaves no gap among the items: item 0 comes from files[0] and item 1
        // from files[2].
        const QStringList kept{files[0], files[2]};
        for (int i = 0; i < carousel->Items().size(); ++i) {
            auto* item = qobject_cast<TVantImageBackground*>(carousel->Items()[i]);
            ASSERT_TRUE(item);
            const QFileInfo info(item->URL());
            EXPECT_TRUE(info.exists()) << item->URL().toStdString();
            // Both paths are cleaned first, so a different spelling of the same folder, such as a
            // trailing separator, does not count as a difference.
            EXPECT_EQ(QDir::cleanPath(info.absolutePath()), QDir::cleanPath(QDir(GetTempPath()).absolutePath()));
            EXPECT_FALSE(files.contains(item->URL()));
            // A copy of the chosen file's bytes, named by them.
            EXPECT_EQ(FileBytes(item->URL()), FileBytes(kept[i])) << i;
            // The name is the MD5 of the contents, so files with equal bytes would share a name.
            // The two pictures here are 40 and 60 wide and therefore get different ones.
            EXPECT_EQ(info.fileName(), GetFileMD5(kept[i]) + QStringLiteral(".png"));
            EXPECT_EQ(item->Size(), carousel->Size());
        }
        Worker->UndoManager()->Undo();
        EXPECT_TRUE(carousel->Items().isEmpty());
        // An empty carousel has no selection, which is -1 and not 0.
        EXPECT_EQ(carousel->SelectedIndex(), -1);
        EXPECT_EQ(carousel->AssistActionKinds(), TVantComAssistActionKinds{asMultiImage});
        Worker->UndoManager()->Redo();
        EXPECT_EQ(carousel->Items().size(), 2);
    }

    TEST_F(ImageCarouselTest, ChosenCameraJpegsAreKeptAsTheirBytesAndShownTurnedByTheirMark)
    {
        Load();
        auto* carousel = Make<TVantImageCarousel>("ImageCarousel");
        ASSERT_TRUE(carousel);
        // A camera's 6,000 x 4,000 photo, stored wide with a mark that turns it a quarter
        // clockwise: its left half (red) is shown on top. Five files of it differ by a
        // comment.
        QImage photo(6000, 4000, QImage::Format_RGB32);
        photo.fill(qRgb(220, 20, 20));
        // The painter is a temporary that ends with this statement, so the blue right half is
        // complete before the photo is encoded.
        QPainter(&photo).fillRect(3000, 0, 3000, 4000, QColor(20, 20, 220));
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
            ASSERT_TRUE(photo.save(&buffer, "JPEG", 90));
        }
        QStringList files;
        QList<QByteArray> bytes;
        for (int i = 0; i < 5; ++i) {
            // Each file carries its own number in the comment, "photo 0" to "photo 4". As copies
            // are named by their bytes, this keeps the five apart and lets the loop below tell
            // whether an item got the wrong one.
            bytes << WithJpegSegment(jpeg,
                                     ExifOrientationSegment(6) + JpegCommentSegment("photo " + QByteArray::number(i)));
            files << Dir.filePath(QStringLiteral("DSC_%1.JPG").arg(i));
            QFile file(files.last());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes.last());
        }
        // The list is captured by value because the chooser stays set until TearDown, after this
        // function's variables are gone.
        TVantImageCarousel::SetPictureChooser([files](TVantImageCarousel*, int) { return files; });
        carousel->ExecuteAssistActionKind(asMultiImage);
        ASSERT_EQ(carousel->Items().size(), 5);
        for (int i = 0; i < 5; ++i) {
            auto* item = qobject_cast<TVantImageBackground*>(carousel->Items()[i]);
            ASSERT_TRUE(item);
            EXPECT_TRUE(IsFileInTempFolder(item->URL())) << i;
            // The bytes must match exactly, so a copy that was scaled down, encoded again or
            // stripped of its mark would fail here.
            EXPECT_EQ(FileBytes(item->URL()), bytes[i]) << i;
        }
        // The last one is shown, stretched over the carousel and turned by its mark.
        const QImage shown = Render(carousel);
        // Turned, the photo is red above y = 50 and blue below, and y = 20 and 80 lie well clear
        // of that border. Unturned, the border would run down x = 200 and both points would lie on
        // it. The limits leave room for JPEG colour loss.
        EXPECT_GT(shown.pixelColor(200, 20).red(), 150);
        EXPECT_LT(shown.pixelColor(200, 20).blue(), 100);
        EXPECT_GT(shown.pixelColor(200, 80).blue(), 150);
        EXPECT_LT(shown.pixelColor(200, 80).red(), 100);
    }

    TEST_F(ImageCarouselTest, AnElementWithoutItsValuesPlaysEveryThreeSecondsWithTheIndicator)
    {
        const QByteArray items = ContainerControl("ImageBackground", "I1", 0, 0, 300, 100, 0) +
            ContainerControl("ImageBackground", "I2", 0, 0, 300, 100, 1);
        // The rows are an element without values, one with all of them and one with unknown names.
        // Missing and unknown differ: a missing type reads as SiCircle but SiStar as SiRectangle,
        // and a missing direction reads as sidBottom but sidMiddle as sidTop.
        const struct {
            const char* Children;
            bool AutoPlay;
            int Interval;
            TImageSliderIndicatorType Type;
            TImageSliderIndicatorDirection Direction;
            bool Shown;
        } cases[] = {
            {"", true, 3000, SiCircle, sidBottom, true},
            {"<isAutoPlay>False</isAutoPlay><playInterval>4500</playInterval><indicatorType>SiNumber</indicatorType>"
             "<indicatorDirection>sidLeft</indicatorDirection><isShowIndicator>False</isShowIndicator>",
             false, 4500, SiNumber, sidLeft, false},
            {"<indicatorType>SiStar</indicatorType><indicatorDirection>sidMiddle</indicatorDirection>", true, 3000,
             SiRectangle, sidTop, true},
        };
        for (const auto& c : cases) {
            QByteArray element = ContainerControl("ImageCarousel", "IC", 10, 10, 300, 100, 0, items);
            // The values are spliced in as child elements right after the opening tag.
            element.replace("<controlProperties>", QByteArray("<controlProperties>") + c.Children);
            Load(element);
            auto* carousel = qobject_cast<TVantImageCarousel*>(Com(QStringLiteral("IC")));
            ASSERT_TRUE(carousel) << c.Children;
            EXPECT_EQ(carousel->IsAutoPlay(), c.AutoPlay) << c.Children;
            EXPECT_EQ(carousel->PlayInterval()->FValue, c.Interval) << c.Children;
            EXPECT_EQ(carousel->PlayInterval()->FMin, 1000);
            EXPECT_EQ(carousel->PlayInterval()->FMax, 100000);
            EXPECT_EQ(carousel->IndicatorType(), c.Type) << c.Children;
            EXPECT_EQ(carousel->IndicatorDirection(), c.Direction) << c.Children;
            EXPECT_EQ(carousel->IsShowIndicator(), c.Shown) << c.Children;
            Worker->SetIsPreview(true);
            EXPECT_EQ(carousel->IsPlaying(), c.AutoPlay) << c.Children;
            EXPECT_EQ(bool(carousel->IndicatorLayer()), c.Shown) << c.Children;
            if (c.AutoPlay) {
                // Pins the switch to the exact millisecond: with 3000, the first picture is still
                // selected at 2999 and the second at 3000.
                TVantClock::Advance(c.Interval - 1);
                EXPECT_EQ(carousel->SelectedIndex(), 0);
                TVantClock::Advance(1);
                EXPECT_EQ(carousel->SelectedIndex(), 1) << c.Children;
                // The switch has only just begun, and until it finishes no other may start.
                EXPECT_FALSE(carousel->MaySkip());
            }
            // Leaving preview has to remove the indicator layer and stop the playing, also in the
            // cases where neither was there.
            Worker->SetIsPreview(false);
            EXPECT_FALSE(carousel->IndicatorLayer());
            EXPECT_FALSE(carousel->IsPlaying());
            // The values that were read, defaults included, must also appear in the element that
            // is written.
            const pugi::xml_node props = carousel->GetXmlNode().child("controlProperties");
            EXPECT_STREQ(props.child("isAutoPlay").text().get(), c.AutoPlay ? "True" : "False");
            EXPECT_EQ(props.child("playInterval").text().as_int(), c.Interval);
            // Compared as text because the number is the largest unsigned 32-bit value, which does
            // not fit an int.
            EXPECT_STREQ(props.child("indicatorColor").text().get(), "4294967295");
        }
    }

    TEST_F(ImageCarouselTest, ASwipeOfExactlyFiftyDoesNotSwitchAndFiftyOneDoes)
    {
        Load();
        TVantImageCarousel* carousel = Filled(3);
        ASSERT_TRUE(carousel);
        // With automatic play off and the first picture selected, only the swipes below can change
        // the index.
        carousel->SetIsAutoPlay(false);
        carousel->SetSelectedIndex(0);
        Worker->SetIsPreview(true);
        ASSERT_TRUE(carousel->IndicatorLayer());
        Render(carousel);
        ASSERT_EQ(carousel->MarkRects().size(), 3);
        // The carousel is 400 x 100. The first of the three marks starts 34 left of the middle and
        // ends at y = 90, 10 above the lower edge.
        EXPECT_EQ(carousel->MarkRects()[0], QRectF(166, 74, 16, 16));
        EXPECT_TRUE(carousel->MaySkip());
        // The swipes run at y = 40, well above the marks at y = 74 to 90, so a press is not taken
        // for a press on a mark. From 200 to 150 is exactly 50, which is not enough.
        carousel->IndicatorMouseDown(QPointF(200, 40));
        carousel->IndicatorMouseUp(QPointF(150, 40));
        EXPECT_EQ(carousel->SelectedIndex(), 0);
        carousel->IndicatorMouseDown(QPointF(200, 40));
        // From 200 to 149 is 51, and moving leftwards selects the next picture.
        carousel->IndicatorMouseUp(QPointF(149, 40));
        EXPECT_EQ(carousel->SelectedIndex(), 1);
        // While the switch runs no other starts.
        carousel->IndicatorMouseDown(QPointF(200, 40));
        // This swipe of 100 would be long enough, but the index stays at 1.
        carousel->IndicatorMouseUp(QPointF(100, 40));
        EXPECT_EQ(carousel->SelectedIndex(), 1);
        // Reports the end of the running switch by hand, as the clock is not advanced here.
        // Without it the next swipe would be ignored like the one before.
        carousel->doAfterInteractionFinish(false);
        // Rightwards goes back; a press on a mark jumps there.
        carousel->IndicatorMouseDown(QPointF(200, 40));
        carousel->IndicatorMouseUp(QPointF(260, 40));
        EXPECT_EQ(carousel->SelectedIndex(), 0);
        carousel->doAfterInteractionFinish(false);
        // The press alone is enough, without a release, and it goes from 0 straight to 2 without
        // stopping at 1.
        carousel->IndicatorMouseDown(carousel->MarkRects()[2].center());
        EXPECT_EQ(carousel->SelectedIndex(), 2);
    }

    TEST_F(ImageCarouselTest, ABackgroundReadsAnUnreadableFileOnceAndNothingOutsideTheAllowedFolders)
    {
        Load();
        auto* background = Make<TVantImageBackground>("ImageBackground");
        ASSERT_TRUE(background);
        background->SetSize(QSizeF(100, 50));
        // A file in the temp folder that is no picture.
        const QString broken = QDir(GetTempPath()).filePath(QStringLiteral("carousel-broken.png"));
        // The temp folder may not exist yet, and opening a file for writing does not create its
        // folder.
        QDir().mkpath(GetTempPath());
        {
            QFile file(broken);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        background->SetURL(broken);
        for (int i = 0; i < 3; ++i)
            Render(background);
        // The failed read is remembered, so three paintings open the file once. Without that, a
        // broken picture would be read again at each repaint.
        EXPECT_EQ(background->LoadCount(), 1);
        // Loaded means that the read was tried, not that it gave a picture, so the picture is
        // checked separately.
        EXPECT_TRUE(background->IsLoaded());
        EXPECT_TRUE(background->Picture().isNull());
        QFile::remove(broken);

        // A readable picture outside the temp folder and the picture store is never opened.
        const QString outside = Picture(QStringLiteral("outside.png"));
        // The list is shared and static, so earlier lines are dropped before the handler is
        // installed.
        TCarouselWarnings::Lines().clear();
        TCarouselWarnings warnings;
        background->SetURL(outside);
        // Setting the URL reads nothing yet; that happens when the background is painted.
        EXPECT_FALSE(background->IsLoaded());
        const QImage drawn = Render(background);
        EXPECT_TRUE(background->Picture().isNull());
        EXPECT_FALSE(TCarouselWarnings::Lines().isEmpty());
        // The picture's red is 200 and its green 40. Equal values at the centre show that a grey
        // tone was drawn there and not the picture.
        EXPECT_EQ(drawn.pixelColor(50, 25).red(), drawn.pixelColor(50, 25).green());

        // A copy in the temp folder is drawn stretched over the panel.
        QImage red(10, 10, QImage::Format_ARGB32);
        red.fill(qRgb(220, 10, 10));
        background->SetURL(SavePictureToTemp(red));
        const QImage shown = Render(background);
        EXPECT_FALSE(background->Picture().isNull());
        // The point lies near the lower right corner of the 100 x 50 panel, where a 10 x 10
        // picture drawn at its own size would not reach in that corner's direction from the upper
        // left.
        EXPECT_GT(shown.pixelColor(90, 40).red(), 200);
        EXPECT_LT(shown.pixelColor(90, 40).green(), 40);

        // A larger picture is taken at the pixels the panel covers on the device it is
        // painted on: all of them when painted four times larger.
        QImage large(400, 200, QImage::Format_RGB32);
        large.fill(qRgb(10, 10, 220));
        background->SetURL(SavePictureToTemp(large));
        Render(background);
        // Painted at scale 1, the panel covers 100 x 50 device pixels, so the 400 x 200 picture is
        // held at a quarter of its width and height.
        EXPECT_EQ(background->Picture().size(), QSize(100, 50));
        QImage zoomed(400, 200, QImage::Format_ARGB32_Premultiplied);
        zoomed.fill(Qt::white);
        {
            QPainter painter(&zoomed);
            painter.scale(4, 4);
            background->PaintTo(painter);
        }
        // At scale 4 the panel covers 400 x 200 device pixels. The smaller picture held so far is
        // not enough and gives way to one at full size.
        EXPECT_EQ(background->Picture().size(), QSize(400, 200));
        EXPECT_GT(zoomed.pixelColor(200, 100).blue(), 200);
    }

} // namespace
} // namespace vantplex::test
