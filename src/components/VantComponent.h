#pragma once
// The base of every component on a page: identity (ID, kind, catalogue model, caption,
// alias), its place in the component tree (parent group, z-order), geometry and size
// rules, the common look, visibility and editing state, annotation, and the virtual hooks
// through which each kind adds its own drawing, properties and behaviour.
//
// Construction is two-phase: the constructor builds what needs no virtual call; the
// factory then calls Initialize(), which reaches the kind's own look, XML and setup
// (C++ does not dispatch to a subclass from the base constructor). Use NewComponent<T>.

#include <QBrush>
#include <QMarginsF>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QSizeF>
#include <array>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "components/VantComAssistConfig.h"
#include "components/VantComStates.h"
#include "components/VantControl.h"
#include "components/VantPropConsts.h"
#include "foundation/core/VantTypes.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"

class TVantComModel;
class TVantComponent;
class TVantGroupBase;
class IVantPageWorker;
class TClockTimer;

namespace VantComEnums {
Q_NAMESPACE
// SmManual: mouse moves in the editor test the selectable area themselves.
enum TSelectionMode { SmAuto, SmManual };
Q_ENUM_NS(TSelectionMode)
} // namespace VantComEnums
using namespace VantComEnums;

// Directions in which the selection frame may resize a component.
using TComSizeModes = TSet<TDirection>;

// The ID of the root group of every page (and of any component made without a parent).
inline const QString RootGroupID = QStringLiteral("621CFE42-60CC-48BB-A615-C257C072AFEF");

// A component's place inside its group as ratios of the group's size, used to lay it
// out again when the group is resized.
class TRectRatios {
public:
    TRectRatios(float AX = 1, float AY = 1, float AW = 1, float AH = 1) : XRatio(AX), YRatio(AY), WRatio(AW), HRatio(AH)
    {
    }
    float XRatio;
    float YRatio;
    float WRatio;
    float HRatio;
    bool isMostRight = false;
    bool isMostBottom = false;
};

// Implemented by kinds that are annotations.
class ICommentCom {
public:
    virtual ~ICommentCom() = default;
    virtual bool IsComment() = 0;
};

// Composite containers (made of fixed parts): per-state values do not apply to them, and
// each answers whether it may be turned into a popup panel or a master.
class ICompositeCom {
public:
    virtual ~ICompositeCom() = default;
    virtual bool CanBecomePopup() const = 0;
    virtual bool CanBecomeMaster() const = 0;
};

using TComNotifyEvent = std::function<void(TVantComponent* Sender)>;
// The argument is the page-changed flag, set by the handler's caller.
using TOnAssistActionKindEvent = std::function<void(bool& IsPageChanged)>;
// A link of the component to follow (assigned by the main window, raised in preview).
using TComTriggerLinkEvent = std::function<void(TVantComponent* Sender, TVantLink* ALink)>;
using TComLinkTriggerEvent = std::function<void(TVantComponent* Sender, const TTriggerRecord& ATrigger)>;
using TComInteractiveParamChangedEvent = std::function<void(TVantComponent* Sender, const QString& ACmdName,
                                                            const QString& AParamName, const QVariant& AValue)>;

// Whether a component of kind ATypeID may be created inside AGroup.
bool CanCreateComToHere(const TVantGroupBase* AGroup, const QString& ATypeID);
// Whether a component of kind ATypeID may live inside a group below the root group
// (master instances and popup containers live on the page itself).
bool CanComKindLiveInGroup(const QString& ATypeID);
// Whether the component is one of the containers that stay hidden while editing and open
// in preview (popups, drawers, hover panels; the factory knows their kinds).
bool IsInvisualInteractiveCom(const TVantComponent* ACom);

// The preview events a component's pointer handling raises.
inline const QString EventClick = QStringLiteral("atClick");
inline const QString EventRightClick = QStringLiteral("atRightClick");
inline const QString EventDoubleClick = QStringLiteral("atDoubleClick");
inline const QString EventLongPress = QStringLiteral("atLongPress");
inline const QString EventLoad = QStringLiteral("atLoad");
inline const QString EventMouseEnter = QStringLiteral("atMouseEnter");
inline const QString EventMouseLeave = QStringLiteral("atMouseLeave");
inline const QString EventMouseHovered = QStringLiteral("atMouseHovered");

