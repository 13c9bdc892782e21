#include "controls/UxForms.h"

#include <QCloseEvent>
#include <QEvent>

TCustomPopupFormEx::TCustomPopupFormEx(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

bool TCustomPopupFormEx::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return handled;
}

void TCustomPopupFormEx::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit Closed();
}
