#pragma once
// What the interaction player needs of the containers that interaction commands drive:
// popup panels ("Popup State Change"), hover panels ("Hover"), stack panels and content
// panels ("Switch Stack Panel"). The container kinds implement these interfaces beside
// their component class; the player tests a command's target against them.

#include <QString>
#include <QStringList>
#include <QVariant>

class TVantComponent;

// The event through which commands start a panel's own interaction.
inline const QString EventFire = QStringLiteral("atFire");

// A popup panel (TVantPopupPanelBase and its kinds).
class IVantPopupPanel {
public:
    virtual ~IVantPopupPanel() = default;
    // Stores the command's value and rebuilds the panel's "atFire" interaction: 0 opens
    // the panel, 1 closes it, any other value toggles it.
    virtual void SetCurrentCmdParamValue(const QVariant& AValue) = 0;
};

// A hover panel (TVantHoverPanel), a kind of popup panel.
class IVantHoverPanel : public virtual IVantPopupPanel {};

// A stack panel (TVantStackPanel): sub-panels of which one is shown.
class IVantStackPanel {
public:
    virtual ~IVantStackPanel() = default;
    // The index of the sub-panel shown.
    virtual int ItemIndex() const = 0;
    // Shows the sub-panel at that index without playing the switch (undo and redo use
    // it; SetCurrentCmdParamValue plays).
    virtual void SetItemIndex(int AValue) = 0;
    // How many sub-panels the panel counts; undo sets it to its children's number.
    virtual int ItemCount() const { return 0; }
    virtual void SetItemCount(int AValue) { Q_UNUSED(AValue); }
    // The sub-panels' captions, in item order; empty without sub-panels.
    virtual QStringList ChildTags() const { return {}; }
    // Stores the index and plays the switch to that sub-panel.
    virtual void SetCurrentCmdParamValue(const QVariant& AValue) = 0;
    // The sub-panel shown; nullptr when none.
    virtual TVantComponent* VisibleItem() const { return nullptr; }
};

// A content panel (TVantContentPanelBase): items of which one is selected.
class IVantContentPanel {
public:
    virtual ~IVantContentPanel() = default;
    virtual int SelectedIndex() const = 0;
    // Ignores an index outside the items; otherwise brings the chosen item to the front.
    virtual void SetSelectedIndex(int AValue) = 0;
    // The alias of each item, in item order.
    virtual QStringList ItemAliases() const { return {}; }
    // Lays the items out again after items were added or removed.
    virtual void Refresh() {}
    // The selected item; nullptr when none.
    virtual TVantComponent* SelectedItem() const { return nullptr; }
};
