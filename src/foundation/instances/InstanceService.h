#pragma once
// The services that running instances of the program share through the instance
// coordinator (MultiInstanceManager.h). Each one owns one element of the shared state
// document and this instance's copy of it.

#include <QString>

#include "foundation/core/CommonInterfaced.h"
#include "foundation/core/VantTypes.h"

// Common base of the instance services; declares nothing.
class IInstanceService {
public:
    virtual ~IInstanceService() = default;
};

// Whether a user is signed in, with a change code that tells the other instances to
// refresh the account.
class IUserService : public IInstanceService {
public:
    virtual bool HasLogin() = 0;
    // Records this instance's sign-in state and publishes it.
    virtual void SetLogin(bool Login) = 0;
    // The listener told when another instance changed the sign-in state (replaces any
    // earlier one; nullptr clears it). Not owned.
    virtual void RegisterUserNotification(IUserInfoChange* UserNotification) = 0;
};

// One change code per asset library kind, so that the other instances reload a library
// that one of them changed.
class IAssetService : public IInstanceService {
public:
    // Marks a kind as changed by this instance and publishes it (nothing for a kind
    // without a registered entry).
    virtual void SetChanged(TLibType LibType) = 0;
    // Registers (or, with nullptr, clears) the library group that rebuilds a kind. Not owned.
    virtual void RegisterAssetBuilder(TLibType LibType, IAssetLibChange* AssetBuilder) = 0;
};

// The running instances.
class IProcessService : public IInstanceService {
public:
    // Enters this instance (the main window calls it when it is created).
    virtual void IncrementCount() = 0;
    // Takes this instance out (the main window calls it when it is destroyed).
    virtual void DecrementCount() = 0;
    // True when this is the only running instance.
    virtual bool IsNeedCleanTemp() = 0;
    // The number of running instances (entries of instances that died are dropped first).
    virtual int GetProcessCount() = 0;
};

// Which instance has which project file open.
class IProjectService : public IInstanceService {
public:
    // True when another running instance has the project file open.
    virtual bool IsProjectOpened(const QString& Path) = 0;
    // Records that this instance has the project open.
    virtual void SetOpenProject(const QString& Path) = 0;
    // Removes the project's record.
    virtual void SetCloseProject(const QString& Path) = 0;
    // Brings the window of the instance that has the project open to the front.
    virtual void OpenProjectByExternalInstance(const QString& Path) = 0;
};

// The TCP ports taken by the local preview servers of all instances.
class IWebService : public IInstanceService {
public:
    // A free port for a new preview server (not taken by this call).
    virtual int GetAvailablePort() = 0;
    virtual void SetUsePort(int Port) = 0;
    virtual void ReleaseProt(int Port) = 0;
};
