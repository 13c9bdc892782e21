// The store of decoded pictures: one decode for every user of a picture, decoded again only
// for a larger size, within the picture budget and its own byte budget (room made before a
// decode, the least recently asked-for dropped first, made pictures counted), a changed file
// decoded anew, a decode that failed for want of memory tried again, one decode for threads
// asking at once and none of them held up by another's work, a JPEG decoded small, a turned
// JPEG turned; a picture read once to be kept is shrunk to the picture budget.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <sys/mman.h>

#include "foundation/drawing/DecodedPictures.h"
#include "foundation/drawing/ImageBudget.h"
#include "support/LimitedMemoryRun.h"
#include "support/PeakMemory.h"
#include "support/Sanitizers.h"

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

TEST_F(DecodedPicturesTest, RoomIsMadeBeforeADecodeAndMadePicturesShareTheBudget)
{
    const QString a = Saved(QStringLiteral("room-a.png"), {100, 100}, qRgb(200, 0, 0));
    const QString b = Saved(QStringLiteral("room-b.png"), {100, 100}, qRgb(0, 200, 0));
    const QString c = Saved(QStringLiteral("room-c.png"), {100, 100}, qRgb(0, 0, 200));
    const qint64 one = qint64(100) * 100 * 4;
    Store.SetBudgetBytes(one * 5 / 2);
    const QSize full(100, 100);
    Store.Picture(a, full);
    Store.Picture(b, full);

    // A picture made from a (a filter's output) is held beside it, under its key, and
    // shared by every one who asks with that key; it counts in the budget.
    int makes = 0;
    const auto inverted = [&makes](const QImage& ASource) {
        ++makes;
        QImage made = ASource.convertToFormat(QImage::Format_RGB32);
        made.invertPixels();
        return made;
    };
    const QImage made = Store.MadePicture(a, full, QStringLiteral("inverted"), inverted);
    EXPECT_EQ(made.pixel(5, 5), qRgb(55, 255, 255));
    EXPECT_EQ(Store.MadePicture(a, full, QStringLiteral("inverted"), inverted).cacheKey(), made.cacheKey());
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(Store.MadeCount(), 1);
    // b, asked for least recently, made room for it.
    EXPECT_EQ(Store.HeldCount(), 1);
    EXPECT_LE(Store.HeldBytes(), Store.BudgetBytes());
    // c drops a (the picture made from a was asked for since).
    Store.Picture(c, full);
    EXPECT_EQ(Store.HeldCount(), 1);
    EXPECT_EQ(Store.MadeCount(), 1);
    EXPECT_LE(Store.HeldBytes(), Store.BudgetBytes());
    EXPECT_EQ(Store.MadePicture(a, full, QStringLiteral("inverted"), inverted).cacheKey(), made.cacheKey());
    EXPECT_EQ(makes, 1) << "held on its own";

    // A maker's null picture is not held; clearing forgets what was made.
    EXPECT_TRUE(Store.MadePicture(c, full, QStringLiteral("none"), [](const QImage&) { return QImage(); }).isNull());
    EXPECT_EQ(Store.MadeCount(), 1);
    Store.Clear();
    EXPECT_EQ(Store.MadeCount(), 0);
    EXPECT_EQ(Store.HeldBytes(), 0);

    // Room for a picture is made before it is decoded: with the budget full, decoding one
    // more takes no more memory than the store had.
    const qint64 large = qint64(1000) * 1000 * 4;
    Store.SetBudgetBytes(3 * large);
    const QRgb colours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0)};
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths << Saved(QStringLiteral("room-large-%1.png").arg(i), {1000, 1000}, colours[i]);
    for (int i = 0; i < 3; ++i)
        Store.Picture(paths[i], {1000, 1000});
    EXPECT_EQ(Store.HeldBytes(), 3 * large);
    Store.FullSize(paths[3]);
    const vantplex::test::TPeakMemory memory;
    EXPECT_EQ(Store.Picture(paths[3], {1000, 1000}).pixel(5, 5), colours[3]);
    EXPECT_EQ(Store.HeldBytes(), 3 * large);
    // (The address sanitizer keeps freed memory aside a while: there the figure says nothing.)
    if (memory.IsReset() && !vantplex::test::KSanitizedBuild) {
        EXPECT_LT(memory.GrowthBytes(), large / 2);
    }
}

