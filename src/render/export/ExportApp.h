#pragma once
// The stand-alone demo application: packages that play a project without the editor, and
// the reader that a started package uses to find its project.
//
// A packed program file is the viewer program followed by a ZIP archive of the icon
// libraries, the project file as saved and a 32-byte trailer of four signed 64-bit
// little-endian integers: the viewer's length E, the icon archive's length I, the project's
// length P and the mark 1234567890. The Windows package is that file, named after the
// project, in "<name>-Win.zip"; the macOS package is the prepared bundle archive with the
// project added; the Linux package is a folder "<name>/" in "<name>-Linux.zip" with this
// program unchanged as the viewer ("bin/<name>"), the libraries and plug-ins it needs, a
// launcher, and beside the program the file "project.demo": the icon archive, the project
// and the trailer with a viewer length of 0. The program's part of that package is packed
// once into the user's cache folder (TDemoRuntimeCache) and taken over as it is.
//
// Packing itself touches no project object: the project is saved and its file named on the
// UI thread (PrepareDemoPackSource), then PackProject may run on a worker thread, telling
// its progress to a monitor that can also stop it.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"

class TProjectManager;
class TVantExportAppResource;

struct TAppRestoreParams {
    QString PreviewDir;
    QString ProjectPath;
    QString IconLibPath;
    void Clear();
};

struct TExportAppParams {
    QString SavePath;
};

// A packing failure with the file or folder and the system's reason, as the user reads it.
VANT_DECLARE_EXCEPTION(EExportAppError, TVantException)
// A file or folder that could not be written (made), with its reason.
VANT_DECLARE_EXCEPTION(EExportAppWriteError, EExportAppError)
// A packing stopped through its monitor; what it had begun writing is gone.
VANT_DECLARE_EXCEPTION(EExportAppCancelled, TVantException)

// Raises EExportAppError with the text ("无法读取“%1”：%2") filled with the path and the
// reason.
[[noreturn]] void RaiseExportAppError(const QString& ATemplate, const QString& APath, const QString& AReason);

// What a packing tells and how it is stopped; shared with the thread it runs on.
class TZipWriter;
class EZipToolError;

// The failure of writing the archive ATarget in the user's words: a file that could not be
// read (EZipReadError) raises EExportAppError "无法读取“<file>”：<reason>", anything else
// EExportAppWriteError "无法写入“<archive>”：<reason>" (FileWriteFailureReason, given the
// system's error as SystemErrorReason words it; the writer's own words go to the log).
[[noreturn]] void RaiseDemoArchiveError(const QString& ATarget, const EZipToolError& AError);

struct TExportAppMonitor {
    // Called on the packing thread with the step's text and the share of it done (0 to 1;
    // below 0 for a step without a figure); it must not raise.
    std::function<void(const QString& AStep, double AFraction)> OnProgress;
    std::atomic<bool> Cancelled{false};

    void Report(const QString& AStep, double AFraction) const
    {
        if (OnProgress)
            OnProgress(AStep, AFraction);
    }
    bool IsCancelled() const { return Cancelled.load(); }
    // Raises EExportAppCancelled once the packing is to stop.
    void CheckCancelled() const;
};

// Writes the archive AWriter gathered into ATarget, telling AStep's progress to AMonitor and
// stopping when it says so (EExportAppCancelled); a failure raises as RaiseDemoArchiveError.
void CommitDemoArchive(TZipWriter& AWriter, const QString& ATarget, const QString& AStep, TExportAppMonitor* AMonitor);

// What the packers take of a project: its saved file, the package name and the folder.
struct TDemoPackSource {
    QString ProjectFile;
    QString Name;
    QString Folder;
};

// The endings of the packages' file names, after the project's name.
inline const QString DemoWindowsEnding = QStringLiteral("-Win.zip");
inline const QString DemoMacEnding = QStringLiteral("-Mac.zip");
inline const QString DemoLinuxEnding = QStringLiteral("-Linux.zip");
// The package of the project ending with AEnding: "<folder>/<name><ending>".
QString DemoPackageFile(const TDemoPackSource& ASource, const QString& AEnding);

// On the UI thread: saves a project with changes (TVantException "导出演示播放包前，请先
// 保存项目..." when it has no file or the save fails) and names what the packers take.
TDemoPackSource PrepareDemoPackSource(TProjectManager* AProjectManager, const QString& AFolder);

// The regular files below a folder as relative names, sorted; links are not followed.
QStringList DemoFilesBelow(const QString& AFolder);
// Makes the folder with its parents; EExportAppWriteError with the reason when it cannot
// be (a file in the way, no permission).
void MakeDemoFolder(const QString& AFolder);

// What the demo-application dialog chose.
struct TExportAppOptions {
    QString FilePath;
    bool IsExportWin = false;
    bool IsExportMac = false;
    bool IsExportLinux = false;
    bool IsAfterOpenFloder = false;
};

