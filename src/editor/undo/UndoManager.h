#pragma once
// The undo histories of the page editor: one history per page, so that going back to a
// page finds its undo and redo lists again. The page worker owns one manager and makes
// the history of each page it loads current; editing operations add commands to the
// current history, the main window's Undo and Redo run them.
//
// Bounds: a history keeps at most 99 commands, and all histories of a manager share a
// memory budget (64 MiB unless set): beyond it the history least recently made current
// loses its oldest commands first; the command just added is never dropped.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "editor/undo/UndoCommand.h"

class TVantPageWorker;

// The history of one page.
class TUndoPage {
public:
    // The most commands a history keeps.
    static constexpr int MaxCommands = 99;

    explicit TUndoPage(const QString& AID = QString());
    ~TUndoPage();
    TUndoPage(const TUndoPage&) = delete;
    TUndoPage& operator=(const TUndoPage&) = delete;

    const QString& ID() const { return FPageID; }
    void SetID(const QString& AValue) { FPageID = AValue; }
    // The number of commands applied; the commands from Header on form the redo tail.
    int Header() const { return FHeader; }
    int Count() const { return int(FCmdList.size()); }
    TCommandBase* Command(int AIndex) const { return FCmdList.at(size_t(AIndex)).get(); }
    bool CanUndo() const { return FHeader != 0; }
    bool CanRedo() const { return FHeader != Count(); }
    // The bytes its commands hold.
    qint64 Bytes() const { return FBytes; }
    // Whether the saved command was dropped (the saved state is out of reach until the
    // next save).
    bool LastCommandOverflow() const { return FLastCommandOverflow; }

    // Drops the redo tail (newest first), appends the command and, when the list then
    // holds 100, drops the oldest.
    void AddCommand(std::unique_ptr<TCommandBase> ACmd);
    // Runs the last applied command's Execute (Redo: the next command's UnExecute). A
    // command that raises clears the whole history and puts the saved state out of reach:
    // the result is then false and AError (when given) holds the failure. Nothing happens
    // with nothing to undo (redo).
    bool Undo(QString* AError = nullptr);
    bool Redo(QString* AError = nullptr);
    // Frees every command; the saved mark stays (a freed saved command never matches, and
    // a save made with no command applied matches only when none was applied).
    void Clear();
    // Drops one command to free memory: the oldest applied one, else the newest of the
    // redo tail. Returns the bytes freed (0 when empty).
    qint64 DropOneForMemory();

    // Marks the state reached now as the saved one.
    void SetSaveState();
    // Whether the state reached now is the saved one.
    bool IsSaveState() const;

    // When the history was last made current (larger is more recent).
    quint64 LastCurrentStamp() const { return FLastCurrentStamp; }
    void SetLastCurrentStamp(quint64 AValue) { FLastCurrentStamp = AValue; }

private:
    std::unique_ptr<TCommandBase> TakeAt(int AIndex);
    // Drops the oldest (applied) command.
    void DropOldest();
    bool Run(TCommandBase* ACmd, bool AUndo, QString* AError);

    QString FPageID;
    std::vector<std::unique_ptr<TCommandBase>> FCmdList;
    int FHeader = 0;
    // The serial of the saved command; 0: saved with no command applied.
    quint64 FLastCommandSerial = 0;
    bool FLastCommandOverflow = false;
    qint64 FBytes = 0;
    quint64 FLastCurrentStamp = 0;
};

class TUndoManager {
public:
    static constexpr qint64 DefaultMemoryBudget = qint64(64) * 1024 * 1024;

    // AWorker must be the page worker (else "Worker not a TVantPageWorker object.").
    explicit TUndoManager(QObject* AWorker);
    ~TUndoManager();
    TUndoManager(const TUndoManager&) = delete;
    TUndoManager& operator=(const TUndoManager&) = delete;

    // The current history's page; empty without one.
    QString PageID() const;
    // Makes the page's history current (made when the page has none) and enables
    // recording; an empty ID changes nothing.
    void SetPageID(const QString& AValue);
    bool Enable() const { return FEnable; }
    void SetEnable(bool AValue) { FEnable = AValue; }
    bool CanUndo() const;
    bool CanRedo() const;

    // Takes the command over: recorded in the current history, or freed when recording
    // is off, a command is running, or it holds no change. Raises "cmdBase is null" for
    // nullptr and "undo page is null." without a current history (the command is then
    // freed with the argument).
    void AddCommand(std::unique_ptr<TCommandBase> ACmd);
    // Records one value record of the page worker as one command.
    void AddRecord(const TUndoRecord& ARecord);
    void Undo();
    void Redo();
    // Clears the current history (only while recording is on).
    void Clear();
    // Marks the saved state on every history.
    void SetProjectSaveState();
    // Called when the page worker clears its page; histories live as long as the manager.
    void ReleasePage(const QString& APageID);

    TUndoPage* CurrentPage() const { return FCurrentPage; }
    // The history of a page; nullptr when it has none.
    TUndoPage* Page(const QString& APageID) const { return FDictionary.value(APageID); }
    // Whether a command of this manager is undoing or redoing now.
    bool IsRunningCommand() const { return FIsRunningCommand; }

    qint64 MemoryBudget() const { return FMemoryBudget; }
    // Sets the budget (at least 1 byte) and trims the histories to it.
    void SetMemoryBudget(qint64 AValue);
    // The bytes all histories' commands hold.
    qint64 UsedBytes() const;

    // After every Undo and Redo that reached a history.
    std::function<void(TUndoManager* ASender)> OnUndoHappened;
    // When a command raised while undoing or redoing (the history was cleared).
    std::function<void(TUndoManager* ASender, const QString& AError)> OnUndoFailed;

private:
    void UndoOrRedo(bool AUndo);
    // Drops commands, least recently current history first, until the budget holds.
    void TrimToBudget();

    TVantPageWorker* FPageWorker = nullptr;
    QHash<QString, TUndoPage*> FDictionary;
    TUndoPage* FCurrentPage = nullptr;
    bool FEnable = true;
    bool FIsRunningCommand = false;
    qint64 FMemoryBudget = DefaultMemoryBudget;
    quint64 FCurrentStamp = 0;
};
