/*
 * Creates a portal or a screen capture by session type; WAYLAND_DISPLAY is tested first, so a
 * program under XWayland gets the portal.
 */
#include "desktopcapture.h"
#include "portalcapture.h"
#include "screencapture.h"

#include <QGuiApplication>

bool isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::unique_ptr<DesktopCapture> makeDesktopCapture()
{
    if (isWaylandSession())
        return std::make_unique<PortalCapture>();
    return std::make_unique<ScreenCapture>();
}
