/*
 * Turns colour values into text and back and checks that nothing is lost, and that text which
 * cannot be read raises an error and leaves the value as it was. Most cases start from one shared
 * gradient value, and compare whole values with ==, so a difference in the fill kind or a gradient
 * part shows up too. The last case checks that changing a clone does not reach its source.
 */
#include <gtest/gtest.h>

#include "foundation/core/ColorValue.h"
#include "foundation/core/VantException.h"

namespace {

TColorValue MakeGradientValue()
{
    TColorValue v;
    v.Color = 0x80FF0000;
    v.FillKind = FtGradient;
    v.Gradient.Color = 0xFF000000;
    v.Gradient.Color1 = 0xFFFFFFFF;
    v.Gradient.ColorRatio = 0;
    v.Gradient.ColorRatio1 = 1;
    v.Gradient.Angle = 45;
    return v;
}

} // namespace

TEST(ColorValue, WritesTheTextFormAndReadsItBack)
{
    const TColorValue v = MakeGradientValue();
    const QString text = v.ToString();
    EXPECT_EQ(text, "#80FF0000|FtGradient|#FF000000,#FFFFFFFF,0,1,45");
    TColorValue back;
    back.StringToColor(text);
    EXPECT_EQ(back, v);
}

TEST(ColorValue, SolidFillStillWritesTheGradientAndRatiosKeepSinglePrecision)
{
    TColorValue v;
    // FillKind and the gradient colours are not set here, so FtSolid and #00000000 in the expected
    // text are what a new value starts with.
    v.Color = 0xFF00A0FF;
    v.Gradient.ColorRatio = 0.3f;
    v.Gradient.ColorRatio1 = 0.25f;
    v.Gradient.Angle = -90;
    EXPECT_EQ(v.ToString(), "#FF00A0FF|FtSolid|#00000000,#00000000,0.300000011920929,0.25,-90");
    TColorValue back;
    back.StringToColor(v.ToString());
    EXPECT_EQ(back, v); // the 15-digit text reads back to the very same single
}

TEST(ColorValue, ReadsLowerCaseHexAndColourNames)
{
    EXPECT_EQ(StringToAlphaColor("#80ff00aa"), 0x80FF00AAu);
    // Six digits carry no alpha, so the reader supplies FF: #FF0000 becomes 0xFFFF0000.
    EXPECT_EQ(StringToAlphaColor("#FF0000"), 0xFFFF0000u);
    EXPECT_EQ(StringToAlphaColor("red"), 0xFFFF0000u);
    EXPECT_EQ(StringToAlphaColor("claBlue"), 0xFF0000FFu);
    EXPECT_EQ(StringToAlphaColor("transparent"), 0x00000000u);
    EXPECT_EQ(AlphaColorToString(0x0000000Au), "#0000000A");
}

TEST(ColorValue, MalformedTextRaisesAndLeavesTheValueAlone)
{
    const char* bad[] = {
        "",
        "#80FF0000",                                       // one part only
        "#80FF0000|FtStriped|#FF000000,#FFFFFFFF,0,1,45",  // no such fill kind
        "#80FF0000|ftgradient|#FF000000,#FFFFFFFF,0,1,45", // names are case-sensitive
        "#80FF0000|FtGradient|#FF000000,#FFFFFFFF,0,1",    // four gradient parts
        "#80FF0000|FtGradient|#FF000000,#FFFFFFFF,x,1,45",
        "#80FF0000|FtGradient|#FF000000,#FFFFFFFF,0,1,4.5",
        "#GGFF0000|FtGradient|#FF000000,#FFFFFFFF,0,1,45",
        "notacolour|FtSolid|#FF000000,#FFFFFFFF,0,1,45",
    };
    for (const char* text : bad) {
        TColorValue v = MakeGradientValue();
        EXPECT_THROW(v.StringToColor(QString::fromLatin1(text)), EFormatError) << text;
        // Some texts fail only at their last part, such as the angle 4.5, so a reader that stored
        // parts as it went would be caught here.
        EXPECT_EQ(v, MakeGradientValue()) << text;
    }
}

TEST(ColorValue, CloneIsAnIndependentCopy)
{
    const TColorValue v = MakeGradientValue();
    auto copy = v.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, v);
    copy->Gradient.Angle = 10;
    EXPECT_EQ(v.Gradient.Angle, 45);
}
