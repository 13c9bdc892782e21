#pragma once
// Pictures of components that the page editor asks of the rendering services (which sit
// above the editor and install their own routines at start-up). Until they do, a
// component is painted alone with PaintTo, and the flags of a group are switched here.

#include <QImage>
#include <functional>

class TVantComponent;
class TVantGroup;

// One component at a scale, on a transparent picture; a null picture for none.
using TSnapBitmapProc = std::function<QImage(TVantComponent* ACom, float AScale)>;
// Shows (true: as the setting "comLinkFlagVisible" says) or hides the remark, link and
// interaction flags of every component of the group, sub-groups included.
using TChangeAdditionalVisibleProc = std::function<void(TVantGroup* AGroup, bool AVisible)>;

QImage SnapBitmap(TVantComponent* ACom, float AScale);
void ChangeAdditionalVisible(TVantGroup* AGroup, bool AVisible);
// Empty routines restore the editor's own.
void SetSnapBitmapProc(TSnapBitmapProc AProc);
void SetChangeAdditionalVisibleProc(TChangeAdditionalVisibleProc AProc);
