/*
 * Pins down the rules that project parameters, enumeration helpers, enum sets and numeric ranges
 * follow. The parameter tests build their inputs with one helper, then compare pairs of projects
 * or watch which fields survive Create and Assign. The enumeration tests go from a value to its
 * display text, its Qt counterpart or its identifier, and separate a value without text from an
 * enumeration that has no texts at all. Each test builds its own objects, so the order in which
 * they run does not matter.
 */
#include <gtest/gtest.h>

#include "foundation/core/EnumTexts.h"
#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"

namespace {

// Page size and orientation are set after Create because Create resets both; set earlier, they
// would be lost and every case would compare 0 x 0 portrait projects. The shell size is the same
// throughout, so it cannot cause a difference.
TVantProjectParams Project(TVantPlatform platform, int w, int h, TVantScreenOrientation o = MoPortrait)
{
    TVantProjectParams p;
    p.Create(platform, QSizeF(400, 800));
    p.SetDefaultPageSize(QSize(w, h));
    p.ScreenOrientation = o;
    return p;
}

} // namespace

TEST(VantProjectParams, IsSameProjectFollowsThePlatformClassAndSizes)
{
    struct Case {
        TVantProjectParams a, b;
        bool same;
        // Printed when a row fails, since all rows share one EXPECT_EQ and its line alone would
        // not tell them apart.
        const char* what;
    };
    // The order of a and b matters. With a desktop first the sizes are ignored, so 1200 x 800
    // matches a web project of 1024 x 768; with the web project first the sizes are compared and
    // the same kind of pair differs. When orientations differ, width and height must be exchanged:
    // 375 x 667 portrait matches 667 x 375 landscape, but not 375 x 667 landscape.
    const Case cases[] = {
        {Project(MtMobile, 375, 667), Project(MtMobile, 667, 375, MoLandscape), true, "phone portrait/landscape"},
        {Project(MtMobile, 375, 667), Project(MtMobile, 375, 667, MoLandscape), false, "rotated sizes must swap"},
        {Project(MtMobile, 375, 667), Project(MtPad, 375, 667), true, "phone and tablet are one class"},
        {Project(MtMobile, 375, 667), Project(MtMobile, 360, 640), false, "phone sizes differ"},
        {Project(MtMobile, 375, 667), Project(MtDesktop, 375, 667), false, "phone and desktop"},
        {Project(MtDesktop, 1200, 800), Project(MtDesktop, 1024, 768), true, "desktop of any size"},
        {Project(MtDesktop, 1200, 800), Project(MtWeb, 1024, 768), true, "desktop takes web"},
        {Project(MtWeb, 1200, 800), Project(MtWeb, 1024, 768), false, "web sizes differ"},
        {Project(MtWeb, 1200, 800), Project(MtBlank, 1200, 800), true, "web and blank, same size"},
        {Project(MtWeb, 1200, 800), Project(MtDesktop, 1024, 768), false, "web against desktop compares sizes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameProject(c.a, c.b), c.same) << c.what;
}

TEST(VantProjectParams, CreateAndAssignKeepWhatTheyShould)
{
    TVantProjectParams p;
    // Each field gets a value Create would not leave by resetting, so the checks below can tell a
    // kept field from a reset one.
    p.PageScale = 2.0f;
    p.DefaultFontFamily = "Noto Sans";
    p.BackgroundColor = 0xFF123456;
    p.DefaultFontSize = 14;
    p.ScreenOrientation = MoLandscape;
    p.SetDefaultPageSize(QSize(10, 20));
    // Create on an object already in use takes the new platform and shell size and resets
    // orientation, page size, font size and background colour. The page scale and font family set
    // above stay.
    p.Create(MtPad, QSizeF(800, 1100));
    EXPECT_EQ(p.VantPlatform, MtPad);
    EXPECT_EQ(p.PageShellSize, QSizeF(800, 1100));
    EXPECT_EQ(p.ScreenOrientation, MoPortrait);
    EXPECT_EQ(p.DefaultPageSize(), QSize(0, 0));
    EXPECT_EQ(p.DefaultFontSize, 0);
    EXPECT_EQ(p.BackgroundColor, 0u);
    EXPECT_EQ(p.PageScale, 2.0f);
    EXPECT_EQ(p.DefaultFontFamily, "Noto Sans");
    EXPECT_TRUE(p.IsMobilePlatform());

    TVantProjectParams source = Project(MtWeb, 1440, 900, MoLandscape);
    source.PageScale = 0.5f;
    source.BackgroundColor = 0xFFFFFFFF;
    source.DefaultFontSize = 12;
    source.DefaultFontFamily = "Comic Neue";
    // Assign overwrites what Create left, including the shell size, which goes from 800 x 1100 to
    // the helper's 400 x 800.
    p.Assign(source);
    EXPECT_EQ(p.VantPlatform, MtWeb);
    EXPECT_EQ(p.DefaultPageSize(), QSize(1440, 900));
    EXPECT_EQ(p.ScreenOrientation, MoLandscape);
    EXPECT_EQ(p.PageScale, 0.5f);
    EXPECT_EQ(p.PageShellSize, QSizeF(400, 800));
    EXPECT_EQ(p.BackgroundColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.DefaultFontSize, 12);
    // The font family is the exception: the source's "Comic Neue" is not taken over.
    EXPECT_EQ(p.DefaultFontFamily, "Noto Sans");
    EXPECT_FALSE(p.IsMobilePlatform());
}

TEST(VantTypes, CheckPageFromByName)
{
    EXPECT_FALSE(CheckPageFromByName(""));
    // The same 32 hexadecimal digits are refused with hyphens and accepted without them.
    EXPECT_FALSE(CheckPageFromByName("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_TRUE(CheckPageFromByName("6F9619FF8B86D011B42D00C04FC964FF"));
}

TEST(VantTypes, AlignmentsAndDashesMapToQt)
{
    EXPECT_EQ(TransTextHAlign(HaLeft), Qt::AlignLeft);
    EXPECT_EQ(TransTextHAlign(HaCenter), Qt::AlignHCenter);
    EXPECT_EQ(TransTextHAlign(HaRight), Qt::AlignRight);
    EXPECT_EQ(TransTextVAlign(VaTop), Qt::AlignTop);
    EXPECT_EQ(TransTextVAlign(VaMiddle), Qt::AlignVCenter);
    EXPECT_EQ(TransTextVAlign(VaBottom), Qt::AlignBottom);
    // Indexed by the ordinal of the dash value, so the order here must follow the enumeration from
    // SdSolid, at 0, to SdDashDotDot, at 4.
    const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    for (int i = SdSolid; i <= SdDashDotDot; ++i)
        EXPECT_EQ(GetDashMode(static_cast<TVantStrokeDash>(i)), dashes[i]) << i;
}

TEST(VantTypes, EnumerationTextsOfTheInspector)
{
    EXPECT_EQ(GetEnumNameTranslationString(MfSelectedAndDisabled), QStringLiteral("选中且禁用"));
    EXPECT_EQ(GetEnumNameTranslationString(SdDashDotDot), QStringLiteral("双点划线"));
    EXPECT_EQ(GetEnumNameTranslationString(PaBottom), QStringLiteral("居底"));
    EXPECT_EQ(GetEnumNameTranslationString(kmEnter), QStringLiteral("Enter"));
    EXPECT_EQ(GetEnumNameTranslationString(rdRadioLeft), QStringLiteral("按钮在左"));
    // This overload takes the enumeration's description and a plain integer, for callers that know
    // the type only at run time.
    EXPECT_EQ(GetEnumNameTranslationString(QMetaEnum::fromType<TImageFitMode>(), fmCenter), QStringLiteral("居中"));
    // Every listed enumeration has one text per value.
    const QMetaEnum listed[] = {
        QMetaEnum::fromType<TVantComStatus>(),
        QMetaEnum::fromType<TVantComStatus1>(),
        QMetaEnum::fromType<TVantComStatus2>(),
        QMetaEnum::fromType<THoriDirection>(),
        QMetaEnum::fromType<TVertDirection>(),
        QMetaEnum::fromType<THoriAlign>(),
        QMetaEnum::fromType<TVertAlign>(),
        QMetaEnum::fromType<TVantStrokeDash>(),
        QMetaEnum::fromType<TImageFilter>(),
        QMetaEnum::fromType<TInternalLayout>(),
        QMetaEnum::fromType<TImageSliderIndicatorType>(),
        QMetaEnum::fromType<TPopupAlign>(),
        QMetaEnum::fromType<TStackPanelAniType>(),
        QMetaEnum::fromType<TImageSliderIndicatorDirection>(),
        QMetaEnum::fromType<TDrawerSlideDirecton>(),
        QMetaEnum::fromType<TImageFitMode>(),
        QMetaEnum::fromType<TPopupPanelCloseByClickMode>(),
        QMetaEnum::fromType<TPopupPanelCloseByKeyMode>(),
        QMetaEnum::fromType<TVantRadioDirection>(),
    };
    for (const QMetaEnum& e : listed) {
        for (int i = 0; i < e.keyCount(); ++i)
            EXPECT_FALSE(GetEnumNameTranslationString(e, e.value(i)).isEmpty()) << e.name() << i;
        // The key count is one past the last ordinal when values run from 0: with three keys, 0 to
        // 2 have texts and 3 gives an empty string instead of raising. An enumeration with gaps in
        // its values would not fit this check.
        EXPECT_EQ(GetEnumNameTranslationString(e, e.keyCount()), QString()) << e.name();
    }
}

TEST(VantTypes, EnumerationWithoutTextsRaises)
{
    // Caught by hand because the message is compared too, which EXPECT_THROW cannot do; FAIL
    // reports the case where nothing is raised.
    try {
        GetEnumNameTranslationString(MtMobile);
        FAIL() << "no error";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("集合未注册，请反馈bug系统 kwrtz."));
    }
    // A default-constructed QMetaEnum describes no enumeration and raises as well.
    EXPECT_THROW(GetEnumNameTranslationString(QMetaEnum(), 0), TVantException);
}

TEST(VantTypes, EnumerationTextsAreFoundWithoutRaising)
{
    EXPECT_EQ(FindEnumNameTranslation(QMetaEnum::fromType<TPopupAlign>(), PaBottom), QStringLiteral("居底"));
    // A listed enumeration with an unknown value gives an optional holding an empty string. That
    // differs from std::nullopt, which the next two checks expect for an enumeration without texts
    // and for an invalid QMetaEnum.
    EXPECT_EQ(FindEnumNameTranslation(QMetaEnum::fromType<TImageFitMode>(), 99), QString());
    EXPECT_EQ(FindEnumNameTranslation(QMetaEnum::fromType<decltype(MtMobile)>(), MtMobile), std::nullopt);
    EXPECT_EQ(FindEnumNameTranslation(QMetaEnum(), 0), std::nullopt);
}

TEST(VantTypes, RangesCopyTheirFourNumbers)
{
    TRange r(5, 1, 10, 0.5f);
    EXPECT_EQ(r.FValue, 5);
    EXPECT_EQ(r.FMin, 1);
    EXPECT_EQ(r.FMax, 10);
    EXPECT_EQ(r.FFrequency, 0.5f);
    TRelationPropRange rel("Height", 2, 0, 4, 1);
    EXPECT_EQ(rel.FRelationPropName, "Height");
    // A null source leaves the range as it was.
    r.CopyFrom(nullptr);
    EXPECT_EQ(r.FValue, 5);
    // A range tied to a property can serve as the source; its four numbers are copied.
    r.CopyFrom(&rel);
    EXPECT_EQ(r.FValue, 2);
    EXPECT_EQ(r.FMin, 0);
    EXPECT_EQ(r.FMax, 4);
    EXPECT_EQ(r.FFrequency, 1);
    // The arguments come in the constructor's order: value, minimum, maximum, frequency.
    r.CopyFromNewDatas(7, 6, 8, 2);
    EXPECT_EQ(r.FValue, 7);
    EXPECT_EQ(r.FMin, 6);
    EXPECT_EQ(r.FMax, 8);
    EXPECT_EQ(r.FFrequency, 2);
}

TEST(Enumerations, ValueNamesRoundTripThroughMetaEnum)
{
    EXPECT_EQ(EnumValueName(MtPad), "MtPad");
    EXPECT_EQ(EnumValueName(AmIris), "AmIris");
    TVantComsClassify c{};
    ASSERT_TRUE(EnumValueFromName(QStringLiteral("McComment"), c));
    EXPECT_EQ(c, McComment);
    // Names are matched with their case, so the lower-case spelling is not found.
    EXPECT_FALSE(EnumValueFromName(QStringLiteral("mccomment"), c));
    // No platform has the ordinal 7, so the name is empty.
    EXPECT_EQ(EnumValueName(static_cast<TVantPlatform>(7)), QString());
}

TEST(Enumerations, SetsUseOneBitPerOrdinal)
{
    TVantPlatforms p{MtMobile, MtWeb};
    EXPECT_TRUE(p.Contains(MtWeb));
    EXPECT_FALSE(p.Contains(MtPad));
    // MtMobile has ordinal 0 and MtWeb 3, so the set is 1 + 8 = 9; excluding MtMobile leaves 8.
    // Reordering the enumeration would change these bits.
    EXPECT_EQ(p.Bits(), (1u << 0) | (1u << 3));
    p.Exclude(MtMobile);
    EXPECT_EQ(p, TVantPlatforms{MtWeb});
}
