// The main window's menus: the quick menu under the logo and the main menu beside it, read
// item by item; the edit menus that follow the selection; the recent projects of both menus;
// the items an English interface goes without; the web pages and the rating survey; the
// page tree's submenu of recent templates.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QKeySequence>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "assets/VantComAssets.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/SysUtils.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectDisplay.h"
#include "project/tree/VantProjectTree.h"
#include "support/EventWait.h"

namespace vantplex::test {
namespace {

    // A menu's items as the user reads them: captions, "-" for a separator, and hidden
    // items left out unless AAll.
    QStringList MenuTexts(const QMenu* AMenu, bool AAll = false)
    {
        // Separators come back as "-", so a whole menu can be compared as one joined string.
        // Hidden separators are left out by the same test as hidden items, unless AAll is set.
        QStringList texts;
        for (const QAction* item : AMenu->actions())
            if (AAll || item->isVisible())
                texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return texts;
    }

    // Looks at the direct items of AMenu alone, so a nested submenu takes nested calls: first
    // "MenuItem_File", then "MenuItem_OpenRecent" in it. The name is compared with the object name
    // of the item, not with that of the menu it opens. Null comes back when nothing matches, and
    // both SubMenu and MenuTexts read their argument at once, so the outer name of a nested call
    // has to exist.
    QMenu* SubMenu(const QMenu* AMenu, const QString& AName)
    {
        for (QAction* item : AMenu->actions())
            if (item->menu() && item->objectName() == AName)
                return item->menu();
        return nullptr;
    }

    // Adds to the main window's fixture a recorder of the web addresses opened and an empty list
    // of recent projects. The language, the addresses and the recent projects belong to the
    // program and not to the window, so TearDown puts them back for the test that runs next.
    class MainWindowMenusTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            MainWindowTest::SetUp();
            // Web pages go into Opened in place of a browser. The lambda holds this, so it must
            // not stay set after the fixture is gone; TearDown replaces it with nullptr.
            SetExternalLinkOpener([this](const QUrl& AUrl) {
                Opened << AUrl.toString();
                return true;
            });
            // The tests compare the numbered items exactly, so the list may hold nothing but what
            // they add themselves.
            GetHistoryProjectManager().CleanAll();
        }
        void TearDown() override
        {
            // The base class finishes first, while the recording opener is still set; what it does
            // on the way out therefore cannot reach a browser through the opener.
            MainWindowTest::TearDown();
            SetExternalLinkOpener(nullptr);
            // These settings outlive the window. Left as they are, English or a used-up survey
            // would carry over to a later test in the same process.
            GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
            GetAppOption().SetWebSiteURL(QString());
            GetAppOption().SetSurveyURL(QString());
            GetAppOption().SetIsDisplayInvestigationMenu(true);
            GetHistoryProjectManager().CleanAll();
        }

        QString ProjectCopy(const QString& AName)
        {
            // The copies all have the content of basic.vx and differ in their names alone. EXPECT
            // is used because ASSERT cannot stand in a function that returns a value; the path is
            // returned even if the copy failed.
            const QString path = Dir.filePath(AName + QStringLiteral(".vx"));
            EXPECT_TRUE(CopyFixture(QStringLiteral("project/archive/basic.vx"), path));
            return path;
        }

