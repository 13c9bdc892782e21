#pragma once
// What every command editor frame shares:
// - TInteractiveFrameCmdHelper, owned by its frame: appends the animation and the delay
//   row, hands the edited command to them, and passes the command's change notifications
//   on to the frame's listeners: before-change always, after-change only while the frame
//   is not hidden and the value really changed.
// - TFrame_CmdBase: the frame itself, a widget with a top-aligned column of lines that
//   implements IInteractiveCmdParamPanel. Its SetCommandValue binds the helper (loading the
//   rows), then loads the frame's own controls with writing switched off, so that loading
//   changes no parameter and raises no event.

#include <QPointer>
#include <QWidget>

#include "editor/interactions/InteractiveCmdParamPanel.h"

class QHBoxLayout;
class QVBoxLayout;
class TAniFrameControl;
class TDelayFrameControl;

class TInteractiveFrameCmdHelper : public QObject {
    Q_OBJECT
public:
    // AFrame owns the helper and is the Sender of the relayed events; APanel is its interface.
    TInteractiveFrameCmdHelper(QWidget* AFrame, IInteractiveCmdParamPanel* APanel);

    // The rows, placed at the end of the frame's column (animation first, then delay).
    TAniFrameControl* AppendAnimate();
    TDelayFrameControl* AppendDelayFrame();
    TAniFrameControl* AnimateFrame() const { return FAnimateFrame; }
    TDelayFrameControl* DelayFrame() const { return FDelayFrame; }

    TInteractiveCommand* CommandValue() const { return FCommand; }
    // Unbinds the command bound before, gives the new one to the rows and binds its change
    // events to the relays.
    void SetCommandValue(TInteractiveCommand* AValue);

private:
    void CommandValueChangeBefore();
    void CommandValueChange(const QVariant& ANewValue, const QVariant& AOldValue);
    QVBoxLayout* FrameColumn() const;

    QWidget* FFrame = nullptr;
    IInteractiveCmdParamPanel* FPanel = nullptr;
    TInteractiveCommand* FCommand = nullptr;
    TAniFrameControl* FAnimateFrame = nullptr;
    TDelayFrameControl* FDelayFrame = nullptr;
};

class TFrame_CmdBase : public QWidget, public IInteractiveCmdParamPanel {
    Q_OBJECT
public:
    explicit TFrame_CmdBase(QWidget* AOwner = nullptr);

    void SetCommandValue(TInteractiveTarget* ATarget, TInteractiveCommand* ACmd) override;
    void SetOnCmdValueChange(const TNotifyEvent& AValue) override { FOnCmdValueChange = AValue; }
    TNotifyEvent OnCmdValueChange() const override { return FOnCmdValueChange; }
    void SetOnCommandValueChangeBefore(const TNotifyEvent& AValue) override { FOnCommandValueChangeBefore = AValue; }
    TNotifyEvent OnCommandValueChangeBefore() const override { return FOnCommandValueChangeBefore; }

    TInteractiveCommand* Command() const { return FCommand; }
    TInteractiveFrameCmdHelper* Helper() const { return FHelper; }

protected:
    // Loads the frame's own controls from the command (writing is off meanwhile).
    virtual void LoadCommand(TInteractiveTarget* ATarget) { Q_UNUSED(ATarget); }
    // A new line at the end of the frame's own lines: a widget of the row height with a
    // horizontal layout.
    QWidget* AddLine(const QString& AName, QHBoxLayout** ARow);
    // A line inside another one (shown and hidden on its own).
    static QWidget* AddSubLine(QWidget* AOwner, QHBoxLayout* AOwnerRow, const QString& AName, QHBoxLayout** ARow);
    // Writes the parameter while a command is bound and the frame is not loading.
    void WriteValue(const QString& AParam, const QVariant& AValue);
    bool IsLoading() const { return FLoading; }
    QVariant Value(const QString& AParam) const;
    // Fits the frame (and the area holding it) to its lines after one was shown or hidden.
    void AlignFrame();

    QVBoxLayout* FColumn = nullptr;
    TInteractiveCommand* FCommand = nullptr;
    TInteractiveFrameCmdHelper* FHelper = nullptr;

private:
    friend class TInteractiveFrameCmdHelper;
    TNotifyEvent FOnCmdValueChange;
    TNotifyEvent FOnCommandValueChangeBefore;
    bool FLoading = false;
};
