#include <gtest/gtest.h>

#include <QGraphicsRectItem>

#include "controls/ScrollLay.h"

TEST(ScrollLay, ScrollsWithinTheContentOnlyWhenUnlocked)
{
    TScrollLay lay;
    QGraphicsRectItem content(0, 0, 300, 1000);
    lay.SetViewportSize({200, 400});
    lay.SetMaxValue({300, 1000});
    lay.SetScrolledControl(&content);
    int scrolls = 0;
    lay.OnVerScroll = [&](TScrollLay*) { ++scrolls; };

    lay.ScrollBy(50, 50); // a new layer is locked
    EXPECT_EQ(content.pos(), QPointF(0, 0));

    lay.Locked = false;
    lay.ScrollBy(50, 50);
    EXPECT_EQ(content.pos(), QPointF(-50, -50));
    lay.ScrollBy(1000, 1000);
    EXPECT_EQ(lay.HPosition(), 100);
    EXPECT_EQ(lay.VPosition(), 600);
    lay.ScrollTo(-5, 10);
    EXPECT_EQ(content.pos(), QPointF(0, -10));
    EXPECT_EQ(scrolls, 3);

    // Content no larger than the viewport does not scroll on that axis.
    lay.SetMaxValue({100, 1000});
    lay.ScrollBy(40, 0);
    EXPECT_EQ(lay.HPosition(), 0);
    lay.CanHoriScroll = false;
    lay.SetMaxValue({300, 1000});
    lay.ScrollTo(40, 0);
    EXPECT_EQ(lay.HPosition(), 0);
}
