#pragma once

#include "desktopcapture.h"

// Reads every screen directly, as X11 allows: once, when the window is out of
// the way, without handling an event in between.
class ScreenCapture : public DesktopCapture
{
public:
    CaptureResult take(const CaptureTiming &timing) override;
};
