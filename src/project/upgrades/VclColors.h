#pragma once
// Colour and integer texts as the desktop versions of the program wrote them into old
// page files: colour identifiers ("clRed", "clBtnFace", …) and integers in decimal or
// hexadecimal. A colour value of this kind keeps red in the low byte (0x00BBGGRR);
// system colours are 0xFF000000 plus the index of the system colour.

#include <QString>
#include <optional>

// An integer text: optional blanks in front, an optional sign, then decimal digits or
// hexadecimal digits after "$", "0x" or "0X"; nothing else. Nothing for other text or a
// value out of range. Decimal values must fit the type; hexadecimal ones may use all its
// bits ("$FFFFFFFF" is -1 as a 32-bit integer).
std::optional<qint32> TextToVclInt(const QString& AText);
std::optional<qint64> TextToVclInt64(const QString& AText);

// The colour of an identifier of the colour table (ASCII letter case ignored) or of an
// integer text (TextToVclInt). Raises EFormatError for any other text.
qint32 StringToColor(const QString& AText);
