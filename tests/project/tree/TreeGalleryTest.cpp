// Writes build/gallery/tree.png for a reviewer: the project tree over the tree fixture
// with every module expanded (connection lines, the bold open page, a modified mark, a
// cut page), the same tree while two pages are dragged (drop marker), and the twelve
// icons with the modified mark. The icon strip is compared with its committed reference
// (VANTPLEX_UPDATE_REFERENCES=1 rewrites it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "controls/dragdrop/VantForm.h"
#include "foundation/core/SysUtils.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/JsonUtils.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantLastOpenPageManager.h"
#include "project/tree/VantSimpleProjectTree.h"
#include "support/PictureCompare.h"
#include "support/TestEnv.h"

namespace {

// Returns the first row in the order of AllItems whose page item bears the title, so of two equal
// titles the earlier one is meant. A missing title gives nullptr; the test uses the result
// directly, so the titles it asks for have to be in the fixture.
TVantTreeViewItem* GalleryRow(TVantTreeView* ATree, const QString& ATitle)
{
    for (TVantTreeViewItem* item : ATree->AllItems())
        if (item->DataSource() && item->DataSource()->GetTitle() == ATitle)
            return item;
    return nullptr;
}

// The twelve icons in their order and the modified mark, on white, without text.
QImage IconStrip(const TVantTreeView* ATree)
{
    // Thirteen cells of 28 pixels make a strip of 364 by 28. A 16-pixel icon starts (28 - 16) / 2
    // = 6 pixels into its cell.
    const int cell = 28;
    QImage strip(13 * cell, cell, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    // The enum value doubles as the column number: type 3 is drawn at x = 3 * 28 + 6 = 90. A type
    // without an icon leaves its cell white, which the comparison with the reference then shows.
    for (int type = titWhite; type <= titOpenModule; ++type)
        if (const QImage* icon = ATree->GetIconBitmap(static_cast<TTreeIconType>(type)))
            p.drawImage(QPointF(type * cell + (cell - 16) / 2.0, (cell - 16) / 2.0), *icon);
    if (const QImage* mark = ATree->ModifiedBitmap())
        p.drawImage(QPointF(12 * cell + (cell - mark->width()) / 2.0, (cell - mark->height()) / 2.0), *mark);
    return strip;
}

} // namespace

TEST(TreeGallery, WritesTreePicture)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    // These hooks are global to the process, so they are replaced before the project opens and put
    // back to empty at the end of the test.
    ProjectAlertWindows() = {};
    ProjectAlertWindows().Message = [](const QString&) {};
    ProjectAlertWindows().ShowInfo = [](const QString&) {};
    ProjectAlertWindows().HideInfo = [] {};
    FreeLastOpenPageManager();
    GetAppOption().P().GetLastOpenPages() = TJson::array();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.vx"));
    ASSERT_TRUE(QFile::copy(vantplex::test::FixturePath(QStringLiteral("project/archive/tree.vx")), path));
    // QFile::copy takes over the permissions of its source, so a fixture checked out read-only
    // would give a read-only project.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    TVantForm form;
    form.resize(280, 470);
    SetApplicationMainForm(&form);
    // The pictures are kept as images outside the block below, because the sheet is composed after
    // the manager and its tree are gone.
    QList<std::pair<QString, QImage>> tiles;
    {
        TProjectManager manager;
        ASSERT_TRUE(manager.OpenProject(&form, path, false));
        auto* tree = dynamic_cast<TVantSimpleProjectTree*>(manager.Display());
        ASSERT_NE(tree, nullptr);
        tree->setGeometry(0, 0, 280, 470);
        form.show();
        // The mouse events further down go to the native window, which has to be on screen to take
        // part in a drag.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        for (const char* name : {"我的", "支付"})
            GalleryRow(tree, QString::fromUtf8(name))->SetIsExpanded(true);
        tree->OpenPage(manager.Finder.FindPageByTitle(QStringLiteral("购物车")));
        GalleryRow(tree, QStringLiteral("商品详情"))->SetIsModified(true);
        GalleryRow(tree, QStringLiteral("列表"))->SetIsModified(true);
        // The clipboard and its type are set by hand instead of through a cut action; the row
        // needs both to be drawn as cut.
        tree->ClipboardList() = {GalleryRow(tree, QStringLiteral("关于"))};
        tree->SetClipboardType(CtCut);
        tiles << std::pair{QStringLiteral("项目树：打开的页面、已修改、剪切"), tree->grab().toImage()};

        // Two pages pulled after 支付结果, the marker showing where they land.
        tree->SetAllowDrag(true);
        tree->SelectItems({GalleryRow(tree, QStringLiteral("首页")), GalleryRow(tree, QStringLiteral("列表"))});
        // Gives a point AX-style offset x right of the row's own left edge, at half its height, in
        // form coordinates, because the events are sent to the form's window.
        auto at = [&](const QString& title, int x) {
            TVantTreeViewItem* item = GalleryRow(tree, title);
            return tree->viewport()->mapTo(&form, QPoint(tree->ItemLeft(item) + x, tree->ItemRect(item).center().y()));
        };
        const QPoint from = at(QStringLiteral("列表"), 40);
        const QPoint to = at(QStringLiteral("支付结果"), 6);
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(form.windowHandle(), from + QPoint(0, 8));
        QTest::mouseMove(form.windowHandle(), to);
        ASSERT_TRUE(form.IsDragDrop());
        // The picture has to be taken between the last move and the release, while the drag is
        // still going on.
        tiles << std::pair{QStringLiteral("拖动两个页面"), form.grab().toImage()};
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, to);

