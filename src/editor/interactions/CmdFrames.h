#pragma once
// The editor frames of the interaction commands, one per command that has parameters,
// shown by the interaction panel under the command list. Each writes straight into the
// command's parameters: a list its item index (an integer), a number box its value (a
// float; the move frame's X and Y their text), radio buttons fixed integers. Most end with
// the animation and the delay row.
//
// RegisterInteractiveCmdFrames binds each frame to its class name of the command table.

#include "editor/interactions/InteractiveFrameCmdHelper.h"

class QLabel;
class TCmdSpinBox;
class TUxComboBox;
class TUxRadioButton;

// "Change Visibility": "Value" 0 shows, 1 hides, 2 toggles.
class TFrame_CmdVisibility : public TFrame_CmdBase {
    Q_OBJECT
public:
    explicit TFrame_CmdVisibility(QWidget* AOwner = nullptr);
    TUxRadioButton* Rad_Show() const { return FRadShow; }
    TUxRadioButton* Rad_Hide() const { return FRadHide; }
    TUxRadioButton* Rad_Toggle() const { return FRadToggle; }

protected:
    void LoadCommand(TInteractiveTarget* ATarget) override;

private:
    TUxRadioButton* FRadShow = nullptr;
    TUxRadioButton* FRadHide = nullptr;
    TUxRadioButton* FRadToggle = nullptr;
};

// "Move": by X and Y, to X and Y, or one own width or height in a direction.
class TFrame_CmdMove : public TFrame_CmdBase {
    Q_OBJECT
public:
    // The height of the top area with the X and Y boxes and with the direction line.
    static constexpr int KTopHeightXY = 22;
    static constexpr int KTopHeightDir = 54;

    explicit TFrame_CmdMove(QWidget* AOwner = nullptr);
    TUxComboBox* Cmb_MoveMode() const { return FCmbMoveMode; }
    TCmdSpinBox* Spn_X() const { return FSpnX; }
    TCmdSpinBox* Spn_Y() const { return FSpnY; }
    // The top area (named apart from the main window's "Lay_Top", whose looks it would take).
    QWidget* Lay_Top() const { return FLayTop; }
    QWidget* Lay_move() const { return FLayMove; }
    QWidget* Lay_Dir() const { return FLayDir; }
    QWidget* Lay_Hori() const { return FLayHori; }
    QWidget* Lay_Vert() const { return FLayVert; }
    TUxRadioButton* Rad_Right() const { return FRadRight; }
    TUxRadioButton* Rad_Left() const { return FRadLeft; }
    TUxRadioButton* Rad_Down() const { return FRadDown; }
    TUxRadioButton* Rad_Up() const { return FRadUp; }

protected:
    void LoadCommand(TInteractiveTarget* ATarget) override;

private:
    void ShowMode(int AMode);

    QWidget* FLayTop = nullptr;
    TUxComboBox* FCmbMoveMode = nullptr;
    QWidget* FLayMove = nullptr;
    TCmdSpinBox* FSpnX = nullptr;
    TCmdSpinBox* FSpnY = nullptr;
    QWidget* FLayDir = nullptr;
    QWidget* FLayHori = nullptr;
    QWidget* FLayVert = nullptr;
    TUxRadioButton* FRadRight = nullptr;
    TUxRadioButton* FRadLeft = nullptr;
    TUxRadioButton* FRadDown = nullptr;
    TUxRadioButton* FRadUp = nullptr;
};

// "Resize": by or to a width and height, about a fixed point, growing or shrinking.
class TFrame_CmdResize : public TFrame_CmdBase {
    Q_OBJECT
public:
    explicit TFrame_CmdResize(QWidget* AOwner = nullptr);
    TUxComboBox* Cmb_ValueMode() const { return FCmbValueMode; }
    TCmdSpinBox* Spn_W() const { return FSpnW; }
    TCmdSpinBox* Spn_H() const { return FSpnH; }
    TUxComboBox* Cmb_Dir() const { return FCmbDir; }
    QWidget* Lay_ResizeType() const { return FLayResizeType; }
    TUxComboBox* Cmb_ResizeType() const { return FCmbResizeType; }

protected:
    void LoadCommand(TInteractiveTarget* ATarget) override;

private:
    TUxComboBox* FCmbValueMode = nullptr;
    TCmdSpinBox* FSpnW = nullptr;
    TCmdSpinBox* FSpnH = nullptr;
    TUxComboBox* FCmbDir = nullptr;
    QWidget* FLayResizeType = nullptr;
    TUxComboBox* FCmbResizeType = nullptr;
};

