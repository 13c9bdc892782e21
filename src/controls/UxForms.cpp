#include "controls/UxForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

namespace {

// Whether the widget is a pop-up opened from inside the form, such as a combo box's list.
bool IsFormPopup(const QWidget* form, const QWidget* popup)
{
    if (!popup || popup->windowType() != Qt::Popup)
        return false;
    for (const QWidget* w = popup->parentWidget(); w; w = w->parentWidget())
        if (w == form)
            return true;
    return false;
}

// The form's pop-up that shows in the window, or none.
QWidget* FormPopupIn(const QWidget* form, const QWindow* window)
{
    if (QWidget* active = QApplication::activePopupWidget(); IsFormPopup(form, active))
        return active;
    if (!window)
        return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return IsFormPopup(form, top) ? top : nullptr;
    return nullptr;
}

} // namespace

TCustomPopupFormEx::TCustomPopupFormEx(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    // A tool window shares the activation of its owner's window, so Qt sends it no
    // deactivation when the owner is clicked: the keyboard focus moving elsewhere is the
    // sign instead. A pop-up opened from inside the window (a combo box's list) may take
    // the focus while it shows; when it closes, Qt hands the activation to the owner's
    // window, and the window takes it back.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        QWidget* popup = FormPopupIn(this, focus);
        if (popup)
            FChildPopup = popup;
        if (focus && focus == windowHandle()) {
            FHadFocus = true;
            if (FChildPopup && !FChildPopup->isVisible())
                FChildPopup = nullptr;
        } else if (popup) {
            // The window's own pop-up.
        } else if (FChildPopup && isVisible() && focus && parentWidget() &&
                   focus == parentWidget()->window()->windowHandle()) {
            FChildPopup = nullptr;
            activateWindow();
        } else if ((FHadFocus || FChildPopup) && isVisible()) {
            close();
        }
    });
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

bool TCustomPopupFormEx::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowDeactivate && isVisible() && !FChildPopup &&
        !FormPopupIn(this, QGuiApplication::focusWindow()))
        close();
    return handled;
}

void TCustomPopupFormEx::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        FHadFocus = false;
        FChildPopup = nullptr;
        emit Closed();
    }
}

void TCustomPopupFormEx::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
