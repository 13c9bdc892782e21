#pragma once
// The toolkit's variants of the standard controls, used by dialogs, the settings window,
// the export dialogs and the inspector:
// - TUxCheckBox and TUxRadioButton: check box and radio button that report every change of
//   IsChecked through OnChange (the sender first), can follow a checkable action, and can
//   size themselves to their caption (IsAutoSize). Their looks are in the toolkit style
//   sheet (DialogStyleSheet).
// - Radio buttons form groups by GroupName compared without regard to letter case, within
//   one top-level window: "Scope" and "scope" on one window are one group, the same names
//   on two windows are two. Switching one on switches the others of its group off. Radio
//   buttons of the same parent do not group by themselves (Qt's auto-exclusivity is off).
// - TUxComboBox: a combo box that leaves the mouse wheel to its parent (the inspector's
//   scrolling goes on over it; its item never changes under the wheel), whose list opens
//   aligned with the box and as wide as the box or its longest item, and whose closed box
//   elides a caption it cannot show whole with "…" (the whole caption is then its tooltip).
// - TUxPopup: the content of a drop-down, shown in its own TCustomPopupFormEx window under
//   its placement target; the window closes itself when it loses activation, and the
//   popup's timer can close it after TimerInterval milliseconds when an owner enables it.

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QVariant>

#include "controls/UxForms.h"
#include "foundation/core/VantTypes.h"
#include "foundation/forms/DropDownPopup.h"

class QAction;
class QScreen;
class TClockTimer;

// Where a drop-down of ASize opens from a control whose global rectangle is AAnchor: under
// it at its left edge; above it when the screen's available area has no room below (and
// more above); shifted left when it passes the area's right edge; never outside the area.
// AScreen: the screen to keep to (the one under the anchor when none).
QPoint DropDownPosition(const QRect& AAnchor, const QSize& ASize, QScreen* AScreen = nullptr);
// Moves the top-level APopup to DropDownPosition for AAnchor's rectangle.
void PlaceDropDown(QWidget* APopup, const QWidget* AAnchor);

// What the check box and the radio button share: IsChecked with OnChange, the action link
// and the auto size.
template <typename TButton>
class TUxCheckControl : public TButton {
public:
    explicit TUxCheckControl(QWidget* owner);

    bool IsChecked() const { return this->isChecked(); }
    bool IsAutoSize() const { return FIsAutoSize; }
    // The pointer is inside while the left button is held.
    bool IsPressed() const { return this->isDown(); }
    // The top-left corner of the caption in the control's coordinates.
    QPoint TextPosition() const;

    // Links the checked state to a checkable action (both ways); nullptr unlinks.
    void SetAction(QAction* action);
    QAction* Action() const { return FAction; }

    TNotifyEvent OnChange;

protected:
    // Re-measures with IsAutoSize on: the width becomes the caption's position plus its
    // measured width.
    void AutoSize();
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    // After every change of the checked state: the action follows, then OnChange.
    virtual void Toggled(bool on);
    // A click with a checkable action linked toggles the action, which the control then
    // follows; true when it did.
    bool ClickThroughAction();
    // The action changed: take its checked state.
    void ActionChanged();

    bool FIsAutoSize = false;
    QPointer<QAction> FAction;
    bool FInAutoSize = false;
};

class TUxCheckBox : public TUxCheckControl<QCheckBox> {
    Q_OBJECT
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
public:
    explicit TUxCheckBox(QWidget* owner = nullptr);
    explicit TUxCheckBox(const QString& text, QWidget* owner = nullptr);

    // Nothing when unchanged; otherwise stores it, sets a linked action's checked state
    // and fires OnChange.
    void SetIsChecked(bool value);
    void SetIsAutoSize(bool value);

    // Generic value access: reading gives IsChecked; writing a Boolean sets it, a text
    // sets it from the text read as a Boolean ("True", "false", "1", ...; false when
    // unreadable), anything else sets it false. A handler sets OnChange.
    QVariant Data() const { return IsChecked(); }
    void SetData(const QVariant& value);
    void SetData(TNotifyEvent handler) { OnChange = std::move(handler); }

protected:
    void nextCheckState() override;
};

