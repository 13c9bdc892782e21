#include "foundation/bus/MessageCenter.h"

#include "foundation/core/VantException.h"

TCommand::TCommand(const QString& ACommandText, bool AAutoRelease)
    : FCommandText(ACommandText), FAutoRelease(AAutoRelease)
{
}

TCommand::TCommand(const QString& ACommandText, int AParamInt, bool AAutoRelease) : TCommand(ACommandText, AAutoRelease)
{
    FParamInt = AParamInt;
}

TCommand::TCommand(const QString& ACommandText, float AParamFloat, bool AAutoRelease)
    : TCommand(ACommandText, AAutoRelease)
{
    FParamFloat = AParamFloat;
}

TCommand::TCommand(const QString& ACommandText, QObject* AParamObject, bool AAutoRelease)
    : TCommand(ACommandText, AAutoRelease)
{
    FParamObject = AParamObject;
}

TCommand::TCommand(const QString& ACommandText, const QString& AParamStr, bool AAutoRelease)
    : TCommand(ACommandText, AAutoRelease)
{
    FParamStr = AParamStr;
}

namespace {

void CheckObservable(IMessageObservable* AObservable)
{
    if (!AObservable)
        throw TVantException(QStringLiteral("Observable is null."));
}

} // namespace

TMessageCenter* GetMessageCenter()
{
    static TMessageCenter center;
    return &center;
}

void TMessageCenter::RegObservable(IMessageObservable* AObservable)
{
    CheckObservable(AObservable);
    if (!FMessageList.contains(AObservable))
        FMessageList.append(AObservable);
}

void TMessageCenter::UnRegObservable(IMessageObservable* AObservable)
{
    CheckObservable(AObservable);
    // By identity alone: a receiver whose filter fails (often one half destroyed) must
    // still go, or the bus would call into it later.
    FMessageList.removeOne(AObservable);
}

void TMessageCenter::ClearAll()
{
    FMessageList.clear();
}

bool TMessageCenter::IsRegistered(IMessageObservable* AObservable) const
{
    return FMessageList.contains(AObservable);
}

void TMessageCenter::Dispatch(TCommand* ACommand)
{
    // Deleted after the walk, also when a receiver's error ends it.
    struct TReleaseGuard {
        TCommand* Command;
        ~TReleaseGuard()
        {
            if (Command->AutoRelease())
                delete Command;
        }
    } guard{ACommand};
    // Walk a copy from the last registered to the first, and skip receivers that left the
    // bus meanwhile: a receiver may unregister itself or others, or be deleted, during its
    // own DoCommand. Receivers registered during the walk are not called by this command.
    const QList<IMessageObservable*> receivers = FMessageList;
    for (auto it = receivers.crbegin(); it != receivers.crend(); ++it) {
        IMessageObservable* receiver = *it;
        if (!FMessageList.contains(receiver))
            continue;
        QStringList filter;
        try {
            filter = receiver->DoGetMessageFilter();
        } catch (...) {
            FMessageList.removeOne(receiver);
            continue;
        }
        if (filter.contains(ACommand->CommandText(), Qt::CaseSensitive))
            receiver->DoCommand(ACommand);
    }
}

void TMessageCenter::SendMessage(TCommand* ACommand)
{
    if (ACommand)
        Dispatch(ACommand);
}

void TMessageCenter::SendMessage(const QString& ACommandText)
{
    Dispatch(new TCommand(ACommandText, true));
}

void TMessageCenter::SendMessage(const QString& ACommandText, const QString& AParamStr)
{
    Dispatch(new TCommand(ACommandText, AParamStr, true));
}

void TMessageCenter::SendMessage(const QString& ACommandText, int AParamInt)
{
    Dispatch(new TCommand(ACommandText, AParamInt, true));
}

void TMessageCenter::SendMessage(const QString& ACommandText, bool AParamBool)
{
    auto* command = new TCommand(ACommandText, true);
    command->SetParamBool(AParamBool);
    Dispatch(command);
}

void TMessageCenter::SendMessage(const QString& ACommandText, QObject* AParamObject)
{
    Dispatch(new TCommand(ACommandText, AParamObject, true));
}

void TMessageCenter::SendMessage(const QString& ACommandText, void* AParamPointer)
{
    auto* command = new TCommand(ACommandText, true);
    command->SetParamPointer(AParamPointer);
    Dispatch(command);
}