class TVantComponent : public TVantControl {
    Q_OBJECT
    Q_PROPERTY(float ScaleX READ ScaleX WRITE SetScaleX)
    Q_PROPERTY(float ScaleY READ ScaleY WRITE SetScaleY)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(TRange* Alpha100 READ GetAlpha100 WRITE SetAlpha100)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool SizeLocked READ SizeLocked WRITE SetSizeLocked)
    Q_PROPERTY(float X READ X WRITE SetX)
    Q_PROPERTY(float Y READ Y WRITE SetY)
    Q_PROPERTY(QString RemarkText READ RemarkText WRITE SetRemarkText)
    Q_PROPERTY(QString ExternalURL READ ExternalURL WRITE SetExternalURL)
    Q_PROPERTY(bool IsCommentCom READ IsCommentCom WRITE SetIsCommentCom)
    Q_PROPERTY(bool IsShow READ IsShow WRITE SetIsShow)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    // The control's own opacity (what fading interactions animate), apart from the
    // designed opacity Alpha100 that the element stores.
    Q_PROPERTY(float Opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(float RotateAngle READ RotateAngle WRITE SetRotateAngle)
    Q_PROPERTY(QPointF RotationCenter READ RotationCenter WRITE SetRotationCenter)
    Q_PROPERTY(TPageLinkEventType LinkEvent READ LinkEvent WRITE SetLinkEvent)
    Q_PROPERTY(TRange* LinkAniDuration READ GetLinkAniDuration WRITE SetLinkAniDuration)
    Q_PROPERTY(TRange* LinkAniAutoDelay READ GetLinkAniAutoDelay WRITE SetLinkAniAutoDelay)
    Q_PROPERTY(QString LinkContent READ LinkContent WRITE SetLinkContent)
    Q_PROPERTY(QString Alias READ Alias WRITE SetAlias)

public:
    // AParentGroup is nullptr only for the root group of a page. AZOrder -1 appends to
    // the parent's child controls, >= 0 inserts (at most at the parent's item count), any
    // other negative value leaves the component outside the parent. An empty kind id
    // raises "Com type ID error. " before anything is built.
    TVantComponent(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantComponent() override;

    // Second phase of construction: the kind's display name, supported commands, look
    // from the catalogue, first XML, comment flag and own setup (DoInitialize). Called
    // once by whoever constructs the component (the factory, NewComponent<T>).
    void Initialize();
    bool IsInitialized() const { return FInitialized; }
    // While one lives, the next component to construct and initialise is read from
    // AElement right after (SetXmlNode): it writes no first XML of its own, which reading
    // replaces, takes no caption, which reading sets, and makes its first link and
    // interaction entry only when the element has no "links" or no "interactiveData" to
    // read them from. With AKeepsID it takes AElementID (the element's "controlID" as
    // text) as its ID instead of making a new one.
    class TElementFollows {
    public:
        TElementFollows(const pugi::xml_node& AElement, bool AKeepsID, const QString& AElementID)
        {
            FFollowingElement = AElement;
            FFollowingKeepsID = AKeepsID;
            FFollowingID = AKeepsID ? &AElementID : nullptr;
        }
        ~TElementFollows()
        {
            FFollowingElement = pugi::xml_node();
            FFollowingKeepsID = false;
            FFollowingID = nullptr;
        }
        TElementFollows(const TElementFollows&) = delete;
        TElementFollows& operator=(const TElementFollows&) = delete;
    };
    // While one lives (a whole page or paste of components being made), the components
    // made take the editor's flag setting ("comLinkFlagVisible") as it was read once when
    // it was made, instead of asking the settings store each. Nothing changes settings
    // while components are made from elements.
    class TFlagSettingHeld {
    public:
        TFlagSettingHeld();
        ~TFlagSettingHeld();
        TFlagSettingHeld(const TFlagSettingHeld&) = delete;
        TFlagSettingHeld& operator=(const TFlagSettingHeld&) = delete;

    private:
        int FOuter;
    };

    // ---- identity and tree ----
    const QString& ID() const { return FID; }
    void _ResetID_(const QString& AID) { FID = AID; }
    const QString& TypeID() const { return FTypeID; }
    TVantComModel* Model() const { return FModel; }
    QString DisplayName() const { return GetDisplayName(); }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& AValue) { FCaption = AValue; }
    const QString& Alias() const { return FAlias; }
    void SetAlias(const QString& AValue);
    TVantGroupBase* ParentGroup() const { return FParentGroup; }
    int ZOrder() const { return FZOrder; }
    void SetZOrder(int AValue) { FZOrder = AValue; }
    int IsInGroup() const { return FIsInGroup; }
    void SetIsInGroup(int AValue) { FIsInGroup = AValue; }
    TRectRatios& RectRatios() { return FRectRatios; }
    // The component's own "control" element, as last written.
    pugi::xml_node XmlElement() const { return OwnElement(); }
    // Writes the component into its own element and returns it.
    pugi::xml_node GetXmlNode();
    // Makes the component match another "control" element of the same kind: its
    // attributes and children are copied into the component's own element (keeping the
    // component's ID and kind) and read. The elements of the components inside it
    // (ChildrenElementName) are not copied: each of those keeps its own. Raises "Type
    // different,cannot set this value to component xml data." for an element of another
    // kind; nothing changes then.
    void SetXmlNode(const pugi::xml_node& ANode);
    // As SetXmlNode, for an element of the component's own element store that nothing else
    // uses (a page's text read a second time into the store for a load): when the component
    // has written nothing into its element yet, it takes AElement as it is (moved, not
    // copied). The elements of inside components (ChildrenElementName) are moved under
    // AChildrenPlace, an element of the store, before; the first of them is returned, for
    // the inside components to take theirs from. Without AChildrenPlace, as SetXmlNode.
    pugi::xml_node TakeXmlNode(pugi::xml_node AElement, pugi::xml_node AChildrenPlace);
    // For a load of a whole page into this root group once the components of the last one
    // are gone: when no other component holds an element in the element store, the store
    // starts anew (what earlier loads read into it goes with it; this component's element
    // is written again, so its handle changes) and a new element of it is returned, under
    // which the page's text may be read a second time for the load's components to take
    // their elements from. Otherwise an empty node. The caller removes the element once
    // the load is done.
    pugi::xml_node RenewElementStoreForLoad();

    // The page editor the component belongs to: the current one when there is one,
    // else the reference kept by the page's root group; nullptr when none.
    IVantPageWorker* PageWorker() const;
    // IDs of the enclosing groups below the root group, outermost first, joined by ",".
    QString GetGroupPathToRootGroup() const;

    // Moves the component to NewIndex among its parent's children and items; with
    // AIsAddUndo records an order command for the old z-order.
    void DoChangeZOrder(int ANewIndex, bool AIsAddUndo);
    void BringToFront();
    void SendToBack();
    void BringForward();
    void SendBackward();

    bool Locked() const { return FLocked; }
    // Locked components are not hit by the mouse. With AIsUpdateSel, locking clears the
    // parent's selection and unlocking selects the component alone.
    void SetIsLocked(bool AValue, bool AIsUpdateSel);

    // ---- geometry ----
    void SetWidth(float AValue) override;
    void SetHeight(float AValue) override;
    QSizeF MinSize() const { return GetMinSize(); }
    void SetMinSize(const QSizeF& AValue) { FMinSize = AValue; }
    float RotateAngle() const { return RotationAngle(); }
    void SetRotateAngle(float AValue);
    // The stored rotation (value, -360..360, step 1).
    TRange* RotationRange() { return &FRotation; }
    TComSizeModes SizeModes() const { return FSizeModes; }
    void SetSizeModes(TComSizeModes AValue);
    TComSizeModes NormalSizeMode() const { return FNormalSizeMode; }
    bool SizeLocked() const { return FSizeLocked; }
    void SetSizeLocked(bool AValue) { DoSetSizeLocked(AValue); }
    bool IsAutoSize() const { return FIsAutoSize; }
    void SetIsAutoSize(bool AValue);
    bool IsProportionAlways() const { return FIsProportionAlways; }
    void SetIsProportionAlways(bool AValue) { FIsProportionAlways = AValue; }
    bool IsSizingProportionAllowed() const { return FIsSizingProportionAllowed; }
    void SetIsSizingProportionAllowed(bool AValue) { FIsSizingProportionAllowed = AValue; }
    QRectF SnapAlignInnerRect() const { return GetSnapAlignInnerRect(); }
    bool IsSnapAlignInnerRect() const { return FIsSnapAlignInnerRect; }
    void SetIsSnapAlignInnerRect(bool AValue) { FIsSnapAlignInnerRect = AValue; }
    bool CanMove() const { return FCanMove; }
    void SetCanMove(bool AValue);
    // The framework's absolute rectangle grown by the bound gap (times the scale).
    QRectF GetAbsoluteRect() const override;
    // The point test with the bound gap: the local rectangle plus a band of FBoundGap
    // around it.
    bool PointInObjectLocal(float AX, float AY) const override;
    // The selectable area (DoContainSelectionPoints).
    bool ContainSelectionPoints(const QPointF& APoint) const { return DoContainSelectionPoints(APoint); }

    // ---- look ----
    TAlphaColor Color() const { return FColor; }
    virtual void SetColor(TAlphaColor AValue);
    TAlphaColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TAlphaColor AValue);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool AValue);
    TRange* Alpha() { return &FAlpha; }
    // Copies the range and applies its value as the opacity.
    virtual void SetAlpha(TRange* AValue);
    // The opacity in percent, for the inspector.
    TRange* GetAlpha100();
    void SetAlpha100(TRange* AValue);
    TVantComStatus2 Status() const { return FStatus; }
    virtual void SetStatus(TVantComStatus2 AValue);
    bool IsMultiLineText() const { return FIsMultiLineText; }
    bool ShowHorizontalScrollBar() const { return FShowHorizontalScrollBar; }
    void SetShowHorizontalScrollBar(bool AValue);
    bool ShowVerticalScrollBar() const { return FShowVerticalScrollBar; }
    void SetShowVerticalScrollBar(bool AValue);
    TRange* HScrollProgress() { return &FHScrollProgress; }
    void SetHScrollProgress(TRange* AValue);
    TRange* VScrollProgress() { return &FVScrollProgress; }
    void SetVScrollProgress(TRange* AValue);
    // Explicit places for the scroll bars (used from then on instead of the default).
    void SetHorizontalScrollBarRect(const QRectF& ARect);
    void SetVerticalScrollBarRect(const QRectF& ARect);
    QPen& SelStroke() { return Looks().SelStroke; }
    QBrush& SelFill() { return Looks().SelFill; }

    // ---- visibility, editing and selection state ----
    bool IsShow() const { return FIsShow; }
    void SetIsShow(bool AValue);
    bool IsEditing() const { return FIsEditing; }
    void SetIsEditing(bool AValue);
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool AValue) { FIsSelected = AValue; }
    bool IsInMultiSelectScope() const { return FIsInMultiSelectScope; }
    void SetIsInMultiSelectScope(bool AValue) { FIsInMultiSelectScope = AValue; }
    bool IsHovered() const { return FIsHovered; }
    void SetIsHovered(bool AValue);
    bool IsMakingSnapShot() const { return FIsMakingSnapShot; }
    void SetIsMakingSnapShot(bool AValue);
    TSelectionMode SelectionMode() const { return FSelectionMode; }
    void SetSelectionMode(TSelectionMode AValue) { FSelectionMode = AValue; }
    // The page worker's preview flag; false without a parent group.
    bool IsPreview() const;
    virtual void SetIsPreview(bool AValue);
    bool HintVisible() const { return FHintVisible; }
    // Stores the flag and updates the hint (SetHint).
    void SetHintVisible(bool AValue);
    bool CanEdited() const { return FCanEdited; }
    void SetCanEdited(bool AValue) { FCanEdited = AValue; }
    bool IsFocusState() const { return FIsFocusState; }
    void SetIsFocusState(bool AValue) { FIsFocusState = AValue; }
    bool IsDisableState() const { return FIsDisableState; }
    void SetIsDisableState(bool AValue) { FIsDisableState = AValue; }
    bool IsSelectedState() const { return FIsSelectedState; }
    void SetIsSelectedState(bool AValue) { FIsSelectedState = AValue; }

    // ---- annotation ----
    const QString& RemarkText() const { return FRemarkText; }
    void SetRemarkText(const QString& AValue);
    bool RemarkFlagVisible() const { return FRemarkFlagVisible; }
    void SetRemarkFlagVisible(bool AValue);
    bool RemarkTextShowed() const { return FRemarkTextShowed; }
    const QString& ExternalURL() const { return FExternalURL; }
    void SetExternalURL(const QString& AValue) { FExternalURL = AValue; }
    bool IsCommentCom() const { return FIsCommentCom; }
    virtual void SetIsCommentCom(bool AValue);
    const QString& Tooltip() const { return FTooltip; }
    void SetTooltip(const QString& AValue) { FTooltip = AValue; }

    // ---- links and interaction entries ----
    TVantLinks& Links() { return FLinks; }
    TInteractiveEntries& InteractiveEntries() { return FInteractiveEntries; }
    // The caption of interaction entry AIndex as the user reads it (the interaction
    // panel's tabs): its title; kinds whose lines carry markup give the line's words.
    virtual QString InteractiveEntryCaption(int AIndex);
    // The links' shared event type.
    TPageLinkEventType LinkEvent() const { return FLinks.EventType(); }
    void SetLinkEvent(TPageLinkEventType AValue) { FLinks.SetEventType(AValue); }
    // The links' animation duration (ms) as a range; the setter rounds to whole ms.
    TRange* GetLinkAniDuration();
    void SetLinkAniDuration(TRange* AValue);
    // The links' automatic delay in milliseconds, as a range of the inspector.
    TRange* GetLinkAniAutoDelay();
    void SetLinkAniAutoDelay(TRange* AValue);
    // The links as the text of a "links" element; the setter replaces them from such a
    // text and reports the change.
    QString LinkContent() const { return FLinks.ToXmlStr(); }
    void SetLinkContent(const QString& AValue);
    // Appends a link to that page (empty: none) over a copy of AArea, or over the local
    // rectangle without one.
    TVantLink* ____AddLink(const QString& ATargetPageID, const TVantLinkArea* AArea = nullptr);
    // Appends an entry over a copy of AArea, or over the local rectangle without one.
    TInteractiveEntry* ____AddEntry(const TVantLinkArea* AArea = nullptr);
    TInteractiveEntry* AddDefaultEntry() { return ____AddEntry(nullptr); }
    // Every link to that page loses its target and its area (it no longer catches a
    // press); nothing for an empty ID.
    void EmptyLink(const QString& ALinkTargetPageID);

    // ---- link and interaction flags ----
    bool LinkFlagVisible() const { return FLinkFlagVisible; }
    void SetLinkFlagVisible(bool AValue);
    bool InteractiveFlagVisible() const { return FInteractiveFlagVisible; }
    void SetInteractiveFlagVisible(bool AValue);
    float LinkAreaOpacity() const { return FLinkAreaOpacity; }
    void SetLinkAreaOpacity(float AValue);
    bool IsShowLinkAreaWhenHover() const { return FIsShowLinkAreaWhenHover; }
    virtual void SetIsShowLinkAreaWhenHover(bool AValue) { FIsShowLinkAreaWhenHover = AValue; }
    bool IsSupportSetAsSource() const { return FIsSupportSetAsSource; }
    void SetIsSupportSetAsSource(bool AValue) { FIsSupportSetAsSource = AValue; }
    bool IsSupportSetAsTarget() const { return FIsSupportSetAsTarget; }
    void SetIsSupportSetAsTarget(bool AValue) { FIsSupportSetAsTarget = AValue; }
    bool IsIgnoreLongPress() const { return FIsIgnoreLongPress; }
    void SetIsIgnoreLongPress(bool AValue) { FIsIgnoreLongPress = AValue; }
    bool IsStopTriggerInteractionByMouseUp() const { return FIsStopTriggerInteractionByMouseUp; }
    void SetIsStopTriggerInteractionByMouseUp(bool AValue) { FIsStopTriggerInteractionByMouseUp = AValue; }
    bool InteractionHasExecuted() const { return FInteractionHasExecuted; }
    void SetInteractionHasExecuted(bool AValue) { FInteractionHasExecuted = AValue; }
    bool IsToggled() const { return FIsToggled; }
    void SetIsToggled(bool AValue) { FIsToggled = AValue; }
    const QString& IgnoreRestorePropName() const { return FIgnoreRestorePropName; }
    void SetIgnoreRestorePropName(const QString& AValue) { FIgnoreRestorePropName = AValue; }
    // Enumeration values the inspector hides, per property.
    QList<THiddenEnumEntry>& HiddenEnumList() { return FHiddenEnumList; }

    // ---- interaction vocabulary ----
    // The commands the component offers as an interaction target, with their default
    // parameters (InitInteractiveCmdsSupported). Components whose kind keeps the base's
    // table share one; editing it gives the component its own copy first.
    const TInteractiveCommandList& InteractiveCmdsSupported() const;
    TInteractiveCommandList& EditInteractiveCmdsSupported();
    TInteractiveEventList& InteractiveEventsSupported() { return FInteractiveEventsSupported; }
    // The place the interaction editor last edited.
    TInteractiveRecord& LastInteractiveRecord() { return FLastInteractiveRecord; }
    TVantComponent* InteractiveSourceCom() const { return FInteractiveSourceCom; }
    void SetInteractiveSourceCom(TVantComponent* AValue) { FInteractiveSourceCom = AValue; }
    // Adds an event record under its caption.
    static void AddSupportedEvent(TEventRecoList& AList, const QString& AEventType, const QString& ACaption,
                                  TEventCategory ACategory, bool AIsMust);
    // Fills AEvents (emptied first) with the component's trigger events; with a target,
    // only those whose caption the target accepts as a target event, or that are must.
    void QueryInteractiveEventsSupported(TEventRecoList& AEvents, TVantComponent* ATargetCom);
    // Empty when ATargetCom may become a target of AEntry's event AEventType; otherwise
    // the reason shown to the user.
    QString QueryCanSetAsInteractiveTarget(TInteractiveEntry* AEntry, const QString& AEventType,
                                           TVantComponent* ATargetCom, const QString& ACmdName);
    // Gives the supported command its animation and delay parameters with their defaults.
    void AddDefaultAniParams(const QString& ACmdName);
    // Adds to AEntry, under AEventType, a target for ATargetCom holding a copy of the
    // target's supported command ACmdName. Raises "A Entry parameter must be assigned."
    // when the entry or the target is missing.
    TInteractiveRecord AddInteractiveCmd(TInteractiveEntry* AEntry, const QString& AEventType,
                                         TVantComponent* ATargetCom, const QString& ACmdName, bool IsChecked);
    // Whether any entry holds a "Terminate" command on that target.
    bool HasTerminteCmd(const TVantComponent* ATargetCom) const;
    // Empties the entries and adds the default one.
    void ClearInteractiveDatas();
    // Removes the target with that ID from every entry (and forgets the last edited
    // place when it was that target).
    void RemoveInteractiveTargetByID(const QString& ATargetID);
    // Whether any entry has a target with that ID.
    bool HasInteractiveTarget(const QString& ATargetID) const;
    // The entries as the component writes them (its "interactiveData" element inside a
    // "controlProperties" element), as text, and back (the entries are replaced; the last
    // edited place is forgotten).
    QString InteractionsXmlText() const;
    void SetInteractionsXmlText(const QString& AText);

    // ---- pointer handling and preview ----
    // The mouse operations: the editor's selection and hover, and in preview clicks,
    // double clicks, right clicks, long presses, hover events and state looks.
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DblClick() override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    // The first valid entry and the first valid link whose areas hold the local point; a
    // found link takes the component's link animation and duration.
    void FillTrigger(TTriggerRecord& ATrigger, const QPointF& AMousePos);
    // Whether the trigger holds a valid link or a valid entry.
    bool IsExistsInteractionByTriiger(const TTriggerRecord& ATrigger) const;
    // The first valid link under a local point; nullptr when none.
    TVantLink* GetPageLinkByPoint(const QPointF& ALocalPoint) const;
    // The index of the first link whose area holds the local point; -1 when none.
    int GetLinkIndexByPoint(const QPointF& ALocalPoint) const;
    // Starts the event's interaction, or (for a click event on a link) schedules the jump
    // to the link's page 10 ms later; true when a jump was scheduled.
    bool TriggerInteraction(const QString& AEventType, const TTriggerRecord& ATrigger, bool IsForceExecInteraction);
    // Hands the first behaviour of the entry's checked event of that type to the
    // interaction player once every target component is found on the page.
    void StartInteraction(const QString& AEventType, TInteractiveEntry* AEntry, TVantComponent* ARootSource);
    // Writes back the property values interactions changed, except IgnoreRestorePropName.
    void RestorePropsForInteraction();
    // Whether the component reacts in preview: a valid link, a valid entry, states that
    // are all checked, or an external address.
    bool HasPreviewResponse() const;
    // Property values saved before interactions changed them (the player fills it).
    QList<TPropNameValue>& InteractivePropDictionary() { return FInteractivePropDictionary; }
    const TTriggerRecord& CurrentHoverTrigger() const { return FCurrentHoverTrigger; }
    // The link (else entry) area under the pointer in preview; -1 for none.
    int HoveredLinkAreaIndex() const { return FHoveredLinkAreaIndex; }
    QPointF MousePos() const { return FMousePos; }
    QPointF MouseDownPoint() const { return FMouseDownPoint; }
    bool IsForceHitTestInPreview() const { return FIsForceHitTestInPreview; }
    void SetIsForceHitTestInPreview(bool AValue) { FIsForceHitTestInPreview = AValue; }
    bool IsIgnorenalHitTestCheckInPreview() const { return FIsIgnorenalHitTestCheckInPreview; }
    void SetIsIgnorenalHitTestCheckInPreview(bool AValue) { FIsIgnorenalHitTestCheckInPreview = AValue; }

    // ---- property access by name ----
    // The published property's value as a variant (see TVantPropertyResolver); an empty
    // variant when there is no such property or it cannot be read (logged).
    QVariant GetComponentPropValue(const QString& APropName) const;
    // Writes the published property from a variant; nothing for an unknown name or a
    // value that does not convert. The page worker's IsValueFromInspector flag is set
    // for the duration of the write.
    void SetComponentPropValue(const QString& APropName, const QVariant& AValue);
    // Applies a value edited in the inspector: with AState, to that state entry only;
    // without, to the property, keeping width and height together when proportions are
    // kept, and telling the page worker which sizes changed.
    void InspectorValueToProperty(const QString& APropName, const QVariant& AValue, TVantComState* AState = nullptr);

    // ---- per-state values ----
    TVantComStateList& States() { return FStates; }
    const TVantComStateList& States() const { return FStates; }
    // The states offered, in order (mouse over, mouse down).
    const QList<TVantComStateReco>& StatesSupported() const { return FStatesSupported; }
    bool IsInState() const { return FIsInState; }
    // None of the following does anything for a composite component (ICompositeCom).
    // Writes the value of every checked entry of that state into its property.
    void ApplyState(const QString& AStateType);
    // Writes the saved value of every checked entry of that state back.
    void RestoreState(const QString& AStateType);
    // Saves the current value of every checked entry's property.
    void SaveStateOldValues();
    // Writes the saved value of every checked entry back.
    void RestoreAllStates();
    // At least one entry, and every entry checked.
    bool HasAllStatesChecked() const;

    // ---- inspector coupling ----
    void SetInspectorPropVisible(const QString& APropName, bool AVisible);
    void SetInspectorPropEnabled(const QString& APropName, bool AEnabled);
    void DispatchLibraryChange(TLibType ALibType);
    void SetPropInitiaToInspector() { UpdateInspectorProps(); }

    // ---- assist toolbar ----
    // The actions the assist toolbar offers for the component (none in the base).
    TVantComAssistActionKinds AssistActionKinds() const { return FAssistActionKinds; }
    void SetAssistActionKinds(TVantComAssistActionKinds AValue) { FAssistActionKinds = AValue; }
    // Runs an action of the assist toolbar; nothing in the base.
    virtual void ExecuteAssistActionKind(TVantComAssistActionKind AActionKind) { Q_UNUSED(AActionKind); }

    // ---- platform queries ----
    bool IsMobilePlatform() const;
    bool IsWebPlatform() const;
    bool IsLandscapePage() const;
    int GetDefaultBarHeight() const { return IsMobilePlatform() ? 62 : 36; }
    int GetDefaultButtonHeight() const { return IsMobilePlatform() ? 54 : 28; }
    int GetDefaultInputHeight() const { return IsMobilePlatform() ? 50 : 24; }
    int GetDefaultItemHeight() const { return IsMobilePlatform() ? 62 : 25; }
    int GetDefaultIconSize() const { return IsMobilePlatform() ? 32 : 24; }
    int GetDefaultTextSize() const { return IsMobilePlatform() || IsWebPlatform() ? 14 : 12; }
    // The page worker's page scale, 1 x 1 without one.
    QSizeF CurrentPageScale() const;
    int GetScrollBarWidth() const { return FShowHorizontalScrollBar || FShowVerticalScrollBar ? 14 : 0; }

    // ---- painting ----
    // Model skin, face, scroll bars and flags when shown, the hidden look otherwise; the
    // selection look in the editor, the link areas in preview.
    void Paint(QPainter& ACanvas) override;
    // The local rectangle shrunk by the canvas padding.
    QRectF GetPaddingRect() const;
    // The 16 x 16 flag rectangle at the bottom-right corner of the link's area.
    static QRectF GetLinkFlagRect(const TVantLink* ALink);
    // Copies the area rectangle and shape of the link at AIndex onto the entry at AIndex
    // (kinds with several items call it after laying out their link areas).
    void SyncEntryAreaFromLink(int AIndex);
    // Scroll bars: the bar rectangles (explicit or default) and the thumbs' travel.
    QRectF GetVerticalProgressBarRect() const;
    QRectF GetHorizontalProgressBarRect() const;
    QRectF GetVerticalProgressRect() const;
    QRectF GetHorizontalProgressRect() const;
    // The remark flag control; nullptr until a remark is first shown.
    TVantControl* RemarkFlag() const { return FRemarkFlag; }
    // The base component has no hint text: cancels its hint in the hint service.
    void SetHint();

    // ---- events (assigned by the page editor and the main window) ----
    TComTriggerLinkEvent OnTriggerLinkEvent;
    TComNotifyEvent OnBeforeDestroy;
    TComNotifyEvent OnTriggerExternalLinkEvent;
    TComLinkTriggerEvent OnComLinkEnter;
    TComLinkTriggerEvent OnComLinkLeave;
    TControlMouseEvent OnRemarkMouseDownDispatch;
    TOnAssistActionKindEvent OnBeforeAssistActionKind;
    TOnAssistActionKindEvent OnAfterAssistActionKind;
    TComInteractiveParamChangedEvent OnInteractiveParamChanged;
    TComNotifyEvent OnInteractionStart;
    TComNotifyEvent OnInteractionFinish;
    TComNotifyEvent OnBeforeStopPreviewFinished;

    // ---- virtual operations, in their order ----
    virtual void DrawModelSkin(QPainter& ACanvas);
    virtual void DrawDefaultSkin(QPainter& ACanvas);
    virtual void DoInspectorValueChanged() {}
    virtual void DoPreviewLinkItemDown(int AIndex) { Q_UNUSED(AIndex); }
    virtual void DoPreviewMouseDown() {}
    virtual void DoPreviewPress() {}
    // Sets up a link just added by ____AddLink; the base makes it a page link.
    virtual void InitNewLink(TVantLink* ALink) { ALink->LinkType = ltPageLink; }
    virtual void PrepareCache() {}
    virtual void DoSetIsShow(bool AValue) { Q_UNUSED(AValue); }
    virtual void DoEditingChanged(bool AValue) { Q_UNUSED(AValue); }
    virtual void DoSetSizeLocked(bool AValue);
    virtual QString GetDisplayName() const;
    virtual void DrawComSkin(QPainter& ACanvas);
    virtual void DoIsAutoSizeChanged(bool AValue) { Q_UNUSED(AValue); }
    virtual void DoBorderVisibleChanged(bool AValue) { Q_UNUSED(AValue); }
    virtual QRectF GetSnapAlignInnerRect() const { return GetContentRect(); }
    // True when a local point lies in the local rectangle.
    virtual bool DoContainSelectionPoints(const QPointF& APoint) const;
    // The editor's selection look: the hover frame inside a rubber band or while
    // hovered, the selected frame while selected (not while a snapshot is made).
    virtual void DrawSelection(QPainter& ACanvas);
    // One-pixel frame: red with the size locked, blue with auto size, else cyan.
    virtual void DrawHoverFrame(QPainter& ACanvas);
    // The frame over a light fill of the same cyan when the component can move.
    virtual void DrawSelectedFrame(QPainter& ACanvas);
    virtual void DrawFace(QPainter& ACanvas) { Q_UNUSED(ACanvas); }
    // Places the first link's and the first entry's areas on the padding rectangle and
    // draws their flags. Runs at every paint of a component in a group; kinds with
    // several items lay out one area per item.
    virtual void UpdateLinkAreas(QPainter& ACanvas);
    // Takes padding, measured size, multi-line flag and colours from the model.
    virtual void LoadLookFromModel();
    // Shows the remark flag while there is a remark and flags are shown, else hides it.
    virtual void UpdateRemarkFlag();
    // Entering preview decides the hit test and saves the state values; leaving restores
    // the hit test, what interactions changed and the state values.
    virtual void DoPreviewModeChanged(bool AValue);
    virtual QRectF GetContentRect() const;
    // Base: SizeLocked shown only without auto size and IsAutoSize only when unlocked.
    virtual void UpdateInspectorProps();
    virtual void DoLinkAreaOpacityChanged() {}
    // The base offers "Change Visibility", "Move", "Scale", "Resize", "Rotate" and
    // "Terminate" with their default parameters.
    virtual void InitInteractiveCmdsSupported();
    virtual void DoBeforeStartInteraction() {}
    // The events the component offers as a trigger: click, then long press (phone and
    // pad) or right click and double click, then load.
    virtual void GetInteractiveEventsSupported(TEventRecoList& AList);
    // The events the component can use as an interaction target; the trigger events.
    virtual void GetEventsSupportedAsTarget(TEventRecoList& AList);
    virtual void doBeforeStopPreviewAction();
    // Writes the component into ANode, its "control" element: the attributes, then under
    // "controlProperties" the children "basic", "states", "externalURL", "remarkText",
    // "scrollbar", "links" and "interactiveData". Kinds call this first, then append
    // their own children of "controlProperties".
    virtual void PropertyToXML(pugi::xml_node ANode);
    // Reads the component from a "control" element that may lack any attribute or child
    // (the missing ones take their defaults). A value that cannot be read is skipped.
    virtual void XMLToProperty(pugi::xml_node ANode);
    // The child of "controlProperties" that holds the elements of the components inside
    // this one (groups: "groupChildrenDescriptors"); nullptr when there is none.
    virtual const char* ChildrenElementName() const { return nullptr; }
    virtual void DoDoubleClickBySel() {}
    // The rectangle the component really covers, for snapshots and export.
    virtual QRectF GetValidBound() const;
    // Whether R (in the parent's coordinates) meets the component's rectangle.
    virtual bool IntersectsWith(const QRectF& R) const;
    virtual QSizeF GetMinSize() const { return FMinSize; }
    // An outline for the selection look; empty in the base.
    virtual QPainterPath GetSelectionPath() const { return QPainterPath(); }
    virtual float GetSelectionStrokeThickness() const { return 0; }
    // The Return key on the selected component; true when handled.
    virtual bool DoExecuteReturn() { return false; }
    virtual void doAfterInteractionFinish(bool AIsByTerminate);
    // Whether preview may jump to another page.
    virtual bool doBeforeSkipPage() { return true; }

