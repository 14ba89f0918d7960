// SPDX-License-Identifier: GPL-3.0-or-later
// e2ekit: the image and layout work of the end-to-end test, so the driving
// script itself needs nothing but the X utilities.
//
//   e2ekit maps DIR                  writes DIR/map.png (a map with items) and
//                                    DIR/sites.png (the same map with building sites)
//   e2ekit busymap OUT N             the map with N built-in items planted over its grass
//                                    in a grid, for long runs with a long list of finds
//   e2ekit grab [-w ID] OUT [X Y W H] the desktop (or a part of it) as the X server shows it;
//                                    with -w, that window's own contents (under XWayland
//                                    the desktop reads black, a window does not)
//   e2ekit compare A B [X Y W H]...  pixel-exact comparison, the rectangles left out
//   e2ekit cover IN OUT X Y W H...   IN with the rectangles painted black
//   e2ekit differs A B [X Y W H]...  the bounding box X Y W H of the pixels that differ
//                                    outside the rectangles (0 0 0 0: none), e.g. where a
//                                    native Wayland window stands, which only its
//                                    compositor knows
//   e2ekit reddish IMAGE [X Y W H]   how many pixels look like a red mark
//   e2ekit zoomed PREVIEW MAP VX VY N   whether the preview shows MAP zoomed in by N wheel
//                                    notches from the fitted view, the pointer at VX,VY
//   e2ekit centred PREVIEW MAP X Y S whether the preview shows MAP at S:1, X,Y in the middle
//   e2ekit bare W H MAP RESULTS      a point of the fitted W x H preview far from every find
//   e2ekit ringed SHOT MAP RESULTS [X Y W H]...  whether SHOT shows MAP with each find in
//                                    RESULTS circled and nothing else changed outside the
//                                    rectangles; prints a point on the first circle
//   e2ekit layout [-d] WxH|opened... click points of the window's controls, client-relative,
//                                    compact and in the full mode at each size ("opened":
//                                    the size the full window opens at, and "compact": the
//                                    compact window's size in this session's font, first)
//   e2ekit boxsize help|nobg|keytaken  client size of the message box with that text
//                                    (keytaken: the default key is another program's)
//   e2ekit wallpaper FILE            shows FILE 1:1 at 0,0 in an undecorated desktop window,
//                                    below every other, as a desktop shell shows its
//                                    wallpaper (KWin without plasmashell shows none); runs
//                                    until it is ended
//   e2ekit released                  waits (up to 30 s) until no client holds the
//                                    pointer grab, e.g. the window manager's move
//   e2ekit holdkey                   grabs Ctrl+Alt+F on the root window, as another
//                                    program's hotkey holds it; prints "held" once the
//                                    server has granted it and keeps it until it is ended
//   e2ekit teaching OUT              the window, at its default size, teaching an item:
//                                    two examples picked on the zoomed preview (the
//                                    user guide's picture docs/teach.png)
#include "itemmap.h"
#include "plantfootprint.h"
#include "shortcut/shortcutcontrol.h"
#include "shownwindow.h"
#include "texts.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QWindow>

// The X server's parts (wallpaper, released, holdkey) are X11's; the Windows
// build (tests/windows) lays out and measures the Windows window.
#ifdef VEKFINDER_X11
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int mapWidth = 1920;
constexpr int mapHeight = 1080;

// The lake in the top-left corner: the calm area where the compact window sits.
const QRect lake(0, 0, 520, 400);
const QRgb water = qRgb(35, 95, 170);

// An item on the map: a built-in footprint, planted at its colour boxes' middles.
struct Placement {
    int footprint;  // index into builtinFootprints()
    int x, y;
};

// Spread over the grass; Kuerbis on the last scanned column, and a scarecrow
// inside the border that the scan leaves out.
const std::vector<Placement> placements = {
    {0, 700, 200},   {1, 900, 450},  {2, 1200, 150}, {3, 300, 700},  {4, 1500, 900},
    {5, 640, 1000},  {6, 1750, 300}, {7, 1100, 800}, {8, 1916, 640}, {9, 820, 620},
    {10, 1400, 520}, {11, 200, 950}, {0, 1010, 300}, {7, 1600, 120}, {0, 2, 500},
};

