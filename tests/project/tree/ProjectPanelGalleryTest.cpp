// Writes build/gallery/project_panel.png for a reviewer: the project panel over the tree
// fixture with a cut module, the enlarged thumbnail popup beside the tree, a refused
// title's callout under a row and above one, and the title-row buttons' pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "controls/dialogs/Alert.h"
#include "controls/dragdrop/VantForm.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/JsonUtils.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/ProjectTreePopups.h"
#include "project/tree/VantLastOpenPageManager.h"
#include "project/tree/VantProjectTree.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

namespace {

TVantTreeViewItem* PanelGalleryRow(TVantTreeView* ATree, const QString& ATitle)
{
    for (TVantTreeViewItem* item : ATree->AllItems())
        if (item->DataSource() && item->DataSource()->GetTitle() == ATitle)
            return item;
    return nullptr;
}

// A page thumbnail as the page editor makes them: a white page with a header and a few
// boxes.
QImage PanelGalleryThumb()
{
    QImage thumb(200, 300, QImage::Format_ARGB32);
    thumb.fill(Qt::white);
    QPainter p(&thumb);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRect(0, 0, 200, 34), QColor(0x3B, 0x82, 0xE8));
    p.setPen(QPen(QColor(0x9A, 0xA3, 0xAD), 1.5));
    p.setBrush(QColor(0xEE, 0xF1, 0xF5));
    p.drawRoundedRect(QRectF(16, 50, 168, 90), 6, 6);
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(16, 156 + i * 32, 168 - i * 24, 20), 4, 4);
    p.setPen(QPen(QColor(0xC9, 0xCE, 0xD4), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 199, 299));
    return thumb;
}

} // namespace

TEST(ProjectPanelGallery, WritesProjectPanelPicture)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    ProjectAlertWindows() = {};
    ProjectAlertWindows().Message = [](const QString&) {};
    ProjectAlertWindows().ShowInfo = [](const QString&) {};
    ProjectAlertWindows().HideInfo = [] {};
    FreeLastOpenPageManager();
    GetAppOption().P().GetLastOpenPages() = TJson::array();
    vantplex::test::TScopedAlertResponder responder([](const TAlertRequest&) { return TAlertAnswer{mrOk, {}, {}}; });
    TProjectManager::SetDisplayFactory([](TProjectManager* AManager, QWidget* AParent) {
        auto tree = std::make_unique<TVantProjectTree>(AParent, AManager);
        tree->SetItemHeight(TVantProjectTree::PanelItemHeight);
        tree->SetPageZoomerParent(AParent->window());
        return std::unique_ptr<IProjectDisplay>(std::move(tree));
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.vx"));
    ASSERT_TRUE(QFile::copy(vantplex::test::FixturePath(QStringLiteral("project/archive/tree.vx")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    TVantForm form;
    form.resize(560, 420);
    form.setStyleSheet(QStringLiteral("TVantForm { background: #f7f7f7; }"));
    SetApplicationMainForm(&form);
    QList<std::pair<QString, QImage>> tiles;
    {
        TProjectManager manager;
        ASSERT_TRUE(manager.OpenProject(&form, path, false));
        auto* tree = dynamic_cast<TVantProjectTree*>(manager.Display());
        ASSERT_NE(tree, nullptr);
        tree->setGeometry(280, 0, 280, 420);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        PanelGalleryRow(tree, QStringLiteral("我的"))->SetIsExpanded(true);
        tree->SelectItems({PanelGalleryRow(tree, QStringLiteral("我的"))});
        tree->SetCurrentClickItem(PanelGalleryRow(tree, QStringLiteral("我的")));
        tree->ExecuteAction(paCut, nullptr);
        TVantPage* page = manager.Finder.FindPageByTitle(QStringLiteral("列表"));
        page->SetThumb(PanelGalleryThumb());
        tree->DisplayThumbInZoomer(page);
        tiles << std::pair{QStringLiteral("剪切的分组和页面缩略图"), form.grab().toImage()};
        tree->CloseZoomer();

        const auto refuse = [&](const QString& ATitle, const QString& AText) {
            tree->SetSelected(PanelGalleryRow(tree, ATitle));
            tree->ExecuteAction(paRename, nullptr);
            if (QLineEdit* editor = tree->RenameEditor()) {
                editor->setText(AText);
                QTest::keyClick(editor, Qt::Key_Return);
            }
        };
        refuse(QStringLiteral("列表"), QStringLiteral("列表.v2"));
        tiles << std::pair{QStringLiteral("标题被拒绝：提示在行下方"), form.grab(QRect(270, 0, 290, 200)).toImage()};
        const QString low = tree->AllItems().last()->DataSource()->GetTitle();
        tree->setGeometry(280, 0, 280, 330);
        refuse(low, QString(61, QLatin1Char('x')));
        tiles << std::pair{QStringLiteral("标题过长：提示在行上方"), form.grab(QRect(270, 130, 290, 200)).toImage()};
        if (TPageRenameAlert* callout = TPageRenameAlert::Find(&form))
            callout->ReleaseAlert();
    }
    TProjectManager::SetDisplayFactory({});
    SetApplicationMainForm(nullptr);
    FreeLastOpenPageManager();
    GetAppOption().P().GetLastOpenPages() = TJson::array();
    ProjectAlertWindows() = {};

    // The title-row buttons, 18 pixels as shown and twice that.
    QImage buttons(3 * 64, 64, QImage::Format_ARGB32);
    buttons.fill(QColor(0xF0, 0xF0, 0xF0));
    {
        QPainter p(&buttons);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        int x = 0;
        for (const char* name : {"project_move_up", "project_move_down", "project_page_status"}) {
            const QImage* picture = TResourceManager::GetPicRes(QLatin1String(name));
            ASSERT_NE(picture, nullptr) << name;
            p.drawImage(QRectF(x + 4, 23, 18, 18), *picture);
            p.drawImage(QRectF(x + 26, 14, 36, 36), *picture);
            x += 64;
        }
    }
    tiles << std::pair{QStringLiteral("标题行按钮"), buttons};

    const int gap = 24, caption = 24;
    int width = gap;
    int height = 0;
    for (const auto& tile : std::as_const(tiles)) {
        width += tile.second.width() + gap;
        height = std::max(height, tile.second.height());
    }
    QImage sheet(width, height + caption + 2 * gap, QImage::Format_ARGB32);
    sheet.fill(QColor(0xE9, 0xEB, 0xEE));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(0x6B, 0x6F, 0x76));
    int x = gap;
    for (const auto& tile : std::as_const(tiles)) {
        p.drawText(QRect(x, gap, tile.second.width() + 120, caption - 6), Qt::AlignLeft | Qt::AlignBottom, tile.first);
        p.drawImage(QPoint(x, gap + caption), tile.second);
        x += tile.second.width() + gap;
    }
    p.end();
    const QString out = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    QDir().mkpath(out);
    ASSERT_TRUE(sheet.save(out + "/project_panel.png"));
}
