/*
 * Fits file names into byte limits and explains in words why a file or folder could not be
 * written, read or made. Lengths are measured in UTF-8 bytes, not in characters, and names are cut
 * only between whole characters. The failure texts are worked out afterwards by inspecting the
 * path as it stands then, so they should be asked for right after the failed operation.
 * MakeFolderPath shares the write diagnosis, with missing parent folders allowed.
 */
#include "foundation/platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

#include "foundation/core/SysUtils.h"

int Utf8Bytes(const QString& AText)
{
    // Counts without converting: "a" is 1, "é" 2, "中" 3, and a surrogate pair 4 for its two units.
    // A lone surrogate falls to the last branch and counts 3, the size of the replacement
    // character.
    int bytes = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char16_t unit = AText.at(i).unicode();
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(unit) && i + 1 < AText.size() &&
                 QChar::isLowSurrogate(AText.at(i + 1).unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

QString FitFileName(const QString& AStem, const QString& ASuffix, int AMaxBytes)
{
    // Negative when the suffix alone exceeds the limit; then nothing fits and the result is empty,
    // even for an empty stem. With "中文", ".txt" and a limit of 9, room is 5: the first character
    // takes 3 bytes, the second would make 6, so the result is "中.txt".
    const int room = AMaxBytes - Utf8Bytes(ASuffix);
    if (Utf8Bytes(AStem) <= room)
        return AStem + ASuffix;
    int used = 0;
    qsizetype end = 0;
    while (end < AStem.size()) {
        // One character: a surrogate pair is never split.
        const qsizetype length = AStem.at(end).isHighSurrogate() && end + 1 < AStem.size() ? 2 : 1;
        const int bytes = Utf8Bytes(AStem.mid(end, length));
        if (used + bytes > room)
            break;
        used += bytes;
        end += length;
    }
    QString stem = AStem.left(end);
    // The cut may fall just after a space, which would otherwise stand before the suffix.
    while (!stem.isEmpty() && stem.back().isSpace())
        stem.chop(1);
    return stem.isEmpty() ? QString() : stem + ASuffix;
}

QString ProposedFileName(const QString& ATitle, const QString& AExtension, const QString& AFallback)
{
    // An emptied title must be caught here, because FitFileName would turn an empty stem into the
    // bare extension.
    const QString stem = VerifyFileName(ATitle).trimmed();
    const QString fitted = stem.isEmpty() ? QString() : FitFileName(stem, AExtension);
    return fitted.isEmpty() ? FitFileName(AFallback, AExtension) : fitted;
}

QString FitFileNameInFolder(const QString& AFolder, const QString& AStem, const QString& ASuffix, int AMaxBytes)
{
    // The room a name leaves below the longest name (for its temporary name) is left in the
    // path as well.
    const int reserve = std::max(0, KMaxFileNameBytes - AMaxBytes);
    // The 1 is the slash between folder and name. A deep folder can make this small or negative,
    // and FitFileName then shortens the name or returns an empty one.
    const int room = KMaxPathBytes - Utf8Bytes(QDir::cleanPath(QFileInfo(AFolder).absoluteFilePath())) - 1 - reserve;
    return FitFileName(AStem, ASuffix, std::min(AMaxBytes, room));
}

namespace {

QString WriteFailureReason(const QString& APath, const QString& ASystemText, qint64 ANeededBytes,
                           bool AFoldersMayBeMissing)
{
    // The order of the tests below matters: an overlong path or name cannot be looked up, so it
    // would pass for a missing folder if its length were not tested first.
    const QString path = QDir::cleanPath(QFileInfo(APath).absoluteFilePath());
    if (Utf8Bytes(path) > KMaxPathBytes)
        return QStringLiteral("路径过长（超过%1字节）").arg(KMaxPathBytes);
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (Utf8Bytes(part) > KMaxFileNameBytes)
            return QStringLiteral("名称“%1”过长（超过%2字节）").arg(part).arg(KMaxFileNameBytes);
    // The folders above it, from the root down: the last one that exists is where the
    // write happened.
    QString nearest = QStringLiteral("/");
    QString walked;
    // Stops before the last part, the target itself: for "/a/b/c.txt" it tries "/a" and "/a/b".
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        walked += QLatin1Char('/') + parts.at(i);
        const QFileInfo info(walked);
        if (!info.exists())
            break;
        if (!info.isDir())
            return QStringLiteral("“%1”是一个文件，不是文件夹").arg(walked);
        nearest = walked;
    }
    if (QFileInfo(path).isDir())
        return QStringLiteral("“%1”是一个文件夹，不是文件").arg(path);
    // Creating an entry in a folder needs both the write and the search permission on it.
    if (::access(QFile::encodeName(nearest).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("没有写入“%1”的权限").arg(nearest);
    // If only "/a" exists for "/a/b/c.txt", nearest differs from the parent "/a/b". A caller that
    // creates the folders itself skips this test.
    if (!AFoldersMayBeMissing && nearest != QFileInfo(path).absolutePath())
        return QStringLiteral("文件夹“%1”不存在").arg(QFileInfo(path).absolutePath());
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(nearest).constData(), &disk) == 0) {
        // Counts the blocks open to ordinary users, without those reserved for root. An unknown
        // need of 0 is raised to 1 below, so a completely full disk is still reported.
        const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        if (free < std::max<qint64>(ANeededBytes, 1))
            return QStringLiteral("磁盘空间不足");
    }
    return ASystemText.isEmpty() ? QStringLiteral("原因未知") : ASystemText;
}

} // namespace

QString FileWriteFailureReason(const QString& APath, const QString& ASystemText, qint64 ANeededBytes)
{
    return WriteFailureReason(APath, ASystemText, ANeededBytes, false);
}

QString SystemErrorReason(int AError)
{
    switch (AError) {
    // No error gives no text; passed on as ASystemText, that becomes the "unknown reason" wording.
    case 0:
        return QString();
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入的权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case EIO:
        return QStringLiteral("读写磁盘时出错");
    case EFBIG:
        return QStringLiteral("文件过大");
    case ENAMETOOLONG:
        return QStringLiteral("名称或路径过长");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case EISDIR:
        return QStringLiteral("目标是一个文件夹，不是文件");
    case ENOTDIR:
        return QStringLiteral("路径中有一个文件，不是文件夹");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    case ENOMEM:
        return QStringLiteral("内存不足");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正在被其他程序使用");
    default:
        return QStringLiteral("系统错误（%1）").arg(AError);
    }
}

QString FileReadFailureReason(const QString& APath)
{
    const QFileInfo info(APath);
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // Existence is tested before type and permission, since both later answers would mislead for a
    // missing file.
    if (!info.exists())
        return QStringLiteral("“%1”不存在").arg(path);
    if (info.isDir())
        return QStringLiteral("“%1”是一个文件夹，不是文件").arg(path);
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        return QStringLiteral("没有读取“%1”的权限").arg(path);
    return QStringLiteral("原因未知");
}

QString MakeFolderPath(const QString& AFolder)
{
    const QFileInfo info(AFolder);
    if (info.isDir())
        return QString();
    // Stays empty only when mkpath succeeds, because WriteFailureReason returns some text in every
    // case.
    QString reason;
    if (info.exists())
        reason = QStringLiteral("“%1”是一个文件，不是文件夹").arg(QDir::cleanPath(info.absoluteFilePath()));
    else if (!QDir().mkpath(AFolder))
        reason = WriteFailureReason(AFolder, QString(), 0, true);
    if (reason.isEmpty())
        return QString();
    return QStringLiteral("无法创建文件夹“%1”：%2").arg(QDir::toNativeSeparators(AFolder), reason);
}
