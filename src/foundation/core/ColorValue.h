#pragma once
// The value of a fill: a plain colour or a two-colour linear gradient, with the one-line
// text form in which fills are stored in files and on the clipboard:
//   #AARRGGBB|FtSolid|#AARRGGBB,#AARRGGBB,<ratio>,<ratio1>,<angle>

#include <QString>
#include <memory>

#include "foundation/core/VantTypes.h"

// "#" and 8 upper-case hexadecimal digits, alpha first.
QString AlphaColorToString(TAlphaColor AColor);

// Reads "#" and 8 hexadecimal digits (AARRGGBB); also the other forms and colour names
// that QColor knows ("#RRGGBB" is opaque, "red", "transparent"), with or without the
// prefix "cla" ("claRed"). Raises EFormatError for any other text.
TAlphaColor StringToAlphaColor(const QString& AText);

struct TFillGradient {
    TAlphaColor Color = 0;  // start colour
    TAlphaColor Color1 = 0; // end colour
    float ColorRatio = 0;   // the two stop ratios, carried and stored only
    float ColorRatio1 = 0;
    int Angle = 0; // degrees

    // "#AARRGGBB,#AARRGGBB,<ratio>,<ratio1>,<angle>"; ratios with 15 significant digits.
    QString ToString() const;
    // Reads the form ToString writes (decimal separator "." or ","). Raises EFormatError
    // for text that is not five valid parts; the record is then left unchanged.
    void ParseString(const QString& AText);

    bool operator==(const TFillGradient&) const = default;
};

class TColorValue {
public:
    TAlphaColor Color = 0;
    TColorFillKind FillKind = FtSolid;
    TFillGradient Gradient;

    // The text form; the gradient part is always written, also for a solid fill.
    QString ToString() const;
    // Reads the text form. Raises EFormatError when the text does not have the three parts,
    // a part is malformed or the fill kind is no TColorFillKind name; the value is then
    // left unchanged.
    void StringToColor(const QString& Source);
    // A new object with the same colour, fill kind and gradient.
    std::unique_ptr<TColorValue> Clone() const;

    bool operator==(const TColorValue&) const = default;
};

Q_DECLARE_METATYPE(TColorValue*)
