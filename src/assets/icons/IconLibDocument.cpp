/*
 * Moves icon libraries between their enciphered file form and memory. Reading deciphers the file
 * into FResStream, opens that buffer as a ZIP archive and parses its entry Index.xml; pictures are
 * then fetched from the open archive one at a time by id. Packing runs the other way: names and
 * ids are checked, an archive is built in memory, read back and enciphered. The open archive reads
 * straight from FResStream, so the buffer must stay unchanged until the archive is discarded.
 */
#include "assets/icons/IconLibDocument.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>
#include <zip.h>

#include "foundation/core/XmlValues.h"
#include "foundation/platform/ZipTools.h"
#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"

namespace {

// A missing child gives an empty string, not an error, because pugixml answers queries on null
// nodes with empty values.
QString ChildTextTrimmed(const pugi::xml_node& ANode, const char* AName)
{
    return QString::fromUtf8(ANode.child(AName).text().get()).trimmed();
}

// The header keeps the handle as a void pointer and so does without zip.h; this cast gives it its
// type back.
zip_t* ArchiveHandle(void* AHandle)
{
    return static_cast<zip_t*>(AHandle);
}

} // namespace

// Apart from XML that does not load, nothing is refused here: absent elements and attributes come
// out as empty texts, priority 0 or flags left false, and an index without items gives an empty
// list.
TIconLibDocument TIconLibDocument::Parse(const QByteArray& AXml)
{
    pugi::xml_document doc;
    QString error;
    if (!XmlLoadBounded(doc, AXml.constData(), size_t(AXml.size()), pugi::encoding_auto, &error))
        throw EIconLibError("icon library index: " + error.toStdString());
    TIconLibDocument result;
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node params = root.child("params");
    result.FLibParams.HasOwnerType =
        EnumValueFromName(XmlAttrText(params.attribute("OwnerType")), result.FLibParams.OwnerType);
    result.FLibParams.HasSortType =
        EnumValueFromName(XmlAttrText(params.attribute("SortType")), result.FLibParams.SortType);
    for (const pugi::xml_node item : root.child("items").children()) {
        // Comments and stray text are children too and are skipped. The element's name is not
        // checked, so any element under items counts as an item.
        if (item.type() != pugi::node_element)
            continue;
        TIconLibItem entry;
        // The id is also the name of the picture's archive entry, so this trimmed form is what the
        // lookup uses later.
        entry.ID = XmlAttrText(item.attribute("id")).trimmed();
        const pugi::xml_node group = item.child("group");
        entry.Priority = group.attribute("priority").as_int(0);
        entry.GroupZn = ChildTextTrimmed(group, "zhCN");
        entry.GroupEn = ChildTextTrimmed(group, "enUS");
        const pugi::xml_node search = item.child("searchKey");
        entry.SearchZn = ChildTextTrimmed(search, "zhCN");
        entry.SearchEn = ChildTextTrimmed(search, "enUS");
        entry.SearchSpell = ChildTextTrimmed(search, "zhSpell");
        result.FLibItemList.append(entry);
    }
    return result;
}

// Builds the same tree that Parse walks, so an element or attribute renamed in one must be renamed
// in the other.
QByteArray TIconLibDocument::Write() const
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = doc.append_child("IconLib");
    pugi::xml_node params = root.append_child("params");
    // A false flag leaves the attribute out. Writing the default value instead would turn
    // "unknown" into a definite owner type or sort type on the next read.
    if (FLibParams.HasOwnerType)
        params.append_attribute("OwnerType").set_value(EnumValueName(FLibParams.OwnerType).toUtf8().constData());
    if (FLibParams.HasSortType)
        params.append_attribute("SortType").set_value(EnumValueName(FLibParams.SortType).toUtf8().constData());
    pugi::xml_node items = root.append_child("items");
    const auto text = [](pugi::xml_node AParent, const char* AName, const QString& AText) {
        AParent.append_child(AName).text().set(AText.toUtf8().constData());
    };
    for (const TIconLibItem& entry : FLibItemList) {
        pugi::xml_node item = items.append_child("item");
        item.append_attribute("id").set_value(entry.ID.toUtf8().constData());
        pugi::xml_node group = item.append_child("group");
        group.append_attribute("priority").set_value(entry.Priority);
        text(group, "zhCN", entry.GroupZn);
        text(group, "enUS", entry.GroupEn);
        pugi::xml_node search = item.append_child("searchKey");
        text(search, "zhCN", entry.SearchZn);
        text(search, "enUS", entry.SearchEn);
        text(search, "zhSpell", entry.SearchSpell);
    }
    std::ostringstream out;
    // The declaration added above replaces the one pugixml would write itself, so its encoding
    // text has to agree with the encoding passed here.
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    const std::string bytes = out.str();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// =======================================================================================
// reading a library file

