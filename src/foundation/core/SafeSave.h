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
