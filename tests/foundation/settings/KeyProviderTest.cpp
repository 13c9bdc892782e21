/*
 * Checks the built-in keys and the order in which a key is looked up: environment variable, then
 * override file, then built-in key. The second test adds the sources one by one and takes them
 * away again, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/settings/KeyProvider.h"
#include "support/TestEnv.h"

using vantplex::test::WriteFileBytes;

TEST(KeyProvider, BuiltInKeysHaveTheirLengthsAndDiffer)
{
    const struct {
        TBuiltInKey Which;
        int Length;
    } cases[] = {{TBuiltInKey::OptionsFile, 44},
                 {TBuiltInKey::IconLibrary, 36},
                 {TBuiltInKey::PageCache, 8},
                 {TBuiltInKey::ProfileRecord, 40}};
    QStringList seen;
    for (const auto& c : cases) {
        const QString key = TKeyProvider::BuiltInKey(c.Which);
        EXPECT_EQ(key.size(), c.Length);
        EXPECT_EQ(TKeyProvider::Key(c.Which), key) << "nothing overrides it here";
        EXPECT_FALSE(seen.contains(key));
        seen << key;
    }
}

TEST(KeyProvider, EnvironmentBeatsFileBeatsBuiltIn)
{
    const TBuiltInKey which = TBuiltInKey::PageCache;
    const QString file = TKeyProvider::OverrideFileName(which);
    EXPECT_TRUE(file.endsWith("/Vantplex2/config/pagecache.key")) << file.toStdString();

    // The line end is not part of the key.
    WriteFileBytes(file, "from-file\r\n");
    EXPECT_EQ(TKeyProvider::Key(which), QStringLiteral("from-file"));

    const QByteArray env = TKeyProvider::EnvironmentName(which).toLatin1();
    // The file from the step above is still in place, so this shows that the environment wins over
    // it.
    qputenv(env.constData(), "from-env");
    EXPECT_EQ(TKeyProvider::Key(which), QStringLiteral("from-env"));
    // Left set, the variable would hide the result of the empty file below.
    qunsetenv(env.constData());

    WriteFileBytes(file, "\n");
    EXPECT_EQ(TKeyProvider::Key(which), TKeyProvider::BuiltInKey(which)) << "an empty override is none";
    EXPECT_EQ(TKeyProvider::Key(TBuiltInKey::OptionsFile), TKeyProvider::BuiltInKey(TBuiltInKey::OptionsFile));
}
