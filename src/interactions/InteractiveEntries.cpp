/*
 * Keeps and edits the tree of entry, event, behaviour, target, command and parameter, and moves it
 * to and from XML. Lookups by event type and target ID go through ForEachTarget and stop at the
 * first match. Copies run from the top down, each AssignTo emptying the destination's list and
 * filling it with new objects. CreateNewTarget builds the path to a target, and removing a target
 * by its ID clears away the levels left empty. ExportXml and ImportXml handle the entries and
 * leave each event to InteractiveEventToXml and XmlToInteractiveEvent, whose attribute names must
 * stay in step. SetValue calls the change handlers; AssignParam and reading from XML do not.
 */
#include "interactions/InteractiveEntries.h"

#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"
#include "interactions/ElementAttributes.h"
#include "interactions/InteractiveCommandMap.h"
#include "foundation/core/XmlValues.h"

namespace {

const QString DelayParamName = QStringLiteral("Delay");
const QString TerminateCmdName = QStringLiteral("Terminate");
const QString DefaultEventType = QStringLiteral("atClick");

// Walks every target of every behaviour of the events of that type, in order, until the
// visitor returns true; returns that target.
template <typename Visit>
TInteractiveTarget* ForEachTarget(const TInteractiveEventList& AEvents, const QString& AEventType, Visit AVisit)
{
    for (TInteractiveEvent* event : AEvents) {
        // Several events may share a type and each of them is walked, so a target in a second
        // "atClick" event is found as well; TInteractiveEventList::Find stops at the first event.
        if (event->EventType != AEventType)
            continue;
        for (TInteractiveBehaviour* behaviour : event->BehaviourItems)
            for (TInteractiveTarget* target : behaviour->TargetItems)
                if (AVisit(target))
                    return target;
    }
    return nullptr;
}

} // namespace

void InitiaInteractiveRecord(TInteractiveRecord& ARecord)
{
    ARecord = TInteractiveRecord();
}

void CopyInteractiveRecord(const TInteractiveRecord& ASource, TInteractiveRecord& ADest)
{
    ADest.Entry = ASource.Entry;
    ADest.Event = ASource.Event;
    ADest.Behaviour = ASource.Behaviour;
    ADest.Target = ASource.Target;
    ADest.Command = ASource.Command;
    ADest.Param = ASource.Param;
}

// ---- parameters and commands -----------------------------------------------------------

void TInteractiveCommandParam::Assign(const TInteractiveCommandParam& Source)
{
    ParamName = Source.ParamName;
    Value = Source.Value;
    Description = Source.Description;
}

TInteractiveCommandParam* TInteractiveCmdParamList::Find(const QString& AParamName) const
{
    for (TInteractiveCommandParam* param : *this)
        if (param->ParamName == AParamName)
            return param;
    return nullptr;
}

QVariant TInteractiveCommand::GetValue(const QString& AParam) const
{
    if (const TInteractiveCommandParam* param = Params.Find(AParam))
        return param->Value;
    // A missing "Delay" counts as 0, so a caller can use the result as a number without asking
    // whether the parameter exists. Other missing parameters give an invalid QVariant.
    return AParam == DelayParamName ? QVariant(0) : QVariant();
}

// Changes an existing parameter and adds none: an unknown name or an equal value returns before
// either handler runs. OnValueChangeBefore sees the command with the old value still in place,
// OnValueChange runs once the new one is stored.
void TInteractiveCommand::SetValue(const QString& AParam, const QVariant& AValue)
{
    TInteractiveCommandParam* param = Params.Find(AParam);
    if (!param || param->Value == AValue)
        return;
    if (OnValueChangeBefore)
        OnValueChangeBefore(this);
    // Read after OnValueChangeBefore, so a value which that handler writes itself is the one
    // OnValueChange receives as the old value.
    const QVariant oldValue = param->Value;
    param->Value = AValue;
    if (OnValueChange)
        OnValueChange(AParam, AValue, oldValue);
}

void TInteractiveCommand::ValueFromCurrent(bool IsFromCurrent)
{
    SetValue(QStringLiteral("ValueFromCurrent"), IsFromCurrent);
}

