#pragma once
// The system log: a time-stamped log file written under its own lock, with switches that
// keep detailed logging and debug-only procedures off in normal operation.

#include <QString>
#include <functional>

// The log file (the debug log file name, fixed at first use).
QString GetSysLogFileName();
// Appends a time-stamped line to the log file; every error is swallowed.
void AppendSysLog(const QString& text);
// AppendSysLog while the write switch is on (it is off).
void WriteSysLog(const QString& text);
// Calls the procedure while the debug switch is on (it is off).
void RunInDebugMode(const std::function<void()>& proc);

// The two switches, off at start; nothing in the program turns them on.
bool IsSysLogWriteOn();
void SetSysLogWriteOn(bool on);
bool IsSysLogDebugOn();
void SetSysLogDebugOn(bool on);
