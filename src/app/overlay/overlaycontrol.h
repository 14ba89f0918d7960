// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overlay/desktopoverlay.h"
#include "preview/findentry.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;

// What the marks over the desktop show: the last find's finds on the
// screenshot they were found in, the picked one highlighted (-1: none).
struct FindsOnDesktop {
    std::vector<FindEntry> finds;
    QPixmap screenshot;
    int picked = -1;
};

// "Show on desktop": the player's choice, the way this session shows the
// finds over the desktop, and that overlay from its first need to its end.
// The window tells it what happens (a screenshot came in, a find ran, another
// find was picked, the window went compact) and it decides what the overlay
// does. Where what draws the marks may come and go (GNOME's shell
// extension), it watches that itself (watchOverlayAvailability). When the overlay breaks for good, the box is turned
// off and disabled for the rest of the run and message() says why once; the stored choice stays for the next start.
class OverlayControl : public QObject
{
    Q_OBJECT

public:
    using Maker = std::function<std::unique_ptr<DesktopOverlay>(OverlayWay)>;

    // noWayTip: the box's tip where way is OverlayWay::None (overlayNoWayTipOf).
    OverlayControl(QCheckBox *box, OverlayWay way, QString noWayTip, Maker make = makeDesktopOverlay,
                   QObject *parent = nullptr);
    ~OverlayControl() override;

    // The stored choice, saved as "overlay"; it may differ from the box where
    // the session cannot show the finds.
    bool setting() const { return wanted; }
    void setSetting(bool on) { wanted = on; }
    // Puts the stored choice in the box without acting on it (nothing to show
    // or get ready for before the first screenshot), or disables the box
    // where this session has no way to show the finds.
    void applySetting();

    // The box was ticked or unticked by the player.
    void toggled(bool checked);
    // A screenshot came in: the find that comes next shows sooner.
    void prepare();
    // A find ran: its circles over the desktop.
    void show(const FindsOnDesktop &what);
    // Whether a find's circles would stand over the desktop: the box is
    // ticked and this session has a working way.
    bool showsFinds() const;
    // A find that was asked for from outside the window: its circles over
    // the desktop while the window stays small, until the next Take Screen.
    void showWithWindowSmall(const FindsOnDesktop &what);
    // Another find was picked: shown again with it highlighted, if shown.
    void pickedChanged(const FindsOnDesktop &what);
    // The window went compact (hidden before a grab can see it) or back.
    void setCompact(bool compact);
    // Whether what draws the marks is there, where it may come and go while
    // the program runs (GNOME's shell extension). Gone, the box is off and
    // says what to do, and the choice stays; back, the box is as chosen and
    // the last find's circles show again.
    void setAvailable(bool available);

    // The overlay while it exists, for the checks of the tests.
    const DesktopOverlay *overlay() const { return current.get(); }

signals:
    // For the player, in the window's message box.
    void message(const QString &text);

private:
    DesktopOverlay *ready();
    void display(const FindsOnDesktop &what);
    void hide();
    void fail(const QString &why);
    void offWithTip(const QString &tip);

    QCheckBox *box;
    OverlayWay way;
    QString noWayTip;
    Maker make;
    bool wanted = false;
    bool compact = true;
    bool available = true;
    bool ended = false;                       // broken for good: the box stays off
    std::unique_ptr<DesktopOverlay> current;  // made once the box is ticked and needed
    // What the overlay shows, or would show but for the overlay being away:
    // kept until the next Take Screen, "<<" or untick.
    std::optional<FindsOnDesktop> shown;
};
