#pragma once

// The inspector's texts of enumeration values, looked up without raising: for the many
// enumerations that have no texts of their own.

#include <QMetaEnum>
#include <QString>
#include <optional>

// The inspector's text for one value of an enumeration of this program; none for an
// enumeration without texts; "" for an ordinal out of range.
std::optional<QString> FindEnumNameTranslation(const QMetaEnum& ATypeInfo, int AOrdinal);
