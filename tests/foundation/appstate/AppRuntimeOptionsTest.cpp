/*
 * Exercises a store of named values reached through static calls, so what one test writes is still
 * there for later ones in the same process. A name expected to be missing must therefore not be
 * written by another test.
 */
#include <gtest/gtest.h>

#include "foundation/appstate/AppRuntimeOptions.h"

namespace {

TEST(AppRuntimeOptions, MissingNameGivesEmptyVariant)
{
    EXPECT_FALSE(TAppRuntimeOptions::GetProperties(QStringLiteral("neverSet")).isValid());
}

TEST(AppRuntimeOptions, LinkDragFlagIsStoredAndReplaced)
{
    TAppRuntimeOptions::SetProperties(QStringLiteral("isLinkDraging"), true);
    QVariant v = TAppRuntimeOptions::GetProperties(QStringLiteral("isLinkDraging"));
    EXPECT_EQ(v.metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(v.toBool());
    // Names match ignoring case, as in every JSON map of the program.
    TAppRuntimeOptions::SetProperties(QStringLiteral("ISLINKDRAGING"), false);
    // With a second entry for the upper-case name, this would still read the true stored first.
    EXPECT_FALSE(TAppRuntimeOptions::GetProperties(QStringLiteral("isLinkDraging")).toBool());
}

TEST(AppRuntimeOptions, ValuesKeepTheirKind)
{
    const struct {
        const char* Name;
        QVariant Value;
        int Type;
    } cases[] = {
        {"int", QVariant(42), QMetaType::Int},
        {"negative", QVariant(-7), QMetaType::Int},
        {"big", QVariant(qlonglong(1) << 40), QMetaType::LongLong},
        {"float", QVariant(2.5), QMetaType::Double},
        {"text", QVariant(QStringLiteral("页面")), QMetaType::QString},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TAppRuntimeOptions::SetProperties(QString::fromLatin1(c.Name), c.Value);
        const QVariant read = TAppRuntimeOptions::GetProperties(QString::fromLatin1(c.Name));
        // The type is compared apart from the value because QVariant equality converts between
        // numbers: an int 42 equals a qlonglong 42.
        EXPECT_EQ(read.metaType().id(), c.Type);
        EXPECT_EQ(read, c.Value);
    }
    // Overwrites the text the loop left; an invalid variant makes the name read as if never set.
    TAppRuntimeOptions::SetProperties(QStringLiteral("text"), QVariant());
    EXPECT_FALSE(TAppRuntimeOptions::GetProperties(QStringLiteral("text")).isValid());
}

} // namespace
