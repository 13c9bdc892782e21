#pragma once
// The interactions of a component: a list of entries, each coupling a clickable area with
// a tree of events, behaviours, targets, commands and command parameters, and the
// "interactiveData" XML element in which the tree is stored inside a component's element.
//
// Every list owns its items: removing an item from it or clearing it frees the item.
// Names are compared exactly, letter case included.

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <pugixml.hpp>

#include "interactions/VantInteractiveTypes.h"
#include "interactions/VantOwnedList.h"

class TInteractiveEntry;
class TInteractiveEvent;
class TInteractiveBehaviour;
class TInteractiveTarget;
class TInteractiveCommand;
class TInteractiveCommandParam;

// A cursor into the tree, used by the editors (references, not owned).
struct TInteractiveRecord {
    TInteractiveEntry* Entry = nullptr;
    quint32 EntryIndex = 0;
    TInteractiveEvent* Event = nullptr;
    TInteractiveBehaviour* Behaviour = nullptr;
    TInteractiveTarget* Target = nullptr;
    TInteractiveCommand* Command = nullptr;
    TInteractiveCommandParam* Param = nullptr;
};

// Sets all references of the record to none and its entry index to 0.
void InitiaInteractiveRecord(TInteractiveRecord& ARecord);
// Copies entry, event, behaviour, target, command and parameter; ADest's EntryIndex stays.
void CopyInteractiveRecord(const TInteractiveRecord& ASource, TInteractiveRecord& ADest);

enum TEventCategory { ecBasic, ecExtand, ecSpecial };

// An event a component offers, with the target and command last chosen for it in the editor.
struct TEventReco {
    QString EventType;
    QString EventCaption;
    TEventCategory EventCategory = ecBasic;
    TInteractiveTarget* LastTarget = nullptr;
    TInteractiveCommand* LastCommand = nullptr;
    bool IsMust = false; // kept even when the chosen target cannot use the event
};

// The events a component offers, in order; a record is told apart by its caption.
using TEventRecoList = QList<TEventReco>;

// ---------------------------------------------------------------------------------------

class TInteractiveCommandParam {
public:
    QString ParamName;
    QVariant Value; // Boolean, integer kinds, 64-bit integers, floating point or text
    QString Description;

    void Assign(const TInteractiveCommandParam& Source);
};

class TInteractiveCmdParamList : public TVantOwnedList<TInteractiveCommandParam> {
public:
    // The first parameter of that name, nullptr when none.
    TInteractiveCommandParam* Find(const QString& AParamName) const;
};

using TCmdValueChange = std::function<void(const QString& Param, const QVariant& NewValue, const QVariant& OldValue)>;

class TInteractiveCommand {
public:
    TInteractiveCommand() = default;
    TInteractiveCommand(const TInteractiveCommand&) = delete;
    TInteractiveCommand& operator=(const TInteractiveCommand&) = delete;

    QString CmdName;
    bool IsChecked = false; // only checked commands run
    bool IsWait = false;
    QString Descrition; // stored in the attribute "descrition"
    TInteractiveCmdParamList Params;

    // Run-time references, meaningful while the page is in preview.
    QPointer<QObject> SourceCom;
    QPointer<QObject> TargetCom;
    QPointer<QObject> RootSourceCom;

    std::function<void(TInteractiveCommand* Sender)> OnValueChangeBefore;
    TCmdValueChange OnValueChange;

    // The value of the first parameter of that name; 0 for a missing "Delay", a null
    // variant for any other missing name.
    QVariant GetValue(const QString& AParam) const;
    // Stores the value in the first parameter of that name when it differs, firing
    // OnValueChangeBefore before and OnValueChange after. A missing parameter is not created.
    void SetValue(const QString& AParam, const QVariant& AValue);
    // "ValueFromCurrent" as a Boolean.
    void ValueFromCurrent(bool IsFromCurrent);
    // "AniInterpolation", "AniDuration" (ms), "AniAutoReverse" and "AniLoop", in this order.
    void SetAni(TAniInterpolationType AniType, int Duration, bool AutoReverse, bool Loop);
    // The command table's title of the name; empty for an unknown name.
    QString GetTitle() const;
    // Copies the flags, the name, the description and copies of the parameters; neither
    // the run-time references nor the events.
    void Assign(const TInteractiveCommand& Source);
};

