/*
 * Lays pictures out in a captioned grid and hands the result to SaveGalleryPicture. The widget
 * paints only background, bands and captions from its two public lists, so these must be filled
 * before it is rendered. SaveLooksSheet measures the looks, renders such a sheet into an image and
 * then draws the looks over it.
 */
#pragma once
// The light sheet a gallery test lays its controls on: captions over each part and,
// for controls made for dark bars, dark bands under them.
#include <QImage>
#include <QList>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "support/PictureCompare.h"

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
        // Bands go down before the text, so a caption that lies on one stays readable.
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

// The looks in AColumns columns, each under its caption, saved and compared as AName;
// what differs, or empty.
inline QString SaveLooksSheet(const QList<std::pair<QString, QImage>>& ALooks, const QString& AName, int AColumns = 2)
{
    constexpr int margin = 16, caption = 22;
    // At least one column: the row loop below steps by this number and would never end with 0.
    const int columns = std::max(1, AColumns);
    int columnWidth = 0;
    for (const auto& [name, picture] : ALooks) {
        if (picture.isNull())
            return name + QStringLiteral(": no picture");
        columnWidth = std::max(columnWidth, picture.width());
    }
    // Each row is as high as its tallest look plus the caption strip: looks 50, 70 and 40 high in
    // two columns give rows of 92 and 62.
    QList<int> rowHeights;
    for (int i = 0; i < ALooks.size(); i += columns) {
        int height = 0;
        for (int j = i; j < std::min<int>(i + columns, ALooks.size()); ++j)
            height = std::max(height, ALooks[j].second.height());
        rowHeights << height + caption;
    }
    int sheetHeight = margin;
    for (int h : rowHeights)
        sheetHeight += h + margin;
    // With those rows the height is 16 + 92 + 16 + 62 + 16 = 202; two columns of width 100 make it
    // 16 + 2 * 116 = 248 wide.
    TGallerySheet sheet(QSize(margin + columns * (columnWidth + margin), sheetHeight));
    QImage picture(sheet.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    int y = margin;
    for (int row = 0; row < rowHeights.size(); ++row) {
        for (int column = 0; column < columns && row * columns + column < ALooks.size(); ++column) {
            const int x = margin + column * (columnWidth + margin);
            // The point is the text's baseline, 14 down in the 22 high strip, which leaves room
            // for descenders above the look.
            sheet.Captions << std::pair{QPoint(x, y + 14), ALooks[row * columns + column].first};
        }
        y += rowHeights[row] + margin;
    }
    sheet.render(&picture);
    QPainter painter(&picture);
    // The same walk as for the captions; both must step alike or the captions part from their
    // looks.
    y = margin;
    for (int row = 0; row < rowHeights.size(); ++row) {
        for (int column = 0; column < columns && row * columns + column < ALooks.size(); ++column) {
            const int x = margin + column * (columnWidth + margin);
            painter.drawImage(QPoint(x, y + caption), ALooks[row * columns + column].second);
        }
        y += rowHeights[row] + margin;
    }
    painter.end();
    return SaveGalleryPicture(picture, AName);
}

} // namespace vantplex::test
