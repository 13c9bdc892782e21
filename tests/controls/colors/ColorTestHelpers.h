#pragma once
// Small helpers of the colour controls' tests: mouse and hover events sent straight to a
// control, and a solid list entry.
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include "foundation/core/ColorValue.h"

namespace colortest {

// A left press and release in the middle of the control.
inline void PressAndRelease(QWidget* AWidget)
{
    const QPointF at(AWidget->width() / 2.0, AWidget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, AWidget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, AWidget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(AWidget, &release);
}

inline void Enter(QWidget* AWidget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), AWidget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(AWidget, &enter);
}

inline void Leave(QWidget* AWidget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(AWidget, &leave);
}

inline TColorValue Solid(TAlphaColor AColor)
{
    TColorValue value;
    value.Color = AColor;
    return value;
}

} // namespace colortest
