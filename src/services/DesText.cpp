/*
 * Runs texts through OpenSSL's DES in blocks of 8 bytes and converts the result to and from
 * hexadecimal. Encryption and decryption share RunBlocks and differ in its mode argument. HexDigit
 * raises the error for both hexadecimal readers, so a bad digit ends the call without a partial
 * result.
 */
#include "services/DesText.h"

#include <openssl/des.h>

#include <cstring>

namespace {

const char* const NullCharError = "Error: the last char is NULL char.";
const char* const NotHexError = "Error: not a Hex String";

// Takes the low byte of each of the first eight UTF-16 units. The key "AB" gives 41 42 in
// hexadecimal, followed by six zero bytes.
void KeyBlock(const QString& AKey, DES_cblock& AResult)
{
    std::memset(AResult, 0, sizeof(AResult));
    for (int i = 0; i < 8 && i < AKey.size(); ++i)
        AResult[i] = static_cast<unsigned char>(AKey.at(i).unicode() & 0xFF);
}

// OpenSSL 3 marks the single-DES routines deprecated; the record format needs them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
QByteArray RunBlocks(const QByteArray& AInput, const QString& AKey, int AMode)
{
    DES_cblock key;
    KeyBlock(AKey, key);
    DES_key_schedule schedule;
    // The unchecked variant skips the parity and weak-key tests, which arbitrary key text would
    // often fail.
    DES_set_key_unchecked(&key, &schedule);
    const int blocks = int(AInput.size() / 8);
    QByteArray output(blocks * 8, '\0');
    for (int i = 0; i < blocks; ++i) {
        DES_cblock in;
        DES_cblock out;
        std::memcpy(in, AInput.constData() + i * 8, 8);
        DES_ecb_encrypt(&in, &out, &schedule, AMode);
        std::memcpy(output.data() + i * 8, out, 8);
    }
    return output;
}
#pragma GCC diagnostic pop

int HexDigit(QChar AChar)
{
    const char16_t c = AChar.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    throw EDesError(QString::fromLatin1(NotHexError));
}

} // namespace

QByteArray EncryStr(const QString& AText, const QString& AKey)
{
    QByteArray plain = AText.toUtf8();
    // DecryStr strips trailing zero bytes together with the padding, so such a text could not come
    // back whole.
    if (!plain.isEmpty() && plain.back() == '\0')
        throw EDesError(QString::fromLatin1(NullCharError));
    // The padding is 1 to 8 bytes: 5 bytes gain three of value 3, and 8 bytes gain a whole block
    // of value 8.
    const int pad = 8 - int(plain.size() % 8);
    plain.append(pad, char(pad));
    return RunBlocks(plain, AKey, DES_ENCRYPT);
}

QString DecryStr(const QByteArray& ACipher, const QString& AKey)
{
    QByteArray plain = RunBlocks(ACipher, AKey, DES_DECRYPT);
    while (!plain.isEmpty() && static_cast<unsigned char>(plain.back()) <= 8)
        plain.chop(1);
    return QString::fromUtf8(plain);
}

QString EncryStrHex(const QString& AText, const QString& AKey)
{
    return QString::fromLatin1(EncryStr(AText, AKey).toHex().toUpper());
}

QString DecryStrHex(const QString& AHex, const QString& AKey)
{
    QByteArray cipher;
    cipher.reserve(AHex.size() / 2);
    for (int i = 0; i + 1 < AHex.size(); i += 2)
        cipher.append(char(HexDigit(AHex.at(i)) * 16 + HexDigit(AHex.at(i + 1))));
    return DecryStr(cipher, AKey);
}

qint64 HexToInt(const QString& AHex)
{
    quint64 value = 0;
    for (QChar c : AHex)
        value = value * 16 + quint64(HexDigit(c));
    // Unsigned arithmetic drops the digits beyond the last sixteen; sixteen F digits come out as
    // −1.
    return qint64(value);
}
