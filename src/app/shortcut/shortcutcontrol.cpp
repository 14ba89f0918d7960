// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/shortcutcontrol.h"

#include "shortcut/keydialog.h"
#include "shortcut/keytable.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ShortcutControl::ShortcutControl(GlobalKeyWay way, Maker make, QWidget *window)
    : keyWay(way), globalKey(make ? make(way) : nullptr), window(window)
{
    if (!globalKey)
        return;
    connect(globalKey.get(), &GlobalKey::pressed, this, &ShortcutControl::pressed);
    // Queued: a key refused while the window is still being made is said
    // once the window stands.
    connect(globalKey.get(), &GlobalKey::unavailable, this, &ShortcutControl::unavailable, Qt::QueuedConnection);
}

// Linux takes Ctrl+Alt+F1 to F12 for switching consoles: no program ever
// sees them, though a grab of them succeeds.
bool switchesConsole(const QKeySequence &key)
{
    if (key.isEmpty())
        return false;
    const QKeyCombination k = key[0];
    return k.keyboardModifiers() == (Qt::ControlModifier | Qt::AltModifier) && k.key() >= Qt::Key_F1
           && k.key() <= Qt::Key_F12;
}

void ShortcutControl::start()
{
    if (!globalKey)
        return;
    if (switchesConsole(chosen)) {
        // Queued, as the desktop's own answers are.
        const QString why = Texts::keySwitchesConsole(chosen.toString(QKeySequence::NativeText));
        QMetaObject::invokeMethod(this, [this, why] { unavailable(why); }, Qt::QueuedConnection);
        return;
    }
    globalKey->bind(chosen);
}

void ShortcutControl::choose(const QKeySequence &key)
{
    if (key == this->key() && problem.isEmpty())
        return;
    if (switchesConsole(key)) {
        // Said in the Shortcut window, where the player just pressed it.
        problem = Texts::keySwitchesConsole(key.toString(QKeySequence::NativeText));
        if (dialog)
            dialog->showTrouble(problem);
        return;
    }
    chosen = key;
    problem.clear();
    said = false;
    start();
}

QKeySequence ShortcutControl::key() const
{
    return desktopHolds() ? globalKey->bound() : chosen;
}

// On KDE Plasma the desktop's shortcut settings are the player's too: a key
// set there is the key.
bool ShortcutControl::desktopHolds() const
{
    return keyWay == GlobalKeyWay::Portal && globalKey && !globalKey->bound().isEmpty();
}

void ShortcutControl::unavailable(const QString &why)
{
    if (desktopHolds()) {
        chosen = globalKey->bound();
        return;
    }
    problem = why;
    if (dialog)
        dialog->showTrouble(why);
    if (said)
        return;
    said = true;
    emit message(why);
}

QString ShortcutControl::command() const
{
    // The name alone where it is the program the desktop finds on its path.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("vekfinder"));
    const QString program = !onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == self
                                ? QStringLiteral("vekfinder")
                                : shellQuoted(QCoreApplication::applicationFilePath());
    const QString ownFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vekfinder");
    const QString here = QDir::currentPath();
    return findCommand(program, here, QFileInfo(here).canonicalFilePath() == QFileInfo(ownFolder).canonicalFilePath());
}

QString findCommand(const QString &program, const QString &folder, bool ownFolder)
{
    if (ownFolder)
        return program + QStringLiteral(" --own-folder --find");
    // The one VekFinder of this folder is the one asked.
    return QStringLiteral("sh -c %1")
        .arg(shellQuoted(QStringLiteral("cd %1 && exec %2 --find").arg(shellQuoted(folder), program)));
}

QString ShortcutControl::bindLine() const
{
    if (keyWay == GlobalKeyWay::SwayCommand)
        return QStringLiteral("bindsym %1 exec %2").arg(swayKeyName(chosen), command());
    return command();
}

void ShortcutControl::openDialog()
{
    if (!dialog) {
        dialog = new KeyDialog({keyWay, key(), bindLine(), problem}, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &KeyDialog::keyChosen, this, [this](const QKeySequence &key) {
            choose(key);
            dialog->showTrouble(problem);
            dialog->showBindLine(bindLine());
        });
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

QString swayKeyName(const QKeySequence &key)
{
    return joinedKeyName(key, {"Ctrl", "Alt", "Shift", "Super"});
}

QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