// These are four separate changes: each parameter that exists and differs calls the handlers by
// itself, so a handler can see the new AniInterpolation together with the old AniLoop. A command
// lacking one of the parameters stays without it.
void TInteractiveCommand::SetAni(TAniInterpolationType AniType, int Duration, bool AutoReverse, bool Loop)
{
    SetValue(QStringLiteral("AniInterpolation"), static_cast<int>(AniType));
    SetValue(QStringLiteral("AniDuration"), Duration);
    SetValue(QStringLiteral("AniAutoReverse"), AutoReverse);
    SetValue(QStringLiteral("AniLoop"), Loop);
}

QString TInteractiveCommand::GetTitle() const
{
    return GetCommandTitle(CmdName);
}

// Replaces the parameters by deep copies of the source's. The components and the change handlers
// of this command are not touched, so a new copy has to be given them separately.
void TInteractiveCommand::Assign(const TInteractiveCommand& Source)
{
    // Without this check Params.Clear() would empty the source before its parameters are copied.
    if (&Source == this)
        return;
    IsChecked = Source.IsChecked;
    IsWait = Source.IsWait;
    CmdName = Source.CmdName;
    Descrition = Source.Descrition;
    Params.Clear();
    for (const TInteractiveCommandParam* param : Source.Params)
        Params.Add(new TInteractiveCommandParam)->Assign(*param);
}

TInteractiveCommand* TInteractiveCommandList::FindByName(const QString& ACmdName) const
{
    for (TInteractiveCommand* command : *this)
        if (command->CmdName == ACmdName)
            return command;
    return nullptr;
}

bool TInteractiveCommandList::RemoveCmd(const QString& ACmdName)
{
    TInteractiveCommand* command = FindByName(ACmdName);
    return command && Remove(command);
}

// Creates what is missing on the way to the value, first the command and then the parameter. An
// empty AParamName stands for the command's own name: with command "Move", an empty name and the
// value 5, an empty list gains a command "Move" with a parameter "Move" holding 5. An existing
// command keeps its description, and the value is written directly, without the change handlers.
void TInteractiveCommandList::AssignParam(const QString& ACmdName, const QString& AParamName, const QVariant& AValue,
                                          const QString& ACmdDescription)
{
    const QString paramName = AParamName.isEmpty() ? ACmdName : AParamName;
    TInteractiveCommand* command = FindByName(ACmdName);
    if (!command) {
        command = Add(new TInteractiveCommand);
        command->CmdName = ACmdName;
        command->Descrition = ACmdDescription;
    }
    TInteractiveCommandParam* param = command->Params.Find(paramName);
    if (!param) {
        param = command->Params.Add(new TInteractiveCommandParam);
        param->ParamName = paramName;
    }
    param->Value = AValue;
}

// Reaches every command of that name, while GetCmdParamValue reads the first one only. It goes
// through SetValue, so a command without the parameter stays as it is and the handlers run for a
// real change.
void TInteractiveCommandList::SetCmdParamValue(const QString& ACmdName, const QString& AParamName,
                                               const QVariant& AValue)
{
    const QString paramName = AParamName.isEmpty() ? ACmdName : AParamName;
    for (TInteractiveCommand* command : *this)
        if (command->CmdName == ACmdName)
            command->SetValue(paramName, AValue);
}

QVariant TInteractiveCommandList::GetCmdParamValue(const QString& ACmdName, const QString& AParamName) const
{
    const TInteractiveCommand* command = FindByName(ACmdName);
    return command ? command->GetValue(AParamName.isEmpty() ? ACmdName : AParamName) : QVariant();
}

// ---- targets, behaviours, events -------------------------------------------------------

void TInteractiveTarget::SetSourceCom(QObject* AValue)
{
    // Each command keeps its own pointer to the component, so the target hands the new one on.
    // Only the commands in the list at this moment are reached; for one added later the setter has
    // to be called again. The same holds for the two setters below.
    FSourceCom = AValue;
    for (TInteractiveCommand* command : CommandItems)
        command->SourceCom = AValue;
}

void TInteractiveTarget::SetTargetCom(QObject* AValue)
{
    FTargetCom = AValue;
    for (TInteractiveCommand* command : CommandItems)
        command->TargetCom = AValue;
}

void TInteractiveTarget::SetRootSourceCom(QObject* AValue)
{
    FRootSourceCom = AValue;
    for (TInteractiveCommand* command : CommandItems)
        command->RootSourceCom = AValue;
}

