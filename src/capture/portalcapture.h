// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "captureway.h"

// Asks the desktop's screenshot portal (org.freedesktop.portal.Screenshot, on
// the session bus) for a non-interactive screenshot, the one way a Wayland
// session lets a program read the desktop. The answer comes later, as a
// signal; the event loop runs while it is awaited.
class PortalCapture : public ScreenCapture
{
public:
    // A first screenshot on GNOME waits for the player to answer a permission
    // dialog: a minute leaves time to read it, and the dialog is closed when
    // the minute is up.
    static constexpr int defaultAnswerMillis = 60000;
    // Within quickCancelMillis of the call, a "cancelled" was no player's
    // answer to a dialog, so the request is made again, up to
    // cancelTries requests in all, retryPauseMillis apart.
    static constexpr qint64 quickCancelMillis = 2000;
    static constexpr int cancelTries = 6;
    static constexpr int retryPauseMillis = 300;

    // gnome: the desktop is GNOME, whose own words the failures use.
    explicit PortalCapture(bool gnome, int answerMillis = defaultAnswerMillis)
        : gnome(gnome), answerMillis(answerMillis)
    {
    }
    CaptureResult take(const CaptureTiming &timing) override;

private:
    bool gnome;
    int answerMillis;
};
