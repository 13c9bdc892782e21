// The picture budget: sizes within it stay as asked, larger ones shrink to the largest of
// the same proportions within it, whatever the numbers; screenshots of controls larger
// than it are made smaller and hold the whole control; filters work within it.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <limits>

#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/drawing/ImageBudget.h"
#include "foundation/drawing/ImageFilters.h"

namespace {

constexpr qreal KInf = std::numeric_limits<qreal>::infinity();
const qreal KNan = std::nan("");

qint64 Pixels(const QSize& ASize)
{
    return qint64(ASize.width()) * ASize.height();
}

TEST(ImageBudgetTest, SizesWithinTheBudgetStayAndLargerOnesShrinkInProportion)
{
    const struct {
        qreal W, H;
        QSize Expected; // empty: shrunk, checked below
    } cases[] = {
        {1, 1, {1, 1}},
        {1920, 1080, {1920, 1080}},
        {100.9, 20.2, {100, 20}},
        {4096, 4096, {4096, 4096}},
        {16777216, 1, {16777216, 1}},
        {4097, 4096, {}},
        {40000, 40000, {}},
        {60000, 20000, {}},
        {1e6, 1e6, {}},
        {1, 1e9, {1, 16777216}},
        {1e9, 2, {16777216, 1}},
        {1e300, 1e300, {}},
    };
    for (const auto& c : cases) {
        const QSize size = BoundedImageSize(c.W, c.H);
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
        EXPECT_LE(Pixels(size), MaxImagePixels);
        if (!c.Expected.isEmpty()) {
            EXPECT_EQ(size, c.Expected);
            continue;
        }
        // As large as the budget lets it, in the proportions asked.
        EXPECT_GT(Pixels(size), MaxImagePixels * 99 / 100);
        EXPECT_NEAR(qreal(size.width()) / size.height(), c.W / c.H, 0.01 * c.W / c.H);
    }
    for (const auto& [w, h] : {std::pair{0.0, 10.0}, std::pair{10.0, 0.5}, std::pair{-5.0, 10.0}, std::pair{KNan, 10.0},
                               std::pair{10.0, KInf}})
        EXPECT_TRUE(BoundedImageSize(w, h).isEmpty()) << w << " x " << h;
    EXPECT_TRUE(NewBoundedImage(KNan, 1).isNull());

    const QImage made = NewBoundedImage(40000, 40000, Qt::white);
    EXPECT_EQ(made.size(), BoundedImageSize(40000, 40000));
    EXPECT_EQ(made.pixel(made.width() - 1, made.height() - 1), qRgb(255, 255, 255));
    EXPECT_NEAR(BoundedImageFactor(made, QSizeF(40000, 40000)).width(), 0.1024, 0.001);
}

TEST(ImageBudgetTest, AScaleShrinksUntilItsPictureFitsTheBudget)
{
    const struct {
        qreal W, H, Scale;
        bool Kept;
    } cases[] = {
        {1920, 1080, 2, true},    {2048, 2048, 2, true},  {2048, 2048, 2.01, false}, {40000, 40000, 1, false},
        {40000, 40000, 4, false}, {360, 5000, 1.6, true}, {1, 1e7, 1, true},         {1, 1e8, 1, false},
        {1e6, 1e-3, 1, true},     {100, 100, KNan, true}, {KInf, 100, 1, true},      {100, 100, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + " at " + std::to_string(c.Scale));
        const qreal scale = FitScaleToImageBudget(c.W, c.H, c.Scale);
        if (c.Kept) {
            EXPECT_TRUE(scale == c.Scale || (std::isnan(scale) && std::isnan(c.Scale)));
            continue;
        }
        EXPECT_LT(scale, c.Scale);
        const qreal pixels = std::ceil(c.W * scale) * std::ceil(c.H * scale);
        EXPECT_LE(pixels, qreal(MaxImagePixels));
        EXPECT_GT(pixels, qreal(MaxImagePixels) * 0.99);
    }
}

// A control of 40,000 x 40,000 units: a diagonal red line on white.
class TBigControl : public IPaintableControl {
public:
    QSizeF PaintSize() const override { return {40000, 40000}; }
    QPointF PaintPosition() const override { return {0, 0}; }
    void PaintTo(QPainter& APainter, const QRectF& ATarget) override
    {
        APainter.save();
        APainter.translate(ATarget.topLeft());
        APainter.scale(ATarget.width() / 40000, ATarget.height() / 40000);
        APainter.fillRect(QRectF(0, 0, 40000, 40000), Qt::white);
        APainter.setPen(QPen(Qt::red, 400));
        APainter.drawLine(QPointF(0, 0), QPointF(40000, 40000));
        APainter.restore();
    }
};

TEST(ImageBudgetTest, ShotsOfControlsBeyondTheBudgetHoldTheWholeControlSmaller)
{
    TBigControl control;
    const QImage shot = MakeControlScreenShot(&control);
    ASSERT_FALSE(shot.isNull());
    EXPECT_LE(Pixels(shot.size()), MaxImagePixels);
    // The line reaches the far corner: the whole control is in the shot.
    EXPECT_EQ(shot.pixel(shot.width() - 2, shot.height() - 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(shot.width() - 2, 1), qRgb(255, 255, 255));

    const QImage scaled = CreateControlScreenShotByScale(&control, QRectF(), 1, 0xFFFFFFFF);
    ASSERT_FALSE(scaled.isNull());
    EXPECT_LE(Pixels(scaled.size()), MaxImagePixels);
    EXPECT_LT(scaled.devicePixelRatio(), 0.11) << "the scale it was made at";
    EXPECT_EQ(scaled.pixel(scaled.width() - 2, scaled.height() - 2), qRgb(255, 0, 0));

    // A thumbnail of the far corner shows the line's end there.
    const QImage thumb = CreateThumbnailInScope(&control, QRectF(30000, 30000, 10000, 10000), QSizeF(100, 100), 1, 0);
    ASSERT_EQ(thumb.size(), QSize(100, 100));
    EXPECT_EQ(thumb.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(thumb.pixel(90, 10), qRgb(255, 255, 255));
}

TEST(ImageBudgetTest, APictureBeyondTheBudgetIsFilteredWithinIt)
{
    QImage picture(8192, 2049, QImage::Format_ARGB32);
    picture.fill(qRgb(0, 160, 0));
    const QImage grey = ApplyImageFilter(picture, MfMono, 1, 1);
    ASSERT_FALSE(grey.isNull());
    EXPECT_LE(Pixels(grey.size()), MaxImagePixels);
    EXPECT_GT(Pixels(grey.size()), MaxImagePixels * 99 / 100);
    EXPECT_EQ(qRed(grey.pixel(100, 100)), qGreen(grey.pixel(100, 100)));
    // Without a filter the picture itself, as large as it is.
    EXPECT_EQ(ApplyImageFilter(picture, MfNone, 1, 1).size(), picture.size());
}

} // namespace
