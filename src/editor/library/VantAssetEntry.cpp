/*
 * Tells whether an asset document suits a platform and writes, reads and checks the mark that
 * gives a library its type. The mark is a short text, kept as a file in a folder library and as an
 * entry in a zip library; both forms share its name, its text and the parser MarkValue. Writing to
 * a zip takes effect at zip_close, and until then the handle drops the changes on any exit. The
 * read methods throw on a bad mark, while the import check answers false.
 */
#include "editor/library/VantAssetEntry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <zip.h>

#include "components/ComSheetText.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"

namespace {

bool IsDeviceKind(TVantPlatform APlatform)
{
    return APlatform == MtMobile || APlatform == MtPad;
}

bool IsScreenKind(TVantPlatform APlatform)
{
    return APlatform == MtDesktop || APlatform == MtWeb || APlatform == MtBlank;
}

} // namespace

bool TAssetTools::ComparePlatform(const QString& AXml, TVantPlatform APlatform)
{
    if (AXml.isEmpty())
        return false;
    // Only the root element's start tag is read: a document that breaks further on is
    // still of its platform (reading it in full is the caller's step).
    const QByteArray text = AXml.toUtf8();
    pugi::xml_document doc;
    // The parse result is ignored on purpose: pugixml keeps the nodes it read before an error, so
    // the root's attributes can still be used.
    doc.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    TVantPlatform platform = MtMobile;
    if (!EnumValueFromName(XmlAttrText(root.attribute("platform")), platform))
        return false;
    // Platforms match by group, not by equality: an MtPad document suits MtMobile but not MtWeb. A
    // platform in neither group matches nothing.
    return (IsDeviceKind(platform) && IsDeviceKind(APlatform)) || (IsScreenKind(platform) && IsScreenKind(APlatform));
}

// =======================================================================================
// library marks

