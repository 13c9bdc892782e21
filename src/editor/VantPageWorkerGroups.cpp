// The page worker's grouping: a selection becomes a group, a master instance or a popup
// panel and back; groups are edited inside with the rest of the page frozen and masked;
// editing a master shared with other pages asks first and updates them when left.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <utility>

#include "components/ComponentServices.h"
#include "components/VantGroup.h"
#include "controls/dialogs/Alert.h"
#include "editor/ComSheetPacker.h"
#include "editor/SnapshotHooks.h"
#include "editor/VantEditGroupMaskLayer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "components/containers/VantMaster.h"
#include "editor/VantPageWorker.h"
#include "editor/assist/ScrollViewController.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "editor/undo/UndoCommands.h"
#include "editor/undo/UndoManager.h"
#include "editor/undo/UndoPanelCommands.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/PairedIDs.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "project/ProjectIndex.h"
#include "project/VantMasterPage.h"

namespace {

const QString KGroupKind = QStringLiteral("__group__");
const QString KMasterKind = QStringLiteral("Master");
const QString KPopupPanelKind = QStringLiteral("PopupPanel");

TVantGroup* GroupingAsGroup(TVantComponent* ACom)
{
    return qobject_cast<TVantGroup*>(ACom);
}

// The selection of a group, bottom first.
QList<TVantComponent*> GroupingSortedSelection(const TVantGroup* AGroup)
{
    QList<TVantComponent*> selection = AGroup->SelItems();
    std::stable_sort(selection.begin(), selection.end(),
                     [](const TVantComponent* A, const TVantComponent* B) { return A->ZOrder() < B->ZOrder(); });
    return selection;
}

// A frozen component's opacity: the freeze state's share of its own transparency.
float GroupingFreezeOpacity(TFreezeState AState, TVantComponent* ACom)
{
    const float own = ACom->Alpha()->FValue;
    switch (AState) {
    case FsInvisible:
        return 0;
    case FsLightVisible:
        return 0.5f * own;
    case FsVisible:
        break;
    }
    return own;
}

// The origin of a control in the root group's coordinates.
QPointF GroupingOriginInRoot(const TVantControl* ACom, const TVantControl* ARoot)
{
    return ARoot->AbsoluteToLocal(ACom->LocalToAbsolute(QPointF(0, 0)));
}

// A component made outside any group's list (grouping places it itself).
constexpr int KGroupingDetached = -2;

// The instance reads its master from its element, as when a page is loaded.
void GroupingSetMasterID(TVantGroup* AInstance, const QString& AMasterID)
{
    // The instance's own master ID; read again, the element would register a master the
    // caller is about to make.
    if (auto* instance = qobject_cast<TVantMaster*>(AInstance)) {
        instance->SetMasterID(AMasterID);
        instance->GetXmlNode();
        return;
    }
    pugi::xml_document copy;
    pugi::xml_node element = copy.append_copy(AInstance->GetXmlNode());
    XmlSetAttr(element, "masterID", AMasterID);
    AInstance->SetXmlNode(element);
}

// Gives every component inside the instance's element, at any depth but inside other
// instances, the ID its own pairs to under the instance's ID, noting old and new.
void GroupingPairInsideIDs(pugi::xml_node AElement, const QString& AInstanceID, QHash<QString, QString>& AIDs)
{
    for (pugi::xml_node child :
         AElement.child("controlProperties").child("groupChildrenDescriptors").children("control")) {
        const QString id = XmlAttrText(child.attribute("controlID"));
        const QString paired = PairedID(AInstanceID, id);
        AIDs.insert(id, paired);
        XmlSetAttr(child, "controlID", paired);
        if (XmlAttrText(child.attribute("controlTypeID")) != KMasterKind)
            GroupingPairInsideIDs(child, AInstanceID, AIDs);
    }
}

// The text a master keeps of an instance. Loading an instance gives each of the master's
// components the ID paired with its own under the instance's ID; the master keeps the
// paired IDs of the instance's components, so that they come back under the IDs they
// have now, in this instance after every load, and in the others as they were. Targets
// of interactions among them follow.
QString GroupingMasterText(TVantGroup* AInstance)
{
    pugi::xml_document copy;
    pugi::xml_node element = copy.append_copy(AInstance->GetXmlNode());
    QHash<QString, QString> ids;
    GroupingPairInsideIDs(element, AInstance->ID(), ids);
    for (const pugi::xpath_node& found : element.select_nodes(".//target[@targetID]")) {
        pugi::xml_attribute target = found.node().attribute("targetID");
        if (const auto paired = ids.constFind(XmlAttrText(target)); paired != ids.constEnd())
            XmlSetAttr(found.node(), "targetID", *paired);
    }
    return XmlNodeText(element);
}

// A master instance made again shows its master's components as the master holds them
// now: inside it they take back the elements and IDs they had when stored.
void GroupingRestoreInstances(TVantComponent* ACom, const pugi::xml_node& AElement, bool AInsideInstance)
{
    auto* group = qobject_cast<TVantGroup*>(ACom);
    if (!group)
        return;
    const bool inside = AInsideInstance || group->TypeID() == QLatin1String("Master");
    QList<pugi::xml_node> elements;
    for (pugi::xml_node child :
         AElement.child("controlProperties").child("groupChildrenDescriptors").children("control"))
        elements << child;
    const QList<TVantComponent*> items = group->Items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        TVantComponent* child = items.at(i);
        pugi::xml_node element;
        if (inside) {
            if (i >= elements.size() || XmlAttrText(elements.at(i).attribute("controlTypeID")) != child->TypeID())
                return;
            element = elements.at(i);
            child->_ResetID_(XmlAttrText(element.attribute("controlID")));
            // Reading adds to the states the master's copy brought: the element's replace them.
            child->States().DisposeAll();
            child->SetXmlNode(element);
        } else {
            for (const pugi::xml_node& candidate : std::as_const(elements)) {
                if (XmlAttrText(candidate.attribute("controlID")) == child->ID())
                    element = candidate;
            }
        }
        if (element)
            GroupingRestoreInstances(child, element, inside);
    }
}