TIconLoadStrategy::~TIconLoadStrategy()
{
    Release();
    ReleaseDocument();
}

// Can be called again for another file: what the previous one left open is let go first. FFilename
// keeps the new name even when loading fails.
void TIconLoadStrategy::SetFilename(const QString& AFileName)
{
    Release();
    ReleaseDocument();
    FFilename = AFileName;
    try {
        QFile file(AFileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EIconLibError("icon library cannot be opened");
        // The cipher adds a header, at most one block of padding and a tag.
        if (file.size() > KMaxIconLibBytes + 64)
            throw EIconLibError("icon library too large");
        const QByteArray cipher = file.readAll();
        std::optional<QByteArray> plain = TDesUtil::DecryptBytes(cipher, IconLibraryKey());
        // The file check lets through 64 bytes more than an archive may have (67108928 against
        // 67108864), so the deciphered size is checked separately.
        if (!plain || plain->size() > KMaxIconLibBytes)
            throw EIconLibError("icon library cannot be deciphered");
        // The source made below neither copies nor owns the bytes (its third argument is 0), so
        // they have to sit in the member before it is created.
        FResStream = std::move(*plain);
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source =
            zip_source_buffer_create(FResStream.constData(), zip_uint64_t(FResStream.size()), 0, &error);
        if (!source) {
            zip_error_fini(&error);
            throw EIconLibError("icon library archive cannot be read");
        }
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (!archive) {
            // Only a successful open takes the source over; after a failed one it still belongs to
            // this method.
            zip_source_free(source);
            throw EIconLibError("icon library is no archive");
        }
        // Stored before the index is parsed, because ReadEntry works on FZipFile and the handler
        // below discards the archive through it.
        FZipFile = archive;
        FLibDocument =
            std::make_unique<TIconLibDocument>(TIconLibDocument::Parse(ReadEntry(QStringLiteral("Index.xml"))));
    } catch (...) {
        Release();
        ReleaseDocument();
        throw;
    }
}

// Serves the index and the pictures alike. The stated size is checked before the buffer is
// allocated, so an oversized entry costs no memory.
QByteArray TIconLoadStrategy::ReadEntry(const QString& AName)
{
    zip_t* archive = ArchiveHandle(FZipFile);
    if (!archive)
        throw EIconLibError("icon library not open");
    const QByteArray name = AName.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw EIconLibError("icon library entry missing");
    if (stat.size > zip_uint64_t(KMaxIconEntryBytes))
        throw EIconLibError("icon library entry too large");
    // Opened by the index that zip_stat found, so the bytes come from the very entry whose size
    // was checked.
    zip_file_t* entry = zip_fopen_index(archive, stat.index, 0);
    if (!entry)
        throw EIconLibError("icon library entry cannot be read");
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(entry, bytes.data(), stat.size);
    // An entry that holds more than it says is refused as well.
    char extra = 0;
    // Reading past the stated size also lets libzip report a checksum error at the end of the
    // data; its -1 is refused below just like a surplus byte.
    const zip_int64_t beyond = read == zip_int64_t(stat.size) ? zip_fread(entry, &extra, 1) : 0;
    zip_fclose(entry);
    if (read != zip_int64_t(stat.size) || beyond != 0)
        throw EIconLibError("icon library entry damaged");
    return bytes;
}

// The lock keeps two extractions from using the one archive handle at once. SetFilename and
// Release do not take it, so they must not run alongside. After an exception AStream is empty.
void TIconLoadStrategy::ExtractThumbStreamByID(const QString& AID, QByteArray& AStream)
{
    QMutexLocker lock(&FLoadCritical);
    AStream.clear();
    AStream = ReadEntry(AID);
}

// The archive goes first because it reads from FResStream. Nothing is written back, a second call
// does nothing, and the parsed index stays usable.
void TIconLoadStrategy::Release()
{
    if (zip_t* archive = ArchiveHandle(FZipFile))
        zip_discard(archive);
    FZipFile = nullptr;
    FResStream = QByteArray();
}

// Pointers obtained from GetLibDocument are invalid after this.
void TIconLoadStrategy::ReleaseDocument()
{
    FLibDocument.reset();
}

// SetFilename deciphers with this key, so PackIconLibrary has to be given the same one for its
// result to be readable.
QString IconLibraryKey()
{
    return TKeyProvider::Key(TBuiltInKey::IconLibrary);
}

// =======================================================================================
// writing a library file

QByteArray PackIconLibrary(const TIconLibDocument& AIndex, const QList<std::pair<QString, QByteArray>>& APictures,
                           const QString& AKey)
{
    QSet<QString> names;
    for (const auto& [name, bytes] : APictures) {
        if (!IsSafeZipEntryName(name) || name == QLatin1String("Index.xml") || names.contains(name))
            throw EIconLibError("icon picture name refused: " + name.toStdString());
        names.insert(name);
    }
    // Each id needs a picture of exactly that name. The reverse is not required: a picture that no
    // item mentions is packed all the same.
    QSet<QString> ids;
    for (const TIconLibItem& item : AIndex.FLibItemList) {
        if (ids.contains(item.ID))
            throw EIconLibError("icon id repeated: " + item.ID.toStdString());
        if (!names.contains(item.ID))
            throw EIconLibError("icon without picture: " + item.ID.toStdString());
        ids.insert(item.ID);
    }

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        throw EIconLibError("archive cannot be made");
    }
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(target);
        throw EIconLibError("archive cannot be made");
    }
    // The archive writes into the source, which must outlive zip_close.
    zip_source_keep(target);
    // Gives up both references to the target, the archive's through zip_discard and the one kept
    // above, then throws, so code after a call of it is not reached.
    const auto fail = [&](const char* AWhat) {
        zip_discard(archive);
        zip_source_free(target);
        throw EIconLibError(AWhat);
    };
    // libzip reads the entry bytes only during zip_close, so this list must stay alive and
    // unchanged until then.
    QList<std::pair<QString, QByteArray>> entries;
    entries.append({QStringLiteral("Index.xml"), AIndex.Write()});
    entries += APictures;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* data = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!data)
            fail("archive entry cannot be made");
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            fail("archive entry cannot be added");
        }
        // Pictures are compressed already: stored as they are, they are read without a
        // second inflate.
        if (name != QLatin1String("Index.xml") &&
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
            fail("archive entry cannot be stored");
        // A fixed time, so the same input packs to the same archive.
        zip_file_set_dostime(archive, zip_uint64_t(index), 0, 0x21 /* 1980-01-01 */, 0);
    }
    // A failed zip_close leaves the archive open, which is why it can still be discarded.
    if (zip_close(archive) != 0) {
        fail("archive cannot be written");
    }
    // Stays empty when opening, measuring or reading fails, so the one check after the source is
    // freed covers these cases.
    QByteArray plain;
    if (zip_source_open(target) == 0) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(target, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            plain.resize(qsizetype(stat.size));
            if (zip_source_read(target, plain.data(), stat.size) != zip_int64_t(stat.size))
                plain.clear();
        }
        zip_source_close(target);
    }
    zip_source_free(target);
    if (plain.isEmpty())
        throw EIconLibError("archive cannot be read back");
    std::optional<QByteArray> cipher = TDesUtil::EncryptBytes(plain, AKey);
    if (!cipher)
        throw EIconLibError("icon library cannot be enciphered");
    return *cipher;
}
