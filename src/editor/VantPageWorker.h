#pragma once
// The editor canvas of one page. It sits inside the work area's scroll area, holds the
// live component tree of the page shown (the root group on its content control), loads a
// page from its page document and writes the components back into it, and raises the
// events through which the main window, the inspector and the page list follow the
// editing. One page worker exists per open project; while it exists it is the current
// page worker that components reach (CurrentPageWorker()).
//
// The page worker is as large as the page content plus the device frame around it; zoom
// is its scale (ScaleSize), so the frame and the content zoom together.

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "components/PageWorkerServices.h"
#include "components/VantComAssistConfig.h"
#include "components/VantRootGroup.h"
#include "editor/LinkSetMask.h"
#include "editor/SizeMoveControl.h"
#include "editor/SnapAlign.h"
#include "editor/inspector/VantPropertyTypes.h"
#include "foundation/core/CommonInterfaced.h"
#include "foundation/core/VantTypes.h"
#include "project/VantPageItem.h"

class TVantPageWorkScrollArea;
class TVantPageWorkerContent;
class TVantShellFrame;
class TPageWorkerSizer;
struct TShellPadding;
class QPainter;
class TVantSelectFrame;
class TCurvedLineAdujster;
class TVantLinkDragButtonBar;
class TVantLinkTargetPageThumbPanel;
class TUndoManager;
class QTimer;
class TClockTimer;
class TSnapAlignLine;
class TVantTopLayer;
class TVantEditGroupMaskLayer;
class TVantMasterModule;
class TVantMasterPage;
class TGroupCmd;
class TCommandBase;
class TVantTextInputer;
class TVantComState;
class TAssistToolbar;
class TScrollViewController;
class IVantAssetLib;

using TPageWorkerNotifyEvent = std::function<void(QObject* Sender)>;
using TPageWorkerPageEvent = std::function<void(QObject* Sender, TVantPage* APage)>;
using TVantPageWorkerErrorEvent = std::function<void(QObject* Sender, const QString& AErrorMsg)>;
using TPageContentChangedEvent = std::function<void(QObject* Sender, TPageContentChangedType AType)>;
// Sender: the selection of the active group.
using TComPropertiesChangeEvent =
    std::function<void(const QList<TVantComponent*>& ASelection, const QStringList& APropNames)>;
using TContentSizeChangedEvent = std::function<void(QObject* Sender, float AOldContentWidth, float AOldContentHeight,
                                                    float ANewContentWidth, float ANewContentHeight)>;
using TOrientationChangedEvent = std::function<void(QObject* Sender, TVantScreenOrientation ANewOrientation)>;
using TLibraryChangeEvent = std::function<void(TLibType ALibType)>;
using TZoomChangeEvent = std::function<void(QObject* Sender, float AOldValue, float ANewValue)>;
// Receives every undoable editing step as values, until the page histories take them.
using TUndoRecordSink = std::function<void(const TUndoRecord& ARecord)>;
// The selection of the active group; nullptr when nothing is selected.
using TSelectedItemChangeEvent = std::function<void(const QList<TVantComponent*>* ASelection)>;
// The groups being edited, outermost first.
using TGroupChainChangeEvent = std::function<void(QObject* Sender, const QList<TVantGroup*>& AItems)>;
// Before a group is entered (ACanGoon false cancels) and after one was left.
using TEditGroupEvent = std::function<void(QObject* Sender, TVantGroup* AGroup, bool& ACanGoon, bool AIsAddUndo)>;
// The selection of the active group.
using TComListEvent = std::function<void(const QList<TVantComponent*>& ASelection)>;
using TTextInputerVisibleChangeEvent = std::function<void(QObject* Sender, bool AVisible, int ACloseResult)>;
// A jump to the target page of a component's link.
using TSkipToTargetPageEvent =
    std::function<void(QObject* Sender, const QString& AComID, const QString& ATargetPageID)>;

// The directions of auto-scrolling; one forward flag for both axes (towards larger
// coordinates).
struct TAutoScrollDirections {
    TDirections Orientation;
    bool IsForward = false;
};

class TVantPageWorker : public TSizeMoveControl, public IVantPageWorker, public ICommonNotification {
    Q_OBJECT
public:
    // AOwner must be the scroll area (TVantPageWorkScrollArea), else this raises "TVantPageWorker
    // must be created in a TScrollArea container.". The worker starts invisible, as the
    // scroll area's bottom-most control, and becomes the current page worker.
    TVantPageWorker(QObject* AOwner, const QSizeF& AViewAreaSize, const TVantProjectParams& AProjectParams);
    // Saves the page shown and stops being the current page worker.
    ~TVantPageWorker() override;

    // ---- the page ----
    // Shows APage (saving the page shown first when ANeedSave). Raises "Can not use this
    // method in preview state." in preview. A failed load raises OnError(self,
    // "ErrLoadPage") and gives false, leaving the worker hidden and without a page; the
    // result is otherwise whether a page was given.
    bool LoadPage(TVantPage* APage, bool ADelayFreeCom, bool ANeedSave);
    // Loads the current page again without saving it first: unsaved changes are lost.
    bool Reload();
    // Removes the page's components (saving them first when ANeedSave).
    void Clear(bool ADelayFreeCom, bool ANeedSave);
    // Writes the components into the page document's "controls" element with their
    // count, and reports the page's use of masters to the master module. The element is
    // built apart and put in place only complete: when a component fails to write itself
    // the document keeps its old element, the failure is reported (OnError(self,
    // "ErrSavePage")) and the result is false.
    bool SavePageComsData(bool AEndGroupEdit);
    // Remembers the current page (watched for its destruction).
    void SavePageState();
    // What the editor shows of its page: the components selected in the page's top group
    // (by their IDs), the zoom and the scroll.
    struct TPageView {
        QStringList SelectedIDs;
        int ZoomIndex = -1;
        QPointF Scroll;
    };
    TPageView CurrentView() const;
    // Shows APage again after other pages were loaded meanwhile (an export or a print walks
    // the project through the editor): the page shown is written back and APage loaded,
    // through the project panel when there is one (so that it follows), and given its view
    // back, the selection by ID. APage shown already (perhaps loaded again) gets back only
    // what differs from AView.
    void ShowPageAgain(TVantPage* APage, const TPageView& AView);
    TVantPage* OldLoadPage() const { return FOldLoadPage; }

