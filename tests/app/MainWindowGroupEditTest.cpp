// The main window writing the page while a group is edited: the project's save and
// "save only" requests leave the group first, so its children are written where they
// belong and the group at its own bounds, not at the page-sized editing rectangle.
#include <functional>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

#include "MainWindowFixture.h"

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

} // namespace
} // namespace vantplex::test
