#pragma once
// The one reader of the web-service and web-site addresses of the settings store.
//
// No address is set by default, and then nothing online runs. A service address is used
// only when it is https, or http to this machine (127.0.0.1 or localhost); any other
// address counts as none. The site address (the maker's web pages) follows the same rule.

#include <QString>

class TServiceConfig {
public:
    TServiceConfig() = delete;

    // Whether a usable web-service address is set: the online parts run only then.
    static bool IsConfigured();
    // The usable service address without a trailing "/"; empty when there is none.
    static QString WebServiceURL();
    // Whether a usable web-site address is set; links to the site are shown only then.
    static bool HasWebSite();
    // The usable site address without a trailing "/"; empty when there is none.
    static QString WebSiteURL();
    // The address without a trailing "/" when it is usable, else empty.
    static QString UsableURL(const QString& AURL);
};
