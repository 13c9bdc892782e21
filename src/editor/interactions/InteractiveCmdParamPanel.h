#pragma once
// What the interaction panel needs of a command's editor frame: it loads one command of
// a target, and tells before and after it changes one of the command's parameters, so
// that the panel can record the change as one undo step. The frames register their
// creation routine under the class name of the command table
// (RegisterInteractiveCmdFrameClass); the widget they create implements this interface.

#include "foundation/core/VantTypes.h"

class TInteractiveCommand;
class TInteractiveTarget;

class IInteractiveCmdParamPanel {
public:
    virtual ~IInteractiveCmdParamPanel() = default;
    // Loads the command of that target into the frame's controls. Loading changes nothing
    // that the panel listens to: the panel binds its handlers afterwards.
    virtual void SetCommandValue(TInteractiveTarget* ATarget, TInteractiveCommand* ACmd) = 0;
    // After a parameter of the command changed (the frame as Sender).
    virtual void SetOnCmdValueChange(const TNotifyEvent& AValue) = 0;
    virtual TNotifyEvent OnCmdValueChange() const = 0;
    // Before a parameter of the command changes (the frame as Sender).
    virtual void SetOnCommandValueChangeBefore(const TNotifyEvent& AValue) = 0;
    virtual TNotifyEvent OnCommandValueChangeBefore() const = 0;
};
