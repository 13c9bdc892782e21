/*
 * Enciphers and authenticates byte arrays, with stream and string forms built on top. EncryptBytes
 * derives two keys from the key text, enciphers under a random IV and then appends a tag over all
 * that precedes it. DecryptBytes goes the other way and checks the tag before it deciphers. The
 * stream forms share Transform, which handles rewinding and writing; the string forms carry bytes
 * in UTF-16 code units.
 */
#include "foundation/settings/EncryptUtils.h"

#include <QIODevice>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

namespace {

constexpr char kMagic[4] = {'V', 'X', 'E', '1'};
constexpr int kMagicSize = 4;
constexpr int kIvSize = 16;
constexpr int kKeySize = 32;
constexpr int kTagSize = 32;
constexpr int kBlockSize = 16;

struct TDerivedKeys {
    std::array<unsigned char, kKeySize> Cipher{};
    std::array<unsigned char, kKeySize> Mac{};
    // Wipes the keys on each way out of the callers, early failure returns included. A plain fill
    // could be dropped by the optimizer because the memory is not read again.
    ~TDerivedKeys()
    {
        OPENSSL_cleanse(Cipher.data(), Cipher.size());
        OPENSSL_cleanse(Mac.data(), Mac.size());
    }
};

struct TPkeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct TCipherCtxFree {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};

// Derives 64 bytes with one HKDF run: the first 32 become the cipher key, the last 32 the tag key.
// The result depends on the key text and kInfo alone, so changing kInfo, the hash or the split
// makes existing data undecipherable. On failure the keys in out keep their zeros and must not be
// used.
bool DeriveKeys(const QString& key, TDerivedKeys& out)
{
    const QByteArray ikm = key.toUtf8();
    static const char kInfo[] = "Vantplex AES-256-CBC HMAC-SHA-256 v1";
    std::unique_ptr<EVP_PKEY_CTX, TPkeyCtxFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) <= 0
        // An empty key text is still a key: HKDF takes an empty input key.
        || EVP_PKEY_CTX_set1_hkdf_key(ctx.get(),
                                      reinterpret_cast<const unsigned char*>(ikm.isEmpty() ? "" : ikm.constData()),
                                      ikm.size()) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), reinterpret_cast<const unsigned char*>(kInfo), sizeof(kInfo) - 1) <= 0)
        return false;
    std::array<unsigned char, 2 * kKeySize> both{};
    size_t len = both.size();
    const bool ok = EVP_PKEY_derive(ctx.get(), both.data(), &len) > 0 && len == both.size();
    if (ok) {
        std::copy(both.begin(), both.begin() + kKeySize, out.Cipher.begin());
        std::copy(both.begin() + kKeySize, both.end(), out.Mac.begin());
    }
    OPENSSL_cleanse(both.data(), both.size());
    return ok;
}

// Writes 32 bytes to tag, so the caller must provide that much room. EncryptBytes points it
// straight into its output buffer, just behind the cipher text.
bool Tag(const TDerivedKeys& keys, const char* data, qsizetype size, unsigned char* tag)
{
    unsigned int len = 0;
    const unsigned char* r = HMAC(EVP_sha256(), keys.Mac.data(), kKeySize, reinterpret_cast<const unsigned char*>(data),
                                  static_cast<size_t>(size), tag, &len);
    return r != nullptr && len == kTagSize;
}

bool Rewind(QIODevice& device)
{
    // A sequential device cannot seek, so it is taken at its current position.
    return device.isOpen() && (device.isSequential() || device.seek(0));
}

// Rewinds both devices, writes the transformed input into the output and rewinds it.
template <typename TFn>
bool Transform(QIODevice& input, QIODevice& output, TFn transform)
{
    if (!Rewind(input) || !Rewind(output))
        return false;
    // The whole input is transformed in memory before the first write, so a failed transform
    // leaves the output's content untouched. A short write also counts as failure.
    const std::optional<QByteArray> result = transform(input.readAll());
    if (!result || output.write(*result) != result->size())
        return false;
    return Rewind(output);
}

// QString holds UTF-16 in host order; the byte form is little-endian.
QByteArray ToUtf16Le(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Empty for an odd number of bytes, which no UTF-16 text has.
QString FromUtf16Le(const QByteArray& bytes)
{
    if (bytes.size() % 2 != 0)
        return QString();
    QString text;
    text.reserve(bytes.size() / 2);
    // The low byte comes first: AC 20 gives 0x20AC. Without the unsigned casts a byte from 0x80 up
    // could be sign-extended and set the high bits of the code unit.
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes.at(i)) |
                                                (static_cast<unsigned char>(bytes.at(i + 1)) << 8))));
    return text;
}

} // namespace

