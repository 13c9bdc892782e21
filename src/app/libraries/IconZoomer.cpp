// The icon list's enlarged preview.

#include "app/libraries/IconZoomer.h"

#include <QPainter>
#include <QTextOption>

namespace {

// Paints a card with a picture scaled into a fixed square and its text below. SetSourceData stores
// the picture, the text and the row height. The three rectangle methods work out the geometry from
// that height and the widget's size on each call, so paintEvent needs no cached positions.
const QColor KFill(0xF3, 0xF3, 0xF3);
const QColor KStroke(0x49, 0x49, 0x49);
constexpr qreal KOpacity = 0.8;

} // namespace

TIconZoomer::TIconZoomer(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("FIconZoomer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TIconZoomer::SetSourceData(const QImage& ABmp, const QString& AName)
{
    if (!ABmp.isNull()) {
        // A deep copy, so the preview does not depend on the caller's pixel buffer staying alive.
        FSourceBmp = ABmp.copy();
        FSourceName = AName;
        resize(KWidth, KHeight);
        FLayoutHeight = ABmp.height() + 16;
    }
    update();
}

QRect TIconZoomer::LayoutRect() const
{
    return QRect(10, 5, std::max(0, width() - 20), FLayoutHeight);
}

QRect TIconZoomer::ImageRect() const
{
    const QRect layout = LayoutRect();
    return QRect(layout.x() + (layout.width() - KImageSide) / 2, layout.y() + (layout.height() - KImageSide) / 2,
                 KImageSide, KImageSide);
}

QRect TIconZoomer::TextRect() const
{
    // QRect::bottom() is the last row inside the rectangle, hence the 1 before the margin of 4. A
    // picture 64 high gives a row of 80, so the text starts at 5 + 80 + 4 = 89 and is 174 - 89 - 4
    // = 81 high.
    const int top = LayoutRect().bottom() + 1 + 4;
    return QRect(10, top, std::max(0, width() - 20), std::max(0, height() - top - 4));
}

void TIconZoomer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(KOpacity);
    painter.setPen(QPen(KStroke, 1));
    painter.setBrush(KFill);
    // The half-pixel inset centres the one-pixel pen on whole pixels; on the bare rectangle half
    // of the outline would fall outside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setOpacity(1.0);
    if (!FSourceBmp.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(ImageRect(), FSourceBmp);
    }
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    // Search words are joined by commas without blanks: a line breaks at a word's end, or
    // inside a word that does not fit.
    QTextOption option(Qt::AlignTop | Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(TextRect()), FSourceName, option);
}
