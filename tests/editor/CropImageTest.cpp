// Cropping and slicing an image on a real page worker: the part kept at any zoom, flips
// and fit modes, the pieces of a slice, one undo step each, the copy that leaves the page
// unchanged; and the crop frame itself (handles, squares, arrow keys, its report keys,
// the measurement text, the slice mode remembered by the toolbar).
#include <QClipboard>
#include <cmath>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include "PageWorkerFixture.h"
#include "assets/crop/CropUtil.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/kinds/pictures/VantImage.h"
#include "editor/undo/UndoManager.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"

namespace vantplex::test {
namespace {

    // A picture whose every pixel tells its place: red = x, green = y.
    QImage PlacePicture(int AW, int AH)
    {
        // Colours repeat after 256 pixels, so a place is unique only in pictures up to 256 by 256.
        // The 200 by 100 pictures used here stay inside that.
        QImage picture(AW, AH, QImage::Format_ARGB32);
        for (int y = 0; y < AH; ++y)
            for (int x = 0; x < AW; ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
        return picture;
    }

    // The place a pixel tells.
    QPoint PlaceOf(const QImage& APicture, int AX, int AY)
    {
        // Exact only for pictures stored without loss, such as the PNG files SetPicture writes by
        // default. JPEG alters the colours, so the JPEG tests check format, size and alpha
        // instead.
        const QRgb pixel = APicture.pixel(AX, AY);
        return QPoint(qRed(pixel), qGreen(pixel));
    }

    // Gives each test a page with one image at (100, 80), 200 by 100, whose picture has the same
    // size. At 100% zoom a page unit, a screen pixel and a source pixel therefore match, and
    // expected values can be read straight from the offsets.
    class CropImageTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            PageWorkerTest::SetUp();
            // Crop size and slice mode are remembered in the program's options and changed by some
            // tests, so each test starts from fixed values.
            GetAppOption().SetCropSize(QSizeF(100, 100));
            GetAppOption().SetClipImageBreakMode(QStringLiteral("BmVH"));
            QGuiApplication::clipboard()->clear();
            const QByteArray xml =
                R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" )"
                R"(defaultW="1024" defaultH="768" measureW="1024" measureH="768" mobileScreenScale="1" )"
                R"(from="FmLocal"><controls><control controlID="img1" controlTypeID="Image" x="100" y="80" w="200" )"
                R"(h="100"/></controls></vantup>)";
            Page = AddPage(xml);
            ASSERT_TRUE(Worker->LoadPage(Page, false, true));
            Worker->SetVisible(true);
            ASSERT_EQ(Group()->Items().size(), 1);
            // The cast gives null if the loaded component is of another kind. The assertion below
            // then ends the set-up before the pointer is used.
            Image = qobject_cast<TVantImage*>(Group()->Items().first());
            ASSERT_NE(Image, nullptr);
            // The page text names no picture, so the image gets one here, after loading.
            SetPicture(Image, PlacePicture(200, 100));
            // Empties the history, so that CanUndo() being false after one Undo() proves the
            // tested action was a single step.
            Worker->UndoManager()->Clear();
        }
        void TearDown() override
        {
            // A test may end with a crop or slice still open. It is ended while the worker it
            // belongs to still exists.
            StopCrop();
            // Objects released with deleteLater wait for an event loop, and these tests run none.
            // Sending the pending deletions by hand removes them before the base class takes the
            // page down.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            PageWorkerTest::TearDown();
        }
        TVantGroup* Group() const { return Worker->ActiveGroup(); }
        // Saves the picture to a file and hands its path to the image, because the image takes its
        // picture through a URL. The assertions inside end this helper alone, not the calling
        // test. A quality of -1 means Qt's default.
        void SetPicture(TVantImage* AImage, const QImage& APicture, const char* AFormat = "PNG", int AQuality = -1)
        {
            // Pictures are read from the temp folder.
            QDir().mkpath(GetTempPath());
            // The counter gives every picture of a test its own path, for example crop-test-1.png
            // and then crop-test-2.jpeg, so a later picture does not overwrite one still in use.
            const QString path =
                QDir(GetTempPath())
                    .filePath(
                        QStringLiteral("crop-test-%1.%2").arg(++FFiles).arg(QString::fromLatin1(AFormat).toLower()));
            ASSERT_TRUE(APicture.save(path, AFormat, AQuality));
            AImage->SetURL(path);
            ASSERT_TRUE(AImage->HasPicture());
        }
        // The image's top-left corner on the window, plus an offset in screen pixels.
        QPointF At(qreal ADx, qreal ADy) const
        {
            // The offset is not scaled by the zoom. At 200%, the page offset (50, 20) has to be
            // written as At(100, 40).
            return ImageAbsoluteRect(Worker, Image).topLeft() + QPointF(ADx, ADy);
        }
        QList<TVantImage*> Images() const
        {
            QList<TVantImage*> list;
            for (TVantComponent* com : Group()->Items())
                if (auto* image = qobject_cast<TVantImage*>(com))
                    list << image;
            return list;
        }
        QRectF Bounds(TVantComponent* ACom) const
        {
            // In page units, which the zoom does not change, unlike the screen positions from At.
            return QRectF(ACom->X(), ACom->Y(), ACom->Width(), ACom->Height());
        }