// The rectangle around the group's children, in the group's coordinates.
QRectF GroupingChildrenRect(const TVantGroup* AGroup)
{
    return AGroup->GetAvailableComsRect(AGroup->Items());
}

} // namespace

// =======================================================================================
// creating in a group

void TVantPageWorker::CreateComInSpecifiedGroup(const QString& AGroupIDPath, const QString& AComXML)
{
    if (AComXML.isEmpty())
        return;
    TVantGroup* group = GetGroupByIDPath(AGroupIDPath, true);
    if (!group)
        return;
    CreateComsAsStored(group, AComXML);
}

QList<TVantComponent*> TVantPageWorker::CreateComsAsStored(TVantGroup* AGroup, const QString& AXml)
{
    QList<TVantComponent*> created;
    AGroup->CreateComItemsByXMLStr(AXml, &created, QPointF(0, 0), zmForceEqual, false, true);
    pugi::xml_document stored;
    const QByteArray utf8 = AXml.toUtf8();
    if (!XmlLoadBounded(stored, utf8.constData(), size_t(utf8.size()), pugi::encoding_utf8))
        return created;
    for (TVantComponent* com : std::as_const(created)) {
        for (pugi::xml_node element : stored.document_element().children("control")) {
            if (XmlAttrText(element.attribute("controlID")) == com->ID())
                GroupingRestoreInstances(com, element, false);
        }
    }
    return created;
}

void TVantPageWorker::Clone(TVantGroup* AGroup, float AOffsetX, float AOffsetY)
{
    if (AGroup)
        AGroup->CloneCom(nullptr, QPointF(AOffsetX, AOffsetY));
}

void TVantPageWorker::Clone(const QPointF& AOffset)
{
    Clone(FActiveGroup, float(AOffset.x()), float(AOffset.y()));
}

// =======================================================================================
// grouping