// Deterministic grass: red stays below every footprint's first sample, so
// bare grass is never taken for an item.
QRgb grass(int x, int y)
{
    quint32 h = quint32(x / 2) * 73856093u ^ quint32(y / 2) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return qRgb(62 + int(h % 24), 118 + int((h >> 8) % 30), 38 + int((h >> 16) % 20));
}

QImage makeMap()
{
    QImage map(mapWidth, mapHeight, QImage::Format_RGB32);
    for (int y = 0; y < mapHeight; ++y)
        for (int x = 0; x < mapWidth; ++x)
            map.setPixel(x, y, lake.contains(x, y) ? water : grass(x, y));
    QPainter p(&map);
    p.fillRect(QRect(0, 560, mapWidth, 14), QColor(125, 112, 98));  // roads
    p.fillRect(QRect(1300, 0, 14, mapHeight), QColor(125, 112, 98));
    p.end();
    const std::vector<Footprint> table = builtinFootprints();
    for (const Placement &pl : placements)
        plantFootprint(map, table[size_t(pl.footprint)], pl.x, pl.y);
    return map;
}

// The map crowded with items on a grid over the grass, the footprints taken
// in turn; at most one item per 50 x 40 cell, so up to a few hundred fit.
QImage makeBusyMap(int count)
{
    QImage map = makeMap();
    const std::vector<Footprint> table = builtinFootprints();
    int planted = 0;
    for (int y = 30; y < mapHeight - 30 && planted < count; y += 40)
        for (int x = 30; x < mapWidth - 30 && planted < count; x += 50) {
            if (lake.adjusted(-30, -30, 30, 30).contains(x, y))
                continue;
            plantFootprint(map, table[size_t(planted) % table.size()], x, y);
            ++planted;
        }
    return map;
}

// A patch whose difference from the grass is (dr, dg, db) on every pixel.
void dig(QImage &map, const QRect &r, int dr, int dg, int db)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb g = map.pixel(x, y);
            map.setPixel(x, y, qRgb(qRed(g) - dr, qGreen(g) - dg, qBlue(g) - db));
        }
}

// Building sites: dense greenish differences that count, and look-alikes that
// do not (too small, too dull, in the border, not greenish).
QImage makeSites(const QImage &map)
{
    QImage sites = map;
    for (const QPoint &p : {QPoint(760, 420), QPoint(1030, 700), QPoint(1500, 260), QPoint(400, 860), QPoint(1680, 980),
                            QPoint(1210, 420)})
        dig(sites, QRect(p, QSize(14, 14)), 20, 90, 10);
    dig(sites, QRect(600, 480, 24, 24), 20, 90, 10);   // a large site
    dig(sites, QRect(1800, 700, 6, 6), 20, 90, 10);    // too small
    dig(sites, QRect(900, 950, 14, 14), 10, 55, 5);    // too dull
    dig(sites, QRect(1905, 420, 14, 14), 20, 90, 10);  // in the border
    QPainter p(&sites);
    p.fillRect(QRect(1150, 200, 30, 30), QColor(150, 150, 150));  // a new building
    return sites;
}

