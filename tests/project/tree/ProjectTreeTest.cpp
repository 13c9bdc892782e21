// The project tree over a real project file (tests/fixtures/project/archive/tree.vx),
// opened by the project manager into a TVantForm and driven with QTest events on the
// form's window: opening pages, the last open page, selection, keys, the slow second
// click, renaming, and dragging rows with the drop marker, written back into Main.vxk.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <pugixml.hpp>

#include "controls/PromptWindows.h"
#include "controls/dragdrop/VantForm.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/JsonUtils.h"
#include "project/ArchiveTestSupport.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantLastOpenPageManager.h"
#include "project/tree/VantSimpleProjectTree.h"
#include "support/TestEnv.h"

namespace {

const QString KTreeProjectID = QStringLiteral("C4000000-0000-4000-8000-0000000000C4");

QString FixturePageID(int ANumber)
{
    return QStringLiteral("F%1-0000-4000-8000-%2")
        .arg(ANumber, 7, 10, QLatin1Char('0'))
        .arg(ANumber, 12, 10, QLatin1Char('0'));
}

// The titles of a module's rows in Main.vxk, in file order.
QStringList ModuleChildrenInIndex(const QByteArray& AIndex, const char* AModule)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(AIndex.constData(), static_cast<size_t>(AIndex.size())));
    const pugi::xml_node modules = document.child("project").child("modules");
    pugi::xml_node parent = modules;
    if (AModule)
        parent = modules.find_node([&](const pugi::xml_node& node) {
            return QString::fromUtf8(node.attribute("name").value()) == QString::fromUtf8(AModule);
        });
    QStringList names;
    for (const pugi::xml_node& child : parent.children())
        names << QString::fromUtf8(child.attribute("name").value());
    return names;
}

class ProjectTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        ProjectAlertWindows() = {};
        ProjectAlertWindows().Message = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
        ProjectAlertWindows().ShowInfo = [](const QString&) {};
        ProjectAlertWindows().HideInfo = [] {};
        FreeLastOpenPageManager();
        GetAppOption().P().GetLastOpenPages() = TJson::array();
        Path = Dir.filePath(QStringLiteral("tree.vx"));
        ASSERT_TRUE(QFile::copy(vantplex::test::FixturePath(QStringLiteral("project/archive/tree.vx")), Path));
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
        Form = std::make_unique<TVantForm>();
        Form->resize(360, 560);
        SetApplicationMainForm(Form.get());
    }

    void TearDown() override
    {
        if (Form->IsDragDrop())
            QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(350, 550));
        Manager.reset();
        SetApplicationMainForm(nullptr);
        Form.reset();
        FreeLastOpenPageManager();
        GetAppOption().P().GetLastOpenPages() = TJson::array();
        ProjectAlertWindows() = {};
        if (TVantClock::IsFake())
            TVantClock::UseRealClock();
    }

    void Open()
    {
        Manager = std::make_unique<TProjectManager>();
        Manager->Event.OnPageChanged = [this](TVantPage* page, TPageChangeMode mode) {
            if (mode != PmNone || !page)
                return;
            Opened << page->GetTitle();
            if (TPopInfo::Current() && TPopInfo::Current()->isVisible())
                OpenedBehindInfo << page->GetTitle();
        };
        ASSERT_TRUE(Manager->OpenProject(Form.get(), Path, false));
        Tree = dynamic_cast<TVantSimpleProjectTree*>(Manager->Display());
        ASSERT_NE(Tree, nullptr);
        Tree->setGeometry(0, 0, 360, 560);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    QWindow* Window() const { return Form->windowHandle(); }

    TVantTreeViewItem* Row(const QString& ATitle) const
    {
        for (TVantTreeViewItem* item : Tree->AllItems())
            if (item->DataSource() && item->DataSource()->GetTitle() == ATitle)
                return item;
        ADD_FAILURE() << "no row " << ATitle.toStdString();
        return nullptr;
    }

    TVantPage* Page(const QString& ATitle) const { return Manager->Finder.FindPageByTitle(ATitle); }

    // A point on a row in the form's coordinates, AX pixels right of the row's left edge.
    QPoint At(const QString& ATitle, int AX = 30) const
    {
        TVantTreeViewItem* item = Row(ATitle);
        const QRect rect = Tree->ItemRect(item);
        return Tree->viewport()->mapTo(Form.get(), QPoint(Tree->ItemLeft(item) + AX, rect.center().y()));
    }

    QStringList Titles(const QList<TVantTreeViewItem*>& AItems) const
    {
        QStringList titles;
        for (const TVantTreeViewItem* item : AItems)
            titles << item->DataSource()->GetTitle();
        return titles;
    }

    QStringList ChildTitles(const QString& AParent) const { return Titles(Row(AParent)->Items()); }

    // Presses on a row and pulls the pointer to another place, leaving the button down.
    void Pull(const QPoint& AFrom, const QPoint& ATo)
    {
        QTest::mousePress(Window(), Qt::LeftButton, {}, AFrom);
        QTest::mouseMove(Window(), AFrom + QPoint(0, 6));
        QTest::mouseMove(Window(), ATo);
    }

    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<TVantForm> Form;
    std::unique_ptr<TProjectManager> Manager;
    TVantSimpleProjectTree* Tree = nullptr;
    QStringList Opened;
    QStringList OpenedBehindInfo;
};

} // namespace