class TUxRadioButton : public TUxCheckControl<QRadioButton> {
    Q_OBJECT
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(QString GroupName READ GroupName WRITE SetGroupName)
public:
    explicit TUxRadioButton(QWidget* owner = nullptr);
    explicit TUxRadioButton(const QString& text, QWidget* owner = nullptr);
    ~TUxRadioButton() override;

    // Nothing when unchanged; switched on, the other buttons of its group switch off.
    void SetIsChecked(bool value);
    // Re-measures only when switched on.
    void SetIsAutoSize(bool value);
    QString GroupName() const { return FGroupName; }
    void SetGroupName(const QString& value) { FGroupName = value; }

    // Reading gives IsChecked; writing a Boolean sets it, anything else sets it false.
    QVariant Data() const { return IsChecked(); }
    void SetData(const QVariant& value);
    void SetData(TNotifyEvent handler) { OnChange = std::move(handler); }

protected:
    // A release over a button that is on changes nothing.
    void nextCheckState() override;
    void Toggled(bool on) override;

private:
    QString FGroupName;
};

class TUxComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TUxComboBox(QWidget* owner = nullptr);

    // The list opens under the box at its left edge (above it when the screen has no room
    // below), within the screen, as wide as the box, its longest item (scroll bar and
    // frame included) or MinListWidth, whichever is the largest.
    void showPopup() override;
    int MinListWidth = 0;

    // The caption the closed box shows: the current item's text, elided with "…" when the
    // box is too narrow for it (never cut to a shorter word).
    QString ShownText() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The whole caption is the tooltip while the box shows it elided.
    void UpdateCaptionTip();
    bool FCaptionTip = false;
};

class TUxPopup : public QWidget, public IDropDownPopup {
    Q_OBJECT
    Q_PROPERTY(int TimerInterval READ TimerInterval WRITE SetTimerInterval)
    Q_PROPERTY(bool TimerVisible READ TimerVisible WRITE SetTimerVisible)
public:
    // Hidden in its owner; its children are the drop-down's content.
    explicit TUxPopup(QWidget* owner = nullptr);
    ~TUxPopup() override;

    // Where the window opens: under this control's bottom-left corner (the owner when none).
    void SetPlacementTarget(QWidget* target) override { FPlacementTarget = target; }
    QWidget* PlacementTarget() const { return FPlacementTarget; }

    // Opens the window with the content; with modal, waits until it closes.
    void Popup(bool modal = false);
    // A speed button's drop-down: opens without waiting.
    void OpenDropDown() override { Popup(false); }
    void ClosePopup();
    bool IsOpen() const;
    TCustomPopupFormEx* PopupForm() const { return static_cast<TCustomPopupFormEx*>(FPopupForm.data()); }

    // Closes the open window when it fires, then stops; never enabled by the popup itself.
    TClockTimer* Timer() const { return FTimer; }
    int TimerInterval() const { return FTimerInterval; }
    // Values of 0 or less are ignored.
    void SetTimerInterval(int value);
    bool TimerVisible() const { return FTimerVisible; }
    void SetTimerVisible(bool value) { FTimerVisible = value; }

    // Not relayed from the window (kept for owners that set it).
    TNotifyEvent OnFocusChange;
    // The window closed.
    TNotifyEvent OnClosePopup;

private:
    void PopupClosed();

    TClockTimer* FTimer = nullptr;
    int FTimerInterval = 1;
    bool FTimerVisible = false;
    QPointer<QWidget> FPlacementTarget;
    QPointer<QWidget> FOwner;
    // Held as a plain widget: the popup is a child of its window and can be destroyed from
    // inside the window's destructor, when the window is no longer a TCustomPopupFormEx.
    QPointer<QWidget> FPopupForm;
};
