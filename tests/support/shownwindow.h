// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A top-level window shown as the player sees it: exposed and, on an X server
// with a window manager, managed by it, with the client at the size Qt has
// and the frame where Qt thinks it is. Pixels and positions mean something
// only from then on; a window that never gets there fails the test where it
// was shown, saying so, rather than later as a puzzling pixel difference.
//
// QVERIFY returns from the function it is written in, so the waits return
// why they failed and the test function itself verifies:
//
//     auto w = newWindow();
//     VERIFY_SHOWN(showAndPlace(*w));
#include "capture/serverwindow.h"
#ifdef VEKFINDER_X11
#include "xwindow.h"
#endif

#include <QGuiApplication>
#include <QLayout>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#ifdef VEKFINDER_X11
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <memory>
#include <vector>

#define VERIFY_SHOWN(waited)                                      \
    do {                                                          \
        const QString whyNotShown = (waited);                     \
        QVERIFY2(whyNotShown.isEmpty(), qPrintable(whyNotShown)); \
    } while (false)

namespace shownwindow {

// Long enough for a window manager on a machine busy with other work.
constexpr int timeoutMillis = 15000;

#ifdef VEKFINDER_X11
inline xcb_connection_t *xConnection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return QGuiApplication::platformName() == QLatin1String("xcb") && x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

inline std::vector<xcb_window_t> windowsIn(xcb_connection_t *c, xcb_window_t w, const char *property)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(c, property), XCB_ATOM_WINDOW, 0, 4096), nullptr),
        &std::free);
    if (!r || r->format != 32)
        return {};
    const auto *first = static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
    return std::vector<xcb_window_t>(first, first + xcb_get_property_value_length(r.get()) / 4);
}

// Until the window manager has taken the window in, the frame is where Qt put
// the client, so position and size agree trivially and mean nothing yet. No
// window manager, no one to wait for.
inline bool managed(const QWidget &w)
{
    xcb_connection_t *c = xConnection();
    if (!c)
        return true;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (windowsIn(c, root, "_NET_SUPPORTING_WM_CHECK").empty())
        return true;
    const auto client = xcb_window_t(w.windowHandle()->winId());
    for (xcb_window_t listed : windowsIn(c, root, "_NET_CLIENT_LIST"))
        if (listed == client)
            return true;
    return false;
}

// The frame stands where Qt thinks it is; nothing to compare off X.
inline bool frameWhereQtSays(const QWidget &w)
{
    return !xConnection() || xwindow::framePos(w) == w.windowHandle()->framePosition();
}

// What the X server says of the window, for a failure's message.
inline QString xView(const QWidget &w)
{
    if (!xConnection())
        return {};
    const QPoint frame = xwindow::framePos(w);
    const QSize client = xwindow::clientSize(w);
    return QStringLiteral("; X has its frame at %1,%2 and the client at %3x%4%5")
        .arg(frame.x())
        .arg(frame.y())
        .arg(client.width())
        .arg(client.height())
        .arg(managed(w) ? QString() : QStringLiteral(", not yet managed by the window manager"));
}
#else
// A build without X11 has no X server to ask: its windows are shown on
// platforms with no window manager in between.
inline bool managed(const QWidget &)
{
    return true;
}
inline bool frameWhereQtSays(const QWidget &)
{
    return true;
}
inline QString xView(const QWidget &)
{
    return {};
}
#endif

// Empty once the window stands as described above at size (by default the
// size the widget has when asked), else what it is short of.
[[nodiscard]] inline QString waitPlaced(QWidget &w, QSize size = {})
{
    if (!QTest::qWaitForWindowExposed(&w, timeoutMillis))
        return QStringLiteral("the window \"%1\" (%2) was never shown")
            .arg(w.windowTitle(), QString::fromLatin1(w.metaObject()->className()));
    const auto placed = [&] {
        const QSize want = size.isValid() ? size : w.size();
        const QWindow *handle = w.windowHandle();
        return handle && w.size() == want && handle->geometry().size() == want && handle->isExposed() && managed(w)
               && shownAtSizeOnServer(handle, want) && frameWhereQtSays(w);
    };
    if (QTest::qWaitFor(placed, timeoutMillis))
        return {};
    const QSize want = size.isValid() ? size : w.size();
    const QString why = QStringLiteral("the window stands at %1,%2 %3x%4 in Qt's view, asked %5x%6")
                            .arg(w.windowHandle() ? w.windowHandle()->framePosition().x() : w.x())
                            .arg(w.windowHandle() ? w.windowHandle()->framePosition().y() : w.y())
                            .arg(w.width())
                            .arg(w.height())
                            .arg(want.width())
                            .arg(want.height());
    return why + xView(w);
}

// Shows w and waits as waitPlaced does.
[[nodiscard]] inline QString showAndPlace(QWidget &w, QSize size = {})
{
    w.show();
    return waitPlaced(w, size);
}

// Carries out the layout requests still queued, as the event loop would
// before painting, so the widgets have the places they will be drawn at.
inline void settleLayouts(QWidget &w)
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (w.layout())
        w.layout()->activate();
}

}  // namespace shownwindow
