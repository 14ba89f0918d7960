// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/globalkey.h"

#include "shortcut/portalglobalkey.h"
#include "shortcut/x11globalkey.h"

GlobalKeyWay globalKeyWayOf(const Session &session)
{
    switch (session.kind) {
    case SessionKind::X11:
        return GlobalKeyWay::X11;
    case SessionKind::Wayland:
        break;
    case SessionKind::Windows:
    case SessionKind::Offscreen:
    case SessionKind::Other:
        return GlobalKeyWay::None;
    }
    switch (session.desktop) {
    case SessionDesktop::Kde:
        return GlobalKeyWay::Portal;
    case SessionDesktop::Gnome:
        return GlobalKeyWay::GnomeCommand;
    case SessionDesktop::Sway:
        return GlobalKeyWay::SwayCommand;
    case SessionDesktop::Other:
        break;
    }
    return GlobalKeyWay::OtherCommand;
}

std::unique_ptr<GlobalKey> makeGlobalKey(GlobalKeyWay way)
{
    switch (way) {
    case GlobalKeyWay::X11:
        return std::make_unique<X11GlobalKey>();
    case GlobalKeyWay::Portal:
        return std::make_unique<PortalGlobalKey>();
    case GlobalKeyWay::GnomeCommand:
    case GlobalKeyWay::SwayCommand:
    case GlobalKeyWay::OtherCommand:
    case GlobalKeyWay::None:
        break;
    }
    return nullptr;
}
