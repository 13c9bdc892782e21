/*
 * Gives a page component its identity, geometry, look, per-state values, links and interaction
 * entries, and carries them to and from its XML element. The constructor enters the component into
 * its parent group; Initialize must follow, and adds the look and either writes the element or
 * leaves that to the one about to be read. Reading runs from SetXmlNode or TakeXmlNode through
 * ReadOwnElement to ReadComElement, writing through PropertyToXML. The components of a group tree
 * share one XML document, in which a component owns one element. Groups own their items and number
 * them by their place in the list.
 */
#include "components/VantComponent.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "components/PageWorkerServices.h"
#include "foundation/core/Rounding.h"
#include "foundation/settings/AppOption.h"
#include "foundation/core/GlobalTypes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlLookup.h"
#include "foundation/core/XmlValues.h"
#include "interactions/ElementAttributes.h"
#include "components/ComponentServices.h"

namespace {

// Hands the id through, so that the check can run inside the base class initialiser: an empty id
// raises before any member is set up and before the component enters a parent.
const QString& CheckedComTypeID(const QString& AComTypeID)
{
    if (AComTypeID.isEmpty())
        throw TVantException(QStringLiteral("Com type ID error. "));
    return AComTypeID;
}

// The catalogue entry of a kind; nullptr when the catalogue has none.
TVantComModel* LookUpModel(const QString& ATypeID)
{
    return ComModelManager()->GetModel(ATypeID);
}

// Sets attribute AName of ANode to AValue (XmlSetAttr) unless it holds those very bytes.
void SetTextAttrIfOther(pugi::xml_node ANode, const char* AName, const QString& AValue)
{
    if (const pugi::xml_attribute attr = ANode.attribute(AName); attr && XmlTextHolds(attr.value(), AValue))
        return;
    XmlSetAttr(ANode, AName, AValue);
}

// The topmost group above (and including) AGroup.
TVantGroupBase* TopGroup(TVantGroupBase* AGroup)
{
    // A null AGroup skips the loop and comes back as null.
    while (AGroup && AGroup->ParentGroup())
        AGroup = AGroup->ParentGroup();
    return AGroup;
}

// The states every component starts with.
struct TFirstStates {
    TFirstStates()
    {
        StatesSupported.append(TVantComStateReco{StateMouseOver, QStringLiteral("鼠标经过时")});
        StatesSupported.append(TVantComStateReco{StateMouseDown, QStringLiteral("点击时")});
    }
    QList<TVantComStateReco> StatesSupported;
};

// The user's setting for the editor's link, interaction and remark flags.
bool LinkFlagSetting()
{
    return GetAppOption().Read(QStringLiteral("comLinkFlagVisible"), true, QStringLiteral("app")).toBool();
}

} // namespace

// The root group takes any kind, also those that CanComKindLiveInGroup refuses; the kind matters
// only in nested groups. A "PopupMenu" can thus be made on the root group but not in a group on
// it, and without a group nothing can be made.
bool CanCreateComToHere(const TVantGroupBase* AGroup, const QString& ATypeID)
{
    if (!AGroup)
        return false;
    return AGroup->IsRootGroup() || CanComKindLiveInGroup(ATypeID);
}

bool CanComKindLiveInGroup(const QString& ATypeID)
{
    if (ATypeID == QLatin1String("Master"))
        return false;
    // The match is exact and case-sensitive, and a kind that is not listed is allowed. A new kind
    // that must stay on the root group therefore has to be added here.
    static const QStringList notInGroups = {"PopupPanel",    "PopupMenu",   "SlidingPanel",
                                            "SlidingDrawer", "AlertWindow", "HoverPanel"};
    return !notInGroups.contains(ATypeID);
}

// False as well when there is no component or no factory to ask.
bool IsInvisualInteractiveCom(const TVantComponent* ACom)
{
    IVantFactory* factory = ComFactory();
    return ACom && factory && factory->IsInvisualInteractiveCom(ACom->TypeID());
}

// =======================================================================================
// TVantComponent

