#pragma once
// Driving modal dialogs in headless tests.
//
// - The modal guard (installed by the shared main): a modal window left unanswered for
//   ModalGuardLimitMs (5 s; VANTPLEX_MODAL_GUARD_MS overrides) fails the running test
//   with its class, title and texts, and is closed (a dialog with 2, Cancel), so a
//   forgotten box cannot hang a test run.
// - TOnModal: arms a timer before the test calls exec() (or anything that opens a modal
//   box); once a modal window is shown it runs the action on it once: type, press
//   Escape or Return, click a button. The test then reads the result. It waits until the
//   window is active, so that keys reach its focused control.
// - TScopedAlertResponder: answers every TAlert box for the length of a scope without
//   showing it (TAlert::SetTestResponder).

#include <QElapsedTimer>
#include <QString>
#include <functional>

#include "controls/dialogs/Alert.h"

class QTimer;
class QWidget;

namespace vantplex::test {

// Installs the modal guard once, as a child of the running application.
void InstallModalGuard();
int ModalGuardLimitMs();
// Sets the guard's limit for a scope (tests of the guard itself).
class TScopedModalGuardLimit {
public:
    explicit TScopedModalGuardLimit(int ms);
    ~TScopedModalGuardLimit();

private:
    int FPrevious;
};

class TOnModal {
public:
    explicit TOnModal(std::function<void(QWidget* modal)> action);
    ~TOnModal();
    TOnModal(const TOnModal&) = delete;
    TOnModal& operator=(const TOnModal&) = delete;
    bool Done() const { return FDone; }

private:
    QTimer* FTimer;
    QElapsedTimer FShown;
    bool FDone = false;
};

// The widget of the modal window that has the keyboard focus (the window itself when none).
QWidget* FocusIn(QWidget* modal);
// Types text into the focused control of the modal window (characters beyond ASCII as
// input-method commits).
void TypeInto(QWidget* modal, const QString& text);
// Presses and releases a key on the focused control of the modal window.
void PressKey(QWidget* modal, int key);

class TScopedAlertResponder {
public:
    explicit TScopedAlertResponder(TAlertResponder responder);
    ~TScopedAlertResponder();
    TScopedAlertResponder(const TScopedAlertResponder&) = delete;
    TScopedAlertResponder& operator=(const TScopedAlertResponder&) = delete;
};

} // namespace vantplex::test