// Light compression: a full-screen picture is written in a tenth of the
// default's time, and the files live only as long as a test.
bool save(const QImage &image, const QString &path)
{
    if (!image.save(path, nullptr, 90)) {
        std::fprintf(stderr, "e2ekit: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QRect rectArg(const QStringList &a, int from)
{
    if (a.size() < from + 4)
        return {};
    return QRect(a[from].toInt(), a[from + 1].toInt(), a[from + 2].toInt(), a[from + 3].toInt());
}

// The rectangles given as X Y W H from argument `from` on.
QList<QRect> rectArgs(const QStringList &a, int from)
{
    QList<QRect> rects;
    for (int i = from; i + 4 <= a.size(); i += 4)
        rects.append(rectArg(a, i));
    return rects;
}

QImage load(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        std::fprintf(stderr, "e2ekit: cannot read %s\n", qPrintable(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

int compare(const QStringList &a)
{
    const QImage first = load(a[2]);
    const QImage second = load(a[3]);
    if (first.isNull() || second.isNull())
        return 2;
    if (first.size() != second.size()) {
        std::printf("sizes differ: %dx%d and %dx%d\n", first.width(), first.height(), second.width(), second.height());
        return 1;
    }
    const QList<QRect> skip = rectArgs(a, 4);
    const auto skipped = [&skip](int x, int y) {
        return std::any_of(skip.begin(), skip.end(), [x, y](const QRect &r) { return r.contains(x, y); });
    };
    long outside = 0;
    QPoint firstAt(-1, -1);
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y) && !skipped(x, y)) {
                if (outside++ == 0)
                    firstAt = QPoint(x, y);
            }
    if (outside == 0)
        return 0;
    std::printf("%ld pixels differ, the first at %d %d (%08x against %08x)\n", outside, firstAt.x(), firstAt.y(),
                first.pixel(firstAt), second.pixel(firstAt));
    return 1;
}

int differs(const QStringList &a)
{
    const QImage first = load(a[2]);
    const QImage second = load(a[3]);
    if (first.isNull() || second.isNull() || first.size() != second.size())
        return 2;
    const QList<QRect> skip = rectArgs(a, 4);
    QRect box;
    for (int y = 0; y < first.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            if (p[x] != q[x]
                && std::none_of(skip.begin(), skip.end(), [x, y](const QRect &r) { return r.contains(x, y); }))
                box |= QRect(x, y, 1, 1);
    }
    std::printf("%d %d %d %d\n", box.x(), box.y(), box.width(), box.height());
    return 0;
}

int reddish(const QStringList &a)
{
    QImage image = load(a[2]);
    if (image.isNull())
        return 2;
    const QRect r = a.size() >= 7 ? rectArg(a, 3) & image.rect() : image.rect();
    long n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) >= 150 && qGreen(p) <= 90 && qBlue(p) <= 60)
                ++n;
        }
    std::printf("%ld\n", n);
    return 0;
}

// The controls are measured only once the window has its size as the X
// server has it, Qt has been told so (the widget takes a new size at once, its
// native window only when the window manager's answer comes in), and the
// layout has been carried out for it: measured any sooner, under load, the
// preview could still have the height of the compact window.
bool waitPlaced(QWidget &w, QSize size = {})
{
    const QString notPlaced = shownwindow::waitPlaced(w, size);
    if (!notPlaced.isEmpty()) {
        std::fprintf(stderr, "e2ekit: %s\n", qPrintable(notPlaced));
        return false;
    }
    shownwindow::settleLayouts(w);
    return true;
}

QByteArray prefix;  // the full window's size, or "compact"

void printCentre(const char *name, const QWidget &window, const QWidget *w, QRect r = {})
{
    if (r.isNull())
        r = w->rect();
    const QPoint c = w->mapTo(&window, r.center());
    std::printf("%s %s %d %d\n", prefix.constData(), name, c.x(), c.y());
}

// The window built as the program builds it, in the same X session, gives the
// controls' places inside the client window; the places do not depend on the
// window manager or on where the window stands.
int layout(int argc, char **argv, const QList<QSize> &sizes)
{
    const WorkingFolder folder;  // the window reads and writes config.cfg
    if (!folder.isValid()) {
        std::fprintf(stderr, "e2ekit: cannot make a working folder\n");
        return 1;
    }
    VekFinder w(argc, argv);
    w.show();
    if (!waitPlaced(w, w.compactWindowSize()))
        return 1;
    std::printf("compact %d %d\n", w.width(), w.height());
    Ui::VekFinder *ui = VekFinderTestAccess::ui(w);
    prefix = "compact";
    printCentre("take", w, ui->takeButton);

    VekFinderTestAccess::setCompactMode(w, false);
    if (!waitPlaced(w))
        return 1;
    const QSize opened = w.size();
    std::printf("opened %d %d\n", opened.width(), opened.height());
    for (QSize size : sizes) {
        if (!size.isValid())
            size = opened;
        w.resize(size);
        if (!waitPlaced(w, size))
            return 1;
        prefix = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        printCentre("take", w, ui->takeButton);
        printCentre("find", w, ui->findButton);
        printCentre("compact", w, ui->resizeButton);
        printCentre("ontop", w, ui->ontopcheckbox);
        printCentre("savescreen", w, ui->debugsaveButton);
        printCentre("loadscreen", w, ui->debugloadButton);
        QTabBar *bar = ui->methodtab->tabBar();
        printCentre("tab-pixel", w, bar, bar->tabRect(0));
        printCentre("tab-site", w, bar, bar->tabRect(1));
        const QRect preview(ui->screenlabel->mapTo(&w, QPoint(0, 0)), ui->screenlabel->size());
        std::printf("%s preview-rect %d %d %d %d\n", prefix.constData(), preview.x(), preview.y(), preview.width(),
                    preview.height());
        // The list's first rows, as they stand once a find has filled it.
        auto *finds = qobject_cast<FindListModel *>(ui->findlist->model());
        finds->setFinds(std::vector<FindEntry>(
            3, FindEntry{QPoint(1000, 1000), QStringLiteral("Bronzekessel"), Qt::red, Qt::SolidLine}));
        // The list lays its rows out and sizes its columns to their contents
        // later, from the event loop; done here at once.
        ui->findlist->doItemsLayout();
        ui->findlist->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        for (int row = 0; row < 3; ++row) {
            const QRect r = ui->findlist->visualRect(finds->index(row, 0));
            printCentre(QByteArray("find-row" + QByteArray::number(row)).constData(), w, ui->findlist->viewport(), r);
        }
        finds->setFinds({});
        // The site page is laid out once it is shown; its slot stays quiet meanwhile.
        ui->methodtab->blockSignals(true);
        ui->methodtab->setCurrentIndex(1);
        shownwindow::settleLayouts(w);
        printCentre("savebg", w, ui->savebgButton);
        printCentre("showbg", w, ui->showbgButton);
        ui->methodtab->setCurrentIndex(0);
        ui->methodtab->blockSignals(false);
    }
    return 0;
}

int usage();

// A message box is only seen from outside; its size tells the help text, the
// one-line messages and the two lines about the key from one another.
int boxSize(const QString &which)
{
    QMessageBox box;
    if (which == QLatin1String("help"))
        box.setText(Texts::backgroundHelp());
    else if (which == QLatin1String("nobg"))
        box.setText(Texts::noBackgroundToFind());
    else if (which == QLatin1String("keytaken"))
        box.setText(Texts::keyTaken(ShortcutControl::defaultKey.toString(QKeySequence::NativeText)));
    else
        return usage();
    box.show();
    if (!waitPlaced(box))
        return 1;
    std::printf("%d %d\n", box.width(), box.height());
    return 0;
}

// Whether the preview, grabbed as PREVIEW, shows MAP zoomed to scale with
// picture point p at preview point v: every preview pixel within radius of v
// (all of them at radius 0) against the map pixel its middle falls on, or
// one beside it. Nine in ten must agree: the find's circles differ.
int zoomedCheck(const QImage &preview, const QImage &map, QPointF v, QPointF p, qreal scale, int radius)
{
    int looked = 0, agreed = 0;
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) {
            if (radius > 0 && std::hypot(x + 0.5 - v.x(), y + 0.5 - v.y()) > radius)
                continue;
            const QPointF q = p + (QPointF(x + 0.5, y + 0.5) - v) / scale;
            const int mx = int(std::floor(q.x())), my = int(std::floor(q.y()));
            if (mx < 1 || my < 1 || mx >= map.width() - 1 || my >= map.height() - 1)
                continue;
            ++looked;
            bool same = false;
            for (int dy = -1; dy <= 1 && !same; ++dy)
                for (int dx = -1; dx <= 1 && !same; ++dx)
                    same = (map.pixel(mx + dx, my + dy) & 0xFFFFFFu) == (preview.pixel(x, y) & 0xFFFFFFu);
            agreed += same;
        }
    }
    std::printf("%d of %d preview pixels show the map at %.3f:1 with %.1f,%.1f at %.1f,%.1f\n", agreed, looked, scale,
                p.x(), p.y(), v.x(), v.y());
    return looked >= 100 && agreed * 10 >= looked * 9 ? 0 : 1;
}

