#pragma once
// Undo commands of interactions and interactive containers: an entry's interaction data
// changed, components moved into a new popup panel, items added to or deleted from a
// multi-panel container or a stack panel. Like every undo command they keep IDs and
// stored elements, never components. Execute undoes, UnExecute redoes.

#include <QString>
#include <QStringList>
#include <memory>

#include "editor/undo/UndoCommands.h"

class TInteractiveData;
class TInteractiveEntry;

// One interaction entry's data before and after a change, and where the interaction
// panel stood, so that undo and redo show the same place again.
class TInteractiveCmd : public TCommandBase {
public:
    // AOldData: the entry's data from before the change; the entry holds the new one.
    TInteractiveCmd(TVantComponent* ACom, TInteractiveEntry* AEntry, const TInteractiveData& AOldData);
    ~TInteractiveCmd() override;
    bool HasChanges() const override { return true; }
    qint64 ByteSize() const override;
    void Execute() override { Apply(*FOldData); }
    void UnExecute() override { Apply(*FNewData); }

    int LastEntryIndex() const { return FLastEntryIndex; }
    const QString& LastEventType() const { return FLastEventType; }
    const QString& LastTargetID() const { return FLastTargetID; }
    const QString& LastCmdName() const { return FLastCmdName; }

private:
    void RememberPosition(TVantComponent* ACom, const TInteractiveEntry* AEntry);
    void Apply(const TInteractiveData& AData);

    std::unique_ptr<TInteractiveData> FOldData;
    std::unique_ptr<TInteractiveData> FNewData;
    int FLastEntryIndex = 0;
    QString FLastEventType;
    QString FLastTargetID;
    QString FLastCmdName;
    QString FEntryTitle;
    QString FComID;
};

// The interactions of components as a whole before and after a change that reached
// several of them (the targets a deletion took away), kept compressed.
class TInteractionsCmd : public TCommandBase {
public:
    int GetEntryCount() const override { return int(FList.size()); }
    qint64 ByteSize() const override;
    // The component's entries as written before and after (InteractionsXmlText); nothing
    // when they are the same.
    void AddEntry(const QString& AGroupPath, const QString& AComID, const QString& AOldText, const QString& ANewText);
    void Execute() override { Apply(true); }
    void UnExecute() override { Apply(false); }

private:
    struct TEntry {
        QString GroupPath;
        QString ComID;
        QByteArray Old;
        QByteArray New;
    };
    // Gives each component found its entries; components that are gone are skipped.
    void Apply(bool AOld);

    QList<TEntry> FList;
};

// Components moved out of a group into a new popup panel on the page.
class TTranslatePopupCmd : public TComponentCommandBase {
public:
    // AOriginalXmlStr: the component sheet of the moved components; AOriginalGroupID:
    // the group they came from. AEventSourceCom (may be nullptr): the component whose
    // interaction opens the panel.
    TTranslatePopupCmd(TVantComponent* APopupCom, TVantComponent* AEventSourceCom, const QString& AOriginalXmlStr,
                       const QString& AOriginalGroupID);
    qint64 ByteSize() const override;
    // The panel goes; the components come back where they were.
    void Execute() override;
    // The components go; the panel comes back, with the source's command that opens it.
    void UnExecute() override;

private:
    TVantGroup* FormerGroup() const;

    QString FOriginalGroupID;
    QByteArray FOriginalXML;
    QStringList FComIDList;
    QString FEventSourceComID;
    QString FEntryTitle;
    QString FEventType;
};

// Items added to a multi-panel container (entries name the item's parent group by ID).
class TMultiPanelAddCmd : public TComponentCommandBase {
public:
    explicit TMultiPanelAddCmd(const QString& AComID) : FParentGroupID(AComID) {}
    void AddComponent(TVantComponent* ACom, const QString* AContent) override;
    void Execute() override { RemoveItems(); }
    void UnExecute() override { CreateItems(); }

protected:
    TVantGroup* Container() const;
    void RemoveItems();
    void CreateItems();
    // Refreshes a content panel and makes the container its parent's only selection.
    void Finish(TVantGroup* AContainer);

    QString FParentGroupID;
};

class TMultiPanelDelCmd : public TMultiPanelAddCmd {
public:
    using TMultiPanelAddCmd::TMultiPanelAddCmd;
    void Execute() override { CreateItems(); }
    void UnExecute() override { RemoveItems(); }
};

// Items added to a stack panel.
class TStackPanelAddItemCmd : public TComponentCommandBase {
public:
    explicit TStackPanelAddItemCmd(const QString& AComID) : FStackPanelID(AComID) {}
    void Execute() override { RemoveItems(); }
    void UnExecute() override { CreateItems(); }

protected:
    TVantGroup* StackPanel() const;
    void RemoveItems();
    void CreateItems();
    // The panel's item count follows its children; the last item shows.
    void Synchronise(TVantGroup* APanel);

    QString FStackPanelID;
};

class TStackPanelDelItemCmd : public TStackPanelAddItemCmd {
public:
    using TStackPanelAddItemCmd::TStackPanelAddItemCmd;
    void Execute() override { CreateItems(); }
    void UnExecute() override { RemoveItems(); }
};

// The component's first interaction entry titled exactly ATitle; nullptr when none.
TInteractiveEntry* FindEntryByTitle(TVantComponent* ACom, const QString& ATitle);
