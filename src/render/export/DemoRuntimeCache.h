#pragma once
// The part of the Linux demo package that is the same for every project: the program with
// the libraries, plug-ins and fonts it runs with, and the icon libraries. Deflating it
// takes long (the program alone is a hundred megabytes with its debugging data), so it is
// packed once into the user's cache folder and every package takes its compressed entries
// over as they are.
//
// Two archives, each named after a fingerprint of what went in (the program's version and
// the name, size and time of every file), so that another program, runtime or icon set
// makes new ones; the ones they replace are removed:
// - "demo-runtime-<fingerprint>.zip": the program as RuntimeProgramEntry (0755) and every
//   file of the runtime folder under its relative name (0755 when executable, else 0644).
// - "demo-icons-<fingerprint>.zip": the files of the icon folder (none when it is empty).
// Each is written under a temporary name and renamed when complete, so two programs making
// the same archive at once both end with a whole one. An archive found in the folder is
// used only after it has been read through once in this run of the program and found to
// hold exactly those files with those permissions (a damaged one, or one changed by hand,
// is packed anew): a package always carries this program and its runtime.

#include <QString>
#include <QStringList>

struct TExportAppMonitor;

class TDemoRuntimeCache {
public:
    // The entry of the program in the runtime archive.
    static inline const QString RuntimeProgramEntry = QStringLiteral("bin/.program");

    TDemoRuntimeCache(const QString& ACacheFolder, const QString& AProgram, const QString& ARuntimeFolder,
                      const QString& AIconFolder);

    struct TFiles {
        QString Runtime;
        // Empty when the icon folder holds no file.
        QString Icons;
    };
    // The two archives, made first when they are missing or do not hold what they should
    // (above). AMonitor (may be null) hears the
    // progress and may stop the making (EExportAppCancelled); failures raise
    // EExportAppError naming the file and the reason.
    TFiles Ensure(TExportAppMonitor* AMonitor);

    // The archives' paths for the files as they are now (they may not exist yet).
    TFiles Expected() const;

private:
    QString Fingerprint(const QString& AFolder, const QStringList& AFiles, bool AWithProgram) const;
    void MakeRuntime(const QString& ATarget, TExportAppMonitor* AMonitor) const;
    void MakeIcons(const QString& ATarget, TExportAppMonitor* AMonitor) const;
    void RemoveOthers(const QString& APrefix, const QString& AKeep) const;

    QString FCacheFolder;
    QString FProgram;
    QString FRuntimeFolder;
    QString FIconFolder;
    QStringList FRuntimeFiles;
    QStringList FIconFiles;
};
