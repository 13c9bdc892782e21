#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <thread>

#include "foundation/presenter/MVPUtils.h"

namespace {

QStringList Log;

class TTestDialogView : public QDialog, public IMVPView {
public:
    using QDialog::QDialog;
    // Logging from the destructor makes a double free or a leak show up as a wrong count of "view
    // freed". OnDestroy runs while this class's members still exist, which lets a test call back
    // into the presenter in the middle of destruction.
    ~TTestDialogView() override
    {
        Log << QStringLiteral("view freed");
        if (OnDestroy)
            OnDestroy();
    }
    void SetPresenter(IMVPPresenter* APresenter) override
    {
        Presenter = APresenter;
        Log << QStringLiteral("view presenter");
    }
    IMVPPresenter* Presenter = nullptr;
    std::function<void()> OnDestroy;
};

class TTestControlView : public QWidget, public IMVPView {
public:
    using QWidget::QWidget;
    ~TTestControlView() override { Log << QStringLiteral("view freed"); }
    void SetPresenter(IMVPPresenter*) override { Log << QStringLiteral("view presenter"); }
};

// A view that is no QObject.
class TPlainView : public IMVPView {
public:
    void SetPresenter(IMVPPresenter*) override {}
};

// Selects what DoCreateView hands back: a dialog, a plain widget, null, or a view that is no
// QObject. The last two are the results CreateView must reject.
enum TViewKind { VkDialog, VkControl, VkNone, VkPlain };

class TTestPresenter : public TMVPPresenter {
public:
    explicit TTestPresenter(TViewKind kind, QObject* owner = nullptr) : TMVPPresenter(owner), Kind(kind) {}
    ~TTestPresenter() override { Log << QStringLiteral("presenter freed"); }
    // Casts across from the view interface to the concrete dialog, so it gives null both when
    // there is no view and when the view is of another kind.
    TTestDialogView* Dialog() const { return dynamic_cast<TTestDialogView*>(View()); }

    TViewKind Kind;
    TParameter* Received = nullptr;

protected:
    IMVPView* DoCreateView(QWidget* AParent, TParameter* AParameter) override
    {
        // Kept so that a test can compare addresses and see that the caller's parameter arrives as
        // the same object.
        Received = AParameter;
        Log << QStringLiteral("create view");
        switch (Kind) {
        case VkDialog:
            return new TTestDialogView(AParent);
        case VkControl:
            return new TTestControlView(AParent);
        case VkPlain:
            // The address of a member: this view belongs to the presenter object itself and must
            // not be deleted separately.
            return &Plain;
        case VkNone:
            break;
        }
        return nullptr;
    }
    void DoAfterCreateView() override { Log << QStringLiteral("after create"); }

private:
    TPlainView Plain;
};

class TObserver : public IMVPObserver {
public:
    explicit TObserver(QString name) : Name(std::move(name)) {}
    void PresenterNotify(TMVPPresenter*) override { Log << Name; }
    QString Name;
};

class MVPUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log.clear();
        // A fatal assertion in SetUp skips the test body, so a test that frees the shared
        // purgatory without creating it again makes the following ones fail here rather than
        // crash.
        ASSERT_NE(GetPurgatory(), nullptr);
    }
    // Waits until the purgatory has nothing left.
    static bool PurgatoryEmptied()
    {
        // qWaitFor processes events while it waits, which is what lets the purgatory's timer tick.
        // It gives up after 2000 ms and returns false.
        return QTest::qWaitFor([] { return GetPurgatory()->Count() == 0; }, 2000);
    }
};

TEST_F(MVPUtilsTest, CreateViewHandsThePresenterToTheViewThenFinishes)
{
    TTestPresenter presenter(VkDialog);
    TParameter parameter;
    parameter.ParamStr = QStringLiteral("x");
    presenter.CreateView(nullptr, &parameter);
    // The order matters: the view knows its presenter before DoAfterCreateView runs, so that hook
    // may rely on the connection.
    EXPECT_EQ(Log, (QStringList{"create view", "view presenter", "after create"}));
    EXPECT_EQ(presenter.Received, &parameter);
    ASSERT_NE(presenter.Dialog(), nullptr);
    EXPECT_EQ(presenter.Dialog()->Presenter, &presenter);
    EXPECT_EQ(presenter.GetAssignViewObject(), presenter.Dialog());
}

