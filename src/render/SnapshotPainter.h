#pragma once
// How snapshots paint the live controls of a page worker without changing them: a paint
// of a control tree that decides itself which children take part (the editor's overlays,
// selection frame and remark flags never do) and at which opacity, and a scope that puts
// the worker and its components into the snapshot state and back exactly.

#include <QList>
#include <QPointer>
#include <functional>
#include <vector>

#include "foundation/core/VantTypes.h"

class QPainter;
class TVantControl;
class TVantComponent;
class TVantPageWorker;

class TSnapshotPainter {
public:
    explicit TSnapshotPainter(TVantPageWorker* AWorker) : FWorker(AWorker) {}

    // Whether a component takes part (besides being visible); all when unset.
    std::function<bool(const TVantComponent* ACom)> ComponentFilter;
    // Every component is painted at its own opacity 1.
    bool IsOpaqueComponents = false;

    // Paints AControl and its children into APainter, whose transform maps the control's
    // local coordinates, as TVantControl::PaintTo does.
    void Paint(QPainter& APainter, TVantControl* AControl) const;
    // Paints one component of the root group with the content's and the root group's
    // opacity, through APainter's transform for content coordinates.
    void PaintRootComponent(QPainter& APainter, TVantComponent* ACom) const;

private:
    bool TakesPart(const TVantControl* AParent, TVantControl* AChild) const;

    TVantPageWorker* FWorker;
};

// The snapshot state of a worker for a scope: background colour (transparent when asked),
// grid off, preview flag (when asked), rotate button hidden, and no component showing its
// selection look, flags or the preview's link areas. Everything comes back as it was when the scope ends.
class TSnapshotStateScope {
public:
    TSnapshotStateScope(TVantPageWorker* AWorker, bool ATransparentBackground, bool APreview);
    ~TSnapshotStateScope();
    TSnapshotStateScope(const TSnapshotStateScope&) = delete;
    TSnapshotStateScope& operator=(const TSnapshotStateScope&) = delete;

    // The same for the components of one tree only (a component snapshot).
    explicit TSnapshotStateScope(TVantComponent* ACom);

private:
    struct TComState {
        QPointer<TVantComponent> Com;
        bool LinkFlag;
        bool InteractiveFlag;
        bool Selected;
        bool MultiSelect;
        bool Hovered;
        float LinkAreaOpacity;
        bool LinkAreaWhenHover;
    };
    void QuietComponents(const QList<TVantComponent*>& AComs);

    QPointer<TVantPageWorker> FWorker;
    TAlphaColor FBackgroundColor = 0;
    bool FIsShowGrid = false;
    bool FIsPreview = false;
    bool FRotateButtonVisible = false;
    std::vector<TComState> FComs;
};
