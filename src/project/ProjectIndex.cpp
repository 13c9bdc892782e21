/*
 * Turns a project's index XML into parameters, images, modules, pages and masters in memory, and
 * writes them back into XML. ReadMainIndex takes or parses the document, upgrades old formats in
 * place, then fills the tree; images go first because pages and masters look theirs up by key. The
 * XML document stays alive after reading, and WriteIndex writes into its elements: FIndexEdits
 * counts what changed, and FPrintedModules keeps the printed text of subtrees that did not.
 * IndexText joins those texts with the rest of the document. Link records live in an entry of
 * their own, which can be read later or rebuilt from the pages.
 */
#include "project/ProjectIndex.h"

#include "foundation/core/Rounding.h"
#include "foundation/settings/AppOption.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "project/ProjectXml.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

using namespace ProjectXml;

namespace {

const QString ReadErrorMessage = TVantProjectIndex::GetReadErrorMessage();
const QString NewerVersionMessage = QStringLiteral("该项目文件是高版本Vantplex创建，请升级你的Vantplex后再打开。");
// Shared by ReadMasters and WriteMasters. If the two sides differed, stored dates would no longer
// parse and masters would get the current time instead.
const char* const CreateDateFormat = "yyyy-MM-dd hh:mm:ss";

// The page background used before projects carried their own.
TAlphaColor OldPageWorkerBackground()
{
    return GetAppOption().GetOldPageWorkerBackground();
}

// "(w,h)" or "(w, h)"; nothing for other text. Read in place: every opening reads one.
std::optional<QSize> ParseSizeText(QStringView text)
{
    // Example: " (375, 667) " is trimmed, the inside "375, 667" is split at the comma and gives
    // QSize(375, 667). The length test keeps the length given to sliced() from going negative.
    const QStringView t = text.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('(')) || !t.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const QStringView inside = t.sliced(1, t.size() - 2);
    const qsizetype comma = inside.indexOf(QLatin1Char(','));
    // Exactly one comma is accepted: "(1,2,3)" gives nothing rather than a guess at which numbers
    // were meant.
    if (comma < 0 || inside.indexOf(QLatin1Char(','), comma + 1) >= 0)
        return std::nullopt;
    bool okW = false, okH = false;
    const double w = inside.first(comma).trimmed().toDouble(&okW);
    const double h = inside.sliced(comma + 1).trimmed().toDouble(&okH);
    if (!okW || !okH || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    return QSize(RoundHalfEven(w), RoundHalfEven(h));
}

// A colour of a favourite colour: a missing attribute gives 0, text that is no number
// makes the index unreadable.
TAlphaColor ReadStrictColor(const pugi::xml_node& node, const char* name)
{
    if (!HasAttr(node, name))
        return 0;
    bool ok = false;
    const QString text = XmlAttrText(node.attribute(name)).trimmed();
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw TVantException(ReadErrorMessage);
    // The text is read as a signed 64-bit number and cut to its low 32 bits, so a negative
    // spelling works too: "-16777216" becomes 0xFF000000 and "-1" becomes 0xFFFFFFFF.
    return static_cast<TAlphaColor>(static_cast<quint64>(value) & 0xFFFFFFFFu);
}

// The length of a text that is a valid id as it stands (nothing but id characters, 1 to
// 64 of them); 0 for any other text. Ids and codes almost always stand in the file so.
size_t PlainIDLength(const char* text)
{
    // The bytes an id consists of ('\0' is none of them).
    static constexpr auto idByte = [] {
        // Filled in at compile time, with one entry for each value an unsigned char can have, so
        // the lookup needs no range check.
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[size_t(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        return table;
    }();
    size_t length = 0;
    // The cast matters where char is signed: bytes of 0x80 and above would otherwise be negative
    // indexes. The terminating '\0' has no entry set, so the loop ends there at the latest.
    while (idByte[static_cast<unsigned char>(text[length])])
        ++length;
    // "ab-12" gives 5. "ab 12" stops at the blank after 2 bytes and gives 0, and so do an empty
    // text and one of 65 id characters. Callers treat 0 as "take the slower way", not as a bad id.
    return text[length] == '\0' && length <= 64 ? length : 0;
}

// An id read from an attribute (trimmed when asked), empty when it is no valid id. Ids
// almost always stand in the file as they are: those are taken from the bytes directly.
QString ReadItemID(const pugi::xml_attribute& attr, bool trim)
{
    const char* text = attr.value();
    if (const size_t length = PlainIDLength(text)) // no blanks, nothing to convert
        return QString::fromLatin1(text, qsizetype(length));
    // Reached by text with blanks, other characters or a wrong length. With trim set, " ab12 "
    // still becomes "ab12"; IsValidItemID then has the last word.
    QString id = XmlAttrText(attr);
    if (trim)
        id = std::move(id).trimmed();
    return IsValidItemID(id) ? id : QString();
}

// An item id read from an attribute (as ReadItemID reads it) with its bytes (ids are
// ASCII): those of the attribute when it holds the id as it stands.
struct TReadID {
    explicit TReadID(const pugi::xml_attribute& attr, bool trim)
    {
        const char* text = attr.value();
        if (const size_t length = PlainIDLength(text)) {
            ID = QString::fromLatin1(text, qsizetype(length));
            // In this case Bytes points into the attribute's own value, so it holds only while
            // that attribute is neither changed nor removed. It does not depend on ID, which lets
            // ReadPage move ID away and still use Bytes.
            Bytes = QByteArrayView(text, qsizetype(length));
        } else if (ID = ReadItemID(attr, trim); !ID.isEmpty()) {
            // The converted bytes need an owner, so here Bytes lives as long as this object. When
            // no valid id is found, both ID and Bytes stay empty.
            FOwnBytes = ID.toLatin1();
            Bytes = FOwnBytes;
        }
    }
    QString ID;
    QByteArrayView Bytes;

private:
    QByteArray FOwnBytes;
};

// A code read from an attribute into code, when it is a valid one (as ReadItemID reads
// it, untrimmed); whether it was.
bool ReadItemCode(const pugi::xml_attribute& attr, TItemCode& code)
{
    // When the result is false, code keeps the value it had. An empty or missing attribute takes
    // that way as well, since its length is 0 and ReadItemID returns an empty text.
    const char* text = attr.value();
    if (const size_t length = PlainIDLength(text)) {
        code.SetBytes(text, length);
        return true;
    }
    if (const QString other = ReadItemID(attr, false); !other.isEmpty()) {
        code.SetText(other);
        return true;
    }
    return false;
}

// Whether the bytes are all ASCII, eight at a time.
bool IsAsciiText(const char* text, size_t length)
{
    // All bytes are combined with OR and tested once at the end. For 11 bytes the first loop takes
    // 8 in one round and the second takes the other 3. memcpy is used because the text need not be
    // aligned for a quint64.
    quint64 bits = 0;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, 8);
        bits |= word;
    }
    for (; i < length; ++i)
        bits |= static_cast<unsigned char>(text[i]);
    // An ASCII byte has its top bit clear, and the mask picks the top bit of each of the eight
    // bytes. Single bytes from the second loop land in the lowest byte, which the mask covers too.
    return (bits & 0x8080808080808080ull) == 0;
}

// The text of an attribute as XmlAttrText reads it; plain ASCII (what ids are) converted
// without looking for multi-byte sequences.
QString OwnText(const pugi::xml_attribute& attr)
{
    const char* text = attr.value();
    const size_t length = std::strlen(text);
    if (length == 0 || !IsAsciiText(text, length))
        return XmlAttrText(attr);
    return QString::fromLatin1(text, qsizetype(length));
}

// The text of an attribute as XmlAttrText reads it, for lookups only: ASCII text (what
// ids are) is converted into the same string each time, whose storage is reused, so that
// looking ids up allocates nothing.
class TLookupText {
public:
    // The reference returned is to one shared string that the next call overwrites. Finish using
    // it, or copy it, before calling Of again.
    const QString& Of(const pugi::xml_attribute& attr)
    {
        const char* text = attr.value();
        const size_t length = std::strlen(text);
        if (length == 0 || !IsAsciiText(text, length))
            FText = XmlAttrText(attr);
        else
            FText = QLatin1String(text, qsizetype(length)); // reuses the storage
        return FText;
    }

private:
    QString FText;
};

// Creates the folders above the file when needed and replaces what the file held. A write that
// stores fewer bytes than given is reported like a file that cannot be opened.
void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw TVantException(QStringLiteral("Can not write the file \"%1\".").arg(path));
}

