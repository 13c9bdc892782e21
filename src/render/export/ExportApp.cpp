#include "render/export/ExportApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>
#include <zip.h>

#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/FileNames.h"
#include "foundation/platform/ZipTools.h"
#include "project/manager/ProjectManager.h"

namespace {

const QString KSaveFirstText = QStringLiteral("导出演示播放包前，请先保存项目...");
const QString KNoIconFolderText = QStringLiteral("图标资源目录缺失");
const QString KNoLinuxRuntimeText = QStringLiteral("演示播放包的运行库目录缺失");
const QString KViewerEntry = QStringLiteral("Vantplex.exe");
const QString KMacProjectEntry = QStringLiteral("Vantplex.app/Contents/preview/preview_demo.vx");
const QString KPackedName = QStringLiteral("demo.tmp");
const QString KIconArchiveName = QStringLiteral("__icon_lib_.zip");
const QString KRestoredProject = QStringLiteral("demo.vx");
constexpr int KPreviewNameLength = 10;
constexpr qint64 KCopyChunk = 256 * 1024;

[[noreturn]] void RaiseError(const QString& AText)
{
    throw std::runtime_error(AText.toStdString());
}

// Saves a project with changes; a project without a file, or one whose changes cannot be
// saved, cannot be packed.
void SaveProjectFirst(TProjectManager* AProjectManager)
{
    if (AProjectManager->CanSaveAs() || (AProjectManager->CanSave() && !AProjectManager->Save()))
        throw TVantException(KSaveFirstText);
}

// The longest ending of a package's file name: every package of a project takes the name
// that leaves room for it.
const QString KLongestPackageEnding = QStringLiteral("-Linux.zip");

// The project's name as a package and entry name, cut so that "<name>-Linux.zip" and the
// temporary name the archive is written through are names the file system takes in
// AFolder; a file named only by its extension gives "demo".
QString PackageName(TProjectManager* AProjectManager, const QString& AFolder)
{
    const QString name = AProjectManager->GetName();
    const QString fitted = name.isEmpty()
        ? QString()
        : FitFileNameInFolder(AFolder, name, KLongestPackageEnding, KMaxWrittenFileNameBytes);
    return fitted.isEmpty() ? QStringLiteral("demo") : fitted.chopped(KLongestPackageEnding.size());
}

// Runs AWrite, which writes the package ATarget; what fails there is told with the file
// and the reason found on the disk (else the library's own words).
template <typename TWrite>
void WritePackage(const QString& ATarget, TWrite AWrite)
{
    try {
        AWrite();
    } catch (const TVantException&) {
        throw;
    } catch (const std::exception& error) {
        QFile::remove(ATarget);
        throw TVantException(QStringLiteral("无法写入“%1”：%2")
                                 .arg(QDir::toNativeSeparators(ATarget),
                                      FileWriteFailureReason(ATarget, QString::fromUtf8(error.what()))));
    }
}

QString NativeFolder(const QString& AFolder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(AFolder));
}

// Raises the folder and the reason when it cannot be made.
void MakeFolder(const QString& AFolder)
{
    if (const QString failure = MakeFolderPath(AFolder); !failure.isEmpty())
        throw TVantException(failure);
}

QString IconFolder()
{
    const QString folder = GetSystemLibIconPath();
    if (!QFileInfo(folder).isDir())
        throw TVantException(KNoIconFolderText);
    return folder;
}

// The regular files below a folder as relative names, sorted; links are not followed.
QStringList FilesBelow(const QString& AFolder)
{
    QStringList names;
    const QDir root(AFolder);
    QDirIterator it(AFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink() && info.isFile())
            names << root.relativeFilePath(info.filePath());
    }
    names.sort();
    return names;
}

// Zips the icon folder's files (deflated) into the temporary folder's icon archive and
// returns its path; an empty folder gives no archive (an empty string).
QString ZipIconFolder(const QString& AIconFolder)
{
    const QString zipFile = GetTempPath() + QLatin1Char('/') + KIconArchiveName;
    QFile::remove(zipFile);
    const QStringList files = FilesBelow(AIconFolder);
    if (files.isEmpty())
        return QString();
    TZipWriter writer(zipFile);
    for (const QString& name : files)
        writer.AddFile(name, AIconFolder + QLatin1Char('/') + name);
    writer.Commit();
    if (!QFileInfo(zipFile).isFile())
        RaiseError(QStringLiteral("zip icon lib error."));
    return zipFile;
}

