// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/session.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <memory>

// A key that reaches VekFinder while another program (the game's browser)
// has the keyboard. One way per kind of session, chosen once at start
// (globalKeyWayOf).
class GlobalKey : public QObject
{
    Q_OBJECT

public:
    // Asks for key, in place of any key asked for before; an empty key asks
    // for none. The answer may come later: pressed() once it works,
    // unavailable() when it cannot.
    virtual void bind(const QKeySequence &key) = 0;
    // The key as the desktop holds it now (empty: none yet).
    virtual QKeySequence bound() const = 0;

signals:
    // The player pressed the key.
    void pressed();
    // The key cannot be had (another program holds it, the desktop refused);
    // why, for the player.
    void unavailable(const QString &why);
};

// How this session lets a key reach the program.
enum class GlobalKeyWay {
    X11,           // a key grab on the X server's root windows
    Windows,       // a Windows hot key
    Portal,        // the desktop's GlobalShortcuts portal (KDE Plasma on Wayland)
    GnomeCommand,  // GNOME on Wayland: the player binds the command in GNOME's settings
    SwayCommand,   // sway: the player binds the command with a bindsym line
    OtherCommand,  // another Wayland desktop: the player binds the command there
    None,          // no desktop at all (Qt's offscreen platform), or a platform nobody wrote a way for
};
GlobalKeyWay globalKeyWayOf(const Session &session);
// Null for the ways where the desktop runs the command itself.
std::unique_ptr<GlobalKey> makeGlobalKey(GlobalKeyWay way);
