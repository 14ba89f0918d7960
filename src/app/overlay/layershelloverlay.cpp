// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/layershelloverlay.h"

#include "capture/screenlayout.h"
#include "overlay/pixelspan.h"
#include "texts.h"

// The layer shell names an argument "namespace", which C++ reserves.
#define namespace layerNamespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "xdg-output-unstable-v1-client-protocol.h"
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

struct LayerShellOverlay::Output {
    uint32_t name = 0;
    wl_output *output = nullptr;
    zxdg_output_v1 *xdgOutput = nullptr;
    QRect logical;  // from xdg-output: the output's place in the layout
    int scale = 1;  // from wl_output: the scale its own pixels are drawn at

    // Its marks' buffer: the output's own pixels.
    QSize bufferSize() const { return logical.size() * scale; }

    ~Output()
    {
        if (xdgOutput)
            zxdg_output_v1_destroy(xdgOutput);
        if (output)
            wl_output_release(output);
    }
};

// A shared-memory buffer as large as an output, kept for the next marks.
// Transparent but for the marks.
struct LayerShellOverlay::Buffer {
    QSize size;
    int fd = -1;  // until the compositor has the memory (shareWith)
    wl_buffer *buffer = nullptr;
    void *pixels = MAP_FAILED;
    size_t bytes = 0;
    bool busy = false;         // attached, until the compositor releases it
    std::vector<QRect> drawn;  // where the marks went, cleared before the next

    ~Buffer()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (pixels != MAP_FAILED)
            munmap(pixels, bytes);
        if (fd >= 0)
            close(fd);
    }
    QImage image()
    {
        return QImage(static_cast<uchar *>(pixels), size.width(), size.height(), size.width() * 4,
                      QImage::Format_ARGB32_Premultiplied);
    }
    void clear()
    {
        auto *bits = static_cast<uchar *>(pixels);
        for (const QRect &r : drawn)
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memset(bits + (size_t(y) * size_t(size.width()) + size_t(r.left())) * 4, 0, size_t(r.width()) * 4);
        drawn.clear();
    }
};

// One output's share of the marks: the surface and its role, and the buffer
// it shows.
struct LayerShellOverlay::Layer {
    const Output *output = nullptr;
    Buffer *buffer = nullptr;
    wl_surface *surface = nullptr;
    zwlr_layer_surface_v1 *role = nullptr;
    bool configured = false;

    ~Layer()
    {
        if (role)
            zwlr_layer_surface_v1_destroy(role);
        if (surface)
            wl_surface_destroy(surface);
    }
};

namespace {

void outputGeometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *, const char *,
                    int32_t)
{
}
void outputMode(void *, wl_output *, uint32_t, int32_t, int32_t, int32_t)
{
}
void outputDone(void *, wl_output *)
{
}
void outputScale(void *data, wl_output *, int32_t factor)
{
    static_cast<LayerShellOverlay::Output *>(data)->scale = std::max(1, int(factor));
}
// Name and description: only since version 4.
void outputText(void *, wl_output *, const char *)
{
}
const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone, outputScale, outputText, outputText};

void xdgPosition(void *data, zxdg_output_v1 *, int32_t x, int32_t y)
{
    static_cast<LayerShellOverlay::Output *>(data)->logical.moveTopLeft(QPoint(x, y));
}
void xdgSize(void *data, zxdg_output_v1 *, int32_t width, int32_t height)
{
    static_cast<LayerShellOverlay::Output *>(data)->logical.setSize(QSize(width, height));
}
void xdgDone(void *, zxdg_output_v1 *)
{
}
void xdgName(void *, zxdg_output_v1 *, const char *)
{
}
void xdgDescription(void *, zxdg_output_v1 *, const char *)
{
}
const zxdg_output_v1_listener xdgOutputListener = {xdgPosition, xdgSize, xdgDone, xdgName, xdgDescription};