// The links of a page or master document, loading it when needed.
void TraverseItemLinks(TVantPage* page, const TLinkTraversalProc& proc)
{
    // A master keeps its links in its own kind of document, so it is tried first. Where there is
    // no document, proc is not called.
    if (auto* master = dynamic_cast<TVantMasterPage*>(page)) {
        if (TVantMasterPageDocument* document = master->GetMasterDocument())
            document->TraversalAllLink(proc);
    } else if (TVantBasePageDocument* document = page->GetPageDocument()) {
        document->TraversalAllLink(proc);
    }
}

// Removes ANext and every sibling after it; AEdits counts the changes made.
void RemoveFrom(pugi::xml_node AParent, pugi::xml_node ANext, int& AEdits)
{
    // The following sibling is fetched before the removal, because a removed node can no longer be
    // asked for it. A null ANext removes nothing and leaves AEdits as it was.
    while (ANext) {
        const pugi::xml_node following = ANext.next_sibling();
        AParent.remove_child(ANext);
        ANext = following;
        ++AEdits;
    }
}

// The next child of AParent to write into when it is an element named AName; otherwise
// that child and every one after it go, and a new element is appended. ANext moves on.
pugi::xml_node TakeChild(pugi::xml_node AParent, pugi::xml_node& ANext, const char* AName, int& AEdits)
{
    // Works like a cursor over the old children. With children page, page, images and calls for
    // page, page, module, the first two elements are reused; the third call finds "images",
    // removes it with all after it and appends a module. Callers must ask for children in their
    // final order.
    if (ANext && ANext.type() == pugi::node_element && std::strcmp(ANext.name(), AName) == 0) {
        const pugi::xml_node taken = ANext;
        ANext = ANext.next_sibling();
        return taken;
    }
    RemoveFrom(AParent, ANext, AEdits);
    // With the cursor null, later calls for the same parent go straight to appending.
    ANext = pugi::xml_node();
    ++AEdits;
    return AParent.append_child(AName);
}

// Writes an element's attributes in the order given, leaving the element as setting
// them on an element without attributes would, while values already in place are not
// written again: the index is rewritten on every save, and between two saves few of its
// values change.
class TAttrWriter {
public:
    // AEdits is the caller's counter and is held by reference, so it has to outlive the writer.
    // The first attribute is remembered here; nothing else should add or remove attributes of the
    // element while the writer exists.
    TAttrWriter(pugi::xml_node AElement, int& AEdits)
        : FElement(AElement), FNext(AElement.first_attribute()), FEdits(AEdits)
    {
    }
    TAttrWriter(const TAttrWriter&) = delete;
    TAttrWriter& operator=(const TAttrWriter&) = delete;
    // Attributes after the last one set go.
    ~TAttrWriter() { RemoveRest(); }

    void Set(const char* AName, const QString& AValue)
    {
        // An attribute that Take has just appended has an empty value, so an empty AValue needs no
        // second write; Take has already counted the edit.
        pugi::xml_attribute attr = Take(AName);
        if (!XmlTextHolds(attr.value(), AValue)) {
            attr.set_value(AValue.toUtf8().constData());
            ++FEdits;
        }
    }
    // A code still held as the bytes read is compared and written as those bytes.
    void SetCode(const char* AName, const TItemCode& ACode)
    {
        const QByteArrayView bytes = ACode.Bytes();
        if (bytes.isEmpty()) {
            Set(AName, ACode.Text());
            return;
        }
        pugi::xml_attribute attr = Take(AName);
        const char* stored = attr.value();
        // strncmp alone would accept a longer value: for the code "ab1" and a stored "ab12" it
        // finds no difference, and the check for '\0' at index 3 does. That index is read only
        // after the first three bytes matched, so it stays within the stored text.
        if (std::strncmp(stored, bytes.data(), size_t(bytes.size())) != 0 || stored[bytes.size()] != '\0') {
            attr.set_value(bytes.data(), size_t(bytes.size()));
            ++FEdits;
        }
    }
    void SetKey(const char* AName, const char* AKey)
    {
        pugi::xml_attribute attr = Take(AName);
        if (std::strcmp(attr.value(), AKey) != 0) {
            attr.set_value(AKey);
            ++FEdits;
        }
    }

private:
    pugi::xml_attribute Take(const char* AName)
    {
        // Attributes are matched by position. If a page had isLastOpen and expanded and is no
        // longer the last open one, the call for "expanded" meets isLastOpen: both are removed and
        // a new "expanded" is appended. The result has the attributes in call order, whatever
        // stood there before.
        if (FNext && std::strcmp(FNext.name(), AName) == 0) {
            const pugi::xml_attribute taken = FNext;
            FNext = FNext.next_attribute();
            return taken;
        }
        RemoveRest();
        ++FEdits;
        return FElement.append_attribute(AName);
    }
    void RemoveRest()
    {
        // Leaves FNext null, so each Set that follows appends. The next attribute is fetched
        // before the current one is removed.
        while (FNext) {
            const pugi::xml_attribute following = FNext.next_attribute();
            FElement.remove_attribute(FNext);
            FNext = following;
            ++FEdits;
        }
    }

    pugi::xml_node FElement;
    pugi::xml_attribute FNext;
    int& FEdits;
};

// The index text of the "modules" element (no attributes, only element children)
// before its first child and after its last one, as the printer writes it.
const std::pair<QByteArray, QByteArray>& ModulesAroundChildren()
{
    // Prints a sample "modules" with one child, and that child alone, then cuts the child out of
    // the whole: what is left on either side is the opening and closing text. The depths 1 and 2
    // must match those IndexText prints with, or the indentation of the joined text would differ.
    // Built once and kept.
    static const std::pair<QByteArray, QByteArray> around = [] {
        pugi::xml_document sample;
        pugi::xml_node modules = sample.append_child("project").append_child("modules");
        const QByteArray child = SaveNode(modules.append_child("x"), 2);
        const QByteArray whole = SaveNode(modules, 1);
        const qsizetype at = whole.indexOf(child);
        return std::pair{whole.left(at), whole.mid(at + child.size())};
    }();
    return around;
}

} // namespace

TVantProjectIndex::TVantProjectIndex(IPageItemManager* manager)
    : Manager(manager), FMainModule(std::make_unique<TVantMainModule>(this)),
      FMasterModule(std::make_unique<TVantMasterModule>(this))
{
    // A fresh id to begin with. ReadProjectParam replaces it only by a valid one, so the project
    // has an id even when its file names none.
    ProjectParam.ID = GetGUID();
}

TVantProjectIndex::~TVantProjectIndex()
{
    FPendingLinkList = nullptr; // the tree goes: its records are not needed
    // The page cache goes just before the tree: its table and the main module's id index
    // hold the same ids in the same order, so that letting go of the second finds them
    // still in the processor's cache.
    DocumentProxy.reset();
    FMainModule.reset();
    FMasterModule.reset();
    // The image entities are owned here, while pages and masters were given pointers to them
    // through AddImage; so they are deleted after the tree.
    qDeleteAll(FImages);
}

// Gives a null node when there is no document or it has no root element. ReadMainIndex and
// WriteIndex test for that before they go on.
pugi::xml_node TVantProjectIndex::IndexRoot()
{
    return XmlDocument ? XmlDocument->document_element() : pugi::xml_node();
}

// ---------------------------------------------------------------------------------
// Reading

