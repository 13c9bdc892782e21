/*
 * Checks a group of pictures in which at most one is picked, using real clicks, synthetic enter
 * and leave events, and grabbed pixels. The fixture adds three equal images and counts OnChange,
 * so a test can tell a new pick from a repeated one. Picking and hovering both end in a brightness
 * per image, read through BrightnessOf or from the drawn picture.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QPointer>
#include <QTest>

#include "controls/imageselect/ImageSelectGroup.h"
#include "support/HoverEvents.h"

using vantplex::test::SendEnter;
using vantplex::test::SendLeave;

namespace {

QImage Solid(QRgb AColor)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(AColor);
    return image;
}

// A group of three pictures, each 20 x 20, side by side.
class ImageSelectGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Group.resize(80, 20);
        // The images start at x 0, 25 and 50 and are 20 wide, which leaves gaps of 5 and fits the
        // group's width of 80.
        for (int i = 0; i < 3; ++i) {
            TSelectImage* image = Group.AddImage(Solid(qRgb(40, 80, 120)));
            image->setGeometry(i * 25, 0, 20, 20);
        }
        Group.OnChange = [this](QObject* ASender) {
            EXPECT_EQ(ASender, &Group);
            ++Changes;
        };
    }
    QWidget* Item(int AIndex) const { return Group.Items()[AIndex]; }

    TUXImageSelectedGroup Group;
    int Changes = 0;
};

} // namespace

TEST_F(ImageSelectGroupTest, AClickPicksAnImageAndClickingThePickedOneFiresNothing)
{
    EXPECT_EQ(Group.ItemIndex(), -1);
    EXPECT_EQ(Group.GetSelectedItem(), nullptr);
    QTest::mouseClick(Item(1), Qt::LeftButton);
    EXPECT_EQ(Group.ItemIndex(), 1);
    EXPECT_EQ(Group.GetSelectedItem(), Item(1));
    EXPECT_EQ(Changes, 1);
    QTest::mouseClick(Item(1), Qt::LeftButton);
    EXPECT_EQ(Changes, 1);
    // Setting the index fires once; the same index again nothing.
    Group.SetItemIndex(2);
    Group.SetItemIndex(2);
    EXPECT_EQ(Changes, 2);
    EXPECT_DOUBLE_EQ(Group.BrightnessOf(Item(2)), 0.6);
    EXPECT_DOUBLE_EQ(Group.BrightnessOf(Item(1)), 0);
    // Index -1 clears the pick, and that counts as a change like any other.
    Group.SetItemIndex(-1);
    EXPECT_EQ(Group.GetSelectedItem(), nullptr);
    EXPECT_EQ(Changes, 3);
}

TEST_F(ImageSelectGroupTest, HoverBrightensAnyImageButThePickedOne)
{
    SendEnter(Item(0));
    EXPECT_EQ(Group.HoverItem(), Item(0));
    EXPECT_DOUBLE_EQ(Group.BrightnessOf(Item(0)), 0.3);
    SendLeave(Item(0));
    EXPECT_EQ(Group.HoverItem(), nullptr);
    EXPECT_DOUBLE_EQ(Group.BrightnessOf(Item(0)), 0);

    Group.SetItemIndex(1);
    SendEnter(Item(1));
    // The picked image keeps 0.6 under the pointer instead of dropping to the hover value 0.3, and
    // it is not taken as the hover item either.
    EXPECT_DOUBLE_EQ(Group.BrightnessOf(Item(1)), 0.6);
    EXPECT_EQ(Group.HoverItem(), nullptr);
    Group.SetHoverBrighteess(0.1);
    SendEnter(Item(2));
    EXPECT_DOUBLE_EQ(Group.BrightnessOf(Item(2)), 0.1);
}

TEST_F(ImageSelectGroupTest, BrightnessIsAddedToEveryChannelAndDrawn)
{
    const QImage bright = TBrightnessEffect::Brighten(Solid(qRgba(40, 80, 250, 200)), 0.3);
    // 0.3 x 255 = 76 (truncated), capped at 255, alpha kept.
    EXPECT_EQ(bright.pixel(3, 3), qRgba(116, 156, 255, 200));

    Group.SetItemIndex(0);
    const QImage picture = Group.grab().toImage();
    // 0.6 x 255 = 153.
    EXPECT_EQ(QColor(picture.pixel(10, 10)), QColor(193, 233, 255));
    // x 35 lies in the second image, which covers 25 to 44; it is not picked and keeps its own
    // colour.
    EXPECT_EQ(QColor(picture.pixel(35, 10)), QColor(40, 80, 120));
}

TEST_F(ImageSelectGroupTest, TheGroupOwnsItsImages)
{
    QPointer<QWidget> image = Item(2);
    Group.SetItemIndex(2);
    // Deleting an image directly must take it out of the group's list, otherwise Items would hold
    // a dangling pointer.
    delete Item(0);
    // The list follows; the picked image keeps its place in it.
    EXPECT_EQ(Group.Items().size(), 2);
    EXPECT_EQ(Group.GetSelectedItem(), image.data());
    auto* other = new TUXImageSelectedGroup();
    other->AddImage(Solid(qRgb(1, 2, 3)));
    // The QPointer turns null when its widget is destroyed, so it can be asked after the group is
    // gone.
    QPointer<QWidget> owned = other->Items()[0];
    delete other;
    EXPECT_TRUE(owned.isNull());
}
