// The selection frame as the user sees it: the two fields of a form selected on the canvas, the
// pointer resting on the right-bottom grip, which shows the size label.
#include <QDir>

#include "SelectFrameFixture.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    TEST_F(SelectFrameTest, GallerySelectionWithItsGripsAndSizeLabel)
    {
        ASSERT_TRUE(Worker->LoadPage(AddFixturePage(QStringLiteral("editor/gallery-page.vbx")), false, false));
        Worker->SetPosition(QPointF(60, 40));
        Worker->SetVisible(true);
        Area->resize(600, 440);
        TPagePointer pointer(Worker);
        // The e-mail field, then with Shift the password field.
        pointer.Click(QPointF(200, 117));
        pointer.Click(QPointF(200, 185), Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(Worker->RootGroup()->SelItems().size(), 2);
        EXPECT_EQ(Frame()->BoundsRect(), QRectF(40, 100, 400, 102));
        pointer.Move(QPointF(440, 202));
        ASSERT_TRUE(Frame()->HotGrips().RB);

        const QImage picture = GrabWindow(Area.get());
        const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
        QDir().mkpath(dir);
        ASSERT_TRUE(picture.save(dir + "/selection-frame.png"));
        // The frame's top edge and the hot grip (the page at 8, 30 in its window chrome).
        EXPECT_EQ(picture.pixelColor(60 + 8 + 100, 40 + 30 + 100), QColor::fromRgba(0xFF41C7D6));
        EXPECT_EQ(picture.pixelColor(60 + 8 + 440, 40 + 30 + 202), QColor(Qt::red));
        const QString difference = CheckAgainstReference(picture, QStringLiteral("gallery/selection-frame"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
