#pragma once
// Setting a link or an interaction target by dragging. The user presses the handle of a
// link bar (or the handle in the interaction panel's header), drags a curve across the
// main window and releases it over a page of the project tree or over a component on the
// page. TVantLinkDragManager is bound to the selected component and its handles: it shows
// where a handle already points while the pointer rests on it, runs the drag, decides what
// the release means and turns the bars' button events into link changes and requests to
// the main window. TPageLinkSniffer is the overlay of one drag: it covers the main window,
// takes the pointer from the press to the release and draws the curve and the target.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "editor/inspector/VantPropertyTypes.h"
#include "editor/links/LinkTargetIndicator.h"
#include "interactions/VantLinksData.h"

class QPainter;
class TInteractiveEntry;
class TProjectManager;
class TUndoValue;
class TVantComState;
class TVantComponent;
class TVantLink;
class TVantLinkDragButton;
class TVantLinkDragButtonBar;
class TVantLinkDragHandle;
class TVantPage;
class TVantPageWorker;
class TVantTreeView;
class TVantTreeViewItem;

class TPageLinkSniffer : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal StrokeThickness = 2;
    static constexpr QRgb ActiveColor = 0xCCFF461F;
    static constexpr QRgb IdleColor = 0xCC41C7D6;

    explicit TPageLinkSniffer(QWidget* AParent);

    // The free end of the curve (the pointer) and the centre of the pressed handle, in the
    // sniffer's coordinates; setting either repaints.
    QPointF AnchorPos() const { return FLinkAnchorPos; }
    void SetAnchorPos(const QPointF& AValue);
    QPointF StartPos() const { return FLinkStartPos; }
    void SetStartPos(const QPointF& AValue);
    // The project tree's rectangle (empty: none is drawn).
    QRectF ProjectTreeRect() const { return FProjectTreeRect; }
    void SetProjectTreeRect(const QRectF& AValue);

    // The target under the pointer: a page row of the project tree or a component, with
    // its rectangle in the sniffer's coordinates.
    TVantTreeViewItem* ActiveTreeItem() const { return FActiveTreeItem; }
    TVantComponent* ActiveCom() const;
    bool HasActiveItem() const { return FActiveTreeItem || FHasActiveCom; }
    bool ActiveEnabled() const { return FActiveEnabled; }
    QRectF ActiveRect() const { return FActiveRect; }
    void SetActiveTreeItem(TVantTreeViewItem* AItem, const QRectF& ARect);
    void SetActiveCom(TVantComponent* ACom, const QRectF& ARect);
    void ClearActiveItem();

    // The tiles of a stack panel or the rows of a content panel under the pointer (sniffer
    // coordinates), their labels, and the index of the one under the pointer (-1: none).
    void SetSniffTargets(const QList<QRectF>& ARects, const QStringList& ALabels, bool AIsRows);
    const QList<QRectF>& SniffRects() const { return FSniffRects; }
    int StackPanelSniffIndex = -1;

    // A pointer move (sniffer coordinates) and the release.
    std::function<void(TPageLinkSniffer* Sender, Qt::KeyboardModifiers AShift, qreal AX, qreal AY)> OnAnchorMove;
    std::function<void(TPageLinkSniffer* Sender)> OnStop;
    // The drag was given up before the release: Escape, the window blocked by a modal
    // dialog or no longer active. Nothing is dropped.
    std::function<void(TPageLinkSniffer* Sender)> OnCancel;

    // Takes the pointer and holds the keys back until the release or Cancel.
    void StartGrab();
    // Gives the drag up while it runs (OnCancel, then hidden); nothing otherwise.
    void Cancel();

    // The drawing of the paint layer (also used for pictures).
    void PaintSniffer(QPainter& ACanvas) const;

protected:
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ReleaseGrab();
    void Finish();

    QWidget* FPaintLayer = nullptr;
    bool FGrabbing = false;
    QPointF FLinkAnchorPos;
    QPointF FLinkStartPos;
    QRectF FProjectTreeRect;
    TVantTreeViewItem* FActiveTreeItem = nullptr;
    QPointer<TVantComponent> FActiveCom;
    bool FHasActiveCom = false;
    bool FActiveEnabled = false;
    QRectF FActiveRect;
    QList<QRectF> FSniffRects;
    QStringList FSniffLabels;
    bool FSniffIsRows = false;
};

// A link of the source changed: the list holding the source, the property "LinkContent",
// the new links XML, whether the link's target was emptied, the state (none), the links
// XML before the change (the receiver owns it) and whether the selection is refreshed.
using TVantLinkPropChangeEvent = std::function<void(const QList<TVantComponent*>& ASender, const TPropInfo& APropInfo,
                                                    const QVariant& AValue, bool AIsRemoveAction, TVantComState* AState,
                                                    std::unique_ptr<TUndoValue> AUndoValue, bool AIsUpdateSelection)>;
using TLinkDragManagerNotifyEvent = std::function<void(QObject* Sender)>;
using TLinkDragSkipToPageEvent =
    std::function<void(TVantLinkDragButtonBar* Sender, const QString& AComID, const QString& ATargetPageID)>;
using TLinkDragBarBoolEvent = std::function<void(TVantLinkDragButtonBar* Sender, bool ABool)>;
using TLinkDragCreatePageEvent = std::function<void(TVantLinkDragButtonBar* Sender, const QString& ASourceComID)>;
using TLinkDragTargetSelectEvent =
    std::function<void(QObject* Sender, TVantComponent* ASourceCom, TInteractiveEntry* AEntry,
                       const QString& ANewTargetID, const QString& AParamName, const QVariant& AValue)>;

