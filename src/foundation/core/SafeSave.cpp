/*
 * Writes files through QSaveFile, so the target is replaced only by a successful commit and an
 * exception before that leaves the old file in place. SaveFileSafely writes a complete byte array;
 * TSafeFileWriter takes pieces through Write and Seek and finishes in Commit. Both pass the stages
 * "half-written", "before-rename" and "after-rename", reported to one process-wide hook when the
 * options name a checkpoint.
 */
#include "foundation/core/SafeSave.h"

#include "foundation/core/VantException.h"

#include <QSaveFile>
#include <cstring>

namespace {

TCheckpointHook& CheckpointHook()
{
    // A local static is built on first use, so the hook can be set during static initialisation
    // too.
    static TCheckpointHook hook;
    return hook;
}

void WriteAll(QSaveFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        // A write may take fewer bytes than asked, hence the loop; zero counts as failure, as it
        // would otherwise repeat forever.
        if (written <= 0)
            throw EFileSaveError(file.errorString());
        data += written;
        size -= written;
    }
}

} // namespace

void SetCheckpointHook(TCheckpointHook hook)
{
    CheckpointHook() = std::move(hook);
}

void ReachCheckpoint(const QString& name, const QString& fileName, const QByteArray* content)
{
    if (CheckpointHook())
        CheckpointHook()(TCheckpoint{name, fileName, content});
}

void SaveFileSafely(const QString& fileName, const QByteArray& bytes, const TSafeSaveOptions& options)
{
    const auto point = [&](const char* stage) {
        if (!options.Checkpoint.isEmpty())
            ReachCheckpoint(options.Checkpoint + QLatin1Char('.') + QLatin1String(stage), fileName, &bytes);
    };
    QSaveFile file(fileName);
    // Never fall back to writing the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw EFileSaveError(file.errorString());
    if (options.OnOpened)
        options.OnOpened(file);
    // Five bytes are written as two and three; for an empty array both writes do nothing, yet all
    // the stages are still passed.
    const qint64 half = bytes.size() / 2;
    WriteAll(file, bytes.constData(), half);
    // Pushes the first half out of the buffer, so that the temporary file really holds it when the
    // checkpoint is reached.
    if (!file.flush())
        throw EFileSaveError(file.errorString());
    point("half-written");
    WriteAll(file, bytes.constData() + half, bytes.size() - half);
    if (!file.flush())
        throw EFileSaveError(file.errorString());
    point("before-rename");
    if (options.BeforeRename)
        options.BeforeRename(file);
    if (!file.commit())
        throw EFileSaveError(file.errorString());
    point("after-rename");
}

bool CheckpointsWatched()
{
    return bool(CheckpointHook());
}

namespace {

// The size of the pieces written at once.
constexpr qsizetype KSafeWritePiece = qsizetype(4) << 20;

} // namespace

// The expected size only decides when "half-written" is reported, so a wrong estimate does no harm
// to the content. FHalf is at least 1, which keeps the stage from firing before a byte is written.
// Whether a hook is watching is settled here: one set later receives null as content, because no
// shadow copy was kept.
TSafeFileWriter::TSafeFileWriter(const QString& AFileName, const TSafeSaveOptions& AOptions, qint64 AExpectedSize)
    : FFileName(AFileName), FOptions(AOptions), FFile(std::make_unique<QSaveFile>(AFileName)),
      FHalf(qMax<qint64>(1, AExpectedSize / 2)), FWatched(CheckpointsWatched())
{
    // Never fall back to writing the target in place.
    FFile->setDirectWriteFallback(false);
    if (!FFile->open(QIODevice::WriteOnly))
        throw EFileSaveError(FFile->errorString());
    if (FOptions.OnOpened)
        FOptions.OnOpened(*FFile);
    FPending.reserve(KSafeWritePiece);
}

// Without a Commit, QSaveFile lets the temporary file go.
TSafeFileWriter::~TSafeFileWriter() = default;

void TSafeFileWriter::Point(const char* AStage)
{
    if (!FOptions.Checkpoint.isEmpty())
        ReachCheckpoint(FOptions.Checkpoint + QLatin1Char('.') + QLatin1String(AStage), FFileName,
                        FWatched ? &FShadow : nullptr);
}

void TSafeFileWriter::Flush()
{
    if (FPending.isEmpty())
        return;
    // Write and Seek move only FPos, so the file itself is repositioned here, just before the
    // gathered bytes go out.
    if (FFile->pos() != FPendingAt && !FFile->seek(FPendingAt))
        throw EFileSaveError(FFile->errorString());
    WriteAll(*FFile, FPending.constData(), FPending.size());
    FPendingAt += FPending.size();
    // Unlike clear(), this keeps the reserved memory for the next piece.
    FPending.resize(0);
}

void TSafeFileWriter::Write(const char* AData, qint64 ASize)
{
    if (ASize <= 0)
        return;
    if (FWatched) {
        // The shadow mirrors the whole file, overwritten bytes included, so the hook sees the
        // content as it stands.
        if (FPos + ASize > FShadow.size())
            FShadow.resize(FPos + ASize);
        std::memcpy(FShadow.data() + FPos, AData, size_t(ASize));
    }
    // Gathered while the bytes follow one another or fall on the gathered ones; a write
    // elsewhere flushes them first.
    if (FPending.isEmpty() || FPos < FPendingAt || FPos > FPendingAt + FPending.size()) {
        // With 50 bytes gathered from position 100, writes at 120 or 150 join them, while writes
        // at 90 or 160 come here.
        Flush();
        FPendingAt = FPos;
    }
    const qint64 offset = FPos - FPendingAt;
    // The part that falls on gathered bytes replaces them and the rest is appended: with 50
    // gathered, 30 bytes at offset 40 overwrite 10 and add 20.
    const qint64 over = qMin(ASize, FPending.size() - offset);
    if (over > 0)
        std::memcpy(FPending.data() + offset, AData, size_t(over));
    FPending.append(AData + over, ASize - over);
    FPos += ASize;
    // Seeking back and rewriting must not lower the end, which is the limit Seek checks against.
    FEnd = qMax(FEnd, FPos);
    if (FPending.size() >= KSafeWritePiece)
        Flush();
    // Fires once, at the first write to reach the mark: with 100 bytes expected and pieces of 30,
    // after the second.
    if (!FHalfReached && FPos >= FHalf) {
        FHalfReached = true;
        Flush();
        if (!FFile->flush())
            throw EFileSaveError(FFile->errorString());
        Point("half-written");
    }
}

void TSafeFileWriter::Seek(qint64 APos)
{
    // The end itself is allowed, for appending; anything beyond would leave a gap that no write
    // had filled.
    if (APos < 0 || APos > FEnd)
        throw EFileSaveError(QStringLiteral("Seek beyond the end of ") + FFileName);
    FPos = APos;
}

void TSafeFileWriter::Commit()
{
    Flush();
    if (!FFile->flush())
        throw EFileSaveError(FFile->errorString());
    // Output that stayed below the mark still reports this stage, so the hook sees the same three
    // in the same order.
    if (!FHalfReached) {
        FHalfReached = true;
        Point("half-written");
    }
    Point("before-rename");
    // Runs after the last flush, while the temporary file is still open and the target untouched.
    if (FOptions.BeforeRename)
        FOptions.BeforeRename(*FFile);
    if (!FFile->commit())
        throw EFileSaveError(FFile->errorString());
    Point("after-rename");
}
