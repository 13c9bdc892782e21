#pragma once
// An option file stored enciphered as a whole (TDesUtil) under the options key text of
// the key provider. The file holds exactly the cipher's output; opening and saving follow
// the plain store, with deciphering after reading and enciphering before writing.

#include "foundation/settings/AppOptionBase.h"

class TSecurityOptionBase : public TAppOptionBase {
protected:
    TSecurityOptionBase() = default;

    std::optional<QByteArray> DecodeFileBytes(const QByteArray& Bytes) const override;
    std::optional<QByteArray> EncodeFileBytes(const QByteArray& Text) const override;
};
