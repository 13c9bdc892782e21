// The new-project dialog in both looks, the look chooser, the about box and the
// official-account dialog rendered offscreen on one sheet, compared with its reference.
#include <QApplication>
#include <QCursor>
#include <QPropertyAnimation>
#include <gtest/gtest.h>

#include "app/dialogs/FormAbout.h"
#include "app/dialogs/FormNewProject.h"
#include "app/dialogs/FormSelectSkinType.h"
#include "app/dialogs/FormVantWechat.h"
#include "components/VantComModels.h"
#include "controls/ControlEx.h"
#include "controls/edits/NumberEdits.h"
#include "controls/imageselect/ImageSelectGroup.h"
#include "foundation/settings/AppOption.h"
#include "support/GallerySheet.h"
#include "support/PictureCompare.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Builds each dialog in a fixed state, grabs it offscreen and adds the picture to a captioned
// list, which becomes one sheet compared with the reference at the end. New-project dialogs go
// through GrabNewProject, which chooses the platform, runs the caller's preparation and ends the
// slides before grabbing. The dialogs draw from the process-wide options and the loaded catalogue,
// so both are set before the dialog that shows them is built.
QImage GrabNewProject(TVantPlatform APlatform, const std::function<void(TFrm_NewProject&)>& APrepare = {})
{
    TFrm_NewProject dialog;
    dialog.show();
    dialog.SetSelectedPlatform(APlatform);
    if (APrepare)
        APrepare(dialog);
    // Each slide is put at its last moment, so the picture doesn't depend on how much time has
    // passed since the choice.
    for (QPropertyAnimation* animation : dialog.SlideAnimations())
        animation->setCurrentTime(animation->duration());
    return GrabWindow(&dialog);
}

// The dialogs read the options of a first run (the new project's ratios and sizes among them).
class ShellDialogsGallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer far from every dialog: a link shown under it would draw its hover look,
        // and where an earlier test left it would decide the sheet.
        QCursor::setPos(QPoint(5000, 5000));
        QApplication::processEvents();
    }
    TOwnUserFolders Folders;
};

} // namespace

TEST_F(ShellDialogsGallery, EveryDialogLook)
{
    QList<std::pair<QString, QImage>> looks;
    ASSERT_TRUE(ReloadCatalogueForLook(McWireframe));
    looks << std::pair{QStringLiteral("new project: phone (wireframe)"), GrabNewProject(MtMobile)};
    looks << std::pair{QStringLiteral("new project: web width refused (wireframe)"),
                       GrabNewProject(MtWeb, [](TFrm_NewProject& ADialog) {
                           // 499 is one below the least web width of 500, so done(mrOk) leaves the
                           // dialog open with its prompt, and that is the look grabbed.
                           ADialog.Edit_Size()->setText(QStringLiteral("499"));
                           ADialog.done(mrOk);
                       })};
    ASSERT_TRUE(ReloadCatalogueForLook(McSketch));
    looks << std::pair{QStringLiteral("new project: tablet (sketch)"), GrabNewProject(MtPad)};
    looks << std::pair{QStringLiteral("new project: custom ratio refused (sketch)"),
                       GrabNewProject(MtMobile, [](TFrm_NewProject& ADialog) {
                           // The box comes first, as it brings up the ratio edits. 1 : 3 is taller
                           // than the allowed 1 : 2, so this look shows the refusal too.
                           ADialog.Ckb_Custom()->SetIsChecked(true);
                           ADialog.NumberEdit_WidthRatio()->setText(QStringLiteral("1"));
                           ADialog.NumberEdit_HeightRatio()->setText(QStringLiteral("3"));
                           ADialog.done(mrOk);
                       })};
    ASSERT_TRUE(ReloadCatalogueForLook(McWireframe));
    // Drops what the new-project dialogs above stored, such as a ticked custom box, which is kept
    // even without an accepted OK.
    GetAppOption().GetNewProjectFormData() = TJson::object();
    {
        TFrm_SelectSkinType chooser;
        looks << std::pair{QStringLiteral("look chooser"), GrabWindow(&chooser)};
    }
    // The about box creates its link labels only for addresses that are set, so both are filled in
    // before it is built.
    GetAppOption().SetWebSiteURL(QStringLiteral("https://vantplex.example"));
    GetAppOption().SetSupportEmail(QStringLiteral("support@vantplex.example"));
    {
        TFrm_About about;
        looks << std::pair{QStringLiteral("about"), GrabWindow(&about)};
    }
    GetAppOption().SetWebSiteURL(QString());
    GetAppOption().SetSupportEmail(QString());
    GetAppOption().SetOfficialAccountID(QStringLiteral("vantplex_design"));
    GetAppOption().SetOfficialAccountURL(QStringLiteral("https://vantplex.example/account/follow"));
    {
        TFrm_VantWechat account;
        looks << std::pair{QStringLiteral("official account"), GrabWindow(&account)};
    }
    GetAppOption().SetOfficialAccountID(QString());
    GetAppOption().SetOfficialAccountURL(QString());

    // An empty answer means that the sheet matches.
    const QString difference = SaveLooksSheet(looks, QStringLiteral("shell-dialogs"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}
