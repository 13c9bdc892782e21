#pragma once
// Shared types of the HTTP request layer: enumerations, header lists, proxy settings
// and the error raised by the blocking calls.

#include <QList>
#include <QMetaEnum>
#include <QObject>
#include <QString>

#include "foundation/settings/ProxyType.h"
#include "foundation/core/VantException.h"

namespace HttpEnums {
Q_NAMESPACE

enum THttpMethod { HmPOST, HmGET };
Q_ENUM_NS(THttpMethod)
enum THttpError { hEUnKnown, hEConnectionTimeout, hEIdException };
Q_ENUM_NS(THttpError)
enum TRequestMode { dmAsynchronous, dmSynchronize };
Q_ENUM_NS(TRequestMode)
enum TFormHeaderType { FhText, FhFile };
Q_ENUM_NS(TFormHeaderType)
enum TDownloaderSaveType { dmMemoryCache, dmImmediatelySave };
Q_ENUM_NS(TDownloaderSaveType)
enum TServiceWorkMode { wmRead, wmWrite };
Q_ENUM_NS(TServiceWorkMode)
// The HTTP client the process uses: the plain HTTP client, or the socket client (the
// only one that can go through a SOCKS proxy). Chosen by the proxy settings.
enum THttpClientKind { HcHttpClient, HcSocketClient };
Q_ENUM_NS(THttpClientKind)

} // namespace HttpEnums

using namespace HttpEnums;

// A name and a value: a query parameter, a request header or a form field.
struct TCoreHeader {
    QString Header;
    QString Value;
    bool operator==(const TCoreHeader&) const = default;
};
using TCoreHeaders = QList<TCoreHeader>;

// Proxy settings of the request layer.
class TProxyParams {
public:
    TProxyType ProxyType = PtNone;
    QString IpAddress; // host name or address of the proxy
    int Port = 0;      // a SOCKS proxy uses the low 16 bits
    QString UserName;  // empty: no authentication
    QString Password;

    void Assign(const TProxyParams& Other) { *this = Other; }
    bool operator==(const TProxyParams&) const = default;
};

// A failed transfer of the blocking calls: the error kind and, when the server
// answered with an error status, that status (0 otherwise).
class EHttpError : public TVantException {
public:
    EHttpError(const QString& message, THttpError error, int status = 0)
        : TVantException(message), FError(error), FStatus(status)
    {
    }
    THttpError Error() const { return FError; }
    int Status() const { return FStatus; }

private:
    THttpError FError;
    int FStatus;
};
