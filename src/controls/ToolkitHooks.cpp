/*
 * Registers two callbacks: message boxes open through TAlert::Ok, and hint cancelling reaches the
 * hint manager only for objects that are widgets.
 */
#include "controls/ToolkitHooks.h"

#include <QWidget>

#include "controls/HintManager.h"
#include "controls/dialogs/Alert.h"
#include "foundation/forms/UiHooks.h"

void InstallToolkitHooks()
{
    SetMessageBoxProc([](const QString& text, const QString& title) { TAlert::Ok(text, title); });
    SetCancelHintProc([](QObject* control) {
        if (auto* widget = qobject_cast<QWidget*>(control))
            GetHintManager()->CancelHint(widget);
    });
}
