// The editable project panel over the tree fixture (tests/fixtures/project/archive/tree.vx),
// opened by the project manager into a TVantForm: deleting with its questions and the next
// open page, the rename rule and its callout, the page clipboard, moving rows and saving
// their order, the progress panel, the copy-to dialog and the thumbnail popup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <pugixml.hpp>

#include "controls/PromptWindows.h"
#include "controls/dragdrop/VantForm.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/JsonUtils.h"
#include "project/ArchiveTestSupport.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantPageItem.h"
#include "project/dialogs/FormProjectPaste.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/ProjectTreePopups.h"
#include "project/tree/VantLastOpenPageManager.h"
#include "project/tree/VantProjectTree.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

using vantplex::test::TOnModal;
using vantplex::test::TScopedAlertResponder;

namespace {

// Lists the name attributes of the direct children of one module in the saved index, or those of
// the top level when AModule is null. Deeper levels are left out, so a reordering is checked one
// module at a time.
QStringList PanelIndexChildren(const QByteArray& AIndex, const char* AModule)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(AIndex.constData(), static_cast<size_t>(AIndex.size())));
    const pugi::xml_node modules = document.child("project").child("modules");
    pugi::xml_node parent = modules;
    // find_node searches all depths and stops at the first match, so a nested module is found by
    // its name alone. No match gives a null node, which has no children, and the result is an
    // empty list.
    if (AModule)
        parent = modules.find_node([&](const pugi::xml_node& node) {
            return QString::fromUtf8(node.attribute("name").value()) == QString::fromUtf8(AModule);
        });
    QStringList names;
    for (const pugi::xml_node& child : parent.children())
        names << QString::fromUtf8(child.attribute("name").value());
    return names;
}

// The page tree as "title(children...)", in document order.
QString PanelDocShape(const TVantPageItem* ANode)
{
    // A node without children is written as its bare title, so an empty module and a page look
    // alike: 支付 with its one page reads 支付(支付结果).
    QString text = ANode->GetTitle();
    if (!ANode->Items().isEmpty()) {
        QStringList children;
        for (const TVantPageItem* child : ANode->Items())
            children << PanelDocShape(child);
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return text;
}

// Writes the rows in the same form as PanelDocShape writes the page items, but from the row
// hierarchy. Taking both before and after an action shows whether the tree and the document each
// kept their structure.
QString PanelRowShape(const TVantTreeViewItem* AItem)
{
    QString text = AItem->DataSource()->GetTitle();
    if (AItem->Count() > 0) {
        QStringList children;
        for (const TVantTreeViewItem* child : AItem->Items())
            children << PanelRowShape(child);
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return text;
}

// Counts the pop-info panels shown while it lives.
class TInfoPanelCounter : public QObject {
public:
    // A filter on the application object sees the events of every widget in the main thread, so a
    // panel is noticed although the test has no pointer to it. The destructor has to take the
    // filter off again, since the counter is a local variable.
    TInfoPanelCounter() { qApp->installEventFilter(this); }
    ~TInfoPanelCounter() override { qApp->removeEventFilter(this); }
    int Shown = 0;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // Counting Show events also catches a panel that is shown and closed again inside a single
        // action, where a look at the screen afterwards would find nothing.
        if (AEvent->type() == QEvent::Show && qobject_cast<TPopInfo*>(AWatched))
            ++Shown;
        // Returning false passes the event on, so counting does not change what the panel does.
        return false;
    }
};

// Gives each test its own copy of the fixture project and resets the global options and hooks
// around it. SetUp prepares everything but opens nothing: a test calls Open first, and may reset
// Manager and call Open again to start over from the file. Questions raised by the tree are
// answered from Answer and Typed and recorded in Alerts, so a test sets the answers before the
// action and checks the record after it.
class VantProjectTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        ProjectAlertWindows() = {};
        // A plain message is unexpected in these tests and counts as a failure. Questions and
        // alerts take the other way, through the responder below.
        ProjectAlertWindows().Message = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
        ProjectAlertWindows().ShowInfo = [](const QString&) {};
        ProjectAlertWindows().HideInfo = [] {};
        // The remembered pages live in a global manager and in the options. Both are cleared, so
        // that a page remembered by an earlier test has no say in which page opens.
        FreeLastOpenPageManager();
        GetAppOption().P().GetLastOpenPages() = TJson::array();
        GetAppOption().SetLastMoveToPageID(QString());
        GetAppOption().SetIsValidateAlertDeleteMorePage(true);
        // The manager builds its display through this factory, so it has to be set before Open. It
        // puts the editable tree in place, with the row height of the panel and the window as
        // parent of the thumbnail popup.
        TProjectManager::SetDisplayFactory([](TProjectManager* AManager, QWidget* AParent) {
            auto tree = std::make_unique<TVantProjectTree>(AParent, AManager);
            tree->SetItemHeight(TVantProjectTree::PanelItemHeight);
            tree->SetPageZoomerParent(AParent->window());
            return std::unique_ptr<IProjectDisplay>(std::move(tree));
        });
        Path = Dir.filePath(QStringLiteral("tree.vx"));
        ASSERT_TRUE(QFile::copy(vantplex::test::FixturePath(QStringLiteral("project/archive/tree.vx")), Path));
        // The copy inherits the fixture's permissions. Several tests save to this file, so it has
        // to be writable.
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
        Form = std::make_unique<TVantForm>();
        Form->resize(700, 560);
        SetApplicationMainForm(Form.get());
        // The answer is read from the members when the question comes, not when the responder is
        // made, so a test can change Answer and Typed between two actions.
        Responder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest& ARequest) {
            Alerts.append(ARequest);
            TAlertAnswer answer;
            answer.ModalResult = Answer;
            answer.TypedText = Typed;
            return answer;
        });
    }

    void TearDown() override
    {
        // The order matters. The hook goes first, so that no injected exception strikes while the
        // project closes. The manager goes before the responder, so a question asked on closing
        // would still be answered, and before the form, which it was given as the parent of its
        // display.
        SetCheckpointHook({});
        Manager.reset();
        Responder.reset();
        SetApplicationMainForm(nullptr);
        Form.reset();
        TProjectManager::SetDisplayFactory({});
        FreeLastOpenPageManager();
        GetAppOption().P().GetLastOpenPages() = TJson::array();
        GetAppOption().SetLastMoveToPageID(QString());
        ProjectAlertWindows() = {};
        // The switch to the fake clock is global. Tests that follow would otherwise run on a clock
        // that stands still.
        if (TVantClock::IsFake())
            TVantClock::UseRealClock();
    }

    // Opens the project into the form and shows it. Tree and the rows taken from it belong to the
    // current manager and must not be used after Manager.reset() until Open has run again. An
    // empty path means the test's own copy.
    void Open(const QString& APath = QString())
    {
        Manager = std::make_unique<TProjectManager>();
        // Connected before OpenProject, so the page that opens along with the project is recorded
        // too. Tests interested in a later action clear Opened first.
        Manager->Event.OnPageChanged = [this](TVantPage* page, TPageChangeMode mode) {
            if (mode == PmNone && page)
                Opened << page->GetTitle();
        };
        ASSERT_TRUE(Manager->OpenProject(Form.get(), APath.isEmpty() ? Path : APath, false));
        Tree = dynamic_cast<TVantProjectTree*>(Manager->Display());
        ASSERT_NE(Tree, nullptr);
        // The 250 pixels left of the tree make room for the thumbnail popup, which is 224 pixels
        // wide and ends at the tree's left edge.
        Tree->setGeometry(250, 0, 360, 560);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    // Takes the first row with this title. An unknown title fails the test and gives nullptr, so a
    // typing error in a test shows up by name.
    TVantTreeViewItem* Row(const QString& ATitle) const
    {
        for (TVantTreeViewItem* item : Tree->AllItems())
            if (item->DataSource() && item->DataSource()->GetTitle() == ATitle)
                return item;
        ADD_FAILURE() << "no row " << ATitle.toStdString();
        return nullptr;
    }

    // Finds pages, not modules: some tests rely on nullptr for a module's title to tell the two
    // apart.
    TVantPage* Page(const QString& ATitle) const { return Manager->Finder.FindPageByTitle(ATitle); }

    QStringList Titles(const QList<TVantTreeViewItem*>& AItems) const
    {
        QStringList titles;
        for (const TVantTreeViewItem* item : AItems)
            titles << item->DataSource()->GetTitle();
        return titles;
    }

    QStringList ChildTitles(const QString& AParent) const { return Titles(Row(AParent)->Items()); }

    // Selects the rows (the first one is the click row).
    void Select(const QStringList& ATitles)
    {
        // The selection and the click row are separate states of the tree. Deleting and copying
        // start from the selected rows, while a paste takes its place from the click row, so both
        // are set here. The list must not be empty.
        QList<TVantTreeViewItem*> rows;
        for (const QString& title : ATitles)
            rows << Row(title);
        Tree->SelectItems(rows);
        Tree->SetCurrentClickItem(rows.first());
    }

    // Renames the way a user does: the editor is opened by the action and closed with Return,
    // which brings the title check into play. A refused text leaves the old title, so callers look
    // the row up by the title it has now.
    void Rename(const QString& ATitle, const QString& AText)
    {
        Tree->SetSelected(Row(ATitle));
        Tree->ExecuteAction(paRename, nullptr);
        QLineEdit* editor = Tree->RenameEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(AText);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QString DocShape() const { return PanelDocShape(Manager->GetMainModule()); }
    QString RowShape() const { return PanelRowShape(Tree->Items().first()); }

    // Adds pages to the main module until the project holds ACount pages.
    void FillPages(int ACount)
    {
        // The fixture holds seven pages, so FillPages(20) adds thirteen. With ACount at or below
        // the present number nothing is added.
        for (int n = Tree->ProjectPageCount(); n < ACount; ++n)
            Manager->AddPage(QStringLiteral("填充"), Manager->GetMainModule());
        // Pages added through the manager have no rows until the tree is loaded again. Rows should
        // therefore be looked up after this call, not before it.
        Tree->LoadProject();
    }

    // Declared first and so destroyed last: the directory outlives the manager that has a file in
    // it open.
    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<TVantForm> Form;
    std::unique_ptr<TProjectManager> Manager;
    std::unique_ptr<TScopedAlertResponder> Responder;
    TVantProjectTree* Tree = nullptr;
    QStringList Opened;
    QList<TAlertRequest> Alerts;
    // The default confirms a plain yes/no question, so tests that delete one or two pages need not
    // set anything. Larger deletions need mrOk and a typed text.
    int Answer = mrYes;
    std::optional<QString> Typed;
};

} // namespace

