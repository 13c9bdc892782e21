#include "foundation/drawing/DecodedPictures.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <algorithm>
#include <cstdlib>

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

// Whether the memory for ABytes can be had now: a decode that failed while it cannot may
// pass later.
bool DecodedPicturesMemoryFree(qint64 ABytes)
{
    // Kept in a volatile, so that the request is made.
    void* volatile room = std::malloc(size_t(std::max<qint64>(ABytes, 1)));
    const bool free = room != nullptr;
    std::free(room);
    return free;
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

TDecodedPictures::TEntry TDecodedPictures::HeaderOf(const TEntry& AEntry)
{
    TEntry header;
    header.FileSize = AEntry.FileSize;
    header.Modified = AEntry.Modified;
    header.FullSize = AEntry.FullSize;
    header.Transposed = AEntry.Transposed;
    header.PixelBytes = AEntry.PixelBytes;
    return header;
}

TDecodedPictures::TFileStamp TDecodedPictures::StampOf(const QString& APath)
{
    const QFileInfo info(APath);
    TFileStamp stamp;
    stamp.IsFile = info.isFile();
    if (stamp.IsFile) {
        stamp.Size = info.size();
        stamp.Modified = info.lastModified();
    }
    return stamp;
}

TDecodedPictures::TEntry TDecodedPictures::ReadEntry(const QString& APath, const TFileStamp& AStamp, QImage& AWhole)
{
    TEntry entry;
    entry.FileSize = AStamp.Size;
    entry.Modified = AStamp.Modified;
    QImageReader reader(APath);
    PrepareBoundedPictureReader(reader);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        entry.Transposed = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        entry.FullSize = entry.Transposed ? stored.transposed() : stored;
        const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        entry.PixelBytes = std::max(4, depth / 8);
    } else if (reader.read(&AWhole) && !AWhole.isNull()) {
        // A format that tells its size only by decoding: decoded whole once (within the
        // decoding limit), held within the picture budget.
        entry.FullSize = AWhole.size();
        const QSize bounded = BoundedImageSize(AWhole.width(), AWhole.height());
        if (bounded != AWhole.size())
            AWhole = AWhole.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    entry.Refused = entry.FullSize.isEmpty() || PictureBeyondLimit(entry.FullSize);
    if (entry.Refused)
        AWhole = QImage();
    return entry;
}

TDecodedPictures::TEntry* TDecodedPictures::CurrentEntry(const QString& APath, QMutexLocker<QMutex>& ALock)
{
    const TFileStamp stamp = StampOf(APath);
    const auto sameFile = [&stamp](const TEntry& AEntry) {
        return AEntry.FileSize == stamp.Size && AEntry.Modified == stamp.Modified;
    };
    const auto forget = [this, &APath]() {
        auto found = FEntries.find(APath);
        if (found == FEntries.end())
            return;
        Drop(found->Decoded);
        for (THeld& made : found->Made)
            Drop(made);
        FEntries.erase(found);
    };
    auto found = FEntries.find(APath);
    if (!stamp.IsFile) {
        forget();
        return nullptr;
    }
    if (found != FEntries.end() && sameFile(*found))
        return &*found;

    // The header is read outside the lock.
    ALock.unlock();
    QImage whole;
    TEntry entry = ReadEntry(APath, stamp, whole);
    ALock.relock();
    found = FEntries.find(APath);
    if (found != FEntries.end() && sameFile(*found))
        return &*found; // read by another thread meanwhile
    forget();
    if (!whole.isNull()) {
        ++FDecodeCount;
        if (whole.sizeInBytes() <= FBudgetBytes) {
            MakeRoom(whole.sizeInBytes());
            entry.Decoded.Picture = whole;
            FHeldBytes += whole.sizeInBytes();
            Touch(entry.Decoded);
        }
    }
    return &*FEntries.insert(APath, entry);
}

QImage TDecodedPictures::Decode(const QString& APath, const TEntry& AEntry, const QSize& ASize, bool& AMayPass)
{
    AMayPass = false;
    QImageReader reader(APath);
    PrepareBoundedPictureReader(reader);
    // The reader scales before it turns the picture; one whose format cannot scale while
    // decoding scales after.
    if (ASize != AEntry.FullSize)
        reader.setScaledSize(AEntry.Transposed ? ASize.transposed() : ASize);
    QImage picture;
    if (reader.read(&picture) && !picture.isNull())
        return picture;
    // A file that could not be read, or no memory for the picture, may pass; pixels that
    // do not decode while both are there do not. The memory asked for is the whole
    // picture's: a format that cannot scale while decoding decodes it whole first.
    const auto* file = qobject_cast<const QFileDevice*>(reader.device());
    const QSize whole = AEntry.FullSize;
    AMayPass = reader.error() == QImageReader::DeviceError || !file || file->error() != QFileDevice::NoError ||
        !DecodedPicturesMemoryFree(qint64(whole.width()) * whole.height() * AEntry.PixelBytes);
    return QImage();
}

void TDecodedPictures::Touch(THeld& AHeld)
{
    AHeld.LastUse = ++FTick;
}

void TDecodedPictures::Drop(THeld& AHeld)
{
    FHeldBytes -= AHeld.Picture.sizeInBytes();
    AHeld.Picture = QImage();
}

void TDecodedPictures::MakeRoom(qint64 AComing, const THeld* AFirst)
{
    while (FHeldBytes + FComingBytes + AComing > FBudgetBytes) {
        // AFirst, else the least recently asked-for of all that is held.
        THeld* victim = nullptr;
        TEntry* victimEntry = nullptr;
        QString victimKey;
        for (TEntry& entry : FEntries) {
            const auto consider = [&](THeld& AHeld, const QString& AKey) {
                if (AHeld.Picture.isNull())
                    return;
                if (&AHeld == AFirst || !victim || (victim != AFirst && AHeld.LastUse < victim->LastUse)) {
                    victim = &AHeld;
                    victimEntry = &entry;
                    victimKey = AKey;
                }
            };
            consider(entry.Decoded, QString());
            for (auto it = entry.Made.begin(); it != entry.Made.end(); ++it)
                consider(it.value(), it.key());
        }
        if (!victim)
            break;
        Drop(*victim);
        if (!victimKey.isNull())
            victimEntry->Made.remove(victimKey);
    }
}

QSize TDecodedPictures::FullSize(const QString& APath)
{
    QMutexLocker lock(&FLock);
    const TEntry* entry = CurrentEntry(APath, lock);
    return entry && !entry->Refused ? entry->FullSize : QSize();
}

QImage TDecodedPictures::Picture(const QString& APath, const QSize& ANeeded)
{
    QMutexLocker lock(&FLock);
    TEntry* entry = nullptr;
    QSize size;
    for (;;) {
        entry = CurrentEntry(APath, lock);
        if (!entry || entry->Refused)
            return QImage();
        size = DecodeSize(entry->FullSize, ANeeded);
        const QImage& held = entry->Decoded.Picture;
        if (!held.isNull() && held.width() >= size.width() && held.height() >= size.height()) {
            Touch(entry->Decoded);
            return held;
        }
        // Another thread decoding it at this size or larger: its decode serves.
        if (!entry->Decoding.isValid() || entry->Decoding.width() < size.width() ||
            entry->Decoding.height() < size.height())
            break;
        FDecodeEnded.wait(&FLock);
    }

    // Room is made before the decode, counting the picture to come; the smaller picture
    // it replaces goes first. A picture larger than the whole budget is given, not held.
    const qint64 coming = qint64(size.width()) * size.height() * entry->PixelBytes;
    const bool hold = coming <= FBudgetBytes;
    if (hold) {
        MakeRoom(coming, &entry->Decoded);
        FComingBytes += coming;
    }
    entry->Decoding = size;
    const TEntry header = HeaderOf(*entry);

    lock.unlock();
    bool mayPass = false;
    const QImage decoded = Decode(APath, header, size, mayPass);
    lock.relock();

    if (hold)
        FComingBytes -= coming;
    if (!decoded.isNull())
        ++FDecodeCount;
    QImage result = decoded;
    auto found = FEntries.find(APath);
    if (found != FEntries.end() && found->FileSize == header.FileSize && found->Modified == header.Modified) {
        if (found->Decoding == size)
            found->Decoding = QSize();
        THeld& held = found->Decoded;
        if (decoded.isNull()) {
            // What is held still serves; a file whose pixels do not decode is refused
            // until it changes.
            if (!mayPass)
                found->Refused = true;
            result = held.Picture;
        } else if (hold && (held.Picture.width() < decoded.width() || held.Picture.height() < decoded.height())) {
            Drop(held);
            held.Picture = decoded;
            FHeldBytes += decoded.sizeInBytes();
            Touch(held);
            // Beyond the budget only when the picture took more than its header told.
            MakeRoom(0);
        }
    }
    FDecodeEnded.wakeAll();
    return result;
}

QImage TDecodedPictures::MadePicture(const QString& APath, const QSize& ANeeded, const QString& AKey,
                                     const std::function<QImage(const QImage&)>& AMake)
{
    qint64 fileSize = -1;
    QDateTime modified;
    {
        QMutexLocker lock(&FLock);
        TEntry* entry = CurrentEntry(APath, lock);
        if (!entry || entry->Refused)
            return QImage();
        auto made = entry->Made.find(AKey);
        if (made != entry->Made.end()) {
            Touch(*made);
            return made->Picture;
        }
        fileSize = entry->FileSize;
        modified = entry->Modified;
    }
    // Decoded and made outside the lock.
    const QImage source = Picture(APath, ANeeded);
    if (source.isNull())
        return QImage();
    const QImage picture = AMake(source);
    if (picture.isNull() || picture.cacheKey() == source.cacheKey())
        return picture;

    QMutexLocker lock(&FLock);
    auto found = FEntries.find(APath);
    if (found == FEntries.end() || found->FileSize != fileSize || found->Modified != modified)
        return picture;
    auto made = found->Made.find(AKey);
    if (made != found->Made.end()) {
        // Made by another thread meanwhile.
        Touch(*made);
        return made->Picture;
    }
    const qint64 bytes = picture.sizeInBytes();
    if (bytes > FBudgetBytes)
        return picture;
    MakeRoom(bytes);
    // Making room keeps the entries where they are.
    THeld& held = found->Made[AKey];
    held.Picture = picture;
    FHeldBytes += bytes;
    Touch(held);
    return picture;
}

QImage TDecodedPictures::FullPicture(const QString& APath)
{
    QMutexLocker lock(&FLock);
    TEntry* entry = CurrentEntry(APath, lock);
    if (!entry || entry->Refused)
        return QImage();
    if (entry->Decoded.Picture.size() == entry->FullSize) {
        Touch(entry->Decoded);
        return entry->Decoded.Picture;
    }
    const TEntry header = HeaderOf(*entry);
    lock.unlock();
    bool mayPass = false;
    const QImage picture = Decode(APath, header, header.FullSize, mayPass);
    lock.relock();
    if (!picture.isNull())
        ++FDecodeCount;
    return picture;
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
    MakeRoom(0);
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
                             [](const TEntry& AEntry) { return !AEntry.Decoded.Picture.isNull(); }));
}

int TDecodedPictures::MadeCount() const
{
    QMutexLocker lock(&FLock);
    qsizetype count = 0;
    for (const TEntry& entry : FEntries)
        count += entry.Made.size();
    return int(count);
}

qint64 TDecodedPictures::DecodeCount() const
{
    QMutexLocker lock(&FLock);
    return FDecodeCount;
}

QImage ReadPictureFileShrinkingToBudget(const QString& AFileName)
{
    QImageReader reader(AFileName);
    PrepareBoundedPictureReader(reader);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (PictureBeyondLimit(stored))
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
