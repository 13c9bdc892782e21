#pragma once
// The undo commands of the page editor. Each keeps keys and values only: components are
// named by their key (group path and ID, see UndoValues.h) and, where they must be made
// again, by their element stored compressed. Execute undoes, UnExecute redoes.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "editor/undo/UndoCommand.h"
#include "foundation/core/VantTypes.h"

class TVantComponent;
class TVantGroup;

// What a group-edit command recorded: a group entered, or left.
enum TEditGroupType { egtEditGroup, egtEndEditGroup };

// One component of a component command.
struct TComEntry {
    QString GroupPath;
    QString ControlID;
    // The compressed "VantAsset" text of the component's element; empty without one.
    QByteArray Source;
    // The element's "zOrder"; 0 without an element.
    int ZOrder = 0;
};

class TComponentCommandBase : public TCommandBase {
public:
    int GetEntryCount() const override { return int(FList.size()); }
    qint64 ByteSize() const override;
    int Count() const { return int(FList.size()); }
    const QList<TComEntry>& Entries() const { return FList; }

    // Adds the component by its key, with its element when AContent is given (a
    // "control" element's text). Entries with an element stay sorted by z-order (equal
    // ones in the order added); those without are appended. Nothing for nullptr.
    virtual void AddComponent(TVantComponent* ACom, const QString* AContent);
    // The same from values.
    void AddEntry(const QString& AGroupPath, const QString& AControlID, const QString* AContent);

protected:
    // The component of an entry's key; nullptr when its groups or itself are gone.
    TVantComponent* Resolve(const TComEntry& AEntry) const;
    // Selects the entries' IDs in the last entry's group (entering its editing).
    void SelectEntries(const QList<TComEntry>& AEntries) const;
    // Deletes each resolving entry's component without recording; a group being edited
    // that is left with one child is dissolved. The active group's selection is cleared.
    void RemoveEntries();
    // Makes each entry's components again from its element in the group of its path,
    // then selects them.
    void CreateEntries();

    QList<TComEntry> FList;
};

class TAddCmd : public TComponentCommandBase {
public:
    void Execute() override { RemoveEntries(); }
    void UnExecute() override { CreateEntries(); }
};

class TDeleteCmd : public TAddCmd {
public:
    void Execute() override { CreateEntries(); }
    void UnExecute() override { RemoveEntries(); }
};

// A property change of components.
struct TPropEntry {
    QString PropName;
    QString ChildPropName;
    QVariant Value;
    QVariant OldValue;
    // Both values are held as compressed text (byte arrays).
    bool IsCompress = false;
};

class TPropertyCmd : public TCommandBase {
public:
    int GetEntryCount() const override { return int(FPropContent.size()); }
    bool HasChanges() const override;
    qint64 ByteSize() const override;
    void Execute() override { Apply(true); }
    void UnExecute() override { Apply(false); }

    // Files a change under the component's key. Nothing for nullptr, or with
    // AIsCompareEqual when the values are equal; a property already held for that key
    // keeps its first entry.
    void AddPropValue(TVantComponent* ACom, const QString& APropName, const QVariant& AOldValue,
                      const QVariant& ANewValue, bool AIsCompress, bool AIsCompareEqual);
    // The same under a key text.
    void AddPropValue(const QString& AKey, const QString& APropName, const QVariant& AOldValue,
                      const QVariant& ANewValue, bool AIsCompress, bool AIsCompareEqual);
    // The keys in the order they were first filed, with their entries.
    const QList<std::pair<QString, QList<TPropEntry>>>& Content() const { return FPropContent; }

private:
    void Apply(bool AOld);

    QList<std::pair<QString, QList<TPropEntry>>> FPropContent;
};

struct TOrderEntry {
    QString GroupPath;
    QString ControlID;
    int OldOrder = 0;
    int NewOrder = 0;
};

class TOrderCmd : public TCommandBase {
public:
    int GetEntryCount() const override { return int(FContentList.size()); }
    qint64 ByteSize() const override;
    void Execute() override { Apply(true); }
    void UnExecute() override { Apply(false); }
    // Nothing when the orders are equal.
    void AddComponent(TVantComponent* ACom, int AOldZOrder, int ANewZOrder);
    void AddEntry(const QString& AGroupPath, const QString& AControlID, int AOldZOrder, int ANewZOrder);
    const QList<TOrderEntry>& Entries() const { return FContentList; }

private:
    // An entry whose component is gone ends the command, without selecting.
    void Apply(bool AOld);

    QList<TOrderEntry> FContentList;
};

class TLockCmd : public TComponentCommandBase {
public:
    explicit TLockCmd(TLockType ALockType = LtLock) : FLockType(ALockType) {}
    TLockType LockType() const { return FLockType; }
    void SetLockType(TLockType AValue) { FLockType = AValue; }
    void Execute() override { Apply(FLockType == LtUnLock, true); }
    void UnExecute() override { Apply(FLockType == LtLock, false); }

protected:
    // Locks or unlocks (the size lock in TLockSizeCmd) each resolving entry.
    virtual void SetLock(TVantComponent* ACom, bool ALock) const;
    void Apply(bool ALock, bool AIsUndo);

    TLockType FLockType;
};

class TLockSizeCmd : public TLockCmd {
public:
    using TLockCmd::TLockCmd;

protected:
    void SetLock(TVantComponent* ACom, bool ALock) const override;
};