// The question depends on the number of pages, not of rows: 首页 and 列表 are two pages and get a
// yes/no question, while the single row 商品 holds three, counting the one in 支付, and asks for a
// typed word. The word is compared without regard to case, so "Delete" passes and "del" does not,
// and the right word does not help when the dialog is cancelled.
TEST_F(VantProjectTreeTest, DeletingAsksByHowManyPagesGoAndDeletesOnlyWhenConfirmed)
{
    struct TCase {
        QStringList Rows;
        int Answer;
        std::optional<QString> Typed;
        TAlertOperation Asked;
        bool Deleted;
    };
    const QList<TCase> cases = {
        {{"首页", "列表"}, mrNo, {}, TAlertOperation::YesNo, false},
        {{"首页", "列表"}, mrYes, {}, TAlertOperation::YesNo, true},
        {{"商品"}, mrOk, QStringLiteral("Delete"), TAlertOperation::InputConfirm, true},
        {{"商品"}, mrOk, QStringLiteral("del"), TAlertOperation::InputConfirm, false},
        {{"商品"}, mrCancel, QStringLiteral("delete"), TAlertOperation::InputConfirm, false},
        {{"首页", "列表", "我的"}, mrOk, QStringLiteral("delete"), TAlertOperation::InputConfirm, true},
    };
    for (const TCase& c : cases) {
        Open();
        Alerts.clear();
        Answer = c.Answer;
        Typed = c.Typed;
        Select(c.Rows);
        // The ids are collected beforehand, because the rows and their page items are gone after a
        // confirmed deletion.
        QStringList ids;
        for (const QString& title : c.Rows)
            ids << Row(title)->DataSource()->GetID();
        ASSERT_TRUE(Tree->CanExecuteAction(paDelete));
        Tree->ExecuteAction(paDelete, nullptr);
        ASSERT_EQ(Alerts.size(), 1) << c.Rows.join(',').toStdString();
        EXPECT_EQ(Alerts.first().Operation, c.Asked);
        EXPECT_EQ(Alerts.first().Title, QStringLiteral("提示"));
        if (c.Asked == TAlertOperation::YesNo)
            EXPECT_EQ(Alerts.first().Text, QStringLiteral("确定要删除吗？"));
        else
            EXPECT_EQ(Alerts.first().LabelText, QStringLiteral("请输入“delete”确认删除："));
        // Compares two truth values: the item has to be missing exactly when the case expects a
        // deletion, so a refusal is checked by the same line.
        for (const QString& id : std::as_const(ids))
            EXPECT_EQ(Manager->Finder.FindPageItemByID(id) == nullptr, c.Deleted) << c.Rows.join(',').toStdString();
        // Status and cursor have to be back to normal after a refusal as well as after a deletion.
        EXPECT_EQ(Tree->GetProjectStatus(), TProjectStatus::psNormal);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        Manager.reset();
    }
}

