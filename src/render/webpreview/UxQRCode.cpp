/*
 * Turns a text into a grid of modules, renders the grid to an image, and paints that image scaled
 * and centred. SetText and resizeEvent both go through Rebuild, which calls Encode; paintEvent
 * only reads FBitmap, where a null image means there is no code.
 */
#include "render/webpreview/UxQRCode.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <memory>
#include <qrencode.h>

TUxQRCode::TUxQRCode(QWidget* AParent) : QWidget(AParent)
{
    resize(128, 128);
}

void TUxQRCode::SetText(const QString& AValue)
{
    FText = AValue;
    Rebuild();
    update();
}

QList<QList<bool>> TUxQRCode::Encode(const QString& AText)
{
    QList<QList<bool>> rows;
    if (AText.isEmpty())
        return rows;
    const QByteArray bytes = AText.toUtf8();
    // The smart pointer frees the encoder's result on every way out. Version 0 lets the library
    // pick the smallest symbol that holds the bytes.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_L),
        &QRcode_free);
    if (!code)
        return rows;
    const int width = code->width;
    const int side = width + 2 * QuietZone;
    for (int y = 0; y < side; ++y) {
        QList<bool> row(side, false);
        const int codeY = y - QuietZone;
        // Rows outside the code stay light and form the quiet zone above and below. Only the
        // lowest bit of a module's byte gives its colour.
        if (codeY >= 0 && codeY < width)
            for (int x = 0; x < width; ++x)
                row[x + QuietZone] = (code->data[codeY * width + x] & 1) != 0;
        rows << row;
    }
    return rows;
}

void TUxQRCode::Rebuild()
{
    // Cleared first, so a text that cannot be encoded does not leave the previous code on screen.
    FBitmap = QImage();
    const QList<QList<bool>> rows = Encode(FText);
    if (rows.isEmpty())
        return;
    const int count = int(rows.size());
    // A code of 25 modules has 29 rows with its quiet zone. In a control of 140 pixels, 140 / 29
    // gives 4 pixels per module and an image of 116. The minimum of 1 keeps a tiny control from
    // producing an empty image.
    const int module = std::max(1, std::min(width(), height()) / count);
    FBitmap = QImage(count * module, count * module, QImage::Format_ARGB32);
    FBitmap.fill(0xFFFFFFFF);
    QPainter painter(&FBitmap);
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < count; ++x)
            if (rows[y][x])
                painter.fillRect(x * module, y * module, module, module, QColor(0xFF000000));
}

void TUxQRCode::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    Rebuild();
}

void TUxQRCode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!FBitmap.isNull()) {
        // The shorter side decides the scale, so the square code fits whole: 116 pixels are
        // stretched to 140.
        const double scale =
            height() > width() ? double(width()) / FBitmap.width() : double(height()) / FBitmap.height();
        const QSizeF size(FBitmap.width() * scale, FBitmap.height() * scale);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.drawImage(target, FBitmap);
    } else {
        // A phone: the body, its screen and the home button.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xFFB0B0B0), 2));
        const QRectF body = QRectF(rect()).adjusted(width() * 0.3, height() * 0.12, -width() * 0.3, -height() * 0.12);
        painter.drawRoundedRect(body, 12, 12);
        painter.drawRect(body.adjusted(6, 14, -6, -24));
        const double r = 5;
        painter.drawEllipse(QPointF(body.center().x(), body.bottom() - 12), r, r);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(BorderColor));
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a one pixel pen reaches one pixel past its rectangle, hence the
    // smaller size.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
