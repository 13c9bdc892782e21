#pragma once
// TAssistToolbar: the small bar of quick actions over the one selected component (4 units
// above it, or below it at the top of the page). It shows the actions the component
// offers (AssistActionKinds), in the order of the assist configuration, and sizes itself
// to them. A button release is reported through OnAssistActionExecute; the colour box and
// the drop-down of a stack or content panel edit the component directly, each change one
// undo step.
//
// The bar is a widget on the page content (through its proxy item), so it zooms with the
// page.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "components/VantComAssistConfig.h"

class QGraphicsItem;
class QGraphicsProxyWidget;
class TCustomEditComboBox;
class TUxComboColorBox;
class TVantComponent;
class TVantPageWorker;

using TVantComAssistActionExecuteEvent = std::function<void(QObject* Sender, TVantComAssistActionKind AActionKind)>;

class TAssistToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int KBarHeight = 22;
    static constexpr int KPadding = 2;
    // Above or below the component.
    static constexpr int KGap = 4;

    // Builds one control per configuration item; the bar starts hidden on AContent (the
    // page content) through a proxy item of its own.
    TAssistToolbar(QGraphicsItem* AContent, TVantPageWorker* APageWorker);
    ~TAssistToolbar() override;

    // Shows the bar for the active group's single selected component when it offers
    // actions; hides it otherwise.
    void Refresh();
    void HideSelf();
    bool IsShown() const;
    // Places the bar at the single selected component.
    void ChangePosBySelFrame();

    TVantComAssistActionKinds ActionKinds() const { return FActionKinds; }
    // Stores the set and lays the controls out.
    void SetActionKinds(TVantComAssistActionKinds AValue);
    TVantComponent* CurrentSelCom() const;
    void SetCurrentSelCom(TVantComponent* AValue);
    bool CanDispatch() const { return FCanDispatch; }

    // The item controls in configuration order (their kind in the property "Tag").
    const QList<QWidget*>& ButtonList() const { return FButtonList; }
    // The control of a kind; nullptr for none.
    QWidget* ItemOf(TVantComAssistActionKind AKind) const;
    TCustomEditComboBox* ComboBox() const;
    TUxComboColorBox* ColorBox() const;
    QGraphicsProxyWidget* Proxy() const { return FProxy; }
    // The kind of an item control.
    static TVantComAssistActionKind KindOf(const QWidget* AItem);

    // The names of a group's items (alias, else caption); empty for anything else.
    static QStringList ItemNamesOf(TVantComponent* ACom);
    // The stack panel's shown index, the content panel's selected one; -1 otherwise.
    static int ItemIndexOf(TVantComponent* ACom);
    // The component whose colour the colour box shows and sets: the shown item of a stack
    // panel, the selected item of a content panel, else the component itself.
    static TVantComponent* ColorTargetOf(TVantComponent* ACom);

    TVantComAssistActionExecuteEvent OnAssistActionExecute;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void ButtonReleased(TVantComAssistActionKind AKind);
    void ComboChanged();
    void ComboTextChanged();
    void ColorChanged();

    TVantPageWorker* FPageWorker;
    QGraphicsProxyWidget* FProxy = nullptr;
    QList<QWidget*> FButtonList;
    TVantComAssistActionKinds FActionKinds;
    QPointer<QObject> FCurrentSelCom;
    bool FCanDispatch = false;
};