    // ---- sizes ----
    // Sets the content size (one zero side raises "Invalid page size."); a zero size takes
    // the device frame's sizes.
    void SetContentSize(const QSizeF& AValue, bool AIsLoading);
    QSizeF GetContentSize() const;
    void DoAdjustSize(const QSizeF& AShellSize, const QSizeF& AOldContentSize);
    // Re-sizes the frame for a whole worker size and the content to what it leaves.
    void RefreshSize(const QPointF& ASize);
    QSizeF ViewAreaSize() const { return FViewAreaSize; }
    // Ignored when a side is 0. On phone and tablet projects a height below 700 becomes
    // 700 and the width is scaled by the same factor.
    void SetViewAreaSize(const QSizeF& AValue);
    QSizeF ScaleSize() const { return QSizeF(ScaleX(), ScaleY()); }
    // Also makes the snap lines and the grid one screen pixel thick.
    void SetScaleSize(const QSizeF& AValue);

    // ---- IVantPageWorker ----
    bool IsPreview() const override { return FIsPreview; }
    TPageWorkerStatus Status() const override { return FWorkerStatus; }
    QSizeF PageScale() const override { return FPageScale; }
    const TVantProjectParams& ProjectParams() const override { return FProjectParams; }
    // The project's default page size as the open page fixed it.
    void SetProjectDefaultPageSize(const QSize& AValue) { FProjectParams.SetDefaultPageSize(AValue); }
    TVantPage* CurrentPage() const override { return FCurrentPage; }
    TVantRootGroup* RootGroup() const override { return FRootGroup; }
    TVantGroup* ActiveGroup() const override { return FActiveGroup; }
    int SnapAlignMargin() const override { return FSnapAlignMargin; }
    QSizeF GetScaleSize() const override { return ScaleSize(); }
    void DispatchPropertiesChange(const QStringList& APropNames, bool AForceUpdate = false) override;
    void DispatchLibraryChange(TLibType ALibType) override;
    QRectF GetComsAvailablePositionArea() const override;
    void AddComponentToOrderCmd(TVantComponent* ACom, int AOldZOrder) override;
    void AddComponentToPropertyCmd(TVantComponent* ACom, const QString& APropName, const QVariant& AOldValue,
                                   const QVariant& ANewValue) override;
    void AddComponentToAddCmd(TVantComponent* ACom) override;
    void AddComponentToLockCmd(TVantComponent* ACom, TLockType ALockType) override;
    void AddComponentToLockSizeCmd(TVantComponent* ACom, TLockType ALockType) override;
    void AddUndoRecord(const TUndoRecord& ARecord) override;
    // A command for the page's history, made by the page editor itself: inside a step
    // (BeginUndoStep) it becomes part of that step, in the order it was made.
    void AddUndoCommand(std::unique_ptr<TCommandBase> ACmd);
    void BeginUndoStep() override { ++FUndoStepDepth; }
    void EndUndoStep() override;
    void ContentChanged(TPageContentChangedType AType, QObject* ASender = nullptr) override;
    // The doodle being drawn on, undo recording (the undo manager's switch) and the
    // controls its canvas lies on and is measured in (the worker and its content).
    TVantComponent* CurrentEditGraffiti() const override { return FCurrentEditGraffiti; }
    void SetCurrentEditGraffiti(TVantComponent* ACom) override { FCurrentEditGraffiti = ACom; }
    bool UndoRecordingEnabled() const override;
    void SetUndoRecordingEnabled(bool AValue) override;
    TVantControl* OverlayHostControl() const override { return const_cast<TVantPageWorker*>(this); }
    TVantControl* PageContentControl() const override;
    // Closes the canvas of the doodle being drawn on, if any.
    void CloseGraffitiEdit();

    // ---- other operations ----
    // Raises OnComInteractiveDataChanged.
    void UpdateInteractiveFaceData();

    // ---- selection (VantPageWorkerSelection.cpp) ----
    // Refreshes the selection frame and the overlays after the active group's selection
    // changed; with AIsTrigerChangeEvent also tells the listeners (OnSelectedItemChange),
    // opens or closes the curve adjuster and makes the link bars of a single selection
    // (10 ms later after SelComsInSpecifiedGroup). Only while the worker is in its normal
    // state and no project is being closed.
    void UpdateSelection(bool AIsTrigerChangeEvent) override;
    void RefreshSelectFrame() override;
    // The topmost component under a content point, searched into groups; the root group
    // when none is hit.
    TVantComponent* GetTopMostCom(float ARelativelyContentX, float ARelativelyContentY, bool AIsIgnoreHitTest,
                                  bool AIsIgnoreVisible, bool AIsIgnoreIShow) const;
    // The same over the root group's child controls; with AIsIgnoreHitTest a hit whose
    // answer does not hit-test is passed over.
    TVantComponent* GetTopMostCom2(float ARelativelyContentX, float ARelativelyContentY,
                                   bool AIsIgnoreHitTest) const override;
    // The component with that ID in the group at the path (IDs of nested groups joined by
    // ","); only the path: that group; only the ID: searched from the root group; neither:
    // the root group. With ACreateIfNotExist a path that finds nothing gives a new empty
    // group in the active group.
    TVantComponent* GetComByGroupIDPath(const QString& AGroupIDPath, const QString& AComID, bool ACreateIfNotExist);
    // Selects the components of the ID list in the group at the path when that group is
    // the active one (a group is never entered here: undo and redo select with it, and
    // entering belongs to the history); nothing when none of the IDs is found.
    void SelComsInSpecifiedGroup(const QString& AGroupIDPath, const QString& AComIDs);
    void SelNoneInSpecifiedGroup(const QString& AGroupIDPath);
    // The union of the valid bounds of the root group's children; empty for none.
    QRectF GetComsValidBound() const;
    void ShowSelFrame();
    void HideSelFrame();
    // The frame takes the bounding rectangle of the selected components.
    void ResetSelFrameSize();
    void HideTopLayer();
    // Enter: the selected component first, then the text editor or group editing.
    void DoExecuteReturn();
    // Closes the text editor unless the point lies inside it while it edits the selected
    // text component.
    void HideTextInputerWithPoint(float AX, float AY);
    // Re-fits the drawing canvas of a doodle being drawn on (after a zoom and after the
    // worker's or the work area's size changed).
    void DoResizeGraffitiEdit();
    // Copies of the active group's selection moved by AOffset, selected.
    void Clone(const QPointF& AOffset);
    // Copies of AGroup's selection moved by the offset, selected and recorded.
    void Clone(TVantGroup* AGroup, float AOffsetX, float AOffsetY);

