#pragma once
// Observer registries: listeners keyed by integer id, kept by one registry per owning
// object, to which the owner broadcasts messages. UI thread only.
//
// Ids in use: 100 the start page and 101 the main window (recent-projects manager),
// 200 the user-information presenter (user manager).

#include <QObject>
#include <QString>
#include <functional>
#include <map>

// Base of the messages passed to observers.
class TVantMessage {
public:
    virtual ~TVantMessage() = default;
};

class IVantObserver {
public:
    virtual ~IVantObserver() = default;
    // AMessage may be null.
    virtual void UpdateObserver(TVantMessage* AMessage) = 0;
};

class TVantObservers : public QObject {
    Q_OBJECT
public:
    using TCanObserveEvent = std::function<bool(int ID)>;

    // The object name under which an owner keeps its registry.
    static const QString ObjectNameInOwner;

    explicit TVantObservers(QObject* AOwner = nullptr);

    // The registry that AOwner owns (its child named ObjectNameInOwner, case ignored),
    // made and handed to AOwner on first use. AOwner must not be null.
    static TVantObservers* GetObservers(QObject* AOwner);

    // Raises "ID: <id> are used by other controls。" when ID is taken; the registry is
    // then unchanged.
    void AddObserver(int ID, IVantObserver* Observer);
    // Removes whatever is registered under ID (Observer is not compared).
    void RemoveObserver(int ID, IVantObserver* Observer);
    virtual bool IsObserving(int ID) const;
    // AInt := the observer under ID or null; whether one was found.
    virtual bool TryIsObserving(int ID, IVantObserver*& AInt) const;
    // The veto's answer for ID when one is set, otherwise true.
    bool CanObserver(int ID) const;

    const TCanObserveEvent& CanObserverEvent() const { return FCanObserverEvent; }
    void SetCanObserverEvent(TCanObserveEvent AEvent) { FCanObserverEvent = std::move(AEvent); }

    // Calls UpdateObserver of every registered observer (in no promised order).
    void Notify();
    // Never deletes AMessage.
    void Notify(TVantMessage* AMessage);
    // Deletes AMessage afterwards when FreeMessage is set, also when an observer raises.
    void Notify(TVantMessage* AMessage, bool FreeMessage);

private:
    std::map<int, IVantObserver*> FObservers;
    TCanObserveEvent FCanObserverEvent;
};