QString TVantProjectIndex::IndexProblem(const pugi::xml_document& index)
{
    const pugi::xml_node root = index.document_element();
    if (!root || std::strcmp(root.name(), "project") != 0)
        return QStringLiteral("它不是Vantplex项目文件（其中的索引属于另一种文件）");
    // The image list is what the opening cannot do without (an index of 1.3 or older may
    // still call it "_images_"); a missing page list opens as a project without pages.
    const bool oldImages = CompareVersion(IndexVersionOf(root), QStringLiteral("1.3")) <= 0 && root.child("_images_");
    // An index of version 1.2 with "_images_" passes, as UpgradeByIndexVersion will rename that
    // element. In an index of 1.4 the same element does not count, because the renaming stops at
    // 1.3. An empty result means that no problem was found.
    if (!root.child("images") && !oldImages)
        return QStringLiteral("它不是Vantplex项目文件（项目索引中没有图片列表）");
    return QString();
}

// Each missing element on the way yields a null node and in the end an empty text. Such an index
// counts as "1.0" and goes through all upgrade steps.
QString TVantProjectIndex::IndexVersionOf(pugi::xml_node project)
{
    const QString version = XmlAttrText(project.child("params").child("projectParam").attribute("version"));
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

// Fills this object from the main index, throwing when the index is missing, unreadable or too
// new. The steps build on each other: the upgrade must come before anything is read by its current
// name, and the parameters before the version test for CleanupIcons.
void TVantProjectIndex::ReadMainIndex()
{
    if (!DocumentStrategy || !DocumentStrategy->IsExist(GetMainIndexPath()))
        throw TVantException(ReadErrorMessage);
    FPrintedModules = {}; // the texts printed were of another tree
    // An index parsed beforehand is used once and given up here; a second reading parses the
    // stored entry again.
    if (FParsedIndex) {
        XmlDocument = std::move(FParsedIndex);
    } else {
        XmlDocument = std::make_unique<pugi::xml_document>();
        try {
            LoadDocument(*XmlDocument, DocumentStrategy->GetResource(GetMainIndexPath()));
        } catch (...) {
            // A half-parsed document must not stay behind: IndexRoot would offer it, and
            // WriteIndex would write into it instead of making a new index.
            XmlDocument.reset();
            throw;
        }
    }
    pugi::xml_node project = IndexRoot();
    if (!project) {
        XmlDocument.reset();
        throw TVantException(ReadErrorMessage);
    }
    // These are handles into the tree, not copies. Attributes that the upgrade below moves into
    // projectParam are therefore seen through the handle taken here.
    pugi::xml_node params = ForceChild(project, "params");
    pugi::xml_node pageParam = ForceChild(params, "pageParam");
    pugi::xml_node projectParam = ForceChild(params, "projectParam");

    UpgradeByIndexVersion(project);

    PageParam.Version =
        HasAttr(pageParam, "version") ? XmlAttrText(pageParam.attribute("version")) : QStringLiteral("1.0");
    if (CompareVersion(PageParam.Version, CurrentPageVersion) > 0)
        throw EFileVersionError(NewerVersionMessage);

    ReadProjectParam(project, projectParam);
    // Tests the version that ReadProjectParam has just stored. The clean-up changes page entries,
    // so it is left out unless the project is opened for writing.
    if (OpenMode == omReadWrite && CompareVersion(ProjectParam.Version, QStringLiteral("1.5")) <= 0)
        CleanupIcons();
    // Has to come before the modules and masters: ReadItemImages finds images only in FImages, and
    // a key that is not there yet would be lost to its page.
    ReadImages(project);
    // The set of thumbnail names is meant for this one reading. The guard drops it on an exception
    // too, after which ReadThumb asks the archive directly instead of an old list.
    struct TThumbIDsDone {
        TVantProjectIndex* Self;
        ~TThumbIDsDone() { Self->FThumbIDs.reset(); }
    } thumbIDsDone{this};
    if (OpenPlatform == opDesktop)
        PrepareThumbLookup();
    ReadModules(ForceChild(project, "modules"), FMainModule.get());
    if (!FMainModule->Items().isEmpty())
        FMainModule->SetModifiedFlag(false);
    ReadMasters(ForceChild(project, "masters"));
    ReadFavoriteColors(project);
}

// Brings an old index to the current layout, oldest step first. The version is read once at the
// start, so both tests see the same one: a 1.2 index passes through both blocks, a 1.4 index
// through the second only, a 1.6 index through neither.
void TVantProjectIndex::UpgradeByIndexVersion(pugi::xml_node project)
{
    const QString version = IndexVersionOf(project);
    if (CompareVersion(version, QStringLiteral("1.3")) <= 0) {
        if (pugi::xml_node oldImages = project.child("_images_")) {
            oldImages.set_name("images");
            const QString prefix = GetImagePath();
            for (pugi::xml_node image : oldImages.children()) {
                // Old keys held the image folder as well. The prefix has no slash here, so one
                // more character is cut: with a prefix of 3 characters, "abc/k1" loses 4 and
                // becomes "k1".
                const QString key = XmlAttrText(image.attribute("key"));
                if (key.startsWith(prefix))
                    XmlSetAttr(image, "key", key.mid(prefix.size() + 1));
            }
        }
        // Both texts are taken before their attributes are removed. They then move to
        // projectParam, where ReadProjectParam looks for them; without a platform the scale is not
        // carried over.
        const QString platform = XmlAttrText(project.attribute("platform"));
        const QString scale = XmlAttrText(project.attribute("mobileScreenScale"));
        project.remove_attribute("platform");
        project.remove_attribute("mobileScreenScale");
        project.remove_attribute("addTime");
        if (!platform.isEmpty()) {
            pugi::xml_node params = ForceChild(project, "params");
            ForceChild(params, "pageParam");
            pugi::xml_node projectParam = ForceChild(params, "projectParam");
            XmlSetAttr(projectParam, "platform", platform);
            if (!scale.isEmpty())
                XmlSetAttr(projectParam, "mobileScreenScale", scale);
        }
    }

    if (CompareVersion(version, QStringLiteral("1.5")) <= 0) {
        for (pugi::xml_node image : project.child("images").children()) {
            pugi::xml_attribute md5 = image.attribute("MD5");
            if (!md5)
                continue;
            // The old key goes before MD5 takes its name. Otherwise the element would have two
            // attributes called "key", and a lookup by name would return the first. Images without
            // an MD5 keep the key they have.
            image.remove_attribute("key");
            md5.set_name("key");
        }
        if (DocumentType != dtBackup) {
            const QString prefix = GetImagePath() + QLatin1Char('/');
            for (const QString& name : DocumentStrategy->GetFileNames()) {
                // The prefix ends in a slash here, so an entry for the folder itself, whose name
                // is no longer than the prefix, is passed over.
                if (!name.startsWith(prefix) || name.size() <= prefix.size())
                    continue;
                // Entry names come from the file: only image keys (one plain name
                // below the image folder) may become files.
                if (!IsValidImageKey(name.mid(prefix.size())))
                    continue;
                WriteFileBytes(GetTempPath() + QLatin1Char('/') + name, DocumentStrategy->GetResource(name));
            }
        }
        // Without this entry ReadComLinkSource rebuilds the link records from the pages. In other
        // open modes the entry stays, and ReadLinkList decides by the version in it.
        if (OpenMode == omReadWrite)
            DocumentStrategy->RemoveResource(GetComLinkSourcePath());
    }
}

void TVantProjectIndex::ReadProjectParam(pugi::xml_node project, pugi::xml_node projectParam)
{
    ProjectParam.Version = XmlAttrText(projectParam.attribute("version"));
    if (ProjectParam.Version.isEmpty())
        ProjectParam.Version = QStringLiteral("1.0");
    // Checked before the other parameters are read, since a newer format may give them another
    // meaning. ReadMainIndex has made the same kind of check for the page version.
    if (CompareVersion(ProjectParam.Version, IndexVersion()) > 0)
        throw EFileVersionError(NewerVersionMessage);

    // The project id names folders and files elsewhere; a malformed one is replaced.
    const QString id = XmlAttrText(project.attribute("ID")).trimmed();
    if (IsValidItemID(id))
        ProjectParam.ID = id;
    ProjectParam.Title = XmlAttrText(project.attribute("name")).trimmed();
    // From here on the main module holds the title; WriteIndex copies it back into ProjectParam
    // before writing.
    FMainModule->FTitle = ProjectParam.Title;

    TVantProjectParams& params = ProjectParam.Params;
    // Read first, because the orientation, scale and preview settings depend on it. For a platform
    // other than mobile or pad, orientation and scale get fixed values whatever the file says, and
    // WriteProjectParam leaves them out.
    params.VantPlatform = ReadEnum(projectParam, "platform", MtMobile);
    const bool mobile = params.VantPlatform == MtMobile || params.VantPlatform == MtPad;
    params.ScreenOrientation = mobile ? ReadEnum(projectParam, "orientation", MoPortrait) : MoPortrait;
    params.PageScale = mobile ? static_cast<float>(ReadDecimal(projectParam, "mobileScreenScale", 0)) : 0.0f;
    // A missing or malformed size does not stop the opening; it becomes (0, 0).
    params.FDefaultPageSize = ParseSizeText(XmlAttrText(projectParam.attribute("pageSize"))).value_or(QSize(0, 0));
    // The old default is looked up in the settings only for an index without a colour.
    const char* background = projectParam.attribute("backgroundColor").value();
    quint32 color = 0;
    params.BackgroundColor = *background && TryXmlUtf8ToColor(background, color) ? color : OldPageWorkerBackground();
    params.DefaultFontSize = ReadInt(projectParam, "fontSize", 0);
    params.DefaultFontFamily = XmlAttrText(projectParam.attribute("fontFamily"));
    ProjectParam.ProjectFrom = ReadEnum(projectParam, "from", FmLocal);
    ProjectParam.WebDemoPreviewCenter =
        params.VantPlatform == MtWeb ? ReadBool(projectParam, "webDemoPreviewCenter", true) : true;
}

void TVantProjectIndex::CleanupIcons()
{
    for (const QString& name : DocumentStrategy->GetFileNames()) {
        if (!name.endsWith(GetPageExt(), Qt::CaseInsensitive))
            continue;
        pugi::xml_document page;
        try {
            LoadDocument(page, DocumentStrategy->GetResource(name));
        } catch (const TVantException&) {
            continue; // an unreadable page stays as it is; loading it reports the error
        }
        for (const pugi::xml_node& icon : Descendants(page, "icon")) {
            // Both children are added where they are missing, so each icon ends up with an empty
            // libName and an empty skin.
            SetText(ForceChild(icon, "libName"), QString());
            SetText(ForceChild(icon, "skin"), QString());
        }
        // Stored under the same name, so the later steps of this opening already get the changed
        // page. This is done for each page that could be parsed, with or without icons.
        DocumentStrategy->AddResource(name, SaveDocument(page));
    }
}

// The key becomes a file name, so it must have passed IsValidImageKey. UpgradeByIndexVersion
// builds the same path from the entry name; the two have to stay alike for its files to be found
// here.
QString TVantProjectIndex::ImageCachePath(const QString& key)
{
    return GetTempPath() + QLatin1Char('/') + GetImagePath() + QLatin1Char('/') + key;
}

// Writes the image to the temporary folder and registers it. A key already known gets its file
// written again but keeps its entity, since pages may have been given that pointer, and is not
// listed twice. FImages owns the entities; FImageKeys holds the order in which WriteImages writes
// them. The caller checks the key.
TImageCacheEntity* TVantProjectIndex::AddImageFromArchive(const QString& key)
{
    const QString path = ImageCachePath(key);
    WriteFileBytes(path, DocumentStrategy->GetResource(GetImagePath() + QLatin1Char('/') + key));
    if (TImageCacheEntity* existing = FImages.value(key))
        return existing;
    auto* entity = new TImageCacheEntity;
    entity->Key = key;
    entity->CachePath = path;
    FImages.insert(key, entity);
    FImageKeys.append(key);
    return entity;
}

// Pointers to this entity obtained earlier are dead afterwards. An unknown key does nothing:
// take() then gives null, which delete accepts.
void TVantProjectIndex::RemoveImage(const QString& key)
{
    delete FImages.take(key);
    FImageKeys.removeAll(key);
}

TImageCacheEntity* TVantProjectIndex::FindImage(const QString& key) const
{
    return FImages.value(key);
}

TImageCacheEntity* TVantProjectIndex::FindImageByCachePath(const QString& APath) const
{
    // The copy is named after its key, which names its bytes.
    const qsizetype slash = APath.lastIndexOf(QLatin1Char('/'));
    // For "/tmp/x/k1" the key looked up is "k1". The full path is compared afterwards, so a file
    // of the same name in another folder gives null, as does a path without a slash.
    TImageCacheEntity* entity = slash < 0 ? nullptr : FImages.value(APath.mid(slash + 1));
    return entity && entity->CachePath == APath ? entity : nullptr;
}

void TVantProjectIndex::ReadImages(pugi::xml_node project)
{
    const pugi::xml_node images = project.child("images");
    if (!images)
        throw TVantException(ReadErrorMessage);
    // An image whose key is malformed or whose entry is absent is skipped without an error. It
    // never enters FImageKeys, so the next WriteImages leaves it out of the index as well.
    for (const pugi::xml_node& image : images.children("image")) {
        const QString key = XmlAttrText(image.attribute("key"));
        // Keys become file names in the temporary folder.
        if (!IsValidImageKey(key) || !DocumentStrategy->IsExist(GetImagePath() + QLatin1Char('/') + key))
            continue;
        AddImageFromArchive(key);
    }
}

// Keys that ReadImages did not register are dropped from the page, so it refers only to images
// that have an entity.
void TVantProjectIndex::ReadItemImages(pugi::xml_node element, TVantPage* page)
{
    for (const pugi::xml_node& image : element.child("images").children("image")) {
        const QString key = XmlAttrText(image.attribute("key"));
        if (TImageCacheEntity* entity = FImages.value(key))
            page->AddImage(key, entity);
    }
}

// Looks the entry up by the page's own path and makes no use of the folder and id given. It
// answers Found or Missing, never Cached; callers handle all three.
TVantProjectIndex::TItemEntry TVantProjectIndex::LocateItemEntry(TVantPage* page, const char* /*folder*/,
                                                                 QByteArrayView /*id*/)
{
    return DocumentStrategy->IsExist(page->GetPath()) ? TItemEntry::Found : TItemEntry::Missing;
}

void TVantProjectIndex::ReadItemResources(TVantPage* page, TItemEntry entry)
{
    // Page streams and thumbnails are loaded on the desktop only. A Cached entry is not added to
    // the cache a second time, and a backup does not fill the cache at all; the thumbnail is read
    // in either case.
    if (OpenPlatform != opDesktop)
        return;
    // The page's entry was just looked up: the cache asks for the same name.
    if (DocumentType != dtBackup && DocumentProxy && entry != TItemEntry::Cached)
        CachePageStream(page);
    ReadThumb(page);
}

void TVantProjectIndex::PrepareThumbLookup()
{
    const QString folder = GetThumbPath();
    FThumbIDs.emplace();
    // One listing replaces a lookup for each page. The part kept lies between the folder with its
    // slash and ".png", so 1 + 4 = 5 characters go besides the folder: for the folder "th" the
    // name "th/ab.png" of 9 characters gives mid(3, 2), which is "ab".
    for (const QString& name : DocumentStrategy->GetFileNames(folder))
        if (name.endsWith(QLatin1String(".png")))
            FThumbIDs->insert(name.mid(folder.size() + 1, name.size() - folder.size() - 5));
}

void TVantProjectIndex::ReadThumb(TVantPage* page)
{
    // While the index is being read on the desktop, the set answers whether there is a thumbnail.
    // At other times it does not exist, and the archive is asked below.
    if (FThumbIDs && !FThumbIDs->contains(page->GetID()))
        return;
    const QString thumbPath = GetThumbPath() % QLatin1Char('/') % page->GetID() % QLatin1String(".png");
    if (!FThumbIDs && !DocumentStrategy->IsExist(thumbPath))
        return;
    // Only a format error is swallowed here. Other exceptions go on to the caller and end the
    // reading.
    try {
        page->SetThumbData(DocumentStrategy->GetResource(thumbPath));
    } catch (const EFormatError&) {
        // Bytes that do not unpack give no thumbnail, like bytes that are no picture.
    }
}

// The caller makes sure that DocumentProxy exists. The stream is filed under the page id, not
// under its path.
void TVantProjectIndex::CachePageStream(TVantPage* page)
{
    DocumentProxy->AddStream(page->GetID(), DocumentStrategy->GetResource(page->GetPath()));
}

void TVantProjectIndex::ReadModules(pugi::xml_node element, TVantPageItem* parent, int level)
{
    // Limits the recursion through ReadModules and ReadPage, which a deeply nested index could
    // otherwise drive without end. An element at the limit may still have other children, such as
    // "images"; a further module or page makes the index unreadable.
    if (level > MaxTreeLevel && (element.child("module") || element.child("page")))
        throw TVantException(ReadErrorMessage);
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "module") == 0) {
            // A module has no entry of its own in the archive, so a bad id can be replaced by a
            // new one. ReadPage cannot do that: the id is what leads to the page's content.
            QString id = XmlAttrText(child.attribute("ID")).trimmed();
            if (!IsValidItemID(id))
                id = GetGUID();
            auto* module = new TVantModule(XmlAttrText(child.attribute("name")).trimmed(), parent, std::move(id));
            module->SetIsExpanded(ReadBool(child, "expanded", false));
            parent->AppendChild(module);
            ReadModules(child, module, level + 1);
            // Cleared after the expanded state is set and the children are read, so that whatever
            // these steps did to the flag is undone.
            module->SetModifiedFlag(false);
        } else if (std::strcmp(child.name(), "page") == 0) {
            ReadPage(child, parent, level);
        }
    }
}

