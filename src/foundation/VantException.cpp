/*
 * Fills the program's exception when it is constructed: the message in Qt and standard string
 * form, and the call stack from at most 64 captured frames.
 */
#include "foundation/VantException.h"

#include <execinfo.h>
#include <cstdlib>

namespace {

QStringList CaptureStack()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    QStringList result;
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return result;
    // Skip this helper and the exception constructor.
    for (int i = 2; i < count; ++i)
        result << QString::fromLocal8Bit(symbols[i]);
    // The strings lie in the same block as the array, so one free releases both.
    std::free(symbols);
    return result;
}

} // namespace

TVantException::TVantException(const QString& message)
    : FMessage(message), FWhat(message.toStdString()), FStack(CaptureStack())
{
}