TEST_F(ProjectTreeTest, AProjectOpenedTheFirstTimeOpensItsFirstPage)
{
    Open();
    EXPECT_EQ(Opened, QStringList{"首页"});
    EXPECT_EQ(Tree->GetCurrentOpenPage(), Page("首页"));
    EXPECT_TRUE(Row("首页")->IsBoldStatus());
    EXPECT_EQ(Row("首页")->IconType(), titWhiteSelected);
    EXPECT_EQ(Tree->Selected(), Row("首页"));
    EXPECT_TRUE(Page("首页")->GetIsLastOpen());
    EXPECT_EQ(Tree->GetProjectStatus(), TProjectStatus::psNormal);
    // Captions, icons and expansion as read.
    EXPECT_TRUE(Tree->Items().first()->Text().endsWith(" (7)"));
    EXPECT_EQ(Row("商品")->Text(), QStringLiteral("商品 (3)"));
    EXPECT_EQ(Row("空模块")->Text(), QStringLiteral("空模块"));
    EXPECT_EQ(Row("商品")->IconType(), titOpenModule);
    EXPECT_EQ(Row("我的")->IconType(), titModule);
    EXPECT_EQ(Row("购物车")->IconType(), titRed);
    EXPECT_TRUE(Row("支付结果")->IsHidden());
    EXPECT_EQ(Tree->ItemHeight(), 32);
}

TEST_F(ProjectTreeTest, TheLastOpenPageOpensWithItsPathExpandedOrTheFirstPageWhenItIsGone)
{
    struct TCase {
        QString PageID;
        QString Expected;
    };
    const QList<TCase> cases = {{FixturePageID(7), QStringLiteral("支付结果")},
                                {FixturePageID(99), QStringLiteral("首页")}};
    for (const TCase& c : cases) {
        FreeLastOpenPageManager();
        GetAppOption().P().GetLastOpenPages() =
            TJson::array({{{"id", "OTHER"}, {"pageId", FixturePageID(2).toStdString()}},
                          {{"id", KTreeProjectID.toStdString()}, {"pageId", c.PageID.toStdString()}}});
        Opened.clear();
        Open();
        EXPECT_EQ(Opened, QStringList{c.Expected});
        EXPECT_FALSE(Row(c.Expected)->IsHidden());
        EXPECT_TRUE(Tree->IsItemInVisualArea(Row(c.Expected)));
        Manager.reset();
    }
}

