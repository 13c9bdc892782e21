#include "app/instance/CleanTemp.h"

#include <QFile>
#include <QList>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

// The names in an open folder ("." and ".." left out), read before anything is removed.
QList<QByteArray> CleanTempEntryNames(int folder)
{
    QList<QByteArray> names;
    const int handle = ::dup(folder);
    if (handle < 0)
        return names;
    DIR* dir = ::fdopendir(handle);
    if (!dir) {
        ::close(handle);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return names;
}

// Cleans the folder open as `folder`: old regular files, then sub-folders, each opened
// through its parent without following a link.
void CleanTempFolder(int folder, qint64 nowSeconds)
{
    for (const QByteArray& name : CleanTempEntryNames(folder)) {
        struct statx info {};
        if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    STATX_TYPE | STATX_BTIME | STATX_MTIME, &info) != 0 ||
            !(info.stx_mask & STATX_TYPE))
            continue;
        if (S_ISREG(info.stx_mode)) {
            const bool born = (info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec != 0;
            if (!born && !(info.stx_mask & STATX_MTIME))
                continue;
            const qint64 dated = born ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
            if (nowSeconds - dated >= kCleanTempAgeDays * kSecondsPerDay)
                ::unlinkat(folder, name.constData(), 0);
        } else if (S_ISDIR(info.stx_mode)) {
            const int sub = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                continue;
            CleanTempFolder(sub, nowSeconds);
            ::close(sub);
            // Fails, and so keeps the folder, while anything is left in it.
            ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
        }
    }
}

} // namespace

void DoCleanTemp(const QString& AFolder, const QDateTime& ANow)
{
    if (AFolder.isEmpty() || !ANow.isValid())
        return;
    const int folder = ::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    CleanTempFolder(folder, ANow.toSecsSinceEpoch());
    ::close(folder);
}

bool CleanTempIfLastInstance(const QString& AFolder, const QDateTime& ANow)
{
    TMultiInstanceManager* manager = GetMultiInstanceManager();
    if (!manager || !manager->ProcessService())
        return false;
    // Another instance may have started since this one last looked.
    manager->CheckService();
    if (!manager->ProcessService()->IsNeedCleanTemp())
        return false;
    DoCleanTemp(AFolder, ANow);
    return true;
}
