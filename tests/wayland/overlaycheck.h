// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the checks of the finds over a Wayland desktop share, whatever the
// compositor: the marks as the find draws them, a ring pixel to aim at, a
// window of another program that logs the pointer, and a pointer of the
// test's own.
#include "finders/marks.h"
#include "preview/findentry.h"

#include <wayland-client.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QtTest>

#include <cstring>
#include <vector>

// A find as the overlay gets it, where only its circle matters.
inline FindEntry findAt(int x, int y, QColor color, Qt::PenStyle style)
{
    return {QPoint(x, y), QString(), color, style};
}

// The marks alone on a transparent picture of size, drawn as the find draws
// them, the highlighted one with the overlay's thicker pen.
inline QImage drawnAlone(QSize size, const std::vector<FindEntry> &marks, int highlighted)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter;
    QPen pen;
    if (!beginMarking(painter, pen, image))
        return {};
    for (size_t i = 0; i < marks.size(); ++i) {
        pen.setWidth(int(i) == highlighted ? 3 * markPenWidth : markPenWidth);
        drawMark(painter, pen, marks[i].pos.x(), marks[i].pos.y(), marks[i].color, marks[i].style);
    }
    return image;
}

// A pixel of the ring around centre in drawn (drawnAlone's picture): the
// first left of the centre that has a drawn neighbour on its left, so that
// it lies inside the pen's stroke. Null when there is none.
inline QPoint ringLeftOf(const QImage &drawn, QPoint centre)
{
    for (int x = centre.x() - 30; x < centre.x(); ++x)
        if (qAlpha(drawn.pixel(x, centre.y())) != 0 && qAlpha(drawn.pixel(x + 1, centre.y())) != 0)
            return QPoint(x + 1, centre.y());
    return {};
}

// A plain window of another program (clicklog.py) that logs the pointer's
// moves and presses in its own coordinates: native on Wayland or through
// XWayland (backend), full-screen or at the compositor's place.
class LoggingWindow
{
public:
    LoggingWindow(const QString &title, const QByteArray &backend, QSize size, bool fullScreen = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GDK_BACKEND", backend);
        process.setProcessEnvironment(env);
        QStringList arguments{QStringLiteral(VEK_TEST_SOURCE_DIR "/clicklog.py"), title, QString::number(size.width()),
                              QString::number(size.height())};
        if (fullScreen)
            arguments << "fullscreen";
        process.start("/usr/bin/python3", arguments);
    }
    ~LoggingWindow()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    LoggingWindow(const LoggingWindow &) = delete;
    LoggingWindow &operator=(const LoggingWindow &) = delete;

    // Shown and drawn.
    bool ready()
    {
        return QTest::qWaitFor([this] { return log().contains("ready"); }, 30000);
    }
    // Only what comes from now on counts.
    void forget()
    {
        log();
        lines.clear();
    }
    QStringList log()
    {
        lines += QString::fromLocal8Bit(process.readAllStandardOutput());
        return lines.split('\n', Qt::SkipEmptyParts);
    }
    // Whether the window has reported this event ("motion", "press") at the
    // point p of its own.
    bool saw(const char *event, QPoint p)
    {
        return log().contains(QStringLiteral("%1 %2 %3").arg(event).arg(p.x()).arg(p.y()));
    }

private:
    QProcess process;
    QString lines;
};

// A pointer of the test's own over its own connection, through whatever the
// compositor offers for it.
class TestPointer
{
public:
    virtual ~TestPointer()
    {
        if (display)
            wl_display_disconnect(display);
    }
    TestPointer(const TestPointer &) = delete;
    TestPointer &operator=(const TestPointer &) = delete;

    // p in the layout's logical coordinates.
    virtual void moveTo(QPoint p) = 0;
    virtual void click() = 0;
    // Arrives next to p, moves over it (a window below sees a move there),
    // and clicks.
    void clickAt(QPoint p)
    {
        moveTo(p - QPoint(1, 0));
        moveTo(p);
        click();
    }

protected:
    TestPointer() : display(wl_display_connect(nullptr)) {}

    // The compositor's global of interface, bound at version; null where it
    // has none of at least that version.
    void *bind(const wl_interface &interface, uint32_t version)
    {
        if (!display)
            return nullptr;
        struct Wanted {
            const wl_interface *interface;
            uint32_t version;
            void *bound;
        } wanted{&interface, version, nullptr};
        static const wl_registry_listener listener = {
            [](void *data, wl_registry *r, uint32_t name, const char *offered, uint32_t offeredVersion) {
                auto *w = static_cast<Wanted *>(data);
                if (!w->bound && std::strcmp(offered, w->interface->name) == 0 && offeredVersion >= w->version)
                    w->bound = wl_registry_bind(r, name, w->interface, w->version);
            },
            [](void *, wl_registry *, uint32_t) {}};
        wl_registry *registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &listener, &wanted);
        wl_display_roundtrip(display);
        wl_registry_destroy(registry);
        return wanted.bound;
    }
    bool connected() const { return display && wl_display_get_error(display) == 0; }

    wl_display *display = nullptr;
};
