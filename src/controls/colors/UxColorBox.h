#pragma once
// TUxColorBox: the swatch that shows one fill value, a solid colour or a two-colour linear
// gradient, inside a grey frame; optionally inset by 4 pixels and with a drop-down arrow.
// A colour that is not fully opaque is drawn over a checkerboard. The colour drop-down
// (TUxComboColorBox) builds on it and overrides SetSolidColor and SetGradientFill.
//
// Also here: the checkerboard brush and the pictures of the colour controls.

#include <QBrush>
#include <QImage>
#include <QWidget>

#include "foundation/core/ColorValue.h"
#include "foundation/core/VantTypes.h"

enum class TUxColorBoxInnerStyle { isNone, isInner };

// The checkerboard under colours that are not opaque: 5-pixel squares of white and
// #FFCCCCCC.
QBrush ColorChessBrush();

// A picture of the colour controls ("color_box_copy", "color_box_plus", ...), loaded
// once; a null picture when it is missing.
QImage ColorBoxPicture(const QString& AName);

class TUxColorBox : public QWidget {
    Q_OBJECT
public:
    explicit TUxColorBox(QWidget* AOwner = nullptr);

    TAlphaColor Color() const { return FColor; }
    // Nothing when the value is the current colour; otherwise SetSolidColor.
    void SetColor(TAlphaColor AValue);
    TColorFillKind FillKind() const { return FFillKind; }
    // Stores and repaints.
    void SetFillKind(TColorFillKind AValue);
    const TFillGradient& Gradient() const { return FGradient; }
    // Always SetGradientFill.
    void SetGradient(const TFillGradient& AValue);
    TUxColorBoxInnerStyle BoxStyle() const { return FStyle; }
    void SetBoxStyle(TUxColorBoxInnerStyle AValue);
    bool ShowArrow() const { return FShowArrow; }
    void SetShowArrow(bool AValue);

    // The rectangle the fill takes, in the box's coordinates.
    QRectF ColorRect() const;

    // The box becomes solid with the colour and repaints.
    virtual void SetSolidColor(TAlphaColor AValue);
    // The box becomes a gradient with the record and repaints.
    virtual void SetGradientFill(const TFillGradient& AValue);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

    TAlphaColor FColor = 0;
    TColorFillKind FFillKind = FtSolid;
    TFillGradient FGradient;
    TUxColorBoxInnerStyle FStyle = TUxColorBoxInnerStyle::isNone;
    bool FShowArrow = false;
};
