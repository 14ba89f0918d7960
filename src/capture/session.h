// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// What kind of session the program runs in, read once at start and handed to
// every factory of a way (capture, the marks over the desktop, the key), so
// that each decides from the same facts.
enum class SessionKind {
    X11,        // an X server, the windows through Qt's xcb platform
    Wayland,    // a Wayland compositor, natively or through XWayland
    Windows,    // Qt's Windows platform
    Offscreen,  // no desktop at all (Qt's offscreen and minimal platforms)
    Other,      // a platform nobody wrote a way for
};

// The parts of the desktops this build has ways for (CMake's VEKFINDER_X11,
// VEKFINDER_WAYLAND and VEKFINDER_DBUS); a way left out of the build is
// never chosen.
#ifdef VEKFINDER_X11
constexpr bool builtWithX11 = true;
#else
constexpr bool builtWithX11 = false;
#endif
#ifdef VEKFINDER_WAYLAND
constexpr bool builtWithWayland = true;
#else
constexpr bool builtWithWayland = false;
#endif
#ifdef Q_OS_WIN
constexpr bool builtForWindows = true;
#else
constexpr bool builtForWindows = false;
#endif
#ifdef VEKFINDER_DBUS
constexpr bool builtWithDBus = true;
#else
constexpr bool builtWithDBus = false;
#endif

// The Linux desktop, for the ways that differ between them.
enum class SessionDesktop { Gnome, Kde, Sway, Other };

struct Session {
    SessionKind kind = SessionKind::Other;
    SessionDesktop desktop = SessionDesktop::Other;
    bool layerShell = false;  // the Wayland compositor offers the layer shell
    // A Wayland session whose windows Qt makes through XWayland, as X11
    // windows (Debian 12's Qt); false where it makes them as a native Wayland
    // client (qt6-wayland, which Debian 13's Qt brings).
    bool xwayland = false;
};

// The kind from the name of Qt's platform and whether WAYLAND_DISPLAY is set:
// Qt's X11 platform under a Wayland compositor is XWayland, a Wayland session
// still, where the desktop cannot be read nor clicks let through the X way.
SessionKind sessionKindOf(const QString &platform, bool waylandDisplay);
// Whether a session of kind runs the windows through XWayland: Qt's X11
// platform in a Wayland session.
bool throughXWayland(const QString &platform, SessionKind kind);
// The desktop from XDG_CURRENT_DESKTOP, which lists the desktop's names most
// specific first ("ubuntu:GNOME"), and whether sway's SWAYSOCK is set.
SessionDesktop sessionDesktopOf(const QString &currentDesktop, bool swaySocket);

// The session of a given kind, its desktop read from the environment;
// layerShellOffered asks the compositor, on a Wayland session only; a
// Wayland session through XWayland when xwayland says so.
Session probeSession(SessionKind kind, const std::function<bool()> &layerShellOffered, bool xwayland = false);
// This session, once the application object exists.
Session probeSession(const std::function<bool()> &layerShellOffered);
