#pragma once
// Text forms shared by every file the program writes: numbers in the general format with
// "." as decimal separator, and time stamps in one fixed pattern, so that what is written
// on one machine reads back on any other whatever its locale.

#include <QDateTime>
#include <QString>

#include "foundation/core/VantTypes.h"

// A number in general format with at most `precision` significant digits, trailing zeros
// dropped, "." as decimal separator: 0 -> "0", 0.25 -> "0.25", 1 -> "1". A single-precision
// value widened to double keeps its binary digits: 0.3f -> "0.300000011920929".
// Fixed notation is used while the value is at least 0.00001 and has no more integer
// digits than `precision`; otherwise scientific ("1.5E-6", "1E20").
QString FormatFloat15(double value, int precision = 15);

// Reads a decimal number written with "." or "," as separator (surrounding blanks allowed,
// exponent allowed). Returns false and leaves `value` alone when the text is no number.
bool TryTextToFloat(QStringView text, double& value);
bool TryTextToFloat(const QString& text, double& value);
// The same for ALength bytes of UTF-8 text: what TryTextToFloat answers for the text they
// decode to (plain decimals are read from the bytes).
bool TryUtf8ToFloat(const char* AText, qsizetype ALength, double& AValue);

// As TryTextToFloat, raising EFormatError when the text is no number.
double TextToFloat(const QString& text);

// The format of every time stamp the program writes as text.
class TTimeStampFormat {
public:
    // "yyyy-MM-dd hh:mm:ss": four-digit year, two-digit month and day, 24-hour clock.
    static const QString Pattern;
    static constexpr QChar DateSeparator = u'-';
    static constexpr QChar TimeSeparator = u':';

    QString Format(const QDateTime& stamp) const;
    // Reads a stamp written by Format; also a date alone and fields without leading zeros.
    // An invalid QDateTime when the text is no time stamp.
    QDateTime Parse(const QString& text) const;
};

extern const TTimeStampFormat TimeStampFormat;
