#pragma once
// The main window's shared routines over its page worker and project: the status line,
// the placement of the page in the work area and the fill around it, the page-error hint,
// the creation of components from outside the page (letter keys, later the drawer and the
// search box), and the handlers the window binds to the page worker's and the project
// manager's events.

#include <QPointF>
#include <memory>
#include <QString>
#include <QStringList>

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
class QListWidgetItem;
class TVantAsset;
class TVantComMasterModel;
struct TDragObject;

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

    // ---- from outside the page: the clipboard and drops (MainManagerPaste.cpp) ----
    // Ctrl+V (APos zero) and the page menu's paste (APos in active-group coordinates): up
    // to five picture files of the clipboard, else a bitmap, else text as a text area (both
    // only when the clipboard holds no component sheet), else the sheet. Each paste is one
    // undo step. With a zero APos files, bitmap and text go under the pointer (at the view's
    // corner when the pointer is not over the page); the sheet places by its own rule.
    void PasteFromClipboard(const QPointF& APos);
    // The local files the clipboard lists (text/uri-list), in order; empty for none.
    static QStringList ReadClipboardFileList();
    // The pointer's place in the active group's coordinates; false when it is not over the
    // visible page area (AGlobal: a screen point; none: the last pointer position seen).
    bool MousePointInActiveGroup(QPointF& APoint) const;
    bool ScreenPointInActiveGroup(const QPointF& AGlobal, QPointF& APoint) const;

    // What a list item dragged onto the page carries: a library asset (template, image,
    // component, icon), a master entry or a catalogue kind.
    struct TPageDropData {
        TVantAsset* Asset = nullptr;
        TVantComMasterModel* Master = nullptr;
        QString ComID;
        bool IsEmpty() const { return !Asset && !Master && ComID.isEmpty(); }
    };
    // Whether the page takes the drag: an item of one of the library lists (the icons, my
    // components, images and templates, the basic kinds, the masters, the drawer's lists).
    bool CanDropOnPage(const TDragObject& AData) const;
    // What a dragged list item carries (empty for a list the page does not take).
    TPageDropData DropDataOf(const TDragObject& AData) const;
    // The drop at a point of the scroll area's viewport: outside the visible area nothing.
    void PageDragDrop(const TDragObject& AData, const QPointF& AViewportPoint);
    // Places what was dropped at APoint (active-group coordinates, whole pixels). False
    // when nothing was added.
    bool DropOnPage(const TPageDropData& AData, const QPointF& APoint);
    // A template: same platform, a page size that differs is confirmed, and a page with
    // components gets a new page first.
    bool DropTemplate(TVantAsset* AAsset);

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
    // The bars follow the components' reach when it changed (the page is placed again).
    void FollowPageReach();

    TFrm_Main* FForm;
};

// Whether the factory has a class for the kind id AID. Every creation that takes a kind id
// from a table (letter keys, the components panel, the search box) makes only such kinds:
// a kind of the catalogue whose class does not exist yet creates nothing.
bool IsCreatableKind(const QString& AID);

// ---- helper routines over the page worker ----
// Records (AIsAdd) or removes the links of ACom on APage as incoming links of their target
// pages; a link to a page the project no longer has is emptied.
void UpdateComLinkSourceInPage(TProjectManager* AManager, TVantPage* APage, TVantComponent* ACom, bool AIsAdd);
// Brings the incoming-link records whose source is APage in line with what the components
// under ARoot link to now: a record of a link changed to another page or removed goes, a
// missing one is added. Runs after a link change and after every undo and redo.
void SyncComLinkSourcesOfPage(TProjectManager* AManager, TVantPage* APage, TVantGroup* ARoot);
// Stores the open page's size (the worker's content, rounded) as its size and, when it has
// none, as its default size; copies that default size into the project's parameters.
void RememberInitPageSize(TVantPageWorker* AWorker, TProjectManager* AManager);
// The area where components may be placed while the page is zoomed out (an empty
// rectangle at 100 % and more), in the scroll area's coordinates.
QRectF PaintComsLimitArea(TVantPageWorker* AWorker);