// 首页 has a successor in its module; 关于 is the last one in 我的 and falls back to 设置; 支付结果 is alone
// in its module, so the project's first page opens. The last case deletes a whole module with the
// open page inside it.
TEST_F(VantProjectTreeTest, DeletingTheOpenPageOpensItsSuccessorElseItsPredecessorElseTheFirstPage)
{
    struct TCase {
        QString Deleted;
        QString Expected;
    };
    const QList<TCase> cases = {{"首页", "列表"}, {"关于", "设置"}, {"支付结果", "首页"}, {"我的", "空模块"}};
    for (const TCase& c : cases) {
        Open();
        // 我的 is a module and gives no page, so 设置, a page inside it, is opened instead. Deleting
        // the module then takes the open page away.
        TVantPage* page = Page(c.Deleted);
        if (page)
            Tree->OpenPage(page);
        else
            Tree->OpenPage(Page("设置"));
        Select({c.Deleted});
        // Cleared after the page was opened by hand, so that the first entry is the page opened by
        // the deletion.
        Opened.clear();
        Tree->ExecuteAction(paDelete, nullptr);
        ASSERT_NE(Tree->GetCurrentOpenPage(), nullptr) << c.Deleted.toStdString();
        // In this case Expected names the neighbouring node, not a page that could open.
        if (c.Expected == QStringLiteral("空模块")) {
            // A module without pages opens nothing: the project's first page opens.
            EXPECT_EQ(Tree->GetCurrentOpenPage()->GetTitle(), QStringLiteral("首页"));
        } else {
            EXPECT_EQ(Tree->GetCurrentOpenPage()->GetTitle(), c.Expected) << c.Deleted.toStdString();
            // value(0) gives an empty string for an empty list, so a missing event fails the
            // comparison instead of stopping the program.
            EXPECT_EQ(Opened.value(0), c.Expected);
        }
        EXPECT_EQ(Tree->Selected(), Tree->OpenItem());
        Manager.reset();
    }
}

// The five rows are all the children of the main module, so nothing is left to open. A project has
// to keep at least one page, and the replacement is ready for its title to be typed.
TEST_F(VantProjectTreeTest, DeletingEveryPageMakesAndOpensANewPageInTheMainModule)
{
    Open();
    Typed = QStringLiteral("delete");
    Answer = mrOk;
    Select({"首页", "列表", "商品", "空模块", "我的"});
    Tree->ExecuteAction(paDelete, nullptr);
    EXPECT_EQ(DocShape(), Manager->GetMainModule()->GetTitle() + QStringLiteral("(页面)"));
    ASSERT_NE(Tree->GetCurrentOpenPage(), nullptr);
    EXPECT_EQ(Tree->GetCurrentOpenPage()->GetTitle(), QStringLiteral("页面"));
    // The last entry counts, since other pages may have opened while the deletion went on.
    EXPECT_EQ(Opened.last(), QStringLiteral("页面"));
    EXPECT_TRUE(Tree->OpenItem()->IsEditStatus()) << "the new page's title is being edited";
}

TEST_F(VantProjectTreeTest, AProjectSavedWithoutPagesOpensWithANewPage)
{
    Open();
    TVantMainModule* main = Manager->GetMainModule();
    // The rows refer to the page items through DataSource, so the tree is emptied before the items
    // are removed.
    Tree->Clear();
    // Removes from the front until nothing is left, as the list shrinks with every call. Working
    // on the document directly avoids the delete action, which would put a new page in place at
    // once.
    while (!main->Items().isEmpty())
        main->Remove(main->Items().first(), true);
    ASSERT_TRUE(Manager->Save());
    Manager.reset();
    Opened.clear();
    Open();
    EXPECT_EQ(DocShape(), Manager->GetMainModule()->GetTitle() + QStringLiteral("(页面)"));
    ASSERT_NE(Tree->GetCurrentOpenPage(), nullptr);
    EXPECT_EQ(Tree->GetCurrentOpenPage()->GetTitle(), QStringLiteral("页面"));
    EXPECT_EQ(Tree->GetProjectStatus(), TProjectStatus::psNormal);
}

// The cases run in order on one page. The first stores a title of 60 letters, the longest allowed,
// and the three refused texts after it must leave that title in place. The last one is accepted
// and loses the spaces around it.
TEST_F(VantProjectTreeTest, TitlesAreCheckedForLengthAndCharactersAndStoredTrimmed)
{
    Open();
    struct TCase {
        QString Text;
        QString Stored;
        QString Callout;
    };
    const QString bad = QStringLiteral("页面标题中不能包含 \\ / : * ? \" < > | . 符号");
    const QList<TCase> cases = {
        {QString(60, QLatin1Char('a')), QString(60, QLatin1Char('a')), QString()},
        {QString(61, QLatin1Char('b')), QString(60, QLatin1Char('a')), QStringLiteral("文件名长度不能超过60个字符。")},
        {QStringLiteral("a.b"), QString(60, QLatin1Char('a')), bad},
        {QStringLiteral("a:b"), QString(60, QLatin1Char('a')), bad},
        {QStringLiteral(" x "), QStringLiteral("x"), QString()},
    };
    TVantPage* page = Page("列表");
    for (const TCase& c : cases) {
        // The row is found by the title the page has at this moment, which changes from case to
        // case.
        Rename(page->GetTitle(), c.Text);
        EXPECT_EQ(page->GetTitle(), c.Stored) << c.Text.toStdString();
        TPageRenameAlert* callout = TPageRenameAlert::Find(Form.get());
        if (c.Callout.isEmpty()) {
            // After an accepted title a callout may still exist as an object, as long as it is
            // hidden.
            EXPECT_TRUE(!callout || !callout->isVisible()) << c.Text.toStdString();
        } else {
            ASSERT_NE(callout, nullptr) << c.Text.toStdString();
            EXPECT_EQ(callout->TextControl()->text(), c.Callout);
            // Taken away so that the next case does not find this callout and mistake it for its
            // own.
            callout->ReleaseAlert();
        }
        // The row's text has to follow the stored title, also after a refusal, when the typed text
        // must not stay visible.
        EXPECT_EQ(Tree->FindTreeViewItem(page)->Text(), page->GetTitle());
    }
    EXPECT_TRUE(page->GetIsSpecialModified());
}