    // ---- grouping (VantPageWorkerGroups.cpp) ----
    // Makes the components of the XML text (a root element around "control" elements) in
    // the group at the path, a new group in the active group when it is missing; not
    // recorded. Nothing for an empty text.
    void CreateComInSpecifiedGroup(const QString& AGroupIDPath, const QString& AComXML);
    // Makes the components of stored element text in AGroup as they were (IDs, places,
    // z-orders; the components inside master instances too), without recording.
    QList<TVantComponent*> CreateComsAsStored(TVantGroup* AGroup, const QString& AXml);
    // Turns the active group's selection into a group (ANewGroupID: its ID when not empty)
    // in the place of the topmost selected component, and selects it.
    virtual void Group(bool AIsAddUndo, const QString& ANewGroupID);
    // Turns the active group's selection into a master instance, as Group does, and adds
    // its master to the project. With AMasterID naming a master the project has, the
    // instance shows that master and no new one is made (undo and redo of masters).
    virtual TVantComponent* Master(bool AIsAddUndo, const QString& ANewGroupID, const QString& AMasterID = QString());
    // The one selected group's children take its place, in their order.
    void UnGroup(bool AIsAddUndo, bool AIsSelComsAfterUnGroup, QList<TVantComponent*>* AResult = nullptr) override;
    // Dissolves the one selected master instance into its components.
    virtual void UnMaster(bool AIsAddUndo, bool AIsSelComsAfterUnMaster, QList<TVantComponent*>* AResult = nullptr);
    // The master a master instance shows; empty for anything else.
    static QString MasterIDOf(TVantComponent* AInstance);
    // The element of a master in the project's master library as text, and its picture;
    // empty without that master.
    QString MasterLibraryText(const QString& AMasterID) const;
    QImage MasterLibraryPicture(const QString& AMasterID) const;
    // Gives a master of the library back the element text and picture it had (undo and
    // redo across a master's update); every page showing it is marked modified. False
    // without that master.
    bool RestoreMasterLibrary(const QString& AMasterID, const QString& AText, const QImage& APicture);

    // ---- editing inside groups (VantPageWorkerGroups.cpp) ----
    // Makes AGroup the active group: its children move into page coordinates, the rest of
    // the page is frozen and masked. AUnGroup: the group undo leaves (AGroup when nullptr).
    // A master used by other pages is entered only when the user confirms.
    void EditGroup(TVantGroup* AGroup, bool AIsAddUndo, TVantGroup* AUnGroup = nullptr) override;
    // Leaves the editing of AGroup (the active group); an auto-size group first grows or
    // shrinks around its children. Leaving a master instance updates its master.
    void EndEditGroup(TVantGroupBase* AGroup, bool AIsAddUndo) override;
    void EndEditGroup(TVantGroupBase* AGroup, bool AIsAddUndo, TVantGroupBase* AUnGroup);
    bool IsRunningUndoCommand() const override;
    // Leaves every group being edited, each level recorded.
    void EndEditAllGroup();
    bool ActiveGroupIsInEdit() const;
    const QList<TVantGroup*>& GroupChainItems() const { return FGroupChainItems; }
    const QList<TVantComponent*>& FreezeComItems() const { return FFreezeComItems; }
    TFreezeState FreezeState() const { return FFreezeState; }
    // How the components outside the edited group look (opacity 0, 0.5 or 1).
    void SetFreezeState(TFreezeState AValue);
    // Selects nothing, takes a picture of the group without its flags and selects it.
    QImage CaptureGroupAndSelectIt(TVantGroup* AGroup);
    // The active group's selection (or ACom alone, the selection then being the source of
    // the interaction that opens it) moves into a new popup panel on the page.
    TVantComponent* TransSelComsToPopupPanel();
    TVantComponent* TransComToPopupPanel(TVantComponent* ACom);
    void RefreshEditGroupMaskLayer(bool AIsUpdateOnly) override;
    // The scroll-view controller of an edited scroll view, placed at the content's
    // offsets (the first form at none).
    void RefreshScrollViewController();
    void RefreshScrollViewController(float AHoriOffset, float AVertOffset) override;
    void ResetChildLayout();

    // ---- link bars of the selected component ----
    void ResetLinkDragButtonbars(bool AIsNeedDelay);
    void HideLinkDragButtonbars();
    void RemoveLinkDragButtonbars();
    const QList<TVantLinkDragButtonBar*>& LinkDragButtonbarList() const { return FLinkDragButtonbarList; }
    bool IsAllLinkItemsHoriLayout() const { return FIsAllLinkItemsHoriLayout; }
    // Set by SelComsInSpecifiedGroup: the next single selection makes its bars 10 ms later.
    void SetIsDelayDisplayLinkDragBtn(bool AValue) { FIsDelayDisplayLinkDragBtn = AValue; }
    bool IsShowLinkDragButtonByMouseMove() const { return FIsShowLinkDragButtonByMouseMove; }
    void SetIsShowLinkDragButtonByMouseMove(bool AValue) { FIsShowLinkDragButtonByMouseMove = AValue; }
    // The target page's thumbnail beside a bar (below it, or beside an upward strip),
    // kept inside the scroll area's client; nothing without both.
    void ShowLinkTargetPageThumbPanel(TVantLinkDragButtonBar* ABar, TVantPage* APage);
    // Remembers the thumbnail panel's last bar and page and hides it.
    void HideLinkTargetPagePanel();
    TVantLinkTargetPageThumbPanel* LinkTargetPagethumbPanel() const;
    // Shows the bars of a single selection by their rule.
    void ApplyLinkDragButtonbarsVisibility();

