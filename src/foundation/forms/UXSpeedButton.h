#pragma once
// The toolkit's flat, owner-drawn button of toolbars, title bars and panels: a picture, an
// optional text (under or beside the picture) and an optional drop-down arrow; a faint
// overlay of its background colour under the pointer and while pressed; an optional check
// state of its own (not Qt's) with radio-like groups among the buttons of one parent; a
// drop-down menu or popup opened when it is released; and a callout panel whose arrow
// follows the button.
//
// Groups: a checked button of a group unchecks the other buttons of its group in the same
// parent. A checked grouped button stays checked when clicked again, unless a sibling
// belongs to another group (then the groups act as toggles) or ForceFalseChecked is set.

#include <QAbstractButton>
#include <QImage>
#include <QMenu>
#include <QPointer>

#include "foundation/core/VantTypes.h"
#include "foundation/forms/CalloutRectangle.h"

class IDropDownPopup;

class TUXSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    // 24 x 24; bitmap size 16, hover alpha 0.1, text hidden, no group.
    explicit TUXSpeedButton(QWidget* AOwner = nullptr);
    ~TUXSpeedButton() override;

    // ---- colours ----
    // The colour of the hover, press and checked overlays (black at creation).
    TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TAlphaColor AValue);
    // Stored only.
    TAlphaColor CheckedColor() const { return FCheckedColor; }
    void SetCheckedColor(TAlphaColor AValue);
    // The overlay painted now (transparent at rest).
    TAlphaColor DrawBackgroundColor() const { return FDrawBackgroundColor; }
    qreal HoverAlpha() const { return FHoverAlpha; }
    void SetHoverAlpha(qreal AValue);
    TAlphaColor ArrowColor() const { return FArrowColor; }
    void SetArrowColor(TAlphaColor AValue);
    TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(TAlphaColor AValue);

    // ---- pictures ----
    // Copied; drawn BitmapSize wide, its height in proportion.
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& AValue);
    // Drawn instead of Bitmap while checked; a null picture is ignored.
    const QImage& CheckBitmap() const { return FCheckBitmap; }
    void SetCheckBitmap(const QImage& AValue);
    int BitmapSize() const { return FBitmapSize; }
    void SetBitmapSize(int AValue);

    // ---- parts shown ----
    // Showing the arrow hides the text.
    bool ArrowVisible() const { return FArrowVisible; }
    void SetArrowVisible(bool AValue);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool AValue);
    bool CheckedBorderVisible() const { return FCheckedBorderVisible; }
    void SetCheckedBorderVisible(bool AValue);
    // The text is the button's text(); showing it hides the arrow.
    QString Text() const { return text(); }
    void SetText(const QString& AValue);
    bool TextVisible() const { return FTextVisible; }
    void SetTextVisible(bool AValue);
    // Pixels.
    int TextSize() const { return FTextSize; }
    void SetTextSize(int AValue);
    // Picture above the text (true) or beside it.
    bool LayoutVert() const { return FLayoutVert; }
    void SetLayoutVert(bool AValue);
    // Beside the text: the picture at the left edge instead of centred with the text.
    bool LayoutForceLeft() const { return FLayoutForceLeft; }
    void SetLayoutForceLeft(bool AValue);

    // ---- check state ----
    bool CanChecked() const { return FCanChecked; }
    // Stores the flag and unchecks the button (no OnCheckChanged).
    void SetCanChecked(bool AValue);
    bool IsChecked() const { return FIsChecked; }
    // Nothing unless CanChecked; see the group rules above. Fires OnCheckChanged.
    void SetIsChecked(bool AValue);
    // -1: no group.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int AValue) { FGroupIndex = AValue; }
    // Lets the next uncheck of a grouped button through (cleared by it).
    bool ForceFalseChecked = false;
    // After every SetIsChecked (taken or not) while CanChecked.
    TNotifyEvent OnCheckChanged;

    // ---- what the release opens ----
    // Opens under the button on a release, while CanChecked is off.
    QMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu* AValue) { FDropDownMenu = AValue; }
    // Opens under the button on a release (before the menu), while CanChecked is off. A
    // popup that is a QObject is forgotten when it is destroyed.
    IDropDownPopup* DropDownPopup() const;
    void SetDropDownPopup(IDropDownPopup* AValue);

    // ---- callout panel ----
    // A panel whose arrow points at this button; the arrow follows the button's bounds.
    TCalloutRectangle* CalloutPanel() const { return FCalloutPanel; }
    void SetCalloutPanel(TCalloutRectangle* AValue);
    void RefreshPanelCalloutOffset();

    // ---- pictures of the button ----
    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSizeF& AScale);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    // A window over it (a dialog the click opened) or the button hidden (a preview over the
    // window) takes the hover away: no leave comes for the pointer that went there.
    bool event(QEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    // Takes the value when the group rules let it; true when taken.
    bool ApplyCheck(bool AValue);
    // The overlay after a change of the check state, a leave or a release elsewhere.
    void ResetOverlay();
    void SetOverlayAlpha(qreal AAlpha);

    // The window lost the activation or the button was hidden since the press.
    bool FLostPointer = false;
    TAlphaColor FBackgroundColor = 0xFF000000u;
    TAlphaColor FCheckedColor = 0xFFE0E0E0u;
    TAlphaColor FDrawBackgroundColor = 0;
    qreal FHoverAlpha = 0.1;
    TAlphaColor FBorderColor = 0xFF909090u;
    QPointer<QMenu> FDropDownMenu;
    IDropDownPopup* FDropDownPopup = nullptr;
    // The popup as a QObject (when it is one), to notice its destruction.
    QPointer<QObject> FDropDownPopupObject;
    bool FDropDownPopupIsObject = false;
    QImage FBitmap;
    QImage FCheckBitmap;
    int FBitmapSize = 16;
    TAlphaColor FArrowColor = 0xFF41C7D6u;
    bool FArrowVisible = false;
    bool FBorderVisible = false;
    bool FCheckedBorderVisible = true;
    bool FIsChecked = false;
    bool FCanChecked = false;
    int FGroupIndex = -1;
    TAlphaColor FTextColor = 0xFF000000u;
    bool FTextVisible = false;
    int FTextSize = 12;
    QPointer<TCalloutRectangle> FCalloutPanel;
    bool FLayoutVert = true;
    bool FLayoutForceLeft = false;
};

// A row of checkable speed buttons (the inspector's icon choices): single-select (the
// buttons form one group) or multi-select (each button its own group), chosen once.
class TUxButtonGroup : public QWidget {
    Q_OBJECT
public:
    explicit TUxButtonGroup(QWidget* AOwner = nullptr);
    ~TUxButtonGroup() override;

    const QList<TUXSpeedButton*>& Items() const { return FItems; }
    int ItemCount() const { return FItemCount; }
    // Appends buttons or frees them from the end.
    void SetItemCount(int AValue);
    bool IsMultiSelect() const { return FIsMultiSelect; }
    // Once only: a second write raises "IsMultiSelect property can change once only.".
    void SetIsMultiSelect(bool AValue);
    // -1 in multi-select mode; else the first checked button (0 when none is).
    int SelectedIndex() const;
    // Single-select only: checks the button at that position (none for a position no
    // button has).
    void SetSelectedIndex(int AValue);
    // For buttons added afterwards.
    int ButtonBitmapSize = 16;
    int ButtonSize = 24;
    // Any button's check state changed.
    TNotifyEvent OnChange;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void LayoutButtons();

    QList<TUXSpeedButton*> FItems;
    bool FIsMultiSelect = false;
    bool FIsMultiSelectSet = false;
    int FItemCount = 0;
};
