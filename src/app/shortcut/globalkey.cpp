// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/globalkey.h"

#ifdef VEKFINDER_DBUS
#include "shortcut/portalglobalkey.h"
#endif
#ifdef VEKFINDER_X11
#include "shortcut/x11globalkey.h"
#endif
#ifdef Q_OS_WIN
#include "shortcut/windowsglobalkey.h"
#endif

// Turns a session into a way for a key to reach the program, then a way into the object that takes
// the key. The session's kind decides first, and its desktop matters only on Wayland, the one kind
// that leaves the first switch. A null object is an ordinary result, so a caller has to check for
// it before binding.
GlobalKeyWay globalKeyWayOf(const Session &session)
{
    switch (session.kind) {
    case SessionKind::X11:
        return builtWithX11 ? GlobalKeyWay::X11 : GlobalKeyWay::None;
    case SessionKind::Wayland:
        break;
    case SessionKind::Windows:
        return builtForWindows ? GlobalKeyWay::Windows : GlobalKeyWay::None;
    case SessionKind::Offscreen:
    case SessionKind::Other:
        return GlobalKeyWay::None;
    }
    switch (session.desktop) {
    case SessionDesktop::Kde:
        // In a build without D-Bus, KDE ends at OtherCommand, so the player can still bind the
        // command by hand.
        if (builtWithDBus)
            return GlobalKeyWay::Portal;
        break;
    case SessionDesktop::Gnome:
        return GlobalKeyWay::GnomeCommand;
    case SessionDesktop::Sway:
        return GlobalKeyWay::SwayCommand;
    case SessionDesktop::Other:
        break;
    }
    return GlobalKeyWay::OtherCommand;
}

// A way whose class is not compiled in breaks out of the switch and gives null, just as the
// command ways and None do.
std::unique_ptr<GlobalKey> makeGlobalKey(GlobalKeyWay way)
{
    switch (way) {
    case GlobalKeyWay::X11:
#ifdef VEKFINDER_X11
        return std::make_unique<X11GlobalKey>();
#else
        break;
#endif
    case GlobalKeyWay::Windows:
#ifdef Q_OS_WIN
        return std::make_unique<WindowsGlobalKey>();
#else
        break;
#endif
    case GlobalKeyWay::Portal:
#ifdef VEKFINDER_DBUS
        return std::make_unique<PortalGlobalKey>();
#else
        break;
#endif
    case GlobalKeyWay::GnomeCommand:
    case GlobalKeyWay::SwayCommand:
    case GlobalKeyWay::OtherCommand:
    case GlobalKeyWay::None:
        break;
    }
    return nullptr;
}
