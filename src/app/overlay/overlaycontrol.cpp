// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/overlaycontrol.h"

#include "texts.h"

#include <QCheckBox>
#include <QSignalBlocker>

OverlayControl::OverlayControl(QCheckBox *box, OverlayWay way, QString noWayTip, Maker make, QObject *parent)
    : QObject(parent), box(box), way(way), noWayTip(std::move(noWayTip)), make(std::move(make))
{
    watchOverlayAvailability(way, [this](bool on) { setAvailable(on); }, this);
}

OverlayControl::~OverlayControl() = default;

void OverlayControl::applySetting()
{
    // No way here; on Wayland without the compositor's layer shell, say, the
    // marks could only stand in XWayland windows, which let clicks through to
    // X11 windows only: a browser running as a Wayland window would get none
    // while they show.
    if (way == OverlayWay::None) {
        offWithTip(noWayTip);
        return;
    }
    if (!available) {
        offWithTip(Texts::overlayExtensionOffTip());
        return;
    }
    const QSignalBlocker quiet(box);
    box->setChecked(wanted);
}

void OverlayControl::offWithTip(const QString &tip)
{
    const QSignalBlocker quiet(box);
    box->setChecked(false);
    box->setEnabled(false);
    box->setToolTip(tip);
}

void OverlayControl::setAvailable(bool on)
{
    if (on == available || ended)
        return;  // an overlay that has ended stays ended
    available = on;
    if (!on) {
        current.reset();  // its marks went with what drew them
        offWithTip(Texts::overlayExtensionOffTip());
        return;
    }
    box->setEnabled(true);
    box->setToolTip(QString());
    applySetting();
    if (shown) {
        const FindsOnDesktop again = *shown;
        display(again);
    }
}

// Ticking the box shows nothing yet: the marks of an earlier find may no
// longer match the desktop. The next find shows its marks.
void OverlayControl::toggled(bool checked)
{
    wanted = checked;
    if (checked) {
        prepare();
    } else {
        hide();
        current.reset();  // and its memory: on Wayland a buffer as large as each monitor
    }
}

// Null where the finds cannot be shown.
DesktopOverlay *OverlayControl::ready()
{
    if (!showsFinds())
        return nullptr;
    if (!current) {
        current = make(way);
        if (!current)
            return nullptr;
        // Queued: the overlay says so from inside its own calls.
        connect(current.get(), &DesktopOverlay::failed, this, &OverlayControl::fail, Qt::QueuedConnection);
    }
    return current.get();
}

void OverlayControl::prepare()
{
    if (DesktopOverlay *overlay = ready())
        overlay->prepare();
}

void OverlayControl::show(const FindsOnDesktop &what)
{
    if (!compact)
        display(what);
}

bool OverlayControl::showsFinds() const
{
    return wanted && way != OverlayWay::None && available && !ended;
}

void OverlayControl::showWithWindowSmall(const FindsOnDesktop &what)
{
    display(what);
}

// The same finds as shown, another one picked.
void OverlayControl::pickedChanged(const FindsOnDesktop &what)
{
    if (!shown)
        return;
    shown = what;
    if (DesktopOverlay *overlay = ready())
        overlay->show(shown->finds, shown->screenshot, shown->picked);
}

// Kept while the overlay is away too, for when it comes back.
void OverlayControl::display(const FindsOnDesktop &what)
{
    if (!wanted || way == OverlayWay::None)
        return;
    shown = what;
    if (DesktopOverlay *overlay = ready())
        overlay->show(shown->finds, shown->screenshot, shown->picked);
}

void OverlayControl::setCompact(bool on)
{
    compact = on;
    if (on)
        hide();
}

// The overlay stays for the next find: on Wayland it keeps its connection and
// the buffers the kernel has handed out.
void OverlayControl::hide()
{
    shown.reset();
    if (current)
        current->hide();  // waits for the display server to take the marks away
}

// The marks cannot come back in this run: the box says why, and the stored
// choice stays for the next start.
void OverlayControl::fail(const QString &why)
{
    if (ended)
        return;  // said once
    ended = true;
    current.reset();
    shown.reset();
    offWithTip(Texts::overlayEndedTip());
    emit message(why);
}
