// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/x11activate.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Waits for the server's answer. The 0 asks the server to create a missing name, so XCB_ATOM_NONE
// here means the request itself failed.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb hands over the reply's memory; free takes a null one too.
    free(reply);
    return a;
}

}  // namespace

void activateOnX11(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform offers the X11 interface with no connection.
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    // Without a window handle there is no native window yet, and winId() below would create one.
    if (!c || !window->windowHandle())
        return;
    const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t event;
    // The data words not set below go out as zeros.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = active;
    event.data.data32[0] = 2;  // the source: a pager or task bar
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Window managers listen on the root window, so the message goes there and names the target in
    // event.window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    // xcb only queues requests; this sends them now.
    xcb_flush(c);
}
