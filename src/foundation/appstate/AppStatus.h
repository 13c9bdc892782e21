#pragma once
// The busy state of the application: opening, closing, exporting or previewing a project,
// quitting. One busy status holds at a time; it is locked until the same status is
// restored, and one deferred request can wait for the return to normal.

#include <QObject>
#include <QString>
#include <functional>

enum TVantAppStatus { asNormal, asOpeningProject, asClosingProject, asExporting, asPreview, asSuspend, asQuitApp };

class TVantAppStatusManager : public QObject {
    Q_OBJECT
public:
    using TStatusProc = std::function<void(const QString& FilePath)>;

    explicit TVantAppStatusManager(QObject* AOwner = nullptr);

    TVantAppStatus AppStatus() const { return FAppStatus; }
    bool IsAppStatusLocked() const { return FIsAppStatusLocked; }

    // Ignored for asNormal and while a status is locked; otherwise the status becomes
    // AppStatus, is locked, and OnChange fires.
    void SetAppStatus(TVantAppStatus AppStatus);
    // Only when AppStatus is the current status: back to asNormal, unlocked, OnChange,
    // then the deferred request (StatusProc with FilePath) runs once and is cleared.
    void RestoreAppStatus(TVantAppStatus AppStatus);

    // The deferred request and its argument; a new one replaces the earlier one.
    const QString& FilePath() const { return FFilePath; }
    void SetFilePath(const QString& Value) { FFilePath = Value; }
    const TStatusProc& StatusProc() const { return FStatusProc; }
    void SetStatusProc(TStatusProc Value) { FStatusProc = std::move(Value); }

    std::function<void(QObject* Sender)> OnChange;

private:
    void DoChange();

    TVantAppStatus FAppStatus = asNormal;
    bool FIsAppStatusLocked = false;
    QString FFilePath;
    TStatusProc FStatusProc;
};

// The process's status manager, made on first use.
TVantAppStatusManager* GetAppStatusManager();
