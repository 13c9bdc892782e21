// The project panel in the main window: the page tree's context menu, the new-page and
// new-module keys, the title row's move and page-status buttons, and the saving text of a
// large project in the status line.
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/tree/VantProjectTree.h"

namespace vantplex::test {
namespace {

    // These tests start the main window on a copied project and drive the page tree with synthetic
    // mouse, key and context-menu events. OpenTree loads the project through the base class's
    // Start and hands out the tree. Row then turns a title into a tree item, and RightClick and
    // ChildTitles build on Row. Results are read back from the tree, the menu, the page worker and
    // the status line, so a passing test shows that a gesture reached the project's data as well
    // as the widgets. OpenTree has to run first, because it is what starts Form in these tests.
    class MainWindowProjectPanelTest : public MainWindowTest {
    protected:
        // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void. A
        // failed cast therefore still returns null, and each test stops on its own ASSERT_NE
        // before touching the tree.
        TVantProjectTree* OpenTree()
        {
            const QString path = Dir.filePath(QStringLiteral("tree.vx"));
            EXPECT_TRUE(CopyFixture(QStringLiteral("project/archive/tree.vx"), path));
            Start(path);
            auto* tree = dynamic_cast<TVantProjectTree*>(Form->ProjectDisplay());
            EXPECT_NE(tree, nullptr);
            return tree;
        }

        // Searches the items in AllItems order and returns the first one whose title matches, so
        // with duplicate titles the later rows are never found. Items without a data source are
        // skipped. A missing title records a failure and gives null; RightClick and ChildTitles
        // dereference the result directly, so they need a title that exists.
        TVantTreeViewItem* Row(TVantProjectTree* ATree, const QString& ATitle) const
        {
            for (TVantTreeViewItem* item : ATree->AllItems())
                if (item->DataSource() && item->DataSource()->GetTitle() == ATitle)
                    return item;
            ADD_FAILURE() << "no row " << ATitle.toStdString();
            return nullptr;
        }

        // A right click on a row as the window system reports it.
        void RightClick(TVantProjectTree* ATree, const QString& ATitle)
        {
            const QPoint at = ATree->ItemRect(Row(ATree, ATitle)).center();
            QTest::mousePress(ATree->viewport(), Qt::RightButton, {}, at);
            // QTest's mouse functions send only the press and release, so the context-menu event
            // that a platform would add is built here. It carries the point twice, in viewport and
            // in global coordinates. sendEvent delivers it synchronously, so its handlers have run
            // before the release is sent.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, ATree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(ATree->viewport(), &event);
            QTest::mouseRelease(ATree->viewport(), Qt::RightButton, {}, at);
        }

        // Lists the direct children in tree order, without grandchildren, so a test can check both
        // the content and the position of a new row.
        QStringList ChildTitles(TVantProjectTree* ATree, const QString& AParent) const
        {
            QStringList titles;
            for (const TVantTreeViewItem* item : Row(ATree, AParent)->Items())
                titles << item->DataSource()->GetTitle();
            return titles;
        }
    };

    TEST_F(MainWindowProjectPanelTest, TheTreesMenuNewChildPageOnAModuleAppendsAPageAndStartsEditingIt)
    {
        TVantProjectTree* tree = OpenTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->ItemHeight(), 28);
        QMenu* menu = Form->ProjectMenu();
        ASSERT_NE(menu, nullptr);
        QStringList captions;
        // An action's text holds the caption and the key, split by a tab. Section 0 keeps the
        // caption, so "新建页面\tCtrl+Enter" is compared as "新建页面". Separators become "-", which makes
        // their places part of the check.
        for (QAction* item : menu->actions())
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text().section(QLatin1Char('\t'), 0, 0));
        // actions() also returns hidden entries, so this compares the whole menu in order,
        // whatever a particular row would show.
        EXPECT_EQ(captions,
                  QStringList({"新建页面",
                               "插入页面",
                               "新建子页面",
                               "新建分组",
                               "新建子分组",
                               "-",
                               "从最近模板新建页面",
                               "将页面归类到新分组",
                               "从项目碎片添加...",
                               "-",
                               "重命名",
                               "删除",
                               "-",
                               "克隆",
                               "复制",
                               "剪切",
                               "粘贴",
                               "-",
                               "克隆单个页面",
                               "复制单个页面",
                               "移动到 ...",
                               "复制到 ...",
                               "-",
                               "加入到模板收藏",
                               "导出为项目碎片..."}));
        // The key part that was cut from the captions above is checked here for one entry.
        EXPECT_EQ(Form->ProjectMenuItem(QStringLiteral("Mem_ProjectNewPage"))->text(),
                  QStringLiteral("新建页面\tCtrl+Enter"));