TEST_F(VantProjectTreeTest, TheCalloutSitsBelowARowNearTheTopAndAboveOneNearTheBottomAndCloses)
{
    // The fake clock is in place before any callout exists, so the closing delay is counted in the
    // steps made by Advance below.
    TVantClock::UseFakeClock(1000);
    Open();
    Tree->setGeometry(250, 0, 360, 200);
    QCoreApplication::processEvents();
    const auto rowTop = [this](const QString& ATitle) {
        return Tree->viewport()->mapTo(Form.get(), Tree->ItemRect(Row(ATitle)).topLeft()).y();
    };
    Rename(QStringLiteral("首页"), QStringLiteral("a.b"));
    // A QPointer turns null when the widget is destroyed, which lets the test ask about callouts
    // that have removed themselves.
    QPointer<TPageRenameAlert> first = TPageRenameAlert::Find(Form.get());
    ASSERT_NE(first, nullptr);
    // The constant tells where the callout's pointer is: at its top, as the callout hangs below
    // the row and starts where the row ends.
    EXPECT_EQ(first->CalloutPosition(), CsCalloutTop);
    EXPECT_EQ(first->y(), rowTop("首页") + Tree->ItemHeight());
    EXPECT_EQ(first->CalloutOffset(), 28);

    // The fifth row of a 200-pixel tree has less than 2.5 rows below it.
    const QString low = Tree->AllItems().at(5)->DataSource()->GetTitle();
    // Guards the test's own setup: the room from the top of this row to the tree's lower edge must
    // be below 70 pixels, or the callout would have no reason to go above it.
    ASSERT_LT(200 - (rowTop(low) - Tree->viewport()->mapTo(Form.get(), QPoint(0, 0)).y()), 70);
    Rename(low, QStringLiteral("a:b"));
    QPointer<TPageRenameAlert> second = TPageRenameAlert::Find(Form.get());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first.isNull() || !first->isVisible()) << "a second callout replaces the first";
    EXPECT_EQ(second->CalloutPosition(), CsCalloutBottom);
    // Above the row, the callout's lower edge meets the row's top; its left edge is 20 pixels left
    // of where the row's content begins.
    EXPECT_EQ(second->y() + second->height(), rowTop(low));
    EXPECT_EQ(second->x(), Tree->viewport()->mapTo(Form.get(), QPoint(Tree->ItemLeft(Row(low)), 0)).x() - 20);

    // The callout lasts 3500 milliseconds: it is still found after 3499 and gone one millisecond
    // later.
    TVantClock::Advance(3499);
    EXPECT_EQ(TPageRenameAlert::Find(Form.get()), second);
    TVantClock::Advance(1);
    EXPECT_EQ(TPageRenameAlert::Find(Form.get()), nullptr);
    // Deferred deletion normally waits for the event loop, which does not run here, so the pending
    // deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

// A copied branch may be pasted onto its own top row, where the copy lands beside it, but not onto
// a row inside it. For cut rows the top row is refused as well, since they cannot be moved
// relative to themselves.
TEST_F(VantProjectTreeTest, PastingIsAllowedOnlyOutsideWhatWasCopiedOrCut)
{
    Open();
    struct TCase {
        QString Copied;
        TProjectAction Take;
        QString Target;
        bool Allowed;
    };
    const QList<TCase> cases = {
        {"商品", paCopy, "商品", true}, {"商品", paCopy, "支付结果", false}, {"商品", paCopy, "首页", true},
        {"首页", paCut, "首页", false}, {"商品", paCut, "购物车", false},    {"商品", paCut, "列表", true},
    };
    for (const TCase& c : cases) {
        Select({c.Copied});
        Tree->ExecuteAction(c.Take, nullptr);
        ASSERT_EQ(Tree->ClipboardList().size(), 1);
        Tree->SetCurrentClickItem(Row(c.Target));
        EXPECT_EQ(Tree->CanExecuteAction(paPaste), c.Allowed)
            << c.Copied.toStdString() << " on " << c.Target.toStdString();
        // Escape empties the clipboard, which is checked here and also gives the next case a fresh
        // start.
        QTest::keyClick(Tree, Qt::Key_Escape);
        EXPECT_TRUE(Tree->ClipboardList().isEmpty());
    }
}

TEST_F(VantProjectTreeTest, ABranchPastedTwiceGivesTwoRenamedCopiesWithTheirLinksInside)
{
    Open();
    // 商品详情 links to 购物车 inside the branch and to 首页 outside it.
    TVantPage* detail = Page("商品详情");
    // Builds a control with two links straight in the page's XML, in the structure that
    // TraversalAllLink walks through.
    pugi::xml_node control = detail->GetPageDocument()->GetControlsData().append_child("control");
    XmlSetAttr(control, "controlID", QStringLiteral("C1"));
    pugi::xml_node links = control.append_child("controlProperties").append_child("links");
    XmlSetAttr(links.append_child("link"), "targetPageID", Page("购物车")->GetID());
    XmlSetAttr(links.append_child("link"), "targetPageID", Page("首页")->GetID());

    Select({"商品"});
    Tree->ExecuteAction(paCopy, nullptr);
    Tree->SetCurrentClickItem(Row("列表"));
    Tree->ExecuteAction(paPaste, nullptr);
    Tree->SetCurrentClickItem(Row("列表"));
    Tree->ExecuteAction(paPaste, nullptr);
    // Each paste goes after the last selected row: the copy made before.
    EXPECT_EQ(Titles(Tree->Items().first()->Items()),
              QStringList({"首页", "列表", "商品", "商品1", "商品2", "空模块", "我的"}));
    // The document is compared apart from the rows, because the order in the document is the one
    // that gets saved.
    QStringList docTitles;
    for (const TVantPageItem* node : Manager->GetMainModule()->Items())
        docTitles << node->GetTitle();
    EXPECT_EQ(docTitles, QStringList({"首页", "列表", "商品", "商品1", "商品2", "空模块", "我的"}));
    for (const QString& copy : {QStringLiteral("商品1"), QStringLiteral("商品2")}) {
        TVantPageItem* module = Row(copy)->DataSource();
        // The positions follow the original branch: 商品详情 comes first in 商品 and 购物车 second.
        TVantPage* copiedDetail =
            module->Items().at(0)->IsPage() ? static_cast<TVantPage*>(module->Items().at(0)) : nullptr;
        TVantPage* copiedCart = static_cast<TVantPage*>(module->Items().at(1));
        ASSERT_NE(copiedDetail, nullptr);
        QStringList targets;
        copiedDetail->GetPageDocument()->TraversalAllLink(
            [&](const QString&, pugi::xml_node link) { targets << XmlAttrText(link.attribute("targetPageID")); });
        // The link to 购物车 has to point to the cart of the same copy, not to the original or to the
        // other copy. The link to 首页 leaves the branch and keeps its target.
        EXPECT_EQ(targets, QStringList({copiedCart->GetID(), Page("首页")->GetID()})) << copy.toStdString();
        // section drops everything before the first bracket, so 商品1(...) and 商品(...) are compared
        // by their contents without the differing names.
        EXPECT_EQ(PanelDocShape(module).section('(', 1), PanelDocShape(Row("商品")->DataSource()).section('(', 1));
    }
    EXPECT_EQ(Tree->ClipboardList().size(), 1) << "the clipboard stays for further pastes";
}