// zoomed PREVIEW MAP VX VY NOTCHES: the fitted preview zoomed in by that many
// wheel notches with the pointer at VX,VY.
// centred PREVIEW MAP PX PY SCALE: map point PX,PY in the middle at SCALE.
int zoomed(const QStringList &a)
{
    const QImage preview = load(a[2]);
    const QImage map = load(a[3]);
    if (preview.isNull() || map.isNull())
        return 2;
    if (a[1] == QLatin1String("centred")) {
        const QPointF middle(preview.width() / 2.0, preview.height() / 2.0);
        return zoomedCheck(preview, map, middle, QPointF(a[4].toDouble(), a[5].toDouble()), a[6].toDouble(), 30);
    }
    const QSize fitted = map.size().scaled(preview.size(), Qt::KeepAspectRatio);
    const qreal fit = qreal(fitted.width()) / map.width();
    const QPointF v(a[4].toDouble(), a[5].toDouble());
    const QPointF p(v.x() / fit, (v.y() - (preview.height() / 2 - fitted.height() / 2)) / fit);
    return zoomedCheck(preview, map, v, p, fit * std::pow(PreviewView::zoomStep, a[6].toDouble()), 0);
}

// bare W H MAP RESULTS: a point of a W x H preview, fitted, whose map point
// lies far from every find in RESULTS, so a click there hits no circle.
int bare(const QStringList &a)
{
    const QSize preview(a[2].toInt(), a[3].toInt());
    const QImage map = load(a[4]);
    QFile results(a[5]);
    if (map.isNull() || !results.open(QIODevice::ReadOnly))
        return 2;
    std::vector<QPointF> finds;
    for (const QByteArray &line : results.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() >= 2)
            finds.emplace_back(words[words.size() - 2].toDouble(), words.last().toDouble());
    }
    const QSize fitted = map.size().scaled(preview, Qt::KeepAspectRatio);
    const qreal fit = qreal(fitted.width()) / map.width();
    const int top = preview.height() / 2 - fitted.height() / 2;
    // From the middle outwards, so the zoom has room on every side.
    for (int ring = 0; ring < preview.width() / 4; ring += 5) {
        for (int dx : {-ring, ring}) {
            const QPointF v(preview.width() / 2 + dx, preview.height() / 2);
            const QPointF p(v.x() / fit, (v.y() - top) / fit);
            if (std::all_of(finds.begin(), finds.end(),
                            [&](QPointF f) { return std::hypot(f.x() - p.x(), f.y() - p.y()) > 80; })) {
                std::printf("%d %d\n", int(v.x()), int(v.y()));
                return 0;
            }
        }
    }
    return 1;
}

