/*
 * Provides the input controls for colour, opacity, angle and gradient, and a panel for picking a
 * colour by hue, saturation and lightness. Text fields limit what can be typed, then correct and
 * report their value on Enter or when they lose the focus. The larger controls join such a field
 * to a slider, a swatch or markers and keep the parts in step, ordering their updates so that one
 * change is not reported twice. In the panel, the square and the hue bar hold no colour
 * themselves: they send changes to the panel and paint from its fields.
 */
#include "controls/colors/ColorEditors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QSlider>

#include "foundation/core/Rounding.h"

namespace {

// Qt gives the main Return key and the Enter key of the keypad different codes.
bool IsColorEditEnterKey(const QKeyEvent* AEvent)
{
    return AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
}

} // namespace

void ApplyColorEditStyle(QLineEdit* AEdit)
{
    AEdit->setObjectName(QStringLiteral("editStyle"));
    AEdit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #D6D6D6; border-radius: 2px; "
                                        "background: #FFFFFF; color: #333333; padding: 0 2px; font-size: 12px; "
                                        "selection-background-color: #2FB5C9; }"
                                        "QLineEdit:focus { border-color: #2FB5C9; }"));
}

// ---- TColorEdit ----

TColorEdit::TColorEdit(QWidget* AOwner) : QLineEdit(AOwner)
{
    ApplyColorEditStyle(this);
    // The pattern also accepts an empty text, so the field can be cleared while typing. It sets no
    // limit on length; ParseColorText reads the first six characters.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-fA-F]*")), this));
}

// Reads red, green and blue from hex digits and fills up short texts: "1af" becomes "11aaff",
// while "1234" and "12345" both become "123400", the fifth digit being dropped. Fewer than three
// characters, or text that is not hex, give 0.
TColor TColorEdit::ParseColorText(const QString& AText)
{
    QString text = AText.left(6);
    if (text.size() < 3)
        return 0;
    if (text.size() == 3)
        text = QString(text[0]) + text[0] + text[1] + text[1] + text[2] + text[2];
    else if (text.size() == 4)
        text += QStringLiteral("00");
    else if (text.size() == 5)
        text = text.left(4) + QStringLiteral("00");
    bool ok = false;
    uint rgb = text.toUInt(&ok, 16);
    if (!ok)
        rgb = 0;
    // The first two digits are red: "FF8000" gives 255, 128, 0.
    return Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

TColor TColorEdit::Color() const
{
    return ParseColorText(text());
}

void TColorEdit::SetColor(TColor AValue)
{
    // Setting the text from code calls neither of the callbacks; those come from keys and from the
    // loss of focus.
    setText(GetColorHexText(Color2AlphaColor(AValue, 1.0), 6, false));
}

void TColorEdit::focusInEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusInEvent(AEvent);
    FIsEditting = true;
}

void TColorEdit::focusOutEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    // Cleared before the callback, so that a handler sees the editing as finished. The colour is
    // reported even when the text did not change.
    FIsEditting = false;
    if (OnColorChanged)
        OnColorChanged(this, Color(), -1, false);
}

void TColorEdit::keyPressEvent(QKeyEvent* AEvent)
{
    // The base class goes first, so that Color() below already reads the text with this key
    // applied.
    QLineEdit::keyPressEvent(AEvent);
    if (IsColorEditEnterKey(AEvent)) {
        if (OnColorChanged)
            OnColorChanged(this, Color(), -1, false);
    } else if (OnTestColorChanged) {
        // Keys other than Enter report the colour of the text typed so far, cursor keys included.
        // After the first two digits that is still 0.
        OnTestColorChanged(this, Color(), -1, false);
    }
}

// ---- TAlphaEdit ----

TAlphaEdit::TAlphaEdit(QWidget* AOwner) : QLineEdit(AOwner)
{
    ApplyColorEditStyle(this);
    setText(QStringLiteral("100"));
    setMaxLength(3);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // textEdited comes from the user's edits alone, so the setText in here does not call this
    // again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& AText) {
        if (AText.isEmpty())
            setText(QStringLiteral("0"));
    });
}

// Returns the text as a fraction from 0 to 1 and corrects the text to match: "250" becomes "100"
// and gives 1.0, "007" becomes "7" and gives 0.07, and an empty text becomes "0".
float TAlphaEdit::ParseAlpha()
{
    bool ok = false;
    int value = text().toInt(&ok);
    if (!ok) {
        setText(QStringLiteral("0"));
        value = 0;
    }
    const int clamped = std::clamp(value, 0, 100);
    if (text() != QString::number(clamped))
        setText(QString::number(clamped));
    return clamped / 100.0f;
}