// Each of the four operations runs on two pages and is broken off when its checkpoint is reached
// for the second time. By then the first pass has gone by, so the operation has to undo work
// already begun and not merely refuse to start.
TEST_F(VantProjectTreeTest, AFailedPasteLeavesTreeAndDocumentAsTheyWere)
{
    for (const char* point :
         {"ProjectTree.PasteCopy", "ProjectTree.PasteCut", "ProjectTree.Clone", "ProjectTree.Classify"}) {
        Open();
        const QString doc = DocShape();
        const QString rows = RowShape();
        int reached = 0;
        // Names other than the one under test pass unharmed. The counter goes up before the
        // comparison, so the first arrival passes and the second one throws.
        SetCheckpointHook([&](const TCheckpoint& ACheckpoint) {
            if (ACheckpoint.Name == QLatin1String(point) && ++reached == 2)
                throw TVantException(QStringLiteral("injected"));
        });
        Alerts.clear();
        const QString name = QLatin1String(point);
        if (name.endsWith(QLatin1String("Classify"))) {
            Select({"首页", "列表"});
            Tree->ExecuteAction(paNewClassfiyModule, nullptr);
        } else if (name.endsWith(QLatin1String("Clone"))) {
            Select({"首页", "列表"});
            Tree->ExecuteAction(paClone, nullptr);
        } else {
            Select({"首页", "列表"});
            Tree->ExecuteAction(name.endsWith(QLatin1String("Cut")) ? paCut : paCopy, nullptr);
            Tree->SetCurrentClickItem(Row("我的"));
            Tree->ExecuteAction(paPaste, nullptr);
        }
        // The hook holds references to local variables of this loop, so it is removed before they
        // go out of scope.
        SetCheckpointHook({});
        // A count of 2 proves that the checkpoint was really reached and that nothing went on past
        // it after the exception.
        EXPECT_EQ(reached, 2) << point;
        // The failure reaches the user as a single alert; the exception itself does not leave
        // ExecuteAction.
        ASSERT_EQ(Alerts.size(), 1) << point;
        EXPECT_EQ(DocShape(), doc) << point;
        EXPECT_EQ(RowShape(), rows) << point;
        EXPECT_EQ(Tree->GetProjectStatus(), TProjectStatus::psNormal);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << point;
        Manager.reset();
    }
}

