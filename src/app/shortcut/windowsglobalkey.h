// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shortcut/globalkey.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>

// The key as a Windows hot key (RegisterHotKey) of the window's thread:
// Windows posts WM_HOTKEY to that thread whichever window has the keyboard.
// Auto-repeat is left out by Windows itself (MOD_NOREPEAT).
class WindowsGlobalKey : public GlobalKey, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    WindowsGlobalKey();
    ~WindowsGlobalKey() override;
    WindowsGlobalKey(const WindowsGlobalKey &) = delete;
    WindowsGlobalKey &operator=(const WindowsGlobalKey &) = delete;

    // Answers at once: unavailable() before returning when the key cannot be had.
    void bind(const QKeySequence &key) override;
    QKeySequence bound() const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Empty on success, else why not, for the player.
    QString take();
    void release();

    QKeySequence wanted;
    bool registered = false;
};
