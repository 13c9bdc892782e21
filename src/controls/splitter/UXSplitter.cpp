/*
 * Gives QSplitter a handle with size limits for one panel and a clickable grip. The limits are
 * written into the neighbouring panel's own minimum and maximum size, so QSplitter itself enforces
 * them while its base handle does the dragging. The mouse methods share FGripPressed: a press on
 * the grip is kept from the base class, so no drag starts, and its release becomes the click. The
 * host class makes QSplitter create these bars.
 */
#include "controls/splitter/UXSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TUXSplitter::TUXSplitter(Qt::Orientation AOrientation, QSplitter* AParent) : QSplitterHandle(AOrientation, AParent)
{
    FAlign = AOrientation == Qt::Horizontal ? TSplitterAlign::Left : TSplitterAlign::Top;
    // Without tracking, moves arrive only while a button is held, and the grip could not react to
    // a passing pointer.
    setMouseTracking(true);
    // The signal is the splitter's and comes for each of its bars; the index test lets through the
    // moves of this one.
    connect(AParent, &QSplitter::splitterMoved, this, [this](int, int AIndex) {
        if (splitter() && AIndex == splitter()->indexOf(this) && OnChange)
            OnChange(this);
    });
}

void TUXSplitter::SetAlign(TSplitterAlign AValue)
{
    FAlign = AValue;
    ApplyLimits();
    update();
}

QWidget* TUXSplitter::Neighbour() const
{
    QSplitter* host = splitter();
    if (!host)
        return nullptr;
    const int index = host->indexOf(const_cast<TUXSplitter*>(this));
    if (index < 0)
        return nullptr;
    const bool before = FAlign == TSplitterAlign::Left || FAlign == TSplitterAlign::Top;
    // QSplitter's handle i stands before widget i. With three panels, bar 1 aligned Left gives
    // widget 0, and aligned Right widget 1; bar 0 aligned Left gives -1, hence nullptr.
    const int at = before ? index - 1 : index;
    return at >= 0 && at < host->count() ? host->widget(at) : nullptr;
}

void TUXSplitter::SetMinSize(float AValue)
{
    FMinSize = AValue;
    ApplyLimits();
}

void TUXSplitter::SetMaxSize(float AValue)
{
    FMaxSize = AValue;
    ApplyLimits();
}

// Runs from the setters of the side and of the two sizes, and does nothing while the bar has no
// neighbour.
void TUXSplitter::ApplyLimits()
{
    QWidget* neighbour = Neighbour();
    if (!neighbour)
        return;
    const int least = std::max(0, int(FMinSize));
    // The minimum wins over a smaller maximum: 200 and 150 give 200 for both, a panel of fixed
    // size. Fractions are cut off.
    const int most = FMaxSize > 0 ? std::max(least, int(FMaxSize)) : QWIDGETSIZE_MAX;
    if (IsVerticalBar()) {
        neighbour->setMinimumWidth(least);
        neighbour->setMaximumWidth(most);
    } else {
        neighbour->setMinimumHeight(least);
        neighbour->setMaximumHeight(most);
    }
}

void TUXSplitter::SetShowGrip(bool AValue)
{
    FShowGrip = AValue;
    update();
}

void TUXSplitter::SetGripHeight(int AValue)
{
    FGripHeight = AValue;
    update();
}

void TUXSplitter::SetGripWidth(int AValue)
{
    FGripWidth = AValue;
    update();
}

void TUXSplitter::SetGripColor(TAlphaColor AValue)
{
    FGripColor = AValue;
    update();
}

void TUXSplitter::SetGripHoverColor(TAlphaColor AValue)
{
    FGripHoverColor = AValue;
    update();
}

QRect TUXSplitter::GripRect() const
{
    if (!FShowGrip)
        return QRect();
    if (IsVerticalBar()) {
        // The grip spans the bar's thickness and shrinks with a short bar: 40 in a height of 300
        // starts at y = 130, while a height of 25 is filled whole.
        const int length = std::min(FGripHeight, height());
        return QRect(0, (height() - length) / 2, width(), length);
    }
    const int length = std::min(FGripWidth, width());
    return QRect((width() - length) / 2, 0, length, height());
}

void TUXSplitter::SetGripHover(bool AValue)
{
    if (FGripHover == AValue)
        return;
    FGripHover = AValue;
    if (AValue)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(IsVerticalBar() ? Qt::SplitHCursor : Qt::SplitVCursor);
    update();
}

void TUXSplitter::paintEvent(QPaintEvent* AEvent)
{
    QSplitterHandle::paintEvent(AEvent);
    const QRect grip = GripRect();
    if (grip.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TAlphaColor color = FGripHover && FGripHoverColor != 0 ? FGripHoverColor : FGripColor;
    QPainterPath path;
    path.addRoundedRect(QRectF(grip), 3, 3);
    painter.fillPath(path, QColor::fromRgba(color));
}

void TUXSplitter::mousePressEvent(QMouseEvent* AEvent)
{
    // The base class must not see this press, or it would begin a drag.
    if (AEvent->button() == Qt::LeftButton && GripRect().contains(AEvent->position().toPoint())) {
        FGripPressed = true;
        AEvent->accept();
        return;
    }
    QSplitterHandle::mousePressEvent(AEvent);
}

void TUXSplitter::mouseMoveEvent(QMouseEvent* AEvent)
{
    // Comes before the test for a pressed grip, so the hover colour and cursor follow the pointer
    // in both cases.
    SetGripHover(GripRect().contains(AEvent->position().toPoint()));
    if (FGripPressed) {
        AEvent->accept();
        return;
    }
    QSplitterHandle::mouseMoveEvent(AEvent);
}

void TUXSplitter::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (FGripPressed && AEvent->button() == Qt::LeftButton) {
        // The press is over before the handler runs. A release outside the grip ends it too, but
        // fires nothing.
        FGripPressed = false;
        AEvent->accept();
        if (GripRect().contains(AEvent->position().toPoint()) && OnDblClick)
            OnDblClick(this);
        return;
    }
    QSplitterHandle::mouseReleaseEvent(AEvent);
}

void TUXSplitter::leaveEvent(QEvent* AEvent)
{
    // No more moves arrive once the pointer is outside, so the hover would otherwise stay on.
    SetGripHover(false);
    QSplitterHandle::leaveEvent(AEvent);
}

// =======================================================================================

TUXSplitterHost::TUXSplitterHost(Qt::Orientation AOrientation, QWidget* AParent) : QSplitter(AOrientation, AParent)
{
}

TUXSplitter* TUXSplitterHost::Splitter(int AIndex) const
{
    // An index out of range makes handle return nullptr, which the cast passes on.
    return qobject_cast<TUXSplitter*>(handle(AIndex));
}

QSplitterHandle* TUXSplitterHost::createHandle()
{
    // QSplitter calls this for each panel it takes in; the new bar is its child and is deleted
    // with it.
    return new TUXSplitter(orientation(), this);
}
