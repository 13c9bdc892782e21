// The page worker's overlays driven headless: the rubber band (directions, touching by the
// setting and Alt, locked components, fixing the selection mode once), the content's size
// guard and its pictures, the edit-group mask with its hollow and the link-set mask.
#include <QDir>
#include <QPainter>

#include "SelectFrameFixture.h"
#include "editor/LinkSetMask.h"
#include "editor/VantEditGroupMaskLayer.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantTopLayer.h"
#include "foundation/core/VantException.h"
#include "foundation/settings/AppOption.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Both selection options live in the global application options, so each test starts by
    // switching them off again. Without that, a test that ends with touching enabled, or with the
    // mode already fixed, would change the outcome of the next one.
    class OverlayTest : public SelectFrameTest {
    protected:
        void SetUp() override
        {
            SelectFrameTest::SetUp();
            SetOptions(false, false);
        }
        // The first option decides whether touching a component is enough, the second whether the
        // mode has been fixed. A test that wants its first band to fix the mode must pass false as
        // the second.
        static void SetOptions(bool AIntersect, bool AConfirmed)
        {
            GetAppOption().SetIsSelectComIntersect(AIntersect);
            GetAppOption().SetHasConfirmSelectComIntersrect(AConfirmed);
        }
        // A band dragged over empty page from AFrom to ATo in two moves.
        QList<TVantComponent*> Band(const QPointF& AFrom, const QPointF& ATo,
                                    Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
        {
            // The result is the root group's selection as the drag leaves it, so an empty list
            // means that the band took nothing and that no earlier selection survived.
            Drag(AFrom, ATo, 2, AModifiers);
            return Worker->RootGroup()->SelItems();
        }
    };

    // The pointer is driven step by step here, not through Band, because the marks on the
    // components and the mouse grab can only be seen between press and release.
    TEST_F(OverlayTest, ABandSelectsWhatItHoldsInBothDirectionsAndHidesItself)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* b = Com(KIdB);
        TVantComponent* c = Com(KIdC);
        TPagePointer pointer(Worker);
        // The press alone is enough to show the top layer and give it the mouse grab, so the moves
        // that follow go to it and not to the components below.
        pointer.Press(QPointF(250, 50));
        EXPECT_TRUE(Worker->TopLayer()->Visible());
        EXPECT_EQ(Area->Scene()->mouseGrabberItem(), Worker->TopLayer());
        pointer.Move(QPointF(320, 100));
        pointer.Move(QPointF(390, 240));
        EXPECT_TRUE(Worker->TopLayer()->IsAcrossSelecting());
        // The scope mark is a preview that lasts for the drag only. On release it is cleared again
        // and the components that carried it become selected.
        EXPECT_TRUE(b->IsInMultiSelectScope());
        EXPECT_TRUE(c->IsInMultiSelectScope());
        EXPECT_FALSE(Com(KIdA)->IsInMultiSelectScope());
        pointer.Release(QPointF(390, 240));
        EXPECT_EQ(Worker->RootGroup()->SelItems(), (QList<TVantComponent*>{b, c}));
        EXPECT_FALSE(b->IsInMultiSelectScope());
        EXPECT_TRUE(b->IsSelected());
        EXPECT_FALSE(Worker->TopLayer()->Visible());
        EXPECT_EQ(Area->Scene()->mouseGrabberItem(), nullptr);
        EXPECT_TRUE(Frame()->Visible());
        // The frame encloses B and C together: x runs from 300 to 380 and y from 100 to 230, all
        // inside the band from (250, 50) to (390, 240).
        EXPECT_EQ(Frame()->BoundsRect(), QRectF(300, 100, 80, 130));
        ASSERT_FALSE(Selections.isEmpty());
        EXPECT_EQ(Selections.last(), (QList<TVantComponent*>{b, c}));

        // From right-bottom to left-top: the same.
        EXPECT_EQ(Band(QPointF(390, 240), QPointF(250, 50)), (QList<TVantComponent*>{b, c}));
        // A press on empty page alone clears the selection.
        pointer.Click(QPointF(600, 500));
        EXPECT_TRUE(Worker->RootGroup()->SelItems().isEmpty());
    }

    TEST_F(OverlayTest, TouchingIsEnoughWithTheSettingOrWithAltNeverForLockedOnes)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* b = Com(KIdB);
        // The band covers B's left half only.
        const QPointF from(250, 50), to(320, 140);
        // B starts at x 300 and the band ends at x 320, so it reaches into B without holding it.
        // The same drag then gives a different answer for each mode.
        EXPECT_TRUE(Band(from, to).isEmpty());
        EXPECT_EQ(Band(from, to, Qt::AltModifier), QList<TVantComponent*>{b});
        // Alt reverses the setting and does not merely add touching. With the setting on, the
        // plain band takes B, and the band with Alt must hold it whole and so takes nothing.
        SetOptions(true, true);
        EXPECT_EQ(Band(from, to), QList<TVantComponent*>{b});
        EXPECT_TRUE(Band(from, to, Qt::AltModifier).isEmpty());

        // Locked: never, whatever the mode.
        b->SetIsLocked(true, false);
        EXPECT_TRUE(Band(from, to).isEmpty());
        // This band ends at (390, 140) and so would hold all of B. The lock must be what keeps B
        // out, not the reach of the band.
        EXPECT_TRUE(Band(QPointF(250, 50), QPointF(390, 140)).isEmpty());
        SetOptions(false, true);
        EXPECT_TRUE(Band(QPointF(250, 50), QPointF(390, 140)).isEmpty());
        EXPECT_TRUE(Band(from, to, Qt::AltModifier).isEmpty());

        // An invisible interactive component (a hover panel) never either.
        TVantComponent* panel = NewComponent<TFrameTestLine>(Worker->RootGroup(), QStringLiteral("HoverPanel"), 9);
        panel->SetBounds(500, 400, 50, 50);
        // The rectangle holds the panel completely, from (500, 400) to (550, 450), so neither mode
        // could leave it out for its position. C, tested with a rectangle around it, shows that an
        // ordinary component passes in both modes.
        const QRectF around(450, 350, 200, 200);
        for (const bool intersect : {false, true}) {
            EXPECT_FALSE(TVantTopLayer::IsComInAcrossScope(panel, around, intersect)) << intersect;
            EXPECT_TRUE(TVantTopLayer::IsComInAcrossScope(Com(KIdC), QRectF(250, 150, 200, 200), intersect))
                << intersect;
        }
    }

    TEST_F(OverlayTest, OnlyTheFirstBandOverSixFixesTheSelectionModeKeepingIt)
    {
        LoadThreeButtonsAndALine();
        // A band of 5 by 5 stays within the limit of 6 and counts as a slip of the mouse, so the
        // mode is not fixed yet.
        Band(QPointF(600, 500), QPointF(605, 505));
        EXPECT_FALSE(GetAppOption().GetHasConfirmSelectComIntersrect());
        // One side over the limit is enough: this band is 7 wide but only 2 high. The last band of
        // the test shows the same for the height, being 0 wide and 20 high.
        Band(QPointF(600, 500), QPointF(607, 502));
        EXPECT_TRUE(GetAppOption().GetHasConfirmSelectComIntersrect());
        EXPECT_FALSE(GetAppOption().GetIsSelectComIntersect());
        // With the mode fixed, later bands leave the settings alone.
        GetAppOption().SetIsSelectComIntersect(true);
        Band(QPointF(600, 500), QPointF(700, 600));
        EXPECT_TRUE(GetAppOption().GetIsSelectComIntersect());
        EXPECT_TRUE(GetAppOption().GetHasConfirmSelectComIntersrect());

        // The current mode is what the first band keeps.
        SetOptions(true, false);
        Band(QPointF(600, 500), QPointF(600, 520));
        EXPECT_TRUE(GetAppOption().GetHasConfirmSelectComIntersrect());
        EXPECT_TRUE(GetAppOption().GetIsSelectComIntersect());
    }

    TEST_F(OverlayTest, TheContentRefusesDirectSizeChangesAndPaintsARectangle)
    {
        LoadThreeButtonsAndALine();
        TVantPageWorkerContent* content = Worker->Content();
        const QSizeF before = content->Size();
        try {
            content->SetWidth(500);
            // Reached only when the setter returns normally. Without this line a setter that
            // stopped throwing would let the test pass.
            ADD_FAILURE() << "no exception";
        } catch (const TVantException& e) {
            // The two messages are not the same text: the one for the width has two spaces after
            // the comma, the one for the height has one. They are compared exactly, so they can't
            // share a constant.
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("Can not change content Size directly,  you should do this via contentSize property."));
        }
        try {
            content->SetHeight(500);
            ADD_FAILURE() << "no exception";
        } catch (const TVantException& e) {
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("Can not change content Size directly, you should do this via contentSize property."));
        }
        EXPECT_EQ(content->Size(), before);
        // The page worker's own way still works.
        Worker->SetContentSize(QSizeF(800, 600), false);
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(800, 600));

        // A picture of B's rectangle: whole pixels (half to even), B's face inside.
        const QImage shot = content->MakeScreenShotByRect(QRectF(300, 100, 80.5, 30.5));
        EXPECT_EQ(shot.size(), QSize(80, 30));
        EXPECT_GT(qAlpha(shot.pixel(40, 15)), 0);
        // Where no component lies the picture stays transparent, so the page's background is not
        // part of it.
        const QImage empty = content->MakeScreenShotByRect(QRectF(600, 500, 20, 20));
        EXPECT_EQ(qAlpha(empty.pixel(10, 10)), 0);
    }

    TEST_F(OverlayTest, TheEditGroupMaskLeavesItsHollowClearAndAnEmptyHollowPaintsNothing)
    {
        TVantEditGroupMaskLayer mask;
        mask.SetSize(QSizeF(100, 100));
        // Colour and opacity are kept apart: the colour is opaque black, and the alpha is applied
        // when painting. 255 * 0.08 gives about 20, the value expected from the pixels below.
        EXPECT_EQ(mask.MaskAlpha(), 0.08f);
        EXPECT_EQ(mask.MaskColor(), 0xFF000000u);
        EXPECT_FALSE(mask.HitTest());
        mask.SetMaskRect(QRectF(0, 0, 100, 100));
        // Each call starts from a transparent picture, so the alpha read from it comes from the
        // mask alone and nothing is left over from the render before.
        const auto render = [&mask] {
            QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            mask.PaintTo(painter);
            return image;
        };
        // An empty hollow turns the mask off altogether. It does not mean a mask without a hole,
        // which would darken all of the 100 by 100 area.
        mask.SetHollowRect(QRectF(0, 0, 0, 0));
        QImage image = render();
        EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
        EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0);

        // The hollow runs from 20 to 60 both ways, so (40, 40) lies in it, while (5, 5) and (80,
        // 80) lie on either side of it.
        mask.SetHollowRect(QRectF(20, 20, 40, 40));
        image = render();
        EXPECT_NEAR(qAlpha(image.pixel(5, 5)), 20, 2); // 8 % black
        EXPECT_EQ(qAlpha(image.pixel(40, 40)), 0);
        EXPECT_NEAR(qAlpha(image.pixel(80, 80)), 20, 2);
    }

    TEST_F(OverlayTest, TheLinkSetMaskCoversTheWindowOnce)
    {
        Worker->EnterLinkSetState();
        TLinkSetMask* mask = Worker->LinkSetMask();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->parentWidget(), Area->window());
        EXPECT_EQ(mask->geometry(), Area->window()->rect());
        EXPECT_TRUE(mask->isVisible());
        EXPECT_EQ(mask->FillColor(), 0x80000000u);
        // Entering the state a second time must find the mask that is already there. A second one
        // on top would darken the window twice.
        Worker->EnterLinkSetState();
        EXPECT_EQ(Worker->LinkSetMask(), mask);
    }

    TEST_F(OverlayTest, GalleryRubberBand)
    {
        ASSERT_TRUE(Worker->LoadPage(AddFixturePage(QStringLiteral("editor/gallery-page.vbx")), false, false));
        Worker->SetPosition(QPointF(60, 40));
        Worker->SetVisible(true);
        Area->resize(600, 440);
        TPagePointer pointer(Worker);
        pointer.Press(QPointF(460, 20));
        pointer.Move(QPointF(300, 80));
        pointer.Move(QPointF(20, 150));
        ASSERT_TRUE(Worker->TopLayer()->IsAcrossSelecting());

        // The picture has to be taken before the release, since the release hides the band.
        const QImage picture = GrabWindow(Area.get());
        pointer.Release(QPointF(20, 150));
        const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
        // QImage::save does not create missing folders, so the gallery folder must exist first.
        QDir().mkpath(dir);
        ASSERT_TRUE(picture.save(dir + "/rubber-band.png"));
        // The band's outline (the page at 8, 30 in its window chrome).
        EXPECT_EQ(picture.pixelColor(60 + 8 + 20, 40 + 30 + 100), QColor::fromRgba(0xFF41C7D6));
        // The check answers with a description of the difference, and an empty text means that the
        // picture matches its reference.
        const QString difference = CheckAgainstReference(picture, QStringLiteral("gallery/rubber-band"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
