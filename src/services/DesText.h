#pragma once
// The text cipher of the saved-user records: DES in electronic code book mode over the
// text's bytes, padded to whole blocks of 8 bytes with bytes of the padding's length, and
// written as upper-case hexadecimal.
//
// Texts go in as UTF-8 (ASCII texts are their own bytes) and come back decoded from
// UTF-8. The key is the first 8 bytes of the key text's UTF-8 form (a shorter key text is
// extended with zero bytes). Failures raise EDesError with the messages below.

#include <QByteArray>
#include <QString>

#include "foundation/core/VantException.h"

class EDesError : public TVantException {
public:
    using TVantException::TVantException;
};

// Text to cipher bytes (a whole number of blocks). Raises "Error: the last char is NULL
// char." for a text that ends with a character of code 0.
QByteArray EncryStr(const QString& AText, const QString& AKey);
// Cipher bytes to text: each whole block deciphered (a last partial block is ignored),
// then every trailing byte of code 0 to 8 stripped.
QString DecryStr(const QByteArray& ACipher, const QString& AKey);
// EncryStr written as two upper-case hexadecimal digits per byte.
QString EncryStrHex(const QString& AText, const QString& AKey);
// Hexadecimal text (either case; a last odd digit ignored) to DecryStr of its bytes.
// Raises "Error: not a Hex String" for any other character.
QString DecryStrHex(const QString& AHex, const QString& AKey);
// The value of a hexadecimal text; the empty text is 0. Raises "Error: not a Hex String".
qint64 HexToInt(const QString& AHex);
