/*
 * Keeps a group's child components in a list whose index serves as their z-order, together with
 * the selected ones, and finds, creates, lays out, loads and stores them. Children come singly
 * through CreateNewCom() or in bulk through CreateComItemsByXMLNode(), where LoadChildComs() walks
 * the elements level by level with one shared TLoadContext; interaction targets are remapped after
 * that walk, once the components exist. Layout relies on ratios noted by RecordComLayoutRatios()
 * and applied by UpdateComSizeAndPos() when the group is resized. Selection frames, undo and
 * position checks go through the page worker, which may be null and is tested before use.
 */
#include "components/VantGroup.h"
#include "components/containers/VantMaster.h"

#include <QHash>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "components/ComSheetText.h"
#include "components/VantRootGroup.h"
#include "components/PageWorkerServices.h"
#include "foundation/core/PairedIDs.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlLookup.h"
#include "foundation/core/XmlValues.h"
#include "components/ComponentServices.h"

namespace {

// Turns a missing factory into an exception, so code that makes components needs no null test.
// GetDisplayName() asks ComFactory() itself, because it can make do with an empty name.
IVantFactory* CheckedFactory()
{
    IVantFactory* factory = ComFactory();
    if (!factory)
        throw TVantException(QStringLiteral("No component factory."));
    return factory;
}

// A child's rectangle in its group, rotation and scale included.
QRectF RotationRect(const TVantComponent* ACom)
{
    // mapRect gives the upright box around the turned rectangle: a 100 x 20 child turned by 90
    // degrees counts as 20 x 100.
    return ACom->LocalMatrix().mapRect(ACom->LocalRect());
}

// Paints a control (with its children) for the screenshot routines.
class TControlPaintable : public IPaintableControl {
public:
    // Holds a bare pointer, so the control must outlive the wrapper.
    explicit TControlPaintable(TVantControl* AControl) : FControl(AControl) {}
    QSizeF PaintSize() const override { return FControl->Size(); }
    QPointF PaintPosition() const override { return FControl->Position(); }
    void PaintTo(QPainter& APainter, const QRectF& ATarget) override
    {
        APainter.save();
        APainter.translate(ATarget.topLeft());
        const QSizeF size = FControl->Size();
        // A control 100 wide painted into a target 200 wide is scaled by 2. A control without
        // width or height keeps the painter's scale, as the division has no result there.
        if (size.width() > 0 && size.height() > 0)
            APainter.scale(ATarget.width() / size.width(), ATarget.height() / size.height());
        FControl->PaintTo(APainter);
        APainter.restore();
    }

private:
    TVantControl* FControl;
};

TVantGroup* AsGroup(TVantComponent* ACom)
{
    // Null for a component that is no group and for a null pointer; callers use that as their test
    // for descending.
    return qobject_cast<TVantGroup*>(ACom);
}

// The next sibling element named "control", as next_sibling("control") finds it: mostly
// the very next one.
pugi::xml_node NextControlElement(const pugi::xml_node& AElement)
{
    const pugi::xml_node next = AElement.next_sibling();
    // After the last element next is a null node, and pugixml answers a search on that with
    // another null node, which ends the caller's loop.
    return XmlSameName(next.name(), "control") ? next : next.next_sibling("control");
}

} // namespace

// =======================================================================================
// construction

