// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "failuretext.h"

#include <QString>

// What the player reads when the desktop could not be captured, each written
// once: the capture takes them from here, and so do the tests. Every message
// says what happened and what to do; GNOME's own words only where the desktop
// is GNOME.
namespace CaptureTexts {

inline QString portalFailure(const QString &what, const QString &todo)
{
    return failedText(QStringLiteral("The desktop could not be captured"),
                      QStringLiteral("%1. %2, or log into an X11 session").arg(what, todo));
}

// The direct way's grab gave nothing, as it does on a Wayland session.
inline QString noImageFromWindowSystem()
{
    return failedText(QStringLiteral("The desktop could not be captured"),
                      QStringLiteral("the window system gave no image "
                                     "(on a Wayland session, log into an X11 session and try again)"));
}

inline const QString checkPortal = QStringLiteral("Check that the screenshot portal for your desktop works");

inline QString noSessionBus()
{
    return portalFailure(QStringLiteral("there is no session bus to reach the screenshot portal"),
                         QStringLiteral("Start the program from within the desktop session"));
}

inline QString noPortal()
{
    return portalFailure(QStringLiteral("this Wayland session has no screenshot portal"),
                         QStringLiteral("Install the screenshot portal for your desktop (xdg-desktop-portal with "
                                        "xdg-desktop-portal-gnome, -kde or -wlr)"));
}

// The desktop said no to this program. GNOME asks its player once and keeps
// the answer, a "no" too.
inline QString refused(bool gnome)
{
    return portalFailure(QStringLiteral("the desktop did not allow this program to take a screenshot"),
                         gnome ? QStringLiteral("Allow screenshots for it (GNOME asks once, and remembers a "
                                                "refusal: \"man vekfinder\" says how to undo it)")
                               : QStringLiteral("Allow screenshots for it in your desktop's settings"));
}

// The desktop answered "cancelled" to every one of the tries: on GNOME that is
// the player's own answer to its question, elsewhere a shot the desktop broke
// off.
inline QString cancelled(int tries, bool gnome)
{
    const QString what = tries > 1
                             ? QStringLiteral("the desktop cancelled the screenshot, %1 times in a row").arg(tries)
                             : QStringLiteral("the desktop cancelled the screenshot");
    return portalFailure(what, gnome ? QStringLiteral("Take Screen again and answer Allow when GNOME asks")
                                     : QStringLiteral("Take Screen again"));
}

inline QString portalFailed(const QString &why)
{
    return portalFailure(why.isEmpty() ? QStringLiteral("the screenshot portal failed to take the screenshot")
                                       : QStringLiteral("the screenshot portal failed (%1)").arg(why),
                         checkPortal);
}

inline QString noAnswer(double seconds)
{
    return portalFailure(QStringLiteral("the screenshot portal gave no answer within %1 seconds").arg(seconds),
                         QStringLiteral("Answer the desktop's screenshot question if it asks one, "
                                        "check that the screenshot portal for your desktop runs"));
}

inline QString noPictureFile()
{
    return portalFailure(QStringLiteral("the screenshot portal gave no picture file"), checkPortal);
}

inline QString unreadablePicture(const QString &error)
{
    return portalFailure(QStringLiteral("the screenshot portal's picture could not be read (%1)").arg(error),
                         checkPortal);
}

}  // namespace CaptureTexts
