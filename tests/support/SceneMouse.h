#pragma once
// Mouse events delivered to a scene the way a view delivers them.
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

namespace vantplex::test {

// A mouse event of the scene at a scene point; the button is held except on release.
inline void SendSceneMouse(QGraphicsScene& AScene, QEvent::Type AType, QPointF AScenePos,
                           Qt::MouseButton AButton = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent e(AType);
    e.setScenePos(AScenePos);
    e.setButton(AButton);
    e.setButtons(AType == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(AButton));
    e.setButtonDownScenePos(AButton, AScenePos);
    QCoreApplication::sendEvent(&AScene, &e);
}

// A left click at a scene point: the pointer moves there, presses and releases.
inline void ClickScene(QGraphicsScene& AScene, QPointF AScenePos)
{
    for (QEvent::Type type :
         {QEvent::GraphicsSceneMouseMove, QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease})
        SendSceneMouse(AScene, type, AScenePos);
}

} // namespace vantplex::test
