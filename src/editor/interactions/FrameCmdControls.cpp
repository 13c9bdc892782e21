/*
 * Provides an animation row, a delay row and the number box both use, which edit the parameters of
 * a bound command in place. SetCommand copies the command's values into the controls with FLoading
 * set; afterwards an edit goes from the control's change handler to the command's SetValue under
 * the parameter's name. The rows keep a plain pointer and don't own the command, so they must be
 * unbound or bound to another one before it is deleted. The style sheet and label helpers give the
 * surrounding frames the same look and line height.
 */
#include "editor/interactions/FrameCmdControls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "controls/ControlEx.h"
#include "foundation/forms/DialogForm.h"
#include "interactions/InteractiveEntries.h"

namespace {

// These names are the keys for both loading and writing; if the two differed, a row would show one
// parameter and store another.
const QString AniInterpolationParam = QStringLiteral("AniInterpolation");
const QString AniDurationParam = QStringLiteral("AniDuration");
const QString AniAutoReverseParam = QStringLiteral("AniAutoReverse");
const QString AniTypeOutParam = QStringLiteral("AniInterpolationTypeOut");
const QString DelayParam = QStringLiteral("Delay");

QHBoxLayout* NewRowLayout(QWidget* AOwner)
{
    auto* row = new QHBoxLayout(AOwner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

} // namespace

// =======================================================================================
// TCmdSpinBox

TCmdSpinBox::TCmdSpinBox(QWidget* AOwner, double AMin, double AMax, double AStep) : TUxSpinBox(AOwner)
{
    setDecimals(2);
    setRange(AMin, AMax);
    setSingleStep(AStep);
    // With tracking on, typing 150 would report 1, 15 and 150, and each would be written to the
    // command.
    setKeyboardTracking(false);
    setFixedSize(96, KCmdRowHeight);
}

QString TCmdSpinBox::ValueText(double AValue)
{
    if (AValue == 0)
        AValue = 0; // no "-0"
    // The 'f' format keeps large values free of exponents: 1000000 stays "1000000", while 1.50
    // becomes "1.5".
    return QLocale::c().toString(AValue, 'f', QLocale::FloatingPointShortest);
}

QString TCmdSpinBox::textFromValue(double AValue) const
{
    return ValueText(AValue);
}

bool TCmdSpinBox::event(QEvent* AEvent)
{
    // Qt sends ShortcutOverride before it runs a matching shortcut. Accepting it claims the key
    // for the box; ignoring it and returning false lets the shortcut run. While the line edit has
    // something to undo or redo, the base class handles the event as usual.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        const QLineEdit* edit = lineEdit();
        if ((key->matches(QKeySequence::Undo) && !edit->isUndoAvailable()) ||
            (key->matches(QKeySequence::Redo) && !edit->isRedoAvailable())) {
            // Nothing typed to take back: the window's undo and redo take the key.
            AEvent->ignore();
            return false;
        }
    }
    return TUxSpinBox::event(AEvent);
}

// =======================================================================================
// looks

QString CmdFrameStyleSheet()
{
    // The toolkit's looks, made compact for the frames' lines.
    static const QString sheet = DialogStyleSheet() +
        QStringLiteral("\nQLabel { color: #555555; font-size: 12px; }"
                       "\nTUxSpinBox { min-height: 18px; max-height: 22px; font-size: 12px; }"
                       "\nQComboBox { min-height: 18px; max-height: 22px; padding: 0 20px 0 6px; font-size: 12px; }"
                       "\nQCheckBox, QRadioButton { color: #333333; font-size: 12px; }");
    // Built once, on the first call. The added rules come after the dialog's, so at equal
    // specificity they win.
    return sheet;
}

QLabel* NewCmdLabel(const QString& AName, const QString& AText, QWidget* AOwner, int AWidth)
{
    auto* label = new QLabel(AText, AOwner);
    label->setObjectName(AName);
    label->setFixedHeight(KCmdRowHeight);
    // Zero leaves the label's width free. Both rows pass 56 for their first caption, so the boxes
    // after it start at the same x: 56 plus the spacing of 6.
    if (AWidth > 0)
        label->setFixedWidth(AWidth);
    return label;
}

// =======================================================================================
// TAniFrameControl

TAniFrameControl::TAniFrameControl(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("AniFrameControl"));
    setFixedHeight(KCmdRowHeight);
    QHBoxLayout* row = NewRowLayout(this);
    FLabAni = NewCmdLabel(QStringLiteral("Lab_Ani"), QStringLiteral("动画"), this, 56);
    FCmbAni = new TUxComboBox(this);
    FCmbAni->setObjectName(QStringLiteral("Cmb_Ani"));
    FCmbAni->addItems({QStringLiteral("无"), QStringLiteral("线性"), QStringLiteral("加速"), QStringLiteral("回退"),
                       QStringLiteral("伸缩"), QStringLiteral("弹跳")});
    FCmbAni->setFixedSize(96, KCmdRowHeight);
    FLabAniDuration = NewCmdLabel(QStringLiteral("Lab_AniDuartion"), QStringLiteral("执行时长"), this);
    FSpnAniDuration = new TCmdSpinBox(this, 0, 1000000, 100);
    FSpnAniDuration->setObjectName(QStringLiteral("Spn_AniDuration"));
    FChkAutoReverse = new TUxCheckBox(QStringLiteral("自动回转"), this);
    FChkAutoReverse->setObjectName(QStringLiteral("Chk_AutoReverse"));
    FChkOut = new TUxCheckBox(QStringLiteral("反向效果"), this);
    FChkOut->setObjectName(QStringLiteral("Chk_Out"));
    row->addWidget(FLabAni);
    row->addWidget(FCmbAni);
    row->addSpacing(6);
    row->addWidget(FLabAniDuration);
    row->addWidget(FSpnAniDuration);
    row->addSpacing(6);
    row->addWidget(FChkAutoReverse);
    row->addWidget(FChkOut);
    row->addStretch(1);

