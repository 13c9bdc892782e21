// The work area as the user sees it: a page at 200 % with both scroll bars, scrolled a
// little, and the two hand cursors of panning.
#include <QDir>
#include <QPainter>
#include <QScrollBar>

#include "PageWorkerFixture.h"
#include "editor/VantPageWorkContainer.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    TEST_F(PageWorkerTest, GalleryWorkAreaWithBarsAtAZoom)
    {
        // The fixture's worker lives in its own area; this one lives in the pane.
        delete Worker;
        Worker = nullptr;
        TVantPageWorkContainer pane;
        pane.resize(760, 520);
        auto* worker = new TVantPageWorker(pane.ScrollArea(), QSizeF(760, 520), Document->ProjectParam.Params);
        pane.SetWorker(worker);
        ASSERT_TRUE(worker->LoadPage(AddFixturePage(QStringLiteral("editor/gallery-page.vbx")), false, false));
        pane.ShowWorker();
        worker->SetZoomIndex(11); // 200 %
        pane.ScrollArea()->SetPosValue(QPointF(60, 40));
        TVantPageWorkScrollArea* area = pane.ScrollArea();
        EXPECT_TRUE(area->HoriScrollBar().Bar()->isVisibleTo(&pane));
        EXPECT_TRUE(area->VertScrollBar().Bar()->isVisibleTo(&pane));
        EXPECT_EQ(worker->Position(), QPointF(-120, -80));

        const QImage picture = GrabWindow(&pane);
        const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
        QDir().mkpath(dir);
        ASSERT_TRUE(picture.save(dir + "/workarea-zoom200.png"));
        EXPECT_EQ(picture.size(), QSize(760, 520));
        const QString difference = CheckAgainstReference(picture, QStringLiteral("gallery/workarea-zoom200"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
        delete worker;

        // The open and the holding hand, four times their size, on the work area's grey.
        QImage hands(2 * 32 * 4 + 48, 32 * 4 + 32, QImage::Format_ARGB32_Premultiplied);
        hands.fill(QColor::fromRgba(0xFFF0F0F0));
        QPainter painter(&hands);
        int x = 16;
        for (const char* name : {"cur_hand2", "cur_hand3"}) {
            const QImage* cursor = TResourceManager::GetPicRes(QLatin1String(name));
            ASSERT_TRUE(cursor) << name;
            EXPECT_EQ(cursor->size(), QSize(32, 32));
            painter.drawImage(QRect(x, 16, 128, 128), *cursor);
            x += 128 + 16;
        }
        painter.end();
        ASSERT_TRUE(hands.save(dir + "/workarea-hand-cursors.png"));
    }

} // namespace
} // namespace vantplex::test
