/*
 * Draws and runs three independent widgets that share no state. The number box puts its own minus
 * and plus buttons over Qt's line edit and lets an out-of-range number stand while it is typed:
 * validate keeps it, and fixup pulls it to the nearest bound when Qt commits the text. The line
 * and the picture panel only store what their setters get and schedule a repaint; the panel works
 * out the picture's place anew at each paint.
 */
#include "controls/small/SmallControls.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "foundation/drawing/DecodedPictures.h"

// =======================================================================================
// TUxSpinBox

namespace {

constexpr int KSpinButtonWidth = 22;

} // namespace

TUxSpinBox::TUxSpinBox(QWidget* AOwner) : QDoubleSpinBox(AOwner)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignCenter);
    setRange(-1e9, 1e9);
    // The C locale fixes the point as decimal sign whatever the system's language; ReadTyped
    // parses with the same locale.
    setLocale(QLocale::c());
    const auto make = [this](const QString& AName, const QString& AText) {
        auto* button = new QToolButton(this);
        button->setObjectName(AName);
        button->setText(AText);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRepeat(true);
        return button;
    };
    // Minus at the left, plus at the right.
    FMinusBtn = make(QStringLiteral("MinusBtn"), QString(QChar(0x2212)));
    FPlusBtn = make(QStringLiteral("PlusBtn"), QStringLiteral("+"));
    connect(FMinusBtn, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(FPlusBtn, &QToolButton::clicked, this, [this] { stepBy(1); });
    // The margins are as wide as the buttons, which lie over the line edit, so the number never
    // runs under them.
    lineEdit()->setTextMargins(KSpinButtonWidth, 0, KSpinButtonWidth, 0);
    SetNumberType(TNumberType::Float);
}

// Returns false and leaves AValue untouched when the text is no finite number, so "inf" and "nan"
// fail too.
bool TUxSpinBox::ReadTyped(const QString& AText, double& AValue) const
{
    QString text = AText.trimmed();
    if (!prefix().isEmpty() && text.startsWith(prefix()))
        text.remove(0, prefix().size());
    if (!suffix().isEmpty() && text.endsWith(suffix()))
        text.chop(suffix().size());
    bool ok = false;
    const double value = locale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return false;
    AValue = value;
    return true;
}

QValidator::State TUxSpinBox::validate(QString& AText, int& APos) const
{
    // Qt drops a keystroke whose text is Invalid. With a range of 0 to 100, "250" is Invalid to
    // the base class; as Intermediate it stays in the box until fixup makes it 100. Other invalid
    // text is still refused.
    const QValidator::State state = QDoubleSpinBox::validate(AText, APos);
    double value = 0;
    if (state == QValidator::Invalid && ReadTyped(AText, value) && (value < minimum() || value > maximum()))
        return QValidator::Intermediate;
    return state;
}

// Qt calls this when the edit ends with text that is not Acceptable. The prefix and suffix go back
// on, because Qt validates and reads the whole text again afterwards.
void TUxSpinBox::fixup(QString& AText) const
{
    double value = 0;
    if (ReadTyped(AText, value) && (value < minimum() || value > maximum())) {
        AText = prefix() + textFromValue(std::clamp(value, minimum(), maximum())) + suffix();
        ShowNumberRangeHint(const_cast<TUxSpinBox*>(this), minimum(), maximum());
        return;
    }
    QDoubleSpinBox::fixup(AText);
}

void TUxSpinBox::SetNumberType(TNumberType AValue)
{
    FNumberType = AValue;
    // With fewer decimals Qt also rounds the value the box holds, so switching to Integer can
    // change it.
    setDecimals(AValue == TNumberType::Integer ? 0 : 2);
}

void TUxSpinBox::SetValue(float AValue)
{
    // Handlers of valueChanged run inside this call and still find the old PreValue.
    setValue(AValue);
    SetPreValue(AValue);
}

void TUxSpinBox::SetPreValue(float AValue)
{
    FPrevValue = AValue;
    // Overwrites the entries but keeps their number; the list's length is up to the users of
    // PrevList.
    for (float& entry : FPrevList)
        entry = AValue;
}