TEST_F(ProjectTreeTest, OnlyAPageOfMoreThan200ComponentsOpensBehindTheInfoPanel)
{
    Open();
    ASSERT_TRUE(Row("设置")->IsHidden());
    Tree->OpenPage(Page("设置"));
    EXPECT_FALSE(Row("设置")->IsHidden()) << "the collapsed module on its path is expanded";
    EXPECT_TRUE(Row("我的")->IsExpanded());
    Tree->OpenPage(FixturePageID(7));
    EXPECT_TRUE(Row("支付")->IsExpanded());
    EXPECT_EQ(Opened, QStringList({"首页", "设置", "支付结果"}));
    EXPECT_EQ(OpenedBehindInfo, QStringList{"支付结果"});
    EXPECT_EQ(TPopInfo::Current(), nullptr) << "the panel goes when the page is open";
    // Opening the open page again sends nothing; an unknown ID opens nothing.
    Tree->OpenPage(Page("支付结果"));
    Tree->OpenPage(QStringLiteral("NO-SUCH-PAGE"));
    EXPECT_EQ(Opened.size(), 3);
    // While the manager is busy the panel is not shown.
    Manager->WorkerStatus = TWorkerStatus::psSaving;
    Tree->OpenPage(Page("首页"));
    Tree->OpenPage(Page("支付结果"));
    Manager->WorkerStatus = TWorkerStatus::psNormal;
    EXPECT_EQ(OpenedBehindInfo, QStringList{"支付结果"});
}

TEST_F(ProjectTreeTest, SelectedPageCountCountsEveryPageBelowSelectedModules)
{
    Open();
    Tree->SelectItems({Row("商品"), Row("首页")});
    EXPECT_EQ(Tree->GetSelectedPageCount(), 4);
    EXPECT_EQ(Tree->GetSelectedModuleWithoutChildCount(), 1);
    EXPECT_EQ(Tree->GetSelectedPages(), QList<TVantPageItem*>({Row("商品")->DataSource(), Row("首页")->DataSource()}));
    EXPECT_EQ(Tree->MultiSelection(), stMixed);
}

TEST_F(ProjectTreeTest, TheLastOpenPageOfANewProjectComesFirstAndAKnownOneKeepsItsPlace)
{
    GetAppOption().P().GetLastOpenPages() =
        TJson::array({{{"id", "OTHER-1"}, {"pageId", "P1"}}, {{"id", "OTHER-2"}, {"pageId", "P2"}}});
    Open();
    Tree->OpenPage(Page("列表"));
    Tree->UpdateLastOpenPage();
    const TJson& pages = GetAppOption().P().GetLastOpenPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(JsonReadText(pages[0], "id"), KTreeProjectID);
    EXPECT_EQ(JsonReadText(pages[0], "pageId"), FixturePageID(2));
    EXPECT_EQ(JsonReadText(pages[1], "id"), QStringLiteral("OTHER-1"));

    Tree->OpenPage(Page("购物车"));
    Tree->UpdateLastOpenPage();
    GetLastOpenPageManager().SetLastOpenPage(QStringLiteral("OTHER-2"), QStringLiteral("P9"));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(JsonReadText(pages[0], "pageId"), FixturePageID(5));
    EXPECT_EQ(JsonReadText(pages[2], "id"), QStringLiteral("OTHER-2"));
    EXPECT_EQ(JsonReadText(pages[2], "pageId"), QStringLiteral("P9"));
    // A fresh manager reads the same list back.
    FreeLastOpenPageManager();
    EXPECT_EQ(GetLastOpenPageManager().GetLastOpenPage(KTreeProjectID), FixturePageID(5));
    EXPECT_EQ(GetLastOpenPageManager().GetLastOpenPage(KTreeProjectID.toLower()), QString());
}

