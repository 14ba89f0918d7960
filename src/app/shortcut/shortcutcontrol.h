// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shortcut/globalkey.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class KeyDialog;

// The player's key for "take the screen and find": the choice (kept as
// "findkey"), the way this session lets a key reach the program, and, where
// the desktop binds keys itself, the command to bind. A key that cannot be
// had is said once, in message(); everything else still works.
class ShortcutControl : public QObject
{
    Q_OBJECT

public:
    using Maker = std::function<std::unique_ptr<GlobalKey>(GlobalKeyWay)>;
    // Pressed with the game in front, it clashes with no browser key and no
    // key of GNOME's, KDE Plasma's or sway's own.
    static inline const QKeySequence defaultKey = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);

    // window: the one the Shortcut window stands over (not this one's owner).
    ShortcutControl(GlobalKeyWay way, Maker make, QWidget *window);

    QKeySequence key() const;
    // The stored choice, before start().
    void setSetting(const QKeySequence &key) { chosen = key; }
    // Asks the desktop for the chosen key, where the program takes it itself.
    void start();
    // The player picked another key (empty: none).
    void choose(const QKeySequence &key);

    GlobalKeyWay way() const { return keyWay; }
    // Where the desktop binds the key: the command it runs, and the line
    // for its settings.
    QString command() const;
    QString bindLine() const;
    // Why the key does not work now; empty when it does or is not ours to take.
    QString trouble() const { return problem; }

    // The window where the player picks the key.
    void openDialog();

signals:
    void pressed();
    void message(const QString &text);

private:
    void unavailable(const QString &why);
    bool desktopHolds() const;

    GlobalKeyWay keyWay;
    std::unique_ptr<GlobalKey> globalKey;
    QWidget *window;
    QKeySequence chosen = defaultKey;
    QString problem;
    bool said = false;
    QPointer<KeyDialog> dialog;
};

// Ctrl+Alt+F1 to F12: the system's, for switching consoles.
bool switchesConsole(const QKeySequence &key);
// The key as sway's bindsym names it ("Ctrl+Alt+f").
QString swayKeyName(const QKeySequence &key);
// The command that asks the VekFinder of folder to find; program is a word of
// the shell already. The menu's folder of its own goes by its option.
QString findCommand(const QString &program, const QString &folder, bool ownFolder);
// text quoted for a POSIX shell, as one word.
QString shellQuoted(const QString &text);