// Copies ACount bytes from the source's current position to the target; the number copied.
qint64 CopyBytes(QFile& ASource, QFile& ATarget, qint64 ACount)
{
    std::vector<char> buffer(static_cast<size_t>(KCopyChunk));
    qint64 left = ACount;
    while (left > 0) {
        const qint64 want = std::min<qint64>(left, KCopyChunk);
        const qint64 got = ASource.read(buffer.data(), want);
        if (got <= 0)
            RaiseError(QStringLiteral("Cannot read ") + ASource.fileName());
        if (ATarget.write(buffer.data(), got) != got)
            RaiseError(QStringLiteral("Cannot write ") + ATarget.fileName());
        left -= got;
    }
    return ACount;
}

// Appends the whole file to the target; the number of bytes.
qint64 AppendFile(QFile& ATarget, const QString& AFile)
{
    if (AFile.isEmpty())
        return 0;
    QFile source(AFile);
    if (!source.open(QIODevice::ReadOnly))
        RaiseError(QStringLiteral("Cannot read ") + AFile);
    return CopyBytes(source, ATarget, source.size());
}

// Writes the viewer entry of the Windows template to the file.
void ExtractViewer(const QString& ATemplate, const QString& ATarget)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(ATemplate).constData(), ZIP_RDONLY, &error);
    if (!archive)
        RaiseError(QStringLiteral("Cannot open the archive ") + ATemplate);
    zip_file_t* entry = zip_fopen(archive, KViewerEntry.toUtf8().constData(), 0);
    QFile target(ATarget);
    bool ok = entry && target.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::vector<char> buffer(static_cast<size_t>(KCopyChunk));
    while (ok) {
        const zip_int64_t n = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        ok = target.write(buffer.data(), n) == n;
    }
    if (entry)
        zip_fclose(entry);
    zip_discard(archive);
    target.close();
    if (!ok)
        RaiseError(QStringLiteral("Cannot take the viewer out of ") + ATemplate);
}

QByteArray TrailerBytes(const TDemoTrailer& ATrailer)
{
    QByteArray bytes(DemoTrailerSize, '\0');
    char* data = bytes.data();
    qToLittleEndian<qint64>(ATrailer.ExeSource, data);
    qToLittleEndian<qint64>(ATrailer.IconLibSource, data + 8);
    qToLittleEndian<qint64>(ATrailer.ProjectSource, data + 16);
    qToLittleEndian<qint64>(ATrailer.Key, data + 24);
    return bytes;
}

// Appends the icon archive, the project and the trailer to the viewer file.
void AppendDemo(const QString& APackedFile, const QString& AIconArchive, const QString& AProjectFile)
{
    QFile packed(APackedFile);
    if (!packed.open(QIODevice::ReadWrite | QIODevice::Append))
        RaiseError(QStringLiteral("Cannot open ") + APackedFile);
    TDemoTrailer trailer;
    trailer.ExeSource = packed.size();
    trailer.IconLibSource = AppendFile(packed, AIconArchive);
    trailer.ProjectSource = AppendFile(packed, AProjectFile);
    trailer.Key = DemoTrailerKey;
    if (packed.write(TrailerBytes(trailer)) != DemoTrailerSize || !packed.flush())
        RaiseError(QStringLiteral("Cannot write ") + APackedFile);
    packed.close();
    WriteSysLog(QStringLiteral("Write ExeSource: ") + QString::number(trailer.ExeSource));
    WriteSysLog(QStringLiteral("Write IconLibSource: ") + QString::number(trailer.IconLibSource));
    WriteSysLog(QStringLiteral("Write ProjectSource: ") + QString::number(trailer.ProjectSource));
    WriteSysLog(QStringLiteral("Write Key: ") + QString::number(trailer.Key));
}

// Removes the temporary files of a packing, whatever happened.
struct TTempFiles {
    QStringList Files;
    ~TTempFiles()
    {
        for (const QString& file : std::as_const(Files))
            QFile::remove(file);
    }
};

// 10 characters of A-Z, a-z and 0-9 from the system's random source.
QString RandomPreviewName()
{
    static const char KChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator* random = QRandomGenerator::system();
    QString name;
    for (int i = 0; i < KPreviewNameLength; ++i)
        name += QLatin1Char(KChars[random->bounded(int(sizeof(KChars) - 1))]);
    return name;
}

// A new folder of 10 random characters inside the preview folder, only for this user. A
// name that exists already is drawn again: mkdir refuses it.
QString MakePreviewFolder()
{
    const QString root = GetPreviewPath();
    MakeFolder(root);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name = RandomPreviewName();
        const QString path = root + QLatin1Char('/') + name;
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            return path;
        if (errno != EEXIST)
            RaiseError(QStringLiteral("Cannot create the folder ") + path);
    }
    RaiseError(QStringLiteral("No free preview folder name in ") + root);
}

