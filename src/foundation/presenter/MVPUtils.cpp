#include "foundation/presenter/MVPUtils.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

// ---------------------------------------------------------------------------------------
// TMVPPresenter
// ---------------------------------------------------------------------------------------

TMVPPresenter::TMVPPresenter(QObject* AOwner) : QObject(AOwner)
{
}

TMVPPresenter::~TMVPPresenter()
{
    FObjectState.Include(CallingFreeNotify);
    if (QObject* view = FViewObject.data()) {
        disconnect(view, &QObject::destroyed, this, nullptr);
        FViewObject = nullptr;
        FView = nullptr;
        delete view;
    }
    FObservers.clear();
}

void TMVPPresenter::CreateView(QWidget* AParent, TParameter* AParameter)
{
    IMVPView* view = DoCreateView(AParent, AParameter);
    auto* object = dynamic_cast<QObject*>(view);
    if (!view || !object)
        throw EAssertionFailed(QStringLiteral("Assertion failure: the view must be a QObject"));
    FView = view;
    FViewObject = object;
    connect(object, &QObject::destroyed, this, [this] {
        // Another view may have replaced this one since; only a dead current view is
        // forgotten.
        if (!FViewObject)
            FView = nullptr;
    });
    view->SetPresenter(this);
    DoAfterCreateView();
}

QWidget* TMVPPresenter::GetViewObject(IMVPView* AView)
{
    return dynamic_cast<QWidget*>(AView);
}

void TMVPPresenter::DoShow()
{
    QWidget* widget = GetAssignViewObject();
    if (!widget)
        return;
    if (auto* form = qobject_cast<QDialog*>(widget))
        form->exec();
    else
        widget->setVisible(true);
}

void TMVPPresenter::CloseView()
{
    QWidget* widget = GetAssignViewObject();
    if (!widget)
        return;
    if (widget->isWindow())
        widget->close();
    else
        widget->hide();
}

void TMVPPresenter::Release()
{
    if (FObjectState.Contains(CallingFreeNotify))
        return;
    TPurgatory* purgatory = GetPurgatory();
    if (!purgatory)
        throw EInvalidOperation(QStringLiteral("Instance of \"%1\" not created").arg(QStringLiteral("TPurgatory")));
    purgatory->Add(this);
    FObjectState.Include(CallingRelease);
}

void TMVPPresenter::RegObserver(IMVPObserver* AObserver)
{
    if (AObserver && !FObservers.contains(AObserver))
        FObservers.append(AObserver);
}

void TMVPPresenter::UnregObserver(IMVPObserver* AObserver)
{
    if (AObserver)
        FObservers.removeAll(AObserver);
}

void TMVPPresenter::NotifyObservers()
{
    // A copy: an observer may unregister itself while it is told.
    const QList<IMVPObserver*> observers = FObservers;
    for (IMVPObserver* observer : observers)
        observer->PresenterNotify(this);
}

// ---------------------------------------------------------------------------------------
// TPurgatory
// ---------------------------------------------------------------------------------------

TPurgatory::TPurgatory(QObject* AOwner) : QObject(AOwner)
{
}

TPurgatory::~TPurgatory()
{
    FDestroying = true;
    delete FTimer;
    FTimer = nullptr;
    // Whatever still waits goes now, ready or not.
    while (!FInstanceList.isEmpty()) {
        QPointer<QObject> item = FInstanceList.takeFirst();
        if (item) {
            disconnect(item.data(), &QObject::destroyed, this, nullptr);
            delete item.data();
        }
    }
}

void TPurgatory::Add(QObject* AComponent)
{
    if (!AComponent || Contains(AComponent))
        return;
    // Checked first, so that a refused object is not left waiting.
    if (!FDestroying && !FTimer)
        CheckTimerService();
    connect(AComponent, &QObject::destroyed, this, &TPurgatory::ComponentDestroyed);
    FInstanceList.append(AComponent);
    StartTimer();
}

void TPurgatory::Remove(QObject* AComponent)
{
    if (!AComponent)
        return;
    for (qsizetype i = 0; i < FInstanceList.size(); ++i) {
        if (FInstanceList.at(i).data() == AComponent) {
            FInstanceList.removeAt(i);
            disconnect(AComponent, &QObject::destroyed, this, nullptr);
            break;
        }
    }
    StopTimerWhenEmpty();
}

bool TPurgatory::Contains(QObject* AComponent) const
{
    if (!AComponent)
        return false;
    for (const QPointer<QObject>& item : FInstanceList)
        if (item.data() == AComponent)
            return true;
    return false;
}

void TPurgatory::Clear()
{
    qsizetype i = 0;
    while (i < FInstanceList.size()) {
        QObject* item = FInstanceList.at(i).data();
        if (!item) {
            FInstanceList.removeAt(i);
            continue;
        }
        if (auto* waiting = dynamic_cast<IPurgatoryItem*>(item); waiting && !waiting->IsReadyToFree()) {
            ++i;
            continue;
        }
        FInstanceList.removeAt(i);
        disconnect(item, &QObject::destroyed, this, nullptr);
        // Freeing one object may free others of the list (its children): their entries
        // turn null and are dropped as the walk reaches them.
        delete item;
    }
    StopTimerWhenEmpty();
}

void TPurgatory::StartTimer()
{
    if (FDestroying || FTimer)
        return;
    CheckTimerService();
    FTimer = new QTimer(this);
    FTimer->setInterval(TimerInterval);
    connect(FTimer, &QTimer::timeout, this, &TPurgatory::Clear);
    FTimer->start();
}

void TPurgatory::CheckTimerService() const
{
    // Without an event dispatcher a timer would never tick and nothing would be freed.
    if (!QAbstractEventDispatcher::instance(thread()))
        throw EUnsupportedPlatformService(
            QStringLiteral("Unsupported platform service: %1").arg(QStringLiteral("IFMXTimerService")));
}

void TPurgatory::StopTimerWhenEmpty()
{
    if (!FInstanceList.isEmpty() || !FTimer)
        return;
    // Clear may run from the timer's own tick: let the timer go once the tick is over.
    FTimer->stop();
    FTimer->deleteLater();
    FTimer = nullptr;
}

void TPurgatory::ComponentDestroyed(QObject*)
{
    // The guard of the destroyed object is already null: drop every null entry.
    Compact();
    StopTimerWhenEmpty();
}

void TPurgatory::Compact()
{
    FInstanceList.removeIf([](const QPointer<QObject>& item) { return item.isNull(); });
}

// ---------------------------------------------------------------------------------------
// The process's purgatory
// ---------------------------------------------------------------------------------------

namespace {

TPurgatory* GPurgatory = nullptr;

// Made when the program starts; freed while the application object is destroyed, when
// the waiting objects can still be torn down normally.
const bool GPurgatoryMade = [] {
    CreatePurgatory();
    qAddPostRoutine(FreePurgatory);
    return true;
}();

} // namespace

TPurgatory* GetPurgatory()
{
    return GPurgatory;
}

TPurgatory* CreatePurgatory()
{
    if (!GPurgatory)
        GPurgatory = new TPurgatory;
    return GPurgatory;
}

void FreePurgatory()
{
    TPurgatory* purgatory = GPurgatory;
    GPurgatory = nullptr;
    delete purgatory;
}