void TUxSpinBox::resizeEvent(QResizeEvent* AEvent)
{
    QDoubleSpinBox::resizeEvent(AEvent);
    FMinusBtn->setGeometry(1, 1, KSpinButtonWidth, height() - 2);
    FPlusBtn->setGeometry(width() - 1 - KSpinButtonWidth, 1, KSpinButtonWidth, height() - 2);
    // The line edit is a sibling child covering the same area, so the buttons must stay above it
    // to be seen and clicked.
    FMinusBtn->raise();
    FPlusBtn->raise();
}

// =======================================================================================
// TUxLine

TUxLine::TUxLine(QWidget* AOwner) : QWidget(AOwner)
{
    // Clicks go through the line to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TUxLine::SetLineType(TLineType AValue)
{
    if (FLineType == AValue)
        return;
    FLineType = AValue;
    update();
}

void TUxLine::SetStrokeColor(TAlphaColor AValue)
{
    FStrokeColor = AValue;
    update();
}

void TUxLine::SetStrokeThickness(qreal AValue)
{
    FStrokeThickness = AValue;
    update();
}

void TUxLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, FLineType == TLineType::Diagonal);
    p.setPen(QPen(QColor::fromRgba(FStrokeColor), FStrokeThickness, Qt::SolidLine, Qt::FlatCap));
    // The stroke lies inside the bounds.
    const qreal half = FStrokeThickness / 2;
    // A stroke is centred on its line, so the line moves in by half the thickness: 4 pixels at the
    // top give y = 2 and cover 0 to 4.
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    switch (FLineType) {
    case TLineType::Diagonal:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case TLineType::Top:
        p.drawLine(QPointF(0, r.top()), QPointF(width(), r.top()));
        break;
    case TLineType::Left:
        p.drawLine(QPointF(r.left(), 0), QPointF(r.left(), height()));
        break;
    }
}

// =======================================================================================
// TBitmapControl

TBitmapControl::TBitmapControl(QWidget* AOwner) : QWidget(AOwner)
{
    // Taken once; later resizes of the owner are not followed here.
    if (AOwner)
        setGeometry(AOwner->contentsRect());
}

void TBitmapControl::SetBitmap(const QImage& AValue)
{
    FBitmap = AValue;
    update();
}

void TBitmapControl::SetBackGroundColor(TAlphaColor AValue)
{
    FBackgroundColor = AValue;
    update();
}

void TBitmapControl::SetBorderColor(TAlphaColor AValue)
{
    FBorderColor = AValue;
    update();
}

void TBitmapControl::SetSource(const QString& AValue)
{
    // Kept even when nothing loads, so Source can name a file other than the one on show.
    FSource = AValue;
    if (!QFileInfo(AValue).isFile())
        return;
    // Pictures of any size are shown shrunk: a decoding limit keeps a hostile file from
    // taking all memory.
    QImageReader reader(AValue);
    PrepareBoundedPictureReader(reader);
    const QImage picture = reader.read();
    if (!picture.isNull())
        SetBitmap(picture);
}

void TBitmapControl::SetFillBitmapBackground(bool AValue)
{
    if (FFillBitmapBackground == AValue)
        return;
    FFillBitmapBackground = AValue;
    update();
}

QRect TBitmapControl::PictureRect() const
{
    if (FBitmap.isNull())
        return QRect();
    const qreal w = FBitmap.width(), h = FBitmap.height();
    // A 400x100 picture in a 210x110 control gets min(200/400, 100/100, 1) = 0.5, so it is drawn
    // 200x50 at (5, 30). A control 10 pixels wide or less gives no positive scale and an empty
    // rectangle.
    const qreal scale = std::min({(width() - 10) / w, (height() - 10) / h, 1.0});
    if (scale <= 0)
        return QRect();
    const int drawnW = int(std::trunc(w * scale));
    const int drawnH = int(std::trunc(h * scale));
    return QRect(int(std::trunc((width() - drawnW) / 2.0)), int(std::trunc((height() - drawnH) / 2.0)), drawnW, drawnH);
}

void TBitmapControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(FBackgroundColor));
    const QRect target = PictureRect();
    if (!target.isEmpty()) {
        // White shows through the transparent parts of the picture, so it must come before the
        // picture.
        if (FFillBitmapBackground)
            p.fillRect(target, Qt::white);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, FBitmap);
    }
    p.setPen(QPen(QColor::fromRgba(FBorderColor), 1));
    p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}
