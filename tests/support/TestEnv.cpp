/*
 * Points the per-user XDG folders at a test's own root and offers file helpers for fixtures and
 * tools. PrepareUserFolders makes the folders and sets the variables; TOwnUserFolders does so for
 * a scope, dropping the process-wide stores on entry and exit so that nothing read from one set of
 * folders is carried into the other. The current root is shared static state, so such scopes have
 * to nest.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "editor/inspector/VantColorsManager.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"
#include "project/recent/HistoryProjectManager.h"
#include "project/tree/VantLastOpenPageManager.h"
#include "render/VantCache.h"
#include "services/UserManager.h"

namespace vantplex::test {

static QString g_root;

void PrepareUserFolders(const QString& root)
{
    g_root = root;
    const QString data = root + "/data";
    const QString config = root + "/config";
    const QString cache = root + "/cache";
    const QString runtime = root + "/runtime";
    for (const QString& d : {data, config, cache, runtime})
        QDir().mkpath(d);
    // The XDG rules demand a runtime folder that only its owner can access, and Qt checks its
    // permissions.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

QString UserDataHome()
{
    return g_root + "/data";
}

namespace {

    // The variables PrepareUserFolders sets.
    const char* const UserFolderVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};

    // Drops the stores that keep what they read from the per-user folders (the recent
    // projects' store lives as long as the process: its list is emptied), and the instance
    // coordinator, whose shared block and socket lie in the runtime folder.
    void DropUserFolderStores()
    {
        GetHistoryProjectManager().CleanAll();
        FreeMultiInstanceManager();
        FreeUserManager();
        FreeLastOpenPageManager();
        FreeVantCacheManager();
        FreeColorsManager();
        FreeAppOption();
    }

} // namespace

TOwnUserFolders::TOwnUserFolders() : FPreviousRoot(g_root)
{
    // Whether a variable was set is recorded separately, because qgetenv returns an empty value
    // both for an unset and for an empty one.
    for (const char* name : UserFolderVariables)
        FPrevious.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    // Nothing has been changed at this point, and the destructor tests the same condition, so it
    // restores nothing either.
    if (!FRoot.isValid()) {
        ADD_FAILURE() << "no temporary folder for the per-user folders";
        return;
    }
    // The stores go before the variables change, so that later ones start from the new folders.
    DropUserFolderStores();
    PrepareUserFolders(FRoot.path());
}

TOwnUserFolders::~TOwnUserFolders()
{
    if (!FRoot.isValid())
        return;
    // Here the variables still name the temporary folders, and these still exist: FRoot is a
    // member and is destroyed after this body.
    DropUserFolderStores();
    // The variables as they were, set or not; the temporary folders go with FRoot.
    for (const TVariable& variable : FPrevious) {
        if (variable.WasSet)
            qputenv(variable.Name, variable.Value);
        else
            qunsetenv(variable.Name);
    }
    g_root = FPreviousRoot;
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(VANTPLEX_FIXTURES_DIR) + "/" + name;
}

bool CopyFixture(const QString& name, const QString& target)
{
    // QFile::copy refuses to overwrite, so an existing target gives false. It also copies
    // permissions, hence the next step, which makes the copy of a read-only fixture writable.
    if (!QFile::copy(FixturePath(name), target))
        return false;
    return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

QString ToolPath(const QString& name)
{
    return QStringLiteral(VANTPLEX_TOOLS_DIR) + "/" + name;
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    // Hidden adds dot files; System adds sockets, pipes and broken links. Folders themselves are
    // not listed.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so sorting makes lists comparable between runs.
    files.sort();
    return files;
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too, and fails the test without stopping it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

} // namespace vantplex::test
