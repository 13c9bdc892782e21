#include "foundation/drawing/DecodedPictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <algorithm>

#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/drawing/ImageBudget.h"

void PrepareBoundedPictureReader(QImageReader& AReader)
{
    AReader.setAutoTransform(true);
    // The decoders' limit is one value of the process that every reader reads while it
    // decodes, on any thread: it is set once, by the first reader prepared.
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(static_cast<int>(MaxPictureFileBytes / (1024 * 1024)));
        return true;
    }();
    Q_UNUSED(limitSet);
}

namespace {

bool DecodedPictureBeyondLimit(const QSize& ASize)
{
    return qint64(ASize.width()) * ASize.height() * 4 > MaxPictureFileBytes;
}

} // namespace

TDecodedPictures& TDecodedPictures::Shared()
{
    static TDecodedPictures pictures;
    return pictures;
}

QSize TDecodedPictures::DecodeSize(const QSize& AFullSize, const QSize& ANeeded)
{
    if (AFullSize.isEmpty())
        return QSize();
    const int neededWidth = std::clamp(ANeeded.width(), 1, AFullSize.width());
    const int neededHeight = std::clamp(ANeeded.height(), 1, AFullSize.height());
    int width = AFullSize.width();
    int height = AFullSize.height();
    // Halved while the half still holds what is needed: the steps a JPEG decodes at
    // directly, and few sizes for one picture however its components are sized.
    for (qint64 divisor = 2; divisor <= std::max(AFullSize.width(), AFullSize.height()); divisor *= 2) {
        const int halfWidth = int((AFullSize.width() + divisor - 1) / divisor);
        const int halfHeight = int((AFullSize.height() + divisor - 1) / divisor);
        if (halfWidth < neededWidth || halfHeight < neededHeight)
            break;
        width = halfWidth;
        height = halfHeight;
    }
    return BoundedImageSize(width, height);
}

TDecodedPictures::TEntry* TDecodedPictures::CurrentEntry(const QString& APath)
{
    const QFileInfo info(APath);
    auto found = FEntries.find(APath);
    if (!info.isFile()) {
        if (found != FEntries.end()) {
            FHeldBytes -= found->Picture.sizeInBytes();
            FEntries.erase(found);
        }
        return nullptr;
    }
    const QDateTime modified = info.lastModified();
    if (found != FEntries.end() && found->FileSize == info.size() && found->Modified == modified)
        return &*found;
    if (found != FEntries.end())
        FHeldBytes -= found->Picture.sizeInBytes();

    TEntry entry;
    entry.FileSize = info.size();
    entry.Modified = modified;
    QImageReader reader(APath);
    PrepareBoundedPictureReader(reader);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        entry.Transposed = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        entry.FullSize = entry.Transposed ? stored.transposed() : stored;
    } else {
        // A format that tells its size only by decoding: decoded whole once (within the
        // decoding limit), held within the picture budget.
        QImage whole;
        if (reader.read(&whole) && !whole.isNull()) {
            ++FDecodeCount;
            entry.FullSize = whole.size();
            const QSize bounded = BoundedImageSize(whole.width(), whole.height());
            entry.Picture = bounded == whole.size()
                ? whole
                : whole.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            entry.LastUse = ++FTick;
            FHeldBytes += entry.Picture.sizeInBytes();
        }
    }
    entry.Unreadable = entry.FullSize.isEmpty() || DecodedPictureBeyondLimit(entry.FullSize);
    if (entry.Unreadable) {
        FHeldBytes -= entry.Picture.sizeInBytes();
        entry.Picture = QImage();
    }
    return &*FEntries.insert(APath, entry);
}

QImage TDecodedPictures::Decode(const QString& APath, const TEntry& AEntry, const QSize& ASize)
{
    QImageReader reader(APath);
    PrepareBoundedPictureReader(reader);
    // The reader scales before it turns the picture; one whose format cannot scale while
    // decoding scales after.
    if (ASize != AEntry.FullSize)
        reader.setScaledSize(AEntry.Transposed ? ASize.transposed() : ASize);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return QImage();
    ++FDecodeCount;
    return picture;
}

