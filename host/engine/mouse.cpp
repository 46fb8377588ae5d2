/*
 * Turns a gauge's flat mouse list, in which parent and end-parent entries bracket nested children,
 * into boxes in absolute gauge pixels. One walker tracks a stack of open parents and hands each
 * area with its box to a callback. place_areas keeps only the children, place_all_areas keeps
 * everything, and areas_at keeps whatever holds a point. hit_test picks the first child holding
 * the point whose flags accept the given kind of click.
 */
#include "engine/mouse.h"

#include <climits>

#include "base/limits.h"

namespace gaugehost {
uint32_t click_flags(ClickKind kind) {
    switch (kind) {
        case ClickKind::Repeat: return kClickLeftRepeat;
        case ClickKind::Drag: return kClickLeftDrag;
        // Press, and any other value, maps to a plain left click.
        default: return kClickLeft;
    }
}

bool area_takes(const MouseArea& area, ClickKind kind) {
    // An area without the left-click bit takes no kind of click, whatever its repeat or move bits
    // say.
    if (!(area.click_flags & kClickLeft)) return false;
    switch (kind) {
        case ClickKind::Repeat: return (area.click_flags & kClickRepeatBit) != 0;
        case ClickKind::Drag: return (area.click_flags & kClickMoveBit) != 0;
        default: return true;
    }
}

namespace {

// Walks the list, each parent and child with its absolute box.
template <class F>
void walk_areas(MouseArea* list, std::optional<BitmapSize> gauge_size, F&& each) {
    if (!list) return;
    const Box whole =
        gauge_size ? Box{0, 0, gauge_size->width, gauge_size->height} : Box{0, 0, INT64_MAX / 4, INT64_MAX / 4};
    std::vector<Box> parents;
    for (size_t i = 0; i < limits::kMouseEntries && list[i].kind != kMouseEnd; ++i) {
        MouseArea& area = list[i];
        // A child is offset only by the innermost open parent, whose own box is already absolute.
        // For example, a parent at (10, 20) holding a child at (5, 5, 30, 10) gives the child (15,
        // 25, 30, 10).
        const int64_t ox = parents.empty() ? 0 : parents.back().x;
        const int64_t oy = parents.empty() ? 0 : parents.back().y;
        const bool whole_gauge = area.x == 0 && area.y == 0 && area.width == 0 && area.height == 0;
        switch (area.kind) {
            case kMouseParent:
                // An all-zero parent ignores any enclosing parent and covers the whole gauge.
                parents.push_back(whole_gauge ? whole : Box{ox + area.x, oy + area.y, area.width, area.height});
                each(PlacedArea{&area, i, parents.back()});
                break;
            case kMouseEndParent:
                // An unmatched end-parent is ignored.
                if (!parents.empty()) parents.pop_back();
                break;
            case kMouseChild: each(PlacedArea{&area, i, Box{ox + area.x, oy + area.y, area.width, area.height}}); break;
            default: break;
        }
    }
}

}  // namespace

std::vector<PlacedArea> place_areas(MouseArea* list, std::optional<BitmapSize> gauge_size) {
    std::vector<PlacedArea> placed;
    walk_areas(list, gauge_size, [&](const PlacedArea& a) {
        if (a.area->kind == kMouseChild) placed.push_back(a);
    });
    return placed;
}

std::vector<PlacedArea> place_all_areas(MouseArea* list, std::optional<BitmapSize> gauge_size) {
    std::vector<PlacedArea> placed;
    walk_areas(list, gauge_size, [&](const PlacedArea& a) { placed.push_back(a); });
    return placed;
}

std::vector<PlacedArea> areas_at(MouseArea* list, std::optional<BitmapSize> gauge_size, int64_t x, int64_t y) {
    std::vector<PlacedArea> under;
    walk_areas(list, gauge_size, [&](const PlacedArea& a) {
        if (a.box.contains(x, y)) under.push_back(a);
    });
    return under;
}

std::optional<PlacedArea> hit_test(MouseArea* list, std::optional<BitmapSize> gauge_size, int x, int y,
                                   ClickKind kind) {
    // List order decides when children overlap: the earliest one that takes the click wins.
    for (const PlacedArea& placed : place_areas(list, gauge_size))
        if (placed.box.contains(x, y) && area_takes(*placed.area, kind)) return placed;
    return std::nullopt;
}

}  // namespace gaugehost
