// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overlay/desktopoverlay.h"

#include <QDBusConnection>
#include <QString>

// The marks on GNOME Shell, which offers programs no layer above other
// windows: VekFinder's own shell extension ("VekFinder circles", shipped in
// the package) draws them inside the compositor, where they take no input.
// They are sent over the session bus in the desktop's coordinates; the
// extension drops them when this program leaves the bus.
//
// The extension may come and go while the program runs (the player turns it
// off, the shell disables extensions while the screen is locked):
// ShellExtensionWatch follows that, this only talks to it.
class GnomeShellOverlay : public DesktopOverlay
{
public:
    // The extension's name on the session bus, its object and interface.
    static const QString service;
    static const QString path;
    static const QString interface;
    // The most marks the extension takes at once.
    static constexpr int maxMarks = 10000;

    explicit GnomeShellOverlay(const QDBusConnection &bus = QDBusConnection::sessionBus());

    bool show(const std::vector<FindEntry> &marks, const QPixmap &screenshot, int highlighted = -1) override;
    // The extension has taken the marks away when this returns: the shell
    // draws its next screenshot without them.
    void hide() override;
    bool isVisible() const override { return visible; }

private:
    QDBusConnection bus;
    bool visible = false;
};