// "Scale": by or to factors, about a corner, the centre or a point of the component's own.
class TFrame_CmdScale : public TFrame_CmdBase {
    Q_OBJECT
public:
    // The centre list's "自定义".
    static constexpr int KCustomCentre = 5;

    explicit TFrame_CmdScale(QWidget* AOwner = nullptr);
    TUxComboBox* Cmb_ValueMode() const { return FCmbValueMode; }
    TCmdSpinBox* Spn_ScaleX() const { return FSpnScaleX; }
    TCmdSpinBox* Spn_ScaleY() const { return FSpnScaleY; }
    TUxComboBox* Cmb_Dir() const { return FCmbDir; }
    QWidget* Lay_Position() const { return FLayPosition; }
    TCmdSpinBox* Spn_X() const { return FSpnX; }
    TCmdSpinBox* Spn_Y() const { return FSpnY; }

protected:
    void LoadCommand(TInteractiveTarget* ATarget) override;

private:
    void FactorChanged(TCmdSpinBox* ABox, const QString& AParam);

    TUxComboBox* FCmbValueMode = nullptr;
    TCmdSpinBox* FSpnScaleX = nullptr;
    TCmdSpinBox* FSpnScaleY = nullptr;
    TUxComboBox* FCmbDir = nullptr;
    QWidget* FLayPosition = nullptr;
    TCmdSpinBox* FSpnX = nullptr;
    TCmdSpinBox* FSpnY = nullptr;
};

// "Rotate": by or to an angle, clockwise or not, about a corner, the centre or a point.
class TFrame_CmdRotate : public TFrame_CmdBase {
    Q_OBJECT
public:
    static constexpr int KCustomCentre = 5;

    explicit TFrame_CmdRotate(QWidget* AOwner = nullptr);
    TUxRadioButton* Rbt_Clockwise() const { return FRbtClockwise; }
    TUxRadioButton* Rbt_CounterClockwise() const { return FRbtCounterClockwise; }
    TCmdSpinBox* Spn_Angle() const { return FSpnAngle; }
    TUxComboBox* Cmb_ValueMode() const { return FCmbValueMode; }
    TUxComboBox* Cmb_CenterMode() const { return FCmbCenterMode; }
    QWidget* Lay_CenterPosition() const { return FLayCenterPosition; }
    TCmdSpinBox* Spn_X() const { return FSpnX; }
    TCmdSpinBox* Spn_Y() const { return FSpnY; }

protected:
    void LoadCommand(TInteractiveTarget* ATarget) override;

private:
    TUxRadioButton* FRbtClockwise = nullptr;
    TUxRadioButton* FRbtCounterClockwise = nullptr;
    TCmdSpinBox* FSpnAngle = nullptr;
    TUxComboBox* FCmbValueMode = nullptr;
    TUxComboBox* FCmbCenterMode = nullptr;
    QWidget* FLayCenterPosition = nullptr;
    TCmdSpinBox* FSpnX = nullptr;
    TCmdSpinBox* FSpnY = nullptr;
};

// "Popup State Change": "Value" 0 opens the popup panel, 1 closes it, 2 toggles it.
class TFrame_CmdPopup : public TFrame_CmdBase {
    Q_OBJECT
public:
    explicit TFrame_CmdPopup(QWidget* AOwner = nullptr);
    TUxRadioButton* Rad_Popup() const { return FRadPopup; }
    TUxRadioButton* Rad_Close() const { return FRadClose; }
    TUxRadioButton* Rad_Toggle() const { return FRadToggle; }

protected:
    void LoadCommand(TInteractiveTarget* ATarget) override;

private:
    TUxRadioButton* FRadPopup = nullptr;
    TUxRadioButton* FRadClose = nullptr;
    TUxRadioButton* FRadToggle = nullptr;
};

// "Hover": nothing to edit.
class TFrame_CmdHover : public TFrame_CmdBase {
    Q_OBJECT
public:
    explicit TFrame_CmdHover(QWidget* AOwner = nullptr);
};

// "Switch Stack Panel": the sub-panel of a stack panel or the item of a content panel
// to show ("SelecedIndex").
class TFrame_StackPanelSwitch : public TFrame_CmdBase {
    Q_OBJECT
public:
    explicit TFrame_StackPanelSwitch(QWidget* AOwner = nullptr);
    TUxComboBox* Cmb_TargetCom() const { return FCmbTargetCom; }

protected:
    // Raises TVantException for a target that is neither a stack nor a content panel.
    void LoadCommand(TInteractiveTarget* ATarget) override;

private:
    TUxComboBox* FCmbTargetCom = nullptr;
};

// Binds the frames to their class names of the command table.
void RegisterInteractiveCmdFrames();
