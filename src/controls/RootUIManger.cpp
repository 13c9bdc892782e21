#include "controls/RootUIManger.h"

#include <memory>

namespace {

template <typename List, typename Hook>
void AddHook(List& list, bool priority, Hook hook)
{
    for (const auto& h : list) {
        if (h.Owner == hook.Owner)
            return;
    }
    if (priority)
        list.prepend(hook);
    else
        list.append(hook);
}

template <typename List>
void RemoveHook(List& list, const void* owner)
{
    list.removeIf([owner](const auto& h) { return h.Owner == owner; });
}

} // namespace

void TRootUIManger::HookMouseDown(bool IsPriority, bool StopMain, bool StopOther, const void* Owner,
                                  TMouseDownHook Handler)
{
    AddHook(FMouseDown, IsPriority, THook<TMouseDownHook>{Owner, StopMain, StopOther, std::move(Handler), nullptr});
}

void TRootUIManger::UnHookMouseDown(const void* Owner)
{
    RemoveHook(FMouseDown, Owner);
}

void TRootUIManger::HookMouseWheel(bool IsPriority, bool StopMain, bool StopOther, const void* Owner,
                                   TMouseWheelHook Handler, QObject* Control)
{
    AddHook(FMouseWheel, IsPriority, THook<TMouseWheelHook>{Owner, StopMain, StopOther, std::move(Handler), Control});
}

void TRootUIManger::UnHookMouseWheel(const void* Owner)
{
    RemoveHook(FMouseWheel, Owner);
}

bool TRootUIManger::DispatchMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPointF& point)
{
    bool stopMain = false;
    const auto hooks = FMouseDown; // a handler may unhook itself
    for (const auto& h : hooks) {
        if (h.Handler)
            h.Handler(button, shift, point);
        stopMain = stopMain || h.StopMain;
        if (h.StopOther)
            break;
    }
    return stopMain;
}

bool TRootUIManger::DispatchMouseWheel(Qt::KeyboardModifiers shift, int delta, const QPointF& point)
{
    bool stopMain = MouseWheelStopMain;
    const auto hooks = FMouseWheel;
    for (const auto& h : hooks) {
        bool handled = false;
        if (h.Handler)
            h.Handler(shift, delta, point, handled);
        if (handled) {
            stopMain = stopMain || h.StopMain;
            if (h.StopOther)
                break;
        }
    }
    return stopMain;
}

TRootUIManger* GetRootUIManager()
{
    static const std::unique_ptr<TRootUIManger> manager = std::make_unique<TRootUIManger>();
    return manager.get();
}
