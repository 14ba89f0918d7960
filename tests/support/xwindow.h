// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the X server and the window manager say about a window, asked through
// the standard X utilities or over a connection of the test's own, so the
// tests see what the user sees.
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace xwindow {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The native window of the widget's QWindow: QWidget::winId() can lag behind
// after a change of window flags has recreated the native window.
inline QString id(const QWidget &w)
{
    return w.windowHandle() ? QString::number(w.windowHandle()->winId()) : QString();
}

// _NET_WM_STATE holds _NET_WM_STATE_ABOVE while the window stays on top.
inline bool staysOnTop(const QWidget &w)
{
    return run(QStringLiteral("xprop"), {"-id", id(w), "_NET_WM_STATE"}).contains("_NET_WM_STATE_ABOVE");
}

inline bool isViewable(const QWidget &w)
{
    return run(QStringLiteral("xwininfo"), {"-id", id(w)}).contains("Map State: IsViewable");
}

inline int field(const QString &text, const QString &label)
{
    const auto m = QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)")).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -99999;
}

// Inner size of the client window.
inline QSize clientSize(const QWidget &w)
{
    const QString info = run(QStringLiteral("xwininfo"), {"-id", id(w)});
    return QSize(field(info, "Width"), field(info, "Height"));
}

// The frame the window manager put around the window, on the root window.
inline QRect frameRect(const QWidget &w)
{
    const QString info = run(QStringLiteral("xwininfo"), {"-id", id(w)});
    const QString extents = run(QStringLiteral("xprop"), {"-id", id(w), "_NET_FRAME_EXTENTS"});
    const auto m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    QMargins frame;
    if (m.hasMatch())
        frame = QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
    const QRect client(field(info, "Absolute upper-left X"), field(info, "Absolute upper-left Y"), field(info, "Width"),
                       field(info, "Height"));
    return client.marginsAdded(frame);
}

// Top-left corner of the frame the window manager put around the window.
inline QPoint framePos(const QWidget &w)
{
    return frameRect(w).topLeft();
}

// Moves or resizes the window from outside, as a user dragging it would.
inline void moveFrameTo(const QWidget &w, QPoint p)
{
    run(QStringLiteral("xdotool"), {"windowmove", id(w), QString::number(p.x()), QString::number(p.y())});
}

inline void resizeTo(const QWidget &w, QSize s)
{
    run(QStringLiteral("xdotool"), {"windowsize", id(w), QString::number(s.width()), QString::number(s.height())});
}

// The window manager's view of a window, watched from a thread of the test's
// own while the window's thread is busy.
struct Answer {
    bool found = false;  // the window manager manages a window of that title
    bool above = false;  // its _NET_WM_STATE holds _NET_WM_STATE_ABOVE
};

// Owns one X connection; usable from any one thread, as it touches no Qt object.
class Watcher
{
public:
    Watcher() : c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        clientList = atom("_NET_CLIENT_LIST");
        wmState = atom("_NET_WM_STATE");
        stateAbove = atom("_NET_WM_STATE_ABOVE");
    }
    ~Watcher() { xcb_disconnect(c); }
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    // Qt makes a new X window whenever the stay-on-top hint changes, so the
    // window is looked up by its title each time.
    Answer stateOfTitled(const std::string &title)
    {
        Answer a;
        for (xcb_window_t w : property(root, clientList, XCB_ATOM_WINDOW)) {
            const std::string name = bytes(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
            if (name != title)
                continue;
            a.found = true;
            for (uint32_t s : property(w, wmState, XCB_ATOM_ATOM))
                a.above = a.above || s == stateAbove;
        }
        return a;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The property's value as raw bytes; empty when it or the window is gone
    // (windows come and go while the test looks).
    std::string bytes(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr), &std::free);
        if (!r)
            return {};
        const int length = xcb_get_property_value_length(r.get());
        if (length <= 0)
            return {};
        return std::string(static_cast<const char *>(xcb_get_property_value(r.get())), size_t(length));
    }

    // The property as 32-bit items (windows, atoms).
    std::vector<uint32_t> property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
    {
        const std::string raw = bytes(w, prop, type);
        std::vector<uint32_t> out(raw.size() / 4);
        if (!out.empty())
            std::memcpy(out.data(), raw.data(), out.size() * 4);
        return out;
    }

    xcb_connection_t *c;
    xcb_window_t root = 0;
    xcb_atom_t clientList = 0, wmState = 0, stateAbove = 0;
};

}  // namespace xwindow
