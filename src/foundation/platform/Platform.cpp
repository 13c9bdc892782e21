/*
 * Answers questions about the Linux machine and wraps a few services of the UI toolkit. The
 * network answers start from a fresh reading: ReadRoutes parses the kernel's routing table,
 * ReadNetAdapters matches it by interface name with Qt's adapter list, and the Join functions
 * filter that list and turn it into text. TCustomPlatform raises an error for each operation, and
 * TLinuxPlatform overrides them with real answers. UpdateCursor, GetMousePosition and
 * GetSysDefaultFontFamily need a QGuiApplication and raise an error without one.
 */
#include "foundation/platform/Platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QSysInfo>
#include <QVersionNumber>
#include <QWidget>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "foundation/core/VantException.h"

namespace {

// Marked noreturn so that the value-returning defaults below can consist of this call alone,
// without a return statement.
[[noreturn]] void NotProvided(const char* operation)
{
    throw TVantException(QStringLiteral("%1 is not supported on this platform.").arg(QLatin1String(operation)));
}

bool IsEmptyAddress(const QString& address)
{
    return address.isEmpty() || address == QLatin1String("0.0.0.0");
}

// A route of the kernel's IPv4 routing table.
struct TRouteEntry {
    QString Interface;
    quint32 Destination = 0;
    quint32 Gateway = 0;
    bool HasGateway = false;
};

QString Ipv4Text(quint32 networkOrderLittleEndian)
{
    // /proc/net/route prints addresses as the host's view of the network-order bytes.
    const quint32 v = networkOrderLittleEndian;
    return QStringLiteral("%1.%2.%3.%4").arg(v & 0xFF).arg((v >> 8) & 0xFF).arg((v >> 16) & 0xFF).arg((v >> 24) & 0xFF);
}

// Gives the routes that are up, in the kernel's order. When the table cannot be opened the list is
// empty, so no adapter gets a gateway and GetConnectionState answers false.
QList<TRouteEntry> ReadRoutes()
{
    QList<TRouteEntry> routes;
    QFile file(QStringLiteral("/proc/net/route"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return routes;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QStringList cols =
            QString::fromLatin1(file.readLine()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Interface, destination, gateway and flags are the first four columns; the rest of the
        // line is not used.
        if (cols.size() < 4)
            continue;
        bool ok1 = false, ok2 = false, ok3 = false;
        TRouteEntry r;
        r.Interface = cols[0];
        // These three columns are printed in hexadecimal, hence base 16. A line where one does not
        // parse is dropped whole below: kept with zeros, it could pass for a default route, whose
        // destination is 0.
        r.Destination = cols[1].toUInt(&ok1, 16);
        r.Gateway = cols[2].toUInt(&ok2, 16);
        const uint flags = cols[3].toUInt(&ok3, 16);
        if (!ok1 || !ok2 || !ok3)
            continue;
        constexpr uint RTF_UP_ = 0x1, RTF_GATEWAY_ = 0x2;
        if (!(flags & RTF_UP_))
            continue;
        // A gateway needs both the flag and a non-zero address: flags 0003 with gateway 0101A8C0
        // qualify, flags 0001 with gateway 00000000 (a directly attached network) do not.
        r.HasGateway = (flags & RTF_GATEWAY_) && r.Gateway != 0;
        routes.append(r);
    }
    return routes;
}

} // namespace

// ---- TCustomPlatform: nothing is provided by default ----

QString TCustomPlatform::GetComputerName()
{
    NotProvided("GetComputerName");
}
QString TCustomPlatform::GetMacAddress()
{
    NotProvided("GetMacAddress");
}
QString TCustomPlatform::GetUsingMacAddress()
{
    NotProvided("GetUsingMacAddress");
}
QString TCustomPlatform::GetUsingIPAddress()
{
    NotProvided("GetUsingIPAddress");
}
bool TCustomPlatform::GetConnectionState()
{
    NotProvided("GetConnectionState");
}
void TCustomPlatform::SetWindowTopMost(QWidget*)
{
    NotProvided("SetWindowTopMost");
}
QString TCustomPlatform::GetAppVersionStr()
{
    NotProvided("GetAppVersionStr");
}
QString TCustomPlatform::GetCPUID()
{
    NotProvided("GetCPUID");
}
QPoint TCustomPlatform::GetAvailableScreenSize()
{
    NotProvided("GetAvailableScreenSize");
}
void TCustomPlatform::GetSystemFonts(QStringList&)
{
    NotProvided("GetSystemFonts");
}

// ---- adapters ----

QList<TNetAdapter> ReadNetAdapters()
{
    const QList<TRouteEntry> routes = ReadRoutes();
    QList<TNetAdapter> adapters;
    for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
        if (nif.flags().testFlag(QNetworkInterface::IsLoopBack) || nif.type() == QNetworkInterface::Loopback)
            continue;
        TNetAdapter a;
        a.Name = nif.name();
        // Qt writes the address with colons; without them the hex digits convert straight to raw
        // bytes. An adapter without a hardware address ends with an empty array, which the Join
        // functions leave out.
        QString hw = nif.hardwareAddress();
        hw.remove(QLatin1Char(':'));
        a.HardwareAddress = QByteArray::fromHex(hw.toLatin1());
        for (const QNetworkAddressEntry& e : nif.addressEntries()) {
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                a.FirstIPv4 = e.ip().toString();
                break;
            }
        }
        // The first route with a gateway wins; routes of the same interface without one may stand
        // before it and are passed over.
        for (const TRouteEntry& r : routes) {
            if (r.Interface == a.Name && r.HasGateway) {
                a.FirstGateway = Ipv4Text(r.Gateway);
                break;
            }
        }
        a.IsUp = nif.flags().testFlag(QNetworkInterface::IsUp);
        adapters.append(a);
    }
    return adapters;
}

