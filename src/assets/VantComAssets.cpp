/*
 * Keeps component, picture and template assets on disk and reads them back: each library is a
 * folder below the root of its kind, each asset an XML file with its thumbnail in "thumbs" and its
 * pictures in "images". The three kinds share this code and differ by the group's library type,
 * which selects root, classes and default names. A new asset is written first and then loaded from
 * its own file, like one found by a folder scan. Names and picture references read from files are
 * checked before they become paths, and an empty path means refused.
 */
#include "assets/VantComAssets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <pugixml.hpp>

#include "components/ComSheetText.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "controls/dialogs/Alert.h"
#include "foundation/appstate/VantUtils.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/forms/DialogForm.h"
#include "foundation/platform/AppUtils.h"
#include "project/ProjectXml.h"

namespace {

// Asset files hold one item with its page; a larger file is not read.
constexpr qint64 KMaxAssetFileBytes = qint64(64) << 20;
constexpr int KThumbSide = 200;

// Whether a library name can be a folder below the kind's root.
bool IsLibFolderName(const QString& AName)
{
    // An empty name or "." would resolve to the root itself and ".." to its parent, so files of
    // other libraries would be taken for this one's.
    return !AName.isEmpty() && AName != QLatin1String(".") && AName != QLatin1String("..") &&
        CheckFileName(AName, false) && !AName.contains(QLatin1Char('/'));
}

// Parses a file of at most KMaxAssetFileBytes; false when it cannot be read or parsed.
bool LoadXmlFile(pugi::xml_document& ADoc, const QString& AFileName)
{
    QFile file(AFileName);
    // The size is tested before anything is read into memory. A missing file has size 0, passes
    // that test and is turned away by open.
    if (file.size() > KMaxAssetFileBytes || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return XmlLoadBounded(ADoc, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto);
}

void SaveXmlFile(const pugi::xml_document& ADoc, const QString& AFileName)
{
    SaveFileSafely(AFileName, ProjectXml::SaveDocument(ADoc, false));
}

// The text an element holds.
QString ElementText(const pugi::xml_node& ANode)
{
    // pugixml gives an empty string, not a null pointer, for an element without text or a null
    // node, so no check is needed here.
    return QString::fromUtf8(ANode.text().get());
}

// Every "URL" element below the node with a non-empty text.
QList<pugi::xml_node> UrlElements(const pugi::xml_node& ANode)
{
    // The nodes are collected before anyone edits them, so callers can change the texts while
    // looping. They are handles into the document, which must outlive the list. The walk covers
    // descendants only: the start node itself is not reported, and the name must match "URL" in
    // case.
    QList<pugi::xml_node> result;
    struct TWalker : pugi::xml_tree_walker {
        QList<pugi::xml_node>* Found;
        bool for_each(pugi::xml_node& ANode) override
        {
            if (ANode.type() == pugi::node_element && std::strcmp(ANode.name(), "URL") == 0 &&
                !ElementText(ANode).isEmpty())
                Found->append(ANode);
            // Returning false would end the whole walk, not just skip this node.
            return true;
        }
    } walker;
    walker.Found = &result;
    const_cast<pugi::xml_node&>(ANode).traverse(walker);
    return result;
}

// Cuts at the last dot only: "A1.b.xml" gives "A1.b", and a name without a dot comes back whole.
// Thumbnails are found by this base name plus ".png".
QString GuidFileBase(const QString& AID)
{
    const qsizetype dot = AID.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? AID.left(dot) : AID;
}

// Characters below code 33 dropped at both ends.
QString TrimLow(const QString& AText)
{
    // Code 32 is the space, so spaces, tabs and line breaks go while a no-break space (160) stays.
    // For text made only of such characters begin meets end and the result is empty.
    qsizetype begin = 0, end = AText.size();
    while (begin < end && AText.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && AText.at(end - 1).unicode() < 33)
        --end;
    return AText.mid(begin, end - begin);
}

} // namespace

// Tries the format WriteAsset stores first, then three forms of the user's locale, then ISO. The
// first valid reading wins, so an ambiguous text is taken in the stored format. Empty or
// unreadable text gives the fallback.
QDateTime ReadAssetDate(const QString& AText, const QDateTime& AFallback)
{
    const QString text = TrimLow(AText);
    if (text.isEmpty())
        return AFallback;
    QDateTime result = QDateTime::fromString(text, QString::fromLatin1(KAssetDateFormat));
    if (result.isValid())
        return result;
    const QLocale locale;
    result = locale.toDateTime(
        text, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat));
    if (result.isValid())
        return result;
    result = locale.toDateTime(text, QLocale::ShortFormat);
    if (result.isValid())
        return result;
    result = locale.toDateTime(
        text, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat));
    if (result.isValid())
        return result;
    result = QDateTime::fromString(text, Qt::ISODate);
    return result.isValid() ? result : AFallback;
}