TVantPage* TVantProjectIndex::ReadPage(pugi::xml_node element, TVantPageItem* parent, int level)
{
    // The attributes in one pass; the first of a name counts, as with node.attribute().
    pugi::xml_attribute idAttr, nameAttr, codeAttr, thumbCodeAttr, statusAttr, expandedAttr, lastOpenAttr;
    for (pugi::xml_attribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
        const char* name = attr.name();
        // The first letter tells the names apart.
        const auto is = [name](const char* known) { return std::strcmp(name + 1, known + 1) == 0; };
        pugi::xml_attribute* slot = nullptr;
        // An empty name takes the default branch, so name + 1 is only read when there is a first
        // character. The comparison is case-sensitive: "ID" and "isLastOpen" belong to different
        // cases.
        switch (name[0]) {
        case 'I':
            slot = is("ID") ? &idAttr : nullptr;
            break;
        case 'n':
            slot = is("name") ? &nameAttr : nullptr;
            break;
        case 'c':
            slot = is("code") ? &codeAttr : nullptr;
            break;
        case 't':
            slot = is("thumbCode") ? &thumbCodeAttr : nullptr;
            break;
        case 's':
            slot = is("status") ? &statusAttr : nullptr;
            break;
        case 'e':
            slot = is("expanded") ? &expandedAttr : nullptr;
            break;
        case 'i':
            slot = is("isLastOpen") ? &lastOpenAttr : nullptr;
            break;
        default:
            break;
        }
        // A slot already filled is kept, which makes the first of two equal names win.
        if (slot && !*slot)
            *slot = attr;
    }
    TReadID id(idAttr, true);
    // A page whose id is no valid id or whose entry is missing is dropped with
    // everything below it.
    if (id.ID.isEmpty())
        return nullptr;
    // The id read is the page's own from here (its bytes, not the text, are used below).
    auto* page = new TVantPage(XmlAttrText(nameAttr).trimmed(), parent, std::move(id.ID));
    static const QByteArray pageFolder = GetRUVPath().toLatin1();
    const TItemEntry entry = LocateItemEntry(page, pageFolder.constData(), id.Bytes);
    if (entry == TItemEntry::Missing) {
        // The page has not been appended to its parent yet, so deleting it is all there is to
        // undo.
        delete page;
        return nullptr;
    }
    // The codes stay the bytes read until asked for.
    ReadItemCode(codeAttr, page->FRandomCode);
    // An invalid page code leaves FRandomCode as the constructor set it. For the thumbnail code
    // the result is needed: with no valid one in the file, it is made when somebody asks for it.
    if (ReadItemCode(thumbCodeAttr, page->FThumbCode))
        page->FThumbCodeWhenAsked = false;
    else
        page->MakeThumbCodeWhenAsked();
    page->FPageStatus = ReadEnum(statusAttr, psWhite);
    page->SetIsExpanded(ReadBool(expandedAttr, false));
    parent->AppendChild(page);
    if (ReadBool(lastOpenAttr, false))
        page->SetIsLastOpen(true);
    if (element.first_child()) // pages below, images
        ReadItemImages(element, page);
    ReadItemResources(page, entry);
    // The same element is passed on, as the pages below stand next to its "images" element;
    // ReadModules skips that one by its name.
    if (element.first_child())
        ReadModules(element, page, level + 1);
    // The page is what the file holds: undo may take it back to that state.
    page->SetModifiedFlag(false);
    page->SetIsSpecialModified(false);
    return page;
}

