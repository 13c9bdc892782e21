/*
 * Checks the bitmap control, the spin box and the line by their geometry, their values and the
 * pixels they draw. Each test builds its own control, gives it a fixed size and compares exact
 * positions or colours, so a change to a margin, a default colour or the rounding shows up here.
 * Painting is checked through grab, which renders a widget without it being on screen.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "controls/small/SmallControls.h"

namespace {

QImage Solid(int AWidth, int AHeight, QRgb AColor)
{
    QImage image(AWidth, AHeight, QImage::Format_ARGB32);
    image.fill(AColor);
    return image;
}

} // namespace

TEST(BitmapControl, PicturesAreShrunkToFitWithAMarginAndNeverEnlarged)
{
    struct TCase {
        QSize Picture;
        QRect Drawn;
    } cases[] = {
        {{100, 50}, {55, 30, 100, 50}},
        {{400, 200}, {5, 5, 200, 100}},
        {{50, 400}, {99, 5, 12, 100}},
    };
    TBitmapControl control;
    control.resize(210, 110);
    // The control of 210 x 110 leaves 200 x 100 inside a margin of 5. 400 x 200 is halved to fill
    // that; 50 x 400 is scaled by 0.25 to 12.5 x 100, cut to 12, and centred at (210 - 12) / 2 =
    // 99. 100 x 50 fits already and is only centred, at 55 and 30.
    for (const TCase& c : cases) {
        control.SetBitmap(Solid(c.Picture.width(), c.Picture.height(), qRgb(200, 30, 30)));
        EXPECT_EQ(control.PictureRect(), c.Drawn) << c.Picture.width() << "x" << c.Picture.height();
    }
}

TEST(BitmapControl, DrawsBackgroundPictureAndBorder)
{
    TBitmapControl control;
    control.resize(210, 110);
    EXPECT_EQ(control.BackGroundColor(), 0xFFF3F3F1u);
    EXPECT_EQ(control.BorderColor(), 0xFF999999u);
    control.SetBitmap(Solid(100, 50, qRgb(200, 30, 30)));
    const QImage picture = control.grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(0, 50)), QColor(0x99, 0x99, 0x99));
    EXPECT_EQ(QColor(picture.pixel(209, 50)), QColor(0x99, 0x99, 0x99));
    // x 30 lies between the border and the picture, which starts at x 55, so the background shows.
    EXPECT_EQ(QColor(picture.pixel(30, 50)), QColor(0xF3, 0xF3, 0xF1));
    EXPECT_EQ(QColor(picture.pixel(100, 50)), QColor(200, 30, 30));

    // A half transparent picture over the white it asks for.
    control.SetBitmap(Solid(100, 50, qRgba(0, 0, 0, 0)));
    control.SetFillBitmapBackground(true);
    // The picture's alpha is 0, so the fill alone decides this pixel: white, not the control's
    // background colour.
    EXPECT_EQ(QColor(control.grab().toImage().pixel(100, 50)), QColor(Qt::white));
}

TEST(BitmapControl, SourceLoadsAnExistingFileAndKeepsThePictureOtherwise)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("preview.png"));
    ASSERT_TRUE(Solid(30, 20, qRgb(1, 2, 3)).save(file));
    QWidget owner;
    owner.resize(300, 200);
    auto* control = new TBitmapControl(&owner);
    // It fills its owner.
    EXPECT_EQ(control->geometry(), QRect(0, 0, 300, 200));
    control->SetSource(file);
    EXPECT_EQ(control->Bitmap().size(), QSize(30, 20));
    control->SetSource(QDir(dir.path()).filePath(QStringLiteral("missing.png")));
    EXPECT_EQ(control->Bitmap().size(), QSize(30, 20));
    // Not a picture: kept too.
    const QString text = QDir(dir.path()).filePath(QStringLiteral("text.png"));
    QFile out(text);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a picture");
    // Closing writes the buffered bytes out, so the control finds the text on disk when it tries
    // to load it.
    out.close();
    control->SetSource(text);
    EXPECT_EQ(control->Bitmap().size(), QSize(30, 20));
}

TEST(UxSpinBox, ValueSetsThePreviousValueAndItsListKeepsItsLength)
{
    TUxSpinBox box;
    box.SetPreValue(3);
    EXPECT_FLOAT_EQ(box.PreValue(), 3);
    EXPECT_TRUE(box.PrevList().isEmpty());
    // PrevList hands out the box's own list, so these entries become part of its state. SetValue
    // then overwrites both with 7.5 and neither adds nor removes one.
    box.PrevList() << 1 << 2;
    box.SetValue(7.5f);
    EXPECT_FLOAT_EQ(box.Value(), 7.5f);
    EXPECT_FLOAT_EQ(box.PreValue(), 7.5f);
    EXPECT_EQ(box.PrevList(), (QList<float>{7.5f, 7.5f}));
}

TEST(UxSpinBox, MinusAtTheLeftPlusAtTheRightAndIntegersWithoutDecimals)
{
    TUxSpinBox box;
    box.SetNumberType(TNumberType::Integer);
    box.resize(120, 28);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.SetValue(4);
    EXPECT_LT(box.MinusButton()->x(), 10);
    EXPECT_GT(box.PlusButton()->x(), 90);
    QTest::mouseClick(box.PlusButton(), Qt::LeftButton);
    EXPECT_FLOAT_EQ(box.Value(), 5);
    QTest::mouseClick(box.MinusButton(), Qt::LeftButton);
    QTest::mouseClick(box.MinusButton(), Qt::LeftButton);
    EXPECT_FLOAT_EQ(box.Value(), 3);
    EXPECT_EQ(box.text(), QStringLiteral("3"));
    // The value before the edit stays until the owner takes the new one.
    EXPECT_FLOAT_EQ(box.PreValue(), 4);
}

TEST(UxLine, DrawsAlongItsBoundsByItsType)
{
    TUxLine line;
    line.resize(20, 10);
    line.SetStrokeColor(0xFFFF0000u);
    // Grabs the line anew on each call, so a check sees the type set just before it.
    const auto red = [&](int AX, int AY) { return QColor(line.grab().toImage().pixel(AX, AY)) == QColor(Qt::red); };
    line.SetLineType(TLineType::Top);
    EXPECT_TRUE(red(10, 0));
    EXPECT_FALSE(red(0, 5));
    line.SetLineType(TLineType::Left);
    EXPECT_TRUE(red(0, 5));
    EXPECT_FALSE(red(10, 0));
    line.SetLineType(TLineType::Diagonal);
    // The diagonal touches neither the top right corner nor the middle of the top edge.
    EXPECT_FALSE(red(19, 0));
    EXPECT_FALSE(red(10, 0));
}
