/*
 * Captures the calling stack as text lines, which a TVantException stores together with its
 * message when constructed.
 */
#include "foundation/core/VantException.h"

#include <execinfo.h>
#include <cstdlib>

QStringList CaptureStackTrace(int SkipFrames)
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    QStringList result;
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return result;
    // Frame 0 is this routine; the constructor passes 1 to drop itself too.
    for (int i = 1 + qMax(0, SkipFrames); i < count; ++i)
        result << QString::fromLocal8Bit(symbols[i]);
    std::free(symbols);
    return result;
}

TVantException::TVantException(const QString& message)
    : FMessage(message), FWhat(message.toStdString()), FStack(CaptureStackTrace(1))
{
}