// The finds of a results file, in order.
std::vector<QPoint> readFinds(const QString &path, bool *ok)
{
    QFile results(path);
    *ok = results.open(QIODevice::ReadOnly);
    std::vector<QPoint> finds;
    for (const QByteArray &line : results.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() >= 2)
            finds.emplace_back(words[words.size() - 2].toInt(), words.last().toInt());
    }
    return finds;
}

// ringed SHOT MAP RESULTS [X Y W H]...: the desktop as the marks over it show
// it. A mark is a 40 x 40 circle with a 5 pixel pen: around each find the
// ring between 16 and 24 pixels out differs from the map, its inside does not
// (the item shows through), and beyond every find's reach (35 pixels) and the
// rectangles the desktop is the map.
int ringed(const QStringList &a)
{
    const QImage shot = load(a[2]);
    const QImage map = load(a[3]);
    bool ok = false;
    const std::vector<QPoint> finds = readFinds(a[4], &ok);
    if (shot.isNull() || map.isNull() || !ok)
        return 2;
    if (shot.size() != map.size() || finds.empty()) {
        std::printf("no finds, or the desktop is not the map's size\n");
        return 1;
    }
    const QList<QRect> skip = rectArgs(a, 5);
    const auto differs = [&](int x, int y) {
        return shot.rect().contains(x, y) && shot.pixel(x, y) != map.pixel(x, y);
    };
    int wrong = 0;
    QPoint onFirst(-1, -1);
    for (const QPoint &f : finds) {
        int ring = 0, inside = 0;
        for (int dy = -24; dy <= 24; ++dy)
            for (int dx = -24; dx <= 24; ++dx) {
                const double r = std::hypot(dx, dy);
                if (r >= 16 && r <= 24 && differs(f.x() + dx, f.y() + dy)) {
                    ++ring;
                    if (onFirst.x() < 0)
                        onFirst = f + QPoint(dx, dy);
                } else if (r <= 10 && differs(f.x() + dx, f.y() + dy)) {
                    ++inside;
                }
            }
        // A dashed circle changes half its ring; one at the screen's edge less.
        if (ring < 60 || inside > 0) {
            std::printf("the find at %d %d: %d ring pixels changed, %d inside it\n", f.x(), f.y(), ring, inside);
            ++wrong;
        }
    }
    long outside = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const bool near = std::any_of(finds.begin(), finds.end(), [x, y](const QPoint &f) {
                return std::abs(x - f.x()) <= 35 && std::abs(y - f.y()) <= 35;
            });
            const bool skipped =
                std::any_of(skip.begin(), skip.end(), [x, y](const QRect &r) { return r.contains(x, y); });
            outside += !near && !skipped && differs(x, y);
        }
    if (outside > 0) {
        std::printf("%ld pixels away from the finds are not the map's\n", outside);
        ++wrong;
    }
    if (wrong > 0)
        return 1;
    std::printf("%d %d\n", onFirst.x(), onFirst.y());
    return 0;
}

