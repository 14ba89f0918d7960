// SPDX-License-Identifier: GPL-3.0-or-later
#include "findrun.h"

#include "pixelfinder.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// Building sites are all circled alike.
const QColor siteMarkColor(255, 0, 0, 255);
constexpr Qt::PenStyle siteMarkStyle = Qt::SolidLine;

}  // namespace

QString wrongBackgroundSizeText()
{
    return QCoreApplication::translate("FindRun", "Background file has wrong resolution!");
}

bool backgroundFits(const QImage &work, const QImage &background)
{
    return background.width() == work.width() && background.height() == work.height();
}

std::vector<Find> runFind(FindMethod method, const QImage &work, FindTools &tools)
{
    std::vector<Find> finds;
    switch (method) {
    case FindMethod::Pixel: {
        std::unique_ptr<ColorGrid> own;
        // Declared outside the if so that the fallback grid outlives the search that fills it.
        if (!tools.grid)
            own = std::make_unique<ColorGrid>(work.width(), work.height());
        ColorGrid &grid = tools.grid ? *tools.grid : *own;
        for (const PixelFind &f : findPixels(work, tools.footprints, tools.margin, grid, cpuLevel(), tools.cap)) {
            const Footprint &fp = tools.footprints[size_t(f.footprint)];
            // The find borrows the name's characters from tools.footprints. Changing or destroying
            // that table while the finds are in use leaves `item` dangling.
            finds.push_back({f.x, f.y, fp.name.c_str(), fp.markColor, Qt::PenStyle(fp.penStyle)});
        }
        break;
    }
    case FindMethod::Site:
        for (const QPoint &p : findSites(work, tools.background, tools.diff, tools.greenThreshold,
                                         tools.brightThreshold, cpuLevel(), tools.cap))
            finds.push_back({p.x(), p.y(), nullptr, siteMarkColor, siteMarkStyle});
        break;
    }
    return finds;
}

std::vector<const char *> cappedItems(const std::vector<Find> &finds)
{
    // An item's finds all point at its one name.
    std::unordered_map<const char *, int> counts;
    // Names are counted by address, not by text, so finds from two different tables would count
    // apart. Testing for equality with the cap, not for at least the cap, lists an item once
    // however many finds follow.
    std::vector<const char *> capped;
    for (const Find &f : finds)
        if (f.item && ++counts[f.item] == pixelFindCap)
            capped.push_back(f.item);
    return capped;
}

bool reachedRunCap(const std::vector<Find> &finds, int cap)
{
    // The cast makes a negative cap huge, hence never reached; a cap of 0 would count as reached
    // even with no finds.
    return finds.size() >= size_t(cap);
}

std::vector<const char *> itemsByFinds(const std::vector<Find> &finds)
{
    std::unordered_map<const char *, int> counts;
    std::vector<const char *> items;
    // Items are gathered in the order first found, and the stable sort keeps that order among
    // equal counts: finds A, B, B, C give B, A, C.
    for (const Find &f : finds)
        if (f.item && ++counts[f.item] == 1)
            items.push_back(f.item);
    std::stable_sort(items.begin(), items.end(), [&](const char *a, const char *b) { return counts[a] > counts[b]; });
    return items;
}
