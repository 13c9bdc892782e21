#include "render/export/ExportPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <stdexcept>

#include "editor/VantPageWorker.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/FileNames.h"
#include "project/VantPageItem.h"
#include "render/VantCache.h"

namespace {

// The failure of a page that could not be rendered or written (reported, not shown).
[[noreturn]] void RaiseImageFailed(const QString& ATitle)
{
    throw std::runtime_error((QStringLiteral("图片创建失败。 ") + ATitle).toStdString());
}

[[noreturn]] void RaiseImageFailed(const TVantPage* APage)
{
    RaiseImageFailed(APage->GetTitle());
}

int DecimalDigits(int AValue)
{
    return QString::number(AValue).size();
}

// Runs AWork on the pool (here without one); false when it raises.
template <typename F>
std::shared_future<bool> RunWriter(QThreadPool* APool, F AWork)
{
    auto promise = std::make_shared<std::promise<bool>>();
    std::shared_future<bool> result = promise->get_future().share();
    auto task = [promise, work = std::move(AWork)] {
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
            ok = false;
        }
        promise->set_value(ok);
    };
    if (APool)
        APool->start(std::move(task));
    else
        task();
    return result;
}

// The snapshot drawn on opaque white (JPEG has no alpha) and written as a JPEG file.
bool WriteJpeg(const QImage& ASnapshot, const QString& AFileName, int AQuality)
{
    QImage opaque(ASnapshot.size(), QImage::Format_RGB32);
    opaque.setDevicePixelRatio(1);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        QImage source = ASnapshot;
        source.setDevicePixelRatio(1);
        painter.drawImage(QPoint(0, 0), source);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !opaque.save(&buffer, "JPG", AQuality))
        return false;
    SaveFileSafely(AFileName, bytes);
    return true;
}

} // namespace

std::function<void(const QUrl&)>& TExportPicture::OpenFolderHook()
{
    static std::function<void(const QUrl&)> hook = [](const QUrl& AFolder) {
        OpenExportedFolder(AFolder.toLocalFile());
    };
    return hook;
}

QString TExportPicture::GetAdditionNumber(int ANumber, int ADigits)
{
    return QString::number(ANumber).rightJustified(ADigits, QLatin1Char('0'));
}

QString TExportPicture::ItemFileName(const TVantPageItem* AItem)
{
    const QString name = VerifyFileName(AItem->GetTitle()).trimmed();
    return name.isEmpty() ? VerifyFileName(AItem->GetID()) : name;
}

void TExportPicture::Start()
{
    ProcessMessages();
    TExportAlertBase::Start();
}

void TExportPicture::DoStart()
{
    ProcessMessages();
    TExportAlertBase::DoStart();
}

void TExportPicture::DoExport()
{
    QThreadPool writers;
    QThreadPool* const before = GetVantCacheManager()->PageFileWriter();
    FWriters = &writers;
    GetVantCacheManager()->SetPageFileWriter(&writers);
    try {
        // The list handed over numbers its pages as wide as its count needs: up to nine
        // pages without padding.
        const int pages =
            int(std::count_if(FList.begin(), FList.end(), [](TVantPageItem* AItem) { return AItem->IsPage(); }));
        ExportItems(FList, FSetting.FilePath, DecimalDigits(pages));
        WaitImages(0, true);
    } catch (...) {
        WaitImages(0, false);
        GetVantCacheManager()->SetPageFileWriter(before);
        FWriters = nullptr;
        throw;
    }
    GetVantCacheManager()->SetPageFileWriter(before);
    FWriters = nullptr;
    ProcessMessages();
    if (FSetting.CompleteOpenFile)
        if (const std::function<void(const QUrl&)>& open = OpenFolderHook())
            open(QUrl::fromLocalFile(FSetting.FilePath));
}

void TExportPicture::WaitImages(size_t AAtMost, bool ARaise)
{
    while (FPendingImages.size() > AAtMost) {
        const TPendingImage image = FPendingImages.front();
        FPendingImages.pop_front();
        if (image.Written.get()) {
            ++FWrittenPages;
            continue;
        }
        if (ARaise)
            throw TVantException(QStringLiteral("页面“%1”的图片未能写入“%2”：%3")
                                     .arg(image.Title, QDir::toNativeSeparators(image.FileName),
                                          FileWriteFailureReason(image.FileName)));
    }
}

void TExportPicture::ExportItems(const QList<TVantPageItem*>& AList, const QString& AFolder, int ADigits)
{
    int serialNumber = 0;
    for (TVantPageItem* item : AList) {
        if (FIsCancel)
            return;
        // The item's own folder, named only when it is needed.
        const auto subFolder = [&] { return FittedPath(AFolder, ItemFileName(item), QString()); };
        // The width of the numbers in the item's sub-folder.
        int subDigits = std::max(2, DecimalDigits(item->GetChildPageCount()));
        if (item->IsPage()) {
            ++serialNumber;
            const bool ownFolder = FSetting.IncludeChildPage && item->GetChildPageCount() > 0;
            // A page with a folder of its own lies there beside its children: one width for
            // all of them. The numbers of one list share one width, whatever the walks below
            // it used.
            if (ownFolder)
                subDigits = std::max(subDigits, ADigits);
            FDigits = ownFolder ? subDigits : ADigits;
            ExportPage(static_cast<TVantPage*>(item), ownFolder ? subFolder() : AFolder, serialNumber);
        }
        if (FIsCancel)
            return;
        if (FSetting.IncludeChildPage || item->IsModule()) {
            const bool expanded = item->GetIsExpanded();
            // A copy: the walk lets the UI run, and the tree may not change under it.
            const QList<TVantPageItem*> children = item->Items();
            ExportItems(children, subFolder(), subDigits);
            item->SetIsExpanded(expanded);
        }
    }
}

