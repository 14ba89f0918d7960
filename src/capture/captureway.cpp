// SPDX-License-Identifier: GPL-3.0-or-later
#include "captureway.h"
#include "directcapture.h"
#include "portalcapture.h"

#include <QGuiApplication>

bool isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool sessionDesktopIs(const char *name)
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP")
        .split(QLatin1Char(':'))
        .contains(QLatin1String(name), Qt::CaseInsensitive);
}

std::unique_ptr<CaptureWay> makeCaptureWay()
{
    if (isWaylandSession())
        return std::make_unique<PortalCapture>();
    return std::make_unique<DirectCapture>();
}
