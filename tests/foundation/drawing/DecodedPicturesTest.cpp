// The store of decoded pictures: one decode for every user of a picture, decoded again only
// for a larger size, within the picture budget and its own byte budget (the least recently
// asked-for dropped first), a changed file decoded anew, a JPEG decoded small, a turned
// JPEG turned; a picture read once to be kept is read within the picture budget.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>

#include "foundation/drawing/DecodedPictures.h"
#include "foundation/drawing/ImageBudget.h"

namespace {

class DecodedPicturesTest : public ::testing::Test {
protected:
    // A picture of one colour saved under the name (the format from its extension).
    QString Saved(const QString& AName, const QSize& ASize, QRgb AColour)
    {
        QImage picture(ASize, QImage::Format_RGB32);
        picture.fill(AColour);
        const QString path = Dir.filePath(AName);
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    static bool Near(QRgb AColour, QRgb AExpected)
    {
        return std::abs(qRed(AColour) - qRed(AExpected)) < 12 && std::abs(qGreen(AColour) - qGreen(AExpected)) < 12 &&
            std::abs(qBlue(AColour) - qBlue(AExpected)) < 12;
    }

    QTemporaryDir Dir;
    TDecodedPictures Store;
};

TEST_F(DecodedPicturesTest, DecodesAtTheHalvingThatHoldsWhatIsNeededWithinThePictureBudget)
{
    const struct {
        QSize Full, Needed, Expected;
    } cases[] = {
        {{8000, 8000}, {100, 100}, {125, 125}},
        {{8000, 8000}, {126, 10}, {250, 250}},
        {{6000, 4000}, {225, 150}, {375, 250}},
        {{6001, 4001}, {1, 1}, {2, 1}},
        {{100, 100}, {60, 60}, {100, 100}},
        {{100, 100}, {50, 50}, {50, 50}},
        {{100, 50}, {500, 500}, {100, 50}},
        {{100, 50}, {0, -3}, {2, 1}},
        {{8000, 8000}, {8000, 8000}, {4096, 4096}},
        {{8000, 8000}, {3000, 3000}, {4000, 4000}},
        {{0, 10}, {5, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Full.width()) + " x " + std::to_string(c.Full.height()) + " for " +
                     std::to_string(c.Needed.width()) + " x " + std::to_string(c.Needed.height()));
        const QSize size = TDecodedPictures::DecodeSize(c.Full, c.Needed);
        EXPECT_EQ(size, c.Expected);
        EXPECT_LE(qint64(size.width()) * size.height(), MaxImagePixels);
    }
}

TEST_F(DecodedPicturesTest, EveryUserOfAPictureSharesOneDecodeAndALargerSizeDecodesAgain)
{
    const QString path = Saved(QStringLiteral("shared.png"), {400, 200}, qRgb(0, 160, 0));
    EXPECT_EQ(Store.FullSize(path), QSize(400, 200));
    EXPECT_EQ(Store.DecodeCount(), 0) << "the header alone";

    const QImage first = Store.Picture(path, {90, 40});
    const QImage second = Store.Picture(path, {100, 50});
    EXPECT_EQ(Store.DecodeCount(), 1);
    EXPECT_EQ(first.size(), QSize(100, 50));
    EXPECT_EQ(second.cacheKey(), first.cacheKey()) << "the same pixels";
    EXPECT_EQ(first.pixel(50, 25), qRgb(0, 160, 0));

    // A larger size decodes again and takes the smaller one's place; smaller sizes then
    // take the larger one.
    const QImage larger = Store.Picture(path, {101, 50});
    EXPECT_EQ(Store.DecodeCount(), 2);
    EXPECT_EQ(larger.size(), QSize(200, 100));
    EXPECT_EQ(Store.Picture(path, {10, 10}).cacheKey(), larger.cacheKey());
    EXPECT_EQ(Store.DecodeCount(), 2);
    EXPECT_EQ(Store.HeldCount(), 1);
    EXPECT_EQ(Store.HeldBytes(), larger.sizeInBytes());

    // The whole picture is decoded for the one who asks, and not held.
    const QImage whole = Store.FullPicture(path);
    EXPECT_EQ(whole.size(), QSize(400, 200));
    EXPECT_EQ(Store.HeldBytes(), larger.sizeInBytes());
    EXPECT_EQ(Store.Picture(path, {300, 150}).size(), QSize(400, 200));
    EXPECT_EQ(Store.HeldBytes(), Store.Picture(path, {1, 1}).sizeInBytes());

    Store.Clear();
    EXPECT_EQ(Store.HeldCount(), 0);
    EXPECT_EQ(Store.HeldBytes(), 0);
}

TEST_F(DecodedPicturesTest, BeyondItsBudgetTheLeastRecentlyAskedForAreDropped)
{
    const QString a = Saved(QStringLiteral("a.png"), {100, 100}, qRgb(200, 0, 0));
    const QString b = Saved(QStringLiteral("b.png"), {100, 100}, qRgb(0, 200, 0));
    const QString c = Saved(QStringLiteral("c.png"), {100, 100}, qRgb(0, 0, 200));
    const qint64 one = qint64(100) * 100 * 4;
    Store.SetBudgetBytes(one * 5 / 2);
    const QSize full(100, 100);
    Store.Picture(a, full);
    Store.Picture(b, full);
    Store.Picture(a, full);
    EXPECT_EQ(Store.DecodeCount(), 2);
    // The third picture drops b, asked for least recently.
    EXPECT_EQ(Store.Picture(c, full).pixel(5, 5), qRgb(0, 0, 200));
    EXPECT_EQ(Store.HeldCount(), 2);
    EXPECT_LE(Store.HeldBytes(), Store.BudgetBytes());
    Store.Picture(a, full);
    EXPECT_EQ(Store.DecodeCount(), 3) << "a is held";
    EXPECT_EQ(Store.Picture(b, full).pixel(5, 5), qRgb(0, 200, 0));
    EXPECT_EQ(Store.DecodeCount(), 4) << "b is decoded again";

    // A picture larger than the whole budget is given but not held.
    Store.SetBudgetBytes(one / 2);
    EXPECT_EQ(Store.HeldCount(), 0);
    EXPECT_FALSE(Store.Picture(a, full).isNull());
    EXPECT_EQ(Store.HeldCount(), 0);
    EXPECT_EQ(Store.HeldBytes(), 0);
}

TEST_F(DecodedPicturesTest, AChangedFileIsDecodedAnewAndOneThatIsNoPictureGivesNone)
{
    const QString path = Saved(QStringLiteral("changing.png"), {40, 20}, qRgb(200, 0, 0));
    EXPECT_EQ(Store.Picture(path, {40, 20}).pixel(1, 1), qRgb(200, 0, 0));
    // Replaced by another picture (its time set apart, as a coarse clock may not tell).
    const QDateTime before = QFileInfo(path).lastModified();
    Saved(QStringLiteral("changing.png"), {30, 30}, qRgb(0, 0, 200));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(before.addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Store.FullSize(path), QSize(30, 30));
    const QImage now = Store.Picture(path, {30, 30});
    EXPECT_EQ(now.size(), QSize(30, 30));
    EXPECT_EQ(now.pixel(1, 1), qRgb(0, 0, 200));
    EXPECT_EQ(Store.DecodeCount(), 2);

    // Gone, or no picture at all: nothing, and nothing held.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(Store.Picture(path, {30, 30}).isNull());
    EXPECT_EQ(Store.HeldBytes(), 0);
    const QString text = Dir.filePath(QStringLiteral("text.png"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    }
    EXPECT_TRUE(Store.FullSize(text).isEmpty());
    EXPECT_TRUE(Store.Picture(text, {10, 10}).isNull());
    EXPECT_TRUE(Store.FullPicture(text).isNull());
}

TEST_F(DecodedPicturesTest, AJpegIsDecodedSmallAndTurnedAsItsOrientationMarkSays)
{
    // Stored 1600 x 800, red on the left half and blue on the right.
    QImage stored(1600, 800, QImage::Format_RGB32);
    stored.fill(qRgb(220, 0, 0));
    QPainter(&stored).fillRect(800, 0, 800, 800, QColor(0, 0, 220));
    const QString plain = Dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(stored.save(plain, "JPEG", 90));

    const QImage small = Store.Picture(plain, {200, 100});
    EXPECT_EQ(small.size(), QSize(200, 100)) << "an eighth";
    EXPECT_LE(Store.HeldBytes(), qint64(200) * 100 * 4);
    EXPECT_TRUE(Near(small.pixel(20, 50), qRgb(220, 0, 0)));
    EXPECT_TRUE(Near(small.pixel(180, 50), qRgb(0, 0, 220)));

    // The same picture marked to be turned a quarter clockwise: its left half shows on top.
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const QByteArray orientation = QByteArray::fromHex("ffe10022"
                                                       "457869660000"
                                                       "49492a0008000000"
                                                       "0100"
                                                       "120103000100000006000000"
                                                       "00000000");
    bytes.insert(2, orientation);
    const QString turned = Dir.filePath(QStringLiteral("turned.jpg"));
    {
        QFile out(turned);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    EXPECT_EQ(Store.FullSize(turned), QSize(800, 1600));
    const QImage upright = Store.Picture(turned, {100, 200});
    EXPECT_EQ(upright.size(), QSize(100, 200));
    EXPECT_TRUE(Near(upright.pixel(50, 20), qRgb(220, 0, 0)));
    EXPECT_TRUE(Near(upright.pixel(50, 180), qRgb(0, 0, 220)));
    EXPECT_EQ(Store.FullPicture(turned).size(), QSize(800, 1600));
}

TEST_F(DecodedPicturesTest, APictureReadToBeKeptIsReadWithinThePictureBudget)
{
    const QString small = Saved(QStringLiteral("small.png"), {300, 200}, qRgb(0, 160, 0));
    EXPECT_EQ(ReadPictureFileWithinBudget(small).size(), QSize(300, 200));
    // Just beyond the budget: read smaller, in its proportions.
    const QString large = Saved(QStringLiteral("large.png"), {4200, 4100}, qRgb(0, 0, 200));
    const QImage read = ReadPictureFileWithinBudget(large);
    ASSERT_FALSE(read.isNull());
    EXPECT_LE(qint64(read.width()) * read.height(), MaxImagePixels);
    EXPECT_GT(qint64(read.width()) * read.height(), MaxImagePixels * 99 / 100);
    EXPECT_NEAR(qreal(read.width()) / read.height(), 4200.0 / 4100, 0.01);
    EXPECT_EQ(read.pixel(10, 10), qRgb(0, 0, 200));
    EXPECT_TRUE(ReadPictureFileWithinBudget(Dir.filePath(QStringLiteral("missing.png"))).isNull());
}

} // namespace
