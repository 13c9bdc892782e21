// Snapping: the candidates of a moved rectangle and of a resize point as tables over
// plain rectangles, what the page worker offers to snap to, and a headless drag that
// lands on a neighbour's edge while the alignment line shows.
#include <gtest/gtest.h>

#include "SelectFrameFixture.h"
#include "editor/SnapAlign.h"
#include "editor/SnapAlignLine.h"
#include "editor/shell/VantShellFrame.h"

void PrintTo(const TSnapAlignRec& ARec, std::ostream* AOut)
{
    static const char* const names[] = {"Left", "Center", "Right", "Top", "Middle", "Bottom"};
    *AOut << "(" << ARec.Value << " " << names[ARec.Align] << (ARec.IsShowLine ? "" : " noline") << ")";
}

namespace vantplex::test {
namespace {

    using TRecs = QList<TSnapAlignRec>;

    // A page area of 1000 x 800 with one sibling B at (100, 100), 80 x 30.
    TSnapAlignScene SceneWithB()
    {
        TSnapAlignScene scene;
        scene.Area = QSizeF(1000, 800);
        scene.ContentSize = QSizeF(1000, 800);
        scene.Siblings.append({QRectF(100, 100, 80, 30), false, QRectF()});
        return scene;
    }

    struct TMoveCase {
        const char* Name;
        QRectF Rect;
        TRecs Expected;
    };

    TEST(SnapAlign, MovingAgainstASiblingAndTheArea)
    {
        const TMoveCase cases[] = {
            // Same column, far below: the left edges within 4 units (both ends included).
            {"left +3", QRectF(103, 300, 50, 20), {{100, AlLeft, true}}},
            {"left +4", QRectF(104, 300, 50, 20), {{100, AlLeft, true}}},
            {"left -4", QRectF(96, 300, 50, 20), {{100, AlLeft, true}}},
            {"left +5", QRectF(105, 300, 50, 20), {}},
            // Beside B: right + 10 only when the y ranges meet (touching counts).
            {"right+10 beside", QRectF(193, 110, 40, 20), {{190, AlLeft, true}, {130, AlBottom, true}}},
            {"right+10 touching", QRectF(193, 130, 40, 20), {{190, AlLeft, true}}},
            {"right+10 far above", QRectF(193, 50, 40, 20), {}},
            {"right edge far above", QRectF(182, 50, 40, 20), {}},
            {"right edge beside", QRectF(182, 105, 40, 10), {{180, AlLeft, true}}},
            // Centre to centre between components: +-2.
            {"centre +2", QRectF(122, 300, 40, 20), {{140, AlCenter, true}}},
            {"centre +3", QRectF(123, 300, 40, 20), {}},
            // Centre to the area's centre: +-4.
            {"area centre +4", QRectF(484, 300, 40, 20), {{500, AlCenter, true}}},
            {"area centre +5", QRectF(485, 300, 40, 20), {}},
            // A top match alone.
            {"top only", QRectF(500, 102, 40, 20), {{100, AlTop, true}}},
        };
        const TSnapAlignScene scene = SceneWithB();
        for (const TMoveCase& c : cases)
            EXPECT_EQ(CalcMovingSnapAligns(scene, c.Rect), c.Expected) << c.Name;
    }