TVantGroup::TVantGroup(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantGroupBase(AParentGroup, AComTypeID, AZOrder)
{
    // The colour is grey with an alpha of 0xD0, 208 of 255. It needs fromRgba, since building a
    // QColor directly from the number would drop the alpha.
    FEditStroke = QPen(QColor::fromRgba(0xD0808080));
    FEditStroke.setStyle(Qt::SolidLine);
    FIsIgnoreParentGroupEdit = false;
    FIsChildrenLayoutAutoSize = true;
    FIsAllowEmpty = false;
    FPosOffSet = QPointF(0, 0);
    FEmptySize = QSizeF(50, 50);
    FMinSize = QSizeF(1, 1);
    FSizeModes = TComSizeModes{SmHori, SmVert};
    // The group's own mouse handling hangs on these two callbacks, so assigning another function
    // to one of them replaces it.
    OnMouseDown = [this](TVantControl*, Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) {
        OnSelfMouseDown(AButton, AShift, AX, AY);
    };
    OnDblClick = [this](TVantControl*) { OnSelfDblClick(); };
    // doAfterNewComCreated() copies this handler too, but a bulk load calls it for just the last
    // component of a list. The other nested groups depend on the copy made here.
    if (AParentGroup) {
        if (TVantGroup* root = qobject_cast<TVantGroup*>(AParentGroup->RootGroup()))
            OnComCreated = root->OnComCreated;
    }
}

TVantGroup::~TVantGroup()
{
    // The selection holds bare pointers to the children, so it is emptied before they are
    // released.
    FSelItems.clear();
    while (!FItems.isEmpty())
        ReleaseLastItem();
    // The list is emptied before its components are deleted: ChildDestroying() removes from this
    // same list and must not change it while qDeleteAll walks it.
    const QList<TVantComponent*> delayed = FDelayFreeItems;
    FDelayFreeItems.clear();
    qDeleteAll(delayed);
}

void TVantGroup::InsertItem(TVantComponent* ACom, int AIndex)
{
    // An index out of range, such as the -1 that CreateNewCom() passes, means append.
    if (AIndex < 0 || AIndex > FItems.size())
        AIndex = FItems.size();
    FItems.insert(AIndex, ACom);
    // Only the inserted child gets its number here. Inserted at 1 among three children, the former
    // 1 and 2 move to 2 and 3 with their old z-orders; LoadChildComs() calls ResetComsZOrder()
    // afterwards for that.
    ACom->SetZOrder(AIndex);
}

// One removal per list is enough for the selection, since AddComToSelItems() takes no component
// twice.
void TVantGroup::ChildDestroying(TVantComponent* AChild)
{
    // A child freed from elsewhere must not stay in the selection.
    FSelItems.removeOne(AChild);
    // Left in this list, the component would be deleted a second time by the group's destructor.
    FDelayFreeItems.removeOne(AChild);
}

void TVantGroup::TakeItem(TVantComponent* ACom)
{
    // A component that is no direct child is left untouched, so taking the same one twice does
    // nothing.
    if (!ACom || !FItems.removeOne(ACom))
        return;
    FSelItems.removeAll(ACom);
    FDelayFreeItems.removeAll(ACom);
    // The component is detached but not deleted; the caller has to place it in another group, as
    // AdoptItem() does, or free it.
    ACom->SetParentControl(nullptr);
}

void TVantGroup::AdoptItem(TVantComponent* ACom, int AIndex)
{
    if (!ACom)
        return;
    // The former group may be this one, so the component leaves before the index is checked:
    // moving a child to index 3 in a list of three leaves two children, and the index becomes 2.
    if (auto* former = qobject_cast<TVantGroup*>(ACom->ParentGroup()); former && former->Items().contains(ACom))
        former->TakeItem(ACom);
    if (AIndex < 0 || AIndex > FItems.size())
        AIndex = int(FItems.size());
    SetItemParentGroup(ACom, this);
    // The control order and the child list get the same index, so that painting order and z-order
    // agree.
    InsertControl(ACom, AIndex);
    InsertItem(ACom, AIndex);
}

TVantGroup* TVantGroup::RootVantGroup()
{
    // The cast gives null when the root is another kind of TVantGroupBase, so callers test the
    // result.
    return qobject_cast<TVantGroup*>(RootGroup());
}

// =======================================================================================
// children, counting and lookup

TVantComponent* TVantGroup::GetComByID(const QString& AComID, bool AUseRecursion) const
{
    // The search goes depth first: a child is compared, then its inside is searched before the
    // next sibling. With equal ids the first one met wins, even when a later one lies less deep.
    for (TVantComponent* child : FItems) {
        if (child->ID() == AComID)
            return child;
        if (AUseRecursion) {
            if (TVantGroup* group = AsGroup(child)) {
                if (TVantComponent* found = group->GetComByID(AComID, true))
                    return found;
            }
        }
    }
    return nullptr;
}

// Always searches nested groups, in the same order as GetComByID(). An empty alias finds the first
// component that has none.
TVantComponent* TVantGroup::GetComByAlias(const QString& AAlias) const
{
    for (TVantComponent* child : FItems) {
        if (child->Alias() == AAlias)
            return child;
        if (TVantGroup* group = AsGroup(child)) {
            if (TVantComponent* found = group->GetComByAlias(AAlias))
                return found;
        }
    }
    return nullptr;
}

// Groups count as components themselves: a button beside a group of two gives 4, two direct
// children plus the two inside.
int TVantGroup::GetComCount() const
{
    int count = FItems.size();
    for (TVantComponent* child : FItems) {
        if (TVantGroup* group = AsGroup(child))
            count += group->GetComCount();
    }
    return count;
}

int TVantGroup::GetAllChildComCount() const
{
    QList<TVantComponent*> all;
    GetAllChildComs(all);
    return all.size();
}

int TVantGroup::GetTotalComsCount() const
{
    return GetComCount();
}

// Appends to the list without clearing it. The components inside a group come before the group: a
// group G with A and B gives A, B, G.
void TVantGroup::GetAllChildComs(QList<TVantComponent*>& AList) const
{
    for (TVantComponent* child : FItems) {
        if (TVantGroup* group = AsGroup(child))
            group->GetAllChildComs(AList);
        AList.append(child);
    }
}

// Looks at the direct children alone; a hit inside a nested group yields that group.
TVantComponent* TVantGroup::GetTopZOrderCom(const QPointF& AAbsolutePos, bool AIsIgnoreLockedCom) const
{
    TVantComponent* result = nullptr;
    for (TVantComponent* child : FItems) {
        if (AIsIgnoreLockedCom && child->Locked())
            continue;
        // The point is taken into the child's own coordinates, so a turned child is hit by its
        // real shape and not by its upright box.
        if (!child->ContainSelectionPoints(child->AbsoluteToLocal(AAbsolutePos)))
            continue;
        // Among children of equal z-order the first in the list stays the result.
        if (!result || child->ZOrder() > result->ZOrder())
            result = child;
    }
    return result;
}

TVantComponent* TVantGroup::FindLockedComByPoint(const QPointF& P) const
{
    const QPointF absolute = LocalToAbsolute(P);
    IVantPageWorker* worker = PageWorker();
    // The rectangle below is compared with an absolute point, so the child's size has to be
    // multiplied by the page's scale: a width of 100 at scale 2 covers 200.
    const QSizeF scale = worker ? worker->GetScaleSize() : QSizeF(1, 1);
    TVantComponent* top = nullptr;
    for (TVantComponent* child : FItems) {
        if (!child->CanEdited())
            continue;
        const QRectF r(child->LocalToAbsolute(QPointF(0, 0)),
                       QSizeF(child->Width() * scale.width(), child->Height() * scale.height()));
        if (r.contains(absolute) && (!top || child->ZOrder() > top->ZOrder()))
            top = child;
    }
    // The topmost editable child is chosen first and its lock checked afterwards. An unlocked
    // child lying over a locked one therefore gives null, not the locked one underneath.
    return top && top->Locked() ? top : nullptr;
}

// A single selected component counts as CsSameType.
TComSelectionMode TVantGroup::GetComSelecionMode() const
{
    if (FSelItems.isEmpty())
        return CsNone;
    const QString& first = FSelItems.first()->TypeID();
    for (TVantComponent* com : FSelItems) {
        if (com->TypeID() != first)
            return CsMultiType;
    }
    return CsSameType;
}

QRectF TVantGroup::GetAvailableComsRect(const QList<TVantComponent*>& AComs) const
{
    if (AComs.isEmpty()) {
        // An empty group that may stay empty still takes up the room of FEmptyPos and FEmptySize,
        // 50 x 50 unless changed. For other groups the rectangle is empty.
        if (FIsChildrenLayoutAutoSize && FIsAllowEmpty)
            return QRectF(FEmptyPos, FEmptySize);
        return QRectF(0, 0, 0, 0);
    }
    QRectF result = RotationRect(AComs.first());
    for (TVantComponent* com : AComs)
        result = result.united(RotationRect(com));
    return result;
}

QString TVantGroup::GetComXmlSheets()
{
    if (FSelItems.isEmpty())
        return QString();
    IVantPageWorker* worker = PageWorker();
    return worker ? worker->PackCopyData(FSelItems) : QString();
}

TVantComponent* TVantGroup::ImportImage(const QString& AURL, const QPointF& APos, bool AAddUndo)
{
    // Created without an undo entry (false): the command is added below, when the URL is set, so
    // that it receives the finished image.
    TVantComponent* image = CreateNewCom(QStringLiteral("Image"), APos, false);
    if (!image)
        return nullptr;
    image->SetComponentPropValue(QStringLiteral("URL"), AURL);
    if (AAddUndo) {
        if (IVantPageWorker* worker = PageWorker())
            worker->AddComponentToAddCmd(image);
    }
    return image;
}

// =======================================================================================
// selection

void TVantGroup::AddComToSelItems(TVantComponent* ACom)
{
    if (!ACom)
        return;
    if (!FSelItems.contains(ACom))
        FSelItems.append(ACom);
    // The mark is set even when the component was already listed, which brings list and mark back
    // into step.
    ACom->SetIsSelected(true);
}

void TVantGroup::RemoveComToSelItems(TVantComponent* ACom)
{
    if (!ACom)
        return;
    FSelItems.removeAll(ACom);
    ACom->SetIsSelected(false);
}

void TVantGroup::SelNone()
{
    IVantPageWorker* worker = PageWorker();
    // Without a worker and a current page nothing changes, not even the list, so a caller cannot
    // rely on an empty selection after this call.
    if (!worker || !worker->CurrentPage())
        return;
    FSelItems.clear();
    for (TVantComponent* child : FItems)
        child->SetIsSelected(false);
    worker->UpdateSelection(true);
    Repaint();
}

// A null component clears the selection, as no child equals null in the loop below.
void TVantGroup::SelOneItem(TVantComponent* ACom)
{
    FSelItems.clear();
    if (ACom)
        FSelItems.append(ACom);
    for (TVantComponent* child : FItems)
        child->SetIsSelected(child == ACom);
    // The loop reaches direct children only; this marks a component that lies elsewhere too.
    if (ACom)
        ACom->SetIsSelected(true);
    if (IVantPageWorker* worker = PageWorker())
        worker->UpdateSelection(true);
    Repaint();
}

void TVantGroup::SelAll()
{
    SelNone();
    // An only child is selected even when it is locked or a popup container; among several
    // children those two kinds are left out.
    if (FItems.size() == 1) {
        AddComToSelItems(FItems.first());
    } else {
        for (TVantComponent* child : FItems) {
            if (!child->Locked() && !IsInvisualInteractiveCom(child))
                AddComToSelItems(child);
        }
    }
    // Also covers the case where nothing qualified: SelCurrentItems() then ends in SelNone().
    SelCurrentItems();
}

void TVantGroup::SelCurrentItems()
{
    if (FSelItems.isEmpty()) {
        SelNone();
        return;
    }
    // Sorted from bottom to top, so that code taking the first selected component gets the lowest
    // one, whatever order they were picked in.
    std::stable_sort(FSelItems.begin(), FSelItems.end(),
                     [](const TVantComponent* A, const TVantComponent* B) { return A->ZOrder() < B->ZOrder(); });
    if (FSelItems.size() == 1) {
        // The pointer is passed by value, so SelOneItem() may clear the very list it was taken
        // from.
        SelOneItem(FSelItems.first());
        return;
    }
    if (IVantPageWorker* worker = PageWorker())
        worker->UpdateSelection(true);
}

QImage TVantGroup::MakeScreenShotForSelComs()
{
    if (FSelItems.isEmpty())
        return QImage();
    // SelNone() empties FSelItems, so the picture needs its own copy. Deselecting first keeps
    // selection marks out of the image; the selection is not put back afterwards.
    const QList<TVantComponent*> selected = FSelItems;
    SelNone();
    std::vector<TControlPaintable> paintables;
    // The controls list points into this vector. Without the reserve a growing vector would move
    // its elements and leave those pointers dangling.
    paintables.reserve(selected.size());
    QList<IPaintableControl*> controls;
    for (TVantComponent* com : selected) {
        paintables.emplace_back(com);
        controls.append(&paintables.back());
    }
    return CreateScreenShotForControls(controls);
}

// =======================================================================================
// creating one child

TVantComponent* TVantGroup::CreateNewCom(const QString& ATypeID, const QPointF& APos, bool AIsAddUndo,
                                         const QString& AAlias)
{
    // The order of the steps matters: the component is inserted, positioned and given its default
    // children before the undo command and the handlers get to see it. A refused kind or a factory
    // that returns null gives null.
    IVantFactory* factory = CheckedFactory();
    // Two rules apply: the edit mode must permit new children, and a popup container may live in
    // the root group only. FIsForceCreateChild overrides both.
    const bool allowed =
        FEditMode != emCreateDeleteChildDeny && (IsRootGroup() || !factory->IsInvisualInteractiveCom(ATypeID));
    if (!allowed && !FIsForceCreateChild)
        return nullptr;

    TVantComponent* com = factory->CreateComponent(ATypeID, this, -1);
    if (!com)
        return nullptr;
    com->SetAlias(AAlias);
    IVantPageWorker* worker = PageWorker();
    if (ATypeID == QLatin1String("Line")) {
        // The curve is set through an interface, so a "Line" component that does not implement it
        // is left as made.
        if (auto* line = dynamic_cast<ICurvedLineCom*>(com)) {
            line->SetCurveAdjuster(worker ? worker->ArrowCurveAdjuster() : nullptr);
            line->SetIsCurved(true);
        }
    }

    InsertItem(com, -1);
    // The new child was appended on top; popup containers have to go back above it.
    SetInvisualComsBringtoFront();

    // The position check is given the component's size, so it must come after creation, when the
    // size is known.
    if (worker)
        com->SetPosition(worker->VerifyComPos(APos.x(), APos.y(), com->Width(), com->Height()));
    else
        com->SetPosition(APos);

    if (TVantGroup* group = AsGroup(com)) {
        // A group whose default children cannot be made leaves nothing behind.
        try {
            group->DoCreatedAsNew();
        } catch (...) {
            // The component is already in the child list here, so it is taken out again before the
            // exception goes on to the caller.
            RemoveChildCom(com, false, false);
            throw;
        }
    }
    // The default children exist by now, so the command receives a complete group.
    if (AIsAddUndo && worker)
        worker->AddComponentToAddCmd(com);
    if (worker)
        worker->ContentChanged(CcComCreated);
    if (OnComCreated)
        OnComCreated(this, com, AsGroup(com) != nullptr);
    FitNewComToPage(com);
    doAfterNewComCreated(com);
    return com;
}

void TVantGroup::FitNewComToPage(TVantComponent* ACom)
{
    // Only components placed directly on the page are fitted, and below only on mobile platforms;
    // elsewhere they keep their dropped position and size.
    if (!ACom || !IsRootGroup())
        return;
    IVantPageWorker* worker = PageWorker();
    if (!worker || !worker->ProjectParams().IsMobilePlatform())
        return;
    const float W = Width();
    const float H = Height();
    const QString& kind = ACom->TypeID();
    static const QStringList topBars = {QStringLiteral("Contexual ActionBar"), QStringLiteral("Top ActionBar"),
                                        QStringLiteral("StatusBar(Android)"), QStringLiteral("StatusBar(IOS)")};
    if (topBars.contains(kind)) {
        ACom->SetPosition(QPointF(0, 0));
        ACom->SetWidth(W);
    } else if (kind == QLatin1String("Keyboard") || kind == QLatin1String("NavigationBar")) {
        ACom->SetX(0);
        ACom->SetWidth(W);
        if (auto* ratio = dynamic_cast<IRatioHeightCom*>(ACom))
            ACom->SetHeight(ratio->CalRatioHeightBySpecifiedWidth(W));
        // Y follows from the final height, so this must come after the height was set from the
        // width: on a page 640 high, a bar of 48 starts at 592.
        ACom->SetY(H - ACom->Height());
    } else if (kind == QLatin1String("LetterNavigation")) {
        ACom->SetPosition(QPointF(W - ACom->Width(), 0));
        ACom->SetHeight(H);
    } else if (kind == QLatin1String("ModalScreen")) {
        ACom->SetPosition(QPointF(0, 0));
        ACom->SetWidth(W);
        ACom->SetHeight(H);
    }
}

void TVantGroup::SetInvisualComsBringtoFront()
{
    // A copy is walked because changing a z-order may reorder FItems. Each container goes to the
    // last index in turn, so several of them keep their order: from P, A, Q the result is A, P, Q.
    const QList<TVantComponent*> items = FItems;
    for (TVantComponent* child : items) {
        if (IsInvisualInteractiveCom(child))
            child->DoChangeZOrder(FItems.size() - 1, false);
    }
}

void TVantGroup::ConfirmSizeModeAndMinSize()
{
    // With automatic layout switched off, the size modes and minimum size stay as they were set.
    if (!FIsChildrenLayoutAutoSize)
        return;
    const bool isMaster = TypeID() == QLatin1String("Master");
    // A master keeps its own size modes. Another group starts from none and takes over what its
    // children can do, so it stretches in a direction as soon as one child does.
    TComSizeModes modes = isMaster ? SizeModes() : TComSizeModes();
    for (TVantComponent* child : FItems) {
        const TComSizeModes m = child->SizeModes();
        if (!isMaster) {
            if (m.Contains(SmHori))
                modes.Include(SmHori);
            if (m.Contains(SmVert))
                modes.Include(SmVert);
        }
    }
    if (!isMaster)
        SetSizeModes(modes);
    const QSizeF min = MinSizeOfComs(FItems);
    // Fractions are cut off, not rounded: a minimum width of 120.7 becomes 120.
    SetMinSize(QSizeF(std::trunc(min.width()), std::trunc(min.height())));
}

// =======================================================================================
// virtual operations

void TVantGroup::UpdateChildrenLayout()
{
    // While the group is being edited its children keep their places, so resizing it then does not
    // rescale them.
    if (IsEditing() || !FIsChildrenLayoutAutoSize)
        return;
    for (TVantComponent* child : FItems)
        UpdateComSizeAndPos(child, this, FPosOffSet.x(), FPosOffSet.y());
}

// The component may be null, as after a load that made nothing; the mask layer is still refreshed
// and the handlers are skipped.
void TVantGroup::doAfterNewComCreated(TVantComponent* ANewCom)
{
    if (IVantPageWorker* worker = PageWorker())
        worker->RefreshEditGroupMaskLayer(true);
    if (TVantGroup* group = AsGroup(ANewCom)) {
        if (TVantGroup* root = RootVantGroup()) {
            group->OnBeforeDeleteSelComs = root->OnBeforeDeleteSelComs;
            group->OnComCreated = root->OnComCreated;
        }
    }
}

bool TVantGroup::IsActiveGroup() const
{
    IVantPageWorker* worker = PageWorker();
    return worker && worker->ActiveGroup() == this;
}

void TVantGroup::OffsetSelection(float AX, float AY, bool ADoChange)
{
    if (IVantPageWorker* worker = PageWorker())
        worker->OffsetSelection(AX, AY, ADoChange);
}

void TVantGroup::RefreshSelectFrame()
{
    if (IVantPageWorker* worker = PageWorker())
        worker->RefreshSelectFrame();
}

TVantGroup* TVantGroup::GetOwnerPanel()
{
    return qobject_cast<TVantGroup*>(ParentGroup());
}

// Walks from the topmost child down to the one under the point, then decides whether a group that
// was hit is itself the target or has to be searched further.
TVantComponent* TVantGroup::DoFindTopInteractiveTargetCom(TVantComponent* ASelCom, const QPointF& AAbsolutePos)
{
    TVantComponent* hit = nullptr;
    for (int i = FItems.size() - 1; i >= 0; --i) {
        TVantComponent* child = FItems[i];
        if (child->ContainSelectionPoints(child->AbsoluteToLocal(AAbsolutePos))) {
            hit = child;
            break;
        }
    }
    // A point inside this group but on none of its children means the group itself. The root group
    // is no target, so there the answer is null.
    if (!hit)
        return IsRootGroup() ? nullptr : this;
    TVantGroup* hitGroup = AsGroup(hit);
    if (!hitGroup)
        return hit;
    // Holds the ids of the groups around the selected component, split at the commas; without a
    // selected component it is empty.
    const QStringList path =
        ASelCom ? ASelCom->GetGroupPathToRootGroup().split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    bool inside = false;
    // Climbs from the selected component to see whether it lies somewhere inside the group that
    // was hit.
    for (TVantControl* c = ASelCom ? ASelCom->ParentControl() : nullptr; c; c = c->ParentControl()) {
        if (c == hitGroup) {
            inside = true;
            break;
        }
    }
    const TVantGroupBase* hitParent = hitGroup->ParentGroup();
    // Groups that hold the selected component have to be entered, or their inside components could
    // not be reached as targets. Scroll views, panels and groups directly inside a scroll view are
    // entered as well; another group is taken as a whole.
    const bool descend = inside || hitGroup->TypeID() == QLatin1String("ScrollView") ||
        hitGroup->TypeID() == QLatin1String("Panel") ||
        (hitParent && hitParent->TypeID() == QLatin1String("ScrollView")) || path.contains(hitGroup->ID());
    if (descend)
        return hitGroup->DoFindTopInteractiveTargetCom(ASelCom, AAbsolutePos);
    return hit;
}

void TVantGroup::FindTopInteractiveTargetCom(const QPointF& AAbsolutePos, TVantComponent*& AResultCom)
{
    IVantPageWorker* worker = PageWorker();
    auto* active = worker ? qobject_cast<TVantGroup*>(worker->ActiveGroup()) : nullptr;
    // Without an active group or a selection the caller's AResultCom stays as it was. Past this
    // point it is overwritten, possibly with null.
    if (!active || active->SelItems().isEmpty())
        return;
    TVantComponent* result = DoFindTopInteractiveTargetCom(active->SelItems().first(), AAbsolutePos);
    // A component that cannot be a target hands the role to the nearest group around it that can.
    while (result && !result->IsSupportSetAsTarget())
        result = result->ParentGroup();
    if (auto* group = qobject_cast<TVantGroupBase*>(result); group && group->IsRootGroup())
        result = nullptr;
    if (result) {
        // A component as large as the master instance around it covers it completely, so the
        // instance is meant.
        TVantGroupBase* parent = result->ParentGroup();
        if (parent && parent->TypeID() == QLatin1String("Master") && parent->LocalRect() == result->LocalRect())
            result = parent;
    }
    AResultCom = result;
}

QRectF TVantGroup::GetEditingRect()
{
    // With relative coordinates the group is edited within its own bounds; otherwise the whole
    // root group is the editing area.
    if (FChildrenCoordinateMode == cmRelative)
        return AbsoluteMatrix().mapRect(LocalRect());
    TVantGroupBase* root = RootGroup();
    return root->AbsoluteMatrix().mapRect(root->LocalRect());
}

QRectF TVantGroup::GetContentAbsoluteBounds()
{
    // Without children there are no bounds to unite, so the whole area of the root group stands in
    // for them.
    if (FIsAllowEmpty && FItems.isEmpty()) {
        TVantGroupBase* root = RootGroup();
        return root->AbsoluteMatrix().mapRect(QRectF(0, 0, root->Width(), root->Height()));
    }
    qreal left = 1000000, top = 1000000, right = 0, bottom = 0;
    for (TVantComponent* child : FItems) {
        const QRectF r = child->GetAbsoluteRect();
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The list is walked from its end, so among several such groups the topmost visible one is
// returned.
TVantGroup* TVantGroup::GetChildGroupIfIgnoreSelfEdit() const
{
    for (int i = FItems.size() - 1; i >= 0; --i) {
        TVantGroup* group = AsGroup(FItems[i]);
        if (group && group->Visible() && group->IsIgnoreParentGroupEdit())
            return group;
    }
    return nullptr;
}

// =======================================================================================
// overrides

QString TVantGroup::GetDisplayName() const
{
    // Without a model there is no name of its own to ask for, so the factory's name for the kind
    // is used, or an empty text when there is no factory.
    if (FModel)
        return TVantGroupBase::GetDisplayName();
    IVantFactory* factory = ComFactory();
    return factory ? factory->GetGroupDisplayName(TypeID()) : QString();
}

void TVantGroup::DoEditingChanged(bool AValue)
{
    TVantGroupBase::DoEditingChanged(AValue);
    if (OnEditingStateChange)
        OnEditingStateChange(this, AValue);
}

void TVantGroup::DoSetIsShow(bool AValue)
{
    TVantGroupBase::DoSetIsShow(AValue);
    // The children do not look up to the group for this state, so it is handed down to them.
    for (TVantComponent* child : FItems)
        child->SetIsShow(AValue);
}

void TVantGroup::SetIsShowLinkAreaWhenHover(bool AValue)
{
    TVantGroupBase::SetIsShowLinkAreaWhenHover(AValue);
    for (TVantComponent* child : FItems)
        child->SetIsShowLinkAreaWhenHover(AValue);
}

void TVantGroup::DoLinkAreaOpacityChanged()
{
    TVantGroupBase::DoLinkAreaOpacityChanged();
    for (TVantComponent* child : FItems)
        child->SetLinkAreaOpacity(LinkAreaOpacity());
}

void TVantGroup::DrawSelection(QPainter& ACanvas)
{
    auto* parent = qobject_cast<TVantGroup*>(ParentGroup());
    // The frame is painted only while the parent group is edited and GetContentPanel() of the
    // parent returns the parent itself; otherwise not even the base's frame is drawn.
    if (parent && parent->GetContentPanel() == parent && parent->IsEditing())
        TVantGroupBase::DrawSelection(ACanvas);
}

void TVantGroup::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantGroupBase::MouseMove(AShift, AX, AY);
    FMousePoint = QPointF(AX, AY);
}

bool TVantGroup::doBeforeSkipPage()
{
    for (TVantComponent* child : FItems) {
        // The first refusal ends the loop: later children are no longer asked, while earlier ones
        // have already prepared themselves.
        if (!child->doBeforeSkipPage())
            return false;
    }
    return true;
}

void TVantGroup::Resize()
{
    TVantGroupBase::Resize();
    // Runs after the base has handled the new size, from which the children's ratios are turned
    // back into positions.
    UpdateChildrenLayout();
}

// =======================================================================================
// preview and mouse

void TVantGroup::BeforeStopPreviewAction()
{
    QList<TVantComponent*> all;
    GetAllChildComs(all);
    auto* root = qobject_cast<TVantRootGroup*>(RootGroup());
    for (TVantComponent* com : all) {
        // Set before the action is started, so that a component finishing at once is still heard.
        // The callback keeps a bare pointer to the root group, which must therefore outlive the
        // pending actions.
        com->OnBeforeStopPreviewFinished = [root](TVantComponent*) {
            if (root && root->OnBeforeStopPreviewAllFinished)
                root->OnBeforeStopPreviewAllFinished(root);
        };
        com->doBeforeStopPreviewAction();
    }
}

void TVantGroup::OnSelfDblClick()
{
    IVantPageWorker* worker = PageWorker();
    if (!worker || worker->IsPreview())
        return;
    // Ends the editing of the page's active group, which need not be the group that was
    // double-clicked.
    TVantGroupBase* active = worker->ActiveGroup();
    if (active && active->IsEditing())
        worker->EndEditGroup(active, true);
}

void TVantGroup::OnSelfMouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    // The second press of a double click is left to OnSelfDblClick().
    if (AShift.Contains(ssDouble))
        return;
    IVantPageWorker* worker = PageWorker();
    if (!IsEditing() || !worker || worker->IsPreview())
        return;
    worker->ShowTopLayer();
    // The top layer works in absolute coordinates, while the event brings a position local to this
    // group.
    worker->TopLayerMouseDown(AButton, AShift, LocalToAbsolute(QPointF(AX, AY)));
}

void TVantGroup::SetCanDisplayPopupMenu(bool AValue)
{
    if (AValue) {
        if (FGroupPopupMenu)
            FPopupMenu = FGroupPopupMenu;
    } else {
        FGroupPopupMenu = FPopupMenu;
        FPopupMenu = nullptr;
    }
}

void TVantGroup::SetGroupPopupMenu(QMenu* AValue)
{
    FGroupPopupMenu = AValue;
    FPopupMenu = AValue;
}

// =======================================================================================
// layout ratios and screenshots

QSizeF MinSizeOfComs(const QList<TVantComponent*>& AComs)
{
    // Takes the largest need among the components, not their sum, and ignores their positions. A
    // direction that can stretch counts with the minimum size, a fixed one with the actual size: a
    // fixed 80 beside a stretching component now 200 wide with a minimum of 30 gives 80.
    float MW = 0;
    float MH = 0;
    for (TVantComponent* com : AComs) {
        const TComSizeModes m = com->SizeModes();
        const QSizeF ms = com->MinSize();
        const bool hori = m.Contains(SmHori);
        const bool vert = m.Contains(SmVert);
        if (!hori && !vert) {
            MW = std::max<float>(MW, com->Width());
            MH = std::max<float>(MH, com->Height());
        } else if (hori && !vert) {
            MW = std::max<float>(MW, ms.width());
            // When just one direction stretches, the fixed one has to hold both the actual and the
            // minimum size, so the larger counts.
            MH = std::max<float>({MH, com->Height(), static_cast<float>(ms.height())});
        } else if (!hori && vert) {
            MW = std::max<float>({MW, com->Width(), static_cast<float>(ms.width())});
            MH = std::max<float>(MH, ms.height());
        } else {
            MW = std::max<float>(MW, ms.width());
            MH = std::max<float>(MH, ms.height());
        }
    }
    return QSizeF(MW, MH);
}

// Notes where the component stands as fractions of its container, for UpdateComSizeAndPos() to
// apply to another size. Both calls need the same origin.
void RecordComLayoutRatios(TVantComponent* ACom, const TVantControl* AContainer, float AOriginX, float AOriginY)
{
    if (!ACom || !AContainer)
        return;
    const float W = AContainer->Width();
    const float H = AContainer->Height();
    // A container without width or height gives no ratios; the ones recorded earlier stay.
    if (W == 0 || H == 0)
        return;
    TRectRatios& r = ACom->RectRatios();
    // In a container 200 wide with origin 0, a component at 150 that is 50 wide gets XRatio 0.75
    // and WRatio 0.25.
    r.XRatio = (ACom->X() - AOriginX) / W;
    r.YRatio = (ACom->Y() - AOriginY) / H;
    r.WRatio = ACom->Width() / W;
    r.HRatio = ACom->Height() / H;
    // An exact comparison: the component must touch the right edge precisely, as 200 - 50 == 150
    // does. One ending half a unit before it follows its ratio instead.
    r.isMostRight = (W - ACom->Width()) == (ACom->X() - AOriginX);
    r.isMostBottom = (H - ACom->Height()) == (ACom->Y() - AOriginY);
}

// The counterpart of RecordComLayoutRatios(): size first, then position, because the distance to
// the far edges depends on the new size.
void UpdateComSizeAndPos(TVantComponent* ACom, const TVantControl* AContainer, float AOriginX, float AOriginY)
{
    if (!ACom || !AContainer)
        return;
    const TRectRatios& r = ACom->RectRatios();
    const float W = AContainer->Width();
    const float H = AContainer->Height();
    const TComSizeModes modes = ACom->SizeModes();
    const QSizeF ms = ACom->MinSize();
    const float oldW = ACom->Width();
    const float oldH = ACom->Height();
    double newW = modes.Contains(SmHori) ? W * r.WRatio : oldW;
    double newH = modes.Contains(SmVert) ? H * r.HRatio : oldH;
    // The minimum is applied to fixed directions too; there it affects the position worked out
    // below, while the size itself is not set.
    newW = std::max<double>(newW, ms.width());
    newH = std::max<double>(newH, ms.height());
    // The height follows the new width in the old proportion: 100 x 50 widened to 150 gives 150 /
    // 2 = 75. This replaces the height from the ratio and its minimum.
    if (ACom->IsProportionAlways() && oldW > 0 && oldH > 0)
        newH = newW / (oldW / oldH);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    newW = RoundHalfEven<double>(newW);
    newH = RoundHalfEven<double>(newH);
    if (!ACom->SizeLocked()) {
        if (modes.Contains(SmHori))
            ACom->SetWidth(newW);
        if (modes.Contains(SmVert))
            ACom->SetHeight(newH);
    }
    double x = AOriginX + W * r.XRatio;
    // Keeps a component at the right edge there, and pulls back one that would stick out. The
    // fixed 50 wide component at 150 of 200 goes to 300 - 50 = 250 when the container grows to
    // 300; its ratio alone would give 225 and leave a gap.
    if (r.isMostRight || !(AOriginX + W - newW > x))
        x = AOriginX + W - newW;
    double y = AOriginY + H * r.YRatio;
    if (r.isMostBottom || !(AOriginY + H - newH > y))
        y = AOriginY + H - newH;
    ACom->SetPosition(QPointF(RoundHalfEven<double>(x), RoundHalfEven<double>(y)));
}

QImage MakeScreenshotWithNotScenceScale(TVantControl* ACom)
{
    return MakeScreenshotScaleSize(ACom, QSizeF(1, 1));
}

QImage MakeScreenshotScaleSize(TVantControl* ACom, const QSizeF& ASize)
{
    // No control gives an empty image instead of an error.
    if (!ACom)
        return QImage();
    TControlPaintable paintable(ACom);
    return MakeControlScreenShotScaled(&paintable, ASize);
}

// =======================================================================================
// creating children from XML and writing them back

// What one bulk creation shares between the node lists it walks.
struct TVantGroup::TLoadContext {
    // The group the creation was called on. Its direct children alone are moved by Offset and put
    // into List.
    TVantGroup* TopGroup = nullptr;
    // Stays the mode of the whole load while nested lists may run with another; it decides how
    // they are numbered and whether stored master instances are allowed.
    TCreateComFromXMLZOrderMode TopMode = zmForceEqual;
    QPointF Offset;
    QList<TVantComponent*>* List = nullptr;
    // Relations and Pastes are gathered during the walk and used after it, when
    // RemapInteractiveTargets() knows the components made.
    QList<TInteractiveRelationRecord> Relations;
    QList<TPasteComRecord> Pastes;
    // The master instance whose master's components are being made, empty outside one.
    QString InstanceID;
    // Where in the element store a group's twin elements of its inside components wait for
    // them (TakeXmlNode), when the load has a twin.
    pugi::xml_node TwinPlace;
    // When the elements read are a copy standing in for a list elsewhere: what is written
    // into them (outside a master's), and the place of the list being read (TLoadWrite).
    QList<TLoadWrite>* Writes = nullptr;
    // Indexes of "control" elements from the outermost list inward: {2, 0} is the first element
    // inside the third one. The element being read is added by noteWrite.
    QList<int> Place;
};

void TVantGroup::CreateComItemsByXMLStr(const QString& AXMLStr, QList<TVantComponent*>* AList,
                                        const QPointF& AOffsetPos, TCreateComFromXMLZOrderMode AZOrderMode,
                                        bool AIsAddUndo, bool AKeepTargets)
{
    if (AList)
        AList->clear();
    pugi::xml_document doc;
    const bool parsed = LoadComSheet(doc, AXMLStr);
    // A text that does not parse creates nothing, not the part read before the error.
    CreateComItemsByXMLNode(parsed ? doc.document_element() : pugi::xml_node(), AList, AOffsetPos, AZOrderMode,
                            AIsAddUndo, AKeepTargets);
}

namespace {

// Counts the "control" elements and the nesting of "groupChildrenDescriptors" in one
// walk; the walk stops at the first limit passed.
class TComItemsLimitWalker : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& ANode) override
    {
        // Text and other nodes that are no elements neither count nor end the walk.
        if (ANode.type() != pugi::node_element)
            return true;
        // The walk goes in document order: the groups entered at this depth or deeper
        // have been left.
        while (!FGroupDepths.empty() && FGroupDepths.back() >= depth())
            FGroupDepths.pop_back();
        if (std::strcmp(ANode.name(), "groupChildrenDescriptors") == 0) {
            // Only the lists open around the current node are kept, so two groups side by side
            // count as one level and a group within a group as two.
            FGroupDepths.push_back(depth());
            if (int(FGroupDepths.size()) > KMaxGroupNesting) {
                Error = QStringLiteral("Groups nest deeper than %1 levels.").arg(KMaxGroupNesting);
                // Returning false ends the traversal and makes traverse() return false, which
                // CheckComItemsLimits() turns into an exception.
                return false;
            }
        } else if (std::strcmp(ANode.name(), "control") == 0 && ++FCount > KMaxComponentCount) {
            Error = QStringLiteral("More than %1 components.").arg(KMaxComponentCount);
            return false;
        }
        return true;
    }
    QString Error;

private:
    std::vector<int> FGroupDepths;
    int FCount = 0;
};

} // namespace