TVantGroup* TVantPageWorker::GroupSelection(std::unique_ptr<TGroupCmd>* ACmd, const QString& ANewGroupID,
                                            bool AIsMaster, const QString& AMasterID)
{
    TVantGroup* active = FActiveGroup;
    const QList<TVantComponent*> selection = GroupingSortedSelection(active);
    if (selection.isEmpty() || (AIsMaster && !active->IsRootGroup()))
        return nullptr;
    // What may not live inside a group is not grouped: the group could not be loaded again.
    for (TVantComponent* com : selection) {
        if (!CanComKindLiveInGroup(com->TypeID()))
            return nullptr;
    }
    if (ACmd) {
        *ACmd = std::make_unique<TGroupCmd>(AIsMaster ? GtMaster : GtGroup);
        for (TVantComponent* com : selection)
            (*ACmd)->AddComponent(com, nullptr);
    }
    // The new group takes the place right under the component above the topmost one.
    const int aboveIndex = selection.last()->ZOrder() + 1;
    TVantComponent* above = aboveIndex < active->Items().size() ? active->Items().at(aboveIndex) : nullptr;
    const QRectF frame = active->GetAvailableComsRect(selection);

    IVantFactory* factory = ComFactory();
    if (!factory)
        throw TVantException(QStringLiteral("No component factory."));
    TVantComponent* made = factory->CreateComponent(AIsMaster ? KMasterKind : KGroupKind, active, KGroupingDetached);
    TVantGroup* group = GroupingAsGroup(made);
    if (!group) {
        delete made;
        return nullptr;
    }
    if (!AIsMaster) {
        group->OnBeforeDeleteSelComs = active->OnBeforeDeleteSelComs;
        group->OnComCreated = active->OnComCreated;
    }
    for (TVantComponent* com : selection)
        active->TakeItem(com);
    active->SelNone();
    active->AdoptItem(group, above ? active->Items().indexOf(above) : -1);
    if (!ANewGroupID.isEmpty())
        group->_ResetID_(ANewGroupID);
    if (AIsMaster)
        GroupingSetMasterID(group, AMasterID.isEmpty() ? FRootGroup->MakeComID() : AMasterID);
    if (active->OnComCreated)
        active->OnComCreated(active, group, false);
    active->ResetComsZOrder();

    group->SetMinSize(QSizeF(1, 1));
    group->SetBounds(frame.x(), frame.y(), frame.width(), frame.height());
    for (int i = 0; i < selection.size(); ++i) {
        TVantComponent* com = selection.at(i);
        com->SetIsSelected(false);
        com->SetPosition(com->Position() - frame.topLeft());
        com->SetHitTest(false);
        group->AdoptItem(com, -1);
        com->SetZOrder(i);
    }
    group->ConfirmSizeModeAndMinSize();
    for (TVantComponent* com : group->Items())
        RecordComLayoutRatios(com, group, 0, 0);

    active->SelOneItem(group);
    return group;
}

void TVantPageWorker::Group(bool AIsAddUndo, const QString& ANewGroupID)
{
    std::unique_ptr<TGroupCmd> cmd;
    TVantGroup* group = GroupSelection(AIsAddUndo ? &cmd : nullptr, ANewGroupID, false, QString());
    if (!group)
        return;
    if (cmd) {
        cmd->SetGroupCom(group);
        FUndoManager->AddCommand(std::move(cmd));
    }
    ContentChanged(CcContentPropChanged);
}

TVantComponent* TVantPageWorker::Master(bool AIsAddUndo, const QString& ANewGroupID, const QString& AMasterID)
{
    TVantMasterModule* masters = MasterModule();
    const bool known = !AMasterID.isEmpty() && masters && masters->IsExistMaster(AMasterID);
    std::unique_ptr<TGroupCmd> cmd;
    // A master that left the library since is made again under its ID, not as a new one
    // on every redo.
    TVantGroup* instance = GroupSelection(AIsAddUndo ? &cmd : nullptr, ANewGroupID, true, AMasterID);
    if (!instance)
        return nullptr;
    ContentChanged(CcContentPropChanged);
    const QImage picture = CaptureGroupAndSelectIt(instance);
    if (masters && !known)
        masters->AddMaster(GroupingMasterText(instance), picture);
    if (cmd) {
        cmd->SetGroupCom(instance);
        FUndoManager->AddCommand(std::move(cmd));
    }
    return instance;
}

void TVantPageWorker::DissolveSelection(bool AIsAddUndo, bool AIsSelComs, QList<TVantComponent*>* AResult,
                                        bool AIsMaster)
{
    TVantGroup* active = FActiveGroup;
    TVantGroup* group = active->SelItems().size() == 1 ? GroupingAsGroup(active->SelItems().first()) : nullptr;
    if (!group || group->IsRootGroup() || (group->TypeID() == KMasterKind) != AIsMaster)
        return;
    std::unique_ptr<TGroupCmd> cmd;
    if (AIsAddUndo) {
        cmd = std::make_unique<TGroupCmd>(AIsMaster ? GtUnMaster : GtUnGroup);
        cmd->SetGroupCom(group);
    }
    active->SelNone();
    const int place = active->Items().indexOf(group);
    const QPointF offset = group->Position();
    const QList<TVantComponent*> children = group->Items();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        TVantComponent* com = children.at(i);
        group->TakeItem(com);
        active->AdoptItem(com, place);
        // The command notes the child's key here and whether it could move.
        if (cmd)
            cmd->AddComponent(com, nullptr);
        com->SetPosition(com->Position() + offset);
        com->SetHitTest(!com->Locked());
        if (!AIsMaster) {
            com->SetVisible(true);
            com->SetCanMove(true);
        }
        if (AIsSelComs)
            active->AddComToSelItems(com);
        if (AResult)
            AResult->append(com);
    }
    // The ungrouping and what the group's going takes from the interactions that target
    // it are one step: undo gives both back.
    {
        const TUndoStepScope step(this);
        if (cmd)
            AddUndoCommand(std::move(cmd));
        const QList<TVantComponent*> gone{group};
        active->BeforeDelComs(&gone);
        active->TakeItem(group);
        delete group;
        active->ResetComsZOrder();
        active->SelCurrentItems();
    }
    ContentChanged(CcContentPropChanged);
}

