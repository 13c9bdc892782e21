#pragma once
// TFrm_InteractionSet: the small dialog that opens once a target component was chosen for
// an interaction. It asks which event of the source starts it ("怎样触发？") and which
// command the target performs ("想做什么？"), and sums the choice up in one line. It
// changes nothing itself: TInteractiveTargetComSelector.Done reads the choice.

#include <QImage>
#include <QPointer>
#include <QString>

#include "foundation/forms/DialogForm.h"
#include "interactions/InteractiveEntries.h"

class QLabel;
class QListWidget;
class TVantComponent;

class TFrm_InteractionSet : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr int FormWidth = 490;
    static constexpr int FormHeight = 335;

    explicit TFrm_InteractionSet(QWidget* AOwner = nullptr);

    // Remembers source and target and fills the events and the commands.
    void SetCom(TVantComponent* ASourceCom, TVantComponent* ATargetCom);
    // The chosen event type and command name: the selected rows, else the first ones;
    // empty when the list is empty.
    QString SelEventType() const;
    QString SelCommandName() const;
    // The picture of a command tile ("Popup", "Move", ...) at 32 x 32; a null image for a
    // name without one.
    static QImage GetBmp(const QString& AName);
    // The picture name of a command ("Popup State Change" gives "Popup"); empty for none.
    static QString PictureNameOf(const QString& ACmdName);

    QListWidget* lst_Event() const { return FLstEvent; }
    QListWidget* Lst_Command() const { return FLstCommand; }
    QLabel* Lab_Info() const { return FLabInfo; }

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void FillCommands();
    void UpdateInfo();
    int TakenEventRow() const;
    int TakenCommandRow() const;

    QPointer<TVantComponent> FSourceCom;
    QPointer<TVantComponent> FTargetCom;
    TEventRecoList FEvents;
    QStringList FCommandNames;
    QListWidget* FLstEvent = nullptr;
    QListWidget* FLstCommand = nullptr;
    QLabel* FLabInfo = nullptr;
};