std::optional<QByteArray> TDesUtil::EncryptBytes(const QByteArray& Plain, const QString& Key)
{
    TDerivedKeys keys;
    if (!DeriveKeys(Key, keys))
        return std::nullopt;

    QByteArray out;
    // Room for the largest case, cut down at the end. Padding adds 1 to 16 bytes: 10 plain bytes
    // reserve 78 and end as 4 + 16 + 16 + 32 = 68, while 16 plain bytes need the full 84.
    out.resize(kMagicSize + kIvSize + Plain.size() + kBlockSize + kTagSize);
    auto* base = reinterpret_cast<unsigned char*>(out.data());
    std::copy(kMagic, kMagic + kMagicSize, base);
    unsigned char* iv = base + kMagicSize;
    // A fresh IV for each call makes equal plain texts under the same key come out different. It
    // is written in place, so the tag covers it.
    if (RAND_bytes(iv, kIvSize) != 1)
        return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, TCipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keys.Cipher.data(), iv) != 1)
        return std::nullopt;
    unsigned char* body = iv + kIvSize;
    int written = 0;
    int last = 0;
    if (EVP_EncryptUpdate(ctx.get(), body, &written, reinterpret_cast<const unsigned char*>(Plain.constData()),
                          static_cast<int>(Plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), body + written, &last) != 1)
        return std::nullopt;

    // Update writes whole blocks and Final the padded last one, so the two counts together give
    // the cipher text's length and the place of the tag.
    const qsizetype tagged = kMagicSize + kIvSize + written + last;
    if (!Tag(keys, out.constData(), tagged, base + tagged))
        return std::nullopt;
    out.resize(tagged + kTagSize);
    return out;
}

std::optional<QByteArray> TDesUtil::DecryptBytes(const QByteArray& Cipher, const QString& Key)
{
    // Magic, IV and tag take 52 bytes, and padding makes even an empty plain text one block, so
    // the shortest valid input is 68 bytes. Shorter input gives a small or negative bodySize and
    // is rejected before the magic is compared, which keeps that comparison within the buffer.
    const qsizetype bodySize = Cipher.size() - kMagicSize - kIvSize - kTagSize;
    if (bodySize < kBlockSize || bodySize % kBlockSize != 0 ||
        !std::equal(kMagic, kMagic + kMagicSize, Cipher.constData()))
        return std::nullopt;

    TDerivedKeys keys;
    if (!DeriveKeys(Key, keys))
        return std::nullopt;
    unsigned char tag[kTagSize];
    const qsizetype tagged = Cipher.size() - kTagSize;
    // The tag must match before anything is deciphered, so altered data does not get as far as the
    // padding check. CRYPTO_memcmp takes the same time wherever the first difference lies.
    if (!Tag(keys, Cipher.constData(), tagged, tag) || CRYPTO_memcmp(tag, Cipher.constData() + tagged, kTagSize) != 0)
        return std::nullopt;

    const auto* iv = reinterpret_cast<const unsigned char*>(Cipher.constData()) + kMagicSize;
    std::unique_ptr<EVP_CIPHER_CTX, TCipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keys.Cipher.data(), iv) != 1)
        return std::nullopt;
    QByteArray plain;
    // OpenSSL asks for one block of spare room when deciphering with padding. Update holds back
    // the last block and Final strips its padding: a 16-byte body made from 10 plain bytes yields
    // 0, then 10.
    plain.resize(bodySize + kBlockSize);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(ctx.get(), out, &written, iv + kIvSize, static_cast<int>(bodySize)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + written, &last) != 1)
        return std::nullopt;
    plain.resize(written + last);
    return plain;
}

bool TDesUtil::EntryptStream(QIODevice& PlainText, QIODevice& CipherText, const QString& Key)
{
    return Transform(PlainText, CipherText, [&](const QByteArray& in) { return EncryptBytes(in, Key); });
}

bool TDesUtil::DecryptStream(QIODevice& PlainText, QIODevice& CipherText, const QString& Key)
{
    // The parameter order matches EntryptStream, so here the second device is the input and the
    // first the output.
    return Transform(CipherText, PlainText, [&](const QByteArray& in) { return DecryptBytes(in, Key); });
}

QString TDesUtil::EncryptString(const QString& Str, const QString& Key)
{
    const std::optional<QByteArray> cipher = EncryptBytes(ToUtf16Le(Str), Key);
    // The cipher form is 52 bytes plus whole 16-byte blocks, thus even, and fits code units
    // exactly: 68 bytes become 34. Even an empty Str gives text, so an empty result means failure.
    return cipher ? FromUtf16Le(*cipher) : QString();
}

QString TDesUtil::DecryptString(const QString& Str, const QString& Key)
{
    const std::optional<QByteArray> plain = DecryptBytes(ToUtf16Le(Str), Key);
    // An empty result stands for failure as well as for an enciphered empty text; DecryptBytes
    // tells the two apart.
    return plain ? FromUtf16Le(*plain) : QString();
}