void TVantPageWorker::UnGroup(bool AIsAddUndo, bool AIsSelComsAfterUnGroup, QList<TVantComponent*>* AResult)
{
    DissolveSelection(AIsAddUndo, AIsSelComsAfterUnGroup, AResult, false);
}

void TVantPageWorker::UnMaster(bool AIsAddUndo, bool AIsSelComsAfterUnMaster, QList<TVantComponent*>* AResult)
{
    DissolveSelection(AIsAddUndo, AIsSelComsAfterUnMaster, AResult, true);
}

// =======================================================================================
// editing inside groups

bool TVantPageWorker::ActiveGroupIsInEdit() const
{
    return FActiveGroup && FActiveGroup->IsEditing() && !FActiveGroup->IsRootGroup();
}

void TVantPageWorker::SetFreezeState(TFreezeState AValue)
{
    FFreezeState = AValue;
    for (TVantComponent* com : std::as_const(FFreezeComItems))
        com->SetOpacity(GroupingFreezeOpacity(AValue, com));
}

void TVantPageWorker::FreezeOutsideChain(TVantGroup* AGroup)
{
    for (TVantGroupBase* level = AGroup; level && !level->IsRootGroup(); level = level->ParentGroup()) {
        TVantGroupBase* parent = level->ParentGroup();
        if (!parent)
            break;
        for (TVantComponent* com : parent->Items()) {
            auto* asGroup = GroupingAsGroup(com);
            if (asGroup && FGroupChainItems.contains(asGroup))
                continue;
            com->SetHitTest(false);
            com->SetOpacity(GroupingFreezeOpacity(FFreezeState, com));
            if (!FFreezeComItems.contains(com))
                FFreezeComItems.append(com);
        }
    }
}

void TVantPageWorker::EditGroup(TVantGroup* AGroup, bool AIsAddUndo, TVantGroup* AUnGroup)
{
    if (!AGroup || AGroup->IsRootGroup() || AGroup->EditMode() == emReadonly || !FCurrentPage)
        return;
    bool canGoon = true;
    if (OnBeforeEditGroup)
        OnBeforeEditGroup(this, AGroup, canGoon, AIsAddUndo);
    if (!canGoon)
        return;

    // Where the group lies now, for undoing the entering.
    const TEnteredGroupPlace entered{AGroup->BoundsRect(),
                                     AGroup->Items().isEmpty() ? QPointF() : GroupingChildrenRect(AGroup).topLeft()};
    TVantGroup* former = FActiveGroup;
    former->SelNone();
    if (!IsInvisualInteractiveCom(former))
        former->SetIsEditing(false);
    AGroup->SetGroupPopupMenu(former->GroupPopupMenu());
    FActiveGroup = AGroup;
    AGroup->SetIsEditing(true);

    if (AGroup->ParentGroup() == FRootGroup)
        FGroupChainItems.clear();
    FGroupChainItems.append(AGroup);
    FreezeOutsideChain(AGroup);
    Repaint();

    const QPointF origin = GroupingOriginInRoot(AGroup, FRootGroup);
    AGroup->SetOldBoundRectBeforeEdit(AGroup->BoundsRect());

    RefreshScrollViewController();
    if (AGroup->IsAllowEmprty() && AGroup->Items().isEmpty())
        AGroup->SetEmptyPos(AGroup->Position());
    if (auto* parent = qobject_cast<TVantControl*>(AGroup->ParentControl())) {
        const QRectF editing = AGroup->GetEditingRect();
        const QPointF topLeft = parent->AbsoluteToLocal(editing.topLeft());
        const QPointF bottomRight = parent->AbsoluteToLocal(editing.bottomRight());
        AGroup->SetBounds(topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y());
    }
    if (AGroup->ChildrenCoordinateMode() == cmRelative)
        AGroup->SetPosOffset(GroupingOriginInRoot(AGroup, FRootGroup));
    for (TVantComponent* com : AGroup->Items()) {
        com->SetHitTest(!com->Locked());
        if (AGroup->ChildrenCoordinateMode() == cmAbsolute)
            com->SetPosition(com->Position() + origin);
    }
    // Children of an empty group come at its own place (leaving places the group where
    // they are then): their corner starts at its origin, in the children's coordinates.
    const QPointF emptyCorner = AGroup->ChildrenCoordinateMode() == cmAbsolute ? origin : QPointF(0, 0);
    AGroup->SetOldPosBeforeEdit(AGroup->Items().isEmpty() ? emptyCorner : GroupingChildrenRect(AGroup).topLeft());
    RefreshEditGroupMaskLayer(false);
    if (OnGroupChainChange)
        OnGroupChainChange(this, FGroupChainItems);

    if (TVantGroup* inner = AGroup->GetChildGroupIfIgnoreSelfEdit()) {
        EditGroup(inner, AIsAddUndo, AUnGroup ? AUnGroup : AGroup);
        return;
    }
    if (AIsAddUndo)
        AddComponentToEditGroupCmd(AGroup, egtEditGroup, AUnGroup ? AUnGroup : AGroup, &entered);
}

