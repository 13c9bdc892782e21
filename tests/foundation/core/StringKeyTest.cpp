#include <QHash>
#include <QString>
#include <gtest/gtest.h>
#include <utility>

#include "foundation/core/StringKey.h"

// A key hashes exactly as its text does, with any seed and inside a pair (Qt hashes a
// pair's members without a seed), so tables of keys keep the order tables of texts had.
TEST(StringKey, HashesAsItsText)
{
    const QString texts[] = {QString(),
                             QStringLiteral(""),
                             QStringLiteral("a"),
                             QStringLiteral("F44BFC2D-D264-4A20-9DC8-05481ACAEEBC"),
                             QStringLiteral("页面 1"),
                             QString(300, QChar(u'x'))};
    for (const QString& text : texts) {
        for (const size_t seed : {size_t(0), size_t(1), size_t(0x9e3779b97f4a7c15u)})
            EXPECT_EQ(qHash(TStringKey(text), seed), qHash(text, seed)) << text.size();
        EXPECT_EQ(qHash(std::pair(7, TStringKey(text))), qHash(std::pair(7, text))) << text.size();
    }

    QHash<TStringKey, int> keys;
    keys.insert(TStringKey(QStringLiteral("one")), 1);
    keys.insert(TStringKey(QStringLiteral("two")), 2);
    EXPECT_EQ(keys.value(TStringKey(QStringLiteral("two"))), 2);
    EXPECT_FALSE(keys.contains(TStringKey(QStringLiteral("three"))));
}
