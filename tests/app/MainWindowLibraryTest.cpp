// The main window's asset libraries: the commands that add the selection and the page to
// the current library (making one first when there is none), the platform filters of the
// open project, and the last libraries kept in the settings.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "assets/VantComAssets.h"
#include "components/kinds/pictures/VantImage.h"
#include "foundation/platform/AppUtils.h"

namespace vantplex::test {
namespace {

    // Walks one main window through its library commands and reads the outcome from the asset
    // groups, the action states and the settings. A button and an image decide which add command
    // is offered; the button and the page are then stored in new libraries, which the platform
    // filter and the close at the end work on. The steps build on one another: the filter counts
    // need the stored assets, and the second window needs the names the first one left in the
    // settings. The alert log stands between the window and the user, giving the answers and
    // keeping the requests for counting.
    class MainWindowLibraryTest : public MainWindowTest {
    protected:
        int Prompts() const
        {
            // Counts requests that ask for text input; messages and questions in the same log add
            // nothing, so the result is the number of times a library name was asked for.
            int count = 0;
            for (const TAlertRequest& request : Log.Requests)
                count += request.Operation == TAlertOperation::InputText ? 1 : 0;
            return count;
        }
    };

    TEST_F(MainWindowLibraryTest, AddCommandsFillTheCurrentOrANewLibrary)
    {
        // Must come before the window starts: a library left in this folder by an earlier run
        // could become the current one, and the prompt expected below would not appear.
        QDir(GetUserLibPath()).removeRecursively();
        TFrm_Main* form = Start(MakeProject(QStringLiteral("lib")));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_TRUE(worker);
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(R"(<controls><control controlID="B" controlTypeID="Button" isShow="True" caption="OK" )"
                           R"(x="40" y="40" w="80" h="30" zOrder="0"/></controls>)"),
            nullptr, QPointF(0, 0), zmForceEqual, false);
        TVantComponent* button = worker->RootGroup()->GetComByID(QStringLiteral("B"), false);
        ASSERT_TRUE(button);
        worker->ActiveGroup()->SelOneItem(button);
        // The action states are refreshed by hand after a selection change, so the checks that
        // follow see the state for the new selection.
        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_AddComToLib"))->isEnabled());
        EXPECT_FALSE(form->Action(QStringLiteral("Act_AddImageToLib"))->isVisible());

        // A single image offers the image library, and only once it shows a picture.
        worker->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(R"(<controls><control controlID="I" controlTypeID="Image" isShow="True" )"
                           R"(x="200" y="40" w="80" h="60" zOrder="1"/></controls>)"),
            nullptr, QPointF(0, 0), zmForceEqual, false);
        auto* image = dynamic_cast<TVantImage*>(worker->RootGroup()->GetComByID(QStringLiteral("I"), false));
        ASSERT_TRUE(image);
        worker->ActiveGroup()->SelOneItem(image);
        form->ActionListUpdate();
        EXPECT_FALSE(form->Action(QStringLiteral("Act_AddComToLib"))->isVisible());
        EXPECT_TRUE(form->Action(QStringLiteral("Act_AddImageToLib"))->isVisible());
        EXPECT_FALSE(form->Action(QStringLiteral("Act_AddImageToLib"))->isEnabled());
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        const QString png = QDir(GetTempPath()).filePath(QStringLiteral("lib-picture.png"));
        // QImage::save does not create folders, so the path has to exist first.
        QDir().mkpath(GetTempPath());
        ASSERT_TRUE(picture.save(png, "PNG"));
        image->SetURL(png);
        ASSERT_TRUE(image->HasPicture());
        form->ActionListUpdate();
        EXPECT_TRUE(form->Action(QStringLiteral("Act_AddImageToLib"))->isEnabled());
        worker->ActiveGroup()->SelOneItem(button);
        form->ActionListUpdate();

        // No library yet: the prompt proposes one, then both additions go into it.
        form->Action(QStringLiteral("Act_AddComToLib"))->trigger();
        // The button is looked up by its ID and selected again, so the second command does not
        // depend on what the first one left selected.
        worker->ActiveGroup()->SelOneItem(worker->RootGroup()->GetComByID(QStringLiteral("B"), false));
        form->ActionListUpdate();
        form->Action(QStringLiteral("Act_AddComToLib"))->trigger();
        // Two additions, one prompt: the first finds no library and asks, the second uses the
        // library that became current.
        EXPECT_EQ(Prompts(), 1);
        TVantAssetLib* coms = form->ComAssetLibGroup()->CurrentLib();
        ASSERT_NE(coms, nullptr);
        EXPECT_EQ(coms->Title(), QStringLiteral("组件收藏"));
        ASSERT_EQ(coms->Count(), 2);
        // The number in the title follows the order of adding: index 1 is the second asset and
        // carries 002.
        EXPECT_EQ(coms->Asset(1)->Title, QStringLiteral("自定义组件(002)"));
        EXPECT_EQ(dynamic_cast<TVantComAsset*>(coms->Asset(0))->VantPlatform, MtDesktop);

        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_AddPageToTemplateLib"))->isEnabled());
        form->Action(QStringLiteral("Act_AddPageToTemplateLib"))->trigger();
        TVantAssetLib* templates = form->TemplateAssetLibGroup()->CurrentLib();
        ASSERT_NE(templates, nullptr);
        EXPECT_EQ(templates->Title(), QStringLiteral("模板收藏"));
        ASSERT_EQ(templates->Count(), 1);
        EXPECT_EQ(templates->Asset(0)->Title, QStringLiteral("模板(001)"));

        // A phone project shows phone and tablet items only: the desktop ones are filtered out.
        form->FilterLibrariesByPlatform(MtMobile);
        // Count() follows the filter: the two desktop assets give 0 for MtMobile and 2 again for
        // MtWeb, so filtering hides assets without removing them.
        EXPECT_EQ(form->ComAssetLibGroup()->CurrentLib()->Count(), 0);
        form->FilterLibrariesByPlatform(MtWeb);
        EXPECT_EQ(form->ComAssetLibGroup()->CurrentLib()->Count(), 2);
        EXPECT_EQ(form->TemplateAssetLibGroup()->CurrentLib()->Count(), 0);

        // Closing keeps the current libraries for the next start.
        form->TemplateAssetLibGroup()->SetAssetSortType(stName);
        // The answer for anything asked during the close; it goes back to mrOk before the second
        // window starts.
        Log.Answer = mrNo;
        EXPECT_TRUE(Form->close());
        // The first window is destroyed before the settings are read, so the names and sort type
        // below come from the options and not from a live group.
        Form.reset();
        Log.Answer = mrOk;
        EXPECT_EQ(GetAppOption().InterfaceOption().GetLastCustomComLibName(), QStringLiteral("组件收藏"));
        EXPECT_EQ(GetAppOption().InterfaceOption().GetLastTemplateLibName(), QStringLiteral("模板收藏"));
        EXPECT_EQ(GetAppOption().InterfaceOption().GetTemplateLibSortType(), stName);
        // Started without a project: the current library and the sort type can come from the
        // settings alone.
        TFrm_Main* again = Start();
        ASSERT_NE(again->ComAssetLibGroup()->CurrentLib(), nullptr);
        EXPECT_EQ(again->ComAssetLibGroup()->CurrentLib()->Title(), QStringLiteral("组件收藏"));
        EXPECT_EQ(again->TemplateAssetLibGroup()->AssetSortType(), stName);
    }

} // namespace
} // namespace vantplex::test
