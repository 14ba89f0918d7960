// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include <QGuiApplication>
#include <QStringList>

// Sorts the session by Qt's platform name and the environment. The shorter probeSession() reads
// the platform and WAYLAND_DISPLAY, derives kind and XWayland from them, and hands both to the
// longer overload, which adds the desktop and the layer shell. The functions before these two work
// from their arguments alone.
SessionKind sessionKindOf(const QString &platform, bool waylandDisplay)
{
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return SessionKind::Offscreen;
    // The prefix also takes in variants such as "wayland-egl".
    if (platform.startsWith(QLatin1String("wayland")))
        return SessionKind::Wayland;
    if (platform == QLatin1String("xcb"))
        return waylandDisplay ? SessionKind::Wayland : SessionKind::X11;
    if (platform == QLatin1String("windows"))
        return SessionKind::Windows;
    return SessionKind::Other;
}

bool throughXWayland(const QString &platform, SessionKind kind)
{
    return kind == SessionKind::Wayland && platform == QLatin1String("xcb");
}

SessionDesktop sessionDesktopOf(const QString &currentDesktop, bool swaySocket)
{
    const QStringList names = currentDesktop.split(QLatin1Char(':'));
    // Whole entries are compared, ignoring case: "ubuntu:GNOME" matches GNOME by its second entry.
    const auto lists = [&names](const char *name) { return names.contains(QLatin1String(name), Qt::CaseInsensitive); };
    if (lists("KDE"))
        return SessionDesktop::Kde;
    if (lists("GNOME"))
        return SessionDesktop::Gnome;
    if (lists("sway") || swaySocket)
        return SessionDesktop::Sway;
    return SessionDesktop::Other;
}

Session probeSession(SessionKind kind, const std::function<bool()> &layerShellOffered, bool xwayland)
{
    Session session;
    session.kind = kind;
    session.xwayland = kind == SessionKind::Wayland && xwayland;
    session.desktop =
        sessionDesktopOf(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), qEnvironmentVariableIsSet("SWAYSOCK"));
    // The compositor is asked last, so an empty function or another kind of session gives false
    // without a call.
    session.layerShell = kind == SessionKind::Wayland && layerShellOffered && layerShellOffered();
    return session;
}

Session probeSession(const std::function<bool()> &layerShellOffered)
{
    const QString platform = QGuiApplication::platformName();
    // A WAYLAND_DISPLAY that is set but empty counts as unset.
    const SessionKind kind = sessionKindOf(platform, !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    return probeSession(kind, layerShellOffered, throughXWayland(platform, kind));
}
