// Cleaning the temporary folder: what goes, what stays, and that links lead nowhere.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include "app/instance/CleanTemp.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

constexpr qint64 kDay = 24 * 60 * 60;

// A folder of test files; paths are given relative to it.
class TTempTree {
public:
    TTempTree() { FRoot = QFileInfo(FDir.path()).canonicalFilePath(); }
    QString Root() const { return FRoot; }
    QString Path(const QString& relative) const { return FRoot + "/" + relative; }
    void File(const QString& relative) { WriteFileBytes(Path(relative), "x"); }
    void Folder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(Path(relative))); }
    void Link(const QString& target, const QString& relative) { ASSERT_TRUE(QFile::link(target, Path(relative))); }
    bool Exists(const QString& relative) const
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(Path(relative)).constData(), &st) == 0;
    }

private:
    QTemporaryDir FDir;
    QString FRoot;
};

// Sets a file's change and access times to the given moment.
void SetFileTime(const QString& path, const QDateTime& moment)
{
    timeval times[2] = {{static_cast<time_t>(moment.toSecsSinceEpoch()), 0},
                        {static_cast<time_t>(moment.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(::lutimes(QFile::encodeName(path).constData(), times), 0);
}

// Whether the file system of the path keeps creation times.
bool KeepsBirthTime(const QString& path)
{
    struct statx info {};
    return ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) == 0 &&
        (info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec != 0;
}

} // namespace

TEST(CleanTemp, FilesAWeekOldGoAndEmptiedSubFoldersWithThem)
{
    TTempTree tree;
    tree.File("a.png");
    tree.File("sub/b.png");
    tree.File("sub/deeper/c.png");
    tree.Folder("empty/inner");
    const QDateTime made = QDateTime::currentDateTime();

    // Six days on, no file is old enough; empty sub-folders go at once.
    DoCleanTemp(tree.Root(), made.addSecs(6 * kDay));
    for (const char* kept : {"a.png", "sub/b.png", "sub/deeper/c.png"})
        EXPECT_TRUE(tree.Exists(kept)) << kept;
    EXPECT_FALSE(tree.Exists("empty"));
    // One second short of seven whole days.
    DoCleanTemp(tree.Root(), made.addSecs(7 * kDay - 2));
    EXPECT_TRUE(tree.Exists("a.png"));

    // Eight days on, the files go and so do the sub-folders left empty; the folder stays.
    DoCleanTemp(tree.Root(), made.addSecs(8 * kDay));
    for (const char* gone : {"a.png", "sub"})
        EXPECT_FALSE(tree.Exists(gone)) << gone;
    EXPECT_TRUE(QFileInfo(tree.Root()).isDir());
}

TEST(CleanTemp, CreationTimeOutranksTheTimeOfTheLastChange)
{
    TTempTree tree;
    tree.File("old-looking.png");
    const QDateTime now = QDateTime::currentDateTime();
    SetFileTime(tree.Path("old-looking.png"), now.addSecs(-30 * kDay));
    DoCleanTemp(tree.Root(), now.addSecs(kDay));
    // A file made just now but changed "a month ago" is young where creation times exist.
    EXPECT_EQ(tree.Exists("old-looking.png"), KeepsBirthTime(tree.Path("old-looking.png")));
}

TEST(CleanTemp, LinksAreNeitherFollowedNorRemovedAndOnlyRegularFilesGo)
{
    TTempTree outside;
    outside.File("precious.vx");
    outside.File("folder/inner.vx");
    TTempTree tree;
    tree.Link(outside.Path("precious.vx"), "file-link.png");
    tree.Link(outside.Path("folder"), "folder-link");
    tree.Link(tree.Path("nowhere"), "dangling");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.Path("pipe")).constData(), 0600), 0);
    // A sub-folder that keeps something is kept.
    tree.Folder("holder");
    tree.Link(outside.Path("precious.vx"), "holder/inner-link");
    tree.File("old.png");

    DoCleanTemp(tree.Root(), QDateTime::currentDateTime().addSecs(30 * kDay));

    EXPECT_FALSE(tree.Exists("old.png"));
    for (const char* kept : {"file-link.png", "folder-link", "dangling", "pipe", "holder/inner-link"})
        EXPECT_TRUE(tree.Exists(kept)) << kept;
    EXPECT_TRUE(outside.Exists("precious.vx"));
    EXPECT_TRUE(outside.Exists("folder/inner.vx"));
}

TEST(CleanTemp, AFolderThatIsALinkOrMissingIsLeftAlone)
{
    TTempTree outside;
    outside.File("precious.vx");
    TTempTree tree;
    tree.Link(outside.Root(), "temp");
    const QDateTime later = QDateTime::currentDateTime().addSecs(30 * kDay);
    DoCleanTemp(tree.Path("temp"), later);
    EXPECT_TRUE(outside.Exists("precious.vx"));
    DoCleanTemp(tree.Path("missing"), later);
    DoCleanTemp(QString(), later);
    DoCleanTemp(outside.Path("precious.vx"), later);
    EXPECT_TRUE(outside.Exists("precious.vx"));
}