        // The addresses in the order they were opened. A test that checks a second group of pages
        // clears the list first.
        QStringList Opened;
    };

    TEST_F(MainWindowMenusTest, BothMainMenusListTheirItemsInOrderAndTheEditMenusFollowTheSelection)
    {
        Start(ProjectCopy(QStringLiteral("p")));
        // The steps below call PageWorker()->RootGroup() without asking again, so the test stops
        // here if no page is open.
        ASSERT_TRUE(Form->PageWorker() && Form->PageWorker()->CurrentPage());
        Form->ActionListUpdate();

        // With AAll set, hidden items are in the strings too. These checks therefore fix which
        // items exist and in what order, while the visible ones are checked further down.
        EXPECT_EQ(MenuTexts(Form->MainHotMenu(), true).join('|'),
                  QStringLiteral("新建项目|打开项目|最近使用|查看我的云项目|历史备份...|-|保存|另存为...|关闭项目|-|"
                                 "显示标尺|显示参考线|-|风格|-|选项...|-|导出|分享...|打印...|-|快捷键...|支持|"
                                 "Vantplex微信公众号|给Vantplex打分!|关于...|-|退出"));
        QMenu* main = Form->MainMenu();
        ASSERT_NE(main, nullptr);
        // "编辑" stands here twice because there are two edit menus, MenuItem_Edit and
        // MenuItem_Edit2, which take turns being visible.
        EXPECT_EQ(MenuTexts(main, true).join('|'), QStringLiteral("文件|编辑|编辑|查看|工具|帮助"));
        const struct {
            const char* Name;
            const char* Items;
        } menus[] = {
            {"MenuItem_File",
             "新建项目|打开项目|最近使用|下载在线版本项目...|查看我的云项目|历史备份...|-|保存|另存为...|"
             "关闭项目|-|导出|-|打印...|-|退出"},
            {"MenuItem_Edit",
             "合并为组|编辑组|-|剪切|克隆|复制|粘贴|全选|-|置顶|置底|-|锁定|删除|-|收藏此图片|收藏此组件"},
            {"MenuItem_Edit2", "撤销|重做|-|合并为组|粘贴|全选|-|解锁|把本页面收藏到模板"},
            {"MenuItem_View", "显示标尺|显示参考线|-|风格|布局"},
            {"MenuItem_Tool", "演示|分享...|-|选项..."},
            {"MenuItem_Help", "快捷键...|-|支持|Vantplex 博客|-|登录...|-|检查更新|主页|-|关于..."},
        };
        for (const auto& row : menus) {
            QMenu* menu = SubMenu(main, QLatin1String(row.Name));
            ASSERT_NE(menu, nullptr) << row.Name;
            // The captions are Chinese in UTF-8, so they need fromUtf8; QLatin1String would make a
            // character of each byte. The object names are plain ASCII, for which QLatin1String
            // will do.
            EXPECT_EQ(MenuTexts(menu, true).join('|'), QString::fromUtf8(row.Items)) << row.Name;
        }
        QMenu* file = SubMenu(main, QStringLiteral("MenuItem_File"));
        // Read without AAll, so this also checks that the three export items are visible while a
        // project is open.
        EXPECT_EQ(MenuTexts(SubMenu(file, QStringLiteral("MenuItem_File_Export"))).join('|'),
                  QStringLiteral("导出图片|导出演示...|导出演示播放包..."));
        QMenu* view = SubMenu(main, QStringLiteral("MenuItem_View"));
        EXPECT_EQ(MenuTexts(SubMenu(view, QStringLiteral("MenuItem_SwitchSkin"))).join('|'),
                  QStringLiteral("素描|线框"));
        // The layout submenu and the help menu's sign-in separator stay hidden.
        EXPECT_FALSE(Form->MainMenuItem(QStringLiteral("MenuItem_Layout"))->isVisible());
        EXPECT_FALSE(Form->MainMenuItem(QStringLiteral("MenuItem33"))->isVisible());

        // Which submenus show, by the state of the window.
        const auto shown = [&] {
            // The actions are brought up to date first, since visibility follows the selection and
            // the project. Object names are collected and not captions, because both edit menus
            // read "编辑" and could not be told apart.
            Form->ActionListUpdate();
            QStringList names;
            for (QAction* item : main->actions())
                if (item->isVisible())
                    names << item->objectName();
            return names.join('|');
        };
        // Taken while the project is open and used just until Act_ProjectClose below; the steps
        // after that touch the window and its menus alone.
        TVantGroup* root = Form->PageWorker()->RootGroup();
        // An empty selection brings up Edit2, with undo and paste; a selection brings up Edit,
        // with cut, copy and delete. The other three menus stay the same in both states.
        root->SelNone();
        EXPECT_EQ(shown(), QStringLiteral("MenuItem_File|MenuItem_Edit2|MenuItem_View|MenuItem_Tool|MenuItem_Help"));
        // On a page without components, selecting all would select nothing, and the check for the
        // other edit menu would have no ground.
        ASSERT_GT(root->GetComCount(), 0);
        Form->Action(QStringLiteral("Act_SelAllCom"))->trigger();
        ASSERT_FALSE(root->SelItems().isEmpty());
        EXPECT_EQ(shown(), QStringLiteral("MenuItem_File|MenuItem_Edit|MenuItem_View|MenuItem_Tool|MenuItem_Help"));
        // Checked here with a project open so that the disabled state after closing is seen to be
        // a change.
        EXPECT_TRUE(Form->MainMenuItem(QStringLiteral("MenuItem_Export"))->isEnabled());
        EXPECT_TRUE(Form->MainMenuItem(QStringLiteral("MenuItem_SwitchSkin_Hot"))->isEnabled());

        // Without a project the window has no project manager, and File and Help are the top menus
        // left. The export and skin items of the quick menu stay in place but are disabled.
        Form->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        ASSERT_EQ(Form->ProjectManager(), nullptr);
        EXPECT_EQ(shown(), QStringLiteral("MenuItem_File|MenuItem_Help"));
        EXPECT_FALSE(Form->MainMenuItem(QStringLiteral("MenuItem_Export"))->isEnabled());
        EXPECT_FALSE(Form->MainMenuItem(QStringLiteral("MenuItem_File_Export"))->isEnabled());
        EXPECT_FALSE(Form->MainMenuItem(QStringLiteral("MenuItem_SwitchSkin_Hot"))->isEnabled());
    }

    TEST_F(MainWindowMenusTest, TheButtonsOpenTheirMenusUnderThemAMomentAfterTheClick)
    {
        Start();
        // Each row pairs a button with the menu it opens, so both go through the same steps.
        const struct {
            TUXSpeedButton* Button;
            QMenu* Menu;
        } rows[] = {{Form->LogoButton(), Form->MainHotMenu()}, {Form->MenusButton(), Form->MainMenu()}};
        for (const auto& row : rows) {
            ASSERT_TRUE(row.Button && row.Menu);
            ASSERT_TRUE(row.Button->isVisible());
            QTest::mouseClick(row.Button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            // The click itself opens nothing: the menu comes with the timer.
            EXPECT_FALSE(row.Menu->isVisible());
            // Waiting runs the event loop, which lets the timer fire. The condition ends the wait,
            // so the test does not depend on how long the delay is.
            ASSERT_TRUE(RunEventsUntil([&] { return row.Menu->isVisible(); }));
            // A popup menu is a window of its own and its pos() is in screen coordinates, so the
            // button's corner has to be mapped to the screen before the two can be compared.
            EXPECT_EQ(row.Menu->pos().x(), row.Button->mapToGlobal(QPoint(0, 0)).x());
            // The menu is closed and seen to be gone before the next row, so each button is
            // clicked with no menu open.
            row.Menu->close();
            ASSERT_TRUE(RunEventsUntil([&] { return !row.Menu->isVisible(); }));
        }
        EXPECT_EQ(Form->MenusButton()->x() > Form->LogoButton()->x(), true);
    }

    TEST_F(MainWindowMenusTest, RecentProjectsLeaveOutTheOpenOneFollowTheListAndAreCleaned)
    {
        const QString a = ProjectCopy(QStringLiteral("A"));
        const QString b = ProjectCopy(QStringLiteral("B"));
        const QString c = ProjectCopy(QStringLiteral("C"));
        // The project added last comes first: C, then B, gives "1 B" and "2 C" below. Both are
        // added before the window is made, so the first check covers a list that was already
        // filled.
        GetHistoryProjectManager().AddProject(c);
        GetHistoryProjectManager().AddProject(b);
        Start(a);
        ASSERT_EQ(Form->ProjectManager()->FileName, a);
        QMenu* recent =
            SubMenu(SubMenu(Form->MainMenu(), QStringLiteral("MenuItem_File")), QStringLiteral("MenuItem_OpenRecent"));
        QMenu* recentHot = SubMenu(Form->MainHotMenu(), QStringLiteral("MenuItem_OpenRecent_Hot"));
        ASSERT_TRUE(recent && recentHot);
        // A is open and takes neither a line nor a number: the count starts at 1 with B.
        for (QMenu* menu : {recent, recentHot}) {
            EXPECT_EQ(MenuTexts(menu), QStringList({"1 " + b, "2 " + c, "-", QStringLiteral("清理所有")}));
            EXPECT_TRUE(menu->isEnabled());
        }

        // The list's change reaches both menus at once (no menu was opened).
        const QString d = ProjectCopy(QStringLiteral("D"));
        GetHistoryProjectManager().AddProject(d);
        for (QMenu* menu : {recent, recentHot})
            EXPECT_EQ(MenuTexts(menu), QStringList({"1 " + d, "2 " + b, "3 " + c, "-", QStringLiteral("清理所有")}));

        // An item opens its project once the menu is done.
        QAction* second = recentHot->actions().at(1);
        // The caption carries a number before the path, while data() holds the bare path.
        EXPECT_EQ(second->data().toString(), b);
        second->trigger();
        // trigger() comes back with A still open; the change of project waits for the event loop.
        EXPECT_EQ(Form->ProjectManager()->FileName, a);
        // ProjectManager() is null while no project is open, as between closing A and opening B,
        // so the condition asks for it before reading FileName.
        ASSERT_TRUE(RunEventsUntil([&] { return Form->ProjectManager() && Form->ProjectManager()->FileName == b; }));
        // B went to the front of the list, and leaves the menus while it is open.
        EXPECT_EQ(MenuTexts(recent).mid(0, 3), QStringList({"1 " + d, "2 " + a, "3 " + c}));

        // "清理所有" empties the file and both menus.
        Form->Action(QStringLiteral("Act_CleanRecent"))->trigger();
        // The file is read straight after the action, with the window still open, so the cleaning
        // has to write it at once. A missing "history" key would count as empty too, since
        // toArray() then gives an empty array.
        const QJsonObject stored =
            QJsonDocument::fromJson(ReadFileBytes(GetConfigPath() + QStringLiteral("/RecentProject.vko"))).object();
        EXPECT_TRUE(stored.value(QStringLiteral("history")).toArray().isEmpty());
        // The separator and "清理所有" stay in an empty menu; it is the submenu as a whole that is
        // disabled.
        for (QMenu* menu : {recent, recentHot}) {
            EXPECT_EQ(MenuTexts(menu), QStringList({"-", QStringLiteral("清理所有")}));
            EXPECT_FALSE(menu->isEnabled());
        }
    }

    TEST_F(MainWindowMenusTest, ARecentPathWithAnAmpersandReadsAsItIsAndMarksNoKey)
    {
        ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("R&D")));
        // In the text of a QAction a single "&" marks the next letter as its Alt key: an unescaped
        // "R&D" would read "RD", with D as the key. "&&" stands for the character itself.
        const QString path = Dir.filePath(QStringLiteral("R&D/p.vx"));
        ASSERT_TRUE(CopyFixture(QStringLiteral("project/archive/basic.vx"), path));
        GetHistoryProjectManager().AddProject(path);
        Start();
        for (QMenu* menu : {SubMenu(Form->MainHotMenu(), QStringLiteral("MenuItem_OpenRecent_Hot")),
                            SubMenu(SubMenu(Form->MainMenu(), QStringLiteral("MenuItem_File")),
                                    QStringLiteral("MenuItem_OpenRecent"))}) {
            ASSERT_NE(menu, nullptr);
            ASSERT_FALSE(menu->actions().isEmpty());
            // SetUp emptied the list and one path was added, so the first item is that path.
            QAction* item = menu->actions().first();
            // The text the menu shows, and no Alt key taken from the path.
            EXPECT_EQ(item->iconText(), QStringLiteral("1 ") + path);
            // mnemonic() gives an empty sequence for a text without a key mark, and "&&" is not
            // one. The text is turned into a std::string so that a failure prints it readably.
            EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty()) << item->text().toStdString();
            // Doubling the "&" is a matter of the caption; the path used for opening must stay as
            // it is on the disk.
            EXPECT_EQ(item->data().toString(), path);
        }
    }

    TEST_F(MainWindowMenusTest, AnEnglishInterfaceGoesWithoutTheItemsOfTheChineseService)
    {
        // With a usable address and the flag set, nothing but the language is left to decide
        // whether the survey item, MenuItem19, shows.
        GetAppOption().SetSurveyURL(QStringLiteral("https://survey.example.com/vantplex"));
        GetAppOption().SetIsDisplayInvestigationMenu(true);
        const char* const actions[] = {"Act_ProjectRemote", "Act_SyncProjectList", "Act_VantWechat"};
        for (const TLanguage language : {ZH_CN, EN_US}) {
            SCOPED_TRACE(language == ZH_CN ? "Chinese" : "English");
            // Built by hand and not through Start, because the language has to be switched between
            // making the window and showing it.
            Form = std::make_unique<TFrm_Main>();
            ASSERT_FALSE(Form->InitFailed());
            // The window chose Chinese as it was made; the switch comes before the first showing.
            GetLanguageManager()->SetCurrentLanaguage(language);
            Form->show();
            // The items are read once the window reports that its first showing is done, not right
            // after show().
            ASSERT_TRUE(RunEventsUntil([&] { return Form->FormShowDone(); }));
            Form->ActionListUpdate();
            const bool chinese = language == ZH_CN;
            // isHidden() tells whether the button itself was hidden, whatever the state of the
            // widgets around it.
            EXPECT_EQ(Form->HelpButton()->isHidden(), !chinese);
            EXPECT_EQ(Form->MainMenuItem(QStringLiteral("MenuItem19"))->isVisible(), chinese);
            EXPECT_EQ(Form->Action(QStringLiteral("Act_SyncProjectList"))->isVisible(), chinese);
            // For Chinese this holds whatever the item shows; for English all three must be
            // hidden.
            for (const char* name : actions)
                EXPECT_TRUE(chinese || !Form->Action(QLatin1String(name))->isVisible()) << name;
            // The window has to go before the next round. Assigning a new one to Form directly
            // would build the second window while the first still lives.
            Form.reset();
        }
    }

    TEST_F(MainWindowMenusTest, TheRatingSurveyOpensOnceAndTheSitePagesNeedTheSite)
    {
        // The address decides whether the item shows: an https address does, while an empty one
        // and one with the javascript scheme do not.
        const struct {
            const char* Survey;
            bool Shown;
        } surveys[] = {{"https://survey.example.com/vantplex", true}, {"", false}, {"javascript:alert(1)", false}};
        Start();
        QAction* rate = Form->MainMenuItem(QStringLiteral("MenuItem19"));
        ASSERT_NE(rate, nullptr);
        for (const auto& row : surveys) {
            GetAppOption().SetSurveyURL(QLatin1String(row.Survey));
            // Set anew in each round, so that the rows differ in the address alone.
            GetAppOption().SetIsDisplayInvestigationMenu(true);
            Form->ActionListUpdate();
            EXPECT_EQ(rate->isVisible(), row.Shown) << row.Survey;
        }
        // The last row left an address that hides the item, so a usable one is set and the actions
        // are updated before the item is triggered.
        GetAppOption().SetSurveyURL(QStringLiteral("https://survey.example.com/vantplex"));
        Form->ActionListUpdate();
        rate->trigger();
        EXPECT_EQ(Opened, QStringList{QStringLiteral("https://survey.example.com/vantplex")});
        // Opening the survey clears this flag. That is what hides the item at the next update, for
        // the address is still there.
        EXPECT_FALSE(GetAppOption().GetIsDisplayInvestigationMenu());
        Form->ActionListUpdate();
        EXPECT_FALSE(rate->isVisible());

        // Support, blog and home page: the site's pages, hidden without a site.
        const char* const pages[] = {"Act_Support", "Act_Blog", "Act_HomePage"};
        for (const char* name : pages)
            EXPECT_FALSE(Form->Action(QLatin1String(name))->isVisible()) << name;
        GetAppOption().SetWebSiteURL(QStringLiteral("https://www.example.com/"));
        Form->ActionListUpdate();
        // Drops the survey's address recorded above, so the list compared below holds the three
        // site pages alone.
        Opened.clear();
        for (const char* name : pages) {
            TAcrossAction* action = Form->Action(QLatin1String(name));
            EXPECT_TRUE(action->isVisible() && action->isEnabled()) << name;
            action->trigger();
        }
        // The site was given with a closing "/", and it is not doubled: "/support" and "/blog"
        // follow the host directly, and the home page opens without the slash.
        EXPECT_EQ(
            Opened,
            QStringList({QStringLiteral("https://www.example.com/support"),
                         QStringLiteral("https://www.example.com/blog"), QStringLiteral("https://www.example.com")}));
    }

    TEST_F(MainWindowMenusTest, TheTreeListsSixRecentTemplatesOfTheProjectsPlatformThenNineOthers)
    {
        // The project's platform picks the templates offered, so the project is a phone one and
        // the tablet template below must stay out.
        Start(MakeProject(QStringLiteral("phone"), MtMobile));
        TVantPageWorker* worker = Form->PageWorker();
        ASSERT_TRUE(worker && worker->CurrentPage());
        QMenu* fromTemplate = Form->ProjectMenu()->findChild<QMenu*>(QStringLiteral("Mem_NewPageFormTemplate"));
        ASSERT_NE(fromTemplate, nullptr);
        // The tree runs the window's preparation as its menu opens.
        auto* tree = dynamic_cast<TVantProjectTree*>(Form->ProjectDisplay());
        ASSERT_TRUE(tree && tree->OnPopupMenu);
        // No template yet: nothing to choose from.
        tree->OnPopupMenu();
        EXPECT_FALSE(fromTemplate->menuAction()->isEnabled());

        // A library of 28 phone templates and a tablet one; eight phone templates and the
        // tablet one used lately (the tablet one last).
        TVantAssetLibGroup* group = Form->TemplateAssetLibGroup();
        TVantAssetLib* lib = group->CreateNewLib(QStringLiteral("T"));
        ASSERT_NE(lib, nullptr);
        // Sorting by name makes the order of the nine others predictable: they follow the numbers
        // in the titles.
        group->SetAssetSortType(stName);
        // The templates hold a page of two components.
        TVantGroup* root = worker->RootGroup();
        ASSERT_TRUE(root->CreateNewCom(QStringLiteral("Button"), QPointF(40, 40), false));
        ASSERT_TRUE(root->CreateNewCom(QStringLiteral("Button"), QPointF(40, 120), false));
        // The template's source is the text of the page document, so the two buttons are saved
        // into that document before it is written out.
        ASSERT_TRUE(worker->SavePageComsData(true));
        const QString page = worker->CurrentPage()->GetPageDocument()->WriteToString();
        const auto add = [&](const QString& ATitle, TVantPlatform APlatform) {
            TVantAssetEntry entry;
            entry.Name = ATitle;
            entry.Source = page;
            entry.Thumb = QImage(40, 40, QImage::Format_ARGB32);
            // A QImage made from a size and a format has undefined pixels until it is filled.
            entry.Thumb.fill(Qt::white);
            entry.VantPlatform = APlatform;
            entry.Width = 360;
            entry.Height = 640;
            return lib->AddAsset(entry);
        };
        QList<TVantAsset*> used;
        for (int i = 1; i <= 28; ++i) {
            // The padding gives M01 to M28, so the order by name is also the order by number.
            // Without it "M10" would sort before "M9".
            TVantAsset* asset = add(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), MtMobile);
            ASSERT_NE(asset, nullptr);
            if (i <= 8)
                used << asset;
        }
        TVantAsset* pad = add(QStringLiteral("P1"), MtPad);
        ASSERT_NE(pad, nullptr);
        // Used last of all, the tablet template would head the recent ones if the platform did not
        // count.
        used << pad;
        group->SetCurrentLib(lib);
        // Taking an asset's data counts as using it. The calls run from M01 to M08 and then P1, so
        // among the phone templates M08 is the latest.
        for (TVantAsset* asset : used)
            asset->TakeAssetData();

        tree->OnPopupMenu();
        EXPECT_TRUE(fromTemplate->menuAction()->isEnabled());
        // The titles without the number the library gives each ("M08(001)").
        QStringList items;
        // The part before the first "(" is kept, so "M08(001)" becomes "M08". The separator "-"
        // has no bracket and passes unchanged.
        for (const QString& text : MenuTexts(fromTemplate))
            items << text.section(QLatin1Char('('), 0, 0);
        // Eight phone templates were used but six are listed, from M08 down to M03. M01 and M02
        // are in neither part: the second begins at M09 although they sort before it, and it stops
        // after nine, at M17.
        EXPECT_EQ(items.join('|'), QStringLiteral("M08|M07|M06|M05|M04|M03|-|M09|M10|M11|M12|M13|M14|M15|M16|M17"));
        EXPECT_FALSE(items.contains(QStringLiteral("P1")));

        // A template chosen makes a new page that holds its components.
        TVantPage* before = dynamic_cast<TVantPage*>(worker->CurrentPage());
        // The first item is M08. Its source holds the two buttons saved above, hence the count of
        // 2 on the new page.
        fromTemplate->actions().first()->trigger();
        TVantPage* made = dynamic_cast<TVantPage*>(Form->PageWorker()->CurrentPage());
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, before);
        EXPECT_EQ(Form->PageWorker()->RootGroup()->GetComCount(), 2);
        // The page the menu was opened on keeps its own two, no more.
        Form->ProjectDisplay()->OpenPage(before);
        EXPECT_EQ(Form->PageWorker()->RootGroup()->GetComCount(), 2);

        // The library submenu lists the template libraries.
        QMenu* addTemplate = Form->ProjectMenu()->findChild<QMenu*>(QStringLiteral("mem_AddTemplate"));
        ASSERT_NE(addTemplate, nullptr);
        tree->OnPopupMenu();
        EXPECT_EQ(MenuTexts(addTemplate), QStringList{QStringLiteral("T")});
    }

    TEST_F(MainWindowMenusTest, ThePagesChosenInTheTreeGoToTheLibraryChosenAndTheOpenPageStays)
    {
        Start(ProjectCopy(QStringLiteral("p")));
        TVantPageWorker* worker = Form->PageWorker();
        ASSERT_TRUE(worker && worker->CurrentPage());
        IProjectDisplay* display = Form->ProjectDisplay();
        ASSERT_NE(display, nullptr);
        // Two more pages and a module besides the page open now.
        TVantPage* open = dynamic_cast<TVantPage*>(worker->CurrentPage());
        auto* module = dynamic_cast<TVantModule*>(display->ExecuteAction(paNewModule, nullptr));
        ASSERT_NE(module, nullptr);
        // Making the module or a page may change which page is open, so the first page is opened
        // again before each new one and both start from the same place.
        display->OpenPage(open);
        QList<TVantPage*> pages{open};
        for (int i = 0; i < 2; ++i) {
            display->OpenPage(open);
            auto* page = dynamic_cast<TVantPage*>(display->ExecuteAction(paNewPage, nullptr));
            ASSERT_NE(page, nullptr);
            pages << page;
        }
        // The open page is the middle one of the selection, neither its first nor its last, so
        // returning to it cannot be confused with stopping at the page handled last.
        display->OpenPage(pages.at(1));
        ASSERT_EQ(worker->CurrentPage(), pages.at(1));
        // With the project saved and CanSave() false, the same check at the end shows that copying
        // pages into a library does not mark the project as changed.
        ASSERT_TRUE(Form->ProjectManager()->Save());
        ASSERT_FALSE(Form->ProjectManager()->CanSave());

        TVantAssetLibGroup* group = Form->TemplateAssetLibGroup();
        TVantAssetLib* other = group->CreateNewLib(QStringLiteral("A"));
        TVantAssetLib* chosen = group->CreateNewLib(QStringLiteral("B"));
        ASSERT_TRUE(other && chosen);
        // The library that is current is not the one chosen in the menu, so the pages arriving in
        // B show that the item decides, not the current library.
        group->SetCurrentLib(other);

        // The three pages and the module selected: the module is left out.
        display->SetSelectedPages({pages.at(0), module, pages.at(1), pages.at(2)});
        auto* tree = dynamic_cast<TVantProjectTree*>(display);
        ASSERT_TRUE(tree && tree->OnPopupMenu);
        tree->OnPopupMenu();
        QMenu* addTemplate = Form->ProjectMenu()->findChild<QMenu*>(QStringLiteral("mem_AddTemplate"));
        ASSERT_NE(addTemplate, nullptr);
        EXPECT_TRUE(addTemplate->menuAction()->isEnabled());
        QAction* item = nullptr;
        // The item is found by its caption, which leaves the order of the libraries in the menu
        // open.
        for (QAction* action : addTemplate->actions())
            if (action->text() == QStringLiteral("B"))
                item = action;
        ASSERT_NE(item, nullptr) << MenuTexts(addTemplate).join('|').toStdString();
        item->trigger();

        // Choosing the item also makes B the current library. Of the four items selected three are
        // pages, hence the count of 3; A stays empty.
        EXPECT_EQ(group->CurrentLib(), chosen);
        ASSERT_TRUE(chosen->Load());
        EXPECT_EQ(chosen->Count(), 3);
        EXPECT_EQ(other->Count(), 0);
        // The page open before is open again, and the project has not changed.
        EXPECT_EQ(worker->CurrentPage(), pages.at(1));
        EXPECT_FALSE(Form->ProjectManager()->CanSave());
    }

    TEST_F(MainWindowMenusTest, ALibraryGoneFromTheDiskIsToldOnceAndNoPageIsAdded)
    {
        Start(ProjectCopy(QStringLiteral("p")));
        TVantPageWorker* worker = Form->PageWorker();
        ASSERT_TRUE(worker && worker->CurrentPage());
        IProjectDisplay* display = Form->ProjectDisplay();
        TVantPage* open = dynamic_cast<TVantPage*>(worker->CurrentPage());
        // The open page and three new ones make four, so an alert for each page would give four
        // where one is expected.
        QList<TVantPageItem*> pages{open};
        for (int i = 0; i < 3; ++i) {
            display->OpenPage(open);
            TVantPageItem* page = display->ExecuteAction(paNewPage, nullptr);
            ASSERT_NE(page, nullptr);
            pages << page;
        }
        display->OpenPage(open);
        TVantAssetLibGroup* group = Form->TemplateAssetLibGroup();
        TVantAssetLib* gone = group->CreateNewLib(QStringLiteral("G"));
        ASSERT_NE(gone, nullptr);
        group->SetCurrentLib(gone);
        auto* tree = dynamic_cast<TVantProjectTree*>(display);
        ASSERT_TRUE(tree && tree->OnPopupMenu);
        display->SetSelectedPages(pages);
        // The submenu is filled while the folder still exists, which is why G can be chosen after
        // its folder is gone.
        tree->OnPopupMenu();
        QMenu* addTemplate = Form->ProjectMenu()->findChild<QMenu*>(QStringLiteral("mem_AddTemplate"));
        ASSERT_NE(addTemplate, nullptr);
        QAction* item = nullptr;
        for (QAction* action : addTemplate->actions())
            if (action->text() == QStringLiteral("G"))
                item = action;
        ASSERT_NE(item, nullptr) << MenuTexts(addTemplate).join('|').toStdString();

        // Another program removes the library's folder before the item is chosen.
        ASSERT_TRUE(QDir(gone->GetLibPath()).removeRecursively());
        item->trigger();
        EXPECT_EQ(AlertsWithText(QStringLiteral("资源库 'G' 已删除")).size(), 1);
        // The group has dropped the library by now, so gone is not used again after the trigger.
        EXPECT_EQ(group->Find(QStringLiteral("G")), nullptr);
        EXPECT_EQ(worker->CurrentPage(), open);
    }

} // namespace
} // namespace vantplex::test