// The two rows move as a block: 首页, 列表, 商品 becomes 列表, 商品, 首页. Moving them must also leave them
// selected, so that the action can be repeated.
TEST_F(VantProjectTreeTest, TwoAdjacentPagesMovedUpSwapWithThePageAboveAndKeepTheirOrderInTheFile)
{
    Open();
    Select({"列表", "商品"});
    ASSERT_TRUE(Tree->CanExecuteAction(paMovePrivious));
    Tree->ExecuteAction(paMovePrivious, nullptr);
    EXPECT_EQ(Titles(Tree->Items().first()->Items()), QStringList({"列表", "商品", "首页", "空模块", "我的"}));
    EXPECT_EQ(Titles(Tree->MultiSelected()), QStringList({"列表", "商品"}));
    // Inside a module with Ctrl+Down.
    Select({"商品详情"});
    // The shortcut is tried on a row inside a module, where the move stays among the children of
    // 商品.
    QTest::keyClick(Tree, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(ChildTitles("商品"), QStringList({"购物车", "商品详情", "支付"}));
    EXPECT_EQ(Titles(Tree->MultiSelected()), QStringList({"商品详情"}));
    ASSERT_TRUE(Manager->CanSave());
    ASSERT_TRUE(Manager->Save());
    // The project is closed before its file is read back, so the check rests on what was written
    // and not on the manager's state.
    Manager.reset();
    const QByteArray index = vantplex::test::ReadEntry(vantplex::test::ReadFileBytes(Path), "Main.vxk");
    // The top level and one module are checked separately, as each list covers a single level.
    EXPECT_EQ(PanelIndexChildren(index, nullptr), QStringList({"列表", "商品", "首页", "空模块", "我的"}));
    EXPECT_EQ(PanelIndexChildren(index, "商品"), QStringList({"购物车", "商品详情", "支付"}));
}

TEST_F(VantProjectTreeTest, ADropThatOnlyReordersAModuleIsSaved)
{
    Open();
    // Less than one indent right of a row's left edge: after it, at its level.
    const auto at = [this](const QString& ATitle, int AY) {
        // Turns a height inside a row into form coordinates. The 8 pixels right of the row's left
        // edge matter: further right the drop would mean another level.
        TVantTreeViewItem* item = Row(ATitle);
        const QRect rect = Tree->ItemRect(item);
        return Tree->viewport()->mapTo(Form.get(), QPoint(Tree->ItemLeft(item) + 8, rect.top() + AY));
    };
    QWindow* window = Form->windowHandle();
    // The click makes the row the selected one before the drag takes hold of it.
    QTest::mouseClick(window, Qt::LeftButton, {}, at("商品详情", 14));
    // Measured before the press, while the rows are at rest. The lower part of the row is used,
    // since the page is to land after it.
    const QPoint target = at("购物车", 22);
    QTest::mousePress(window, Qt::LeftButton, {}, at("商品详情", 14));
    QTest::mouseMove(window, at("商品详情", 20));
    QTest::mouseMove(window, target);
    ASSERT_TRUE(Form->IsDragDrop());
    QTest::mouseRelease(window, Qt::LeftButton, {}, target);
    ASSERT_EQ(ChildTitles("商品"), QStringList({"购物车", "商品详情", "支付"}));
    // The module keeps the same children and only their order differs, so the change has to be
    // noticed from the order alone; otherwise there would be nothing to save.
    ASSERT_TRUE(Manager->CanSave()) << "the reordered module is marked modified";
    ASSERT_TRUE(Manager->Save());
    Manager.reset();
    const QByteArray index = vantplex::test::ReadEntry(vantplex::test::ReadFileBytes(Path), "Main.vxk");
    EXPECT_EQ(PanelIndexChildren(index, "商品"), QStringList({"购物车", "商品详情", "支付"}));
}

// The cases mark both limits: a project of 20 pages needs 10 affected pages, one of 40 needs 5.
// With 19 pages in the project even 100 do not bring up the panel, and at 39 the lower limit does
// not apply yet. The rule is a static function, so no project is opened.
TEST(VantProjectTreeRules, TheProgressPanelShowsForManyPagesOfALargeProject)
{
    struct TCase {
        int Project, Pages;
        bool Shown;
    };
    for (const TCase& c : {TCase{20, 9, false}, TCase{20, 10, true}, TCase{19, 100, false}, TCase{39, 9, false},
                           TCase{40, 4, false}, TCase{40, 5, true}})
        EXPECT_EQ(TVantProjectTree::NeedsProgressPanel(c.Project, c.Pages), c.Shown) << c.Project << "/" << c.Pages;
}

TEST_F(VantProjectTreeTest, CloningShowsTheProgressPanelFromTenPagesOfTwenty)
{
    Open();
    FillPages(20);
    QList<TVantTreeViewItem*> fillers;
    // The title is matched by its beginning, so fillers that received a number are found too.
    for (TVantTreeViewItem* item : Tree->Items().first()->Items())
        if (item->DataSource()->GetTitle().startsWith(QStringLiteral("填充")))
            fillers << item;
    ASSERT_GE(fillers.size(), 10);
    for (int count : {9, 10}) {
        Tree->SelectItems(fillers.mid(0, count));
        Tree->SetCurrentClickItem(fillers.first());
        // Made just before the action, so panels shown while the project was opened and filled are
        // not counted.
        TInfoPanelCounter counter;
        Tree->ExecuteAction(paClone, nullptr);
        EXPECT_EQ(counter.Shown > 0, count == 10) << count;
        EXPECT_EQ(TPopInfo::Current(), nullptr);
        // The clones have raised the number of pages, so the project is opened anew and filled to
        // 20 again. The old row pointers die with the manager, which is why the list is rebuilt.
        Manager.reset();
        Open();
        FillPages(20);
        fillers.clear();
        for (TVantTreeViewItem* item : Tree->Items().first()->Items())
            if (item->DataSource()->GetTitle().startsWith(QStringLiteral("填充")))
                fillers << item;
    }
}

TEST_F(VantProjectTreeTest, SavingShowsItsProgressTextFromHundredPagesOrSixtyForWebAndBlank)
{
    Open();
    struct TCase {
        TVantPlatform Platform;
        int Pages;
        bool Alert;
    };
    // The cases are sorted by rising page count, because pages are added and never taken away. A
    // smaller count after a larger one would fail the check of the number below.
    for (const TCase& c : {TCase{MtWeb, 59, false}, TCase{MtWeb, 60, true}, TCase{MtBlank, 60, true},
                           TCase{MtDesktop, 99, false}, TCase{MtMobile, 99, false}, TCase{MtMobile, 100, true},
                           TCase{MtPad, 100, true}, TCase{MtDesktop, 100, true}}) {
        for (int n = Tree->ProjectPageCount(); n < c.Pages; ++n)
            Manager->AddPage(QStringLiteral("填充"), Manager->GetMainModule());
        // The parameters are read, changed in one field and set again as a whole, so the other
        // settings stay as they were.
        TVantProjectParams params = Manager->Properities.Params();
        params.VantPlatform = c.Platform;
        Manager->Properities.SetParams(params);
        // The count is right without loading the tree again, so it does not depend on the rows.
        ASSERT_EQ(Tree->ProjectPageCount(), c.Pages);
        EXPECT_EQ(Tree->IsSavePropAlert(), c.Alert) << c.Platform << "/" << c.Pages;
    }
}

TEST_F(VantProjectTreeTest, DraggingMoreThanHundredRowsIsRefusedWithAMessage)
{
    Open();
    // 108 pages less the seven of the fixture leave 101 fillers, one more than may be dragged.
    FillPages(108);
    QList<TVantTreeViewItem*> fillers;
    for (TVantTreeViewItem* item : Tree->Items().first()->Items())
        if (item->DataSource()->GetTitle().startsWith(QStringLiteral("填充")))
            fillers << item;
    ASSERT_EQ(fillers.size(), 101);
    Tree->SelectItems(fillers);
    QWindow* window = Form->windowHandle();
    const QPoint press = Tree->viewport()->mapTo(Form.get(), Tree->ItemRect(Row("首页")).center());
    // Scrolled first, because the row's rectangle depends on the scroll position and the press has
    // to hit a visible row.
    Tree->scrollTo(Tree->IndexOf(fillers.first()));
    const QPoint on = Tree->viewport()->mapTo(Form.get(), Tree->ItemRect(fillers.first()).center());
    Q_UNUSED(press);
    Alerts.clear();
    // The press falls on a row that is already selected, so the drag would take along the whole
    // selection.
    QTest::mousePress(window, Qt::LeftButton, {}, on);
    QTest::mouseMove(window, on + QPoint(0, 8));
    EXPECT_FALSE(Form->IsDragDrop());
    QTest::mouseRelease(window, Qt::LeftButton, {}, on + QPoint(0, 8));
    ASSERT_EQ(Alerts.size(), 1);
    EXPECT_EQ(Alerts.first().Text, QStringLiteral("请让拖动的节点在100个以内。"));
}

TEST_F(VantProjectTreeTest, TheMoveToDialogRefusesTheCutModuleAndRemembersTheTarget)
{
    Open();
    Select({"商品"});
    bool checked = false;
    {
        // ExecuteAction does not return while the dialog is open, so the checks run from this
        // handler. The block around it ends the handler's life before the later dialogs need their
        // own.
        TOnModal onModal([&](QWidget* AModal) {
            auto* dialog = qobject_cast<TFrmProjectPaste*>(AModal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Title(), QStringLiteral("移动到"));
            TPasteTargetTree* tree = dialog->TreeView();
            // The module itself, a module inside it and a page deeper down: no part of the branch
            // may become its own target.
            for (const QString& title : {QStringLiteral("商品"), QStringLiteral("支付"), QStringLiteral("支付结果")}) {
                TVantTreeViewItem* row =
                    dialog->RowOf(Page(title) ? Page(title)->GetID() : Row(title)->DataSource()->GetID());
                tree->SetSelected(row);
                EXPECT_FALSE(dialog->ButtonOK()->isEnabled()) << title.toStdString();
            }
            tree->SetSelected(dialog->RowOf(Row("我的")->DataSource()->GetID()));
            EXPECT_TRUE(dialog->ButtonOK()->isEnabled());
            // An ASSERT in the handler leaves the handler alone and not the test. The flag shows
            // that it got to this point.
            checked = true;
            // Comes last, since the click closes the dialog.
            QTest::mouseClick(dialog->ButtonOK(), Qt::LeftButton);
        });
        Tree->ExecuteAction(paMoveTo, nullptr);
    }
    ASSERT_TRUE(checked);
    EXPECT_EQ(ChildTitles("我的"), QStringList({"设置", "关于", "商品"}));
    EXPECT_EQ(Row("商品")->DataSource()->GetParentModule(), Row("我的")->DataSource());
    EXPECT_TRUE(Tree->ClipboardList().isEmpty());

    // The next dialog starts at 我的; once 我的 is gone, at the open page.
    const auto startRow = [this]() {
        // Opens the copy dialog, notes the title of the row selected at the start and rejects, so
        // nothing is copied and the remembered target stays. The title remains empty when no row
        // is selected.
        QString title;
        TOnModal onModal([&](QWidget* AModal) {
            auto* dialog = qobject_cast<TFrmProjectPaste*>(AModal);
            if (dialog && dialog->TreeView()->Selected())
                title = dialog->TreeView()->Selected()->DataSource()->GetTitle();
            dialog->reject();
        });
        Select({"列表"});
        Tree->ExecuteAction(paCopyTo, nullptr);
        return title;
    };
    EXPECT_EQ(startRow(), QStringLiteral("我的"));
    // 我的 now holds five pages, its own two and the three of 商品, so the deletion asks for the typed
    // word.
    Typed = QStringLiteral("delete");
    Answer = mrOk;
    Select({"我的"});
    Tree->ExecuteAction(paDelete, nullptr);
    ASSERT_NE(Tree->GetCurrentOpenPage(), nullptr);
    EXPECT_EQ(startRow(), Tree->GetCurrentOpenPage()->GetTitle());
}

TEST_F(VantProjectTreeTest, ReturnInTheCopyToDialogCopiesLikeOk)
{
    Open();
    Select({"首页"});
    {
        TOnModal onModal([&](QWidget* AModal) {
            auto* dialog = qobject_cast<TFrmProjectPaste*>(AModal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Title(), QStringLiteral("复制到"));
            dialog->TreeView()->SetSelected(dialog->RowOf(Row("空模块")->DataSource()->GetID()));
            // The key goes to the dialog and not to its button, so the dialog itself has to treat
            // Return as OK.
            vantplex::test::PressKey(dialog, Qt::Key_Return);
        });
        Tree->ExecuteAction(paCopyTo, nullptr);
    }
    // The copy keeps its title, as the target module has no other 首页; beside the original it would
    // have received a number.
    EXPECT_EQ(ChildTitles("空模块"), QStringList({"首页"}));
    EXPECT_EQ(GetAppOption().GetLastMoveToPageID(), Row("空模块")->DataSource()->GetID());
}

TEST_F(VantProjectTreeTest, TheThumbnailPopupShowsTitleAndPictureBesideTheTree)
{
    Open();
    QImage thumb(200, 300, QImage::Format_ARGB32);
    thumb.fill(QColor(0, 0, 255));
    Page("列表")->SetThumb(thumb);
    Tree->DisplayThumbInZoomer(Page("列表"));
    TPageZoomer* zoomer = Tree->PageZoomer();
    ASSERT_TRUE(zoomer->isVisible());
    // The picture of 200 by 300 plus 12 pixels on every side.
    EXPECT_EQ(zoomer->size(), QSize(224, 324));
    EXPECT_EQ(zoomer->parentWidget(), Form.get());
    const QPoint treeTopLeft = Tree->mapTo(Form.get(), QPoint(0, 0));
    EXPECT_EQ(zoomer->x() + zoomer->width(), treeTopLeft.x());
    EXPECT_EQ(zoomer->y(), treeTopLeft.y());

    QImage shot(zoomer->size(), QImage::Format_ARGB32);
    shot.fill(Qt::white);
    zoomer->render(&shot);
    // The picture is scaled, so the colour is tested with some tolerance and the probes stay clear
    // of its edges by a pixel or more.
    const auto blue = [&shot](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return c.blue() > 200 && c.red() < 60 && c.green() < 60;
    };
    // 266 high from y 46, 177 wide, centred.
    EXPECT_FALSE(blue(112, 44));
    // The height is 324 - 46 - 12 = 266 and the width 200 * 266 / 300 = 177, which leaves about 23
    // pixels at each side. The picture thus spans roughly x 23 to 200 and y 46 to 312, and the
    // probes lie in pairs just inside and just outside these edges.
    EXPECT_TRUE(blue(112, 47));
    EXPECT_TRUE(blue(112, 310));
    EXPECT_FALSE(blue(112, 313));
    EXPECT_TRUE(blue(25, 150));
    EXPECT_FALSE(blue(21, 150));
    EXPECT_TRUE(blue(198, 150));
    EXPECT_FALSE(blue(202, 150));
    int dark = 0;
    // The search ends above y 46, because the blue of the picture has a grey value of 39 and would
    // itself count as dark.
    for (int y = 12; y < 46; ++y)
        for (int x = 12; x < 212; ++x)
            dark += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(dark, 10) << "black title text";

    // Over a module, or leaving the tree, the popup goes.
    QTest::mouseMove(Tree->viewport(), Tree->ItemRect(Row("商品")).center());
    // The mouse was moved over a module, which has no thumbnail to show.
    EXPECT_FALSE(zoomer->isVisible());
    Tree->DisplayThumbInZoomer(Page("列表"));
    ASSERT_TRUE(zoomer->isVisible());
    Tree->CloseZoomer();
    EXPECT_FALSE(zoomer->isVisible());
}

// The cases share one project and build on each other. A new page or module goes to the end of the
// clicked row's module, an inserted page right before the clicked row, and a child into the
// clicked module. The second page in 商品 is named 页面1 because the first case left 页面 there, while
// 空模块 starts again with 页面.
TEST_F(VantProjectTreeTest, NewPagesAndModulesGoAfterIntoOrBeforeTheClickedRow)
{
    Open();
    struct TCase {
        QString Clicked;
        TProjectAction Action;
        QString Parent;
        QStringList Children;
    };
    const QList<TCase> cases = {
        {"购物车", paNewPage, "商品", {"商品详情", "购物车", "支付", "页面"}},
        {"购物车", paInsertPage, "商品", {"商品详情", "页面1", "购物车", "支付", "页面"}},
        {"空模块", paNewChildPage, "空模块", {"页面"}},
        {"空模块", paNewChildModule, "空模块", {"页面", "分组"}},
        {"列表", paNewModule, "Tree", {"首页", "列表", "商品", "空模块", "我的", "分组"}},
    };
    for (const TCase& c : cases) {
        Tree->SetSelected(Row(c.Clicked));
        // The action returns the item it made, which lets the test compare it with the selected
        // row and the open page.
        TVantPageItem* made = Tree->ExecuteAction(c.Action, nullptr);
        ASSERT_NE(made, nullptr) << c.Clicked.toStdString();
        EXPECT_EQ(ChildTitles(c.Parent), c.Children) << c.Clicked.toStdString();
        EXPECT_EQ(Tree->Selected()->DataSource(), made);
        EXPECT_TRUE(Tree->Selected()->IsEditStatus());
        // A new module is selected and edited like a page, but it does not become the open page.
        if (made->IsPage()) {
            EXPECT_EQ(Tree->GetCurrentOpenPage(), made);
        }
        // Escape leaves the editor with the given title unchanged, so the next case starts without
        // an open editor.
        QTest::keyClick(Tree->RenameEditor(), Qt::Key_Escape);
    }
}

TEST_F(VantProjectTreeTest, PagesGatheredIntoANewModuleAndStatusColoursReachThePages)
{
    Open();
    Select({"首页", "列表"});
    ASSERT_TRUE(Tree->CanExecuteAction(paNewClassfiyModule));
    Tree->ExecuteAction(paNewClassfiyModule, nullptr);
    EXPECT_EQ(ChildTitles("分组"), QStringList({"首页", "列表"}));
    // The rows were checked above; this one makes sure that the pages moved in the document as
    // well.
    EXPECT_EQ(PanelDocShape(Row("分组")->DataSource()), QStringLiteral("分组(首页,列表)"));
    EXPECT_TRUE(Row("分组")->IsEditStatus());
    QTest::keyClick(Tree->RenameEditor(), Qt::Key_Escape);

    Select({"首页", "列表"});
    TVantPageStatus status = psRed;
    ASSERT_TRUE(Tree->CanExecuteAction(paChangePageStatus));
    // The colour is passed by pointer as the argument of the action, so the variable has to live
    // until the call returns.
    Tree->ExecuteAction(paChangePageStatus, &status);
    EXPECT_EQ(Page("首页")->GetPageStatus(), psRed);
    EXPECT_EQ(Page("列表")->GetPageStatus(), psRed);
    EXPECT_TRUE(Page("首页")->GetIsModified());
    Select({"商品"});
    // A module has no status colour, so the action is not offered for it.
    EXPECT_FALSE(Tree->CanExecuteAction(paChangePageStatus));
}

TEST_F(VantProjectTreeTest, ARightClickMakesItsRowTheClickRowAndPopsUpTheMenu)
{
    Open();
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    int popups = 0;
    Tree->SetPopupMenu(&menu);
    Tree->OnPopupMenu = [&] { ++popups; };
    const QPoint at = Tree->ItemRect(Row("空模块")).center();
    // The event is built by hand with both positions: the one in the viewport decides the row, the
    // global one is there for placing the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Tree->viewport(), &event);
    EXPECT_EQ(Tree->CurrentClickItem(), Row("空模块"));
    EXPECT_EQ(Tree->Selected(), Row("空模块"));
    EXPECT_EQ(popups, 1);
    // The menu is still open after sendEvent has returned, so showing it does not block the
    // caller.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST_F(VantProjectTreeTest, AnImportedFragmentJoinsTheTreeBehindACoverThatGoesAfterwards)
{
    Open();
    // Stands in for an import: the manager has the new module and its page, while the tree gets
    // their rows from AfterImportFragment.
    TVantModule* module = Manager->AddModule(QStringLiteral("片段"), Manager->GetMainModule());
    Manager->AddPage(QStringLiteral("片段页"), module);
    Tree->BeforeImportFragment();
    QLabel* cover = Form->findChild<QLabel*>(QStringLiteral("ConvertProjectImage"));
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    Tree->AfterImportFragment(module);
    // The label must be gone from the form, not just hidden, so that the next import can be
    // checked by the same name.
    EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("ConvertProjectImage")), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Titles(Tree->Items().first()->Items()).last(), QStringLiteral("片段"));
    EXPECT_EQ(ChildTitles("片段"), QStringList({"片段页"}));
    ASSERT_NE(Tree->GetCurrentOpenPage(), nullptr);
    EXPECT_EQ(Tree->GetCurrentOpenPage()->GetTitle(), QStringLiteral("片段页"));

    // Nothing imported: the cover goes all the same.
    Tree->BeforeImportFragment();
    // The cover and the wait cursor are set before it is known whether anything arrives, so a null
    // module has to clear them too.
    Tree->AfterImportFragment(nullptr);
    EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("ConvertProjectImage")), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The first case moves a page forward: taking 商品详情 out shifts 购物车 from place 1 to place 0, and a