// Turns a stored picture reference into a path in the library's images folder: "images\A.png"
// becomes <library>/images/A.png, while "images/../A.png" still holds a slash after the prefix and
// gives an empty string. Whether the picture exists is left to the caller.
QString AssetPictureFile(const QString& ALibPath, const QString& AURL)
{
    if (ALibPath.isEmpty())
        return QString();
    QString url = AURL;
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!url.startsWith(QLatin1String("images/")))
        return QString();
    // 7 is the length of "images/".
    const QString name = url.mid(7);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return QString();
    const QString images = QDir(ALibPath).filePath(QStringLiteral("images"));
    // The images folder itself must lie in the library folder (not a link leading out).
    const QString canonicalLib = QFileInfo(ALibPath).canonicalFilePath();
    // canonicalFilePath resolves links and is empty for a path that does not exist, so a missing
    // images folder is refused by the comparison below as well.
    const QString canonicalImages = QFileInfo(images).canonicalFilePath();
    if (canonicalLib.isEmpty() || canonicalImages != QDir(canonicalLib).filePath(QStringLiteral("images")))
        return QString();
    return QDir(images).filePath(name);
}

// =======================================================================================
// assets

QString TVantComAsset::RootPath() const
{
    return GetLibComPath();
}

QString TVantImageAsset::RootPath() const
{
    return GetLibImagePath();
}

QString TVantTemplateAsset::RootPath() const
{
    return GetLibTemplatePath();
}

// An unusable library name gives an empty path, which GetAssetFileName passes on as an empty file
// name. The root comes from RootPath, which differs by asset class.
QString TVantComAsset::LibPath() const
{
    return IsLibFolderName(LibName) ? QDir(RootPath()).filePath(LibName) : QString();
}

QString TVantComAsset::GetAssetFileName() const
{
    const QString lib = LibPath();
    // Ids read from history files are outside input: a plain file name only.
    if (lib.isEmpty() || ID.isEmpty() || ID != QFileInfo(ID).fileName() || ID == QLatin1String("..") ||
        ID == QLatin1String("."))
        return QString();
    return QDir(lib).filePath(ID);
}

bool TVantComAsset::AssetFileExists() const
{
    const QString file = GetAssetFileName();
    return !file.isEmpty() && QFileInfo(file).isFile();
}

// Returns the item's XML with its pictures copied to temporary files. The URLs are changed only in
// the document in memory, so the asset file keeps its own references. Throws when the file is gone
// or cannot be parsed.
QString TVantComAsset::TakeAssetData()
{
    if (!AssetFileExists())
        throw TVantException(QStringLiteral("资源库 '%1' 已删除").arg(Title));
    pugi::xml_document doc;
    if (!LoadXmlFile(doc, GetAssetFileName()))
        throw EFormatError(QStringLiteral("XML Data not support."));
    const QString libPath = LibPath();
    for (pugi::xml_node url : UrlElements(doc.document_element())) {
        const QString file = AssetPictureFile(libPath, ElementText(url));
        // A reference that leads outside the images folder, or to a missing picture, becomes an
        // empty URL instead of failing the whole asset.
        const QString copy = !file.isEmpty() && QFileInfo(file).isFile() ? CopyFileToTemp(file) : QString();
        url.text().set(copy.toUtf8().constData());
    }
    pugi::xml_node item = doc.document_element().child(KComLibraryRootName.toUtf8().constData());
    if (!item)
        item = doc.document_element().child("vantup");
    QByteArray text;
    // With neither element present the text stays empty and an empty string is returned, without
    // an error.
    if (item) {
        struct TBytes : pugi::xml_writer {
            QByteArray* Out;
            void write(const void* AData, size_t ASize) override
            {
                Out->append(static_cast<const char*>(AData), qsizetype(ASize));
            }
        } writer;
        // print may hand over the text in several pieces, which is why the writer appends.
        writer.Out = &text;
        item.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    }
    TVantAsset::TakeAssetData();
    return QString::fromUtf8(text);
}

