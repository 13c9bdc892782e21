#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace vantplex::test {

// Points XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR at
// folders below root (runtime folder with mode 0700).
void PrepareUserFolders(const QString& root);

// The folder of the temporary per-user data in force (the XDG_DATA_HOME last set).
QString UserDataHome();

// Per-user folders of a test's own, for a fixture to hold: while it lives they are fresh
// temporary folders, as on a first run, and afterwards those in force before (the
// variables restored as they were). At both changes the program's stores that keep what
// they read from those folders (the options, the account, the recent projects, the last
// open pages, the page cache's index, the colours, the instance coordinator) are dropped,
// so that their next use reads the folders in force. What it removes itself is its own
// temporary folder only.
class TOwnUserFolders {
public:
    TOwnUserFolders();
    ~TOwnUserFolders();
    TOwnUserFolders(const TOwnUserFolders&) = delete;
    TOwnUserFolders& operator=(const TOwnUserFolders&) = delete;

private:
    struct TVariable {
        const char* Name;
        bool WasSet;
        QByteArray Value;
    };
    QTemporaryDir FRoot;
    QString FPreviousRoot;
    std::vector<TVariable> FPrevious;
};

// tests/fixtures/<name>
QString FixturePath(const QString& name);

// Copies tests/fixtures/<name> to target, writable by its owner (fixtures in the tree
// may be read-only); false when it cannot be copied.
bool CopyFixture(const QString& name, const QString& target);

// tools/<name>
QString ToolPath(const QString& name);

// The whole content of a file; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);
// The files below a folder (hidden ones and links too), as sorted paths relative to it.
QStringList FilesBelow(const QString& folder);
// Writes a file whole, making its folder when missing; a failure fails the test.
void WriteFileBytes(const QString& path, const QByteArray& bytes);

} // namespace vantplex::test
