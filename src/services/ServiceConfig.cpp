/*
 * Reads each address from the application options on every call and filters it through UsableURL,
 * so callers see either a usable base address or an empty text.
 */
#include "services/ServiceConfig.h"

#include <QUrl>

#include "foundation/settings/AppOption.h"

QString TServiceConfig::UsableURL(const QString& AURL)
{
    QString text = AURL.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    // Paths are appended straight to the result, which a query or fragment would break. Addresses
    // carrying a user name or password are refused too.
    if (text.isEmpty() || !url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment())
        return QString();
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (scheme == QLatin1String("https"))
        return text;
    if (scheme == QLatin1String("http") && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost")))
        return text;
    return QString();
}

bool TServiceConfig::IsConfigured()
{
    return !WebServiceURL().isEmpty();
}

QString TServiceConfig::WebServiceURL()
{
    return UsableURL(GetAppOption().GetWebServiceURL());
}

bool TServiceConfig::HasWebSite()
{
    return !WebSiteURL().isEmpty();
}

QString TServiceConfig::WebSiteURL()
{
    return UsableURL(GetAppOption().GetWebSiteURL());
}