void TVantProjectIndex::ReadMasters(pugi::xml_node masters)
{
    for (pugi::xml_node element : masters.children()) {
        if (element.type() != pugi::node_element)
            continue;
        // Unlike in ReadPage, the id is copied into the master and this object stays whole. A
        // master without a valid id or without its entry is skipped, and the rest are still read.
        const TReadID id(element.attribute("ID"), true);
        if (id.ID.isEmpty())
            continue;
        auto* master =
            new TVantMasterPage(XmlAttrText(element.attribute("name")).trimmed(), FMasterModule.get(), id.ID);
        static const QByteArray masterFolder = GetMasterPage().toLatin1();
        const TItemEntry entry = LocateItemEntry(master, masterFolder.constData(), id.Bytes);
        if (entry == TItemEntry::Missing) {
            delete master;
            continue;
        }
        // A missing or unreadable date does not cost the master: it gets the current time, which
        // the next WriteMasters then stores.
        const QDateTime created = QDateTime::fromString(XmlAttrText(element.attribute("createDate")).trimmed(),
                                                        QLatin1String(CreateDateFormat));
        master->SetCreateDate(created.isValid() ? created : QDateTime::currentDateTime());
        FMasterModule->AppendChild(master);
        ReadItemImages(element, master);
        ReadItemResources(master, entry);
        master->SetModifiedFlag(false);
        master->SetIsSpecialModified(false);
    }
    FMasterModule->SetModifiedFlag(false);
}

// Replaces the favourite colours by those of the index; clearing first keeps a second reading from
// doubling them. Stricter than the readers above: a colour without a gradient, or with a text for
// a number, makes the whole index unreadable.
void TVantProjectIndex::ReadFavoriteColors(pugi::xml_node project)
{
    ProjectParam.FavoriteColors.clear();
    pugi::xml_node favoriteColors = ForceChild(ForceChild(project, "others"), "favoriteColors");
    for (const pugi::xml_node& element : favoriteColors.children()) {
        if (element.type() != pugi::node_element)
            continue;
        const pugi::xml_node gradient = element.child("gradient");
        if (!gradient)
            throw TVantException(ReadErrorMessage);
        // Owned from the start, because the strict reads below may throw; the half-filled colour
        // is then freed and not added to the list.
        auto color = std::make_unique<TColorValue>();
        color->Color = ReadStrictColor(element, "color");
        color->FillKind = ReadEnum(element, "fillKind", FtSolid);
        color->Gradient.Color = ReadStrictColor(gradient, "startColor");
        color->Gradient.Color1 = ReadStrictColor(gradient, "endColor");
        color->Gradient.ColorRatio = static_cast<float>(ReadDecimal(gradient, "startRatio", 0));
        color->Gradient.ColorRatio1 = static_cast<float>(ReadDecimal(gradient, "endRatio", 0));
        color->Gradient.Angle = ReadInt(gradient, "angle", 0);
        ProjectParam.FavoriteColors.push_back(std::move(color));
    }
}

