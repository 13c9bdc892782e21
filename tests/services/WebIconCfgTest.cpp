/*
 * Checks the icon table and the icon XML built from it. The first test compares the table's rows
 * with the data file in the resources, the second looks keys up through GetValue, and the third
 * sends icon strings through a control descriptor and reads the XML it writes. All three expect
 * the table to be filled once GetIconCfg returns it. The Icon strings of the third test use names
 * the second also looks up, so a changed row can fail both.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <pugixml.hpp>

#include "foundation/core/XmlValues.h"
#include "services/webimport/ControlDescriptorTable.h"
#include "services/webimport/IconCfg.h"

namespace {

TEST(WebIconCfg, ListsHoldTheirRowsAndTheNumberedOnesFollowTheDataFile)
{
    const TIconCfg& table = GetIconCfg();
    EXPECT_EQ(table.DefaultRows().size(), 111);
    // Stops the test on a wrong count, because the loops below index rows up to 341 directly.
    ASSERT_EQ(table.UpgradeRows().size(), 341);

    QFile file(QStringLiteral(":/resources/dat/dynamicIcons.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skipping empty parts keeps a newline at the end of the file from counting as one more line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 200);
    EXPECT_EQ(lines.value(19), QStringLiteral("Ball, baseball, game, sport, stick.png"));
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(lines[i].endsWith(QLatin1String(".png"))) << i + 1;
        // Row names count from 1 and the index from 0: index 6 must hold "_DynamicIcon_7|"
        // followed by the seventh line, "Anchor.png".
        EXPECT_EQ(table.UpgradeRows()[i], QStringLiteral("_DynamicIcon_%1|").arg(i + 1) + lines[i]);
    }
    // Row is the position counted from 1, hence the subtraction in the loop below.
    const struct {
        int Row;
        const char* Text;
    } telling[] = {
        {1, "_DynamicIcon_1|Ace, card, cards, game, hazard, heart, playing.png"},
        {7, "_DynamicIcon_7|Anchor.png"},
        {18, "_DynamicIcon_18|Bag.png"},
        {19, "_DynamicIcon_19|Bag, shopping, streamline.png"},
        {138, "_DynamicIcon_138|生活buoy.png"},
        {200, "_DynamicIcon_200|Yahoo.png"},
        {201, "AddCommentIcon|AddComment.png"},
        {341, "SexManIcon|雄,男,xiong,nan,male,man.png"},
    };
    for (const auto& row : telling)
        EXPECT_EQ(table.UpgradeRows()[row.Row - 1], QString::fromUtf8(row.Text));
    EXPECT_EQ(table.DefaultRows().first(), QStringLiteral("A|A.png"));
    EXPECT_EQ(table.DefaultRows().last(), QStringLiteral("Windows|Windows.png"));
}

TEST(WebIconCfg, GetValueFindsNamesKeywordPrefixesAndOldFileNames)
{
    // A value is the file name, a bar, and 0 for a default row or 1 for an upgrade row. Where
    // several rows could match, the first is expected: "Bag" gives row 18, "Bag.png", and not row
    // 19, "Bag, shopping, streamline.png". A key without a match gives an empty string.
    const struct {
        const char* Key;
        const char* Value;
    } cases[] = {
        {"AlertIcon", "Alert.png|0"},
        {"WorldIcon", "Word.png|0"},
        {"BatteryIcon2", "Battery2.png|0"},
        {"A", "A.png|0"},
        {"AddCommentIcon", "AddComment.png|1"},
        {"ForwardChapterIcon", "Next.png|1"},
        {"_DynamicIcon_7", "Anchor.png|1"},
        {"Anchor", "Anchor.png|1"},
        {"Ace", "Ace, card, cards, game, hazard, heart, playing.png|1"},
        {"Bag", "Bag.png|1"},
        {"Ball", "Ball, baseball, game, sport, stick.png|1"},
        {"生活buoy", "Lifebuoy.png|1"},
        {"_DynamicIcon_200", "Yahoo.png|1"},
        {"BaiDuIcon", "baidu.png|1"}, // an old file name brought up to date
        {"WeiBoIcon", "qqweibo.png|1"},
        {"alerticon", ""}, // names are compared with their letter case
        {"NoSuchIconAnywhere", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetIconCfg().GetValue(QString::fromUtf8(c.Key)), QString::fromUtf8(c.Value)) << c.Key;
}

// The icon element an icon control writes.
pugi::xml_node IconOf(pugi::xml_document& AOut, TDescriptorOwner& AOwner, const QString& AIcon)
{
    pugi::xml_document in;
    pugi::xml_node control = in.append_child("c");
    XmlAddAttr(control, "controlTypeID", QStringLiteral("Icon"));
    for (const char* size : {"w", "h", "measuredW", "measuredH"})
        XmlAddAttr(control, size, QStringLiteral("24"));
    XmlSetChildText(control.append_child("controlProperties"), "icon", AIcon);
    auto des = GetControlDescriptor(QStringLiteral("Icon"), &AOwner);
    des->FromXML(control);
    des->ToXML(AOut);
    // The returned node is only a handle into AOut, so the document must outlive it.
    return AOut.last_child().child("controlProperties");
}

TEST(WebIconCfg, TheIconElementNamesFileLibraryAndSize)
{
    TProjectInfo project;
    TDescriptorOwner owner(project, QStringLiteral("P"));
    // Icon is a name with an optional size after the bar. An absent or unknown size gives 24, and
    // a name the table lacks is kept as ID with its %20 decoded, under the plain library label.
    const struct {
        const char* Icon;
        const char* ID;
        const QString& Library;
        const char* Size;
    } cases[] = {
        {"AlertIcon|small", "Alert.png", KIconLibraryLabel, "24"},
        {"AddCommentIcon|xxlarge", "AddComment.png", KExtendedIconLibraryLabel, "128"},
        {"Unknown%20Thing|large", "Unknown Thing", KIconLibraryLabel, "48"},
        {"Bag|xsmall", "Bag.png", KExtendedIconLibraryLabel, "16"},
        {"Bag", "Bag.png", KExtendedIconLibraryLabel, "24"},
        {"Bag|huge", "Bag.png", KExtendedIconLibraryLabel, "24"},
    };
    for (const auto& c : cases) {
        // A fresh document for each case, so that nothing of an earlier case is read.
        pugi::xml_document out;
        const pugi::xml_node props = IconOf(out, owner, QString::fromUtf8(c.Icon));
        EXPECT_EQ(XmlChildText(props.child("icon"), "ID"), QString::fromUtf8(c.ID)) << c.Icon;
        EXPECT_EQ(XmlChildText(props.child("icon"), "libName"), c.Library) << c.Icon;
        EXPECT_EQ(XmlChildText(props.child("icon"), "skin"), QStringLiteral("McSketch")) << c.Icon;
        EXPECT_EQ(XmlChildText(props, "Size"), QString::fromUtf8(c.Size)) << c.Icon;
    }
    pugi::xml_document out;
    const pugi::xml_node none = IconOf(out, owner, QString());
    // An empty icon string still writes the icon element, but without children, and Size stays 24.
    EXPECT_TRUE(none.child("icon"));
    EXPECT_FALSE(none.child("icon").first_child());
    EXPECT_EQ(XmlChildText(none, "Size"), QStringLiteral("24"));
}

} // namespace