// The buffer goes up with the first configure; a later one (the output
// changed) is only acknowledged: the surface keeps its buffer.
void layerConfigure(void *data, zwlr_layer_surface_v1 *role, uint32_t serial, uint32_t, uint32_t)
{
    auto *layer = static_cast<LayerShellOverlay::Layer *>(data);
    zwlr_layer_surface_v1_ack_configure(role, serial);
    if (layer->configured)
        return;
    layer->configured = true;
    wl_surface_set_buffer_scale(layer->surface, layer->output->scale);
    wl_surface_attach(layer->surface, layer->buffer->buffer, 0, 0);
    layer->buffer->busy = true;
    wl_surface_damage_buffer(layer->surface, 0, 0, layer->buffer->size.width(), layer->buffer->size.height());
    wl_surface_commit(layer->surface);
}
// The compositor shows the surface no more (its output went away); it goes
// with the rest at the next hide.
void layerClosed(void *, zwlr_layer_surface_v1 *)
{
}
const zwlr_layer_surface_v1_listener layerListener = {layerConfigure, layerClosed};

void registryGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *overlay = static_cast<LayerShellOverlay *>(data);
    LayerShellOverlay::Globals &g = overlay->globals;
    const auto is = [interface](const wl_interface &i) { return std::strcmp(interface, i.name) == 0; };
    if (is(wl_compositor_interface) && version >= 4) {
        g.compositor = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (is(wl_shm_interface)) {
        g.shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (is(zxdg_output_manager_v1_interface) && version >= 2) {
        g.outputManager = static_cast<zxdg_output_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 2));
    } else if (is(zwlr_layer_shell_v1_interface)) {
        g.layerShell = static_cast<zwlr_layer_shell_v1 *>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, std::min(version, 3u)));
    } else if (is(wl_output_interface) && version >= 3) {
        overlay->addOutput(name);
    }
}
void registryGlobalRemove(void *data, wl_registry *, uint32_t name)
{
    static_cast<LayerShellOverlay *>(data)->removeOutput(name);
}
const wl_registry_listener registryListener = {registryGlobal, registryGlobalRemove};

void bufferRelease(void *data, wl_buffer *)
{
    static_cast<LayerShellOverlay::Buffer *>(data)->busy = false;
}
const wl_buffer_listener bufferListener = {bufferRelease};

// The memory of a buffer of size, transparent and written through once: the
// kernel hands out a page at its first write from the program, and on a
// virtual machine that first write costs microseconds even after
// MADV_POPULATE_WRITE (a 4K output: 40-60 ms of scattered first writes while
// the marks were drawn). Makes no Wayland request, so it can run on any thread.
std::unique_ptr<LayerShellOverlay::Buffer> makePixels(QSize size)
{
    auto b = std::make_unique<LayerShellOverlay::Buffer>();
    b->size = size;
    b->bytes = size_t(size.width()) * 4 * size_t(size.height());
    if (b->bytes == 0 || b->bytes > size_t(INT32_MAX))
        return nullptr;
    b->fd = memfd_create("vekfinder-marks", MFD_CLOEXEC);
    if (b->fd < 0 || ftruncate(b->fd, off_t(b->bytes)) != 0)
        return nullptr;
    b->pixels = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, b->fd, 0);
    if (b->pixels == MAP_FAILED)
        return nullptr;
#ifdef MADV_POPULATE_WRITE
    // One call for all the pages rather than a fault for each; a kernel
    // before 5.14 just faults them in below.
    madvise(b->pixels, b->bytes, MADV_POPULATE_WRITE);
#endif
    std::memset(b->pixels, 0, b->bytes);
    return b;
}

