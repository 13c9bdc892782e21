#pragma once
// TUxComboColorBox: the colour box of every window. A swatch with an arrow; a press opens
// the drop-down, where a colour is chosen from the fixed grid, typed as hex digits, given
// an opacity, picked in the colour area, taken from the recent colours or the project's
// and the user's favourites, or made a linear gradient.
//
// Committing. A choice is written into every editor (ApplyColor) and reported: a
// finished choice through OnChanged, a running one (hue dragged, the colour area moved)
// through OnChanging. Choices made with a mouse release on a cell, the no-colour button or
// the colour area are committed later, after the input event that made them (the cell
// may be rebuilt by the commit); a second such choice before that happens replaces the
// first, so only the last is committed and reported. While OnChanged runs, PrevColors
// still holds the values before the change; afterwards every entry holds the new one.
// A finished choice also goes first into the recent colours (opaque).
//
// Lists: the recent colours and both favourites are the caller's lists, changed in place
// (entries added and removed) and never freed.
//
// The drop-down and its parts are made when it first opens or a part is first asked for
// (an inspector shows many boxes and opens few); until then the settings and values are
// kept by the box and handed to the parts when they are made.

#include <QPointer>

#include "controls/colors/ColorEditors.h"
#include "controls/colors/ColorSelectors.h"
#include "controls/colors/UxColorBox.h"

class QLabel;
class TUxComboBox;
class TUxPopup;
class TUXSpeedButton;

enum TUxColorBoxExpandMode { emAdvance, emFavorite, emGlobalFavorite };
using TUxColorBoxExpandModes = TSet<TUxColorBoxExpandMode>;

enum TNotifyChangeMode { cmChanging, cmChanged };

class TUxComboColorBox : public TUxColorBox {
    Q_OBJECT
public:
    // 60 x 22, inset with an arrow; gradient and alpha on, nothing expanded, no recent or
    // favourite sections.
    explicit TUxComboColorBox(QWidget* AOwner = nullptr);
    ~TUxComboColorBox() override;

    // ---- the drop-down ----
    // Opens the drop-down under the box and fires OnPopupBox (nothing when open).
    void PopupBox();
    // Closes the open drop-down; OnCloseBox fires.
    void Close();
    bool IsDropDownOpen() const;
    TUxPopup* Popup() const
    {
        BuildDropDown();
        return FPopup;
    }
    QWidget* Panel() const
    {
        BuildDropDown();
        return FPanel;
    }

    // ---- settings ----
    bool IsUseAlpha() const { return FIsUseAlpha; }
    // Shows or hides the alpha editor and the no-colour button.
    void SetIsUseAlpha(bool AValue);
    bool IsUseGradient() const { return FIsUseGradient; }
    // Shows or hides the fill-kind row (and the gradient editor with it).
    void SetIsUseGradient(bool AValue);
    TUxColorBoxExpandModes ExpandModes() const { return FExpandModes; }
    // Lays the drop-down out again and fires OnExpandModeChange.
    void SetExpandModes(TUxColorBoxExpandModes AValue);
    // Take effect at the next layout (set them before ExpandModes).
    bool ShowRecentColors() const { return FShowRecentColors; }
    void SetShowRecentColors(bool AValue) { FShowRecentColors = AValue; }
    bool ShowFavoriteolors() const { return FShowFavoriteColors; }
    void SetShowFavoriteolors(bool AValue) { FShowFavoriteColors = AValue; }

    // ---- values ----
    TColorFillKind ColorFillType() const { return FFillKind; }
    // The owner's value; the box never reads or writes it.
    TAlphaColor PrevColor() const { return FPrevColor; }
    void SetPrevColor(TAlphaColor AValue) { FPrevColor = AValue; }
    const QList<TColorValue>& PrevColors() const { return FPrevColors; }
    // Copies the entries (nullptr is ignored).
    void SetPrevColors(const QList<TColorValue>* AValue);
    QList<TColorValue>* ProjectFavoriteColors() const;
    void SetProjectFavoriteColors(QList<TColorValue>* AValue);
    QList<TColorValue>* LocalFavoriteColors() const;
    void SetLocalFavoriteColors(QList<TColorValue>* AValue);
    QList<TColorValue>* LocalRecentColors() const;
    void SetLocalRecentColors(QList<TColorValue>* AValue);

    // Solid with the colour, every editor following; OnChanged.
    void SetSolidColor(TAlphaColor AValue) override;
    // A gradient; the gradient editor takes it. No event.
    void SetGradientFill(const TFillGradient& AValue) override;

