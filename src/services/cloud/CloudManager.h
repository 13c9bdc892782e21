#pragma once
// Two small parts of cloud sync:
// - TSyncRecordManager: the names of the projects known to have a copy in the web service
//   (an open project is synced on opening and closing only when its name is recorded),
//   kept in sync/syncRecord.xml of the per-user folder. Several running instances share
//   the file: every change re-reads it under a lock, applies itself and writes the file
//   whole, so no instance erases another's names.
// - TSyncButton: the badge over the main window's sync button showing the open
//   project's TSyncState, with the pictures InitializeCloudResource loads.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "services/cloud/CloudTypes.h"

class TSyncRecordManager {
public:
    // AFileName replaces the per-user record file (tests). Reads the file when it exists;
    // a missing or damaged file gives an empty list without a message. Names are compared
    // without regard to case unless ACase says otherwise (a list of other entries than
    // project names kept the same way).
    explicit TSyncRecordManager(const QString& AFileName = QString(), Qt::CaseSensitivity ACase = Qt::CaseInsensitive);
    ~TSyncRecordManager() = default;
    TSyncRecordManager(const TSyncRecordManager&) = delete;
    TSyncRecordManager& operator=(const TSyncRecordManager&) = delete;

    // Position of a name, -1 when absent.
    int IndexOf(const QString& FileName) const;
    // Adds the name when it is absent; the file is updated at once.
    void Insert(const QString& FileName);
    // Deletes the name when present; the file is updated at once.
    void Remove(const QString& FileName);
    // Deletes every name that begins with APrefix; the file is updated at once.
    void RemoveStartingWith(const QString& APrefix);
    // Empties the list and the file.
    void RemoveAll();
    // Writes the list (taking in what other instances recorded meanwhile); errors are
    // ignored.
    void Save();

    const QStringList& Names() const { return FList; }
    const QString& SyncRecordFile() const { return FSyncRecordFile; }

    // The names a record file holds, in file order; false when the file is missing or
    // cannot be read (then ANames holds nothing).
    static bool ReadRecordFile(const QString& AFileName, QStringList& ANames,
                               Qt::CaseSensitivity ACase = Qt::CaseInsensitive);
    // The bytes of a record file holding the names.
    static QByteArray RecordFileBytes(const QStringList& ANames);

private:
    // Under the file's lock: re-reads the file into the list, runs AChange, writes.
    void Update(const std::function<void()>& AChange);
    static int IndexIn(const QStringList& AList, const QString& AName, Qt::CaseSensitivity ACase);

    QStringList FList;
    QString FSyncRecordFile;
    Qt::CaseSensitivity FCase = Qt::CaseInsensitive;
};

// Loads the five sync-state pictures ("sync_state_pull", "sync_state_push",
// "sync_state_none", "sync_state_disconnect", "sync_state_except"); again does nothing.
void InitializeCloudResource();
// Frees them.
void FinalizeCloudResource();
// A loaded sync-state picture by its key (null when not loaded).
QImage CloudResourcePicture(const QString& AKey);

class TSyncButton : public QWidget {
    Q_OBJECT
public:
    explicit TSyncButton(QWidget* AOwner = nullptr);
    ~TSyncButton() override;

    TSyncState SyncState() const { return FSyncState; }
    // Nothing when unchanged; otherwise the picture is made anew: SyFinish shows
    // "sync_state_none", SyPull, SyPush, SyChange and SyConflict "sync_state_except",
    // SyNone nothing.
    void SetSyncState(TSyncState AValue);
    // The picture shown (nullptr for none).
    const QImage* Bitmap() const { return FBitmap.get(); }
    // How often a picture was made (tests).
    int BitmapBuilds() const { return FBitmapBuilds; }

    // A click on the badge (the shell hands it to the sync button below).
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TSyncState FSyncState = SyNone;
    std::unique_ptr<QImage> FBitmap;
    int FBitmapBuilds = 0;
};