class TVantLinkDragManager : public QObject {
    Q_OBJECT
public:
    // AMainForm: the top-level window the sniffer and the indicators cover.
    explicit TVantLinkDragManager(QWidget* AMainForm);
    ~TVantLinkDragManager() override;

    // The source component and the page worker's bars of its links; every bar's handle
    // and buttons are bound to this manager.
    void SetSource(TVantComponent* ASelCom, const QList<TVantLinkDragButtonBar*>& ALinkDragButtonList,
                   TProjectManager* AProjectManager, TVantPageWorker* APageworker);
    // The same for the interaction panel's lone handle.
    void SetSource2(TVantComponent* ASelCom, TVantLinkDragButton* ALinkDragBtn, TProjectManager* AProjectManager,
                    TVantPageWorker* APageworker);

    TVantComponent* SelCom() const { return FSelCom; }
    TProjectManager* ProjectManager() const { return FProjectManager; }
    void SetProjectManager(TProjectManager* AValue) { FProjectManager = AValue; }
    TVantPageWorker* PageWorker() const { return FPageWorker; }
    void SetPageWorker(TVantPageWorker* AValue);
    // Forgets the project and the page worker (the project closes).
    void Clear();

    // Marks where the link and the interactions of ATrigger point; with IsShowPageTarget
    // the link's target page in the project tree too.
    void ShowLinkTargetIndicator(TVantComponent* ASourceCom, const TTriggerRecord& ATrigger, bool IsShowPageTarget);
    // Hides the marks and closes the project tree's thumbnail.
    void HideLinkTargetIndicator();
    const QList<TVantLinkTargetIndicator*>& Indicators() const { return FIndicatorList; }

    // The current handle's link gets that target and title, reported as one undoable
    // "LinkContent" change.
    void UpdateComLink(const QString& ANewTargetID, const QString& ANewTargetTitle);

    // A press on a handle: the drag starts with the left button.
    void DragStart(TVantLinkDragHandle* AHandle, Qt::MouseButton AButton);
    void DragStart(TVantLinkDragButton* AHandle, Qt::MouseButton AButton);
    // The overlay of the current (or last) drag; nullptr before the first.
    TPageLinkSniffer* LinkSniffer() const { return FLinkSniffer; }
    // The project tree of the project (nullptr without one).
    TVantTreeView* ProjectTree() const;
    // The kind of drag the source makes, for the notice after a drop on nothing.
    TVantLinkDragType SourceDragType() const;

    TVantLinkPropChangeEvent OnLinkPropertyChange;
    TLinkDragBarBoolEvent OnShowLinkTaragetPageThumbPanel;
    TLinkDragSkipToPageEvent OnSkipToPage;
    TLinkDragCreatePageEvent OnCreatePageWithLink;
    TLinkDragManagerNotifyEvent OnLinkDragManagerStart;
    TLinkDragManagerNotifyEvent OnLinkDragManagerFailed;
    TLinkDragManagerNotifyEvent OnLinkDragManagerEnd;
    TLinkDragTargetSelectEvent OnInteractiveTargetSelect;

private:
    void BindBar(TVantLinkDragButtonBar* ABar);
    void ShowTargets(TVantLink* ALink, TInteractiveEntry* AEntry, bool AIsDragToPageAllowed,
                     TVantLinkDragButtonBar* AOwnBar);
    void RemoveLink(TVantLinkDragButtonBar* ABar);
    void GoBack(TVantLinkDragButtonBar* ABar);
    void SetCurrentHandle(TVantLinkDragHandle* AHandle);
    void SetCurrentHandle(TVantLinkDragButton* AHandle);
    bool HasCurrentHandle() const;
    TVantLink* CurrentLink() const;
    TInteractiveEntry* CurrentEntry() const;
    bool CurrentIsDragToPageAllowed() const;
    QPointF CurrentHandleCentre() const;
    void StartSniffer(Qt::MouseButton AButton);
    void Track(qreal AX, qreal AY);
    void DetectSubTargets(TVantComponent* ACom, const QPointF& APoint);
    void Drop();
    void CancelDrag();
    void LeaveTreeModes();
    void ChooseTarget(const QString& AComID);
    void EndStackPanelSniffing();

    // Scene points and rectangles of the page in the main window's coordinates.
    QPointF SceneToForm(const QPointF& AScenePoint) const;
    QRectF ComRectToForm(TVantComponent* ACom, const QRectF& ALocalRect) const;

    QWidget* FMainForm;
    QPointer<TVantComponent> FSelCom;
    TProjectManager* FProjectManager = nullptr;
    QPointer<TVantPageWorker> FPageWorker;
    QPointer<TPageLinkSniffer> FLinkSniffer;
    QList<QPointer<TVantLinkDragButtonBar>> FLinkDragButtonbarList;
    QPointer<TVantLinkDragButton> FLinkDragBtn;
    QList<TVantComponent*> FCurrentComList;
    QPointer<TVantLinkDragHandle> FCurrentBarHandle;
    QPointer<TVantLinkDragButton> FCurrentLoneHandle;
    QList<TVantLinkTargetIndicator*> FIndicatorList;
    TLinkTargetIndicatorLineMode FLinkTargetIndicatorLineMode = imShowNear;
    QPointer<TVantComponent> FBeforActiveItem;
};
