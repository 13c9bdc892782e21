#include "foundation/core/CommonInterfaced.h"

TCommonInterfaced::~TCommonInterfaced()
{
    NotifyDestroying();
}

void TCommonInterfaced::FreeNotification(ICommonNotification* ANotification)
{
    if (ANotification)
        FList.removeOne(ANotification);
}

void TCommonInterfaced::RemoveFreeNotification(ICommonNotification* ANotification)
{
    if (ANotification && !FList.contains(ANotification))
        FList.append(ANotification);
}

void TCommonInterfaced::NotifyDestroying()
{
    // Each listener is taken off the list before it is told: one that unregisters itself
    // or a later listener while being told does not disturb the walk.
    while (!FList.isEmpty()) {
        ICommonNotification* listener = FList.takeFirst();
        try {
            listener->DoFreeNotification(this);
        } catch (...) {
            // A failing listener must not keep the others from being told.
        }
    }
}
