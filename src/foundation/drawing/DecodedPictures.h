#pragma once
// The pictures that the open project's components show, each decoded once and shared by
// every component that shows it (QImage shares its pixels). A picture is decoded at the
// size it is needed (the largest size asked for so far), never beyond the picture budget
// (ImageBudget.h): a JPEG decodes at 1/2, 1/4 or 1/8 of its size for little cost, other
// formats scale while they decode where their reader can. Asked for at a larger size, the
// picture is decoded again and the smaller one dropped.
//
// Pictures made from a decoded picture (a filter's output, a component's drawing at the
// pixels it takes on a device) are held here too, beside the picture they were made from,
// each known by a key that tells how it was made.
//
// Everything held shares one byte budget: before a picture is decoded, the least recently
// asked-for pictures are dropped until it fits with the new one counted (to be decoded or
// made again when asked for next). Components keep the picture's file and size, never the
// picture: they ask the store each time they paint.
//
// A picture is known by its file: path, size and time of last change (a file replaced in
// the temp folder is decoded anew). Files whose whole picture would take more than the
// decoding limit (MaxPictureFileBytes), or that are no picture, are refused until they
// change. A decode that fails for a cause that may pass (no memory, a read error) is tried
// again when the picture is next asked for.
//
// Every routine may be called from any thread. Files are read and pictures decoded or made
// outside the store's lock, so that one thread's decode does not hold up the others; two
// threads asking for the same picture at once share one decode.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QWaitCondition>
#include <functional>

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
    // serves too); null when the file is no picture or cannot be decoded now.
    QImage Picture(const QString& APath, const QSize& ANeeded);

    // A picture that AMake makes from the file's picture decoded for ANeeded pixels, held
    // under AKey beside it within the same budget: AKey tells everything the picture is
    // made from besides the file and ANeeded (the maker's settings, the size it makes), so
    // that every one who asks with that key shares it. AMake runs outside the store's lock
    // and may return a null picture (nothing is held then). Null when the file's picture
    // cannot be had.
    QImage MadePicture(const QString& APath, const QSize& ANeeded, const QString& AKey,
                       const std::function<QImage(const QImage&)>& AMake);

    // The whole picture at its full size, within the decoding limit: decoded for the one who
    // asks (crop and slice) and not held, unless the store holds it at that size already.
    QImage FullPicture(const QString& APath);

    // Drops every picture and every header read.
    void Clear();

    qint64 BudgetBytes() const;
    // A new budget drops the least recently asked-for pictures beyond it.
    void SetBudgetBytes(qint64 AValue);
    // What the pictures held take (made ones included), and how many decoded pictures and
    // made pictures there are.
    qint64 HeldBytes() const;
    int HeldCount() const;
    int MadeCount() const;
    // How many decodes the store has made since it was made (tests count them).
    qint64 DecodeCount() const;

private:
    // A picture held, and when it was last asked for.
    struct THeld {
        QImage Picture;
        quint64 LastUse = 0;
    };
    struct TEntry {
        // The file as it was when read.
        qint64 FileSize = -1;
        QDateTime Modified;
        // The header: full size (oriented), whether the orientation turns it a quarter, and
        // the bytes a pixel of it may take once decoded.
        QSize FullSize;
        bool Transposed = false;
        int PixelBytes = 4;
        // The decoded picture (null when none is held).
        THeld Decoded;
        // The pictures made from it, by their keys.
        QHash<QString, THeld> Made;
        // The file is no picture the program reads (until it changes).
        bool Refused = false;
        // The size a thread is decoding it at now (empty when none is).
        QSize Decoding;
    };
    // Where an entry stands: its file when read.
    struct TFileStamp {
        bool IsFile = false;
        qint64 Size = -1;
        QDateTime Modified;
    };

    static TFileStamp StampOf(const QString& APath);
    // The entry's file and header alone: what a decode outside the lock works from.
    static TEntry HeaderOf(const TEntry& AEntry);
    // The entry of the file as it is now (read anew, outside the lock, when missing or when
    // the file changed); null for a missing file. Called and returns with the lock held; the
    // pointer holds until the lock is next let go.
    TEntry* CurrentEntry(const QString& APath, QMutexLocker<QMutex>& ALock);
    // Reads a file's header (decoding it whole when its format tells no size) outside the lock.
    TEntry ReadEntry(const QString& APath, const TFileStamp& AStamp, QImage& AWhole);
    // Decodes at ASize; AMayPass tells, for a failed decode, that its cause may pass.
    static QImage Decode(const QString& APath, const TEntry& AEntry, const QSize& ASize, bool& AMayPass);
    // Drops the least recently asked-for pictures until what is held, what is being decoded
    // and AComing bytes fit the budget; AFirst (when not null) goes first.
    void MakeRoom(qint64 AComing, const THeld* AFirst = nullptr);
    void Drop(THeld& AHeld);
    void Touch(THeld& AHeld);

    mutable QMutex FLock;
    QWaitCondition FDecodeEnded;
    QHash<QString, TEntry> FEntries;
    qint64 FBudgetBytes = DefaultBudgetBytes;
    qint64 FHeldBytes = 0;
    // What the decodes under way will take.
    qint64 FComingBytes = 0;
    qint64 FDecodeCount = 0;
    quint64 FTick = 0;
};

// A picture file decoded once for one who keeps a copy of it (a picture dropped on a
// carousel or slider): a picture larger than the picture budget is shrunk to it, in its
// proportions (while decoding where its format allows). Null for a file that is no picture
// or whose whole picture would take more than the decoding limit.
QImage ReadPictureFileShrinkingToBudget(const QString& AFileName);

// Sets a reader up as every picture read has it (here and in GraphicsUtils.h): turned by
// its orientation mark, and the decoders' own (process-wide) limit refusing more than the
// decoding limit (MaxPictureFileBytes), also for formats that cannot tell their size
// beforehand.
void PrepareBoundedPictureReader(QImageReader& AReader);
