#pragma once
// The component properties as declared once in components/VantComProperties.inc: the
// inspector's table (name, title, section, per-state flag; the row order is its sort
// order), the name constants that the change notices and inspector calls use, the
// element names of the "control" element, and the check that ties every Q_PROPERTY of a
// component class to its row.

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/core/VantTypes.h" // TPropMapEntry

// The inspector sections.
inline const QString PropCategoryBasic = QStringLiteral("基本");
inline const QString PropCategoryExtended = QStringLiteral("扩展");
inline const QString PropCategoryText = QStringLiteral("文字");
inline const QString PropCategoryInteraction = QStringLiteral("交互");
inline const QString PropCategoryNotes = QStringLiteral("说明");

// The section of a property row; Hidden: published, not shown in the inspector.
enum class TPropSection { Basic, Extended, Text, Interaction, Notes, Hidden };

// One row of the property table, as written there.
struct TComPropertyRow {
    const char* Name;
    const char* Type;
    const char* Element;
    const char* Title;
    TPropSection Section;
    bool PerState;
};

// Every row of the property table, in table order.
const std::vector<TComPropertyRow>& ComPropertyRows();

// The rows the inspector shows (117), in its order; Index is the row's position.
const QList<TPropMapEntry>& PropMapEntries();

// A copy of the first shown row whose name equals AName ignoring the case of ASCII
// letters; false when no row matches (an empty name matches none).
bool GetPropNameEntry(const QString& AName, TPropMapEntry& AEntry);

// The name of each property: VantProps::SizeLocked is "SizeLocked".
namespace VantProps {
#define VANT_COM_PROPERTY(Name, Type, Element, Title, Section, PerState)                                               \
    inline const QString Name = QStringLiteral(#Name);
#include "components/VantComProperties.inc"
#undef VANT_COM_PROPERTY
} // namespace VantProps

// The attribute or child element of the "control" element that stores a property:
// VantComXml::IsShow is "isShow" ("" for a property without one of its own).
namespace VantComXml {
#define VANT_COM_PROPERTY(Name, Type, Element, Title, Section, PerState) inline constexpr char Name[] = Element;
#include "components/VantComProperties.inc"
#undef VANT_COM_PROPERTY
} // namespace VantComXml

// Ties the published properties of a component class (the Q_PROPERTYs it and its bases
// declare, Qt's own left aside) to the property table: one line for each property without
// a row, or whose row names no type or another type. Empty when every property is tied.
QStringList UntiedComProperties(const QMetaObject& AClass);
