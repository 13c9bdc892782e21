#pragma once
// The enlarged preview of the icon under the mouse in the icon list: the icon at 80 x 80
// over its search words, on a light, half-transparent card. It lets the mouse through (it
// is a child of the main window laid over the work area, never a window of its own).

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class TIconZoomer : public QWidget {
    Q_OBJECT
public:
    static constexpr int KWidth = 144;
    static constexpr int KHeight = 174;
    static constexpr int KImageSide = 80;

    explicit TIconZoomer(QWidget* AParent = nullptr);

    // With a picture: a copy is shown at 80 x 80 over the text, the zoomer becomes 144 x 174
    // and its picture row as high as the picture plus 16. A null picture keeps what the
    // zoomer shows.
    void SetSourceData(const QImage& ABmp, const QString& AName);

    const QImage& SourceBmp() const { return FSourceBmp; }
    const QString& SourceName() const { return FSourceName; }
    // The picture row ("layout": left 10, top 5, right 10) and the picture in it.
    QRect LayoutRect() const;
    QRect ImageRect() const;
    // Where the text is drawn: under the picture row, margins 10, 4, 10, 4.
    QRect TextRect() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QImage FSourceBmp;
    QString FSourceName;
    int FLayoutHeight = 0;
};
