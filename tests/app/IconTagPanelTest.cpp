// The icon panel's own controls: the enlarged preview under the mouse and the tag boxes
// (their layout, the more button and its menu, the choice of a tag).
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/libraries/IconZoomer.h"

namespace vantplex::test {
namespace {

    TEST(IconZoomer, APictureSizesThePreviewAndNoPictureKeepsTheLast)
    {
        QWidget window;
        TIconZoomer zoomer(&window);
        EXPECT_TRUE(zoomer.testAttribute(Qt::WA_TransparentForMouseEvents));
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        zoomer.SetSourceData(icon, QStringLiteral("警告,提示"));
        EXPECT_EQ(zoomer.size(), QSize(144, 174));
        EXPECT_EQ(zoomer.ImageRect().size(), QSize(80, 80));
        EXPECT_EQ(zoomer.LayoutRect(), QRect(10, 5, 124, 80));
        EXPECT_TRUE(zoomer.LayoutRect().contains(zoomer.ImageRect()));
        EXPECT_GT(zoomer.TextRect().top(), zoomer.LayoutRect().bottom());
        // The preview keeps its own copy of the picture.
        icon.fill(Qt::blue);
        EXPECT_EQ(zoomer.SourceBmp().pixelColor(0, 0), QColor(Qt::red));

        // The picture is drawn at 80 x 80 in the middle of its row.
        zoomer.show();
        QImage drawn(zoomer.size(), QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        zoomer.render(&drawn);
        EXPECT_EQ(drawn.pixelColor(zoomer.ImageRect().topLeft() + QPoint(1, 1)), QColor(Qt::red));
        EXPECT_EQ(drawn.pixelColor(zoomer.ImageRect().bottomRight() - QPoint(1, 1)), QColor(Qt::red));

        // No picture: what it showed stays.
        zoomer.SetSourceData(QImage(), QStringLiteral("other"));
        EXPECT_EQ(zoomer.SourceName(), QStringLiteral("警告,提示"));
        EXPECT_EQ(zoomer.SourceBmp().size(), QSize(64, 64));
        EXPECT_EQ(zoomer.LayoutRect().height(), 80);
        // A smaller picture makes the row lower; the picture keeps its 80 x 80.
        zoomer.SetSourceData(QImage(24, 24, QImage::Format_ARGB32), QStringLiteral("s"));
        EXPECT_EQ(zoomer.LayoutRect().height(), 40);
        EXPECT_EQ(zoomer.ImageRect().size(), QSize(80, 80));
    }

} // namespace
} // namespace vantplex::test