// Deletes everything inside the folder, the folder itself stays; links are removed, never
// followed.
void EmptyFolder(const QString& AFolder)
{
    const QFileInfoList entries =
        QDir(AFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Copies the byte range of the program file to a new file.
void CopyRange(QFile& AProgram, qint64 AOffset, qint64 ACount, const QString& ATarget)
{
    if (!AProgram.seek(AOffset))
        RaiseError(QStringLiteral("Cannot read ") + AProgram.fileName());
    QFile target(ATarget);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseError(QStringLiteral("Cannot write ") + ATarget);
    CopyBytes(AProgram, target, ACount);
    if (!target.flush())
        RaiseError(QStringLiteral("Cannot write ") + ATarget);
}

} // namespace

void TAppRestoreParams::Clear()
{
    PreviewDir.clear();
    ProjectPath.clear();
    IconLibPath.clear();
}

bool ReadDemoTrailer(const QString& AFile, TDemoTrailer& ATrailer)
{
    ATrailer = TDemoTrailer();
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < DemoTrailerSize || !file.seek(size - DemoTrailerSize))
        return false;
    const QByteArray bytes = file.read(DemoTrailerSize);
    if (bytes.size() != DemoTrailerSize)
        return false;
    const char* data = bytes.constData();
    TDemoTrailer trailer;
    trailer.ExeSource = qFromLittleEndian<qint64>(data);
    trailer.IconLibSource = qFromLittleEndian<qint64>(data + 8);
    trailer.ProjectSource = qFromLittleEndian<qint64>(data + 16);
    trailer.Key = qFromLittleEndian<qint64>(data + 24);
    if (trailer.Key != DemoTrailerKey || trailer.ExeSource < 0 || trailer.IconLibSource < 0 ||
        trailer.ProjectSource < 0)
        return false;
    // Each length is below the file's size, so the sum cannot overflow.
    const qint64 body = size - DemoTrailerSize;
    if (trailer.ExeSource > body || trailer.IconLibSource > body || trailer.ProjectSource > body ||
        trailer.ExeSource + trailer.IconLibSource + trailer.ProjectSource != body)
        return false;
    ATrailer = trailer;
    return true;
}

// ---------------------------------------------------------------------------------------
// TVantExportTrailerAppResource

TVantExportTrailerAppResource::TVantExportTrailerAppResource(TVantExportAppResource* AAppResource)
    : FAppResource(AAppResource)
{
}

QString TVantExportTrailerAppResource::ExecutablePath() const
{
    return FExecutablePath.isEmpty() ? QStringLiteral("/proc/self/exe") : FExecutablePath;
}

bool TVantExportTrailerAppResource::GetIsPreview()
{
    TDemoTrailer trailer;
    const bool isPreview = ReadDemoTrailer(ExecutablePath(), trailer);
    if (isPreview) {
        WriteSysLog(QStringLiteral("ExeSource: ") + QString::number(trailer.ExeSource));
        WriteSysLog(QStringLiteral("IconLibSource: ") + QString::number(trailer.IconLibSource));
        WriteSysLog(QStringLiteral("ProjectSource: ") + QString::number(trailer.ProjectSource));
        WriteSysLog(QStringLiteral("Key: ") + QString::number(trailer.Key));
    }
    return isPreview;
}

bool TVantExportTrailerAppResource::ResotreSource(TAppRestoreParams& AParams)
{
    AParams.Clear();
    TDemoTrailer trailer;
    if (!ReadDemoTrailer(ExecutablePath(), trailer))
        return false;
    const QString previewDir = MakePreviewFolder();
    try {
        WriteSysLog(QStringLiteral("Extract ExeSource: ") + QString::number(trailer.ExeSource));
        WriteSysLog(QStringLiteral("Extract IconLibSource: ") + QString::number(trailer.IconLibSource));
        WriteSysLog(QStringLiteral("Extract ProjectSource: ") + QString::number(trailer.ProjectSource));
        QFile program(ExecutablePath());
        if (!program.open(QIODevice::ReadOnly) ||
            program.size() != trailer.ExeSource + trailer.IconLibSource + trailer.ProjectSource + DemoTrailerSize)
            RaiseError(QStringLiteral("Cannot read the program file"));
        const QString iconFolder = previewDir + QStringLiteral("/icons");
        if (trailer.IconLibSource > 0) {
            const QString iconArchive = previewDir + QLatin1Char('/') + KIconArchiveName;
            CopyRange(program, trailer.ExeSource, trailer.IconLibSource, iconArchive);
            ExtractZipSafely(iconArchive, iconFolder);
            QFile::remove(iconArchive);
        } else {
            MakeFolder(iconFolder);
        }
        const QString projectPath = previewDir + QLatin1Char('/') + KRestoredProject;
        CopyRange(program, trailer.ExeSource + trailer.IconLibSource, trailer.ProjectSource, projectPath);
        AParams.PreviewDir = previewDir;
        AParams.ProjectPath = projectPath;
        AParams.IconLibPath = previewDir;
        return true;
    } catch (...) {
        EmptyFolder(previewDir);
        AParams.Clear();
        throw;
    }
}

