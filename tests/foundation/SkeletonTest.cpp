/*
 * Checks basics the rest builds on: enum values to names and back, sets of enum values as bit
 * masks, exceptions carrying text and a stack, and a per-user data folder of the tests' own.
 */
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"
#include "support/TestEnv.h"

TEST(Enumerations, ValueNamesRoundTripThroughMetaEnum)
{
    EXPECT_EQ(EnumValueName(MtPad), "MtPad");
    EXPECT_EQ(EnumValueName(AmIris), "AmIris");
    TVantComsClassify c{};
    ASSERT_TRUE(EnumValueFromName(QStringLiteral("McComment"), c));
    EXPECT_EQ(c, McComment);
    // Names match by exact case, and a value without an enumerator, such as 17 below, gives an
    // empty name.
    EXPECT_FALSE(EnumValueFromName(QStringLiteral("mccomment"), c));
    EXPECT_EQ(EnumValueName(static_cast<TVantPlatform>(17)), QString());
}

TEST(Enumerations, SetsUseOneBitPerOrdinal)
{
    TVantPlatforms p{MtMobile, MtWeb};
    EXPECT_TRUE(p.Contains(MtWeb));
    EXPECT_FALSE(p.Contains(MtPad));
    // Ordinals 0 and 3 give 1 + 8 = 9.
    EXPECT_EQ(p.Bits(), (1u << 0) | (1u << 3));
    p.Exclude(MtMobile);
    EXPECT_EQ(p, TVantPlatforms{MtWeb});
}

TEST(Exceptions, CarryMessageAndStack)
{
    try {
        throw EFileNotFound(QStringLiteral("文件不存在"));
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("文件不存在"));
        EXPECT_STREQ(e.what(), "文件不存在");
        EXPECT_FALSE(e.StackTrace().isEmpty());
    }
}

TEST(TestEnvironment, UserDataIsIsolated)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(data, vantplex::test::UserDataHome());
}