void TVantPageWorker::EndEditGroup(TVantGroupBase* AGroup, bool AIsAddUndo)
{
    EndEditGroup(AGroup, AIsAddUndo, nullptr);
}

void TVantPageWorker::EndEditGroup(TVantGroupBase* AGroupBase, bool AIsAddUndo, TVantGroupBase* AUnGroup)
{
    AppendSysLog(QStringLiteral("FActiveGroup.GetAllChildComCount %1").arg(FActiveGroup->GetAllChildComCount()));
    TVantGroup* group = GroupingAsGroup(AGroupBase);
    if (!group || !group->IsEditing() || FActiveGroup->IsRootGroup()) {
        HideEditGroupOverlays();
        return;
    }
    group->SelNone();
    if (group->IsChildrenLayoutAutoSize() && !group->Items().isEmpty()) {
        const QRectF around = GroupingChildrenRect(group);
        // The minimum size follows the children as they are now, not as they were when
        // it was last fixed (an undone edit inside would leave the group too large).
        group->ConfirmSizeModeAndMinSize();
        const QSizeF min = group->MinSize();
        const QPointF place = around.topLeft() - group->OldPosBeforeEdit() + group->OldBoundRectBeforeEdit().topLeft();
        group->SetBounds(place.x(), place.y(), std::max(min.width(), around.width()),
                         std::max(min.height(), around.height()));
        for (TVantComponent* com : group->Items()) {
            com->SetHitTest(false);
            com->SetPosition(com->Position() - around.topLeft());
            com->SetIsSelected(false);
            RecordComLayoutRatios(com, group, 0, 0);
        }
    } else {
        const QRectF old = group->OldBoundRectBeforeEdit();
        // An empty group that sizes itself has no children to hold a minimum: one fixed
        // while it was entered (children laid out in the page-sized editing frame, an undo
        // bringing one back) would keep it from taking back its own frame.
        if (group->IsChildrenLayoutAutoSize() && group->Items().isEmpty())
            group->SetMinSize(QSizeF(1, 1));
        for (TVantComponent* com : group->Items()) {
            com->SetHitTest(false);
            if (group->ChildrenCoordinateMode() == cmAbsolute)
                com->SetPosition(com->Position() - old.topLeft());
            com->SetIsSelected(false);
        }
        group->SetBounds(old.x(), old.y(), old.width(), old.height());
    }

    // The siblings come back to life.
    if (TVantGroupBase* parent = group->ParentGroup()) {
        for (TVantComponent* com : parent->Items()) {
            com->SetHitTest(!com->Locked());
            // Back to the component's own transparency.
            com->SetOpacity(com->Alpha()->FValue);
            FFreezeComItems.removeAll(com);
            if (com->Locked() && com != group)
                com->SetHitTest(false);
        }
    }
    Repaint();

    FGroupChainItems.removeAll(group);
    group->SetIsEditing(false);
    FIsDelayDisplayLinkDragBtn = true;
    FActiveGroup->SetGroupPopupMenu(nullptr);
    FActiveGroup = GroupingAsGroup(group->ParentGroup());
    if (!FActiveGroup)
        FActiveGroup = FRootGroup;

    if (IsInvisualInteractiveCom(FActiveGroup)) {
        HideEditGroupOverlays();
    } else {
        FActiveGroup->SelOneItem(group);
        FActiveGroup->SetIsEditing(true);
        if (FActiveGroup->IsRootGroup()) {
            HideEditGroupOverlays();
        } else {
            RefreshEditGroupMaskLayer(false);
            RefreshScrollViewController();
        }
    }
    if (OnGroupChainChange)
        OnGroupChainChange(this, FGroupChainItems);

    TVantGroupBase* unGroup = AUnGroup ? AUnGroup : group;
    if (group->IsIgnoreParentGroupEdit()) {
        EndEditGroup(FActiveGroup, AIsAddUndo, unGroup);
        return;
    }
    const quint64 recorded =
        AIsAddUndo ? AddComponentToEditGroupCmd(group, egtEndEditGroup, GroupingAsGroup(unGroup)) : 0;
    ContentChanged(CcContentPropChanged);
    bool canGoon = true;
    const QScopedValueRollback<quint64> leaving(FLeaveCmdSerial, recorded);
    if (OnAfterEndEditGroup)
        OnAfterEndEditGroup(this, group, canGoon, AIsAddUndo);
}

