/*
 * Routes picture and flag requests either to an installed routine or to a fallback kept here.
 * SnapBitmap and ChangeAdditionalVisible fall back to painting the component alone and to
 * switching the flags directly; SnapPageBitmap has no such fallback and gives a null picture. The
 * setters and the callers share one static slot per routine, without locking.
 */
#include "editor/SnapshotHooks.h"

#include <QPainter>
#include <algorithm>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/ImageBudget.h"
#include "foundation/settings/AppOption.h"

namespace {

// Returning a reference lets the setter replace the routine in place; the local static is built on
// first use, whichever caller comes first.
TSnapBitmapProc& SnapBitmapHook()
{
    static TSnapBitmapProc proc;
    return proc;
}

TChangeAdditionalVisibleProc& AdditionalVisibleHook()
{
    static TChangeAdditionalVisibleProc proc;
    return proc;
}

TSnapPageProc& SnapPageHook()
{
    static TSnapPageProc proc;
    return proc;
}

QImage PaintComponentAlone(TVantComponent* ACom, float AScale)
{
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones.
    if (!ACom || !(AScale > 0))
        return QImage();
    // Beyond the picture budget the component is drawn at a smaller scale.
    const qreal scale = FitScaleToImageBudget(ACom->Width(), ACom->Height(), AScale);
    QImage image =
        NewBoundedImage(RoundHalfEven<double>(ACom->Width() * scale), RoundHalfEven<double>(ACom->Height() * scale));
    if (image.isNull())
        return QImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    ACom->PaintTo(painter);
    return image;
}

void SwitchGroupFlags(TVantGroup* AGroup, bool AVisible)
{
    if (!AGroup)
        return;
    // The setting is read only when showing, and counts as true if it is absent; hiding ignores
    // it.
    const bool shown =
        AVisible && GetAppOption().Read(QStringLiteral("comLinkFlagVisible"), true, QStringLiteral("app")).toBool();
    QList<TVantComponent*> all;
    AGroup->GetAllChildComs(all);
    for (TVantComponent* com : std::as_const(all)) {
        com->SetRemarkFlagVisible(shown);
        com->SetLinkFlagVisible(shown);
        com->SetInteractiveFlagVisible(shown);
    }
}

} // namespace

QImage SnapBitmap(TVantComponent* ACom, float AScale)
{
    return SnapBitmapHook() ? SnapBitmapHook()(ACom, AScale) : PaintComponentAlone(ACom, AScale);
}

void ChangeAdditionalVisible(TVantGroup* AGroup, bool AVisible)
{
    if (AdditionalVisibleHook())
        AdditionalVisibleHook()(AGroup, AVisible);
    else
        SwitchGroupFlags(AGroup, AVisible);
}

void SetSnapBitmapProc(TSnapBitmapProc AProc)
{
    SnapBitmapHook() = std::move(AProc);
}

void SetChangeAdditionalVisibleProc(TChangeAdditionalVisibleProc AProc)
{
    AdditionalVisibleHook() = std::move(AProc);
}

QImage SnapPageBitmap(TVantPageWorker* AWorker, const TPageShotOptions& AOptions)
{
    // An empty std::function throws when called, so the slot is tested first.
    return SnapPageHook() && AWorker ? SnapPageHook()(AWorker, AOptions) : QImage();
}

void SetSnapPageProc(TSnapPageProc AProc)
{
    SnapPageHook() = std::move(AProc);
}
