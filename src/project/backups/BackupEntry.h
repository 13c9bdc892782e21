#pragma once
// One backup of a project: a complete project file in the backup folder, named
// "{<project id>}-<project name>-<yyyyMMddHHmmss>.vxbak" (the name cut to what the file
// system takes, the id and the moment always whole), whose extra archive entry
// "Vant.property" describes it (project name and id, why it was made, when, and where the
// project file was). Its pages' names and thumbnails are read on demand.

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class TBackupManager;

// A backup file's extension, and what its name ends with after it while it is being
// written (renamed without it when whole).
inline const QString KBackupExt = QStringLiteral(".vxbak");
inline const QString KBackupPartExt = QStringLiteral(".part");

// Why a backup was made.
enum TBackupMode { bmNormal, bmProjectCovert, bmAdjustment, bmSynchronize };
// How an entry is read when the list is loaded: from "Vant.property" or from the name.
enum TBackupLoadMode { BlNormal, BlSimple };

// "bmNormal", ...; and back (false for an unknown name).
QString BackupModeName(TBackupMode mode);
bool BackupModeFromName(const QString& name, TBackupMode& mode);
// What the backup dialogs show: "正常备份", "项目转换备份", "项目调整备份", "项目同步备份".
QString BackupModeText(TBackupMode mode);

class TBackupEntry {
public:
    TBackupEntry(TBackupManager* manager, const QString& backupFilename);
    ~TBackupEntry();
    TBackupEntry(const TBackupEntry&) = delete;
    TBackupEntry& operator=(const TBackupEntry&) = delete;

    // The same manager, file, project id and name, time and project path; mode bmNormal,
    // no pages read.
    std::unique_ptr<TBackupEntry> Clone() const;
    // Whether the backup file exists.
    bool Validate() const;
    // Reads the backup's pages: NameList, one per page in tree order, and their thumbnails
    // as stored (PNG bytes, for Thumb until Clear; nothing else of the backup is kept);
    // false (nothing read) when the file is missing or no project.
    bool LoadProject();
    // The thumbnail of the page at AIndex of NameList, decoded now to fit ASize in its
    // proportions, and not kept: on white with a grey frame two pixels wide for a web or
    // blank project, a square of that frame for a page without one. Null out of range.
    QImage Thumb(int AIndex, const QSize& ASize) const;
    // Drops the names and thumbnails read.
    void Clear();

    TBackupManager* Manager() const { return FManager; }

    // ---- "Vant.property" ----
    // The text written into a backup: one "Name=value" line per field, CRLF after each,
    // UTF-8 without a byte-order mark. The time is followed by a blank unless it is
    // exactly midnight.
    QByteArray PropertyText() const;
    // Reads the fields from a property text: a UTF-8 or UTF-16 byte-order mark is
    // honoured, else UTF-8, else GB18030 (files of older versions). Raises
    // TVantException when the time cannot be read.
    void ReadPropertyText(const QByteArray& bytes);
    // The file name a backup of this moment gets in the backup folder (without folder): the
    // project's name is cut at a character boundary so that the name with ".part" and
    // room for a temporary name beside it fits the file system, in the folder's path too.
    // Empty when not even the id and the moment fit.
    static QString MakeFileName(const QString& projectID, const QString& projectName, const QDateTime& moment);
    // The moment a backup's file name (without folder) carries; invalid when it carries none.
    static QDateTime MomentOfFileName(const QString& AFileName);
    // The id a backup's file name carries ("{<id>}-..."); empty when it carries none.
    static QString ProjectIDOfFileName(const QString& AFileName);

    QString ProjectID;
    QString ProjectName;
    QDateTime BackupTime;
    QString BackupFilename;
    QString ProjectPath;
    TBackupMode BackupMode = bmNormal;
    QStringList NameList;

private:
    TBackupManager* FManager;
    // The pages' thumbnails as stored, in the order of NameList (empty for a page without
    // one), and whether they are shown framed.
    QList<QByteArray> FThumbBytes;
    bool FFramedThumbs = false;
};
