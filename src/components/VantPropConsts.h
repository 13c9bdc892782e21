#pragma once
// The table of every property the inspector knows: its name, its title, the inspector
// section it is shown in, and whether it may take per-state values. The row order is the
// inspector's sort order.

#include <QList>
#include <QString>

#include "foundation/core/VantTypes.h" // TPropMapEntry

// The inspector sections.
inline const QString PropCategoryBasic = QStringLiteral("基本");
inline const QString PropCategoryExtended = QStringLiteral("扩展");
inline const QString PropCategoryText = QStringLiteral("文字");
inline const QString PropCategoryInteraction = QStringLiteral("交互");
inline const QString PropCategoryNotes = QStringLiteral("说明");

// The 117 rows in table order; Index is the row's position.
const QList<TPropMapEntry>& PropMapEntries();

// A copy of the first row whose name equals AName ignoring the case of ASCII letters;
// false when no row matches (an empty name matches none).
bool GetPropNameEntry(const QString& AName, TPropMapEntry& AEntry);
