// The library panels' menus (items by kind and state, the marked item, what a choice
// reports, where they open) and the search box's source over the libraries.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/libraries/QuickSearchAdapter.h"
#include "app/libraries/VantLibraryMenus.h"
#include "assets/VantAssetLib.h"
#include "support/EventWait.h"

namespace vantplex::test {
namespace {

    // The texts of a menu's items, "-" for a separator; "*" leads a marked item.
    QStringList MenuTexts(const QMenu* AMenu)
    {
        QStringList texts;
        // A library title escaped for the menu would come back with its doubled "&", since text()
        // returns the raw item text. The test with "R&D" therefore reads iconText() instead.
        for (const QAction* action : AMenu->actions())
            texts << (action->isSeparator()
                          ? QStringLiteral("-")
                          : (TVantLibraryMenuHelper::IsMarked(action) ? QStringLiteral("*") : QString()) +
                              action->text());
        return texts;
    }

    // A library of ACount assets titled "<title>-<n>", always present.
    class TMenuTestLib : public TVantAssetLib {
    public:
        TMenuTestLib(const QString& ATitle, TVantAssetLibGroup* AGroup, int ACount)
            : TVantAssetLib(ATitle, AGroup), FCount(ACount)
        {
        }
        // Builds the assets in memory, numbered from 0: a library "A" with a count of 5 gets the
        // titles "A-0" to "A-4" and the IDs "A-0.png" to "A-4.png". A count of 0 leaves the
        // library empty.
        void LoadAssets() override
        {
            for (int i = 0; i < FCount; ++i) {
                auto asset = std::make_unique<TVantAsset>(this);
                asset->ID = Title() + QStringLiteral("-%1.png").arg(i);
                asset->Title = Title() + QStringLiteral("-%1").arg(i);
                asset->LibName = Title();
                // Comes after the fields are filled in, because the search entry is made from the
                // asset. The adapter tests compare the entry's Key with the title, without the
                // ".png" of the ID.
                asset->RefreshSearchEntry();
                AppendAsset(std::move(asset));
            }
        }
        QString GetLibPath() const override { return QString(); }
        QString GetAssetFileExt() const override { return QStringLiteral("png"); }
        bool IsAvailable() const override { return true; }

    private:
        int FCount;
    };

    // A group of in-memory libraries of a chosen kind. The tests fill it through Add; the
    // overrides for creating and renaming do no work.
    class TMenuTestGroup : public TVantAssetLibGroup {
    public:
        explicit TMenuTestGroup(TLibType AKind) : TVantAssetLibGroup(AKind, QStringLiteral("lib")) {}
        // The group takes ownership of the library; the returned pointer is only for picking it
        // later, for example as the current one. Loading happens here, so the assets are in place
        // before a test counts them.
        TVantAssetLib* Add(const QString& ATitle, int ACount)
        {
            TVantAssetLib* lib = AddLib(std::make_unique<TMenuTestLib>(ATitle, this, ACount));
            lib->Load();
            return lib;
        }
        QString GetRootPath() const override { return QString(); }
        TVantAssetLib* CreateLib(const QString&) override { return nullptr; }
        TVantAssetLib* RenameLib(TVantAssetLib* ALib, const QString&) override { return ALib; }
        std::unique_ptr<TVantAssetLib> NewLib(const QString& ATitle) override
        {
            return std::make_unique<TMenuTestLib>(ATitle, this, 0);
        }
    };