// Hands a buffer's memory to the compositor.
bool shareWith(wl_shm *shm, LayerShellOverlay::Buffer &b)
{
    const int stride = b.size.width() * 4;
    wl_shm_pool *pool = wl_shm_create_pool(shm, b.fd, int32_t(b.bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, b.size.width(), b.size.height(), stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(b.fd);
    b.fd = -1;
    if (!b.buffer)
        return false;
    wl_buffer_add_listener(b.buffer, &bufferListener, &b);
    return true;
}

// Draws the marks of place (screenshot pixels) into an output's buffer image.
// At the screenshot's own scale they go in pixel for pixel. At a lower one a
// buffer pixel shows a mark where any screenshot pixel it covers has one, so
// no thin ring breaks up: each mark is drawn on its own into a small picture
// in screenshot pixels and carried over. The last mark is on top, so they go
// in from the last one, never over a pixel that is set already.
bool drawOutput(LayerShellOverlay::Buffer &target, int scale, int shotScale, const QRect &place,
                const std::vector<FindEntry> &marks, int highlighted)
{
    QImage buffer = target.image();
    if (scale == shotScale) {
        for (const FindEntry &m : marks) {
            const QRect area = (markArea(m) & place).translated(-place.topLeft());
            if (!area.isEmpty())
                target.drawn.push_back(area);
        }
        return !paintMarks(buffer, place, marks, highlighted).isEmpty();
    }
    const PixelScale toShot{shotScale, scale};  // buffer pixels to screenshot pixels
    bool drawn = false;
    for (size_t i = marks.size(); i-- > 0;) {
        const QRect area = (markArea(marks[i]) & place).translated(-place.topLeft());
        if (area.isEmpty())
            continue;
        const int left = area.left() * scale / shotScale;
        const int right = std::min(area.right() * scale / shotScale, buffer.width() - 1);
        const int top = area.top() * scale / shotScale;
        const int bottom = std::min(area.bottom() * scale / shotScale, buffer.height() - 1);
        const QRect piece(
            QPoint(coveredSpan(left, toShot, place.width()).first, coveredSpan(top, toShot, place.height()).first),
            QPoint(coveredSpan(right, toShot, place.width()).last, coveredSpan(bottom, toShot, place.height()).last));
        QImage drawing(piece.size(), QImage::Format_ARGB32_Premultiplied);
        drawing.fill(Qt::transparent);
        if (paintMarks(drawing, piece.translated(place.topLeft()), {marks[i]}, int(i) == highlighted ? 0 : -1)
                .isEmpty())
            continue;
        drawn = true;
        target.drawn.emplace_back(QPoint(left, top), QPoint(right, bottom));
        for (int y = top; y <= bottom; ++y) {
            auto *line = reinterpret_cast<QRgb *>(buffer.scanLine(y));
            const auto [sy0, sy1] = coveredSpan(y, toShot, place.height());
            for (int x = left; x <= right; ++x) {
                const auto [sx0, sx1] = coveredSpan(x, toShot, place.width());
                for (int sy = sy0; sy <= sy1 && qAlpha(line[x]) == 0; ++sy) {
                    const auto *from = reinterpret_cast<const QRgb *>(drawing.constScanLine(sy - piece.top()));
                    for (int sx = sx0; sx <= sx1 && qAlpha(line[x]) == 0; ++sx)
                        line[x] = from[sx - piece.left()];
                }
            }
        }
    }
    return drawn;
}

}  // namespace

bool LayerShellOverlay::offered()
{
    wl_display *d = wl_display_connect(nullptr);
    if (!d)
        return false;
    bool found = false;
    wl_registry *r = wl_display_get_registry(d);
    const wl_registry_listener listener = {[](void *data, wl_registry *, uint32_t, const char *interface, uint32_t) {
                                               if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
                                                   *static_cast<bool *>(data) = true;
                                           },
                                           [](void *, wl_registry *, uint32_t) {}};
    wl_registry_add_listener(r, &listener, &found);
    const bool answered = wl_display_roundtrip(d) >= 0;
    wl_registry_destroy(r);
    wl_display_disconnect(d);
    return answered && found;
}

LayerShellOverlay::LayerShellOverlay(Clicks clicks) : clicks(clicks)
{
    display = wl_display_connect(nullptr);
    if (!display) {
        ended = Texts::overlayEnded(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, this);
    // The globals, then what the outputs say of themselves.
    wl_display_roundtrip(display);
    if (globals.outputManager)
        for (auto &o : outputs)
            if (!o->xdgOutput) {
                o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(globals.outputManager, o->output);
                zxdg_output_v1_add_listener(o->xdgOutput, &xdgOutputListener, o.get());
            }
    wl_display_roundtrip(display);
    if (endIfBroken())
        return;
    if (!globals.compositor || !globals.shm || !globals.outputManager || !globals.layerShell) {
        end(Texts::overlayEnded(
            QCoreApplication::translate("LayerShellOverlay", "the compositor offers no layer shell")));
        return;
    }
    notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
}

LayerShellOverlay::~LayerShellOverlay()
{
    end(QString());
}

void LayerShellOverlay::addOutput(uint32_t name)
{
    auto o = std::make_unique<Output>();
    o->name = name;
    o->output = static_cast<wl_output *>(wl_registry_bind(registry, name, &wl_output_interface, 3));
    wl_output_add_listener(o->output, &outputListener, o.get());
    if (globals.outputManager) {
        o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(globals.outputManager, o->output);
        zxdg_output_v1_add_listener(o->xdgOutput, &xdgOutputListener, o.get());
    }
    outputs.push_back(std::move(o));
}

// An output that went away takes its share of the marks with it.
void LayerShellOverlay::removeOutput(uint32_t name)
{
    const auto gone = [name](const auto &o) { return o->name == name; };
    const auto it = std::find_if(outputs.begin(), outputs.end(), gone);
    if (it == outputs.end())
        return;
    layers.erase(std::remove_if(layers.begin(), layers.end(), [&it](const auto &l) { return l->output == it->get(); }),
                 layers.end());
    outputs.erase(it);
}

bool LayerShellOverlay::show(const std::vector<FindEntry> &marks, const QPixmap &screenshot, int highlighted)
{
    hide();
    if (!ended.isEmpty()) {
        emit failed(ended);
        return false;
    }
    if (endIfBroken())
        return false;  // it said why
    std::vector<const Output *> shown;
    std::vector<OutputLayout> layout;
    for (const auto &o : outputs)
        if (!o->logical.isEmpty()) {
            shown.push_back(o.get());
            layout.push_back({o->logical, o->scale});
        }
    const std::vector<QRect> places = outputPlaces(layout);
    QRect desktop;
    for (const QRect &p : places)
        desktop |= p;
    if (screenshot.isNull() || screenshot.size() != desktop.size())
        return false;
    const int shotScale = outputShotScale(layout);

    for (size_t i = 0; i < shown.size(); ++i) {
        const Output &o = *shown[i];
        Buffer *buffer = freeBuffer(o.bufferSize());
        if (!buffer)
            continue;
        if (!drawOutput(*buffer, o.scale, shotScale, places[i], marks, highlighted))
            continue;  // no mark here: no surface at all
        auto layer = std::make_unique<Layer>();
        layer->output = &o;
        layer->buffer = buffer;

        layer->surface = wl_compositor_create_surface(globals.compositor);
        if (clicks == Clicks::PassThrough) {
            wl_region *none = wl_compositor_create_region(globals.compositor);
            wl_surface_set_input_region(layer->surface, none);
            wl_region_destroy(none);
        }
        layer->role = zwlr_layer_shell_v1_get_layer_surface(globals.layerShell, layer->surface, o.output,
                                                            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "vekfinder-marks");
        zwlr_layer_surface_v1_add_listener(layer->role, &layerListener, layer.get());
        zwlr_layer_surface_v1_set_anchor(layer->role,
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM
                                             | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(layer->role, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer->role,
                                                         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        wl_surface_commit(layer->surface);  // without a buffer: asks for the first configure
        layers.push_back(std::move(layer));
    }
    // Each configure puts its buffer up; the round trip brings them all, and
    // what their handlers asked for is sent at once.
    wl_display_roundtrip(display);
    wl_display_flush(display);
    if (endIfBroken())
        return false;
    return !layers.empty();
}

void LayerShellOverlay::hide()
{
    if (layers.empty())
        return;
    layers.clear();
    if (display)
        wl_display_roundtrip(display);  // the compositor has carried out the destroys
    endIfBroken();
}

bool LayerShellOverlay::isVisible() const
{
    return !layers.empty();
}

bool LayerShellOverlay::onSurface(const Buffer *b) const
{
    return std::any_of(layers.begin(), layers.end(), [b](const auto &l) { return l->buffer == b; });
}

// A buffer per output, made on threads of their own while the player looks
// at the screenshot: the show then only draws. Buffers already there that
// no surface holds count, those the compositor still has too (it lets go of
// them once their surfaces are gone).
void LayerShellOverlay::prepare()
{
    if (!display)
        return;
    // Made for outputs that have changed since, and done: dropped.
    preparing.erase(std::remove_if(preparing.begin(), preparing.end(),
                                   [this](Preparing &p) {
                                       return std::none_of(outputs.begin(), outputs.end(),
                                                           [&p](const auto &o) { return o->bufferSize() == p.size; })
                                              && p.made.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                   }),
                    preparing.end());
    std::vector<QSize> have;
    for (const auto &b : buffers)
        if (!onSurface(b.get()))
            have.push_back(b->size);
    for (const Preparing &p : preparing)
        have.push_back(p.size);
    for (const auto &o : outputs) {
        if (o->logical.isEmpty())
            continue;
        const QSize size = o->bufferSize();
        const auto there = std::find(have.begin(), have.end(), size);
        if (there != have.end()) {
            have.erase(there);
            continue;
        }
        try {
            preparing.push_back({size, std::async(std::launch::async, makePixels, size)});
        } catch (const std::system_error &) {
            return;  // no thread to spare: the show makes them
        }
    }
}

// A buffer of size that neither the compositor nor another output holds,
// cleared; else one made ahead (waited for, if it is still being made); else
// a new one. Those that go unused give way to new ones.
LayerShellOverlay::Buffer *LayerShellOverlay::freeBuffer(QSize size)
{
    const auto inUse = [this](const Buffer *b) { return b->busy || onSurface(b); };
    for (auto &b : buffers)
        if (b->size == size && !inUse(b.get())) {
            b->clear();
            return b.get();
        }
    std::unique_ptr<Buffer> made;
    const auto ahead =
        std::find_if(preparing.begin(), preparing.end(), [size](const auto &p) { return p.size == size; });
    if (ahead != preparing.end()) {
        made = ahead->made.get();
        preparing.erase(ahead);
    } else {
        made = makePixels(size);
    }
    if (!made || !shareWith(globals.shm, *made))
        return nullptr;
    buffers.erase(std::remove_if(buffers.begin(), buffers.end(), [&](const auto &b) { return !inUse(b.get()); }),
                  buffers.end());
    buffers.push_back(std::move(made));
    return buffers.back().get();
}

void LayerShellOverlay::readEvents()
{
    if (!display)
        return;
    while (wl_display_prepare_read(display) != 0)
        wl_display_dispatch_pending(display);
    if (wl_display_read_events(display) == 0)
        wl_display_dispatch_pending(display);
    wl_display_flush(display);  // what the handlers asked for
    endIfBroken();
}

bool LayerShellOverlay::endIfBroken()
{
    if (!display)
        return true;
    const int error = wl_display_get_error(display);
    if (error == 0)
        return false;
    // A protocol error names the object it was raised on; one on wl_display
    // itself comes with an errno-like code, any other with EPROTO.
    const wl_interface *interface = nullptr;
    uint32_t id = 0;
    const uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    const QString why = interface ? QCoreApplication::translate("LayerShellOverlay", "protocol error %1 on %2")
                                        .arg(code)
                                        .arg(interface->name)
                                  : QString::fromLocal8Bit(strerror(error));
    end(Texts::overlayEnded(why));
    emit failed(ended);
    return true;
}

// Frees every object of the connection and closes it. After an error the
// requests go nowhere; only the client's side is freed.
void LayerShellOverlay::end(const QString &why)
{
    if (!display)
        return;
    ended = why;
    notifier.reset();
    preparing.clear();  // waits for those still being made
    layers.clear();
    buffers.clear();
    outputs.clear();
    if (globals.layerShell && zwlr_layer_shell_v1_get_version(globals.layerShell) >= 3)
        zwlr_layer_shell_v1_destroy(globals.layerShell);  // a request only since version 3
    else if (globals.layerShell)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(globals.layerShell));
    if (globals.outputManager)
        zxdg_output_manager_v1_destroy(globals.outputManager);
    if (globals.shm)
        wl_shm_destroy(globals.shm);
    if (globals.compositor)
        wl_compositor_destroy(globals.compositor);
    globals = Globals();
    if (registry)
        wl_registry_destroy(registry);
    registry = nullptr;
    wl_display_flush(display);
    wl_display_disconnect(display);
    display = nullptr;
}
