/*
 * Keeps a map from integer ID to observer and broadcasts messages to the observers in it.
 * GetObservers finds the registry among the owner's child objects or creates it there, so callers
 * that share an owner share one registry. Notify's shorter forms lead to the two-argument one,
 * which walks a copy of the map and checks each entry against the live map before calling it. The
 * map holds bare pointers and deletes no observer, so one has to be removed before it is
 * destroyed.
 */
#include "foundation/bus/Observers.h"

#include <memory>
#include <vector>

#include "foundation/core/VantException.h"

const QString TVantObservers::ObjectNameInOwner = QStringLiteral("__com_observer_vant_observers__20150418");

TVantObservers::TVantObservers(QObject* AOwner) : QObject(AOwner)
{
}

TVantObservers* TVantObservers::GetObservers(QObject* AOwner)
{
    if (!AOwner)
        throw TVantException(QStringLiteral("An observer registry needs an owner."));
    for (QObject* child : AOwner->children()) {
        // Name and class must both match: a child of another class with this name is passed over.
        if (child->objectName().compare(ObjectNameInOwner, Qt::CaseInsensitive) != 0)
            continue;
        if (auto* observers = qobject_cast<TVantObservers*>(child))
            return observers;
    }
    auto* observers = new TVantObservers(AOwner);
    observers->setObjectName(ObjectNameInOwner);
    return observers;
}

void TVantObservers::AddObserver(int ID, IVantObserver* Observer)
{
    // Checked first because emplace would silently keep the old entry. A null observer is accepted
    // and occupies its ID: IsObserving then answers true, while Notify skips it.
    if (FObservers.count(ID))
        throw TVantException(QStringLiteral("ID: ") + QString::number(ID) +
                             QStringLiteral(" are used by other controls。"));
    FObservers.emplace(ID, Observer);
}

void TVantObservers::RemoveObserver(int ID, IVantObserver* /*Observer*/)
{
    FObservers.erase(ID);
}

bool TVantObservers::IsObserving(int ID) const
{
    return FObservers.count(ID) != 0;
}

bool TVantObservers::TryIsObserving(int ID, IVantObserver*& AInt) const
{
    const auto it = FObservers.find(ID);
    AInt = it != FObservers.end() ? it->second : nullptr;
    return it != FObservers.end();
}

bool TVantObservers::CanObserver(int ID) const
{
    // Only answers the question; AddObserver and Notify do not consult it.
    return FCanObserverEvent ? FCanObserverEvent(ID) : true;
}

void TVantObservers::Notify()
{
    Notify(nullptr, false);
}

void TVantObservers::Notify(TVantMessage* AMessage)
{
    Notify(AMessage, false);
}

void TVantObservers::Notify(TVantMessage* AMessage, bool FreeMessage)
{
    // Takes ownership before the copy below allocates, so the message is freed even if that fails.
    std::unique_ptr<TVantMessage> owned(FreeMessage ? AMessage : nullptr);
    // A copy: an observer may remove itself or others while being told. One removed (or
    // replaced) meanwhile is not called.
    const std::vector<std::pair<int, IVantObserver*>> observers(FObservers.begin(), FObservers.end());
    for (const auto& [id, observer] : observers) {
        // Observers added during the walk are not in the copy and hear only the next message.
        const auto it = FObservers.find(id);
        if (!observer || it == FObservers.end() || it->second != observer)
            continue;
        observer->UpdateObserver(AMessage);
    }
}
