/*
 * Builds error reports as JSON and posts them in the background, and writes unhandled failures to
 * the system log and error output. Submit takes the report address, has GetStackText turn the
 * current exception's frames into readable lines, wraps them with BuildReport and passes the
 * result to SendReport. LogException writes its own text first and then goes through Submit. The
 * address is the state these routines share, and it has to be set before a report can leave. The
 * stack comes from the exception being handled, so the calls belong inside a catch block.
 */
#include "foundation/appstate/VantLoggers.h"

#include <QDateTime>
#include <QDebug>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "foundation/core/Rounding.h"
#include "foundation/core/SysLogger.h"
#include "foundation/settings/JsonUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/http/HttpServices.h"
#include "foundation/appstate/UserAccess.h"

namespace {

QString& ReportURL()
{
    // Made on the first call, so code that runs during static initialisation can use it too. The
    // reference lets SetURL write and URL read the same string.
    static QString url;
    return url;
}

QString Demangle(const QString& name)
{
    // Only C++ symbols can be demangled. A plain C name such as "main" gives a nonzero status and
    // is returned unchanged.
    int status = 0;
    const QByteArray mangled = name.toLatin1();
    char* plain = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    if (status != 0 || !plain)
        return name;
    const QString result = QString::fromUtf8(plain);
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete, and only after the text has been copied.
    std::free(plain);
    return result;
}

// The stack of the exception being handled, when it is one of ours.
QStringList CurrentExceptionStack()
{
    // Null when no exception is being handled; rethrowing a null pointer would not be allowed.
    std::exception_ptr current = std::current_exception();
    if (!current)
        return {};
    // An exception_ptr does not reveal its type, so the exception is thrown again and sorted by
    // the handlers here. Both handlers keep it inside this function, and a foreign type yields an
    // empty list.
    try {
        std::rethrow_exception(current);
    } catch (const TVantException& e) {
        return e.StackTrace();
    } catch (...) {
    }
    return {};
}

// Declared ahead because Submit calls it before its definition in the later anonymous namespace.
void SendReport(const QString& URL, const QString& Report);

} // namespace

void TVantLogger::SetURL(const QString& URL)
{
    ReportURL() = URL;
}

QString TVantLogger::URL()
{
    return ReportURL();
}

// The parts are reordered and the module dropped: "app(_ZN3FooC1Ev+0x1c) [0x55d0]" becomes
// "[0x55d0] Foo::Foo()+0x1c", and "app(+0x1c) [0x55d0]" becomes "[0x55d0] +0x1c". A frame that
// does not match is kept as it is, only trimmed, so no frame is lost.
QString TVantLogger::FormatStackFrame(const QString& Frame)
{
    // "module(routine+0x1c) [0x55d0c0a1b2c3]" or "module(+0x1c) [0x...]" or "module [0x...]"
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[^(\[]*(?:\(([^+)]*)(\+0x[0-9a-fA-F]+)?\))?\s*\[(0x[0-9a-fA-F]+)\])"));
    const QRegularExpressionMatch m = pattern.match(Frame.trimmed());
    if (!m.hasMatch())
        return Frame.trimmed();
    QString line = QLatin1Char('[') + m.captured(3) + QLatin1Char(']');
    const QString routine = m.captured(1);
    if (!routine.isEmpty())
        line += QLatin1Char(' ') + Demangle(routine) + m.captured(2);
    else if (!m.captured(2).isEmpty())
        line += QLatin1Char(' ') + m.captured(2);
    return line;
}

QString TVantLogger::GetStackText()
{
    // Empty outside a handler, for a foreign exception type, or when the exception carries no
    // frames; the stack of this call then stands in.
    QStringList frames = CurrentExceptionStack();
    if (frames.isEmpty())
        frames = CaptureStackTrace(1);
    return FormatStack(frames);
}

QString TVantLogger::FormatStack(const QStringList& Frames)
{
    QStringList lines;
    lines.reserve(Frames.size());
    for (const QString& frame : Frames)
        lines << FormatStackFrame(frame);
    return lines.join(QStringLiteral("\r\n"));
}

QString TVantLogger::BuildReport(const QString& Module, const QString& DataSource, const QString& ErrorText)
{
    TJson report = TJson::object();
    report["version"] = ReportVersion.toStdString();
    report["module"] = Module.toStdString();
    report["version-display"] = ReportVersion.toStdString();
    if (IUserAccess* users = GetUserAccess(); users && users->IsUserSignedIn())
        report["email"] = users->SignedInEmail().toStdString();
    report["time"] = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    // Both stay 0 in the report when there is no primary screen.
    int width = 0, height = 0;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // Qt gives the size in device-independent pixels; the ratio turns it into physical ones. A
        // size of 1280 x 720 at ratio 1.5 is reported as 1920 x 1080.
        const qreal ratio = primary->devicePixelRatio();
        width = RoundHalfEven(primary->size().width() * ratio);
        height = RoundHalfEven(primary->size().height() * ratio);
    }
    report["screen"] = TJson::object({{"width", width}, {"height", height}});
    report["auto"] = true;
    report["system"] = GetOSVersionStr().toStdString();
    report["language"] = GetLanguageManager()->Current().Language == ZH_CN ? "Chinese" : "English";
    if (!DataSource.isEmpty())
        report["dataSource"] = DataSource.toStdString();
    report["error"] = ErrorText.toStdString();
    return QString::fromStdString(report.dump(2));
}

void TVantLogger::Submit(const QString& Module, const QString& DataSource)
{
    try {
        // Tested first, so that without an address no stack is captured and no report is built.
        const QString url = ReportURL();
        if (url.isEmpty())
            return;
        SendReport(url, BuildReport(Module, DataSource, GetStackText()));
    } catch (...) {
        // A report must never add a failure of its own.
    }
}

void TVantLogger::Submit(const QString& Module)
{
    Submit(Module, QString());
}

QString TVantLogger::LogException(const QString& Module, const QString& Message)
{
    // Declared outside the try block so that the text is still returned when writing it to the log
    // fails.
    QString text;
    try {
        const QString stack = GetStackText();
        // Uses plain line feeds in the log, while the report keeps the CR LF that FormatStack puts
        // between frames.
        text = Module + QStringLiteral(": ") + Message + QStringLiteral("\n") +
            QString(stack).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        AppendSysLog(text);
        qCritical().noquote() << text;
    } catch (...) {
        // A log must never add a failure of its own.
    }
    // Placed after the try block, so a failed log does not stop the report. The caller's exception
    // is current again here, so Submit finds the same stack. Message travels as the report's
    // "dataSource".
    Submit(Module, Message);
    return text;
}

namespace {

// Runs inside Submit's try block, so an error raised while the request is set up ends there.
void SendReport(const QString& URL, const QString& Report)
{
    // The request frees itself once it has ended; its answer is not used. It goes with the
    // main form: closing the program cancels it.
    auto* request = new THttpRequest(URL);
    request->Method = HmPOST;
    request->AddFormHeader(TVantLogger::ReportField, Report, FhText);
    request->AddFreeNotifySelf(GetApplicationMainForm());
    request->Start();
}

} // namespace
