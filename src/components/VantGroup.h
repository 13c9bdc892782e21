#pragma once
// Groups: components that hold an ordered list of child components and a selection among
// them, create their children one at a time by kind id or in bulk from page XML, and
// write them back into their own "control" element. Groups the user makes ("__group__"),
// master instances, panels, popups and every container kind derive from TVantGroup; the
// top group of every page is a TVantRootGroup (VantRootGroup.h).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPen>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <pugixml.hpp>

#include "components/VantComponent.h"

class TVantGroup;

// Limits on the components one page or sheet may hold: groups inside groups at most
// KMaxGroupNesting levels deep, at most KMaxComponentCount components in all.
inline constexpr int KMaxGroupNesting = 1000;
inline constexpr int KMaxComponentCount = 100000;
// Raises EFormatError when the "control" elements below ANode go beyond those limits.
// Walks without recursion.
void CheckComItemsLimits(const pugi::xml_node& ANode);

// What making components from a list of "control" elements wrote into it, when it was made
// from a copy of the list instead (TVantGroup::CreateComItemsByXMLNode): the attribute
// AName of the element at Place set to Value, added last when missing. Place: the
// element's index among the "control" elements of each list, from the top list down
// through each group's first "controlProperties/groupChildrenDescriptors".
struct TLoadWrite {
    QList<int> Place;
    const char* Name = nullptr;
    QByteArray Value;
};
// Writes into the list AComItemsNode what was written into its copy, in the order given.
void ApplyLoadWrites(pugi::xml_node AComItemsNode, const QList<TLoadWrite>& AWrites);

namespace VantGroupEnums {
Q_NAMESPACE
// How a group's children are placed: in page coordinates or in the group's own.
enum TGroupChildCoordinateMode { cmAbsolute, cmRelative };
Q_ENUM_NS(TGroupChildCoordinateMode)
// What the selection holds: nothing, components of one kind, or of several kinds.
enum TComSelectionMode { CsNone, CsSameType, CsMultiType };
Q_ENUM_NS(TComSelectionMode)
// How components created from XML get their z-order, place and ids:
// zmForceEqual keeps the stored z-order, place and id; zmReference puts each copy right
// above the component it copies; zmAuto appends on top. The last two make new ids.
enum TCreateComFromXMLZOrderMode { zmForceEqual, zmReference, zmAuto };
Q_ENUM_NS(TCreateComFromXMLZOrderMode)
// Lining up the selected children, and spacing them evenly.
enum TComsAlignment { CaLeft, CaCenter, CaRight, CaTop, CaMiddle, CaBottom, CaEqualSpaceHori, CaEqualSpaceVert };
Q_ENUM_NS(TComsAlignment)
// Matching the sizes of the selected children, or giving them one size.
enum TComsSizeMode {
    CsShrikToSmallestHori,
    CsGrowToLargestHori,
    CsByValueHori,
    CsShrikToSmallestVert,
    CsGrowToLargestVert,
    CsByValueVert
};
Q_ENUM_NS(TComsSizeMode)
// Moving the selected children in the stacking order.
enum TComsZOrderMode { CzBringToFront, CzSendToBack, CzBringForward, CzBringBackward };
Q_ENUM_NS(TComsZOrderMode)
} // namespace VantGroupEnums
using namespace VantGroupEnums;

// One interaction target of a component created from XML, noted so that targets among
// the created components can be pointed at the created copies.
struct TInteractiveRelationRecord {
    QString OldComID; // the component's id in the XML
    QString NewComID; // its id after creation
    int EntryIndex = 0;
    QString EventType;
    int BehaviourIndex = 0;
    QString OldTargetID; // the target id found in the XML
    QString NewTargetID; // empty until remapping
};

// A selected child and its position on the axis of equal spacing.
struct TCenterRec {
    TVantComponent* Com = nullptr;
    float PosValue = 0;
};

// A component created from XML with the id it had there.
struct TPasteComRecord {
    QString OldComID;
    TVantComponent* Com = nullptr;
};

using TVantOnComCreated =
    std::function<void(TVantGroup* AGroup, TVantComponent* ANewCreatedCom, bool IsSetComEventsIncludeChildren)>;
using TVantGroupEditingStateChange = std::function<void(TVantGroup* Sender, bool IsEditState)>;
using TVantBeforeDeleteSelComs = std::function<void(const QList<TVantComponent*>& Coms)>;
using TVantBeforeDeleteCom = std::function<void(TVantComponent* Com)>;
using TGroupNotifyEvent = std::function<void(TVantGroup* Sender)>;