// False only when the asset file is missing or its name was refused. A file that is there but
// cannot be parsed still counts as loaded: it has no thumbnail, the current time as its date, and
// none of the attributes below are read.
bool TVantComAsset::LoadFromID(const QString& ALibName, const QString& AID)
{
    TVantAsset::LoadFromID(ALibName, AID);
    const QString file = GetAssetFileName();
    const QString lib = LibPath();
    const QString thumb = lib.isEmpty()
        ? QString()
        : QDir(lib).filePath(QStringLiteral("thumbs/") + GuidFileBase(QFileInfo(AID).fileName()) +
                             QStringLiteral(".png"));
    // The thumbnail of a vanished asset is an orphan and is deleted here: for a missing "A1.xml"
    // that is thumbs/A1.png. With a refused ID nothing is deleted.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        if (!thumb.isEmpty() && !file.isEmpty())
            QFile::remove(thumb);
        return false;
    }
    if (!thumb.isEmpty() && QFileInfo(thumb).isFile())
        FThumbnail = ReadPictureFile(thumb);
    CreateDataTime = QDateTime::currentDateTime();
    pugi::xml_document doc;
    if (!LoadXmlFile(doc, file)) {
        FThumbnail = QImage();
        return true;
    }
    const pugi::xml_node root = doc.document_element();
    Version = XmlAttrText(root.attribute("version"));
    TVantPlatform platform = MtMobile;
    // An unknown or absent platform leaves HasPlatform false, and PassesFilter then drops the
    // asset whatever the filter is. MtMobile is only the variable's starting value.
    HasPlatform = EnumValueFromName(XmlAttrText(root.attribute("platform")), platform);
    if (HasPlatform)
        VantPlatform = platform;
    const QString name = XmlAttrText(root.attribute("name"));
    if (!name.isEmpty())
        Title = name;
    bool okW = false, okH = false;
    const int width = XmlAttrText(root.attribute("measureW")).toInt(&okW);
    const int height = XmlAttrText(root.attribute("measureH")).toInt(&okH);
    // Each side falls back to 0 on its own: "120" and "abc" give 120 x 0.
    AssetSize = QSize(okW ? width : 0, okH ? height : 0);
    CreateDataTime = ReadAssetDate(XmlAttrText(root.attribute("createDate")), QDateTime::currentDateTime());
    return true;
}

void TVantComAsset::Assign(const TVantAsset* ASource)
{
    TVantAsset::Assign(ASource);
    // The extra fields are copied only when the source is of this class or derived from it; any
    // other source, or null, gets the base copy alone.
    if (const auto* source = dynamic_cast<const TVantComAsset*>(ASource)) {
        VantPlatform = source->VantPlatform;
        HasPlatform = source->HasPlatform;
        Version = source->Version;
        AssetSize = source->AssetSize;
    }
}

// Each asset class makes an object of its own class, so that the new object looks for its files
// below the same root.
std::unique_ptr<TVantAsset> TVantComAsset::NewInstance(TVantAssetLib* ALib) const
{
    return std::make_unique<TVantComAsset>(ALib);
}

std::unique_ptr<TVantAsset> TVantImageAsset::NewInstance(TVantAssetLib* ALib) const
{
    return std::make_unique<TVantImageAsset>(ALib);
}

std::unique_ptr<TVantAsset> TVantTemplateAsset::NewInstance(TVantAssetLib* ALib) const
{
    return std::make_unique<TVantTemplateAsset>(ALib);
}

// =======================================================================================
// libraries

QString TVantComAssetLib::GetLibPath() const
{
    // The title is the folder name, so a library without a group or with an unusable title has no
    // path; IsAvailable then reports false.
    if (!FGroup || !IsLibFolderName(FTitle))
        return QString();
    return QDir(FGroup->GetRootPath()).filePath(FTitle);
}

QString TVantComAssetLib::GetThumbsPath() const
{
    return QDir(GetLibPath()).filePath(QStringLiteral("thumbs"));
}

QString TVantComAssetLib::GetImagesPath() const
{
    return QDir(GetLibPath()).filePath(QStringLiteral("images"));
}

