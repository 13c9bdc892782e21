#pragma once
// The hold a project manager keeps on the file of its open project: the file open for
// reading and writing with an exclusive lock (flock), so that another instance of the
// program, or another manager in this one, cannot open it meanwhile. The lock belongs to
// the file (its inode), not to the name: a save that renames a new file over the name
// hands the lock over to the new file (Adopt) before the rename.
//
// The lock is advisory: it keeps out programs that ask for it (every instance of this
// one), not every program. The kernel drops it when the process ends, also on a crash.

#include <QByteArray>
#include <QString>
#include <optional>

#include "project/DocumentFileAccess.h"

class TProjectFileLock {
public:
    TProjectFileLock() = default;
    ~TProjectFileLock();
    TProjectFileLock(const TProjectFileLock&) = delete;
    TProjectFileLock& operator=(const TProjectFileLock&) = delete;
    TProjectFileLock(TProjectFileLock&& other) noexcept;
    TProjectFileLock& operator=(TProjectFileLock&& other) noexcept;

    // Opens the plain file fileName for reading and writing and locks it; false (holding
    // nothing) when the file is missing, not a plain file, not writable or locked by
    // another holder.
    bool Acquire(const QString& fileName);
    // Locks the open descriptor fd (which stays the caller's); its file is the one fileName
    // will name. False when the lock cannot be taken.
    bool Adopt(int fd, const QString& fileName);
    void Release();

    bool IsHeld() const { return FFd >= 0; }
    const QString& FileName() const { return FFileName; }
    // Whether the held file is the one path names now (the same inode).
    bool Holds(const QString& path) const;
    // The whole content of the held file; raises EFileNotFound when it cannot be read.
    QByteArray ReadAll() const;
    // A new descriptor of the held file, for reading it as it is (the caller closes it);
    // -1 when none is held. It shares the lock: the file stays locked until it is closed
    // too.
    int DuplicateDescriptor() const;
    // The stamp of the held file as it is now; nullopt when none is held.
    std::optional<TFileStamp> Stamp() const { return TFileStamp::Of(FFd); }
    // The stamp of the content the holder read or wrote itself (nullopt until it is set,
    // and again after Acquire, Adopt or Release): the held file is that content while its
    // stamp is this one; another program may have written into it otherwise.
    const std::optional<TFileStamp>& OwnStamp() const { return FOwnStamp; }
    void SetOwnStamp(const std::optional<TFileStamp>& AStamp) { FOwnStamp = AStamp; }

private:
    int FFd = -1;
    QString FFileName;
    std::optional<TFileStamp> FOwnStamp;
};

// The message of a project file that is in use elsewhere or cannot be written:
// '"<name>" 文件正在被其他程序使用。'.
QString FileInUseMessage(const QString& fileName);