    connect(FCmbAni, &QComboBox::currentIndexChanged, this, [this](int AIndex) { EasingChanged(AIndex); });
    connect(FSpnAniDuration, &QDoubleSpinBox::valueChanged, this,
            [this](double AValue) { Write(AniDurationParam, AValue); });
    FChkAutoReverse->OnChange = [this](QObject*) { Write(AniAutoReverseParam, FChkAutoReverse->IsChecked()); };
    FChkOut->OnChange = [this](QObject*) { Write(AniTypeOutParam, FChkOut->IsChecked()); };
    // Done after the connections, so that EasingChanged sets the visibility of the other controls.
    // Nothing is written, since no command is bound yet.
    FCmbAni->setCurrentIndex(1);
}

void TAniFrameControl::SetCommand(TInteractiveCommand* AValue)
{
    FCommand = AValue;
    if (!FCommand)
        return;
    // The setters below can fire the same change handlers as a user's edit. Without this flag,
    // loading would write the values back to the command.
    FLoading = true;
    SetTypeIndex(FCommand->GetValue(AniInterpolationParam).toInt());
    SetDuration(FCommand->GetValue(AniDurationParam).toFloat());
    SetInterpolationTypeOut(FCommand->GetValue(AniTypeOutParam).toBool());
    SetAutoReverse(FCommand->GetValue(AniAutoReverseParam).toBool());
    FLoading = false;
}

int TAniFrameControl::TypeIndex() const
{
    return FCmbAni->currentIndex();
}

void TAniFrameControl::SetTypeIndex(int AValue)
{
    FCmbAni->setCurrentIndex(AValue);
    // The combo box doesn't signal when its index stays the same, so the visibility is brought up
    // to date here. The index is read back because an AValue outside the list leaves the box at
    // -1, which EasingChanged doesn't write.
    EasingChanged(FCmbAni->currentIndex());
}

float TAniFrameControl::Duration() const
{
    return FSpnAniDuration->Value();
}

void TAniFrameControl::SetDuration(float AValue)
{
    FSpnAniDuration->SetValue(AValue);
}

bool TAniFrameControl::AutoReverse() const
{
    return FChkAutoReverse->IsChecked();
}

void TAniFrameControl::SetAutoReverse(bool AValue)
{
    FChkAutoReverse->SetIsChecked(AValue);
}

bool TAniFrameControl::InterpolationTypeOut() const
{
    return FChkOut->IsChecked();
}

void TAniFrameControl::SetInterpolationTypeOut(bool AValue)
{
    FChkOut->SetIsChecked(AValue);
}

void TAniFrameControl::Write(const QString& AParam, const QVariant& AValue)
{
    // Edits made while no command is bound change only the controls; they are not kept for a
    // command bound later.
    if (FCommand && !FLoading)
        FCommand->SetValue(AParam, AValue);
}

void TAniFrameControl::EasingChanged(int AIndex)
{
    // Without an easing nothing is animated: no duration, nothing to reverse.
    const bool animated = AIndex != 0;
    FLabAniDuration->setVisible(animated);
    FSpnAniDuration->setVisible(animated);
    FChkAutoReverse->setVisible(animated);
    if (AIndex >= 0)
        Write(AniInterpolationParam, AIndex);
}

// =======================================================================================
// TDelayFrameControl

TDelayFrameControl::TDelayFrameControl(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("DelayFrameControl"));
    setFixedHeight(KCmdRowHeight);
    QHBoxLayout* row = NewRowLayout(this);
    FLabel5 = NewCmdLabel(QStringLiteral("Label5"), QStringLiteral("延迟"), this, 56);
    FSpnDelay = new TCmdSpinBox(this, 0, 1000000, 100);
    FSpnDelay->setObjectName(QStringLiteral("Spn_delay"));
    FSpnDelay->SetValue(0);
    FLabel6 = NewCmdLabel(QStringLiteral("Label6"), QStringLiteral("后执行"), this);
    row->addWidget(FLabel5);
    row->addWidget(FSpnDelay);
    row->addWidget(FLabel6);
    row->addStretch(1);
    connect(FSpnDelay, &QDoubleSpinBox::valueChanged, this, [this](double AValue) {
        // The same gate as in TAniFrameControl::Write: a row that is unbound or being loaded
        // stores nothing.
        if (FCommand && !FLoading)
            FCommand->SetValue(DelayParam, AValue);
    });
}

void TDelayFrameControl::SetCommand(TInteractiveCommand* AValue)
{
    FCommand = AValue;
    // Unbinding leaves the last delay showing, but edits no longer reach a command.
    if (!FCommand)
        return;
    FLoading = true;
    // A value that can't be read as a number loads as 0, the lowest the box allows.
    SetDelay(FCommand->GetValue(DelayParam).toFloat());
    FLoading = false;
}

float TDelayFrameControl::Delay() const
{
    return FSpnDelay->Value();
}

void TDelayFrameControl::SetDelay(float AValue)
{
    FSpnDelay->SetValue(AValue);
}
