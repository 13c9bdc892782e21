#pragma once
// The one place where the program enciphers and deciphers data: option files, icon
// libraries, exported demo packages and page cache files.
//
// AES-256 in CBC mode with PKCS#7 padding, authenticated with HMAC-SHA-256. Both keys are
// derived from the caller's key text with HKDF-SHA-256. Layout of the cipher bytes:
//   "VXE1" (4 bytes) | IV (16 random bytes) | cipher text | HMAC-SHA-256 tag (32 bytes)
// The tag covers everything before it, so a wrong key or damaged data is always
// reported as a failure, never as garbage plain text.

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

class TDesUtil {
public:
    TDesUtil() = delete;

    // Rewinds both devices, enciphers the whole plain device into the cipher device and
    // rewinds the cipher device. The output is written from position 0 and not truncated,
    // so pass an empty output device. False when anything fails.
    static bool EntryptStream(QIODevice& PlainText, QIODevice& CipherText, const QString& Key);
    // The reverse: deciphers the whole cipher device into the plain device, which is
    // rewound afterwards. Nothing is written when the key is wrong or the data damaged.
    static bool DecryptStream(QIODevice& PlainText, QIODevice& CipherText, const QString& Key);

    // Str as UTF-16LE bytes is enciphered; the cipher bytes come back two by two as
    // UTF-16 code units (the text carries raw bytes). Empty when enciphering fails.
    static QString EncryptString(const QString& Str, const QString& Key);
    // The reverse of EncryptString; empty when deciphering fails.
    static QString DecryptString(const QString& Str, const QString& Key);

    // The byte forms the operations above are built on.
    static std::optional<QByteArray> EncryptBytes(const QByteArray& Plain, const QString& Key);
    static std::optional<QByteArray> DecryptBytes(const QByteArray& Cipher, const QString& Key);
};