signals:
    // Emitted first thing in the destructor, while every member is still alive.
    void BeforeDestroy(TVantComponent* ASender);

protected:
    // The kind's own setup after the base has read the catalogue and written the first
    // XML: sizes, minimum size, size modes, look pictures, defaults. Call the parent first.
    virtual void DoInitialize() {}
    // While the component reads its element (SetXmlNode, and an Initialize that an
    // element follows): work that the final values decide may wait for ElementRead.
    bool IsReadingElement() const { return FReadingElement; }
    // While a TFlagSettingHeld lives (a page or paste being made): a number that no other
    // hold had, so that what a kind reads once for all the components made may be kept for
    // that hold alone; 0 when none lives.
    static quint64 HeldMaking() { return FHeldLinkFlagVisible >= 0 ? FHeldMaking : 0; }
    // While DoInitialize runs and an element is read right after: whether the element holds
    // "controlProperties", from which XMLToProperty sets the text and the kinds' own values
    // again, and whether it holds both "links" and "interactiveData", which replace the
    // links and the interaction entries whole. What reading replaces may be left undone.
    bool PropertiesFollow() const { return FPropertiesFollow; }
    bool LinksAndEntriesFollow() const { return FLinksAndEntriesFollow; }
    // Called once the element has been read.
    virtual void ElementRead() {}
    // The children of "controlProperties" that XMLToProperty reads, in the order
    // PropertyToXML writes them.
    static constexpr std::array<const char*, 7> ComPropChildNames{
        "basic", "states", VantComXml::ExternalURL, VantComXml::RemarkText, "scrollbar", "links", "interactiveData"};
    // XMLToProperty's reading with the element's "controlProperties" (AProps, null when
    // it has none) and the first child of each of ComPropChildNames in it (AFound, null
    // ones for those missing) looked up already: a kind that reads more children of
    // "controlProperties" looks them all up in one walk.
    void ReadComElement(pugi::xml_node ANode, pugi::xml_node AProps, const pugi::xml_node* AFound);
    float HitMargin() const override { return FBoundGap; }
    // Painting steps and the kinds' item flags.
    void FillBackground(QPainter& ACanvas);
    // The link and entry flags of item AIndex (editor only).
    void DrawItemFlags(QPainter& ACanvas, int AIndex);
    void DrawPreviewLinkAreas(QPainter& ACanvas);
    void DrawScrollBars(QPainter& ACanvas);
    void DrawVerticalScrollBar(QPainter& ACanvas);
    void DrawHorizontalScrollBar(QPainter& ACanvas);
    // Call after changing FBoundGap outside construction.
    void BoundGapChanged() { HitMarginChanged(); }
    void AddSupportedState(const QString& AStateType, const QString& ACaption);
    // An inspector edit of "TextSize": text components stop using the default text size.
    virtual void DoTextSizeFromInspector() {}

    // The document the component's own element lives in, one element per component at
    // its top: shared by the components of one tree (the root group makes it), so that
    // each element takes its share of the document's pages rather than a page of its own.
    std::shared_ptr<pugi::xml_document> FElementStore;
    pugi::xml_document& FXmlDoc;
    // Writes and reads within the component's own element. A component made to read an
    // element holds none until that element moves in (TakeXmlNode, SetXmlNode), which
    // would only replace an empty one: OwnElement() makes the empty one if it is asked for
    // before.
    mutable pugi::xml_node FXmlElement;
    pugi::xml_node OwnElement() const;

    QString FID;
    QString FTypeID;
    TVantComModel* FModel = nullptr;
    QString FCaption;
    QString FAlias;
    TVantGroupBase* FParentGroup = nullptr;
    int FZOrder = 0;
    int FIsInGroup = 0;
    TRectRatios FRectRatios;

    QSizeF FMinSize{4, 4};
    TRange FRotation{0, -360, 360, 1};
    TComSizeModes FSizeModes{SmHori, SmVert};
    TComSizeModes FNormalSizeMode{SmHori, SmVert};
    bool FSizeLocked = false;
    bool FIsAutoSize = false;
    int FMeasuredW = 0;
    int FMeasuredH = 0;
    static constexpr float DefaultBoundGap = 1;
    float FBoundGap = DefaultBoundGap;
    bool FIsProportionAlways = false;
    bool FIsSizingProportionAllowed = true;
    bool FIsSnapAlignInnerRect = false;
    bool FCanMove = true;
    bool FLocked = false;
    QMarginsF FCanvasPadding;

    TAlphaColor FColor = 0xFFFFFFFF;
    TAlphaColor FBorderColor = 0xFF444444;
    bool FBorderVisible = true;
    bool FIsActualBorderVisible = true;
    TAlphaColor FBackgroundColor = 0xFFFFFFFF;
    TRange FAlpha{1, 0, 1, 0.1f};
    TRange FAlpha100{100, 0, 100, 10};
    TVantComStatus2 FStatus = MsEnabled;
    bool FIsMultiLineText = false;
    bool FCanDrawModelSkin = true;
    bool FIsAutoDrawlSkin = true;
    bool FIsFillSelectedBackground = true;
    bool FShowHorizontalScrollBar = false;
    bool FShowVerticalScrollBar = false;
    TRange FHScrollProgress{0, 0, 100, 10};
    TRange FVScrollProgress{0, 0, 100, 10};
    bool FShowHorizontalBarAllowed = true;
    bool FShowVerticalbarAllowed = true;
    QRectF FHScrollBarRect;
    bool FIsUseHScrollBarRect = false;
    QRectF FVScrollBarRect;
    bool FIsUseVScrollBarRect = false;
    // The pens and brushes of the selection look and of the hidden look, made with the
    // first painting or request that needs them (most components are never selected or
    // hidden while shown).
    struct TLooks {
        QPen SelStroke{QColor::fromRgba(0xFF41C7D6)};
        QBrush SelFill{QColor::fromRgba(0xFF41C7D6)};
        QPen NoShowStroke{QColor::fromRgba(0x30000000), 1, Qt::DashLine};
        QBrush NoShowFill{QColor::fromRgba(0x30FFFF00)};
    };
    TLooks& Looks();
    std::unique_ptr<TLooks> FLooks;

    bool FIsShow = true;
    bool FIsEditing = false;
    bool FIsSelected = false;
    bool FIsInMultiSelectScope = false;
    bool FIsHovered = false;
    bool FIsMakingSnapShot = false;
    TSelectionMode FSelectionMode = SmAuto;
    bool FIsPreview = false;
    bool FHintVisible = true;
    bool FCanEdited = true;
    bool FIsFocusState = false;
    bool FIsDisableState = false;
    bool FIsSelectedState = false;

    QString FRemarkText;
    bool FRemarkFlagVisible = true;
    bool FRemarkTextShowed = false;
    QString FExternalURL;
    bool FIsCommentCom = false;
    QString FTooltip;
    TVantComAssistActionKinds FAssistActionKinds;

    bool FLinkFlagVisible = true;
    bool FInteractiveFlagVisible = true;
    float FLinkAreaOpacity = 0;
    bool FIsShowLinkAreaWhenHover = false;
    bool FIsSupportSetAsSource = true;
    bool FIsSupportSetAsTarget = true;
    bool FIsIgnoreLongPress = false;
    bool FIsStopTriggerInteractionByMouseUp = false;
    bool FInteractionHasExecuted = false;
    bool FIsToggled = false;
    QString FIgnoreRestorePropName;
    QList<THiddenEnumEntry> FHiddenEnumList;

    TVantLinks FLinks;
    TRange FLinkAniDuration{400, 0, 1000000, 100};
    TRange FLinkAniAutoDelay{0, 0, 1000000, 100};
    TInteractiveEntries FInteractiveEntries;

    TVantComStateList FStates{this};
    QList<TVantComStateReco> FStatesSupported;
    bool FIsInState = false;

    std::shared_ptr<TInteractiveCommandList> FInteractiveCmdsSupported;
    TInteractiveEventList FInteractiveEventsSupported;
    TInteractiveRecord FLastInteractiveRecord;
    QPointer<TVantComponent> FInteractiveSourceCom;

    // Mouse bookkeeping of the editor and preview handling; times on the program's
    // millisecond clock (TVantClock).
    QPointF FMousePos;
    QPointF FMouseDownPoint;
    qint64 FMouseDownTickcount = 0;
    qint64 FMouseUpTickcount = 0;
    int FDblClickCount = 0;
    // Set when the framework's double click of the current press has asked for the
    // double-click interaction; the release that ends that press then asks no more.
    bool FDblClickByFramework = false;
    bool FLeftBtnPress = false;
    TClockTimer* FLongPressTimer = nullptr;
    TTriggerRecord FCurrentHoverTrigger;
    TTriggerRecord FLastHoverTrigger;
    QRectF FLastHoverArea;
    // What lay under the pointer when hover events last fired in preview (leave and enter
    // fire only when its entry changes).
    TTriggerRecord FHoverEventTrigger;
    int FHoveredLinkAreaIndex = -1;
    bool FOldHitTest = true;
    bool FIsForceHitTestInPreview = false;
    bool FIsIgnorenalHitTestCheckInPreview = false;
    QList<TPropNameValue> FInteractivePropDictionary;

    // Scroll-bar pictures, loaded on first need (index: vertical track, vertical thumb,
    // horizontal track, horizontal thumb), and their disabled copies; made with the
    // first picture asked for (most components never show scroll bars).
    struct TScrollBarPictures {
        QImage Normal[4];
        QImage Disabled[4];
    };
    mutable std::unique_ptr<TScrollBarPictures> FScrollBarPictures;
    QPointer<TVantControl> FRemarkFlag;