// The window in this process, on an item map, with Teach Item under way.
int teaching(const QString &out)
{
    WorkingFolder folder;
    std::unique_ptr<VekFinder> w = newWindow();
    VekFinderTestAccess::setCompactMode(*w, false);
    if (!waitPlaced(*w))
        return 1;
    const ItemMap map = makeItemMap(QSize(1280, 720), 5, 40, 10, 20);
    VekFinderTestAccess::setScreen(*w, map.image);
    Ui::VekFinder *ui = VekFinderTestAccess::ui(*w);
    ui->teachButton->click();
    // The first item and the one nearest to it, both in the zoomed view.
    const QPoint first = map.items[0] + QPoint(4, 4);
    QPoint second = map.items[1] + QPoint(4, 4);
    for (QPoint p : map.items)
        if (p + QPoint(4, 4) != first
            && (p + QPoint(4, 4) - first).manhattanLength() < (second - first).manhattanLength())
            second = p + QPoint(4, 4);
    PreviewView *preview = ui->screenlabel;
    preview->centreOn(QPointF(first + second) / 2, 4);
    for (QPoint p : {first, second})
        QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier,
                          preview->toView(QPointF(p) + QPointF(0.5, 0.5)).toPoint());
    // Taken once the screen shows what the window draws now, picks included.
    const auto onScreen = [&](const QRect &r) {
        return w->screen()
            ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const bool drawn = QTest::qWaitFor([&] {
        return onScreen(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))
               == w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    if (!drawn)
        std::fprintf(stderr, "e2ekit: the screen does not show the window as it draws itself\n");
    return drawn && save(onScreen(w->frameGeometry()), out) && preview->pickedPoints().size() == 2 ? 0 : 1;
}

#ifdef VEKFINDER_X11
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's type is set between its making and its mapping: the window
// manager reads it once, when the window is mapped.
int wallpaper(const QString &path)
{
    const QPixmap picture(path);
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (picture.isNull() || !x11) {
        std::fprintf(stderr, "e2ekit: cannot show %s on an X server\n", qPrintable(path));
        return 1;
    }
    QLabel window;
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    window.setPixmap(picture);
    window.setGeometry(QRect(QPoint(0, 0), picture.size()));
    xcb_connection_t *c = x11->connection();
    const xcb_atom_t desktop = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &desktop);
    window.show();
    return QCoreApplication::exec();
}
#endif

