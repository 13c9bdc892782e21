/*
 * Runs whole option files through TDesUtil in both directions, fetching the key anew on each call
 * so that overrides apply to reading and writing alike.
 */
#include "foundation/settings/SecurityOptionBase.h"

#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"

std::optional<QByteArray> TSecurityOptionBase::DecodeFileBytes(const QByteArray& Bytes) const
{
    return TDesUtil::DecryptBytes(Bytes, TKeyProvider::Key(TBuiltInKey::OptionsFile));
}

std::optional<QByteArray> TSecurityOptionBase::EncodeFileBytes(const QByteArray& Text) const
{
    return TDesUtil::EncryptBytes(Text, TKeyProvider::Key(TBuiltInKey::OptionsFile));
}
