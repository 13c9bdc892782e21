#include "app/instance/UncleanExit.h"

#include "controls/dialogs/Alert.h"
#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"

namespace {

// Whether a running instance has the project open: the settings file is shared by all
// instances, so its mark may be another live instance's own, not a left-over.
bool IsOpenInARunningInstance(const QString& path)
{
    TMultiInstanceManager* instances = GetMultiInstanceManager();
    IProjectService* projects = instances ? instances->ProjectService() : nullptr;
    return projects && projects->IsProjectOpened(path);
}

} // namespace

const char* const kUncleanExitPromptText = "系统监测到上次未能正确关闭项目，你可以从历史备份中进行恢复。";

void TUncleanExitMarker::ReadAtStart(bool AIsPreviewRunMode)
{
    TAppOption& option = GetAppOption();
    FLeftPath = option.GetOpenProjectFilename();
    FPending = !AIsPreviewRunMode;
    FPromptDue = FPending && !option.GetIsPromptProjectExceptionSave() && !FLeftPath.isEmpty() &&
        !IsOpenInARunningInstance(FLeftPath);
}

void TUncleanExitMarker::PromptIfDue(const QString& AOpenProjectPath)
{
    if (!FPending)
        return;
    FPending = false;
    TAppOption& option = GetAppOption();
    const bool shown = FPromptDue;
    if (FPromptDue) {
        FPromptDue = false;
        // The box starts unticked; the flag comes back false when the user left it ticked.
        bool promptAgain = true;
        TAlert::PromptAgain(TDialogButtonTypes{BtOk}, QString::fromUtf8(kUncleanExitPromptText), promptAgain);
        option.SetIsPromptProjectExceptionSave(!promptAgain);
    }
    // Without a notice and without a project, a mark another running instance left is its own.
    if (shown || !AOpenProjectPath.isEmpty() || !IsOpenInARunningInstance(option.GetOpenProjectFilename()))
        option.SetOpenProjectFilename(AOpenProjectPath);
}
