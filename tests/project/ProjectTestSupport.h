/*
 * Backs a project index with maps instead of files, so a test can seed entries, run the load and
 * then check what was stored, taken or reported. The harness shares the archive and the cache with
 * its index, so changes made on either side are seen by the other at once. Fixture files are keyed
 * by their path relative to the fixture folder, and opening hands that map to the archive before
 * the index reads from it.
 */
#pragma once
// In-memory stand-ins for the archive access, the page cache and the project manager,
// and loading of hand-written project fixtures (one file per archive entry).

#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "project/ProjectIndex.h"
#include "project/VantPageFactory.h"
#include "project/VantPageItem.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the global
// namespace beside QString.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace vantplex::test {

class TMemoryStrategy : public IDocumentStrategy {
public:
    QMap<QString, QByteArray> Entries;
    QStringList Writes; // names added or replaced, in order

    // Entries change directly in the map, so there is nothing to unpack before a save or commit
    // after it.
    void BeforeSave(QByteArray&, TDocumentOpenMode) override {}
    void AfterSave() override {}
    QByteArray GetResource(const QString& path) override
    {
        // QMap::value would give an empty array for an unknown name, which looks the same as an
        // entry stored empty.
        if (!Entries.contains(path))
            throw TVantException(QStringLiteral("No entry ") + path);
        return Entries.value(path);
    }
    void AddResource(const QString& path, const QByteArray& bytes) override
    {
        // Replacing an entry logs its name again: adding a.xml twice leaves one entry but two
        // names in Writes. Removals are not logged.
        Entries.insert(path, bytes);
        Writes.append(path);
    }
    void RemoveResource(const QString& path) override { Entries.remove(path); }
    bool IsExist(const QString& path) override { return Entries.contains(path); }
    QStringList GetFileNames() override { return Entries.keys(); }
};

class TMemoryProxy : public IDocumentProxy {
public:
    QHash<QString, QByteArray> Streams;

    bool IsExist(const QString& id) const override { return Streams.contains(id); }
    QByteArray ExtractStream(const QString& id) const override
    {
        if (!Streams.contains(id))
            throw TVantException(QStringLiteral("ID not exist."));
        return Streams.value(id);
    }
    // Hands the stream over and drops it, so a second call for the same id gives nullopt;
    // ExtractStream leaves it in place.
    std::optional<QByteArray> GetStream(const QString& id) override
    {
        if (!Streams.contains(id))
            return std::nullopt;
        return Streams.take(id);
    }
    void AddStream(const QString& id, const QByteArray& stream) override { Streams.insert(id, stream); }
    void RemoveStream(const QString& id) override { Streams.remove(id); }
};

// Records what the page tree tells its manager.
class TRecordingManager : public IPageItemManager {
public:
    // One title per call, duplicates kept, as it was at the time of the call; a later rename does
    // not alter the record.
    QStringList ModifiedChanges, TitleUpdates, Created, Removed;
    void SetPageItemModifiedChange(TVantPageItem* item) override { ModifiedChanges.append(item->GetTitle()); }
    void UpdatePageItemTitle(TVantPageItem* item) override { TitleUpdates.append(item->GetTitle()); }
    void SendCreatePageMessage(TVantPageItem* item) override { Created.append(item->GetTitle()); }
    void SendRemovePageMessage(TVantPageItem* item) override { Removed.append(item->GetTitle()); }
};

// Every file below tests/fixtures/project/<name> as an archive entry.
inline QMap<QString, QByteArray> LoadFixtureEntries(const QString& name)
{
    QMap<QString, QByteArray> entries;
    const QDir root(FixturePath(QStringLiteral("project/") + name));
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            entries.insert(root.relativeFilePath(path), file.readAll());
    }
    return entries;
}

// A project index over an in-memory archive and page cache.
struct TIndexHarness {
    std::shared_ptr<TMemoryStrategy> Strategy = std::make_shared<TMemoryStrategy>();
    std::shared_ptr<TMemoryProxy> Proxy = std::make_shared<TMemoryProxy>();
    TRecordingManager Manager;
    // Declared last, so it is built after Manager, whose address it may receive, and destroyed
    // before it.
    std::unique_ptr<TVantProjectIndex> Index;

    explicit TIndexHarness(bool withManager = false)
        : Index(std::make_unique<TVantProjectIndex>(withManager ? &Manager : nullptr))
    {
        Index->DocumentStrategy = Strategy;
        Index->DocumentProxy = Proxy;
    }
    // Reads the index and the link list as opening a project does.
    void Open(const QMap<QString, QByteArray>& entries, TDocumentOpenMode mode = omRead)
    {
        // Assigned past AddResource, so seeding leaves Writes untouched and it shows only what the
        // index writes.
        Strategy->Entries = entries;
        Index->OpenMode = mode;
        Index->ReadMainIndex();
        Index->ReadComLinkSource();
        Index->FixProjectFrom();
    }
};

} // namespace vantplex::test