void TVantPageWorker::EndEditAllGroup()
{
    while (ActiveGroupIsInEdit()) {
        TVantGroup* before = FActiveGroup;
        EndEditGroup(FActiveGroup, true, nullptr);
        if (FActiveGroup == before)
            break;
    }
}

void TVantPageWorker::ResetEditGroupState()
{
    FGroupChainItems.clear();
    FFreezeComItems.clear();
    FActiveGroup = FRootGroup;
    if (FRootGroup)
        FRootGroup->SetIsEditing(true);
    HideEditGroupOverlays();
}

void TVantPageWorker::HideEditGroupOverlays()
{
    if (FEditGroupMaskLayer) {
        FEditGroupMaskLayer->SetVisible(false);
        FEditGroupMaskLayer->SetHollowRect(QRectF(0, 0, 0, 0));
    }
    if (ScrollViewController())
        ScrollViewController()->SetVisible(false);
}

// =======================================================================================
// masters

TVantMasterModule* TVantPageWorker::MasterModule() const
{
    TVantProjectIndex* project = FCurrentPage ? FCurrentPage->GetDocument() : nullptr;
    return project ? project->MasterModule() : nullptr;
}

QString TVantPageWorker::MasterIDOf(TVantComponent* AInstance)
{
    return AInstance ? XmlAttrText(AInstance->GetXmlNode().attribute("masterID")) : QString();
}

QString TVantPageWorker::MasterLibraryText(const QString& AMasterID) const
{
    TVantMasterModule* masters = MasterModule();
    TVantMasterPage* master = masters && !AMasterID.isEmpty() ? masters->GetMasterByID(AMasterID) : nullptr;
    TVantMasterPageDocument* document = master ? master->GetMasterDocument() : nullptr;
    return document ? XmlNodeText(document->GetMasterCtrlData()) : QString();
}

QImage TVantPageWorker::MasterLibraryPicture(const QString& AMasterID) const
{
    TVantMasterModule* masters = MasterModule();
    TVantMasterPage* master = masters && !AMasterID.isEmpty() ? masters->GetMasterByID(AMasterID) : nullptr;
    return master ? master->GetThumb() : QImage();
}

bool TVantPageWorker::RestoreMasterLibrary(const QString& AMasterID, const QString& AText, const QImage& APicture)
{
    TVantMasterModule* masters = MasterModule();
    TVantMasterPage* master = masters && !AMasterID.isEmpty() ? masters->GetMasterByID(AMasterID) : nullptr;
    if (!master || AText.isEmpty())
        return false;
    masters->UpdateMaster(AMasterID, AText, APicture);
    MarkMasterPagesModified(master);
    return true;
}

void TVantPageWorker::MarkMasterPagesModified(TVantMasterPage* AMaster)
{
    TVantProjectIndex* project = FCurrentPage ? FCurrentPage->GetDocument() : nullptr;
    if (!project)
        return;
    for (const TMasterPageRef& ref : AMaster->GetRefPageList()) {
        if (IVantPage* page = project->FindPageByID(ref.PageID))
            page->SetIsModified(true);
    }
}

bool TVantPageWorker::ConfirmMasterEdit(TVantGroup* AInstance)
{
    TVantMasterModule* masters = MasterModule();
    TVantMasterPage* master = masters ? masters->GetMasterByID(MasterIDOf(AInstance)) : nullptr;
    TVantProjectIndex* project = FCurrentPage ? FCurrentPage->GetDocument() : nullptr;
    if (!master || !project)
        return true;
    QString text = QStringLiteral("该母版同时被以下页面使用，更改此母版将导致这些页面也被更改：\r\n");
    int listed = 0;
    const QList<TMasterPageRef> refs = master->GetRefPageList();
    for (int i = 0; i < refs.size(); ++i) {
        if (i >= 3) {
            text += QStringLiteral("\r\n...");
            break;
        }
        if (refs.at(i).PageID == FCurrentPage->GetID())
            continue;
        if (auto* page = dynamic_cast<TVantPage*>(project->FindPageByID(refs.at(i).PageID))) {
            text += QStringLiteral("\r\n") + page->GetTreePath(QStringLiteral("/"));
            ++listed;
        }
    }
    if (listed == 0)
        return true;
    TAlert::OkCanel(text, QStringLiteral("请确认是否要修改此母版"));
    return TAlert::LastModalResult != mrCancel;
}