TEST_F(ProjectTreeTest, PagesDraggedOntoACollapsedModuleLandInsideItAndReachTheFile)
{
    Open();
    Tree->SetAllowDrag(true);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At("首页"));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, At("列表"));
    ASSERT_EQ(Titles(Tree->MultiSelected()), QStringList({"首页", "列表"}));
    ASSERT_FALSE(Row("我的")->IsExpanded());

    const QStringList openedBefore = Opened;
    // More than one indent right of the module's left edge: into it.
    const QPoint target = At("我的", Tree->indentation() + 8);
    Pull(At("列表"), target);
    ASSERT_TRUE(Form->IsDragDrop());
    EXPECT_EQ(Tree->DragData().DragMarker, DmEnter);
    EXPECT_EQ(Tree->DragData().ParentItem, Row("我的"));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, target);
    EXPECT_FALSE(Form->IsDragDrop());
    EXPECT_EQ(ChildTitles("我的"), QStringList({"设置", "关于", "首页", "列表"}));
    EXPECT_TRUE(Row("我的")->IsExpanded());
    EXPECT_EQ(Titles(Tree->MultiSelected()), QStringList({"首页", "列表"}));
    EXPECT_EQ(Tree->DragData().DestItem, nullptr);
    EXPECT_EQ(Opened, openedBefore) << "dragging opens nothing";

    // The document follows only when asked, and then the file shows the tree's order.
    EXPECT_EQ(Page("首页")->GetParentModule(), Manager->GetMainModule());
    Tree->UpdatePageItemIndex();
    const QString saved = Dir.filePath(QStringLiteral("saved.vx"));
    ASSERT_TRUE(Manager->SaveAs(saved));
    const QByteArray index = vantplex::test::ReadEntry(vantplex::test::ReadFileBytes(saved), "Main.vxk");
    EXPECT_EQ(ModuleChildrenInIndex(index, "我的"), QStringList({"设置", "关于", "首页", "列表"}));
    EXPECT_EQ(ModuleChildrenInIndex(index, nullptr), QStringList({"商品", "空模块", "我的"}));
}

TEST_F(ProjectTreeTest, APullOfThreePixelsStartsNoDragAndOneOfFiveDoes)
{
    Open();
    Tree->SetAllowDrag(true);
    const QPoint press = At("列表");
    for (const QPoint& direction : {QPoint(1, 0), QPoint(0, -1), QPoint(-1, 1)}) {
        QTest::mousePress(Window(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Window(), press + direction * 3);
        EXPECT_FALSE(Form->IsDragDrop());
        QTest::mouseMove(Window(), press + direction * 5);
        EXPECT_TRUE(Form->IsDragDrop());
        EXPECT_TRUE(Tree->IsSlideMode()) << "auto-scroll runs while the rows are dragged";
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, press + direction * 5);
        EXPECT_FALSE(Form->IsDragDrop());
        EXPECT_FALSE(Tree->IsSlideMode());
    }
    // With dragging off nothing starts.
    Tree->SetAllowDrag(false);
    QTest::mousePress(Window(), Qt::LeftButton, {}, press);
    QTest::mouseMove(Window(), press + QPoint(0, 20));
    EXPECT_FALSE(Form->IsDragDrop());
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, press + QPoint(0, 20));
}

