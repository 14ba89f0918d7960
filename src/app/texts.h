// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/failuretext.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The texts the player reads, each written once: the window takes them from
// here, and so do the tests and the scripts that look for them. Each is
// looked up in the player's language when it is asked for, so none is kept
// in a variable but the file names and the title, which stay as they are.
namespace Texts {

// The form's own title is never seen: the window replaces it with this one.
inline const QString windowTitle = QStringLiteral("VEK Combo-Finder build 13-11-29");

// Show BG ends the sentence with a full stop, the Building-Site-Finder does
// not: each keeps the text the player knows from it.
inline QString noBackground()
{
    return QCoreApplication::translate("Texts", "No valid background file.");
}
inline QString noBackgroundToFind()
{
    return QCoreApplication::translate("Texts", "No valid background file");
}

inline QString backgroundHelp()
{
    return QCoreApplication::translate(
        "Texts",
        "No background file found! Create it like this:\n"
        "a) Open VEK in your max-sized browser.\n"
        "b) Make sure there is no collectible left on your map at the moment\n"
        "c) Zoom out as far as possible\n"
        "d) Move to a fixed position(e.g.: hitting 5 on your keyboard)\n"
        "e) Grab a flowerbed or other 1x1 decorational item from you starmenu (Most of the map should apear "
        "greenish now)\n"
        "f) Open this program, move the window somewhere in your screen where it only hides water\n"
        "g) Hit Take Screen\n"
        "h) Hit Save as BG\n"
        "\n"
        "!Redo this everytime you move/erase/build new stuff on your map!");
}

// A command that needs a screen image, before there is one.
inline QString noImage(const QString &file)
{
    return QCoreApplication::translate("Texts",
                                       "%1 was not written: there is no screen image yet, hit Take Screen first.")
        .arg(file);
}
// screen.png and background.png, with the reason the image file code gives.
inline QString imageNotRead(const QString &file, const QString &reason)
{
    return failedText(QCoreApplication::translate("Texts", "Could not read %1").arg(file), reason);
}
inline QString imageNotWritten(const QString &file, const QString &reason)
{
    return failedText(QCoreApplication::translate("Texts", "Could not write %1").arg(file), reason);
}
inline QString noImageToSearch()
{
    return QCoreApplication::translate("Texts",
                                       "Nothing was searched: there is no screen image yet, hit Take Screen first.");
}

// A find whose record on disk is missing; the reasons end without a full stop.
inline QString resultsNotWritten(const QString &reason)
{
    return QCoreApplication::translate("Texts", "The results could not be written to results.dat: %1.").arg(reason);
}
inline QString differenceNotWritten(const QString &reason)
{
    return QCoreApplication::translate("Texts", "The difference image could not be written to div.png: %1.")
        .arg(reason);
}

// config.cfg is written when the window closes; said at the start when it cannot be.
inline QString settingsNotWritten()
{
    return QCoreApplication::translate("Texts",
                                       "Could not write config.cfg: the window's place, size and choices of this run "
                                       "will not be remembered.");
}

// The note on the Pixel-Finder tab; the built-in table holds 9 items (the
// herb's three states count once), each entry of footprints.txt adds one.
inline QString pixelNote(int fileItems)
{
    return QCoreApplication::translate("Texts", "using footprints of %1 items\n(halloween & christmas included)")
        .arg(9 + fileItems);
}

inline const QString footprintFile = QStringLiteral("footprints.txt");

// footprints.txt could not be read at all; the built-in items still work.
inline QString unreadableFootprints(const QString &reason)
{
    return QCoreApplication::translate("Texts", "%1 could not be read: %2\nOnly the built-in items are searched for.")
        .arg(footprintFile, reason);
}

// One line per fault, "line N: reason"; the other items of the file still work.
inline QString badFootprints(const QStringList &faults)
{
    return QCoreApplication::translate("Texts", "These lines of %1 are wrong, their items are left out:\n%2")
        .arg(footprintFile, faults.join(QLatin1Char('\n')));
}

// "Show on desktop" on a Wayland session, once the program's connection to
// the compositor has broken.
inline QString overlayEnded(const QString &why)
{
    return QCoreApplication::translate(
               "Texts",
               "Show on desktop has stopped: the connection to the desktop broke (%1). The finds stay "
               "in the preview; restart the program to see them on the desktop again.")
        .arg(why);
}
inline QString overlayEndedTip()
{
    return QCoreApplication::translate(
        "Texts", "Stopped: the connection to the desktop broke. Restart the program to see the finds on the desktop.");
}
// "Show on desktop" on a Wayland desktop whose compositor has no layer shell.
inline QString overlayUnavailableTip()
{
    return QCoreApplication::translate(
        "Texts",
        "Not available on this Wayland desktop: marks over the desktop would catch the clicks meant for "
        "the game. Log into an X11 session to see the finds on the desktop.");
}

// "Show on desktop" on a platform VekFinder has no way to draw over (neither
// Wayland nor X11, or a build without that desktop's part).
inline QString overlayNoWayTip()
{
    return QCoreApplication::translate("Texts",
                                       "Not available on this desktop: VekFinder cannot show marks over it. The finds "
                                       "are in the preview and in results.dat.");
}

// "Show on desktop" on GNOME on Wayland while VekFinder's shell extension is
// off or not yet known to the shell, which looks for extensions at login.
inline QString overlayExtensionOffTip()
{
    return QCoreApplication::translate(
        "Texts",
        "To see the finds on the desktop, turn on \"VekFinder circles\" in the Extensions app. Just installed "
        "VekFinder? Log out and in once first: GNOME looks for new extensions only when you log in.");
}

// Teaching an item from the window.
inline QString noImageToTeach()
{
    return QCoreApplication::translate("Texts",
                                       "Nothing to teach from: there is no screen image yet, hit Take Screen first.");
}
inline QString teachPrompt(int picked)
{
    if (picked == 0)
        return QCoreApplication::translate(
            "Texts",
            "Teach Item: click the new item on the preview (zoom in with the wheel to hit it "
            "well). Escape cancels.");
    return QCoreApplication::translate("Texts",
                                       "%n examples picked. Click the same spot on more items of this kind, then "
                                       "Learn. Backspace takes the last one back, Escape cancels.",
                                       nullptr, picked);
}
inline QString learningPrompt(int picked)
{
    return QCoreApplication::translate("Texts", "Learning the item from %n examples...", nullptr, picked);
}
inline QString notLearned(const QString &reason)
{
    return QCoreApplication::translate("Texts", "The item could not be learned. %1\nPick other examples, or Cancel.")
        .arg(reason);
}
inline QString learnedSummary(int picked, int samples)
{
    return QCoreApplication::translate("Texts",
                                       "Learned from %n examples: %1 sample pixels tell this item from the rest of "
                                       "the screenshot.",
                                       nullptr, picked)
        .arg(samples);
}
inline QString notWritten(const QString &reason)
{
    return QCoreApplication::translate("Texts", "%1 was not changed: %2").arg(footprintFile, reason);
}
inline QString taught(const QString &name)
{
    return QCoreApplication::translate("Texts", "%1 was added to %2 and is searched for from the next find on.")
        .arg(name, footprintFile);
}
inline QString removed(const QString &name)
{
    return QCoreApplication::translate("Texts", "%1 was taken out of %2.").arg(name, footprintFile);
}
// Remove Item's dialog: a title, a question over the list of taught items
// and its button, the same words as the window's button.
inline QString removeItem()
{
    return QCoreApplication::translate("Texts", "Remove Item");
}
inline QString removeWhich(const QString &file)
{
    return QCoreApplication::translate("Texts", "Take this taught item out of %1:").arg(file);
}
// Why the new item's name cannot be taken.
inline QString nameMissing()
{
    return QCoreApplication::translate("Texts", "Give the item a name.");
}
inline QString nameTaken(const QString &name)
{
    return QCoreApplication::translate("Texts", "There is already an item named '%1'.").arg(name);
}
inline QString nothingToRemove()
{
    return QCoreApplication::translate("Texts", "There is no taught item to remove: %1 holds none.").arg(footprintFile);
}

// Requests from outside the window: a later start of the program, the key.
inline QString requestWhileTaking()
{
    return QCoreApplication::translate("Texts",
                                       "VekFinder is taking the screen already; nothing more was asked of it.");
}
inline QString requestWhileDialog()
{
    return QCoreApplication::translate("Texts",
                                       "VekFinder waits for you to close its message or dialog; it is in front now.");
}
inline QString twoRequests()
{
    return QCoreApplication::translate("Texts", "Give --take-screen or --find, not both.");
}
inline QString requestNotAnswered()
{
    return QCoreApplication::translate(
        "Texts", "The VekFinder running in this folder does not answer; nothing was asked of it.");
}
inline QString noFolderLink()
{
    return QCoreApplication::translate(
        "Texts",
        "This VekFinder cannot see whether one already runs in this folder, so it starts a window of its own.");
}
inline QString usage()
{
    return QCoreApplication::translate(
        "Texts",
        "Usage: vekfinder [-d] [--own-folder] [--take-screen | --find]\n"
        "Finds the collectible items on the VEK game map on your desktop.\n"
        "\n"
        "  -d             debug mode: Save Screen, Load Screen and the time of each search\n"
        "  --own-folder   keep the files in ~/.local/share/vekfinder, not in the folder it starts in\n"
        "  --take-screen  take the screen, as the Take Screen button does\n"
        "  --find         take the screen and find the items with the method of the chosen tab;\n"
        "                 the finds show over the game with \"Show on desktop\" ticked,\n"
        "                 else in the full window\n"
        "  -h, --help     show this help\n"
        "\n"
        "One VekFinder runs per folder: a later start in the same folder hands its\n"
        "request to the running one, which comes forward, and ends.\n"
        "See vekfinder(1).\n");
}

// The key that reaches VekFinder while another program is in front, on an X11
// session; key is the key as the player reads it (Ctrl+Alt+F).
inline QString keyTaken(const QString &key)
{
    return QCoreApplication::translate("Texts",
                                       "Another program already uses the key %1, so VekFinder cannot take it. "
                                       "Pick another key with Shortcut… in VekFinder's window.")
        .arg(key);
}
inline QString keyNotOnKeyboard(const QString &key)
{
    return QCoreApplication::translate("Texts",
                                       "The key %1 is not on this keyboard, so VekFinder cannot take it. "
                                       "Pick another key with Shortcut… in VekFinder's window.")
        .arg(key);
}
inline QString keyNotSupported(const QString &key)
{
    return QCoreApplication::translate(
               "Texts",
               "VekFinder cannot take %1 as its key: the key must be one key, alone or with Ctrl, Alt, Shift or "
               "Meta, such as a letter, a digit, F1 to F35, Pause, Print, Insert, Home or an arrow. "
               "Pick another key with Shortcut… in VekFinder's window.")
        .arg(key);
}
inline QString keyRefused(const QString &key, int error)
{
    return QCoreApplication::translate("Texts",
                                       "The X server refused the key %1 (error %2), so VekFinder cannot take it. "
                                       "Pick another key with Shortcut… in VekFinder's window.")
        .arg(key)
        .arg(error);
}
inline QString keyRefusedByWindows(const QString &key, int error)
{
    return QCoreApplication::translate("Texts",
                                       "Windows refused the key %1 (error %2), so VekFinder cannot take it. "
                                       "Pick another key with Shortcut… in VekFinder's window.")
        .arg(key)
        .arg(error);
}
inline QString keyNeedsX11(const QString &key)
{
    return QCoreApplication::translate("Texts",
                                       "VekFinder cannot take the key %1: this way of taking a key works only in an "
                                       "X11 session, and this session is not one.")
        .arg(key);
}

// The key that takes the screen and finds, from any window.
inline QString keyDialogTitle()
{
    return QCoreApplication::translate("Texts", "VekFinder: Shortcut");
}
inline QString keyLabel()
{
    return QCoreApplication::translate("Texts", "&Key:");
}
inline QString keyAboutGrab()
{
    return QCoreApplication::translate(
        "Texts",
        "Press this key in any window, the game's too, and VekFinder takes the screen and finds the items, as "
        "Take Screen and Find Objects do. With \"Show on desktop\" ticked the finds are circled over the game.");
}
inline QString keyAboutGnome()
{
    return QCoreApplication::translate(
        "Texts",
        "GNOME lets no program take a key for itself. Open Settings, Keyboard, View and Customise Shortcuts, "
        "Custom Shortcuts, and add a shortcut named VekFinder with this command and the key you pick:");
}
inline QString keyAboutSway()
{
    return QCoreApplication::translate(
        "Texts",
        "sway binds keys in its own configuration. Add this line to ~/.config/sway/config, then reload sway "
        "(Super+Shift+C):");
}
inline QString keyAboutOther()
{
    return QCoreApplication::translate(
        "Texts",
        "This desktop lets no program take a key for itself. Bind this command to the key you pick in the "
        "desktop's keyboard settings:");
}
inline QString commandToBind()
{
    return QCoreApplication::translate("Texts", "The command to bind");
}
inline QString copyCommand()
{
    return QCoreApplication::translate("Texts", "&Copy");
}

// The key through the desktop's global shortcuts portal (KDE Plasma on
// Wayland); key is the key as the player reads it (Ctrl+Alt+F). The desktop
// lists the key in its shortcut settings with portalKeyDescription.
inline QString portalKeyDescription()
{
    return QCoreApplication::translate("Texts", "Take the screen and find the items");
}
inline QString portalKeyNoPortal(const QString &key)
{
    return QCoreApplication::translate("Texts",
                                       "VekFinder cannot take the key %1: this desktop offers programs no global "
                                       "shortcuts (xdg-desktop-portal with the GlobalShortcuts portal).")
        .arg(key);
}
inline QString portalKeyRefused(const QString &key)
{
    return QCoreApplication::translate("Texts",
                                       "The desktop refused VekFinder the key %1. Pick another key with "
                                       "Shortcut… in VekFinder's window.")
        .arg(key);
}
inline QString portalKeyCancelled(const QString &key)
{
    return QCoreApplication::translate("Texts",
                                       "The desktop's question about the key %1 was cancelled, so VekFinder has no "
                                       "key. Pick the key again with Shortcut… in VekFinder's window to be asked "
                                       "again.")
        .arg(key);
}
inline QString portalKeyFailed(const QString &key, const QString &error)
{
    return QCoreApplication::translate("Texts", "VekFinder could not ask the desktop for the key %1: %2")
        .arg(key, error);
}
// The desktop keeps the key the player gave VekFinder in its own settings.
inline QString portalKeyKept(const QString &held, const QString &asked)
{
    return QCoreApplication::translate("Texts",
                                       "The desktop keeps %1 as VekFinder's key, not %2. Press %1, or change the "
                                       "key in the desktop's shortcut settings (System Settings, Shortcuts on KDE "
                                       "Plasma).")
        .arg(held, asked);
}

// How many more faulty lines of footprints.txt there are than the message lists.
inline QString moreBadFootprints(int more)
{
    return QCoreApplication::translate("Texts", "%n more lines are wrong and not listed; their items are left out too.",
                                       nullptr, more);
}
// An item whose footprint matched so many places on one screenshot that its
// search stopped there; its finds so far are circled and in results.dat.
inline QString tooLoose(const QString &item, int places)
{
    return QCoreApplication::translate(
               "Texts",
               "The item %1 matches %2 places or more on this screenshot: its footprint is too loose. Narrow its "
               "colour boxes in %3 or teach it again.")
        .arg(item, QString::number(places), footprintFile);
}
inline QString moreTooLoose(int more)
{
    return QCoreApplication::translate("Texts", "%n more items match too many places as well.", nullptr, more);
}
// A search that stopped at its cap of finds, all items together: the first
// line, then the items that filled it, one a line.
inline QString tooManyFinds(int finds)
{
    return QCoreApplication::translate(
               "Texts",
               "The search stopped at %1 finds on this screenshot, more than any map shows. These items match too "
               "many places together; narrow their colour boxes in %2 or teach them again:")
        .arg(QString::number(finds), footprintFile);
}
inline QString moreTooMany(int more)
{
    return QCoreApplication::translate("Texts", "%n more items.", nullptr, more);
}
// The Building-Site-Finder stopped at its cap of finds.
inline QString tooManySites(int finds)
{
    return QCoreApplication::translate(
               "Texts",
               "The search stopped at %1 building sites on this screenshot, more than any map shows: the screenshot "
               "and the background differ nearly everywhere. Save a background of this map again.")
        .arg(finds);
}

// Ctrl+Alt+F1 to F12 switch the console, before any program sees them.
inline QString keySwitchesConsole(const QString &key)
{
    return QCoreApplication::translate("Texts",
                                       "%1 switches the console on Linux and never reaches a program. Pick "
                                       "another key with Shortcut… in VekFinder's window.")
        .arg(key);
}

}  // namespace Texts