    // ---- snapping (VantPageWorkerSnapping.cpp) ----
    QList<TSnapAlignRec>& SnapAlignList() { return FSnapAlignList; }
    bool HasSnapAligns() const { return !FSnapAlignList.isEmpty(); }
    // The list holds a candidate for x (left, centre or right).
    bool IsSnapAlignHori() const { return HasHoriSnapAlign(FSnapAlignList); }
    // Fills SnapAlignList for a moving rectangle (coordinates of the active group).
    virtual void CalcMovingSnapAligns(const QRectF& ARect);
    // Fills SnapAlignList for a dragged resize point; AFlags bit 0 snaps x, bit 1 y.
    virtual void CalcSizingSnapAligns(const QRectF& ARect, int AFlags, const QPointF& APoint);
    // Shows the line of every candidate that draws one (only left and top with
    // AOnlyLeading); lines are hidden only by HideSnapAlignlines.
    virtual void ShowSnapAlignlines(bool AOnlyLeading);
    virtual void HideSnapAlignlines();
    // What the active group offers to snap to (its unselected components, the area, the
    // guide lines).
    TSnapAlignScene GetSnapAlignScene() const;
    // The lines' stroke becomes 1 / zoom wide; run after every zoom change.
    void UpdateSnapAlignlineThickness();
    // The guide lines, owned by the work area (nullptr: none).
    const QList<TGuideLineValue>* GuideLineList() const { return FGuideLineList; }
    void SetGuideLineList(const QList<TGuideLineValue>* AValue) { FGuideLineList = AValue; }
    TSnapAlignLine* LeftSnapAlignLine() const { return FSnapAlignLines[0]; }
    TSnapAlignLine* RightSnapAlignLine() const { return FSnapAlignLines[1]; }
    TSnapAlignLine* CenterSnapAlignLine() const { return FSnapAlignLines[2]; }
    TSnapAlignLine* TopSnapAlignLine() const { return FSnapAlignLines[3]; }
    TSnapAlignLine* BottomSnapAlignLine() const { return FSnapAlignLines[4]; }
    TSnapAlignLine* MiddleAlignLine() const { return FSnapAlignLines[5]; }

    // ---- zoom, scrolling, hand panning (VantPageWorkerZoom.cpp) ----
    // "6%" ... "400%"; the zoom starts at "100%" (index 8).
    static const QStringList& ZoomRangeList();
    // The scale of an entry ("150%" -> 1.5; 0 when it does not parse) and the entry of a
    // scale.
    static float ZoomScaleOf(const QString& AEntry);
    static QString ZoomTextOf(float AScale);
    int ZoomIndex() const { return FZoomIndex; }
    // Applies the entry's zoom, keeping the selection (or the middle of the view) in
    // place; an index outside the list changes nothing.
    void SetZoomIndex(int AValue);
    // One step up or down (not in preview; nothing beyond the ends of the list).
    void ZoomIn();
    void ZoomOut();
    // Back to "100%" (also in preview).
    void ZoomNone();
    // The scroll area moved the worker: raises OnScrollChange and refreshes the overlays.
    void Scroll();
    // The scroll area recomputes its bars without offset.
    void ReAlignScroll();
    // Called by the scroll area after it recomputed its bars (overlays that cover the
    // client area follow it).
    virtual void ScrollAreaRealigned() { DoResizeGraffitiEdit(); }
    // The visible part of the content, in content units.
    QRectF GetActualVisualWorkContentRect() const;
    // The worker's size (unzoomed) grown, with the work area's margin, to take in the
    // page's components that lie past its right or bottom edge, so that the bars reach
    // them.
    QSizeF ScrollExtent() const;
    // Scrolls a web or blank page while the frame is dragged near the area's edge
    // (APointer in the frame's coordinates); true when scrolling took the move over.
    virtual bool AutoScrollByDrag(const QPointF& APointer, float ADx, float ADy);
    virtual void StopAutoScroll();
    // One tick of the 10 ms auto-scroll timer: the frame moves 10 units on and the page
    // scrolls with it, until the frame reaches 6000.
    void AutoScrollTick();
    const TAutoScrollDirections& AutoScrollDirections() const { return FAutoScrollDirections; }
    // Hand panning (while the space bar is held): only when the page can scroll and no
    // gesture is under way.
    void SetIsDragging(bool AValue);
    // Whether an overlay (rubber band, curve adjuster, page resize handle) is in a drag;
    // hand panning waits.
    virtual bool IsOverlayGestureActive() const;
    // Hit testing of the overlays that take presses (page resize handle, curve adjuster).
    virtual void SetOverlaysHitTest(bool AValue);

