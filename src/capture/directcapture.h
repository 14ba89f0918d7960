// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "captureway.h"

// Reads every screen directly, as X11 allows: once, when the window is out of
// the way, without handling an event in between.
class DirectCapture : public ScreenCapture
{
public:
    CaptureResult take(const CaptureTiming &timing) override;
};