private:
    friend class TVantGroupBase;
    // SetXmlNode's kind check: raises when AElement is of another kind. True when its kind
    // attribute holds the very bytes XmlSetAttr writes for the component's kind.
    bool CheckElementKind(const pugi::xml_node& AElement) const;
    // Reads the component's own element, once it holds what SetXmlNode gave it (with the
    // kind attribute of the element checked, AKindHeld as CheckElementKind told).
    void ReadOwnElement(bool AKindHeld);
    void DrawHiddenLook(QPainter& ACanvas);
    // The one-pixel frame and its colour by the size rules.
    void DrawSelectionFrame(QPainter& ACanvas);
    void UpdateSelStrokeColor();
    // A scroll-bar picture, loaded on first need; with AForState the disabled copy while
    // the component is disabled.
    const QImage& ScrollBarPicture(int AIndex, bool AForState) const;
    // A press in the editor without Shift or Ctrl: selection, the selection frame, the
    // component under the point or a rubber band.
    void EditMouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY);
    void HandlePreviewMouseUp(Qt::MouseButton AButton);
    bool IsDoubleLClick();
    void ProccessMouseUp(bool IsDouble);
    void LongPressTimerFired();
    // Preview hover events on desktop and web pages with several entries.
    void FireHoverEvents(const TTriggerRecord& ATrigger);
    // The trigger without the link or entry the component no longer has (a kept trigger
    // may outlive them when links or entries are replaced).
    TTriggerRecord LiveTrigger(const TTriggerRecord& ATrigger) const;
    void DispatchPropertyChange(const QString& APropName);
    // Links repaint the component when they change.
    void BindLinks();
    // Writes the values (or the saved values) of the checked entries of that state (of
    // every state without one); false, writing nothing, for a composite component.
    bool WriteCheckedStates(const QString* AStateType, bool AOldValues);

    bool FInitialized = false;
    bool FReadingElement = false;
    bool FPropertiesFollow = false;
    bool FLinksAndEntriesFollow = false;
    static pugi::xml_node FFollowingElement;
    static bool FFollowingKeepsID;
    static const QString* FFollowingID;
    // The flag setting held by a TFlagSettingHeld: -1 none, else 0 or 1.
    static int FHeldLinkFlagVisible;
    static quint64 FHeldMaking;
};