QString TExportPicture::GetExportFileName(const QString& AFolder, const QString& ATitle, int ASerialNumber)
{
    QString base;
    if (FSetting.AutoAddSerialNumber)
        base += GetAdditionNumber(ASerialNumber, FDigits) + QLatin1Char('-');
    base += ATitle;
    // A link that leads nowhere takes the name too.
    const auto taken = [this](const QString& APath) {
        const QFileInfo info(APath);
        return info.exists() || info.isSymLink() || FClaimedFiles.contains(info.filePath());
    };
    QString name = FittedPath(AFolder, base, FSetting.FileExtension);
    if (!FSetting.OverrideSave)
        for (int n = 1; taken(name); ++n)
            name = FittedPath(AFolder, base, QStringLiteral("(%1)").arg(n) + FSetting.FileExtension);
    return name;
}

void TExportPicture::DoExportProgress(TVantPageItem* AItem)
{
    if (FShowPrompt)
        SetPromptText(QStringLiteral("共：%1页").arg(FSetting.TotalPages),
                      QStringLiteral("正在导出第%1个页面[%2]...")
                          .arg(FCurrentExportIndex)
                          .arg(AItem->GetTreePath(QStringLiteral("/"))));
    // The progress callback too: the prompt is not the only one who follows the job.
    TExportAlertBase::DoExportProgress(AItem);
}

void TExportPicture::ExportPage(TVantPage* APage, const QString& AFolder, int ASerialNumber)
{
    ++FCurrentExportIndex;
    FExportingTitle = APage->GetTitle();
    // A few pages ahead of the writers at most: each waiting image holds its bitmap.
    WaitImages(size_t(std::max(1, FWriters ? FWriters->maxThreadCount() : 1)), true);
    const QString fileName = GetExportFileName(AFolder, ItemFileName(APage), ASerialNumber);
    // An image of this job at that name is written before it is replaced.
    if (FClaimedFiles.contains(fileName))
        WaitImages(0, true);
    FClaimedFiles.insert(fileName);
    if (const QString failure = MakeFolderPath(AFolder); !failure.isEmpty())
        throw TVantException(failure);
    const QFileInfo target(fileName);
    if (target.exists() || target.isSymLink()) {
        QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::WriteOwner);
        if (!QFile::remove(fileName))
            throw TVantException(QStringLiteral("%1 文件正在被其他程序使用。").arg(fileName));
    }
    DoExportProgress(APage);
    ProcessMessages();

    // The scale asked for; the snapshot lowers it for a page beyond the side's bound or the
    // picture budget, and the page is then named.
    FPageScale = FSetting.Scale;

    TVantPageCacheQueryParameter query(APage);
    query.Transparent = FSetting.Transprant;
    query.OnlyContent = !FSetting.ShowFacade;
    query.Scale = FPageScale;
    query.MaxImageSide = PageImageSideBound();
    query.IncludeBorder = FSetting.AddBorder;
    query.IncludeOverBoundsCom = FSetting.IncludOutComs;
    query.IncludeComment = FSetting.IncludeCommentComs;
    query.IncludeOverBoundsCommentCom = FSetting.IncludeOutCommentComs;
    const std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, true);
    if (!entry)
        RaiseImageFailed(APage);
    TakeMadeScale(APage, entry->Scale);

    if (FSetting.Quality == -1) {
        FPendingImages.push_back({entry->CopyFileToLater(fileName), APage->GetTitle(), fileName});
        return;
    }
    const QImage snapshot = entry->GetSnapBitmap();
    if (snapshot.isNull())
        RaiseImageFailed(APage);
    const int quality = FSetting.Quality;
    FPendingImages.push_back(
        {RunWriter(FWriters, [snapshot, fileName, quality] { return WriteJpeg(snapshot, fileName, quality); }),
         APage->GetTitle(), fileName});
}

QString TExportPicture::FittedPath(const QString& AFolder, const QString& AStem, const QString& ATail)
{
    // Names cut to the same text stay apart: a name another stem was cut to is passed over.
    QString path;
    for (int n = 0;; ++n) {
        const QString tail = n == 0 ? ATail : QStringLiteral("(%1)").arg(n) + ATail;
        // A file leaves room for the name of the temporary file it is written through.
        const QString name =
            FitFileNameInFolder(AFolder, AStem, tail, ATail.isEmpty() ? KMaxFileNameBytes : KMaxWrittenFileNameBytes);
        if (name.isEmpty())
            throw TVantException(QStringLiteral("无法在文件夹“%1”中写入“%2”：路径过长（超过%3字节）")
                                     .arg(QDir::toNativeSeparators(AFolder), AStem + ATail)
                                     .arg(KMaxPathBytes));
        path = AFolder + QLatin1Char('/') + name;
        const auto owner = FFittedNames.constFind(path);
        if (owner == FFittedNames.constEnd() || *owner == AStem + ATail)
            break;
    }
    FFittedNames.insert(path, AStem + ATail);
    return path;
}
