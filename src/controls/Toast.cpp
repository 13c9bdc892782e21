/*
 * Shows a text label over the current modal form, else the active window, else the primary screen,
 * then fades it out and closes it. Each call makes its own label, which nobody else holds and
 * which deletes itself on closing.
 */
#include "controls/Toast.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include "foundation/core/SysUtils.h"

void TToast::Show(const QString& text, int durationMs, int X, int Y)
{
    QWidget* host = GetCurrentModalForm();
    if (!host)
        host = QApplication::activeWindow();
    auto* toast = new QLabel(text, nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    toast->setAttribute(Qt::WA_DeleteOnClose, true);
    toast->setAttribute(Qt::WA_ShowWithoutActivating, true);
    toast->setStyleSheet(QStringLiteral(
        "QLabel { color: #FFFFFF; background-color: rgba(40, 40, 40, 220); border-radius: 4px; padding: 8px 16px; }"));
    // The size must be final before the centring below uses it.
    toast->adjustSize();
    QRect area = host ? host->frameGeometry()
                      : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    QPoint pos = area.topLeft() + QPoint((area.width() - toast->width()) / 2, (area.height() - toast->height()) / 2);
    if (X != -1 || Y != -1)
        pos = area.topLeft() + QPoint(X, Y);
    toast->move(pos);
    toast->show();
    // With the toast as context, the timer does not fire once the toast is gone. The fade adds 300
    // ms, so the default toast lasts about 2300 ms.
    QTimer::singleShot(std::max(durationMs, 0), toast, [toast] {
        auto* fade = new QPropertyAnimation(toast, "windowOpacity", toast);
        fade->setDuration(300);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        QObject::connect(fade, &QPropertyAnimation::finished, toast, &QWidget::close);
        fade->start();
    });
}
