#pragma once
// The window-wide input hook hub: controls register handlers that see every mouse-down
// and mouse-wheel event of the main window before the window handles it.

#include <QList>
#include <QPointF>
#include <functional>

class QObject;

class TRootUIManger {
public:
    using TMouseDownHook = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, const QPointF&)>;
    // Sets handled to stop the handlers after it (when registered with StopOther).
    using TMouseWheelHook = std::function<void(Qt::KeyboardModifiers, int delta, const QPointF&, bool& handled)>;

    // Adds a handler unless one is registered already under the same owner; priority
    // handlers go to the front. StopMain keeps the main window from handling the event
    // itself; StopOther keeps the handlers after this one from seeing it.
    void HookMouseDown(bool IsPriority, bool StopMain, bool StopOther, const void* Owner, TMouseDownHook Handler);
    void UnHookMouseDown(const void* Owner);
    void HookMouseWheel(bool IsPriority, bool StopMain, bool StopOther, const void* Owner, TMouseWheelHook Handler,
                        QObject* Control = nullptr);
    void UnHookMouseWheel(const void* Owner);

    // Called by the main window for every event; true when the window must not handle it.
    bool DispatchMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPointF& point);
    bool DispatchMouseWheel(Qt::KeyboardModifiers shift, int delta, const QPointF& point);

    int MouseDownHookCount() const { return FMouseDown.size(); }
    int MouseWheelHookCount() const { return FMouseWheel.size(); }

    // While set, the page work area does not scroll with the wheel.
    bool MouseWheelStopMain = false;
    // While set, scroll layers made for the application frame ignore drags.
    bool AppScrollSuspended = false;

private:
    template <typename H>
    struct THook {
        const void* Owner;
        bool StopMain;
        bool StopOther;
        H Handler;
        QObject* Control;
    };
    QList<THook<TMouseDownHook>> FMouseDown;
    QList<THook<TMouseWheelHook>> FMouseWheel;
};

TRootUIManger* GetRootUIManager();
