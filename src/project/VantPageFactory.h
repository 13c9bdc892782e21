#pragma once
// The project layer's access to the project archive and to its cache of page XML
// streams. The platform's project-manager factory makes the implementations.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

enum TDocumentOpenMode { omRead, omReadWrite };

// Access to the entries of the project archive held in memory.
class IDocumentStrategy {
public:
    virtual ~IDocumentStrategy() = default;
    // Opens the archive held by stream (read-write or read-only).
    virtual void BeforeSave(QByteArray& stream, TDocumentOpenMode openMode) = 0;
    // Closes the archive, writing its directory back into the stream.
    virtual void AfterSave() = 0;
    // The entry's decompressed bytes into stream (replacing its content).
    virtual void LoadResource(const QString& path, QByteArray& stream) { stream = GetResource(path); }
    // The entry's decompressed bytes.
    virtual QByteArray GetResource(const QString& path) = 0;
    // Replaces or adds an entry.
    virtual void AddResource(const QString& path, const QByteArray& bytes) = 0;
    virtual void RemoveResource(const QString& path) = 0;
    virtual bool IsExist(const QString& path) = 0;
    // The entry names in archive order.
    virtual QStringList GetFileNames() = 0;
    // The names of the entries below folder ("folder/..."), in archive order.
    virtual QStringList GetFileNames(const QString& folder)
    {
        QStringList names = GetFileNames();
        const QString prefix = folder + QLatin1Char('/');
        names.removeIf([&](const QString& name) { return !name.startsWith(prefix); });
        return names;
    }
};

// The cache of page and master XML streams by item id.
class IDocumentProxy {
public:
    virtual ~IDocumentProxy() = default;
    virtual bool IsExist(const QString& id) const = 0;
    // A copy of the cached stream; raises "ID not exist." when none is cached.
    virtual QByteArray ExtractStream(const QString& id) const = 0;
    // Takes the cached stream out; nothing when none is cached.
    virtual std::optional<QByteArray> GetStream(const QString& id) = 0;
    // Stores the stream under id (replacing what was cached there).
    virtual void AddStream(const QString& id, const QByteArray& stream) = 0;
    // Stores a copy of the stream: later changes of the caller's bytes are not seen.
    virtual void AddStreamWithCopy(const QString& id, const QByteArray& stream)
    {
        AddStream(id, QByteArray(stream.constData(), stream.size()));
    }
    virtual void RemoveStream(const QString& id) = 0;
    // Writes the stream of id into target's entry path exactly as the project file
    // stores it, without unpacking it (for stored bytes that do not unpack); false when
    // this cache holds no such stored form.
    virtual bool CopyStoredStream(const QString& /*id*/, IDocumentStrategy& /*target*/, const QString& /*path*/)
    {
        return false;
    }
};