        TVantPage* Page = nullptr;
        TVantImage* Image = nullptr;

    private:
        int FFiles = 0;
    };

    // ---- cropping ----

    TEST_F(CropImageTest, CropInPlaceKeepsTheFramedPartAndOneUndoRestoresTheImage)
    {
        const QString oldURL = Image->URL();
        // The frame's offset (50, 20) is added to the image's corner (100, 80), so the image moves
        // to (150, 100) and takes the frame's size.
        CropImageCom(Image, Worker, QRectF(At(50, 20), QSizeF(80, 40)), cmCrop);
        EXPECT_EQ(Bounds(Image), QRectF(150, 100, 80, 40));
        ASSERT_EQ(Image->SourceBitmap().size(), QSize(80, 40));
        EXPECT_EQ(PlaceOf(Image->SourceBitmap(), 0, 0), QPoint(50, 20));
        // The last pixel of the cut is source pixel (50 + 79, 20 + 39). Checking both corners
        // rules out a shift as well as a scaling.
        EXPECT_EQ(PlaceOf(Image->SourceBitmap(), 79, 39), QPoint(129, 59));
        // The cut is stored under a new URL. The old picture stays available, which the undo below
        // relies on.
        EXPECT_NE(Image->URL(), oldURL);
        EXPECT_EQ(Group()->SelItems(), QList<TVantComponent*>{Image});

        Worker->UndoManager()->Undo();
        EXPECT_EQ(Bounds(Image), QRectF(100, 80, 200, 100));
        EXPECT_EQ(Image->URL(), oldURL);
        EXPECT_EQ(Image->SourceBitmap().size(), QSize(200, 100));
        EXPECT_FALSE(Worker->UndoManager()->CanUndo()) << "one step";

        Worker->UndoManager()->Redo();
        EXPECT_EQ(Bounds(Image), QRectF(150, 100, 80, 40));
        ASSERT_EQ(Image->SourceBitmap().size(), QSize(80, 40));
        EXPECT_EQ(PlaceOf(Image->SourceBitmap(), 0, 0), QPoint(50, 20));
    }

    TEST_F(CropImageTest, AtZoomTwoTheToolbarCropsTheSameAndRemembersThePageSize)
    {
        // If the list had no such entry, indexOf would give -1. The assertion on the scale catches
        // that before the zoomed numbers are used.
        Worker->SetZoomIndex(TVantPageWorker::ZoomRangeList().indexOf(QStringLiteral("200%")));
        ASSERT_DOUBLE_EQ(Worker->GetScaleSize().width(), 2.0);
        // Cropping from the toolbar works on the selected image, so it has to be selected before
        // StartCrop, which then clears the selection.
        Group()->SelOneItem(Image);
        StartCrop(Worker);
        TCropFrame* frame = CurrentCropFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(Group()->SelItems().isEmpty());
        // The frame's picture area lies one screen pixel inside the image on every side: 400 by
        // 200 on the screen leaves 398 by 198.
        EXPECT_EQ(frame->BitmapRect(), ImageAbsoluteRect(Worker, Image).adjusted(1, 1, -1, -1));
        // Twice the values of the test at normal zoom. Halved again they give the offset (50, 20)
        // and the size 80 by 40, so the results must be the same.
        frame->SetCropRect(QRectF(At(100, 40), QSizeF(160, 80)));
        auto* toolbar = frame->findChild<TFrmCropToolbar*>();
        ASSERT_NE(toolbar, nullptr);
        toolbar->Btn_Crop->click();
        EXPECT_FALSE(IsCropOrBreak());
        EXPECT_EQ(Bounds(Image), QRectF(150, 100, 80, 40));
        ASSERT_EQ(Image->SourceBitmap().size(), QSize(80, 40));
        EXPECT_EQ(PlaceOf(Image->SourceBitmap(), 0, 0), QPoint(50, 20));
        // The size is remembered in page units, 80 by 40, and not as the 160 by 80 pixels drawn on
        // the screen.
        EXPECT_EQ(GetAppOption().GetCropSize(), QSize(80, 40));
    }

