#pragma once
// What the page editor hands to a user's asset library: one entry describing an item
// that is to become an asset, and the small library interface the editor adds through.
// The asset libraries implement the interface; the editor never includes them.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "foundation/core/VantTypes.h"

struct TVantAssetEntry {
    // Wanted title; empty lets the library choose one.
    QString Name;
    // The XML text of the item (a component sheet, an image component or a page document).
    QString Source;
    // The thumbnail; the caller keeps it.
    QImage Thumb;
    // The platform of the project the item comes from.
    TVantPlatform VantPlatform = MtMobile;
    // The measured size written into the asset (0 when not given).
    quint32 Width = 0;
    quint32 Height = 0;
};

// A library the editor adds to (components, images or page templates).
class IVantAssetLib {
public:
    virtual ~IVantAssetLib() = default;
    // Makes an asset of the entry. Errors reach the caller (EFileNotFound for a missing
    // picture file).
    virtual void Add(const TVantAssetEntry& AEntry) = 0;
};

class TAssetTools {
public:
    TAssetTools() = delete;
    // Whether an item's XML (its root's "platform") may be placed on a page of the target
    // platform: phone and tablet items mix, desktop, web and blank items mix, and an item
    // without a valid platform (or an empty text) fits nowhere.
    static bool ComparePlatform(const QString& AXml, TVantPlatform APlatform);

    // The name of the mark file that tells which kind of library a folder or archive holds.
    static QString LibMarkFileName();
    // The mark's whole content: "LibType=" and the kind's value name, no line break.
    static QByteArray LibMarkText(TLibType ALibType);
    // Writes the mark file into the folder (replacing one that is there). Raises
    // EFileSaveError when it cannot be written.
    static void AddLibMarkForDiskLib(const QString& AFolder, TLibType ALibType);
    // Replaces the archive's mark entry by a deflated one for the kind. A file that is no
    // archive raises EFormatError with the file name.
    static void AddLibMarkForZipLib(const QString& AZipFile, TLibType ALibType);
    // The kind a mark file names (its "LibType" line, trimmed). A missing file or a value
    // that names no kind raises EAssetLibTypeError with the file name.
    static TLibType ReadLibMarkByDiskLib(const QString& AMarkFile);
    // The kind an archive's mark entry names. No archive: EFormatError; no mark entry or no
    // kind named: EAssetLibTypeError (the file name as message).
    static TLibType ReadLibMarkByZipLib(const QString& AZipFile);
    // Whether the archive's mark names the kind: its trimmed "LibType" value, or its whole
    // text, equals the kind's value name. Never raises.
    static bool ValidateImportLibMark(const QString& AZipFile, TLibType ALibType);
    // Whether an item's XML may become a library asset: a component sheet or image
    // component under "ComponentLib" (closing tags of either sheet root), or a page
    // document under "vantup". A text that does not parse raises EFormatError.
    static bool ValidateAddComXMLSource(const QString& AXml);
};
