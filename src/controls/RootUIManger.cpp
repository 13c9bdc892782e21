/*
 * Routes input events to hooked member functions: each Reg* call packs its arguments into a local
 * struct, and Dispatch passes the struct's address to the handlers of that kind. The key, its
 * character and the wheel's handled flag travel as pointers, so a handler's change reaches later
 * handlers and the caller. Add and Remove keep the lists in step with one destroyed connection per
 * hooked object. The free functions hold the shared hub and the main form, and turn hub points
 * into screen and scene coordinates.
 */
#include "controls/RootUIManger.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>
#include <exception>
#include <memory>

#include "foundation/appstate/VantLoggers.h"

namespace {

QPointer<QWidget>& HubMainFormRef()
{
    // The QPointer turns null when the form is destroyed, so later callers get nullptr, not a
    // dangling pointer.
    static QPointer<QWidget> form;
    return form;
}

const char* HubKindName(TRootUIManger::TEventKind AKind)
{
    // Indexed by TEventKind, so the order must follow the enum.
    static const char* const names[] = {"KeyDown", "KeyUp", "MouseDown", "MouseUp", "MouseMove", "MouseWheel"};
    return names[AKind];
}

} // namespace

TRootUIManger::TRootUIManger() = default;

TRootUIManger::~TRootUIManger()
{
    for (auto& list : FLists)
        list.clear();
}

bool& TRootUIManger::StopMainFlag(TEventKind AKind)
{
    switch (AKind) {
    case EkKeyDown:
        return StopMainKeyDown;
    case EkKeyUp:
        return StopMainKeyUp;
    case EkMouseDown:
        return StopMainMouseDown;
    case EkMouseUp:
        return StopMainMouseUp;
    case EkMouseMove:
        return StopMainMouseMove;
    default:
        return StopMainMouseWheel;
    }
}

void TRootUIManger::Add(TEventKind AKind, TEntry AEntry, bool AIsPriority, bool AStopMain, bool AStopOther)
{
    Q_UNUSED(AStopOther);
    if (Disabled && (AKind == EkKeyDown || AKind == EkKeyUp || AKind == EkMouseDown))
        return;
    QList<TEntry>& list = FLists[AKind];
    for (const TEntry& entry : list)
        if (entry.Same(AEntry))
            return;
    // The object's entries go with it (watched once, whatever it hooks).
    bool watched = false;
    for (const auto& other : FLists)
        for (const TEntry& entry : other)
            if (entry.Object == AEntry.Object)
                watched = true;
    if (!watched && AEntry.Object)
        connect(AEntry.Object, &QObject::destroyed, this, &TRootUIManger::ObjectDestroyed);
    // A handler unhooked and hooked again during a pass gets a new serial, so Dispatch skips its
    // old copy and the new entry waits for the next event.
    AEntry.Serial = FNextSerial++;
    // The latest priority handler runs first: hooking A, then B, gives B, A.
    if (AKind == EkMouseDown && AIsPriority)
        list.prepend(std::move(AEntry));
    else
        list.append(std::move(AEntry));
    StopMainFlag(AKind) = AStopMain;
}

void TRootUIManger::Remove(TEventKind AKind, const TEntry& AEntry)
{
    QList<TEntry>& list = FLists[AKind];
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].Same(AEntry)) {
            list.removeAt(i);
            break;
        }
    }
    // The destroyed connection serves the object's entries of every kind, so it stays until the
    // last one is gone.
    for (const auto& other : FLists)
        for (const TEntry& entry : other)
            if (entry.Object == AEntry.Object)
                return;
    if (AEntry.Object)
        disconnect(AEntry.Object, &QObject::destroyed, this, &TRootUIManger::ObjectDestroyed);
}

void TRootUIManger::ObjectDestroyed(QObject* AObject)
{
    // Compares the address only; the object's derived parts are already gone when destroyed is
    // emitted.
    for (auto& list : FLists)
        list.removeIf([AObject](const TEntry& AEntry) { return AEntry.Object == AObject; });
}

