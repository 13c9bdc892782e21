#pragma once
// Presenters and their views. A presenter creates its view through an overridable
// factory, shows and closes it, and frees it with itself. A presenter that must outlive
// the event handler releasing it hands itself to the purgatory, which frees it on the UI
// thread a few milliseconds later.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"

class QTimer;
class QWidget;
class IMVPPresenter;
class TMVPPresenter;

VANT_DECLARE_EXCEPTION(EAssertionFailed, TVantException)
VANT_DECLARE_EXCEPTION(EInvalidOperation, TVantException)
// The thread has no timer service (no event dispatcher) for the purgatory's timer.
VANT_DECLARE_EXCEPTION(EUnsupportedPlatformService, TVantException)

// A view learns its presenter. Every view is a QObject; each view form implements an
// interface derived from this one with its own further operations.
class IMVPView {
public:
    virtual ~IMVPView() = default;
    virtual void SetPresenter(IMVPPresenter* APresenter) = 0;
};

class TParameter;

class IMVPPresenter {
public:
    virtual ~IMVPPresenter() = default;
    virtual void CreateView(QWidget* AParent, TParameter* AParameter) = 0;
};

class IMVPObserver {
public:
    virtual ~IMVPObserver() = default;
    virtual void PresenterNotify(TMVPPresenter* APresenter) = 0;
};

class IMVPObservable {
public:
    virtual ~IMVPObservable() = default;
    virtual void RegObserver(IMVPObserver* AObserver) = 0;
    virtual void UnregObserver(IMVPObserver* AObserver) = 0;
    virtual void NotifyObservers() = 0;
};

// Optional values handed to a view being created. Owned by the caller; the object and
// the pointer are not owned.
class TParameter {
public:
    float ParamFloat = 0;
    int ParamInteger = 0;
    QString ParamStr;
    bool ParamBool = false;
    QObject* ParamObject = nullptr;
    void* ParamPointer = nullptr;
};

enum TPresenterObjectState { CallingFreeNotify, CallingRelease };
using TPresenterObjectStates = TSet<TPresenterObjectState>;

class TMVPPresenter : public QObject, public IMVPObservable, public IMVPPresenter {
    Q_OBJECT
public:
    explicit TMVPPresenter(QObject* AOwner = nullptr);
    // Frees a view that still exists.
    ~TMVPPresenter() override;

    // Asks DoCreateView for the view, which must exist and be a QObject (EAssertionFailed
    // otherwise), watches its destruction, hands it this presenter, then DoAfterCreateView.
    void CreateView(QWidget* AParent, TParameter* AParameter) override;
    void Show() { DoShow(); }
    // Closes a form view, hides a control view; nothing without a view.
    void CloseView();

    // Hands the presenter to the purgatory for freeing shortly afterwards; nothing while
    // it is being destroyed. EInvalidOperation when no purgatory exists.
    void Release();
    // True once destruction or Release has begun: callers must not use it any more.
    bool Released() const { return !FObjectState.IsEmpty(); }
    TPresenterObjectStates ObjectState() const { return FObjectState; }

    IMVPView* View() const { return FViewObject ? FView : nullptr; }
    // The view as a widget, when it is one.
    static QWidget* GetViewObject(IMVPView* AView);
    QWidget* GetAssignViewObject() const { return GetViewObject(View()); }

    void RegObserver(IMVPObserver* AObserver) override;
    void UnregObserver(IMVPObserver* AObserver) override;
    void NotifyObservers() override;
    const QList<IMVPObserver*>& Observers() const { return FObservers; }

protected:
    virtual IMVPView* DoCreateView(QWidget* AParent, TParameter* AParameter) = 0;
    // A form view is shown modally (returns when it closes), a control view made
    // visible; nothing without a view.
    virtual void DoShow();
    virtual void DoAfterCreateView() {}

    QList<IMVPObserver*> FObservers;
    IMVPView* FView = nullptr;
    TPresenterObjectStates FObjectState;

private:
    // Guards FView: null once the view object has been destroyed.
    QPointer<QObject> FViewObject;
};

// A waiting object that may ask the purgatory to try again at the next tick.
class IPurgatoryItem {
public:
    virtual ~IPurgatoryItem() = default;
    virtual bool IsReadyToFree() = 0;
};

// The process's collector of released objects. It holds them weakly: an object destroyed
// elsewhere while waiting simply leaves the list.
class TPurgatory : public QObject {
    Q_OBJECT
public:
    explicit TPurgatory(QObject* AOwner = nullptr);
    // Frees every object still waiting.
    ~TPurgatory() override;

    // Appends the object (nothing for null or one already waiting) and starts the timer;
    // EUnsupportedPlatformService naming "IFMXTimerService" when the purgatory's thread
    // has no event dispatcher to run it.
    void Add(QObject* AComponent);
    // Takes the object out of the list without freeing it; the timer stops with the list.
    void Remove(QObject* AComponent);
    bool Contains(QObject* AComponent) const;
    // Frees every waiting object that is ready; the others wait for the next tick.
    void Clear();

    int Count() const { return static_cast<int>(FInstanceList.size()); }
    bool IsTimerRunning() const { return FTimer != nullptr; }

    // The tick interval in milliseconds.
    static constexpr int TimerInterval = 10;

private:
    void StartTimer();
    void CheckTimerService() const;
    void StopTimerWhenEmpty();
    void ComponentDestroyed(QObject* AComponent);
    void Compact();

    QList<QPointer<QObject>> FInstanceList;
    QTimer* FTimer = nullptr;
    bool FDestroying = false;
};

// The process's purgatory: made when the program starts, freed (with whatever still waits
// in it) when the application object goes away. nullptr before and after.
TPurgatory* GetPurgatory();
// Makes the purgatory when there is none; frees it. The program's start-up and shutdown
// call these; tests use them to get a fresh one.
TPurgatory* CreatePurgatory();
void FreePurgatory();
