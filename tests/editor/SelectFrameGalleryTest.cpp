// The selection frame as the user sees it: the sign-in button selected on the canvas,
// the pointer resting on the right-bottom grip, which shows the size label.
#include <QDir>

#include "SelectFrameFixture.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    TEST_F(SelectFrameTest, GallerySelectedButtonWithItsSizeLabel)
    {
        ASSERT_TRUE(Worker->LoadPage(AddFixturePage(QStringLiteral("editor/gallery-page.vbx")), false, false));
        Worker->SetPosition(QPointF(60, 40));
        Worker->SetVisible(true);
        Area->resize(600, 440);
        TPagePointer pointer(Worker);
        pointer.Click(QPointF(200, 246));
        TVantComponent* button = Com(QStringLiteral("C7000000-0000-4000-8000-000000000006"));
        ASSERT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{button});
        pointer.Move(QPointF(440, 266));
        ASSERT_TRUE(Frame()->HotGrips().RB);

        const QImage picture = GrabWindow(Area.get());
        const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
        QDir().mkpath(dir);
        ASSERT_TRUE(picture.save(dir + "/selection-frame.png"));
        // The frame's top edge and the hot grip.
        EXPECT_EQ(picture.pixelColor(60 + 200, 40 + 226), QColor::fromRgba(0xFF41C7D6));
        EXPECT_EQ(picture.pixelColor(60 + 440, 40 + 266), QColor(Qt::red));
        const QString difference = CheckAgainstReference(picture, QStringLiteral("gallery/selection-frame"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
