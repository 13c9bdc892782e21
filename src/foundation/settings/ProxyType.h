#pragma once
// How the program reaches the web: directly, through an HTTP proxy or through a SOCKS proxy.
// The value names are stored in the settings file.

#include <QMetaEnum>
#include <QObject>

namespace ProxyEnums {
Q_NAMESPACE
enum TProxyType { PtNone, PtHttpProxy, PtSocksProxy };
Q_ENUM_NS(TProxyType)
} // namespace ProxyEnums

using namespace ProxyEnums;