void TAlphaEdit::focusOutEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    // Parsed even when nobody listens, since this also corrects the text shown.
    const float value = ParseAlpha();
    if (OnAlphaChanged)
        OnAlphaChanged(this, value);
}

void TAlphaEdit::keyPressEvent(QKeyEvent* AEvent)
{
    QLineEdit::keyPressEvent(AEvent);
    if (IsColorEditEnterKey(AEvent)) {
        const float value = ParseAlpha();
        if (OnAlphaChanged)
            OnAlphaChanged(this, value);
    }
}

// ---- TAlphaWorker ----

TAlphaWorker::TAlphaWorker(QWidget* AOwner) : QWidget(AOwner)
{
    FAlphaEdit = new TAlphaEdit(this);
    FTrackBar = new QSlider(Qt::Horizontal, this);
    FTrackBar->setRange(0, 100);
    FTrackBar->setSingleStep(1);
    FTrackBar->setValue(100);
    // Without tracking the slider's value changes only at the end of a drag; until then
    // sliderMoved reports the positions, which go to OnChanging instead of OnChanged.
    FTrackBar->setTracking(false);
    FTrackBar->setFocusPolicy(Qt::NoFocus);
    FTrackBar->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 4px; background: #E3E3E3; border-radius: 2px; }"
                       "QSlider::sub-page:horizontal { background: #9ADCE6; border-radius: 2px; }"
                       "QSlider::handle:horizontal { width: 10px; margin: -4px 0; border-radius: 5px; "
                       "background: #FFFFFF; border: 1px solid #8C8C8C; }"));
    connect(FTrackBar, &QSlider::sliderMoved, this, [this](int AValue) {
        FAlphaEdit->setText(QString::number(AValue));
        if (OnChanging)
            OnChanging(this, FAlphaEdit->ParseAlpha());
    });
    connect(FTrackBar, &QSlider::sliderReleased, this, [this] {
        // At this signal value() can still be the one from before the drag, so the position is
        // read. The valueChanged that follows finds the edit already showing the number and
        // reports nothing more.
        FAlphaEdit->setText(QString::number(FTrackBar->sliderPosition()));
        if (OnChanged)
            OnChanged(this, FAlphaEdit->ParseAlpha());
    });
    // A click on the groove or the wheel moves the slider without a drag: reported like a
    // release. (After a drag, and when the value is set from outside, the edit already
    // shows it.)
    connect(FTrackBar, &QSlider::valueChanged, this, [this](int AValue) {
        if (FTrackBar->isSliderDown() || FAlphaEdit->text() == QString::number(AValue))
            return;
        FAlphaEdit->setText(QString::number(AValue));
        if (OnChanged)
            OnChanged(this, FAlphaEdit->ParseAlpha());
    });
    FAlphaEdit->OnAlphaChanged = [this](QObject*, float AValue) {
        // Rounded, because a percentage turned into a float and back may miss the whole number
        // slightly. The edit already shows the number, so the slider's valueChanged stays silent
        // and OnChanged is called once, below.
        FTrackBar->setValue(RoundHalfEven(AValue * 100));
        if (OnChanged)
            OnChanged(this, AValue);
    };
    resize(120, 22);
    Layout();
}

float TAlphaWorker::Value() const
{
    // The position follows the handle during a drag, while value() would lag behind until the
    // release.
    return FTrackBar->sliderPosition() / 100.0f;
}

void TAlphaWorker::SetValue(float AValue)
{
    const int percent = RoundHalfEven(AValue * 100);
    // The edit must be set before the slider: for 0.5 it shows "50" when valueChanged arrives with
    // 50, and the handler leaves without calling OnChanged. In the other order a value set from
    // code would be reported like a user's change.
    FAlphaEdit->setText(QString::number(percent));
    FTrackBar->setValue(percent);
}

void TAlphaWorker::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    Layout();
}

// Also run by the constructor: a hidden control gets its resize event only when shown.
void TAlphaWorker::Layout()
{
    FAlphaEdit->setGeometry(0, 0, 32, height());
    // At a width of 120 the slider gets 80, from x = 38 to 118. A control narrower than 40 gives
    // it width 0 instead of a negative one.
    FTrackBar->setGeometry(38, 2, std::max(0, width() - 40), height() - 2);
}

QImage TAlphaWorker::MakeScreenshotWithNotScenceScale()
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShot(&paintable);
}