namespace {

constexpr qint64 KMaxMarkBytes = 4096;

// The value the mark text names: the trimmed value of its "LibType" line, or, with
// ABareName, the whole trimmed text when no such line is there.
QString MarkValue(const QByteArray& AText, bool ABareName)
{
    const QString text = QString::fromUtf8(AText);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (const QString& line : lines) {
        const qsizetype equal = line.indexOf(QLatin1Char('='));
        if (equal < 0)
            continue;
        // Spaces around name and value do not count: " LibType = X " gives "X". The first such
        // line wins, even when its value is empty.
        if (line.left(equal).trimmed() == QLatin1String("LibType"))
            return line.mid(equal + 1).trimmed();
    }
    return ABareName ? text.trimmed() : QString();
}

struct TZipHandle {
    zip_t* Archive = nullptr;
    ~TZipHandle()
    {
        // Discarding closes the archive without writing, so an exception on the way leaves the
        // file as it was.
        if (Archive)
            zip_discard(Archive);
    }
};

// Opens an archive; a file that is no archive raises EFormatError with its name.
void OpenArchive(TZipHandle& AHandle, const QString& AZipFile, int AFlags)
{
    int errorCode = 0;
    AHandle.Archive = zip_open(QFile::encodeName(AZipFile).constData(), AFlags, &errorCode);
    if (!AHandle.Archive)
        throw EFormatError(AZipFile);
}

// The mark entry's bytes; false when the archive has none (or it is too large to be one).
bool ReadMarkEntry(zip_t* AArchive, QByteArray& AText)
{
    const QByteArray name = TAssetTools::LibMarkFileName().toUtf8();
    const zip_int64_t index = zip_name_locate(AArchive, name.constData(), 0);
    if (index < 0)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is checked before the buffer is made from it. An entry without a known size or
    // above 4096 bytes counts as no mark.
    if (zip_stat_index(AArchive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(KMaxMarkBytes))
        return false;
    zip_file_t* file = zip_fopen_index(AArchive, zip_uint64_t(index), 0);
    if (!file)
        return false;
    AText.resize(qsizetype(stat.size));
    const zip_int64_t read = AText.isEmpty() ? 0 : zip_fread(file, AText.data(), stat.size);
    zip_fclose(file);
    // A short read or an error (-1) differs from the stated size and gives false.
    return read == zip_int64_t(stat.size);
}

} // namespace

QString TAssetTools::LibMarkFileName()
{
    return QStringLiteral("vantup.property");
}

QByteArray TAssetTools::LibMarkText(TLibType ALibType)
{
    return QByteArrayLiteral("LibType=") + EnumValueName(ALibType).toUtf8();
}

void TAssetTools::AddLibMarkForDiskLib(const QString& AFolder, TLibType ALibType)
{
    const QString fileName = QDir(AFolder).filePath(LibMarkFileName());
    QFile::remove(fileName);
    SaveFileSafely(fileName, LibMarkText(ALibType));
}

void TAssetTools::AddLibMarkForZipLib(const QString& AZipFile, TLibType ALibType)
{
    TZipHandle handle;
    OpenArchive(handle, AZipFile, 0);
    const QByteArray name = LibMarkFileName().toUtf8();
    const zip_int64_t old = zip_name_locate(handle.Archive, name.constData(), 0);
    // The old mark is deleted first, so that the add below does not meet an entry of the same
    // name.
    if (old >= 0)
        zip_delete(handle.Archive, zip_uint64_t(old));
    const QByteArray text = LibMarkText(ALibType);
    // Allocated with malloc because the last argument of zip_source_buffer makes libzip release it
    // with free. It must outlive this block of calls, as libzip reads it only in zip_close.
    void* copy = std::malloc(size_t(text.size()));
    if (!copy)
        throw EFileSaveError(AZipFile);
    std::memcpy(copy, text.constData(), size_t(text.size()));
    zip_source_t* source = zip_source_buffer(handle.Archive, copy, zip_uint64_t(text.size()), 1);
    if (!source) {
        // Without a source the buffer still belongs to this method.
        std::free(copy);
        throw EFileSaveError(AZipFile);
    }
    const zip_int64_t index = zip_file_add(handle.Archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The source owns the buffer by now, so freeing the source frees both. After a successful
        // zip_file_add the archive owns the source.
        zip_source_free(source);
        throw EFileSaveError(AZipFile);
    }
    if (zip_set_file_compression(handle.Archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0)
        throw EFileSaveError(AZipFile);
    const int closed = zip_close(handle.Archive);
    if (closed != 0)
        throw EFileSaveError(AZipFile);
    // A successful zip_close has freed the archive, so the handle must not discard it again. After
    // a failed one it is still open, and the handle does discard it.
    handle.Archive = nullptr;
}

TLibType TAssetTools::ReadLibMarkByDiskLib(const QString& AMarkFile)
{
    QFile file(AMarkFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EAssetLibTypeError(AMarkFile);
    TLibType result = LtCom;
    // At most the first 4096 bytes are looked at; a missing LibType line or an unknown type name
    // is an error.
    if (!EnumValueFromName(MarkValue(file.read(KMaxMarkBytes), false), result))
        throw EAssetLibTypeError(AMarkFile);
    return result;
}

// A file that is no archive raises EFormatError; an archive with a missing or unknown mark raises
// EAssetLibTypeError.
TLibType TAssetTools::ReadLibMarkByZipLib(const QString& AZipFile)
{
    TZipHandle handle;
    OpenArchive(handle, AZipFile, ZIP_RDONLY);
    QByteArray text;
    TLibType result = LtCom;
    if (!ReadMarkEntry(handle.Archive, text) || !EnumValueFromName(MarkValue(text, false), result))
        throw EAssetLibTypeError(AZipFile);
    return result;
}

bool TAssetTools::ValidateImportLibMark(const QString& AZipFile, TLibType ALibType)
{
    try {
        TZipHandle handle;
        OpenArchive(handle, AZipFile, ZIP_RDONLY);
        QByteArray text;
        if (!ReadMarkEntry(handle.Archive, text))
            return false;
        const QString name = EnumValueName(ALibType);
        // Also accepts a mark that consists of exactly the type's name, without "LibType=", which
        // the two read methods reject.
        return MarkValue(text, false) == name || QString::fromUtf8(text) == name;
    } catch (...) {
        return false;
    }
}

bool TAssetTools::ValidateAddComXMLSource(const QString& AXml)
{
    const QByteArray text = NormalizedComSheet(AXml);
    pugi::xml_document doc;
    QString error;
    // Empty or unreadable XML throws, with a fixed text if the parser gave none. Readable XML with
    // another root only returns false, so callers have to handle both.
    if (text.isEmpty() || !XmlLoadBounded(doc, text.constData(), size_t(text.size()), pugi::encoding_utf8, &error))
        throw EFormatError(error.isEmpty() ? QStringLiteral("XML Data not support.") : error);
    const QString root = QString::fromUtf8(doc.document_element().name());
    return root == KComLibraryRootName || root == QLatin1String("vantup");
}
