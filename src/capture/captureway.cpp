// SPDX-License-Identifier: GPL-3.0-or-later
#include "captureway.h"
#include "capturetexts.h"
#include "directcapture.h"
#ifdef VEKFINDER_DBUS
#include "portalcapture.h"
#endif

namespace {

// Gives no picture, and says so, as the direct way does where the window
// system gives none.
class NoCapture : public ScreenCapture
{
public:
    CaptureResult take(const CaptureTiming &) override { return {QPixmap(), CaptureTexts::noImageFromWindowSystem()}; }
};

}  // namespace

// The build counts as much as the session: Wayland without D-Bus support yields None and does not
// fall back to Direct.
CaptureWay captureWayOf(const Session &session)
{
    switch (session.kind) {
    case SessionKind::X11:
        return builtWithX11 ? CaptureWay::Direct : CaptureWay::None;
    case SessionKind::Wayland:
        return builtWithDBus ? CaptureWay::Portal : CaptureWay::None;
    case SessionKind::Windows:
        return CaptureWay::Direct;
    case SessionKind::Offscreen:
    case SessionKind::Other:
        // Named instead of left to a default, so that a compiler can warn when a new kind is not
        // handled.
        break;
    }
    return CaptureWay::None;
}

std::unique_ptr<ScreenCapture> makeScreenCapture(CaptureWay way, const Session &session)
{
    switch (way) {
    case CaptureWay::Direct:
        return std::make_unique<DirectCapture>();
    case CaptureWay::Portal:
#ifdef VEKFINDER_DBUS
        return std::make_unique<PortalCapture>(session.desktop == SessionDesktop::Gnome);
#else
        // PortalCapture is not compiled in here, so Portal ends at the same object as None.
        Q_UNUSED(session)
        break;
#endif
    case CaptureWay::None:
        break;
    }
    // The caller gets an object whichever way was asked for, and learns of the failure from
    // take().
    return std::make_unique<NoCapture>();
}
