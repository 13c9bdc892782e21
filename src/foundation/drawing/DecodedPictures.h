#pragma once
// The pictures that the open project's components show, each decoded once and shared by
// every component that shows it (QImage shares its pixels). A picture is decoded at the
// size it is needed (the largest size asked for so far), never beyond the picture budget
// (ImageBudget.h): a JPEG decodes at 1/2, 1/4 or 1/8 of its size for little cost, other
// formats scale while they decode where their reader can. Asked for at a larger size, the
// picture is decoded again and the smaller one dropped. All the pictures held share one
// byte budget: beyond it the least recently asked-for are dropped, to be decoded again
// when asked for next.
//
// A picture is known by its file: path, size and time of last change (a file replaced in
// the temp folder is decoded anew). Files whose whole picture would take more than the
// decoding limit (MaxPictureFileBytes) are refused, as for any picture read.
//
// Every routine may be called from any thread (one lock guards the store).

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

class QImageReader;

class TDecodedPictures {
public:
    // The total of the pictures held, in bytes, unless told otherwise.
    static constexpr qint64 DefaultBudgetBytes = qint64(256) << 20;

    TDecodedPictures() = default;
    TDecodedPictures(const TDecodedPictures&) = delete;
    TDecodedPictures& operator=(const TDecodedPictures&) = delete;

    // The store of the open project (emptied when a project closes).
    static TDecodedPictures& Shared();

    // The picture's full size as its header tells, its orientation mark applied, without
    // decoding it; an empty size for a file that is no picture the program reads.
    QSize FullSize(const QString& APath);

    // The size the picture is decoded at when ANeeded pixels (counted in its full size's
    // orientation) are asked for: a half, quarter, ... of the full size that still holds
    // ANeeded, at most the full size, within the picture budget. Empty for an empty full size.
    static QSize DecodeSize(const QSize& AFullSize, const QSize& ANeeded);

    // The picture decoded at least at DecodeSize(full size, ANeeded) (a larger one held
    // serves too); null when the file is no picture or cannot be decoded.
    QImage Picture(const QString& APath, const QSize& ANeeded);

    // The whole picture at its full size, within the decoding limit: decoded for the one who
    // asks (crop and slice) and not held, unless the store holds it at that size already.
    QImage FullPicture(const QString& APath);

    // Drops every picture and every header read.
    void Clear();

    qint64 BudgetBytes() const;
    // A new budget drops the least recently asked-for pictures beyond it.
    void SetBudgetBytes(qint64 AValue);
    // What the pictures held take, and how many there are.
    qint64 HeldBytes() const;
    int HeldCount() const;
    // How many decodes the store has made since it was made (tests count them).
    qint64 DecodeCount() const;

private:
    struct TEntry {
        // The file as it was when read.
        qint64 FileSize = -1;
        QDateTime Modified;
        // The header: full size (oriented), and whether the orientation turns it a quarter.
        QSize FullSize;
        bool Transposed = false;
        // The decoded picture (null when none is held) and when it was last asked for.
        QImage Picture;
        quint64 LastUse = 0;
        bool Unreadable = false;
    };

    // The entry of the file as it is now: read anew when missing or when the file changed.
    TEntry* CurrentEntry(const QString& APath);
    QImage Decode(const QString& APath, const TEntry& AEntry, const QSize& ASize);
    void DropBeyondBudget(const QString& AKeep);

    mutable QMutex FLock;
    QHash<QString, TEntry> FEntries;
    qint64 FBudgetBytes = DefaultBudgetBytes;
    qint64 FHeldBytes = 0;
    qint64 FDecodeCount = 0;
    quint64 FTick = 0;
};

// A picture file decoded once for one who keeps a copy of it (a picture dropped on a
// carousel or slider), within the picture budget: a larger picture is decoded smaller, in
// its proportions (while decoding where its format allows). Null for a file that is no
// picture or whose whole picture would take more than the decoding limit.
QImage ReadPictureFileWithinBudget(const QString& AFileName);

// Sets a reader up as every picture read has it (here and in GraphicsUtils.h): turned by
// its orientation mark, and the decoders' own (process-wide) limit refusing more than the
// decoding limit (MaxPictureFileBytes), also for formats that cannot tell their size
// beforehand.
void PrepareBoundedPictureReader(QImageReader& AReader);