class TInteractiveCommandList : public TVantOwnedList<TInteractiveCommand> {
public:
    TInteractiveCommand* FindByName(const QString& ACmdName) const;
    // Removes the first command of that name.
    bool RemoveCmd(const QString& ACmdName);
    // Stores the value in the parameter AParamName (the command's name when empty) of the
    // first command named ACmdName, creating the command (with ACmdDescription) and the
    // parameter when missing. Fires no change event.
    void AssignParam(const QString& ACmdName, const QString& AParamName, const QVariant& AValue,
                     const QString& ACmdDescription = QString());
    // SetValue on every command of that name (same fallback for an empty parameter name).
    void SetCmdParamValue(const QString& ACmdName, const QString& AParamName, const QVariant& AValue);
    // GetValue of the first command of that name; a null variant when there is none.
    QVariant GetCmdParamValue(const QString& ACmdName, const QString& AParamName) const;
};

class TInteractiveTarget {
public:
    TInteractiveTarget() = default;
    TInteractiveTarget(const TInteractiveTarget&) = delete;
    TInteractiveTarget& operator=(const TInteractiveTarget&) = delete;

    QString TargetID; // ID of the target component on the page
    bool IsChecked = false;
    bool IsWait = false;
    TInteractiveExecuteMode ExecMode = emSequence; // how the target's commands run
    bool IsLoop = false;                           // run-time only
    TInteractiveBehaviour* Master = nullptr;       // set by CreateNewTarget
    TInteractiveCommandList CommandItems;

    QObject* SourceCom() const { return FSourceCom; }
    QObject* TargetCom() const { return FTargetCom; }
    QObject* RootSourceCom() const { return FRootSourceCom; }
    // Each setter also stores the reference in every command of the target.
    void SetSourceCom(QObject* AValue);
    void SetTargetCom(QObject* AValue);
    void SetRootSourceCom(QObject* AValue);

    // Deep copy into ADest, created when nullptr (the caller owns it); returns ADest.
    TInteractiveTarget* AssignTo(TInteractiveTarget* ADest) const;
    void AssignParam(const QString& ACmdName, const QString& AParamName, const QVariant& AValue,
                     const QString& ACmdDescription = QString());

private:
    QPointer<QObject> FSourceCom;
    QPointer<QObject> FTargetCom;
    QPointer<QObject> FRootSourceCom;
};

class TInteractiveBehaviour {
public:
    TInteractiveBehaviour() = default;
    TInteractiveBehaviour(const TInteractiveBehaviour&) = delete;
    TInteractiveBehaviour& operator=(const TInteractiveBehaviour&) = delete;

    QString Title;
    bool IsChecked = false;
    bool IsWait = false;
    TInteractiveExecuteMode ExecMode = emParallel; // how the targets run
    bool IsLoop = false;                           // run-time only
    TVantOwnedList<TInteractiveTarget> TargetItems;

    TInteractiveBehaviour* AssignTo(TInteractiveBehaviour* ADest) const;
    // Removes every target with that ID (from the last to the first).
    void RemoveTargetByID(const QString& TargetID);
    // Every target with the old ID gets the new one.
    bool ReplaceTarget(const QString& AOldTargetID, const QString& ANewTargetID);
};

class TInteractiveEvent {
public:
    // A new event holds one behaviour.
    TInteractiveEvent();
    // An event read or copied at once (XmlToInteractiveEvent, AssignTo): no behaviour.
    explicit TInteractiveEvent(TToBeRead) {}
    TInteractiveEvent(const TInteractiveEvent&) = delete;
    TInteractiveEvent& operator=(const TInteractiveEvent&) = delete;

    QString EventType;      // "atClick", "atLoad", "atFire", ...
    bool IsChecked = false; // only checked events run
    TVantOwnedList<TInteractiveBehaviour> BehaviourItems;

    // The behaviour every operation works on; nullptr for an event read without any.
    TInteractiveBehaviour* FirstBehaviour() const { return BehaviourItems.First(); }
    TInteractiveEvent* AssignTo(TInteractiveEvent* ADest) const;
    // Removes the targets with that ID; a behaviour left without targets goes too.
    void RemoveTargetByID(const QString& TargetID);
};

class TInteractiveEventList : public TVantOwnedList<TInteractiveEvent> {
public:
    TInteractiveEvent* Find(const QString& AEventType) const;
    // The first target (events, behaviours, targets in order) with that ID under an event
    // of that type.
    TInteractiveTarget* FindTarget(const QString& AEventType, const QString& ATargetID) const;
    bool ExistTargetCmdName(const QString& AEventType, const QString& ACmdName) const;
};