QString FormatHardwareAddress(const QByteArray& bytes)
{
    QStringList parts;
    // The cast to uchar keeps a byte from 0x80 up from being widened as a negative number: 0xFE
    // has to give "FE".
    for (char b : bytes)
        parts << QStringLiteral("%1").arg(static_cast<uchar>(b), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char('-'));
}

QString JoinMacAddresses(const QList<TNetAdapter>& adapters, bool onlyInUse)
{
    QStringList list;
    for (const TNetAdapter& a : adapters) {
        if (onlyInUse && (!a.IsUp || IsEmptyAddress(a.FirstIPv4)))
            continue;
        const QString mac = FormatHardwareAddress(a.HardwareAddress);
        if (!mac.isEmpty())
            list << mac;
    }
    return list.join(QLatin1Char('|'));
}

QString JoinUsingIPAddresses(const QList<TNetAdapter>& adapters)
{
    QStringList list;
    for (const TNetAdapter& a : adapters) {
        // Stricter than the test in JoinMacAddresses: an adapter that is up with an address but
        // has no route through a gateway is left out here, though its hardware address still
        // counts as in use.
        if (!a.IsUp || a.HardwareAddress.isEmpty() || IsEmptyAddress(a.FirstIPv4) || IsEmptyAddress(a.FirstGateway))
            continue;
        list << a.FirstIPv4;
    }
    return list.join(QLatin1Char('|'));
}

// Only neighbours are compared, so equal names must stand together to be merged: "Arial", "arial",
// "Courier", "Arial" gives "Arial", "Courier", "Arial". Names already in the list before the call
// are not looked at.
void AppendFontFamilies(QStringList& list, const QStringList& families)
{
    QString last;
    // Tells the first round apart, while last is still empty; without it an empty first name would
    // compare equal and be skipped.
    bool any = false;
    for (const QString& name : families) {
        if (any && name.compare(last, Qt::CaseInsensitive) == 0)
            continue;
        list << name;
        last = name;
        any = true;
    }
}

// ---- TLinuxPlatform ----

QString TLinuxPlatform::GetComputerName()
{
    return QSysInfo::machineHostName();
}

QString TLinuxPlatform::GetMacAddress()
{
    return JoinMacAddresses(ReadNetAdapters(), false);
}

QString TLinuxPlatform::GetUsingMacAddress()
{
    return JoinMacAddresses(ReadNetAdapters(), true);
}