TEST_F(ProjectTreeTest, AModuleDroppedOnItsDescendantIsRefusedAndItsMarkerSaysSo)
{
    Open();
    Tree->SetAllowDrag(true);
    Tree->SetDragFlagColor(0xFFD73300u);
    Tree->SetDisableDragPromptColor(0xFF0000FFu);
    auto markerColour = [&] {
        const TVantTreeViewItem* dest = Tree->DragData().DestItem;
        const QRect row = Tree->ItemRect(dest);
        const QImage picture = Tree->viewport()->grab().toImage();
        return QColor(picture.pixel(row.right() - 40, row.top() + row.height() - 1)).rgba();
    };

    // An allowed place first: 列表 after 首页.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At("列表"));
    Pull(At("列表"), At("首页", 4));
    ASSERT_TRUE(Tree->ShowDragPromptLine());
    EXPECT_TRUE(Tree->CanDropItems());
    EXPECT_EQ(markerColour(), 0xFFD73300u);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At("首页", 4));

    // 商品 over a row below it.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At("商品"));
    for (int x : {4, Tree->indentation() + 8}) {
        Pull(At("商品"), At("购物车", x));
        ASSERT_TRUE(Tree->ShowDragPromptLine());
        EXPECT_FALSE(Tree->CanDropItems());
        EXPECT_EQ(markerColour(), 0xFF0000FFu);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, At("购物车", x));
        EXPECT_EQ(ChildTitles("商品"), QStringList({"商品详情", "购物车", "支付"}));
        EXPECT_EQ(Row("商品")->ParentItem(), Tree->Items().first());
    }
}

namespace {

// A tree whose dragged rows a test can name.
class TDropTestTree : public TVantTreeView {
public:
    using TVantTreeView::FDragList;
};

} // namespace

TEST(TreeDrop, PlacingThatFailsPutsEveryRowBack)
{
    TDropTestTree tree;
    auto row = [&](const QString& ATitle, TVantTreeViewItem* AParent, TItemType AType) {
        auto* item = new TVantTreeViewItem(&tree);
        item->SetText(ATitle);
        item->SetItemType(AType);
        return tree.AddItem(item, AParent);
    };
    TVantTreeViewItem* page = row(QStringLiteral("页面"), nullptr, ItPage);
    TVantTreeViewItem* module = row(QStringLiteral("模块"), nullptr, ItModule);
    TVantTreeViewItem* inner = row(QStringLiteral("内页"), module, ItPage);
    // The page can go into the inner page, the module cannot go below itself: both return.
    tree.FDragList = {page, module};
    tree.DragDataRef() = TDragData{inner, inner, DmEnter};
    EXPECT_FALSE(tree.CanDropItems());
    tree.DropItems();
    EXPECT_EQ(tree.Items(), QList<TVantTreeViewItem*>({page, module}));
    EXPECT_EQ(module->Items(), QList<TVantTreeViewItem*>{inner});
    EXPECT_EQ(inner->Count(), 0);
    EXPECT_THROW(tree.MoveItem(module, inner, 0), ETreeMoveError);

    // Rows moved in their own parent keep their order after the row they follow.
    TVantTreeViewItem* last = row(QStringLiteral("末页"), nullptr, ItPage);
    tree.FDragList = {page, module};
    tree.DragDataRef() = TDragData{nullptr, last, DmAfter};
    EXPECT_FALSE(tree.CanDropItems()) << "no parent to receive them";
    tree.MoveItem(last, nullptr, 0);
    EXPECT_EQ(tree.Items(), QList<TVantTreeViewItem*>({last, page, module}));
    EXPECT_TRUE(module->IsExpanded());
    tree.MoveItem(inner, nullptr, 1);
    EXPECT_FALSE(module->IsExpanded()) << "a row that loses its last child collapses";
    EXPECT_EQ(tree.Items(), QList<TVantTreeViewItem*>({last, inner, page, module}));
}