void TVantPageWorker::MasterAfterEndEditGroup(TVantGroup* AGroup)
{
    if (!AGroup || AGroup->TypeID() != KMasterKind || FWorkerStatus == WsClearingPage || FWorkerStatus == WsDestroy)
        return;
    TVantMasterModule* masters = MasterModule();
    const QString masterID = MasterIDOf(AGroup);
    TVantMasterPage* master = masters ? masters->GetMasterByID(masterID) : nullptr;
    if (!master)
        return;
    FActiveGroup->SelNone();
    const QString instanceID = AGroup->ID();
    const QImage picture = CaptureGroupAndSelectIt(AGroup);
    masters->UpdateMaster(masterID, GroupingMasterText(AGroup), picture);
    MarkMasterPagesModified(master);
    // The step that recorded this leaving notes what the library holds now: undoing it
    // gives the library back only while nothing else changed the master since.
    if (FLeaveCmdSerial != 0 && FUndoManager && FUndoManager->CurrentPage()) {
        TUndoPage* history = FUndoManager->CurrentPage();
        TCommandBase* head = history->Header() > 0 ? history->Command(history->Header() - 1) : nullptr;
        if (auto* leave = dynamic_cast<TEditGroupCmd*>(head); leave && leave->Serial() == FLeaveCmdSerial)
            leave->SetMasterLeft(masterID, MasterLibraryText(masterID));
    }
    // Showing the page again frees every component, the instance too, while whoever left
    // it may still hold it: that waits until the step is over, an undo or redo step too,
    // so that the other instances show the master as the step left it.
    QueueMasterReload(instanceID);
}

bool TVantPageWorker::IsRunningUndoCommand() const
{
    return FUndoManager && FUndoManager->IsRunningCommand();
}

void TVantPageWorker::QueueMasterReload(const QString& AInstanceID)
{
    if (FMasterReloadIDs.isEmpty()) {
        const quint64 serial = FPageSerial;
        QTimer::singleShot(0, this, [this, serial] {
            if (serial == FPageSerial)
                ReloadAfterMasterUpdate();
        });
    }
    FMasterReloadIDs.append(AInstanceID);
}

void TVantPageWorker::ReloadAfterMasterUpdate()
{
    const QStringList ids = std::exchange(FMasterReloadIDs, QStringList());
    // Only a page at rest is shown again: a group entered meanwhile keeps its editing.
    if (!FCurrentPage || FIsPreview || FWorkerStatus != WsNormal || ActiveGroupIsInEdit() || IsRunningUndoCommand())
        return;
    if (!SavePageComsData(false))
        return;
    // The loader gives every instance's components the IDs they have now (paired with the
    // instance's, as the master keeps them): what the history names of them is found again.
    // The instances left, and every instance of a master that did not change, take back
    // their elements as they were; other instances of an updated master show its new
    // content.
    QSet<QString> updatedMasters;
    for (const QString& id : ids) {
        if (TVantComponent* instance = FRootGroup->GetComByID(id, false))
            updatedMasters.insert(MasterIDOf(instance));
    }
    QList<std::pair<QString, QString>> instances;
    for (TVantComponent* com : FRootGroup->Items()) {
        if (com->TypeID() != KMasterKind)
            continue;
        if (ids.contains(com->ID()) || !updatedMasters.contains(MasterIDOf(com)))
            instances.append({com->ID(), XmlNodeText(com->GetXmlNode())});
    }
    {
        const QScopedValueRollback<bool> keepTargets(FReloadKeepsTargets, true);
        if (!Reload())
            return;
    }
    TVantComponent* selected = nullptr;
    for (const auto& [id, text] : std::as_const(instances)) {
        TVantComponent* instance = FRootGroup->GetComByID(id, false);
        pugi::xml_document stored;
        const QByteArray utf8 = text.toUtf8();
        if (!instance || !XmlLoadBounded(stored, utf8.constData(), size_t(utf8.size()), pugi::encoding_utf8))
            continue;
        GroupingRestoreInstances(instance, stored.document_element(), false);
        if (ids.contains(id))
            selected = instance;
    }
    if (selected)
        FRootGroup->SelOneItem(selected);
}