// Checks what lies below the node, not the node itself. A null node has nothing below it and
// passes.
void CheckComItemsLimits(const pugi::xml_node& ANode)
{
    TComItemsLimitWalker walker;
    pugi::xml_node node = ANode; // a handle: traverse is not const
    if (!node.traverse(walker))
        throw EFormatError(walker.Error);
}

void ApplyLoadWrites(pugi::xml_node AComItemsNode, const QList<TLoadWrite>& AWrites)
{
    // The writes come in the order the load reads the elements, so each element is found
    // from the one before, in one walk of the list for them all: per level of the place,
    // the index and the element reached.
    std::vector<std::pair<int, pugi::xml_node>> reached;
    for (const TLoadWrite& write : AWrites) {
        const size_t depth = size_t(write.Place.size());
        size_t level = 0;
        // Keeps the levels this place shares with the one before. From {2, 0} to {2, 1} the third
        // outer element stays found, and just the inner level moves on.
        while (level < reached.size() && level < depth && reached[level].first == write.Place[qsizetype(level)])
            ++level;
        for (; level < depth; ++level) {
            const int wanted = write.Place[qsizetype(level)];
            int index = 0;
            pugi::xml_node element;
            // In the same list the walk goes on from the element reached before: from index 1 to 4
            // takes three steps. At a level newly entered, or for a smaller index, it starts at
            // the head of the list.
            if (level < reached.size() && reached[level].first < wanted) {
                index = reached[level].first;
                element = reached[level].second;
            } else {
                const pugi::xml_node list = level == 0
                    ? AComItemsNode
                    : reached[level - 1].second.child("controlProperties").child("groupChildrenDescriptors");
                element = list.child("control");
            }
            for (; element && index < wanted; ++index)
                element = element.next_sibling("control");
            // Deeper levels belong to the element just left and would lead into the wrong list, so
            // they are dropped before the new element is noted.
            reached.resize(level);
            reached.emplace_back(wanted, element);
        }
        // Needed when a place is the beginning of the one before: after {2, 1} the place {2} must
        // end at the outer element.
        reached.resize(depth);
        pugi::xml_node element = depth > 0 ? reached.back().second : pugi::xml_node();
        // A place that does not exist in this list, or an empty one, is passed over.
        if (!element)
            continue;
        pugi::xml_attribute attr = element.attribute(write.Name);
        if (!attr)
            attr = element.append_attribute(write.Name);
        attr.set_value(write.Value.constData());
    }
}