    // Gives each test a shown window with a button to open menus at, and a helper whose four
    // callbacks write to Reports. A test compares the whole list, so a missing, extra or
    // misdirected report fails it.
    class LibraryMenus : public ::testing::Test {
    protected:
        void SetUp() override
        {
            Window.resize(400, 300);
            Window.move(0, 0);
            Button = new QWidget(&Window);
            // The button's bottom left lies at (40, 52) in the window, 30 plus its height of 22.
            // That is the corner where the menus are expected.
            Button->setGeometry(40, 30, 24, 22);
            Window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
            Helper = new TVantLibraryMenuHelper(&Window);
            // Kinds and choices are written as their enum numbers: LtCustomCom shows as 2,
            // LtTemplete as 3, LtImage as 4 and LtMaster as 5 in the expected lists.
            Helper->OnControlClick = [this](TLibType AKind, TControlMenuType AType) {
                Reports << QStringLiteral("control %1 %2").arg(int(AKind)).arg(int(AType));
            };
            Helper->OnSelLibClick = [this](TLibType AKind, int AIndex) {
                Reports << QStringLiteral("lib %1 %2").arg(int(AKind)).arg(AIndex);
            };
            Helper->OnSortClick = [this](TLibType AKind, TAssetSortType ASort) {
                Reports << QStringLiteral("sort %1 %2").arg(int(AKind)).arg(int(ASort));
            };
            Helper->OnSyncMenuClick = [this](const QString& AText) { Reports << AText; };
        }
        // The tests trigger actions directly, which does not by itself close a popup as a click
        // would. Hiding the menus here keeps an open one from outlasting its test.
        void TearDown() override
        {
            for (QMenu* menu : {Helper->ControlMenu(), Helper->SelectLibMenu(), Helper->SyncMenu()})
                menu->hide();
        }

        QWidget Window;
        QWidget* Button = nullptr;
        TVantLibraryMenuHelper* Helper = nullptr;
        QStringList Reports;
    };

    TEST_F(LibraryMenus, OperationsMenuHoldsTheItemsOfTheKindAndState)
    {
        // With MiEmpty the export and delete items are missing; MiAll adds them. Batch import
        // belongs to the images alone, masters have just the sorting, and icons have no items.
        const struct {
            TLibType Kind;
            TControlMenuItemType Items;
            TAssetSortType Sort;
            QStringList Texts;
        } cases[] = {
            {LtImage,
             MiEmpty,
             stDate,
             {"创建一个新收藏库", "导入已有的收藏库", "批量导入图片...", "-", "按名字排序", "*按时间排序"}},
            {LtImage,
             MiAll,
             stName,
             {"创建一个新收藏库", "导入已有的收藏库", "批量导入图片...", "导出...", "删除", "-", "*按名字排序",
              "按时间排序"}},
            {LtCustomCom,
             MiAll,
             stDate,
             {"创建一个新收藏库", "导入已有的收藏库", "导出...", "删除", "-", "按名字排序", "*按时间排序"}},
            {LtTemplete, MiEmpty, stName, {"创建一个新收藏库", "导入已有的收藏库", "-", "*按名字排序", "按时间排序"}},
            {LtMaster, MiAll, stName, {"*按名字排序", "按时间排序"}},
            {LtIcon, MiAll, stName, {}},
        };
        // The same menu is filled again for each case, so a leftover item from the case before
        // would show up in the texts. The last case expects an empty menu right after a filled
        // one.
        for (const auto& entry : cases) {
            Helper->CreateControlMenu(entry.Kind, entry.Items, entry.Sort, Button);
            EXPECT_EQ(MenuTexts(Helper->ControlMenu()), entry.Texts) << int(entry.Kind);
            EXPECT_EQ(Helper->CurrentLibType(), entry.Kind);
            Helper->ControlMenu()->hide();
        }
        // A choice reports the kind and the item's value.
        Helper->CreateControlMenu(LtImage, MiAll, stDate, Button);
        // The reported number is the item's own value, not its position. The separator takes
        // position 5, so "按名字排序" stands at position 6 but reports 5, while export at 3 and batch
        // import at 2 happen to match.
        Helper->ControlMenu()->actions().at(3)->trigger();
        Helper->ControlMenu()->actions().at(2)->trigger();
        Helper->ControlMenu()->actions().at(6)->trigger();
        EXPECT_EQ(Reports, QStringList({"control 4 3", "control 4 2", "control 4 5"}));
    }

