/*
 * Maps an ID to a partner under a key so that a second call with the same key returns the
 * original. An upper-case GUID has its digits XORed with a mask from the key's SHA-256 digest; any
 * other ID gains or loses a tag made from the same digest. The result must take the same branch on
 * the way back, which is why the GUID's form is preserved.
 */
#include "foundation/core/PairedIDs.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringView>

namespace {

// The 36-character form GetGUID makes: 8-4-4-4-12 upper-case hexadecimal digits.
bool IsGUIDText(QStringView AText)
{
    if (AText.size() != 36)
        return false;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char16_t c = AText.at(i).unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) {
            // Lower case is refused because PairedID writes upper-case digits, and pairing twice
            // would not restore the original letters.
            return false;
        }
    }
    return true;
}

} // namespace

QString PairedID(const QString& AKey, const QString& AID)
{
    const QByteArray digest = QCryptographicHash::hash(AKey.toUtf8(), QCryptographicHash::Sha256);
    if (IsGUIDText(AID)) {
        static const char digits[] = "0123456789ABCDEF";
        QString result = AID;
        int nibble = 0;
        for (QChar& c : result) {
            if (c == QLatin1Char('-'))
                continue;
            // Two digits use one digest byte, high half first: 0xA7 masks them with A, then 7. The
            // 32 digits use the first 16 bytes.
            int mask = (uchar(digest.at(nibble / 2)) >> (nibble % 2 == 0 ? 4 : 0)) & 0xF;
            // The version digit and the variant's two high bits stay.
            if (nibble == 12)
                mask = 0;
            else if (nibble == 16)
                mask &= 0x3;
            const char16_t u = c.unicode();
            // XOR undoes itself: C with mask A gives 6, and 6 with mask A gives C.
            const int value = (u <= u'9' ? u - u'0' : u - u'A' + 10) ^ mask;
            c = QLatin1Char(digits[value]);
            ++nibble;
        }
        return result;
    }
    const QString tag = QLatin1Char('~') + QString::fromLatin1(digest.left(4).toHex().toUpper());
    qsizetype base = AID.size();
    int tags = 0;
    // Counts only this key's tags at the very end; a tag from another key stops the count and
    // belongs to the base.
    while (base >= tag.size() && QStringView(AID).sliced(base - tag.size(), tag.size()) == tag) {
        base -= tag.size();
        ++tags;
    }
    // Suffixes pair up as 0 and 1, 2 and 3, ...; behind a GUID, which pairs without any,
    // as 1 and 2, 3 and 4, ...
    const bool behindGUID = IsGUIDText(QStringView(AID).first(base));
    // A plain "X" gains a tag and with one tag loses it again. Behind a GUID one tag becomes two
    // and two become one, because the bare GUID already has its masked partner. A tag is removed
    // only when at least one was counted.
    const bool add = behindGUID ? tags % 2 == 1 : tags % 2 == 0;
    return add ? AID + tag : AID.first(AID.size() - tag.size());
}