void TVantGroup::CreateComItemsByXMLNode(pugi::xml_node AComItemsNode, QList<TVantComponent*>* AList,
                                         const QPointF& AOffsetPos, TCreateComFromXMLZOrderMode AZOrderMode,
                                         bool AIsAddUndo, bool AKeepTargets, bool AWithinLimits, pugi::xml_node ATwin,
                                         QList<TLoadWrite>* AWrites)
{
    Q_UNUSED(AIsAddUndo);
    if (AList)
        AList->clear();
    // Checked before the first component is made, so that a sheet over the limits throws without
    // leaving part of itself in the group. AWithinLimits skips this walk.
    if (!AWithinLimits)
        CheckComItemsLimits(AComItemsNode);
    TLoadContext context;
    context.TopGroup = this;
    context.TopMode = AZOrderMode;
    context.Offset = AOffsetPos;
    context.List = AList;
    // Writes are noted only when the elements read are the twins themselves.
    if (ATwin && ATwin == AComItemsNode)
        context.Writes = AWrites;
    if (ATwin) {
        context.TwinPlace = ATwin;
        // Climbs to the outermost element of the twin's document. A node right under the document
        // is its own answer.
        while (context.TwinPlace.parent() != context.TwinPlace.root())
            context.TwinPlace = context.TwinPlace.parent();
    }
    {
        // Lives for the walk alone: it is gone before the targets are remapped and the page is
        // told of the change.
        const TFlagSettingHeld flagSetting;
        LoadChildComs(AComItemsNode, ATwin, AZOrderMode, context);
    }
    // Must wait for the whole walk, as a component may point at one that comes later in the
    // elements.
    RemapInteractiveTargets(this, context.Relations, context.Pastes, AKeepTargets);
    if (IVantPageWorker* worker = PageWorker())
        worker->ContentChanged(CcComCreated);
}