// Containers that show a linked page.
class IIncludePage {
public:
    IIncludePage() { ++FLiving; }
    IIncludePage(const IIncludePage&) { ++FLiving; }
    IIncludePage& operator=(const IIncludePage&) = default;
    virtual ~IIncludePage() { --FLiving; }
    // Whether any object that shows a linked page exists: while none does, the loader asks
    // no component whether it is one (a cross cast per component).
    static bool AnyLiving() { return FLiving > 0; }
    // Makes the container show the target page of the link.
    virtual void SetLinktoChildren(TVantLink* ALink) = 0;
    // Called by the loader right after the container and its children were created.
    virtual void FitIncludedContent() = 0;

private:
    static inline int FLiving = 0;
};

// Kinds whose height follows their width (the keyboard and the navigation bar): the
// height that keeps their picture's proportions at that width.
class IRatioHeightCom {
public:
    virtual ~IRatioHeightCom() = default;
    virtual float CalRatioHeightBySpecifiedWidth(float AWidth) = 0;
};

// Arrows and lines, whose curve the page editor's curve adjuster edits. A new line made
// in a group is handed the adjuster and starts curved.
class ICurvedLineCom {
public:
    virtual ~ICurvedLineCom() = default;
    // Attaches the page editor's curve adjuster (nullptr detaches it).
    virtual void SetCurveAdjuster(QObject* AAdjuster) = 0;
    // The attached curve adjuster; nullptr when none.
    virtual QObject* CurveAdjuster() const = 0;
    // True puts the control point midway between the end points.
    virtual void SetIsCurved(bool AValue) = 0;
    virtual bool IsCurved() const = 0;
    // Whether the line draws its text; the selection frame switches it off while the
    // selection is dragged. The setter repaints.
    virtual bool IsDrawTextAllowed() const = 0;
    virtual void SetIsDrawTextAllowed(bool AValue) = 0;
};

// The page editor's curve adjuster as arrows and lines see it: the handles of the three
// points of the line it edits, in scene coordinates. A line hands it its points and its
// rectangle; a drag of a handle calls the changing hook while it runs and the changed
// hook once when it ends. The QObject that SetCurveAdjuster receives implements it.
class ICurveAdjuster {
public:
    virtual ~ICurveAdjuster() = default;
    // The line whose points the handles show (a component); nullptr when none.
    virtual QObject* AdjustedLine() const = 0;
    virtual void SetAdjustedLine(QObject* ALine) = 0;
    // The handles, in scene coordinates.
    virtual QPointF ControlPoint() const = 0;
    virtual void SetControlPoint(const QPointF& APoint) = 0;
    virtual QPointF StartPoint() const = 0;
    virtual void SetStartPoint(const QPointF& APoint) = 0;
    virtual QPointF EndPoint() const = 0;
    virtual void SetEndPoint(const QPointF& APoint) = 0;
    // The line's rectangle in its own coordinates (0, 0, width, height).
    virtual void SetArrowRect(const QRectF& ARect) = 0;
    // Whether the handle of the control point is shown (hidden for a straight line).
    virtual void SetControlPointVisible(bool AValue) = 0;
    // Shows the handles (again) where the points now are.
    virtual void ShowSelf() = 0;
    // The hooks of a handle drag; a line that attaches replaces the previous ones.
    virtual void SetChangeHooks(std::function<void()> AChanging, std::function<void()> AChanged) = 0;
};

// The doodle component, whose drawing canvas the page editor re-fits when the page
// changes size.
class IGraffitiCom {
public:
    virtual ~IGraffitiCom() = default;
    // Whether the drawing canvas is open.
    virtual bool GetIsEditStatus() const = 0;
    // Fits the open drawing canvas to the component again.
    virtual void DoAdjustContent() = 0;
    // Closes the drawing canvas: the page records undo steps again and has no current
    // doodle.
    virtual void ExitEdit() = 0;
};

