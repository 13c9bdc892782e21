// The multi-image dialog driven headless: the limit of eight pictures, the files it
// takes, the tiles it returns and their order, and the tiles' pictures decoded at their
// size on worker threads.
#include <QAbstractItemDelegate>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

#include "components/containers/FormMultiImgSelect.h"
#include "foundation/platform/AppUtils.h"
#include "support/EventWait.h"
#include "support/JpegSegments.h"

namespace vantplex::test {
namespace {

    // Gives each test a new dialog whose outside contacts are replaced: messages are collected in
    // Toasts, and the file chooser returns Chosen at once and counts its openings. A test sets
    // Chosen before it clicks the add tile. The picture helpers write into Dir, which is declared
    // before Dialog and so is removed after the dialog is gone.
    class MultiImgDialogTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            Dialog = std::make_unique<TForm_MultiImgSelected>();
            Dialog->resize(840, 260);
            Dialog->ShowToast = [this](const QString& AText) { Toasts << AText; };
            Dialog->FileChooser = [this] {
                ++ChooserOpened;
                return Chosen;
            };
        }
        QString File(const QString& AName)
        {
            const QString path = Dir.filePath(AName);
            QImage image(24, 16, QImage::Format_ARGB32);
            image.fill(qRgb(30, 120, 200));
            image.save(path, "PNG");
            return path;
        }
        // A picture of two halves, red on the left, blue on the right.
        QString TwoHalves(const QString& AName, const QSize& ASize, const char* AFormat = "PNG")
        {
            QImage image(ASize, QImage::Format_RGB32);
            image.fill(qRgb(220, 20, 20));
            // The painter is a temporary that ends with this statement, so nothing is painting on
            // the image when it is saved. Taking the width minus its half lets the blue part reach
            // the right edge for odd widths too.
            QPainter(&image).fillRect(ASize.width() / 2, 0, ASize.width() - ASize.width() / 2, ASize.height(),
                                      QColor(20, 20, 220));
            const QString path = Dir.filePath(AName);
            EXPECT_TRUE(image.save(path, AFormat));
            return path;
        }
        // A PNG whose header tells 8,200 x 8,200 pixels, beyond the decoding limit, before a
        // small picture's data.
        QString BeyondLimitPng(const QString& AName)
        {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImage(16, 16, QImage::Format_RGB32).save(&buffer, "PNG");
            // The IHDR chunk: its type at 12, width and height at 16 and 20, its CRC at 29.
            qToBigEndian<quint32>(8200, png.data() + 16);
            qToBigEndian<quint32>(8200, png.data() + 20);
            // The checksum covers the 4 bytes of the type and the 13 of the data, 17 from offset
            // 12, and so ends where it is itself stored, at 29. It must be computed after both
            // sizes are written; with the old value a reader would refuse the file as damaged, not
            // for its size.
            qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17)),
                                  png.data() + 29);
            const QString path = Dir.filePath(AName);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(png);
            return path;
        }
        static QByteArray Bytes(const QString& APath)
        {
            QFile file(APath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        // The limits are wide enough for the 220 and 20 of the test pictures to pass after JPEG
        // loss or scaling. An even blend of both halves, about (120, 20, 120), is neither red nor
        // blue.
        static bool IsRed(QRgb APixel) { return qRed(APixel) > 150 && qBlue(APixel) < 100; }
        static bool IsBlue(QRgb APixel) { return qBlue(APixel) > 150 && qRed(APixel) < 100; }
        QStringList Files(int ACount, const QString& APrefix = QStringLiteral("f"))
        {
            // Names run from prefix0.png upwards, so a second call with the same prefix in one
            // test writes over the files of the first.
            QStringList files;
            for (int i = 0; i < ACount; ++i)
                files << File(QStringLiteral("%1%2.png").arg(APrefix).arg(i));
            return files;
        }
        // The add tile as drawn, 120 x 120.
        QImage AddTileFace() const
        {
            QImage face(120, 120, QImage::Format_ARGB32_Premultiplied);
            face.fill(Qt::white);
            QPainter painter(&face);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 120, 120);
            // The delegate is called directly, so the face can be read without showing the dialog.
            // The add tile's row is looked up because it moves back as tiles are added.
            QListWidget* box = Dialog->ImgBox();
            box->itemDelegate()->paint(&painter, option, box->model()->index(box->row(Dialog->AddTile()), 0));
            return face;
        }

        QTemporaryDir Dir;
        std::unique_ptr<TForm_MultiImgSelected> Dialog;
        QStringList Toasts;
        QStringList Chosen;
        int ChooserOpened = 0;
    };

    TEST_F(MultiImgDialogTest, TheDialogIsTitledAndStartsWithTheAddTileAlone)
    {
        EXPECT_EQ(Dialog->Title(), QStringLiteral("导入图片"));
        EXPECT_EQ(Dialog->ImgBox()->count(), 1);
        EXPECT_TRUE(Dialog->Tiles().isEmpty());
        EXPECT_TRUE(Dialog->AddTile()->IsEnabled());
        EXPECT_TRUE(Dialog->ImgList().isEmpty());
        EXPECT_EQ(AddTileFace().pixel(60, 60), qRgb(0xB9, 0xB9, 0xB9));
    }

    TEST_F(MultiImgDialogTest, AtEightTheAddTileIsGreyAndAClickOnlyTellsTheLimit)
    {
        // The count can be set apart from the tiles: here it is 8 while the box holds no picture
        // tile. The limit goes by this count, not by the number of tiles.
        Dialog->SetCount(8);
        EXPECT_FALSE(Dialog->AddTile()->IsEnabled());
        EXPECT_EQ(AddTileFace().pixel(60, 60), qRgb(0xE0, 0xE0, 0xE0));
        Dialog->ClickAddTile();
        EXPECT_EQ(ChooserOpened, 0);
        EXPECT_EQ(Toasts, QStringList{QStringLiteral("图片轮播最多只能添加8张图片")});
    }

    TEST_F(MultiImgDialogTest, ChoosingBeyondTheLimitTellsSoAndTakesOnlyWhatFits)
    {
        Dialog->SetCount(6);
        Chosen = Files(5);
        Dialog->ClickAddTile();
        EXPECT_EQ(ChooserOpened, 1);
        // 6 counted and 5 chosen make 11, so the first 2 files are taken in their order and the
        // other 3 are dropped. The message comes after the chooser has been opened, unlike at
        // eight, where it stays shut.
        EXPECT_EQ(Toasts, QStringList{QStringLiteral("图片轮播最多只能添加8张图片，超出部分将被忽略")});
        EXPECT_EQ(Dialog->ImgList(), Chosen.mid(0, 2));
        EXPECT_EQ(Dialog->Count(), 8);
        EXPECT_FALSE(Dialog->AddTile()->IsEnabled());
        // Deleting a tile frees its place again.
        Dialog->RemoveTile(Dialog->Tiles().first());
        EXPECT_EQ(Dialog->Count(), 7);
        EXPECT_TRUE(Dialog->AddTile()->IsEnabled());
        // The place freed by the deleted tile is not filled with a file that was dropped earlier.
        EXPECT_EQ(Dialog->ImgList(), QStringList{Chosen[1]});
    }

    TEST_F(MultiImgDialogTest, OnlyExistingPngAndJpgFilesMakeTiles)
    {
        const QString png = File(QStringLiteral("a.png"));
        const QString jpg = Dir.filePath(QStringLiteral("b.JPG"));
        QImage(10, 10, QImage::Format_RGB32).save(jpg, "JPG");
        const QString jpeg = Dir.filePath(QStringLiteral("c.jpeg"));
        // The content is a valid PNG, so it is the ending .jpeg that is refused. The same holds
        // for the BMP below, which is a readable picture.
        QFile::copy(png, jpeg);
        const QString bmp = Dir.filePath(QStringLiteral("d.bmp"));
        QImage(10, 10, QImage::Format_RGB32).save(bmp, "BMP");
        const QString fake = Dir.filePath(QStringLiteral("e.png"));
        QFile text(fake);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("no picture");
        // Closing writes the buffered text to disk before the dialog reads the file.
        text.close();
        // The accepted files stand first and last, which shows that the refused ones between them
        // don't stop the run. The text file has an accepted ending, so its content must be looked
        // at as well, and b.JPG shows that the ending's case doesn't matter.
        Dialog->TakeChosenFiles({png, jpeg, bmp, Dir.filePath(QStringLiteral("missing.png")), fake, jpg});
        EXPECT_EQ(Dialog->ImgList(), (QStringList{png, jpg}));
        // Files that made no tile take no place.
        EXPECT_EQ(Dialog->Count(), 2);
        // Rows count from 0, so row 2 is directly behind the two picture tiles.
        EXPECT_EQ(Dialog->ImgBox()->row(Dialog->AddTile()), 2);
    }

    TEST_F(MultiImgDialogTest, AFileBeyondTheDecodingLimitMakesNoTileAndIsNotKept)
    {
        const QString huge = BeyondLimitPng(QStringLiteral("huge.png"));
        const QString small = File(QStringLiteral("small.png"));
        // The refused file comes first, so the second also shows that the run goes on after it.
        Dialog->TakeChosenFiles({huge, small});
        EXPECT_EQ(Dialog->ImgList(), QStringList{small});
        EXPECT_EQ(Dialog->Count(), 1);
        // 确定's copy: none for the file beyond the limit, the bytes as they are for the other.
        EXPECT_TRUE(CopyChosenPicture(huge).isEmpty());
        const QString kept = CopyChosenPicture(small);
        // The copy must lie in the temporary folder and match byte for byte; a picture decoded and
        // saved again could look the same and still fail.
        EXPECT_TRUE(IsFileInTempFolder(kept));
        EXPECT_EQ(Bytes(kept), Bytes(small));
    }

    TEST_F(MultiImgDialogTest, UncheckedTilesAreLeftOutAndTheOrderFollowsTheTiles)
    {
        const QStringList files = Files(3);
        Dialog->SetImgList(files);
        ASSERT_EQ(Dialog->Tiles().size(), 3);
        EXPECT_EQ(Dialog->Tiles()[2]->ItemIndex(), 2);
        EXPECT_EQ(Dialog->AddTile()->ItemIndex(), 3);
        // Unchecking leaves the tile in the box with its number and takes its file out of
        // ImgList().
        Dialog->Tiles()[1]->SetIsChecked(false);
        EXPECT_EQ(Dialog->ImgList(), (QStringList{files[0], files[2]}));
        // A drag puts the first tile after the third; the tiles are numbered again.
        ASSERT_TRUE(Dialog->ImgBox()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
        // Destination row 3 means in front of the add tile, so the tiles now stand as files 1, 2,
        // 0. File 1 is still unchecked after the move, which leaves 2 and 0.
        EXPECT_EQ(Dialog->ImgList(), (QStringList{files[2], files[0]}));
        EXPECT_EQ(Dialog->Tiles()[2]->URL(), files[0]);
        EXPECT_EQ(Dialog->Tiles()[2]->ItemIndex(), 2);
        // The add tile stays last, whatever a drop did.
        ASSERT_TRUE(Dialog->ImgBox()->model()->moveRow(QModelIndex(), 3, QModelIndex(), 0));
        // The move put the add tile in front at row 0; the dialog has to bring it back behind the
        // three pictures in answer to the model's change.
        EXPECT_EQ(Dialog->ImgBox()->row(Dialog->AddTile()), 3);
        EXPECT_FALSE(Dialog->AddTile()->flags().testFlag(Qt::ItemIsDropEnabled));
    }

    TEST_F(MultiImgDialogTest, TheDeleteKeyRemovesTheSelectedTileButNeverTheAddTile)
    {
        Dialog->SetImgList(Files(2));
        // The event is sent straight to the dialog, so the test needs neither a visible window nor
        // keyboard focus.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        Dialog->AddTile()->setSelected(true);
        QCoreApplication::sendEvent(Dialog.get(), &del);
        // Two pictures and the add tile: nothing was removed although the add tile was selected.
        EXPECT_EQ(Dialog->ImgBox()->count(), 3);
        Dialog->Tiles()[0]->setSelected(true);
        QCoreApplication::sendEvent(Dialog.get(), &del);
        EXPECT_EQ(Dialog->Tiles().size(), 1);
        // The remaining tile was number 1 and moves up to 0 when the one before it goes.
        EXPECT_EQ(Dialog->Tiles()[0]->ItemIndex(), 0);
    }

    TEST_F(MultiImgDialogTest, TilesShowTheirPlaceUntilTheirPicturesComeDecodedAtTheTileSize)
    {
        Dialog->show();
        const QStringList files{TwoHalves(QStringLiteral("wide.png"), QSize(1600, 800)),
                                TwoHalves(QStringLiteral("small.png"), QSize(40, 20))};
        const QString turned = Dir.filePath(QStringLiteral("turned.jpg"));
        {
            // A camera's JPEG stored wide with a mark that turns it a quarter clockwise.
            const QString stored = TwoHalves(QStringLiteral("stored.jpg"), QSize(900, 300), "JPEG");
            QFile in(stored);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            // The files are closed at the end of this block, which writes out the last buffered
            // bytes. The dialog must not read turned.jpg before that.
            QFile out(turned);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(WithJpegSegment(in.readAll(), ExifOrientationSegment(6)));
        }
        Dialog->TakeChosenFiles(files + QStringList{turned});
        const QList<TImgItem*> tiles = Dialog->Tiles();
        ASSERT_EQ(tiles.size(), 3);
        // Nothing was decoded on this thread: each tile is taken, counted and returned, its
        // picture on its way.
        EXPECT_EQ(Dialog->PendingPictures(), 3);
        // HasPicture() is already true while Picture() is still null, so it can't be used to ask
        // whether decoding is done.
        for (TImgItem* tile : tiles) {
            EXPECT_TRUE(tile->HasPicture());
            EXPECT_TRUE(tile->Picture().isNull());
        }
        EXPECT_EQ(Dialog->ImgList(), files + QStringList{turned});
        EXPECT_EQ(Dialog->Count(), 3);

        // Finished pictures reach their tiles through this thread's event loop; blocking here
        // without running events would leave the count above zero.
        ASSERT_TRUE(RunEventsUntil([&] { return Dialog->PendingPictures() == 0; }));
        // Pictures are made for device pixels, not logical ones, and a fraction is rounded up: a
        // tile of 101 at a ratio of 1.25 needs 126.25 and gets 127.
        const int side = int(std::ceil(Dialog->TileSize() * Dialog->ImgBox()->devicePixelRatioF()));
        // The tile has to be larger than the 40 x 20 picture, or that one would be scaled down too
        // and the check of its size below would mean nothing.
        ASSERT_GT(side, 40);
        // The large picture fits the tile in its proportions; the small one stays as it is.
        const QImage wide = tiles[0]->Picture();
        EXPECT_EQ(wide.width(), side);
        // 1600 x 800 is twice as wide as high, so the height is half the side; the 1 allows for
        // rounding.
        EXPECT_NEAR(wide.height(), side / 2, 1);
        // The samples lie a few pixels inside the edges, far from the middle, where scaling blends
        // the two colours.
        EXPECT_TRUE(IsRed(wide.pixel(2, wide.height() / 2)));
        EXPECT_TRUE(IsBlue(wide.pixel(wide.width() - 3, wide.height() / 2)));
        EXPECT_EQ(tiles[1]->Picture().size(), QSize(40, 20));
        // The orientation mark is honoured: tall, its left half now on top.
        const QImage upright = tiles[2]->Picture();
        EXPECT_EQ(upright.height(), side);
        // Stored as 900 x 300, the picture stands 300 x 900 once turned, so the height fills the
        // tile and the width is a third of it. Without the turn, width and height would be
        // swapped.
        EXPECT_NEAR(upright.width(), side / 3, 1);
        EXPECT_TRUE(IsRed(upright.pixel(upright.width() / 2, 3)));
        EXPECT_TRUE(IsBlue(upright.pixel(upright.width() / 2, upright.height() - 4)));
        EXPECT_EQ(Dialog->ImgList(), files + QStringList{turned});
    }

    TEST_F(MultiImgDialogTest, ADecodeThatEndsAfterItsTileChangedOrWentIsDropped)
    {
        Dialog->show();
        const QString red = Dir.filePath(QStringLiteral("red.png"));
        QImage redPicture(1200, 900, QImage::Format_RGB32);
        redPicture.fill(qRgb(220, 20, 20));
        ASSERT_TRUE(redPicture.save(red));
        const QString blue = Dir.filePath(QStringLiteral("blue.png"));
        QImage bluePicture(30, 20, QImage::Format_RGB32);
        bluePicture.fill(qRgb(20, 20, 220));
        ASSERT_TRUE(bluePicture.save(blue));
        // The same file three times makes three tiles; duplicates are not merged.
        Dialog->TakeChosenFiles({red, red, red});
        QList<TImgItem*> tiles = Dialog->Tiles();
        ASSERT_EQ(tiles.size(), 3);
        // The first tile takes another file, the second goes, while their decodes run.
        tiles[0]->SetURL(blue);
        // The pointers in tiles are out of date after this, which is why the list is fetched again
        // before it is used below.
        Dialog->RemoveTile(tiles[1]);
        ASSERT_TRUE(RunEventsUntil([&] { return Dialog->PendingPictures() == 0; }));
        // No pending pictures does not prove that the workers have ended, since a dropped decode
        // may still be running. Waiting for the pool and then running events once more lets late
        // results arrive before the tiles are checked.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        tiles = Dialog->Tiles();
        ASSERT_EQ(tiles.size(), 2);
        EXPECT_EQ(tiles[0]->URL(), blue);
        // 30 x 20 is the blue file's own size. A late result of the red file, 1200 x 900 before
        // scaling, would show here in both size and colour.
        EXPECT_EQ(tiles[0]->Picture().size(), QSize(30, 20));
        EXPECT_TRUE(IsBlue(tiles[0]->Picture().pixel(5, 5)));
        EXPECT_EQ(tiles[1]->URL(), red);
        EXPECT_TRUE(IsRed(tiles[1]->Picture().pixel(1, 1)));
        EXPECT_EQ(Dialog->ImgList(), (QStringList{blue, red}));

        // A file whose header looks right but whose picture is cut short loses its tile.
        QFile whole(red);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QString cut = Dir.filePath(QStringLiteral("cut.png"));
        QFile cutFile(cut);
        ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
        // A PNG's signature and header chunk end at byte 33, so 200 bytes hold the full header but
        // not the whole picture. The file passes the first look and fails in the decode.
        cutFile.write(whole.read(200));
        cutFile.close();
        Dialog->TakeChosenFiles({cut});
        // The tile is there at first, because the damage is found on the worker. Code that keeps
        // tile pointers must expect a tile to go once events run.
        EXPECT_EQ(Dialog->Tiles().size(), 3);
        ASSERT_TRUE(RunEventsUntil([&] { return Dialog->PendingPictures() == 0; }));
        EXPECT_EQ(Dialog->Tiles().size(), 2);
        EXPECT_EQ(Dialog->Count(), 2);

        // A dialog closed while its decodes run leaves them to end on their own.
        Dialog->TakeChosenFiles({red, red, red, red});
        // The dialog goes while its four decodes may still be queued or running, so a worker or
        // its result must not reach into the dialog.
        Dialog.reset();
        // Waiting ends the workers before the test's folder is removed, and running events
        // afterwards delivers what they posted, now without a receiver.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

} // namespace
} // namespace vantplex::test
