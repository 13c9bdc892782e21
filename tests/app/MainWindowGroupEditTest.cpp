// The main window writing the page while a group is edited: the project's save and
// "save only" requests leave the group first, so its children are written where they
// belong and the group at its own bounds, not at the page-sized editing rectangle.
#include <functional>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "MainWindowFixture.h"
#include "editor/VantSelectFrame.h"

namespace vantplex::test {
namespace {

    using MainWindowGroupEditTest = MainWindowTest;

    std::string PageControlsText(TVantPage* APage)
    {
        std::ostringstream out;
        APage->GetPageDocument()->GetControlsData().print(out, "  ",
                                                          pugi::format_default | pugi::format_no_empty_element_tags);
        return out.str();
    }

    TEST_F(MainWindowGroupEditTest, ProjectSavesWhileAGroupIsEditedWriteTheGroupAsLeft)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        TVantPage* page = worker->CurrentPage();
        ASSERT_TRUE(page);
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(
                R"(<controls><control controlID="G" controlTypeID="__group__" isShow="True" x="100" y="100" )"
                R"(w="180" h="30" zOrder="0"><controlProperties><groupChildrenDescriptors>)"
                R"(<control controlID="E1" controlTypeID="Button" isShow="True" caption="E1" x="0" y="0" w="80" )"
                R"(h="30" zOrder="0"/><control controlID="E2" controlTypeID="Button" isShow="True" caption="E2" )"
                R"(x="100" y="0" w="80" h="30" zOrder="1"/></groupChildrenDescriptors></controlProperties>)"
                R"(</control></controls>)"),
            nullptr, QPointF(0, 0), zmForceEqual, false);
        ASSERT_TRUE(worker->SavePageComsData(true));
        const std::string left = PageControlsText(page);
        ASSERT_NE(left.find("\"E2\""), std::string::npos);

        const QList<std::pair<const char*, std::function<void()>>> saves{
            {"save only", [&] { form->MainManager()->ProjectPageChanged(page, PmOnlySave); }},
            {"before the project is saved", [&] { form->MainManager()->ProjectBeforeSave(); }},
        };
        for (const auto& [name, save] : saves) {
            SCOPED_TRACE(name);
            auto* group = qobject_cast<TVantGroup*>(worker->RootGroup()->GetComByID(QStringLiteral("G"), false));
            ASSERT_TRUE(group);
            worker->EditGroup(group, true);
            ASSERT_EQ(worker->ActiveGroup(), group);
            save();
            EXPECT_EQ(PageControlsText(page), left);
            EXPECT_EQ(worker->ActiveGroup(), worker->RootGroup());
        }
    }

    // A master holding a group, entered down to the group with Enter: each Escape takes one
    // step out: a selection inside is cleared first, leaving a group selects it in its
    // parent, the next Escape clears that selection and the one after leaves the parent;
    // at the page the instance left selected is cleared by one more.
    TEST_F(MainWindowGroupEditTest, EscapeStepsOutOfAGroupInsideAMasterOneStepAtATime)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        TVantGroup* root = worker->RootGroup();
        AddThreeButtons();
        ASSERT_EQ(root->Items().size(), 3);
        root->SelNone();
        root->SelOneItem(root->Items().at(0));
        root->AddComToSelItems(root->Items().at(1));
        worker->UpdateSelection(true);
        worker->Group(true, QString());
        ASSERT_EQ(root->Items().size(), 2);
        root->SelAll();
        worker->UpdateSelection(true);
        worker->Master(true, QString());
        ASSERT_EQ(root->Items().size(), 1);
        // Into the master, then into its group, with Enter on the page: the master's
        // content and the group being edited (null when not reached).
        const auto enterTheGroup = [&]() -> std::pair<TVantGroup*, TVantGroup*> {
            auto* master = qobject_cast<TVantGroup*>(worker->RootGroup()->Items().first());
            if (!master)
                return {};
            form->ScrollArea()->setFocus();
            worker->SelFrame()->setFocus();
            worker->RootGroup()->SelNone();
            worker->RootGroup()->SelOneItem(master);
            worker->UpdateSelection(true);
            Type(Qt::Key_Return);
            TVantGroup* inMaster = worker->ActiveGroup();
            if (inMaster == worker->RootGroup())
                return {};
            TVantGroup* group = nullptr;
            for (TVantComponent* com : inMaster->Items())
                if (auto* found = qobject_cast<TVantGroup*>(com))
                    group = found;
            if (!group)
                return {};
            inMaster->SelOneItem(group);
            worker->UpdateSelection(true);
            Type(Qt::Key_Return);
            return {inMaster, worker->ActiveGroup() == group ? group : nullptr};
        };

        for (const bool childSelected : {false, true}) {
            SCOPED_TRACE(childSelected ? "a button of the group selected" : "nothing selected in the group");
            const auto [inMaster, group] = enterTheGroup();
            ASSERT_TRUE(group);
            if (childSelected) {
                group->SelOneItem(group->Items().first());
                worker->UpdateSelection(true);
                Type(Qt::Key_Escape);
                EXPECT_EQ(worker->ActiveGroup(), group);
                EXPECT_TRUE(group->SelItems().isEmpty());
            }
            Type(Qt::Key_Escape);
            EXPECT_EQ(worker->ActiveGroup(), inMaster);
            EXPECT_EQ(inMaster->SelItems(), QList<TVantComponent*>{group});
            Type(Qt::Key_Escape);
            EXPECT_EQ(worker->ActiveGroup(), inMaster);
            EXPECT_TRUE(inMaster->SelItems().isEmpty());
            Type(Qt::Key_Escape);
            EXPECT_EQ(worker->ActiveGroup(), worker->RootGroup());
            EXPECT_EQ(worker->RootGroup()->SelItems().size(), 1);
            Type(Qt::Key_Escape);
            EXPECT_TRUE(worker->RootGroup()->SelItems().isEmpty());
        }
    }

} // namespace
} // namespace vantplex::test