class IExportAppResource {
public:
    virtual ~IExportAppResource() = default;
    // Writes the package into AFolder and returns its path (PrepareDemoPackSource, then
    // PackProject); user-facing failures throw TVantException ("导出演示播放包前，请先保存
    // 项目...", "图标资源目录缺失", EExportAppError with the file and the reason).
    QString PackSource(TProjectManager* AProjectManager, const QString& AFolder);
    // Writes the package of a prepared project, on any thread; AMonitor may be null. A
    // cancelled packing (EExportAppCancelled) leaves an earlier package of the same name as
    // it was.
    virtual QString PackProject(const TDemoPackSource& ASource, TExportAppMonitor* AMonitor) = 0;
    // Unpacks the running program's demo into a new preview folder and fills AParams (all
    // empty when the program carries none). On a failure the preview folder is emptied,
    // the parameters cleared and the error raised again.
    virtual bool ResotreSource(TAppRestoreParams& AParams) = 0;
    // Whether the running program carries a demo.
    virtual bool GetIsPreview() = 0;
};

// ---- the trailer ----

inline constexpr qint64 DemoTrailerKey = 1234567890;
inline constexpr qint64 DemoTrailerSize = 32;

struct TDemoTrailer {
    qint64 ExeSource = 0;
    qint64 IconLibSource = 0;
    qint64 ProjectSource = 0;
    qint64 Key = 0;
};

// The file beside the program of a Linux package that carries its demo.
inline const QString DemoDataFileName = QStringLiteral("project.demo");

// Reads the last 32 bytes of the file. True only for a demo: the mark is 1234567890, the
// three lengths are not negative and, with the trailer, add up to the file's size (a
// damaged file would otherwise make the reader allocate what it claims). Any error: false.
bool ReadDemoTrailer(const QString& AFile, TDemoTrailer& ATrailer);

// Removes the preview folders of demos that ended without removing their own (killed or
// crashed): a started demo holds a lock on its folder for as long as it runs, so a folder
// in use is never touched. Returns the number removed; never raises.
int RemoveAbandonedPreviewFolders();

// ---- the packers ----

// The reader and the packers of a demo behind a trailer (Windows and Linux). The reader
// finds the demo at the end of the program file itself, or else in the file
// DemoDataFileName beside it; the project is restored under the program's name (without
// ".exe"), which is the name the player shows.
class TVantExportTrailerAppResource : public IExportAppResource {
public:
    explicit TVantExportTrailerAppResource(TVantExportAppResource* AAppResource);

    bool ResotreSource(TAppRestoreParams& AParams) override;
    bool GetIsPreview() override;

    // The program file the reader looks at: the running program unless set (tests).
    void SetExecutablePath(const QString& APath) { FExecutablePath = APath; }
    QString ExecutablePath() const;
    // The file that carries the demo (the program or the file beside it); empty for none.
    QString DemoFile() const;
    // The name of the restored project: the program's file name without ".exe", cut to
    // what a file name takes; "demo" when there is none.
    QString DemoName() const;

protected:
    TVantExportAppResource* FAppResource;
    QString FExecutablePath;
};

class TVantExportWinAppResource : public TVantExportTrailerAppResource {
public:
    using TVantExportTrailerAppResource::TVantExportTrailerAppResource;
    QString PackProject(const TDemoPackSource& ASource, TExportAppMonitor* AMonitor) override;
};

class TVantExportMacAppResource : public IExportAppResource {
public:
    explicit TVantExportMacAppResource(TVantExportAppResource* AAppResource);
    QString PackProject(const TDemoPackSource& ASource, TExportAppMonitor* AMonitor) override;
    // The bundle's own reader: "preview/preview_demo.vx" in the program's folder.
    bool ResotreSource(TAppRestoreParams& AParams) override;
    bool GetIsPreview() override;

private:
    TVantExportAppResource* FAppResource;
};

class TVantExportLinuxAppResource : public TVantExportTrailerAppResource {
public:
    using TVantExportTrailerAppResource::TVantExportTrailerAppResource;
    QString PackProject(const TDemoPackSource& ASource, TExportAppMonitor* AMonitor) override;

    // The program packed as the viewer: this program unless set (tests pass the built one).
    void SetProgramPath(const QString& APath) { FProgramPath = APath; }
    QString ProgramPath() const;
    // The launcher script of a package whose program is "bin/<AName>".
    static QByteArray LauncherScript(const QString& AName);

private:
    QString FProgramPath;
};

class TVantExportAppResource {
public:
    explicit TVantExportAppResource(const QString& ADatFolder = GetResourceDataPath());
    ~TVantExportAppResource();
    TVantExportAppResource(const TVantExportAppResource&) = delete;
    TVantExportAppResource& operator=(const TVantExportAppResource&) = delete;

    IExportAppResource* Windows();
    IExportAppResource* Mac();
    IExportAppResource* Linux();
    // The Windows packer: the reader of a started package.
    IExportAppResource* Default();
    QString GetWindowsTemplatePath() const;
    QString GetMacTemplatePath() const;
    QString GetLinuxRuntimePath() const;
    bool HasWindowsTemplate() const;
    bool HasMacTemplate() const;
    bool HasLinuxRuntime() const;
    // Where the Linux package's runtime part is kept once packed: the user's cache folder
    // (GetDemoRuntimeCachePath) unless set.
    QString CacheFolder() const;
    void SetCacheFolder(const QString& AFolder) { FCacheFolder = AFolder; }

private:
    QString FDatFolder;
    QString FCacheFolder;
    std::unique_ptr<TVantExportWinAppResource> FWindows;
    std::unique_ptr<TVantExportMacAppResource> FMac;
    std::unique_ptr<TVantExportLinuxAppResource> FLinux;
    IExportAppResource* FDefault = nullptr;
};
