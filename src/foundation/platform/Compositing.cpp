/*
 * Decides whether translucent windows get blended by asking in a fixed order: the override,
 * whether a GUI application exists, the platform name, and last the X server. Only the last step
 * costs anything: up to two blocking round trips on the connection Qt already holds, which stays
 * Qt's to close.
 */
#include "foundation/platform/Compositing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// The X screen number of the display the program talks to: the part after the "." of
// DISPLAY (":0.1" is screen 1), 0 when it has none.
int DisplayScreenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // The search starts at the colon so that dots in a host name do not count: "my.host:0" is
    // screen 0.
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (dot < 0)
        return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok && screen >= 0 ? screen : 0;
}

bool X11SelectionHasOwner(xcb_connection_t* AConnection, const QByteArray& AName)
{
    // The 1 means "only if it exists", so asking does not create the atom. Replies are allocated
    // by xcb and must be released with free.
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(AConnection, 1, uint16_t(AName.size()), AName.constData());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(AConnection, atomCookie, nullptr), &std::free);
    // An atom nobody made yet: no compositor ever claimed the selection.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    // An atom outlives the program that made it, so its existence alone does not prove a running
    // compositor.
    const xcb_get_selection_owner_cookie_t ownerCookie = xcb_get_selection_owner(AConnection, atom->atom);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(AConnection, ownerCookie, nullptr), &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

std::optional<bool>& DesktopCompositingOverride()
{
    // Handed out by reference: an assignment through the call lasts until the next one.
    static std::optional<bool> value;
    return value;
}

bool IsDesktopCompositing()
{
    if (DesktopCompositingOverride())
        return *DesktopCompositingOverride();
    if (!qGuiApp)
        return true;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb"))
        return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    return X11SelectionHasOwner(connection, "_NET_WM_CM_S" + QByteArray::number(DisplayScreenNumber()));
}
