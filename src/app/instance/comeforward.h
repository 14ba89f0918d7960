// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantMap>

class QLocalSocket;
class QWidget;

// Brings window (or the message or dialog it waits on) in front of the
// other windows and gives it the keyboard, in the desktop's way. The player
// asked for it from outside the window (a command, a key), as from a task
// bar. platformData may carry the launcher's "activation-token".
void comeForward(QWidget *window, const QVariantMap &platformData);

// In a later start, before it asks: lets the VekFinder at the other end of
// toFirst take the foreground. Windows gives that only to the program the
// player started last, this one, which may hand it on. Nothing elsewhere:
// there the launcher's token travels in the request.
void allowToComeForward(const QLocalSocket &toFirst);
