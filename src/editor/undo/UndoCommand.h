#pragma once
// The base of every undo command of the page editor, and the maker that turns the value
// records of the page worker into commands. A command holds values only (component keys,
// element texts, property values), never components, so it stays valid when the
// components it names are deleted and made again.
//
// Direction: Execute restores the state from before the recorded operation (what undo
// runs), UnExecute applies the operation again (what redo runs).

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "components/PageWorkerServices.h"

class TVantPageWorker;

class TCommandBase {
public:
    TCommandBase();
    virtual ~TCommandBase() = default;
    TCommandBase(const TCommandBase&) = delete;
    TCommandBase& operator=(const TCommandBase&) = delete;

    // Whether the command holds a change; histories drop commands without one.
    virtual bool HasChanges() const { return GetEntryCount() != 0; }
    virtual int GetEntryCount() const { return 0; }
    // Binds the page worker the command acts on; anything but a page worker raises
    // "Worker not a TVantPageWorker object.".
    virtual void SetPageWorker(QObject* AWorker);
    virtual void Execute() = 0;
    virtual void UnExecute() = 0;
    // The memory the command holds, in bytes (its own size and the values it keeps).
    virtual qint64 ByteSize() const { return qint64(sizeof(TCommandBase)); }

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    // The bound page worker; running a command that is bound to none raises "Worker not a
    // TVantPageWorker object.".
    TVantPageWorker* BoundWorker() const;
    // A number given to this command alone: no later command ever has it again.
    quint64 Serial() const { return FSerial; }

protected:
    TVantPageWorker* FPageWorker = nullptr;

private:
    quint64 FSerial = 0;
};

// The page worker of AWorker, or the exception "Worker not a TVantPageWorker object.".
TVantPageWorker* UndoPageWorkerOf(QObject* AWorker);

using TUndoCommandMaker = std::function<std::unique_ptr<TCommandBase>(const TUndoRecord& ARecord)>;

// The command of one record (the editor's own command of its kind unless another maker
// is set); nullptr (logged) when none is made.
std::unique_ptr<TCommandBase> MakeUndoCommand(const TUndoRecord& ARecord);
// Makes the commands of a record kind with AMaker instead of the built-in command (an
// empty maker restores that); returns the maker it replaces.
TUndoCommandMaker SetUndoCommandMaker(TUndoRecordKind AKind, TUndoCommandMaker AMaker);