QString TLinuxPlatform::GetUsingIPAddress()
{
    return JoinUsingIPAddresses(ReadNetAdapters());
}

bool TLinuxPlatform::GetConnectionState()
{
    QStringList upAdapters;
    for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
        if (nif.flags().testFlag(QNetworkInterface::IsUp) && !nif.flags().testFlag(QNetworkInterface::IsLoopBack))
            upAdapters << nif.name();
    }
    for (const TRouteEntry& r : ReadRoutes()) {
        // Destination 0 marks the default route. Nothing is sent over the network, so true tells
        // that a way out is configured, not that a remote host answers.
        if (r.Destination == 0 && r.HasGateway && upAdapters.contains(r.Interface))
            return true;
    }
    return false;
}

void TLinuxPlatform::SetWindowTopMost(QWidget* FMXForm)
{
    if (!FMXForm)
        return;
    // Changing a window flag hides a widget in Qt, so the visibility is noted before and a visible
    // window is shown again after. A hidden window stays hidden.
    const bool visible = FMXForm->isVisible();
    FMXForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        FMXForm->show();
}

QString TLinuxPlatform::GetAppVersionStr()
{
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    if (v.isNull())
        throw TVantException(QStringLiteral("The program carries no version."));
    return QStringLiteral("%1.%2.%3.%4")
        .arg(v.majorVersion())
        .arg(v.minorVersion())
        .arg(v.microVersion())
        .arg(v.segmentCount() > 3 ? v.segmentAt(3) : 0);
}

QString TLinuxPlatform::GetCPUID()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // The call gives 0 when the processor lacks query 1. Each register is padded to eight digits,
    // so the result has a fixed length: EDX 0x1F and EAX 0x2A give "0000001F0000002A".
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return QString();
    return QStringLiteral("%1%2").arg(edx, 8, 16, QLatin1Char('0')).arg(eax, 8, 16, QLatin1Char('0')).toUpper();
#else
    return QString();
#endif
}

QPoint TLinuxPlatform::GetAvailableScreenSize()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPoint(0, 0);
    const QSize size = screen->availableGeometry().size();
    return QPoint(size.width(), size.height());
}

void TLinuxPlatform::GetSystemFonts(QStringList& FontList)
{
    FontList.clear();
    AppendFontFamilies(FontList, QFontDatabase::families());
}

int TLinuxPlatform::GetScreenAvailableHeight()
{
    // Takes the whole screen, not the area free of panels that GetAvailableScreenSize uses. The
    // style belongs to QApplication, so under any other application object the caption counts as
    // 0. A screen 1080 high with a caption of 30 gives 1080 - 30 - 40 = 1010.
    QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->geometry().height() : 0;
    const int caption = qobject_cast<QApplication*>(QCoreApplication::instance())
        ? QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight)
        : 0;
    return height - caption - 40;
}

// The static pointer keeps ownership, so callers must not delete the result. C++ makes its
// initialisation happen once even when threads call at the same time.
TCustomPlatform* GetPlatform()
{
    static const std::unique_ptr<TCustomPlatform> platform = std::make_unique<TLinuxPlatform>();
    return platform.get();
}

// ---- toolkit services ----

namespace {

// False under a plain QCoreApplication and also before any application object exists, because
// qobject_cast of null gives null.
bool HasGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void UpdateCursor(const QCursor& cursor)
{
    if (!HasGui())
        throw TVantException(QStringLiteral("Can not support the CursorService."));
    // The arrow means "no override": the whole stack is emptied, including overrides set
    // elsewhere, so that widgets show their own cursors again. Another shape replaces the top
    // override if there is one, so repeated calls do not pile up cursors that would each need a
    // restore.
    if (cursor.shape() == Qt::ArrowCursor) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
    }
}

QPointF GetMousePosition()
{
    if (!HasGui())
        throw TVantException(QStringLiteral("Can not support the MouseService."));
    return QPointF(QCursor::pos());
}

QString GetSysDefaultFontFamily()
{
    if (!HasGui())
        throw TVantException(QStringLiteral("Can not support the SystemFontService."));
    return QGuiApplication::font().family();
}

int GetSysDefaultFontSize()
{
    return 12;
}