// Grouping, masters and group editing as one step of the history.
class TGroupCmd : public TComponentCommandBase {
public:
    explicit TGroupCmd(TGroupType AGroupType = GtGroup) : FGroupType(AGroupType) {}
    bool HasChanges() const override { return true; }
    qint64 ByteSize() const override;
    TGroupType GroupType() const { return FGroupType; }
    void SetGroupType(TGroupType AValue) { FGroupType = AValue; }
    void SetGroupCom(TVantComponent* AGroup);
    void SetGroupComKey(const QString& AKey) { FGroupComKey = AKey; }
    const QString& GroupComKey() const { return FGroupComKey; }
    // The master of a master instance (kept by SetGroupCom), so that making the instance
    // again shows the same master.
    // Also notes whether the component may be moved (ungrouping lets every child move;
    // grouping again gives back the fixed ones) and, for grouping, its z-order.
    void AddComponent(TVantComponent* ACom, const QString* AContent) override;
    // Notes a component that could not be moved before ungrouping.
    void AddFixedID(const QString& AID) { FFixedIDs << AID; }
    const QString& MasterID() const { return FMasterID; }
    void SetMasterID(const QString& AValue) { FMasterID = AValue; }
    // The group's own element (kept compressed by SetGroupCom): a group made again takes
    // back its name, look, links and interactions, keeping the place grouping gives it.
    void SetGroupSource(const QString& AControlXml);
    void Execute() override { Apply(true); }
    void UnExecute() override { Apply(false); }

private:
    void Apply(bool AIsUndo);
    // Dissolves the group (or master instance) under the group key.
    void Dissolve(bool AMaster);
    // Selects the entries and groups them again under the group key's ID.
    void Regroup(bool AMaster);
    void EnterOrLeave(bool AEnter);

    TGroupType FGroupType;
    QString FGroupComKey;
    QString FMasterID;
    QByteArray FGroupSource;
    QStringList FFixedIDs;
};

// Where a group lay before it was entered: its bounds, and the top-left corner of the
// rectangle around its children in its own coordinates.
struct TEnteredGroupPlace {
    QRectF Bounds;
    QPointF ChildrenCorner;
};

// Entering or leaving a group. Undoing the entering of a group that sizes itself to its
// children puts it back where it lay before, even when its frame did not fit its children
// then (an instance whose master changed). Leaving a master instance updates its master in the
// project's library; the step keeps the master's element from before (when the instance
// was entered, or just before it was left), so that undoing it gives the library back
// exactly, and every page showing the master with it. The library is given back only
// while it still holds what this step's leaving wrote (entering: what it held when
// entered): a master changed since from another page keeps that change.
class TEditGroupCmd : public TCommandBase {
public:
    explicit TEditGroupCmd(TEditGroupType AType = egtEditGroup) : FEditGroupType(AType) {}
    bool HasChanges() const override { return true; }
    qint64 ByteSize() const override;
    TEditGroupType EditGroupType() const { return FEditGroupType; }
    void SetEditGroupType(TEditGroupType AValue) { FEditGroupType = AValue; }
    void SetGroupCom(TVantComponent* AGroup);
    void SetUnEditGroup(TVantComponent* AGroup);
    const QString& EditGroupKey() const { return FEditGroupKey; }
    const QString& UnEditGroupKey() const { return FUnEditGroupKey; }
    // The master's element text and picture in the library before this step.
    void SetMasterBefore(const QString& AMasterID, const QString& AText, const QImage& APicture);
    const QString& MasterID() const { return FMasterID; }
    // What leaving the instance wrote into the library (kept as a digest).
    void SetMasterLeft(const QString& AMasterID, const QString& AText);
    void SetEnteredPlace(const TEnteredGroupPlace& APlace) { FEnteredPlace = APlace; }
    void Execute() override;
    void UnExecute() override;

private:
    // The group under a key; nullptr (logged: the step ends) when it is gone.
    TVantGroup* GroupUnder(const QString& AKey) const;
    // Whether the library holds AText for this step's master.
    bool LibraryHolds(const QString& AText) const;
    bool LibraryHoldsLeft() const;
    void RestoreMasterBefore() const;
    // Gives a group left by undoing its entering the place it had before.
    void RestoreEnteredPlace(TVantGroup* AGroup) const;

    QString FEditGroupKey;
    QString FUnEditGroupKey;
    TEditGroupType FEditGroupType;
    QString FMasterID;
    QByteArray FMasterBefore;
    QImage FMasterBeforePicture;
    // The SHA-1 of what leaving wrote; empty until known.
    QByteArray FMasterLeft;
    std::optional<TEnteredGroupPlace> FEnteredPlace;
};

// Several commands as one step: undone last to first, redone first to last.
class TCmdArray : public TCommandBase {
public:
    int GetEntryCount() const override { return int(FList.size()); }
    qint64 ByteSize() const override;
    void SetPageWorker(QObject* AWorker) override;
    void AddCommand(std::unique_ptr<TCommandBase> ACmd);
    void Execute() override;
    void UnExecute() override;
    TCommandBase* Command(int AIndex) const { return FList.at(size_t(AIndex)).get(); }

private:
    std::vector<std::unique_ptr<TCommandBase>> FList;
};

// Records on AGroup's page worker that AGroup was entered (egtEditGroup) or left
// (egtEndEditGroup); AOtherGroup (AGroup when nullptr) is the group undo leaves or redo
// leaves. For a master instance the step keeps its master's element as the library holds
// it now. Returns the serial of the step recorded; 0 (a failure logged) when none was.
// AEntered: where an entered group lay before.
quint64 AddComponentToEditGroupCmd(TVantGroup* AGroup, TEditGroupType AKind, TVantGroup* AOtherGroup,
                                   const TEnteredGroupPlace* AEntered = nullptr);

// The built-in command of a record (one per record kind); nullptr for a record without
// entries the command could act on.
std::unique_ptr<TCommandBase> MakeRecordCommand(const TUndoRecord& ARecord);
