// The main window's commands on the project as a whole: exporting and merging project
// fragments from the page tree's menu, the quick menu's history item, the page search box
// of the project panel and the page-properties application.
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/combo/QuickComboEdit.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/VantPageDocument.h"
#include "project/recent/HistoryProjectManager.h"
#include "project/tree/VantProjectTree.h"

namespace vantplex::test {
namespace {

    // Adds to the main window fixture a project with a known page tree, a lookup of tree rows by
    // title and the texts of the alerts logged so far. The tests use Form only after OpenTree,
    // because Start is what brings the window up.
    class MainWindowFragmentTest : public MainWindowTest {
    protected:
        // Works on a copy in Dir, so merging and closing never touch the shared fixture file. The
        // cast yields null when the project display is some other kind of tree, which is why each
        // caller asserts the result before using it. The copy is checked with EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        TVantProjectTree* OpenTree()
        {
            const QString path = Dir.filePath(QStringLiteral("tree.vx"));
            EXPECT_TRUE(CopyFixture(QStringLiteral("project/archive/tree.vx"), path));
            Start(path);
            return dynamic_cast<TVantProjectTree*>(Form->ProjectDisplay());
        }

        // Returns the first match in the order of AllItems, or null, and passes over rows that
        // have no data source. Once a fragment is merged back, two pages can share one title, so
        // the merged page is reached through its group and not by this lookup.
        TVantTreeViewItem* Row(TVantProjectTree* ATree, const QString& ATitle) const
        {
            for (TVantTreeViewItem* item : ATree->AllItems())
                if (item->DataSource() && item->DataSource()->GetTitle() == ATitle)
                    return item;
            return nullptr;
        }

        // Rebuilt from the log at each call, so it holds the alerts up to that moment; a caller
        // that takes last() needs at least one to have been logged.
        QStringList Texts() const
        {
            QStringList texts;
            for (const TAlertRequest& request : Log.Requests)
                texts << request.Text;
            return texts;
        }
    };

    TEST_F(MainWindowFragmentTest, TheTreesMenuExportsTheChosenPageAndMergesAFragmentBack)
    {
        TVantProjectTree* tree = OpenTree();
        ASSERT_NE(tree, nullptr);
        TVantTreeViewItem* row = Row(tree, QStringLiteral("购物车"));
        ASSERT_NE(row, nullptr);
        tree->SetSelected(row);
        QString proposed;
        const QString fragment = Dir.filePath(QStringLiteral("cart.mx"));
        // Takes the place of the save dialog: it notes the proposed name and answers with a path
        // in Dir. It captures locals by reference, so it is only good while this test runs.
        Form->OnAskFragmentSaveFileName = [&](const QString& AFilter, const QString& AName) {
            EXPECT_EQ(AFilter, QStringLiteral("项目碎片|*.mx"));
            proposed = AName;
            return fragment;
        };
        // Brings the commands up to date with the new selection. QAction::trigger does nothing on
        // a disabled action, so a stale state would make the export below a silent no-op.
        Form->ActionListUpdate();
        QAction* exportItem = Form->ProjectMenuItem(QStringLiteral("Men_AddToFragment"));
        ASSERT_NE(exportItem, nullptr);
        exportItem->trigger();
        EXPECT_EQ(proposed, QStringLiteral("购物车"));
        EXPECT_TRUE(QFileInfo(fragment).isFile());
        EXPECT_TRUE(Texts().contains(QStringLiteral("碎片已成功导出。")));

        // Hands back the file exported just above, so the merged group is expected to hold a page
        // with the same title as the chosen row.
        Form->OnAskFragmentOpenFileName = [&](const QString&) { return fragment; };
        Form->ProjectMenuItem(QStringLiteral("Men_AddFromFragment"))->trigger();
        TVantTreeViewItem* merged = Row(tree, QStringLiteral("合并 分组"));
        ASSERT_NE(merged, nullptr);
        // Must hold before first() is called, which is not allowed on an empty list.
        ASSERT_FALSE(merged->Items().isEmpty());
        EXPECT_EQ(merged->Items().first()->DataSource()->GetTitle(), QStringLiteral("购物车"));
        // The merged module's first page is open.
        auto* open = dynamic_cast<TVantPage*>(Form->PageWorker()->CurrentPage());
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->GetTreePath(QStringLiteral("/")), QStringLiteral("合并 分组/购物车"));
        // No cover is left over the window.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // A file that is gone says so.
        Form->OnAskFragmentOpenFileName = [&](const QString&) { return Dir.filePath(QStringLiteral("gone.mx")); };
        // Goes through the action this time, where the merge above used the item of the tree's
        // menu.
        Form->Action(QStringLiteral("Act_ImportProjectFragment"))->trigger();
        EXPECT_EQ(Texts().last(), QStringLiteral("文件不存在"));
    }