TEST(TreeDrop, RowsPlacedAfterARowOrAsFirstChildrenKeepTheirOrder)
{
    // A module "R" holding a, b, c, d and a module "M" holding x, y; each case drops
    // some of them and reads both modules back.
    struct TCase {
        QStringList Dragged;
        QString Dest;
        QString Parent;
        TDragMarker Marker;
        QString R;
        QString M;
    };
    const QList<TCase> cases = {
        {{"a"}, "c", "R", DmAfter, "b c a d M", "x y"},      // down inside its parent
        {{"d"}, "a", "R", DmAfter, "a d b c M", "x y"},      // up inside its parent
        {{"a", "c"}, "d", "R", DmAfter, "b d a c M", "x y"}, // two, around other rows
        {{"b", "d"}, "a", "R", DmAfter, "a b d c M", "x y"},
        {{"a", "b"}, "x", "M", DmAfter, "c d M", "x a b y"}, // into another parent
        {{"c", "d"}, "M", "M", DmEnter, "a b M", "c d x y"}, // first rows of an open module
        {{"y"}, "R", "R", DmAfter, "a b c d M y", "x"},      // after the parent: appended
    };
    for (const TCase& c : cases) {
        TDropTestTree tree;
        QMap<QString, TVantTreeViewItem*> rows;
        auto row = [&](const QString& ATitle, TVantTreeViewItem* AParent) {
            auto* item = new TVantTreeViewItem(&tree);
            item->SetText(ATitle);
            rows[ATitle] = tree.AddItem(item, AParent);
        };
        row("R", nullptr);
        for (const char* title : {"a", "b", "c", "d", "M"})
            row(QString::fromLatin1(title), rows["R"]);
        row("x", rows["M"]);
        row("y", rows["M"]);
        for (const QString& title : c.Dragged)
            tree.FDragList << rows[title];
        tree.DragDataRef() = TDragData{rows[c.Parent], rows[c.Dest], c.Marker};
        ASSERT_TRUE(tree.CanDropItems()) << c.Dragged.join(',').toStdString();
        tree.DropItems();
        auto texts = [](const TVantTreeViewItem* AParent) {
            QStringList texts;
            for (const TVantTreeViewItem* item : AParent->Items())
                texts << item->Text();
            return texts.join(' ');
        };
        EXPECT_EQ(texts(rows["R"]), c.R) << c.Dragged.join(',').toStdString() << " -> " << c.Dest.toStdString();
        EXPECT_EQ(texts(rows["M"]), c.M) << c.Dragged.join(',').toStdString() << " -> " << c.Dest.toStdString();
    }
}

TEST(TreeRows, RemovingARowFreesWhatIsBelowItAndEveryReferenceToIt)
{
    TDropTestTree tree;
    tree.resize(240, 300);
    auto row = [&](const QString& ATitle, TVantTreeViewItem* AParent) {
        auto* item = new TVantTreeViewItem(&tree);
        item->SetText(ATitle);
        return tree.AddItem(item, AParent);
    };
    TVantTreeViewItem* root = row(QStringLiteral("R"), nullptr);
    TVantTreeViewItem* module = row(QStringLiteral("M"), root);
    TVantTreeViewItem* inner = row(QStringLiteral("N"), module);
    TVantTreeViewItem* page = row(QStringLiteral("p"), inner);
    TVantTreeViewItem* other = row(QStringLiteral("q"), root);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // The page below the module is open, current, on the clipboard, dragged and renamed.
    tree.SetOpenItem(page);
    tree.ClipboardList() << page;
    tree.SetClipboardType(CtCut);
    tree.FDragList = {page};
    tree.DragDataRef() = TDragData{inner, page, DmAfter};
    page->SetIsEditStatus(true);
    ASSERT_NE(tree.RenameEditor(), nullptr);

    tree.RemoveItem(module);
    EXPECT_EQ(root->Items(), QList<TVantTreeViewItem*>{other});
    EXPECT_EQ(tree.OpenItem(), nullptr);
    EXPECT_EQ(tree.CurrentClickItem(), nullptr);
    EXPECT_TRUE(tree.MultiSelected().isEmpty());
    EXPECT_TRUE(tree.ClipboardList().isEmpty());
    EXPECT_TRUE(tree.DragList().isEmpty());
    EXPECT_EQ(tree.DragData().DestItem, nullptr);
    EXPECT_EQ(tree.RenameEditor(), nullptr);
    EXPECT_EQ(tree.AllItems(), QList<TVantTreeViewItem*>({root, other}));
    // The view holds nothing of the freed rows: it paints, selects and collapses on.
    tree.grab();
    tree.SetSelected(other);
    root->SetIsExpanded(false);
    root->SetIsExpanded(true);
    tree.grab();
    EXPECT_EQ(tree.Selected(), other);
    tree.RemoveItem(other);
    EXPECT_FALSE(root->IsExpanded()) << "a row that loses its last child collapses";
}

