// SPDX-License-Identifier: GPL-3.0-or-later
#include "captureway.h"
#include "capturetexts.h"
#include "directcapture.h"
#include "portalcapture.h"

namespace {

// Gives no picture, and says so, as the direct way does where the window
// system gives none.
class NoCapture : public ScreenCapture
{
public:
    CaptureResult take(const CaptureTiming &) override { return {QPixmap(), CaptureTexts::noImageFromWindowSystem()}; }
};

}  // namespace

CaptureWay captureWayOf(const Session &session)
{
    switch (session.kind) {
    case SessionKind::X11:
        return CaptureWay::Direct;
    case SessionKind::Wayland:
        return CaptureWay::Portal;
    case SessionKind::Windows:
    case SessionKind::Offscreen:
    case SessionKind::Other:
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
        return std::make_unique<PortalCapture>(session.desktop == SessionDesktop::Gnome);
    case CaptureWay::None:
        break;
    }
    return std::make_unique<NoCapture>();
}
