// SPDX-License-Identifier: GPL-3.0-or-later
#include "serverwindow.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

bool shownAtSizeOnServer(const QWindow *window, QSize size)
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform offers the X11 interface with no connection.
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !window || !window->handle())
        return true;
    const auto geometryOf = [c](xcb_window_t id) {
        return std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)>(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    };
    const qreal ratio = window->devicePixelRatio();
    const auto device = [ratio](int logical) { return qRound(logical * ratio); };

    const auto client = xcb_window_t(window->winId());
    const auto clientGeometry = geometryOf(client);
    if (!clientGeometry)
        return true;  // gone: it shows nowhere
    if (clientGeometry->width != device(size.width()) || clientGeometry->height != device(size.height()))
        return false;

    // The frame is the client's outermost ancestor below the root window.
    xcb_window_t frame = client;
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr), &std::free);
        if (!tree || tree->parent == XCB_NONE || tree->parent == tree->root)
            break;
        frame = tree->parent;
    }
    const QMargins margins = window->frameMargins();
    if (frame == client || margins.isNull())
        return true;
    const auto frameGeometry = geometryOf(frame);
    if (!frameGeometry)
        return true;
    // The frame may have borders beyond the margins Qt knows, invisible ones
    // to grab for resizing (mutter's): the client's offset in the frame gives
    // them on the left and at the top; right and bottom match the left.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> offset(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, frame, 0, 0), nullptr), &std::free);
    const int side = offset ? qMax(0, offset->dst_x - device(margins.left())) : 0;
    const int top = offset ? qMax(0, offset->dst_y - device(margins.top())) : 0;
    return frameGeometry->width <= device(size.width() + margins.left() + margins.right()) + 2 * side
           && frameGeometry->height <= device(size.height() + margins.top() + margins.bottom()) + top + side;
#else
    Q_UNUSED(window);
    Q_UNUSED(size);
    return true;
#endif
}
