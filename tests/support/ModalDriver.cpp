/*
 * Keeps tests from hanging on modal windows and lets them answer such windows. Everything here
 * works from timers or direct events, because a modal dialog's own event loop holds up the test's
 * code while it still delivers timeouts. The guard closes whatever stays open past a shared limit
 * and fails the test, while TOnModal runs a test's action once on the first modal window that is
 * ready.
 */
#include "support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/forms/DialogForm.h"

namespace vantplex::test {

namespace {

    // Returned by reference, so that TScopedModalGuardLimit can change the one value the guard
    // reads on each tick.
    int& GuardLimit()
    {
        // The environment is read once, at the first call; a missing, malformed or non-positive
        // value gives 5000 ms.
        static int limit = [] {
            bool ok = false;
            const int ms = qEnvironmentVariableIntValue("VANTPLEX_MODAL_GUARD_MS", &ok);
            return ok && ms > 0 ? ms : 5000;
        }();
        return limit;
    }

    // What a modal window says, for the failure message.
    QString Describe(QWidget* w)
    {
        QStringList texts;
        for (const QLabel* label : w->findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && label->isVisibleTo(w))
                texts << label->text();
        }
        return QStringLiteral("%1 \"%2\" (%3)")
            .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(),
                 texts.join(QStringLiteral(" | ")));
    }

    // Polls the active modal window and times how long the same one stays on top. With a limit of
    // 5000 and ticks of 100 ms, a window is closed on the first tick at least 5000 ms after the
    // tick that first saw it.
    class TModalGuard : public QObject {
    public:
        explicit TModalGuard(QObject* AParent) : QObject(AParent)
        {
            FTimer.setInterval(100);
            connect(&FTimer, &QTimer::timeout, this, [this] { Check(); });
            FTimer.start();
        }

    private:
        void Check()
        {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                FCurrent = nullptr;
                return;
            }
            // Another window on top starts the time afresh, so a dialog that opens a second one is
            // timed anew when it comes back.
            if (modal != FCurrent) {
                FCurrent = modal;
                FSince.start();
                return;
            }
            if (FSince.elapsed() < GuardLimit())
                return;
            // Described before it is closed, while its labels still show.
            ADD_FAILURE() << "A modal window was left unanswered for " << FSince.elapsed()
                          << " ms and was closed: " << Describe(modal).toStdString();
            // Should the window survive the closing, the next tick takes it as new and it gets a
            // full limit again.
            FCurrent = nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                // Past any refusal of the form to close.
                dialog->QDialog::done(mrCancel);
            } else {
                modal->close();
                if (modal->isVisible())
                    modal->hide();
            }
        }

        QTimer FTimer;
        // Turns null when the window is deleted, so a new window at the same address is not taken
        // for the old one.
        QPointer<QWidget> FCurrent;
        QElapsedTimer FSince;
    };

} // namespace

void InstallModalGuard()
{
    // Belongs to the application and goes with it.
    static QPointer<TModalGuard> guard;
    if (!guard)
        guard = new TModalGuard(QCoreApplication::instance());
}

int ModalGuardLimitMs()
{
    return GuardLimit();
}

TScopedModalGuardLimit::TScopedModalGuardLimit(int ms) : FPrevious(GuardLimit())
{
    GuardLimit() = ms;
}

TScopedModalGuardLimit::~TScopedModalGuardLimit()
{
    GuardLimit() = FPrevious;
}

TOnModal::TOnModal(std::function<void(QWidget* modal)> action) : FTimer(new QTimer())
{
    FTimer->setInterval(10);
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [this, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            // The next window gets its own half second to become active.
            FShown.invalidate();
            return;
        }
        // Keys go where the focus is: wait until the window system made the box active
        // (half a second at most).
        if (!FShown.isValid())
            FShown.start();
        if (!modal->isActiveWindow() && FShown.elapsed() < 500)
            return;
        // Stopped before the action runs: the action may run an event loop itself, and another
        // tick there would call it a second time.
        FTimer->stop();
        FDone = true;
        action(modal);
    });
    FTimer->start();
}

// Deleting the timer also drops its connection, whose lambda holds this object's address.
TOnModal::~TOnModal()
{
    delete FTimer;
}

QWidget* FocusIn(QWidget* modal)
{
    // Without a focus widget the keys go to the window itself.
    QWidget* focus = modal->focusWidget();
    return focus ? focus : modal;
}

void TypeInto(QWidget* modal, const QString& text)
{
    QWidget* target = FocusIn(modal);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, ch.toLatin1());
        } else {
            // Characters beyond ASCII arrive as an input method commits them.
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(target, &commit);
        }
    }
}

void PressKey(QWidget* modal, int key)
{
    QTest::keyClick(FocusIn(modal), static_cast<Qt::Key>(key));
}

TScopedAlertResponder::TScopedAlertResponder(TAlertResponder responder)
{
    TAlert::SetTestResponder(std::move(responder));
}

// Clears the responder rather than bringing back an earlier one, so nested scopes do not restore
// each other.
TScopedAlertResponder::~TScopedAlertResponder()
{
    TAlert::SetTestResponder({});
}

} // namespace vantplex::test
