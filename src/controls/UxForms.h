#pragma once
// TCustomPopupFormEx: the window a drop-down shows its content in (TUxPopup). A frameless
// tool window of the normal stacking order that closes itself as soon as it loses
// activation (a click into another window, the window system switching windows); a pop-up
// opened from inside it, such as a combo box's list, does not close it. Escape closes it.

#include <QPointer>
#include <QWidget>

class TCustomPopupFormEx : public QWidget {
    Q_OBJECT
public:
    // The window stays above owner's window (nullptr: a free window).
    explicit TCustomPopupFormEx(QWidget* owner = nullptr);

signals:
    // The window was closed (by losing activation or by its owner).
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window (a key its content leaves unhandled).
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool FHadFocus = false;
    // A pop-up of the window's own (a combo box's list) that took the focus.
    QPointer<QWidget> FChildPopup;
};