QSize TDecodedPictures::FullSize(const QString& APath)
{
    QMutexLocker lock(&FLock);
    const TEntry* entry = CurrentEntry(APath);
    return entry && !entry->Unreadable ? entry->FullSize : QSize();
}

QImage TDecodedPictures::Picture(const QString& APath, const QSize& ANeeded)
{
    QMutexLocker lock(&FLock);
    TEntry* entry = CurrentEntry(APath);
    if (!entry || entry->Unreadable)
        return QImage();
    const QSize size = DecodeSize(entry->FullSize, ANeeded);
    if (entry->Picture.width() >= size.width() && entry->Picture.height() >= size.height()) {
        entry->LastUse = ++FTick;
        return entry->Picture;
    }
    const QImage decoded = Decode(APath, *entry, size);
    if (decoded.isNull()) {
        // What is held still serves; a file that decodes to nothing is not tried again
        // until it changes.
        if (entry->Picture.isNull())
            entry->Unreadable = true;
        return entry->Picture;
    }
    FHeldBytes += decoded.sizeInBytes() - entry->Picture.sizeInBytes();
    entry->Picture = decoded;
    entry->LastUse = ++FTick;
    DropBeyondBudget(APath);
    return decoded;
}

QImage TDecodedPictures::FullPicture(const QString& APath)
{
    QMutexLocker lock(&FLock);
    TEntry* entry = CurrentEntry(APath);
    if (!entry || entry->Unreadable)
        return QImage();
    if (entry->Picture.size() == entry->FullSize) {
        entry->LastUse = ++FTick;
        return entry->Picture;
    }
    return Decode(APath, *entry, entry->FullSize);
}

void TDecodedPictures::DropBeyondBudget(const QString& AKeep)
{
    while (FHeldBytes > FBudgetBytes) {
        // The least recently asked-for, the one just asked for last of all.
        auto oldest = FEntries.end();
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
            if (it->Picture.isNull())
                continue;
            if (oldest == FEntries.end() || (oldest.key() == AKeep && it.key() != AKeep) ||
                (it.key() != AKeep && it->LastUse < oldest->LastUse))
                oldest = it;
        }
        if (oldest == FEntries.end())
            break;
        FHeldBytes -= oldest->Picture.sizeInBytes();
        oldest->Picture = QImage();
    }
}

void TDecodedPictures::Clear()
{
    QMutexLocker lock(&FLock);
    FEntries.clear();
    FHeldBytes = 0;
}

qint64 TDecodedPictures::BudgetBytes() const
{
    QMutexLocker lock(&FLock);
    return FBudgetBytes;
}

void TDecodedPictures::SetBudgetBytes(qint64 AValue)
{
    QMutexLocker lock(&FLock);
    FBudgetBytes = std::max<qint64>(0, AValue);
    DropBeyondBudget(QString());
}

qint64 TDecodedPictures::HeldBytes() const
{
    QMutexLocker lock(&FLock);
    return FHeldBytes;
}

int TDecodedPictures::HeldCount() const
{
    QMutexLocker lock(&FLock);
    return int(std::count_if(FEntries.cbegin(), FEntries.cend(),
                             [](const TEntry& AEntry) { return !AEntry.Picture.isNull(); }));
}

qint64 TDecodedPictures::DecodeCount() const
{
    QMutexLocker lock(&FLock);
    return FDecodeCount;
}

QImage ReadPictureFileWithinBudget(const QString& AFileName)
{
    QImageReader reader(AFileName);
    PrepareBoundedPictureReader(reader);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (DecodedPictureBeyondLimit(stored))
            return QImage();
        // The size as stored (the orientation mark turns it after).
        const QSize bounded = BoundedImageSize(stored.width(), stored.height());
        if (bounded != stored)
            reader.setScaledSize(bounded);
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return QImage();
    const QSize bounded = BoundedImageSize(picture.width(), picture.height());
    return bounded == picture.size() ? picture
                                     : picture.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
