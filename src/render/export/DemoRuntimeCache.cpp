#include "render/export/DemoRuntimeCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <memory>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

#include "foundation/platform/ZipTools.h"
#include "render/export/ExportApp.h"

namespace {

const QString KRuntimePrefix = QStringLiteral("demo-runtime-");
const QString KIconsPrefix = QStringLiteral("demo-icons-");
const QString KPreparingRuntimeStep = QStringLiteral("正在准备演示播放包的运行库...");
const QString KPreparingIconsStep = QStringLiteral("正在准备图标库...");
const QString KCheckingStep = QStringLiteral("正在检查演示播放包的运行库...");
constexpr zip_uint32_t KUnixRegularFile = 0100000;
constexpr qint64 KCompareChunk = 256 * 1024;

// The archives of the cache found whole by this process, by file and times: each is read
// through once per run of the program, not once per package.
QMutex& CheckedMutex()
{
    static QMutex mutex;
    return mutex;
}
QSet<QString>& CheckedArchives()
{
    static QSet<QString> archives;
    return archives;
}
// The file as the system knows it: any write or replacement changes the change time.
QString ArchiveKey(const QString& AArchive)
{
    struct stat info {};
    if (::stat(QFile::encodeName(AArchive).constData(), &info) != 0)
        return QString();
    return QStringLiteral("%1:%2:%3:%4.%5:%6.%7")
        .arg(quint64(info.st_dev))
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(qint64(info.st_mtim.tv_nsec))
        .arg(qint64(info.st_ctim.tv_sec))
        .arg(qint64(info.st_ctim.tv_nsec));
}
bool IsChecked(const QString& AArchive)
{
    const QString key = ArchiveKey(AArchive);
    const QMutexLocker lock(&CheckedMutex());
    return !key.isEmpty() && CheckedArchives().contains(key);
}
void MarkChecked(const QString& AArchive)
{
    const QString key = ArchiveKey(AArchive);
    const QMutexLocker lock(&CheckedMutex());
    if (!key.isEmpty())
        CheckedArchives().insert(key);
}

// A file of an archive: where its bytes come from and its permissions.
struct TPackedFile {
    QString File;
    quint32 Mode = 0644;
};
using TPackedFiles = QMap<QString, TPackedFile>;

quint32 ModeOf(const QFileInfo& AInfo)
{
    return AInfo.isExecutable() ? 0755 : 0644;
}

// True when the archive holds exactly the files given (by entry name), each entry with the
// permissions a new archive gives it and unpacking to the file's bytes (libzip
// checks each entry's checksum as well). A cache file that is damaged, left by another
// program or changed by hand thus never goes into a package.
bool HoldsExactly(const QString& AArchive, const TPackedFiles& AFiles, TExportAppMonitor* AMonitor)
{
    int error = 0;
    zip_t* opened = zip_open(QFile::encodeName(AArchive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!opened)
        return false;
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(opened, &zip_discard);
    if (zip_get_num_entries(opened, 0) != AFiles.size())
        return false;
    qint64 total = 0;
    for (const TPackedFile& file : AFiles)
        total += QFileInfo(file.File).size();
    qint64 done = 0;
    std::vector<char> fromArchive(static_cast<size_t>(KCompareChunk));
    std::vector<char> fromFile(static_cast<size_t>(KCompareChunk));
    for (zip_uint64_t i = 0; i < zip_uint64_t(AFiles.size()); ++i) {
        const char* rawName = zip_get_name(opened, i, ZIP_FL_ENC_RAW);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        const auto found = AFiles.constFind(name);
        if (found == AFiles.constEnd())
            return false;
        const QFileInfo info(found->File);
        zip_stat_t stat;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_stat_index(opened, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            qint64(stat.size) != info.size() ||
            zip_file_get_external_attributes(opened, i, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX ||
            (attributes >> 16) != (KUnixRegularFile | found->Mode))
            return false;
        QFile file(info.filePath());
        zip_file_t* entry = zip_fopen_index(opened, i, 0);
        if (!entry)
            return false;
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> closer(entry, &zip_fclose);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (;;) {
            const zip_int64_t got = zip_fread(entry, fromArchive.data(), zip_uint64_t(fromArchive.size()));
            if (got < 0)
                return false;
            if (got == 0)
                break;
            if (file.read(fromFile.data(), got) != got || memcmp(fromArchive.data(), fromFile.data(), size_t(got)) != 0)
                return false;
            done += got;
            if (AMonitor) {
                AMonitor->Report(KCheckingStep, total > 0 ? double(done) / double(total) : 1.0);
                AMonitor->CheckCancelled();
            }
        }
        if (!file.atEnd())
            return false;
    }
    return true;
}

} // namespace

TDemoRuntimeCache::TDemoRuntimeCache(const QString& ACacheFolder, const QString& AProgram,
                                     const QString& ARuntimeFolder, const QString& AIconFolder)
    : FCacheFolder(ACacheFolder), FProgram(AProgram), FRuntimeFolder(ARuntimeFolder), FIconFolder(AIconFolder),
      FRuntimeFiles(DemoFilesBelow(ARuntimeFolder)), FIconFiles(DemoFilesBelow(AIconFolder))
{
}

QString TDemoRuntimeCache::Fingerprint(const QString& AFolder, const QStringList& AFiles, bool AWithProgram) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto add = [&hash](const QString& AName, const QFileInfo& AInfo) {
        hash.addData(AName.toUtf8());
        hash.addData(QByteArrayView("\n"));
        hash.addData(QByteArray::number(AInfo.size()) + ' ' +
                     QByteArray::number(AInfo.lastModified().toMSecsSinceEpoch()) + ' ' +
                     QByteArray::number(AInfo.isExecutable()) + '\n');
    };
    if (AWithProgram) {
        hash.addData(QCoreApplication::applicationVersion().toUtf8() + '\n');
        add(RuntimeProgramEntry, QFileInfo(FProgram));
    }
    for (const QString& name : AFiles)
        add(name, QFileInfo(AFolder + QLatin1Char('/') + name));
    return QString::fromLatin1(hash.result().toHex().left(24));
}

TDemoRuntimeCache::TFiles TDemoRuntimeCache::Expected() const
{
    TFiles files;
    files.Runtime = FCacheFolder + QLatin1Char('/') + KRuntimePrefix +
        Fingerprint(FRuntimeFolder, FRuntimeFiles, true) + QStringLiteral(".zip");
    if (!FIconFiles.isEmpty())
        files.Icons = FCacheFolder + QLatin1Char('/') + KIconsPrefix + Fingerprint(FIconFolder, FIconFiles, false) +
            QStringLiteral(".zip");
    return files;
}

TDemoRuntimeCache::TFiles TDemoRuntimeCache::Ensure(TExportAppMonitor* AMonitor)
{
    QFile program(FProgram);
    if (!program.open(QIODevice::ReadOnly))
        RaiseExportAppError(QStringLiteral("无法读取“%1”：%2"), FProgram, program.errorString());
    program.close();
    const TFiles files = Expected();
    // An archive found in the cache goes into packages only once it has been read through
    // and holds exactly what this program would pack now; otherwise it is packed anew.
    TPackedFiles runtimeFiles{{RuntimeProgramEntry, {FProgram, 0755}}};
    for (const QString& name : FRuntimeFiles) {
        const QFileInfo info(FRuntimeFolder + QLatin1Char('/') + name);
        runtimeFiles.insert(name, {info.filePath(), ModeOf(info)});
    }
    TPackedFiles iconFiles;
    for (const QString& name : FIconFiles) {
        const QFileInfo info(FIconFolder + QLatin1Char('/') + name);
        iconFiles.insert(name, {info.filePath(), ModeOf(info)});
    }
    const auto usable = [AMonitor](const QString& AArchive, const TPackedFiles& AFiles) {
        if (!QFileInfo(AArchive).isFile())
            return false;
        if (IsChecked(AArchive))
            return true;
        if (HoldsExactly(AArchive, AFiles, AMonitor)) {
            MarkChecked(AArchive);
            return true;
        }
        QFile::remove(AArchive);
        return false;
    };
    const bool haveRuntime = usable(files.Runtime, runtimeFiles);
    const bool haveIcons = files.Icons.isEmpty() || usable(files.Icons, iconFiles);
    if (haveRuntime && haveIcons)
        return files;
    MakeDemoFolder(FCacheFolder);
    if (!haveRuntime) {
        MakeRuntime(files.Runtime, AMonitor);
        MarkChecked(files.Runtime);
        RemoveOthers(KRuntimePrefix, files.Runtime);
    }
    if (!haveIcons) {
        MakeIcons(files.Icons, AMonitor);
        MarkChecked(files.Icons);
        RemoveOthers(KIconsPrefix, files.Icons);
    }
    return files;
}

void TDemoRuntimeCache::MakeRuntime(const QString& ATarget, TExportAppMonitor* AMonitor) const
{
    try {
        TZipWriter writer(ATarget);
        writer.AddFile(RuntimeProgramEntry, FProgram, 0755);
        for (const QString& name : FRuntimeFiles) {
            const QFileInfo info(FRuntimeFolder + QLatin1Char('/') + name);
            writer.AddFile(name, info.filePath(), ModeOf(info));
        }
        CommitDemoArchive(writer, ATarget, KPreparingRuntimeStep, AMonitor);
    } catch (const EZipToolError& error) {
        RaiseExportAppError(QStringLiteral("无法写入“%1”：%2"), ATarget, QString::fromUtf8(error.what()));
    }
}

void TDemoRuntimeCache::MakeIcons(const QString& ATarget, TExportAppMonitor* AMonitor) const
{
    try {
        TZipWriter writer(ATarget);
        for (const QString& name : FIconFiles) {
            const QFileInfo info(FIconFolder + QLatin1Char('/') + name);
            writer.AddFile(name, info.filePath(), ModeOf(info));
        }
        CommitDemoArchive(writer, ATarget, KPreparingIconsStep, AMonitor);
    } catch (const EZipToolError& error) {
        RaiseExportAppError(QStringLiteral("无法写入“%1”：%2"), ATarget, QString::fromUtf8(error.what()));
    }
}

void TDemoRuntimeCache::RemoveOthers(const QString& APrefix, const QString& AKeep) const
{
    // A packing that still reads one of them keeps its open file until it ends.
    const QFileInfoList entries = QDir(FCacheFolder).entryInfoList({APrefix + QStringLiteral("*.zip")}, QDir::Files);
    for (const QFileInfo& entry : entries)
        if (entry.absoluteFilePath() != QFileInfo(AKeep).absoluteFilePath())
            QFile::remove(entry.absoluteFilePath());
}
