#pragma once
// The editors of the colour drop-down:
// - TColorEdit: six hex digits RRGGBB; shorter texts are read as CSS shorthands ("f00"),
//   or padded with "00";
// - TAlphaWorker: the opacity in percent, as an edit (TAlphaEdit) and a slider;
// - TGradientWorker: the two stops of a linear gradient as markers under a swatch
//   (TGradientTracker, TControlPoint) and its angle (TAngleEdit);
// - TAdvColorPanel: the colour area, a saturation and lightness square of one hue with
//   a hue bar beside it.
// Each reports through its own events; the drop-down decides what a change means.

#include <QLineEdit>
#include <QWidget>

#include "controls/colors/ColorSelectors.h"
#include "controls/colors/UxColorBox.h"

class QSlider;

// The look of the editors' line edits (the "editStyle" of the toolkit).
void ApplyColorEditStyle(QLineEdit* AEdit);

class TColorEdit : public QLineEdit {
    Q_OBJECT
public:
    // Takes hex digits only; the drop-down sets the length.
    explicit TColorEdit(QWidget* AOwner = nullptr);

    // The text read as RRGGBB (see above; black when unreadable or shorter than three).
    TColor Color() const;
    // Shows the colour as six hex digits.
    void SetColor(TColor AValue);
    static TColor ParseColorText(const QString& AText);
    bool IsEditting() const { return FIsEditting; }

    // Enter, or the edit losing the focus: the parsed colour, alpha -1, not by mouse.
    TColorChangeEvent OnColorChanged;
    // Any other key, after the edit took it.
    TColorChangeEvent OnTestColorChanged;

protected:
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    bool FIsEditting = false;
};

using TAlphaChangeEvent = std::function<void(QObject* Sender, float AlphaValue)>;

// The opacity edit: digits only, at most three; an emptied text becomes "0" at once.
class TAlphaEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAlphaEdit(QWidget* AOwner = nullptr);

    // The text as a whole number clamped to 0..100 (the text is rewritten when it differs;
    // unreadable text becomes "0"), divided by 100.
    float ParseAlpha();
    // Enter or losing the focus: ParseAlpha.
    TAlphaChangeEvent OnAlphaChanged;

protected:
    void focusOutEvent(QFocusEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
};

class TAlphaWorker : public QWidget {
    Q_OBJECT
public:
    // 120 x 22: the edit (32 wide) at the left, the slider (0..100, at 100) filling the rest.
    explicit TAlphaWorker(QWidget* AOwner = nullptr);

    // 0..1, the slider's position.
    float Value() const;
    void SetValue(float AValue);
    TAlphaEdit* AlphaEdit() const { return FAlphaEdit; }
    QSlider* TrackBar() const { return FTrackBar; }

    // Slider released, edit confirmed.
    TAlphaChangeEvent OnChanged;
    // Slider dragged.
    TAlphaChangeEvent OnChanging;

    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSizeF& ASize);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Layout();
    TAlphaEdit* FAlphaEdit;
    QSlider* FTrackBar;
};

using TAngleChangeEvent = std::function<void(QObject* Sender, int AngleValue)>;

// The gradient's angle: digits, "0" at creation; confirmed text is cut to three
// characters and kept within 0..360.
class TAngleEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAngleEdit(QWidget* AOwner = nullptr);

    int Value() const { return text().toInt(); }
    void SetValue(int AValue) { setText(QString::number(AValue)); }
    // The first three characters; a non-number becomes "0", above 360 "360".
    void NormalizeAngleText();
    // Enter or losing the focus, after NormalizeAngleText.
    TAngleChangeEvent OnAngleTextChanged;

protected:
    void focusOutEvent(QFocusEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void Confirm();
};

class TGradientTracker;

