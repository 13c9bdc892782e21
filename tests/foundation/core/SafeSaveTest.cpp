// Writing through a temporary file renamed over the target, and the checkpoints on the way.
#include "foundation/core/SafeSave.h"
#include "foundation/core/VantException.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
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

// A file written piece by piece, with seeks back into what was written (as an archive writer
// rewrites an entry's head once its size is known): the file holds every byte where it was
// last written, whether the place was still gathered in memory or already in the file; the
// target is replaced only by Commit.
TEST(SafeSave, AFileWrittenInPiecesWithSeeksBackHoldsTheLastBytesWrittenAtEachPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.bin");
    SaveFileSafely(path, "old");
    QByteArray expected;
    {
        TSafeFileWriter file(path, {}, 0);
        QRandomGenerator random(11);
        qint64 at = 0;
        for (int step = 0; step < 200; ++step) {
            // Mostly small pieces, now and then one larger than the pieces gathered at once.
            const qint64 size = random.bounded(10) == 0 ? random.bounded(6 << 20) : random.bounded(9000);
            QByteArray piece(size, Qt::Uninitialized);
            for (char& byte : piece)
                byte = char(random.bounded(256));
            file.Write(piece.constData(), piece.size());
            if (at + size > expected.size())
                expected.resize(at + size);
            std::copy(piece.cbegin(), piece.cend(), expected.begin() + at);
            at += size;
            ASSERT_EQ(file.Pos(), at);
            ASSERT_EQ(file.Size(), expected.size());
            // Back to a place written before, near or far, or on at the end.
            const int choice = random.bounded(4);
            at = choice == 0  ? expected.size()
                : choice == 1 ? qMax<qint64>(0, at - random.bounded(100))
                              : random.bounded(expected.size() + 1);
            file.Seek(at);
        }
        EXPECT_THROW(file.Seek(expected.size() + 1), EFileSaveError);
        EXPECT_EQ(Read(path), "old") << "the target is replaced only by Commit";
        file.Commit();
    }
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.bin"});

    // Let go without Commit: the target stays as it was, nothing is left beside it.
    {
        TSafeFileWriter file(path, {}, 4);
        file.Write("new!", 4);
    }
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.bin"});
}
