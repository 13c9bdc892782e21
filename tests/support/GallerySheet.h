#pragma once
// The light sheet a gallery test lays its controls on: captions over each part and,
// for controls made for dark bars, dark bands under them.
#include <QList>
#include <QPainter>
#include <QWidget>

namespace vantplex::test {

class TGallerySheet : public QWidget {
public:
    explicit TGallerySheet(QSize ASize) { resize(ASize); }
    QList<std::pair<QPoint, QString>> Captions;
    QList<QRect> DarkBands;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF7, 0xF8, 0xFA));
        for (const QRect& band : DarkBands)
            p.fillRect(band, QColor(0x2E, 0x32, 0x38));
        QFont font;
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(QColor(0x6B, 0x6F, 0x76));
        for (const auto& [at, text] : Captions)
            p.drawText(at, text);
    }
};

} // namespace vantplex::test
