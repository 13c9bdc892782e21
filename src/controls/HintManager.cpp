#include "controls/HintManager.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

THintManager::THintManager()
{
    FTimer.setSingleShot(true);
    FTimer.setInterval(300);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        if (FPending && FHints.contains(FPending))
            QToolTip::showText(QCursor::pos(), FHints.value(FPending), FPending);
    });
}

void THintManager::AddHint(QWidget* control, const QString& hint)
{
    if (!control)
        return;
    if (!FHints.contains(control)) {
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, [this, control] { FHints.remove(control); });
    }
    FHints.insert(control, hint);
}

void THintManager::CancelHint(QWidget* control)
{
    if (!control || !FHints.contains(control))
        return;
    FHints.remove(control);
    control->removeEventFilter(this);
    disconnect(control, &QObject::destroyed, this, nullptr);
    if (FPending == control) {
        FTimer.stop();
        QToolTip::hideText();
    }
}

bool THintManager::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (control && FHints.contains(control)) {
        if (event->type() == QEvent::Enter) {
            FPending = control;
            FTimer.start();
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress) {
            if (FPending == control)
                FTimer.stop();
            QToolTip::hideText();
        }
    }
    return QObject::eventFilter(watched, event);
}

THintManager* GetHintManager()
{
    static THintManager* manager = new THintManager();
    return manager;
}