void TVantGroup::LoadChildComs(pugi::xml_node ANode, pugi::xml_node ATwin, TCreateComFromXMLZOrderMode AMode,
                               TLoadContext& AContext)
{
    // A null node stands for a group stored without a list of children.
    if (!ANode)
        return;
    IVantFactory* factory = CheckedFactory();
    const bool isTop = this == AContext.TopGroup;
    IVantPageWorker* worker = PageWorker();
    const bool preview = worker && worker->IsPreview();
    TVantComponent* last = nullptr;
    int i = -1;
    // N is its own twin when the elements read are the twins.
    const bool inPlace = ANode == ATwin;
    // What is written into N's attribute AName (AAttr, or none yet), for the list N's list
    // stands in for: its new text when it changes, or the decimal text of an integer.
    const auto noteWrite = [&AContext, &i](const pugi::xml_attribute& AAttr, const char* AName, const char* AValue) {
        // An attribute that holds this text already needs no note. A missing one is noted whatever
        // the value, because it has to be added.
        if (AAttr && std::strcmp(AAttr.value(), AValue) == 0)
            return;
        TLoadWrite write;
        write.Place = AContext.Place;
        write.Place.append(i);
        write.Name = AName;
        write.Value = AValue;
        AContext.Writes->append(std::move(write));
    };
    const auto noteNumber = [&noteWrite](const pugi::xml_attribute& AAttr, const char* AName, long long AValue) {
        char text[24];
        // The longest 64-bit number takes 20 characters with its sign, so 24 leave room for the
        // closing zero.
        const auto end = std::to_chars(text, text + sizeof(text) - 1, AValue).ptr;
        *end = 0;
        noteWrite(AAttr, AName, text);
    };
    // Whether the popup containers must be brought to the front at the end: asked of each
    // component while it is made, instead of walking the group's items again.
    const qsizetype itemsBefore = FItems.size();
    qsizetype inserted = 0;
    bool invisualMade = false;
    // The twin of N, and of the next: taken before N's twin moves into its component. What
    // the load writes into N it writes into the twin too.
    pugi::xml_node nextTwin = ATwin.child("control");
    pugi::xml_node nextN;
    for (pugi::xml_node N = ANode.child("control"); N; N = nextN) {
        // Counts skipped elements too, so that the places noted in Writes match the positions in
        // the element list.
        ++i;
        pugi::xml_node twin = nextTwin;
        nextTwin = NextControlElement(nextTwin);
        // The following element is fetched before the component below takes this one over, as a
        // moved element no longer leads to its siblings.
        nextN = inPlace ? nextTwin : NextControlElement(N);
        // The twin written apart from N.
        pugi::xml_node twinApart = inPlace ? pugi::xml_node() : twin;
        pugi::xml_attribute typeAttr = N.attribute("controlTypeID");
        // "Canvas" is treated as another name of "Shape". The elements are changed as well, so
        // that they name the kind actually made; on a null twin pugixml ignores the call.
        if (std::strcmp(typeAttr.value(), "Canvas") == 0) {
            if (AContext.Writes)
                noteWrite(typeAttr, "controlTypeID", "Shape");
            typeAttr.set_value("Shape");
            twinApart.attribute("controlTypeID").set_value("Shape");
        }
        // The factory's own text of a kind it knows, shared by all the components of the kind.
        QString K = factory->KnownKindID(typeAttr.value());
        // A kind the factory does not know goes on under its own text, and the creation below
        // decides about it.
        if (K.isEmpty())
            K = XmlAttrText(typeAttr);
        // A kind that may not live here is skipped alone: the rest of the list still loads.
        // A master instance stored inside a group stays there when the page is read as
        // stored (no new one is made there); never inside a master's own components, where
        // it could show itself without end.
        const bool storedInstance =
            AContext.TopMode == zmForceEqual && AContext.InstanceID.isEmpty() && K == QLatin1String("Master");
        if (!storedInstance && !CanCreateComToHere(this, K))
            continue;
        pugi::xml_attribute zAttr = N.attribute("zOrder");
        const int Z = XmlAttrInt(zAttr, 0);
        // Stored z-orders beyond the children present are clamped to appending.
        int index = -1;
        // A stored zOrder of 5 among three children becomes 3, the end of the list.
        if (AMode == zmForceEqual)
            index = std::clamp(Z, 0, static_cast<int>(FItems.size()));
        else if (AMode == zmReference)
            index = std::clamp(Z + i + 1, 0, static_cast<int>(FItems.size()));
        const QString oldID = XmlAttrText(N.attribute("controlID"));
        TVantComponent* com = nullptr;
        {
            const TElementFollows elementFollows(N, AMode == zmForceEqual, oldID);
            com = factory->CreateComponent(K, this, index);
        }
        // An element the factory makes nothing of is skipped, and the list goes on.
        if (!com)
            continue;
        // A master's components take the IDs their own pair to under the instance's: the
        // same on every load, whatever the master holds.
        if (!AContext.InstanceID.isEmpty())
            com->_ResetID_(PairedID(AContext.InstanceID, oldID));
        else if (AMode == zmForceEqual && !com->ID().isSharedWith(oldID)) // mostly the ID it was made with
            com->_ResetID_(oldID);
        InsertItem(com, index);
        ++inserted;
        invisualMade = invisualMade || IsInvisualInteractiveCom(com);
        last = com;

        if (!preview) {
            // Searched from the back, where a component just inserted mostly stands.
            ResetComsZOrder(FItems.lastIndexOf(com));
            // In decimal, as QString::number writes it: where it was read, or added last
            // when the element had none.
            if (AContext.Writes)
                noteNumber(zAttr, "zOrder", com->ZOrder());
            if (!zAttr)
                zAttr = N.append_attribute("zOrder");
            zAttr.set_value(com->ZOrder());
            if (twinApart) {
                pugi::xml_attribute twinZ = twinApart.attribute("zOrder");
                if (!twinZ)
                    twinZ = twinApart.append_attribute("zOrder");
                twinZ.set_value(com->ZOrder());
            }
        }
        // Shifts only what lies directly in the top group, since inside components move along with
        // their group. A page read as stored keeps its positions.
        if (!preview && isTop && AMode != zmForceEqual) {
            const float x = XmlAttrInt(N.attribute("x"), 0) + AContext.Offset.x();
            const float y = XmlAttrInt(N.attribute("y"), 0) + AContext.Offset.y();
            // Width and height come from the element, because the component has not read it yet.
            const QPointF pos = worker
                ? worker->VerifyComPos(x, y, XmlAttrInt(N.attribute("w"), 0), XmlAttrInt(N.attribute("h"), 0))
                : QPointF(x, y);
            com->SetPosition(pos);
            if (AContext.Writes) {
                noteNumber(N.attribute("x"), "x", RoundHalfEven(pos.x()));
                noteNumber(N.attribute("y"), "y", RoundHalfEven(pos.y()));
            }
            // The component reads its element further down. Without the new position in it, the
            // old one would come back and undo the move.
            for (pugi::xml_node written : {N, twinApart}) {
                if (!written)
                    continue;
                XmlSetAttr(written, "x", QString::number(RoundHalfEven(pos.x())));
                XmlSetAttr(written, "y", QString::number(RoundHalfEven(pos.y())));
            }
        }

        // N's list of inside components, taken before N moves into its component (only a
        // group that is no master instance reads one).
        // Only a group has inside components' elements: no cast (a walk up the kind's class
        // chain) for the other kinds.
        TVantGroup* const madeGroup = com->ChildrenElementName() ? AsGroup(com) : nullptr;
        const pugi::xml_node children = madeGroup && K != QLatin1String("Master")
            ? N.child("controlProperties").child("groupChildrenDescriptors")
            : pugi::xml_node();
        // A master instance whose master is lost is made again from the instance as stored.
        if (K == QLatin1String("Master"))
            if (auto* instance = qobject_cast<TVantMaster*>(com))
                instance->KeepStoredElement(N);
        // The inside components' twin elements, when the group took its own from the twin.
        pugi::xml_node twinChildren;
        // With a twin the component takes that element over; otherwise it reads N.
        if (twin)
            twinChildren = com->TakeXmlNode(twin, AContext.TwinPlace);
        else
            com->SetXmlNode(N);
        // Comes after the element was read, since the interactions are part of it, and before any
        // inside component is made.
        CollectInteractiveRelations(com, oldID, AContext.Relations, AContext.Pastes);

        if (!preview && !IsRootGroup()) {
            // The component has its stored size by now, so the minimum size and the ratios are
            // taken from real values. Components of the root group get no ratios here.
            ConfirmSizeModeAndMinSize();
            RecordComLayoutRatios(com, this, FPosOffSet.x(), FPosOffSet.y());
        }
        // Children react to the mouse themselves only while their group is edited; locked ones not
        // even then.
        if (!preview)
            com->SetHitTest(IsEditing() && !com->Locked());
        if (isTop && AContext.List)
            AContext.List->append(com);

        // Called before the inside components exist, so a handler sees a group that is still
        // empty.
        if (OnComCreated)
            OnComCreated(this, com, false);
        if (TVantGroup* group = madeGroup) {
            if (K == QLatin1String("Master")) {
                // The instance's own id: reading its element may have given it a new master.
                LoadMasterChildComs(group, XmlAttrText(com->XmlElement().attribute("masterID")), AContext);
            } else {
                if (AContext.Writes)
                    AContext.Place.append(i);
                // Stored z-orders count inside groups only when the whole load is read as stored.
                // Otherwise the inside components are appended in the order of their elements.
                group->LoadChildComs(children, twinChildren, AContext.TopMode == zmForceEqual ? zmForceEqual : zmAuto,
                                     AContext);
                if (AContext.Writes)
                    AContext.Place.removeLast();
            }
        }
        // What the inside components left of their twin elements.
        if (twinChildren)
            AContext.TwinPlace.remove_child(twinChildren);
        // Asking whether an including page exists at all spares the cast for each component when
        // there is none.
        if (IIncludePage::AnyLiving())
            if (auto* includer = dynamic_cast<IIncludePage*>(com))
                includer->FitIncludedContent();
    }
    // With nothing else in the group and no popup container made, there is nothing to bring
    // to the front.
    if (itemsBefore > 0 || invisualMade || FItems.size() != inserted)
        SetInvisualComsBringtoFront();
    // Receives the last component made, or null when every element was skipped.
    doAfterNewComCreated(last);
    LogElapsedTime(QString());
}

