#include "foundation/instances/ProjectPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

QString CanonicalProjectPath(const QString& APath)
{
    // No file name holds a NUL character: the system would read such a path only up to it.
    if (APath.isEmpty() || APath.contains(QChar(0)))
        return QString();
    const QFileInfo info(APath);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file still to be written: its folder may exist and be reached through links.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

bool SameProjectPath(const QString& AFirst, const QString& ASecond)
{
    // A path that names nothing (empty, or with a NUL) is the same as no other.
    const QString first = CanonicalProjectPath(AFirst);
    return !first.isEmpty() && first == CanonicalProjectPath(ASecond);
}

QString RegularProjectFile(const QString& APath)
{
    if (APath.isEmpty() || APath.contains(QChar(0)))
        return QString();
    const QString canonical = QFileInfo(APath).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    struct stat st {};
    if (::stat(QFile::encodeName(canonical).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    return canonical;
}
