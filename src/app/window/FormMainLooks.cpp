// The main window's component look (the look chooser of the first project and the look
// switch) and its small dialogs: about and the official account.
#include "app/dialogs/FormAbout.h"
#include "app/dialogs/FormSelectSkinType.h"
#include "app/dialogs/FormVantWechat.h"
#include "app/dialogs/ShellDialogRunner.h"
#include "app/MainManager.h"
#include "app/window/FormMain.h"
#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "controls/AcrossAction.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantSelectFrame.h"
#include "app/Applications.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"

void TFrm_Main::UpdateSkinActions()
{
    const bool sketch = ComModelManager()->ComponentSkinType() == McSketch;
    for (const char* name : {"Act_Sketch", "Act_Wireframe"}) {
        TAcrossAction* action = Action(QLatin1String(name));
        if (!action)
            continue;
        action->setCheckable(true);
        action->setChecked((QLatin1String(name) == QLatin1String("Act_Sketch")) == sketch);
    }
}

void TFrm_Main::SwitchComponentSkin(TVantComponentSkinType ALook)
{
    if (ALook != McSketch && ALook != McWireframe)
        return;
    TVantComModelManager* catalogue = ComModelManager();
    if (catalogue->ComponentSkinType() == ALook) {
        // A click on the ticked entry leaves it ticked.
        UpdateSkinActions();
        return;
    }
    GetAppOption().SetComponentSkinType(ALook);
    // The open page is written back first: its components are built anew in the new look.
    auto* page = FPageWorker ? dynamic_cast<TVantPage*>(FPageWorker->CurrentPage()) : nullptr;
    if (page) {
        if (TVantGroup* group = EditedGroup())
            group->SelNone();
        FPageWorker->SavePageComsData(true);
    }
    if (ReloadCatalogueForLook(ALook)) {
        FillComDrawer(catalogue->Models);
        FMainManager->UpdateWorkAreaFill();
    }
    UpdateSkinActions();
    // The icon group follows the look (keeping the current library by title) before the
    // page is built again, and the icon panels are refreshed.
    ApplyIconLook(ALook);
    if (page && FPageWorker->LoadPage(page, false, false) && FPageWorker->SelFrame()) {
        // The keys go on reaching the page.
        FScrollArea->setFocus();
        FPageWorker->SelFrame()->setFocus();
    }
    ActionListUpdate();
}

void TFrm_Main::FirstProjectSkinPrompt()
{
    if (IsPreviewRunMode() || !FProjectManager || !GetAppOption().GetIsFirstCreateProject())
        return;
    GetAppOption().SetIsFirstCreateProject(false);
    GetAppOption().Save();
    TFrm_SelectSkinType dialog;
    ExecShellDialog(&dialog);
    SwitchComponentSkin(dialog.SelectedSkinType());
}

void TFrm_Main::ActSketchExecute()
{
    SwitchComponentSkin(McSketch);
}

void TFrm_Main::ActWireframeExecute()
{
    SwitchComponentSkin(McWireframe);
}

void TFrm_Main::ActAboutExecute()
{
    TFrm_About dialog;
    ExecShellDialog(&dialog);
}

void TFrm_Main::ActVantWechatExecute()
{
    if (OfficialAccountID().isEmpty())
        return;
    TFrm_VantWechat dialog;
    ExecShellDialog(&dialog);
}
