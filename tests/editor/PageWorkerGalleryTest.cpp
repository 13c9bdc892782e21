// A page loaded onto the canvas as the user sees it in the work area.
#include <QDir>

#include "PageWorkerFixture.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    TEST_F(PageWorkerTest, GalleryLoadedPageOnTheCanvas)
    {
        ASSERT_TRUE(Worker->LoadPage(AddFixturePage(QStringLiteral("editor/gallery-page.vbx")), false, false));
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(480, 360));
        Worker->SetPosition(QPointF(60, 40));
        Worker->SetVisible(true);
        Area->resize(600, 440);

        const QImage picture = GrabWindow(Area.get());
        const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
        QDir().mkpath(dir);
        ASSERT_TRUE(picture.save(dir + "/page-worker.png"));
        // The work area around the page and the page's own background.
        EXPECT_EQ(picture.pixelColor(20, 20), QColor::fromRgba(0xFFF0F0F0));
        EXPECT_EQ(picture.pixelColor(60 + 8 + 470, 40 + 30 + 350), QColor(Qt::white));
        // The window chrome around the desktop page.
        EXPECT_EQ(picture.pixelColor(60 + 4, 200), QColor::fromRgba(0xFF505050));
        EXPECT_EQ(picture.pixelColor(60 + 200, 40 + 15), QColor::fromRgba(0xFF505050));
        const QString difference = CheckAgainstReference(picture, QStringLiteral("gallery/page-worker"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
