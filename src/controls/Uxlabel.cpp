/*
 * Draws two kinds of text label on top of QLabel: one that looks and clicks like a link, and one
 * that cuts its text to fit. For the link label, pointer events and setters change flags, and
 * ApplyLook then derives underline and colour from them together; SetFontColor turns the colour
 * into the label's own style sheet. The eliding label works out its cut text anew when it paints.
 */
#include "controls/Uxlabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "foundation/drawing/GraphicsUtils.h"

TUxlabel::TUxlabel(QWidget* owner) : TUxlabel(QString(), owner)
{
}

TUxlabel::TUxlabel(const QString& text, QWidget* owner) : QLabel(text, owner)
{
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_Hover, true);
    FFontNormalColor = palette().color(QPalette::WindowText).rgba();
    SetFontColor(FFontNormalColor);
    adjustSize();
}

void TUxlabel::SetText(const QString& text)
{
    setText(text);
    adjustSize();
}

void TUxlabel::SetIsLink(bool value)
{
    FIsLink = value;
    if (!value)
        unsetCursor();
    else if (FIsHovered)
        setCursor(Qt::PointingHandCursor);
    ApplyLook();
}

void TUxlabel::SetIsUnderLineAlways(bool value)
{
    FIsUnderLineAlways = value;
    ApplyLook();
}

void TUxlabel::SetIsShowLinkColor(bool value)
{
    FIsShowLinkColor = value;
    ApplyLook();
}

void TUxlabel::SetIsUnderLine(bool value)
{
    FIsUnderLine = value;
    ApplyLook();
}

void TUxlabel::SetFontNormalColor(TAlphaColor value)
{
    FFontNormalColor = value;
    SetFontColor(value);
}

void TUxlabel::SetFontColor(TAlphaColor color)
{
    // FFontColor starts at 0, so the empty sheet is tested too: the first call writes a sheet even
    // for colour 0.
    if (FFontColor == color && !styleSheet().isEmpty())
        return;
    FFontColor = color;
    // The label's own sheet, so that no style sheet of its window recolours it.
    setStyleSheet(QStringLiteral("color: %1;").arg(GetColorHexText(color, 8, true)));
}

void TUxlabel::ApplyLook()
{
    QFont f = font();
    // With IsUnderLineAlways the underline stays without the pointer, but the link colour still
    // needs the hover.
    if (FIsLink && (FIsUnderLineAlways || FIsHovered)) {
        f.setUnderline(FIsUnderLine);
        SetFontColor(FIsShowLinkColor && FIsHovered ? FLinkColor : FFontNormalColor);
    } else {
        f.setUnderline(false);
        SetFontColor(FFontNormalColor);
    }
    setFont(f);
    adjustSize();
}

void TUxlabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    FIsHovered = true;
    if (FIsLink)
        setCursor(Qt::PointingHandCursor);
    ApplyLook();
}

void TUxlabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    FIsHovered = false;
    unsetCursor();
    ApplyLook();
}

void TUxlabel::mousePressEvent(QMouseEvent* event)
{
    FPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TUxlabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget that was pressed keeps the mouse until the release, which can therefore arrive
    // with the pointer outside; hence the test of the position.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    event->accept();
    if (click)
        emit clicked();
}

// ---- TElidedLabel ----

TElidedLabel::TElidedLabel(QWidget* owner) : QLabel(owner)
{
    setWordWrap(false);
}

QString TElidedLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TElidedLabel::minimumSizeHint() const
{
    // Width 0 lets a layout squeeze the label below its text's width; the height stays QLabel's
    // own.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void TElidedLabel::paintEvent(QPaintEvent*)
{
    const QString shown = ShownText();
    const QString tip = shown == text() ? QString() : text();
    // Set only on a change, as this runs at every paint.
    if (toolTip() != tip)
        setToolTip(tip);
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
