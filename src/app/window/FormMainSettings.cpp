// The options dialog, the shortcut list and the help key of the main window.
#include "app/dialogs/FormAppSetting.h"
#include "app/dialogs/FormShortCuts.h"
#include "app/window/FormMain.h"

void TFrm_Main::ActDisplaySettingExecute()
{
    TFrmAppSetting dialog(this);
    // Without a page the dialog reports the link-flag choice here; the status line's button follows it.
    connect(&dialog, &TFrmAppSetting::OnComLinkFlagVisibleChanged, this,
            [this](QObject*) { OnComLinkFlagVisibleChanged(); });
    dialog.SetPageWorker(FPageWorker);
    dialog.SetProjectManager(FProjectManager.get());
    dialog.SetPageWorkerContainer(FPageWorkContainer);
    dialog.SwitchAppSetting(StPage);
    dialog.exec();
}

void TFrm_Main::ActShortCutsExecute()
{
    TFrm_ShortCuts dialog(this);
    dialog.exec();
}

void TFrm_Main::ActHelpExecute()
{
    ShowRightPanel(1);
    if (!IsRightPanelShown())
        SetRightPanelHidden(false);
}