TEST_F(ProjectTreeTest, MoreThan100RowsStartNoDrag)
{
    Open();
    auto* tree = new TVantTreeView(Form.get());
    tree->setGeometry(0, 0, 360, 560);
    tree->show();
    tree->raise();
    QList<TVantTreeViewItem*> rows;
    for (int i = 0; i < 101; ++i) {
        auto* item = new TVantTreeViewItem(tree);
        item->SetText(QStringLiteral("页面 %1").arg(i + 1));
        rows << tree->AddItem(item, nullptr);
    }
    const QPoint press = tree->viewport()->mapTo(Form.get(), tree->ItemRect(rows.first()).center());
    for (int count : {101, 100}) {
        tree->SelectItems(rows.mid(0, count));
        QTest::mousePress(Window(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Window(), press + QPoint(0, 8));
        EXPECT_EQ(Form->IsDragDrop(), count == 100) << count;
        if (count == 100) {
            EXPECT_EQ(Form->DragThumbImage()->height(), 100 * tree->ItemHeight());
        }
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, press + QPoint(0, 8));
    }
}

TEST_F(ProjectTreeTest, ASlowSecondClickRenamesAndAThirdClickCancels)
{
    TVantClock::UseFakeClock(1000000);
    Open();
    Tree->SetIsUseRepeatClickRename(true);
    struct TCase {
        qint64 Gap;
        bool Armed;
    };
    for (const TCase& c : {TCase{399, false}, TCase{6001, false}, TCase{400, true}}) {
        TVantClock::Advance(7000);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At("列表"));
        TVantClock::Advance(c.Gap);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At("列表"));
        EXPECT_EQ(Tree->SlowClickTimer()->isActive(), c.Armed) << c.Gap;
    }
    TVantClock::Advance(400);
    EXPECT_TRUE(Row("列表")->IsEditStatus());
    ASSERT_NE(Tree->RenameEditor(), nullptr);
    EXPECT_EQ(Tree->RenameEditor()->selectedText(), QStringLiteral("列表"));
    QTest::keyClick(Tree->RenameEditor(), Qt::Key_Escape);
    EXPECT_FALSE(Row("列表")->IsEditStatus());

    TVantClock::Advance(7000);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At("首页"));
    TVantClock::Advance(500);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At("首页"));
    ASSERT_TRUE(Tree->SlowClickTimer()->isActive());
    TVantClock::Advance(100);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At("首页"));
    EXPECT_FALSE(Tree->SlowClickTimer()->isActive());
    TVantClock::Advance(1000);
    EXPECT_FALSE(Row("首页")->IsEditStatus());
}