class TVantGroup : public TVantGroupBase {
    Q_OBJECT

public:
    TVantGroup(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantGroup() override;

    // ---- children and selection ----
    const QList<TVantComponent*>& SelItems() const { return FSelItems; }
    // The root group as a TVantGroup; nullptr when the page's top group is none.
    TVantGroup* RootVantGroup();

    // The first child with that id; with AUseRecursion the search goes depth first into
    // child groups that do not match themselves.
    TVantComponent* GetComByID(const QString& AComID, bool AUseRecursion) const;
    // Children and, for child groups, their children, counted all the way down.
    int GetComCount() const;
    int GetAllChildComCount() const;
    int GetTotalComsCount() const;
    // Appends every component below the group; a child group after its descendants.
    void GetAllChildComs(QList<TVantComponent*>& AList) const;
    // The child with the highest z-order whose selectable area holds the scene point.
    TVantComponent* GetTopZOrderCom(const QPointF& AAbsolutePos, bool AIsIgnoreLockedCom) const;
    // The topmost editable child under the local point, when that child is locked.
    TVantComponent* FindLockedComByPoint(const QPointF& P) const;
    TVantComponent* GetSelOneItem() const { return FSelItems.size() == 1 ? FSelItems.first() : nullptr; }
    TComSelectionMode GetComSelecionMode() const;
    // The union of the components' rectangles in the group (rotation included); for an
    // empty list the empty place when the group may be empty and lays its children out.
    QRectF GetAvailableComsRect(const QList<TVantComponent*>& AComs) const;
    QRectF GetSelComsRect() const { return GetAvailableComsRect(FSelItems); }
    // The component sheet of the selection; empty without a selection.
    QString GetComXmlSheets();
    // A new "Image" child at APos showing the picture at AURL; with AAddUndo one add
    // command records it. nullptr when the image could not be created.
    TVantComponent* ImportImage(const QString& AURL, const QPointF& APos, bool AAddUndo);

    void AddComToSelItems(TVantComponent* ACom);
    void RemoveComToSelItems(TVantComponent* ACom);
    void SelNone() override;
    void SelOneItem(TVantComponent* ACom) override;
    void SelAll();
    // Applies the selection list: sorted by z-order, then one or several selected.
    void SelCurrentItems();
    // One picture of the selected children (the selection is cleared first); null
    // without a selection.
    QImage MakeScreenShotForSelComs();

    // ---- creating children ----
    // Moves every invisible interactive container to the top of the group, in list order.
    void SetInvisualComsBringtoFront();
    // The group's size modes and minimum size collected from its children.
    void ConfirmSizeModeAndMinSize();

    // Empties AList and creates the components of the XML text's document element; text
    // that does not parse, or nests deeper than KMaxXmlDepth, creates nothing.
    // AKeepTargets (components made again as they were, by undo): interaction targets are
    // kept even when the target is not on the page (yet).
    void CreateComItemsByXMLStr(const QString& AXMLStr, QList<TVantComponent*>* AList, const QPointF& AOffsetPos,
                                TCreateComFromXMLZOrderMode AZOrderMode, bool AIsAddUndo, bool AKeepTargets = false);
    // Creates the components of the direct "control" children of the node; AList
    // receives the top-level ones. AIsAddUndo is not used: callers record the add command.
    // Components beyond the limits (CheckComItemsLimits) raise EFormatError before any
    // is created; AWithinLimits: the caller knows the node to be within them, unchanged
    // since it was checked. ATwin: the same node read a second time into the components'
    // element store (RenewElementStoreForLoad), which nothing else uses: the components
    // take their elements from it (TakeXmlNode) instead of copying them out of
    // AComItemsNode; what they leave of it stays. ATwin may be AComItemsNode itself, a copy
    // standing in for a list elsewhere: what the making writes into the copy's elements,
    // which it would have written into that list, AWrites (when given) then receives in
    // the order written, to be written there (ApplyLoadWrites); the copy's elements move
    // into the components.
    void CreateComItemsByXMLNode(pugi::xml_node AComItemsNode, QList<TVantComponent*>* AList, const QPointF& AOffsetPos,
                                 TCreateComFromXMLZOrderMode AZOrderMode, bool AIsAddUndo, bool AKeepTargets = false,
                                 bool AWithinLimits = false, pugi::xml_node ATwin = pugi::xml_node(),
                                 QList<TLoadWrite>* AWrites = nullptr);

    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;
    // Final: every group names this list (loading casts only the components that name one).
    const char* ChildrenElementName() const final { return "groupChildrenDescriptors"; }

    // ---- editing the children ----
    // Each operation that changes the page records one undo record (a compound one where
    // it takes several steps) and tells the page editor that the content changed. An
    // operation that does not apply does nothing and records nothing.

    // Whether the selection may be deleted: always while the page editor clears the page
    // or goes; otherwise by the edit mode (emNormal: something selected;
    // emDeleteLastChildDeny: something selected and more than one child).
    bool CanDeleteChildCom() const;
    // Fires OnBeforeDeleteSelComs with the components (the selection without a list).
    void BeforeDelComs(const QList<TVantComponent*>* AComs = nullptr);
    // Deletes the selected children. A group that would be left with one child (or none)
    // while it may not stay empty dissolves: the last child takes its place (or the group
    // is deleted). The group itself may be gone when this returns.
    void DeleteSelComs(bool AIsAddUndo);
    // Deletes every child; with ADelayFreeCom they are kept in FDelayFreeItems until
    // DestroyDelayedFreeComs or the group's end.
    void DeleteAllComs(bool ADelayFreeCom, bool AIsAddUndo);
    // Deletes one child (OnBeforeDeleteCom first with AIsDispatchEvent); with AAutoUnGroup a
    // group left with one child dissolves as in RemoveChildCom.
    void DeleteCom2(TVantComponent* ACom, bool AIsAddUndo, bool AAutoUnGroup, bool AIsDispatchEvent);
    // Removes and frees one child. With AAutoUnGroup, a group (not the root group) left with
    // one child while the active group may not stay empty is dissolved by the page editor.
    void RemoveChildCom(TVantComponent* ACom, bool AIsAddUndo, bool AAutoUnGroup);
    void DestroyDelayedFreeComs();
    // Takes a child out of the list, the selection and the child controls without freeing
    // it (grouping hands it to another group with AdoptItem).
    void TakeItem(TVantComponent* ACom);
    // Puts a component at AIndex of the list and the child controls (-1 or beyond the end
    // appends); a group that still holds it gives it up first. It becomes this group's child.
    void AdoptItem(TVantComponent* ACom, int AIndex);

    // Copies of the selection right above the components they copy, moved by AOffset and
    // selected; AList (when given) receives them.
    void CloneCom(QList<TVantComponent*>* AList, const QPointF& AOffset);
    // Puts the selection's component sheet on the clipboard; false without a selection.
    bool CopyComToClipboard();
    void PasteComFromClipboard(QList<TVantComponent*>* AList, bool AIsAutoLocalPoint, const QPointF& AOffSetPos);
    // Creates and selects the components of a sheet at APos; records nothing (callers
    // record the add for AList) and raises nothing: a failure is logged and leaves what
    // was created.
    void ImportCom(const QString& AXMLDataStr, QList<TVantComponent*>* AList, const QPointF& APos);

    // Lines the selected children (at least two) up, or spaces them evenly.
    void ChangeComsAlignment(TComsAlignment AMode);
    // Equal gaps between at least three selected children (the outer two stay); any mode
    // but the two spacing modes raises "Invalid params.".
    void SetComsEqualSpace(TComsAlignment AMode);
    // Gives the selected children the smallest, the largest or the given width or height
    // (the given one kept inside the page editor's available area).
    void ChangeComsSize(TComsSizeMode AMode, float AValue);
    void ChangeComsZOrder(TComsZOrderMode AMode);
    // Toggles the lock (or the size lock) of every selected child.
    void LockComs();
    void LockComsSizeSwitch();
    void UnLockCom(TVantComponent* ACom, bool AIsAddUndo);
    void UnLockComSize(TVantComponent* ACom, bool AIsAddUndo);

    // ---- preview ----
    // Asks every component below the group to prepare for the end of preview; each one
    // reports to the root group's OnBeforeStopPreviewAllFinished.
    void BeforeStopPreviewAction();
    void SetCanDisplayPopupMenu(bool AValue);

    // ---- properties ----
    QMenu* GroupPopupMenu() const { return FGroupPopupMenu; }
    void SetGroupPopupMenu(QMenu* AValue);
    // The menu the control shows on a right click; none when the menu is switched off.
    QMenu* PopupMenu() const { return FPopupMenu; }
    QRectF OldBoundRectBeforeEdit() const { return FOldGroupBoundRectBeforeEdit; }
    void SetOldBoundRectBeforeEdit(const QRectF& AValue) { FOldGroupBoundRectBeforeEdit = AValue; }
    QRectF OldGroupAvailableComRect() const { return FOldGroupAvailableComRect; }
    void SetOldGroupAvailableComRect(const QRectF& AValue) { FOldGroupAvailableComRect = AValue; }
    QPointF OldPosBeforeEdit() const { return FOldGroupPosBeforeEdit; }
    void SetOldPosBeforeEdit(const QPointF& AValue) { FOldGroupPosBeforeEdit = AValue; }
    TModeGroupEditMode EditMode() const { return FEditMode; }
    void SetEditMode(TModeGroupEditMode AValue) { FEditMode = AValue; }
    bool IsForceCreateChild() const { return FIsForceCreateChild; }
    void SetIsForceCreateChild(bool AValue) { FIsForceCreateChild = AValue; }
    TAlignLayout ChildrenLayoutMode() const { return FChildrenLayoutMode; }
    void SetChildrenLayoutMode(TAlignLayout AValue) { FChildrenLayoutMode = AValue; }
    bool IsChildrenLayoutAutoSize() const { return FIsChildrenLayoutAutoSize; }
    void SetIsChildrenLayoutAutoSize(bool AValue) { FIsChildrenLayoutAutoSize = AValue; }
    TGroupChildCoordinateMode ChildrenCoordinateMode() const { return FChildrenCoordinateMode; }
    void SetChildrenCoordinateMode(TGroupChildCoordinateMode AValue) { FChildrenCoordinateMode = AValue; }
    bool IsAllowEmprty() const { return FIsAllowEmpty; }
    void SetIsAllowEmprty(bool AValue) { FIsAllowEmpty = AValue; }
    QSizeF EmptySize() const { return FEmptySize; }
    void SetEmptySize(const QSizeF& AValue) { FEmptySize = AValue; }
    QPointF EmptyPos() const { return FEmptyPos; }
    void SetEmptyPos(const QPointF& AValue) { FEmptyPos = AValue; }
    QPointF PosOffset() const { return FPosOffSet; }
    void SetPosOffset(const QPointF& AValue) { FPosOffSet = AValue; }
    bool IsIgnoreParentGroupEdit() const { return FIsIgnoreParentGroupEdit; }
    void SetIsIgnoreParentGroupEdit(bool AValue) { FIsIgnoreParentGroupEdit = AValue; }
    QPen& EditStroke() { return FEditStroke; }
    QPointF MousePoint() const { return FMousePoint; }
    TVantGroup* ContentPanel() { return GetContentPanel(); }
    TVantGroup* OwnerPanel() { return GetOwnerPanel(); }

    // ---- events ----
    TComNotifyEvent OnSelectedItemChange;
    TVantOnComCreated OnComCreated;
    TVantBeforeDeleteCom OnBeforeDeleteCom;
    TVantBeforeDeleteSelComs OnBeforeDeleteSelComs;
    TVantGroupEditingStateChange OnEditingStateChange;

    // ---- virtual operations of groups, in their order ----
    // Lays the children out again from their ratios when the group is not being edited.
    virtual void UpdateChildrenLayout();
    // Run on a group that CreateNewCom has just created and placed.
    virtual void DoCreatedAsNew() {}
    virtual void doAfterNewComCreated(TVantComponent* ANewCom);
    virtual void DoComPropertiesChanged() {}
    // Whether the group is the page editor's active group.
    virtual bool IsActiveGroup() const;
    virtual void OffsetSelection(float AX, float AY, bool ADoChange);
    virtual void RefreshSelectFrame();
    // The group that receives new children.
    virtual TVantGroup* GetContentPanel() { return this; }
    virtual TVantGroup* GetOwnerPanel();
    // Creates one child of that kind at Pos; nullptr when creation is refused.
    virtual TVantComponent* CreateNewCom(const QString& ATypeID, const QPointF& APos, bool AIsAddUndo,
                                         const QString& AAlias = QString());
    virtual TVantComponent* DoFindTopInteractiveTargetCom(TVantComponent* ASelCom, const QPointF& AAbsolutePos);
    // The interaction target under the scene point for the active group's selection;
    // AResultCom is left as it was when nothing is selected there.
    virtual void FindTopInteractiveTargetCom(const QPointF& AAbsolutePos, TVantComponent*& AResultCom);
    // The first component with that alias, depth first.
    virtual TVantComponent* GetComByAlias(const QString& AAlias) const;
    virtual void AdjustChildRect() {}
    virtual void DoComMoved() {}
    virtual void DoComSized() {}
    // The scene rectangle in which the children are edited.
    virtual QRectF GetEditingRect();
    virtual QRectF GetContentAbsoluteBounds();
    // The last visible child group that is edited on its own.
    virtual TVantGroup* GetChildGroupIfIgnoreSelfEdit() const;

    // ---- overrides ----
    QString GetDisplayName() const override;
    void DoEditingChanged(bool AValue) override;
    void DoSetIsShow(bool AValue) override;
    void SetIsShowLinkAreaWhenHover(bool AValue) override;
    void DoLinkAreaOpacityChanged() override;
    void DrawSelection(QPainter& ACanvas) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    bool doBeforeSkipPage() override;
    void Resize() override;

protected:
    // Puts a component the factory made in this group into the child list at AIndex
    // (clamped to the list; -1 appends).
    void InsertItem(TVantComponent* ACom, int AIndex);
    void ChildDestroying(TVantComponent* AChild) override;
    // Docks bars, keyboards and navigation on phone and pad pages.
    void FitNewComToPage(TVantComponent* ACom);

    QPen FEditStroke;
    QList<TVantComponent*> FSelItems;
    QList<TVantComponent*> FDelayFreeItems;
    QPointF FMousePoint;
    QPointer<QMenu> FGroupPopupMenu;
    QPointer<QMenu> FPopupMenu;
    TAlignLayout FChildrenLayoutMode = TAlignLayout::None;
    bool FIsChildrenLayoutAutoSize = true;
    QRectF FOldGroupBoundRectBeforeEdit;
    QRectF FOldGroupAvailableComRect;
    TModeGroupEditMode FEditMode = emNormal;
    bool FIsAllowEmpty = false;
    TGroupChildCoordinateMode FChildrenCoordinateMode = cmAbsolute;
    QPointF FPosOffSet;
    bool FIsIgnoreParentGroupEdit = false;
    QPointF FOldGroupPosBeforeEdit;
    QPointF FEmptyPos;
    QSizeF FEmptySize{50, 50};
    bool FIsForceCreateChild = false;

private:
    struct TLoadContext;
    void InternalDeleteSelCom(bool AIsAddUndo);
    bool IsSelectionContinuous() const;
    bool CanChangeZOrder(TComsZOrderMode AMode) const;
    // ATwin: ANode's twin in the element store, or none; or ANode itself.
    void LoadChildComs(pugi::xml_node ANode, pugi::xml_node ATwin, TCreateComFromXMLZOrderMode AMode,
                       TLoadContext& AContext);
    void LoadMasterChildComs(TVantGroup* AMaster, const QString& AMasterID, TLoadContext& AContext);
    void OnSelfMouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY);
    void OnSelfDblClick();
};

