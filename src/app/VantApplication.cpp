#include "app/VantApplication.h"

#include <QEvent>
#include <QMetaEnum>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <exception>

#include "controls/PromptWindows.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "services/ServiceConfig.h"
#include "services/feedback/ErrorFeedback.h"

namespace {

std::atomic<int>& CaughtCounter()
{
    static std::atomic<int> count{0};
    return count;
}

// What notify keeps of the event being handled, in each thread.
struct TGuardState {
    // notify calls under way (an event sent from inside a handler nests).
    int Depth = 0;
    // The event loop level of the event being handled: an event of a loop started inside a
    // handler (a modal dialog) is an event of its own.
    int EventLoopLevel = 0;
    // The notice for the event being handled was shown.
    bool NoticeShown = false;
};

TGuardState& GuardState()
{
    thread_local TGuardState state;
    return state;
}

std::function<void(const QString&)>& FailureProc()
{
    static std::function<void(const QString&)> proc;
    return proc;
}

QString EventName(const QEvent* AEvent)
{
    if (!AEvent)
        return QStringLiteral("no event");
    static const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    const char* name = types.valueToKey(AEvent->type());
    return name ? QString::fromLatin1(name) : QString::number(int(AEvent->type()));
}

// The window the notice stands on: the modal window in front, else the main window, else
// the active window.
QWidget* NoticeOwner()
{
    if (QWidget* form = GetCurrentModalForm())
        return form;
    if (QWidget* form = GetApplicationMainForm())
        return form;
    return QApplication::activeWindow();
}

} // namespace

const char* const TVantApplication::LogModule = "TVantApplication.notify";

TVantApplication::TVantApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

TVantApplication::~TVantApplication() = default;

QString TVantApplication::NoticeText(const QString& AMessage)
{
    return QStringLiteral("操作出现异常：") + AMessage;
}

int TVantApplication::CaughtCount()
{
    return CaughtCounter();
}

std::function<void(const QString&)> TVantApplication::SetFailureProc(std::function<void(const QString&)> AProc)
{
    std::function<void(const QString&)> previous = std::move(FailureProc());
    FailureProc() = std::move(AProc);
    return previous;
}

bool TVantApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    TGuardState& state = GuardState();
    // An event of a loop started inside a handler (a modal dialog) gets its own notice.
    const int loopLevel = QThread::currentThread()->loopLevel();
    const TGuardState outer = state;
    const bool ownEvent = state.Depth == 0 || loopLevel > state.EventLoopLevel;
    if (ownEvent) {
        state.EventLoopLevel = loopLevel;
        state.NoticeShown = false;
    }
    struct TLeave {
        TGuardState& State;
        const TGuardState Outer;
        bool OwnEvent;
        ~TLeave()
        {
            --State.Depth;
            if (OwnEvent) {
                State.EventLoopLevel = Outer.EventLoopLevel;
                State.NoticeShown = Outer.NoticeShown;
            }
        }
    } leave{state, outer, ownEvent};
    ++state.Depth;

    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (const TVantException& e) {
        ExceptionCaught(AReceiver, AEvent, e.Message());
    } catch (const std::exception& e) {
        ExceptionCaught(AReceiver, AEvent, QString::fromLocal8Bit(e.what()));
    }
    // The event counts as handled: nobody else gets it.
    if (AEvent)
        AEvent->accept();
    return true;
}

void TVantApplication::ExceptionCaught(QObject* AReceiver, QEvent* AEvent, const QString& AMessage)
{
    ++CaughtCounter();
    const QString receiver = AReceiver ? QString::fromLatin1(AReceiver->metaObject()->className()) : QString();
    const QString module = QStringLiteral("%1 (%2 to %3)").arg(QLatin1String(LogModule), EventName(AEvent), receiver);
    // Inside the handler: the log takes the stack of the exception being handled.
    const QString text = TVantLogger::LogException(module, AMessage);
    TGuardState& state = GuardState();
    if (!state.NoticeShown) {
        state.NoticeShown = true;
        // With a service to send it to, the feedback dialog tells it, once the handler has
        // unwound (one dialog at a time: a fault while it is open shows nothing); without
        // one, the notice. The settings are read on the UI thread only.
        const QString stack = TVantLogger::GetStackText();
        const auto tell = [AMessage, stack] {
            if (TServiceConfig::IsConfigured())
                ShowFeedback(AMessage, stack);
            else
                ShowNotice(AMessage);
        };
        if (QThread::currentThread() == qApp->thread() && !TServiceConfig::IsConfigured())
            ShowNotice(AMessage);
        else
            QMetaObject::invokeMethod(qApp, tell, Qt::QueuedConnection);
    }
    if (const std::function<void(const QString&)> proc = FailureProc())
        proc(text);
}

void TVantApplication::ShowNotice(const QString& AMessage)
{
    QWidget* owner = NoticeOwner();
    if (!owner)
        return;
    try {
        // A toast: it fades by itself and blocks nothing.
        auto* toast = new TToast(owner);
        toast->SetText(NoticeText(AMessage), true, 0);
        toast->move((owner->width() - toast->width()) / 2, (owner->height() - toast->height()) / 2);
        toast->Start();
    } catch (const std::exception& e) {
        TVantLogger::LogException(QStringLiteral("TVantApplication.ShowNotice"), QString::fromLocal8Bit(e.what()));
    }
}

void TVantApplication::ShowFeedback(const QString& AMessage, const QString& AStack)
{
    try {
        GetErrorFeedBackManager()->Show(AMessage, AStack);
    } catch (const std::exception& e) {
        TVantLogger::LogException(QStringLiteral("TVantApplication.ShowFeedback"), QString::fromLocal8Bit(e.what()));
    }
}

namespace {

// The last resort: an exception that left every handler (or a noexcept boundary) is
// logged with its stack before the program ends.
[[noreturn]] void TerminateHandler()
{
    QString message = QStringLiteral("terminate called without an active exception");
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const TVantException& e) {
            message = e.Message();
        } catch (const std::exception& e) {
            message = QString::fromLocal8Bit(e.what());
        } catch (...) {
            message = QStringLiteral("an exception of an unknown type");
        }
    }
    TVantLogger::LogException(QStringLiteral("std::terminate"), message);
    std::abort();
}

} // namespace

void TVantApplication::InstallTerminateHandler()
{
    std::set_terminate(TerminateHandler);
}
