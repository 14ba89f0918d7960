// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "captureway.h"

// Reads every screen directly, as X11 and Windows allow: once, when the window
// is out of the way, without handling an event in between. On Windows the
// screens come at their physical pixels: Qt makes the program aware of each
// monitor's own scale (per-monitor DPI awareness) when it starts.
class DirectCapture : public ScreenCapture
{
public:
    CaptureResult take(const CaptureTiming &timing) override;
};