    TEST_F(LibraryMenus, LibraryMenuMarksTheCurrentLibraryAndReportsItsIndex)
    {
        TMenuTestGroup group(LtImage);
        group.Add(QStringLiteral("Only"), 0);
        Helper->CreateSelLibMenu(QStringLiteral("Only"), LtImage, Button, &group);
        EXPECT_EQ(MenuTexts(Helper->SelectLibMenu()), QStringList({"*Only"}));
        Helper->SelectLibMenu()->actions().at(0)->trigger();
        EXPECT_EQ(Reports, QStringList({"lib 4 0"}));

        // A title with "&" shows as it stands; the index is the library's place in the group.
        group.Add(QStringLiteral("R&D"), 0);
        group.Add(QStringLiteral("Third"), 0);
        // The kind passed here differs from the group's own on purpose of the check: the reports
        // below read "lib 2", so the argument decides and not the group.
        Helper->CreateSelLibMenu(QStringLiteral("R&D"), LtCustomCom, Button, &group);
        // iconText() drops a single "&" as a shortcut mark and turns a doubled one into one. An
        // unescaped title would read "RD" here.
        EXPECT_EQ(Helper->SelectLibMenu()->actions().at(1)->iconText(), QStringLiteral("R&D"));
        Helper->SelectLibMenu()->actions().at(2)->trigger();
        Helper->SelectLibMenu()->actions().at(1)->trigger();
        EXPECT_EQ(Reports, QStringList({"lib 4 0", "lib 2 2", "lib 2 1"}));
        // The mark has moved with the new title: "Only" carried it in the menu before.
        EXPECT_FALSE(TVantLibraryMenuHelper::IsMarked(Helper->SelectLibMenu()->actions().at(0)));
        EXPECT_TRUE(TVantLibraryMenuHelper::IsMarked(Helper->SelectLibMenu()->actions().at(1)));
    }

    TEST_F(LibraryMenus, SortAndSyncMenusReportTheirOwnChoices)
    {
        // The sort menu is built in the same QMenu as the operations menu, so the handler has to
        // change together with the items.
        Helper->CreateLibSortMenu(LtTemplete, stDate, Button);
        EXPECT_EQ(MenuTexts(Helper->ControlMenu()), QStringList({"按名字排序", "*按时间排序"}));
        Helper->ControlMenu()->actions().at(0)->trigger();
        // The operations menu afterwards reports to its own handler again.
        Helper->CreateControlMenu(LtMaster, MiAll, stName, Button);
        // Position 1 of this short menu reports 6, the same value that sorting by date has behind
        // the longer lists.
        Helper->ControlMenu()->actions().at(1)->trigger();
        Helper->CreateSyncMenu(Button);
        EXPECT_EQ(MenuTexts(Helper->SyncMenu()), QStringList({"查看我的云项目", "如何使用"}));
        // The sync menu reports the item's text instead of a number, so changing the wording
        // changes what the handler receives.
        Helper->SyncMenu()->actions().at(1)->trigger();
        EXPECT_EQ(Reports, QStringList({"sort 3 0", "control 5 6", "如何使用"}));
    }

    TEST_F(LibraryMenus, EveryMenuOpensAtItsButtonsBottomLeft)
    {
        // Taken in global coordinates, as a popup's geometry is, so the check holds wherever the
        // window ends up on the screen.
        const QPoint expected = Button->mapToGlobal(QPoint(0, Button->height()));
        TMenuTestGroup group(LtImage);
        group.Add(QStringLiteral("A"), 0);
        // Each entry opens one menu and returns the one to look at. The first and third share
        // ControlMenu(), which is why the loop hides a menu before the next entry runs.
        const std::function<QMenu*()> shows[] = {
            [&] {
                Helper->CreateControlMenu(LtImage, MiAll, stName, Button);
                return Helper->ControlMenu();
            },
            [&] {
                Helper->CreateSelLibMenu(QStringLiteral("A"), LtImage, Button, &group);
                return Helper->SelectLibMenu();
            },
            [&] {
                Helper->CreateLibSortMenu(LtMaster, stName, Button);
                return Helper->ControlMenu();
            },
            [&] {
                Helper->CreateSyncMenu(Button);
                return Helper->SyncMenu();
            },
        };
        for (const auto& show : shows) {
            QMenu* menu = show();
            // Lets events run for up to 5000 ms until the menu is visible; its position is read
            // only after that.
            ASSERT_TRUE(RunEventsUntil([menu] { return menu->isVisible(); }, 5000));
            EXPECT_EQ(menu->geometry().topLeft(), expected) << menu->objectName().toStdString();
            menu->hide();
        }
    }