    TEST_F(MainWindowFragmentTest, TheQuickMenuHoldsTheHistoryAndTheCommandsNeedAProject)
    {
        TVantProjectTree* tree = OpenTree();
        ASSERT_NE(tree, nullptr);
        QMenu* menu = Form->MainHotMenu();
        ASSERT_NE(menu, nullptr);
        // Turns a menu into text with "-" for each separator. Joined by '|', one comparison then
        // covers wording, order and grouping: an item A, a separator and an item B give "A|-|B".
        const auto captions = [](QMenu* AMenu) {
            QStringList texts;
            for (QAction* item : AMenu->actions())
                texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
            return texts;
        };
        EXPECT_EQ(captions(menu).join('|'),
                  QStringLiteral("新建项目|打开项目|最近使用|查看我的云项目|历史备份...|-|保存|另存为...|关闭项目|-|"
                                 "显示标尺|显示参考线|-|风格|-|选项...|-|导出|分享...|打印...|-|快捷键...|支持|"
                                 "Vantplex微信公众号|给Vantplex打分!|关于...|-|退出"));
        // Gives null both when no item has the caption and when the item found has no submenu, so
        // results are asserted before their actions are read.
        const auto subMenu = [menu](const QString& ACaption) -> QMenu* {
            for (QAction* item : menu->actions())
                if (item->text() == ACaption)
                    return item->menu();
            return nullptr;
        };
        ASSERT_TRUE(subMenu(QStringLiteral("风格")) && subMenu(QStringLiteral("导出")));
        EXPECT_EQ(captions(subMenu(QStringLiteral("风格"))).join('|'), QStringLiteral("素描|线框"));
        EXPECT_EQ(captions(subMenu(QStringLiteral("导出"))).join('|'),
                  QStringLiteral("导出图片|导出演示...|导出演示播放包..."));

        // The recent projects leave out the one open now.
        const QString other = Dir.filePath(QStringLiteral("other.vx"));
        ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("project/archive/basic.vx")), other));
        // Starts from an empty history, so the expected list is exact: of the two projects added,
        // the open one is left out and the other becomes "1 " plus its path, followed by a
        // separator and the clearing item.
        GetHistoryProjectManager().CleanAll();
        GetHistoryProjectManager().AddProject(other);
        GetHistoryProjectManager().AddProject(Form->ProjectManager()->FileName);
        // Sent by hand because the menu is never popped up here; the recent list is read only
        // after this signal.
        emit menu->aboutToShow();
        QMenu* recent = subMenu(QStringLiteral("最近使用"));
        ASSERT_NE(recent, nullptr);
        EXPECT_TRUE(recent->isEnabled());
        EXPECT_EQ(captions(recent), QStringList({QStringLiteral("1 ") + other, "-", QStringLiteral("清理所有")}));

        EXPECT_TRUE(Form->Action(QStringLiteral("Act_ProjectHistory"))->isEnabled());
        Form->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        // Refreshes the commands after the close. The history command stays usable without a
        // project, while both fragment commands must go off.
        Form->ActionListUpdate();
        EXPECT_TRUE(Form->Action(QStringLiteral("Act_ProjectHistory"))->isEnabled());
        EXPECT_FALSE(Form->Action(QStringLiteral("Act_ExportProjectFragment"))->isEnabled());
        EXPECT_FALSE(Form->Action(QStringLiteral("Act_ImportProjectFragment"))->isEnabled());
    }

    TEST_F(MainWindowFragmentTest, TheSearchButtonShowsTheBoxWhichOpensTheChosenPage)
    {
        // Set before the window starts, so the box begins hidden whatever an earlier test left in
        // the options.
        GetAppOption().SetIsShowPageQuickSearch(false);
        TVantProjectTree* tree = OpenTree();
        ASSERT_NE(tree, nullptr);
        TUXSpeedButton* button = Form->ProjectSearchButton();
        TQuickComboEdit* box = Form->ProjectSearchBox();
        ASSERT_TRUE(button && box);
        EXPECT_FALSE(box->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(GetAppOption().GetIsShowPageQuickSearch());
        // Focus may arrive through the event loop, so the test waits up to two seconds for it
        // instead of checking at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000));
        // Entering the box listed the pages.
        ASSERT_NE(box->QuickSearch(), nullptr);
        ASSERT_GT(box->QuickSearch()->GetQuickSearchCount(), 1);
        TVantPage* target = Form->ProjectManager()->Finder.FindPageByTitle(QStringLiteral("支付结果"));
        ASSERT_NE(target, nullptr);
        // The handler is called directly below in place of picking a row in the list, so it has to
        // be set first.
        ASSERT_TRUE(box->OnQuickSelected);
        box->OnQuickSelected(target->GetID(), QString());
        EXPECT_EQ(Form->PageWorker()->CurrentPage(), target);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(box->isVisible());
        EXPECT_FALSE(GetAppOption().GetIsShowPageQuickSearch());
    }

    TEST_F(MainWindowFragmentTest, PagePropertiesGoToThisPageOrAfterTypingApplyToAll)
    {
        TVantProjectTree* tree = OpenTree();
        ASSERT_NE(tree, nullptr);
        TProjectManager* manager = Form->ProjectManager();
        auto* page = dynamic_cast<TVantPage*>(Form->PageWorker()->CurrentPage());
        ASSERT_NE(page, nullptr);
        // With more than two pages, the later change to all pages cannot be mistaken for a change
        // to the current one.
        ASSERT_GT(manager->GetMainModule()->GetAllChildPageCount(), 2);
        TPageProperties values;
        values.BackgroundColor = 0xFF102030;
        values.PageSize = QSize(1300, 900);
        values.Font.setPixelSize(13);
        values.Font.setFamily(QStringLiteral("Arial"));

        // This page only: a question, then the page (desktop: its size too).
        Log.Answer = mrYes;
        bool applied = false;
        // A default TApplyRec has no flag set by the test, and this is the case that changes the
        // current page alone.
        Form->ApplyPageProperties(&values, TApplyRec{}, applied);
        EXPECT_TRUE(applied);
        EXPECT_EQ(page->GetPageDocument()->GetPageSize(), QSize(1300, 900));
        EXPECT_EQ(page->GetPageDocument()->GetBackgroundColor(), 0xFF102030u);

        // All pages: the typed word decides.
        TApplyRec background;
        background.ApplyBackground = true;
        values.BackgroundColor = 0xFF405060;
        Log.OnRequest = [](const TAlertRequest&) {};
        // Drops the fixture's own responder before the local one takes over, since the answers now
        // need a typed text as well as a button.
        Responder.reset();
        QString typed = QStringLiteral("nope");
        // Logs each request itself, so Log.Requests still holds the question checked below. It
        // reads typed by reference: assigning a new word to that variable changes the next answer
        // without installing another responder.
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            Log.Requests.append(ARequest);
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            answer.TypedText = typed;
            return answer;
        });
        // The flag is still true from the single-page call, so finding it false shows that a
        // refused word writes the flag and does not just leave it alone.
        Form->ApplyPageProperties(&values, background, applied);
        EXPECT_FALSE(applied);
        EXPECT_EQ(Log.Requests.last().ResultText, QStringLiteral("apply"));
        // The request asks for "apply" and this answer is in capitals, so the comparison has to
        // ignore case.
        typed = QStringLiteral("APPLY");
        Form->ApplyPageProperties(&values, background, applied);
        EXPECT_TRUE(applied);
        for (TVantPage* each : manager->GetMainModule()->GetAllChildPages(false))
            EXPECT_EQ(each->GetPageDocument()->GetBackgroundColor(), 0xFF405060u) << each->GetTitle().toStdString();
        // The project's own parameters take the colour too, not just the pages that exist now.
        EXPECT_EQ(manager->Properities.Params().BackgroundColor, 0xFF405060u);
    }

} // namespace
} // namespace vantplex::test