// A null ADest makes a new target that passes to the caller; TInteractiveBehaviour::AssignTo fills
// its list this way. Master and the three components are not written, so they have to be set
// separately on a new copy.
TInteractiveTarget* TInteractiveTarget::AssignTo(TInteractiveTarget* ADest) const
{
    if (!ADest)
        ADest = new TInteractiveTarget;
    if (ADest == this)
        return ADest;
    ADest->TargetID = TargetID;
    ADest->IsChecked = IsChecked;
    ADest->IsWait = IsWait;
    ADest->ExecMode = ExecMode;
    ADest->CommandItems.Clear();
    for (const TInteractiveCommand* command : CommandItems)
        ADest->CommandItems.Add(new TInteractiveCommand)->Assign(*command);
    return ADest;
}

void TInteractiveTarget::AssignParam(const QString& ACmdName, const QString& AParamName, const QVariant& AValue,
                                     const QString& ACmdDescription)
{
    CommandItems.AssignParam(ACmdName, AParamName, AValue, ACmdDescription);
}

TInteractiveBehaviour* TInteractiveBehaviour::AssignTo(TInteractiveBehaviour* ADest) const
{
    if (!ADest)
        ADest = new TInteractiveBehaviour;
    if (ADest == this)
        return ADest;
    ADest->Title = Title;
    ADest->IsChecked = IsChecked;
    ADest->IsWait = IsWait;
    ADest->ExecMode = ExecMode;
    ADest->TargetItems.Clear();
    for (const TInteractiveTarget* target : TargetItems)
        ADest->TargetItems.Add(target->AssignTo(nullptr));
    return ADest;
}

void TInteractiveBehaviour::RemoveTargetByID(const QString& TargetID)
{
    // Goes from the end because deleting moves the later targets down. With the IDs A, A, B a
    // forward walk would delete index 0 and go on to index 1, which is then B, stepping over the
    // second A.
    for (int i = TargetItems.Count() - 1; i >= 0; --i)
        if (TargetItems[i]->TargetID == TargetID)
            TargetItems.Delete(i);
}

bool TInteractiveBehaviour::ReplaceTarget(const QString& AOldTargetID, const QString& ANewTargetID)
{
    for (TInteractiveTarget* target : TargetItems)
        if (target->TargetID == AOldTargetID)
            target->TargetID = ANewTargetID;
    return true;
}

TInteractiveEvent::TInteractiveEvent()
{
    BehaviourItems.Add(new TInteractiveBehaviour);
}

TInteractiveEvent* TInteractiveEvent::AssignTo(TInteractiveEvent* ADest) const
{
    if (!ADest)
        ADest = new TInteractiveEvent(TToBeRead());
    if (ADest == this)
        return ADest;
    ADest->EventType = EventType;
    ADest->IsChecked = IsChecked;
    ADest->BehaviourItems.Clear();
    for (const TInteractiveBehaviour* behaviour : BehaviourItems)
        ADest->BehaviourItems.Add(behaviour->AssignTo(nullptr));
    return ADest;
}

void TInteractiveEvent::RemoveTargetByID(const QString& TargetID)
{
    for (int i = BehaviourItems.Count() - 1; i >= 0; --i) {
        TInteractiveBehaviour* behaviour = BehaviourItems[i];
        behaviour->RemoveTargetByID(TargetID);
        // A behaviour without targets goes too, even one that was already empty before the call.
        // The event may be left with no behaviours, which TInteractiveEntry::RemoveTargetByID
        // takes as the sign to delete it.
        if (behaviour->TargetItems.IsEmpty())
            BehaviourItems.Delete(i);
    }
}

TInteractiveEvent* TInteractiveEventList::Find(const QString& AEventType) const
{
    for (TInteractiveEvent* event : *this)
        if (event->EventType == AEventType)
            return event;
    return nullptr;
}

TInteractiveTarget* TInteractiveEventList::FindTarget(const QString& AEventType, const QString& ATargetID) const
{
    return ForEachTarget(*this, AEventType,
                         [&](const TInteractiveTarget* target) { return target->TargetID == ATargetID; });
}

bool TInteractiveEventList::ExistTargetCmdName(const QString& AEventType, const QString& ACmdName) const
{
    return ForEachTarget(*this, AEventType, [&](const TInteractiveTarget* target) {
               return target->CommandItems.FindByName(ACmdName) != nullptr;
           }) != nullptr;
}

// ---- data and entries ------------------------------------------------------------------