TEST_F(MVPUtilsTest, ViewThatIsMissingOrNoQObjectFailsTheAssertion)
{
    for (TViewKind kind : {VkNone, VkPlain}) {
        TTestPresenter presenter(kind);
        // Both kinds end in the same exception, and View() stays null afterwards, so a rejected
        // view is not left half attached.
        EXPECT_THROW(presenter.CreateView(nullptr, nullptr), EAssertionFailed);
        EXPECT_EQ(presenter.View(), nullptr);
    }
}

TEST_F(MVPUtilsTest, ModalViewShowsUntilClosedAndGoesWithThePresenter)
{
    auto* presenter = new TTestPresenter(VkDialog);
    presenter->CreateView(nullptr, nullptr);
    QPointer<QDialog> view = presenter->Dialog();
    bool wasVisible = false;
    // Show blocks for a dialog, so the check and the closing are queued beforehand and run inside
    // the dialog's own event loop. Without the CloseView call the test would hang in Show.
    QTimer::singleShot(0, [&] {
        wasVisible = view && view->isVisible();
        presenter->CloseView();
    });
    presenter->Show(); // returns when the dialog closes
    EXPECT_TRUE(wasVisible);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->isVisible());
    // Closing has merely hidden the dialog, as the QPointer still being set shows. It is the
    // presenter's destructor that frees it.
    delete presenter;
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(Log.count(QStringLiteral("view freed")), 1);
}

TEST_F(MVPUtilsTest, ControlViewIsShownAndHidden)
{
    QWidget parent;
    parent.show();
    TTestPresenter presenter(VkControl);
    presenter.CreateView(&parent, nullptr);
    QWidget* view = presenter.GetAssignViewObject();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &parent);
    // Hidden explicitly so that the visibility checked next can come from nothing but Show.
    view->hide();
    presenter.Show();
    EXPECT_TRUE(view->isVisible());
    presenter.CloseView();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(parent.isVisible());
}

TEST_F(MVPUtilsTest, WithoutViewShowAndCloseDoNothing)
{
    TTestPresenter presenter(VkDialog);
    // No CreateView has run, so both calls meet a presenter without a view.
    presenter.Show();
    presenter.CloseView();
    EXPECT_EQ(presenter.GetAssignViewObject(), nullptr);
}

TEST_F(MVPUtilsTest, ReleasedPresenterIsFreedOnceShortlyAfterwards)
{
    QPointer<TTestPresenter> presenter = new TTestPresenter(VkDialog);
    presenter->CreateView(nullptr, nullptr);
    QPointer<QDialog> view = presenter->Dialog();
    EXPECT_FALSE(presenter->Released());
    EXPECT_FALSE(GetPurgatory()->IsTimerRunning());

    // The second call must not queue the presenter again: Count stays 1, and later "presenter
    // freed" appears once.
    presenter->Release();
    presenter->Release();
    EXPECT_TRUE(presenter->Released());
    EXPECT_TRUE(presenter->ObjectState().Contains(CallingRelease));
    EXPECT_EQ(GetPurgatory()->Count(), 1);
    EXPECT_TRUE(GetPurgatory()->IsTimerRunning());
    EXPECT_TRUE(presenter); // not inside the handler that released it

    ASSERT_TRUE(PurgatoryEmptied());
    EXPECT_TRUE(presenter.isNull());
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(Log.count(QStringLiteral("presenter freed")), 1);
    EXPECT_EQ(Log.count(QStringLiteral("view freed")), 1);
    EXPECT_FALSE(GetPurgatory()->IsTimerRunning());
}

TEST_F(MVPUtilsTest, ViewDyingFirstIsNotTouchedAgain)
{
    QPointer<TTestPresenter> presenter = new TTestPresenter(VkDialog);
    presenter->CreateView(nullptr, nullptr);
    presenter->Release();
    // Deletes the view while its presenter is still waiting. The presenter has to forget the
    // pointer at once, or its own destructor would free the view a second time.
    delete presenter->Dialog();
    EXPECT_EQ(presenter->View(), nullptr);
    EXPECT_EQ(presenter->GetAssignViewObject(), nullptr);
    ASSERT_TRUE(PurgatoryEmptied());
    EXPECT_TRUE(presenter.isNull());
    EXPECT_EQ(Log, (QStringList{"create view", "view presenter", "after create", "view freed", "presenter freed"}));
}