int usage()
{
    std::fprintf(
        stderr,
        "usage: e2ekit "
        "maps|busymap|grab|compare|cover|differs|reddish|zoomed|centred|bare|ringed|layout|boxsize|teaching|wallpaper|"
        "released|holdkey|close ...\n");
    return 2;
}

}  // namespace

#ifdef VEKFINDER_X11
// A window manager moving a window holds the pointer grab until it has seen
// the button go up; a click sent before then goes to it, not to the window.
// The grab is free once a grab of our own succeeds.
static int waitForPointerRelease()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int result = 1;
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_grab_pointer_reply_t *reply =
            xcb_grab_pointer_reply(c,
                                   xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                                                    XCB_NONE, XCB_CURRENT_TIME),
                                   nullptr);
        const bool free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        if (free) {
            xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
            xcb_flush(c);
            result = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xcb_disconnect(c);
    return result;
}

// Another program's hotkey, as a desktop's key daemon holds it: in every
// lock state, so no press of the key reaches a later grab of it. Alt is Mod1
// on the X server's default keyboard.
static int holdKey()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> keys(
        xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(setup->max_keycode - setup->min_keycode + 1)),
            nullptr),
        &std::free);
    xcb_keycode_t f = 0;
    if (keys && keys->keysyms_per_keycode > 0) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(keys.get());
        const int count = xcb_get_keyboard_mapping_keysyms_length(keys.get());
        for (int i = 0; i < count && f == 0; ++i)
            if (syms[i] == 'f')
                f = xcb_keycode_t(setup->min_keycode + i / keys->keysyms_per_keycode);
    }
    if (f == 0) {
        std::fprintf(stderr, "e2ekit: no key gives f on this keyboard\n");
        return 1;
    }
    bool held = true;
    const uint16_t lock = XCB_MOD_MASK_LOCK, numLock = XCB_MOD_MASK_2;
    for (uint16_t locks : {uint16_t(0), lock, numLock, uint16_t(lock | numLock)}) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(c, 1, root, uint16_t(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | locks), f,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            held = false;
            std::free(error);
        }
    }
    if (!held) {
        std::fprintf(stderr, "e2ekit: another client holds Ctrl+Alt+F already\n");
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    // Until the server goes; a signal ends it sooner.
    while (xcb_generic_event_t *event = xcb_wait_for_event(c))
        std::free(event);
    return 0;
}

// Asks the window manager to close the window, as a task bar's Close does
// (_NET_CLOSE_WINDOW): unlike a key sent to whatever has the focus, it does
// not depend on the window manager having seen the focus move yet.
static int closeWindow(const char *id)
{
    char *end = nullptr;
    const unsigned long window = std::strtoul(id, &end, 0);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!end || *end || window == 0 || xcb_connection_has_error(c)) {
        std::fprintf(stderr, "e2ekit: cannot ask to close the window %s\n", id);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = atom(c, "_NET_CLOSE_WINDOW");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;  // from a pager or task bar
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return 0;
}
#endif

int main(int argc, char *argv[])
{
#ifdef VEKFINDER_X11
    if (argc == 2 && std::strcmp(argv[1], "released") == 0)
        return waitForPointerRelease();
    if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        return closeWindow(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "holdkey") == 0)
        return holdKey();