QImage TVantPageWorker::CaptureGroupAndSelectIt(TVantGroup* AGroup)
{
    FActiveGroup->SelNone();
    UpdateSelection(true);
    ChangeAdditionalVisible(AGroup, false);
    const QImage picture = SnapBitmap(AGroup, 1);
    ChangeAdditionalVisible(AGroup, true);
    FActiveGroup->SelOneItem(AGroup);
    return picture;
}

// =======================================================================================
// popup panels

TVantComponent* TVantPageWorker::TransSelComsToPopupPanel()
{
    return MoveIntoPopupPanel(GroupingSortedSelection(FActiveGroup), nullptr);
}

TVantComponent* TVantPageWorker::TransComToPopupPanel(TVantComponent* ACom)
{
    if (!ACom)
        return TransSelComsToPopupPanel();
    return MoveIntoPopupPanel({ACom}, FActiveGroup->SelItems().value(0));
}

TVantComponent* TVantPageWorker::MoveIntoPopupPanel(const QList<TVantComponent*>& AComs, TVantComponent* AEventSource)
{
    TVantGroup* active = FActiveGroup;
    if (AComs.isEmpty())
        return nullptr;
    // The panel's content is a group: what may not live in one would be lost. Only the
    // edited group's own components move; another's would be copied and stay behind.
    for (TVantComponent* com : AComs) {
        if (!com || com->ParentGroup() != active || !CanComKindLiveInGroup(com->TypeID()))
            return nullptr;
    }
    const QRectF rect = active->GetAvailableComsRect(AComs);
    // Made while a group is edited, the panel still lies on the page where the components
    // were: both placements are in the root group's coordinates.
    const QPointF rootPoint = FRootGroup->AbsoluteToLocal(active->LocalToAbsolute(rect.topLeft()));
    TVantGroup* panel = GroupingAsGroup(FRootGroup->CreateNewCom(KPopupPanelKind, rootPoint, false));
    if (!panel)
        return nullptr;
    panel->SetPosition(rootPoint);
    const QString sheet = GetComSheetPacker()->PackCopyData(this, AComs);
    TVantGroup* content = panel->GetContentPanel();
    if (content == panel)
        panel->SetSize(rect.size());
    else
        content->SetBounds(rect.x(), rect.y(), rect.width(), rect.height());
    QList<TVantComponent*> created;
    content->CreateComItemsByXMLStr(sheet, &created, -rect.topLeft(), zmAuto, false);

    const QString formerGroupID = active->ID();
    for (TVantComponent* com : AComs)
        active->RemoveChildCom(com, false, false);
    if (auto* parent = GroupingAsGroup(panel->ParentGroup()))
        parent->SelOneItem(panel);
    FUndoManager->AddCommand(std::make_unique<TTranslatePopupCmd>(panel, AEventSource, sheet, formerGroupID));
    ContentChanged(CcComCreated);
    return panel;
}

// =======================================================================================
// the mask around the edited group and the scroll-view controller

void TVantPageWorker::RefreshEditGroupMaskLayer(bool AIsUpdateOnly)
{
    if (!FEditGroupMaskLayer)
        return;
    if (FActiveGroup->IsRootGroup()) {
        HideEditGroupOverlays();
        return;
    }
    if (!(FEditGroupMaskLayer->Visible() || !AIsUpdateOnly) || !FActiveGroup->IsEditing())
        return;
    auto* host = qobject_cast<TVantControl*>(ParentControl());
    if (!host)
        return;
    if (FEditGroupMaskLayer->ParentControl() != host)
        host->AddControl(FEditGroupMaskLayer);
    // Just above the worker.
    host->MoveControl(FEditGroupMaskLayer, host->IndexOfControl(this) + 1);
    FEditGroupMaskLayer->SetBounds(0, 0, host->Width(), host->Height());
    FEditGroupMaskLayer->SetMaskRect(FEditGroupMaskLayer->LocalRect());
    FEditGroupMaskLayer->SetScaleValue(ScaleX());
    const QRectF content = FActiveGroup->GetContentAbsoluteBounds();
    const QRectF hollow(host->AbsoluteToLocal(content.topLeft()), host->AbsoluteToLocal(content.bottomRight()));
    FEditGroupMaskLayer->SetHollowRect(hollow.adjusted(1, 1, -1, -1));
    FEditGroupMaskLayer->SetVisible(true);
}

void TVantPageWorker::RefreshScrollViewController()
{
    RefreshScrollViewController(0, 0);
}

void TVantPageWorker::ResetChildLayout()
{
    if (ScrollViewController() && ScrollViewController()->Visible())
        RefreshScrollViewController();
    if (FEditGroupMaskLayer && FEditGroupMaskLayer->Visible())
        RefreshEditGroupMaskLayer(true);
}
