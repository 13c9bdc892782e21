#pragma once
// The part of the Linux demo package that is the same for every project: the program, the
// libraries, plug-ins and fonts it runs with, and the icon libraries. Deflating it takes
// a while, so it is packed once into the user's cache folder and every package takes its
// compressed entries over as they are.
//
// The program goes into packages without its debugging information (a hundred megabytes
// of the build's program are debugging data that a demo never reads): "objcopy
// --strip-debug" writes a copy of it into a temporary folder while the runtime is packed or
// checked beside it (TDemoProgramCopy). Where objcopy cannot do it (it is missing, or the
// program is no ELF file), the program goes in as it is.
//
// Three archives, each named after a fingerprint of what went in (the program's version,
// the name, size and time of every file), so that another program, runtime or icon set
// makes new ones; the ones they replace are removed:
// - "demo-runtime-<fingerprint>.zip": every file of the runtime folder under its relative
//   name (0755 when executable, else 0644).
// - "demo-program-<fingerprint>.zip": the program's copy as RuntimeProgramEntry (0755).
// - "demo-icons-<fingerprint>.zip": the files of the icon folder (none when it is empty).
// Each is written under a temporary name and renamed when complete, so two programs making
// the same archive at once both end with a whole one. An archive found in the folder is
// used only after it has been read through once in this run of the program and found to
// hold exactly those files with those permissions (a damaged one, or one changed by hand,
// is packed anew): a package always carries this program and its runtime.
//
// The cache only saves time: a cache folder that cannot be written raises
// EExportAppWriteError, and the packer then packs the files into the package directly.

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TExportAppMonitor;

// The program as packages carry it: a copy without debugging information, made by objcopy
// in a folder of its own under the temporary folder. The copy is started by Start and runs
// beside the caller's work; File waits for it, at most ALimitMs from the start: an objcopy
// that takes longer is stopped and the program goes as it is. Whatever happens, the
// folder goes (and a running objcopy is stopped) when this object goes.
class TDemoProgramCopy {
public:
    // The system's objcopy, by its absolute path (never looked up along PATH); empty when
    // it is not installed.
    static QString SystemTool();
    // Longer than objcopy takes for the largest program on a slow machine.
    static constexpr qint64 DefaultLimitMs = 120000;

    explicit TDemoProgramCopy(const QString& AProgram, const QString& ATool = SystemTool(),
                              qint64 ALimitMs = DefaultLimitMs);
    ~TDemoProgramCopy();
    TDemoProgramCopy(const TDemoProgramCopy&) = delete;
    TDemoProgramCopy& operator=(const TDemoProgramCopy&) = delete;

    const QString& Program() const { return FProgram; }
    // Starts the copy (once; later calls do nothing).
    void Start();
    // The file to pack: the copy once objcopy has made it, else the program itself. Starts
    // the copy when it was not started; while it runs, AMonitor (may be null) hears the step
    // "正在精简程序…", then each whole second it waits "正在精简程序… <n> 秒", and may stop
    // it (EExportAppCancelled).
    QString File(TExportAppMonitor* AMonitor);

private:
    // Waits for objcopy to end; true when it made the copy.
    bool Wait(TExportAppMonitor* AMonitor);

    QString FProgram;
    QString FTool;
    qint64 FLimitMs;
    QString FFolder;
    QString FCopy;
    int FProcess = -1;
    // Since objcopy started.
    QElapsedTimer FRunning;
    bool FStarted = false;
    bool FDone = false;
    bool FMade = false;
};

class TDemoRuntimeCache {
public:
    // The entry of the program in the program archive.
    static inline const QString RuntimeProgramEntry = QStringLiteral("bin/.program");
    // The steps the making tells.
    static inline const QString PackingRuntimeStep = QStringLiteral("正在压缩运行库…");
    static inline const QString PackingProgramStep = QStringLiteral("正在压缩程序…");
    static inline const QString PackingIconsStep = QStringLiteral("正在压缩图标库…");
    static inline const QString CheckingRuntimeStep = QStringLiteral("正在检查运行库…");
    static inline const QString CheckingIconsStep = QStringLiteral("正在检查图标库…");
    static inline const QString CheckingProgramStep = QStringLiteral("正在检查程序…");

    TDemoRuntimeCache(const QString& ACacheFolder, const QString& AProgram, const QString& ARuntimeFolder,
                      const QString& AIconFolder);

    struct TFiles {
        QString Runtime;
        QString Program;
        // Empty when the icon folder holds no file.
        QString Icons;
    };
    // The three archives, made first when they are missing or do not hold what they should
    // (above); AProgram is the program's copy (its program is this cache's). AMonitor (may
    // be null) hears the progress and may stop the making (EExportAppCancelled). A file to
    // pack that cannot be read raises EExportAppError naming it and the reason; a cache that
    // cannot be written raises EExportAppWriteError.
    TFiles Ensure(TDemoProgramCopy& AProgram, TExportAppMonitor* AMonitor);

    // The archives' paths for the files as they are now (they may not exist yet).
    TFiles Expected() const;

    // The runtime's files, relative to its folder.
    const QStringList& RuntimeFiles() const { return FRuntimeFiles; }

private:
    QString Fingerprint(const QString& AFolder, const QStringList& AFiles, bool AWithProgram) const;
    void RemoveOthers(const QString& APrefix, const QString& AKeep) const;

    QString FCacheFolder;
    QString FProgram;
    QString FRuntimeFolder;
    QString FIconFolder;
    QStringList FRuntimeFiles;
    QStringList FIconFiles;
};

// A file of a demo archive: where its bytes come from and its permissions.
struct TDemoPackedFile {
    QString File;
    quint32 Mode = 0644;
};

// The files below AFolder (DemoFilesBelow) as entries of their relative names, with the
// permissions a demo archive gives them (0755 when executable, else 0644).
QList<QPair<QString, TDemoPackedFile>> DemoFolderEntries(const QString& AFolder, const QStringList& AFiles);

// Deflates the files (entry name, file and permissions) into a new archive at ATarget,
// telling AStep's progress to AMonitor. A file that cannot be read raises EExportAppError
// naming it, an archive that cannot be written EExportAppWriteError; a stop through the
// monitor EExportAppCancelled.
void WriteDemoArchive(const QString& ATarget, const QList<QPair<QString, TDemoPackedFile>>& AFiles,
                      const QString& AStep, TExportAppMonitor* AMonitor);