// position worked out before the removal would be one too far. The second moves a module backward,
// and the third does the same as the first at the top level.
TEST_F(VantProjectTreeTest, CutRowsPastedOntoAPageOfTheirOwnModuleGoRightAfterIt)
{
    struct TCase {
        QStringList Cut;
        QString Target;
        QString Parent;
        QStringList Children;
    };
    const QList<TCase> cases = {
        {{"商品详情"}, "购物车", "商品", {"购物车", "商品详情", "支付"}},
        {{"支付"}, "商品详情", "商品", {"商品详情", "支付", "购物车"}},
        {{"首页"}, "列表", "Tree", {"列表", "首页", "商品", "空模块", "我的"}},
    };
    for (const TCase& c : cases) {
        Open();
        Select(c.Cut);
        Tree->ExecuteAction(paCut, nullptr);
        Tree->SetCurrentClickItem(Row(c.Target));
        ASSERT_TRUE(Tree->CanExecuteAction(paPaste));
        Tree->ExecuteAction(paPaste, nullptr);
        EXPECT_EQ(ChildTitles(c.Parent), c.Children) << c.Target.toStdString();
        // The document has to show the same order as the rows, since a paste changes both.
        QStringList docTitles;
        for (const TVantPageItem* node : Row(c.Parent)->DataSource()->Items())
            docTitles << node->GetTitle();
        EXPECT_EQ(docTitles, c.Children) << c.Target.toStdString();
        Manager.reset();
    }
}

