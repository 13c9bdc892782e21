#pragma once
// Whether the desktop composites windows, so that a window's translucent parts (a
// dialog's drop shadow) show what lies under them. Without a compositing manager (many
// X11 window managers, such as openbox alone) translucent pixels come out black, and a
// window must be drawn opaque.

#include <optional>

// X11: the screen's "_NET_WM_CM_S<n>" selection has an owner (asked on every call: a
// compositor may start or stop while the program runs). Wayland always composites; the
// headless platforms draw into images and count as compositing.
bool IsDesktopCompositing();

// Tests put an answer in place of the window system's; nullopt asks the system.
std::optional<bool>& DesktopCompositingOverride();
