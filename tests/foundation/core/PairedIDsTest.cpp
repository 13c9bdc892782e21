#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include "foundation/core/PairedIDs.h"
#include "foundation/core/SysUtils.h"

// Paired IDs are fixed by their two texts and pair back under the same key; GUIDs stay
// GUIDs of their version, other IDs take a suffix, and nothing collides under one key.
TEST(PairedIDs, PairBackAndStayApart)
{
    const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    const QString key = GetGUID();
    const QString guid = GetGUID();
    const QString tag = PairedID(key, "MB").mid(2);
    ASSERT_EQ(tag.size(), 9);
    ASSERT_TRUE(tag.startsWith('~')) << tag.toStdString();
    const QStringList ids{guid,
                          GetGUID(),
                          "MB",
                          "",
                          "MB" + tag,
                          "MB" + tag + tag,
                          guid + tag,
                          guid + tag + tag + tag,
                          guid.toLower(),
                          "{" + guid + "}",
                          "00000000-0000-4000-8000-000000000001"};
    QSet<QString> paired;
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const QString once = PairedID(key, id);
        EXPECT_EQ(PairedID(key, id), once);
        EXPECT_EQ(PairedID(key, once), id);
        EXPECT_NE(once, id);
        paired.insert(once);
        if (form.match(id).hasMatch()) {
            EXPECT_TRUE(form.match(once).hasMatch()) << once.toStdString();
        }
    }
    EXPECT_EQ(paired.size(), ids.size());
    EXPECT_EQ(PairedID(key, "MB"), "MB" + tag);
    // Another key pairs the same ID apart.
    EXPECT_NE(PairedID(GetGUID(), guid), PairedID(key, guid));
    EXPECT_NE(PairedID(key + "x", "MB"), PairedID(key, "MB"));
}
