#pragma once
// The values undo commands keep instead of components: component keys ("group path|ID"),
// component elements stored compressed under a "VantAsset" root, and property values
// compared the way the inspector means them.

#include <QByteArray>
#include <QString>
#include <QVariant>

class TVantComponent;

// "group path|control ID".
QString UndoComKey(const QString& AGroupPath, const QString& AControlID);
QString UndoComKey(const TVantComponent* ACom);
// Splits a key at "|". A text that does not split into exactly two parts gives the empty
// path and the ID "-1", and false.
bool ParseKey(const QString& AKey, QString& AGroupPath, QString& AControlID);

// The most bytes a stored text inflates to; larger data counts as broken.
inline constexpr qint64 KMaxUndoInflatedBytes = 256LL * 1024 * 1024;
// The text's UTF-16LE bytes (no byte-order mark) compressed in zlib format at zlib's
// default level.
QByteArray CompressUndoText(const QString& AText);
// The text of CompressUndoText's bytes; broken or oversized data raises TVantException
// "Broken undo data.".
QString InflateUndoText(const QByteArray& AData);

// A component element's text placed under a new "VantAsset" root; AZOrder (when given)
// receives the element's "zOrder" (0 without one). Text that does not parse gives an
// empty "VantAsset".
QString UndoAssetText(const QString& AControlXml, int* AZOrder = nullptr);

// Whether two property values are the same: numbers and numeric texts compare as numbers,
// other values that convert to text as texts, the rest as variants.
bool UndoValuesEqual(const QVariant& A, const QVariant& B);