// A stop marker under the gradient's swatch (10 x 14, a house shape).
class TControlPoint : public QWidget {
    Q_OBJECT
public:
    TControlPoint(TGradientTracker* ATracker, bool AIsStartPoint);

    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue);
    bool IsStartPoint() const { return FIsStartPoint; }
    // The fill drawn now.
    TAlphaColor FillColor() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    TGradientTracker* FTracker;
    bool FSelected = false;
    bool FHovered = false;
    TAlphaColor FSelColor = 0xFF606060u;
    TAlphaColor FHoveredColor = 0xFF808080u;
    TAlphaColor FNormalColor = 0xFFB9B9B9u;
    bool FIsStartPoint;
};

// The gradient's swatch (22 high) with the start and stop markers below its two ends.
// The markers stand half outside the swatch, so the tracker reaches 5 pixels beyond the
// swatch on either side: SetSwatchGeometry places it by the swatch.
class TGradientTracker : public QWidget {
    Q_OBJECT
public:
    static constexpr int Overhang = 5;
    explicit TGradientTracker(QWidget* AOwner = nullptr);

    // Places the tracker so that its swatch has that left edge and width.
    void SetSwatchGeometry(int ALeft, int ATop, int AWidth);
    TUxColorBox* ColorBox() const { return FColorBox; }
    TControlPoint* StartPoint() const { return FStartPoint; }
    TControlPoint* StopPoint() const { return FStopPoint; }
    // Selects the marker and deselects the other; OnSelectChanged when it changed.
    void SelectPoint(TControlPoint* APoint);
    TNotifyEvent OnSelectChanged;

    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSizeF& ASize);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Layout();
    TControlPoint* FStartPoint;
    TControlPoint* FStopPoint;
    TUxColorBox* FColorBox;
};

class TGradientWorker : public QWidget {
    Q_OBJECT
public:
    // 262 x 36: the tracker, the angle icon and the angle edit.
    explicit TGradientWorker(QWidget* AOwner = nullptr);

    const TFillGradient& Gradient() const { return FGradient; }
    // Stores the record, shows it in the tracker's swatch and its angle in the edit.
    void SetGradient(const TFillGradient& AValue);
    // The colour of the selected stop.
    TAlphaColor GradientColor() const;
    void SetGradientColor(TAlphaColor AValue);
    bool IsStartPointSelected() const;
    bool IsStopPointSelected() const;
    TGradientTracker* Tracker() const { return FGradientTracker; }
    TAngleEdit* AngleEdit() const { return FAnlgeEdit; }

    // The other stop was selected.
    TNotifyEvent OnSelectChanged;
    // A new angle was confirmed (stored in Gradient).
    TNotifyEvent OnAngleChanged;

    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSizeF& ASize);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void Layout();
    QImage FAnlgeIcon;
    TAngleEdit* FAnlgeEdit;
    TGradientTracker* FGradientTracker;
    TFillGradient FGradient;
};

using TOnColorPanelChange = std::function<void(QObject* Sender, bool IsCauseMouse)>;

class TColorQuad;
class THueTrack;

// The colour area (262 x 128): a square of saturation (left to right) and lightness (top
// to bottom) of one hue, 230 x 127, and the hue bar at its right.
class TAdvColorPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAdvColorPanel(QWidget* AOwner = nullptr);

    // The colour shown: exactly the colour last written until the user moves a control.
    TAlphaColor Color() const;
    // Nothing when it is the current colour; otherwise shows it and fires OnChanging.
    void SetColor(TAlphaColor AValue);

    qreal Hue() const { return FHue; }
    qreal Saturation() const { return FSaturation; }
    qreal Lightness() const { return FLightness; }
    QWidget* Quad() const;
    QWidget* HueTrack() const;

    TNotifyEvent OnChanging;
    TOnColorPanelChange OnChanged;

private:
    friend class TColorQuad;
    friend class THueTrack;
    void FillControls(TAlphaColor AValue);
    // The user moved the quad's point or the hue bar.
    void UserChanged(qreal AHue, qreal ASaturation, qreal ALightness, bool AReleased, bool AByQuad);

    TColorQuad* FQuad;
    THueTrack* FHueTrack;
    qreal FHue = 0;
    qreal FSaturation = 0;
    qreal FLightness = 0;
    qreal FAlpha = 1;
    TAlphaColor FExactColor = 0xFF000000u;
    bool FHasExactColor = true;
};
