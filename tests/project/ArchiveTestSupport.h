/*
 * Round-trips project archives through TVantDocumentDesktopStrategy in memory, and reads the same
 * bytes back with plain libzip. The strategy helpers share one order of calls: BeforeSave binds
 * the byte array and mode, the entry calls follow, and AfterSave ends the session before any
 * result is returned. RawEntries goes round the strategy and takes the stored data as it lies in
 * the archive. ChangedEntries builds on it, so an entry compressed anew to different bytes counts
 * as changed even if its content is the same.
 */
#pragma once
// Building archives in memory and looking at what libzip itself reports about them.
#include "project/DocumentFileAccess.h"
#include "support/TestEnv.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <gtest/gtest.h>
#include <zip.h>

namespace vantplex::test {

// The archive entry of the page with that ID.
inline QString PageEntry(const QString& id)
{
    return "RUV/" + id + ".vbx";
}

inline QByteArray MakeArchive(const QList<QPair<QString, QByteArray>>& entries)
{
    QByteArray bytes;
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    for (const auto& entry : entries)
        zip.AddResource(entry.first, entry.second);
    zip.AfterSave();
    return bytes;
}

// The archive with some entries replaced or added and others removed.
inline QByteArray PatchArchive(QByteArray bytes, const QList<QPair<QString, QByteArray>>& put,
                               const QStringList& remove = {})
{
    // The array was taken by value, so the caller's archive stays as it was and can serve as the
    // "before" of ChangedEntries.
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    for (const auto& entry : put)
        zip.AddResource(entry.first, entry.second);
    // Removals come after the additions, so a name given in both lists is removed.
    for (const QString& name : remove)
        zip.RemoveResource(name);
    zip.AfterSave();
    return bytes;
}

// An absent entry and an entry of no length both give an empty array.
inline QByteArray ReadEntry(QByteArray bytes, const QString& name)
{
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omRead);
    QByteArray result = zip.IsExist(name) ? zip.GetResource(name) : QByteArray();
    zip.AfterSave();
    return result;
}

inline QByteArray ReadFixtureArchive(const QString& name)
{
    QFile file(FixturePath(QStringLiteral("project/archive/") + name));
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// What libzip reports about each entry: CRC, method, compressed size and bytes.
struct TRawEntry {
    quint32 Crc = 0;
    quint16 Method = 0;
    quint64 CompSize = 0;
    QByteArray Compressed;
};

inline QMap<QString, TRawEntry> RawEntries(const QByteArray& bytes)
{
    QMap<QString, TRawEntry> result;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(za, nullptr) << zip_error_strerror(&error);
    // Only released after the message above, whose text belongs to the error object.
    zip_error_fini(&error);
    if (!za) {
        // A failed open leaves the source with the caller; after a successful one zip_discard
        // frees it.
        zip_source_free(src);
        return result;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        TRawEntry e;
        e.Crc = st.crc;
        e.Method = st.comp_method;
        e.CompSize = st.comp_size;
        e.Compressed.resize(qsizetype(st.comp_size));
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), ZIP_FL_COMPRESSED);
        if (st.comp_size)
            zip_fread(f, e.Compressed.data(), st.comp_size);
        zip_fclose(f);
        result.insert(QString::fromUtf8(st.name), e);
    }
    zip_discard(za);
    return result;
}

// Names of the entries whose compressed bytes or CRC differ, or that exist in one only.
inline QStringList ChangedEntries(const QByteArray& before, const QByteArray& after)
{
    const auto a = RawEntries(before);
    const auto b = RawEntries(after);
    QStringList changed;
    // With {a, b} before and {b altered, c} after, this pass finds a and b, the next one c.
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()).Crc != it->Crc || b.value(it.key()).Compressed != it->Compressed)
            changed << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            changed << it.key();
    changed.sort();
    return changed;
}

} // namespace vantplex::test