// ---------------------------------------------------------------------------------------
// TVantExportWinAppResource

QString TVantExportWinAppResource::PackSource(TProjectManager* AProjectManager, const QString& AFolder)
{
    Q_ASSERT(AProjectManager && !AFolder.isEmpty());
    SaveProjectFirst(AProjectManager);
    const QString iconFolder = IconFolder();
    const QString temp = GetTempPath();
    MakeFolder(temp);
    TTempFiles temps;
    const QString packed = temp + QLatin1Char('/') + KPackedName;
    temps.Files << packed << temp + QLatin1Char('/') + KIconArchiveName;
    ExtractViewer(FAppResource->GetWindowsTemplatePath(), packed);
    AppendDemo(packed, ZipIconFolder(iconFolder), AProjectManager->FileName);

    const QString folder = NativeFolder(AFolder);
    MakeFolder(folder);
    const QString name = PackageName(AProjectManager, folder);
    const QString target = folder + QLatin1Char('/') + name + QStringLiteral("-Win.zip");
    WritePackage(target, [&] {
        TZipWriter writer(target);
        writer.AddFile(name + QStringLiteral(".exe"), packed);
        writer.Commit();
    });
    return target;
}

// ---------------------------------------------------------------------------------------
// TVantExportMacAppResource

TVantExportMacAppResource::TVantExportMacAppResource(TVantExportAppResource* AAppResource) : FAppResource(AAppResource)
{
}

QString TVantExportMacAppResource::PackSource(TProjectManager* AProjectManager, const QString& AFolder)
{
    Q_ASSERT(AProjectManager && !AFolder.isEmpty());
    SaveProjectFirst(AProjectManager);
    QFile project(AProjectManager->FileName);
    if (!project.open(QIODevice::ReadOnly))
        RaiseError(QStringLiteral("Cannot read ") + AProjectManager->FileName);
    const QByteArray bytes = project.readAll();
    project.close();

    const QString folder = NativeFolder(AFolder);
    MakeFolder(folder);
    const QString target =
        folder + QLatin1Char('/') + PackageName(AProjectManager, folder) + QStringLiteral("-Mac.zip");
    QFile::remove(target);
    if (QFile macTemplate(FAppResource->GetMacTemplatePath()); !macTemplate.copy(target))
        WritePackage(target, [&] { RaiseError(macTemplate.errorString()); });
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);

    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(target).constData(), 0, &error);
    bool ok = archive != nullptr;
    if (ok) {
        // libzip reads the bytes when the archive is written: the source owns a copy.
        void* copy = malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
        zip_source_t* source = nullptr;
        if (copy) {
            memcpy(copy, bytes.constData(), size_t(bytes.size()));
            source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
            if (!source)
                free(copy);
        }
        const QByteArray name = QString(KMacProjectEntry).replace(QLatin1Char('\\'), QLatin1Char('/')).toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0 && source)
            zip_source_free(source);
        ok = index >= 0 && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) == 0 &&
            zip_close(archive) == 0;
        if (!ok)
            zip_discard(archive);
    }
    if (!ok)
        WritePackage(target, [&] { RaiseError(QStringLiteral("Cannot add the project to ") + target); });
    return target;
}

bool TVantExportMacAppResource::GetIsPreview()
{
    return QFileInfo(GetAppPath() + QStringLiteral("/preview/preview_demo.vx")).isFile();
}

bool TVantExportMacAppResource::ResotreSource(TAppRestoreParams& AParams)
{
    AParams.Clear();
    if (!GetIsPreview())
        return false;
    QString name;
    do
        name = RandomPreviewName();
    while (QFileInfo::exists(GetPreviewPath() + QLatin1Char('/') + name));
    AParams.PreviewDir = GetPreviewPath() + QLatin1Char('/') + name;
    AParams.ProjectPath = GetAppPath() + QStringLiteral("/preview/preview_demo.vx");
    AParams.IconLibPath = GetSystemLibPath();
    return true;
}