QImage TAlphaWorker::MakeScreenshotScaleSize(const QSizeF& ASize)
{
    TWidgetPaintable paintable(this);
    // Turns the wanted size into factors: 240 x 44 for a control of 120 x 22 gives 2 and 2. A
    // width or height of 0 is taken as 1 to avoid a division by zero.
    return MakeControlScreenShotScaled(&paintable,
                                       QSizeF(ASize.width() / qMax(1, width()), ASize.height() / qMax(1, height())));
}

// ---- TAngleEdit ----

TAngleEdit::TAngleEdit(QWidget* AOwner) : QLineEdit(AOwner)
{
    ApplyColorEditStyle(this);
    setText(QStringLiteral("0"));
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
}

// Brings the text into a form toInt can read: an empty text becomes "0", "999" becomes "360" and
// "1234", which setText can put in past the validator, becomes "123". A text such as "045" stays
// as it is and is read as 45.
void TAngleEdit::NormalizeAngleText()
{
    const QString cut = text().left(3);
    bool ok = false;
    const int value = cut.toInt(&ok);
    if (!ok)
        setText(QStringLiteral("0"));
    else if (value > 360)
        setText(QStringLiteral("360"));
    else if (cut != text())
        setText(cut);
}

// The text is corrected first, so the reported number is the one shown. The report is made even
// when the angle is the same as before.
void TAngleEdit::Confirm()
{
    NormalizeAngleText();
    if (OnAngleTextChanged)
        OnAngleTextChanged(this, text().toInt());
}

void TAngleEdit::focusOutEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    Confirm();
}

void TAngleEdit::keyPressEvent(QKeyEvent* AEvent)
{
    QLineEdit::keyPressEvent(AEvent);
    if (IsColorEditEnterKey(AEvent))
        Confirm();
}

// ---- TControlPoint ----

TControlPoint::TControlPoint(TGradientTracker* ATracker, bool AIsStartPoint)
    : QWidget(ATracker), FTracker(ATracker), FIsStartPoint(AIsStartPoint)
{
    resize(10, 14);
    setCursor(Qt::PointingHandCursor);
}

void TControlPoint::SetSelected(bool AValue)
{
    FSelected = AValue;
    update();
}

// Selection wins over hovering, so a selected point does not change colour under the pointer.
TAlphaColor TControlPoint::FillColor() const
{
    if (FSelected)
        return FSelColor;
    return FHovered ? FHoveredColor : FNormalColor;
}

void TControlPoint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A box with a peak at the top, pointing at the swatch above it. The straight edges lie on
    // half pixels, so that the pen of width 1 covers whole pixels and stays sharp.
    path.moveTo(0.5, 4.5);
    path.lineTo(5, 0.5);
    path.lineTo(9.5, 4.5);
    path.lineTo(9.5, 13.5);
    path.lineTo(0.5, 13.5);
    path.closeSubpath();
    p.setPen(QPen(QColor::fromRgba(0xFF202020u), 1));
    p.setBrush(QColor::fromRgba(FillColor()));
    p.drawPath(path);
}

void TControlPoint::enterEvent(QEnterEvent*)
{
    FHovered = true;
    update();
}

void TControlPoint::leaveEvent(QEvent*)
{
    FHovered = false;
    update();
}

void TControlPoint::mousePressEvent(QMouseEvent* AEvent)
{
    // The point does not select itself: the tracker also has to deselect the other one.
    if (AEvent->button() == Qt::LeftButton && FTracker)
        FTracker->SelectPoint(this);
    AEvent->accept();
}

// ---- TGradientTracker ----

TGradientTracker::TGradientTracker(QWidget* AOwner) : QWidget(AOwner)
{
    FColorBox = new TUxColorBox(this);
    FColorBox->SetGradientFill(TFillGradient{0, 0, 0, 1, 0});
    FStartPoint = new TControlPoint(this, true);
    FStopPoint = new TControlPoint(this, false);
    // Set directly instead of through SelectPoint, so no callback is involved. From here on
    // SelectPoint keeps exactly one of the two points selected.
    FStartPoint->SetSelected(true);
    resize(100 + 2 * Overhang, 36);
    Layout();
}

void TGradientTracker::SetSwatchGeometry(int ALeft, int ATop, int AWidth)
{
    // ALeft and AWidth describe the colour swatch. The widget itself is wider by Overhang on both
    // sides, which leaves room for points that stick out past the swatch's ends.
    setGeometry(ALeft - Overhang, ATop, AWidth + 2 * Overhang, 36);
    // Needed besides resizeEvent, which a hidden widget gets only once it is shown.
    Layout();
}

