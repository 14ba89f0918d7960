// SPDX-License-Identifier: GPL-3.0-or-later
#include "serverwindow.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#if QT_CONFIG(xcb)
namespace {

// A frame's own _GTK_FRAME_EXTENTS: its invisible borders, left, right, top
// and bottom, in the server's pixels. None where the frame does not say.
std::optional<std::array<uint32_t, 4>> frameExtentsOf(xcb_connection_t *c, xcb_window_t frame)
{
    static constexpr char name[] = "_GTK_FRAME_EXTENTS";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, frame, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    std::array<uint32_t, 4> extents{};
    std::memcpy(extents.data(), xcb_get_property_value(property.get()), sizeof extents);
    return extents;
}

}  // namespace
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
    // them on the left and at the top; right and bottom match the left, unless
    // the frame names all four. Mutter 48 draws X11 frames with a GTK client of
    // its own, whose _GTK_FRAME_EXTENTS (left, right, top, bottom) differ at
    // the bottom.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> offset(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, frame, 0, 0), nullptr), &std::free);
    const int side = offset ? qMax(0, offset->dst_x - device(margins.left())) : 0;
    const int top = offset ? qMax(0, offset->dst_y - device(margins.top())) : 0;
    int right = side;
    int bottom = side;
    if (const auto extents = frameExtentsOf(c, frame)) {
        right = int(extents->at(1));
        bottom = int(extents->at(3));
    }
    return frameGeometry->width <= device(size.width() + margins.left() + margins.right()) + side + right
           && frameGeometry->height <= device(size.height() + margins.top() + margins.bottom()) + top + bottom;
#else
    Q_UNUSED(window);
    Q_UNUSED(size);
    return true;
#endif
}
