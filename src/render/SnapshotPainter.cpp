/*
 * Walks a control tree depth first and paints each control that takes part, handing opacity and
 * transform down through the painter. TakesPart decides for each pair of parent and child, and
 * ComponentFilter is asked only after the fixed rules. A TSnapshotStateScope records the live
 * state and switches it to quiet values in its constructor, then writes the records back in its
 * destructor, so it has to live as long as the painting that relies on it.
 */
#include "render/SnapshotPainter.h"

#include <QPainter>
#include <QTransform>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/shell/VantShellFrame.h"
#include "interactions/InteractiveEntries.h"
#include "render/ExportBitmapUtil.h"

namespace {

// Whether the control was not hidden itself (its parents' visibility aside): snapshots
// paint workers that are not shown on screen.
bool SnapIsShownOwnSelf(const TVantControl* AControl)
{
    return AControl->isVisibleTo(AControl->parentItem());
}

// Whether the component's paint would draw a link or interaction flag.
bool SnapDrawsItemFlags(TVantComponent* ACom)
{
    // A visible flag counts only when there is something behind it: a link with a target page, or
    // below, an entry with event items. This keeps QuietComponents from touching components whose
    // flags would paint nothing.
    if (ACom->LinkFlagVisible())
        for (const TVantLink* link : ACom->Links().Items())
            if (!link->TargetPageID().isEmpty())
                return true;
    if (ACom->InteractiveFlagVisible())
        for (const TInteractiveEntry* entry : ACom->InteractiveEntries().Items)
            if (!entry->Data.EventItems.IsEmpty())
                return true;
    return false;
}

} // namespace

// =======================================================================================
// painting

bool TSnapshotPainter::TakesPart(const TVantControl* AParent, TVantControl* AChild) const
{
    // Of the worker only the device frame and the page; of the page only the components.
    if (FWorker && AParent == FWorker)
        return AChild == FWorker->ShellFrame() || AChild == FWorker->Content();
    // The children of the worker and of its content are chosen by identity and returned before the
    // visibility test below, so a root group that is itself hidden still takes part.
    if (FWorker && AParent == FWorker->Content())
        return AChild == FWorker->RootGroup();
    if (!SnapIsShownOwnSelf(AChild))
        return false;
    if (const auto* parentCom = qobject_cast<const TVantComponent*>(AParent))
        if (AChild == parentCom->RemarkFlag())
            return false;
    // The filter sees components only; other child controls pass once they are shown.
    if (ComponentFilter)
        if (const auto* com = qobject_cast<const TVantComponent*>(AChild))
            return ComponentFilter(com);
    return true;
}

void TSnapshotPainter::Paint(QPainter& APainter, TVantControl* AControl) const
{
    // With IsOpaqueComponents a component counts as 1, while controls that are not components keep
    // their own opacity. Opacities multiply downwards: a control of 0.5 inside one of 0.5 paints
    // at 0.25.
    const bool isComponent = IsOpaqueComponents && qobject_cast<TVantComponent*>(AControl) != nullptr;
    const qreal opacity = APainter.opacity() * (isComponent ? 1.0 : AControl->Opacity());
    APainter.save();
    APainter.setOpacity(opacity);
    AControl->Paint(APainter);
    APainter.restore();
    if (AControl->Controls().isEmpty())
        return;
    // The control's own painting ran in a separate save and restore, so pens, clips or transforms
    // it set do not reach its children. The clip set here does reach them.
    APainter.save();
    APainter.setOpacity(opacity);
    if (AControl->ClipChildren())
        APainter.setClipRect(AControl->LocalRect(), Qt::IntersectClip);
    // Each child's transform is built afresh from this base. Multiplying onto the current
    // transform instead would add up the offsets of siblings.
    const QTransform base = APainter.worldTransform();
    for (TVantControl* child : AControl->Controls()) {
        if (!TakesPart(AControl, child))
            continue;
        APainter.setWorldTransform(child->LocalMatrix() * base);
        Paint(APainter, child);
    }
    APainter.restore();
}

void TSnapshotPainter::PaintRootComponent(QPainter& APainter, TVantComponent* ACom) const
{
    TVantRootGroup* root = FWorker->RootGroup();
    APainter.save();
    // Paint starts at the component, so the opacity and matrix of the levels above it are applied
    // here. In Qt's order the left matrix acts first: component to root group, then to content.
    APainter.setOpacity(APainter.opacity() * FWorker->Content()->Opacity() * root->Opacity());
    APainter.setWorldTransform(ACom->LocalMatrix() * root->LocalMatrix() * APainter.worldTransform());
    Paint(APainter, ACom);
    APainter.restore();
}