// A decode that fails for want of memory is tried again when the picture is next asked for;
// pixels that do not decode are refused until the file changes.
TEST_F(DecodedPicturesTest, ADecodeThatFailedForWantOfMemoryIsTriedAgain)
{
    if (vantplex::test::KSanitizedBuild)
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
    if (vantplex::test::RunAgainWithLimitedMemory())
        return;
    // The address space the child may have is taken but for a few chunks of 8 MB: too
    // little for the 36 MB picture, enough for what goes around it (and, for a format
    // that cannot scale while decoding, for the picture at the size asked for: the
    // picture decoded whole first is what wants memory).
    const struct {
        const char* Name;
        QSize Asked, Decoded;
        size_t ChunksLeft;
    } cases[] = {
        {"wanting.png", {3000, 3000}, {3000, 3000}, 1},
        {"wanting.bmp", {1000, 1000}, {1500, 1500}, 2},
    };
    constexpr size_t chunk = size_t(8) << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Saved(QString::fromLatin1(c.Name), {3000, 3000}, qRgb(0, 0, 200));
        ASSERT_EQ(Store.FullSize(path), QSize(3000, 3000));
        std::vector<void*> ballast;
        for (;;) {
            void* taken = mmap(nullptr, chunk, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (taken == MAP_FAILED)
                break;
            ballast.push_back(taken);
        }
        ASSERT_GT(ballast.size(), c.ChunksLeft + 1);
        for (size_t i = 0; i < c.ChunksLeft; ++i) {
            munmap(ballast.back(), chunk);
            ballast.pop_back();
        }
        // Qt's and the decoder's words that the picture got no memory are expected here.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const QImage wanting = Store.Picture(path, c.Asked);
        qInstallMessageHandler(previous);
        for (void* taken : ballast)
            munmap(taken, chunk);
        EXPECT_TRUE(wanting.isNull()) << "no memory for the picture";

        const QImage later = Store.Picture(path, c.Asked);
        ASSERT_EQ(later.size(), c.Decoded) << "tried again once there is memory";
        EXPECT_EQ(later.pixel(c.Decoded.width() / 2, c.Decoded.height() / 2), qRgb(0, 0, 200));
    }

    // A file whose header reads but whose pixels do not decode is not tried again.
    QFile whole(Saved(QStringLiteral("cut.png"), {300, 300}, qRgb(0, 0, 200)));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray bytes = whole.readAll();
    whole.close();
    const QString cut = Dir.filePath(QStringLiteral("cut-short.png"));
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        bytes.truncate(bytes.size() / 2);
        bytes.append(QByteArray(64, '\x5A'));
        file.write(bytes);
    }
    EXPECT_TRUE(Store.Picture(cut, {300, 300}).isNull());
    EXPECT_TRUE(Store.FullSize(cut).isEmpty()) << "refused until the file changes";
}

// Threads asking at once for one picture share one decode, and a thread decoding or making
// a picture holds up no other thread asking for another.
TEST_F(DecodedPicturesTest, ThreadsShareADecodeAndNoneWaitsForAnothersWork)
{
    QImage noise(2400, 2400, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    const QString large = Dir.filePath(QStringLiteral("noise.png"));
    ASSERT_TRUE(noise.save(large, "PNG", 100));
    const QString small = Saved(QStringLiteral("small-other.png"), {40, 40}, qRgb(0, 160, 0));

    constexpr int count = 4;
    QSemaphore ready;
    QSemaphore go;
    QList<QImage> results(count);
    QList<QThread*> threads;
    for (int i = 0; i < count; ++i) {
        threads << QThread::create([&, i] {
            ready.release();
            go.acquire();
            results[i] = Store.Picture(large, {2400, 2400});
        });
        threads.last()->start();
    }
    ready.acquire(count);
    go.release(count);
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    for (const QImage& result : results)
        EXPECT_EQ(result.cacheKey(), results.first().cacheKey());
    EXPECT_EQ(Store.DecodeCount(), 1);

    // A maker that waits until the test lets it go: meanwhile the test asks the store for
    // other pictures and for the same one, and gets them.
    QSemaphore making;
    QSemaphore finish;
    QImage made;
    QThread* maker = QThread::create([&] {
        made = Store.MadePicture(large, {600, 600}, QStringLiteral("waiting"), [&](const QImage& ASource) {
            making.release();
            finish.acquire();
            return ASource.scaled(10, 10);
        });
    });
    maker->start();
    making.acquire();
    EXPECT_EQ(Store.Picture(small, {40, 40}).pixel(1, 1), qRgb(0, 160, 0));
    EXPECT_EQ(Store.Picture(large, {600, 600}).cacheKey(), results.first().cacheKey());
    EXPECT_EQ(Store.FullSize(large), QSize(2400, 2400));
    finish.release();
    maker->wait();
    delete maker;
    EXPECT_EQ(made.size(), QSize(10, 10));
}

TEST_F(DecodedPicturesTest, APictureReadToBeKeptIsShrunkToThePictureBudget)
{
    const QString small = Saved(QStringLiteral("small.png"), {300, 200}, qRgb(0, 160, 0));
    EXPECT_EQ(ReadPictureFileShrinkingToBudget(small).size(), QSize(300, 200));
    // Just beyond the budget: read smaller, in its proportions.
    const QString large = Saved(QStringLiteral("large.png"), {4200, 4100}, qRgb(0, 0, 200));
    const QImage read = ReadPictureFileShrinkingToBudget(large);
    ASSERT_FALSE(read.isNull());
    EXPECT_LE(qint64(read.width()) * read.height(), MaxImagePixels);
    EXPECT_GT(qint64(read.width()) * read.height(), MaxImagePixels * 99 / 100);
    EXPECT_NEAR(qreal(read.width()) / read.height(), 4200.0 / 4100, 0.01);
    EXPECT_EQ(read.pixel(10, 10), qRgb(0, 0, 200));
    EXPECT_TRUE(ReadPictureFileShrinkingToBudget(Dir.filePath(QStringLiteral("missing.png"))).isNull());
}

} // namespace