    // ---- preview (VantPageWorkerPreview.cpp) ----
    // Enters or leaves preview: entering leaves every edited group and clears the
    // selection; the frames, the root group and every component take the flag. The worker
    // takes the keyboard focus either way.
    void SetIsPreview(bool AValue);
    // Shows APage in preview once no interaction runs and the page shown agrees to be left
    // (the values interactions changed are given back first); the page is read flattened,
    // its includes resolved. AAfterProc runs after the load. Raises "Can not use this
    // method in no-preview state." outside preview.
    void LoadPageInPreviewState(TVantPage* APage, std::function<void()> AAfterProc, bool ADelayFreeCom, bool ANeedSave);
    // Starts the "atLoad" interaction of every component of the group (the root group when
    // nullptr), groups after their own start, in list order.
    void StartOnLoadInteraction(TVantGroup* AGroup);
    // Asks every component to finish its preview actions; OnPreviewStopReadyFinished is
    // raised once all have (at once on an empty page).
    void BeforeStopPreviewAction();
    // Fades the link areas out from AStartOpacity (in preview, while they are not shown):
    // 0.02 a step above 0.2, 0.03 from there on, down to 0; a step every 16 ms.
    void FadeComLinkAreaWhenPreview(float AStartOpacity);
    bool IsFading() const;
    bool IsDisplayLinkAreaWhenHover() const { return FIsDisplayLinkAreaWhenHover; }
    void SetIsDisplayLinkAreaWhenHover(bool AValue);
    // Comment components shown (opacity 1) or hidden (0); the value is not kept.
    void SetIsDisplayCommentComs(bool AValue);
    // Whether ACom lies inside the page's clip area (of pages converted from older
    // versions).
    bool ComInClipAreaInPreview(TVantComponent* ACom) const override;
    // The clip area of the page shown (the root's component with the clip area's alias),
    // nullptr when it has none.
    TVantComponent* ClipAreaCom() const;
    // The scroll offset of the clip area while previewing (horizontal, vertical).
    QPointF ClipAreaScrollValue() const override { return FClipAreaScrollValue; }
    void SetClipAreaScrollValue(const QPointF& AValue) { FClipAreaScrollValue = AValue; }
    // Sets the parameter of that command on every interaction target that names ATargetCom.
    void UpdateComInteractiveCmdParam(TVantComponent* ATargetCom, const QString& ACommandName,
                                      const QString& AParamName, const QVariant& AValue);
    // Every component of the group takes back all its interaction states; its values
    // changed by interactions.
    void RestoreComsState(TVantGroup* AGroup);
    void RestoreComsPropsForInteraction(TVantGroup* AGroup);
    TVantPage* OldPageBeforePreview() const { return FOldPageBeforePreivew; }

    // ---- copy and paste through the clipboard ----
    // Puts the active group's selection on the clipboard; false when nothing is selected.
    bool CopySelectionToClipboard();
    // Pastes the clipboard's components into the active group (selected) and records
    // them as one addition; see TCopyHelper::Paste.
    QList<TVantComponent*> PasteFromClipboard(bool AIsAutoLocalPoint, const QPointF& AOffSetPos);

    // ---- inspector edits and keyboard nudging (VantPageWorkerInspector.cpp) ----
    // Applies a value edited in the inspector to AComList (X, Y, Width and Height kept
    // inside the available area), records one undo step (old values from AUndoValue when
    // the editor changed the components live) and raises OnContentChanged.
    void InspectorValueToProperty(const QList<TVantComponent*>& AComList, const TPropInfo& APropInfo,
                                  const QVariant& AValue, TVantComState* AState, std::unique_ptr<TUndoValue> AUndoValue,
                                  bool AIsUpdateComSelection);
    // Moves the selection one unit (or one grid step) inside the available area.
    void MoveCom(TPosDirection ADirection, bool AIsSnapGridStep);
    // Makes the selected components that can be sized one unit narrower, wider, lower or
    // higher.
    void SizeComByOnePixel(TPosDirection ADirection);
    // Text size one up (at most 72) or down (at least 8) on the selected text components.
    void SetComPropSizeIncrease();
    void SetComPropSizeDecrease();
    // Switches a font style on the selected text components of one kind (not recorded).
    void SetSelectedTextComponentFontStyle(TFontStyle AFontStyle);
    // The in-place text editor (made on first use).
    TVantTextInputer* TextInputer();
    bool IsTextInputerVisible() const;
    void HideTextInputer(int ACloseResult) override;
    // Set while the text editor commits: the link bars of the selection show later.
    void DelayDisplayLinkDragBtn() { FIsDelayDisplayLinkDragBtn = true; }
    // The text editor opened (AVisible) or closed with ACloseResult (1 committed).
    TTextInputerVisibleChangeEvent OnTextInputerVisibleChange;

