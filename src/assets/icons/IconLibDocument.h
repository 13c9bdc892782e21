#pragma once
// The icon library file (".vki"): a ZIP archive, enciphered as a whole, that holds the
// index "Index.xml" and one picture per icon named by the icon's id. The index names the
// library's owner and place in the list and, per icon, its tag and search words.
//
// Library files travel inside demo packages, so reading them is bounded: the file and its
// deciphered archive at most KMaxIconLibBytes, every entry's size checked before it is
// read, the index parsed with the depth bound of the XML readers.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <memory>
#include <stdexcept>
#include <utility>

#include "foundation/core/VantTypes.h"

inline constexpr qint64 KMaxIconLibBytes = qint64(64) << 20;
// A single entry (the index or a picture) larger than this is refused.
inline constexpr qint64 KMaxIconEntryBytes = qint64(16) << 20;

// A library file that cannot be read, deciphered or parsed, or a missing entry.
class EIconLibError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Who made a library and where it goes in the list; a value name the index does not
// know leaves its flag false (the library then counts as neither value).
struct TIconLibParams {
    TIconOwnerType OwnerType = CtCustom;
    TIconSortType SortType = StNone;
    bool HasOwnerType = false;
    bool HasSortType = false;
};

struct TIconLibItem {
    QString ID;
    qint32 Priority = 0;
    QString GroupZn;
    QString GroupEn;
    QString SearchZn;
    QString SearchEn;
    QString SearchSpell;
};

class TIconLibDocument {
public:
    TIconLibParams FLibParams;
    QList<TIconLibItem> FLibItemList;

    // Parses an index; raises EIconLibError for malformed or too deep XML.
    static TIconLibDocument Parse(const QByteArray& AXml);
    // The index as written by the packer (the element names the reader expects).
    QByteArray Write() const;
};

class IIconLoadStrategy {
public:
    virtual ~IIconLoadStrategy() = default;
    virtual void SetFilename(const QString& AFileName) = 0;
    virtual const TIconLibDocument* GetLibDocument() const = 0;
    virtual void ExtractThumbStreamByID(const QString& AID, QByteArray& AStream) = 0;
    virtual void Release() = 0;
    virtual void ReleaseDocument() = 0;
};

// Opens one library file: deciphered into memory, opened as an archive, its index parsed.
class TIconLoadStrategy : public IIconLoadStrategy {
public:
    TIconLoadStrategy() = default;
    ~TIconLoadStrategy() override;
    TIconLoadStrategy(const TIconLoadStrategy&) = delete;
    TIconLoadStrategy& operator=(const TIconLoadStrategy&) = delete;

    // Reads, deciphers and opens the file and parses its index; raises EIconLibError
    // (nothing stays open then).
    void SetFilename(const QString& AFileName) override;
    const TIconLibDocument* GetLibDocument() const override { return FLibDocument.get(); }
    // The bytes of the entry named by the id; raises EIconLibError for a missing entry
    // or one too large.
    void ExtractThumbStreamByID(const QString& AID, QByteArray& AStream) override;
    void Release() override;
    void ReleaseDocument() override;

private:
    QByteArray ReadEntry(const QString& AName);

    void* FZipFile = nullptr;
    QString FFilename;
    QByteArray FResStream;
    std::unique_ptr<TIconLibDocument> FLibDocument;
    QMutex FLoadCritical;
};

// The key text library files are enciphered with.
QString IconLibraryKey();

// Packs an index and the pictures (entry name, bytes) into the enciphered library bytes.
// Raises EIconLibError when an entry name is unsafe or repeated, an index item has no
// picture, or an id repeats.
QByteArray PackIconLibrary(const TIconLibDocument& AIndex, const QList<std::pair<QString, QByteArray>>& APictures,
                           const QString& AKey);
