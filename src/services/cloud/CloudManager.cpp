/*
 * Keeps a list of file names in an XML record file, holds the shared cloud pictures, and draws the
 * small sync badge. Each change to the list takes a file lock, reloads the names from disk,
 * applies the change and writes the file back, so several processes can share one record. The
 * pictures load on demand into one cache; the badge takes its own copy when its state changes and
 * paints nothing without one.
 */
#include "services/cloud/CloudManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <cerrno>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "foundation/platform/AppUtils.h"

namespace {

// RecordFileBytes spells this root name out once more in its literal. The two must stay equal, or
// the root lookup finds nothing and no names are written.
const char* const SyncRecordRoot = "vantplex_sync_record";
const char* const SyncRecordItem = "fileName";
// A record file is a list of names; anything larger is no record file of ours.
constexpr qint64 MaxSyncRecordBytes = 16 * 1024 * 1024;

// An exclusive lock on "<file>.lock" for the length of a scope (the record file itself is
// replaced by each write, so it cannot carry the lock).
class TSyncRecordLock {
public:
    // Waits until the lock is free and retries when a signal interrupts the wait. If the lock file
    // cannot be opened, the scope goes on without a lock.
    explicit TSyncRecordLock(const QString& AFileName)
    {
        const QByteArray name = QFile::encodeName(AFileName + QStringLiteral(".lock"));
        // Close-on-exec keeps started programs from inheriting the descriptor and holding the lock
        // beyond this scope.
        FHandle = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (FHandle >= 0)
            while (::flock(FHandle, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~TSyncRecordLock()
    {
        if (FHandle >= 0) {
            ::flock(FHandle, LOCK_UN);
            ::close(FHandle);
        }
    }
    // A copy would unlock and close the same descriptor twice.
    TSyncRecordLock(const TSyncRecordLock&) = delete;
    TSyncRecordLock& operator=(const TSyncRecordLock&) = delete;

private:
    int FHandle = -1;
};

QHash<QString, QImage>& CloudPictures()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

const QStringList& CloudPictureKeys()
{
    static const QStringList keys{QStringLiteral("sync_state_pull"), QStringLiteral("sync_state_push"),
                                  QStringLiteral("sync_state_none"), QStringLiteral("sync_state_disconnect"),
                                  QStringLiteral("sync_state_except")};
    return keys;
}

} // namespace

// ---------------------------------------------------------------- records

TSyncRecordManager::TSyncRecordManager(const QString& AFileName, Qt::CaseSensitivity ACase)
    : FSyncRecordFile(AFileName.isEmpty() ? GetSyncRecordFileName() : AFileName), FCase(ACase)
{
    // Reads without the lock and ignores the result: a missing or unreadable file means starting
    // with an empty list.
    ReadRecordFile(FSyncRecordFile, FList, FCase);
}

int TSyncRecordManager::IndexIn(const QStringList& AList, const QString& AName, Qt::CaseSensitivity ACase)
{
    for (int i = 0; i < AList.size(); ++i)
        if (AList[i].compare(AName, ACase) == 0)
            return i;
    return -1;
}

int TSyncRecordManager::IndexOf(const QString& FileName) const
{
    return IndexIn(FList, FileName, FCase);
}

// Fills ANames only on success and leaves it empty on failure. Element names are not checked.
// Duplicates under ACase are dropped and the first spelling stays: ignoring case, "A" followed by
// "a" yields just "A".
bool TSyncRecordManager::ReadRecordFile(const QString& AFileName, QStringList& ANames, Qt::CaseSensitivity ACase)
{
    ANames.clear();
    QFile file(AFileName);
    if (!file.exists() || file.size() > MaxSyncRecordBytes || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    if (!XmlLoadBounded(document, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto))
        return false;
    const pugi::xml_node root = document.document_element();
    if (!root)
        return false;
    QStringList names;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString name = UrlDecodeToText(QString::fromUtf8(child.text().get()));
        if (IndexIn(names, name, ACase) < 0)
            names << name;
    }
    ANames = names;
    return true;
}

// Names are URL-encoded before they go into the XML, and ReadRecordFile decodes them again.
QByteArray TSyncRecordManager::RecordFileBytes(const QStringList& ANames)
{
    pugi::xml_document document;
    document.load_string("<vantplex_sync_record/>");
    pugi::xml_node root = document.child(SyncRecordRoot);
    for (const QString& name : ANames)
        root.append_child(SyncRecordItem).text().set(TextToUrlEncode(name).toUtf8().constData());
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

// AChange must not call Insert, Remove or Save: each takes the lock through a newly opened
// descriptor, and flock would wait for the one already held here. If the file is missing or
// damaged, the change applies to the names in memory.
void TSyncRecordManager::Update(const std::function<void()>& AChange)
{
    try {
        QDir().mkpath(QFileInfo(FSyncRecordFile).absolutePath());
        TSyncRecordLock lock(FSyncRecordFile);
        // Read into a separate list, because a failed read empties its target and would lose the
        // names in memory.
        QStringList names;
        if (ReadRecordFile(FSyncRecordFile, names, FCase)) {
            FList = names;
        } else if (QFileInfo::exists(FSyncRecordFile)) {
            // A damaged file is kept aside, never silently overwritten.
            const QString aside = FSyncRecordFile + QStringLiteral(".bad");
            // QFile::rename does not replace an existing file, so an earlier damaged copy has to
            // go first.
            QFile::remove(aside);
            QFile::rename(FSyncRecordFile, aside);
        }
        // Runs after the reload, so it must look up positions afresh; an index found earlier may
        // no longer fit.
        AChange();
        SaveFileSafely(FSyncRecordFile, RecordFileBytes(FList));
    } catch (const std::exception&) {
        // The records are a convenience: a failed write leaves the list in memory.
    }
}

void TSyncRecordManager::Insert(const QString& FileName)
{
    Update([&] {
        if (IndexIn(FList, FileName, FCase) < 0)
            FList << FileName;
    });
}

void TSyncRecordManager::Remove(const QString& FileName)
{
    Update([&] {
        const int index = IndexIn(FList, FileName, FCase);
        if (index >= 0)
            FList.removeAt(index);
    });
}

// Compares plain text, not path parts: the prefix "/a/b" also removes "/a/bc/x". Callers that mean
// a folder have to end the prefix with a separator.
void TSyncRecordManager::RemoveStartingWith(const QString& APrefix)
{
    Update([&] { FList.removeIf([&](const QString& AName) { return AName.startsWith(APrefix, FCase); }); });
}

void TSyncRecordManager::RemoveAll()
{
    Update([&] { FList.clear(); });
}

// Runs the full cycle without a change, so a missing file is created from the names in memory.
void TSyncRecordManager::Save()
{
    Update([] {});
}

// ---------------------------------------------------------------- pictures

void InitializeCloudResource()
{
    // Can be called repeatedly: loaded pictures are skipped, and ones that failed to load are
    // tried again.
    QHash<QString, QImage>& pictures = CloudPictures();
    for (const QString& key : CloudPictureKeys()) {
        if (pictures.contains(key))
            continue;
        std::unique_ptr<QImage> image = LoadBitmapFromResourceKey(key);
        if (image)
            pictures.insert(key, *image);
    }
}

void FinalizeCloudResource()
{
    CloudPictures().clear();
}

QImage CloudResourcePicture(const QString& AKey)
{
    // Gives a null image for an unknown key or before the pictures are loaded.
    return CloudPictures().value(AKey);
}

// ---------------------------------------------------------------- badge

TSyncButton::TSyncButton(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("SyncButton"));
    setAttribute(Qt::WA_TranslucentBackground, true);
    setCursor(Qt::PointingHandCursor);
}

TSyncButton::~TSyncButton() = default;

void TSyncButton::SetSyncState(TSyncState AValue)
{
    if (AValue == FSyncState)
        return;
    FSyncState = AValue;
    FBitmap.reset();
    if (AValue != SyNone) {
        InitializeCloudResource();
        // The key "sync_state_none" belongs to SyFinish, not to SyNone, which shows no picture.
        // The other states share the "except" picture.
        const QString key =
            AValue == SyFinish ? QStringLiteral("sync_state_none") : QStringLiteral("sync_state_except");
        // The deep copy keeps the badge independent of FinalizeCloudResource. A missing picture
        // gives a null image, which paintEvent skips.
        FBitmap = std::make_unique<QImage>(CloudResourcePicture(key).copy());
        ++FBitmapBuilds;
    }
    update();
}

void TSyncButton::paintEvent(QPaintEvent*)
{
    if (!FBitmap || FBitmap->isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setOpacity(1.0);
    painter.drawImage(QRectF(rect()), *FBitmap);
}

void TSyncButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) {
        // The copy stays valid if the handler replaces OnClick while it runs. The badge itself
        // must still exist afterwards for the base call.
        const std::function<void()> proc = OnClick;
        proc();
    }
    QWidget::mouseReleaseEvent(event);
}
