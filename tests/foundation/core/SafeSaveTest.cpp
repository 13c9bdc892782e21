// Writing through a temporary file renamed over the target, and the checkpoints on the way.
#include "foundation/core/SafeSave.h"
#include "foundation/core/VantException.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TScopedHook {
    explicit TScopedHook(TCheckpointHook hook) { SetCheckpointHook(std::move(hook)); }
    ~TScopedHook() { SetCheckpointHook(nullptr); }
};

} // namespace

TEST(SafeSave, ReplacesTheFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    SaveFileSafely(path, "old");
    const QByteArray bytes(100000, 'n');
    QStringList seen;
    TScopedHook hook([&](const TCheckpoint& point) {
        seen << point.Name;
        ASSERT_EQ(point.FileName, path);
        ASSERT_NE(point.Content, nullptr);
        EXPECT_EQ(*point.Content, bytes);
        // Before the rename the old file is there as it was, afterwards the new one.
        EXPECT_EQ(Read(path), point.Name == "a.after-rename" ? bytes : QByteArray("old")) << point.Name.toStdString();
    });
    TSafeSaveOptions options;
    options.Checkpoint = "a";
    SaveFileSafely(path, bytes, options);
    EXPECT_EQ(seen, (QStringList{"a.half-written", "a.before-rename", "a.after-rename"}));
    EXPECT_EQ(Read(path), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"}) << "no temporary file is left";
}

TEST(SafeSave, FailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    SaveFileSafely(path, "old");
    TSafeSaveOptions options;
    options.BeforeRename = [](QSaveFile& file) {
        EXPECT_GE(file.handle(), 0);
        throw EFileSaveError("refused");
    };
    EXPECT_THROW(SaveFileSafely(path, "new", options), EFileSaveError);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});

    try {
        SaveFileSafely(dir.filePath("missing/b.txt"), "x");
        FAIL() << "wrote into a missing folder";
    } catch (const EFileSaveError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
}