    // ---- overlays of later editing steps (nothing until they exist) ----
    // The in-place text editor on the single selected text component.
    virtual void ShowTextInputer();
    // The curve adjuster on one selected arrow or line.
    virtual void ShowArrowCurveAdjuster(TVantComponent* AArrow);
    TCurvedLineAdujster* CurveAdjuster() const { return FArrowCurveAdjuster; }
    QObject* ArrowCurveAdjuster() const override;
    void CloseArrowCurveAdjuster() override;
    void CurveAdjusterNotSelfAreaMouseDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& AAbsolutePoint,
                                           bool& AMissed) override;
    void ShowCurveAdjusterPopupMenu(QObject* AAdjuster, const QPointF& APoint) override;
    // A press that the curve adjuster did not take (Sender: the adjuster; X, Y in its
    // coordinates); AMissed set when the press is not to go on to the top layer.
    std::function<void(QObject* Sender, Qt::MouseButton AButton, TShiftState AShift, float AX, float AY, bool& AMissed)>
        OnArrowCurveAdjusterNotSelfAreaMouseDown;
    // ---- assist toolbar and scroll-view controller (editor/assist/PageWorkerAssist.cpp) ----
    // The bar of quick actions over the single selected component (outside preview).
    virtual void RefreshAssistToolbar();
    virtual void HideAssistToolbar();
    // A shown bar follows its component (after keyboard moves and scrolling).
    void AssistToolbarChangePos();
    TAssistToolbar* AssistToolbar() const { return FAssistToolbar; }
    // Runs an action of the bar on the single selected component, then raises
    // OnAssistActionExecute; an action that changed the page marks it modified.
    void DoAssistActionExecute(TVantComAssistActionKind AActionKind);
    std::function<void(QObject* Sender, TVantComAssistActionKind AActionKind)> OnAssistActionExecute;
    TScrollViewController* ScrollViewController() const { return FScrollViewController; }
    // Lays the half-transparent mask over the main window while a link target is picked
    // (made once per worker).
    virtual void EnterLinkSetState();

    // ---- overlays (VantPageWorkerOverlays.cpp) ----
    // The rubber-band layer over the visible area, shown and handed a press.
    void ShowTopLayer() override;
    void TopLayerMouseDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& AAbsolutePoint) override;
    TVantTopLayer* TopLayer() const { return FTopLayer; }
    TVantEditGroupMaskLayer* EditGroupMaskLayer() const { return FEditGroupMaskLayer; }
    TLinkSetMask* LinkSetMask() const { return FLinkSetMask; }

    // ---- IVantPageWorker: the selection frame ----
    bool SelFrameHitAvailable(TShiftState AShift) const override;
    void SelFrameMouseDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& AAbsolutePoint,
                           bool AIsDispatchedFromCom) override;
    QString PackCopyData(const QList<TVantComponent*>& AComs) override;

    // ---- TSizeMoveControl / control ----
    float GetGripSize2() const override;
    QRectF GetAbsoluteRect() const override;
    void DoMouseLeave() override;
    // A press on the worker's own surface clears the selection and starts a rubber band.
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    // A doodle's open canvas follows the new size.
    void Resize() override;

    // ---- templates, library additions and page images (VantPageWorkerImages.cpp) ----
    // Adds the components of a template page (its XML text) to the page at the page's
    // scale: phone and pad templates fit by the smaller of the width and height ratios,
    // web templates by the width, others take their measures as the content size. An
    // empty text raises; a template of another platform kind is refused with an alert;
    // a template that cannot be read or made leaves nothing and answers false.
    bool AddTemplate(const QString& APage);
    // The selection (packed as a library sheet) to a component library.
    void AddComToLibrary(IVantAssetLib* AAssetComLib);
    // The selected image (every selected component must be one) to an image library.
    void AddImageToLibrary(IVantAssetLib* AImageAssetLib);
    // A picture file to an image library, through a passing image component.
    void AddImageToLibrary(IVantAssetLib* AImageAssetLib, const QString& AFilename);
    // A page document to a template library, with its picture and measures.
    void AddTemplateToLibrary(IVantAssetLib* ATemplateAssetLib, TVantPage* APage);
    // The page shown fitted into 160 x 160, without selection looks or grid.
    QImage CreatePageThumb();
    // A page (the one shown when APage is nullptr) rendered at a scale with export
    // options; another page is shown for the picture and the shown one loaded back. A
    // null picture on failure.
    QImage CreateScreenShotByScale(float AScale, TVantPage* APage, bool AOnlyContent, bool IsBgTransparent,
                                   bool IsAddBorder, bool IsIncludeOutComs, bool IsIncludeCommentComs,
                                   bool IsIncludeOutCommentComs);

    // ---- device frame, page size and orientation (VantPageWorkerShell.cpp) ----
    // The room the device frame takes around the page (Left and Top: that side;
    // Right and Bottom: the sums of both sides).
    TShellPadding ShellFramePadding() const;
    // Paints the device frame for an export picture into ARect (page units, the whole
    // frame; every coordinate is multiplied by AScale): the filled and outlined body, the
    // camera dot of a phone or pad, the close picture and the page title of a desktop
    // window.
    void PaintShellFrame(QPainter& ACanvas, const QRectF& ARect, float AScale);
    // The screen-rotate button of the device frame (a flag: the frame draws none).
    bool RotateButtonVisible() const { return FRotateButtonVisible; }
    void SetRotateButtonVisible(bool AValue) { FRotateButtonVisible = AValue; }
    // The preview flag alone, without entering preview: while a snapshot paints, the
    // components look as in preview (no hidden look, selection or flags).
    void SetSnapshotPreview(bool AValue) { FIsPreview = AValue; }
    // Switches the device frame on or off: the worker takes the default frame size.
    void SetIsShowShellFrame(bool AValue);
    // The worker size for the view area on phone and tablet projects (rounded, made even),
    // the worker's own size on others.
    QSizeF GetDefaultShellSize() const;
    // The frame's pictures were reloaded: the worker follows its size (never marking the
    // page modified) and raises OnShellFrameChanged.
    void DoShellFrameChange();
    // The frame's look.
    TShellOS ShellOS() const override;
    void SetShellOS(TShellOS AValue);
    TShellDrawMode ShellDrawMode() const;
    void SetShellDrawMode(TShellDrawMode AValue);
    TAlphaColor ShellFrameFillColor() const { return FShellFrameFillColor; }
    void SetShellFrameFillColor(TAlphaColor AValue);
    void SetShellFrameStrokeColor(TAlphaColor AValue);
    void SetIsShellFrameDrawDefault(bool AValue);
    // The current page's orientation (portrait without a page). Setting another one on a
    // phone or tablet page turns the page; OnOrientationChanged is raised in every case.
    TVantScreenOrientation ScreenOrientation() const;
    void SetScreenOrientation(TVantScreenOrientation AValue);
    // (0, 0) for a zero size; otherwise ASize with its sides exchanged where needed.
    static QSizeF ConvertMobilePageSizeByOrientation(TVantScreenOrientation AOrientation, const QSizeF& ASize);
    // Web projects only (false at once on others; the result is always false): every page
    // takes the width; AIsForceComsInView fits the current page's components into it.
    bool AdjustPageSize(const QSizeF& APageSize, bool AIsForceComsInView);
    // Every root component past the content's right or bottom edge moves back inside.
    void FitComsIntoContent();
    // The page resize hot zones for a hovering pointer (worker coordinates).
    void UpdateHotGrip(const QPointF& ALocalPoint) override;
    // The page resize handle, sized and shown for a press on the frame; hidden again.
    void ShowPageWorkerSizer();
    void HidePageWorkerSizer();
    TPageWorkerSizer* PageWorkerSizer() const { return FPageWorkerSizer; }
    void MouseMove(TShiftState AShift, float AX, float AY) override;

    // ---- parts ----
    TVantPageWorkScrollArea* ScrollArea() const { return FScrollArea; }
    TVantPageWorkerContent* Content() const { return FContent; }
    // The scene rectangle of the content control.
    QRectF ContentAbsoluteRect() const override;
    TVantShellFrame* ShellFrame() const { return FShellFrame; }
    TVantSelectFrame* SelFrame() const { return FSelFrame; }
    // The undo histories of the pages shown.
    TUndoManager* UndoManager() const { return FUndoManager; }

    // ---- properties ----
    bool IsCanChangeContentSize() const { return FIsCanChangeContentSize; }
    bool IsShowGrid() const { return FIsShowGrid; }
    void SetIsShowGrid(bool AValue);
    bool IsSnapAlign() const { return FIsSnapAlign; }
    void SetIsSnapAlign(bool AValue) { FIsSnapAlign = AValue; }
    bool IsSnapToGrid() const { return FIsSnapToGrid; }
    void SetIsSnapToGrid(bool AValue);
    bool IsShowShellFrame() const { return FIsShowShellFrame; }
    int SnapGridSize() const { return FSnapGridSize; }
    void SetSnapGridSize(int AValue);
    int SnapAlignTolerance() const { return FSnapAlignTolerance; }
    void SetSnapAlignTolerance(int AValue) { FSnapAlignTolerance = AValue; }
    void SetSnapAlignMargin(int AValue) { FSnapAlignMargin = AValue; }
    TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TAlphaColor AValue);
    TAlphaColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TAlphaColor AValue);
    TAlphaColor SnapAlignLineColor() const { return FSnapAlignLineColor; }
    // Recolours the lines (the centre and middle lines stay red).
    void SetSnapAlignLineColor(TAlphaColor AValue);
    TAlphaColor ContentBorderColor() const { return FContentBorderColor; }
    void SetContentBorderColor(TAlphaColor AValue);
    bool IsShellFrameDrawDefault() const { return FIsShellFrameDrawDefault; }
    TAlphaColor ShellFrameStrokeColor() const { return FShellFrameStrokeColor; }
    float AreaHoriMargin() const { return FAreaHoriMargin; }
    bool IsAllowOverContentBounds() const { return FIsAllowOverContentBounds; }
    void SetIsAllowOverContentBounds(bool AValue) { FIsAllowOverContentBounds = AValue; }
    bool IsDisplayLinkArea() const { return FIsDisplayLinkArea; }
    // Link areas at opacity 0.3 (true) or 0.
    void SetIsDisplayLinkArea(bool AValue);
    bool IsShowComLinkFlag() const { return FIsShowComLinkFlag; }
    void SetIsShowComLinkFlag(bool AValue);
    bool IsAutoScrolling() const { return FIsAutoScrolling; }
    bool IsDragging() const { return FIsDragging; }
    // Whether the clip-area editor is shown over the page; on phone and tablet projects
    // setting it raises OnChangeClipManagerVisible.
    bool ScrollClipWorkerVisible() const { return FScrollClipWorkerVisible; }
    void SetScrollClipWorkerVisible(bool AValue);

    // ---- events (each raised only when set) ----
    TVantPageWorkerErrorEvent OnError;
    TPageWorkerPageEvent OnBeforePageLoad;
    TPageWorkerPageEvent OnAfterPageLoad;
    TComPropertiesChangeEvent OnComPropertiesChange;
    TPageContentChangedEvent OnContentChanged;
    TPageWorkerNotifyEvent OnContentSizeChanging;
    TContentSizeChangedEvent OnContentSizeChanged;
    TOrientationChangedEvent OnOrientationChanged;
    TPageWorkerNotifyEvent OnShellFrameChanged;
    TLibraryChangeEvent OnLibraryChange;
    TZoomChangeEvent OnZoomChange;
    TPageWorkerNotifyEvent OnScrollChange;
    TSelectedItemChangeEvent OnSelectedItemChange;
    TComListEvent OnComMoving;
    TComListEvent OnComMoved;
    TComListEvent OnComSized;
    TSkipToTargetPageEvent OnSkipToTargetPage;
    TPageWorkerNotifyEvent OnComPositionChanged;
    TPageWorkerNotifyEvent OnComLinkFlagVisibleChanged;
    TPageWorkerNotifyEvent OnComInteractiveDataChanged;
    TPageWorkerNotifyEvent OnPreviewStopReadyFinished;
    // A component's link was triggered in preview (set on every component of a page
    // shown in preview).
    TComTriggerLinkEvent OnTriggerLinkEvent;
    TPageWorkerNotifyEvent OnChangeClipManagerVisible;
    TPageWorkerNotifyEvent OnRotateScreen;
    // Every undoable step, as a value record (nothing is kept when unset).
    TUndoRecordSink OnUndoRecord;
    TGroupChainChangeEvent OnGroupChainChange;
    // Bound to the worker's own master handlers when it is made.
    TEditGroupEvent OnBeforeEditGroup;
    TEditGroupEvent OnAfterEndEditGroup;