TInteractiveTarget* TInteractiveData::FindTarget(const QString& AEventType, const QString& ATargetID) const
{
    return EventItems.FindTarget(AEventType, ATargetID);
}

bool TInteractiveData::ExistTargetCmdName(const QString& AEventType, const QString& ACmdName) const
{
    return EventItems.ExistTargetCmdName(AEventType, ACmdName);
}

TInteractiveData* TInteractiveData::AssignTo(TInteractiveData* ADest) const
{
    if (!ADest)
        ADest = new TInteractiveData;
    if (ADest == this)
        return ADest;
    ADest->EventItems.Clear();
    ADest->Title = Title;
    for (const TInteractiveEvent* event : EventItems)
        ADest->EventItems.Add(event->AssignTo(nullptr));
    return ADest;
}

TInteractiveEntry::TInteractiveEntry() = default;

bool TInteractiveEntry::IsValidEntry() const
{
    return !Data.EventItems.IsEmpty() && !Area.IsEmptyCoords();
}

void TInteractiveEntry::Clear()
{
    Data.EventItems.Clear();
}

TInteractiveTarget* TInteractiveEntry::FindTarget(const QString& AEventType, const QString& ATargetID) const
{
    return Data.FindTarget(AEventType, ATargetID);
}

bool TInteractiveEntry::ExistTargetCmdName(const QString& AEventType, const QString& ACmdName) const
{
    return Data.ExistTargetCmdName(AEventType, ACmdName);
}

// Finds or builds event, behaviour and target in turn, so a second call with the same type and ID
// adds nothing. On an entry without events, "atClick" and "A" make one event, the behaviour it
// starts with and a target "A" inside that. Command and Param of the result stay as in a fresh
// record, since no command is created.
TInteractiveRecord TInteractiveEntry::CreateNewTarget(const QString& AEventType, const QString& ATargetID,
                                                      bool IsSetChecked)
{
    // Checked before anything is built, so the exception leaves the entry unchanged.
    if (ATargetID.isEmpty())
        throw TVantException(QStringLiteral("TargetID can not be a null string."));
    TInteractiveEvent* event = Data.EventItems.Find(AEventType);
    if (!event) {
        event = Data.EventItems.Add(new TInteractiveEvent);
        event->EventType = AEventType;
    }
    // An event read from a file without behaviours gets the behaviour a new event has.
    TInteractiveBehaviour* behaviour = event->FirstBehaviour();
    if (!behaviour)
        behaviour = event->BehaviourItems.Add(new TInteractiveBehaviour);
    // The flag only switches on: with false, an existing event and behaviour keep their own state.
    if (IsSetChecked) {
        event->IsChecked = true;
        behaviour->IsChecked = true;
    }
    // The search covers all events of this type and all their behaviours, so an ID that stands in
    // a second behaviour is not added again to the first. A target found here keeps its own
    // IsChecked.
    TInteractiveTarget* target = Data.EventItems.FindTarget(AEventType, ATargetID);
    if (!target) {
        target = behaviour->TargetItems.Add(new TInteractiveTarget);
        target->Master = behaviour;
        target->TargetID = ATargetID;
        target->IsChecked = IsSetChecked;
    }
    TInteractiveRecord result;
    result.Entry = this;
    result.Event = event;
    result.Behaviour = behaviour;
    result.Target = target;
    return result;
}

void TInteractiveEntry::RemoveTargetByID(const QString& TargetID)
{
    // Deletion spreads upwards. If the only event has one behaviour holding just the target "A",
    // removing "A" deletes the behaviour, then the event, and IsValidEntry turns false. The entry
    // itself stays, with its title and area.
    for (int i = Data.EventItems.Count() - 1; i >= 0; --i) {
        TInteractiveEvent* event = Data.EventItems[i];
        event->RemoveTargetByID(TargetID);
        if (event->BehaviourItems.IsEmpty())
            Data.EventItems.Delete(i);
    }
}

bool TInteractiveEntry::RemoveInteractiveCmd(const QString& AEventType, const QString& ATargetComID,
                                             const QString& ACmdName)
{
    TInteractiveTarget* target = FindTarget(AEventType, ATargetComID);
    // Takes out the first command of that name; the target stays even when no command is left in
    // it. A missing target gives false just as a missing command does.
    return target && target->CommandItems.RemoveCmd(ACmdName);
}

