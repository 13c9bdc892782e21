#pragma once
// The program's application object. Its notify is the last guard around every event the
// program handles: input, paint and timer events, queued calls and posted events all pass
// through it. An exception of ours or of the standard library that reaches it is logged
// with its stack (TVantLogger::LogException) and told to the user once per event: with a
// web-service address in the error feedback dialog (one at a time, opened once the handler
// has unwound), without one as an error notice over the window that does not block. The
// event counts as handled: the program keeps running with its project open and modified,
// and nothing is repaired.
//
// Test programs install a failure procedure: every exception the guard catches then also
// fails the running test, so tests keep seeing the faults the program survives.

#include <QApplication>
#include <QString>
#include <functional>

class TVantApplication : public QApplication {
    Q_OBJECT
public:
    TVantApplication(int& argc, char** argv);
    ~TVantApplication() override;

    bool notify(QObject* AReceiver, QEvent* AEvent) override;

    // The notice shown for a caught exception with the message AMessage.
    static QString NoticeText(const QString& AMessage);
    // The text the guard writes first in its log entry (followed by the event and the
    // receiver's class).
    static const char* const LogModule;
    // How many exceptions the guard has caught since the program started.
    static int CaughtCount();

    // Called with the logged text of every exception the guard catches (test programs fail
    // the running test there); an empty procedure removes it. Answers the one it replaces.
    static std::function<void(const QString& AText)> SetFailureProc(std::function<void(const QString& AText)> AProc);

    // Logs an exception that ends the program (std::terminate) with its stack first.
    static void InstallTerminateHandler();

private:
    // notify runs in the thread of the receiver: what it keeps of the event being handled is
    // kept per thread, and notices are shown by the UI thread.
    static void ExceptionCaught(QObject* AReceiver, QEvent* AEvent, const QString& AMessage);
    static void ShowNotice(const QString& AMessage);
    static void ShowFeedback(const QString& AMessage, const QString& AStack);
};
