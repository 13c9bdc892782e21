#include "controls/ToolkitHooks.h"

#include "controls/dialogs/Alert.h"
#include "foundation/forms/UiHooks.h"

void InstallToolkitHooks()
{
    SetMessageBoxProc([](const QString& text, const QString& title) { TAlert::Ok(text, title); });
}
