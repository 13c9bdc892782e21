#pragma once
// ZIP archives written byte by byte, so that tests can hand the loaders what no honest
// writer makes: entries whose directory declares sizes their bytes do not have, and
// entries whose compressed bytes are damaged. Header-only: the benchmarks use it too.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <zlib.h>

namespace vantplex::test {

struct TCraftedEntry {
    TCraftedEntry(QString AName, QByteArray AContent) : Name(std::move(AName)), Content(std::move(AContent)) {}

    QString Name;
    // What the entry holds; its CRC is written in the headers.
    QByteArray Content;
    // Stored as it is instead of deflated.
    bool Stored = false;
    // The unpacked size the headers declare, when not Content's (sizes from 4 GiB on are
    // written in the 64-bit extra field).
    std::optional<quint64> DeclaredSize;
    // The entry's data as written, in place of Content's stored or deflated form.
    std::optional<QByteArray> Data;
};

// Raw deflate (no zlib header), as ZIP entries hold it; flush Z_FULL_FLUSH leaves the
// stream open for more blocks. Level 9 is the one libzip deflates at; another level gives
// other compressed bytes of the same content.
inline QByteArray RawDeflate(const QByteArray& bytes, int flush = Z_FINISH, int level = 9)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size())) + 64), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, flush);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// The raw deflate stream of count zero bytes, about a thousandth of their size, made
// without holding them: a block deflated up to a full flush leaves the compressor as it
// started, so the same bytes serve for every further block.
inline QByteArray DeflatedZeros(qint64 count)
{
    constexpr qint64 block = 1 << 20;
    const QByteArray chunk = RawDeflate(QByteArray(block, '\0'), Z_FULL_FLUSH);
    QByteArray out;
    out.reserve(qsizetype(count / block + 1) * chunk.size());
    for (qint64 n = count / block; n > 0; --n)
        out.append(chunk);
    out.append(RawDeflate(QByteArray(qsizetype(count % block), '\0')));
    return out;
}

inline QByteArray CraftArchive(const QList<TCraftedEntry>& entries)
{
    const auto put16 = [](QByteArray& b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto put32 = [&](QByteArray& b, quint32 v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    const auto put64 = [&](QByteArray& b, quint64 v) {
        put32(b, quint32(v & 0xFFFFFFFFu));
        put32(b, quint32(v >> 32));
    };
    QByteArray archive, directory;
    for (const TCraftedEntry& e : entries) {
        const QByteArray name = e.Name.toUtf8();
        const QByteArray data = e.Data ? *e.Data : e.Stored ? e.Content : RawDeflate(e.Content);
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(e.Content.constData()), uInt(e.Content.size())));
        const quint64 size = e.DeclaredSize.value_or(quint64(e.Content.size()));
        const bool wide = size >= 0xFFFFFFFFu;
        QByteArray extra;
        if (wide) {
            put16(extra, 0x0001);
            put16(extra, 16);
            put64(extra, size);
            put64(extra, quint64(data.size()));
        }
        const quint32 offset = quint32(archive.size());
        const auto header = [&](QByteArray& b, bool central) {
            put32(b, central ? 0x02014B50u : 0x04034B50u);
            if (central)
                put16(b, wide ? 45 : 20); // made by
            put16(b, wide ? 45 : 20);     // needed to extract
            put16(b, 0x0800);             // UTF-8 names
            put16(b, e.Stored ? 0 : 8);
            put16(b, 0);      // time
            put16(b, 0x5821); // date
            put32(b, crc);
            put32(b, wide ? 0xFFFFFFFFu : quint32(data.size()));
            put32(b, wide ? 0xFFFFFFFFu : quint32(size));
            put16(b, quint32(name.size()));
            put16(b, quint32(extra.size()));
            if (central) {
                put16(b, 0); // comment
                put16(b, 0); // disk
                put16(b, 0); // internal attributes
                put32(b, 0); // external attributes
                put32(b, offset);
            }
            b.append(name).append(extra);
        };
        header(archive, false);
        archive.append(data);
        header(directory, true);
    }
    const quint32 directoryOffset = quint32(archive.size());
    archive.append(directory);
    put32(archive, 0x06054B50u);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint32(entries.size()));
    put16(archive, quint32(entries.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace vantplex::test
