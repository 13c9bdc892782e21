#pragma once
// Pictures of components that the page editor asks of the rendering services (which sit
// above the editor and install their own routines at start-up). Until they do, a
// component is painted alone with PaintTo, and the flags of a group are switched here.

#include <QImage>
#include <functional>

class TVantComponent;
class TVantGroup;
class TVantPageWorker;

// What a screenshot of the page shown includes (the export service's options).
struct TPageShotOptions {
    float Scale = 1.0f;
    bool IsTransparentBackground = false;
    bool IsIncludeBorderLine = false;
    bool IsIncludeDeviceShell = false;
    bool IsIncludeOverBoundsComs = false;
    bool IsIncludeCommentComs = false;
    bool IsIncludeOverBoundsCommentComs = false;
};

// One component at a scale, on a transparent picture; a null picture for none. Beyond the
// picture budget (ImageBudget.h) the scale is smaller: the picture is smaller.
using TSnapBitmapProc = std::function<QImage(TVantComponent* ACom, float AScale)>;
// Shows (true: as the setting "comLinkFlagVisible" says) or hides the remark, link and
// interaction flags of every component of the group, sub-groups included.
using TChangeAdditionalVisibleProc = std::function<void(TVantGroup* AGroup, bool AVisible)>;

// The page worker's current page as the export service renders it; a null picture for
// none. Errors of the drawing reach the caller.
using TSnapPageProc = std::function<QImage(TVantPageWorker* AWorker, const TPageShotOptions& AOptions)>;

QImage SnapBitmap(TVantComponent* ACom, float AScale);
// A null picture until the rendering services installed their routine.
QImage SnapPageBitmap(TVantPageWorker* AWorker, const TPageShotOptions& AOptions);
void ChangeAdditionalVisible(TVantGroup* AGroup, bool AVisible);
// Empty routines restore the editor's own.
void SetSnapBitmapProc(TSnapBitmapProc AProc);
void SetChangeAdditionalVisibleProc(TChangeAdditionalVisibleProc AProc);
void SetSnapPageProc(TSnapPageProc AProc);
