#pragma once
// What the inspector knows about one listed property: its published property (name, type
// kind, type name), its row of the property table (order, title, section, per-state
// flag), the editor built for it, the enumeration values its editor leaves out and the
// value the editor sends.
//
// Type kinds and type names follow the inspector's own vocabulary, taken from the Qt
// type of the Q_PROPERTY: Booleans and Q_ENUMs are enumerations ("Boolean" and the
// enumeration's name), registered sets (TSet<E>) are sets, QObject and range pointers are
// classes ("TRange", "TFontStylesEnum"...), numbers are integers or floats ("Integer",
// "Single", "Double"), texts "string", and an unsigned 32-bit property is a colour
// ("TAlphaColor").

#include <QList>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

#include "foundation/core/VantTypes.h"

class QWidget;
class TVantComState;
class TVantComponent;

// The kinds of property types, numbered as the inspector's listing rules name them.
enum TPropTypeKind {
    TkUnknown = 0,
    TkInteger = 1,
    TkChar = 2,
    TkEnumeration = 3,
    TkFloat = 4,
    TkString = 5,
    TkSet = 6,
    TkClass = 7,
    TkMethod = 8,
    TkWChar = 9,
    TkLString = 10,
    TkWString = 11,
    TkVariant = 12,
    TkArray = 13,
    TkRecord = 14,
    TkInterface = 15,
    TkInt64 = 16,
    TkDynArray = 17,
    TkUString = 18,
    TkClassRef = 19,
    TkPointer = 20,
    TkProcedure = 21
};

// A published property as the inspector sees it.
struct TPropInfo {
    QString Name;
    QString TypeName;
    TPropTypeKind Kind = TkUnknown;
    // The Q_PROPERTY of the class it was taken from (invalid for a made-up description).
    QMetaProperty Prop;
    // The enumeration of an enumeration or set property (invalid for others and Booleans).
    QMetaEnum Enum;

    bool IsValid() const { return !Name.isEmpty(); }
};

// The inspector's description of a Q_PROPERTY.
TPropInfo PropInfoOf(const QMetaProperty& AProp);
// The published property of that name of the object's class; invalid when it has none.
TPropInfo FindPropInfo(const QObject* AObject, const QString& AName);
// The published properties of the object's class (its own Q_PROPERTYs and those of its
// bases that are ours, Qt's left aside), in order of name.
QList<TPropInfo> PublishedPropInfos(const QObject* AObject);

// The enumeration values one property's editor leaves out.
struct TPropHiddenEnumRecord {
    QString PropName;
    QList<int> Ids;
};

class TVantPropObject {
public:
    explicit TVantPropObject(const TPropInfo& AInfo) : Info(AInfo) {}
    ~TVantPropObject();
    TVantPropObject(const TVantPropObject&) = delete;
    TVantPropObject& operator=(const TVantPropObject&) = delete;

    // When the entry's PropName begins with the property's name (case-sensitive), the
    // record takes the property's name and the entry's ordinals in their order.
    void SetPropHiddenEnumEntry(const THiddenEnumEntry& AEntry);
    void SetVisible(bool AValue) { Visible = AValue; }
    void SetEnabled(bool AValue) { Enabled = AValue; }
    // The state entry edited by this row (owned).
    TVantComState* State() const { return FState.get(); }
    void SetState(std::unique_ptr<TVantComState> AState);

    TPropInfo Info;
    int SortIndex = 0;
    // The editor built for the property; not owned (its row owns it).
    QPointer<QWidget> PropControl;
    bool Visible = true;
    bool Enabled = false;
    TPropHiddenEnumRecord PropHiddenEnumRecord;
    bool IsSupportState = false;
    QString CategoryID;
    QString Title;
    QVariant Value;

private:
    std::unique_ptr<TVantComState> FState;
};
