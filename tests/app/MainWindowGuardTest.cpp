// The application's event guard around the main window: a fault of a handler is logged with
// its stack, told once per event as a notice that blocks nothing, and the window and its
// project go on working; timers, queued calls and posted events pass the same guard.
#include <QTimer>

#include "MainWindowFixture.h"
#include "app/VantApplication.h"
#include "controls/PromptWindows.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/VantException.h"

namespace vantplex::test {
namespace {

    // A handler with a fault: runs its procedure for every event of one type (and one key).
    class TFaultyHandler : public QObject {
    public:
        // Installed on the application object, the filter sees an event before its receiver does,
        // whichever object that is. The procedure therefore runs inside the delivery of a real
        // event, and what it throws comes out of that delivery. A key of 0 means the type alone
        // decides.
        TFaultyHandler(QEvent::Type AType, std::function<void()> AProc, int AKey = 0)
            : FType(AType), FKey(AKey), FProc(std::move(AProc))
        {
            qApp->installEventFilter(this);
        }
        ~TFaultyHandler() override { qApp->removeEventFilter(this); }

        bool eventFilter(QObject* AWatched, QEvent* AEvent) override
        {
            // The key is read only when FKey is set, so a non-key type must be used with key 0:
            // for KFaultEvent the test stops at FKey == 0 and the cast to QKeyEvent is never made.
            // When FProc throws, the return below is not reached.
            if (AEvent->type() == FType && (FKey == 0 || static_cast<QKeyEvent*>(AEvent)->key() == FKey))
                FProc();
            return QObject::eventFilter(AWatched, AEvent);
        }

    private:
        QEvent::Type FType;
        int FKey;
        std::function<void()> FProc;
    };

    // A number from the range Qt leaves to applications, so Qt's own events do not set off a
    // handler waiting for it.
    constexpr QEvent::Type KFaultEvent = QEvent::Type(QEvent::User + 53);

    class MainWindowGuardTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            MainWindowTest::SetUp();
            // What the guard catches here is expected: it is collected instead of failing.
            FPrevious = TVantApplication::SetFailureProc([this](const QString& AText) { Caught.append(AText); });
        }
        void TearDown() override
        {
            // The collecting procedure captures this fixture, so the previous one is put back
            // before the fixture goes away.
            TVantApplication::SetFailureProc(FPrevious);
            SetApplicationMainForm(nullptr);
            MainWindowTest::TearDown();
        }

        TFrm_Main* StartWithProject()
        {
            TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
            SetApplicationMainForm(form);
            return form;
        }

        // The search is recursive and includes hidden notices. Earlier notices count for as long
        // as they exist, which is why a later check may expect 2 or compare with a count taken
        // before.
        QList<TToast*> Toasts() const { return Form->findChildren<TToast*>(); }

        // Counts the stack lines of a report, those that begin with "[0x": a message line followed
        // by three such lines gives 3.
        static int FrameLines(const QString& AText)
        {
            int frames = 0;
            for (const QString& line : AText.split(QLatin1Char('\n')))
                frames += line.startsWith(QLatin1String("[0x"));
            return frames;
        }

        QStringList Caught;

