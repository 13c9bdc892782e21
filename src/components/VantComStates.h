#pragma once
// Per-state values of a component: property values that it takes while the pointer is
// over it or while it is pressed in preview, with the values saved to return to.

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QObject;

inline const QString StateMouseOver = QStringLiteral("state_mouseOver");
inline const QString StateMouseDown = QStringLiteral("state_mouseDown");

// One per-state value of one property.
class TVantComState {
public:
    TVantComState(const QString& APropName, const QString& AStateType) : FPropName(APropName), FStateType(AStateType) {}

    const QString& PropName() const { return FPropName; }
    const QString& StateType() const { return FStateType; }
    // The value is in force; unchecked entries are removed by UpdateItem.
    bool IsChecked = false;
    // The property's value in that state.
    QVariant Value;
    // The property's value saved when preview starts, to return to.
    QVariant OldValue;

private:
    QString FPropName;
    QString FStateType;
};

// A state a component offers, with its caption.
struct TVantComStateReco {
    QString StateType;
    QString Caption;
};

// The states of one component (its source).
class TVantComStateList {
public:
    explicit TVantComStateList(QObject* ASourceCom = nullptr) : FSourceCom(ASourceCom) {}
    TVantComStateList(const TVantComStateList&) = delete;
    TVantComStateList& operator=(const TVantComStateList&) = delete;

    QObject* SourceCom() const { return FSourceCom; }
    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TVantComState* Item(int AIndex) const { return FItems.at(AIndex).get(); }
    QList<TVantComState*> Items() const;

    // Takes ownership of AState and appends it.
    TVantComState* Add(std::unique_ptr<TVantComState> AState);
    // The entry with exactly this property name and state type; nullptr when none.
    TVantComState* FindItem(const QString& APropName, const QString& AStateType) const;
    // Whether any entry is of this property.
    bool ExistItem(const QString& APropName) const;
    // Merges an edited entry: an unchecked one removes the entries of its property and
    // state; a checked one updates the existing entry's value and checked flag or adds a
    // copy. The source entry itself is not kept. Raises "Acom must be a TVantComponent
    // type." without a source component and "AState can not be nil." for a null entry.
    void UpdateItem(const TVantComState* ASourceState);
    // Removes and frees every entry with this property name and state type.
    void DeleteItem(const QString& APropName, const QString& AStateType);
    // Frees every entry.
    void DisposeAll() { FItems.clear(); }
    // Raises "Acom must be a TVantComponent type." when ACom is not a component.
    void Load(QObject* ACom);

private:
    QObject* FSourceCom;
    std::vector<std::unique_ptr<TVantComState>> FItems;
};
