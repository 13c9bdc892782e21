// Cropping and slicing the selected image: the window's commands, and its keys while the
// crop or slice frame is shown.
#include <QKeyEvent>

#include "app/window/FormMain.h"
#include "assets/crop/CropUtil.h"
#include "editor/VantPageWorker.h"

void TFrm_Main::ActCropImageExecute()
{
    if (FPageWorker && FPageWorker->CurrentPage() && !FPageWorker->IsPreview())
        StartCrop(FPageWorker);
}

void TFrm_Main::ActBreakImageExecute()
{
    if (FPageWorker && FPageWorker->CurrentPage() && !FPageWorker->IsPreview())
        StartBreak(FPageWorker);
}

bool TFrm_Main::RouteCropInput(QEvent* AEvent)
{
    if (!IsCropOrBreak())
        return false;
    switch (AEvent->type()) {
    case QEvent::ShortcutOverride: {
        // No shortcut runs while the frame is shown; Ctrl+W ends it.
        auto* key = static_cast<QKeyEvent*>(AEvent);
        AEvent->accept();
        FKeyFedAtOverride = false;
        FEatKeyPress = false;
        if (key->key() == Qt::Key_W && (key->modifiers() & Qt::ControlModifier)) {
            StopCrop();
            // The press that follows belongs to the ending stroke: the page does not see it.
            FKeyFedAtOverride = true;
            FEatKeyPress = true;
        }
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        DoCropKeyDown(key->key(), key->modifiers());
        return true;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (!key->isAutoRepeat())
            DoCropKeyUp(key->key(), key->modifiers());
        return true;
    }
    case QEvent::Wheel:
        // The page stays where the frame was laid.
        return true;
    default:
        // The mouse reaches the frame and its toolbars directly, not the page.
        return false;
    }
}
