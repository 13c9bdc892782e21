#pragma once
// How far this process's resident memory rose over a stretch of a test: the kernel's
// high-water mark is reset when the object is made and read when asked (Linux).

#include <QByteArray>
#include <QFile>

namespace vantplex::test {

class TPeakMemory {
public:
    TPeakMemory()
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        FReset = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
        FStart = StatusBytes("VmRSS:");
    }
    // False when the high-water mark could not be reset: the figure then also holds
    // what came before.
    bool IsReset() const { return FReset; }
    // The highest resident memory since the start, less what was resident then.
    qint64 GrowthBytes() const { return StatusBytes("VmHWM:") - FStart; }

    static qint64 StatusBytes(const char* key)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
        return 0;
    }

private:
    bool FReset = false;
    qint64 FStart = 0;
};

// The ceiling a hostile file may raise memory by.
inline constexpr qint64 KHostileMemoryCeiling = qint64(512) << 20;

} // namespace vantplex::test