void TInteractiveEntry::EditInteractiveCmdParam(const QString& AEventType, const QString& ATargetComID,
                                                const QString& ACmdName, const QString& AParamName,
                                                const QVariant& AValue)
{
    // AParamName is passed on as it stands: an empty one is not replaced by the command's name, as
    // it is in SetCmdParamValue. A missing target, command or parameter changes nothing, and the
    // caller is not told.
    if (TInteractiveTarget* target = FindTarget(AEventType, ATargetComID))
        if (TInteractiveCommand* command = target->CommandItems.FindByName(ACmdName))
            command->SetValue(AParamName, AValue);
}

TInteractiveEntry* TInteractiveEntries::GetEntryByMousePoint(const QPointF& MousePos) const
{
    // Where areas overlap the earlier entry wins, so the order of Items matters. The validity test
    // comes first and keeps ContainsPoint from being asked about an area without coordinates.
    for (TInteractiveEntry* entry : Items)
        if (entry->IsValidEntry() && entry->ContainsPoint(MousePos))
            return entry;
    return nullptr;
}

bool TInteractiveEntries::HasAvailableEntry() const
{
    for (const TInteractiveEntry* entry : Items)
        if (entry->IsValidEntry())
            return true;
    return false;
}

bool TInteractiveEntries::HasTerminateCmd(const QObject* ATargetCom) const
{
    // A null component is turned away at once, as it would equal the TargetCom of a target that
    // has none. Beyond that, events of every type count, whether checked or not.
    if (!ATargetCom)
        return false;
    for (const TInteractiveEntry* entry : Items)
        for (const TInteractiveEvent* event : entry->Data.EventItems)
            for (const TInteractiveBehaviour* behaviour : event->BehaviourItems)
                for (const TInteractiveTarget* target : behaviour->TargetItems)
                    if (target->TargetCom() == ATargetCom && target->CommandItems.FindByName(TerminateCmdName))
                        return true;
    return false;
}

bool TInteractiveEntries::HasTargetID(const QString& ATargetID) const
{
    for (const TInteractiveEntry* entry : Items)
        for (const TInteractiveEvent* event : entry->Data.EventItems)
            for (const TInteractiveBehaviour* behaviour : event->BehaviourItems)
                for (const TInteractiveTarget* target : behaviour->TargetItems)
                    if (target->TargetID == ATargetID)
                        return true;
    return false;
}

bool TInteractiveEntries::FindTargetID(const QString& AEventType, const QString& ATargetID) const
{
    for (const TInteractiveEntry* entry : Items)
        if (entry->FindTarget(AEventType, ATargetID))
            return true;
    return false;
}

// ---- XML ------------------------------------------------------------------------------

namespace {

void ExecModeToXml(pugi::xml_node ANode, TInteractiveExecuteMode AMode)
{
    XmlAddAttr(ANode, "execMode", EnumValueName(AMode));
}

// A parameter read from its element; nullptr when its value does not convert to the
// type its "varType" names, so that only this parameter is lost.
TInteractiveCommandParam* XmlToCommandParam(const pugi::xml_node& AParamNode)
{
    // The names stand in the order in which InteractiveEventToXml writes them, so one walk over
    // the attributes finds all four. In a file with another order they are looked up by name, with
    // the same result.
    const auto attrs = FirstAttributes<"name", "value", "varType", "description">(AParamNode);
    QVariant value;
    if (!TryXmlTextToVariant(XmlAttrText(attrs[1]), XmlAttrInt(attrs[2], VarTypeNone), value))
        return nullptr;
    auto* param = new TInteractiveCommandParam;
    param->ParamName = XmlAttrText(attrs[0]);
    param->Description = XmlAttrText(attrs[3]);
    param->Value = value;
    return param;
}

} // namespace

