// The link bar of one link: the unfolding strip's layout for each state of its link, the
// handle's mark at two zoom levels, and the events its buttons raise.
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

#include "editor/VantLinkDragButtonBar.h"
#include "interactions/VantLinksData.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // One bar on a scene together with its link. The bar is given the address of Link, so a test
    // can change Link later and the bar works with the new target. The destructor body deletes
    // Root, and the bar with it, before the members are destroyed, so the bar never outlives the
    // link it points to and the scene has no root left to delete.
    struct TBarStage {
        QGraphicsScene Scene;
        TVantControl* Root = nullptr;
        TVantLinkDragButtonBar* Bar = nullptr;
        TVantLink Link;

        TBarStage(TVantLinkType AType, const QString& ATarget, bool AIsVert = false)
        {
            Root = new TVantControl();
            Root->SetSize(QSizeF(400, 400));
            Scene.addItem(Root);
            Link.LinkType = AType;
            Link.Area.SetCoords(0, 0, 80, 30);
            Link.IsApplyIncludePage = true;
            Link.SetTargetPageID(ATarget);
            // The third argument asks for a go back button, so a bar for an included page has none
            // and GobackBtn() returns null there. The second asks for the strip itself; the bare
            // handle test passes false.
            Bar = new TVantLinkDragButtonBar(Root, true, AType == ltPageLink, nullptr);
            Bar->SetLink(&Link);
            Bar->SetIsVertLayout(AIsVert);
        }
        ~TBarStage() { delete Root; }
    };

    QList<float> VisibleButtonCoords(TVantLinkDragButtonBar* ABar, bool AX)
    {
        // The list follows the order along the strip. A missing or hidden button is left out and
        // the next one moves up: without go back, the skip button of an included page stands at
        // 51, where go back would be.
        QList<float> coords;
        for (TVantLinkBarButton* b : {ABar->NewPageBtn(), ABar->GobackBtn(), ABar->SkipBtn(), ABar->RemoveBtn()})
            if (b && b->Visible())
                coords << (AX ? b->X() : b->Y());
        return coords;
    }

    TEST(LinkDragButtonBarTest, TheStripUnfoldsWithTheButtonsItsLinkAllows)
    {
        // Along holds the button positions in the direction the strip grows, 28 apart. The
        // background's long side is 24 plus 30 for each visible button: 54 for one, 84 for two,
        // 114 for three, 144 for four. An upright strip grows towards negative y: it starts at 13
        // - 144 + 6 = -125 and ends at 19, 6 past the handle, just as the flat one starts 6 before
        // it.
        struct TCase {
            const char* Name;
            TVantLinkType Type;
            QString Target;
            bool Vert;
            QRectF Background;
            QList<float> Along;
            bool Skip;
            bool Remove;
        };
        const QList<TCase> cases = {
            {"page link, every button",
             ltPageLink,
             "P2",
             false,
             QRectF(-6, -8, 144, 30),
             {23, 51, 79, 107},
             true,
             true},
            {"page link, upwards",
             ltPageLink,
             "P2",
             true,
             QRectF(-8, 13 - 144 + 6, 30, 144),
             {-31, -59, -87, -115},
             true,
             true},
            {"empty target with go back", ltPageLink, "", false, QRectF(-6, -8, 84, 30), {23, 51}, false, false},
            {"empty target without go back", ltIncludePage, "", false, QRectF(-6, -8, 54, 30), {23}, false, false},
            {"back to the previous page",
             ltPageLink,
             "command:back",
             false,
             QRectF(-6, -8, 114, 30),
             {23, 51, 79},
             false,
             true},
            {"include page", ltIncludePage, "P2", false, QRectF(-6, -8, 114, 30), {23, 51, 79}, true, true},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            TBarStage stage(c.Type, c.Target, c.Vert);
            TVantLinkDragButtonBar* bar = stage.Bar;
            EXPECT_EQ(bar->Size(), QSizeF(13, 13));
            EXPECT_FALSE(bar->Background()->Visible());
            bar->DragBtn()->DoMouseEnter();
            ASSERT_TRUE(bar->Background()->Visible());
            EXPECT_EQ(bar->Background()->BoundsRect(), c.Background);
            EXPECT_EQ(VisibleButtonCoords(bar, !c.Vert), c.Along);
            const QList<float> across = VisibleButtonCoords(bar, c.Vert);
            for (float v : across)
                EXPECT_EQ(v, -3);
            EXPECT_EQ(bar->GobackBtn() != nullptr, c.Type == ltPageLink);
            EXPECT_EQ(bar->SkipBtn()->Visible(), c.Skip);
            EXPECT_EQ(bar->RemoveBtn()->Visible(), c.Remove);
            bar->HideAll();
            EXPECT_FALSE(bar->Background()->Visible());
            EXPECT_FALSE(bar->NewPageBtn()->Visible());
        }
    }

    TEST(LinkDragButtonBarTest, ABareHandleHasNoStrip)
    {
        QGraphicsScene scene;
        auto* root = new TVantControl();
        scene.addItem(root);
        // The third argument still asks for go back, but without a strip no button is made.
        // Background() exists all the same, so it can be asked whether the hover showed it.
        auto* bar = new TVantLinkDragButtonBar(root, false, true, nullptr);
        EXPECT_EQ(bar->NewPageBtn(), nullptr);
        EXPECT_EQ(bar->GobackBtn(), nullptr);
        bar->DragBtn()->DoMouseEnter();
        EXPECT_FALSE(bar->Background()->Visible());
        delete root;
    }

    // The bar as it shows on a canvas zoomed by AZoom: the frame is scaled, the bar by the
    // inverse so that it keeps its screen size.
    QImage RenderHandle(TBarStage& AStage, float AZoom, bool AHovered)
    {
        // The two scales cancel out, and the position is divided by the zoom because it is in the
        // scaled root's coordinates: at zoom 2 the bar stands at 10, which the root doubles to 20.
        // The handle thus covers 20 to 33 in the scene at both zooms, and the same pixels can be
        // expected.
        AStage.Root->SetScale(AZoom, AZoom);
        AStage.Bar->SetScale(1 / AZoom, 1 / AZoom);
        AStage.Bar->SetPosition(QPointF(20 / AZoom, 20 / AZoom));
        if (AHovered)
            AStage.Bar->DragBtn()->DoMouseEnter();
        // The strip is folded after the hover to keep it out of the picture, while the handle
        // keeps its hovered look. Folding first would leave the strip open.
        AStage.Bar->HideAll();
        QImage image(13, 13, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        AStage.Scene.render(&painter, QRectF(0, 0, 13, 13), QRectF(20, 20, 13, 13));
        painter.end();
        return image;
    }

    TEST(LinkDragButtonBarTest, TheHandleMarkIsRoundForPagesSquareForIncludedPagesAndGreyAtRest)
    {
        for (float zoom : {1.0f, 2.0f}) {
            SCOPED_TRACE(zoom);
            TBarStage page(ltPageLink, "P2");
            const QImage hoveredPage = RenderHandle(page, zoom, true);
            EXPECT_EQ(hoveredPage.pixel(6, 6), 0xFF41C7D6u);
            // Round: the corners of its 11 x 11 square stay clear, its edge middles do not.
            EXPECT_EQ(qAlpha(hoveredPage.pixel(1, 1)), 0);
            EXPECT_GT(qAlpha(hoveredPage.pixel(6, 1)), 150);
            EXPECT_LT(qRed(hoveredPage.pixel(6, 1)), 80);
            EXPECT_EQ(qAlpha(hoveredPage.pixel(6, 0)), 0);

            TBarStage include(ltIncludePage, "P2");
            const QImage hoveredInclude = RenderHandle(include, zoom, true);
            // Along the diagonal the mark is clear at 0, black at 1, white at 2 and coloured from
            // 3 inwards.
            EXPECT_EQ(hoveredInclude.pixel(6, 6), 0xFFFF461Fu);
            EXPECT_EQ(hoveredInclude.pixel(1, 1), 0xFF000000u);
            EXPECT_EQ(hoveredInclude.pixel(2, 2), 0xFFFFFFFFu);
            EXPECT_EQ(hoveredInclude.pixel(3, 3), 0xFFFF461Fu);
            EXPECT_EQ(qAlpha(hoveredInclude.pixel(0, 0)), 0);

            // A fresh stage is needed, since the one above has been hovered and would not show the
            // mark at rest.
            TBarStage rest(ltIncludePage, "P2");
            const QImage atRest = RenderHandle(rest, zoom, false);
            // Premultiplied black at 0x60 alpha.
            EXPECT_EQ(atRest.pixel(6, 6), 0x60000000u);
            // 9 x 9: from 2 to 10 on both axes.
            EXPECT_EQ(atRest.pixel(2, 2), 0xFF000000u);
            EXPECT_EQ(atRest.pixel(10, 10), 0xFF000000u);
            EXPECT_EQ(qAlpha(atRest.pixel(1, 1)), 0);
            EXPECT_EQ(qAlpha(atRest.pixel(11, 11)), 0);

            TBarStage restPage(ltPageLink, "P2");
            EXPECT_EQ(RenderHandle(restPage, zoom, false).pixel(6, 6), 0x60000000u);
            if (zoom == 2.0f) {
                QImage sheet(13 * 3 + 20, 13, QImage::Format_ARGB32_Premultiplied);
                sheet.fill(Qt::white);
                QPainter p(&sheet);
                p.drawImage(0, 0, hoveredPage);
                p.drawImage(23, 0, hoveredInclude);
                p.drawImage(46, 0, atRest);
                p.end();
                SaveGalleryPicture(sheet.scaled(sheet.size() * 4), QStringLiteral("link-bar-handles"));
            }
        }
    }

    TEST(LinkDragButtonBarTest, TheButtonsRaiseTheirEvents)
    {
        TBarStage stage(ltPageLink, "P2");
        TVantLinkDragButtonBar* bar = stage.Bar;
        QStringList log;
        bar->OnCreatePageWithLink = [&](TVantLinkDragButtonBar* ASender, const QString& AComID) {
            EXPECT_EQ(ASender, bar);
            log << "new page [" + AComID + "]";
        };
        bar->OnShowLinkedSourcePagePanel = [&](TVantLinkDragButtonBar*) { log << "go back"; };
        // The handler empties the target itself, so the checks at the end show the strip following
        // the link as this handler left it.
        bar->OnRemoveLink = [&](TVantLinkDragButtonBar*) {
            log << "remove";
            stage.Link.SetTargetPageID(QString());
        };
        bar->OnShowTargetPageThumbPanel = [&](TVantLinkDragButtonBar*, bool AShow) {
            log << (AShow ? "thumb on" : "thumb off");
        };
        bar->DragBtn()->DoMouseEnter();

        auto click = [](TVantLinkBarButton* AButton) {
            AButton->MouseDown(Qt::LeftButton, {}, 5, 5);
            AButton->MouseUp(Qt::LeftButton, {}, 5, 5);
        };
        click(bar->NewPageBtn());
        click(bar->GobackBtn());
        // A release outside the button is no click; a right button neither.
        bar->NewPageBtn()->MouseDown(Qt::LeftButton, {}, 5, 5);
        // An x of 30 is past the button's edge. The comparison of the whole log below shows that
        // neither this pair nor the right button's added an entry.
        bar->NewPageBtn()->MouseUp(Qt::LeftButton, {}, 30, 5);
        bar->NewPageBtn()->MouseDown(Qt::RightButton, {}, 5, 5);
        bar->NewPageBtn()->MouseUp(Qt::RightButton, {}, 5, 5);
        bar->SkipBtn()->DoMouseEnter();
        bar->SkipBtn()->DoMouseLeave();
        ASSERT_TRUE(bar->RemoveBtn()->Visible());
        // Remove comes last because it empties the target, and skip is hidden for a link without
        // one.
        click(bar->RemoveBtn());
        EXPECT_EQ(log, QStringList({"new page []", "go back", "thumb on", "thumb off", "remove"}));
        // The strip is laid out again: the link lost its target, so remove and skip went.
        EXPECT_FALSE(bar->RemoveBtn()->Visible());
        EXPECT_FALSE(bar->SkipBtn()->Visible());
        EXPECT_EQ(bar->Background()->Width(), 84);
    }

    TEST(LinkDragButtonBarTest, SkipJumpsAfterTheReleaseAndOnlyWhileTheBarLives)
    {
        QStringList jumps;
        auto bind = [&](TVantLinkDragButtonBar* ABar) {
            ABar->OnSkipLink = [&](TVantLinkDragButtonBar*, const QString& AComID, const QString& APageID) {
                jumps << AComID + "|" + APageID;
            };
        };
        {
            TBarStage stage(ltPageLink, "P2");
            bind(stage.Bar);
            // The release only queues the jump, so the list is still empty until the events are
            // processed. The entry then reads "|P2": an empty component ID, the bar, and the page
            // taken at the release.
            stage.Bar->SkipBtn()->MouseUp(Qt::LeftButton, {}, 5, 5);
            // The target at the release counts, even when it changes before the jump.
            stage.Link.SetTargetPageID(QStringLiteral("P3"));
            EXPECT_TRUE(jumps.isEmpty());
            QCoreApplication::processEvents();
            EXPECT_EQ(jumps, QStringList({"|P2"}));
        }
        jumps.clear();
        {
            // An invalid link does nothing.
            TBarStage stage(ltPageLink, "");
            bind(stage.Bar);
            // The skip button exists even while an empty target keeps it hidden, so the release
            // can be sent to it directly and the bar itself has to refuse the jump.
            stage.Bar->SkipBtn()->MouseUp(Qt::LeftButton, {}, 5, 5);
            QCoreApplication::processEvents();
            EXPECT_TRUE(jumps.isEmpty());
        }
        {
            // The bar is freed before the queued jump runs.
            auto stage = std::make_unique<TBarStage>(ltPageLink, "P2");
            bind(stage->Bar);
            stage->Bar->SkipBtn()->MouseUp(Qt::LeftButton, {}, 5, 5);
            // The stage has to go between the release and processEvents, so that the queued call
            // comes due when its bar no longer exists.
            stage.reset();
            QCoreApplication::processEvents();
            EXPECT_TRUE(jumps.isEmpty());
        }
    }

    TEST(LinkDragButtonBarTest, LeavingTheStripFoldsItUnlessThePointerWentOntoAPart)
    {
        TBarStage stage(ltPageLink, "P2");
        TVantLinkDragButtonBar* bar = stage.Bar;
        bar->SetPosition(QPointF(100, 100));
        int leaves = 0;
        bar->OnDragMouseLeave = [&](TVantLinkDragButtonBar*) { ++leaves; };
        auto hoverAt = [&](QPointF AScenePos) {
            // QGraphicsScene turns a move with no button held into hover events for the items
            // under the scene position, so this takes the same enter and leave path as a real
            // pointer. Events are processed before returning, so that work queued by a leave has
            // run when the checks follow.
            QGraphicsSceneMouseEvent m(QEvent::GraphicsSceneMouseMove);
            m.setScenePos(AScenePos);
            m.setButtons(Qt::NoButton);
            QCoreApplication::sendEvent(&stage.Scene, &m);
            QCoreApplication::processEvents();
        };
        hoverAt(QPointF(106, 106));
        ASSERT_TRUE(bar->DragBtn()->IsHovered());
        ASSERT_TRUE(bar->Background()->Visible());
        // Onto the strip, then onto the remove button: it stays open.
        hoverAt(QPointF(100 + 20, 100 + 18));
        EXPECT_TRUE(bar->Background()->Visible());
        hoverAt(QPointF(100 + 107 + 10, 100 - 3 + 10));
        EXPECT_TRUE(bar->RemoveBtn()->IsMouseOver());
        EXPECT_TRUE(bar->Background()->Visible());
        EXPECT_TRUE(bar->RemoveBtn()->Visible());
        // Onto empty space: it folds.
        hoverAt(QPointF(300, 300));
        EXPECT_FALSE(bar->Background()->Visible());
        EXPECT_FALSE(bar->RemoveBtn()->Visible());
        EXPECT_GE(leaves, 1);
    }

} // namespace
} // namespace vantplex::test
