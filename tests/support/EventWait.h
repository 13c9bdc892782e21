#pragma once
// Waiting in a test for work the event loop finishes: replies of the reference service,
// queued calls, dialogs that close themselves.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <functional>

namespace vantplex::test {

// Runs the event loop until ADone answers true (true) or AMsecs have passed (false). With
// ADeferredDeletes, objects given to deleteLater go on each round too, as they would in the
// program's own loop.
inline bool RunEventsUntil(const std::function<bool()>& ADone, int AMsecs = 15000, bool ADeferredDeletes = true)
{
    QElapsedTimer timer;
    timer.start();
    while (!ADone()) {
        if (timer.elapsed() > AMsecs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (ADeferredDeletes)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

} // namespace vantplex::test
