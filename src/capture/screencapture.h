#pragma once

#include "desktopcapture.h"

// Reads every screen directly, as X11 allows: grabs again and again without
// handling an event, so nothing can repaint or move a window between the
// grabs, and keeps the last grab.
class ScreenCapture : public DesktopCapture
{
public:
    CaptureResult take(const CaptureTiming &timing) override;
};
