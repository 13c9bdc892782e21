/*
 * Keeps painted pages and component bitmaps in the cache folder and finds them again by the
 * parameters they were painted with. The manager holds one parameter set per page ID in
 * FDictImage, saved as the index; the page file, the page's entry XML and the component PNGs lie
 * beside it. FindPageCache compares a query with the stored set, builds an entry from it and
 * otherwise asks CacheAdapter for a new snapshot. With a writer pool set, SetBitmap queues the
 * page file, and code that needs this file waits for the pending write first. AddCache puts an
 * entry into the index, and Save writes the index to disk.
 */
#include "render/VantCache.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThreadPool>
#include <sstream>

#include "components/VantComModels.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"
#include "project/VantPageItem.h"
#include "render/BaseCacheAdapter.h"

namespace {

// The manager when there is one (never made here).
TVantCacheManager* ExistingCacheManager();

// Runs AWork on the pool; its result (a default value when it raises) comes through the
// future.
template <typename T, typename F>
std::shared_future<T> RunOnPool(QThreadPool* APool, F AWork)
{
    // The promise is shared with the task, so it outlives this function and the closure stays
    // copyable.
    auto promise = std::make_shared<std::promise<T>>();
    std::shared_future<T> result = promise->get_future().share();
    APool->start([promise, work = std::move(AWork)] {
        T value{};
        try {
            value = work();
        } catch (...) {
            // A failed write gives the default value.
        }
        // This runs after the try block on both paths, so a waiter is released also when the work
        // throws.
        promise->set_value(std::move(value));
    });
    return result;
}

const char* const CacheIndexFile = "Index.xml";
const QString CacheEntrySuffix = QStringLiteral("-cache.xml");

// The factory lives in a function-local static and is made on first use, so a class can be
// registered before this file's other statics are set up. It stays empty until then, and
// NewPageCache falls back to the standard class.
TPageCacheFactory& PageCacheFactory()
{
    static TPageCacheFactory factory;
    return factory;
}

TComCacheFactory& ComCacheFactory()
{
    static TComCacheFactory factory;
    return factory;
}

TVantComponentSkinType CurrentComSkin()
{
    return ComModelManager()->ComponentSkinType();
}

QString CacheKeyText()
{
    return TKeyProvider::Key(TBuiltInKey::PageCache);
}

// The file of the cache folder named by an ID and a suffix; empty unless the ID is a
// plain name.
QString CacheFilePath(const QString& AID, const QString& ASuffix = QString())
{
    // A plain name has no slash and no dot, so the result stays directly inside the folder. The ID
    // "p1" gives "p1" in the folder without a suffix and "p1-cache.xml" with the entry suffix; a
    // page file can therefore not take the name of the index or of an entry.
    return IsPlainCacheName(AID) ? TVantCacheManager::Folder() + QLatin1Char('/') + AID + ASuffix : QString();
}

QByteArray CacheReadFile(const QString& AFileName, bool& AOk)
{
    QFile file(AFileName);
    AOk = file.open(QIODevice::ReadOnly);
    return AOk ? file.readAll() : QByteArray();
}

// The PNG bytes of a bitmap; empty when it cannot be encoded.
QByteArray CacheEncodeBitmap(const QImage& ABitmap, const char* AFormat = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (ABitmap.isNull() || !buffer.open(QIODevice::WriteOnly) || !ABitmap.save(&buffer, AFormat))
        return QByteArray();
    return bytes;
}

// Deletes a file of the cache (a symbolic link itself, also one that leads nowhere);
// false when it stays.
bool RemoveCacheFile(const QString& AFileName)
{
    if (AFileName.isEmpty())
        return true;
    const QFileInfo info(AFileName);
    // exists() follows a link and is false for one whose target is gone, hence the separate
    // isSymLink test. A file that was not there counts as removed.
    return (!info.exists() && !info.isSymLink()) || QFile::remove(AFileName);
}

// A symbolic link standing at the name of a file the cache writes is removed first: the
// temporary file is renamed over the link, never written through it to its target.
void DropCacheFileLink(const QString& AFileName)
{
    if (QFileInfo(AFileName).isSymLink() && !QFile::remove(AFileName))
        throw EFileSaveError(QStringLiteral("Cannot replace the link \"%1\".").arg(AFileName));
}

// Writes one file through a temporary file; false on failure. Files of the cache folder
// (AInsideCache) replace a link at their name instead of following it, and a failure
// leaves none of them.
bool WriteCacheFile(const QString& AFileName, const QByteArray& ABytes, bool AInsideCache = true)
{
    try {
        ForceFileDirectory(AFileName);
        if (AInsideCache)
            DropCacheFileLink(AFileName);
        SaveFileSafely(AFileName, ABytes);
        return true;
    } catch (const std::exception&) {
        // A file of the cache goes; a caller's file stays as it was before the write.
        if (AInsideCache)
            QFile::remove(AFileName);
        return false;
    }
}

QByteArray CacheDocumentBytes(const pugi::xml_document& ADocument)
{
    std::ostringstream out;
    ADocument.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool CacheLoadDocument(const QString& AFileName, pugi::xml_document& ADocument)
{
    bool ok = false;
    const QByteArray bytes = CacheReadFile(AFileName, ok);
    // A file that cannot be opened and one that does not parse both give false; callers do not
    // tell them apart.
    return ok && XmlLoadBounded(ADocument, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto, nullptr);
}

// "(x,y)" and back; an unreadable text reads (0, 0).
QString CachePointText(const QPointF& APoint)
{
    return QLatin1Char('(') + XmlSingleText(float(APoint.x())) + QLatin1Char(',') + XmlSingleText(float(APoint.y())) +
        QLatin1Char(')');
}

QPointF CachePointFromText(const QString& AText)
{
    QString text = AText.trimmed();
    if (!text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')))
        return QPointF();
    // For "(3,4)" the middle part is "3,4", which splits into two numbers. "(1,2,3)" gives three
    // parts and "()" gives one, so both read as (0, 0).
    const QStringList parts = text.mid(1, text.size() - 2).split(QLatin1Char(','));
    float x = 0;
    float y = 0;
    if (parts.size() != 2 || !TryXmlTextToFloat(parts[0], x) || !TryXmlTextToFloat(parts[1], y))
        return QPointF();
    return QPointF(x, y);
}

// The file of a component bitmap named "<plain name>.png"; empty for any other name.
QString ComBmpFilePath(const QString& AName)
{
    const QString suffix = QStringLiteral(".png");
    // Only the exact lower-case ending is accepted, and the rest must be a plain name:
    // "p1-k2-c3.png" is checked as "p1-k2-c3" and gets its suffix back.
    return AName.endsWith(suffix) ? CacheFilePath(AName.chopped(suffix.size()), suffix) : QString();
}

// The link copy keeps what Assign leaves: whether it is an include-page link.
void CopyLinkKind(TVantLink& ATarget, const TVantLink& ASource)
{
    ATarget.LinkType = ASource.LinkType;
    ATarget.IsApplyIncludePage = ASource.IsApplyIncludePage;
}

// Deletes the cache folder's files and sub-folders (links removed, never followed); the
// folder stays.
void EmptyCacheFolder(const QString& AModule)
{
    // A failure to clear is logged under the caller's module name and goes no further, so loading
    // or cleaning carries on.
    try {
        ClearDirectory(TVantCacheManager::Folder(), true, false);
    } catch (...) {
        TVantLogger::Submit(AModule);
    }
}

} // namespace

bool IsPlainCacheName(const QString& AName)
{
    if (AName.isEmpty())
        return false;
    // Only ASCII letters, digits, braces, hyphen and underscore pass. "{1A-2B}" is plain, while
    // "../x" fails at its first dot. IDs and keys become parts of file names, so widening this set
    // affects each path built from them.
    for (const QChar c : AName) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '{' ||
            u == '}' || u == '-' || u == '_';
        if (!plain)
            return false;
    }
    return true;
}

// =======================================================================================
// the query

TVantPageCacheQueryParameter::TVantPageCacheQueryParameter(const QString& APageID)
    : PageID(APageID), FComSkin(CurrentComSkin())
{
}

// A null page gives an empty ID and leaves Key alone. The empty ID is not a plain name, so
// FindPageCache answers nullptr for such a query.
TVantPageCacheQueryParameter::TVantPageCacheQueryParameter(TVantPage* APage)
    : TVantPageCacheQueryParameter(APage ? APage->GetID() : QString())
{
    if (APage)
        Key = APage->GetRandomCode();
}

bool TVantPageCacheQueryParameter::ReadFromXml(const pugi::xml_node& AElement)
{
    // PageID and Key are overwritten before they are checked, so a false result leaves the object
    // changed. A caller that must keep its ID has to save it first, as LoadCacheXml does.
    PageID = XmlAttrText(AElement.attribute("ID"));
    Key = XmlAttrText(AElement.attribute("key"));
    if (!IsPlainCacheName(PageID) || !IsPlainCacheName(Key))
        return false;
    FComSkin = XmlAttrEnum(AElement.attribute("comSkin"), McNone);
    // A missing encrypt attribute reads as true, while the missing switches of the parameter
    // element read as false and a missing scale as 0.
    FEncrypt = XmlAttrBool(AElement.attribute("encrypt"), true);
    const pugi::xml_node parameter = AElement.child("parameter");
    Transparent = XmlAttrBool(parameter.attribute("transparent"), false);
    OnlyContent = XmlAttrBool(parameter.attribute("onlyContent"), false);
    Scale = XmlAttrFloat(parameter.attribute("scale"), 0);
    IncludeBorder = XmlAttrBool(parameter.attribute("includeBorder"), false);
    IncludeOverBoundsCom = XmlAttrBool(parameter.attribute("includeOverBoundsCom"), false);
    IncludeOverBoundsCommentCom = XmlAttrBool(parameter.attribute("includeOverBoundsCommentCom"), false);
    IncludeComment = XmlAttrBool(parameter.attribute("includeComment"), false);
    IncludeComData = XmlAttrBool(parameter.attribute("includeComData"), false);
    IsExportHtml = XmlAttrBool(parameter.attribute("isExportHtml"), false);
    return true;
}

void TVantPageCacheQueryParameter::WriteToXml(pugi::xml_node AElement) const
{
    XmlSetAttr(AElement, "ID", PageID);
    XmlSetAttr(AElement, "key", Key);
    XmlSetAttr(AElement, "comSkin", EnumValueName(FComSkin));
    XmlSetAttr(AElement, "encrypt", XmlBoolText(FEncrypt));
    pugi::xml_node parameter = XmlForceChild(AElement, "parameter");
    XmlSetAttr(parameter, "transparent", XmlBoolText(Transparent));
    XmlSetAttr(parameter, "onlyContent", XmlBoolText(OnlyContent));
    XmlSetAttr(parameter, "scale", XmlSingleText(Scale));
    XmlSetAttr(parameter, "includeBorder", XmlBoolText(IncludeBorder));
    XmlSetAttr(parameter, "includeOverBoundsCom", XmlBoolText(IncludeOverBoundsCom));
    XmlSetAttr(parameter, "includeOverBoundsCommentCom", XmlBoolText(IncludeOverBoundsCommentCom));
    XmlSetAttr(parameter, "includeComment", XmlBoolText(IncludeComment));
    XmlSetAttr(parameter, "includeComData", XmlBoolText(IncludeComData));
    XmlSetAttr(parameter, "isExportHtml", XmlBoolText(IsExportHtml));
}

void TVantPageCacheQueryParameter::Assign(const TVantPageCacheQueryParameter& AQuery)
{
    // PageID is not copied, so the target keeps the page it was made for. Callers set the ID
    // through the constructor and take over the rest here.
    Key = AQuery.Key;
    Transparent = AQuery.Transparent;
    OnlyContent = AQuery.OnlyContent;
    Scale = AQuery.Scale;
    IncludeBorder = AQuery.IncludeBorder;
    IncludeOverBoundsCom = AQuery.IncludeOverBoundsCom;
    IncludeOverBoundsCommentCom = AQuery.IncludeOverBoundsCommentCom;
    IncludeComment = AQuery.IncludeComment;
    IncludeComData = AQuery.IncludeComData;
    FComSkin = AQuery.FComSkin;
    FEncrypt = AQuery.FEncrypt;
    IsExportHtml = AQuery.IsExportHtml;
    MaxImageSide = AQuery.MaxImageSide;
}

bool TVantPageCacheQueryParameter::IsEqualQuery(const TVantPageCacheQueryParameter& AQuery) const
{
    // The skin is compared with the one in use now, not with the query's: after a change of skin,
    // entries painted with the old one no longer match. Scale must be exactly equal.
    // IncludeComData is left out here, and FindPageCache deals with it.
    return PageID == AQuery.PageID && Key == AQuery.Key && Transparent == AQuery.Transparent &&
        OnlyContent == AQuery.OnlyContent && Scale == AQuery.Scale && IncludeBorder == AQuery.IncludeBorder &&
        IncludeOverBoundsCom == AQuery.IncludeOverBoundsCom && IncludeComment == AQuery.IncludeComment &&
        IncludeOverBoundsCommentCom == AQuery.IncludeOverBoundsCommentCom && IsExportHtml == AQuery.IsExportHtml &&
        MaxImageSide == AQuery.MaxImageSide && FComSkin == CurrentComSkin();
}

// =======================================================================================
// component entries

TVantComCache::TVantComCache(TVantPageCache* APageCache) : PageCache(APageCache)
{
}

QString TVantComCache::ComFileName() const
{
    // The name joins page, key and component: page "p1", key "k2" and component "c3" give
    // "p1-k2-c3.png". A new page key thus leads to a new file name. If one part is not plain,
    // there is no file.
    if (!PageCache || !IsPlainCacheName(PageCache->PageID) || !IsPlainCacheName(PageCache->Key) ||
        !IsPlainCacheName(ComID))
        return QString();
    return CacheFilePath(PageCache->PageID + QLatin1Char('-') + PageCache->Key + QLatin1Char('-') + ComID,
                         QStringLiteral(".png"));
}

QImage TVantComCache::GetSnapBitmap()
{
    if (!FBitmap.isNull())
        return FBitmap;
    // A recorded file name goes before the derived one, since the page's key may have changed
    // after the bitmap was written. A bitmap read from disk is returned without being held, so the
    // next call reads the file again.
    const QString fileName = FComBmpID.isEmpty() ? ComFileName() : ComBmpFilePath(FComBmpID);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return QImage();
    QImage loaded;
    return loaded.load(fileName, "PNG") ? loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
}

void TVantComCache::SetBitmap(const QImage& ABitmap)
{
    FBitmap = ABitmap;
    if (ABitmap.isNull())
        return;
    // The old file goes first, because the new bitmap may get another name and nothing would refer
    // to the old one any more. A null bitmap returned above, leaving file and name as they were.
    if (!FComBmpID.isEmpty())
        RemoveCacheFile(ComBmpFilePath(FComBmpID));
    FComBmpID.clear();
    const QString fileName = ComFileName();
    if (fileName.isEmpty())
        return;
    const QByteArray bytes = CacheEncodeBitmap(ABitmap);
    // The name is recorded only after a successful write, so FComBmpID does not point to a file
    // that was never made.
    if (!bytes.isEmpty() && WriteCacheFile(fileName, bytes))
        FComBmpID = QFileInfo(fileName).fileName();
}

void TVantComCache::AddLinks(const TVantLinks& ALinks)
{
    Links.Assign(ALinks);
    // Assign has filled the list already; this pass only adds the kind, pairing links by position.
    // The bound on both lists guards against different lengths after Assign.
    for (int i = 0; i < ALinks.Items().Count() && i < Links.Items().Count(); ++i)
        CopyLinkKind(*Links.Items()[i], *ALinks.Items()[i]);
}

TVantLink* TVantComCache::AddLink(const TVantLink& ALink)
{
    TVantLink* copy = Links.Items().Add(new TVantLink);
    copy->Assign(ALink);
    CopyLinkKind(*copy, ALink);
    return copy;
}

void TVantComCache::Clear()
{
    // Only a file recorded by SetBitmap is deleted. The bitmap held in memory stays.
    if (!FComBmpID.isEmpty())
        RemoveCacheFile(ComBmpFilePath(FComBmpID));
    FComBmpID.clear();
}

QImage TVantComCacheAdapter::GetSnapBitmap()
{
    // The held bitmap and the file are tried first, and only then is the component painted through
    // the adapter. The painted result is held, so a second call does not paint again unless it
    // came out null.
    QImage bitmap = TVantComCache::GetSnapBitmap();
    if (!bitmap.isNull())
        return bitmap;
    // GetVantCacheManager makes the manager and loads the index when there is none yet, unlike the
    // page entries, which only look for an existing one.
    TBaseCacheAdapter* adapter = GetVantCacheManager()->CacheAdapter;
    if (!adapter)
        return QImage();
    bitmap = adapter->SnapComBitmap(this);
    FBitmap = bitmap;
    return bitmap;
}

// =======================================================================================
// page entries

TVantPageCache::TVantPageCache(const QString& APageID) : TVantPageCacheQueryParameter(APageID)
{
    // The base constructor took the current skin; this takes it back. The skin counts as not set
    // until Update, Assign or ReadFromXml gives one, so an entry does not pass for painted just
    // because it exists.
    FComSkin = McNone;
}

TVantPageCache::~TVantPageCache() = default;

QString TVantPageCache::PageFileName() const
{
    return CacheFilePath(PageID);
}

QString TVantPageCache::EntryFileName() const
{
    return CacheFilePath(PageID, CacheEntrySuffix);
}

bool TVantPageCache::ReadFromXml(const pugi::xml_node& AElement)
{
    // The base part comes first, because it reads IncludeComData, which decides below whether
    // component data is expected at all.
    if (!TVantPageCacheQueryParameter::ReadFromXml(AElement))
        return false;
    Title = XmlAttrText(AElement.attribute("title"));
    BitmapOffset = CachePointFromText(XmlAttrText(AElement.attribute("offset")));
    if (!IncludeComData)
        return true;
    // An entry that claims component data but has no such element is refused as a whole.
    const pugi::xml_node comData = AElement.child("comData");
    if (!comData)
        return false;
    FComCacheItems.clear();
    for (const pugi::xml_node control : comData.children("control")) {
        int zOrder = 0;
        // An unreadable ZOrder fails the whole entry, and the items read so far stay in the list.
        // A component ID that is not plain costs only its own control.
        if (!TryXmlTextToInt(XmlAttrText(control.attribute("ZOrder")), zOrder))
            return false;
        const QString comID = XmlAttrText(control.attribute("ID"));
        // Component IDs name files: only plain ones are taken.
        if (!IsPlainCacheName(comID))
            continue;
        std::unique_ptr<TVantComCache> item = TVantCacheManager::NewComCache(this);
        item->ComID = comID;
        item->ZOrder = zOrder;
        item->BoundsRect = CoordsTextToRect(XmlAttrText(control.attribute("boundsRect")));
        const pugi::xml_node property = control.child("controlProperty");
        item->ExternalURL = XmlAttrText(property.attribute("externalUrl"));
        item->IsCommentCom = XmlAttrBool(property.attribute("commentCom"), false);
        item->IsOverBoundsComment = XmlAttrBool(property.attribute("overBoundsComment"), false);
        item->RemarkText = UrlDecodeToText(XmlChildText(property, "remarkText"));
        item->Links.Clear();
        item->Links.ImportFromXML(control.child("links"));
        FComCacheItems.push_back(std::move(item));
    }
    return true;
}

void TVantPageCache::WriteToXml(pugi::xml_node AElement) const
{
    TVantPageCacheQueryParameter::WriteToXml(AElement);
    XmlSetAttr(AElement, "title", Title);
    XmlSetAttr(AElement, "offset", CachePointText(BitmapOffset));
    if (!IncludeComData)
        return;
    pugi::xml_node comData = XmlForceChild(AElement, "comData");
    // The old children are removed first, so writing twice into the same element does not double
    // the controls.
    XmlClearNode(comData);
    for (const std::unique_ptr<TVantComCache>& item : FComCacheItems) {
        pugi::xml_node control = comData.append_child("control");
        XmlSetAttr(control, "ID", item->ComID);
        XmlSetAttr(control, "ZOrder", QString::number(item->ZOrder));
        XmlSetAttr(control, "boundsRect", RectToCoordsText(item->BoundsRect));
        pugi::xml_node property = control.append_child("controlProperty");
        XmlSetAttr(property, "externalUrl", item->ExternalURL);
        XmlSetAttr(property, "commentCom", XmlBoolText(item->IsCommentCom));
        XmlSetAttr(property, "overBoundsComment", XmlBoolText(item->IsOverBoundsComment));
        XmlSetChildText(property, "remarkText", TextToUrlEncode(item->RemarkText));
        item->Links.ExportToXML(control.append_child("links"));
    }
}

bool TVantPageCache::IsEqualQuery(const TVantPageCacheQueryParameter& AQuery) const
{
    // SetBitmap deletes the old page file before it queues the new one. Without this wait, the
    // file test below could fail although the write is only on its way.
    if (TVantCacheManager* manager = ExistingCacheManager())
        manager->WaitPageFile(PageID);
    const QString fileName = PageFileName();
    return TVantPageCacheQueryParameter::IsEqualQuery(AQuery) && !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

const QImage& TVantPageCache::Bitmap()
{
    // Unlike GetSnapBitmap, this keeps what was read from disk, so the page file is read and
    // decoded once. If nothing could be read, the next call tries again.
    if (FBitmap.isNull())
        FBitmap = GetSnapBitmap();
    return FBitmap;
}

QByteArray TVantPageCache::GetResourceStream()
{
    // A held bitmap is encoded directly and comes out as plain PNG whatever FEncrypt says. Only
    // bytes read from the page file need deciphering.
    if (!FBitmap.isNull())
        return CacheEncodeBitmap(FBitmap);
    if (TVantCacheManager* manager = ExistingCacheManager())
        manager->WaitPageFile(PageID);
    const QString fileName = PageFileName();
    bool ok = false;
    const QByteArray bytes = fileName.isEmpty() ? QByteArray() : CacheReadFile(fileName, ok);
    if (!ok)
        return QByteArray();
    if (!FEncrypt)
        return bytes;
    // A failed deciphering becomes an empty array, which callers treat as no picture.
    return TDesUtil::DecryptBytes(bytes, CacheKeyText()).value_or(QByteArray());
}

QImage TVantPageCache::GetSnapBitmap()
{
    // The held bitmap is handed out as a deep copy, so the caller's pixels are detached from it.
    if (!FBitmap.isNull())
        return FBitmap.copy();
    const QByteArray bytes = GetResourceStream();
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, "PNG"))
        return QImage();
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool TVantPageCache::CopyFileTo(const QString& AFileName)
{
    if (TVantCacheManager* manager = ExistingCacheManager())
        manager->WaitPageFile(PageID);
    QByteArray bytes;
    // The suffix decides the format: "shot.JPG" gives "jpg", and a name without a suffix is
    // written as PNG.
    const QByteArray format = QFileInfo(AFileName).suffix().toLower().toLatin1();
    const bool png = format.isEmpty() || format == "png";
    if (!FBitmap.isNull() && png && !FEncrypt) {
        // The page file holds the held bitmap's PNG bytes already: no second encoding.
        const QFileInfo page(PageFileName());
        bool ok = false;
        if (!page.filePath().isEmpty() && page.isFile() && !page.isSymLink())
            bytes = CacheReadFile(page.filePath(), ok);
    }
    // The page file could not serve, so the held bitmap is encoded. For formats other than PNG a
    // premultiplied bitmap goes to RGB32 first, which has no alpha channel. With no bitmap held,
    // the stored bytes are used.
    if (bytes.isEmpty() && !FBitmap.isNull())
        bytes = CacheEncodeBitmap(FBitmap.format() == QImage::Format_ARGB32_Premultiplied && !png
                                      ? FBitmap.convertToFormat(QImage::Format_RGB32)
                                      : FBitmap,
                                  png ? "PNG" : format.constData());
    else if (bytes.isEmpty())
        bytes = GetResourceStream();
    // The caller's own file: a link there is written through as usual.
    return !bytes.isEmpty() && WriteCacheFile(AFileName, bytes, false);
}

std::shared_future<bool> TVantPageCache::CopyFileToLater(const QString& AFileName)
{
    TVantCacheManager* manager = ExistingCacheManager();
    const QString format = QFileInfo(AFileName).suffix().toLower();
    const bool png = format.isEmpty() || format == QLatin1String("png");
    const std::shared_future<QByteArray> pending =
        manager && png ? manager->PendingPageFile(PageID) : std::shared_future<QByteArray>();
    // Without a pending write or a pool the copy is made at once, and the returned future is ready
    // already. Formats other than PNG take this way too, because the pending result holds PNG
    // bytes.
    if (!pending.valid() || !manager->PageFileWriter()) {
        std::promise<bool> done;
        done.set_value(CopyFileTo(AFileName));
        return done.get_future().share();
    }
    // The write was queued on the same pool before this copy, so it has started by the
    // time the copy waits for it.
    return RunOnPool<bool>(manager->PageFileWriter(), [pending, AFileName] {
        // The pending result is the PNG itself, before any enciphering, so the copy needs neither
        // the page file nor the key. An empty result means that the bitmap could not be encoded,
        // and the copy reports false.
        const QByteArray bytes = pending.get();
        return !bytes.isEmpty() && WriteCacheFile(AFileName, bytes, false);
    });
}

void TVantPageCache::SetBitmap(const QImage& ABitmap)
{
    FBitmap = ABitmap;
    // An earlier write of the same page must end first; otherwise two tasks could write one file,
    // and the older picture might land last.
    TVantCacheManager* manager = ExistingCacheManager();
    if (manager)
        manager->WaitPageFile(PageID);
    if (manager && manager->PageFileWriter()) {
        const QString fileName = PageFileName();
        if (ABitmap.isNull() || fileName.isEmpty())
            return;
        // The old file goes before the new write is queued. If encoding or writing then fails on
        // the pool, the page has no file and IsEqualQuery turns the entry down, rather than
        // serving the previous picture.
        if (!RemoveCacheFile(fileName))
            throw EFileSaveError(QStringLiteral("Cannot delete the cached page \"%1\".").arg(fileName));
        // The key text is fetched here, and the task gets bitmap, name, flag and key by value. It
        // does not touch this entry, which may be gone by the time the pool runs it.
        const QString key = FEncrypt ? CacheKeyText() : QString();
        manager->AddPendingPageFile(PageID, [bitmap = ABitmap, fileName, encrypt = FEncrypt, key] {
            const QByteArray png = CacheEncodeBitmap(bitmap);
            if (png.isEmpty())
                return QByteArray();
            if (!encrypt)
                WriteCacheFile(fileName, png);
            else if (const std::optional<QByteArray> cipher = TDesUtil::EncryptBytes(png, key))
                WriteCacheFile(fileName, *cipher);
            // The plain PNG is returned even when writing failed or the file is enciphered, since
            // CopyFileToLater builds its copy from it.
            return png;
        });
        return;
    }
    // Without a pool the same steps run directly. Here a failed enciphering reaches the caller as
    // an exception, after the old file has been removed.
    const QByteArray png = CacheEncodeBitmap(ABitmap);
    const QString fileName = PageFileName();
    if (png.isEmpty() || fileName.isEmpty())
        return;
    if (!RemoveCacheFile(fileName))
        throw EFileSaveError(QStringLiteral("Cannot delete the cached page \"%1\".").arg(fileName));
    QByteArray bytes = png;
    if (FEncrypt) {
        const std::optional<QByteArray> cipher = TDesUtil::EncryptBytes(png, CacheKeyText());
        if (!cipher)
            throw EFileSaveError(QStringLiteral("Cannot encipher the cached page \"%1\".").arg(fileName));
        bytes = *cipher;
    }
    // The result is not checked: a failed write leaves no file in the cache folder, so later
    // queries miss this page, while the bitmap stays held in memory.
    WriteCacheFile(fileName, bytes);
}

void TVantPageCache::Update()
{
    FComSkin = CurrentComSkin();
}

TVantComCache* TVantPageCache::AddComCache(const QString& AComID)
{
    if (AComID.isEmpty())
        return nullptr;
    // The item goes into the list before the raw pointer is returned. The entry owns it, so the
    // pointer is good only until ClearComData, a new ReadFromXml or the end of the entry.
    std::unique_ptr<TVantComCache> item = TVantCacheManager::NewComCache(this);
    item->ComID = AComID;
    FComCacheItems.push_back(std::move(item));
    return FComCacheItems.back().get();
}

void TVantPageCache::ClearComData()
{
    // Each item deletes its recorded file before the list is dropped; clearing the list alone
    // would leave the PNGs on disk.
    for (const std::unique_ptr<TVantComCache>& item : FComCacheItems)
        item->Clear();
    FComCacheItems.clear();
}

bool TVantPageCache::LoadCacheXml()
{
    const QString fileName = EntryFileName();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    pugi::xml_document document;
    const pugi::xml_node root = CacheLoadDocument(fileName, document) ? document.child("page") : pugi::xml_node();
    // ReadFromXml overwrites PageID, so the asked ID is kept aside to compare with the one in the
    // file. On a mismatch or a read failure it is put back and the file is deleted, so a bad entry
    // is not read twice.
    const QString pageID = PageID;
    if (!root || !ReadFromXml(root) || PageID != pageID) {
        PageID = pageID;
        QFile::remove(fileName);
        return false;
    }
    return true;
}

bool TVantPageCache::SaveCacheXml()
{
    const QString fileName = EntryFileName();
    if (fileName.isEmpty())
        return false;
    try {
        pugi::xml_document document;
        WriteToXml(document.append_child("page"));
        if (WriteCacheFile(fileName, CacheDocumentBytes(document)))
            return true;
    } catch (...) {
    }
    // Reached after a failed write or an exception. The entry file is removed, so no older entry
    // is left to be taken for this state of the page.
    QFile::remove(fileName);
    return false;
}

// =======================================================================================
// the manager

TVantCacheManager::TVantCacheManager() = default;

TVantCacheManager::~TVantCacheManager()
{
    // The writes still queued are waited for, so the page files are finished before the manager
    // goes.
    WaitPageFiles();
}

void TVantCacheManager::SetPageFileWriter(QThreadPool* APool)
{
    if (APool == FPageFileWriter)
        return;
    // Writes queued on the old pool end before the switch, so pending entries do not span two
    // pools and the old pool has no page file left to write.
    WaitPageFiles();
    FPageFileWriter = APool;
}

std::shared_future<QByteArray> TVantCacheManager::PendingPageFile(const QString& APageID) const
{
    const auto pending = FPendingPageFiles.find(APageID);
    // An empty future stands for no pending write; callers test it with valid() before using it.
    return pending == FPendingPageFiles.end() ? std::shared_future<QByteArray>() : pending->second;
}

void TVantCacheManager::WaitPageFile(const QString& APageID)
{
    const auto pending = FPendingPageFiles.find(APageID);
    if (pending == FPendingPageFiles.end())
        return;
    // The future is copied out before its map entry is erased, because the iterator is of no use
    // afterwards. Once the wait ends, the page no longer counts as pending.
    const std::shared_future<QByteArray> write = pending->second;
    FPendingPageFiles.erase(pending);
    write.wait();
}

void TVantCacheManager::WaitPageFiles()
{
    for (const auto& [id, write] : FPendingPageFiles)
        write.wait();
    FPendingPageFiles.clear();
}

void TVantCacheManager::AddPendingPageFile(const QString& APageID, std::function<QByteArray()> AWrite)
{
    // An earlier future of the same page is replaced without a wait, so the caller calls
    // WaitPageFile first, as SetBitmap does. The pool must be set as well.
    FPendingPageFiles[APageID] = RunOnPool<QByteArray>(FPageFileWriter, std::move(AWrite));
}

QString TVantCacheManager::Folder()
{
    return GetCachePath();
}

QString TVantCacheManager::IndexFileName()
{
    return Folder() + QLatin1Char('/') + QLatin1String(CacheIndexFile);
}

void TVantCacheManager::RegisterPageCacheClass(TPageCacheFactory AFactory)
{
    PageCacheFactory() = std::move(AFactory);
}

void TVantCacheManager::RegisterComCacheClass(TComCacheFactory AFactory)
{
    ComCacheFactory() = std::move(AFactory);
}

std::unique_ptr<TVantPageCache> TVantCacheManager::NewPageCache(const QString& APageID)
{
    if (PageCacheFactory())
        return PageCacheFactory()(APageID);
    return std::make_unique<TVantPageCache>(APageID);
}

std::unique_ptr<TVantComCache> TVantCacheManager::NewComCache(TVantPageCache* APageCache)
{
    if (ComCacheFactory())
        return ComCacheFactory()(APageCache);
    return std::make_unique<TVantComCacheAdapter>(APageCache);
}

std::unique_ptr<TVantPageCache> TVantCacheManager::FindPageCache(TVantPageCacheQueryParameter& AQuery,
                                                                 bool AIsSnapBitmap)
{
    if (!IsPlainCacheName(AQuery.PageID))
        return nullptr;
    // An empty key means the page as it is now: its current code is fetched through the adapter
    // and written into the caller's query. Without an adapter or the page there is nothing to
    // compare with.
    if (AQuery.Key.isEmpty()) {
        TVantPage* page = CacheAdapter ? CacheAdapter->GetPage(AQuery.PageID) : nullptr;
        if (!page)
            return nullptr;
        AQuery.Key = page->GetRandomCode();
    }
    const auto stored = FDictImage.find(AQuery.PageID);
    // This first comparison uses only the parameters in memory. The entry's own IsEqualQuery below
    // also asks whether the page file exists.
    if (stored != FDictImage.end() && stored->second->IsEqualQuery(AQuery)) {
        std::unique_ptr<TVantPageCache> entry = NewPageCache(AQuery.PageID);
        entry->Assign(*stored->second);
        // The dictionary holds parameters only; components, title and offset are in the entry's
        // XML. Loading it also overwrites the parameters with those in the file, which is why the
        // query is compared once more afterwards. MaxImageSide is not in the XML and stays as
        // assigned.
        const bool wantsComData = entry->IncludeComData || AQuery.IncludeComData;
        if (wantsComData && !entry->LoadCacheXml())
            return nullptr;
        if (entry->IsEqualQuery(AQuery))
            return entry;
    }
    // Nothing stored matched. A new snapshot is made only when the caller asked for one, and the
    // adapter's answer is returned as it comes.
    if (!AIsSnapBitmap || !CacheAdapter)
        return nullptr;
    return CacheAdapter->SnapPageBitmap(AQuery);
}

std::unique_ptr<TVantPageCache> TVantCacheManager::CreatePageCache(TVantPage* APage)
{
    if (!APage)
        return nullptr;
    std::unique_ptr<TVantPageCache> entry = NewPageCache(APage->GetID());
    entry->Key = APage->GetRandomCode();
    return entry;
}

bool TVantCacheManager::AddCache(TVantPageCache* APageCache)
{
    // The entry file is saved first, so the index does not name a page whose entry could not be
    // written.
    if (!APageCache || !APageCache->SaveCacheXml())
        return false;
    // The index keeps its own copy of the parameters, and the caller still owns the entry. An
    // older set under the same page ID is replaced.
    auto parameter = std::make_unique<TVantPageCacheQueryParameter>(APageCache->PageID);
    parameter->Assign(*APageCache);
    FDictImage[APageCache->PageID] = std::move(parameter);
    return true;
}

void TVantCacheManager::Clear()
{
    FDictImage.clear();
}

void TVantCacheManager::Load()
{
    // Pending writes end first, since both the rebuild and the emptying below work on the files in
    // the folder.
    WaitPageFiles();
    Clear();
    FVersion.clear();
    const QString fileName = IndexFileName();
    if (!QFileInfo(fileName).isFile())
        return;
    pugi::xml_document document;
    const pugi::xml_node root = CacheLoadDocument(fileName, document) ? document.child("Vantplex") : pugi::xml_node();
    // A damaged index does not lose the pages: their entry files carry the same parameters and
    // serve to fill the dictionary again. A missing index returned above and starts empty, without
    // a rebuild.
    if (!root) {
        const bool rebuilt = RebuildIndex();
        WriteSysLog(QStringLiteral("TVantPageCache.Load: the cache index could not be read; %1 entries were found "
                                   "again from the page entries%2")
                        .arg(FDictImage.size())
                        .arg(rebuilt ? QString() : QStringLiteral(" (the folder could not be read)")));
        return;
    }
    const pugi::xml_attribute version = root.attribute("version");
    // An index without a version reads as "1.0". If its version sorts before IndexVersion, the
    // folder is emptied and the dictionary stays empty.
    FVersion = version ? XmlAttrText(version) : QStringLiteral("1.0");
    if (QString::compare(FVersion, IndexVersion, Qt::CaseSensitive) < 0) {
        EmptyCacheFolder(QStringLiteral("TVantPageCache.Load"));
        return;
    }
    for (const pugi::xml_node element : root.children()) {
        if (element.type() != pugi::node_element)
            continue;
        auto parameter = std::make_unique<TVantPageCacheQueryParameter>(QString());
        // Elements with a bad ID or key are skipped one by one. Of two elements for the same page
        // the first one wins.
        if (!parameter->ReadFromXml(element) || FDictImage.count(parameter->PageID))
            continue;
        // The ID is copied before the pointer is moved, since the order in which call arguments
        // are evaluated must not matter here.
        const QString id = parameter->PageID;
        FDictImage.emplace(id, std::move(parameter));
    }
}

bool TVantCacheManager::RebuildIndex()
{
    const QDir folder(Folder());
    if (!folder.exists())
        return false;
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("*") + CacheEntrySuffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : entries) {
        if (info.isSymLink())
            continue;
        pugi::xml_document document;
        const pugi::xml_node root =
            CacheLoadDocument(info.filePath(), document) ? document.child("page") : pugi::xml_node();
        auto parameter = std::make_unique<TVantPageCacheQueryParameter>(QString());
        // The ID inside the file must fit its name: "p1-cache.xml" is taken only when it says
        // "p1". A renamed or copied entry is thus not filed under another page.
        if (!root || !parameter->ReadFromXml(root) || info.fileName() != parameter->PageID + CacheEntrySuffix)
            continue;
        const QString pageFile = CacheFilePath(parameter->PageID);
        // An entry without its page file has no picture to serve and is left out.
        if (pageFile.isEmpty() || !QFileInfo(pageFile).isFile() || FDictImage.count(parameter->PageID))
            continue;
        const QString id = parameter->PageID;
        FDictImage.emplace(id, std::move(parameter));
    }
    FVersion = IndexVersion;
    return true;
}