// Finds the link records in one of three ways: kept for later when LaterEntryReader offers a
// reader, read at once from the stored list, or rebuilt by going through all pages. A fragment is
// rebuilt even if it has a list, and a backup gets no records.
void TVantProjectIndex::ReadComLinkSource()
{
    FPendingLinkList = nullptr;
    if (DocumentType == dtBackup)
        return;
    if (DocumentType != dtFragment && DocumentStrategy->IsExist(GetComLinkSourcePath())) {
        if (std::function<QByteArray()> later = LaterEntryReader(GetComLinkSourcePath())) {
            FPendingLinkList = std::move(later);
            return;
        }
        ReadLinkList([this] { return DocumentStrategy->GetResource(GetComLinkSourcePath()); });
        return;
    }
    GetComLinkSourceFromParseAllPage();
}

// Can be called repeatedly: after the first time there is nothing left to read. The reader is
// given up before it runs, so an exception out of ReadLinkList does not bring it back.
void TVantProjectIndex::ReadPendingLinkList()
{
    if (!FPendingLinkList)
        return;
    // Taken first: reading adds records, which asks for the list again.
    const std::function<QByteArray()> read = std::exchange(FPendingLinkList, nullptr);
    ReadLinkList(read);
}

// An empty function means that the entry cannot be left for later, and ReadComLinkSource then
// reads it at once.
std::function<QByteArray()> TVantProjectIndex::LaterEntryReader(const QString&)
{
    return {};
}

void TVantProjectIndex::ReadLinkList(const std::function<QByteArray()>& read)
{
    pugi::xml_document doc;
    bool readable = true;
    // The call to read() stands inside the try as well, so an entry that does not unpack is
    // treated like text that does not parse.
    try {
        LoadDocument(doc, read());
    } catch (const EFormatError&) {
        readable = false; // the list is a cache of the pages: rebuild it
    }
    const pugi::xml_node root = doc.document_element();
    const QString version = HasAttr(root, "version") ? XmlAttrText(root.attribute("version")) : QStringLiteral("1.0");
    // A list older than LinkSourceVersion is not converted but rebuilt from the pages, and one
    // without a version counts as "1.0". A newer version is accepted.
    if (readable && root && CompareVersion(version, LinkSourceVersion()) >= 0) {
        TLookupText lookup;
        for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
            if (std::strcmp(element.name(), "page") != 0) // as children("page") picks them
                continue;
            // Looked up without a string of its own: the page has the id already.
            const QString& id = lookup.Of(element.attribute("ID"));
            // The id refers to the text inside lookup, which lookup.Of(sourceAttr) overwrites
            // further down. It may be used for finding the page here, but not inside the loop over
            // the links.
            TVantPage* page = FindPageByID(id);
            if (!page)
                page = FMasterModule->GetMasterByID(id);
            if (!page)
                continue;
            for (pugi::xml_node link = element.first_child(); link; link = link.next_sibling()) {
                if (std::strcmp(link.name(), "linkSource") != 0)
                    continue;
                // The attributes in one pass; the first of a name counts, as with
                // node.attribute().
                pugi::xml_attribute sourceAttr, comAttr, typeAttr;
                for (pugi::xml_attribute attr = link.first_attribute(); attr; attr = attr.next_attribute()) {
                    const char* name = attr.name();
                    if (!sourceAttr && std::strcmp(name, "sourcePageID") == 0)
                        sourceAttr = attr;
                    else if (!comAttr && std::strcmp(name, "comID") == 0)
                        comAttr = attr;
                    else if (!typeAttr && std::strcmp(name, "comLinkType") == 0)
                        typeAttr = attr;
                }
                // A record names its source page by the id that page has: the page's
                // string is shared.
                const TVantPageItem* source = FMainModule->UniqueIndexedItem(lookup.Of(sourceAttr));
                // An id that the main module's index does not resolve is stored as the file has
                // it, so the record is kept. A missing or unknown link type counts as a page link.
                page->AppendComLinkSource(source ? source->GetID() : OwnText(sourceAttr), OwnText(comAttr),
                                          ReadEnum(typeAttr, cltPageLink));
            }
            // Once for each page, after all its records are in, instead of after each one as in
            // the rebuild.
            page->CheckAndCleanEqualLinkSource();
        }
        return;
    }
    GetComLinkSourceFromParseAllPage();
}

// Rebuilds the records by reading the links of all pages and masters, loading their documents when
// needed. This costs far more than reading the stored list.
void TVantProjectIndex::GetComLinkSourceFromParseAllPage()
{
    QList<TVantPage*> pages = FMainModule->GetAllChildPages(false);
    for (TVantMasterPage* master : FMasterModule->ToMasterArray())
        pages.append(master);
    for (TVantPage* page : std::as_const(pages)) {
        // Turns the direction round: a link on page A to page B becomes a record of B that names A
        // as its source. Targets are searched among the pages of the main module only, so a link
        // to anything else leaves no record.
        TraverseItemLinks(page, [&](const QString& comID, pugi::xml_node link) {
            TVantPage* target = FindPageByID(XmlAttrText(link.attribute("targetPageID")));
            if (!target)
                return;
            target->AppendComLinkSource(page->GetID(), comID);
            target->CheckAndCleanEqualLinkSource();
        });
    }
}

// Needs the page version and the page tree, so it belongs after ReadMainIndex. With page version
// 2.3 or older, a single page id without a hyphen, such as "a1b2", sets the origin to FmWeb; if
// all ids have one, the origin read from the file stays.
void TVantProjectIndex::FixProjectFrom()
{
    if (CompareVersion(PageParam.Version, QStringLiteral("2.3")) > 0)
        return;
    for (const TVantPage* page : FMainModule->GetAllChildPages(false)) {
        if (!page->GetID().contains(QLatin1Char('-'))) {
            ProjectParam.ProjectFrom = FmWeb;
            return;
        }
    }
}

IVantMasterModule* TVantProjectIndex::GetMasterManager() const
{
    return FMasterModule.get();
}

// Modules are found by the same lookup, hence the IsPage test before the cast. Masters belong to
// another module and have to be asked for separately, as ReadLinkList does.
TVantPage* TVantProjectIndex::FindPageByID(const QString& id) const
{
    TVantPageItem* item = FMainModule->FindPageItemByID(id);
    return item && item->IsPage() ? static_cast<TVantPage*>(item) : nullptr;
}

void TVantProjectIndex::RestoreImagePaths(const pugi::xml_node& root) const
{
    for (const pugi::xml_node& element : Descendants(root, "URL")) {
        const QString key = Text(element);
        // Only a plain key names a cached image; other texts (web addresses, paths) are
        // left alone.
        if (IsValidImageKey(key) && !QFileInfo::exists(key)) {
            // A key without an entity may still have a file in the cache folder, since the upgrade
            // writes files without registering them. If there is no file either, the element keeps
            // its key.
            const TImageCacheEntity* entity = FindImage(key);
            const QString path = entity ? entity->CachePath : ImageCachePath(key);
            if (QFileInfo::exists(path))
                SetText(element, path);
        }
    }
}

void TVantProjectIndex::ReportPageLoadError(TVantPage* page, const QString& error)
{
    qWarning().noquote() << "The page" << page->GetID() << "could not be loaded:" << error;
    if (OnPageLoadError)
        OnPageLoadError(page, error);
}

// ---------------------------------------------------------------------------------
// Writing