    TEST_F(CropImageTest, AFlippedImageKeepsWhatWasSeen)
    {
        Image->SetFlipHorizontal(true);
        CropImageCom(Image, Worker, QRectF(At(50, 20), QSizeF(80, 40)), cmCrop);
        ASSERT_EQ(Image->SourceBitmap().size(), QSize(80, 40));
        EXPECT_TRUE(Image->FlipHorizontal());
        // Seen were the source's columns 149 down to 70; shown flipped again they still are.
        EXPECT_EQ(PlaceOf(Image->SourceBitmap(), 0, 0), QPoint(70, 20));
        // While flipped, column x shows source column 199 - x, so the frame's columns 50 to 129
        // show 149 down to 70. The cut is stored in source order, starting at 70, and the flip
        // stays on to turn it round when drawn.
        EXPECT_EQ(PlaceOf(Image->SourceBitmap(), 79, 0), QPoint(149, 20));
    }

    TEST_F(CropImageTest, AFittedPictureIsCroppedAsDrawnAndTheResultIsStretched)
    {
        // A 200 by 100 picture fitted into 200 by 200 leaves a band of 50 above and below. The
        // frame below starts at 50 and is 100 high, so it covers exactly the drawn picture.
        Image->SetComponentPropValue(VantProps::Height, 200.0);
        Image->SetFitMode(fmFit);
        CropImageCom(Image, Worker, QRectF(At(0, 50), QSizeF(200, 100)), cmCrop);
        EXPECT_EQ(Bounds(Image), QRectF(100, 130, 200, 100));
        EXPECT_EQ(Image->FitMode(), fmStretch);
        ASSERT_EQ(Image->SourceBitmap().size(), QSize(200, 100));
        // Each probe must tell its own position, which would fail if the cut were scaled or
        // included part of the band.
        for (const QPoint& probe : {QPoint(0, 0), QPoint(10, 10), QPoint(120, 60), QPoint(199, 99)})
            EXPECT_EQ(PlaceOf(Image->SourceBitmap(), probe.x(), probe.y()), probe);
        // One undo brings back the fit mode together with the bounds. If the mode stayed on
        // stretch, the old picture would be drawn distorted in its square box.
        Worker->UndoManager()->Undo();
        EXPECT_EQ(Image->FitMode(), fmFit);
        EXPECT_EQ(Bounds(Image), QRectF(100, 80, 200, 200));
    }

    TEST_F(CropImageTest, ARectangleBesideTheImageChangesNothing)
    {
        // The rectangle ends 50 pixels before the image's corner, so nothing overlaps, and an
        // empty crop must not leave an undo step.
        CropImageCom(Image, Worker, QRectF(At(-100, -100), QSizeF(50, 50)), cmCrop);
        EXPECT_EQ(Bounds(Image), QRectF(100, 80, 200, 100));
        EXPECT_FALSE(Worker->UndoManager()->CanUndo());
        // Partly outside: only the part inside.
        CropImageCom(Image, Worker, QRectF(At(150, 50), QSizeF(100, 100)), cmCrop);
        // From offset (150, 50) the image has 50 by 50 left, so a frame of 100 by 100 is cut to
        // that and starts at (250, 130).
        EXPECT_EQ(Bounds(Image), QRectF(250, 130, 50, 50));
    }

