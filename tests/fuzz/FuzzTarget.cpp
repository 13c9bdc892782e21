/*
 * Keeps the fuzz targets by name and supplies the two helpers that tell an expected error from a
 * finding.
 */
#include "FuzzTarget.h"

#include "foundation/core/VantException.h"

#include <QMap>
#include <cstdio>
#include <cstdlib>

namespace {

QMap<QString, TFuzzTarget>& Targets()
{
    // Built on first use, because targets register during static initialisation, whose order
    // between source files is not fixed.
    static QMap<QString, TFuzzTarget> targets;
    return targets;
}

} // namespace

bool RegisterFuzzTarget(const char* name, TFuzzTarget target)
{
    Targets().insert(QString::fromLatin1(name), target);
    return true;
}

QStringList FuzzTargetNames()
{
    return Targets().keys();
}

TFuzzTarget FindFuzzTarget(const QString& name)
{
    // An unknown name gives a null pointer.
    return Targets().value(name);
}

void ExpectOwnErrors(const std::function<void()>& reader)
{
    try {
        reader();
    } catch (const TVantException&) {
        // the answer to bad bytes
    }
}

void FuzzCheck(bool condition, const char* message)
{
    if (condition)
        return;
    std::fprintf(stderr, "Fuzz check failed: %s\n", message);
    std::abort();
}
