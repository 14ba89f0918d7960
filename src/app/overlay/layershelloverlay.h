// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overlay/desktopoverlay.h"

#include <QSocketNotifier>

#include <future>
#include <memory>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct zxdg_output_manager_v1;
struct zwlr_layer_shell_v1;

// The marks on a Wayland session whose compositor has a layer shell: per
// output one surface on the overlay layer, as large as the output, with an
// empty input region (every click and move goes to the windows below) and a
// buffer at the output's own scale that is transparent but for the marks.
//
// The connection is the program's own, beside Qt's: Qt may run on XWayland.
// It is served from the GUI thread. Once it breaks (the compositor went away,
// or a protocol error) the overlay has ended: it says why through failed()
// and shows nothing more; the program goes on.
//
// Nothing is drawn again while the marks stand: one commit per surface
// after its first configure, no frame callbacks.
class LayerShellOverlay : public DesktopOverlay
{
public:
    // Whether this session's compositor offers a layer shell, asked over a
    // short connection of its own.
    static bool offered();

    // Whether the marks let the pointer through to the windows below. Caught
    // is for checks that must see the clicks stop at the marks, to show that
    // going through is the overlay's doing.
    enum class Clicks { PassThrough, Caught };

    explicit LayerShellOverlay(Clicks clicks = Clicks::PassThrough);
    ~LayerShellOverlay() override;
    LayerShellOverlay(const LayerShellOverlay &) = delete;
    LayerShellOverlay &operator=(const LayerShellOverlay &) = delete;

    void prepare() override;
    bool show(const std::vector<FindEntry> &marks, const QPixmap &screenshot, int highlighted = -1) override;
    // The compositor has taken the surfaces away by the time this returns.
    void hide() override;
    bool isVisible() const override;

    // Public for the protocol listeners of the .cpp only.
    struct Output;
    struct Buffer;
    struct Layer;
    struct Globals {
        wl_compositor *compositor = nullptr;
        wl_shm *shm = nullptr;
        zxdg_output_manager_v1 *outputManager = nullptr;
        zwlr_layer_shell_v1 *layerShell = nullptr;
    };
    void addOutput(uint32_t name);
    void removeOutput(uint32_t name);
    Globals globals;
    wl_registry *registry = nullptr;

private:
    void readEvents();
    // Ends the overlay, saying why through failed(), once the connection
    // has broken; true when it has ended, now or before.
    bool endIfBroken();
    void end(const QString &why);
    Buffer *freeBuffer(QSize size);
    bool onSurface(const Buffer *buffer) const;

    struct Preparing {
        QSize size;
        std::future<std::unique_ptr<Buffer>> made;
    };

    Clicks clicks;
    wl_display *display = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<std::unique_ptr<Output>> outputs;
    std::vector<std::unique_ptr<Buffer>> buffers;
    std::vector<Preparing> preparing;  // buffers being made on threads
    std::vector<std::unique_ptr<Layer>> layers;
    QString ended;  // why the connection is gone; empty while it serves
};