// =======================================================================================
// the snapshot state

TSnapshotStateScope::TSnapshotStateScope(TVantPageWorker* AWorker, bool ATransparentBackground, bool APreview)
    : FWorker(AWorker)
{
    // The old values are read before the first setter runs; a later read would record the
    // snapshot's own values.
    FBackgroundColor = AWorker->BackgroundColor();
    FIsShowGrid = AWorker->IsShowGrid();
    FIsPreview = AWorker->IsPreview();
    FRotateButtonVisible = AWorker->RotateButtonVisible();
    if (ATransparentBackground)
        AWorker->SetBackgroundColor(SnapTransparentBackground);
    AWorker->SetIsShowGrid(false);
    AWorker->SetRotateButtonVisible(false);
    if (APreview)
        AWorker->SetSnapshotPreview(true);
    QList<TVantComponent*> all;
    AWorker->RootGroup()->GetAllChildComs(all);
    QuietComponents(all);
}

TSnapshotStateScope::TSnapshotStateScope(TVantComponent* ACom)
{
    QList<TVantComponent*> all{ACom};
    if (auto* group = qobject_cast<TVantGroup*>(ACom))
        group->GetAllChildComs(all);
    QuietComponents(all);
}

void TSnapshotStateScope::QuietComponents(const QList<TVantComponent*>& AComs)
{
    // Components with nothing to quiet are skipped and get no record, so the destructor leaves
    // them alone.
    for (TVantComponent* com : AComs) {
        const bool flags = SnapDrawsItemFlags(com);
        const bool areas = com->LinkAreaOpacity() != 0 || com->IsShowLinkAreaWhenHover();
        if (!flags && !areas && !com->IsSelected() && !com->IsInMultiSelectScope() && !com->IsHovered())
            continue;
        FComs.push_back({com, com->LinkFlagVisible(), com->InteractiveFlagVisible(), com->IsSelected(),
                         com->IsInMultiSelectScope(), com->IsHovered(), com->LinkAreaOpacity(),
                         com->IsShowLinkAreaWhenHover()});
        // The preview's link areas are a help of the preview, not a part of the page.
        if (areas) {
            // The qualified call runs the base class's setter, even where a derived class
            // overrides it. The destructor restores through the same one.
            com->TVantComponent::SetIsShowLinkAreaWhenHover(false);
            com->SetLinkAreaOpacity(0);
        }
        if (flags) {
            com->SetLinkFlagVisible(false);
            com->SetInteractiveFlagVisible(false);
        }
        com->SetIsSelected(false);
        com->SetIsInMultiSelectScope(false);
        if (com->IsHovered())
            com->SetIsHovered(false);
    }
}

TSnapshotStateScope::~TSnapshotStateScope()
{
    // Components are held by QPointer, so one deleted during the scope reads as null and is passed
    // over. Most setters run only where the value differs from the record.
    for (const TComState& state : FComs) {
        TVantComponent* com = state.Com.data();
        if (!com)
            continue;
        if (com->LinkFlagVisible() != state.LinkFlag)
            com->SetLinkFlagVisible(state.LinkFlag);
        if (com->InteractiveFlagVisible() != state.InteractiveFlag)
            com->SetInteractiveFlagVisible(state.InteractiveFlag);
        com->SetIsSelected(state.Selected);
        com->SetIsInMultiSelectScope(state.MultiSelect);
        if (state.Hovered)
            com->SetIsHovered(true);
        if (com->LinkAreaOpacity() != state.LinkAreaOpacity)
            com->SetLinkAreaOpacity(state.LinkAreaOpacity);
        if (com->IsShowLinkAreaWhenHover() != state.LinkAreaWhenHover)
            com->TVantComponent::SetIsShowLinkAreaWhenHover(state.LinkAreaWhenHover);
    }
    // FWorker is null for the scope of a single component tree, and also when the worker was
    // deleted meanwhile; then there is no worker state to restore.
    if (TVantPageWorker* worker = FWorker.data()) {
        worker->SetSnapshotPreview(FIsPreview);
        worker->SetRotateButtonVisible(FRotateButtonVisible);
        worker->SetIsShowGrid(FIsShowGrid);
        if (worker->BackgroundColor() != FBackgroundColor)
            worker->SetBackgroundColor(FBackgroundColor);
    }
}
