#include "editor/undo/UndoManager.h"

#include <QScopedValueRollback>
#include <QtDebug>
#include <algorithm>
#include <exception>

#include "editor/VantPageWorker.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/VantException.h"
#include "project/VantPageItem.h"

// =======================================================================================
// TUndoPage

TUndoPage::TUndoPage(const QString& AID) : FPageID(AID)
{
}

TUndoPage::~TUndoPage()
{
    // Newest first, as the commands were made.
    while (!FCmdList.empty())
        FCmdList.pop_back();
}

std::unique_ptr<TCommandBase> TUndoPage::TakeAt(int AIndex)
{
    std::unique_ptr<TCommandBase> taken = std::move(FCmdList[size_t(AIndex)]);
    FCmdList.erase(FCmdList.begin() + AIndex);
    FBytes -= taken->ByteSize();
    if (FLastCommandSerial != 0 && taken->Serial() == FLastCommandSerial) {
        FLastCommandSerial = 0;
        FLastCommandOverflow = true;
    }
    return taken;
}

void TUndoPage::DropOldest()
{
    // A save made with no command applied is the state before the oldest command: it goes
    // with that command.
    if (FLastCommandSerial == 0)
        FLastCommandOverflow = true;
    TakeAt(0);
    --FHeader;
}

void TUndoPage::AddCommand(std::unique_ptr<TCommandBase> ACmd)
{
    while (Count() > FHeader)
        TakeAt(Count() - 1);
    FBytes += ACmd->ByteSize();
    FCmdList.push_back(std::move(ACmd));
    ++FHeader;
    if (Count() > MaxCommands)
        DropOldest();
}

bool TUndoPage::Run(TCommandBase* ACmd, bool AUndo, QString* AError)
{
    const QString module = AUndo ? QStringLiteral("TUndoPage.Undo") : QStringLiteral("TUndoPage.Redo");
    try {
        if (AUndo)
            ACmd->Execute();
        else
            ACmd->UnExecute();
        return true;
    } catch (const std::exception& e) {
        if (AError)
            *AError = QString::fromUtf8(e.what());
        // Inside the handler: the report carries the failure's stack.
        TVantLogger::Submit(module);
    } catch (...) {
        if (AError)
            *AError = QStringLiteral("Unknown failure");
        TVantLogger::Submit(module);
    }
    Clear();
    // The command stopped half way: whatever the page holds now is no saved state.
    FLastCommandSerial = 0;
    FLastCommandOverflow = true;
    return false;
}

bool TUndoPage::Undo(QString* AError)
{
    if (FHeader == 0)
        return true;
    --FHeader;
    return Run(Command(FHeader), true, AError);
}

bool TUndoPage::Redo(QString* AError)
{
    if (FHeader == Count())
        return true;
    if (!Run(Command(FHeader), false, AError))
        return false;
    ++FHeader;
    return true;
}

void TUndoPage::Clear()
{
    // The empty history stands for the state reached now: a save made with no command
    // applied matches it only when no command is applied now either.
    if (FLastCommandSerial == 0 && FHeader > 0)
        FLastCommandOverflow = true;
    while (!FCmdList.empty())
        FCmdList.pop_back();
    FHeader = 0;
    FBytes = 0;
}

qint64 TUndoPage::DropOneForMemory()
{
    if (FCmdList.empty())
        return 0;
    const qint64 before = FBytes;
    if (FHeader > 0) {
        DropOldest();
    } else {
        // Only redo commands: dropping the far end keeps the rest redoable in order.
        TakeAt(Count() - 1);
    }
    return before - FBytes;
}

void TUndoPage::SetSaveState()
{
    FLastCommandSerial = 0;
    FLastCommandOverflow = false;
    if (!FCmdList.empty() && FHeader > 0)
        FLastCommandSerial = Command(FHeader - 1)->Serial();
}

bool TUndoPage::IsSaveState() const
{
    const quint64 head = FHeader > 0 ? Command(FHeader - 1)->Serial() : 0;
    return FLastCommandSerial == head && (FLastCommandSerial != 0 || !FLastCommandOverflow);
}

// =======================================================================================
// TUndoManager

TUndoManager::TUndoManager(QObject* AWorker) : FPageWorker(UndoPageWorkerOf(AWorker))
{
}