// The base of every group: the children as items in z-order, and what the component
// base needs of its group (the root group's IDs and page worker, hover and selection).
class TVantGroupBase : public TVantComponent {
    Q_OBJECT
public:
    TVantGroupBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    // Frees the remaining children, last first.
    ~TVantGroupBase() override;

    // The children; index = z-order (0 = bottom).
    const QList<TVantComponent*>& Items() const { return FItems; }
    virtual bool IsRootGroup() const { return false; }
    // The root group of the page; raises "Vantplex internal error, not find root group!"
    // when the chain of parent groups does not end at one.
    TVantGroupBase* RootGroup();
    // A new component ID (a GUID text); asked of the root group.
    virtual QString MakeComID();
    // The page worker reference the root group keeps.
    IVantPageWorker* PageWorkerRef() const { return FPageWorkerRef; }
    // Clears the hovered state of every child but ACom.
    void ClearHoverExcept(const TVantComponent* ACom);
    // Renumbers the children's z-orders by list position, from AFrom on.
    void ResetComsZOrder(qsizetype AFrom = 0);
    virtual void SelNone() = 0;
    virtual void SelOneItem(TVantComponent* ACom) = 0;

protected:
    friend class TVantComponent;
    // Makes AGroup the component's parent group (groups handing a child to another).
    static void SetItemParentGroup(TVantComponent* ACom, TVantGroupBase* AGroup) { ACom->FParentGroup = AGroup; }
    // Takes the last child out of the list and off this control, then deletes it.
    void ReleaseLastItem();
    // A child being destroyed, from wherever it is freed (told first thing in its
    // destructor, while the child is still whole): what the group keeps of it beyond the
    // item list goes. Nothing in the base.
    virtual void ChildDestroying(TVantComponent* AChild) { Q_UNUSED(AChild); }
    QList<TVantComponent*> FItems;
    // The child being deleted by ReleaseLastItem, already out of FItems.
    TVantComponent* FReleasingItem = nullptr;
    IVantPageWorker* FPageWorkerRef = nullptr;
};

// Constructs a component of class T and runs its second construction phase.
template <class T>
T* NewComponent(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
{
    T* com = new T(AParentGroup, AComTypeID, AZOrder);
    try {
        com->Initialize();
    } catch (...) {
        delete com;
        throw;
    }
    return com;
}
