#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>
#include <optional>

#include "foundation/core/TextBlocks.h"

namespace {

// The same text, null or not, as Qt makes it.
void ExpectSame(const QString& AMade, const QString& AQt, const QByteArray& ABytes)
{
    EXPECT_EQ(AMade, AQt) << ABytes.toHex().toStdString();
    EXPECT_EQ(AMade.isNull(), AQt.isNull()) << ABytes.toHex().toStdString();
    // Ended with a null, as every text Qt makes.
    EXPECT_EQ(AMade.utf16()[AMade.size()], 0) << ABytes.toHex().toStdString();
}

} // namespace

// Texts read from a project's index come out as QString::fromUtf8(...).trimmed() and
// QString::fromLatin1 make them: white space of any kind at both ends, text beyond ASCII,
// bytes that are no UTF-8, a byte order mark, texts long enough to get their own memory.
TEST(TextBlocks, TextsAreTheTextsQtMakes)
{
    const QList<QByteArray> cases = {
        "",
        "a",
        "Page 12",
        "  padded \t",
        "\t\xe9\xa1\xb5\xe9\x9d\xa2 \xe4\xb8\x80\n",        // "页面 一"
        "\xe3\x80\x80\xe5\x85\xa8\xe8\xa7\x92\xe3\x80\x80", // ideographic spaces around
        QByteArray("\xef\xbb\xbf") + "bom",                 // byte order mark
        "bad \xff\xfe bytes",
        "cut \xe9\xa1",           // a sequence cut short
        "\xf0\x9f\x98\x80 smile", // beyond the BMP
        "   ",
        QByteArray(),                                                // null
        "x\xe9\xa1y",                                                // cut short before more text
        "end \xf0\x9f\x98",                                          // four bytes cut short at the end
        "\xed\xa0\x80 surrogate",                                    // an encoded surrogate
        "\xc0\x80 overlong \xf4\x90\x80\x80 too high \x80\xbf lone", // other bytes that are no UTF-8
        "\xef\xbb\xbf",                                              // nothing but a byte order mark
        "\xef\xbb\xbf  spaced ",                                     // blanks after the byte order mark
        "mid\xef\xbb\xbf",                                           // a byte order mark not at the start
        "\xc2\xa0\xc2\x85nbsp\xe2\x80\xa8\xe2\x80\xa9",              // white space beyond ASCII
        "\xc2\xa0\xe3\x80\x80",                                      // nothing but such white space
        "\x0b\x0c\r\n vt \x1c\x1f",                                  // ASCII controls, some blanks
        " " + QByteArray("\xe9\xa1\xb5").repeated(40) + " ",         // long enough for vector code
        QByteArray(TTextBlocks::LongText - 2, 'a') + "\xc3\xa9",     // the longest text in a block
        QByteArray(100, '\xff'),
        QByteArray(TTextBlocks::LongText, 'x'),
        QByteArray(TTextBlocks::LongText + 1, 'y'),
        " " + QByteArray(TTextBlocks::LongText, 'z') + " ",
    };
    TTextBlocks blocks;
    for (const QByteArray& bytes : cases)
        ExpectSame(blocks.TrimmedFromUtf8(bytes), QString::fromUtf8(bytes).trimmed(), bytes);
    const QList<QByteArray> latin1 = {
        "",
        QByteArray(),
        QByteArray("\0\x80\xff", 3),
        "F44BFC2D-D264-4A20-9DC8-05481ACAEEBC",
        "\xe9t\xe9",
        QByteArray(TTextBlocks::LongText + 1, 'L'),
    };
    for (const QByteArray& bytes : latin1)
        ExpectSame(blocks.FromLatin1(bytes), QString::fromLatin1(bytes), bytes);
}

// Many texts share a few blocks, stay as they are when the maker goes, and one changed is
// copied out first: the others, and texts made later in the same block, keep their text.
// The last text of a block changes in place without harm to anything.
TEST(TextBlocks, TextsShareBlocksAndStayTheirOwn)
{
    constexpr int count = 3000;
    const auto idOf = [](int i) { return QStringLiteral("ID-%1-%2").arg(i).arg(QString(i % 37, QChar(u'q'))); };
    QList<QString> texts;
    std::optional<TTextBlocks> blocks(std::in_place);
    for (int i = 0; i < count; ++i)
        texts.append(i % 2 ? blocks->FromLatin1(idOf(i).toLatin1())
                           : blocks->TrimmedFromUtf8(" " + idOf(i).toUtf8() + "\xe3\x80\x80"));
    int blockCount = 1;
    for (int i = 1; i < count; ++i)
        blockCount += texts.at(i).isSharedWith(texts.at(i - 1)) ? 0 : 1;
    qsizetype units = 0;
    for (const QString& text : texts)
        units += text.size() + 1;
    // A block's end is left unused where the room the next text asks (its bytes and a
    // null) does not fit, and the blank trimmed before a text stays unused: the bound
    // allows the longest text for each block and two blocks more.
    qsizetype longest = 0;
    for (const QString& text : texts)
        longest = qMax(longest, text.size() + 1);
    EXPECT_LE(blockCount, units / (TTextBlocks::BlockUnits - longest) + 2);
    EXPECT_GT(blockCount, 1);

    texts[10] += QStringLiteral(" changed");
    texts[11].replace(0, 2, QStringLiteral("xx"));
    const QString later = blocks->FromLatin1("made-after-the-change");
    blocks.reset();
    for (int i = 0; i < count; ++i) {
        QString expected = idOf(i);
        if (i == 10)
            expected += QStringLiteral(" changed");
        if (i == 11)
            expected.replace(0, 2, QStringLiteral("xx"));
        ASSERT_EQ(texts.at(i), expected) << i;
    }
    EXPECT_EQ(later, QStringLiteral("made-after-the-change"));

    // Only the first text of the first block is left: appending to it may write into the
    // block, over texts that are gone. So may a text from the middle of a block at both ends.
    QString last = texts.at(0);
    QString middle = texts.at(count / 2);
    texts.clear();
    last += QStringLiteral("-and-more-text-than-its-neighbour-had");
    EXPECT_EQ(last, idOf(0) + QStringLiteral("-and-more-text-than-its-neighbour-had"));
    middle.prepend(QStringLiteral("before-"));
    middle += QStringLiteral("-after");
    EXPECT_EQ(middle, QStringLiteral("before-") + idOf(count / 2) + QStringLiteral("-after"));
    EXPECT_EQ(middle.utf16()[middle.size()], 0);
}