    TEST(SnapAlign, EmptyGroupStillSnapsToTheEdgeAndItsMargins)
    {
        TSnapAlignScene scene;
        scene.Area = QSizeF(1000, 800);
        const std::pair<double, TRecs> cases[] = {
            {3, {{0, AlLeft, true}}},       {12, {{10, AlLeft, true}}}, {22, {{20, AlLeft, true}}}, {15, {}},
            {953, {{990, AlRight, true}}}, // right edge 993 near 990 (first match)
            {958, {{1000, AlRight, true}}},
        };
        for (const auto& [x, expected] : cases)
            EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(x, 300, 40, 20)), expected) << x;
        // Top and bottom edges the same way.
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(300, 11, 40, 20)), (TRecs{{10, AlTop, true}}));
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(300, 768, 40, 20)), (TRecs{{790, AlBottom, true}}));
    }

    TEST(SnapAlign, GuideCandidatesDrawNoLineAndSiblingsComeLast)
    {
        TSnapAlignScene scene = SceneWithB();
        scene.GuideLines = {{true, false, 250}, {false, false, 302}};
        // A guide line with IsHori matches x, the other y; neither draws a line.
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(252, 300, 40, 20)),
                  (TRecs{{250, AlLeft, false}, {302, AlTop, false}}));
        // Near both a guide and the sibling: the sibling's candidate comes later and wins.
        scene.GuideLines = {{true, false, 101}};
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(103, 300, 50, 20)),
                  (TRecs{{101, AlLeft, false}, {100, AlLeft, true}}));
    }

    TEST(SnapAlign, NoAreaCentreWhenNotTestedValuesRoundHalfToEvenAndTheOffsetIsAdded)
    {
        TSnapAlignScene scene;
        scene.Area = QSizeF(1000, 800);
        scene.IsTestAreaCenter = false;
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(480, 300, 40, 20)), TRecs{});

        scene.Siblings = {{QRectF(100.5, 300, 80, 30), false, QRectF()}, {QRectF(301.5, 500, 80, 30), false, QRectF()}};
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(101, 100, 40, 20)), (TRecs{{100, AlLeft, true}}));
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(301, 100, 40, 20)), (TRecs{{302, AlLeft, true}}));
        // Group coordinates back to content coordinates: x by round(30.5) = 30, y by round(41.5) = 42.
        scene.PosOffset = QPointF(30.5, 41.5);
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(101, 302, 40, 20)),
                  (TRecs{{130, AlLeft, true}, {342, AlTop, true}}));
    }

    TEST(SnapAlign, InnerRectangles)
    {
        TSnapAlignScene scene;
        scene.Area = QSizeF(1000, 800);
        scene.IsTestAreaCenter = false;
        // A sibling at (100, 100), 200 x 100, with an inner rectangle 20 units in.
        scene.Siblings = {{QRectF(100, 100, 200, 100), true, QRectF(20, 20, 160, 60)}};
        // Inner left whatever the y ranges; inner top only when the x ranges meet.
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(121, 500, 40, 20)), (TRecs{{120, AlLeft, true}}));
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(500, 121, 40, 20)), TRecs{});
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(150, 121, 40, 20)), (TRecs{{120, AlTop, true}}));
        // Inner bottom whether or not the ranges meet.
        EXPECT_EQ(CalcMovingSnapAligns(scene, QRectF(500, 162, 40, 20)), (TRecs{{180, AlBottom, true}}));
    }

    struct TSizeCase {
        const char* Name;
        int Flags;
        QPointF Point;
        TSnapSizingSides Sides;
        TRecs Expected;
    };

    TEST(SnapAlign, SizingAPoint)
    {
        TSnapAlignScene scene;
        scene.ContentSize = QSizeF(1000, 800);
        // A left neighbour at (100, 100), 80 x 30, with an inner rectangle whose right edge
        // lies at 188.
        scene.Siblings = {{QRectF(100, 100, 80, 30), true, QRectF(5, 5, 83, 20)}};
        const QRectF frame(185, 100, 50, 30); // beside the neighbour
        const TSnapSizingSides right{false, true, false, false};
        const TSnapSizingSides left{true, false, false, false};
        const TSizeCase cases[] = {
            // Right grip near neighbour right + 10: nothing, and the inner right (188) is
            // not tried either.
            {"right grip at right+10", 1, QPointF(191, 400), right, {}},
            {"left grip at right+10", 1, QPointF(191, 400), left, {{190, AlLeft, true}}},
            {"neighbour's edge", 1, QPointF(182, 400), right, {{180, AlLeft, true}}},
            {"neighbour's centre +2", 1, QPointF(142, 400), right, {{140, AlLeft, true}}},
            {"neighbour's centre +3", 1, QPointF(143, 400), right, {}},
            // The content's edges in their order: 0, M, 2M, CW, CW - 2M, CW - M.
            {"content right", 1, QPointF(998, 400), right, {{1000, AlLeft, true}}},
            {"content right - M", 1, QPointF(993, 400), right, {{990, AlLeft, true}}},
            {"content top margin", 2, QPointF(500, 9), right, {{10, AlTop, true}}},
            // Flags pick the axes.
            {"y only", 2, QPointF(12, 500), right, {}},
            {"both", 3, QPointF(12, 9), right, {{10, AlLeft, true}, {10, AlTop, true}}},
        };
        for (const TSizeCase& c : cases)
            EXPECT_EQ(CalcSizingSnapAligns(scene, frame, c.Flags, c.Point, c.Sides), c.Expected) << c.Name;

        scene.GuideLines = {{true, false, 600}, {false, false, 600}};
        EXPECT_EQ(CalcSizingSnapAligns(scene, frame, 3, QPointF(602, 597), right),
                  (TRecs{{600, AlLeft, false}, {600, AlTop, false}}));
    }

    TEST(SnapAlign, ATopMatchAloneIsNotHorizontal)
    {
        const TRecs top = CalcMovingSnapAligns(SceneWithB(), QRectF(500, 102, 40, 20));
        ASSERT_EQ(top.size(), 1);
        EXPECT_FALSE(HasHoriSnapAlign(top));
        EXPECT_TRUE(HasHoriSnapAlign(CalcMovingSnapAligns(SceneWithB(), QRectF(103, 300, 50, 20))));
    }

    // ---- the page worker ----

    class SnapDragTest : public SelectFrameTest {};

    TEST_F(SnapDragTest, TheWorkerOffersUnselectedComponentsAndTheAreaCentreByPlatform)
    {
        LoadThreeButtonsAndALine();
        Select({Com(KIdA)});
        TSnapAlignScene scene = Worker->GetSnapAlignScene();
        EXPECT_EQ(scene.Siblings.size(), 3); // B, C and the line
        EXPECT_EQ(scene.Siblings.first().Bounds, QRectF(300, 100, 80, 30));
        EXPECT_EQ(scene.Area, QSizeF(1024, 768));
        EXPECT_TRUE(scene.IsTestAreaCenter);
        // A group laid out relative to itself: its own size, the centre always tested.
        Worker->RootGroup()->SetChildrenCoordinateMode(cmRelative);
        scene = Worker->GetSnapAlignScene();
        EXPECT_EQ(scene.Area, Worker->RootGroup()->Size());
        EXPECT_TRUE(scene.IsTestAreaCenter);

        // A blank project never snaps to the page centre.
        delete Worker;
        Worker = nullptr;
        Probe = nullptr;
        TVantProjectParams blank;
        blank.Create(MtBlank, QSizeF(1024, 768));
        Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), blank);
        EXPECT_FALSE(Worker->GetSnapAlignScene().IsTestAreaCenter);
        Worker->RootGroup()->SetChildrenCoordinateMode(cmRelative);
        EXPECT_TRUE(Worker->GetSnapAlignScene().IsTestAreaCenter);
    }

    TEST_F(SnapDragTest, ADragReleasedThreeUnitsOffANeighboursLeftEdgeLandsOnIt)
    {
        LoadThreeButtonsAndALine();
        Worker->SetIsSnapAlign(true);
        Worker->SetScaleSize(QSizeF(2, 2));
        TVantComponent* a = Com(KIdA);
        TPagePointer pointer(Worker);
        pointer.Click(QPointF(140, 120));
        ASSERT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{a});

        // A's left edge travels to 303, three units right of B's (and C's) left edge 300.
        pointer.Press(QPointF(140, 120));
        pointer.Move(QPointF(240, 140));
        pointer.Move(QPointF(343, 170));
        TSnapAlignLine* line = Worker->LeftSnapAlignLine();
        EXPECT_TRUE(line->Visible());
        EXPECT_EQ(line->X(), 300);
        EXPECT_FLOAT_EQ(line->StrokeThickness(), 0.5f);
        EXPECT_EQ(line->Y(), -Worker->ShellFrame()->Padding().Top);
        EXPECT_EQ(line->Height(), Worker->Height());
        EXPECT_EQ(Frame()->Position(), QPointF(300, 150));
        // A's right edge (383) lies near B's too.
        EXPECT_TRUE(Worker->RightSnapAlignLine()->Visible());
        EXPECT_EQ(Worker->RightSnapAlignLine()->X(), 380);
        for (TSnapAlignLine* other : {Worker->CenterSnapAlignLine(), Worker->TopSnapAlignLine(),
                                      Worker->BottomSnapAlignLine(), Worker->MiddleAlignLine()})
            EXPECT_FALSE(other->Visible());
        pointer.Release(QPointF(343, 170));
        EXPECT_EQ(a->Position(), QPointF(300, 150));
        EXPECT_FALSE(line->Visible());

        // Five units off: no snap.
        Drag(QPointF(340, 170), QPointF(345, 170), 2);
        EXPECT_EQ(a->Position(), QPointF(305, 150));
    }

    TEST_F(SnapDragTest, LinesFollowTheZoomAndTheColour)
    {
        LoadThreeButtonsAndALine();
        // Shown with the page worker, the lines stay hidden.
        for (TSnapAlignLine* line : {Worker->LeftSnapAlignLine(), Worker->MiddleAlignLine()})
            EXPECT_FALSE(line->Visible());
        EXPECT_FLOAT_EQ(Worker->TopSnapAlignLine()->StrokeThickness(), 1.0f);
        Worker->SetScaleSize(QSizeF(4, 4));
        EXPECT_FLOAT_EQ(Worker->TopSnapAlignLine()->StrokeThickness(), 0.25f);
        Worker->SetSnapAlignLineColor(0xFF00FF00);
        EXPECT_EQ(Worker->LeftSnapAlignLine()->StrokeColor(), 0xFF00FF00u);
        EXPECT_EQ(Worker->BottomSnapAlignLine()->StrokeColor(), 0xFF00FF00u);
        EXPECT_EQ(Worker->CenterSnapAlignLine()->StrokeColor(), 0xFFFF0000u);
        EXPECT_EQ(Worker->MiddleAlignLine()->StrokeColor(), 0xFFFF0000u);
        // Only leading lines for a resize.
        Worker->SnapAlignList() = {{10, AlLeft, true}, {20, AlRight, true}, {30, AlTop, true}, {40, AlMiddle, true}};
        Worker->ShowSnapAlignlines(true);
        EXPECT_TRUE(Worker->LeftSnapAlignLine()->Visible());
        EXPECT_TRUE(Worker->TopSnapAlignLine()->Visible());
        EXPECT_FALSE(Worker->RightSnapAlignLine()->Visible());
        EXPECT_FALSE(Worker->MiddleAlignLine()->Visible());
        Worker->ShowSnapAlignlines(false);
        EXPECT_TRUE(Worker->RightSnapAlignLine()->Visible());
        EXPECT_EQ(Worker->MiddleAlignLine()->Y(), 40);
        Worker->HideSnapAlignlines();
        EXPECT_FALSE(Worker->LeftSnapAlignLine()->Visible());
    }

    TEST_F(SnapDragTest, TheWorkersListTellsTheAxisAndGoesWithThePage)
    {
        LoadThreeButtonsAndALine();
        Select({Com(KIdA)});
        // A's top edge 3 below B's, far to its right: a top match alone.
        Worker->CalcMovingSnapAligns(QRectF(600, 103, 80, 50));
        ASSERT_EQ(Worker->SnapAlignList(), (QList<TSnapAlignRec>{{100, AlTop, true}}));
        EXPECT_TRUE(Worker->HasSnapAligns());
        EXPECT_FALSE(Worker->IsSnapAlignHori());
        Worker->CalcMovingSnapAligns(QRectF(303, 400, 80, 30));
        EXPECT_TRUE(Worker->IsSnapAlignHori());
        // Clearing the page empties the list.
        Worker->Clear(false, false);
        EXPECT_FALSE(Worker->HasSnapAligns());
    }

} // namespace
} // namespace vantplex::test