    // ---- the parts of the drop-down ----
    TUxColorBox* ColorShower() const
    {
        BuildDropDown();
        return FColorShower;
    }
    TColorEdit* ColorEdit() const
    {
        BuildDropDown();
        return FColorEdit;
    }
    TAlphaWorker* AlphaWorker() const
    {
        BuildDropDown();
        return FAlphaWorker;
    }
    TGradientWorker* GradientWorker() const
    {
        BuildDropDown();
        return FGradientWorker;
    }
    TColorSelector* ColorGrid() const
    {
        BuildDropDown();
        return FColorGrid;
    }
    TRecentColorSelector* RecentColorSelector() const
    {
        BuildDropDown();
        return FRecentColorSelector;
    }
    TFavColorSelector* ProjectFavColorSelector() const
    {
        BuildDropDown();
        return FProjectFavColorSelector;
    }
    TFavColorSelector* LocalFavColorSelector() const
    {
        BuildDropDown();
        return FLocalFavColorSelector;
    }
    TAdvColorPanel* AdvPanel() const
    {
        BuildDropDown();
        return FAdvPanel;
    }
    TUxComboBox* FillKindCombobox() const
    {
        BuildDropDown();
        return FFillKindCombobox;
    }
    TUXSpeedButton* CopyButton() const
    {
        BuildDropDown();
        return FCopyButton;
    }
    TUXSpeedButton* NullColorButton() const
    {
        BuildDropDown();
        return FNullColorButton;
    }
    TUXSpeedButton* MoreButton() const
    {
        BuildDropDown();
        return FMoreButton;
    }
    QWidget* ProjectFavPanelSwithButton() const
    {
        BuildDropDown();
        return FProjectFavPanelSwithButton;
    }
    QWidget* LocalFavPanelSwithButton() const
    {
        BuildDropDown();
        return FLocalFavPanelSwithButton;
    }
    QLabel* ProjectFavPanelSwithLabel() const
    {
        BuildDropDown();
        return FProjectFavPanelSwithLabel;
    }
    QLabel* LocalFavPanelSwithLabel() const
    {
        BuildDropDown();
        return FLocalFavPanelSwithLabel;
    }
    QWidget* FavPanelSplitLine() const
    {
        BuildDropDown();
        return FFavPanelSplitLine;
    }
    // True while a deferred commit waits to run.
    bool SyncThreadDoing() const { return FSyncThreadDoing; }

    // ---- committing (see above) ----
    void UpdateColor(QObject* ASender, TAlphaColor AColor, TNotifyChangeMode AMode, bool ADeferred);
    // Shows the colour in the hex edit and the preview; with ACommit it becomes the box's
    // colour and every editor but the sender takes it.
    void ApplyColor(QObject* ASender, TAlphaColor AColor, bool ACommit);
    void UpdateLayout();

    TNotifyEvent OnChanging;
    TNotifyEvent OnChanged;
    TNotifyEvent OnPopupBox;
    TNotifyEvent OnCloseBox;
    TNotifyEvent OnExpandModeChange;
    // Never raised: focus changes inside the drop-down are not reported.
    TNotifyEvent OnFocusChange;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    // Makes the drop-down and its parts once, and gives them the box's settings and value.
    void BuildDropDown() const;
    void MakeDropDown();
    // Before the drop-down is made: what its colour area reports when it is given a value
    // (a running change when the colour is new to it).
    void ReportAreaColor(TAlphaColor AColor);
    void CommitNow(QObject* ASender, TAlphaColor AColor, TNotifyChangeMode AMode);
    void NotifyChange(TNotifyChangeMode AMode);
    // The opacity the alpha editor holds (0..1).
    float CurrentAlpha() const;
    void ColorChosen(QObject* ASender, TColor AColor, float AAlpha);
    void ColorHovered(TColor AColor, float AAlpha);
    void FillKindChanged(int AIndex);
    void ShowFillKind();
    void ToggleExpandMode(TUxColorBoxExpandMode AMode);
    void DropDownClosed();

    TUxPopup* FPopup = nullptr;
    QWidget* FPanel = nullptr;
    TAdvColorPanel* FAdvPanel = nullptr;
    QWidget* FFavPanelSplitLine = nullptr;
    QLabel* FFillKindText = nullptr;
    TUxComboBox* FFillKindCombobox = nullptr;
    QWidget* FColorRow = nullptr;
    TUxColorBox* FColorShower = nullptr;
    TColorEdit* FColorEdit = nullptr;
    TUXSpeedButton* FCopyButton = nullptr;
    TUXSpeedButton* FNullColorButton = nullptr;
    TUXSpeedButton* FMoreButton = nullptr;
    TGradientWorker* FGradientWorker = nullptr;
    TColorSelector* FColorGrid = nullptr;
    TRecentColorSelector* FRecentColorSelector = nullptr;
    TFavColorSelector* FProjectFavColorSelector = nullptr;
    TFavColorSelector* FLocalFavColorSelector = nullptr;
    TAlphaWorker* FAlphaWorker = nullptr;
    QList<TColorValue> FPrevColors;
    bool FIsUseGradient = true;
    bool FIsUseAlpha = true;
    TAlphaColor FPrevColor = 0;
    TUxColorBoxExpandModes FExpandModes;
    QWidget* FProjectFavPanelSwithButton = nullptr;
    QWidget* FLocalFavPanelSwithButton = nullptr;
    QLabel* FProjectFavPanelSwithLabel = nullptr;
    QLabel* FLocalFavPanelSwithLabel = nullptr;
    bool FShowFavoriteColors = false;
    bool FShowRecentColors = false;
    bool FSyncThreadDoing = false;

    // The deferred commit waiting to run.
    QPointer<QObject> FPendingSender;
    TAlphaColor FPendingColor = 0;
    TNotifyChangeMode FPendingMode = cmChanged;
    // Set once every part exists (the overrides run from the base before that).
    bool FBuilt = false;
    // Set while the box goes: no drop-down is made any more.
    bool FClosingDown = false;
    // Kept until the drop-down is made: the lists given, the gradient its editor would
    // hold, and whether a value was set (the parts then show it as set).
    QList<TColorValue>* FProjectFavorites = nullptr;
    QList<TColorValue>* FLocalFavorites = nullptr;
    QList<TColorValue>* FLocalRecent = nullptr;
    TFillGradient FEditorGradient{0, 0, 0, 1, 0};
    TAlphaColor FAreaColor = 0xFF000000u;
    bool FValueSet = false;
    // The fill-kind list is being set by the box, not by the user.
    bool FSettingFillKind = false;
    bool FClosingByBox = false;
    // A press on the box before this time (program clock) does not reopen the drop-down:
    // the press closed it by taking the activation.
    qint64 FIgnorePressUntil = -1;
};