TEST_F(MVPUtilsTest, ModelessViewGoesWithTheReleasedPresenterOrDiesFirstWithItsWindow)
{
    // The panel's presenter is released when the preview stops; the window holding the
    // panel either outlives it or is closed first.
    for (bool windowDiesFirst : {false, true}) {
        SCOPED_TRACE(windowDiesFirst);
        Log.clear();
        auto* window = new QWidget;
        window->show();
        QPointer<TTestPresenter> presenter = new TTestPresenter(VkControl);
        presenter->CreateView(window, nullptr);
        QPointer<QWidget> view = presenter->GetAssignViewObject();
        ASSERT_TRUE(view);
        // As the widget starts hidden, the check after Show proves that Show made it visible.
        view->hide();
        presenter->Show();
        EXPECT_TRUE(view->isVisible());

        presenter->Release();
        if (windowDiesFirst) {
            delete window;
            // Null marks the window as gone, so the block at the end of the loop neither inspects
            // nor deletes it again.
            window = nullptr;
            EXPECT_TRUE(view.isNull());
            EXPECT_EQ(presenter->View(), nullptr);
        }
        ASSERT_TRUE(PurgatoryEmptied());
        EXPECT_TRUE(presenter.isNull());
        EXPECT_TRUE(view.isNull());
        EXPECT_EQ(Log.count(QStringLiteral("presenter freed")), 1);
        EXPECT_EQ(Log.count(QStringLiteral("view freed")), 1);
        if (window) {
            // When the window outlives the presenter, the freed view must also have left the
            // window's child list, or deleting the window would reach it again.
            EXPECT_TRUE(window->findChildren<QWidget*>().isEmpty());
            delete window;
        }
    }
}

TEST_F(MVPUtilsTest, ThreadWithoutTimerServiceRefusesToCollect)
{
    // A thread Qt did not start has no event dispatcher: a timer could never tick there.
    QString message;
    bool refused = false;
    int left = -1;
    // The results are written to captured locals and checked after join, which keeps the
    // assertions on the main thread and makes the reads safe from a race.
    std::thread worker([&] {
        TPurgatory purgatory;
        QObject object;
        try {
            purgatory.Add(&object);
        } catch (const EUnsupportedPlatformService& e) {
            refused = true;
            message = e.Message();
        }
        // The refused object must not stay in the list. It lives on the stack, so a purgatory that
        // kept it would try to free it when it goes out of scope.
        left = purgatory.Count();
    });
    worker.join();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(message.contains(QStringLiteral("IFMXTimerService"))) << message.toStdString();
    EXPECT_EQ(left, 0);
}

TEST_F(MVPUtilsTest, PresenterFreedByItsOwnerLeavesThePurgatory)
{
    auto* owner = new QObject;
    QPointer<TTestPresenter> presenter = new TTestPresenter(VkControl, owner);
    presenter->Release();
    EXPECT_EQ(GetPurgatory()->Count(), 1);
    // The presenter dies as a QObject child while still queued. Its entry has to vanish with it,
    // or the next tick would delete a dangling pointer.
    delete owner; // frees the presenter
    EXPECT_TRUE(presenter.isNull());
    EXPECT_EQ(GetPurgatory()->Count(), 0);
    EXPECT_FALSE(GetPurgatory()->IsTimerRunning());
    // Three timer intervals give a tick left over by mistake the time to do its damage before the
    // count is checked.
    QTest::qWait(3 * TPurgatory::TimerInterval);
    EXPECT_EQ(Log.count(QStringLiteral("presenter freed")), 1);
}

TEST_F(MVPUtilsTest, ReleaseWhileBeingDestroyedDoesNothing)
{
    auto* presenter = new TTestPresenter(VkDialog);
    presenter->CreateView(nullptr, nullptr);
    // The view, freed by the presenter's destructor, asks to release its presenter.
    presenter->Dialog()->OnDestroy = [presenter] { presenter->Release(); };
    // The chain is: presenter destructor, view destructor, OnDestroy, Release. Queuing at that
    // point would leave a pointer to a presenter that is already going.
    delete presenter;
    EXPECT_EQ(GetPurgatory()->Count(), 0);
    EXPECT_FALSE(GetPurgatory()->IsTimerRunning());
}

