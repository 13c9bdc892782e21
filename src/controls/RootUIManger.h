#pragma once
// The window-wide input hub. The main window hands it every key, mouse and wheel event it
// receives (the six Reg* operations); any object adds a handler for one kind of event
// (Hook*) and removes it again (UnHook*). Popups use it to close on a click anywhere, the
// scroll layers to follow drags and the wheel outside their own bounds. While Disabled,
// no event reaches any handler.
//
// A handler is an object's member function; the pair (object, member function) names the
// entry: hooking it again changes nothing, and an object's entries go when it is
// destroyed. Handlers run in list order on a copy of the list taken when the event
// arrives; an entry removed meanwhile is skipped.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>

class QWidget;

class QGraphicsItem;

class TRootUIManger : public QObject {
public:
    using TKeyEvent = std::function<void(QObject* ASender, int& AKey, QChar& AKeyChar, Qt::KeyboardModifiers AShift)>;
    using TMouseEvent = std::function<void(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift,
                                           float AX, float AY)>;
    using TMouseMoveEvent = std::function<void(QObject* ASender, Qt::KeyboardModifiers AShift, float AX, float AY)>;
    using TMouseWheelEvent =
        std::function<void(QObject* ASender, Qt::KeyboardModifiers AShift, int AWheelDelta, bool& AHandled)>;

    // Event kinds, in the order of the lists and the stop-main flags.
    enum TEventKind { EkKeyDown, EkKeyUp, EkMouseDown, EkMouseUp, EkMouseMove, EkMouseWheel, EkCount };

    TRootUIManger();
    ~TRootUIManger() override;

    // ---- feeding: the main window, with its event's arguments (client coordinates) ----
    void RegKeyDown(int& AKey, QChar& AKeyChar, Qt::KeyboardModifiers AShift);
    void RegKeyUp(int& AKey, QChar& AKeyChar, Qt::KeyboardModifiers AShift);
    void RegMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    void RegMouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    // Also records the last mouse position.
    void RegMouseMove(Qt::KeyboardModifiers AShift, float AX, float AY);
    void RegMouseWheel(Qt::KeyboardModifiers AShift, int AWheelDelta, bool& AHandled);

    // ---- registering ----
    // Key-down, key-up and mouse-down handlers are not added while Disabled; the others
    // are. A handler already hooked stays where it is and leaves the flags alone.
    // Otherwise it is appended (a priority mouse-down handler goes to the front) and the
    // kind's stop-main flag takes AStopMain. AStopOther has no effect.
    template <class T>
    void HookKeyDown(T* AObject, void (T::*AMethod)(QObject*, int&, QChar&, Qt::KeyboardModifiers),
                     bool AIsPriority = false, bool AStopMain = false, bool AStopOther = false)
    {
        Add(EkKeyDown, MakeEntry(AObject, AMethod), AIsPriority, AStopMain, AStopOther);
    }
    template <class T>
    void HookKeyUp(T* AObject, void (T::*AMethod)(QObject*, int&, QChar&, Qt::KeyboardModifiers),
                   bool AIsPriority = false, bool AStopMain = false, bool AStopOther = false)
    {
        Add(EkKeyUp, MakeEntry(AObject, AMethod), AIsPriority, AStopMain, AStopOther);
    }
    template <class T>
    void HookMouseDown(T* AObject, void (T::*AMethod)(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float),
                       bool AIsPriority = false, bool AStopMain = false, bool AStopOther = false)
    {
        Add(EkMouseDown, MakeEntry(AObject, AMethod), AIsPriority, AStopMain, AStopOther);
    }
    template <class T>
    void HookMouseUp(T* AObject, void (T::*AMethod)(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float),
                     bool AIsPriority = false, bool AStopMain = false, bool AStopOther = false)
    {
        Add(EkMouseUp, MakeEntry(AObject, AMethod), AIsPriority, AStopMain, AStopOther);
    }
    template <class T>
    void HookMouseMove(T* AObject, void (T::*AMethod)(QObject*, Qt::KeyboardModifiers, float, float),
                       bool AIsPriority = false, bool AStopMain = false, bool AStopOther = false)
    {
        Add(EkMouseMove, MakeEntry(AObject, AMethod), AIsPriority, AStopMain, AStopOther);
    }
    template <class T>
    void HookMouseWheel(T* AObject, void (T::*AMethod)(QObject*, Qt::KeyboardModifiers, int, bool&),
                        bool AIsPriority = false, bool AStopMain = false, bool AStopOther = false)
    {
        Add(EkMouseWheel, MakeEntry(AObject, AMethod), AIsPriority, AStopMain, AStopOther);
    }

    // ---- removing (also while Disabled; the flags stay) ----
    template <class T>
    void UnHookKeyDown(T* AObject, void (T::*AMethod)(QObject*, int&, QChar&, Qt::KeyboardModifiers))
    {
        Remove(EkKeyDown, MakeEntry(AObject, AMethod));
    }
    template <class T>
    void UnHookKeyUp(T* AObject, void (T::*AMethod)(QObject*, int&, QChar&, Qt::KeyboardModifiers))
    {
        Remove(EkKeyUp, MakeEntry(AObject, AMethod));
    }
    template <class T>
    void UnHookMouseDown(T* AObject, void (T::*AMethod)(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float))
    {
        Remove(EkMouseDown, MakeEntry(AObject, AMethod));
    }
    template <class T>
    void UnHookMouseUp(T* AObject, void (T::*AMethod)(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float))
    {
        Remove(EkMouseUp, MakeEntry(AObject, AMethod));
    }
    template <class T>
    void UnHookMouseMove(T* AObject, void (T::*AMethod)(QObject*, Qt::KeyboardModifiers, float, float))
    {
        Remove(EkMouseMove, MakeEntry(AObject, AMethod));
    }
    template <class T>
    void UnHookMouseWheel(T* AObject, void (T::*AMethod)(QObject*, Qt::KeyboardModifiers, int, bool&))
    {
        Remove(EkMouseWheel, MakeEntry(AObject, AMethod));
    }

