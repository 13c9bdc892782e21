// The sizing rules of resizable editor controls, on plain values and on a control.
#include <gtest/gtest.h>

#include "editor/SizeMoveControl.h"

namespace vantplex::test {
namespace {

    using namespace SizeMoveRules;

    // A 100 x 50 control at (10, 0) in a 1000 x 1000 parent, pressed at APress.
    TSizeMoveGeometry Control100x50(const QPointF& APress)
    {
        TSizeMoveGeometry g;
        g.Pos = QPointF(10, 0);
        g.Size = QSizeF(100, 50);
        g.MouseDownPos = APress;
        g.OldMouseDownPos = APress;
        g.ParentRect = QRectF(0, 0, 1000, 1000);
        g.RestrictSizeRect = QRectF(0, 0, 1000, 1000);
        g.Ratio = 2;
        return g;
    }

    struct TGripCase {
        const char* Name;
        bool TSizeGrips::*Grip;
        QPointF Press;
        QPointF Pointer;
        bool Relative;
        bool Proportional;
        QRectF Expected; // position and size after the step
    };

    TEST(SizeMoveRulesTest, OneStepPerGrip)
    {
        const TGripCase cases[] = {
            // Dragged past the right edge: the right edge stays at 110, the minimum width is kept.
            {"left past right", &TSizeGrips::L, {0, 0}, {120, 0}, true, false, {106, 0, 4, 50}},
            {"left absolute", &TSizeGrips::L, {0, 0}, {30, 0}, false, false, {40, 0, 70, 50}},
            // Stopped by the parent's left edge.
            {"left restricted", &TSizeGrips::L, {0, 0}, {-40, 0}, true, false, {0, 0, 110, 50}},
            {"right below minimum", &TSizeGrips::R, {100, 25}, {2, 25}, true, false, {10, 0, 4, 50}},
            {"right below minimum absolute", &TSizeGrips::R, {100, 25}, {2, 25}, false, false, {10, 0, 4, 50}},
            {"right restricted", &TSizeGrips::R, {100, 25}, {2000, 25}, true, false, {10, 0, 990, 50}},
            {"right absolute unrestricted", &TSizeGrips::R, {100, 25}, {2000, 25}, false, false, {10, 0, 2000, 50}},
            {"bottom follows the pointer", &TSizeGrips::B, {50, 50}, {50, 70}, true, false, {10, 0, 100, 70}},
            {"top past bottom", &TSizeGrips::T, {50, 0}, {50, 80}, true, false, {10, 46, 100, 4}},
            // Proportional right-bottom, ratio 2, pressed exactly on the corner.
            {"proportional narrow", &TSizeGrips::RB, {100, 50}, {60, 80}, true, true, {10, 0, 60, 30}},
            {"proportional height governs", &TSizeGrips::RB, {100, 50}, {300, 50}, true, true, {10, 0, 100, 50}},
            // Proportional left-top keeps the right-bottom corner (110, 50).
            {"proportional left-top", &TSizeGrips::LT, {0, 0}, {-20, 30}, true, true, {70, 30, 40, 20}},
        };
        for (const TGripCase& c : cases) {
            TSizeMoveGeometry g = Control100x50(c.Press);
            TSizeGrips grips;
            grips.*(c.Grip) = true;
            ASSERT_TRUE(SizeByGrip(g, grips, c.Pointer, c.Relative, c.Proportional)) << c.Name;
            EXPECT_EQ(QRectF(g.Pos, g.Size), c.Expected) << c.Name;
            EXPECT_EQ(g.OldMouseDownPos, c.Pointer) << c.Name;
        }
    }

    TEST(SizeMoveRulesTest, BottomStopsAtTheExplicitRectangleEvenWithTheParentRestriction)
    {
        TSizeMoveGeometry g = Control100x50({50, 50});
        g.RestrictSizeRect = QRectF(0, 0, 500, 80);
        TSizeGrips grips;
        grips.B = true;
        grips.R = true;
        SizeByGrip(g, grips, {2000, 120}, true, false);
        EXPECT_EQ(g.Size, QSizeF(990, 80)); // the right edge stops at the parent's right
    }

    TEST(SizeMoveRulesTest, ProportionalFitUsesTheOtherAxisMinimum)
    {
        EXPECT_EQ(FitProportionalSize({60, 80}, 2, {4, 4}), QSizeF(60, 30));
        EXPECT_EQ(FitProportionalSize({300, 50}, 2, {4, 4}), QSizeF(100, 50));
        EXPECT_EQ(FitProportionalSize({1, 10}, 2, {4, 6}), QSizeF(8, 6));   // mw x r where h < mh
        EXPECT_EQ(FitProportionalSize({10, 1}, 0.5, {6, 4}), QSizeF(6, 8)); // mh / r where w < mw
    }

    TEST(SizeMoveRulesTest, HitZonesGrowOnlyOnControlsLargeEnough)
    {
        QRectF small = GripRect({5, 5}, 3);
        InflateGripRect(small, {5, 5}, 3);
        EXPECT_EQ(small, QRectF(2, 2, 6, 6)); // the bare grip square
        QRectF large = GripRect({100, 100}, 3);
        InflateGripRect(large, {100, 100}, 3);
        EXPECT_EQ(large, QRectF(94, 94, 12, 12));
    }

    class TTestSizeControl : public TSizeMoveControl {
    public:
        using TSizeMoveControl::TSizeMoveControl;
        float GetGripSize2() const override { return FGripSize; }
        void Press(const QPointF& AAt, TSizeGrips AGrips)
        {
            FMouseDownPos = FOldMouseDownPos = AAt;
            FCanSize = AGrips;
        }
    };

    TEST(SizeMoveControlTest, SizingAControlAppliesSizeThenPositionAndMarksSizing)
    {
        TVantControl parent;
        parent.SetSize({1000, 1000});
        TTestSizeControl control(&parent);
        control.SetBounds(10, 0, 100, 50);
        EXPECT_EQ(control.MinSize(), QSizeF(4, 4));
        EXPECT_TRUE(control.RestrictSize());
        EXPECT_FALSE(control.Sizing());
        TSizeGrips left;
        left.L = true;
        control.Press({0, 0}, left);
        EXPECT_TRUE(control.IsAnyGripActive());
        control.SizeByGrip({120, 0}, true);
        EXPECT_TRUE(control.Sizing());
        EXPECT_EQ(control.BoundsRect(), QRectF(106, 0, 4, 50));
        control.ClearGrips();
        EXPECT_FALSE(control.IsAnyGripActive());
        // Without a caught grip nothing moves.
        control.SizeByGrip({500, 500}, true);
        EXPECT_EQ(control.BoundsRect(), QRectF(106, 0, 4, 50));
    }

} // namespace
} // namespace vantplex::test
