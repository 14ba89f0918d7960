// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/globalkey.h"

#include "capture/captureway.h"
#include "shortcut/portalglobalkey.h"
#include "shortcut/x11globalkey.h"

#include <QGuiApplication>

GlobalKeyWay globalKeyWayOfSession()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return GlobalKeyWay::None;
    if (!isWaylandSession())
        return GlobalKeyWay::X11;
    if (sessionDesktopIs("KDE"))
        return GlobalKeyWay::Portal;
    if (sessionDesktopIs("GNOME"))
        return GlobalKeyWay::GnomeCommand;
    if (sessionDesktopIs("sway") || qEnvironmentVariableIsSet("SWAYSOCK"))
        return GlobalKeyWay::SwayCommand;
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
