#pragma once
// The questions the program asks the operating system: the computer's name, its network
// adapters' hardware and IPv4 addresses, the connection state, the screen area free for
// windows, the installed font families and a few identification texts. One abstract
// class with one implementation per system, reached through GetPlatform().
//
// Beside it, the few services of the UI toolkit's platform layer (cursor, mouse position,
// system font) that drawing code asks for.

#include <QByteArray>
#include <QCursor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

class QWidget;

class TCustomPlatform {
public:
    virtual ~TCustomPlatform() = default;
    // A platform that does not provide an operation raises an error when it is called.
    virtual QString GetComputerName();
    // Hardware addresses of all network adapters, "00-1A-2B-3C-4D-5E" joined by "|".
    virtual QString GetMacAddress();
    // The same for the adapters that are in use (up with an IPv4 address).
    virtual QString GetUsingMacAddress();
    // First IPv4 addresses of the adapters in use that have a gateway, joined by "|".
    virtual QString GetUsingIPAddress();
    virtual bool GetConnectionState();
    virtual void SetWindowTopMost(QWidget* FMXForm);
    virtual QString GetAppVersionStr();
    virtual QString GetCPUID();
    virtual QPoint GetAvailableScreenSize();
    virtual void GetSystemFonts(QStringList& FontList);
};

// One network adapter as the address queries see it.
struct TNetAdapter {
    QString Name;
    QByteArray HardwareAddress; // raw bytes, empty when the adapter has none
    QString FirstIPv4;          // empty when none
    QString FirstGateway;       // first gateway of a route through the adapter, empty when none
    bool IsUp = false;
};

// The adapters of this computer (loopback left out), in the system's order.
QList<TNetAdapter> ReadNetAdapters();
// "00-1A-2B-3C-4D-5E": two upper-case hex digits per byte joined by "-"; empty for none.
QString FormatHardwareAddress(const QByteArray& bytes);
// Non-empty hardware addresses joined by "|"; onlyInUse keeps the adapters that are up
// with a first IPv4 address other than "0.0.0.0".
QString JoinMacAddresses(const QList<TNetAdapter>& adapters, bool onlyInUse);
// First IPv4 addresses of the adapters in use that have a gateway (and a hardware
// address), joined by "|".
QString JoinUsingIPAddresses(const QList<TNetAdapter>& adapters);
// Appends the families in order, skipping a name equal (ignoring case) to the one added last.
void AppendFontFamilies(QStringList& list, const QStringList& families);

// The implementation for Linux desktops.
class TLinuxPlatform : public TCustomPlatform {
public:
    QString GetComputerName() override;
    QString GetMacAddress() override;
    QString GetUsingMacAddress() override;
    QString GetUsingIPAddress() override;
    // True when the system has a default route through an adapter that is up.
    bool GetConnectionState() override;
    void SetWindowTopMost(QWidget* FMXForm) override;
    // The application version as "major.minor.release.build"; an error when none is set.
    QString GetAppVersionStr() override;
    // EDX then EAX of the processor signature query, 16 hex digits; empty where the
    // processor has no such query.
    QString GetCPUID() override;
    QPoint GetAvailableScreenSize() override;
    void GetSystemFonts(QStringList& FontList) override;
    // The primary screen's height minus a window caption's height minus 40.
    int GetScreenAvailableHeight();
};

// The process's platform object, made on first use.
TCustomPlatform* GetPlatform();

// ---- services of the UI toolkit's platform layer ----

// Sets the mouse cursor of the application; raises "Can not support the CursorService."
// without a GUI.
void UpdateCursor(const QCursor& cursor);
// The mouse position in screen coordinates; raises "Can not support the MouseService."
// without a GUI.
QPointF GetMousePosition();
// The system's default font family; raises "Can not support the SystemFontService."
// without a GUI.
QString GetSysDefaultFontFamily();
int GetSysDefaultFontSize();