    TEST_F(CropImageTest, CloneAddsTheCroppedPartAsOneUndoableImage)
    {
        CropImageCom(Image, Worker, QRectF(At(50, 20), QSizeF(80, 40)), cmClone);
        const QList<TVantImage*> images = Images();
        ASSERT_EQ(images.size(), 2);
        // Picks whichever image is not the source, so the test does not depend on where the clone
        // was inserted.
        TVantImage* copy = images.at(0) == Image ? images.at(1) : images.at(0);
        EXPECT_EQ(Bounds(copy), QRectF(150, 100, 80, 40));
        EXPECT_EQ(PlaceOf(copy->SourceBitmap(), 0, 0), QPoint(50, 20));
        EXPECT_EQ(Bounds(Image), QRectF(100, 80, 200, 100));
        EXPECT_EQ(Group()->SelItems(), QList<TVantComponent*>{copy});
        Worker->UndoManager()->Undo();
        EXPECT_EQ(Images().size(), 1);
    }

    TEST_F(CropImageTest, CopyPutsOneImageOnTheClipboardAndLeavesThePageUnchanged)
    {
        // Loading and setting the picture may have marked the page as changed. Cleared here, the
        // flag speaks for the copy alone.
        Page->SetModifiedFlag(false);
        CropImageCom(Image, Worker, QRectF(At(50, 20), QSizeF(80, 40)), cmCopy);
        EXPECT_EQ(Images().size(), 1);
        EXPECT_FALSE(Page->GetIsModified());
        EXPECT_FALSE(Worker->UndoManager()->CanUndo());
        EXPECT_EQ(Group()->SelItems(), QList<TVantComponent*>{Image});
        // Pasting through the worker shows that the clipboard holds a component the page accepts,
        // with the cropped picture and not the whole one.
        const QList<TVantComponent*> pasted = Worker->PasteFromClipboard(false, QPointF(0, 0));
        ASSERT_EQ(pasted.size(), 1);
        auto* copy = qobject_cast<TVantImage*>(pasted.first());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->SourceBitmap().size(), QSize(80, 40));
    }

    TEST_F(CropImageTest, EscapeLeavesNothingSelectedAndTheToolbarsCancelReselects)
    {
        Group()->SelOneItem(Image);
        StartCrop(Worker);
        DoCropKeyUp(Qt::Key_Escape, Qt::NoModifier);
        EXPECT_FALSE(IsCropOrBreak());
        EXPECT_TRUE(Group()->SelItems().isEmpty());
        EXPECT_EQ(Bounds(Image), QRectF(100, 80, 200, 100));

        // Escape cleared the selection, so the image is selected again before the second frame can
        // start.
        Group()->SelOneItem(Image);
        StartCrop(Worker);
        CurrentCropFrame()->findChild<TFrmCropToolbar*>()->Btn_Cancel->click();
        EXPECT_FALSE(IsCropOrBreak());
        EXPECT_EQ(Group()->SelItems(), QList<TVantComponent*>{Image});
        EXPECT_FALSE(Worker->UndoManager()->CanUndo());
    }

    TEST_F(CropImageTest, ACropOrSliceIsStoredInItsSourcesKind)
    {
        // Left half clear, right half opaque.
        QImage clearHalf(200, 100, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so it must be filled before half of it is painted.
        clearHalf.fill(Qt::transparent);
        // The temporary painter ends with the statement. An active painter would still hold the
        // image when it is copied into the cases below.
        QPainter(&clearHalf).fillRect(100, 0, 100, 100, QColor(20, 160, 60));
        struct TCase {
            const char* Name;
            QImage Source;
            const char* Format;
            TImageFitMode Fit;
            qreal Height;
            QRectF Rect; // from the image's top-left corner
            TCropMode Mode;
            // The format the cut file must have, in the lower-case form QImageReader reports.
            QByteArray Kept;
            bool ClearCorner; // the cut's top-left pixel is clear
        };
        // The third cut takes columns 50 to 149, half clear and half opaque. The fourth starts in
        // the empty band above a fitted picture: of its 100 rows the first 50 are clear. JPEG has
        // no transparency, so that cut has to change to PNG although its source is a JPEG.
        const QList<TCase> cases{
            {"a JPEG's crop is a JPEG",
             PlacePicture(200, 100),
             "JPEG",
             fmStretch,
             100,
             {50, 20, 80, 40},
             cmCrop,
             "jpeg",
             false},
            {"a JPEG's clone is a JPEG",
             PlacePicture(200, 100),
             "JPEG",
             fmStretch,
             100,
             {0, 0, 120, 60},
             cmClone,
             "jpeg",
             false},
            {"a PNG's crop with clear pixels is a PNG that keeps them",
             clearHalf,
             "PNG",
             fmStretch,
             100,
             {50, 20, 100, 40},
             cmCrop,
             "png",
             true},
            {"a fitted JPEG cut with the clear band beside it is a PNG",
             PlacePicture(200, 100),
             "JPEG",
             fmFit,
             200,
             {0, 0, 200, 100},
             cmCrop,
             "png",
             true},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            // Removes the image or clone left by the previous case and starts from a new image, so
            // Images() holds nothing else.
            Group()->SelAll();
            Group()->DeleteSelComs(false);
            Image = qobject_cast<TVantImage*>(Group()->CreateNewCom(QStringLiteral("Image"), QPointF(100, 80), false));
            ASSERT_NE(Image, nullptr);
            Image->SetBounds(100, 80, 200, float(c.Height));
            SetPicture(Image, c.Source, c.Format);
            Image->SetFitMode(c.Fit);
            CropImageCom(Image, Worker, QRectF(At(c.Rect.x(), c.Rect.y()), c.Rect.size()), c.Mode);
            // After a crop the list has one entry, the image itself. After a clone the new image
            // is the last one.
            TVantImage* cut = Images().last();
            ASSERT_TRUE(IsFileInTempFolder(cut->URL()));
            EXPECT_EQ(QImageReader::imageFormat(cut->URL()), c.Kept);
            const QImage kept = cut->SourceBitmap();
            ASSERT_EQ(kept.size(), c.Rect.size().toSize());
            EXPECT_EQ(qAlpha(kept.pixel(0, 0)) == 0, c.ClearCorner);
            // The bottom-right pixel is opaque in all four cases, so a cut that came out entirely
            // clear would fail here.
            EXPECT_EQ(qAlpha(kept.pixel(kept.width() - 1, kept.height() - 1)), 255);
        }

        // Each piece of a JPEG's slice is a JPEG.
        Group()->SelAll();
        Group()->DeleteSelComs(false);
        Image = qobject_cast<TVantImage*>(Group()->CreateNewCom(QStringLiteral("Image"), QPointF(100, 80), false));
        ASSERT_NE(Image, nullptr);
        Image->SetBounds(100, 80, 200, 100);
        SetPicture(Image, PlacePicture(200, 100), "JPEG");
        // Both cuts fall inside the image, so this mode gives four pieces, and each is saved on
        // its own.
        BreakImageCom(Image, Worker, At(60, 30), BmVH);
        ASSERT_EQ(Images().size(), 4);
        for (TVantImage* piece : Images())
            EXPECT_EQ(QImageReader::imageFormat(piece->URL()), "jpeg");
    }

    TEST_F(CropImageTest, ACutOfAJpegSavedAtALowQualityTakesAtMostTwiceItsShareOfTheBytes)
    {
        // Detail everywhere, as in a photo (soft texture over gradients), saved the way a
        // small web picture is.
        QImage detail(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < detail.height(); ++y)
            for (int x = 0; x < detail.width(); ++x) {
                // The two waves add up to values between -70 and 70.
                const int texture = int(40 * std::sin(x * 0.31) * std::cos(y * 0.23) + 30 * std::sin((x + y) * 0.07));
                // The clamp is needed because qRgb keeps the low eight bits of a value: 199 + 70 =
                // 269 would wrap round to 13 and leave a hard dark spot.
                detail.setPixel(x, y,
                                qRgb(qBound(0, x * 200 / 400 + texture, 255), qBound(0, 128 + texture, 255),
                                     qBound(0, y * 200 / 300 - texture, 255)));
            }
        // The bounds equal the picture's size, so the cut is not scaled and its bytes can be
        // compared with the source's.
        Image->SetBounds(100, 80, 400, 300);
        SetPicture(Image, detail, "JPEG", 20);
        const qint64 sourceBytes = QFileInfo(Image->URL()).size();
        // The cut covers the whole image, so its share of the bytes is the whole file and the
        // limit is twice the source's size. Saving at a much higher quality than the source's 20
        // would go over it.
        CropImageCom(Image, Worker, QRectF(At(0, 0), QSizeF(400, 300)), cmCrop);
        TVantImage* cut = Images().last();
        EXPECT_EQ(QImageReader::imageFormat(cut->URL()), "jpeg");
        EXPECT_EQ(cut->SourceBitmap().size(), QSize(400, 300));
        EXPECT_LE(QFileInfo(cut->URL()).size(), 2 * sourceBytes);
    }

    // ---- slicing ----

    struct TSliceCase {
        const char* Name;
        // Offset of the cutting point from the image's top-left corner, passed on through At.
        QPoint At;
        TBreakMode Mode;
        QList<QRectF> Pieces;  // page bounds
        // Runs parallel to Pieces: entry i of both lists describes the same piece.
        QList<QPoint> Origins; // the source pixel at each piece's top-left
    };

    TEST_F(CropImageTest, SlicingMakesThePiecesOfItsModeAsOneUndoStep)
    {
        // A cut at (60, 30) divides 200 by 100 into widths 60 and 140 and heights 30 and 70. On
        // the left edge the cut at x = 0 would give a piece without width, so only the other cut
        // is made. In the corner both cuts fall away and the image stays.
        const QList<TSliceCase> cases{
            {"four",
             QPoint(60, 30),
             BmVH,
             {QRectF(100, 80, 60, 30), QRectF(160, 80, 140, 30), QRectF(100, 110, 60, 70), QRectF(160, 110, 140, 70)},
             {QPoint(0, 0), QPoint(60, 0), QPoint(0, 30), QPoint(60, 30)}},
            {"left edge: top and bottom",
             QPoint(0, 50),
             BmVH,
             {QRectF(100, 80, 200, 50), QRectF(100, 130, 200, 50)},
             {QPoint(0, 0), QPoint(0, 50)}},
            {"left and right",
             QPoint(60, 30),
             BmH,
             {QRectF(100, 80, 60, 100), QRectF(160, 80, 140, 100)},
             {QPoint(0, 0), QPoint(60, 0)}},
            {"corner: nothing", QPoint(0, 0), BmVH, {}, {}},
        };
        for (const TSliceCase& c : cases) {
            SCOPED_TRACE(c.Name);
            BreakImageCom(Image, Worker, At(c.At.x(), c.At.y()), c.Mode);
            if (c.Pieces.isEmpty()) {
                EXPECT_EQ(Images(), QList<TVantImage*>{Image});
                EXPECT_EQ(Group()->SelItems(), QList<TVantComponent*>{Image});
                // A slice that cuts nothing must not leave an empty step in the history.
                EXPECT_FALSE(Worker->UndoManager()->CanUndo());
                continue;
            }
            const QList<TVantImage*> pieces = Images();
            ASSERT_EQ(pieces.size(), c.Pieces.size());
            EXPECT_EQ(Group()->SelItems().size(), c.Pieces.size());
            for (int i = 0; i < pieces.size(); ++i) {
                // Pieces are looked up by their bounds, so their order on the page does not
                // matter. As the counts are equal and the expected bounds differ, each piece is
                // matched once.
                const auto found = std::find_if(pieces.begin(), pieces.end(),
                                                [&](TVantImage* AImage) { return Bounds(AImage) == c.Pieces.at(i); });
                ASSERT_NE(found, pieces.end()) << i;
                const QImage& bitmap = (*found)->SourceBitmap();
                EXPECT_EQ(bitmap.size(), c.Pieces.at(i).size().toSize()) << i;
                EXPECT_EQ(PlaceOf(bitmap, 0, 0), c.Origins.at(i)) << i;
            }
            Worker->UndoManager()->Undo();
            ASSERT_EQ(Images().size(), 1);
            // The pointer is taken again from the page, because the slice put other components in
            // the image's place and the old object need not be the one that returns.
            Image = Images().first();
            EXPECT_EQ(Bounds(Image), QRectF(100, 80, 200, 100));
            EXPECT_EQ(Image->SourceBitmap().size(), QSize(200, 100));
            EXPECT_FALSE(Worker->UndoManager()->CanUndo()) << "one step";
            // Redone, the pieces come back in place of the image; undone again, the image.
            Worker->UndoManager()->Redo();
            EXPECT_EQ(Images().size(), c.Pieces.size());
            for (TVantImage* redone : Images())
                EXPECT_TRUE(c.Pieces.contains(Bounds(redone))) << Bounds(redone).x() << "," << Bounds(redone).y();
            Worker->UndoManager()->Undo();
            ASSERT_EQ(Images().size(), 1);
            Image = Images().first();
            // Drops the step that could still be redone, so the next case begins with the image
            // alone and an empty history.
            Worker->UndoManager()->Clear();
        }
    }

    TEST_F(CropImageTest, UndoingASliceGivesTheImageBackItsPlaceUnderTheOthers)
    {
        // Created after the first image, so it comes later in Items(), which the order check below
        // confirms before the slice.
        TVantComponent* above = Group()->CreateNewCom(QStringLiteral("Image"), QPointF(400, 300), false);
        ASSERT_NE(above, nullptr);
        Worker->UndoManager()->Clear();
        ASSERT_EQ(Group()->Items(), QList<TVantComponent*>({Image, above}));
        BreakImageCom(Image, Worker, At(60, 30), BmVH);
        // Four pieces and the untouched second image.
        ASSERT_EQ(Group()->Items().size(), 5);
        Worker->UndoManager()->Undo();
        const QList<TVantComponent*> items = Group()->Items();
        ASSERT_EQ(items.size(), 2);
        // Restoring the image by simply appending it would put it behind the other one in the
        // list, and so above it on the page.
        EXPECT_EQ(items.at(1), above);
        EXPECT_EQ(Bounds(items.at(0)), QRectF(100, 80, 200, 100));
    }

    TEST_F(CropImageTest, TheSliceModeChosenIsTheNextFramesAndShownPressed)
    {
        Group()->SelOneItem(Image);
        StartBreak(Worker);
        auto* toolbar = CurrentCropFrame()->findChild<TFrmBreakToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        // The button for both directions matches BmVH, the mode written to the options in SetUp.
        EXPECT_TRUE(toolbar->Btn_HV->IsChecked());
        // The click has to reach two places: the open frame, which slices with the mode, and the
        // options, from which the next frame takes it.
        toolbar->Btn_H->click();
        EXPECT_EQ(CurrentCropFrame()->BreakMode(), BmH);
        EXPECT_EQ(GetAppOption().GetClipImageBreakMode(), QStringLiteral("BmH"));
        // Cancel selects the image again, and the second StartBreak below depends on that
        // selection.
        toolbar->Btn_Cancel->click();
        EXPECT_FALSE(IsCropOrBreak());
        EXPECT_EQ(Group()->SelItems(), QList<TVantComponent*>{Image});
        // Deletes the closed frame and its toolbar now, so the toolbar pointer is no longer valid
        // until it is set again from the new frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        StartBreak(Worker);
        TCropFrame* frame = CurrentCropFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->BreakMode(), BmH);
        toolbar = frame->findChild<TFrmBreakToolBar*>();
        EXPECT_TRUE(toolbar->Btn_H->IsChecked());
        EXPECT_FALSE(toolbar->Btn_HV->IsChecked());
        EXPECT_FALSE(toolbar->Btn_V->IsChecked());
        // A click in the work area slices there.
        frame->MouseDown(Qt::LeftButton, Qt::NoModifier, At(60, 30).x(), At(60, 30).y());
        EXPECT_FALSE(IsCropOrBreak());
        EXPECT_EQ(Images().size(), 2);
    }

    // ---- the frame ----

    class CropFrameTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // The frame is tested on a bare widget without page or worker, so its coordinates are
            // simply those of Host.
            Host.resize(800, 600);
            // Host is the parent and deletes the frame, so the fixture has no TearDown.
            Frame = new TCropFrame(&Host);
            Frame->SetBitmapRect(QRectF(10, 10, 300, 200));
            Frame->SetActivityRect(QRectF(0, 0, 800, 600));
            Frame->SetCropRect(QRectF(60, 30, 80, 40));
            // Collects every report in order. The second value is true for a submitted crop and
            // false for a cancelled one.
            Frame->OnCropProc = [this](const QRectF& ARect, bool ASubmit) { Reports << qMakePair(ARect, ASubmit); };
        }
        // Presses and moves but does not release, so a test can look at the active handle and go
        // on moving.
        void Drag(QPointF AFrom, QPointF ATo, Qt::KeyboardModifiers AShift = Qt::NoModifier)
        {
            Frame->MouseDown(Qt::LeftButton, AShift, AFrom.x(), AFrom.y());
            Frame->MouseMove(AShift, ATo.x(), ATo.y());
        }
        QWidget Host;
        TCropFrame* Frame = nullptr;
        QList<QPair<QRectF, bool>> Reports;
    };

    TEST_F(CropFrameTest, TheMeasurementTextIsRelativeToTheImage)
    {
        // The image starts at (10, 10), so the frame's corner (60, 30) is shown as 50 and 20. The
        // size is shown unchanged.
        EXPECT_EQ(Frame->Info(), QStringLiteral("x: 50\ty: 20\r\nw: 80\th: 40"));
    }

    TEST_F(CropFrameTest, DraggingACornerPastTheOppositeEdgeTurnsItIntoTheMirrorHandle)
    {
        // The bottom-right handle (140, 70) dragged above the top edge.
        Drag(QPointF(143, 73), QPointF(150, 20));
        EXPECT_EQ(Frame->FocusIndex(), 2) << "now the top-right handle";
        // The old top edge at 30 stays fixed and becomes the bottom, while the dragged corner goes
        // to the pointer: from 60 to 150 across and from 20 to 30 down. The press was 3 pixels off
        // the corner, and that distance is not carried along.
        EXPECT_EQ(Frame->CropRect(), QRectF(60, 20, 90, 10));
        Frame->MouseMove(Qt::NoModifier, 160, 25);
        EXPECT_EQ(Frame->CropRect(), QRectF(60, 25, 100, 5)) << "keeps following the pointer";
        Frame->MouseUp(Qt::LeftButton, Qt::NoModifier, 160, 25);
        // After the release no handle is active.
        EXPECT_EQ(Frame->FocusIndex(), -1);
    }

    TEST_F(CropFrameTest, ShiftMakesASquareAnchoredAtTheOppositeCorner)
    {
        Drag(QPointF(143, 73), QPointF(200, 90), Qt::ShiftModifier);
        // The pointer asks for 140 by 60 from the fixed corner (60, 30). The longer side wins, so
        // the height becomes 140 as well.
        EXPECT_EQ(Frame->CropRect(), QRectF(60, 30, 140, 140));
    }

    TEST_F(CropFrameTest, ArrowsStopAtTheImageAndTheWorkArea)
    {
        // With Shift an arrow key moves the frame by 10, here from x = 60 to 50.
        Frame->KeyDown(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(Frame->CropRect().topLeft(), QPointF(50, 30));
        for (int i = 0; i < 10; ++i)
            Frame->KeyDown(Qt::Key_Left, Qt::ShiftModifier);
        // Ten more steps would lead to x = -50, but the frame stops at the image's left edge, 10,
        // and keeps its size.
        EXPECT_EQ(Frame->CropRect().topLeft(), QPointF(10, 30)) << "the image's left";
        // The image reaches down to 210 and the work area now ends at 100, so the nearer limit
        // must be the one that stops the frame.
        Frame->SetActivityRect(QRectF(0, 0, 200, 100));
        for (int i = 0; i < 10; ++i)
            Frame->KeyDown(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(Frame->CropRect().bottom(), 100) << "the work area's bottom";
        Frame->SetCropRect(QRectF(0, 0, 1000, 1000));
        Frame->KeyDown(Qt::Key_Up, Qt::NoModifier);
        // The image spans 10 to 310 by 10 to 210 and the work area 0 to 200 by 0 to 100. Their
        // common part starts at (10, 10) and is 190 by 90, which leaves the frame no room to move
        // up.
        EXPECT_EQ(Frame->CropRect(), QRectF(10, 10, 190, 90)) << "cut to image and work area";
    }

    TEST_F(CropFrameTest, EnterSubmitsEscapeCancelsAndCtrlEscapeReportsNothing)
    {
        // Sent first, while the list is still empty, so that any report it caused would show at
        // once.
        Frame->KeyUp(Qt::Key_Escape, Qt::ControlModifier);
        EXPECT_TRUE(Reports.isEmpty());
        Frame->KeyUp(Qt::Key_Return, Qt::NoModifier);
        Frame->KeyUp(Qt::Key_Escape, Qt::NoModifier);
        // Must stop the test on failure, since both entries are read by index below.
        ASSERT_EQ(Reports.size(), 2);
        EXPECT_TRUE(Reports.at(0).second);
        EXPECT_FALSE(Reports.at(1).second);
        // The submitted rectangle is in the frame's own coordinates, not relative to the image as
        // in the measurement text.
        EXPECT_EQ(Reports.at(0).first, QRectF(60, 30, 80, 40));
    }

} // namespace
} // namespace vantplex::test