void TGradientTracker::SelectPoint(TControlPoint* APoint)
{
    if (APoint->Selected())
        return;
    TControlPoint* other = APoint == FStartPoint ? FStopPoint : FStartPoint;
    APoint->SetSelected(true);
    other->SetSelected(false);
    // Called after both points are set, so that a handler does not find two selected. A click on
    // the selected point returns above and reports nothing.
    if (OnSelectChanged)
        OnSelectChanged(this);
}

void TGradientTracker::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    Layout();
}

void TGradientTracker::Layout()
{
    const int swatchWidth = width() - 2 * Overhang;
    // The swatch takes the upper 22 of the height of 36 and the points, 14 high, the rest.
    FColorBox->setGeometry(Overhang, 0, swatchWidth, 22);
    // Centred on the swatch's two ends.
    FStartPoint->move(Overhang - FStartPoint->width() / 2, 22);
    FStopPoint->move(Overhang + swatchWidth - FStopPoint->width() / 2, 22);
}

QImage TGradientTracker::MakeScreenshotWithNotScenceScale()
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShot(&paintable);
}

QImage TGradientTracker::MakeScreenshotScaleSize(const QSizeF& ASize)
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShotScaled(&paintable,
                                       QSizeF(ASize.width() / qMax(1, width()), ASize.height() / qMax(1, height())));
}

// ---- TGradientWorker ----

TGradientWorker::TGradientWorker(QWidget* AOwner) : QWidget(AOwner)
{
    FAnlgeIcon = ColorBoxPicture(QStringLiteral("color_box_angle"));
    FAnlgeEdit = new TAngleEdit(this);
    FGradientTracker = new TGradientTracker(this);
    FGradient = TFillGradient{0, 0, 0, 1, 0};
    FGradientTracker->OnSelectChanged = [this](QObject*) {
        if (OnSelectChanged)
            OnSelectChanged(this);
    };
    FAnlgeEdit->OnAngleTextChanged = [this](QObject*, int AAngle) {
        // The change goes through SetGradient, so that the stored gradient, the swatch and the
        // edit stay equal; the owner is told afterwards and can read the new gradient.
        TFillGradient gradient = FGradient;
        gradient.Angle = AAngle;
        SetGradient(gradient);
        if (OnAngleChanged)
            OnAngleChanged(this);
    };
    resize(262, 36);
    Layout();
    SetGradient(FGradient);
}

// The one place where a gradient is taken over. It does not itself call the worker's callbacks, so
// code that sets a gradient gets no report back from here.
void TGradientWorker::SetGradient(const TFillGradient& AValue)
{
    FGradient = AValue;
    FGradientTracker->ColorBox()->SetGradientFill(AValue);
    FAnlgeEdit->SetValue(AValue.Angle);
}

// Color belongs to the start point and Color1 to the stop point. SetGradientColor follows the same
// rule, so reading and writing concern the selected end.
TAlphaColor TGradientWorker::GradientColor() const
{
    return IsStopPointSelected() ? FGradient.Color1 : FGradient.Color;
}

void TGradientWorker::SetGradientColor(TAlphaColor AValue)
{
    TFillGradient gradient = FGradient;
    if (IsStopPointSelected())
        gradient.Color1 = AValue;
    else
        gradient.Color = AValue;
    SetGradient(gradient);
}

bool TGradientWorker::IsStartPointSelected() const
{
    return FGradientTracker->StartPoint()->Selected();
}

bool TGradientWorker::IsStopPointSelected() const
{
    return FGradientTracker->StopPoint()->Selected();
}

void TGradientWorker::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    Layout();
}

void TGradientWorker::Layout()
{
    const int w = width();
    // At a width of 262 the edit takes x = 222 to 262, the icon 202 to 222 and the swatch 6 to
    // 202, which is 196 wide. With a height of 36 the edit is 22 high, like the swatch.
    FAnlgeEdit->setGeometry(w - 40, 0, 40, height() - 14);
    FGradientTracker->SetSwatchGeometry(6, 0, std::max(0, w - 40 - 20 - 6));
}

