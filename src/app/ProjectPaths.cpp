#include "app/ProjectPaths.h"

#include <QDir>
#include <QFileInfo>

QString CanonicalProjectPath(const QString& APath)
{
    if (APath.isEmpty())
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
