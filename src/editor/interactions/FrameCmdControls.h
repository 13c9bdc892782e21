#pragma once
// The two rows that most command editor frames end with, and the number box they share:
// - TAniFrameControl: the animation row: easing ("AniInterpolation"), duration
//   ("AniDuration"), auto-reverse ("AniAutoReverse") and the reverse effect
//   ("AniInterpolationTypeOut"). Duration and auto-reverse show only with an easing.
// - TDelayFrameControl: the delay row ("Delay", in milliseconds).
// - TCmdSpinBox: a number box of the frames; it shows its value in the shortest form with
//   "." in every locale ("200", "1.5") and reports a value once the edit is done (Return,
//   leaving the box, a step), not at every key. Undo and redo keys are the box's own only
//   while its typing has something to undo or redo; otherwise they reach the window, so
//   that Ctrl+Z right after Return undoes the change just made.
// Setting a row's Command loads the row and writes nothing; an edit writes its parameter
// through TInteractiveCommand::SetValue while a command is bound.

#include <QVariant>
#include <QWidget>

#include "controls/small/SmallControls.h"

class QHBoxLayout;
class QLabel;
class TInteractiveCommand;
class TUxCheckBox;
class TUxComboBox;

class TCmdSpinBox : public TUxSpinBox {
    Q_OBJECT
public:
    // A box over that range, with that step.
    TCmdSpinBox(QWidget* AOwner, double AMin, double AMax, double AStep);
    // The shortest text of a value with "." ("-0" reads "0").
    static QString ValueText(double AValue);
    // The text of the box's value.
    QString ValueText() const { return ValueText(value()); }

protected:
    QString textFromValue(double AValue) const override;
    bool event(QEvent* AEvent) override;
};

// The height of the rows and of the frames' lines.
constexpr int KCmdRowHeight = 22;

// The looks of a command frame and its rows (labels, boxes, lists, radios and checks).
QString CmdFrameStyleSheet();
// A caption of a frame's line.
QLabel* NewCmdLabel(const QString& AName, const QString& AText, QWidget* AOwner, int AWidth = 0);

class TAniFrameControl : public QWidget {
    Q_OBJECT
public:
    explicit TAniFrameControl(QWidget* AOwner = nullptr);

    TInteractiveCommand* Command() const { return FCommand; }
    // Binds the row to a command and loads it (nullptr unbinds and keeps the controls).
    void SetCommand(TInteractiveCommand* AValue);

    int TypeIndex() const;
    void SetTypeIndex(int AValue);
    float Duration() const;
    void SetDuration(float AValue);
    bool AutoReverse() const;
    void SetAutoReverse(bool AValue);
    bool InterpolationTypeOut() const;
    void SetInterpolationTypeOut(bool AValue);

    QLabel* Lab_Ani() const { return FLabAni; }
    TUxComboBox* Cmb_Ani() const { return FCmbAni; }
    QLabel* Lab_AniDuartion() const { return FLabAniDuration; }
    TCmdSpinBox* Spn_AniDuration() const { return FSpnAniDuration; }
    TUxCheckBox* Chk_AutoReverse() const { return FChkAutoReverse; }
    TUxCheckBox* Chk_Out() const { return FChkOut; }

private:
    void Write(const QString& AParam, const QVariant& AValue);
    void EasingChanged(int AIndex);

    TInteractiveCommand* FCommand = nullptr;
    bool FLoading = false;
    QLabel* FLabAni = nullptr;
    TUxComboBox* FCmbAni = nullptr;
    QLabel* FLabAniDuration = nullptr;
    TCmdSpinBox* FSpnAniDuration = nullptr;
    TUxCheckBox* FChkAutoReverse = nullptr;
    TUxCheckBox* FChkOut = nullptr;
};

class TDelayFrameControl : public QWidget {
    Q_OBJECT
public:
    explicit TDelayFrameControl(QWidget* AOwner = nullptr);

    TInteractiveCommand* Command() const { return FCommand; }
    // Binds the row to a command and loads the box from "Delay".
    void SetCommand(TInteractiveCommand* AValue);
    float Delay() const;
    void SetDelay(float AValue);

    QLabel* Label5() const { return FLabel5; }
    TCmdSpinBox* Spn_delay() const { return FSpnDelay; }
    QLabel* Label6() const { return FLabel6; }

private:
    TInteractiveCommand* FCommand = nullptr;
    bool FLoading = false;
    QLabel* FLabel5 = nullptr;
    TCmdSpinBox* FSpnDelay = nullptr;
    QLabel* FLabel6 = nullptr;
};
