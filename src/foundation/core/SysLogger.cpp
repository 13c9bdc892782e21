/*
 * Keeps one lock and two atomic switches: WriteSysLog asks its switch and hands the line to
 * AppendSysLog, which writes whatever the switches say.
 */
#include "foundation/core/SysLogger.h"

#include <atomic>
#include <mutex>

#include "foundation/core/SysUtils.h"

namespace {

std::mutex& SysLoggerLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<bool> g_writeOn{false};
std::atomic<bool> g_debugOn{false};

} // namespace

QString GetSysLogFileName()
{
    static const QString fileName = GetDebugLogFileName();
    return fileName;
}

void AppendSysLog(const QString& text)
{
    try {
        std::lock_guard guard(SysLoggerLock());
        AppendLogLine(GetSysLogFileName(), text);
    } catch (...) {
        // The log must never disturb the caller.
    }
}

void WriteSysLog(const QString& text)
{
    if (g_writeOn)
        AppendSysLog(text);
}

void RunInDebugMode(const std::function<void()>& proc)
{
    // An empty procedure is skipped. What the procedure throws reaches the caller, unlike the
    // errors of writing a line.
    if (g_debugOn && proc)
        proc();
}

bool IsSysLogWriteOn()
{
    return g_writeOn;
}

void SetSysLogWriteOn(bool on)
{
    g_writeOn = on;
}

bool IsSysLogDebugOn()
{
    return g_debugOn;
}

void SetSysLogDebugOn(bool on)
{
    g_debugOn = on;
}