TEST_F(ProjectTreeTest, RenamingReportsATrimmedTitleOnlyForAShownRow)
{
    Open();
    QStringList renames;
    for (TVantTreeViewItem* item : Tree->AllItems())
        item->OnItemRename = [&](TVantTreeViewItem* sender, const QString& title) {
            renames << sender->DataSource()->GetTitle() + "->" + title;
        };
    auto rename = [&](const QString& ATitle, const QString& AText) {
        Row(ATitle)->SetIsEditStatus(true);
        QLineEdit* editor = Tree->RenameEditor();
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return;
        editor->setText(AText);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(Row(ATitle)->IsEditStatus());
    };
    rename(QStringLiteral("首页"), QStringLiteral("   "));
    rename(QStringLiteral("首页"), QStringLiteral("\t 新首页  "));
    EXPECT_EQ(renames, QStringList{"首页->新首页"});
    EXPECT_EQ(Page("首页")->GetTitle(), QStringLiteral("首页")) << "the tree never renames the page itself";

    // Scrolled out of view while the edit box is open: nothing is reported.
    Tree->setGeometry(0, 0, 360, 70);
    QCoreApplication::processEvents();
    Row("首页")->SetIsEditStatus(true);
    ASSERT_NE(Tree->RenameEditor(), nullptr);
    Tree->verticalScrollBar()->setValue(Tree->verticalScrollBar()->maximum());
    ASSERT_FALSE(Tree->IsItemInVisualArea(Row("首页")));
    Tree->RenameEditor()->setText(QStringLiteral("看不见"));
    QTest::keyClick(Tree->RenameEditor(), Qt::Key_Return);
    EXPECT_EQ(renames.size(), 1);

    // An empty edit box cancels; deselecting the row commits.
    Tree->verticalScrollBar()->setValue(0);
    Row("列表")->SetIsEditStatus(true);
    Tree->RenameEditor()->clear();
    QTest::keyClick(Tree->RenameEditor(), Qt::Key_Return);
    Tree->SetSelected(Row("列表"));
    Row("列表")->SetIsEditStatus(true);
    Tree->RenameEditor()->setText(QStringLiteral("清单"));
    Tree->SetSelected(Row("首页"));
    EXPECT_EQ(renames.last(), QStringLiteral("列表->清单"));
    EXPECT_FALSE(Row("列表")->IsEditStatus());
}

TEST_F(ProjectTreeTest, KeysMoveOverShownRowsOnly)
{
    Open();
    Tree->setFocus();
    QTest::keyClick(Tree, Qt::Key_End);
    EXPECT_EQ(Tree->Selected(), Row("我的")) << "the last row is hidden in the collapsed module";
    QTest::keyClick(Tree, Qt::Key_Up);
    EXPECT_EQ(Tree->Selected(), Row("空模块"));
    QTest::keyClick(Tree, Qt::Key_Up);
    EXPECT_EQ(Tree->Selected(), Row("支付")) << "支付结果 is hidden";
    QTest::keyClick(Tree, Qt::Key_Home);
    EXPECT_EQ(Tree->Selected(), Tree->Items().first());
    EXPECT_EQ(Tree->MultiSelected().size(), 1);
    QTest::keyClick(Tree, Qt::Key_Down);
    QTest::keyClick(Tree, Qt::Key_Down);
    EXPECT_EQ(Tree->Selected(), Row("列表"));
    QTest::keyClick(Tree, Qt::Key_Return);
    EXPECT_EQ(Opened, QStringList({"首页", "列表"}));
    // Shift extends the selection over rows that may join it.
    QTest::keyClick(Tree, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Titles(Tree->MultiSelected()).size(), 2);
    QTest::keyRelease(Tree, Qt::Key_Shift);
    EXPECT_FALSE(Tree->MultiSelect());
}

TEST_F(ProjectTreeTest, CtrlClicksJoinTheSelectionByItsMode)
{
    Open();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At("首页"));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, At("商品"));
    EXPECT_EQ(Titles(Tree->MultiSelected()), QStringList{"首页"}) << "a module may not join pages";
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, At("购物车"));
    EXPECT_EQ(Titles(Tree->MultiSelected()), QStringList{"首页"}) << "nor a page of another parent";
    Tree->SetMultiSelectionMode(MtSameParent);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, At("商品"));
    EXPECT_EQ(Titles(Tree->MultiSelected()), QStringList({"首页", "商品"}));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, At("首页"));
    EXPECT_EQ(Titles(Tree->MultiSelected()), QStringList{"商品"});
    // A shift click selects the shown range between the current row and the clicked one.
    Tree->SetMultiSelectionMode(MtNone);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ShiftModifier, At("购物车"));
    EXPECT_EQ(Titles(Tree->MultiSelected()).size(), 3);
    EXPECT_TRUE(Row("商品详情")->IsSelected());
}