void InteractiveEventToXml(pugi::xml_node AEventNode, const TInteractiveEvent& AEvent, const QString& ComID)
{
    XmlAddAttr(AEventNode, "eventType", AEvent.EventType);
    XmlAddAttr(AEventNode, "isChecked", AEvent.IsChecked);
    for (const TInteractiveBehaviour* behaviour : AEvent.BehaviourItems) {
        pugi::xml_node behaviourNode = AEventNode.append_child("behaviour");
        XmlAddAttr(behaviourNode, "title", behaviour->Title);
        XmlAddAttr(behaviourNode, "isChecked", behaviour->IsChecked);
        XmlAddAttr(behaviourNode, "isWait", behaviour->IsWait);
        ExecModeToXml(behaviourNode, behaviour->ExecMode);
        for (const TInteractiveTarget* target : behaviour->TargetItems) {
            pugi::xml_node targetNode = behaviourNode.append_child("target");
            XmlAddAttr(targetNode, "targetID", target->TargetID);
            // Marks a target that is the component itself. Its ID is written all the same, and
            // XmlToInteractiveEvent takes the ID without looking at the mark.
            if (target->TargetID == ComID)
                XmlAddAttr(targetNode, "IsNeedReplaceAsSelfID", true);
            XmlAddAttr(targetNode, "isChecked", target->IsChecked);
            XmlAddAttr(targetNode, "isWait", target->IsWait);
            ExecModeToXml(targetNode, target->ExecMode);
            for (const TInteractiveCommand* command : target->CommandItems) {
                pugi::xml_node commandNode = targetNode.append_child("command");
                XmlAddAttr(commandNode, "name", command->CmdName);
                XmlAddAttr(commandNode, "isWait", command->IsWait);
                XmlAddAttr(commandNode, "isChecked", command->IsChecked);
                // The spelling "descrition" is part of the file format and is the same in
                // XmlToInteractiveEvent. Changing it in one place would lose the text on reading,
                // and changing both would lose it for files already written.
                XmlAddAttr(commandNode, "descrition", command->Descrition);
                for (const TInteractiveCommandParam* param : command->Params) {
                    pugi::xml_node paramNode = commandNode.append_child("param");
                    XmlAddAttr(paramNode, "name", param->ParamName);
                    XmlAddAttr(paramNode, "value", VariantToXmlText(param->Value));
                    // The text alone cannot tell the number 5 from the string "5", so the type
                    // code is stored beside it for XmlToCommandParam to rebuild the value.
                    XmlAddAttr(paramNode, "varType", InteractiveVarTypeCode(param->Value));
                    XmlAddAttr(paramNode, "description", param->Description);
                }
            }
        }
    }
}

// Fills AEvent from its element and replaces the behaviours it had. The depth of an element
// decides whether it is a behaviour, a target, a command or a parameter; its name is not checked,
// and comments and text are passed over. Missing flags read as false and a missing execMode as
// emSequence.
void XmlToInteractiveEvent(const pugi::xml_node& AEventNode, TInteractiveEvent& AEvent)
{
    const auto eventAttrs = FirstAttributes<"eventType", "isChecked">(AEventNode);
    AEvent.EventType = XmlAttrText(eventAttrs[0]);
    if (AEvent.EventType.isEmpty())
        AEvent.EventType = DefaultEventType;
    AEvent.IsChecked = XmlAttrBool(eventAttrs[1], false);
    // An event made by the default constructor already has a behaviour, which would otherwise
    // stand before those read from the file.
    AEvent.BehaviourItems.Clear();
    for (pugi::xml_node behaviourNode : AEventNode.children()) {
        if (behaviourNode.type() != pugi::node_element)
            continue;
        auto* behaviour = new TInteractiveBehaviour;
        const auto behaviourAttrs = FirstAttributes<"title", "isChecked", "isWait", "execMode">(behaviourNode);
        behaviour->Title = XmlAttrText(behaviourAttrs[0]);
        behaviour->IsChecked = XmlAttrBool(behaviourAttrs[1], false);
        behaviour->IsWait = XmlAttrBool(behaviourAttrs[2], false);
        behaviour->ExecMode = XmlAttrEnum(behaviourAttrs[3], emSequence);
        for (pugi::xml_node targetNode : behaviourNode.children()) {
            if (targetNode.type() != pugi::node_element)
                continue;
            auto* target = new TInteractiveTarget;
            // With "IsNeedReplaceAsSelfID" written after "targetID", the walk finds "targetID",
            // meets the mark where it expects "isChecked", and looks up "isChecked", "isWait" and
            // "execMode" by name instead. The values are the same as without the mark, so the
            // extra attribute needs no handling here.
            const auto targetAttrs = FirstAttributes<"targetID", "isChecked", "isWait", "execMode">(targetNode);
            target->TargetID = XmlAttrText(targetAttrs[0]);
            target->IsChecked = XmlAttrBool(targetAttrs[1], false);
            target->IsWait = XmlAttrBool(targetAttrs[2], false);
            target->ExecMode = XmlAttrEnum(targetAttrs[3], emSequence);
            for (pugi::xml_node commandNode : targetNode.children()) {
                if (commandNode.type() != pugi::node_element)
                    continue;
                auto* command = new TInteractiveCommand;
                const auto commandAttrs = FirstAttributes<"name", "isWait", "isChecked", "descrition">(commandNode);
                command->CmdName = XmlAttrText(commandAttrs[0]);
                command->IsWait = XmlAttrBool(commandAttrs[1], false);
                command->IsChecked = XmlAttrBool(commandAttrs[2], false);
                command->Descrition = XmlAttrText(commandAttrs[3]);
                for (pugi::xml_node paramNode : commandNode.children())
                    if (paramNode.type() == pugi::node_element)
                        if (TInteractiveCommandParam* param = XmlToCommandParam(paramNode))
                            command->Params.Add(param);
                target->CommandItems.Add(command);
            }
            behaviour->TargetItems.Add(target);
        }
        AEvent.BehaviourItems.Add(behaviour);
    }
}

