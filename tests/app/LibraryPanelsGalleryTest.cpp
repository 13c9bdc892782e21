// Draws the library panels' parts into one sheet, build/gallery/shell-libraries.png, for a
// reviewer to look at, and compares it with its committed reference
// (tests/fixtures/gallery/shell-libraries.png): my libraries' list with its choice and menu
// buttons, the icon panel (tag boxes with the more button over the icon list), the icon
// preview, the search box's rows and the library menus with their marks.
#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/libraries/IconZoomer.h"
#include "app/libraries/VantIconTagPanel.h"
#include "app/libraries/VantLibraryMenus.h"
#include "assets/VantAssetLib.h"
#include "assets/icons/VantIconAssets.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/listitems/ListItemStyles.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/platform/AppUtils.h"
#include "support/GallerySheet.h"
#include "support/IconLibraryFiles.h"

namespace vantplex::test {
namespace {

    // A small page as a library thumbnail: a title bar, a picture block and text lines.
    QImage MockThumbnail(int AVariant)
    {
        // AVariant drives both the accent colour and the width of the button at the bottom, so
        // pictures stay distinct. It must not be negative: the remainder of a negative number is
        // negative and would index outside the four colours.
        QImage picture(160, 110, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = QList<QColor>{QColor(0x41, 0xC7, 0xDB), QColor(0xF2, 0x9B, 0x38),
                                            QColor(0x6C, 0x8E, 0xF5), QColor(0x5C, 0xB8, 0x5C)}[AVariant % 4];
        p.fillRect(QRect(0, 0, 160, 18), accent);
        p.fillRect(QRect(10, 28, 60, 46), QColor(0xE6, 0xE9, 0xED));
        p.setPen(QPen(QColor(0xB8, 0xBE, 0xC6), 3, Qt::SolidLine, Qt::RoundCap));
        // The text lines sit at y 34, 46, 58 and 70 and end in turn at x 148 and 128, which gives
        // the ragged edge of a paragraph.
        for (int i = 0; i < 4; ++i)
            p.drawLine(80, 34 + i * 12, 148 - (i % 2) * 20, 34 + i * 12);
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        // Variants 0 to 3 give widths of 50, 58, 66 and 74.
        p.drawRoundedRect(QRectF(10, 84, 50 + AVariant * 8, 16), 4, 4);
        return picture;
    }

    // Draws a widget into an image of its current size, whether or not it was ever shown. The
    // caller sizes anything but a menu beforehand.
    QImage LibGalleryGrab(QWidget* AWidget)
    {
        // Qt polishes a widget when it is first shown; one drawn without showing would lack its
        // final style and font.
        AWidget->ensurePolished();
        // A menu that never popped up has not been fitted to its items, so it takes its size hint
        // here.
        if (qobject_cast<QMenu*>(AWidget))
            AWidget->resize(AWidget->sizeHint());
        // Layout changes normally wait for the event loop. Activating the layout now puts the
        // children in place before they are drawn.
        if (AWidget->layout())
            AWidget->layout()->activate();
        // A new QImage holds undefined pixels. The white fill gives a repeatable ground wherever
        // the widget paints nothing.
        QImage picture(AWidget->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        AWidget->render(&picture);
        return picture;
    }

    TEST(LibraryPanelsGallery, ShellLibraries)
    {
        // The pointer far from every part: a part shown under it would draw its hover look,
        // and where an earlier test left it would decide the sheet.
        QCursor::setPos(QPoint(5000, 5000));
        QApplication::processEvents();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        SetIconLibPath(dir.path());
        // More tags than two rows hold: the last ones go behind the more button.
        const QStringList tagNames = {QStringLiteral("提示"), QStringLiteral("导航"), QStringLiteral("文件"),
                                      QStringLiteral("编辑"), QStringLiteral("社交"), QStringLiteral("媒体"),
                                      QStringLiteral("天气"), QStringLiteral("交通"), QStringLiteral("购物"),
                                      QStringLiteral("音乐")};
        // Sixteen icons go round ten tags, so the first six tags get two icons and the last four
        // get one. The last argument falls from 10 for the first tag to 1 for the last, and two
        // icons of the same tag share it.
        QList<TIconLibItem> items;
        for (int i = 0; i < 16; ++i)
            items << IconLibraryItem(QStringLiteral("I%1.png").arg(i), tagNames[i % tagNames.size()],
                                     QStringLiteral("图标%1,示例").arg(i), QStringLiteral("icon,sample"),
                                     tagNames.size() - i % tagNames.size());
        // The library file is written before the group is built. The icon panel, the preview, the
        // search rows and the library menu all draw on that one group, hence the fatal check.
        ASSERT_TRUE(WriteIconLibrary(GetSystemLibIconPath(), QStringLiteral("Basic.vki"), items));
        TVantIconAssetLibGroup group(McWireframe);
        QList<std::pair<QString, QImage>> parts;

        // My components: the bar over the list and two columns of large pictures.
        {
            // The panel lives on the stack and owns the widgets made with new below it, so leaving
            // the block frees them before the next part is built.
            QWidget panel;
            panel.resize(260, 300);
            QPalette palette = panel.palette();
            palette.setColor(QPalette::Window, Qt::white);
            panel.setPalette(palette);
            panel.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&panel);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* bar = new QWidget(&panel);
            bar->setFixedHeight(28);
            auto* row = new QHBoxLayout(bar);
            row->setContentsMargins(6, 2, 6, 2);
            auto* choice = new TUXSpeedButton(bar);
            choice->SetBitmap(*TResourceManager::GetPicRes(QStringLiteral("lib_choose")));
            choice->SetText(QStringLiteral("我的组件"));
            choice->SetTextVisible(true);
            choice->SetLayoutVert(false);
            choice->SetLayoutForceLeft(true);
            choice->SetTextSize(12);
            choice->SetTextColor(0xFF4A4A4Au);
            choice->setFixedHeight(24);
            auto* menu = new TUXSpeedButton(bar);
            menu->SetBitmap(*TResourceManager::GetPicRes(QStringLiteral("lib_menu")));
            menu->setFixedSize(24, 24);
            // The stretch of 1 gives the choice button the width that the fixed 24 pixel menu
            // button leaves.
            row->addWidget(choice, 1);
            row->addWidget(menu);
            layout->addWidget(bar);
            auto* list = new TUXListBox(&panel);
            list->setFrameShape(QFrame::NoFrame);
            list->setViewMode(QListView::IconMode);
            list->setMovement(QListView::Static);
            // A view does not take ownership of its delegate, so the list is also made its parent.
            list->setItemDelegate(new TListItemStyleDelegate(list));
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            layout->addWidget(list, 1);
            const QStringList titles = {QStringLiteral("登录表单 [Mobile]"), QStringLiteral("导航栏 [Mobile]"),
                                        QStringLiteral("商品卡片 [Pad]"), QStringLiteral("设置列表 [Web]")};
            for (int i = 0; i < titles.size(); ++i) {
                auto* item = new QListWidgetItem(titles[i], list);
                item->setData(LrStyleLookup, ListItemStyles::LargeImage);
                item->setData(Qt::DecorationRole, MockThumbnail(i));
            }
            // Showing the panel and running the events gives the list its laid-out size before the
            // columns are set and the items are placed.
            panel.show();
            QApplication::processEvents();
            SetListColumns(list, 2, ListItemStyles::LargeImage);
            list->doItemsLayout();
            // One selected item among plain ones puts both looks on the sheet.
            list->item(1)->setSelected(true);
            QApplication::processEvents();
            parts.append({QStringLiteral("我的收藏"), LibGalleryGrab(&panel)});
        }

        // The icon panel: the tag boxes (a narrow panel: the more button) over the icons.
        {
            QWidget panel;
            panel.resize(260, 300);
            panel.setStyleSheet(QStringLiteral("QWidget { background: #F4F5F7; }"));
            auto* layout = new QVBoxLayout(&panel);
            layout->setContentsMargins(6, 11, 6, 4);
            auto* tags = new TVantIconTagPanel(&panel);
            tags->SetMaxHeight(40);
            layout->addWidget(tags);
            auto* list = new TUXListBox(&panel);
            list->setFrameShape(QFrame::NoFrame);
            list->setViewMode(QListView::IconMode);
            list->setMovement(QListView::Static);
            list->setItemDelegate(new TListItemStyleDelegate(list));
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            layout->addWidget(list, 1);
            panel.show();
            tags->SetIconGroup(&group);
            for (TVantIconAsset* icon : group.AllAssets()) {
                auto* item = new QListWidgetItem(list);
                item->setData(LrStyleLookup, ListItemStyles::Icon);
                item->setData(Qt::DecorationRole, icon->Thumbnail());
            }
            // The panel is 260 wide with margins of 6, which leaves the list 248. 248 / 80 is 3,
            // and one more makes four columns. The panel has to be shown first, or the width would
            // not be the laid-out one.
            SetListColumns(list, list->width() / 80 + 1, ListItemStyles::Icon);
            list->item(2)->setSelected(true);
            QApplication::processEvents();
            parts.append({QStringLiteral("图标"), LibGalleryGrab(&panel)});
        }

        // The preview of an icon, and the search box's rows.
        {
            TIconZoomer zoomer;
            // The third icon is also the one selected in the panel above. The preview and the rows
            // index the group directly, so it must hold at least three icons.
            zoomer.SetSourceData(
                group.AllAssets().at(2)->Thumbnail().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                group.AllAssets().at(2)->GetShowSearchKeys());
            QListWidget rows;
            rows.resize(240, 92);
            rows.setFrameShape(QFrame::NoFrame);
            rows.setItemDelegate(new TListItemStyleDelegate(&rows));
            for (int i = 0; i < 3; ++i) {
                auto* item = new QListWidgetItem(QStringLiteral("图标%1").arg(i), &rows);
                item->setData(LrStyleLookup, ListItemStyles::Quick);
                item->setData(Qt::DecorationRole, group.AllAssets().at(i)->Thumbnail());
                // In list mode a row stretches to the width of the view, so only the height
                // matters. Three rows of 30 take 90 of the 92 pixels.
                item->setSizeHint(QSize(0, 30));
            }
            rows.setCurrentRow(0);
            rows.show();
            QApplication::processEvents();
            // The canvas has the size of the two panels above. The rows start at y 190 and end at
            // 282, inside its 300 pixels.
            QImage both(260, 300, QImage::Format_ARGB32_Premultiplied);
            both.fill(QColor(0xF7, 0xF8, 0xFA));
            QPainter p(&both);
            p.drawImage(QPoint(0, 0), LibGalleryGrab(&zoomer));
            p.drawImage(QPoint(0, 190), LibGalleryGrab(&rows));
            // Ending the painter finishes the drawing before the image is copied into the parts.
            p.end();
            parts.append({QStringLiteral("预览与搜索"), both});
        }

        // The menus: the images' operations menu and a library choice with its mark.
        {
            QWidget host;
            host.resize(10, 10);
            TVantLibraryMenuHelper helper(&host);
            // The handler does nothing and is set before either menu is made. The menus are drawn
            // by LibGalleryGrab, which sizes them itself.
            helper.OnPopup = [](QMenu*, const QPoint&) {};
            helper.CreateControlMenu(LtImage, MiAll, stDate, &host);
            const QImage control = LibGalleryGrab(helper.ControlMenu());
            QImage libs;
            // The first library's title is passed as the current choice, which is what the mark is
            // drawn for. A group without libraries passes an empty title.
            helper.CreateSelLibMenu(group.LibCount() ? group.Lib(0)->Title() : QString(), LtIcon, &host, &group);
            libs = LibGalleryGrab(helper.SelectLibMenu());
            QImage both(260, 300, QImage::Format_ARGB32_Premultiplied);
            both.fill(QColor(0xF7, 0xF8, 0xFA));
            QPainter p(&both);
            p.drawImage(QPoint(0, 0), control);
            // The second menu starts 12 pixels under the first: a first menu 150 high puts it at y
            // 162. What reaches below 300 is cut off.
            p.drawImage(QPoint(0, control.height() + 12), libs);
            p.end();
            parts.append({QStringLiteral("菜单"), both});
        }
        // The path is a setting of the whole program and points into the temporary directory,
        // which goes away when the test ends.
        SetIconLibPath(QString());
        const QString difference = SaveLooksSheet(parts, QStringLiteral("shell-libraries"), 4);
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