void TVantGroup::LoadMasterChildComs(TVantGroup* AMaster, const QString& AMasterID, TLoadContext& AContext)
{
    // A master that is missing from the project leaves the instance empty.
    IVantProjectModel* project = CurrentProjectModel();
    IVantMasterModule* masters = project ? project->GetMasterManager() : nullptr;
    IVantMasterPage* master = masters ? masters->GetMasterByID(AMasterID) : nullptr;
    IVantMasterPageDocument* document = master ? master->GetMasterDocument() : nullptr;
    if (!document)
        return;
    const pugi::xml_node children =
        document->GetMasterCtrlData().child("controlProperties").child("groupChildrenDescriptors");
    // From here the components take ids paired with this instance. The outer value is put back
    // afterwards, so that the siblings following the instance keep their own.
    const QString outer = std::exchange(AContext.InstanceID, AMaster->ID());
    // What is written into the master's own elements stays there.
    QList<TLoadWrite>* const writes = std::exchange(AContext.Writes, nullptr);
    // Without a twin the components read the master's own elements through SetXmlNode().
    AMaster->LoadChildComs(children, pugi::xml_node(), zmAuto, AContext);
    AContext.Writes = writes;
    AContext.InstanceID = outer;
}

void TVantGroup::PropertyToXML(pugi::xml_node AComNode)
{
    // Emptied first, so that nothing from an earlier write survives in the element.
    XmlClearNode(AComNode);
    TVantGroupBase::PropertyToXML(AComNode);
    // A group that shows another page's content does not store it.
    if (TVantLink* first = Links().Items().First(); first && first->IsApplyIncludePage)
        return;
    pugi::xml_node props = AComNode.child("controlProperties");
    if (!props)
        props = AComNode.append_child("controlProperties");
    // Whatever lists are already there are removed, so the element ends up with exactly one.
    while (pugi::xml_node old = props.child("groupChildrenDescriptors"))
        props.remove_child(old);
    pugi::xml_node children = props.append_child("groupChildrenDescriptors");
    // The children are written in list order, bottom to top. A child that is a group writes its
    // own list below its element in the same way.
    for (TVantComponent* child : FItems)
        child->PropertyToXML(children.append_child("control"));
}

