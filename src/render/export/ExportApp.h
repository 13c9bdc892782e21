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
// program as the viewer ("bin/<name>"), the libraries and plug-ins it needs and a launcher.

#include <QString>
#include <QtGlobal>
#include <memory>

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
    // Writes the package into AFolder and returns its path; user-facing failures throw
    // TVantException ("导出演示播放包前，请先保存项目...", "图标资源目录缺失"), others
    // their own errors.
    virtual QString PackSource(TProjectManager* AProjectManager, const QString& AFolder) = 0;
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

// Reads the last 32 bytes of the file. True only for a demo: the mark is 1234567890, the
// three lengths are not negative and, with the trailer, add up to the file's size (a
// damaged file would otherwise make the reader allocate what it claims). Any error: false.
bool ReadDemoTrailer(const QString& AFile, TDemoTrailer& ATrailer);

// ---- the packers ----

// The reader and the packers of a program file with a trailer (Windows and Linux).
class TVantExportTrailerAppResource : public IExportAppResource {
public:
    explicit TVantExportTrailerAppResource(TVantExportAppResource* AAppResource);

    bool ResotreSource(TAppRestoreParams& AParams) override;
    bool GetIsPreview() override;

    // The program file the reader looks at: the running program unless set (tests).
    void SetExecutablePath(const QString& APath) { FExecutablePath = APath; }
    QString ExecutablePath() const;

protected:
    TVantExportAppResource* FAppResource;
    QString FExecutablePath;
};

class TVantExportWinAppResource : public TVantExportTrailerAppResource {
public:
    using TVantExportTrailerAppResource::TVantExportTrailerAppResource;
    QString PackSource(TProjectManager* AProjectManager, const QString& AFolder) override;
};

class TVantExportMacAppResource : public IExportAppResource {
public:
    explicit TVantExportMacAppResource(TVantExportAppResource* AAppResource);
    QString PackSource(TProjectManager* AProjectManager, const QString& AFolder) override;
    // The bundle's own reader: "preview/preview_demo.vx" in the program's folder.
    bool ResotreSource(TAppRestoreParams& AParams) override;
    bool GetIsPreview() override;

private:
    TVantExportAppResource* FAppResource;
};

class TVantExportLinuxAppResource : public TVantExportTrailerAppResource {
public:
    using TVantExportTrailerAppResource::TVantExportTrailerAppResource;
    QString PackSource(TProjectManager* AProjectManager, const QString& AFolder) override;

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

private:
    QString FDatFolder;
    std::unique_ptr<TVantExportWinAppResource> FWindows;
    std::unique_ptr<TVantExportMacAppResource> FMac;
    std::unique_ptr<TVantExportLinuxAppResource> FLinux;
    IExportAppResource* FDefault = nullptr;
};
