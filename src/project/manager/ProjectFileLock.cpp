#include "project/manager/ProjectFileLock.h"

#include "foundation/core/VantException.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int LockDescriptor(int fd)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

TProjectFileLock::~TProjectFileLock()
{
    Release();
}

TProjectFileLock::TProjectFileLock(TProjectFileLock&& other) noexcept
    : FFd(other.FFd), FFileName(std::move(other.FFileName)), FOwnStamp(std::exchange(other.FOwnStamp, std::nullopt))
{
    other.FFd = -1;
}

TProjectFileLock& TProjectFileLock::operator=(TProjectFileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        FFd = other.FFd;
        FFileName = std::move(other.FFileName);
        FOwnStamp = std::exchange(other.FOwnStamp, std::nullopt);
        other.FFd = -1;
    }
    return *this;
}

bool TProjectFileLock::Acquire(const QString& fileName)
{
    Release();
    // Only a plain file: a device or a pipe could block or hand out bytes without end.
    if (!QFileInfo(fileName).isFile())
        return false;
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    // A file nobody may write counts as read-only also for a user the system lets write
    // anyway (root).
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        LockDescriptor(fd) != 0) {
        ::close(fd);
        return false;
    }
    FFd = fd;
    FFileName = fileName;
    return true;
}

bool TProjectFileLock::Adopt(int fd, const QString& fileName)
{
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return false;
    // The duplicate shares the open file with fd, so the lock outlives fd being closed.
    if (LockDescriptor(own) != 0) {
        ::close(own);
        return false;
    }
    Release();
    FFd = own;
    FFileName = fileName;
    return true;
}

void TProjectFileLock::Release()
{
    if (FFd >= 0)
        ::close(FFd); // closing the last descriptor of the open file drops the lock
    FFd = -1;
    FFileName.clear();
    FOwnStamp.reset();
}

bool TProjectFileLock::Holds(const QString& path) const
{
    if (FFd < 0)
        return false;
    struct stat held, named;
    const QByteArray encoded = QFile::encodeName(path);
    return ::fstat(FFd, &held) == 0 && ::stat(encoded.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino;
}

int TProjectFileLock::DuplicateDescriptor() const
{
    return FFd < 0 ? -1 : ::fcntl(FFd, F_DUPFD_CLOEXEC, 0);
}

QByteArray TProjectFileLock::ReadAll() const
{
    struct stat info;
    if (FFd < 0 || ::fstat(FFd, &info) != 0)
        throw EFileNotFound(QFileInfo(FFileName).fileName());
    QByteArray bytes;
    bytes.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(FFd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EFileNotFound(QFileInfo(FFileName).fileName());
        if (n == 0)
            break; // the file got shorter meanwhile
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

QString FileInUseMessage(const QString& fileName)
{
    return QLatin1Char('"') + QFileInfo(fileName).fileName() + QStringLiteral("\" 文件正在被其他程序使用。");
}
