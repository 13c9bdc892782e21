// The looks of the web-edition project list rendered offscreen on one sheet, compared with
// its reference: the empty list, a failure to click, a selected project and a run.
#include <gtest/gtest.h>

#include <QScrollArea>

#include "services/webimport/FormRemoteProjectList.h"
#include "support/GallerySheet.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

// Builds the project list dialog afresh for four states, brings each about by calling the dialog
// directly, and compares the grabbed images as one sheet. No manager is set on these dialogs, so
// their rows and messages come from the steps and from this fixed list.
const TRemoteProjectList GalleryWebProjects = {{QStringLiteral("w1"), QStringLiteral("商城 App 原型")},
                                               {QStringLiteral("w2"), QStringLiteral("Travel planner")},
                                               {QStringLiteral("w3"), QStringLiteral("后台管理系统")}};

// The step runs after show() and before the grab, so what it shows, hides or selects is what the
// image holds. The dialog dies on return, and no state leaks from one look into the next.
QImage RemoteListLook(const std::function<void(TFrm_RemoteProjectList&)>& AStep)
{
    TFrm_RemoteProjectList dialog;
    dialog.show();
    AStep(dialog);
    return GrabWindow(&dialog);
}

} // namespace

TEST(RemoteProjectListGallery, EveryDialogLook)
{
    QList<std::pair<QString, QImage>> looks;
    looks << std::pair{QStringLiteral("web projects: none"),
                       RemoteListLook([](TFrm_RemoteProjectList& ADialog) { ADialog.FillProjectList({}); })};
    looks << std::pair{QStringLiteral("web projects: list failed"), RemoteListLook([](TFrm_RemoteProjectList& ADialog) {
                           ADialog.ShowMessage(QStringLiteral("网络连接异常！点击刷新"), true);
                       })};
    looks << std::pair{QStringLiteral("web projects: selected"), RemoteListLook([](TFrm_RemoteProjectList& ADialog) {
                           ADialog.FillProjectList(GalleryWebProjects);
                           ADialog.SelectItem(ADialog.Items()[1]);
                       })};
    // A run is imitated by hand, without DoLoad: the second row of calls shows the progress area,
    // sets it to 46 of 100 and disables the buttons and the list, so the picture stands still.
    looks << std::pair{QStringLiteral("web projects: converting"), RemoteListLook([](TFrm_RemoteProjectList& ADialog) {
                           ADialog.FillProjectList(GalleryWebProjects);
                           ADialog.SelectItem(ADialog.Items()[0]);
                           ADialog.lyt1->show();
                           ADialog.SetProgress(46, 100);
                           ADialog.SetBtnIsEnabled(false);
                           ADialog.Lst_Project->setEnabled(false);
                       })};
    const QString difference = SaveLooksSheet(looks, QStringLiteral("web-project-list"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}
