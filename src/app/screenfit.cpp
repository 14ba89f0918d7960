// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenfit.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// One direction of a rectangle, from start to end (exclusive).
struct Span {
    qint64 start, end;
};

Span horizontal(const QRect &r)
{
    return {r.x(), qint64(r.x()) + r.width()};
}

Span vertical(const QRect &r)
{
    return {r.y(), qint64(r.y()) + r.height()};
}

qint64 overlap(Span a, Span b)
{
    return std::max<qint64>(0, std::min(a.end, b.end) - std::max(a.start, b.start));
}

qint64 gap(Span a, Span b)
{
    return std::max<qint64>({0, b.start - a.end, a.start - b.end});
}

// The area holding most of the frame spanning x and y, else the nearest one.
QRect holdingArea(Span x, Span y, const QList<QRect> &areas)
{
    const QRect *best = &areas.first();
    qint64 bestCover = -1;
    qint64 bestGap = std::numeric_limits<qint64>::max();
    for (const QRect &area : areas) {
        const qint64 cover = overlap(x, horizontal(area)) * overlap(y, vertical(area));
        const qint64 distance = gap(x, horizontal(area)) + gap(y, vertical(area));
        if (cover > bestCover || (cover == 0 && bestCover == 0 && distance < bestGap)) {
            best = &area;
            bestCover = cover;
            bestGap = distance;
        }
    }
    return *best;
}

// The client's length in one direction and where the frame starts: the
// length at most the room the frame leaves on the area and at least minimum,
// the start from, moved into [start, end - frame length] where that is wide
// enough.
std::pair<int, int> fitSpan(qint64 from, qint64 wanted, qint64 minimum, qint64 margins, Span area)
{
    const qint64 room = area.end - area.start - margins;
    const qint64 length = std::max({std::min(wanted, room), minimum, qint64(1)});
    const qint64 start = std::max(area.start, std::min(from, area.end - length - margins));
    return {int(length), int(start)};
}

}  // namespace

ScreenFit fitOnScreen(QPoint fromPos, QSize fromSize, QSize wanted, QSize minimum, const QMargins &frame,
                      const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return {fromPos, wanted.expandedTo(minimum)};
    const Span x{fromPos.x(), qint64(fromPos.x()) + fromSize.width()};
    const Span y{fromPos.y(), qint64(fromPos.y()) + fromSize.height()};
    const QRect area = holdingArea(x, y, areas);
    const auto [width, left] =
        fitSpan(fromPos.x(), wanted.width(), minimum.width(), frame.left() + frame.right(), horizontal(area));
    const auto [height, top] =
        fitSpan(fromPos.y(), wanted.height(), minimum.height(), frame.top() + frame.bottom(), vertical(area));
    return {QPoint(left, top), QSize(width, height)};
}

QSize boundedToAreas(QSize size, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return size;
    QSize largest;
    for (const QRect &area : areas)
        largest = largest.expandedTo(area.size());
    return size.boundedTo(largest);
}
