/*
 * Checks the layout, clicks and painting of a drawer in which at most one item is open. TDrawer
 * builds a group of six items under a fake clock and notes which items report being opened.
 * Opening or closing only starts an animation, so the tests call TVantClock::Advance before they
 * read the final positions. The last two tests use a title and an item on their own, without a
 * group or a clock.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPainter>
#include <QTest>

#include "controls/drawer/VantDrawer.h"
#include "foundation/core/VantClock.h"
#include "support/FakeClockAnimationDriver.h"

using vantplex::test::TFakeClockAnimationDriver;

namespace {

// Six items of title height 25 in a group 200 x 400.
struct TDrawer {
    TDrawer()
    {
        Group.resize(200, 400);
        for (int i = 0; i < 6; ++i) {
            auto* content = new QListWidget();
            TVantDrawerItem* item = Group.AddItem(QStringLiteral("第%1组").arg(i), content);
            item->SetTitleHeight(25);
        }
        // The handler holds this, so a TDrawer must stay where it was built and not be copied or
        // moved.
        Group.OnItemOpened = [this](TVantDrawerItem* AItem) { Opened.append(AItem); };
        Group.show();
    }
    QList<int> Tops() const
    {
        QList<int> tops;
        for (TVantDrawerItem* item : Group.Items())
            tops.append(item->y());
        return tops;
    }
    QList<int> Heights() const
    {
        QList<int> heights;
        for (TVantDrawerItem* item : Group.Items())
            heights.append(item->height());
        return heights;
    }
    void ClickTitle(int AIndex) { QTest::mouseClick(Group.Items()[AIndex]->Title(), Qt::LeftButton); }

    // Declared before Group, so the fake clock is in place when the group is built and outlives
    // it.
    TFakeClockAnimationDriver Clock;
    TVantDrawerGroup Group;
    QList<TVantDrawerItem*> Opened;
};

} // namespace

TEST(VantDrawer, TheOpenItemFillsTheSpaceBetweenTheTitles)
{
    TDrawer d;
    EXPECT_DOUBLE_EQ(d.Group.AnimationDuration(), 0.01);
    EXPECT_EQ(d.Tops(), (QList<int>{0, 25, 50, 75, 100, 125}));
    d.Group.OpenItem(d.Group.Items()[2]);
    EXPECT_TRUE(d.Group.IsAnimating());
    // The first step of 5 leaves the animation of 0.01 running; 10 more take it past its end.
    TVantClock::Advance(5);
    EXPECT_TRUE(d.Group.IsAnimating());
    // Midway the open item already reaches down to the next item.
    EXPECT_EQ(d.Group.Items()[2]->y() + d.Group.Items()[2]->height(), d.Group.Items()[3]->y());
    TVantClock::Advance(10);
    EXPECT_FALSE(d.Group.IsAnimating());
    // The six titles take 150 of the 400 pixels and leave 250 for the content. Item 2 is thus 25 +
    // 250 = 275 high, and item 3 starts at 50 + 275 = 325.
    EXPECT_EQ(d.Tops(), (QList<int>{0, 25, 50, 325, 350, 375}));
    EXPECT_EQ(d.Heights(), (QList<int>{25, 25, 275, 25, 25, 25}));
    EXPECT_EQ(d.Group.Items()[2]->ContentTargetCtrl()->height(), 250);
    EXPECT_EQ(d.Opened, (QList<TVantDrawerItem*>{d.Group.Items()[2]}));

    // A resize keeps the titles at the bottom.
    d.Group.resize(200, 500);
    // The extra 100 pixels all go to the open item, and at once: the clock is not advanced here.
    EXPECT_EQ(d.Tops(), (QList<int>{0, 25, 50, 425, 450, 475}));
}

TEST(VantDrawer, ClickingTitlesOpensOneAndClosesTheRest)
{
    TDrawer d;
    d.ClickTitle(2);
    TVantClock::Advance(20);
    // Drops the entry of the first opening, so the list below shows only what the second click
    // reports.
    d.Opened.clear();

    // Another title: it opens, the third closes; told once.
    d.ClickTitle(4);
    TVantClock::Advance(20);
    EXPECT_EQ(d.Opened, (QList<TVantDrawerItem*>{d.Group.Items()[4]}));
    EXPECT_EQ(d.Group.OpenedItem(), d.Group.Items()[4]);
    EXPECT_FALSE(d.Group.Items()[2]->IsOpen());
    EXPECT_EQ(d.Tops(), (QList<int>{0, 25, 50, 75, 100, 375}));
    EXPECT_EQ(d.Heights(), (QList<int>{25, 25, 25, 25, 275, 25}));

    // The open title: every item collapses to its title, stacked from the top.
    d.ClickTitle(4);
    TVantClock::Advance(20);
    EXPECT_EQ(d.Group.OpenedItem(), nullptr);
    EXPECT_EQ(d.Tops(), (QList<int>{0, 25, 50, 75, 100, 125}));
    // The parentheses matter: this is six values of 25, while braces would make a list of the two
    // values 6 and 25.
    EXPECT_EQ(d.Heights(), (QList<int>(6, 25)));
}

TEST(VantDrawer, UnequalTitlesEndWhereTheirHeightsAddUp)
{
    TDrawer d;
    // The titles now add up to 40 + 4 x 25 + 30 = 170, leaving 230 for the content. Item 1 gets 25
    // + 230 = 255 and item 2 starts at 40 + 255 = 295.
    d.Group.Items()[0]->SetTitleHeight(40);
    d.Group.Items()[5]->SetTitleHeight(30);
    d.Group.OpenItem(d.Group.Items()[1]);
    TVantClock::Advance(20);
    EXPECT_EQ(d.Tops(), (QList<int>{0, 40, 295, 320, 345, 370}));
    EXPECT_EQ(d.Group.Items()[1]->height(), 255);
}

TEST(VantDrawer, TitlePainting)
{
    TVantDrawerTitle title;
    title.resize(160, 25);
    title.SetTitleHeight(25);
    title.SetTitleText(QStringLiteral("交互"));
    // Blue text, a red border and a dark grey arrow let the pixel checks tell the three parts
    // apart.
    title.SetTitleTextColor(0xFF0000FFu);
    title.SetSides(TSides{TSide::Top});
    title.SetBorderColor(0xFFFF0000u);
    EXPECT_EQ(title.ArrowColor(), 0xFF1A1A1Au);
    const QImage closed = title.MakeScreenshotWithNotScenceScale();
    ASSERT_EQ(closed.size(), QSize(160, 25));
    // The closed triangle: its tip column at x 10 inked from row 9 on.
    EXPECT_EQ(QColor(closed.pixel(10, 12)), QColor(0x1A, 0x1A, 0x1A));
    EXPECT_EQ(QColor(closed.pixel(11, 12)), QColor(0x1A, 0x1A, 0x1A));
    EXPECT_EQ(QColor(closed.pixel(9, 12)), QColor(Qt::white));
    EXPECT_EQ(QColor(closed.pixel(10, 8)), QColor(Qt::white));
    // Row 9 only has to differ from white, while row 12 must have the full arrow colour.
    EXPECT_NE(QColor(closed.pixel(10, 9)), QColor(Qt::white));
    EXPECT_EQ(QColor(closed.pixel(10, 17)), QColor(Qt::white));
    // Only the top border, in its colour.
    EXPECT_EQ(QColor(closed.pixel(80, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(closed.pixel(80, 24)), QColor(Qt::white));
    EXPECT_EQ(QColor(closed.pixel(0, 12)), QColor(Qt::white));
    // The text starts at x 25.
    int firstText = -1;
    // Scans column by column to the right of the arrow and below the border. The break leaves only
    // the inner loop; the outer one stops because firstText is set. If no text is found, the -1
    // fails the check below.
    for (int x = 16; x < 160 && firstText < 0; ++x)
        for (int y = 2; y < 23; ++y)
            if (qBlue(closed.pixel(x, y)) > 128 && qRed(closed.pixel(x, y)) < 128) {
                firstText = x;
                break;
            }
    EXPECT_GE(firstText, 25);
    EXPECT_LE(firstText, 28);

    // Open: the triangle points down to the right, 5 high from row 10.
    title.SetIsOpen(true);
    // The earlier image is a snapshot, so the open state needs a new one.
    const QImage open = title.MakeScreenshotWithNotScenceScale();
    EXPECT_EQ(QColor(open.pixel(14, 14)), QColor(0x1A, 0x1A, 0x1A));
    EXPECT_EQ(QColor(open.pixel(10, 11)), QColor(Qt::white));
    EXPECT_EQ(QColor(open.pixel(14, 9)), QColor(Qt::white));
}

TEST(VantDrawer, ContentIsReplacedNotAdded)
{
    TVantDrawerItem item;
    item.resize(100, 120);
    item.show();
    EXPECT_EQ(item.TitleText(), QStringLiteral("Title"));
    auto* first = new QWidget();
    auto* second = new QWidget();
    item.SetContentTargetCtrl(first);
    item.SetContentTargetCtrl(second);
    // The replaced content is released, not deleted: it ends up without a parent, and the caller
    // has to free it, as done below.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parentWidget(), item.ContentContainer());
    EXPECT_EQ(item.ContentContainer()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), (QList<QWidget*>{second}));
    delete first;
    // The title is 20 high at creation, the content under it.
    EXPECT_EQ(item.ContentContainer()->geometry(), QRect(0, 20, 100, 100));
    const QImage half = item.MakeScreenshotScaleSize(QSizeF(0.5, 0.5));
    EXPECT_EQ(half.size(), QSize(50, 60));
}