QString TVantComAssetLib::GetIndexFilePath() const
{
    return QDir(GetLibPath()).filePath(QStringLiteral("index.xml"));
}

bool TVantComAssetLib::IsAvailable() const
{
    const QString path = GetLibPath();
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The asset class follows the group's kind, with components as the default. NewHistoryAsset and
// NewLib make the same choice and have to agree with it, because the class decides the root the
// files are looked up in.
std::unique_ptr<TVantAsset> TVantComAssetLib::NewAsset()
{
    switch (FGroup ? FGroup->LibType() : LtCustomCom) {
    case LtImage:
        return std::make_unique<TVantImageAsset>(this);
    case LtTemplete:
        return std::make_unique<TVantTemplateAsset>(this);
    default:
        return std::make_unique<TVantComAsset>(this);
    }
}

void TVantComAssetLib::LoadAssets()
{
    ClearAssets();
    const QString path = GetLibPath();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    const QDir dir(path);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // An index.xml in any spelling of case leaves the library empty: the scan returns before it
    // reads a single asset.
    for (const QString& name : files)
        if (name.compare(QLatin1String("index.xml"), Qt::CaseInsensitive) == 0)
            return;
    const auto* group = dynamic_cast<const TVantComAssetLibGroup*>(FGroup);
    const QString suffix = QLatin1Char('.') + GetAssetFileExt();
    for (const QString& name : files) {
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        // An asset that throws while loading is skipped, and the rest of the folder is still read.
        // Assets the filter rejects never enter the list, so a changed filter takes effect only
        // when the folder is read again.
        try {
            std::unique_ptr<TVantAsset> asset = NewAsset();
            if (asset->Load(FTitle, name) && (!group || group->PassesFilter(asset.get())))
                AppendAsset(std::move(asset));
        } catch (...) {
        }
    }
}

bool TVantComAssetLib::Load()
{
    // Remembered before the base call, because afterwards a fresh read can't be told from an
    // earlier one. Only a fresh read is sorted, and the history library keeps its own order.
    const bool wasLoaded = FIsLoaded;
    if (!TVantAssetLib::Load())
        return false;
    if (!wasLoaded && FAssetLibType != alHistory)
        SortAssets();
    return true;
}

void TVantComAssetLib::SortAssets()
{
    if (!FGroup || FGroup->AssetSortType() != stDate) {
        TVantAssetLib::SortAssets();
        return;
    }
    // Insertion sort, oldest first. Dates 3, 1, 2 become 1, 3, 2 when 1 moves in front of 3, then
    // 1, 2, 3 when 2 does the same. The comparison is strict, so equal dates keep their order.
    for (int i = 1; i < Count(); ++i) {
        const auto* moving = dynamic_cast<const TVantComAsset*>(Asset(i));
        if (!moving)
            continue;
        for (int j = 0; j < i; ++j) {
            const auto* other = dynamic_cast<const TVantComAsset*>(Asset(j));
            if (other && other->CreateDataTime > moving->CreateDataTime) {
                MoveAsset(i, j);
                break;
            }
        }
    }
}

// Counts the assets in the list, that is, those loaded and let through by the filter; assets
// without a known platform are left out.
int TVantComAssetLib::GetTargetPlatformAssetCount(TVantPlatform APlatform) const
{
    int result = 0;
    for (int i = 0; i < Count(); ++i)
        if (const auto* asset = dynamic_cast<const TVantComAsset*>(Asset(i)))
            if (asset->HasPlatform && asset->VantPlatform == APlatform)
                ++result;
    return result;
}

// Writes the thumbnail, then the picture copies, then the asset file, so a failure on the way
// leaves no XML that a later scan could pick up. Rewrites the URLs in ASource and lists each copy
// in ACopies, from which CreateAsset cleans up when this throws.
void TVantComAssetLib::WriteAsset(const TVantAssetEntry& AEntry, const QString& AGuid, const QString& ATitle,
                                  pugi::xml_document& ASource, QStringList& ACopies)
{
    const QDir lib(GetLibPath());
    // The thumbnail, at most 200 x 200.
    const QString thumb = lib.filePath(QStringLiteral("thumbs/") + AGuid + QStringLiteral(".png"));
    QFile::remove(thumb);
    QDir().mkpath(GetThumbsPath());
    QImage picture = AEntry.Thumb;
    // Only larger pictures are scaled, keeping their proportions: 800 x 400 becomes 200 x 100, and
    // 150 x 90 stays as it is.
    if (picture.width() > KThumbSide || picture.height() > KThumbSide)
        picture = picture.scaled(KThumbSide, KThumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // An entry without a picture is allowed and simply gets no thumbnail; only a failed save of a
    // real picture is an error.
    if (picture.isNull() || !picture.save(thumb, "PNG")) {
        if (!picture.isNull())
            throw EFileSaveError(thumb);
    }

    pugi::xml_document doc;
    // LoadFromID reads version, platform, name, measureW, measureH and createDate back by these
    // names, so both places must change together.
    pugi::xml_node root = doc.append_child("VantAsset");
    root.append_attribute("version").set_value("1.0");
    root.append_attribute("platform").set_value(EnumValueName(AEntry.VantPlatform).toUtf8().constData());
    root.append_attribute("name").set_value(ATitle.toUtf8().constData());
    root.append_attribute("libType").set_value(EnumValueName(FGroup->LibType()).toUtf8().constData());
    root.append_attribute("measureW").set_value(QString::number(AEntry.Width).toUtf8().constData());
    root.append_attribute("measureH").set_value(QString::number(AEntry.Height).toUtf8().constData());
    root.append_attribute("createDate")
        .set_value(QDateTime::currentDateTime().toString(QString::fromLatin1(KAssetDateFormat)).toUtf8().constData());

    // Pictures: only files the program may read become copies in the library.
    for (pugi::xml_node url : UrlElements(ASource.document_element())) {
        const QString former = ElementText(url);
        const QString source = ReadablePictureFile(former);
        // One unreadable picture fails the whole asset rather than storing it with a gap.
        if (source.isEmpty())
            throw EFileNotFound(former);
        // The XML gets the form with a backslash, which AssetPictureFile accepts; the path on disk
        // needs the slash.
        const QString copyName = QStringLiteral("images\\") + GetGUID() + QStringLiteral(".png");
        QDir().mkpath(GetImagesPath());
        const QString target = lib.filePath(QString(copyName).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // QFile::copy refuses to overwrite an existing file.
        QFile::remove(target);
        // Listed before the copy is tried, so that a partly written file is removed too.
        ACopies.append(target);
        if (!QFile::copy(source, target))
            throw EFileNotFound(former);
        url.text().set(copyName.toUtf8().constData());
    }
    // Copied only now, after the URLs were rewritten, so the stored item refers to the library's
    // own pictures. TakeAssetData looks for it as a child of this root.
    root.append_copy(ASource.document_element());
    SaveXmlFile(doc, lib.filePath(AGuid + QStringLiteral(".xml")));
}

// Checks the entry, finds a free title, writes the files and loads the asset from them. Returns
// nullptr only for a group of another class; failures are thrown, and the files of a failed write
// are deleted first.
TVantAsset* TVantComAssetLib::CreateAsset(const TVantAssetEntry& AEntry)
{
    const auto* group = dynamic_cast<const TVantComAssetLibGroup*>(FGroup);
    if (!group)
        return nullptr;
    const QString guid = GetGUID();
    QStringList copies;
    QString title;
    try {
        if (!TAssetTools::ValidateAddComXMLSource(AEntry.Source))
            throw EFormatError(QStringLiteral("XML Data not support."));
        // The title always carries a counter: Login(001), Login(002), ...
        const QString base = AEntry.Name.isEmpty() ? group->DefaultAssetTitle() : AEntry.Name;
        // FindByTitle searches only the list in memory, so the library must be read before titles
        // are compared.
        if (!FIsLoaded)
            Load();
        // With Login(001) and Login(002) taken the loop stops at Login(003). Three digits are the
        // minimum width, so 1000 gives Login(1000).
        for (int i = 1;; ++i) {
            title = QStringLiteral("%1(%2)").arg(base).arg(i, 3, 10, QLatin1Char('0'));
            if (!FindByTitle(title))
                break;
        }
        pugi::xml_document source;
        if (!LoadComSheet(source, AEntry.Source))
            throw EFormatError(QStringLiteral("XML Data not support."));
        try {
            WriteAsset(AEntry, guid, title, source, copies);
        } catch (...) {
            const QDir lib(GetLibPath());
            QFile::remove(lib.filePath(QStringLiteral("thumbs/") + guid + QStringLiteral(".png")));
            QFile::remove(lib.filePath(guid + QStringLiteral(".xml")));
            for (const QString& copy : copies)
                QFile::remove(copy);
            throw;
        }
    } catch (const TVantException&) {
        throw;
    } catch (...) {
        // Errors of other types reach the caller as a TVantException with an empty text, so
        // callers have one type to catch.
        throw TVantException(QString());
    }
    // Loading from the file gives the new asset the same fields a later scan would give it. It is
    // appended without asking PassesFilter, so it shows at once even if the current filter would
    // leave it out.
    std::unique_ptr<TVantAsset> asset = NewAsset();
    if (!asset->Load(FTitle, guid + QStringLiteral(".xml")))
        throw TVantException(QStringLiteral("load failure"));
    // The plain pointer is taken before the move, which leaves the local owner empty; from then on
    // the list owns the asset.
    TVantAsset* result = asset.get();
    AppendAsset(std::move(asset));
    return result;
}

// Deletes the asset's files and then the object. Only an asset in this library's list is accepted.
bool TVantComAssetLib::RemoveAsset(TVantAsset* AAsset)
{
    if (!AAsset || IndexOf(AAsset) < 0)
        return false;
    try {
        const QString file = AAsset->GetAssetFileName();
        pugi::xml_document doc;
        // The XML has to be read before it is deleted, as it alone names the pictures. If it can't
        // be parsed, the pictures stay and the thumbnail and the file are still removed.
        if (!file.isEmpty() && LoadXmlFile(doc, file)) {
            // Only pictures inside this library's images folder are deleted.
            for (pugi::xml_node url : UrlElements(doc.document_element())) {
                const QString picture = AssetPictureFile(GetLibPath(), ElementText(url));
                if (!picture.isEmpty())
                    QFile::remove(picture);
            }
        }
        QFile::remove(QDir(GetThumbsPath()).filePath(GuidFileBase(AAsset->ID) + QStringLiteral(".png")));
        if (!file.isEmpty())
            QFile::remove(file);
        // The owner returned here is dropped at once, which frees the asset: AAsset must not be
        // used after this line.
        TakeAsset(AAsset);
        return true;
    } catch (...) {
        return false;
    }
}

bool TVantComAssetLib::RenameAsset(TVantAsset* AAsset, const QString& ATitle)
{
    // A blank title would leave the asset known by its file name only.
    if (!AAsset || TrimLow(ATitle).isEmpty() || !CheckFileName(ATitle, false))
        return false;
    try {
        const QString file = AAsset->GetAssetFileName();
        pugi::xml_document doc;
        if (file.isEmpty() || !LoadXmlFile(doc, file))
            return false;
        // Only the name attribute changes. The file name and ID stay, so the thumbnail and history
        // entries still match. A title already in use is not refused here.
        pugi::xml_node root = doc.document_element();
        pugi::xml_attribute name = root.attribute("name");
        if (!name)
            name = root.append_attribute("name");
        name.set_value(ATitle.toUtf8().constData());
        // Saved before the title in memory changes: if saving throws, the result is false and the
        // asset keeps its former title.
        SaveXmlFile(doc, file);
        AAsset->SetTitle(ATitle);
        return true;
    } catch (...) {
        return false;
    }
}

// =======================================================================================
// groups

TVantComAssetLibGroup::TVantComAssetLibGroup() : TVantComAssetLibGroup(LtCustomCom)
{
}

TVantComAssetLibGroup::TVantComAssetLibGroup(TLibType ALibType)
    : TVantAssetLibGroup(ALibType,
                         ALibType == LtImage          ? QStringLiteral("图片收藏")
                             : ALibType == LtTemplete ? QStringLiteral("模板收藏")
                                                      : QStringLiteral("组件收藏"))
{
    // Every difference between the three kinds is data of this class, so the virtual
    // calls below already reach the final behaviour.
    FHistoryLib = CreateHistoryLib();
    // Comes after the history library is made, because LoadHistory does nothing without one. A
    // derived class can't change this load by overriding: during this constructor its overrides
    // are not yet in force.
    LoadLibs();
}

TVantComAssetLibGroup::~TVantComAssetLibGroup() = default;

// Used by CreateAsset for an entry without a name; the counter follows, as in 图片(001).
QString TVantComAssetLibGroup::DefaultAssetTitle() const
{
    switch (FLibType) {
    case LtTemplete:
        return QStringLiteral("模板");
    case LtImage:
        return QStringLiteral("图片");
    default:
        return QStringLiteral("自定义组件");
    }
}

// History assets are made without an owning library; they find their files through the library
// name stored in the history and the root of their class.
std::unique_ptr<TVantAsset> TVantComAssetLibGroup::NewHistoryAsset()
{
    switch (FLibType) {
    case LtImage:
        return std::make_unique<TVantImageAsset>();
    case LtTemplete:
        return std::make_unique<TVantTemplateAsset>();
    default:
        return std::make_unique<TVantComAsset>();
    }
}

// Must give the same folder as RootPath of the matching asset class, since libraries build their
// paths from here and assets from there.
QString TVantComAssetLibGroup::GetRootPath() const
{
    switch (FLibType) {
    case LtImage:
        return GetLibImagePath();
    case LtTemplete:
        return GetLibTemplatePath();
    default:
        return GetLibComPath();
    }
}

QString TVantComAssetLibGroup::GetHistoryFileName() const
{
    const QString name = FLibType == LtImage ? QStringLiteral("ImageHistory.xml")
        : FLibType == LtTemplete             ? QStringLiteral("TemplateHistory.xml")
                                             : QStringLiteral("CustomComHistory.xml");
    return QDir(GetConfigPath()).filePath(name);
}

std::unique_ptr<TVantAssetLib> TVantComAssetLibGroup::NewLib(const QString& ATitle)
{
    switch (FLibType) {
    case LtImage:
        return std::make_unique<TVantImageAssetLib>(ATitle, this);
    case LtTemplete:
        return std::make_unique<TVantTemplateAssetLib>(ATitle, this);
    default:
        return std::make_unique<TVantComAssetLib>(ATitle, this);
    }
}

std::unique_ptr<TVantAssetLib> TVantComAssetLibGroup::CreateHistoryLib()
{
    // One library class serves the history of all three kinds; LoadHistory takes the class of the
    // entries from NewHistoryAsset.
    return std::make_unique<TVantComAssetLib>(this);
}

bool TVantComAssetLibGroup::PassesFilter(const TVantAsset* AAsset) const
{
    const auto* asset = dynamic_cast<const TVantComAsset*>(AAsset);
    // A null pointer fails the cast and is rejected like an asset without a platform.
    if (!asset || !asset->HasPlatform || !FPlatforms.Contains(asset->VantPlatform))
        return false;
    // The size counts only when that filter is on, and then both sides must match exactly: with
    // 375 x 667 set, an asset of 375 x 812 is dropped.
    return !FApplyLoadSize || asset->AssetSize == FLoadSize;
}

void TVantComAssetLibGroup::LoadLibFolders()
{
    // The former library objects are retired rather than freed on the spot, so pointers to them
    // don't dangle at once. The new objects are only created here; their assets are read by Load.
    RetireLibs();
    const QString root = GetRootPath();
    QDir().mkpath(root);
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : folders) {
        try {
            if (IsLibFolderName(name))
                FLibList.push_back(NewLib(name));
        } catch (...) {
        }
    }
}

void TVantComAssetLibGroup::LoadHistory()
{
    if (!FHistoryLib)
        return;
    // Emptied before the file is looked at, so a missing or unreadable history file leaves an
    // empty history, not the former one.
    FHistoryLib->ClearAssets();
    const QString fileName = GetHistoryFileName();
    pugi::xml_document doc;
    if (!QFileInfo(fileName).isFile() || !LoadXmlFile(doc, fileName))
        return;
    for (const pugi::xpath_node& found : doc.select_nodes("//Asset")) {
        const pugi::xml_node node = found.node();
        try {
            std::unique_ptr<TVantAsset> asset = NewHistoryAsset();
            // Only the last part of the stored ID is kept: "../x/A1.xml" is read as "A1.xml".
            // Entries that are gone, filtered out or throw are skipped one by one.
            const QString id = QFileInfo(XmlAttrText(node.attribute("ID"))).fileName();
            if (asset->Load(XmlAttrText(node.attribute("libName")), id) && PassesFilter(asset.get()))
                FHistoryLib->AppendAsset(std::move(asset));
        } catch (...) {
        }
    }
}

TVantAssetLib* TVantComAssetLibGroup::CreateLib(const QString& AName)
{
    if (!AName.isEmpty() && !CheckFileName(AName, true))
        return nullptr;
    const QString name = AName.isEmpty() ? GetUniqueLibName(FDefaultLibName) : AName;
    const QString folder = QDir(GetRootPath()).filePath(name);
    // A folder already there is another library (or another instance's new one): it is
    // neither listed twice nor removed when this attempt fails.
    if (QFileInfo::exists(folder))
        return nullptr;
    std::unique_ptr<TVantAssetLib> lib;
    try {
        // The images folder is made up front; without it AssetPictureFile refuses every reference.
        if (!QDir().mkpath(folder) || !QDir().mkpath(QDir(folder).filePath(QStringLiteral("images"))) ||
            !QDir().mkpath(QDir(folder).filePath(QStringLiteral("thumbs"))))
            throw EFileSaveError(folder);
        TAssetTools::AddLibMarkForDiskLib(folder, FLibType);
        lib = NewLib(name);
        if (!lib->IsAvailable())
            throw EFileNotFound(folder);
        TVantAssetLib* result = AddLib(std::move(lib));
        result->Load();
        return result;
    } catch (...) {
        // Removing the half-made folder may throw as well; that is swallowed so the caller still
        // gets nullptr.
        try {
            ClearDirectory(folder, true, true);
        } catch (...) {
        }
        return nullptr;
    }
}

// Renames the folder and replaces the library object. On success ALib has been freed, and callers
// must go on with the returned pointer. On a file system that ignores case, a new name differing
// only in case counts as existing and is refused.
TVantAssetLib* TVantComAssetLibGroup::RenameLib(TVantAssetLib* ALib, const QString& ANewName)
{
    if (!ALib || !Contain(ALib) || ANewName.isEmpty() || !CheckFileName(ANewName, true) ||
        QFileInfo(QDir(GetRootPath()).filePath(ANewName)).exists())
        return nullptr;
    try {
        // The folder goes first: if the rename fails, the object and the list are untouched.
        if (!QDir(GetRootPath()).rename(ALib->Title(), ANewName))
            return nullptr;
        // Asked before FreeLib, which forgets the current library. The new object is then set
        // directly, without SetCurrentLib, so OnCurrentLibChange is not fired by that assignment.
        const bool wasCurrent = FCurrentLib == ALib;
        FreeLib(ALib);
        TVantAssetLib* result = AddLib(NewLib(ANewName));
        result->Load();
        if (wasCurrent)
            FCurrentLib = result;
        return result;
    } catch (...) {
        return nullptr;
    }
}

// Picks the files and shows the progress; storing each picture is the work of AProc, called once
// per file in the order chosen. Ends early when no library could be made or no file was chosen.
void TVantImageAssetLibGroup::ImportPictures(const std::function<void(const QString&)>& AProc, bool ANewLib)
{
    if (ANewLib || !FCurrentLib) {
        if (!CreateNewLib())
            return;
    }
    QStringList files;
    // A ChooseFiles function, when set, takes the place of the file dialog.
    if (ChooseFiles)
        files = ChooseFiles();
    else
        files =
            QFileDialog::getOpenFileNames(nullptr, QString(), QString(), QStringLiteral("Image files (*.jpg *.png)"));
    if (files.isEmpty())
        return;
    try {
        FImportOverlay = new TFullScreenAlertWindow(nullptr);
        FImportOverlay->SetPrompt(QStringLiteral("正在导入图片..."), QString());
        if (FImportOverlay->parentWidget())
            FImportOverlay->show();
        for (int i = 0; i < files.size(); ++i) {
            if (FImportOverlay)
                FImportOverlay->SetPrompt(QStringLiteral("共%1张图片").arg(files.size()),
                                          QStringLiteral("当前正在导入第%1张图片").arg(i + 1));
            // Lets the progress text be drawn between pictures. Other events run here too and may
            // close the overlay, which is why it is tested again in each round.
            QCoreApplication::processEvents();
            if (AProc)
                AProc(files.at(i));
        }
    } catch (...) {
        // An exception ends the import at that picture; those handled before it are not undone.
        TAlert::Ok(QStringLiteral("批量导入图片出现异常！"), QStringLiteral("提示"));
    }
    // Reached after success and failure alike, so the overlay doesn't stay behind; deleting a null
    // pointer does nothing. The rebuild then shows whatever was imported.
    delete FImportOverlay.data();
    ReBuildCurrentLib();
}