bool TVantCacheManager::Save()
{
    try {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("Vantplex");
        XmlSetAttr(root, "version", IndexVersion);
        for (const auto& [id, parameter] : FDictImage)
            parameter->WriteToXml(root.append_child("page"));
        // The folder may not exist yet. A link at the index's name is removed before the safe
        // save, as for other cache files; here a failure is logged and reported as false.
        ForceCreateDirectory(Folder());
        DropCacheFileLink(IndexFileName());
        SaveFileSafely(IndexFileName(), CacheDocumentBytes(document));
        return true;
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TVantPageCache.Save"));
        return false;
    }
}

void TVantCacheManager::CheckDiskSizeAndClean()
{
    WaitPageFiles();
    try {
        // The wait above lets queued pages count in the size and keeps them from landing in a
        // folder just emptied. The dictionary is not cleared here: FindPageCache turns such
        // entries down because their page files are gone.
        if (GetDirectorySize(Folder(), true) > MaxDiskSize)
            EmptyCacheFolder(QStringLiteral("TVantPageCache.CheckDiskSizeAndClean"));
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TVantPageCache.CheckDiskSizeAndClean"));
    }
}

// =======================================================================================
// the instance

namespace {

std::unique_ptr<TVantCacheManager>& CacheManagerInstance()
{
    static std::unique_ptr<TVantCacheManager> instance;
    return instance;
}

TVantCacheManager* ExistingCacheManager()
{
    return CacheManagerInstance().get();
}

} // namespace

TVantCacheManager* GetVantCacheManager()
{
    std::unique_ptr<TVantCacheManager>& instance = CacheManagerInstance();
    if (!instance) {
        // The instance is stored before Load runs, so code that asks for the manager during the
        // load gets this one and does not start a second.
        instance = std::make_unique<TVantCacheManager>();
        instance->Load();
    }
    return instance.get();
}

void FreeVantCacheManager()
{
    // The destructor waits for pending page files, so this call can block until they are written.
    // The index is not saved here, and a later GetVantCacheManager makes a new manager and loads
    // again.
    CacheManagerInstance().reset();
}
