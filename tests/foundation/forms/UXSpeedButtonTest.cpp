#include <gtest/gtest.h>

#include <QPainter>

#include "foundation/forms/UXSpeedButton.h"

TEST(UXSpeedButton, DefaultsAndCheckedState)
{
    TUXSpeedButton b;
    EXPECT_EQ(b.BitmapSize(), 16);
    EXPECT_DOUBLE_EQ(b.HoverAlpha(), 0.1);
    EXPECT_FALSE(b.TextVisible());
    EXPECT_EQ(b.group(), nullptr);

    b.SetIsChecked(true); // ignored while not checkable
    EXPECT_FALSE(b.IsChecked());
    b.SetCanChecked(true);
    b.SetIsChecked(true);
    EXPECT_TRUE(b.IsChecked());
    b.SetCanChecked(true); // setting it again unchecks
    EXPECT_FALSE(b.IsChecked());

    b.SetDropDownArrowVisible(true);
    EXPECT_TRUE(b.DropDownArrowVisible());
    b.SetTextVisible(true);
    EXPECT_FALSE(b.DropDownArrowVisible());
}

TEST(UXSpeedButton, PaintsItsPictureCentredWithoutEnlarging)
{
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    TUXSpeedButton b;
    b.resize(30, 24);
    b.SetBitmap(picture);
    picture.fill(Qt::blue); // the button keeps its own copy
    QImage out(30, 24, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    b.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(out.pixel(15, 12), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(out.pixel(15 - 5, 12)), 0); // 8 pixels wide, not stretched to 16
    int clicks = 0;
    QObject::connect(&b, &QAbstractButton::clicked, [&] { ++clicks; });
    b.click();
    EXPECT_EQ(clicks, 1);
}
