// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shortcut/globalkey.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>

#include <cstdint>

// The key as a passive grab on every root window of the X server, over the
// application's own xcb connection: the server then hands the key to this
// program whichever window has the keyboard. The grab is made once with each
// state of NumLock and CapsLock: the server counts them among the modifiers
// a grab must match.
class X11GlobalKey : public GlobalKey, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    X11GlobalKey();
    ~X11GlobalKey() override;
    X11GlobalKey(const X11GlobalKey &) = delete;
    X11GlobalKey &operator=(const X11GlobalKey &) = delete;

    // Answers at once: unavailable() before returning when the key cannot be had.
    void bind(const QKeySequence &key) override;
    QKeySequence bound() const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // What the server is asked for: the key on every root, with each lock.
    struct Grab {
        QList<uint32_t> roots;
        QList<uint8_t> keycodes;  // every keycode that gives the key's keysym, ascending
        uint16_t modifiers = 0;
        uint16_t lockMasks = 0;  // CapsLock and NumLock: ignored in a press's state
        bool operator==(const Grab &other) const;
    };
    // The grab that wanted takes on the keyboard as it is now; empty, else why
    // there is none, for the player.
    QString plan(Grab &grab) const;
    // Empty on success, else why not.
    QString take(const Grab &grab);
    void release();
    void keyboardChanged();

    QKeySequence wanted;
    Grab held;
    bool grabbed = false;
    bool toldUnavailable = false;  // unavailable() once per bind
    // Auto-repeat comes as a release and a press of one time, or (detectable
    // auto-repeat) as presses without releases: either way not a new press.
    bool down = false;
    uint32_t releaseTime = 0;
    uint8_t xkbFirstEvent = 0;  // the XKEYBOARD extension's events, 0 without it
};
