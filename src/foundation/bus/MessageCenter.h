#pragma once
// The command bus: one object per process to which receivers register. A sender posts a
// named command with a few parameters; every registered receiver whose filter lists that
// name executes it, synchronously, on the calling (UI) thread. No locks: UI thread only.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// A command on the bus. All parameters start empty.
class TCommand {
public:
    using TCallProc = std::function<void(QObject*)>;

    TCommand(const QString& ACommandText, bool AAutoRelease);
    TCommand(const QString& ACommandText, int AParamInt, bool AAutoRelease);
    TCommand(const QString& ACommandText, float AParamFloat, bool AAutoRelease);
    TCommand(const QString& ACommandText, QObject* AParamObject, bool AAutoRelease);
    TCommand(const QString& ACommandText, const QString& AParamStr, bool AAutoRelease);
    TCommand(const QString& ACommandText, const char* AParamStr, bool AAutoRelease)
        : TCommand(ACommandText, QString::fromUtf8(AParamStr), AAutoRelease)
    {
    }
    virtual ~TCommand() = default;

    TCommand(const TCommand&) = delete;
    TCommand& operator=(const TCommand&) = delete;

    // The command's name; receivers match it exactly (case-sensitive).
    const QString& CommandText() const { return FCommandText; }
    void SetCommandText(const QString& AValue) { FCommandText = AValue; }
    // When true, the bus deletes the command once it has been dispatched.
    bool AutoRelease() const { return FAutoRelease; }
    void SetAutoRelease(bool AValue) { FAutoRelease = AValue; }

    const QString& ParamStr() const { return FParamStr; }
    void SetParamStr(const QString& AValue) { FParamStr = AValue; }
    // ParamBool and ParamInt also carry results back from receivers.
    bool ParamBool() const { return FParamBool; }
    void SetParamBool(bool AValue) { FParamBool = AValue; }
    int ParamInt() const { return FParamInt; }
    void SetParamInt(int AValue) { FParamInt = AValue; }
    float ParamFloat() const { return FParamFloat; }
    void SetParamFloat(float AValue) { FParamFloat = AValue; }
    // Not owned by the command.
    QObject* ParamObject() const { return FParamObject; }
    void SetParamObject(QObject* AValue) { FParamObject = AValue; }
    // A hook a receiver calls with an object it creates for the command.
    const TCallProc& CallProc() const { return FCallProc; }
    void SetCallProc(TCallProc AValue) { FCallProc = std::move(AValue); }
    // A record agreed between sender and receiver; not owned.
    void* ParamPointer() const { return FParamPointer; }
    void SetParamPointer(void* AValue) { FParamPointer = AValue; }

private:
    QString FCommandText;
    bool FAutoRelease = false;
    QString FParamStr;
    bool FParamBool = false;
    int FParamInt = 0;
    float FParamFloat = 0;
    QObject* FParamObject = nullptr;
    TCallProc FCallProc;
    void* FParamPointer = nullptr;
};

// A receiver on the bus.
class IMessageObservable {
public:
    virtual ~IMessageObservable() = default;
    virtual void DoCommand(TCommand* ACommand) = 0;
    // The command names this receiver accepts.
    virtual QStringList DoGetMessageFilter() = 0;
};

class TMessageCenter {
public:
    TMessageCenter(const TMessageCenter&) = delete;
    TMessageCenter& operator=(const TMessageCenter&) = delete;

    // Appends the receiver unless it is registered already. Null raises "Observable is null.".
    void RegObservable(IMessageObservable* AObservable);
    // Removes the receiver when registered. Null raises "Observable is null.".
    void UnRegObservable(IMessageObservable* AObservable);
    void ClearAll();
    bool IsRegistered(IMessageObservable* AObservable) const;
    int Count() const { return static_cast<int>(FMessageList.size()); }

    // Dispatch: the receivers are walked from the last registered to the first; one whose
    // filter raises is dropped silently; one whose filter lists the command's name gets
    // DoCommand. An error from DoCommand reaches the sender and ends the walk. A command
    // with AutoRelease is deleted afterwards in every case.
    void SendMessage(TCommand* ACommand);
    void SendMessage(const QString& ACommandText);
    // These build a command with AutoRelease and the one parameter set.
    void SendMessage(const QString& ACommandText, const QString& AParamStr);
    void SendMessage(const QString& ACommandText, const char* AParamStr)
    {
        SendMessage(ACommandText, QString::fromUtf8(AParamStr));
    }
    void SendMessage(const QString& ACommandText, int AParamInt);
    void SendMessage(const QString& ACommandText, bool AParamBool);
    void SendMessage(const QString& ACommandText, QObject* AParamObject);
    void SendMessage(const QString& ACommandText, void* AParamPointer);

private:
    // The one instance is made by GetMessageCenter; nobody else can construct one.
    TMessageCenter() = default;
    ~TMessageCenter() = default;
    friend TMessageCenter* GetMessageCenter();

    void Dispatch(TCommand* ACommand);

    QList<IMessageObservable*> FMessageList;
};

// The process's command bus, made on first use and destroyed at exit.
TMessageCenter* GetMessageCenter();