    private:
        std::function<void(const QString&)> FPrevious;
    };

    TEST_F(MainWindowGuardTest, AFaultyKeyHandlerIsLoggedWithItsStackToldOnceAndTheProjectStaysOpen)
    {
        TFrm_Main* form = StartWithProject();
        PointAt(QPointF(300, 200));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        ASSERT_TRUE(form->ProjectManager()->CanSave());

        // Limited to F12, so the B key typed further down still reaches the page while this
        // handler is installed.
        TFaultyHandler fault(
            QEvent::KeyPress, [] { throw TVantException(QStringLiteral("Broken handler")); }, Qt::Key_F12);
        // The counter is static and may already hold faults from earlier tests, so only its growth
        // by one is checked.
        const int caughtBefore = TVantApplication::CaughtCount();
        Type(Qt::Key_F12);

        // Logged: the event, the message and the stack of the exception.
        ASSERT_EQ(Caught.size(), 1);
        EXPECT_EQ(TVantApplication::CaughtCount(), caughtBefore + 1);
        EXPECT_TRUE(Caught[0].startsWith(QLatin1String(TVantApplication::LogModule))) << Caught[0].toStdString();
        EXPECT_TRUE(Caught[0].contains(QLatin1String("KeyPress"))) << Caught[0].toStdString();
        EXPECT_TRUE(Caught[0].contains(QLatin1String("Broken handler"))) << Caught[0].toStdString();
        EXPECT_GE(FrameLines(Caught[0]), 3) << Caught[0].toStdString();
        // Collecting the text in Caught does not replace the log: the message must be in the log
        // file as well.
        EXPECT_TRUE(ReadFileBytes(GetSysLogFileName()).contains("Broken handler"));
        // One notice, over the window, that blocks nothing.
        const QList<TToast*> toasts = Toasts();
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts[0]->Label()->text(), TVantApplication::NoticeText(QStringLiteral("Broken handler")));
        EXPECT_TRUE(toasts[0]->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The project stays open and modified, and the window goes on working.
        ASSERT_NE(form->ProjectManager(), nullptr);
        EXPECT_TRUE(form->ProjectManager()->CanSave());
        PointAt(QPointF(500, 300));
        Type(Qt::Key_B);
        EXPECT_EQ(PageComponents().size(), 2);
        EXPECT_EQ(Caught.size(), 1);

        // The next event is told again.
        Type(Qt::Key_F12);
        // The one-notice limit holds within an event, not for a repeated message: the same fault
        // from a second key press adds a second report and a second notice.
        EXPECT_EQ(Caught.size(), 2);
        EXPECT_EQ(Toasts().size(), 2);
    }

    TEST_F(MainWindowGuardTest, ASecondFaultWithinOneEventIsLoggedButToldOnce)
    {
        StartWithProject();
        TFaultyHandler inner(KFaultEvent, [] { throw std::runtime_error("inner fault"); });
        TFaultyHandler outer(
            QEvent::KeyPress,
            [this] {
                // sendEvent delivers at once and does not take ownership, so the event can live on
                // the stack. The guard has to stop the inner fault inside this nested delivery: if
                // it escaped, the throw after the call would never run and "outer fault" would be
                // missing from Caught.
                QEvent nested(KFaultEvent);
                QApplication::sendEvent(Form.get(), &nested);
                throw TVantException(QStringLiteral("outer fault"));
            },
            Qt::Key_F12);
        Type(Qt::Key_F12);
        ASSERT_EQ(Caught.size(), 2);
        EXPECT_TRUE(Caught[0].contains(QLatin1String("inner fault")));
        EXPECT_TRUE(Caught[1].contains(QLatin1String("outer fault")));
        ASSERT_EQ(Toasts().size(), 1);
        // The inner fault is caught first, so its text is the one shown; the outer fault adds a
        // report but no notice.
        EXPECT_EQ(Toasts()[0]->Label()->text(), TVantApplication::NoticeText(QStringLiteral("inner fault")));
    }

    TEST_F(MainWindowGuardTest, TimersQueuedCallsAndPostedEventsPassTheGuard)
    {
        StartWithProject();
        // Stays installed for all the cases, but only the last one posts an event of this type.
        TFaultyHandler posted(KFaultEvent, [] { throw TVantException(QStringLiteral("posted event")); });
        // Name is also the text each case throws, so finding it in the report shows that the fault
        // came from that case. The standard exception of the queued call must be reported like the
        // others.
        const struct {
            const char* Name;
            std::function<void()> Raise;
        } cases[] = {
            {"timer",
             [this] { QTimer::singleShot(0, Form.get(), [] { throw TVantException(QStringLiteral("timer")); }); }},
            {"clock timer",
             [this] {
                 TClockTimer::singleShot(0, Form.get(), [] { throw TVantException(QStringLiteral("clock timer")); });
             }},
            {"queued call",
             [this] {
                 QMetaObject::invokeMethod(
                     Form.get(), [] { throw std::logic_error("queued call"); }, Qt::QueuedConnection);
             }},
            {"posted event", [this] { QCoreApplication::postEvent(Form.get(), new QEvent(KFaultEvent)); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            Caught.clear();
            // Notices of earlier cases may still be there, so each case is measured from its own
            // starting count, while Caught is emptied and must end at exactly 1.
            const qsizetype toasts = Toasts().size();
            c.Raise();
            // Raise only schedules the work; the fault happens when this wait runs the event loop,
            // and the wait ends at the first report or after five seconds.
            EXPECT_TRUE(QTest::qWaitFor([this] { return !Caught.isEmpty(); }, 5000));
            ASSERT_EQ(Caught.size(), 1);
            EXPECT_TRUE(Caught[0].contains(QLatin1String(c.Name))) << Caught[0].toStdString();
            EXPECT_EQ(Toasts().size(), toasts + 1);
        }
    }

} // namespace
} // namespace vantplex::test