#endif
    if (argc < 2)
        return usage();
    const QString command = QString::fromLocal8Bit(argv[1]);
    if (command == QLatin1String("layout")) {
        QApplication app(argc, argv);
        // The window takes "-d" as its first argument, as the program does;
        // the other arguments are the full-mode sizes to lay out, as WxH.
        std::vector<char *> args{argv[0]};
        QList<QSize> sizes;
        for (int i = 2; i < argc; ++i) {
            const QList<QByteArray> wh = QByteArray(argv[i]).split('x');
            if (wh.size() == 2)
                sizes.append(QSize(wh[0].toInt(), wh[1].toInt()));
            else if (std::strcmp(argv[i], "opened") == 0)
                sizes.append(QSize());
            else if (std::strcmp(argv[i], "-d") == 0 && i == 2)
                args.push_back(argv[i]);
            else
                return usage();
        }
        args.push_back(nullptr);
        return layout(int(args.size()) - 1, args.data(), sizes);
    }
    if (command == QLatin1String("teaching") && argc == 3) {
        QApplication app(argc, argv);
        return teaching(QString::fromLocal8Bit(argv[2]));
    }
    if (command == QLatin1String("boxsize")) {
        QApplication app(argc, argv);
        return argc > 2 ? boxSize(QString::fromLocal8Bit(argv[2])) : usage();
    }
#ifdef VEKFINDER_X11
    if (command == QLatin1String("wallpaper")) {
        QApplication app(argc, argv);
        return argc == 3 ? wallpaper(QString::fromLocal8Bit(argv[2])) : usage();
    }
#endif
    // Only the grab needs the display; image work runs anywhere.
    const bool grab = command == QLatin1String("grab");
    std::unique_ptr<QCoreApplication> app(grab ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    const QStringList a = QCoreApplication::arguments();
    if (command == QLatin1String("maps") && a.size() == 3) {
        const QImage map = makeMap();
        return save(map, a[2] + "/map.png") && save(makeSites(map), a[2] + "/sites.png") ? 0 : 1;
    }
    if (command == QLatin1String("busymap") && a.size() == 4)
        return save(makeBusyMap(a[3].toInt()), a[2]) ? 0 : 1;
    if (grab) {
        QStringList g = a.mid(2);
        WId window = 0;
        if (g.size() >= 2 && g[0] == QLatin1String("-w")) {
            window = g[1].toULongLong(nullptr, 0);
            g = g.mid(2);
        }
        if (g.size() != 1 && g.size() != 5)
            return usage();
        const QRect r = g.size() == 5 ? rectArg(g, 1) : QRect(0, 0, -1, -1);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window, r.x(), r.y(), r.width(), r.height());
        return save(shot.toImage().convertToFormat(QImage::Format_RGB32), g[0]) ? 0 : 1;
    }
    if (command == QLatin1String("compare") && a.size() >= 4 && a.size() % 4 == 0)
        return compare(a);
    if (command == QLatin1String("differs") && a.size() >= 4 && a.size() % 4 == 0)
        return differs(a);
    if (command == QLatin1String("cover") && a.size() >= 8 && a.size() % 4 == 0) {
        QImage image = load(a[2]);
        if (image.isNull())
            return 2;
        QPainter painter(&image);
        for (const QRect &r : rectArgs(a, 4))
            painter.fillRect(r, Qt::black);
        painter.end();
        return save(image, a[3]) ? 0 : 1;
    }
    if (command == QLatin1String("reddish") && (a.size() == 3 || a.size() == 7))
        return reddish(a);
    if (command == QLatin1String("bare") && a.size() == 6)
        return bare(a);
    if (command == QLatin1String("ringed") && a.size() >= 5 && (a.size() - 5) % 4 == 0)
        return ringed(a);
    if ((command == QLatin1String("zoomed") || command == QLatin1String("centred")) && a.size() == 7)
        return zoomed(a);
    return usage();
}