void TInteractiveEntries::ExportXml(pugi::xml_node AXmlNode, const QString& ComID) const
{
    // Emptied first, so that exporting twice into one node does not double the entries. The
    // attributes of the node itself stay.
    while (AXmlNode.first_child())
        AXmlNode.remove_child(AXmlNode.first_child());
    for (const TInteractiveEntry* entry : Items) {
        pugi::xml_node entryNode = AXmlNode.append_child("entry");
        XmlAddAttr(entryNode, "title", entry->Title);
        // The area element is appended for every entry, even one without coordinates, so ImportXml
        // reads it back and does not give the entry a new area.
        entry->Area.ExportXml(entryNode.append_child("area"));
        pugi::xml_node eventsNode = entryNode.append_child("events");
        XmlAddAttr(eventsNode, "title", entry->Data.Title);
        for (const TInteractiveEvent* event : entry->Data.EventItems)
            InteractiveEventToXml(eventsNode.append_child("event"), *event, ComID);
    }
}

void TInteractiveEntries::ImportXml(const pugi::xml_node& AXmlNode, const QString& ComID)
{
    Q_UNUSED(ComID);
    Items.Clear();
    for (pugi::xml_node entryNode = AXmlNode.first_child(); entryNode; entryNode = entryNode.next_sibling()) {
        if (entryNode.type() != pugi::node_element)
            continue;
        // An entry without an area keeps the new area it is made with.
        const auto [areaNode, eventsNode] = FirstChildren<"area", "events">(entryNode);
        auto* entry = areaNode ? new TInteractiveEntry(TToBeRead()) : new TInteractiveEntry;
        entry->Title = XmlAttrText(FirstAttributes<"title">(entryNode)[0]);
        if (areaNode)
            entry->Area.ImportXml(areaNode);
        if (eventsNode) {
            entry->Data.Title = XmlAttrText(FirstAttributes<"title">(eventsNode)[0]);
            entry->Data.EventItems.Clear();
            for (pugi::xml_node eventNode = eventsNode.first_child(); eventNode; eventNode = eventNode.next_sibling()) {
                if (eventNode.type() != pugi::node_element)
                    continue;
                auto* event = new TInteractiveEvent(TToBeRead());
                XmlToInteractiveEvent(eventNode, *event);
                entry->Data.EventItems.Add(event);
            }
        }
        Items.Add(entry);
    }
}

void TInteractiveEntries::WriteToXml(pugi::xml_node AControlProperties, const QString& ComID) const
{
    // An existing element is reused and its content replaced by ExportXml, so repeated writing
    // does not add a second "interactiveData".
    pugi::xml_node node = AControlProperties.child("interactiveData");
    if (!node)
        node = AControlProperties.append_child("interactiveData");
    ExportXml(node, ComID);
}

bool TInteractiveEntries::ReadFromXml(const pugi::xml_node& AControlProperties, const QString& ComID)
{
    const pugi::xml_node node = AControlProperties.child("interactiveData");
    // Without the element the current entries stay as they are; only a found element makes
    // ImportXml replace them. True means that the element was there, even if it held no entries.
    if (!node)
        return false;
    ImportXml(node, ComID);
    return true;
}