// Notes the interaction targets of a component created from XML (OldID: its id there)
// and its paste record.
void CollectInteractiveRelations(TVantComponent* ACom, const QString& AOldID,
                                 QList<TInteractiveRelationRecord>& ARelations, QList<TPasteComRecord>& APastes);
// Points the targets of the created components at the created copies (see the loader).
// With AKeepTargets (components made again as they were) no target is removed.
void RemapInteractiveTargets(TVantGroup* ATopGroup, QList<TInteractiveRelationRecord>& ARelations,
                             const QList<TPasteComRecord>& APastes, bool AKeepTargets = false);
// Whether component C may keep T as its interaction target after both were created.
bool TargetIsAncestorOrCommonncestor(TVantComponent* C, TVantComponent* T);

// The smallest size a container of these components may take: at least as large as each
// fixed-size one, at least each resizable one's minimum size (and its size on an axis it
// cannot be resized along).
QSizeF MinSizeOfComs(const QList<TVantComponent*>& AComs);
// Layout ratios of a component in a container (a group or the selection frame), measured
// from the origin in the container's coordinates; nothing for a container without size.
void RecordComLayoutRatios(TVantComponent* ACom, const TVantControl* AContainer, float AOriginX, float AOriginY);
// Lays a component out again in its resized container from its ratios and size modes.
void UpdateComSizeAndPos(TVantComponent* ACom, const TVantControl* AContainer, float AOriginX, float AOriginY);

// A picture of the component at scale 1, and one with its size multiplied by ASize.
QImage MakeScreenshotWithNotScenceScale(TVantControl* ACom);
QImage MakeScreenshotScaleSize(TVantControl* ACom, const QSizeF& ASize);