void TGradientWorker::paintEvent(QPaintEvent*)
{
    if (FAnlgeIcon.isNull())
        return;
    // The angle icon in its 20 x 20 place left of the edit.
    QPainter p(this);
    const QRect place(width() - 60, 0, 20, height() - 16);
    const QSize size = FAnlgeIcon.size().scaled(16, 16, Qt::KeepAspectRatio);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // center() of a whole-number rectangle rounds down, which the + 1 makes up for: for a place
    // from 202, 20 wide, it gives 211, and a picture 16 wide starts at 211 - 8 + 1 = 204, leaving
    // 2 on either side.
    p.drawImage(QRect(place.center().x() - size.width() / 2 + 1, place.center().y() - size.height() / 2 + 1,
                      size.width(), size.height()),
                FAnlgeIcon);
}

QImage TGradientWorker::MakeScreenshotWithNotScenceScale()
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShot(&paintable);
}

QImage TGradientWorker::MakeScreenshotScaleSize(const QSizeF& ASize)
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShotScaled(&paintable,
                                       QSizeF(ASize.width() / qMax(1, width()), ASize.height() / qMax(1, height())));
}

// ---- TAdvColorPanel ----

// The saturation and lightness square of the panel's hue, with a ring at the point.
class TColorQuad : public QWidget {
public:
    explicit TColorQuad(TAdvColorPanel* APanel) : QWidget(APanel), FPanel(APanel) { setCursor(Qt::CrossCursor); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The picture depends on size and hue alone, so it is kept between paints; moving the
        // point inside the square redraws just the ring.
        if (FImage.size() != size() || FImageHue != FPanel->FHue) {
            FImage = QImage(size(), QImage::Format_RGB32);
            // Divided by the last index, not the count, so the edges reach the full range: at a
            // width of 230, x = 229 gives saturation 1. The top row has lightness 1 and the bottom
            // row 0. The minimum of 1 avoids a division by zero.
            const int w = std::max(1, width() - 1);
            const int h = std::max(1, height() - 1);
            for (int y = 0; y < height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
                for (int x = 0; x < width(); ++x)
                    line[x] = QColor::fromHslF(FPanel->FHue, qreal(x) / w, 1.0 - qreal(y) / h).rgb();
            }
            FImageHue = FPanel->FHue;
        }
        QPainter p(this);
        p.drawImage(0, 0, FImage);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF at = PointOf(FPanel->FSaturation, FPanel->FLightness);
        p.setBrush(Qt::NoBrush);
        // A black ring around a white one can be seen on light and dark colours alike.
        p.setPen(QPen(Qt::black, 1));
        p.drawEllipse(at, 5, 5);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(at, 4, 4);
    }
    void mousePressEvent(QMouseEvent* AEvent) override
    {
        if (AEvent->button() == Qt::LeftButton)
            Move(AEvent->position(), false);
    }
    void mouseMoveEvent(QMouseEvent* AEvent) override
    {
        if (AEvent->buttons() & Qt::LeftButton)
            Move(AEvent->position(), false);
    }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        // Press and drag report a change in progress; the release reports the final one, and does
        // so even for a click without movement.
        if (AEvent->button() == Qt::LeftButton)
            Move(AEvent->position(), true);
    }

private:
    QPointF PointOf(qreal ASaturation, qreal ALightness) const
    {
        // The reverse of the calculation in Move, so the ring is drawn where the pointer was.
        return QPointF(ASaturation * (width() - 1), (1.0 - ALightness) * (height() - 1));
    }
    void Move(const QPointF& AAt, bool AReleased)
    {
        // A drag can leave the square while the button is held, so both values are limited: at a
        // width of 230, x = 300 still gives 1. At a height of 127, y = 63 gives 1 - 63 / 126 =
        // 0.5.
        const qreal s = std::clamp(AAt.x() / std::max(1, width() - 1), 0.0, 1.0);
        const qreal l = std::clamp(1.0 - AAt.y() / std::max(1, height() - 1), 0.0, 1.0);
        FPanel->UserChanged(FPanel->FHue, s, l, AReleased, true);
    }

    TAdvColorPanel* FPanel;
    QImage FImage;
    qreal FImageHue = -1;
};