void TVantProjectIndex::MakeNewIndex()
{
    // FPrintedModules recognises its document by address, and a new document can get the address
    // of one freed earlier. Clearing it together with each change of document keeps old texts from
    // being taken for the new tree.
    XmlDocument = std::make_unique<pugi::xml_document>();
    FPrintedModules = {}; // the texts printed were of another tree
    pugi::xml_node project = XmlDocument->append_child("project");
    XmlSetAttr(project, "version", IndexVersion());
    XmlSetAttr(project, "name", ProjectParam.Title);
    XmlSetAttr(project, "ID", ProjectParam.ID);
    XmlSetAttr(project, "addTime", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    pugi::xml_node params = project.append_child("params");
    XmlSetAttr(params.append_child("pageParam"), "version", CurrentPageVersion);
    params.append_child("projectParam");
    // The three lists are created empty to fix their order; the Write methods later find them by
    // name and fill them.
    project.append_child("modules");
    project.append_child("masters");
    project.append_child("images");
}

// Brings the whole XML tree up to date and then stores it. WriteMainIndex comes last because it
// prints what the others wrote, and WriteModules must have run before it to refresh the texts that
// IndexText joins.
void TVantProjectIndex::WriteIndex()
{
    ProjectParam.Title = FMainModule->GetTitle();
    if (!XmlDocument || !IndexRoot())
        MakeNewIndex();
    WritePageParam();
    WriteProjectParam();
    WriteModules();
    WriteMasters();
    WriteImages();
    WriteFavoriteColors();
    WriteMainIndex();
}

void TVantProjectIndex::WriteMainIndex()
{
    DocumentStrategy->AddResource(GetMainIndexPath(), IndexText());
}

QByteArray TVantProjectIndex::IndexText()
{
    TPrintedModules& printed = FPrintedModules;
    pugi::xml_node modules = printed.Modules;
    // The kept texts are used only if they belong to this document and cover all children of
    // "modules". If that does not hold, or there are no items, the whole document is printed in
    // the ordinary way.
    if (printed.Document != XmlDocument.get() || !modules || printed.Items.isEmpty() ||
        printed.Items.size() != std::distance(modules.begin(), modules.end()))
        return SaveDocument(*XmlDocument);
    // The text around the elements below "modules": the document printed with them
    // moved aside, where the empty "modules" element stands once in it.
    pugi::xml_node aside = XmlDocument->append_child("aside");
    // Moving keeps each element itself, so the handles in printed.Items stay good and the elements
    // can be put back.
    for (const TPrintedItem& item : std::as_const(printed.Items))
        aside.append_move(item.Element);
    QByteArray around;
    QByteArray empty;
    {
        // Put back however printing ends.
        struct TPutBack {
            pugi::xml_document& Document;
            pugi::xml_node Modules, Aside;
            const QList<TPrintedItem>& Items;
            ~TPutBack()
            {
                // "modules" is empty at this point, so appending in list order restores the order
                // the elements had. The destructor also runs when printing throws, which would
                // otherwise leave the tree without its modules.
                for (const TPrintedItem& item : Items)
                    Modules.append_move(item.Element);
                Document.remove_child(Aside);
            }
        } putBack{*XmlDocument, modules, aside, printed.Items};
        around = SaveDocument(*XmlDocument, true, aside);
        empty = SaveNode(modules, 1);
    }
    const qsizetype at = around.indexOf(empty);
    // The place must be unambiguous. If the empty element's text is not found or is found twice,
    // the full print is used; by now the elements are back in place, so it is complete.
    if (at < 0 || around.indexOf(empty, at + 1) >= 0)
        return SaveDocument(*XmlDocument);
    const auto& [open, close] = ModulesAroundChildren();
    QByteArray text;
    // Items not printed yet count as 0 here, so the buffer may still have to grow for them.
    text.reserve(around.size() + open.size() + close.size() +
                 std::accumulate(printed.Items.cbegin(), printed.Items.cend(), qsizetype(0),
                                 [](qsizetype n, const TPrintedItem& item) { return n + item.Text.size(); }));
    text.append(around.constData(), at).append(open);
    for (TPrintedItem& item : printed.Items) {
        // A null text marks an item that WriteModules found changed or new. It is printed now and
        // kept, so that the next save can use it again.
        if (item.Text.isNull())
            item.Text = SaveNode(item.Element, 2);
        text.append(item.Text);
    }
    // The rest begins after the empty element. With 500 bytes around, an empty element of 14 bytes
    // and at = 300, the first 300 bytes were taken above and 500 - 300 - 14 = 186 follow here.
    text.append(close).append(around.constData() + at + empty.size(), around.size() - at - empty.size());
    return text;
}

void TVantProjectIndex::WritePageParam()
{
    pugi::xml_node pageParam = ForceChild(ForceChild(IndexRoot(), "params"), "pageParam");
    XmlClearNode(pageParam);
    XmlSetAttr(pageParam, "version", CurrentPageVersion);
}

void TVantProjectIndex::WriteProjectParam()
{
    pugi::xml_node project = IndexRoot();
    XmlSetAttr(project, "ID", ProjectParam.ID);
    XmlSetAttr(project, "name", ProjectParam.Title);
    pugi::xml_node projectParam = ForceChild(ForceChild(project, "params"), "projectParam");
    XmlClearNode(projectParam);
    const TVantProjectParams& params = ProjectParam.Params;
    // The same test as in ReadProjectParam, so that what is left out here is what the reader sets
    // to fixed values anyway. The size is written as "(375,667)", the form ParseSizeText takes
    // apart.
    const bool mobile = params.VantPlatform == MtMobile || params.VantPlatform == MtPad;
    XmlSetAttr(projectParam, "version", IndexVersion());
    SetEnumAttr(projectParam, "platform", params.VantPlatform);
    if (mobile) {
        SetEnumAttr(projectParam, "orientation", params.ScreenOrientation);
        XmlSetAttr(projectParam, "mobileScreenScale", XmlSingleText(params.PageScale));
    }
    XmlSetAttr(projectParam, "pageSize",
               QStringLiteral("(%1,%2)").arg(params.FDefaultPageSize.width()).arg(params.FDefaultPageSize.height()));
    XmlSetAttr(projectParam, "backgroundColor", QString::number(params.BackgroundColor));
    XmlSetAttr(projectParam, "fontSize", QString::number(params.DefaultFontSize));
    XmlSetAttr(projectParam, "fontFamily", params.DefaultFontFamily);
    SetEnumAttr(projectParam, "from", ProjectParam.ProjectFrom);
    if (params.VantPlatform == MtWeb)
        XmlSetAttr(projectParam, "webDemoPreviewCenter", XmlBoolText(ProjectParam.WebDemoPreviewCenter));
}

void TVantProjectIndex::WriteItemImages(pugi::xml_node element, pugi::xml_node& next, const TVantPage* page)
{
    // Nothing is taken for a page without images. If an "images" element from an earlier save
    // stands at the cursor, the caller's next TakeChild or RemoveFrom takes it away.
    if (page->ImageKeys().isEmpty())
        return;
    int& edits = FIndexEdits;
    pugi::xml_node images = TakeChild(element, next, "images", edits);
    if (images.first_attribute()) {
        images.remove_attributes();
        ++edits;
    }
    pugi::xml_node image = images.first_child();
    for (const QString& key : page->ImageKeys()) {
        pugi::xml_node keyElement = TakeChild(images, image, "image", edits);
        RemoveFrom(keyElement, keyElement.first_child(), edits);
        // The writer is a temporary: its destructor runs at the end of this statement and removes
        // any attributes after "key".
        TAttrWriter(keyElement, edits).Set("key", key);
    }
    RemoveFrom(images, image, edits);
}

// Writes a page or module with all below it, reusing the element at the cursor when its kind fits.
// An element is matched by position and name, not by id, so after a reordering the same element
// may come to hold another page. Each change made on the way adds to FIndexEdits, which
// WriteModules relies on.
pugi::xml_node TVantProjectIndex::WritePageItem(pugi::xml_node parentElement, pugi::xml_node& next,
                                                const TVantPageItem* child)
{
    int& edits = FIndexEdits;
    if (child->IsPage()) {
        const auto* page = static_cast<const TVantPage*>(child);
        pugi::xml_node element = TakeChild(parentElement, next, "page", edits);
        {
            TAttrWriter attrs(element, edits);
            attrs.Set("name", page->GetTitle().trimmed());
            attrs.Set("ID", page->GetID());
            // The codes as read when nobody asked for them.
            attrs.SetCode("code", page->RandomCodeToWrite());
            attrs.SetCode("thumbCode", page->ThumbCodeToWrite());
            attrs.SetKey("status", EnumKey(page->GetPageStatus()));
            // Written only when true, since ReadPage takes a missing attribute as false. A
            // module's expanded state is written in both cases.
            if (page->GetIsLastOpen())
                attrs.Set("isLastOpen", XmlBoolText(true));
            if (page->GetIsExpanded())
                attrs.Set("expanded", XmlBoolText(true));
        }
        pugi::xml_node below = element.first_child();
        // The images come first, and the cursor then moves on to the pages below. What is left
        // after both belongs to pages that are no longer here and is removed.
        WriteItemImages(element, below, page);
        WritePageItems(element, below, page);
        RemoveFrom(element, below, edits);
        return element;
    }
    pugi::xml_node element = TakeChild(parentElement, next, "module", edits);
    {
        TAttrWriter attrs(element, edits);
        attrs.Set("name", child->GetTitle().trimmed());
        attrs.Set("ID", child->GetID());
        attrs.Set("expanded", XmlBoolText(child->GetIsExpanded()));
    }
    pugi::xml_node below = element.first_child();
    WritePageItems(element, below, child);
    RemoveFrom(element, below, edits);
    return element;
}

void TVantProjectIndex::WritePageItems(pugi::xml_node parentElement, pugi::xml_node& next, const TVantPageItem* item)
{
    for (const TVantPageItem* child : item->Items())
        WritePageItem(parentElement, next, child);
}

void TVantProjectIndex::WriteModules()
{
    // Written into the elements of the last save (or of the file read): the same tree as
    // written anew, at the cost of the values that changed.
    pugi::xml_node modules = ForceChild(IndexRoot(), "modules");
    if (modules.first_attribute()) {
        modules.remove_attributes();
        ++FIndexEdits;
    }
    // The text printed last for each element below "modules" stands while nothing was
    // written into it since.
    const bool printedHere = FPrintedModules.Document == XmlDocument.get() && FPrintedModules.Modules == modules;
    QList<TPrintedItem> items;
    items.reserve(FMainModule->Items().size());
    pugi::xml_node next = modules.first_child();
    for (const TVantPageItem* child : FMainModule->Items()) {
        // The counter is noted before the item is written; if it has not moved afterwards, nothing
        // in that subtree changed. With three modules and a page renamed in the second, the first
        // and third keep their texts and the second gets a null one, so IndexText prints that one
        // alone.
        const int edits = FIndexEdits;
        const pugi::xml_node element = WritePageItem(modules, next, child);
        const qsizetype i = items.size();
        const bool same = printedHere && FIndexEdits == edits && i < FPrintedModules.Items.size() &&
            FPrintedModules.Items.at(i).Element == element;
        items.append({element, same ? FPrintedModules.Items.at(i).Text : QByteArray()});
    }
    RemoveFrom(modules, next, FIndexEdits);
    // Replaced only now, because the loop above still compares with the previous items and takes
    // its texts from them.
    FPrintedModules = {XmlDocument.get(), modules, std::move(items)};
}

void TVantProjectIndex::WriteMasters()
{
    pugi::xml_node masters = ForceChild(IndexRoot(), "masters");
    XmlClearNode(masters);
    for (const TVantMasterPage* master : FMasterModule->ToMasterArray()) {
        pugi::xml_node element = masters.append_child("master");
        XmlSetAttr(element, "name", master->GetTitle());
        XmlSetAttr(element, "ID", master->GetID());
        XmlSetAttr(element, "createDate", master->GetCreateDate().toString(QLatin1String(CreateDateFormat)));
        // The master's element is new and has no children, so a null cursor is right: TakeChild
        // then only appends.
        pugi::xml_node none;
        WriteItemImages(element, none, master);
    }
}

// Writes the registered keys in the order they were added, so images dropped by RemoveImage vanish
// from the index here.
void TVantProjectIndex::WriteImages()
{
    pugi::xml_node images = ForceChild(IndexRoot(), "images");
    XmlClearNode(images);
    for (const QString& key : std::as_const(FImageKeys))
        XmlSetAttr(images.append_child("image"), "key", key);
}

void TVantProjectIndex::WriteFavoriteColors()
{
    pugi::xml_node favoriteColors = ForceChild(ForceChild(IndexRoot(), "others"), "favoriteColors");
    XmlClearNode(favoriteColors);
    for (const std::unique_ptr<TColorValue>& color : ProjectParam.FavoriteColors) {
        pugi::xml_node element = favoriteColors.append_child("favoriteColor");
        XmlSetAttr(element, "color", QString::number(color->Color));
        SetEnumAttr(element, "fillKind", color->FillKind);
        // Written for solid colours too, because ReadFavoriteColors refuses an entry without a
        // gradient.
        pugi::xml_node gradient = element.append_child("gradient");
        XmlSetAttr(gradient, "startColor", QString::number(color->Gradient.Color));
        XmlSetAttr(gradient, "endColor", QString::number(color->Gradient.Color1));
        XmlSetAttr(gradient, "startRatio", XmlSingleText(color->Gradient.ColorRatio));
        XmlSetAttr(gradient, "endRatio", XmlSingleText(color->Gradient.ColorRatio1));
        XmlSetAttr(gradient, "angle", QString::number(color->Gradient.Angle));
    }
}

void TVantProjectIndex::WriteComLinkSource()
{
    QList<TVantPage*> pages = FMainModule->GetAllChildPages(false);
    for (TVantMasterPage* master : FMasterModule->ToMasterArray())
        pages.append(master);
    // Collects all that the list depends on in two flat rows. A page P with two records gives the
    // texts P, source, component, source, component and the numbers 2, type, type; the count shows
    // where one page ends, so equal rows mean an equal list.
    TWrittenLinkList written;
    for (TVantPage* page : std::as_const(pages)) {
        // Done before the records are collected, so the comparison and the XML below both see the
        // cleaned records.
        page->CheckAndCleanEqualLinkSource();
        const QList<TVantComLinkSource*>& records = page->ComLinkSources();
        if (records.isEmpty())
            continue;
        written.Texts.append(page->GetID());
        written.Numbers.append(int(records.size()));
        for (const TVantComLinkSource* record : records) {
            written.Texts.append(record->SourcePageID());
            written.Texts.append(record->ComID());
            written.Numbers.append(int(record->ComLinkType()));
        }
    }
    // The XML is built and printed only if something differs from the list written last. Otherwise
    // the bytes kept from then are stored again.
    if (!FWrittenLinkList || FWrittenLinkList->Texts != written.Texts || FWrittenLinkList->Numbers != written.Numbers) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("LinkSources");
        XmlSetAttr(root, "version", LinkSourceVersion());
        for (TVantPage* page : std::as_const(pages)) {
            if (page->ComLinkSources().isEmpty())
                continue;
            pugi::xml_node element = root.append_child("page");
            XmlSetAttr(element, "ID", page->GetID());
            for (const TVantComLinkSource* record : page->ComLinkSources()) {
                pugi::xml_node link = element.append_child("linkSource");
                XmlSetAttr(link, "sourcePageID", record->SourcePageID());
                XmlSetAttr(link, "comID", record->ComID());
                SetEnumAttr(link, "comLinkType", record->ComLinkType());
            }
        }
        written.Bytes = SaveDocument(doc);
        FWrittenLinkList = std::move(written);
    }
    DocumentStrategy->AddResource(GetComLinkSourcePath(), FWrittenLinkList->Bytes);
}
