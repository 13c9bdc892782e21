// The shipped icon sets as the build packs them: both looks hold the same ids, every icon
// name the web-edition import yields is found, and the contact sheets of both looks are
// written for a reviewer (build/gallery/icons-<look>.png), ten icons of each compared
// with their references.

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include "assets/icons/VantIconAssets.h"
#include "foundation/platform/AppUtils.h"
#include "services/webimport/IconCfg.h"
#include "support/GallerySheet.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Loads the icon libraries from the build tree through TVantIconAssetLibGroup, one group per look,
// and checks them as finished data. SetUp sets the shared icon path to the build's bin/libs, which
// has to happen before a test constructs a group, and TearDown clears it so that later tests do
// not inherit it. One test compares the ids of both looks, then follows names from the web import
// table to an id and from there to an icon and its library. The other collects icons, draws their
// thumbnails with Sheet and saves the result.
class IconLibraryGalleryTest : public ::testing::Test {
protected:
    void SetUp() override { SetIconLibPath(QStringLiteral(VANTPLEX_BINARY_DIR) + QStringLiteral("/bin/libs")); }
    void TearDown() override { SetIconLibPath(QString()); }

    // Sorting makes the comparison of two groups independent of the order of their icons. Repeated
    // ids are kept, so a doubled icon would still make the lists differ.
    static QStringList SortedIds(const TVantIconAssetLibGroup& AGroup)
    {
        QStringList ids;
        for (const TVantIconAsset* icon : AGroup.AllAssets())
            ids.append(icon->ID);
        ids.sort();
        return ids;
    }
    // The icons in rows of AColumns, each ASize pixels in a cell with a margin, ink black.
    static QImage Sheet(const QList<TVantIconAsset*>& AIcons, int AColumns, int ASize)
    {
        constexpr int cellMargin = 8;
        const int cell = ASize + 2 * cellMargin;
        // Rounds up so that a partly filled last row gets its space: 25 icons in 24 columns give
        // (25 + 23) / 24 = 2 rows.
        const int rows = (int(AIcons.size()) + AColumns - 1) / AColumns;
        QImage sheet(AColumns * cell, rows * cell, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < AIcons.size(); ++i) {
            // Columns come from the remainder and rows from the quotient. With 24 columns and 40
            // pixel icons a cell is 56 wide, so icon 25 lands in column 1, row 1, at (64, 64).
            const QRect target((i % AColumns) * cell + cellMargin, (i / AColumns) * cell + cellMargin, ASize, ASize);
            painter.drawImage(target, AIcons[i]->Thumbnail());
        }
        return sheet;
    }
};

TEST_F(IconLibraryGalleryTest, BothLooksHoldTheSameIdsAndEveryWebIconName)
{
    TVantIconAssetLibGroup sketch(McSketch);
    TVantIconAssetLibGroup wireframe(McWireframe);
    const QStringList ids = SortedIds(sketch);
    EXPECT_EQ(ids.size(), 452);
    EXPECT_EQ(ids, SortedIds(wireframe));
    QStringList titles;
    for (int i = 0; i < sketch.LibCount(); ++i)
        titles.append(sketch.Lib(i)->Title());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("图标库"), QStringLiteral("扩展图标库")}));
    // Every tag is offered; "其他" stays empty.
    EXPECT_GE(sketch.ShowTagList().size(), 2 + 12);
    EXPECT_EQ(sketch.OtherTag()->Count(), 0);

    const TIconCfg& table = GetIconCfg();
    QStringList names;
    for (const QStringList* rows : {&table.DefaultRows(), &table.UpgradeRows()})
        for (const QString& row : *rows)
            names.append(row.section(QLatin1Char('|'), 0, 0));
    // Looked up in addition to the names read from the two row lists.
    names.append(QStringLiteral("生活buoy"));
    for (const QString& name : names) {
        const QString value = table.GetValue(name);
        ASSERT_FALSE(value.isEmpty()) << name.toStdString();
        const QString id = value.section(QLatin1Char('|'), 0, 0);
        // The value ends in "|0" for an icon of the base library; another ending means the
        // extended one. "X.png|0" thus gives the id "X.png" and KIconLibraryLabel.
        const QString library = value.endsWith(QLatin1String("|0")) ? KIconLibraryLabel : KExtendedIconLibraryLabel;
        const TVantIconAsset* icon = sketch.FindAsset(id);
        ASSERT_NE(icon, nullptr) << name.toStdString() << " -> " << id.toStdString();
        EXPECT_EQ(icon->LibName, library) << id.toStdString();
    }
}

TEST_F(IconLibraryGalleryTest, ContactSheetsOfBothLooks)
{
    const QStringList ten{"Alert.png", "HomeMobile.png", "Word.png",   "Gear.png",   "Search.png",
                          "Heart.png", "Lock.png",       "Camera.png", "Trash2.png", "Email.png"};
    QList<std::pair<QString, QImage>> tens;
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        const QString name = look == McSketch ? QStringLiteral("sketch") : QStringLiteral("wireframe");
        TVantIconAssetLibGroup group(look);
        // An empty group would give a sheet of zero rows, so the test stops before drawing.
        ASSERT_FALSE(group.AllAssets().isEmpty());
        QDir().mkpath(QStringLiteral(VANTPLEX_BINARY_DIR) + QStringLiteral("/gallery"));
        EXPECT_TRUE(Sheet(group.AllAssets(), 24, 40)
                        .save(QStringLiteral(VANTPLEX_BINARY_DIR) + QStringLiteral("/gallery/icons-") + name +
                              QStringLiteral(".png")));
        QList<TVantIconAsset*> icons;
        for (const QString& id : ten) {
            TVantIconAsset* icon = group.FindIcon(id);
            ASSERT_NE(icon, nullptr) << id.toStdString();
            icons.append(icon);
        }
        // Ten icons in ten columns make a single row of 640 x 64 pixels.
        tens.append({name, Sheet(icons, 10, 48)});
    }
    // Comparing the returned text with "" instead of testing for emptiness prints that text when
    // the check fails.
    EXPECT_EQ(SaveLooksSheet(tens, QStringLiteral("icon-libraries"), 1).toStdString(), "");
}

} // namespace