TEST_F(MVPUtilsTest, ReleaseWithoutPurgatoryRaises)
{
    TTestPresenter presenter(VkControl);
    FreePurgatory();
    try {
        presenter.Release();
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Instance of \"TPurgatory\" not created"));
    }
    // A release that failed leaves the presenter unmarked, so it does not claim to be on its way
    // out.
    EXPECT_FALSE(presenter.Released());
    // Puts the shared purgatory back, since SetUp of the following tests requires it.
    CreatePurgatory();
}

// An object that asks to wait until it is ready.
class TBusyItem : public QObject, public IPurgatoryItem {
public:
    bool Ready = false;
    bool IsReadyToFree() override { return Ready; }
};

TEST_F(MVPUtilsTest, ObjectsNotReadyWaitForALaterTick)
{
    TPurgatory purgatory;
    QPointer<TBusyItem> busy = new TBusyItem;
    QPointer<QObject> plain = new QObject;
    // Four calls leave two entries: null is ignored and the second Add of the busy item changes
    // nothing.
    purgatory.Add(nullptr);
    purgatory.Add(busy);
    purgatory.Add(plain);
    purgatory.Add(busy);
    EXPECT_EQ(purgatory.Count(), 2);
    EXPECT_TRUE(purgatory.Contains(busy));

    // Clear frees what is ready and keeps the rest. The timer goes on running, as the busy item
    // must be asked again.
    purgatory.Clear();
    EXPECT_TRUE(plain.isNull());
    EXPECT_FALSE(busy.isNull());
    EXPECT_TRUE(purgatory.IsTimerRunning());

    busy->Ready = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return busy.isNull(); }, 2000));
    EXPECT_EQ(purgatory.Count(), 0);
    EXPECT_FALSE(purgatory.IsTimerRunning());
}

TEST_F(MVPUtilsTest, RemoveTakesAnObjectBackWithoutFreeingIt)
{
    TPurgatory purgatory;
    QObject object;
    purgatory.Add(&object);
    purgatory.Remove(nullptr);
    // Taking the object back is essential here, because the purgatory would otherwise free a stack
    // object.
    purgatory.Remove(&object);
    EXPECT_FALSE(purgatory.Contains(&object));
    EXPECT_FALSE(purgatory.IsTimerRunning());
    purgatory.Clear(); // nothing to free: the stack object stays untouched
}

TEST_F(MVPUtilsTest, ParentAndChildWaitingTogetherAreFreedOnce)
{
    TPurgatory purgatory;
    QPointer<QObject> parent = new QObject;
    QPointer<QObject> child = new QObject(parent);
    QPointer<QObject> other = new QObject;
    purgatory.Add(parent);
    purgatory.Add(child);
    purgatory.Add(other);
    // Freeing the parent also destroys the child, which is itself an entry. The pass must notice
    // that the child has gone and still reach the third object.
    purgatory.Clear();
    EXPECT_TRUE(parent.isNull());
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(purgatory.Count(), 0);
}

TEST_F(MVPUtilsTest, PurgatoryFreesWhatIsLeftWhenItGoes)
{
    QPointer<QObject> object = new QObject;
    {
        // The inner scope ends without any event loop running, so the object can be freed by
        // nothing but the purgatory's destructor.
        TPurgatory purgatory;
        purgatory.Add(object);
    }
    EXPECT_TRUE(object.isNull());
}

TEST_F(MVPUtilsTest, ObserversAreToldOnceInRegistrationOrder)
{
    TTestPresenter presenter(VkControl);
    TObserver a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c"));
    // Null is ignored on both calls. Registering b, a, b, c and removing c leaves b, a: the
    // repeated b is neither doubled nor moved to the end.
    presenter.RegObserver(nullptr);
    presenter.RegObserver(&b);
    presenter.RegObserver(&a);
    presenter.RegObserver(&b);
    presenter.RegObserver(&c);
    presenter.UnregObserver(nullptr);
    presenter.UnregObserver(&c);
    presenter.NotifyObservers();
    EXPECT_EQ(Log, (QStringList{"b", "a"}));
}

} // namespace