    // The number of handlers of a kind.
    int HookCount(TEventKind AKind) const { return int(FLists[AKind].size()); }

    // The last position RegMouseMove saw (main window client coordinates).
    QPointF LastMousePos() const { return FLastMousePos; }
    bool HasLastMousePos() const { return FHasLastMousePos; }

    // ---- shared switches ----
    bool StopMainKeyDown = false;
    bool StopMainKeyUp = false;
    bool StopMainMouseDown = false;
    bool StopMainMouseUp = false;
    bool StopMainMouseMove = false;
    // While set, the page work area leaves the wheel alone (no scrolling, no zooming).
    bool StopMainMouseWheel = false;
    // While set, nothing reaches a handler, and no key or mouse-down handler is added.
    bool Disabled = false;
    // Set while the pointer is over a scroll view of the preview; the hub never writes it.
    bool PreviewScrollViewHovered = false;

private:
    struct TEntry {
        QObject* Object = nullptr;
        std::type_index Type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> Method{};
        std::function<void(void*)> Call; // takes a pointer to the event's argument pack
        quint64 Serial = 0;
        bool Same(const TEntry& AOther) const
        {
            return Object == AOther.Object && Type == AOther.Type && Method == AOther.Method;
        }
    };

    template <class T, class M>
    static TEntry MakeEntry(T* AObject, M AMethod)
    {
        static_assert(sizeof(M) <= sizeof(TEntry::Method), "member function pointer too large");
        TEntry entry;
        entry.Object = AObject;
        entry.Type = typeid(M);
        std::memcpy(entry.Method.data(), &AMethod, sizeof(M));
        entry.Call = [AObject, AMethod](void* AArgs) { CallWith(AObject, AMethod, AArgs); };
        return entry;
    }

    struct TKeyArgs {
        int* Key;
        QChar* KeyChar;
        Qt::KeyboardModifiers Shift;
    };
    struct TMouseArgs {
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Shift;
        float X, Y;
    };
    struct TMoveArgs {
        Qt::KeyboardModifiers Shift;
        float X, Y;
    };
    struct TWheelArgs {
        Qt::KeyboardModifiers Shift;
        int Delta;
        bool* Handled;
    };
    template <class T>
    static void CallWith(T* AObject, void (T::*AMethod)(QObject*, int&, QChar&, Qt::KeyboardModifiers), void* AArgs)
    {
        auto* a = static_cast<TKeyArgs*>(AArgs);
        (AObject->*AMethod)(nullptr, *a->Key, *a->KeyChar, a->Shift);
    }
    template <class T>
    static void CallWith(T* AObject, void (T::*AMethod)(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float),
                         void* AArgs)
    {
        auto* a = static_cast<TMouseArgs*>(AArgs);
        (AObject->*AMethod)(nullptr, a->Button, a->Shift, a->X, a->Y);
    }
    template <class T>
    static void CallWith(T* AObject, void (T::*AMethod)(QObject*, Qt::KeyboardModifiers, float, float), void* AArgs)
    {
        auto* a = static_cast<TMoveArgs*>(AArgs);
        (AObject->*AMethod)(nullptr, a->Shift, a->X, a->Y);
    }
    template <class T>
    static void CallWith(T* AObject, void (T::*AMethod)(QObject*, Qt::KeyboardModifiers, int, bool&), void* AArgs)
    {
        auto* a = static_cast<TWheelArgs*>(AArgs);
        (AObject->*AMethod)(nullptr, a->Shift, a->Delta, *a->Handled);
    }

    void Add(TEventKind AKind, TEntry AEntry, bool AIsPriority, bool AStopMain, bool AStopOther);
    void Remove(TEventKind AKind, const TEntry& AEntry);
    void Dispatch(TEventKind AKind, void* AArgs);
    void ObjectDestroyed(QObject* AObject);
    bool& StopMainFlag(TEventKind AKind);

    std::array<QList<TEntry>, EkCount> FLists;
    quint64 FNextSerial = 1;
    QPointF FLastMousePos;
    bool FHasLastMousePos = false;
};

// The program's hub, made on first use.
TRootUIManger* GetRootUIManger();

// The main window, whose client coordinates the hub's points are in (nullptr: none yet).
void SetRootUIMainForm(QWidget* AForm);
QWidget* RootUIMainForm();
// A point of the hub (main window client coordinates) on the screen; without a main
// window the point as it is.
QPointF RootUIPointToGlobal(const QPointF& APoint);
// A point of the hub in the coordinates of AItem's scene, through the scene's view in the
// main window (its first view when none is there); false when the scene has no view.
bool RootUIPointToScene(const QGraphicsItem* AItem, const QPointF& APoint, QPointF& AScene);