        RightClick(tree, QStringLiteral("商品"));
        // The click has to register the row under the pointer, which the test checks before it
        // triggers an entry.
        EXPECT_EQ(tree->CurrentClickItem(), Row(tree, QStringLiteral("商品")));
        ASSERT_TRUE(menu->isVisible());
        EXPECT_TRUE(Form->ProjectMenuItem(QStringLiteral("Mem_ProjectNewChildPage"))->isEnabled());
        EXPECT_FALSE(Form->ProjectMenuItem(QStringLiteral("Mem_ProjectPaste"))->isEnabled());
        EXPECT_FALSE(Form->ProjectMenuItem(QStringLiteral("Mem_ProjectCloneSingle"))->isVisible());
        // trigger() runs the entry without a click in the menu, so the popup stays open and is
        // hidden by hand on the next line.
        Form->ProjectMenuItem(QStringLiteral("Mem_ProjectNewChildPage"))->trigger();
        menu->hide();
        // The new page comes after the three existing children and gets the default title 页面. Row
        // returns the first match, so the next check relies on no earlier row having that title.
        EXPECT_EQ(ChildTitles(tree, QStringLiteral("商品")), QStringList({"商品详情", "购物车", "支付", "页面"}));
        EXPECT_TRUE(Row(tree, QStringLiteral("页面"))->IsEditStatus());
        EXPECT_EQ(Form->PageWorker()->CurrentPage()->GetTitle(), QStringLiteral("页面"));
    }

    TEST_F(MainWindowProjectPanelTest, CtrlReturnMakesAPageAndTheTitleRowMovesAndColoursIt)
    {
        TVantProjectTree* tree = OpenTree();
        ASSERT_NE(tree, nullptr);
        tree->SetSelected(Row(tree, QStringLiteral("列表")));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return, Qt::ControlModifier);
        ASSERT_NE(tree->Selected(), nullptr);
        EXPECT_EQ(tree->Selected()->DataSource()->GetTitle(), QStringLiteral("页面"));
        // The new row is in title editing. Escape goes to the rename editor rather than the tree,
        // ending the edit before the next shortcut is sent.
        QTest::keyClick(tree->RenameEditor(), Qt::Key_Escape);
        QTest::keyClick(tree, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(tree->Selected()->DataSource()->GetTitle(), QStringLiteral("分组"));
        QTest::keyClick(tree->RenameEditor(), Qt::Key_Escape);

        // Making the page and the group moved the selection, so 列表 is selected again.
        // ActionListUpdate is called directly so that the move buttons are judged against this
        // selection.
        tree->SetSelected(Row(tree, QStringLiteral("列表")));
        Form->ActionListUpdate();
        ASSERT_TRUE(Form->ProjectMoveUpButton()->isEnabled());
        QTest::mouseClick(Form->ProjectMoveUpButton(), Qt::LeftButton);
        // One click must bring 列表 to the head of the first top-level row's children. No
        // ActionListUpdate call follows, so the click itself has to leave the up button off and
        // the down button on.
        EXPECT_EQ(tree->Items().first()->Items().first()->DataSource()->GetTitle(), QStringLiteral("列表"));
        EXPECT_FALSE(Form->ProjectMoveUpButton()->isEnabled()) << "the first row cannot move up";
        EXPECT_TRUE(Form->ProjectMoveDownButton()->isEnabled());

        ASSERT_TRUE(Form->PageStatusButton()->isEnabled());
        QTest::mouseClick(Form->PageStatusButton(), Qt::LeftButton);
        QFrame* popup = Form->PageStatusPopup();
        ASSERT_TRUE(popup->isVisible());
        // The colour button is found by its object name, which therefore has to stay in step with
        // this string.
        QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("Rect_StatusGreen")), Qt::LeftButton);
        EXPECT_FALSE(popup->isVisible());
        // The static_cast does no check at run time; it relies on 列表 being a page and not a group.
        EXPECT_EQ(static_cast<TVantPage*>(Row(tree, QStringLiteral("列表"))->DataSource())->GetPageStatus(), psGreen);
        EXPECT_FALSE(Form->PageStatusButton()->isChecked());
    }

    TEST_F(MainWindowProjectPanelTest, SavingALargeWebProjectShowsTheSavingTextInTheStatusLine)
    {
        TVantProjectTree* tree = OpenTree();
        ASSERT_NE(tree, nullptr);
        TProjectManager* manager = Form->ProjectManager();
        // The parameters are read into a local, changed and set back, so the other settings of the
        // project stay as they were.
        TVantProjectParams params = manager->Properities.Params();
        params.VantPlatform = MtWeb;
        manager->Properities.SetParams(params);
        // Counting starts at the pages already present, so the project is filled up to 60: with 12
        // pages, 48 would be added. A project that already has 60 or more gets none.
        for (int n = tree->ProjectPageCount(); n < 60; ++n)
            manager->AddPage(QStringLiteral("填充"), manager->GetMainModule());
        QString during;
        // This lambda takes the handler's place, so it calls ProjectBeforeSave itself and then
        // copies the label's text while the save is still running. It captures by reference, which
        // works because Save is called while the test's locals are alive.
        manager->Event.OnBeforeSave = [&](TProjectManager*) {
            Form->MainManager()->ProjectBeforeSave();
            during = Form->StatusLabel()->text();
        };
        ASSERT_TRUE(manager->Save());
        // The name in the text is the file name without its extension, "tree" for tree.vx. The
        // check after it makes sure the text does not outlast the save.
        EXPECT_EQ(during, QStringLiteral("正在保存 tree ..."));
        EXPECT_NE(Form->StatusLabel()->text(), during);
    }

} // namespace
} // namespace vantplex::test
