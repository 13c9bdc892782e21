#pragma once
// Three small controls: TUxSpinBox, the number box with minus and plus buttons of the
// inspector, the export settings and the interaction editors, which remembers the value it
// had before an edit; TUxLine, a line drawn along its bounds; TBitmapControl, a panel that
// shows a picture centred and shrunk to fit inside a border (the export previews).

#include <QDoubleSpinBox>
#include <QImage>
#include <QList>
#include <QWidget>

#include "controls/edits/NumberEdits.h"
#include "foundation/core/VantTypes.h"

class QToolButton;

class TUxSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TUxSpinBox(QWidget* AOwner = nullptr);

    // Integer shows no decimals.
    TNumberType NumberType() const { return FNumberType; }
    void SetNumberType(TNumberType AValue);
    float Value() const { return float(value()); }
    // Sets the value, then PreValue to the same value.
    void SetValue(float AValue);
    // The value before the edit under way.
    float PreValue() const { return FPrevValue; }
    // Stores the value and writes it into every entry of PrevList.
    void SetPreValue(float AValue);
    QList<float>& PrevList() { return FPrevList; }
    QToolButton* MinusButton() const { return FMinusBtn; }
    QToolButton* PlusButton() const { return FPlusBtn; }

    // A typed number outside the range may be typed; committed, it becomes the nearest
    // bound and the range shows in the toolkit's hint.
    QValidator::State validate(QString& AText, int& APos) const override;
    void fixup(QString& AText) const override;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // The number a text names (prefix and suffix left out).
    bool ReadTyped(const QString& AText, double& AValue) const;

    TNumberType FNumberType = TNumberType::Float;
    QToolButton* FMinusBtn = nullptr;
    QToolButton* FPlusBtn = nullptr;
    float FPrevValue = 0;
    QList<float> FPrevList;
};

enum class TLineType { Diagonal, Top, Left };

class TUxLine : public QWidget {
    Q_OBJECT
public:
    explicit TUxLine(QWidget* AOwner = nullptr);
    TLineType LineType() const { return FLineType; }
    // Repaints only when the type changes.
    void SetLineType(TLineType AValue);
    TAlphaColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(TAlphaColor AValue);
    qreal StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(qreal AValue);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TLineType FLineType = TLineType::Diagonal;
    TAlphaColor FStrokeColor = 0xFF000000u;
    qreal FStrokeThickness = 1;
};

class TBitmapControl : public QWidget {
    Q_OBJECT
public:
    // Fills its owner's area when it has one.
    explicit TBitmapControl(QWidget* AOwner = nullptr);

    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& AValue);
    TAlphaColor BackGroundColor() const { return FBackgroundColor; }
    void SetBackGroundColor(TAlphaColor AValue);
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor AValue);
    // A picture file: loaded when it exists (and reads as a picture); otherwise the
    // current picture stays.
    const QString& Source() const { return FSource; }
    void SetSource(const QString& AValue);
    // The picture's rectangle filled white first.
    bool FillBitmapBackground() const { return FFillBitmapBackground; }
    void SetFillBitmapBackground(bool AValue);
    // Where the picture is drawn: shrunk to fit with a 5-pixel margin, never enlarged,
    // centred.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QImage FBitmap;
    TAlphaColor FBackgroundColor = 0xFFF3F3F1u;
    TAlphaColor FBorderColor = 0xFF999999u;
    QString FSource;
    bool FFillBitmapBackground = false;
};
