#pragma once
// Error reports sent to the web service. Exception handlers call Submit with the name of
// the failing operation; the report carries the stack of the exception being handled and
// a description of the program and the system. Nothing is sent while no report address is
// set, and no error ever leaves Submit. LogException also writes the failure to the
// program's system log and its error output, for a failure no handler of its own caught.

#include <QString>
#include <QStringList>

class TVantLogger {
public:
    // The report address (a setting; https addresses are sent over TLS). Empty: no reports.
    static void SetURL(const QString& URL);
    static QString URL();

    // Sends a report for Module (with DataSource when not empty) in the background. Call
    // it inside the exception handler: the stack of the exception being handled is taken
    // (the stack of the call itself when that exception carries none).
    static void Submit(const QString& Module, const QString& DataSource);
    static void Submit(const QString& Module);

    // Call it inside the exception handler: writes Module, Message and the stack of the
    // exception being handled (one frame per line) to the system log (AppendSysLog) and to
    // the error output, then submits the report as Submit does. Answers the text written;
    // no error ever leaves it.
    static QString LogException(const QString& Module, const QString& Message);

    // The report as it is sent: indented JSON with the members "version", "module",
    // "version-display", "email" (only while a user is signed in), "time", "screen",
    // "auto", "system", "language", "dataSource" (only when not empty) and "error".
    static QString BuildReport(const QString& Module, const QString& DataSource, const QString& ErrorText);
    // The stack of the exception being handled (or of the caller), one frame per line:
    // "[address] routine+offset", without module names.
    static QString GetStackText();
    // One frame as backtrace_symbols writes it, in the form above.
    static QString FormatStackFrame(const QString& Frame);
    // Frames as backtrace_symbols writes them, one line each in that form (CR LF between).
    static QString FormatStack(const QStringList& Frames);

    // The program version the reports name.
    static inline const QString ReportVersion = QStringLiteral("2.1.2.2");
    // The form field that carries the report.
    static inline const QString ReportField = QStringLiteral("addition");
};