TUndoManager::~TUndoManager()
{
    FCurrentPage = nullptr;
    qDeleteAll(FDictionary);
    FDictionary.clear();
}

QString TUndoManager::PageID() const
{
    return FCurrentPage ? FCurrentPage->ID() : QString();
}

void TUndoManager::SetPageID(const QString& AValue)
{
    if (AValue.isEmpty())
        return;
    TUndoPage* page = FDictionary.value(AValue);
    if (!page) {
        page = new TUndoPage(AValue);
        FDictionary.insert(AValue, page);
    }
    FCurrentPage = page;
    page->SetLastCurrentStamp(++FCurrentStamp);
    FEnable = true;
}

bool TUndoManager::CanUndo() const
{
    return FCurrentPage && FCurrentPage->CanUndo() && FEnable;
}

bool TUndoManager::CanRedo() const
{
    return FCurrentPage && FCurrentPage->CanRedo() && FEnable;
}

void TUndoManager::AddCommand(std::unique_ptr<TCommandBase> ACmd)
{
    if (!ACmd)
        throw TVantException(QStringLiteral("cmdBase is null"));
    // A command that records another while it undoes or redoes would drop the redo tail
    // it sits in: what it records is not kept.
    if (!FEnable || FIsRunningCommand || !ACmd->HasChanges())
        return;
    if (!FCurrentPage)
        throw TVantException(QStringLiteral("undo page is null."));
    ACmd->SetPageWorker(FPageWorker);
    FCurrentPage->AddCommand(std::move(ACmd));
    TrimToBudget();
}

void TUndoManager::AddRecord(const TUndoRecord& ARecord)
{
    if (!FEnable || FIsRunningCommand || !FCurrentPage || !ARecord.HoldsChange())
        return;
    if (std::unique_ptr<TCommandBase> command = MakeUndoCommand(ARecord))
        AddCommand(std::move(command));
}

void TUndoManager::Undo()
{
    UndoOrRedo(true);
}

void TUndoManager::Redo()
{
    UndoOrRedo(false);
}

void TUndoManager::UndoOrRedo(bool AUndo)
{
    if (!FCurrentPage || !FEnable || FIsRunningCommand)
        return;
    TUndoPage* page = FCurrentPage;
    QString error;
    bool done = false;
    {
        const QScopedValueRollback<bool> running(FIsRunningCommand, true);
        done = AUndo ? page->Undo(&error) : page->Redo(&error);
    }
    if (!done) {
        qWarning() << (AUndo ? "Undo" : "Redo") << "failed, the page's undo history was cleared:" << error;
        if (OnUndoFailed)
            OnUndoFailed(this, error);
    }
    if (OnUndoHappened)
        OnUndoHappened(this);
    // The saved-state check.
    if (page->IsSaveState())
        if (TVantPage* current = FPageWorker->CurrentPage())
            if (!current->GetIsSpecialModified())
                current->SetIsModified(false);
}

void TUndoManager::Clear()
{
    if (FCurrentPage && FEnable && !FIsRunningCommand)
        FCurrentPage->Clear();
}

void TUndoManager::SetProjectSaveState()
{
    for (TUndoPage* page : std::as_const(FDictionary))
        page->SetSaveState();
}

void TUndoManager::ReleasePage(const QString& APageID)
{
    Q_UNUSED(APageID);
}

void TUndoManager::SetMemoryBudget(qint64 AValue)
{
    FMemoryBudget = std::max<qint64>(1, AValue);
    TrimToBudget();
}

qint64 TUndoManager::UsedBytes() const
{
    qint64 total = 0;
    for (const TUndoPage* page : FDictionary)
        total += page->Bytes();
    return total;
}

void TUndoManager::TrimToBudget()
{
    qint64 used = UsedBytes();
    while (used > FMemoryBudget) {
        // The least recently current history other than the current one that holds any.
        TUndoPage* victim = nullptr;
        for (TUndoPage* page : std::as_const(FDictionary))
            if (page != FCurrentPage && page->Count() > 0 &&
                (!victim || page->LastCurrentStamp() < victim->LastCurrentStamp()))
                victim = page;
        // Then the current one, but never its newest command.
        if (!victim && FCurrentPage && FCurrentPage->Count() > 1)
            victim = FCurrentPage;
        if (!victim)
            return;
        const qint64 freed = victim->DropOneForMemory();
        used -= freed;
    }
}
