#pragma once
// The pointer entering and leaving a widget, delivered straight to it.
#include <QApplication>
#include <QEnterEvent>
#include <QWidget>

namespace vantplex::test {

// The pointer enters the widget at a local point; with AGlobal the event carries the
// matching screen point (a control that places a tip or popup by it needs that).
inline void SendEnter(QWidget* AWidget, QPointF AAt = QPointF(2, 2), bool AGlobal = false)
{
    QEnterEvent enter(AAt, AAt, AGlobal ? AWidget->mapToGlobal(AAt) : AAt);
    QApplication::sendEvent(AWidget, &enter);
}

inline void SendLeave(QWidget* AWidget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(AWidget, &leave);
}

} // namespace vantplex::test
