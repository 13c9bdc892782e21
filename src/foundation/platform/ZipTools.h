#pragma once
// ZIP archives taken in from outside and written for the user: one extractor that never
// writes outside its target folder, and one writer whose entries are all deflated.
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
#include <stdexcept>

// A refused or unreadable archive, or a failed write.
class EZipToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

// Writes a new archive: every entry deflated, no directory entries. libzip writes the
// archive under a temporary name beside the target and renames it over the target on
// Commit; without a Commit nothing is written.
class TZipWriter {
public:
    // Raises EZipToolError when the archive cannot be started.
    explicit TZipWriter(const QString& AZipFile);
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // Adds the file's bytes (read at Commit) or the bytes under the entry name. A name
    // that is not safe (IsSafeZipEntryName) or ends with "/" raises EZipToolError. A
    // non-zero AUnixMode (0755) is stored as the entry's permissions of a regular file.
    void AddFile(const QString& AEntryName, const QString& ALocalFile, quint32 AUnixMode = 0);
    void AddData(const QString& AEntryName, const QByteArray& AData, quint32 AUnixMode = 0);
    // Writes the archive; raises EZipToolError (and leaves no archive) on failure.
    void Commit();

private:
    qint64 NewEntry(const QString& AEntryName, void* ASource, quint32 AUnixMode);

    void* FArchive = nullptr;
    QString FFileName;
};