// ---------------------------------------------------------------------------------------
// TVantExportLinuxAppResource

QString TVantExportLinuxAppResource::ProgramPath() const
{
    return FProgramPath.isEmpty() ? QCoreApplication::applicationFilePath() : FProgramPath;
}

QByteArray TVantExportLinuxAppResource::LauncherScript(const QString& AName)
{
    // The name goes in single quotes, where only a quote itself needs care.
    QString quoted = AName;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QStringLiteral("#!/bin/sh\n"
                          "# Plays the demo project that the program in bin/ carries, with the libraries of lib/.\n"
                          "here=$(CDPATH= cd -- \"$(dirname -- \"$0\")\" && pwd -P) || exit 1\n"
                          "LD_LIBRARY_PATH=\"$here/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}\"\n"
                          "export LD_LIBRARY_PATH\n"
                          "exec \"$here/bin/\"'%1' \"$@\"\n")
        .arg(quoted)
        .toUtf8();
}

QString TVantExportLinuxAppResource::PackSource(TProjectManager* AProjectManager, const QString& AFolder)
{
    Q_ASSERT(AProjectManager && !AFolder.isEmpty());
    SaveProjectFirst(AProjectManager);
    if (!FAppResource->HasLinuxRuntime())
        throw TVantException(KNoLinuxRuntimeText);
    const QString iconFolder = IconFolder();
    const QString temp = GetTempPath();
    MakeFolder(temp);
    TTempFiles temps;
    const QString packed = temp + QLatin1Char('/') + KPackedName;
    temps.Files << packed << temp + QLatin1Char('/') + KIconArchiveName;
    QFile::remove(packed);
    if (!QFile::copy(ProgramPath(), packed))
        RaiseError(QStringLiteral("Cannot copy ") + ProgramPath());
    QFile::setPermissions(packed, QFile::permissions(packed) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    AppendDemo(packed, ZipIconFolder(iconFolder), AProjectManager->FileName);

    const QString folder = NativeFolder(AFolder);
    MakeFolder(folder);
    const QString name = PackageName(AProjectManager, folder);
    const QString target = folder + QLatin1Char('/') + name + KLongestPackageEnding;
    const QString root = name + QLatin1Char('/');
    WritePackage(target, [&] {
        TZipWriter writer(target);
        writer.AddFile(root + QStringLiteral("bin/") + name, packed, 0755);
        writer.AddData(root + name, LauncherScript(name), 0755);
        const QString runtime = FAppResource->GetLinuxRuntimePath();
        for (const QString& file : FilesBelow(runtime)) {
            const QFileInfo info(runtime + QLatin1Char('/') + file);
            writer.AddFile(root + file, info.filePath(), info.isExecutable() ? 0755 : 0644);
        }
        writer.Commit();
    });
    return target;
}

// ---------------------------------------------------------------------------------------
// TVantExportAppResource

TVantExportAppResource::TVantExportAppResource(const QString& ADatFolder)
    : FDatFolder(NativeFolder(ADatFolder)), FWindows(std::make_unique<TVantExportWinAppResource>(this)),
      FMac(std::make_unique<TVantExportMacAppResource>(this)),
      FLinux(std::make_unique<TVantExportLinuxAppResource>(this)), FDefault(FWindows.get())
{
}

TVantExportAppResource::~TVantExportAppResource() = default;

IExportAppResource* TVantExportAppResource::Windows()
{
    return FWindows.get();
}

IExportAppResource* TVantExportAppResource::Mac()
{
    return FMac.get();
}

IExportAppResource* TVantExportAppResource::Linux()
{
    return FLinux.get();
}

IExportAppResource* TVantExportAppResource::Default()
{
    return FDefault;
}

QString TVantExportAppResource::GetWindowsTemplatePath() const
{
    return FDatFolder + QStringLiteral("/WindowsApp.zip");
}

QString TVantExportAppResource::GetMacTemplatePath() const
{
    return FDatFolder + QStringLiteral("/MacApp.zip");
}

QString TVantExportAppResource::GetLinuxRuntimePath() const
{
    return FDatFolder + QStringLiteral("/linux-runtime");
}

bool TVantExportAppResource::HasWindowsTemplate() const
{
    return QFileInfo(GetWindowsTemplatePath()).isFile();
}

bool TVantExportAppResource::HasMacTemplate() const
{
    return QFileInfo(GetMacTemplatePath()).isFile();
}

bool TVantExportAppResource::HasLinuxRuntime() const
{
    return QFileInfo(GetLinuxRuntimePath() + QStringLiteral("/bin/qt.conf")).isFile();
}