void TRootUIManger::Dispatch(TEventKind AKind, void* AArgs)
{
    if (Disabled)
        return;
    // The list as it stands now; a handler may hook or unhook (itself or others) while
    // the pass runs: an entry gone by its turn is skipped.
    const QList<TEntry> pass = FLists[AKind];
    for (const TEntry& entry : pass) {
        bool present = false;
        for (const TEntry& live : FLists[AKind])
            if (live.Serial == entry.Serial) {
                present = true;
                break;
            }
        if (!present)
            continue;
        // An exception ends the pass without reaching the caller: if the second of three handlers
        // throws, the third misses this event.
        try {
            entry.Call(AArgs);
        } catch (const std::exception& e) {
            qWarning("Input hub: a %s handler failed: %s", HubKindName(AKind), e.what());
            TVantLogger::Submit(QStringLiteral("TRootUIManger.Reg%1").arg(QLatin1String(HubKindName(AKind))));
            return;
        } catch (...) {
            qWarning("Input hub: a %s handler failed", HubKindName(AKind));
            TVantLogger::Submit(QStringLiteral("TRootUIManger.Reg%1").arg(QLatin1String(HubKindName(AKind))));
            return;
        }
    }
}

void TRootUIManger::RegKeyDown(int& AKey, QChar& AKeyChar, Qt::KeyboardModifiers AShift)
{
    TKeyArgs args{&AKey, &AKeyChar, AShift};
    Dispatch(EkKeyDown, &args);
}

void TRootUIManger::RegKeyUp(int& AKey, QChar& AKeyChar, Qt::KeyboardModifiers AShift)
{
    TKeyArgs args{&AKey, &AKeyChar, AShift};
    Dispatch(EkKeyUp, &args);
}

void TRootUIManger::RegMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY)
{
    TMouseArgs args{AButton, AShift, AX, AY};
    Dispatch(EkMouseDown, &args);
}

void TRootUIManger::RegMouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY)
{
    TMouseArgs args{AButton, AShift, AX, AY};
    Dispatch(EkMouseUp, &args);
}

void TRootUIManger::RegMouseMove(Qt::KeyboardModifiers AShift, float AX, float AY)
{
    // Stored before Dispatch, so handlers reading LastMousePos see this move; it is stored even
    // while Disabled.
    FLastMousePos = QPointF(AX, AY);
    FHasLastMousePos = true;
    TMoveArgs args{AShift, AX, AY};
    Dispatch(EkMouseMove, &args);
}

void TRootUIManger::RegMouseWheel(Qt::KeyboardModifiers AShift, int AWheelDelta, bool& AHandled)
{
    // Dispatch does not look at the handled flag; later handlers still run after one sets it.
    TWheelArgs args{AShift, AWheelDelta, &AHandled};
    Dispatch(EkMouseWheel, &args);
}

TRootUIManger* GetRootUIManger()
{
    static const std::unique_ptr<TRootUIManger> manager = std::make_unique<TRootUIManger>();
    return manager.get();
}

void SetRootUIMainForm(QWidget* AForm)
{
    HubMainFormRef() = AForm;
}

QWidget* RootUIMainForm()
{
    return HubMainFormRef().data();
}

QPointF RootUIPointToGlobal(const QPointF& APoint)
{
    QWidget* form = RootUIMainForm();
    return form ? QPointF(form->mapToGlobal(APoint)) : APoint;
}

bool RootUIPointToScene(const QGraphicsItem* AItem, const QPointF& APoint, QPointF& AScene)
{
    // AScene is left untouched on failure.
    QGraphicsScene* owner = AItem ? AItem->scene() : nullptr;
    if (!owner || owner->views().isEmpty())
        return false;
    QGraphicsView* view = owner->views().first();
    QWidget* form = RootUIMainForm();
    // Comparing window() finds the view however deeply it is nested in the form.
    for (QGraphicsView* candidate : owner->views())
        if (form && candidate->window() == form) {
            view = candidate;
            break;
        }
    // Goes through screen coordinates because the chosen view may sit in another window.
    const QPointF local = view->viewport()->mapFromGlobal(RootUIPointToGlobal(APoint));
    // viewportTransform maps scene to viewport, scrolling included, so its inverse is needed: at
    // scale 2 scrolled by 100, local x 50 gives (50 + 100) / 2 = 75.
    AScene = view->viewportTransform().inverted().map(local);
    return true;
}