// The vertical hue bar: red at the top through the spectrum back to red at the bottom.
class THueTrack : public QWidget {
public:
    explicit THueTrack(TAdvColorPanel* APanel) : QWidget(APanel), FPanel(APanel) { setCursor(Qt::PointingHandCursor); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRectF bar = Bar();
        QLinearGradient spectrum(bar.topLeft(), bar.bottomLeft());
        // Seven stops a sixth apart. For the last one fmod turns 1.0 into 0, which is red again.
        for (int k = 0; k <= 6; ++k)
            spectrum.setColorAt(k / 6.0, QColor::fromHslF(std::fmod(k / 6.0, 1.0), 1, 0.5));
        p.fillRect(bar, spectrum);
        p.setPen(QPen(QColor::fromRgba(0xFFB0B0B0u), 1));
        p.drawRect(bar.adjusted(-0.5, -0.5, 0.5, 0.5));
        // The thumb: a white bar with a grey outline across the track.
        const qreal y = bar.top() + FPanel->FHue * bar.height();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(0xFF606060u), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.5, y - 2.5, width() - 1, 5), 1.5, 1.5);
    }
    void mousePressEvent(QMouseEvent* AEvent) override
    {
        if (AEvent->button() == Qt::LeftButton)
            Move(AEvent->position().y(), false);
    }
    void mouseMoveEvent(QMouseEvent* AEvent) override
    {
        if (AEvent->buttons() & Qt::LeftButton)
            Move(AEvent->position().y(), false);
    }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        if (AEvent->button() == Qt::LeftButton)
            Move(AEvent->position().y(), true);
    }

private:
    // The margin of 3 holds the thumb, which reaches 2.5 above and below its position, inside the
    // widget at both ends.
    QRectF Bar() const { return QRectF(3, 3, width() - 6, height() - 6); }
    void Move(qreal AY, bool AReleased)
    {
        // At a height of 127 the bar runs from 3 to 124, so y = 63.5 gives a hue of 60.5 / 121 =
        // 0.5.
        const QRectF bar = Bar();
        // Kept below 1: a hue of 1 is red again, read back as 0.
        const qreal hue = std::clamp((AY - bar.top()) / std::max<qreal>(1, bar.height()), 0.0, 0.9999);
        FPanel->UserChanged(hue, FPanel->FSaturation, FPanel->FLightness, AReleased, false);
    }

    TAdvColorPanel* FPanel;
};

TAdvColorPanel::TAdvColorPanel(QWidget* AOwner) : QWidget(AOwner)
{
    FQuad = new TColorQuad(this);
    FQuad->setGeometry(0, 0, 230, 127);
    FHueTrack = new THueTrack(this);
    FHueTrack->setGeometry(242, 0, 16, 127);
    resize(262, 128);
}

QWidget* TAdvColorPanel::Quad() const
{
    return FQuad;
}

QWidget* TAdvColorPanel::HueTrack() const
{
    return FHueTrack;
}

TAlphaColor TAdvColorPanel::Color() const
{
    // A colour that was set is given back unchanged, since rounding on the way through hue,
    // saturation and lightness could alter it. After a change by the user the colour is computed
    // from those values.
    if (FHasExactColor)
        return FExactColor;
    return QColor::fromHslF(FHue, FSaturation, FLightness, FAlpha).rgba();
}

void TAdvColorPanel::SetColor(TAlphaColor AValue)
{
    // Setting the present colour again does nothing, so a handler that writes back the colour it
    // has read does not start another round of OnChanging.
    if (AValue == Color())
        return;
    FillControls(AValue);
    if (OnChanging)
        OnChanging(this);
}

// Takes over a colour without a callback; SetColor adds that. Colour values and exact colour are
// stored together, so that the ring, the bar and Color() agree.
void TAdvColorPanel::FillControls(TAlphaColor AValue)
{
    const QColor color = QColor::fromRgba(AValue).toHsl();
    // A grey has no hue of its own: the bar stays where it was.
    if (color.hslHueF() >= 0)
        FHue = color.hslHueF();
    FSaturation = color.hslSaturationF();
    FLightness = color.lightnessF();
    FAlpha = qAlpha(AValue) / 255.0;
    FExactColor = AValue;
    FHasExactColor = true;
    FQuad->update();
    FHueTrack->update();
}

void TAdvColorPanel::UserChanged(qreal AHue, qreal ASaturation, qreal ALightness, bool AReleased, bool AByQuad)
{
    FHue = AHue;
    FSaturation = ASaturation;
    FLightness = ALightness;
    // From here the exact colour is out of date. FAlpha is left alone, so choosing a new colour
    // keeps the opacity.
    FHasExactColor = false;
    FQuad->update();
    FHueTrack->update();
    if (AReleased) {
        // A release goes to OnChanged alone, with the information whether the square or the hue
        // bar was used; OnChanging does not follow it.
        if (OnChanged)
            OnChanged(this, AByQuad);
    } else if (OnChanging) {
        OnChanging(this);
    }
}
