#pragma once
// ZIP archives taken in from outside and written for the user: one extractor that never
// writes outside its target folder, and one writer whose entries are deflated (or stored,
// for bytes that are compressed already), which can also take entries of another archive
// over as they are.
//
// The extractor checks the whole archive before it writes a byte: "\" in a name is read
// as "/"; an absolute name ("/x", "C:x"), a ".." segment, an entry stored as a symbolic
// link, a path named both as a file and as a folder, or more bytes in all than the cap
// refuse the archive. Then every folder is made and must resolve inside the target folder
// (a link left in the folder cannot lead out) before any file is written; a link where a
// file goes is replaced, not written through, and each file is written whole or not at
// all (an entry that holds more bytes than it says is not written).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QFile>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// A refused or unreadable archive, or a failed write.
class EZipToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The text followed by ": " and the reason the system or libzip gave, with the
    // system's error number behind it (errno; 0 for none).
    EZipToolError(const QString& AText, const QString& AReason, int ASystemError = 0)
        : std::runtime_error((AText + QStringLiteral(": ") + AReason).toStdString()), FReason(AReason),
          FSystemError(ASystemError)
    {
    }
    // The system's or libzip's reason when the failure has one ("Permission denied"), in
    // their words (English): for the log.
    const QString& Reason() const { return FReason; }
    // The system's error number of the failure (ENOSPC), 0 when it has none.
    int SystemError() const { return FSystemError; }

private:
    QString FReason;
    int FSystemError = 0;
};

// A write stopped by the writer's cancel check; the target is left as it was.
class EZipCancelled : public EZipToolError {
public:
    using EZipToolError::EZipToolError;
};

// A write that failed because a file to be packed could not be read (gone, a folder, no
// permission): the target is left as it was.
class EZipReadError : public EZipToolError {
public:
    explicit EZipReadError(const QString& AFile)
        : EZipToolError(QStringLiteral("Cannot read the file ") + AFile, QString()), FFile(AFile)
    {
    }
    // The file that could not be read.
    const QString& File() const { return FFile; }

private:
    QString FFile;
};

// Default cap on the bytes an extraction writes: 512 MB.
inline constexpr qint64 ZipExtractDefaultMaxSize = qint64(512) * 1024 * 1024;

// Extracts every entry of the archive file into the folder (made with its parents when
// missing; existing files are replaced). Returns the entry names as the archive lists
// them, "\" turned into "/", directory entries (ending with "/") included. Raises
// EZipToolError.
QStringList ExtractZipSafely(const QString& AZipFile, const QString& AFolder,
                             qint64 AMaxTotalSize = ZipExtractDefaultMaxSize);

// Whether an entry name (with "/" separators) stays inside the folder it is extracted
// into: not empty, not absolute, no drive letter, no ".." segment.
bool IsSafeZipEntryName(const QString& AName);

// Writes a new archive: entries deflated unless asked to be stored, no directory entries.
// libzip writes the archive under a temporary name beside the target and renames it over
// the target on Commit; without a Commit nothing is written.
class TZipWriter {
public:
    // How the file is written (under a temporary name, renamed over the target on Commit):
    // by libzip itself, a few kilobytes per call, or gathered into pieces of megabytes (for
    // archives of large entries taken over from other archives).
    enum class TTarget { File, LargeWrites };
    // Raises EZipToolError when the archive cannot be started.
    explicit TZipWriter(const QString& AZipFile, TTarget ATarget = TTarget::File);
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // Adds the file's bytes (read at Commit, where a file that cannot be read raises
    // EZipReadError) or the bytes under the entry name. A name
    // that is not safe (IsSafeZipEntryName) or ends with "/" raises EZipToolError. A
    // non-zero AUnixMode (0755) is stored as the entry's permissions of a regular file.
    // AStore keeps the bytes as they are (for bytes that are compressed already).
    void AddFile(const QString& AEntryName, const QString& ALocalFile, quint32 AUnixMode = 0, bool AStore = false);
    void AddData(const QString& AEntryName, const QByteArray& AData, quint32 AUnixMode = 0);
    // Takes every file entry of another archive over under the name AEntryName gives for
    // it (an empty name leaves the entry out): its compressed bytes are copied as they are,
    // not unpacked and packed again, and its permissions stay. The other archive stays
    // open until the writer ends. Raises EZipToolError. Returns the number of entries.
    int AddEntriesOf(const QString& AArchiveFile, const std::function<QString(const QString& AName)>& AEntryName);
    // Called on the writing thread while Commit writes, with the share done (0 to 1): the
    // bytes of the files read (and so deflated) so far, byte by byte, and the bytes of the
    // other entries (data, entries taken over) as each is written, of all the entries'
    // bytes.
    void SetProgress(std::function<void(double AFraction)> AProgress);
    // Asked on the writing thread while Commit writes; true stops the write (EZipCancelled).
    void SetCancelCheck(std::function<bool()> ACancelled);
    // Writes the archive; raises EZipToolError (and leaves no archive) on failure, and
    // EZipCancelled (leaving the target as it was) when the cancel check stops it.
    void Commit();

    // What Commit has written so far (shared with the sources of the files).
    struct TTally;

private:
    qint64 NewEntry(const QString& AEntryName, void* ASource, quint32 AUnixMode, bool ADeflate = true);
    // The entry's bytes for the progress; ACounted when its source counts them as it reads.
    void Weigh(qint64 AIndex, qint64 ABytes, bool ACounted);

    void* FArchive = nullptr;
    QString FFileName;
    std::vector<void*> FSources;
    // The files of FSources mapped into memory, unmapped after them.
    std::vector<std::unique_ptr<QFile>> FMapped;
    std::function<void(double)> FProgress;
    std::function<bool()> FCancelled;
    // TTarget::LargeWrites: the system's reason when the file could not be written.
    std::shared_ptr<QString> FWriteReason;
    std::unique_ptr<TTally> FTally;
};
