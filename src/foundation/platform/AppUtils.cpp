/*
 * Builds folder paths as strings from a few roots: the program's own folder and the generic data
 * and cache locations of the user. Getters chain, so a change to one root or middle step moves the
 * paths built on it. No result is stored; a call walks its chain again. Two file-level strings,
 * filled by SetTempPath and SetIconLibPath, redirect the temp and icon folders, and must be set
 * before those paths are asked for, since strings already handed out do not change.
 */
#include "foundation/platform/AppUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/core/VantGlobals.h"

namespace {

// Read only while IsPreviewAppMode is set; outside that mode GetTempPath ignores it.
QString g_tempPathBase;
// Takes effect by being non-empty, whatever the mode; setting it to "" returns to the shipped
// icons.
QString g_iconLibPathBase;

QString NoTrailingSlash(QString path)
{
    // The size test keeps the root "/" from becoming empty; "/data//" becomes "/data".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString GetAppPath()
{
    QString dir = QCoreApplication::applicationDirPath();
    // Qt gives an empty folder while no application object exists.
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return NoTrailingSlash(QDir::fromNativeSeparators(dir));
}

QString GetAppDataPath()
{
    const QString app = GetAppPath();
    // The ".." is resolved in the text, not on disk: "/usr/bin" gives "/usr/share/vantplex".
    const QString installed = QDir::cleanPath(app + QStringLiteral("/../share/vantplex"));
    if (QFileInfo(installed).isDir())
        return installed;
    return app;
}

QString GetVantplexPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return NoTrailingSlash(data) + QStringLiteral("/Vantplex2");
}

QString GetSystemLibPath()
{
    return GetAppDataPath() + QStringLiteral("/libs");
}

QString GetSystemLibIconPath()
{
    // The override stands in for the whole "libs" folder: "/x/" gives "/x/icons", and the sketch
    // and wireframe folders follow it.
    if (!g_iconLibPathBase.isEmpty())
        return NoTrailingSlash(g_iconLibPathBase) + QStringLiteral("/icons");
    return GetSystemLibPath() + QStringLiteral("/icons");
}

QString GetSystemLibSketchIconPath()
{
    return GetSystemLibIconPath() + QStringLiteral("/sketch");
}
QString GetSystemLibWireframeIconPath()
{
    return GetSystemLibIconPath() + QStringLiteral("/wireframe");
}
QString GetResourceDataPath()
{
    return GetAppDataPath() + QStringLiteral("/dat");
}
QString GetUserLibPath()
{
    return GetVantplexPath() + QStringLiteral("/libs");
}
QString GetLibComPath()
{
    return GetUserLibPath() + QStringLiteral("/coms");
}
QString GetLibImagePath()
{
    return GetUserLibPath() + QStringLiteral("/images");
}
QString GetLibTemplatePath()
{
    return GetUserLibPath() + QStringLiteral("/templates");
}

QString GetTempPath()
{
    if (IsPreviewAppMode)
        return NoTrailingSlash(g_tempPathBase) + QStringLiteral("/temp");
    return GetVantplexPath() + QStringLiteral("/temp");
}

bool IsFileInTempFolder(const QString& APath)
{
    if (APath.isEmpty())
        return false;
    const QFileInfo file(APath);
    const QString canonical = file.canonicalFilePath();
    // Made canonical too, so a temp folder that is itself reached through a link still matches.
    const QString temp = QFileInfo(GetTempPath()).canonicalFilePath();
    // The added "/" keeps a sibling such as "/temp2/a.png" from passing as a child of "/temp".
    return file.isFile() && !canonical.isEmpty() && !temp.isEmpty() && canonical.startsWith(temp + QLatin1Char('/'));
}

QString GetUpdatePath()
{
    return GetVantplexPath() + QStringLiteral("/update");
}
QString GetUserPath()
{
    return GetVantplexPath() + QStringLiteral("/user");
}
QString GetDemoPath()
{
    return GetVantplexPath() + QStringLiteral("/demo");
}
QString GetBackupPath()
{
    return GetVantplexPath() + QStringLiteral("/backup");
}
// Snapshots kept only to save work belong in the user's cache folder, not among the data.
QString GetCachePath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return NoTrailingSlash(cache) + QStringLiteral("/Vantplex2/cache");
}
QString GetDemoRuntimeCachePath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return NoTrailingSlash(cache) + QStringLiteral("/Vantplex2/demo-runtime");
}
QString GetConfigPath()
{
    return GetVantplexPath() + QStringLiteral("/config");
}
QString GetSyncRecordPath()
{
    return GetVantplexPath() + QStringLiteral("/sync");
}
QString GetSyncRecordFileName()
{
    return GetSyncRecordPath() + QStringLiteral("/syncRecord.xml");
}
QString GetPreviewPath()
{
    return GetVantplexPath() + QStringLiteral("/preview");
}
QString GetResourceImagePath2()
{
    return QStringLiteral("Resource/images");
}

void SetTempPath(const QString& path)
{
    g_tempPathBase = QDir::fromNativeSeparators(path);
}
void SetIconLibPath(const QString& path)
{
    g_iconLibPathBase = QDir::fromNativeSeparators(path);
}