protected:
    void DoFreeNotification(TCommonInterfaced* ASender) override;

    // Preview mode is entered and left by the preview operations.
    bool FIsPreview = false;
    QPointF FClipAreaScrollValue;

private:
    // The step under way (BeginUndoStep): its depth and what was recorded in it so far,
    // each part a record or a command of its own (AddUndoCommand).
    struct TUndoStepPart {
        TUndoRecord Record;
        std::unique_ptr<TCommandBase> Command;
    };
    int FUndoStepDepth = 0;
    std::vector<TUndoStepPart> FUndoStepParts;

    // The loading steps shared with preview loading; raises EWorkerLoadPageException.
    void DoLoadPage(TVantPage* APage, bool ADelayFreeCom, bool ANeedSave);
    void SetPageSizeForLoad(const QSize& APageSize);
    // One step of the link areas' fading.
    void FadeStep();
    // The frame takes the page's orientation and the page its size for it.
    void ApplyScreenOrientation();
    void UpdatePageDocument();
    void SetComsPreview();
    // Removes the components of a load that failed, without writing them anywhere.
    void DiscardLoadedComs();
    void WatchPage(TVantPage* APage);
    void UnwatchPage(TVantPage* APage);
    void SetCurrentPageField(TVantPage* APage);
    // A lock (or size-lock) record: the lock state before and after.
    void AddLockRecord(TVantComponent* ACom, TLockType ALockType, TUndoRecordKind AKind, const QString& APropName);
    // The group at a path of IDs (see GetComByGroupIDPath); nullptr when not found.
    TVantGroup* GetGroupByIDPath(const QString& AGroupIDPath, bool ACreateIfNotExist);
    void CreateLinkDragButtonbars(TVantComponent* ACom);
    // Scales the worker from its zoom to AScale, anchoring the view.
    void ApplyZoom(float AScale);
    void CreateSnapAlignlines();
    void CreateOverlays();
    void FreeOverlays();
    void CreateAssistOverlays();
    void FreeAssistOverlays();
    void ScrollViewControllerScroll(float ANewHValue, float ANewVValue);
    void ScrollViewControllerChangeSize(const QSizeF& AValue);
    void LayoutLinkDragButtonbars();
    // ---- grouping (VantPageWorkerGroups.cpp) ----
    // The selection as a new group (or master instance) in its place; ACmd (when given)
    // receives the command that records it, its group still to be set.
    TVantGroup* GroupSelection(std::unique_ptr<TGroupCmd>* ACmd, const QString& ANewGroupID, bool AIsMaster,
                               const QString& AMasterID);
    void DissolveSelection(bool AIsAddUndo, bool AIsSelComs, QList<TVantComponent*>* AResult, bool AIsMaster);
    void FreezeOutsideChain(TVantGroup* AGroup);
    void HideEditGroupOverlays();
    // No group edited: the root group is active, nothing frozen.
    void ResetEditGroupState();
    TVantComponent* MoveIntoPopupPanel(const QList<TVantComponent*>& AComs, TVantComponent* AEventSource);
    TVantMasterModule* MasterModule() const;
    bool ConfirmMasterEdit(TVantGroup* AInstance);
    void MasterAfterEndEditGroup(TVantGroup* AGroup);
    void MarkMasterPagesModified(TVantMasterPage* AMaster);
    // The page is saved and shown again (instances showing the updated master) once the
    // current step is over; the instance's components keep their IDs.
    void QueueMasterReload(const QString& AInstanceID);
    void ReloadAfterMasterUpdate();

    TVantPageWorkScrollArea* FScrollArea = nullptr;
    TVantShellFrame* FShellFrame = nullptr;
    TVantProjectParams FProjectParams;
    TVantPage* FCurrentPage = nullptr;
    TVantPage* FOldLoadPage = nullptr;
    bool FIsShowGrid = false;
    bool FIsSnapAlign = true;
    bool FIsSnapToGrid = false;
    bool FIsShowShellFrame = true;
    int FSnapGridSize = 10;
    TVantGroup* FActiveGroup = nullptr;
    TVantRootGroup* FRootGroup = nullptr;
    QSizeF FPageScale{1, 1};
    TVantPageWorkerContent* FContent = nullptr;
    bool FIsAllowOverContentBounds = true;
    QSizeF FViewAreaSize;
    int FSnapAlignTolerance = 4;
    int FSnapAlignMargin = 10;
    TAlphaColor FBackgroundColor = 0xFFFFFFFF;
    TAlphaColor FSnapAlignLineColor = 0xFF41C7D6;
    TAlphaColor FGridLineColor = 0xFFC0C0C0;
    TAlphaColor FContentBorderColor = 0xFFC0C0C0;
    bool FIsShellFrameDrawDefault = false;
    TAlphaColor FShellFrameStrokeColor = 0xFF707070;
    TAlphaColor FShellFrameFillColor = 0;
    TPageWorkerSizer* FPageWorkerSizer = nullptr;
    TVantPage* FOldPageBeforePreivew = nullptr;
    bool FIsDisplayLinkAreaWhenHover = false;
    float FFadeOpacity = 0;
    TClockTimer* FFadeTimer = nullptr;
    bool FIsAutoScrolling = false;
    bool FIsCanChangeContentSize = false;
    TPageWorkerStatus FWorkerStatus = WsInitialling;
    bool FIsDragging = false;
    bool FScrollClipWorkerVisible = false;
    float FAreaHoriMargin = 10.0f;
    bool FIsDisplayLinkArea = true;
    bool FIsShowComLinkFlag = true;
    TVantSelectFrame* FSelFrame = nullptr;
    TUndoManager* FUndoManager = nullptr;
    QList<TSnapAlignRec> FSnapAlignList;
    TSnapAlignLine* FSnapAlignLines[6] = {};
    const QList<TGuideLineValue>* FGuideLineList = nullptr;
    TVantTopLayer* FTopLayer = nullptr;
    TCurvedLineAdujster* FArrowCurveAdjuster = nullptr;
    TVantEditGroupMaskLayer* FEditGroupMaskLayer = nullptr;
    TAssistToolbar* FAssistToolbar = nullptr;
    TScrollViewController* FScrollViewController = nullptr;
    QPointer<TLinkSetMask> FLinkSetMask;
    QList<TVantLinkDragButtonBar*> FLinkDragButtonbarList;
    QPointer<TVantLinkTargetPageThumbPanel> FLinkTargetPagethumbPanel;
    QPointer<TVantLinkDragButtonBar> FOldFLinkDragButton;
    TVantPage* FOldLinkDragTargetPage = nullptr;
    QPointF FOldLinkDragPanelPos;
    QPointer<TVantComponent> FSelComForCreateLinkDragButtonbars;
    // The doodle whose drawing canvas is open.
    QPointer<TVantComponent> FCurrentEditGraffiti;
    bool FIsDelayDisplayLinkDragBtn = false;
    bool FIsAllLinkItemsHoriLayout = false;
    bool FIsShowLinkDragButtonByMouseMove = false;
    int FZoomIndex = 8;
    bool FRotateButtonVisible = true;
    QTimer* FAutoScrollTimer = nullptr;
    TAutoScrollDirections FAutoScrollDirections;
    QList<TVantGroup*> FGroupChainItems;
    QList<TVantComponent*> FFreezeComItems;
    TFreezeState FFreezeState = FsLightVisible;
    // Counts the pages shown and cleared: a reload queued for one page is not run on another.
    quint64 FPageSerial = 0;
    QStringList FMasterReloadIDs;
    // The serial of the step that recorded the leaving of a group, while that leaving
    // runs: a master updated then notes in that step what the update wrote.
    quint64 FLeaveCmdSerial = 0;
    QPointer<TVantTextInputer> FTextInputer;
    // Showing the page again after a master's update keeps every interaction target: what
    // the page holds changes only by the user's steps, which undo gives back.
    bool FReloadKeepsTargets = false;
};
