#pragma once
// The main window's shared routines over its page worker and project: the status line,
// the placement of the page in the work area and the fill around it, the page-error hint,
// the creation of components from outside the page (letter keys, later the drawer and the
// search box), and the handlers the window binds to the page worker's and the project
// manager's events.

#include <QPointF>
#include <memory>
#include <QString>

#include "foundation/core/VantTypes.h"
#include "components/PageWorkerServices.h"
#include "editor/inspector/VantPropertyTypes.h"
#include "project/manager/ProjectManager.h"

class TFrm_Main;
class TVantComponent;
class TVantComState;
class TVantGroup;
class TVantIconAsset;
class TVantPage;
class TVantPageWorker;

// The fill around pages of every platform but the blank one.
constexpr TAlphaColor KWorkAreaFillColor = 0xFFC4C4C4u;
// The fill around a blank-platform page that has no size yet.
constexpr TAlphaColor KBlankEmptyFillColor = 0xFF949494u;
// Offset between the copies of one creation.
constexpr float KCreateCopiesStep = 6.0f;

class TMainManager {
public:
    explicit TMainManager(TFrm_Main* AForm) : FForm(AForm) {}

    // ---- status line, placement, fill ----
    // The status line for the page worker's current page; with ARepaint the page worker
    // repaints. Nothing without a page worker or current page.
    void UpdatePageWorkStatus(bool ARepaint, bool AIsSaving);
    // The status line's text (empty without a page worker or current page).
    QString PageWorkStatusText() const;
    // Centres phone, tablet and web pages horizontally in the work area while they are
    // narrower than it, and refreshes the decorations.
    void RealignPageWorker(bool ARealign);
    void UpdateWorkAreaFill();
    // The fill the work area gets now.
    TAlphaColor WorkAreaFill() const;
    void CancelPageWorkerDragging();
    TVantGroup* GetActiveGroup() const;
    // With a page worker that has no current page: the page-error hint, modally.
    void ShowPageErrorHint();

    // ---- creating components ----
    // One component of kind AID at APos (active-group coordinates) in the active group;
    // with AAddUndo recorded as one add step. nullptr without a page worker, for a kind the
    // factory does not have, or when the group refuses.
    TVantComponent* CreateComponentAt(const QString& AID, const QPointF& APos, bool AAddUndo);
    // The copies (the option CreateNewComCopies, or one with ASingleCopy) each 6 right and
    // down from the last, as one add step; the last one becomes the selection. With
    // AAtViewOrigin they start 24 from the visible corner, else at (AX, AY). Nothing for a
    // kind the factory does not have.
    TVantComponent* CreateComponentCopies(const QString& AID, bool AAtViewOrigin, float AX, float AY, bool ASingleCopy,
                                          TVantIconAsset* AIconAsset);

    // ---- page worker events ----
    void BindPageWorker(TVantPageWorker* AWorker);
    // The page worker's property, enable and visibility changes reach the inspector.
    void BindInspectorEvents(TVantPageWorker* AWorker);
    // Deleted components leave the inspector (and the per-state popup).
    void InspectorComsDeleted();
    // The page turned: its scrolling area becomes the whole page.
    void PageWorkerOrientationChanged();
    void PageWorkerError(const QString& AErrorMsg);
    void PageWorkerZoomChange(float AOldValue, float ANewValue);
    void PageWorkerContentChanged(TPageContentChangedType AType);
    void PageWorkerContentSizeChanged(float ANewContentWidth, float ANewContentHeight);
    void PageWorkerAfterPageLoad(TVantPage* APage);
    // The interaction panel shows the one selected component that may be an interaction
    // source (and includes no page); otherwise it is disabled.
    void PageWorkerSelectedItemChange(const QList<TVantComponent*>* ASelection);
    // The selected component's interactions changed (undo, redo): the panel shows them
    // where the component last stood.
    void PageWorkerInteractiveDataChanged();

    // The inspector's value change (also the remark action's): the page worker applies
    // the value to ASender, the edited components, as one undoable step.
    void OnPropPanelValueChange(const QList<TVantComponent*>& ASender, const TPropInfo& APropInfo,
                                const QVariant& AValue, TVantComState* AState, std::unique_ptr<TUndoValue> AUndoValue,
                                bool AIsUpdateSelection);
    // The in-place text editor opened (the editing shortcuts follow) or committed (the
    // selection is refreshed).
    void OnTextInputerVisibleChange(bool AVisible, int ACloseResult);

    // ---- project events ----
    void BindProjectManager(TProjectManager* AManager);
    void ProjectPageChanged(TVantPage* APage, TPageChangeMode AMode);
    void ProjectBeforeSave();
    void ProjectAfterSave();
    void ProjectBeforeBackup();
    void ProjectCleanupPage();

private:
    TFrm_Main* FForm;
};

// Whether the factory has a class for the kind id AID. Every creation that takes a kind id
// from a table (letter keys, the components panel, the search box) makes only such kinds:
// a kind of the catalogue whose class does not exist yet creates nothing.
bool IsCreatableKind(const QString& AID);

// ---- helper routines over the page worker ----
// Stores the open page's size (the worker's content, rounded) as its size and, when it has
// none, as its default size; copies that default size into the project's parameters.
void RememberInitPageSize(TVantPageWorker* AWorker, TProjectManager* AManager);
// The area where components may be placed while the page is zoomed out (an empty
// rectangle at 100 % and more), in the scroll area's coordinates.
QRectF PaintComsLimitArea(TVantPageWorker* AWorker);
