#pragma once
// TLayoutPanel: the inspector's Layout tab. Three sections, top to bottom: the stacking
// order of the selected components (to the front, to the back, one layer up, one down),
// their alignment and even spacing, and their sizes (shrink or grow to the smallest or
// largest of them, or a typed width or height). The panel only lays these controls out,
// labels them and gives them hints; the main window binds the buttons to its actions
// (BindAction: the button triggers the action and follows its enabled state) and the
// sizing controls to OnChangeComsSize, and the inspector shows the sections that fit the
// selection (SetSizingLayVisble, SetHSizingLayEnable, SetVSizingLayEnable).

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "components/VantGroup.h"

class QAction;
class QLabel;
class TNumberEdit;
class TUXSpeedButton;
class TUxLine;

class TLayoutPanel : public QWidget {
    Q_OBJECT
public:
    explicit TLayoutPanel(QWidget* AOwner = nullptr);

    // The button triggers the action and is enabled exactly while the action is.
    void BindAction(TUXSpeedButton* AButton, QAction* AAction);
    QAction* BoundAction(TUXSpeedButton* AButton) const { return FActions.value(AButton); }
    // Gives every button its hint; a button bound to an action that has a shortcut gets
    // " (" + the shortcut + ")" appended ("置顶 (Ctrl+Shift+Up)"). Call it after binding.
    void InitialHints();
    // The hint InitialHints gives the button.
    QString HintOf(TUXSpeedButton* AButton) const;

    // Enables or disables the width or the height row; the heading "调整大小" stays enabled
    // while either row is.
    void SetHSizingLayEnable(bool AValue);
    void SetVSizingLayEnable(bool AValue);
    // Shows or hides the alignment and sizing sections; the panel's height becomes that
    // of the sections shown.
    void SetSizingLayVisble(bool AValue);
    // The height of the sections shown.
    int ContentHeight() const;

    // The grow and shrink buttons, and a size edit left or committed with Enter while it
    // holds a number (an empty edit does nothing): the mode and the value (0 for the
    // buttons).
    std::function<void(TComsSizeMode AMode, float AValue)> OnChangeComsSize;

    // ---- the buttons and edits, as the main window binds them ----
    TUXSpeedButton* BtnBringToFront() const { return Spd_BringtoFront; }
    TUXSpeedButton* BtnSendToBack() const { return Spd_SendToBack; }
    TUXSpeedButton* BtnBringForward() const { return Spd_BringForward; }
    TUXSpeedButton* BtnBackward() const { return Spd_BackForward; }
    TUXSpeedButton* BtnLeftAlign() const { return Spd_Left; }
    TUXSpeedButton* BtnCenterAlign() const { return Spd_Center; }
    TUXSpeedButton* BtnRightAlign() const { return Spd_Right; }
    TUXSpeedButton* BtnTopAlign() const { return Spd_Top; }
    TUXSpeedButton* BtnMiddleAlign() const { return Spd_Middle; }
    TUXSpeedButton* BtnBottomAlign() const { return Spd_Bottom; }
    TUXSpeedButton* BtnHEqualSpace() const { return Spd_EqualSpaceHori; }
    TUXSpeedButton* BtnVEqualSpace() const { return Spd_EqualSpaceVert; }
    TUXSpeedButton* BtnHoriShrink() const { return Spd_HoriShrink; }
    TUXSpeedButton* BtnHoriGrow() const { return Spd_HoriGrow; }
    TUXSpeedButton* BtnVertShrink() const { return Spd_VertShrink; }
    TUXSpeedButton* BtnVertGrow() const { return Spd_VertGrow; }
    TNumberEdit* EdtHoriSizebyValue() const { return Edt_HoriSizebyValue; }
    TNumberEdit* EdtVertSizebyValue() const { return Edt_VertSizebyValue; }
    // The sixteen buttons, top to bottom and left to right.
    QList<TUXSpeedButton*> Buttons() const;

    // ---- sections ----
    QWidget* Lay_Com_Layout = nullptr;
    QWidget* Layout_Com_ZOrder = nullptr;
    QLabel* lab_Com_ZOrder = nullptr;
    QWidget* Lay_Tail = nullptr;
    QWidget* Layout_Com_Align = nullptr;
    QLabel* Lab_Com_Align = nullptr;
    QWidget* Layout_Com_Sizing = nullptr;
    QLabel* Lab_Com_Sizing = nullptr;
    QWidget* Lay_Com_Sizing = nullptr;
    QWidget* Lay_HoriSizing = nullptr;
    QWidget* Lay_VerSizing = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;

private:
    // A size edit was left or committed with Enter.
    void SizeEditCommitted(TNumberEdit* AEdit, TComsSizeMode AMode);

    TUXSpeedButton* Spd_BringtoFront = nullptr;
    TUXSpeedButton* Spd_SendToBack = nullptr;
    TUXSpeedButton* Spd_BringForward = nullptr;
    TUXSpeedButton* Spd_BackForward = nullptr;
    TUXSpeedButton* Spd_Left = nullptr;
    TUXSpeedButton* Spd_Center = nullptr;
    TUXSpeedButton* Spd_Right = nullptr;
    TUXSpeedButton* Spd_Top = nullptr;
    TUXSpeedButton* Spd_Middle = nullptr;
    TUXSpeedButton* Spd_Bottom = nullptr;
    TUXSpeedButton* Spd_EqualSpaceHori = nullptr;
    TUXSpeedButton* Spd_EqualSpaceVert = nullptr;
    TUXSpeedButton* Spd_HoriShrink = nullptr;
    TUXSpeedButton* Spd_HoriGrow = nullptr;
    TUXSpeedButton* Spd_VertShrink = nullptr;
    TUXSpeedButton* Spd_VertGrow = nullptr;
    TNumberEdit* Edt_HoriSizebyValue = nullptr;
    TNumberEdit* Edt_VertSizebyValue = nullptr;
    QHash<TUXSpeedButton*, QPointer<QAction>> FActions;
    QHash<TUXSpeedButton*, QString> FHintTexts;
};
