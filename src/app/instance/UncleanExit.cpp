#include "app/instance/UncleanExit.h"

#include "controls/dialogs/Alert.h"
#include "foundation/settings/AppOption.h"

const char* const kUncleanExitPromptText = "系统监测到上次未能正确关闭项目，你可以从历史备份中进行恢复。";

void TUncleanExitMarker::ReadAtStart(bool AIsPreviewRunMode)
{
    TAppOption& option = GetAppOption();
    FLeftPath = option.GetOpenProjectFilename();
    FPending = !AIsPreviewRunMode;
    FPromptDue = FPending && !option.GetIsPromptProjectExceptionSave() && !FLeftPath.isEmpty();
}

void TUncleanExitMarker::PromptIfDue(const QString& AOpenProjectPath)
{
    if (!FPending)
        return;
    FPending = false;
    TAppOption& option = GetAppOption();
    if (FPromptDue) {
        FPromptDue = false;
        // The box starts unticked; the flag comes back false when the user left it ticked.
        bool promptAgain = true;
        TAlert::PromptAgain(TDialogButtonTypes{BtOk}, QString::fromUtf8(kUncleanExitPromptText), promptAgain);
        option.SetIsPromptProjectExceptionSave(!promptAgain);
    }
    option.SetOpenProjectFilename(AOpenProjectPath);
}
