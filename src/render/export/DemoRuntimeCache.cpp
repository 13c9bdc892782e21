#include "render/export/DemoRuntimeCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/platform/ZipTools.h"
#include "render/export/ExportApp.h"

namespace {

const QString KRuntimePrefix = QStringLiteral("demo-runtime-");
const QString KIconsPrefix = QStringLiteral("demo-icons-");
const QString KPreparingRuntimeStep = QStringLiteral("正在准备演示播放包的运行库...");
const QString KPreparingIconsStep = QStringLiteral("正在准备图标库...");

// Writes the archive, telling the step's progress and stopping when the monitor says so.
void CommitCacheArchive(TZipWriter& AWriter, const QString& ATarget, const QString& AStep, TExportAppMonitor* AMonitor)
{
    if (AMonitor) {
        AMonitor->Report(AStep, 0.0);
        AWriter.SetProgress([AMonitor, AStep](double AFraction) { AMonitor->Report(AStep, AFraction); });
        AWriter.SetCancelCheck([AMonitor] { return AMonitor->IsCancelled(); });
        AMonitor->CheckCancelled();
    }
    try {
        AWriter.Commit();
    } catch (const EZipCancelled&) {
        throw EExportAppCancelled(QStringLiteral("cancelled"));
    } catch (const EZipToolError& error) {
        RaiseExportAppError(QStringLiteral("无法写入文件 %1：%2"), ATarget,
                            error.Reason().isEmpty() ? QString::fromUtf8(error.what()) : error.Reason());
    }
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
        RaiseExportAppError(QStringLiteral("无法读取文件 %1：%2"), FProgram, program.errorString());
    program.close();
    const TFiles files = Expected();
    const bool haveRuntime = QFileInfo(files.Runtime).isFile();
    const bool haveIcons = files.Icons.isEmpty() || QFileInfo(files.Icons).isFile();
    if (haveRuntime && haveIcons)
        return files;
    MakeDemoFolder(FCacheFolder);
    if (!haveRuntime) {
        MakeRuntime(files.Runtime, AMonitor);
        RemoveOthers(KRuntimePrefix, files.Runtime);
    }
    if (!haveIcons) {
        MakeIcons(files.Icons, AMonitor);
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
            writer.AddFile(name, info.filePath(), info.isExecutable() ? 0755 : 0644);
        }
        CommitCacheArchive(writer, ATarget, KPreparingRuntimeStep, AMonitor);
    } catch (const EZipToolError& error) {
        RaiseExportAppError(QStringLiteral("无法写入文件 %1：%2"), ATarget, QString::fromUtf8(error.what()));
    }
}

void TDemoRuntimeCache::MakeIcons(const QString& ATarget, TExportAppMonitor* AMonitor) const
{
    try {
        TZipWriter writer(ATarget);
        for (const QString& name : FIconFiles)
            writer.AddFile(name, FIconFolder + QLatin1Char('/') + name);
        CommitCacheArchive(writer, ATarget, KPreparingIconsStep, AMonitor);
    } catch (const EZipToolError& error) {
        RaiseExportAppError(QStringLiteral("无法写入文件 %1：%2"), ATarget, QString::fromUtf8(error.what()));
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
