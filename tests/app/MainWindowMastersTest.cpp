// The masters panel and the master commands of the main window, on a project whose master
// "M" is used on "模块/页1" and, nested in a group, on "模块/页2": removal refused while
// pages use a master, renaming, making and detaching masters, new instances by double
// click and search, the sort menu, the reference counts of pages coming and going. Also
// the page events: a deleted component's interactions, links to a removed page, imported
// pages fitted to the project, the group chain and the status line's page buttons.
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

#include "MainWindowFixture.h"
#include "app/libraries/VantLibraryMenus.h"
#include "app/window/PageEventRoutines.h"
#include "components/VantComModels.h"
#include "components/containers/VantMaster.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/dragdrop/UXListBox.h"
#include "editor/VantPageWorkScrollArea.h"
#include "foundation/forms/UXSpeedButton.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"
#include "support/GallerySheet.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // ---- counting masters in page XML ----

    QMap<QString, int> CountMasters(const char* AXml)
    {
        // ComputeMasterRef adds to a map its caller hands in. The map starts empty here, so the
        // result is the count for this XML alone.
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(AXml));
        QMap<QString, int> counts;
        ComputeMasterRef(document.document_element(), counts);
        return counts;
    }

    TEST(ComputeMasterRefTest, CountsInstancesAtAnyDepthAndNothingElse)
    {
        struct TCase {
            const char* Name;
            const char* Xml;
            QMap<QString, int> Counts;
        };
        // In the first case the group has no masterID, so only the instance inside it counts. The
        // second gives M two and N one. In the third nothing counts: one id is empty, one element
        // is not a control, and one control has no masterID.
        const TCase cases[] = {
            {"one nested in a group",
             R"(<controls><control controlID="G" controlTypeID="__group__"><controlProperties>)"
             R"(<groupChildrenDescriptors><control controlID="I" masterID="M"/></groupChildrenDescriptors>)"
             R"(</controlProperties></control></controls>)",
             {{QStringLiteral("M"), 1}}},
            {"two instances, one of another master",
             R"(<controls><control masterID="M"/><control masterID="M"/><control masterID="N"/></controls>)",
             {{QStringLiteral("M"), 2}, {QStringLiteral("N"), 1}}},
            {"empty ids and other elements",
             R"(<controls><control masterID=""/><other masterID="X"/><control/></controls>)",
             {}},
        };
        for (const TCase& c : cases)
            EXPECT_EQ(CountMasters(c.Xml), c.Counts) << c.Name;
    }

    TEST(ComputeMasterRefTest, AHostileNestingDepthIsWalkedWithoutRecursion)
    {
        // Far deeper than any stack would take one frame per level.
        constexpr int depth = 400000;
        pugi::xml_document document;
        pugi::xml_node node = document.append_child("controls");
        for (int i = 0; i < depth; ++i) {
            // Moving on to the new child each time makes one chain of nested controls instead of a
            // row of siblings.
            node = node.append_child("control");
            if (i % 1000 == 0)
                node.append_attribute("masterID") = "M";
        }
        QMap<QString, int> counts;
        ComputeMasterRef(document.document_element(), counts);
        // An id is set where i is 0, 1000 and so on up to 399000, which makes 400 instances. The
        // last lies 999 levels above the innermost control, so the full count needs a walk nearly
        // to the bottom.
        EXPECT_EQ(counts.value(QStringLiteral("M")), depth / 1000);
    }

    // ---- the window on masters.vx ----

    void ClickMasterButton(TUXSpeedButton* AButton)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function returning void. The same holds for OpenPage below.
        ASSERT_TRUE(AButton->isVisible()) << AButton->objectName().toStdString();
        QTest::mouseClick(AButton, Qt::LeftButton, Qt::NoModifier, AButton->rect().center());
    }

    // Works on a fresh copy of the fixture project and finds things the way a user sees them:
    // pages by their path, masters by their text in the list. The lookups give null when nothing
    // matches, so callers assert on them. Helpers go through Form at each call and keep no
    // pointers of their own, so they still work after a test has dropped its window and started
    // another.
    class MainWindowMastersTest : public MainWindowTest {
    protected:
        // The fixture copied into the test's folder and opened.
        TFrm_Main* StartMasters()
        {
            const QString path = Dir.filePath(QStringLiteral("masters.vx"));
            // One test starts the project twice and saves it in between. Removing the earlier copy
            // gives each start the fixture in its first state.
            QFile::remove(path);
            EXPECT_TRUE(CopyFixture("app/masters.vx", path));
            TFrm_Main* form = Start(path);
            // The panel has to be showing before its buttons and list can be clicked;
            // ClickMasterButton asserts that its button is visible.
            form->ShowLeftPanel(LtMaster);
            return form;
        }
        TVantMasterModule* Masters() const { return Form->ProjectManager()->GetMasterManager(); }
        TVantPage* PageAt(const QString& APath) const
        {
            // The path is made of titles: a page of the main module is just "首页", one in a module
            // is "模块/页2". The traversal is not cut short, so if two pages shared a path the last
            // one would be returned.
            TVantPage* found = nullptr;
            Form->ProjectManager()->Finder.TraverseAllPages([&](TVantPage* APage) {
                if (APage->GetTreePath(QStringLiteral("/")) == APath)
                    found = APage;
            });
            return found;
        }
        QStringList ListTexts() const
        {
            // The texts come in row order, so comparing them with a list checks the sorting as
            // well as the content.
            QStringList texts;
            for (int i = 0; i < Form->MasterList()->count(); ++i)
                texts << Form->MasterList()->item(i)->text();
            return texts;
        }
        QListWidgetItem* SelectListItem(const QString& AText)
        {
            QListWidget* list = Form->MasterList();
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == AText) {
                    // The master commands work on the list's current row, so tests call this
                    // before they trigger a removal or a renaming. Without a match the current row
                    // stays as it was.
                    list->setCurrentRow(i);
                    return list->item(i);
                }
            return nullptr;
        }
        void OpenPage(TVantPage* APage)
        {
            ASSERT_TRUE(APage);
            Form->ProjectManager()->Display()->OpenPage(APage);
            // The page's components are reached through the worker, so the test may go on only
            // once the worker shows this page.
            ASSERT_EQ(Form->PageWorker()->CurrentPage(), APage);
        }
        QList<TVantMaster*> Instances() const
        {
            QList<TVantMaster*> list;
            for (TVantComponent* com : PageComponents())
                if (auto* master = qobject_cast<TVantMaster*>(com))
                    list << master;
            return list;
        }
        // A master with nothing using it: a button of the open page made a master, its
        // instance deleted again.
        QString MakeUnusedMaster()
        {
            TVantPageWorker* worker = Form->PageWorker();
            // The new master's ID is not known beforehand. It is found as the one that was not
            // there before the command ran.
            QStringList before;
            for (TVantMasterPage* master : Masters()->ToMasterArray())
                before << master->GetID();
            worker->RootGroup()->CreateComItemsByXMLStr(
                QStringLiteral(R"(<controls><control controlID="U1" controlTypeID="Button" x="400" y="10" w="60" )"
                               R"(h="30" zOrder="0"/></controls>)"),
                nullptr, QPointF(0, 0), zmAuto, false);
            // The command takes the selection, so the button just created, the last item, is
            // selected alone. Other components of the page stay out of the master.
            worker->RootGroup()->SelOneItem(worker->RootGroup()->Items().last());
            Form->Action(QStringLiteral("Act_Master"))->trigger();
            QString made;
            for (TVantMasterPage* master : Masters()->ToMasterArray())
                if (!before.contains(master->GetID()))
                    made = master->GetID();
            // Instances() returns a list of its own, so deleting a component from the page does
            // not disturb this loop.
            for (TVantMaster* instance : Instances())
                if (instance->MasterID() == made) {
                    worker->RootGroup()->SelOneItem(instance);
                    worker->RootGroup()->DeleteSelComs(false);
                }
            // Writes the page's components to its document, which then holds no instance of the
            // new master either. The returned ID is empty if no master was made.
            worker->SavePageComsData(true);
            return made;
        }
    };

    // Writes tests/fixtures/app/masters.vx (run on its own with
    // --gtest_also_run_disabled_tests): a desktop project with "首页", the module "模块" with
    // "页1" holding the master "M" (two buttons) and "页2" holding an instance of M grouped
    // with a button.
    TEST_F(MainWindowMastersTest, DISABLED_WriteTheMastersFixture)
    {
        const QString path = MakeProject(QStringLiteral("masters"));
        TFrm_Main* form = Start(path);
        TProjectManager* manager = form->ProjectManager();
        TVantModule* module = manager->AddModule(QStringLiteral("模块"), manager->GetMainModule());
        ASSERT_TRUE(module);
        TVantPage* page1 = manager->AddPage(QStringLiteral("页1"), module);
        TVantPage* page2 = manager->AddPage(QStringLiteral("页2"), module);
        // The display is loaded again after pages were added through the manager, before any of
        // them is opened.
        manager->Display()->LoadProject();
        OpenPage(page1);
        TVantPageWorker* worker = form->PageWorker();
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(
                R"(<controls>)"
                R"(<control controlID="H1" controlTypeID="Button" caption="首页" x="20" y="20" w="80" h="30" zOrder="0"/>)"
                R"(<control controlID="H2" controlTypeID="Button" caption="关于" x="110" y="20" w="80" h="30" zOrder="1"/>)"
                R"(</controls>)"),
            nullptr, QPointF(0, 0), zmAuto, false);
        // Both buttons are selected so that the command makes one master of the two, not one of
        // each.
        worker->RootGroup()->SelAll();
        form->Action(QStringLiteral("Act_Master"))->trigger();
        ASSERT_EQ(Masters()->ToMasterArray().size(), 1);
        TVantMasterPage* m = Masters()->ToMasterArray().first();
        // The title is set by hand because the tests look the master up in the list by the text
        // "M".
        m->SetTitle(QStringLiteral("M"));
        OpenPage(page2);
        ASSERT_TRUE(form->AddMasterAt(m->GetID(), QPointF(40, 60)));
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(R"(<controls><control controlID="G1" controlTypeID="Button" caption="更多" x="240" y="60" )"
                           R"(w="80" h="30" zOrder="1"/></controls>)"),
            nullptr, QPointF(0, 0), zmAuto, false);
        // The editor keeps master instances out of groups; a page file may hold one in a
        // group all the same (older files, other editions): the instance and the button are
        // wrapped in a group in the page's XML.
        OpenPage(PageAt(QStringLiteral("首页")));
        // The XML is edited directly, so 页2 must not be the open page at this point: writing the
        // live components of an open page to its document would replace the edit.
        pugi::xml_node controls = page2->GetPageDocument()->GetControlsData();
        // Placed first, the group has the two existing controls as its following siblings, which
        // is how the loop below finds them.
        pugi::xml_node group = controls.prepend_child("control");
        group.append_attribute("controlID") = "GRP2";
        group.append_attribute("controlTypeID") = "__group__";
        group.append_attribute("isShow") = "True";
        group.append_attribute("x") = 40;
        group.append_attribute("y") = 60;
        // The group spans both parts: the instance starts at x 40 and the button ends at 240 + 80
        // = 320, which leaves a width of 280.
        group.append_attribute("w") = 280;
        group.append_attribute("h") = 30;
        group.append_attribute("zOrder") = 0;
        pugi::xml_node children = group.append_child("controlProperties").append_child("groupChildrenDescriptors");
        int order = 0;
        // The next sibling is asked for from the group each time, because append_move takes the
        // child out of this row; going on from the moved child would search among the group's own
        // children.
        for (pugi::xml_node child = group.next_sibling("control"); child; child = group.next_sibling("control")) {
            // Children of a group are placed relative to it. The instance goes from (40, 60) to
            // (0, 0) and the button from (240, 60) to (200, 0), and the order within the group
            // starts again at 0.
            child.attribute("x").set_value(child.attribute("x").as_float() - 40);
            child.attribute("y").set_value(child.attribute("y").as_float() - 60);
            child.attribute("zOrder").set_value(order++);
            children.append_move(child);
        }
        // Two moved controls show that the instance and the button had both reached the page's
        // XML.
        ASSERT_EQ(order, 2);
        // The change was made in the XML and not through the editor, so the page is marked as
        // modified by hand before the project is saved.
        page2->SetIsModified(true);
        ASSERT_TRUE(manager->Save());
        // The project is closed before its file is copied, so the fixture is taken from a finished
        // file.
        ASSERT_TRUE(form->CloseProjectQuery(false));
        QDir().mkpath(QFileInfo(FixturePath(QStringLiteral("app/masters.vx"))).absolutePath());
        // QFile::copy does not overwrite an existing file, so a fixture from an earlier run has to
        // go first.
        QFile::remove(FixturePath(QStringLiteral("app/masters.vx")));
        ASSERT_TRUE(QFile::copy(path, FixturePath(QStringLiteral("app/masters.vx"))));
    }

    TEST_F(MainWindowMastersTest, TheListShowsTheMastersAndTheirReferencesFollowThePages)
    {
        TFrm_Main* form = StartMasters();
        EXPECT_EQ(ListTexts(), QStringList({QStringLiteral("M")}));
        // value(0) gives null on an empty list where first() would be undefined, so the assertion
        // below can report a missing master.
        TVantMasterPage* m = Masters()->ToMasterArray().value(0);
        ASSERT_TRUE(m);
        EXPECT_TRUE(form->HasMasterEntry(m->GetID()));
        EXPECT_FALSE(form->HasMasterEntry(QStringLiteral("nothing")));
        // The two are 模块/页1, where M stands on the page itself, and 模块/页2, where it stands inside
        // a group.
        ASSERT_EQ(m->GetRefPageList().size(), 2);

        // A page made from the nested one counts its instance; removing it drops it again.
        TVantPage* page2 = PageAt(QStringLiteral("模块/页2"));
        ASSERT_TRUE(page2);
        TProjectManager* manager = form->ProjectManager();
        TVantPage* copy = manager->AddPage(QStringLiteral("页3"), page2->GetParentModule());
        ASSERT_TRUE(copy);
        manager->Display()->LoadProject();
        copy->GetPageDocument()->Load(page2->GetPageDocument()->ExtractStream());
        // Sent after the content is loaded, since the references are counted from the page's
        // content; sent earlier, it would have found a page without instances.
        manager->SendCreatePageMessage(copy);
        // Gives 0 both for a page that is not listed and for one listed with a count of 0. The
        // list's size is checked at the end to tell these apart: the entry itself has to go.
        const auto refOf = [&](const QString& APageID) {
            for (const TMasterPageRef& ref : m->GetRefPageList())
                if (ref.PageID == APageID)
                    return ref.RefCount;
            return 0;
        };
        // The ID is copied because the page does not exist any more when it is needed after the
        // removal.
        const QString copyID = copy->GetID();
        EXPECT_EQ(refOf(copyID), 1);
        manager->Display()->SetSelectedPages({copy});
        // Answers the question that comes with the removal, so the page is really deleted.
        Log.Answer = mrYes;
        manager->Display()->ExecuteAction(paDelete, nullptr);
        ASSERT_FALSE(manager->Finder.FindPageByID(copyID));
        EXPECT_EQ(refOf(copyID), 0);
        EXPECT_EQ(m->GetRefPageList().size(), 2);
    }

    // A page from an older or foreign file can hold an instance of a master the project
    // lacks: the page comes in all the same, and its instances of known masters count.
    TEST_F(MainWindowMastersTest, APageWithAnInstanceOfAMissingMasterComesInAndCountsTheRest)
    {
        TFrm_Main* form = StartMasters();
        TVantMasterPage* m = Masters()->ToMasterArray().value(0);
        ASSERT_TRUE(m);
        TProjectManager* manager = form->ProjectManager();
        TVantPage* page2 = PageAt(QStringLiteral("模块/页2"));
        ASSERT_TRUE(page2);
        TVantPage* copy = manager->AddPage(QStringLiteral("页3"), page2->GetParentModule());
        ASSERT_TRUE(copy);
        copy->GetPageDocument()->Load(page2->GetPageDocument()->ExtractStream());
        // Before and after M's id in the module's order of counts.
        for (const char* missing : {"0MISSING", "~MISSING"}) {
            // A control element with a masterID is all that counts as an instance, so the strays
            // need no type and no position.
            pugi::xml_node stray = copy->GetPageDocument()->GetControlsData().append_child("control");
            stray.append_attribute("controlID") = missing;
            stray.append_attribute("masterID") = missing;
        }
        EXPECT_NO_THROW(manager->SendCreatePageMessage(copy));
        int counted = 0;
        for (const TMasterPageRef& ref : m->GetRefPageList())
            if (ref.PageID == copy->GetID())
                counted = ref.RefCount;
        // The one counted is the instance nested in the group copied from 页2. Neither stray was
        // added to M's count, and neither kept M from being counted.
        EXPECT_EQ(counted, 1);
    }

    TEST_F(MainWindowMastersTest, AMasterInUseIsKeptAndItsPagesNamedAnUnusedOneGoes)
    {
        TFrm_Main* form = StartMasters();
        ASSERT_TRUE(SelectListItem(QStringLiteral("M")));
        form->Action(QStringLiteral("Act_Master_Remove"))->trigger();
        const QList<TAlertRequest> refused = Log.Requests;
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.first().Title, QStringLiteral("无法删除此母版"));
        EXPECT_TRUE(refused.first().Text.startsWith(QStringLiteral("以下页面正在使用该母版：\r\n")));
        // The line break in front belongs to the check: each page's path has to begin a line of
        // its own below the heading.
        EXPECT_TRUE(refused.first().Text.contains(QStringLiteral("\r\n模块/页1")));
        EXPECT_TRUE(refused.first().Text.contains(QStringLiteral("\r\n模块/页2")));
        EXPECT_EQ(Masters()->ToMasterArray().size(), 1);
        EXPECT_EQ(ListTexts(), QStringList({QStringLiteral("M")}));

        // The new master is made on the open page, and 首页 holds no components of the fixture that
        // could get mixed up with it.
        OpenPage(PageAt(QStringLiteral("首页")));
        const QString unused = MakeUnusedMaster();
        ASSERT_FALSE(unused.isEmpty());
        ASSERT_EQ(form->MasterList()->count(), 2);
        // The refusal is still in the log. Once it is cleared, an empty log after the next removal
        // shows that an unused master goes without any question or message.
        Log.Requests.clear();
        // The new master's title was given by the program, so its row is found by asking the
        // master for its title.
        form->MasterList()->setCurrentRow(form->MasterList()->row(
            form->MasterList()->findItems(Masters()->GetMasterByID(unused)->GetTitle(), Qt::MatchExactly).value(0)));
        form->Action(QStringLiteral("Act_Master_Remove"))->trigger();
        EXPECT_TRUE(Log.Requests.isEmpty());
        EXPECT_FALSE(Masters()->GetMasterByID(unused));
        EXPECT_EQ(ListTexts(), QStringList({QStringLiteral("M")}));
    }

    TEST_F(MainWindowMastersTest, RenamingTakesATrimmedFileNameAndNothingElse)
    {
        TFrm_Main* form = StartMasters();
        TVantMasterPage* m = Masters()->ToMasterArray().value(0);
        struct TCase {
            QString Typed;
            int Answer;
            QString Expected;
        };
        // In turn: a name with a slash is refused, a cancelled answer is ignored, blanks alone are
        // nothing once trimmed, and " 头部 " is accepted as "头部". The accepted one has to come last,
        // since the others expect the title to be "M" still. The same text appears with both
        // answers, so only the answer can make the difference.
        const TCase cases[] = {
            {QStringLiteral("a/b"), mrOk, QStringLiteral("M")},
            {QStringLiteral(" 头部 "), mrCancel, QStringLiteral("M")},
            {QStringLiteral("   "), mrOk, QStringLiteral("M")},
            {QStringLiteral(" 头部 "), mrOk, QStringLiteral("头部")},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Typed.toStdString());
            ASSERT_TRUE(SelectListItem(m->GetTitle()));
            // The old responder has to be destroyed before the new one is built. With the
            // assignment alone the new one would be built first and the old one's clean-up would
            // run after it.
            Responder.reset();
            Responder = std::make_unique<TScopedAlertResponder>([&](const TAlertRequest& ARequest) {
                EXPECT_EQ(ARequest.Title, QStringLiteral("重命名母版"));
                EXPECT_EQ(ARequest.LabelText, QStringLiteral("请输入一个新名字"));
                // The dialog opens with the present title filled in, which is still "M" in every
                // round.
                EXPECT_EQ(ARequest.Text, m->GetTitle());
                TAlertAnswer answer;
                answer.ModalResult = c.Answer;
                answer.TypedText = c.Typed;
                return answer;
            });
            form->Action(QStringLiteral("Act_Master_Rename"))->trigger();
            EXPECT_EQ(m->GetTitle(), c.Expected);
            EXPECT_EQ(ListTexts(), QStringList({c.Expected}));
            // The name is held in three places that have to change together: the master's title,
            // the text in the list and the list entry's DisplayName.
            EXPECT_EQ(form->MasterEntryOf(form->MasterList()->item(0))->DisplayName, c.Expected);
        }
    }

    TEST_F(MainWindowMastersTest, ThreeButtonsMadeAMasterAddOneEntryAndOneUndoTakesItBack)
    {
        TFrm_Main* form = StartMasters();
        OpenPage(PageAt(QStringLiteral("首页")));
        TVantPageWorker* worker = form->PageWorker();
        AddThreeButtons();
        // Nothing selected: nothing to make a master of.
        form->ActionListUpdate();
        EXPECT_FALSE(form->Action(QStringLiteral("Act_Master"))->isEnabled());
        worker->RootGroup()->SelAll();
        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_Master"))->isEnabled());
        form->Action(QStringLiteral("Act_Master"))->trigger();
        EXPECT_EQ(form->MasterList()->count(), 2);
        // One instance has taken the place of the three buttons, while the list above went from
        // one master to two.
        ASSERT_EQ(worker->RootGroup()->Items().size(), 1);
        EXPECT_TRUE(qobject_cast<TVantMaster*>(worker->RootGroup()->Items().first()));
        // An instance selected: it cannot become a master again.
        form->ActionListUpdate();
        EXPECT_FALSE(form->Action(QStringLiteral("Act_Master"))->isEnabled());

        form->Action(QStringLiteral("Act_Undo"))->trigger();
        QStringList kinds;
        for (TVantComponent* com : worker->RootGroup()->Items())
            kinds << com->TypeID();
        // Taking out three buttons and putting in an instance is a single undo step: one undo
        // brings back all three, with no instance left over.
        EXPECT_EQ(kinds, QStringList({QStringLiteral("Button"), QStringLiteral("Button"), QStringLiteral("Button")}));
        EXPECT_TRUE(Instances().isEmpty());
    }

    TEST_F(MainWindowMastersTest, DetachingAnInstanceIsOneStep)
    {
        TFrm_Main* form = StartMasters();
        OpenPage(PageAt(QStringLiteral("首页")));
        TVantPageWorker* worker = form->PageWorker();
        TVantComponent* instance = form->AddMasterAt(Masters()->ToMasterArray().first()->GetID(), QPointF(50, 50));
        ASSERT_TRUE(qobject_cast<TVantMaster*>(instance));
        // M is two buttons.
        const int children = 2;
        worker->RootGroup()->SelOneItem(instance);
        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_UnMaster"))->isEnabled());
        // An instance is itself a group whose items are the master's components, which is why it
        // can be cast to TVantGroup here.
        ASSERT_EQ(int(static_cast<TVantGroup*>(instance)->Items().size()), children);
        form->Action(QStringLiteral("Act_UnMaster"))->trigger();
        EXPECT_TRUE(Instances().isEmpty());
        // The two buttons now lie directly in the root group, in place of the instance that held
        // them.
        EXPECT_EQ(int(worker->RootGroup()->Items().size()), children);
        form->Action(QStringLiteral("Act_Undo"))->trigger();
        EXPECT_EQ(Instances().size(), 1);
    }

    TEST_F(MainWindowMastersTest, ADoubleClickAndTheSearchBoxPlaceInstances)
    {
        TFrm_Main* form = StartMasters();
        OpenPage(PageAt(QStringLiteral("首页")));
        TVantPageWorker* worker = form->PageWorker();
        QList<TUndoRecord> records;
        // Listening to the undo records lets the test check that each placement is exactly one
        // step, which the number of instances alone would not show.
        worker->OnUndoRecord = [&](const TUndoRecord& ARecord) { records.append(ARecord); };

        QListWidgetItem* item = SelectListItem(QStringLiteral("M"));
        ASSERT_TRUE(item);
        const QRect rect = form->MasterList()->visualItemRect(item);
        QTest::mouseClick(form->MasterList()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(form->MasterList()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // One instance after a click and a double click: the single click only selects, and the
        // double click places once.
        ASSERT_EQ(Instances().size(), 1);
        EXPECT_EQ(Instances().first()->Position(), QPointF(24, 24));
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first().Kind, UrAdd);

        // Renamed to "头部", found by "头" and placed by Enter at (10, 10).
        Masters()->ToMasterArray().first()->SetTitle(QStringLiteral("头部"));
        // The title was changed on the master directly, past the rename command, so the list has
        // to be told to read it again.
        form->RefreshMasterList();
        form->ShowLeftPanel(LtMaster);
        TQuickComboEdit* box = form->SearchBox();
        // The placeholder shows that the search box now searches masters, which the texts typed
        // below rely on.
        EXPECT_EQ(box->placeholderText(), QStringLiteral("搜索母版"));
        box->setFocus();
        // A Chinese character does not come from a single key press, so the text arrives the way
        // an input method delivers it, as a committed string.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("头"));
        QApplication::sendEvent(box, &commit);
        ASSERT_GT(box->Count(), 0);
        EXPECT_EQ(box->Items().first(), QStringLiteral("头部"));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(Instances().size(), 2);
        // The newest instance is the last in the list; the first is still the one from the double
        // click.
        EXPECT_EQ(Instances().last()->Position(), QPointF(10, 10));
        EXPECT_EQ(records.size(), 2);
    }

    TEST_F(MainWindowMastersTest, TheSortMenuReordersTheList)
    {
        TFrm_Main* form = StartMasters();
        OpenPage(PageAt(QStringLiteral("首页")));
        const QString second = MakeUnusedMaster();
        // With the title "A" the two orders differ: by date the older M comes first, by name A
        // does. With equal orders the test could not see the menu work.
        Masters()->GetMasterByID(second)->SetTitle(QStringLiteral("A"));
        // The starting order is set explicitly, and the list follows it only after the refresh.
        Masters()->SetSortType(stDate);
        form->RefreshMasterList();
        ASSERT_EQ(ListTexts(), QStringList({QStringLiteral("M"), QStringLiteral("A")}));
        TVantLibraryMenuHelper* helper = form->LibMenuHelper();
        QMenu* shown = nullptr;
        // The hook is handed the menu, so the test can look through its actions and trigger one
        // without an open popup to click in.
        helper->OnPopup = [&](QMenu* AMenu, const QPoint&) { shown = AMenu; };
        ClickMasterButton(form->MasterSortButton());
        ASSERT_TRUE(shown);
        QAction* byName = nullptr;
        for (QAction* action : shown->actions())
            if (action->text() == QStringLiteral("按名字排序"))
                byName = action;
        ASSERT_TRUE(byName);
        // The menu marks the order with a picture.
        EXPECT_TRUE(byName->icon().isNull());
        byName->trigger();
        EXPECT_EQ(ListTexts(), QStringList({QStringLiteral("A"), QStringLiteral("M")}));
        EXPECT_EQ(Masters()->GetSortType(), stName);
        // Cleared so that the assertion after the next click is about a menu shown by that click
        // and not about the first one.
        shown = nullptr;
        ClickMasterButton(form->MasterSortButton());
        ASSERT_TRUE(shown);
        // The mark is now on the first action, after sorting by name was chosen.
        EXPECT_FALSE(shown->actions().value(0)->icon().isNull());
    }

    // ---- page events ----

    TInteractiveTarget* MastersAddTarget(TVantComponent* ASource, const QString& ATargetID)
    {
        TInteractiveEntries& entries = ASource->InteractiveEntries();
        // The first entry is created only when the source has none, so a second target for the
        // same source, as SRC gets below, goes into the same entry.
        if (entries.Items.Count() == 0)
            entries.Items.Add(new TInteractiveEntry());
        TInteractiveRecord record = entries.Items[0]->CreateNewTarget(QStringLiteral("OnClick"), ATargetID, true);
        record.Target->CommandItems.Add(new TInteractiveCommand())->CmdName = QStringLiteral("Move");
        return record.Target;
    }

    std::string MastersControlsText(TVantPage* APage)
    {
        std::ostringstream out;
        // Raw format prints without indentation or line breaks. The tests search this text for an
        // id with its quotes, so that only a whole attribute value matches.
        APage->GetPageDocument()->GetControlsData().print(out, "", pugi::format_raw);
        return out.str();
    }

    TEST_F(MainWindowMastersTest, ADeletedComponentLeavesNoInteractionWithItBehind)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        TVantPage* page = worker->CurrentPage();
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(
                R"(<controls>)"
                R"(<control controlID="SRC" controlTypeID="Button" x="0" y="0" w="60" h="30" zOrder="0"/>)"
                R"(<control controlID="TGTA" controlTypeID="Button" x="100" y="0" w="60" h="30" zOrder="1"/>)"
                R"(<control controlID="GRP" controlTypeID="__group__" x="0" y="100" w="180" h="30" zOrder="2">)"
                R"(<controlProperties><groupChildrenDescriptors>)"
                R"(<control controlID="TGTB" controlTypeID="Button" x="0" y="0" w="60" h="30" zOrder="0"/>)"
                R"(<control controlID="INNER" controlTypeID="Button" x="100" y="0" w="60" h="30" zOrder="1"/>)"
                R"(</groupChildrenDescriptors></controlProperties></control></controls>)"),
            nullptr, QPointF(0, 0), zmForceEqual, false);
        TVantGroup* root = worker->RootGroup();
        // SRC points at a button of the top level and at one inside the group, and INNER points
        // from inside the group out to the top level. Deleting TGTA must therefore clean up
        // sources at both depths.
        MastersAddTarget(root->GetComByID(QStringLiteral("SRC"), true), QStringLiteral("TGTA"));
        MastersAddTarget(root->GetComByID(QStringLiteral("SRC"), true), QStringLiteral("TGTB"));
        // The group's own child points at the top level too.
        MastersAddTarget(root->GetComByID(QStringLiteral("INNER"), true), QStringLiteral("TGTA"));
        ASSERT_TRUE(worker->SavePageComsData(true));
        // The id has to be in the saved text first, or finding nothing after the deletion would
        // prove nothing.
        ASSERT_NE(MastersControlsText(page).find("\"TGTA\""), std::string::npos);

        const struct {
            const char* Deleted;
            const char* Gone;
        } steps[] = {{"TGTA", "\"TGTA\""}, {"GRP", "\"TGTB\""}};
        // The second step deletes the group but looks for TGTB, a button inside it: interactions
        // with the children of a deleted group have to go as well, not just those with the group
        // itself.
        for (const auto& step : steps) {
            SCOPED_TRACE(step.Deleted);
            root->SelOneItem(root->GetComByID(QString::fromLatin1(step.Deleted), false));
            form->Action(QStringLiteral("Act_DeleteCom"))->trigger();
            ASSERT_FALSE(root->GetComByID(QString::fromLatin1(step.Deleted), true));
            // The text is read from the page's document, so the live components are written to it
            // before each search.
            ASSERT_TRUE(worker->SavePageComsData(true));
            EXPECT_EQ(MastersControlsText(page).find(step.Gone), std::string::npos) << MastersControlsText(page);
        }
        // The source itself stays, with its default entry.
        EXPECT_TRUE(root->GetComByID(QStringLiteral("SRC"), false));
    }

    // Pages A, B and C, A and a master linking to B; B removed through the tree with A or C
    // open.
    TEST_F(MainWindowMastersTest, ARemovedPageLeavesEmptyLinksOnExactlyThePagesThatHadThem)
    {
        // With A open its link lives in the components of the editor, and with C open it is only
        // in A's document. The removal has to empty the link in both situations.
        for (const bool openA : {false, true}) {
            SCOPED_TRACE(openA ? "A open" : "C open");
            TFrm_Main* form = StartMasters();
            TProjectManager* manager = form->ProjectManager();
            TVantModule* main = manager->GetMainModule();
            TVantPage* a = manager->AddPage(QStringLiteral("A"), main);
            TVantPage* b = manager->AddPage(QStringLiteral("B"), main);
            TVantPage* c = manager->AddPage(QStringLiteral("C"), main);
            ASSERT_TRUE(a && b && c);
            manager->Display()->LoadProject();
            OpenPage(a);
            // The part with the coordinates uses the delimiter X because it contains a closing
            // bracket followed by a quote, which would end a plain raw string.
            const QString link = QStringLiteral(R"(<controls><control controlID="LNK" controlTypeID="Button" x="0" )"
                                                R"(y="0" w="60" h="30" zOrder="0"><controlProperties><links>)"
                                                R"X(<link targetPageID="%1"><area coords="(0,0,60,30)"/></link>)X"
                                                R"(</links></controlProperties></control></controls>)")
                                     .arg(b->GetID());
            form->PageWorker()->RootGroup()->CreateComItemsByXMLStr(link, nullptr, QPointF(0, 0), zmAuto, false);
            ASSERT_TRUE(form->PageWorker()->SavePageComsData(true));
            TVantMasterPage* m = Masters()->ToMasterArray().first();
            // The master gets its link straight in its XML; the elements around the link are
            // created only where they are missing.
            pugi::xml_node control = m->GetMasterDocument()->MasterCtrlData();
            pugi::xml_node props = control.child("controlProperties");
            if (!props)
                props = control.append_child("controlProperties");
            pugi::xml_node links = props.child("links");
            if (!links)
                links = props.append_child("links");
            pugi::xml_node linkNode = links.append_child("link");
            // The byte array from toUtf8() lives to the end of this statement, which is long
            // enough because pugixml copies the text into the attribute.
            linkNode.append_attribute("targetPageID") = b->GetID().toUtf8().constData();
            // B keeps a record of who links to it, as the ID of the page or master and the ID of
            // the control there. Both sources are entered by hand here.
            b->AppendComLinkSource(a->GetID(), QStringLiteral("LNK"));
            b->AppendComLinkSource(m->GetID(), QString::fromUtf8(control.attribute("controlID").value()));
            OpenPage(openA ? a : c);
            ASSERT_TRUE(manager->Save());
            // With nothing left to save, whatever is marked as modified further down was marked by
            // the removal.
            ASSERT_FALSE(manager->CanSave());

            const QString removedID = b->GetID();
            manager->Display()->SetSelectedPages({b});
            Log.Answer = mrYes;
            manager->Display()->ExecuteAction(paDelete, nullptr);
            ASSERT_FALSE(manager->Finder.FindPageByID(removedID));
            QStringList modified;
            manager->Finder.TraverseAllPages([&](TVantPage* APage) {
                if (APage->GetIsModified())
                    modified << APage->GetTitle();
            });
            // Only A may be marked. C and the fixture's own pages had no link to B, so the removal
            // has no reason to touch them.
            EXPECT_EQ(modified, QStringList({QStringLiteral("A")}));
            EXPECT_TRUE(m->GetIsModified());
            // What is saved for A: the link without a target.
            form->PageWorker()->SavePageComsData(true);
            const std::string text = MastersControlsText(a);
            // The link element stays with an empty target; it is not taken out along with the page
            // it pointed to.
            EXPECT_NE(text.find("targetPageID=\"\""), std::string::npos) << text;
            EXPECT_EQ(text.find(removedID.toStdString()), std::string::npos) << text;
            std::ostringstream masterText;
            m->GetMasterDocument()->MasterCtrlData().print(masterText, "", pugi::format_raw);
            EXPECT_NE(masterText.str().find("targetPageID=\"\""), std::string::npos);
            ASSERT_TRUE(form->CloseProjectQuery(false));
            // The window is dropped at the end of the round so that the next one starts from a new
            // copy of the project.
            Form.reset();
        }
    }

    TEST_F(MainWindowMastersTest, AnImportedPageTakesTheProjectsSize)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        TProjectManager* manager = form->ProjectManager();
        const TVantProjectParams params = form->PageWorker()->ProjectParams();
        ASSERT_EQ(params.DefaultPageSize(), QSize(360, 640));
        struct TCase {
            const char* Name;
            TVantPlatform Platform;
            float Scale;
            QSize Expected;
            float ExpectedX;
        };
        // Only the page with the project's own scale has its controls resized: 360 / 320 = 1.125,
        // so x goes from 32 to 36 and the width from 64 to 72. The other two keep 32 and 64. The
        // page size becomes the project's in all three cases.
        const TCase cases[] = {
            {"phone page of the same proportions", MtMobile, params.PageScale, QSize(360, 640), 36.0f},
            {"phone page of other proportions", MtMobile, 1.5f, QSize(360, 640), 32.0f},
            {"web page", MtWeb, 0.0f, QSize(360, 640), 32.0f},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            TVantPage* page = manager->AddPage(QString::fromLatin1(c.Name), manager->GetMainModule());
            TVantBasePageDocument* document = page->GetPageDocument();
            document->SetVantPlatform(c.Platform);
            document->SetScreenOrientation(MoPortrait);
            document->SetMobilePageScale(c.Scale);
            document->SetPageSize(QSize(320, 500));
            document->SetClipArea(QRectF(0, 0, 0, 0));
            pugi::xml_document source;
            source.load_string(R"(<control controlID="X" controlTypeID="Button" x="32" y="50" w="64" h="32"/>)");
            // The control is copied into the page's document, so it does not depend on the
            // temporary one it was parsed from.
            document->GetControlsData().append_copy(source.document_element());
            // The fitting happens in answer to this message, so the page's platform, scale, size
            // and controls all have to be in place before it is sent.
            manager->Event.SendPageConvertMessage(page);
            // The height is taken from the project and not scaled: 500 x 1.125 would be 562.5,
            // while 640 is expected.
            EXPECT_EQ(document->GetPageSize(), c.Expected);
            EXPECT_EQ(document->GetDefaultPageSize(), QSize(360, 640));
            const pugi::xml_node control = document->GetControlsData().child("control");
            EXPECT_FLOAT_EQ(control.attribute("x").as_float(), c.ExpectedX);
            // The control was set up twice as wide as its x, 64 against 32, and scaling keeps that
            // ratio.
            EXPECT_FLOAT_EQ(control.attribute("w").as_float(), c.ExpectedX * 2);
        }
    }

    TEST_F(MainWindowMastersTest, TheGroupChainAndTheStatusLinesPageButtons)
    {
        TFrm_Main* form = StartMasters();
        OpenPage(PageAt(QStringLiteral("模块/页2")));
        TVantPageWorker* worker = form->PageWorker();
        // Outside any group the label holds a single space and not an empty text.
        EXPECT_EQ(form->GroupChainLabel()->text(), QStringLiteral(" "));
        EXPECT_FALSE(form->EditGroupBackgroundButton()->isEnabled());
        TVantGroup* group = nullptr;
        for (TVantComponent* com : worker->RootGroup()->Items())
            if (!qobject_cast<TVantMaster*>(com) && qobject_cast<TVantGroup*>(com))
                group = qobject_cast<TVantGroup*>(com);
        ASSERT_TRUE(group);
        worker->EditGroup(group, true);
        EXPECT_EQ(form->GroupChainLabel()->text(), QStringLiteral("根 > Group"));
        EXPECT_TRUE(form->EditGroupBackgroundButton()->isEnabled());
        // The background around the edited group: shown faintly, or not at all.
        ClickMasterButton(form->EditGroupBackgroundButton());
        // The test does not assume which way the button was set before the click. It reads the new
        // state and expects the worker and the stored option to match it.
        const bool shown = form->EditGroupBackgroundButton()->IsChecked();
        EXPECT_EQ(worker->FreezeState(), shown ? FsLightVisible : FsInvisible);
        EXPECT_EQ(GetAppOption().GetGroupFreezeBgTransparency(), worker->FreezeState());
        worker->EndEditAllGroup();
        EXPECT_EQ(form->GroupChainLabel()->text(), QStringLiteral(" "));
        // Leaving the group returns both the label and the button to what they were before.
        EXPECT_FALSE(form->EditGroupBackgroundButton()->isEnabled());
    }

    TEST_F(MainWindowMastersTest, UntickingTheLinkFlagButtonHidesTheFlagsAndStoresBothKeys)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        // The page T serves only as the target of the link, since the flag is drawn for a
        // component that has one.
        TVantPage* target =
            form->ProjectManager()->AddPage(QStringLiteral("T"), form->ProjectManager()->GetMainModule());
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(R"(<controls><control controlID="L" controlTypeID="Button" x="100" y="100" w="120" )"
                           R"(h="40" zOrder="0"><controlProperties><links><link targetPageID="%1">)"
                           R"X(<area coords="(0,0,120,40)"/></link></links></controlProperties></control>)X"
                           R"(</controls>)")
                .arg(target->GetID()),
            nullptr, QPointF(0, 0), zmAuto, false);
        // The button may be selected after its creation, and selection marks would be in the
        // pictures compared below.
        worker->RootGroup()->SelNone();
        TUXSpeedButton* button = form->ComLinksFlagButton();
        ASSERT_TRUE(button->IsChecked());
        ASSERT_TRUE(worker->IsShowComLinkFlag());
        // Pending events are processed first so that the picture shows the current state. The
        // cut-out starts 20 pixels left of and above the component's corner and is 180 x 90, which
        // leaves room around a button of 120 x 40 for a flag drawn outside it.
        const auto grab = [&] {
            QApplication::processEvents();
            QWidget* viewport = form->ScrollArea()->viewport();
            const QPoint corner =
                form->ScrollArea()->mapFromScene(worker->Content()->LocalToAbsolute(QPointF(100, 100)));
            return viewport->grab(QRect(corner - QPoint(20, 20), QSize(180, 90))).toImage();
        };
        const QImage withFlags = grab();
        ClickMasterButton(button);
        EXPECT_FALSE(button->IsChecked());
        EXPECT_FALSE(worker->IsShowComLinkFlag());
        const QImage withoutFlags = grab();
        EXPECT_NE(withFlags, withoutFlags) << "a flag is drawn only while the button is ticked";
        // The default passed here is true, so a key that had never been written would read as true
        // and fail the check. False means that unticking stored it.
        EXPECT_FALSE(GetAppOption().Read(QStringLiteral("comLinkFlagVisible"), true, QStringLiteral("app")).toBool());
        EXPECT_FALSE(GetAppOption()
                         .Read(QStringLiteral("comInteractiveTargetFlagVisible"), true, QStringLiteral("app"))
                         .toBool());

        // The stored setting changed elsewhere (the options dialog): the button follows.
        GetAppOption().Write(QStringLiteral("comLinkFlagVisible"), true, QStringLiteral("app"));
        // Writing the option does not by itself reach the window. This call makes it read the
        // setting again and bring the button and the page into line.
        form->OnComLinkFlagVisibleChanged();
        EXPECT_TRUE(button->IsChecked());
        EXPECT_TRUE(worker->IsShowComLinkFlag());
        // The picture has to equal the first one pixel for pixel, so the flag is back exactly
        // where it was.
        EXPECT_EQ(grab(), withFlags);
    }

    TEST_F(MainWindowMastersTest, TheMastersGallery)
    {
        TFrm_Main* form = StartMasters();
        OpenPage(PageAt(QStringLiteral("首页")));
        // Adds a second master, so the panel is pictured with more than one entry.
        MakeUnusedMaster();
        QApplication::processEvents();
        QWidget* panel = form->LibPanel(LtMaster);
        // Only the top 220 pixels are kept, enough for the panel's head and its few entries.
        const QImage masters = panel->grab().toImage().copy(0, 0, panel->width(), 220);
        QWidget* status = form->findChild<QWidget*>(QStringLiteral("Lay_Status"));
        ASSERT_TRUE(status);
        const QRect right(status->width() - 260, 0, 260, status->height());
        // Taken before the click below hides the flags; the later picture of the same strip shows
        // the other state.
        const QImage ticked = status->grab(right).toImage();
        ClickMasterButton(form->ComLinksFlagButton());
        OpenPage(PageAt(QStringLiteral("模块/页2")));
        for (TVantComponent* com : form->PageWorker()->RootGroup()->Items())
            if (!qobject_cast<TVantMaster*>(com))
                if (auto* group = qobject_cast<TVantGroup*>(com))
                    form->PageWorker()->EditGroup(group, true);
        QApplication::processEvents();
        const QImage editing = status->grab(right).toImage();
        // An empty text means the sheet was saved; otherwise the text tells what went wrong and
        // appears in the failure.
        EXPECT_EQ(SaveLooksSheet({{QStringLiteral("masters panel"), masters},
                                  {QStringLiteral("status line: link flags shown"), ticked},
                                  {QStringLiteral("status line: flags hidden, a group edited"), editing}},
                                 QStringLiteral("masters-panel-and-status"), 3),
                  QString());
    }

} // namespace
} // namespace vantplex::test
