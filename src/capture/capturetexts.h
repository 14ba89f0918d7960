// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "failuretext.h"

#include <QCoreApplication>
#include <QString>

// What the player reads when the desktop could not be captured, each written
// once: the capture takes them from here, and so do the tests. Every message
// says what happened and what to do; GNOME's own words only where the desktop
// is GNOME. A message is what happened (lower case), then what to do (an
// imperative), each a translated clause.
namespace CaptureTexts {

inline QString portalFailure(const QString &what, const QString &todo)
{
    return failedText(
        QCoreApplication::translate("CaptureTexts", "The desktop could not be captured"),
        QCoreApplication::translate("CaptureTexts", "%1. %2, or log into an X11 session").arg(what, todo));
}

// The direct way's grab gave nothing, as it does on a Wayland session.
inline QString noImageFromWindowSystem()
{
    return failedText(QCoreApplication::translate("CaptureTexts", "The desktop could not be captured"),
                      QCoreApplication::translate("CaptureTexts",
                                                  "the window system gave no image "
                                                  "(on a Wayland session, log into an X11 session and try again)"));
}

inline QString checkPortal()
{
    return QCoreApplication::translate("CaptureTexts", "Check that the screenshot portal for your desktop works");
}

inline QString noSessionBus()
{
    return portalFailure(
        QCoreApplication::translate("CaptureTexts", "there is no session bus to reach the screenshot portal"),
        QCoreApplication::translate("CaptureTexts", "Start the program from within the desktop session"));
}

inline QString noPortal()
{
    return portalFailure(
        QCoreApplication::translate("CaptureTexts", "this Wayland session has no screenshot portal"),
        QCoreApplication::translate("CaptureTexts",
                                    "Install the screenshot portal for your desktop (xdg-desktop-portal with "
                                    "xdg-desktop-portal-gnome, -kde or -wlr)"));
}

// The desktop said no to this program. GNOME asks its player once and keeps
// the answer, a "no" too.
inline QString refused(bool gnome)
{
    return portalFailure(
        QCoreApplication::translate("CaptureTexts", "the desktop did not allow this program to take a screenshot"),
        gnome ? QCoreApplication::translate("CaptureTexts",
                                            "Allow screenshots for it (GNOME asks once, and remembers a "
                                            "refusal: \"man vekfinder\" says how to undo it)")
              : QCoreApplication::translate("CaptureTexts", "Allow screenshots for it in your desktop's settings"));
}

// The desktop answered "cancelled" to every one of the tries: on GNOME that is
// the player's own answer to its question, elsewhere a shot the desktop broke
// off.
inline QString cancelled(int tries, bool gnome)
{
    const QString what =
        tries > 1 ? QCoreApplication::translate(
                        "CaptureTexts", "the desktop cancelled the screenshot, %n times in a row", nullptr, tries)
                  : QCoreApplication::translate("CaptureTexts", "the desktop cancelled the screenshot");
    return portalFailure(
        what, gnome ? QCoreApplication::translate("CaptureTexts", "Take Screen again and answer Allow when GNOME asks")
                    : QCoreApplication::translate("CaptureTexts", "Take Screen again"));
}

inline QString portalFailed(const QString &why)
{
    return portalFailure(
        why.isEmpty()
            ? QCoreApplication::translate("CaptureTexts", "the screenshot portal failed to take the screenshot")
            : QCoreApplication::translate("CaptureTexts", "the screenshot portal failed (%1)").arg(why),
        checkPortal());
}

inline QString noAnswer(double seconds)
{
    return portalFailure(
        QCoreApplication::translate("CaptureTexts", "the screenshot portal gave no answer within %1 seconds")
            .arg(seconds),
        QCoreApplication::translate("CaptureTexts",
                                    "Answer the desktop's screenshot question if it asks one, "
                                    "check that the screenshot portal for your desktop runs"));
}

inline QString noPictureFile()
{
    return portalFailure(QCoreApplication::translate("CaptureTexts", "the screenshot portal gave no picture file"),
                         checkPortal());
}

inline QString unreadablePicture(const QString &error)
{
    return portalFailure(
        QCoreApplication::translate("CaptureTexts", "the screenshot portal's picture could not be read (%1)")
            .arg(error),
        checkPortal());
}

}  // namespace CaptureTexts
