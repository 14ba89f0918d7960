// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/session.h"

#include <QVariantMap>

class QLocalSocket;
class QWidget;

// How the window is brought forward on this session, by the kind of window
// Qt makes there, never by Qt's platform name.
enum class ForwardWay {
    X11,      // X11 windows (X11, and Wayland through XWayland): asked of the
              // window manager as a task bar asks
    Wayland,  // a native Wayland client: Qt asks the compositor through
              // xdg-activation, with the launcher's token where there is one
    Plain,    // Qt's own raise and activation only
};
ForwardWay forwardWayOf(const Session &session);

// Brings window (or the message or dialog it waits on) in front of the
// other windows and gives it the keyboard, in the way of the session. The
// player asked for it from outside the window (a command, a key), as from a
// task bar. platformData may carry the launcher's "activation-token".
void comeForward(QWidget *window, ForwardWay way, const QVariantMap &platformData);

// In a later start, before it asks: lets the VekFinder at the other end of
// toFirst take the foreground. Windows gives that only to the program the
// player started last, this one, which may hand it on. Nothing elsewhere:
// there the launcher's token travels in the request.
void allowToComeForward(const QLocalSocket &toFirst);
