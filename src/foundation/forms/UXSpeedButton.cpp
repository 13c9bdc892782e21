#include "foundation/forms/UXSpeedButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

TUXSpeedButton::TUXSpeedButton(QWidget* owner) : QAbstractButton(owner)
{
    setCheckable(false);
    setAutoExclusive(false);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
}

void TUXSpeedButton::SetBitmapSize(int value)
{
    FBitmapSize = value;
    update();
}

void TUXSpeedButton::SetBorderVisible(bool value)
{
    FBorderVisible = value;
    update();
}

void TUXSpeedButton::SetCanChecked(bool value)
{
    FCanChecked = value;
    setCheckable(value);
    setChecked(false);
    update();
}

void TUXSpeedButton::SetIsChecked(bool value)
{
    if (FCanChecked)
        setChecked(value);
}

void TUXSpeedButton::SetTextVisible(bool value)
{
    FTextVisible = value;
    if (value)
        FDropDownArrowVisible = false;
    updateGeometry();
    update();
}

void TUXSpeedButton::SetDropDownArrowVisible(bool value)
{
    FDropDownArrowVisible = value && !FTextVisible;
    update();
}

void TUXSpeedButton::SetHoverAlpha(qreal value)
{
    FHoverAlpha = std::clamp<qreal>(value, 0, 1);
    update();
}

void TUXSpeedButton::SetBitmap(const QImage& value)
{
    FBitmap = value.copy();
    FBitmap.setDevicePixelRatio(value.devicePixelRatio());
    update();
}

QSize TUXSpeedButton::sizeHint() const
{
    int w = FBitmapSize + 14;
    if (FTextVisible && !text().isEmpty())
        w += fontMetrics().horizontalAdvance(text()) + 6;
    return QSize(w, FBitmapSize + 8);
}

void TUXSpeedButton::enterEvent(QEnterEvent* event)
{
    FHover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TUXSpeedButton::leaveEvent(QEvent* event)
{
    FHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TUXSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!isEnabled())
        p.setOpacity(0.4);

    qreal alpha = 0;
    if (isEnabled() && (FHover || underMouse()))
        alpha = isDown() ? FHoverAlpha * 2 : FHoverAlpha;
    if (isChecked())
        alpha = std::max<qreal>(alpha, FHoverAlpha * 1.5);
    if (alpha > 0) {
        QPainterPath path;
        path.addRoundedRect(r, 3, 3);
        p.fillPath(path, QColor::fromRgbF(0, 0, 0, std::min<qreal>(alpha, 1)));
    }
    if (FBorderVisible) {
        p.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 3, 3);
    }

    const bool showText = FTextVisible && !text().isEmpty();
    const int textWidth = showText ? fontMetrics().horizontalAdvance(text()) + 6 : 0;
    const int arrowWidth = FDropDownArrowVisible ? 10 : 0;
    const qreal contentWidth = (FBitmap.isNull() ? 0 : FBitmapSize) + textWidth + arrowWidth;
    qreal x = (width() - contentWidth) / 2.0;
    if (!FBitmap.isNull()) {
        // Fitted into the bitmap box, never enlarged (a small glyph stays crisp).
        const QSizeF natural = FBitmap.deviceIndependentSize();
        const QSizeF size = natural.width() > FBitmapSize || natural.height() > FBitmapSize
            ? natural.scaled(FBitmapSize, FBitmapSize, Qt::KeepAspectRatio)
            : natural;
        const QRectF target(x + (FBitmapSize - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(),
                            size.height());
        p.drawImage(target, FBitmap, QRectF(FBitmap.rect()));
        x += FBitmapSize;
    }
    if (showText) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(QRectF(x + 6, 0, textWidth - 6, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        x += textWidth;
    }
    if (arrowWidth > 0) {
        const qreal cy = height() / 2.0;
        QPainterPath arrow;
        arrow.moveTo(x + 2, cy - 2);
        arrow.lineTo(x + 8, cy - 2);
        arrow.lineTo(x + 5, cy + 2);
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(0x66, 0x66, 0x66));
    }
}