// Reads the group's own properties; the components inside are made by LoadChildComs().
void TVantGroup::XMLToProperty(pugi::xml_node AComNode)
{
    TVantGroupBase::XMLToProperty(AComNode);
}

// =======================================================================================
// interaction targets of created components

void CollectInteractiveRelations(TVantComponent* ACom, const QString& AOldID,
                                 QList<TInteractiveRelationRecord>& ARelations, QList<TPasteComRecord>& APastes)
{
    const TVantOwnedList<TInteractiveEntry>& entries = ACom->InteractiveEntries().Items;
    for (int e = 0; e < entries.Count(); ++e) {
        for (TInteractiveEvent* event : entries[e]->Data.EventItems) {
            for (int b = 0; b < event->BehaviourItems.Count(); ++b) {
                for (TInteractiveTarget* target : event->BehaviourItems[b]->TargetItems) {
                    // The place of a target is kept as indexes and event type rather than as a
                    // pointer, so ReplaceRelationTarget() looks it up anew and can notice when it
                    // is gone.
                    TInteractiveRelationRecord r;
                    r.OldComID = AOldID;
                    r.NewComID = ACom->ID();
                    r.EntryIndex = e;
                    r.EventType = event->EventType;
                    r.BehaviourIndex = b;
                    r.OldTargetID = target->TargetID;
                    ARelations.append(r);
                }
            }
        }
    }
    // Noted for a component without interactions as well, because others may point at it.
    APastes.append(TPasteComRecord{AOldID, ACom});
}

