#pragma once
// The base of service objects that are handed around through interface pointers but whose
// lifetime is explicit (documents, asset libraries, the catalogue, controllers...), and the
// small interfaces by which services tell each other of changes.
//
// Interfaces are abstract classes; whether an object supports one is asked with
// dynamic_cast. Holding an interface pointer never keeps an object alive: its owner
// deletes it.

#include <QList>
#include <QString>

class TCommonInterfaced;

// Told when a TCommonInterfaced it listens to is being destroyed.
class ICommonNotification {
public:
    virtual ~ICommonNotification() = default;
    virtual void DoFreeNotification(TCommonInterfaced* Sender) = 0;
};

// Registration of destruction listeners. Mind the names: RemoveFreeNotification
// registers a listener and FreeNotification unregisters it.
class ICommonRelease {
public:
    virtual ~ICommonRelease() = default;
    // Unregisters ANotification (nothing when null or not registered).
    virtual void FreeNotification(ICommonNotification* ANotification) = 0;
    // Registers ANotification (nothing when null or already registered).
    virtual void RemoveFreeNotification(ICommonNotification* ANotification) = 0;
};

// The signed-in user changed in another running instance.
class IUserInfoChange {
public:
    virtual ~IUserInfoChange() = default;
    virtual void DoUserInfoChanged() = 0;
};

// Another running instance changed the assets of a library kind: rebuild them.
class IAssetLibChange {
public:
    virtual ~IAssetLibChange() = default;
    virtual void BuildAssets() = 0;
};

// Comma-separated suggested icon sizes of a component kind, e.g. "16,24,32,48,64".
class IIconSizeRange {
public:
    virtual ~IIconSizeRange() = default;
    virtual QString GetRangeStrings() = 0;
};

class TCommonInterfaced : public ICommonRelease {
public:
    TCommonInterfaced() = default;
    // Tells every registered listener, in registration order, unless a subclass already
    // did so with NotifyDestroying.
    ~TCommonInterfaced() override;

    TCommonInterfaced(const TCommonInterfaced&) = delete;
    TCommonInterfaced& operator=(const TCommonInterfaced&) = delete;

    void FreeNotification(ICommonNotification* ANotification) override;
    void RemoveFreeNotification(ICommonNotification* ANotification) override;

    // Kept for owners; no behaviour here.
    bool AutoRelease() const { return FAutoRelease; }
    void SetAutoRelease(bool AValue) { FAutoRelease = AValue; }

protected:
    // Tells every listener that this object is being destroyed, then forgets them. A
    // subclass whose listeners need its own parts calls this first thing in its
    // destructor; the base destructor then has nobody left to tell. A listener that fails
    // is skipped and the others are still told.
    void NotifyDestroying();

    bool FAutoRelease = false;
    QList<ICommonNotification*> FList;
};