    TEST(QuickSearchAdapter, IconsRunThroughTheCurrentLibraryFirstThenTheOthers)
    {
        TMenuTestGroup icons(LtIcon);
        TVantAssetLib* a = icons.Add(QStringLiteral("A"), 5);
        icons.Add(QStringLiteral("B"), 3);
        icons.Add(QStringLiteral("C"), 4);
        // Not the first in the list: the current library still comes first.
        icons.Add(QStringLiteral("Empty"), 0);
        icons.SetCurrentLib(a);
        // Declared after the group it points to, so it is destroyed first.
        TQuickSearchAdapter adapter;
        adapter.SetGroup(LtIcon, &icons);
        adapter.SetCurrentLibType(LtIcon);
        // 5 + 3 + 4 + 0 assets; the empty library adds nothing and takes up no index.
        EXPECT_EQ(adapter.GetQuickSearchCount(), 12);
        const struct {
            int Index;
            const char* Key;
        } cases[] = {{0, "A-0"}, {4, "A-4"}, {5, "B-0"}, {7, "B-2"}, {8, "C-0"}, {11, "C-3"}};
        // The indices probe both sides of each border: A covers 0 to 4, B 5 to 7 and C 8 to 11.
        // Index 12 is the first one past the end.
        for (const auto& entry : cases) {
            TQuickSearchEntry* item = adapter.GetQuickSearchItem(entry.Index);
            ASSERT_NE(item, nullptr) << entry.Index;
            EXPECT_EQ(item->Key, QString::fromUtf8(entry.Key)) << entry.Index;
        }
        EXPECT_EQ(adapter.GetQuickSearchItem(12), nullptr);
        EXPECT_EQ(adapter.GetQuickSearchItem(-1), nullptr);

        // With C current the order is C, A, B.
        icons.SetCurrentLib(icons.Lib(2));
        EXPECT_EQ(adapter.GetQuickSearchItem(0)->Key, QStringLiteral("C-0"));
        EXPECT_EQ(adapter.GetQuickSearchItem(4)->Key, QStringLiteral("A-0"));
        EXPECT_EQ(adapter.GetQuickSearchItem(9)->Key, QStringLiteral("B-0"));
    }

    TEST(QuickSearchAdapter, MyLibrariesOfferTheCurrentLibraryAndOtherKindsNothing)
    {
        TMenuTestGroup images(LtImage);
        images.Add(QStringLiteral("X"), 2);
        TVantAssetLib* y = images.Add(QStringLiteral("Y"), 3);
        TQuickSearchAdapter adapter;
        adapter.SetGroup(LtImage, &images);
        adapter.SetCurrentLibType(LtImage);
        // No current library: nothing.
        EXPECT_EQ(adapter.GetQuickSearchCount(), 0);
        EXPECT_EQ(adapter.GetQuickSearchItem(0), nullptr);
        images.SetCurrentLib(y);
        // Only Y's 3 assets count, not the 5 of both libraries. Index 3 gives null, where an icon
        // group would go on with the next library.
        EXPECT_EQ(adapter.GetQuickSearchCount(), 3);
        EXPECT_EQ(adapter.GetQuickSearchItem(2)->Key, QStringLiteral("Y-2"));
        EXPECT_EQ(adapter.GetQuickSearchItem(3), nullptr);
        // A kind without its group, and the masters, offer nothing.
        for (TLibType kind : {LtTemplete, LtCustomCom, LtMaster, LtCom}) {
            // The image group stays registered with Y current, so a count of 0 shows that its
            // assets do not leak into another kind.
            adapter.SetCurrentLibType(kind);
            EXPECT_EQ(adapter.GetQuickSearchCount(), 0) << int(kind);
            EXPECT_EQ(adapter.GetQuickSearchItem(0), nullptr) << int(kind);
        }
    }

} // namespace
} // namespace vantplex::test
