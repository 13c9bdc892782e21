/*
 * Tests the way from a resource path to a key, from a key to a decoded picture, and the manager
 * that caches pictures. Loading ignores case, while both caches of the manager tell spellings
 * apart. The manager is one shared object for the process, so tests that count its entries clear
 * it first. The pointers it hands out are used here only until the next Clear.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/drawing/AppRes.h"
#include "foundation/core/SysUtils.h"

TEST(ResourceKeys, ConvertResourcePathToResourceKey)
{
    // Separators, spaces and brackets become underscores. A doubled slash or backslash gives a
    // single one, but a space followed by a bracket gives two: "Icon (1)" ends as "Icon__1_".
    const std::pair<const char*, const char*> cases[] = {
        {"Components/Sketch/Alarm Icon (1)", "Components_Sketch_Alarm_Icon__1_"},
        {"Resource/images/winClose", "Resource_images_winClose"},
        {"a//b", "a_b"},
        {"a\\\\b", "a_b"},
        {"a\\b c", "a_b_c"},
        {"NoChange", "NoChange"},
    };
    for (const auto& [path, key] : cases)
        EXPECT_EQ(ConvertResourcePathToResourceKey(path), key) << path;
}

// Tells a drawn picture from a blank one of the right size, by stopping at the first pixel that is
// not fully transparent. An image without pixels has no ink.
static bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

TEST(ResourcePictures, LoadByPathOrKeyIgnoringCase)
{
    // An SVG picture rendered at its own size, and a PNG picture.
    for (const char* path : {"Resource/images/winClose", "resource/IMAGES/winclose", "Resource/images/winClose_b"}) {
        std::unique_ptr<QImage> image = LoadBitmapFromResourcePath(path);
        ASSERT_TRUE(image) << path;
        EXPECT_EQ(image->size(), QSize(12, 12)) << path;
        EXPECT_TRUE(HasInk(*image)) << path;
        // The middle of the top row must be clear and the centre more than half opaque, so neither
        // a blank nor a filled square passes.
        EXPECT_EQ(qAlpha(image->pixel(6, 0)), 0) << path;
        EXPECT_GT(qAlpha(image->pixel(6, 6)), 128) << path;
    }
    EXPECT_TRUE(LoadBitmapFromResourceKey("RESOURCE_IMAGES_WINCLOSE"));
    EXPECT_TRUE(LoadBitmapFromResourceKey("Resource_images_winClose_b"));
    EXPECT_FALSE(LoadBitmapFromResourceKey("Resource_images_noSuchPicture"));
    EXPECT_FALSE(LoadBitmapFromResourcePath("Resource/images/winClose.svg")); // names carry no extension
    EXPECT_FALSE(LoadBitmapFromResourceKey(""));
}

TEST(ResourcePictures, WorkerThreadsGetPicturesDecodedOnTheUIThread)
{
    std::atomic<bool> done = false;
    std::unique_ptr<QImage> image;
    std::thread worker([&] {
        image = LoadBitmapFromResourceKey("RESOURCE_IMAGES_WINCLOSE");
        // Set after the picture is stored, so the loop below does not stop early. The picture
        // itself is read only after join.
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    // Work handed to this thread runs only while it processes events, so it keeps doing that, for
    // up to about five seconds, before it blocks in join.
    while (!done && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(12, 12));
}

TEST(ResourceManager, PicturesAreCachedByExactName)
{
    TResourceManager* manager = GetResourceManager();
    manager->Clear(); // entries of an earlier case of this process
    EXPECT_EQ(manager, GetResourceManager());
    // The static call fills the same shared manager, as the count below shows.
    QImage* first = TResourceManager::GetPicRes("winClose");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->GetPicRes("winClose"), first);
    EXPECT_EQ(manager->GetResData(RtPic, "winClose"), first);
    EXPECT_EQ(manager->ResCount(), 1);

    // Another spelling finds the same resource but is a second entry.
    QImage* other = TResourceManager::GetPicRes("WINCLOSE");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->size(), first->size());
    EXPECT_EQ(manager->ResCount(), 2);

    manager->Clear();
    EXPECT_EQ(manager->ResCount(), 0);
    // The count shows that the picture was loaded anew; its address would prove nothing, as freed
    // memory may be reused.
    QImage* again = TResourceManager::GetPicRes("winClose");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(manager->ResCount(), 1);
    EXPECT_EQ(again->size(), QSize(12, 12));
}

TEST(ResourceManager, MissingPicturesAreRetriedWithoutGrowing)
{
    TResourceManager* manager = GetResourceManager();
    manager->Clear(); // entries of an earlier case of this process
    EXPECT_EQ(TResourceManager::GetPicRes("noSuchPicture"), nullptr);
    EXPECT_EQ(TResourceManager::GetPicRes("noSuchPicture"), nullptr);
    // Two failed lookups of one name leave a single entry.
    EXPECT_EQ(manager->ResCount(), 1);
    // A name that exists as a picture is not found under another resource type, and asking adds no
    // entry.
    EXPECT_EQ(manager->GetResData(RtFont, "winClose"), nullptr);
    EXPECT_EQ(manager->Add(RtBin, "winClose"), nullptr);
    EXPECT_EQ(manager->ResCount(), 1);
}

TEST(ResourceManager, KeyedBitmapCache)
{
    TResourceManager* manager = GetResourceManager();
    EXPECT_EQ(manager->GetBmpData("Components/Sketch/button"), nullptr);

    auto bitmap = std::make_unique<QImage>(4, 4, QImage::Format_ARGB32);
    // Kept for the comparisons, because a successful AddBitmap empties the unique_ptr.
    QImage* raw = bitmap.get();
    EXPECT_EQ(manager->AddBitmap("Components/Sketch/button", bitmap), raw);
    EXPECT_FALSE(bitmap); // taken over
    EXPECT_EQ(manager->GetBmpData("Components/Sketch/button"), raw);
    // Unlike resource names, these keys are not matched across case.
    EXPECT_EQ(manager->GetBmpData("components/sketch/button"), nullptr);

    // A key already present keeps its picture; the caller keeps the new one.
    auto second = std::make_unique<QImage>(8, 8, QImage::Format_ARGB32);
    EXPECT_EQ(manager->AddBitmap("Components/Sketch/button", second), nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(manager->GetBmpData("Components/Sketch/button"), raw);

    std::unique_ptr<QImage> none;
    // An empty pointer adds nothing, so its key stays unknown.
    EXPECT_EQ(manager->AddBitmap("empty", none), nullptr);
    EXPECT_EQ(manager->GetBmpData("empty"), nullptr);

    // Clear also drops bitmaps added by key, so raw must not be used after it.
    manager->Clear();
    EXPECT_EQ(manager->GetBmpData("Components/Sketch/button"), nullptr);
}
