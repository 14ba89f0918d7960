// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A made game map for teaching footprints: tiles of grass in several shades,
// paths and water, each pixel a little noisy; instances of a made-up item with
// transparent pixels (the tile shows through), each with colours drifting up
// to 6 steps per channel from the item's own; look-alikes that differ from
// it in a few pixels; and some built-in items.
#include "plantfootprint.h"

#include <QImage>
#include <QPoint>
#include <QRandomGenerator>
#include <QSize>
#include <algorithm>
#include <vector>

struct ItemMap {
    QImage image;
    std::vector<QPoint> items;  // top-left corner of each instance
    std::vector<QPoint> lookAlikes;
    std::vector<QPoint> builtins;  // where a built-in item is reported
};

constexpr int itemSize = 9;

enum class Look {
    Item,
    ThreePixels,  // the centre, one pixel of the ring and one gone transparent
    OnePixel,     // the centre only
    ExtraPixel,   // one pixel where the item lets the ground show through
};

// '.' is transparent.
inline const char *const *itemRows(Look look)
{
    static const char *const item[itemSize] = {
        "...aaa...", "..abbba..", ".abcccba.", "gbcdddcbg", "..cdedc..",
        "gbcdddcbg", ".abcccba.", "..abbba..", "...a.a...",
    };
    static const char *const threePixels[itemSize] = {
        "...aaa...", "..abbba..", ".abcccba.", "gbcdd.cbg", "..edadc..",
        "gbcdddcbg", ".abcccba.", "..abbba..", "...a.a...",
    };
    static const char *const onePixel[itemSize] = {
        "...aaa...", "..abbba..", ".abcccba.", "gbcdddcbg", "..cdadc..",
        "gbcdddcbg", ".abcccba.", "..abbba..", "...a.a...",
    };
    static const char *const extraPixel[itemSize] = {
        "...aaa...", "..abbba..", ".abcccba.", "gbcdddcbg", ".ecdedc..",
        "gbcdddcbg", ".abcccba.", "..abbba..", "...a.a...",
    };
    switch (look) {
    case Look::Item:
        break;
    case Look::ThreePixels:
        return threePixels;
    case Look::OnePixel:
        return onePixel;
    case Look::ExtraPixel:
        return extraPixel;
    }
    return item;
}

inline QRgb itemColour(char c)
{
    switch (c) {
    case 'a':
        return qRgb(120, 40, 90);
    case 'b':
        return qRgb(190, 70, 140);
    case 'c':
        return qRgb(230, 150, 60);
    case 'd':
        return qRgb(245, 215, 120);
    case 'e':
        return qRgb(252, 250, 238);
    default:  // 'g', a leaf in the grass's own colour
        return qRgb(75, 135, 45);
    }
}

// `spoil`: one opaque pixel near the middle half way to the ground's colour,
// as scaling or compression leaves it now and then.
inline void paintItem(QImage &image, QPoint at, Look look, bool spoil, QRandomGenerator &rng)
{
    const auto step = [&](int range) { return int(rng.bounded(2 * range + 1)) - range; };
    // Drift of the whole instance and of every pixel: together at most 6.
    const int shift[3] = {step(4), step(4), step(4)};
    const char *const *rows = itemRows(look);
    for (int y = 0; y < itemSize; ++y) {
        for (int x = 0; x < itemSize; ++x) {
            if (rows[y][x] == '.')
                continue;
            const QRgb c = itemColour(rows[y][x]);
            image.setPixel(
                at.x() + x, at.y() + y,
                qRgb(qBound(0, qRed(c) + shift[0] + step(2), 255), qBound(0, qGreen(c) + shift[1] + step(2), 255),
                     qBound(0, qBlue(c) + shift[2] + step(2), 255)));
        }
    }
    while (spoil) {
        const int x = 1 + int(rng.bounded(itemSize - 2)), y = 1 + int(rng.bounded(itemSize - 2));
        if (rows[y][x] == '.')
            continue;
        const QRgb c = image.pixel(at.x() + x, at.y() + y), ground = qRgb(70, 130, 40);
        image.setPixel(
            at.x() + x, at.y() + y,
            qRgb((qRed(c) + qRed(ground)) / 2, (qGreen(c) + qGreen(ground)) / 2, (qBlue(c) + qBlue(ground)) / 2));
        spoil = false;
    }
}

inline ItemMap makeItemMap(QSize size, quint32 seed, int items, int lookAlikes, int builtins,
                           Look lookAlike = Look::ThreePixels, bool spoil = false)
{
    QRandomGenerator rng(seed);
    constexpr int tile = 16;
    const QRgb tiles[] = {qRgb(70, 130, 40),  qRgb(85, 145, 50), qRgb(60, 115, 35),
                          qRgb(95, 155, 60),  qRgb(80, 120, 55), qRgb(150, 130, 95),
                          qRgb(135, 120, 90), qRgb(50, 90, 160), qRgb(45, 100, 170)};
    ItemMap map;
    map.image = QImage(size, QImage::Format_RGB32);
    std::vector<QRgb> kinds;
    for (int ty = 0; ty * tile < size.height(); ++ty)
        for (int tx = 0; tx * tile < size.width(); ++tx)
            kinds.push_back(tiles[rng.bounded(quint32(std::size(tiles)))]);
    const int tilesAcross = (size.width() + tile - 1) / tile;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb k = kinds[size_t((y / tile) * tilesAcross + x / tile)];
            const int n = int(rng.bounded(9)) - 4;
            map.image.setPixel(x, y, qRgb(qRed(k) + n, qGreen(k) + n + int(rng.bounded(5)) - 2, qBlue(k) - n));
        }
    }
    // One thing per cell, so that none overlaps another.
    constexpr int cell = 24;
    std::vector<QPoint> cells;
    for (int y = 4; y + cell <= size.height() - 4; y += cell)
        for (int x = 4; x + cell <= size.width() - 4; x += cell)
            cells.push_back({x, y});
    std::shuffle(cells.begin(), cells.end(), rng);
    size_t next = 0;
    const auto place = [&] {
        const QPoint c = cells[next++ % cells.size()];
        return c + QPoint(int(rng.bounded(cell - itemSize - 4)) + 2, int(rng.bounded(cell - itemSize - 4)) + 2);
    };
    for (int i = 0; i < items; ++i) {
        map.items.push_back(place());
        paintItem(map.image, map.items.back(), Look::Item, spoil, rng);
    }
    for (int i = 0; i < lookAlikes; ++i) {
        map.lookAlikes.push_back(place());
        paintItem(map.image, map.lookAlikes.back(), lookAlike, spoil, rng);
    }
    const std::vector<Footprint> table = builtinFootprints();
    for (int i = 0; i < builtins; ++i) {
        map.builtins.push_back(place() + QPoint(4, 4));
        plantFootprint(map.image, table[rng.bounded(quint32(table.size()))], map.builtins.back().x(),
                       map.builtins.back().y());
    }
    return map;
}
