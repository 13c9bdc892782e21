/*
 * Checks stream and string enciphering by round trips, so no expected cipher bytes are fixed here.
 * Encipher and Decipher both go through Run, which turns the stream calls' bool result into an
 * optional: the output on success, nullopt on failure. The tests cover sizes around the 16-byte
 * block, wrong keys, damaged or shortened input, and a source that is not at its start.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "foundation/settings/EncryptUtils.h"

namespace {

QByteArray Bytes(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    // 131 is odd, so the low byte runs through all 256 values before it repeats: 7, 138, 13 and so
    // on. Inputs of 256 bytes or more therefore hold every byte value, zero included.
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return b;
}

// Runs one stream operation over in-memory devices.
std::optional<QByteArray> Run(bool encipher, const QByteArray& input, const QString& key)
{
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    // The two calls take their devices in different order: source first when enciphering,
    // destination first when deciphering.
    const bool ok = encipher ? TDesUtil::EntryptStream(in, out, key) : TDesUtil::DecryptStream(out, in, key);
    if (!ok) {
        EXPECT_TRUE(out.data().isEmpty()) << "nothing is written on failure";
        return std::nullopt;
    }
    // Success must leave the destination rewound, so that a caller can read it at once.
    EXPECT_EQ(out.pos(), 0);
    return out.data();
}

std::optional<QByteArray> Encipher(const QByteArray& plain, const QString& key)
{
    return Run(true, plain, key);
}

std::optional<QByteArray> Decipher(const QByteArray& cipher, const QString& key)
{
    return Run(false, cipher, key);
}

} // namespace

TEST(DesUtil, StreamsRoundTripAtBlockBoundaries)
{
    const QString key = QStringLiteral("钥匙-key-0123456789");
    for (int size : {0, 1, 15, 16, 17, 31, 32, 100000}) {
        const QByteArray plain = Bytes(size);
        const std::optional<QByteArray> cipher = Encipher(plain, key);
        ASSERT_TRUE(cipher) << size;
        EXPECT_NE(*cipher, plain);
        EXPECT_EQ(cipher->size() % 16, 4 % 16) << "magic, IV, whole blocks, tag";
        const std::optional<QByteArray> back = Decipher(*cipher, key);
        ASSERT_TRUE(back) << size;
        EXPECT_EQ(*back, plain) << size;
    }
}

TEST(DesUtil, SamePlainTextEnciphersDifferentlyEachTime)
{
    const QByteArray plain = Bytes(64);
    EXPECT_NE(*Encipher(plain, "k"), *Encipher(plain, "k"));
}

TEST(DesUtil, WrongKeyOrDamageGivesFalseNeverGarbage)
{
    const QByteArray plain = Bytes(200);
    const QByteArray cipher = *Encipher(plain, "right key");
    EXPECT_FALSE(Decipher(cipher, "wrong key"));
    EXPECT_FALSE(Decipher(cipher, QString()));

    // One flipped bit anywhere: the mark, the IV, the body, the tag.
    for (qsizetype at : {qsizetype(0), qsizetype(5), qsizetype(40), cipher.size() - 1}) {
        QByteArray damaged = cipher;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        EXPECT_FALSE(Decipher(damaged, "right key")) << at;
    }
    EXPECT_FALSE(Decipher(cipher.left(cipher.size() - 1), "right key"));
    // Dropping 16 bytes keeps the length at remainder 4 modulo 16, as in a whole cipher, so the
    // length alone cannot give this cut away.
    EXPECT_FALSE(Decipher(cipher.left(cipher.size() - 16), "right key"));
    EXPECT_FALSE(Decipher(QByteArray(), "right key"));
    EXPECT_FALSE(Decipher(plain, "right key"));
}

TEST(DesUtil, StreamsAreReadFromTheStart)
{
    QBuffer in;
    in.setData(QByteArray("abcdef"));
    in.open(QIODevice::ReadOnly);
    // Reading on from this position would encipher only "ef".
    in.seek(4);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    ASSERT_TRUE(TDesUtil::EntryptStream(in, out, "k"));
    EXPECT_EQ(*Decipher(out.data(), "k"), QByteArray("abcdef"));

    QBuffer closed;
    EXPECT_FALSE(TDesUtil::EntryptStream(closed, out, "k"));
}

TEST(DesUtil, StringsRoundTripThroughUtf16CodeUnits)
{
    // The last character lies above U+FFFF and takes two UTF-16 code units; both must survive.
    const QString text = QStringLiteral("页面 Page ✓ \U0001F600");
    const QString cipher = TDesUtil::EncryptString(text, "key");
    ASSERT_FALSE(cipher.isEmpty());
    EXPECT_NE(cipher, text);
    EXPECT_EQ(TDesUtil::DecryptString(cipher, "key"), text);
    EXPECT_EQ(TDesUtil::DecryptString(cipher, "other"), QString());
    EXPECT_EQ(TDesUtil::DecryptString(QStringLiteral("not enciphered"), "key"), QString());
}