class TInteractiveData {
public:
    TInteractiveData() = default;
    TInteractiveData(const TInteractiveData&) = delete;
    TInteractiveData& operator=(const TInteractiveData&) = delete;

    QString Title;
    TInteractiveEventList EventItems;

    TInteractiveEvent* GetEvent(const QString& AEventType) const { return EventItems.Find(AEventType); }
    TInteractiveTarget* FindTarget(const QString& AEventType, const QString& ATargetID) const;
    bool ExistTargetCmdName(const QString& AEventType, const QString& ACmdName) const;
    // Deep copy into ADest, created when nullptr (the caller owns it); returns ADest.
    TInteractiveData* AssignTo(TInteractiveData* ADest) const;
};

class TInteractiveEntry {
public:
    TInteractiveEntry();
    // An entry whose area is read at once.
    explicit TInteractiveEntry(TToBeRead ATag) : Area(ATag) {}
    TInteractiveEntry(const TInteractiveEntry&) = delete;
    TInteractiveEntry& operator=(const TInteractiveEntry&) = delete;

    QString Title; // entries are told apart by title in the editors
    TVantLinkArea Area;
    TInteractiveData Data;

    // At least one event and a non-empty area.
    bool IsValidEntry() const;
    bool ContainsPoint(const QPointF& P) const { return Area.ContainsPoint(P); }
    // Removes all events.
    void Clear();
    TInteractiveTarget* FindTarget(const QString& AEventType, const QString& ATargetID) const;
    bool ExistTargetCmdName(const QString& AEventType, const QString& ACmdName) const;
    // Adds a target with that ID under the event of that type (creating the event), or
    // finds the existing one. Raises TVantException for an empty ID.
    TInteractiveRecord CreateNewTarget(const QString& AEventType, const QString& ATargetID, bool IsSetChecked);
    // Removes the target from every behaviour of every event; a behaviour left without
    // targets and an event left without behaviours go too.
    void RemoveTargetByID(const QString& TargetID);
    bool RemoveInteractiveCmd(const QString& AEventType, const QString& ATargetComID, const QString& ACmdName);
    void EditInteractiveCmdParam(const QString& AEventType, const QString& ATargetComID, const QString& ACmdName,
                                 const QString& AParamName, const QVariant& AValue);
};

class TInteractiveEntries {
public:
    TInteractiveEntries() = default;
    TInteractiveEntries(const TInteractiveEntries&) = delete;
    TInteractiveEntries& operator=(const TInteractiveEntries&) = delete;

    TVantOwnedList<TInteractiveEntry> Items;

    void Clear() { Items.Clear(); }
    // The first valid entry whose area holds the point; nullptr when none.
    TInteractiveEntry* GetEntryByMousePoint(const QPointF& MousePos) const;
    bool HasAvailableEntry() const;
    // Whether any target whose run-time target component is ATargetCom holds a "Terminate".
    bool HasTerminateCmd(const QObject* ATargetCom) const;
    bool FindTargetID(const QString& AEventType, const QString& ATargetID) const;
    // Whether a target of any event has that ID.
    bool HasTargetID(const QString& ATargetID) const;

    // Replaces the children of the "interactiveData" element with the entries. ComID is
    // the owning component's ID (targets that name it carry a marker).
    void ExportXml(pugi::xml_node AXmlNode, const QString& ComID) const;
    // Replaces the entries with those of the element. A parameter value that does not
    // convert to its "varType" drops that parameter only.
    void ImportXml(const pugi::xml_node& AXmlNode, const QString& ComID);

    // For the component element: finds or appends the "interactiveData" child of the
    // "controlProperties" element and exports into it.
    void WriteToXml(pugi::xml_node AControlProperties, const QString& ComID) const;
    // Imports from the "interactiveData" child when there is one; false (entries unchanged)
    // when there is none.
    bool ReadFromXml(const pugi::xml_node& AControlProperties, const QString& ComID);
};

// The event-level writer and reader of ExportXml and ImportXml.
void InteractiveEventToXml(pugi::xml_node AEventNode, const TInteractiveEvent& AEvent, const QString& ComID);
void XmlToInteractiveEvent(const pugi::xml_node& AEventNode, TInteractiveEvent& AEvent);