namespace {

// Points the target of one noted relation at its new id.
void ReplaceRelationTarget(TVantComponent* ACom, const TInteractiveRelationRecord& R)
{
    const TVantOwnedList<TInteractiveEntry>& entries = ACom->InteractiveEntries().Items;
    // Entries may have changed since the relation was noted; a place that no longer exists is
    // passed over.
    if (R.EntryIndex < 0 || R.EntryIndex >= entries.Count())
        return;
    TInteractiveEvent* event = entries[R.EntryIndex]->Data.GetEvent(R.EventType);
    if (!event || R.BehaviourIndex < 0 || R.BehaviourIndex >= event->BehaviourItems.Count())
        return;
    event->BehaviourItems[R.BehaviourIndex]->ReplaceTarget(R.OldTargetID, R.NewTargetID);
}

// Removes a target from every interaction entry of the component.
void RemoveInteractiveTarget(TVantComponent* ACom, const QString& ATargetID)
{
    for (TInteractiveEntry* entry : ACom->InteractiveEntries().Items)
        entry->RemoveTargetByID(ATargetID);
}

} // namespace

void RemapInteractiveTargets(TVantGroup* ATopGroup, QList<TInteractiveRelationRecord>& ARelations,
                             const QList<TPasteComRecord>& APastes, bool AKeepTargets)
{
    // Without a noted target there is nothing to point anew or to remove.
    if (ARelations.isEmpty())
        return;
    // Each lookup answers what a walk from the front would find first; a relation or a
    // component made later under the same id never replaces the first one kept.
    const auto keepFirst = [](auto& AHash, const QString& AKey, auto AValue) {
        if (!AHash.contains(AKey))
            AHash.insert(AKey, AValue);
    };
    QHash<QString, QString> newIDOfOldComID; // from the relations: their component's new id
    QHash<QString, QList<qsizetype>> relationsOfNewComID;
    for (qsizetype i = 0; i < ARelations.size(); ++i) {
        const TInteractiveRelationRecord& R = ARelations[i];
        keepFirst(newIDOfOldComID, R.OldComID, R.NewComID);
        relationsOfNewComID[R.NewComID].append(i);
    }
    QHash<QString, TVantComponent*> createdWithOldID;
    QHash<QString, TVantComponent*> createdWithID;
    for (const TPasteComRecord& p : APastes) {
        keepFirst(createdWithOldID, p.OldComID, p.Com);
        keepFirst(createdWithID, p.Com->ID(), p.Com);
    }

    for (TInteractiveRelationRecord& R : ARelations) {
        QString newID = newIDOfOldComID.value(R.OldTargetID);
        // The first table knows only components that have targets of their own. If button a,
        // copied as x, points at panel b, copied as y, and b has no interactions, then y is found
        // through the list of created components.
        if (newID.isEmpty()) {
            if (TVantComponent* com = createdWithOldID.value(R.OldTargetID))
                newID = com->ID();
        }
        if (!newID.isEmpty())
            R.NewTargetID = newID;
    }

    // The ids of the top group's own children, made when first asked.
    std::optional<QSet<QString>> topChildIDs;
    const auto inTopGroup = [&](const QString& AID) {
        if (!topChildIDs) {
            topChildIDs.emplace();
            for (const TVantComponent* child : ATopGroup->Items())
                topChildIDs->insert(child->ID());
        }
        return topChildIDs->contains(AID);
    };
    // Three cases follow: a component pointing at itself, a target that was created along with it,
    // and a target from outside this creation.
    for (const TPasteComRecord& p : APastes) {
        TVantComponent* C = p.Com;
        const auto found = relationsOfNewComID.constFind(C->ID());
        if (found == relationsOfNewComID.constEnd())
            continue;
        for (const qsizetype index : *found) {
            const TInteractiveRelationRecord& R = ARelations[index];
            // A component that pointed at itself goes on doing so under its new id, whatever group
            // it is in.
            if (R.OldTargetID == R.OldComID) {
                ReplaceRelationTarget(C, R);
            } else if (!R.NewTargetID.isEmpty()) {
                TVantComponent* T = createdWithID.value(R.NewTargetID);
                // A new target that cannot be reached from here is not put in; the relation then
                // keeps its old id.
                if (T && TargetIsAncestorOrCommonncestor(C, T))
                    ReplaceRelationTarget(C, R);
            } else if (!AKeepTargets && !inTopGroup(R.OldTargetID)) {
                RemoveInteractiveTarget(C, R.OldTargetID);
            }
        }
    }
}

// Tells whether an interaction of C may point at T. Null on either side means no.
bool TargetIsAncestorOrCommonncestor(TVantComponent* C, TVantComponent* T)
{
    if (!C || !T)
        return false;
    // Components side by side in the same group can reach each other.
    if (C->ParentGroup() == T->ParentGroup())
        return true;
    // A composite component can be targeted from its inside, at whatever depth, or by its siblings
    // above.
    if (dynamic_cast<ICompositeCom*>(T)) {
        for (TVantGroupBase* g = C->ParentGroup(); g; g = g->ParentGroup()) {
            if (g == T)
                return true;
        }
        return false;
    }
    IVantPageWorker* worker = C->PageWorker();
    const TVantGroupBase* A = worker ? worker->ActiveGroup() : nullptr;
    // Without a nested group being edited there is nothing to confine the target to.
    if (!A || A->IsRootGroup())
        return true;
    TVantComponent* c = C;
    TVantComponent* t = T;
    // Both sides climb one level per round. With C in group G, T in group H and both groups in P,
    // the first round finds G and H different, and the second finds P above both. Reaching the
    // active group from C is enough too.
    while (c && t) {
        if (A == c->ParentGroup())
            return true;
        if (c->ParentGroup() == t->ParentGroup())
            return true;
        c = c->ParentGroup();
        t = t->ParentGroup();
    }
    return false;
}
