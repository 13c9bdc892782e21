/*
 * Turns page worker records into undo commands and binds commands to the worker they act on. A
 * maker set for a record kind goes ahead of MakeRecordCommand.
 */
#include "editor/undo/UndoCommand.h"

#include <QHash>
#include <QMetaEnum>
#include <QtDebug>

#include "editor/VantPageWorker.h"
#include "editor/undo/UndoCommands.h"
#include "foundation/core/VantException.h"

namespace {

quint64 NextUndoCommandSerial()
{
    static quint64 serial = 0;
    // Counting starts at 1, which leaves 0 free for AddComponentToEditGroupCmd to return when no
    // command was added.
    return ++serial;
}

QHash<int, TUndoCommandMaker>& UndoCommandMakers()
{
    static QHash<int, TUndoCommandMaker> makers;
    return makers;
}

} // namespace

TCommandBase::TCommandBase() : FSerial(NextUndoCommandSerial())
{
}

void TCommandBase::SetPageWorker(QObject* AWorker)
{
    // The check throws before the assignment, so a failed call, null included, keeps the earlier
    // binding.
    FPageWorker = UndoPageWorkerOf(AWorker);
}

TVantPageWorker* TCommandBase::BoundWorker() const
{
    if (!FPageWorker)
        throw TVantException(QStringLiteral("Worker not a TVantPageWorker object."));
    return FPageWorker;
}

TVantPageWorker* UndoPageWorkerOf(QObject* AWorker)
{
    auto* worker = qobject_cast<TVantPageWorker*>(AWorker);
    if (!worker)
        throw TVantException(QStringLiteral("Worker not a TVantPageWorker object."));
    return worker;
}

std::unique_ptr<TCommandBase> MakeUndoCommand(const TUndoRecord& ARecord)
{
    const auto found = UndoCommandMakers().constFind(int(ARecord.Kind));
    // A set maker that returns nullptr does not fall back to the built-in command. Sub-records of
    // a UrCompound record come through here too, so set makers also apply inside compounds.
    std::unique_ptr<TCommandBase> command =
        found != UndoCommandMakers().constEnd() ? (*found)(ARecord) : MakeRecordCommand(ARecord);
    if (!command)
        qWarning() << "No undo command for a record of kind"
                   << QMetaEnum::fromType<TUndoRecordKind>().valueToKey(ARecord.Kind) << "; the record is dropped.";
    return command;
}

TUndoCommandMaker SetUndoCommandMaker(TUndoRecordKind AKind, TUndoCommandMaker AMaker)
{
    // Copied before the table changes; it is empty if none was set, so passing it back later
    // restores the earlier state.
    TUndoCommandMaker previous = UndoCommandMakers().value(int(AKind));
    if (AMaker)
        UndoCommandMakers().insert(int(AKind), std::move(AMaker));
    else
        UndoCommandMakers().remove(int(AKind));
    return previous;
}