TVantComponent::TVantComponent(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantControl((CheckedComTypeID(AComTypeID), nullptr)),
      FElementStore(AParentGroup ? AParentGroup->FElementStore : std::make_shared<pugi::xml_document>()),
      FXmlDoc(*FElementStore), FTypeID(AComTypeID), FParentGroup(AParentGroup)
{
    // Stays null for a kind that the catalogue lacks. GetDisplayName, LoadLookFromModel and
    // GetContentRect test for that, and new code that uses FModel has to do the same.
    FModel = LookUpModel(FTypeID);

    if (AParentGroup) {
        // RootGroup raises when the chain of parents does not end in a root group. Asking for it
        // first means that such a component has not yet entered its parent's lists.
        TVantGroupBase* root = AParentGroup->RootGroup();
        // FFollowingID is dereferenced only when an element follows and its id is to be kept, so
        // it must point to a text whenever both are set. Otherwise the root group makes a fresh
        // id.
        FID = FFollowingKeepsID && FFollowingElement ? *FFollowingID : root->MakeComID();
        // An index beyond the end is cut to the number of items: with 3 items, 10 becomes 3. A
        // negative value other than -1 takes neither branch, so the component knows its parent
        // without being among its items.
        if (AZOrder == -1)
            AParentGroup->AddControl(this);
        else if (AZOrder >= 0)
            AParentGroup->InsertControl(this, std::min<int>(AZOrder, AParentGroup->Items().size()));
    } else {
        // A component without a parent stands for a root and takes the fixed root id instead of a
        // made one.
        FID = RootGroupID;
    }

    // The editor's link, interaction and remark flags follow the user's setting.
    FLinkFlagVisible = FHeldLinkFlagVisible >= 0 ? FHeldLinkFlagVisible == 1 : LinkFlagSetting();
    FRemarkFlagVisible = FInteractiveFlagVisible = FLinkFlagVisible;
    // Page links animate only in phone and pad projects.
    IVantPageWorker* worker = AParentGroup ? PageWorker() : nullptr;
    // Without a parent no worker is asked and the platform counts as phone. PageWorker may climb
    // the parents to find its answer, so FParentGroup has to be set by now.
    const TVantPlatform platform = worker ? worker->ProjectParams().VantPlatform : MtMobile;
    if (AParentGroup && (platform == MtDesktop || platform == MtWeb || platform == MtBlank))
        FLinks.SetAnimate(AmNone);
    else
        FLinks.SetAnimate(GetAppOption().GetLastLinkAnimateType());

    // Every component starts with the same states: a shared copy.
    static const TFirstStates firstStates;
    // QList is implicitly shared, so no entries are copied here. AddSupportedState detaches the
    // list of its own component and leaves the static one as it is.
    FStatesSupported = firstStates.StatesSupported;

    // A component made to read an element takes that one in (OwnElement).
    if (!FFollowingElement)
        FXmlElement = FXmlDoc.append_child("control");

    // In phone and pad projects only the click is offered as link event.
    if (AParentGroup && IsMobilePlatform())
        FHiddenEnumList.append(THiddenEnumEntry{VantProps::LinkEvent, QStringLiteral("2,1")});
}

TVantComponent::~TVantComponent()
{
    // The derived parts of the object are gone by now, so a receiver may use only what
    // TVantComponent and its bases hold. The same goes for OnBeforeDestroy below.
    emit BeforeDestroy(this);
    if (FParentGroup)
        FParentGroup->ChildDestroying(this);
    if (OnBeforeDestroy)
        OnBeforeDestroy(this);
    // ReleaseLastItem has taken its item off the list already and marks it in FReleasingItem,
    // which spares the search. Any other component is looked up from the back; one that never
    // became an item gives -1 and removes nothing.
    if (FParentGroup && FParentGroup->FReleasingItem != this) {
        QList<TVantComponent*>& siblings = FParentGroup->FItems;
        if (const qsizetype index = siblings.lastIndexOf(this); index >= 0)
            siblings.removeAt(index);
    }
    // The document is shared with the rest of the group tree and can outlive this component, so
    // the element has to be taken out here. An empty handle is ignored by pugixml.
    FXmlDoc.remove_child(FXmlElement);
}

// The element that the next component made is going to read. The constructor tests it and
// Initialize clears it, so a component must be initialized before another one is made, or both
// would count as made to read it.
pugi::xml_node TVantComponent::FFollowingElement;
bool TVantComponent::FFollowingKeepsID = false;
const QString* TVantComponent::FFollowingID = nullptr;
// -1: nothing is held and each constructor asks the settings; 0 or 1: the flag as TFlagSettingHeld
// read it.
int TVantComponent::FHeldLinkFlagVisible = -1;
// Raised when a hold begins and not lowered when it ends, so a changed value tells that another
// hold has begun since.
quint64 TVantComponent::FHeldMaking = 0;

// Reads the user's setting once for the components made during its lifetime, which spares a
// settings lookup per component. FOuter keeps the value from before, so holds can nest: an inner
// one puts back the value of the outer one, and the outermost puts back -1.
TVantComponent::TFlagSettingHeld::TFlagSettingHeld() : FOuter(FHeldLinkFlagVisible)
{
    FHeldLinkFlagVisible = LinkFlagSetting() ? 1 : 0;
    ++FHeldMaking;
}

TVantComponent::TFlagSettingHeld::~TFlagSettingHeld()
{
    FHeldLinkFlagVisible = FOuter;
}

// Second half of the making, to be called when the constructors of the derived kind have finished:
// the casts to interfaces such as ICommentCom cannot find the derived kind before that. Further
// calls do nothing. When an element follows, whatever reading it will set is left out: the
// caption, the first writing of the element and the link and entry that the element holds itself.
void TVantComponent::Initialize()
{
    if (FInitialized)
        return;
    // Taken and cleared at once, so that a component made from here on, for instance during
    // DoInitialize, does not take this element for its own and go without one.
    const pugi::xml_node element = std::exchange(FFollowingElement, pugi::xml_node());
    FFollowingKeepsID = false;
    const bool elementFollows = !element.empty();
    FReadingElement = elementFollows;
    // Reading the element sets the caption (its own or this one).
    if (!elementFollows)
        FCaption = GetDisplayName();
    // One link without a target page and one interaction entry, both over the whole
    // component. Reading an element replaces them with those it holds.
    const pugi::xml_node props = element.child("controlProperties");
    // The result keeps the order of the names: follow[0] answers for "links", follow[1] for
    // "interactiveData". An element that lacks one of them still gets the default made below, and
    // ReadComElement later stretches it over the size read.
    static const char* const followNames[] = {"links", "interactiveData"};
    const auto follow = XmlFirstChildren(props, followNames);
    const bool linksFollow = follow[0];
    const bool entriesFollow = follow[1];
    if (!linksFollow)
        ____AddLink(QString());
    if (!entriesFollow)
        AddDefaultEntry();
    InitInteractiveCmdsSupported();
    // Has to come before PropertyToXML, so that the element of a new component carries the
    // catalogue's colours and measured size. An element that follows overwrites these values when
    // it is read.
    LoadLookFromModel();
    if (!elementFollows)
        PropertyToXML(OwnElement());
    FIsCommentCom = false;
    // Reading "controlProperties" sets the flag again.
    if (props.empty())
        if (auto* comment = dynamic_cast<ICommentCom*>(this))
            FIsCommentCom = comment->IsComment();
    {
        // Clears both flags on every way out, also when DoInitialize raises, so that they hold
        // during that call only.
        struct TFollowing {
            TVantComponent* Com;
            ~TFollowing() { Com->FPropertiesFollow = Com->FLinksAndEntriesFollow = false; }
        } following{this};
        FPropertiesFollow = !props.empty();
        FLinksAndEntriesFollow = linksFollow && entriesFollow;
        DoInitialize();
    }
    // Taken after DoInitialize, so that the modes in force by then are the ones that unlocking the
    // size brings back.
    FNormalSizeMode = FSizeModes;
    // The component entered its parent with the default margin; only a kind that set
    // another since has a change of its bounding rectangle to announce (size changes
    // announce themselves).
    if (FBoundGap != DefaultBoundGap)
        HitMarginChanged();
    FReadingElement = false;
    FInitialized = true;
}

// ---------------------------------------------------------------------------------------
// identity and tree

void TVantComponent::SetAlias(const QString& AValue)
{
    FAlias = AValue;
    Repaint();
}

// Writes the current values into the element before handing it out. PropertyToXML clears the
// element first, so handles to its children taken earlier are no longer valid afterwards.
pugi::xml_node TVantComponent::GetXmlNode()
{
    PropertyToXML(OwnElement());
    return FXmlElement;
}

// Makes the element on first need, as a component made to read one starts without any. Callers
// that want to write go through here rather than use FXmlElement, which may still be empty.
pugi::xml_node TVantComponent::OwnElement() const
{
    if (!FXmlElement)
        FXmlElement = FXmlDoc.append_child("control");
    return FXmlElement;
}

QString TVantComponent::GetDisplayName() const
{
    return FModel ? FModel->GetDisplayName() : QString();
}

// The current page worker goes first, then the one that the root group above holds. A component
// without a parent can answer only when it is a group itself, and a chain of parents that does not
// end in a root group gives nullptr. Callers have to expect null, for example while a group tree
// stands outside a page.
IVantPageWorker* TVantComponent::PageWorker() const
{
    if (IVantPageWorker* current = CurrentPageWorker())
        return current;
    TVantGroupBase* top = FParentGroup ? TopGroup(FParentGroup) : nullptr;
    if (!top) {
        auto* self = qobject_cast<const TVantGroupBase*>(this);
        return self ? self->PageWorkerRef() : nullptr;
    }
    return top->IsRootGroup() ? top->PageWorkerRef() : nullptr;
}

// The ids run from the outermost group to the innermost, without the root group: a component in
// group "b", itself in group "a" on the root, gives "a,b". The text is empty for a component
// directly on the root.
QString TVantComponent::GetGroupPathToRootGroup() const
{
    QStringList ids;
    for (TVantGroupBase* g = FParentGroup; g && !g->IsRootGroup(); g = g->ParentGroup())
        ids.prepend(g->ID());
    return ids.join(QLatin1Char(','));
}

void TVantComponent::DoChangeZOrder(int ANewIndex, bool AIsAddUndo)
{
    TVantGroupBase* parent = FParentGroup;
    if (!parent)
        return;
    // Read before the move, because ResetComsZOrder overwrites FZOrder and the undo step needs the
    // old place.
    const int oldZOrder = FZOrder;
    parent->BeginUpdate();
    parent->MoveControl(this, ANewIndex);
    parent->EndUpdate();
    const int from = parent->FItems.indexOf(this);
    // The item's present place is looked up after MoveControl, so the list ends up right whether
    // or not that call has moved it there. Moving B to 2 in A, B, C, D gives A, C, B, D. An index
    // of 9 is cut to 3, and ResetComsZOrder then replaces the 9 stored in FZOrder by the real
    // place.
    if (from >= 0 && !parent->FItems.isEmpty())
        parent->FItems.move(from, std::clamp(ANewIndex, 0, static_cast<int>(parent->FItems.size()) - 1));
    FZOrder = ANewIndex;
    parent->ResetComsZOrder();
    parent->Repaint();
    if (AIsAddUndo) {
        if (IVantPageWorker* worker = PageWorker())
            worker->AddComponentToOrderCmd(this, oldZOrder);
    }
}

// This method and the three after it record no undo step; a caller that wants one uses
// DoChangeZOrder with AIsAddUndo set.
void TVantComponent::BringToFront()
{
    if (FParentGroup)
        DoChangeZOrder(FParentGroup->Items().size() - 1, false);
}

void TVantComponent::SendToBack()
{
    DoChangeZOrder(0, false);
}

void TVantComponent::BringForward()
{
    if (FParentGroup && FZOrder < FParentGroup->Items().size() - 1)
        DoChangeZOrder(FZOrder + 1, false);
}

void TVantComponent::SendBackward()
{
    if (FZOrder > 0)
        DoChangeZOrder(FZOrder - 1, false);
}

// A locked component takes no hits from the pointer. With AIsUpdateSel, locking empties the
// parent's whole selection, not just this component's part in it, and unlocking selects this
// component.
void TVantComponent::SetIsLocked(bool AValue, bool AIsUpdateSel)
{
    FLocked = AValue;
    SetHitTest(!AValue);
    if (AIsUpdateSel && FParentGroup) {
        if (AValue)
            FParentGroup->SelNone();
        else
            FParentGroup->SelOneItem(this);
    }
}

// ---------------------------------------------------------------------------------------
// geometry

void TVantComponent::SetWidth(float AValue)
{
    // A width below the minimum is ignored, not raised to it, and the minimum counts only when
    // both its sides are non-zero. With a minimum of 40 x 20 a width of 30 changes nothing; with
    // 40 x 0 it is taken.
    const QSizeF ms = GetMinSize();
    if (ms.width() != 0 && ms.height() != 0 && AValue < ms.width())
        return;
    TVantControl::SetWidth(AValue);
}

// Follows the rule of SetWidth: the minimum counts only when both sides are set, and a smaller
// height leaves the old one in place.
void TVantComponent::SetHeight(float AValue)
{
    const QSizeF ms = GetMinSize();
    if (ms.width() != 0 && ms.height() != 0 && AValue < ms.height())
        return;
    TVantControl::SetHeight(AValue);
}

void TVantComponent::SetRotateAngle(float AValue)
{
    SetRotationAngle(AValue);
    // The stored rotation follows, so that what the user turned is what gets saved.
    FRotation.FValue = AValue;
}

void TVantComponent::SetSizeModes(TComSizeModes AValue)
{
    if (AValue == FSizeModes)
        return;
    FSizeModes = AValue;
    Repaint();
}

// Locking puts the size modes aside in FNormalSizeMode and empties them; unlocking brings them
// back unless the component sizes itself. The early return matters here: locking twice would store
// the emptied modes over the saved ones, and they would be lost.
void TVantComponent::DoSetSizeLocked(bool AValue)
{
    if (AValue == FSizeLocked)
        return;
    FSizeLocked = AValue;
    if (AValue) {
        FNormalSizeMode = FSizeModes;
        SetSizeModes(TComSizeModes());
    } else if (!FIsAutoSize) {
        SetSizeModes(FNormalSizeMode);
    }
    DispatchPropertyChange(VantProps::SizeLocked);
    // Size lock and auto size exclude each other in the inspector: while one is on, the other
    // cannot be edited. SetIsAutoSize does the counterpart.
    SetInspectorPropEnabled(VantProps::IsAutoSize, !AValue);
}

void TVantComponent::SetIsAutoSize(bool AValue)
{
    FIsAutoSize = AValue;
    DoIsAutoSizeChanged(AValue);
    DispatchPropertyChange(VantProps::IsAutoSize);
    SetInspectorPropEnabled(VantProps::SizeLocked, !AValue);
}

void TVantComponent::SetCanMove(bool AValue)
{
    if (AValue == FCanMove)
        return;
    FCanMove = AValue;
    Repaint();
}

QRectF TVantComponent::GetAbsoluteRect() const
{
    const QRectF r = TVantControl::GetAbsoluteRect();
    // The gap is a local length and is scaled before it is added to the absolute rectangle: a gap
    // of 4 at scale 2 widens it by 8 on each side.
    const qreal gx = FBoundGap * ScaleX();
    const qreal gy = FBoundGap * ScaleY();
    return r.adjusted(-gx, -gy, gx, gy);
}

// Besides the component itself, a band of FBoundGap around it counts as hit. With a size of 100 x
// 50 and a gap of 4, (-3, 20) lies in the left band and (-3, -3) in the upper one, since the upper
// and lower bands span the corners too.
bool TVantComponent::PointInObjectLocal(float AX, float AY) const
{
    if (TVantControl::PointInObjectLocal(AX, AY))
        return true;
    const float w = Width();
    const float h = Height();
    const float g = FBoundGap;
    const bool inColumns = AX >= -g && AX <= w + g; // left band .. right band
    const bool inRows = AY >= 0 && AY <= h;         // between top and bottom
    const bool above = AY >= -g && AY < 0 && inColumns;
    const bool below = AY > h && AY <= h + g && inColumns;
    const bool left = AX >= -g && AX < 0 && inRows;
    const bool right = AX > w && AX <= w + g && inRows;
    return above || below || left || right;
}

bool TVantComponent::DoContainSelectionPoints(const QPointF& APoint) const
{
    return LocalRect().contains(APoint);
}

QRectF TVantComponent::GetValidBound() const
{
    return QRectF(Position(), BoundsRect().bottomRight());
}

bool TVantComponent::IntersectsWith(const QRectF& R) const
{
    return BoundsRect().intersects(R);
}

// ---------------------------------------------------------------------------------------
// look

void TVantComponent::SetColor(TAlphaColor AValue)
{
    if (AValue == FColor)
        return;
    FColor = AValue;
    Repaint();
}

void TVantComponent::SetBorderColor(TAlphaColor AValue)
{
    if (AValue == FBorderColor)
        return;
    FBorderColor = AValue;
    Repaint();
}

void TVantComponent::SetBorderVisible(bool AValue)
{
    if (AValue == FBorderVisible)
        return;
    FBorderVisible = AValue;
    DoBorderVisibleChanged(AValue);
}

void TVantComponent::SetAlpha(TRange* AValue)
{
    FAlpha.CopyFrom(AValue);
    // An opacity beyond 0..1 draws nothing defined.
    FAlpha.Bound();
    SetOpacity(FAlpha.FValue);
}

TRange* TVantComponent::GetAlpha100()
{
    // Gives the opacity in percent: 0.5 within 0..1 becomes 50 within 0..100. The result is a
    // member filled anew on each call, so changing it has no effect until it is passed to
    // SetAlpha100.
    FAlpha100.CopyFromNewDatas(FAlpha.FValue * 100, FAlpha.FMin * 100, FAlpha.FMax * 100, FAlpha.FFrequency * 100);
    return &FAlpha100;
}

void TVantComponent::SetAlpha100(TRange* AValue)
{
    if (!AValue)
        return;
    // The percent values are divided straight into FAlpha, 75 becoming 0.75. SetAlpha then gets
    // FAlpha itself, for the sake of the bounding and of the control's opacity.
    FAlpha.CopyFromNewDatas(AValue->FValue / 100, AValue->FMin / 100, AValue->FMax / 100, AValue->FFrequency / 100);
    SetAlpha(&FAlpha);
}

void TVantComponent::SetStatus(TVantComStatus2 AValue)
{
    if (AValue == FStatus)
        return;
    FStatus = AValue;
    Repaint();
}

// The scroll value can be set in the inspector only while its bar is shown, so both are switched
// together.
void TVantComponent::SetShowHorizontalScrollBar(bool AValue)
{
    FShowHorizontalScrollBar = AValue;
    SetInspectorPropVisible(VantProps::HScrollProgress, AValue);
    Repaint();
}

void TVantComponent::SetShowVerticalScrollBar(bool AValue)
{
    FShowVerticalScrollBar = AValue;
    SetInspectorPropVisible(VantProps::VScrollProgress, AValue);
    Repaint();
}

void TVantComponent::SetHScrollProgress(TRange* AValue)
{
    FHScrollProgress.CopyFrom(AValue);
    Repaint();
}

void TVantComponent::SetVScrollProgress(TRange* AValue)
{
    FVScrollProgress.CopyFrom(AValue);
    Repaint();
}

void TVantComponent::SetHorizontalScrollBarRect(const QRectF& ARect)
{
    FHScrollBarRect = ARect;
    FIsUseHScrollBarRect = true;
}

void TVantComponent::SetVerticalScrollBarRect(const QRectF& ARect)
{
    FVScrollBarRect = ARect;
    FIsUseVScrollBarRect = true;
}

void TVantComponent::LoadLookFromModel()
{
    if (!FModel)
        return;
    IVantPageWorker* worker = PageWorker();
    // Without a page worker the platform set in the catalogue decides the measured size. Without a
    // model the method has returned already and the fields keep what they hold.
    const TVantPlatform platform = worker ? worker->ProjectParams().VantPlatform : ComModelManager()->Platforms();
    FCanvasPadding = FModel->GetPadding();
    FMeasuredW = FModel->GetMeasureWidthByPlatform(platform);
    FMeasuredH = FModel->GetMeasureHeightByPlatform(platform);
    FIsMultiLineText = FModel->GetIsMultilineText();
    FColor = Color2AlphaColor(FModel->GetBackgroundColor(), FModel->GetBackgroundAlpha());
    FBorderColor = Color2AlphaColor(FModel->GetBorderColor(), FModel->GetBorderAlpha());
}

// The area left inside the border pieces of the look and the padding; without a model it is the
// whole component. With borders of 10 and paddings of 5 on both sides, a width of 100 gives a left
// edge of 15 and a width of 70.
QRectF TVantComponent::GetContentRect() const
{
    if (!FModel)
        return LocalRect();
    const QMarginsF& p = FCanvasPadding;
    return QRectF(FModel->L.width() + p.left(), FModel->T.height() + p.top(),
                  Width() - FModel->L.width() - FModel->R.width() - (p.left() + p.right()),
                  Height() - FModel->T.height() - FModel->B.height() - (p.top() + p.bottom()));
}

// ---------------------------------------------------------------------------------------
// visibility, editing and selection state

void TVantComponent::SetIsShow(bool AValue)
{
    FIsShow = AValue;
    DoSetIsShow(AValue);
    Repaint();
}

// The component can take the keyboard focus only while it is being edited, so the focus is allowed
// before DoEditingChanged runs.
void TVantComponent::SetIsEditing(bool AValue)
{
    FIsEditing = AValue;
    SetCanFocus(AValue);
    DoEditingChanged(AValue);
}

// Within a group one item at a time is hovered, so entering this one clears the others first.
// ClearHoverExcept comes back here with false, which skips that step and ends the exchange.
void TVantComponent::SetIsHovered(bool AValue)
{
    if (AValue && FParentGroup)
        FParentGroup->ClearHoverExcept(this);
    FIsHovered = AValue;
    Repaint();
}

void TVantComponent::SetIsMakingSnapShot(bool AValue)
{
    FIsMakingSnapShot = AValue;
    Repaint();
}

bool TVantComponent::IsPreview() const
{
    // A component without a parent group is not in preview, whatever the page worker says.
    if (!FParentGroup)
        return false;
    IVantPageWorker* worker = PageWorker();
    return worker && worker->IsPreview();
}

// ---------------------------------------------------------------------------------------
// annotation, link flags

void TVantComponent::SetRemarkText(const QString& AValue)
{
    if (AValue == FRemarkText)
        return;
    FRemarkText = AValue;
    UpdateRemarkFlag();
}

void TVantComponent::SetRemarkFlagVisible(bool AValue)
{
    FRemarkFlagVisible = AValue;
    UpdateRemarkFlag();
}

void TVantComponent::SetIsCommentCom(bool AValue)
{
    FIsCommentCom = AValue;
    Repaint();
}

void TVantComponent::SetLinkFlagVisible(bool AValue)
{
    FLinkFlagVisible = AValue;
    Repaint();
}

void TVantComponent::SetInteractiveFlagVisible(bool AValue)
{
    FInteractiveFlagVisible = AValue;
    Repaint();
}

void TVantComponent::SetLinkAreaOpacity(float AValue)
{
    FLinkAreaOpacity = AValue;
    DoLinkAreaOpacityChanged();
    Repaint();
}

void TVantComponent::doBeforeStopPreviewAction()
{
    if (OnBeforeStopPreviewFinished)
        OnBeforeStopPreviewFinished(this);
}

void TVantComponent::doAfterInteractionFinish(bool AIsByTerminate)
{
    Q_UNUSED(AIsByTerminate);
    if (OnInteractionFinish)
        OnInteractionFinish(this);
}

// ---------------------------------------------------------------------------------------
// inspector coupling

void TVantComponent::SetInspectorPropVisible(const QString& APropName, bool AVisible)
{
    IVantPageWorker* worker = PageWorker();
    if (worker && worker->OnComProperitesVisibleChange)
        worker->OnComProperitesVisibleChange(this, APropName, AVisible);
}

void TVantComponent::SetInspectorPropEnabled(const QString& APropName, bool AEnabled)
{
    IVantPageWorker* worker = PageWorker();
    if (worker && worker->OnComProperitesEnableChanged)
        worker->OnComProperitesEnableChanged(this, APropName, AEnabled);
}

void TVantComponent::DispatchLibraryChange(TLibType ALibType)
{
    if (IVantPageWorker* worker = PageWorker())
        worker->DispatchLibraryChange(ALibType);
}

void TVantComponent::DispatchPropertyChange(const QString& APropName)
{
    // No list is made for a worker that tells nothing on (a page being loaded).
    if (IVantPageWorker* worker = PageWorker(); worker && worker->DispatchesPropertyChanges())
        worker->DispatchPropertiesChange({APropName});
}

void TVantComponent::UpdateInspectorProps()
{
    // Shows each of the two properties only while the other one is off, as size lock and auto size
    // exclude each other.
    SetInspectorPropVisible(VantProps::SizeLocked, !FIsAutoSize);
    SetInspectorPropVisible(VantProps::IsAutoSize, !FSizeLocked);
}

// ---------------------------------------------------------------------------------------
// property access by name

namespace {

// Sets the page worker's IsValueFromInspector flag for its lifetime.
class TValueFromInspectorScope {
public:
    explicit TValueFromInspectorScope(IVantPageWorker* AWorker) : FWorker(AWorker)
    {
        if (FWorker)
            FWorker->IsValueFromInspector = true;
    }
    // Runs on every way out of the scope, also when the write raises, so the flag cannot stay set
    // after a failed value.
    ~TValueFromInspectorScope()
    {
        if (FWorker)
            FWorker->IsValueFromInspector = false;
    }
    TValueFromInspectorScope(const TValueFromInspectorScope&) = delete;
    TValueFromInspectorScope& operator=(const TValueFromInspectorScope&) = delete;

private:
    IVantPageWorker* FWorker;
};

// Whether the variant holds a whole number of one of the integer types.
bool IsIntegerVariant(const QVariant& AValue)
{
    const int code = InteractiveVarTypeCode(AValue);
    return code == VarTypeInteger || code == VarTypeInt64;
}

} // namespace

// Lets no exception out: an unknown name gives an invalid QVariant without a word, a failed read
// gives one after a log entry. An EPropertyObjectError is logged twice, first with the name of the
// property found and then, rethrown, with the name asked for.
QVariant TVantComponent::GetComponentPropValue(const QString& APropName) const
{
    try {
        const TPublishedProp prop = TVantPropertyResolver::Find(this, APropName);
        if (!prop.IsValid())
            return QVariant();
        try {
            return TVantPropertyResolver::Read(this, prop);
        } catch (const EPropertyObjectError&) {
            AppendSysLog(
                QStringLiteral("please check TypeID: %1, PropName: %2").arg(FTypeID, QLatin1String(prop.Prop.name())));
            throw;
        }
    } catch (...) {
        AppendSysLog(QStringLiteral("GetComponentPropValue error: TypeID = %1 PropName = %2").arg(FTypeID, APropName));
    }
    return QVariant();
}

// A failed write is swallowed here, whereas InspectorValueToProperty lets it reach its caller. The
// per-state values rely on this: one that no longer fits does not stop those after it.
void TVantComponent::SetComponentPropValue(const QString& APropName, const QVariant& AValue)
{
    const TPublishedProp prop = TVantPropertyResolver::Find(this, APropName);
    if (!prop.IsValid())
        return;
    TValueFromInspectorScope scope(PageWorker());
    try {
        TVantPropertyResolver::Write(this, prop, AValue);
    } catch (...) {
        // A value that does not fit the property changes nothing.
    }
}

// With AState the value goes into the per-state list alone: the property keeps its own value,
// AValue is not looked at and no property change is announced. The caller's AState may be altered
// on the way, as its value is converted in place. Without AState the property is written, and the
// sizes that may change along with it are announced.
void TVantComponent::InspectorValueToProperty(const QString& APropName, const QVariant& AValue, TVantComState* AState)
{
    const TPublishedProp prop = TVantPropertyResolver::Find(this, APropName);
    if (AState) {
        if (prop.IsValid() && prop.Member < 0) {
            if (TVantPropertyResolver::IsObjectValued(prop.Prop) && AState->Value.metaType() == prop.Prop.metaType())
                AState->Value = TVantPropertyResolver::ObjectToVariant(prop.Prop, AState->Value);
            else if (TVantPropertyResolver::IsEnumValued(prop.Prop) && IsIntegerVariant(AState->Value)) {
                // An ordinal becomes the value's name; one that names no value stays.
                if (const char* key = TVantPropertyResolver::EnumOf(prop.Prop).valueToKey(AState->Value.toInt()))
                    AState->Value = QString::fromLatin1(key);
            }
        }
        FStates.UpdateItem(AState);
        return;
    }
    if (prop.IsValid())
        TVantPropertyResolver::Write(this, prop, AValue);

    IVantPageWorker* worker = PageWorker();
    const auto dispatch = [worker](const QStringList& ANames) {
        if (worker)
            worker->DispatchPropertiesChange(ANames, true);
    };
    // Width and height are recognised in any letter case, while "TextSize" at the end has to match
    // exactly.
    const bool isWidth = APropName.compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0;
    const bool isHeight = APropName.compare(QLatin1String("Height"), Qt::CaseInsensitive) == 0;
    // A proportional component is kept square: a width of 80 sets the height to 80 as well, and
    // the other way round.
    if (FIsProportionAlways && isWidth) {
        SetComponentPropValue(VantProps::Height, AValue);
        dispatch({VantProps::Height});
    } else if (FIsProportionAlways && isHeight) {
        SetComponentPropValue(VantProps::Width, AValue);
        dispatch({VantProps::Width});
    }
    // The sides that the size modes leave out are announced, since they may follow from the value
    // written: the height with SmHori alone, the width with SmVert alone, both with no mode at
    // all.
    if (FSizeModes == TComSizeModes{SmHori})
        dispatch({VantProps::Height});
    else if (FSizeModes == TComSizeModes{SmVert})
        dispatch({VantProps::Width});
    else if (FSizeModes.IsEmpty())
        dispatch({VantProps::Width, VantProps::Height});
    DoInspectorValueChanged();
    if (APropName == QLatin1String("TextSize"))
        DoTextSizeFromInspector();
}

// ---------------------------------------------------------------------------------------
// per-state values

void TVantComponent::AddSupportedState(const QString& AStateType, const QString& ACaption)
{
    FStatesSupported.append(TVantComStateReco{AStateType, ACaption});
}

// A null AStateType stands for every state. A composite component is left untouched and gives
// false, which keeps the callers from changing FIsInState.
bool TVantComponent::WriteCheckedStates(const QString* AStateType, bool AOldValues)
{
    if (dynamic_cast<ICompositeCom*>(this))
        return false;
    for (TVantComState* state : FStates.Items()) {
        if (state->IsChecked && (!AStateType || state->StateType() == *AStateType))
            SetComponentPropValue(state->PropName(), AOldValues ? state->OldValue : state->Value);
    }
    return true;
}

void TVantComponent::ApplyState(const QString& AStateType)
{
    if (WriteCheckedStates(&AStateType, false))
        FIsInState = true;
}

void TVantComponent::RestoreState(const QString& AStateType)
{
    if (WriteCheckedStates(&AStateType, true))
        FIsInState = false;
}

// Has to run before any state is applied: afterwards it would save the state's value as the one to
// return to, and the real one would be lost.
void TVantComponent::SaveStateOldValues()
{
    if (dynamic_cast<ICompositeCom*>(this))
        return;
    for (TVantComState* state : FStates.Items()) {
        if (state->IsChecked)
            state->OldValue = GetComponentPropValue(state->PropName());
    }
    FIsInState = false;
}

void TVantComponent::RestoreAllStates()
{
    // Two entries of the same property, say one for each pointer state, were saved in one go and
    // hold the same old value, so the order of the writes does not matter.
    if (WriteCheckedStates(nullptr, true))
        FIsInState = false;
}

bool TVantComponent::HasAllStatesChecked() const
{
    // A component without any entries gives false, although the loop alone would give true.
    if (FStates.IsEmpty())
        return false;
    for (TVantComState* state : FStates.Items()) {
        if (!state->IsChecked)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// links and interaction entries

TRange* TVantComponent::GetLinkAniDuration()
{
    // Only the value is taken from FLinks; minimum, maximum and step stay as last set. The pointer
    // leads to a member, so a change made through it reaches the links only by way of
    // SetLinkAniDuration.
    FLinkAniDuration.FValue = static_cast<float>(FLinks.AnimateDuration());
    return &FLinkAniDuration;
}

void TVantComponent::SetLinkAniDuration(TRange* AValue)
{
    if (!AValue)
        return;
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The range copied below
    // keeps the unrounded value until the getter next replaces it.
    FLinks.SetAnimateDuration(RoundHalfEven(AValue->FValue));
    FLinkAniDuration.CopyFrom(AValue);
}

TRange* TVantComponent::GetLinkAniAutoDelay()
{
    FLinkAniAutoDelay.FValue = static_cast<float>(FLinks.AnimateAutoDelay());
    return &FLinkAniAutoDelay;
}

void TVantComponent::SetLinkAniAutoDelay(TRange* AValue)
{
    if (!AValue)
        return;
    // Unlike the duration, the delay is first cut to the range that it comes with. Its FMin must
    // not exceed its FMax, as std::clamp requires.
    FLinks.SetAnimateAutoDelay(RoundHalfEven(std::clamp(AValue->FValue, AValue->FMin, AValue->FMax)));
    FLinkAniAutoDelay.CopyFrom(AValue);
}

void TVantComponent::SetLinkContent(const QString& AValue)
{
    FLinks.ImportFromXMLStr(AValue);
    BindLinks();
    DispatchPropertyChange(VantProps::LinkContent);
}

// Has to follow every import of links, so that a change in one of them repaints the component. The
// handlers hold this pointer, so the links must not outlive the component or be passed on with
// their handlers.
void TVantComponent::BindLinks()
{
    for (int i = 0; i < FLinks.Items().Count(); ++i)
        FLinks.Items()[i]->OnLinkChange = [this](TVantLink*) { Repaint(); };
}

namespace {

void CoverRect(TVantLinkArea& AArea, const QRectF& ARect)
{
    AArea.SetCoords(ARect.left(), ARect.top(), ARect.right(), ARect.bottom());
}

} // namespace

// Target and area are set before the change handler is attached, so filling the new link causes no
// repaint. Without AArea the link covers the component at its present size. InitNewLink comes
// last, when the link is complete and in the list.
TVantLink* TVantComponent::____AddLink(const QString& ATargetPageID, const TVantLinkArea* AArea)
{
    auto* link = new TVantLink;
    link->SetTargetPageID(ATargetPageID);
    if (AArea)
        link->Area.Assign(*AArea);
    else
        CoverRect(link->Area, LocalRect());
    link->OnLinkChange = [this](TVantLink*) { Repaint(); };
    FLinks.Items().Add(link);
    InitNewLink(link);
    return link;
}

TInteractiveEntry* TVantComponent::____AddEntry(const TVantLinkArea* AArea)
{
    auto* entry = new TInteractiveEntry;
    if (AArea)
        entry->Area.Assign(*AArea);
    else
        CoverRect(entry->Area, LocalRect());
    FInteractiveEntries.Items.Add(entry);
    return entry;
}

void TVantComponent::EmptyLink(const QString& ALinkTargetPageID)
{
    // The default link has an empty target, so an empty id would match it and is turned away.
    if (ALinkTargetPageID.isEmpty())
        return;
    for (int i = 0; i < FLinks.Items().Count(); ++i) {
        TVantLink* link = FLinks.Items()[i];
        // The link is emptied but stays in the list, so the number and order of the links do not
        // change.
        if (link->TargetPageID() == ALinkTargetPageID)
            link->Clear();
    }
    Repaint();
}

// ---------------------------------------------------------------------------------------
// the component element

namespace {

// The "varType" code of a state value. Unsigned 32-bit values (colours) count as long
// words, like the 64-bit integers.
int StateVarTypeCode(const QVariant& AValue)
{
    return AValue.typeId() == QMetaType::UInt ? int(VarTypeInt64) : InteractiveVarTypeCode(AValue);
}

// Only the values of the property "Text" (exactly so) are URL-encoded.
bool IsEncodedStateProp(const QString& APropName)
{
    return APropName == QLatin1String("Text");
}

// The farthest a component's place and size reach: a page far larger than any screen, and
// a million pixels keep every drawing and every whole number of the page format defined.
constexpr double KComGeometryLimit = 1000000;

// Takes the page scale out again, so that saved numbers do not depend on it: 149 at scale 2 is
// 74.5 and becomes 74, as halves go to the even neighbour, and 151 becomes 76. The bound comes
// before the rounding, so the result fits an int.
int ToPageUnits(double AValue, double AScale)
{
    return RoundHalfEven(BoundedValue(AValue / AScale, -KComGeometryLimit, KComGeometryLimit));
}

void WriteScrollBar(pugi::xml_node AParent, const char* AName, bool AIsShow, float AProgress)
{
    pugi::xml_node bar = AParent.append_child(AName);
    bar.append_child("isShow").text().set(XmlBoolText(AIsShow).toUtf8().constData());
    bar.append_child("progress").text().set(XmlSingleText(AProgress).toUtf8().constData());
}

// The shown flag (false when missing or unreadable) and the scroll value (30 when
// missing, empty or not a number) of one scroll bar.
void ReadScrollBar(const pugi::xml_node& ABar, bool& AIsShow, float& AProgress)
{
    AIsShow = false;
    if (pugi::xml_node isShow = ABar.child("isShow"))
        TryXmlTextToBool(QString::fromUtf8(isShow.text().get()), AIsShow);
    AProgress = 30;
    if (!TryXmlTextToFloat(QString::fromUtf8(ABar.child("progress").text().get()), AProgress))
        AProgress = 30;
}

} // namespace

// Writes the component's whole state into ANode, which loses all it held before. Places and sizes
// are stored without the page scale, and ReadComElement multiplies them by the scale in force when
// it reads. Optional children are written only when they hold something, so a reader has to take a
// missing one as empty.
void TVantComponent::PropertyToXML(pugi::xml_node ANode)
{
    XmlClearNode(ANode); // text, attributes and children
    const QSizeF scale = CurrentPageScale();

    // ReadComElement looks for these attributes in this order and addresses them by index. A new
    // one belongs in both places at the same position, and the indices after it move on.
    XmlAddAttr(ANode, "controlID", FID);
    XmlAddAttr(ANode, "controlTypeID", FTypeID);
    XmlAddAttr(ANode, VantComXml::IsShow, FIsShow);
    XmlAddAttr(ANode, VantComXml::Caption, FCaption);
    XmlAddAttr(ANode, VantComXml::X, ToPageUnits(X(), scale.width()));
    XmlAddAttr(ANode, VantComXml::Y, ToPageUnits(Y(), scale.height()));
    XmlAddAttr(ANode, VantComXml::Width, ToPageUnits(Width(), scale.width()));
    XmlAddAttr(ANode, VantComXml::Height, ToPageUnits(Height(), scale.height()));
    XmlAddAttr(ANode, "measuredW", FMeasuredW);
    XmlAddAttr(ANode, "measuredH", FMeasuredH);
    XmlAddAttr(ANode, "zOrder", FZOrder);
    XmlAddAttr(ANode, "locked", FLocked);
    XmlAddAttr(ANode, VantComXml::SizeLocked, FSizeLocked);
    XmlAddAttr(ANode, "isInGroup", FIsInGroup);

    pugi::xml_node props = ANode.append_child("controlProperties");
    pugi::xml_node basic = props.append_child("basic");
    XmlAddColorAttr(basic, VantComXml::Color, FColor);
    XmlAddAttr(basic, VantComXml::BorderVisible, FBorderVisible);
    XmlAddColorAttr(basic, VantComXml::BorderColor, FBorderColor);
    XmlAddAttr(basic, VantComXml::IsAutoSize, FIsAutoSize);
    XmlAddAttr(basic, VantComXml::Status, EnumValueName(FStatus));
    // Despite the attribute's name the plain opacity is written, not the percent: half opaque is
    // stored as 0.5, and reading puts it back into a range of 0 to 1.
    XmlAddAttr(basic, VantComXml::Alpha100, XmlSingleText(FAlpha.FValue));
    XmlAddAttr(basic, VantComXml::IsCommentCom, FIsCommentCom);
    XmlAddAttr(basic, "canMove", FCanMove);
    XmlAddAttr(basic, "alias", FAlias);
    XmlAddAttr(basic, VantComXml::RotationAngle, XmlSingleText(FRotation.FValue));

    pugi::xml_node states = props.append_child("states");
    for (const TVantComState* state : FStates.Items()) {
        pugi::xml_node node = states.append_child("state");
        XmlAddAttr(node, "propName", state->PropName());
        XmlAddAttr(node, "stateType", state->StateType());
        XmlAddAttr(node, "isChecked", state->IsChecked);
        const QString text = VariantToXmlText(state->Value);
        XmlAddAttr(node, "value", IsEncodedStateProp(state->PropName()) ? TextToUrlEncode(text) : text);
        // The type code goes along with the text because the text alone does not tell the type;
        // reading needs both to rebuild the value.
        XmlAddAttr(node, "varType", StateVarTypeCode(state->Value));
    }

    if (!FExternalURL.isEmpty())
        props.append_child(VantComXml::ExternalURL).text().set(FExternalURL.toUtf8().constData());
    if (!FRemarkText.isEmpty())
        props.append_child(VantComXml::RemarkText).text().set(TextToUrlEncode(FRemarkText).toUtf8().constData());
    // Both bars are written as soon as one of them is shown or has a scroll value other than 0, so
    // the values of a hidden bar are kept too.
    if (FShowVerticalScrollBar || FShowHorizontalScrollBar || FVScrollProgress.FValue != 0 ||
        FHScrollProgress.FValue != 0) {
        pugi::xml_node bars = props.append_child("scrollbar");
        WriteScrollBar(bars, "verticalScrollbar", FShowVerticalScrollBar, FVScrollProgress.FValue);
        WriteScrollBar(bars, "horizontalScrollbar", FShowHorizontalScrollBar, FHScrollProgress.FValue);
    }

    FLinks.WriteToXml(props);
    FInteractiveEntries.WriteToXml(props, FID);
}

void TVantComponent::XMLToProperty(pugi::xml_node ANode)
{
    const pugi::xml_node props = ANode.child("controlProperties");
    ReadComElement(ANode, props, XmlFirstChildren(props, ComPropChildNames).data());
}

// AFound holds the first child for each name of ComPropChildNames, as an empty handle when
// missing. By their use here the places are: 0 basic, 1 states, 2 external address, 3 remark, 4
// scroll bars, 5 links, 6 interaction entries. The order of the names and these indices must
// change together.
void TVantComponent::ReadComElement(pugi::xml_node ANode, pugi::xml_node AProps, const pugi::xml_node* AFound)
{
    // Attributes and children in the order PropertyToXML writes them (the ID and the kind,
    // read where the component is made, only walked past).
    const auto attrs = FirstAttributes<"controlID", "controlTypeID", VantComXml::IsShow, VantComXml::Caption,
                                       VantComXml::X, VantComXml::Y, VantComXml::Width, VantComXml::Height, "measuredW",
                                       "measuredH", "zOrder", "locked", VantComXml::SizeLocked, "isInGroup">(ANode);
    FIsShow = XmlAttrBool(attrs[2], true);
    const pugi::xml_attribute caption = attrs[3];
    // A missing caption falls back to the catalogue's name, while one that is present is taken as
    // it stands, even when empty.
    FCaption = caption ? XmlAttrText(caption) : GetDisplayName();

    const QSizeF scale = CurrentPageScale();
    // The limit applies to the stored number, before the scale: an x of 5000000 is read as 1000000
    // and at scale 0.5 gives 500000.
    const auto place = [](const pugi::xml_attribute& AAttr, double AMin) {
        return BoundedValue<double>(XmlAttrInt(AAttr, 0), AMin, KComGeometryLimit);
    };
    const double x = place(attrs[4], -KComGeometryLimit) * scale.width();
    const double y = place(attrs[5], -KComGeometryLimit) * scale.height();
    // (-1 stands for the measured size; a size below the minimum is refused.)
    const double w = place(attrs[6], -KComGeometryLimit) * scale.width();
    const double h = place(attrs[7], -KComGeometryLimit) * scale.height();

    FMeasuredW = XmlAttrInt(attrs[8], 0);
    FMeasuredH = XmlAttrInt(attrs[9], 0);
    FZOrder = XmlAttrInt(attrs[10], 0);
    FLocked = XmlAttrBool(attrs[11], false);
    SetSizeLocked(XmlAttrBool(attrs[12], false));
    SetHitTest(!FLocked);
    FIsInGroup = XmlAttrInt(attrs[13], 0);

    bool readLinks = false;
    bool readEntries = false;
    if (pugi::xml_node props = AProps) {
        pugi::xml_node basic = AFound[0];
        // An element without "basic" gets an empty one, so the reads below go on and yield their
        // defaults.
        if (!basic)
            basic = props.append_child("basic");
        const auto basicAttrs =
            FirstAttributes<VantComXml::Color, VantComXml::BorderVisible, VantComXml::BorderColor,
                            VantComXml::IsAutoSize, VantComXml::Status, VantComXml::Alpha100, VantComXml::IsCommentCom,
                            "canMove", "alias", VantComXml::RotationAngle>(basic);
        // The attributes are all read into locals before the first setter runs, so no value
        // depends on what a setter does to the element or to the component.
        const quint32 color = XmlAttrColor(basicAttrs[0], 0xFFFFFFFF);
        const bool borderVisible = XmlAttrBool(basicAttrs[1], false);
        const quint32 borderColor = XmlAttrColor(basicAttrs[2], 0xFF444444);
        const bool isAutoSize = XmlAttrBool(basicAttrs[3], false);
        const auto status = XmlAttrEnum(basicAttrs[4], MsEnabled);
        const float alphaValue = XmlAttrFloat(basicAttrs[5], 1);
        const bool isCommentCom = XmlAttrBool(basicAttrs[6], false);
        const bool canMove = XmlAttrBool(basicAttrs[7], true);
        const QString alias = XmlAttrText(basicAttrs[8]);
        const float rotation = XmlAttrFloat(basicAttrs[9], 0);
        SetColor(color);
        SetBorderVisible(borderVisible);
        SetBorderColor(borderColor);
        SetIsAutoSize(isAutoSize);
        SetStatus(status);
        TRange alpha(alphaValue, 0, 1, 0.1f);
        SetAlpha(&alpha);
        // A turn beyond a whole one is the same turn: kept within -360..360, where the
        // matrix of the drawing stays exact.
        FRotation.CopyFromNewDatas(std::isfinite(rotation) ? std::fmod(rotation, 360.0f) : 0.0f, -360, 360, 1);
        // The control turns by the kept angle, not by the one read: 450 is kept as 90 and -450 as
        // -90, while an infinite value or NaN becomes 0.
        SetRotationAngle(FRotation.FValue);

        if (const pugi::xml_node states = AFound[1]) {
            for (pugi::xml_node node = states.first_child(); node; node = node.next_sibling()) {
                if (node.type() != pugi::node_element)
                    continue;
                auto state = std::make_unique<TVantComState>(XmlAttrText(node.attribute("propName")),
                                                             XmlAttrText(node.attribute("stateType")));
                // Entries are appended as they were stored, without the merging that UpdateItem
                // does, so unchecked ones survive a load as well.
                state->IsChecked = XmlAttrBool(node.attribute("isChecked"), false);
                QString text = XmlAttrText(node.attribute("value"));
                if (IsEncodedStateProp(state->PropName()))
                    text = UrlDecodeToText(text);
                // A value that does not convert drops its own entry only.
                if (TryXmlTextToVariant(text, XmlAttrInt(node.attribute("varType"), 0), state->Value))
                    FStates.Add(std::move(state));
            }
        }

        FIsCommentCom = isCommentCom;
        SetCanMove(canMove);
        SetAlias(alias);

        // Children written only when they hold something.
        FExternalURL = QString::fromUtf8(AFound[2].text().get());
        FRemarkText = UrlDecodeUtf8ToText(AFound[3].text().get());

        if (const pugi::xml_node bars = AFound[4]) {
            bool isShow = false;
            // Starts as a copy of the present range, so that only the scroll value changes and
            // minimum, maximum and step come through the copying back.
            TRange progress = FVScrollProgress;
            if (pugi::xml_node bar = bars.child("verticalScrollbar")) {
                ReadScrollBar(bar, isShow, progress.FValue);
                SetShowVerticalScrollBar(isShow);
                SetVScrollProgress(&progress);
            }
            progress = FHScrollProgress;
            if (pugi::xml_node bar = bars.child("horizontalScrollbar")) {
                ReadScrollBar(bar, isShow, progress.FValue);
                SetShowHorizontalScrollBar(isShow);
                SetHScrollProgress(&progress);
            }
        }

        // As FLinks.ReadFromXml and FInteractiveEntries.ReadFromXml.
        if (const pugi::xml_node links = AFound[5]) {
            FLinks.ImportFromXML(links);
            readLinks = true;
            BindLinks();
            // Only phone and pad projects keep the animation read with the links. Without a page
            // worker the platform does not count as mobile, so it is dropped then too.
            if (!IsMobilePlatform())
                FLinks.SetAnimate(AmNone);
        }
        if (const pugi::xml_node entries = AFound[6]) {
            FInteractiveEntries.ImportXml(entries, FID);
            readEntries = true;
        }
    }

    SetWidth(static_cast<float>(w == -1 ? FMeasuredW : w));
    SetHeight(static_cast<float>(h == -1 ? FMeasuredH : h));
    SetPosition(QPointF(static_cast<float>(x), static_cast<float>(y)));
    // The link and the entry that an element without its own keeps cover the component as
    // read, as painting it makes them, not the size it had before.
    const QRectF whole = GetPaddingRect();
    if (TVantLink* link = FLinks.Items().First(); link && !readLinks)
        link->Area.SetCoords(whole.left(), whole.top(), whole.right(), whole.bottom());
    if (TInteractiveEntry* entry = FInteractiveEntries.Items.First(); entry && !readEntries)
        entry->Area.SetCoords(whole.left(), whole.top(), whole.right(), whole.bottom());
    UpdateRemarkFlag();
    Repaint();
}

// Compares the raw bytes first and gives true when they match, which tells ReadOwnElement that the
// kind need not be written again. False is left for a text that equals the kind only after
// conversion. A missing attribute reads as empty and raises like a wrong kind, as a kind id cannot
// be empty.
bool TVantComponent::CheckElementKind(const pugi::xml_node& AElement) const
{
    const pugi::xml_attribute attr = AElement.attribute("controlTypeID");
    const char* typeID = attr.value();
    if (attr && XmlTextHolds(typeID, FTypeID))
        return true;
    if (QString::fromUtf8(typeID) != FTypeID)
        throw TVantException(QStringLiteral("Type different,cannot set this value to component xml data."));
    return false;
}

// Takes over the contents of ANode, which may be the component's own element, another node of the
// same document or a node of a foreign one. The kind is checked before the own element is touched,
// so a refused node leaves the component as it was. The elements of inside components are left out
// on each way.
void TVantComponent::SetXmlNode(const pugi::xml_node& ANode)
{
    const bool kindHeld = CheckElementKind(ANode);
    OwnElement();
    const char* childrenName = ChildrenElementName();
    if (ANode != FXmlElement) {
        // A node of the component's own document is copied out first: clearing the
        // element could free it.
        std::optional<pugi::xml_document> detached;
        const pugi::xml_node source = ANode.root() == FXmlDoc.root() ? detached.emplace().append_copy(ANode) : ANode;
        if (!childrenName && !FXmlElement.first_attribute() && !FXmlElement.first_child() &&
            std::strcmp(source.name(), FXmlElement.name()) == 0) {
            // An element nothing was written into yet (the component was made to read this
            // one), with no inside components to leave out: one copy in one piece.
            const pugi::xml_node copy = FXmlDoc.insert_copy_after(source, FXmlElement);
            // The copy was put in right behind the old element, so removing that one leaves the
            // new element at the same place among its siblings.
            FXmlDoc.remove_child(FXmlElement);
            FXmlElement = copy;
        } else {
            XmlClearNode(FXmlElement);
            for (const pugi::xml_attribute& attr : source.attributes())
                FXmlElement.append_copy(attr);
            for (const pugi::xml_node& child : source.children()) {
                // Only "controlProperties" has to be opened up to leave out the inside components;
                // any other child is copied in one piece.
                if (!childrenName || std::strcmp(child.name(), "controlProperties") != 0) {
                    FXmlElement.append_copy(child);
                    continue;
                }
                pugi::xml_node props = FXmlElement.append_child("controlProperties");
                for (const pugi::xml_attribute& attr : child.attributes())
                    props.append_copy(attr);
                for (const pugi::xml_node& grandChild : child.children())
                    if (std::strcmp(grandChild.name(), childrenName) != 0)
                        props.append_copy(grandChild);
            }
        }
    } else if (childrenName) {
        // What GetXmlNode wrote of the inside components is theirs to keep.
        pugi::xml_node props = FXmlElement.child("controlProperties");
        // child() finds the first match only, so the loop goes on until none of that name is left.
        while (pugi::xml_node children = props.child(childrenName))
            props.remove_child(children);
    }
    // The element holds the attributes of ANode in their order: the kind checked is its kind.
    ReadOwnElement(kindHeld);
}

// Does the work of SetXmlNode but moves AElement where it can, which pugixml allows only within
// one document; in other cases SetXmlNode does it all. The inside components' elements go to
// AChildrenPlace, and the first of them is returned for the caller to go on with, or an empty node
// when there were none. After a successful move AElement is the component's own element and lives
// and ends with it.
pugi::xml_node TVantComponent::TakeXmlNode(pugi::xml_node AElement, pugi::xml_node AChildrenPlace)
{
    if (!AChildrenPlace || AElement.root() != FXmlDoc.root() || AElement == FXmlElement) {
        SetXmlNode(AElement);
        return pugi::xml_node();
    }
    const bool kindHeld = CheckElementKind(AElement);
    // The inside components' elements go first, as SetXmlNode leaves them out.
    pugi::xml_node firstChildren;
    bool childrenOut = true;
    if (const char* childrenName = ChildrenElementName()) {
        for (pugi::xml_node props = AElement.child("controlProperties"); props && childrenOut;
             props = props.next_sibling("controlProperties")) {
            while (const pugi::xml_node children = props.child(childrenName)) {
                const pugi::xml_node moved = AChildrenPlace.append_move(children);
                // A node that was not moved would be found again by the loop condition for ever,
                // so the loop has to stop. With childrenOut false the element is then copied
                // instead of moved.
                if (!moved) {
                    childrenOut = false;
                    break;
                }
                if (!firstChildren)
                    firstChildren = moved;
            }
        }
    }
    if (childrenOut && !FXmlElement && std::strcmp(AElement.name(), "control") == 0) {
        // The component was made to read this element and holds none yet.
        if (const pugi::xml_node moved = FXmlDoc.append_move(AElement)) {
            FXmlElement = moved;
            ReadOwnElement(kindHeld);
            return firstChildren;
        }
    } else if (childrenOut && !FXmlElement.first_attribute() && !FXmlElement.first_child() &&
               std::strcmp(AElement.name(), FXmlElement.name()) == 0) {
        // An element nothing was written into yet (the component was made to read this one).
        if (const pugi::xml_node moved = FXmlDoc.insert_move_after(AElement, FXmlElement)) {
            FXmlDoc.remove_child(FXmlElement);
            FXmlElement = moved;
            ReadOwnElement(kindHeld);
            return firstChildren;
        }
    }
    // Reached when a move was not possible. Inside elements moved out before that are still
    // returned, so that the caller does not lose them.
    SetXmlNode(AElement);
    return firstChildren;
}

// Empties the document and starts it anew with just this component's element and a "load" node,
// which is returned as a place to load into. An empty node means that nothing was done.
pugi::xml_node TVantComponent::RenewElementStoreForLoad()
{
    // Every component of the tree holds the document through this pointer, so a count of 1 means
    // that no other component has an element in it that the reset would destroy.
    if (FElementStore.use_count() != 1)
        return pugi::xml_node();
    pugi::xml_document own;
    own.append_copy(OwnElement());
    // Makes every handle into the document invalid, which is why the own element is saved in a
    // document of its own first and FXmlElement is set again from the copy.
    FXmlDoc.reset();
    FXmlElement = FXmlDoc.append_copy(own.first_child());
    return FXmlDoc.append_child("load");
}

// The component's own id and kind win over those of the element read: an element copied from
// another component brings a foreign id along, which must not stay.
void TVantComponent::ReadOwnElement(bool AKindHeld)
{
    // Mostly the element holds both already (a page's components keep their ids).
    SetTextAttrIfOther(FXmlElement, "controlID", FID);
    if (!AKindHeld)
        SetTextAttrIfOther(FXmlElement, "controlTypeID", FTypeID);
    FReadingElement = true;
    // The flag has to fall also when reading raises, or the component would count as being read
    // from then on. ElementRead is called only after a complete read.
    try {
        XMLToProperty(FXmlElement);
    } catch (...) {
        FReadingElement = false;
        throw;
    }
    FReadingElement = false;
    ElementRead();
}

// ---------------------------------------------------------------------------------------
// platform queries

bool TVantComponent::IsMobilePlatform() const
{
    IVantPageWorker* worker = PageWorker();
    return worker && worker->ProjectParams().IsMobilePlatform();
}

bool TVantComponent::IsWebPlatform() const
{
    IVantPageWorker* worker = PageWorker();
    return worker && worker->ProjectParams().VantPlatform == MtWeb;
}

// Any missing piece on the way, be it worker, page or document, gives false, the same answer as
// for an upright page.
bool TVantComponent::IsLandscapePage() const
{
    IVantPageWorker* worker = PageWorker();
    IVantPage* page = worker ? worker->CurrentPage() : nullptr;
    IVantPageDocument* doc = page ? page->GetPageDocument() : nullptr;
    return doc && doc->GetScreenOrientation() == MoLandscape;
}

QSizeF TVantComponent::CurrentPageScale() const
{
    IVantPageWorker* worker = PageWorker();
    // Without a page worker numbers are read and written as they stand, with a scale of 1.
    return worker ? worker->PageScale() : QSizeF(1, 1);
}

// =======================================================================================
// TVantGroupBase

TVantGroupBase::TVantGroupBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder)
{
}

TVantGroupBase::~TVantGroupBase()
{
    // The items go while this part of the group still exists, because their destructors call
    // ChildDestroying on it and read FReleasingItem and FItems.
    while (!FItems.isEmpty())
        ReleaseLastItem();
    // Child controls that never became items outlive this part of the object for a
    // moment; they must not reach back into it.
    for (TVantControl* control : Controls()) {
        if (auto* com = qobject_cast<TVantComponent*>(control); com && com->FParentGroup == this)
            com->FParentGroup = nullptr;
    }
}

// Raises where PageWorker would just give nullptr: a caller here cannot go on without a root, for
// instance to make an id.
TVantGroupBase* TVantGroupBase::RootGroup()
{
    TVantGroupBase* top = TopGroup(this);
    if (!top->IsRootGroup())
        throw TVantException(QStringLiteral("Vantplex internal error, not find root group!"));
    return top;
}

QString TVantGroupBase::MakeComID()
{
    return GetGUID();
}

// Looks at the direct items only; hovered components inside nested groups are left as they are.
void TVantGroupBase::ClearHoverExcept(const TVantComponent* ACom)
{
    for (TVantComponent* item : FItems) {
        if (item != ACom && item->IsHovered())
            item->SetIsHovered(false);
    }
}

// Keeps the rule that an item's z-order is its place in FItems. After a change at place 3 it is
// enough to start there, as the items before it keep their numbers; a negative start counts as 0.
void TVantGroupBase::ResetComsZOrder(qsizetype AFrom)
{
    for (qsizetype i = std::max<qsizetype>(AFrom, 0); i < FItems.size(); ++i)
        FItems[i]->SetZOrder(int(i));
}

// The order counts: the item leaves the list and is marked, then leaves its parent control, and
// only then is deleted. Its destructor still reaches this group through FParentGroup, and the
// mark, cleared afterwards, tells it that the list is already in order. The list must not be
// empty.
void TVantGroupBase::ReleaseLastItem()
{
    TVantComponent* child = FItems.takeLast();
    FReleasingItem = child; // out of the list already: it need not look for itself
    child->SetParentControl(nullptr);
    delete child;
    FReleasingItem = nullptr;
}
