#include "foundation/core/TextBlocks.h"

char16_t* TTextBlocks::Room(qsizetype AUnits)
{
    if (FLeft < AUnits + 1) {
        // The block is written through this pointer only, beyond the texts already
        // handed out: it is never changed through FBlock, which would copy it.
        FBlock = QString(BlockUnits, Qt::Uninitialized);
        FFree = reinterpret_cast<char16_t*>(FBlock.data());
        FLeft = BlockUnits;
    }
    return FFree;
}

QString TTextBlocks::Text(char16_t* AStart, qsizetype AUnits)
{
    AStart[AUnits] = u'\0';
    const qsizetype used = (AStart - FFree) + AUnits + 1;
    FFree += used;
    FLeft -= used;
    QTypedArrayData<char16_t>* block = FBlock.data_ptr().d_ptr();
    block->ref();
    return QString(QStringPrivate(block, AStart, AUnits));
}

QString TTextBlocks::FromLatin1(QByteArrayView AText)
{
    const qsizetype size = AText.size();
    if (size == 0 || size > LongText) // empty (or null) and long texts as Qt makes them
        return QString::fromLatin1(AText);
    char16_t* out = Room(size);
    const auto* in = reinterpret_cast<const unsigned char*>(AText.data());
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char16_t(in[i]);
    return Text(out, size);
}

QString TTextBlocks::TrimmedFromUtf8(QByteArrayView AText)
{
    if (AText.isEmpty() || AText.size() > LongText) // empty (or null) and long texts as Qt makes them
        return QString::fromUtf8(AText).trimmed();
    // UTF-8 never takes fewer units than UTF-16.
    char16_t* const start = Room(AText.size());
    char16_t* end = start + AText.size();
    const auto* in = reinterpret_cast<const unsigned char*>(AText.data());
    unsigned char high = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        start[i] = char16_t(in[i]);
        high |= in[i];
    }
    // Text beyond ASCII is decoded again, as UTF-8.
    if (high & 0x80)
        end = reinterpret_cast<char16_t*>(FUtf8.appendToBuffer(reinterpret_cast<QChar*>(start), AText));
    char16_t* begin = start;
    while (begin < end && QChar::isSpace(char32_t(*begin)))
        ++begin;
    while (end > begin && QChar::isSpace(char32_t(end[-1])))
        --end;
    if (begin == end) // nothing but white space, as QString::trimmed leaves it
        return QString::fromUtf8(AText).trimmed();
    // The units before the text stay unused in the block.
    return Text(begin, end - begin);
}
