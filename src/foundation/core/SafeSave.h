#pragma once
// Writing the files a user cares about so that a crash, a kill or a failed write never
// leaves one half written: the bytes go into a temporary file beside the target, which is
// synced and renamed over the target only once it is complete (QSaveFile). Until the
// rename the old file stays as it was; afterwards the new one is there whole.
//
// Checkpoints: named points inside such writes (and inside the few changes of files that
// take more than one step) where a test program can stop the process, to show that a
// kill at that point loses nothing. The program itself installs no hook, so reaching a
// point does nothing.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSaveFile;

struct TCheckpoint {
    QString Name;
    // The file being written, when there is one, and the complete bytes it receives.
    QString FileName;
    const QByteArray* Content = nullptr;
};
using TCheckpointHook = std::function<void(const TCheckpoint& point)>;
// Installs the hook every checkpoint calls (an empty hook switches them off).
void SetCheckpointHook(TCheckpointHook hook);
// Calls the hook, when one is installed.
void ReachCheckpoint(const QString& name, const QString& fileName = QString(), const QByteArray* content = nullptr);

struct TSafeSaveOptions {
    // Prefix of the points reached on the way: "<prefix>.half-written" (half the bytes are
    // in the temporary file), "<prefix>.before-rename" and "<prefix>.after-rename".
    QString Checkpoint;
    // Runs once the temporary file is open (e.g. to set its permissions).
    std::function<void(QSaveFile& file)> OnOpened;
    // Runs when the temporary file holds every byte, just before it is renamed over the
    // target; its descriptor (QSaveFile::handle()) is still open. Raising cancels the write.
    std::function<void(QSaveFile& file)> BeforeRename;
};

// Writes bytes as the file fileName through a temporary file renamed over it. Raises
// EFileSaveError with the reason when the file could not be written; the file that was
// there before is then unchanged.
void SaveFileSafely(const QString& fileName, const QByteArray& bytes, const TSafeSaveOptions& options = {});

// Whether a checkpoint hook is installed (points are told to someone).
bool CheckpointsWatched();

// The same write with the bytes given piece by piece, as a writer makes them (an archive
// written from another that is not held in memory): written through a temporary file,
// gathered into large pieces, with places written again after a seek back. Nothing is
// kept of the bytes, except while checkpoints are watched: they then tell the bytes
// written so far. Raises EFileSaveError; the target is replaced only by Commit, and a
// writer let go before it leaves the target as it was.
class TSafeFileWriter {
public:
    // Opens the temporary file; AExpectedSize (about the bytes to come) places the
    // "half-written" point. Raises EFileSaveError.
    TSafeFileWriter(const QString& AFileName, const TSafeSaveOptions& AOptions, qint64 AExpectedSize);
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    void Write(const char* AData, qint64 ASize);
    // The place the next bytes go to; Seek moves it within what was written.
    qint64 Pos() const { return FPos; }
    qint64 Size() const { return FEnd; }
    void Seek(qint64 APos);
    // Syncs the file and renames it over the target (the options' points and BeforeRename
    // on the way).
    void Commit();
    // The bytes written, while checkpoints are watched (empty otherwise).
    const QByteArray& Written() const { return FShadow; }

private:
    void Flush();
    void Point(const char* AStage);

    QString FFileName;
    TSafeSaveOptions FOptions;
    std::unique_ptr<QSaveFile> FFile;
    QByteArray FPending; // gathered at FPendingAt
    qint64 FPendingAt = 0;
    qint64 FPos = 0;
    qint64 FEnd = 0;
    qint64 FHalf = 0;
    bool FHalfReached = false;
    bool FWatched = false;
    QByteArray FShadow;
};
