// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantMap>

class QWidget;

// Brings window (or the message or dialog it waits on) in front of the
// other windows and gives it the keyboard, in the desktop's way. The player
// asked for it from outside the window (a command, a key), as from a task
// bar. platformData may carry the launcher's "activation-token".
void comeForward(QWidget *window, const QVariantMap &platformData);
