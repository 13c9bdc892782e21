#pragma once
// Many short texts made one after another (the titles and ids of a project's pages as it
// opens) in shared blocks: one allocation for some thirty texts instead of one each,
// and as few to let go. Each text is an ordinary QString that holds a reference to its
// block; changing one copies it out first, as with any shared text, and a block goes when
// the last of its texts goes. Texts longer than LongText units get their own allocation.
// Two texts of one block are isSharedWith each other: that never means the same text. Qt
// keeps the room before a text when it grows a copy of it (append, insert, +): such a copy
// of a text far into a block takes up to a block of its own, which is why blocks are
// small. Texts made from these are better joined with QStringBuilder (%), which makes
// them anew.
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

class TTextBlocks {
public:
    // Units of one block (2 KiB), and the longest text put in a block.
    static constexpr qsizetype BlockUnits = 1024;
    static constexpr qsizetype LongText = 256;

    // The bytes as Latin-1 (as QString::fromLatin1).
    QString FromLatin1(QByteArrayView AText);
    // The bytes as UTF-8 (as QString::fromUtf8), without the white space at both ends
    // (as QString::trimmed).
    QString TrimmedFromUtf8(QByteArrayView AText);

private:
    // Room for AUnits units and the terminating null in the current block (a new block
    // when it has too little left).
    char16_t* Room(qsizetype AUnits);
    // The text of AUnits units at AStart, in the current block, ended with a null.
    QString Text(char16_t* AStart, qsizetype AUnits);

    // Decodes as QString::fromUtf8 does: invalid bytes become replacement characters, a
    // byte order mark at the start is left out.
    QStringDecoder FUtf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString FBlock;
    char16_t* FFree = nullptr;
    qsizetype FLeft = 0;
};
