/*
 * Connects a command's editor frame with the panel around it. TFrame_CmdBase lays out its lines in
 * one column and owns a TInteractiveFrameCmdHelper, which binds the command to the optional
 * animation and delay rows. An edit runs through WriteValue, or through a row's own write, to the
 * command, whose change callbacks come back through the helper to the panel's handlers with the
 * frame as sender. Rows have to be appended before SetCommandValue, as it loads only those that
 * exist by then.
 */
#include "editor/interactions/InteractiveFrameCmdHelper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/interactions/FrameCmdControls.h"
#include "interactions/InteractiveEntries.h"

namespace {

// The space between the lines of a frame, and around them.
constexpr int KCmdLineSpacing = 10;
constexpr int KCmdFramePadding = 10;

} // namespace

// =======================================================================================
// TInteractiveFrameCmdHelper

TInteractiveFrameCmdHelper::TInteractiveFrameCmdHelper(QWidget* AFrame, IInteractiveCmdParamPanel* APanel)
    : QObject(AFrame), FFrame(AFrame), FPanel(APanel)
{
}

// Null when the frame has no vertical box layout; an appended row is then a child of the frame
// that no layout places.
QVBoxLayout* TInteractiveFrameCmdHelper::FrameColumn() const
{
    return qobject_cast<QVBoxLayout*>(FFrame->layout());
}

TAniFrameControl* TInteractiveFrameCmdHelper::AppendAnimate()
{
    FAnimateFrame = new TAniFrameControl(FFrame);
    if (QVBoxLayout* column = FrameColumn())
        column->addWidget(FAnimateFrame);
    return FAnimateFrame;
}

TDelayFrameControl* TInteractiveFrameCmdHelper::AppendDelayFrame()
{
    FDelayFrame = new TDelayFrameControl(FFrame);
    if (QVBoxLayout* column = FrameColumn())
        column->addWidget(FDelayFrame);
    return FDelayFrame;
}

void TInteractiveFrameCmdHelper::SetCommandValue(TInteractiveCommand* AValue)
{
    // The earlier command is let go first, or its later changes would still be reported as changes
    // of this frame.
    if (FCommand) {
        FCommand->OnValueChange = nullptr;
        FCommand->OnValueChangeBefore = nullptr;
    }
    FCommand = AValue;
    // The rows load before the callbacks are attached below, so that loading them can't reach the
    // panel.
    if (FAnimateFrame)
        FAnimateFrame->SetCommand(AValue);
    if (FDelayFrame)
        FDelayFrame->SetCommand(AValue);
    if (!FCommand)
        return;
    // The command outlives its frame (the panel frees frames while the command stays in
    // the component's data): the relays do nothing once the helper is gone.
    const QPointer<TInteractiveFrameCmdHelper> self(this);
    FCommand->OnValueChangeBefore = [self](TInteractiveCommand*) {
        if (self)
            self->CommandValueChangeBefore();
    };
    FCommand->OnValueChange = [self](const QString&, const QVariant& ANewValue, const QVariant& AOldValue) {
        if (self)
            self->CommandValueChange(ANewValue, AOldValue);
    };
}

void TInteractiveFrameCmdHelper::CommandValueChangeBefore()
{
    // The handler is looked up at each change, so the panel may set or replace it after the
    // command was bound.
    if (const TNotifyEvent handler = FPanel->OnCommandValueChangeBefore())
        handler(FFrame);
}

void TInteractiveFrameCmdHelper::CommandValueChange(const QVariant& ANewValue, const QVariant& AOldValue)
{
    // The notice before a change has no such filter, so the panel can get a "before" without an
    // "after" when the frame is hidden or the value ends up the same.
    if (FFrame->isHidden() || ANewValue == AOldValue)
        return;
    if (const TNotifyEvent handler = FPanel->OnCmdValueChange())
        handler(FFrame);
}

// =======================================================================================
// TFrame_CmdBase

TFrame_CmdBase::TFrame_CmdBase(QWidget* AOwner) : QWidget(AOwner)
{
    setStyleSheet(CmdFrameStyleSheet());
    FColumn = new QVBoxLayout(this);
    FColumn->setAlignment(Qt::AlignTop);
    FColumn->setContentsMargins(KCmdFramePadding, KCmdFramePadding, KCmdFramePadding, KCmdFramePadding);
    FColumn->setSpacing(KCmdLineSpacing);
    FColumn->setSizeConstraint(QLayout::SetMinimumSize);
    FHelper = new TInteractiveFrameCmdHelper(this, this);
}

void TFrame_CmdBase::SetCommandValue(TInteractiveTarget* ATarget, TInteractiveCommand* ACmd)
{
    FCommand = ACmd;
    // The helper goes first and attaches the callbacks, so they are live while LoadCommand runs;
    // FLoading keeps WriteValue from storing what the controls signal meanwhile.
    FHelper->SetCommandValue(ACmd);
    if (ACmd) {
        FLoading = true;
        try {
            LoadCommand(ATarget);
        } catch (...) {
            // A flag left set would make WriteValue drop every later edit.
            FLoading = false;
            throw;
        }
        FLoading = false;
    }
    AlignFrame();
}

QWidget* TFrame_CmdBase::AddLine(const QString& AName, QHBoxLayout** ARow)
{
    auto* line = new QWidget(this);
    line->setObjectName(AName);
    line->setFixedHeight(KCmdRowHeight);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    FColumn->addWidget(line);
    if (ARow)
        *ARow = row;
    return line;
}

QWidget* TFrame_CmdBase::AddSubLine(QWidget* AOwner, QHBoxLayout* AOwnerRow, const QString& AName, QHBoxLayout** ARow)
{
    auto* line = new QWidget(AOwner);
    line->setObjectName(AName);
    line->setFixedHeight(KCmdRowHeight);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    AOwnerRow->addWidget(line);
    if (ARow)
        *ARow = row;
    return line;
}

void TFrame_CmdBase::WriteValue(const QString& AParam, const QVariant& AValue)
{
    if (!FCommand || FLoading)
        return;
    // A text that reads as the number stored is the same value (the move boxes write
    // texts over numbers).
    const QVariant old = FCommand->GetValue(AParam);
    // With 12.5 stored as a number, the text "12.50" is dropped, while "13" is written, and so is
    // "abc", which is no number. A stored text isn't compared here, so "12.0" over "12" is passed
    // on.
    if (AValue.typeId() == QMetaType::QString && old.typeId() != QMetaType::QString && old.isValid()) {
        bool isNumber = false;
        const double number = AValue.toString().toDouble(&isNumber);
        if (isNumber && old.canConvert<double>() && old.toDouble() == number)
            return;
    }
    FCommand->SetValue(AParam, AValue);
}

QVariant TFrame_CmdBase::Value(const QString& AParam) const
{
    return FCommand ? FCommand->GetValue(AParam) : QVariant();
}

void TFrame_CmdBase::AlignFrame()
{
    // Measured with the looks the frame's style sheet gives (fonts, paddings).
    ensurePolished();
    // Brings the layout up to date first, so that the size hint below counts lines added or hidden
    // since the last pass.
    FColumn->activate();
    // Takes the larger value in each direction: a hint of 200 x 90 with a minimum of 220 x 80
    // gives 220 x 90.
    resize(sizeHint().expandedTo(minimumSizeHint()));
    // The panel's area under the frame follows the frame's size.
    if (QWidget* area = parentWidget(); area && !area->layout())
        area->resize(size());
}
