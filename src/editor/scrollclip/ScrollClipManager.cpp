/*
 * Keeps a clip overlay in step with its page worker and passes its result on. SetPageWorker makes
 * and wires the overlay, then Reset sets the ratio, binds the worker's content and puts the marks
 * back to the whole page. When a mark is let go, the overlay's OnChange runs Report, which hands
 * out the previous and the new clip area.
 */
#include "editor/scrollclip/ScrollClipManager.h"

#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/shell/VantShellFrame.h"

TScrollClipManager::TScrollClipManager() = default;

void TScrollClipManager::SetPageWorker(TVantPageWorker* AValue)
{
    FPageWorker = AValue;
    if (!AValue)
        return;
    FClipScrollWorker = new TClipScrollWorker(AValue);
    FClipScrollWorker->SetIsAreaVisible(true);
    FClipScrollWorker->OnCtrlPointPressDown = [this](QObject*) {
        if (OnCtrlPointPressDown)
            OnCtrlPointPressDown(this);
        ShellFrameToBack();
    };
    // The released overlay has just been moved to index 0; putting the frame there afterwards
    // leaves the frame beneath the overlay.
    FClipScrollWorker->OnCtrlPointPressUp = [this](QObject*) { ShellFrameToBack(); };
    AValue->OnChangeClipManagerVisible = [this](QObject*) {
        if (FClipScrollWorker && FPageWorker)
            FClipScrollWorker->SetVisible(FPageWorker->ScrollClipWorkerVisible());
    };
    Reset();
}

void TScrollClipManager::ShellFrameToBack()
{
    if (FPageWorker && FPageWorker->ShellFrame())
        FPageWorker->MoveControl(FPageWorker->ShellFrame(), 0);
}

void TScrollClipManager::Reset()
{
    if (FIsPreview || !FClipScrollWorker || !FPageWorker)
        return;
    FClipScrollWorker->SetVisible(true);
    FClipScrollWorker->SetActived(false);
    ShellFrameToBack();
    const float scale = FPageWorker->ProjectParams().PageScale;
    const TVantScreenOrientation orientation =
        FPageWorker->CurrentPage() ? FPageWorker->ScreenOrientation() : FPageWorker->ProjectParams().ScreenOrientation;
    // A scale of 2 gives a ratio of 2 in landscape and 0.5 otherwise, so a page 400 wide has a
    // screen of 201 or 801. A scale of 0 passes 0 on, which ScreenHeight turns into 1.
    if (orientation == MoLandscape)
        FClipScrollWorker->SetProjectAspectRatio(scale);
    else
        FClipScrollWorker->SetProjectAspectRatio(scale != 0 ? 1 / scale : 0);
    // The ratio must be set by now: binding the source lays the overlay out and compares the page
    // with one screen.
    FClipScrollWorker->SetSourceControl(FPageWorker->Content());
    FClipScrollWorker->SetClipAreaRect(QRectF());
    // Set last, so a new overlay's first reset reports nothing.
    FClipScrollWorker->OnChange = [this](QObject*) { Report(); };
}

void TScrollClipManager::ChangeLayout(bool AChangeValue, float ATopPointValue, float ABottomPointValue)
{
    Q_UNUSED(AChangeValue);
    if (FIsPreview || !FClipScrollWorker)
        return;
    FClipScrollWorker->ChangeLayout(true, ATopPointValue, ABottomPointValue);
}

float TScrollClipManager::TopValue() const
{
    return FClipScrollWorker ? FClipScrollWorker->TopCtrlPoint()->Value() : 0;
}

float TScrollClipManager::BottomValue() const
{
    return FClipScrollWorker ? FClipScrollWorker->BottomCtrlPoint()->Value() : 0;
}

QRectF TScrollClipManager::ClipAreaRect() const
{
    if (FClipScrollWorker && FClipScrollWorker->IsCtrlPointVisible())
        return FClipScrollWorker->ClipAreaRect();
    return QRectF();
}

bool TScrollClipManager::IsCtrlPointVisible() const
{
    return FClipScrollWorker && FClipScrollWorker->IsCtrlPointVisible();
}

void TScrollClipManager::SetIsCtrlPointVisible(bool AValue)
{
    if (FIsPreview || !FClipScrollWorker)
        return;
    FClipScrollWorker->SetIsCtrlPointVisible(AValue);
}

void TScrollClipManager::SetIsPreview(bool AValue)
{
    FIsPreview = AValue;
    if (FClipScrollWorker)
        FClipScrollWorker->SetVisible(!AValue);
}

void TScrollClipManager::Report()
{
    if (!FClipScrollWorker)
        return;
    const QRectF value = FClipScrollWorker->ClipAreaRect();
    if (OnClipAreaRectChanged)
        OnClipAreaRectChanged(this, FOldClipAreaRectValue, value);
    // Stored after the callback, so the first report carries an empty old rectangle.
    FOldClipAreaRectValue = value;
}