// The key belongs to the text being edited. It must not reach the tree's own delete action, which
// would ask about the page under the editor.
TEST_F(VantProjectTreeTest, DeleteReleasedInTheTitleEditorDeletesNothing)
{
    Open();
    Tree->SetSelected(Row("列表"));
    Tree->SetCurrentClickItem(Row("列表"));
    Tree->ExecuteAction(paRename, nullptr);
    QLineEdit* editor = Tree->RenameEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    Alerts.clear();
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(Alerts.isEmpty()) << "no question while a title is edited";
    EXPECT_NE(Page("列表"), nullptr);
}

// The new page is handed over through the callback, and before the call returns, so a link can be
// set to it at once. The title comes from the caller.
TEST_F(VantProjectTreeTest, TheOpenPageClonedForALinkGoesRightAfterItAndOpens)
{
    Open();
    Tree->OpenPage(Page("购物车"));
    Select({"购物车"});
    TVantPage* given = nullptr;
    ASSERT_TRUE(Tree->CloneCurrentPage([&](TVantPage* APage) { given = APage; }, QStringLiteral("结算")));
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(ChildTitles("商品"), QStringList({"商品详情", "购物车", "结算", "支付"}));
    // Checks the parent in the document, in addition to the place among the rows.
    EXPECT_EQ(given->GetParentModule(), Row("商品")->DataSource());
    EXPECT_EQ(Tree->GetCurrentOpenPage(), given);
    EXPECT_EQ(Tree->GetProjectStatus(), TProjectStatus::psNormal);
}
