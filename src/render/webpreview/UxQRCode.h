#pragma once
// A QR code of a text (libqrencode, level L, a quiet zone of two modules), drawn as whole
// modules of trunc(min(width, height)) div rows pixels and scaled into the control. Without
// a code it draws a phone outline.

#include <QImage>
#include <QString>
#include <QWidget>

class TUxQRCode : public QWidget {
    Q_OBJECT
public:
    static constexpr int QuietZone = 2;
    static constexpr QRgb BorderColor = 0xFF404040;

    explicit TUxQRCode(QWidget* AParent = nullptr);

    QString Text() const { return FText; }
    // Encodes the text (an empty one, or one the encoder refuses, leaves no code) and
    // repaints.
    void SetText(const QString& AValue);
    // The code's picture: columns x m by rows x m pixels; null without a code.
    const QImage& Bitmap() const { return FBitmap; }

    // The modules of a text with the quiet zone, row by row (true is dark); empty when it
    // cannot be encoded.
    static QList<QList<bool>> Encode(const QString& AText);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Rebuild();

    QString FText;
    QImage FBitmap;
};