        const QImage strip = IconStrip(tree);
        // CheckAgainstReference reports a match as an empty string; a difference becomes the text
        // of the failure.
        EXPECT_EQ(vantplex::test::CheckAgainstReference(strip, QStringLiteral("gallery/tree_icons")), QString());
        tiles << std::pair{QStringLiteral("图标（×2）"),
                           strip.scaled(strip.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
    }
    // Clears the global pointer before the form, a local of this test, is destroyed.
    SetApplicationMainForm(nullptr);
    FreeLastOpenPageManager();
    GetAppOption().P().GetLastOpenPages() = TJson::array();
    ProjectAlertWindows() = {};

    // The two trees side by side, the icons below them.
    const int gap = 24, caption = 24;
    // These are references into tiles, so the list must not be changed from here on.
    const QImage& first = tiles[0].second;
    const QImage& second = tiles[1].second;
    const QImage& icons = tiles[2].second;
    // With trees of 280 by 470 and icons of 728 by 56, the width is max(72 + 560, 48 + 728) = 776
    // and the height 72 + 48 + 470 + 56 = 646.
    const int width = std::max(gap * 3 + first.width() + second.width(), gap * 2 + icons.width());
    const int height = gap * 3 + caption * 2 + std::max(first.height(), second.height()) + icons.height();
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xE9, 0xEB, 0xEE));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(0x6B, 0x6F, 0x76));
    // Draws the caption in the upper 18 pixels of a 24-pixel band and the picture below the band.
    // The extra 200 pixels let a caption run on past a narrow picture.
    auto place = [&](int AX, int AY, const std::pair<QString, QImage>& ATile) {
        p.drawText(QRect(AX, AY, ATile.second.width() + 200, caption - 6), Qt::AlignLeft | Qt::AlignBottom,
                   ATile.first);
        p.drawImage(QPoint(AX, AY + caption), ATile.second);
    };
    place(gap, gap, tiles[0]);
    place(gap * 2 + first.width(), gap, tiles[1]);
    // The icons' band starts at 48 + 24 + 470 = 542, their picture at 566, ending at 622 and
    // leaving one gap to the lower edge.
    place(gap, gap * 2 + caption + std::max(first.height(), second.height()), tiles[2]);
    p.end();
    const QString out = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    QDir().mkpath(out);
    ASSERT_TRUE(sheet.save(out + "/tree.png"));
}
