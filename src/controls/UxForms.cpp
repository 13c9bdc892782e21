#include "controls/UxForms.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

TCustomPopupFormEx::TCustomPopupFormEx(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    // A tool window shares the activation of its owner's window, so Qt sends it no
    // deactivation when the owner is clicked: the keyboard focus moving elsewhere is the
    // sign instead.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus && focus == windowHandle())
            FHadFocus = true;
        else if (FHadFocus && isVisible())
            close();
    });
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
    if (event->isAccepted()) {
        FHadFocus = false;
        emit Closed();
    }
}
