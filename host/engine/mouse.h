// Hit testing of a gauge's nested mouse areas.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/bitmap_source.h"
#include "gauge.h"

namespace gaugehost {

// A box in pixels of the gauge's root bitmap, in 64 bits: a child's place
// is its parent's plus its own, and each may be anywhere in 32 bits.
struct Box {
    int64_t x = 0, y = 0, width = 0, height = 0;
    bool contains(int64_t px, int64_t py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// A child area with its box in pixels of the gauge's root bitmap.
struct PlacedArea {
    MouseArea* area = nullptr;
    size_t index = 0;  // position in the mouse list
    Box box;
};

enum class ClickKind {
    Press,   // a left click
    Repeat,  // the button held down: reaches areas that repeat
    Drag,    // a move with the button held: reaches areas that take drags
};

uint32_t click_flags(ClickKind kind);
bool area_takes(const MouseArea& area, ClickKind kind);

// Child areas in list order with absolute boxes. A child's box counts from
// the top-left of its enclosing parent; a parent box of (0, 0, 0, 0) is the
// whole gauge (unbounded when the gauge's size is not known).
std::vector<PlacedArea> place_areas(MouseArea* list, std::optional<BitmapSize> gauge_size);
// Parents and children in list order (a parent before what it holds),
// each with its absolute box: every area a gauge offers, for an overlay
// that shows them.
std::vector<PlacedArea> place_all_areas(MouseArea* list, std::optional<BitmapSize> gauge_size);
// Of them, those holding the point: what a pointer resting there is over,
// for its cursor and its help.
std::vector<PlacedArea> areas_at(MouseArea* list, std::optional<BitmapSize> gauge_size, int64_t x, int64_t y);

// The first child area holding the point that takes this kind of click.
std::optional<PlacedArea> hit_test(MouseArea* list, std::optional<BitmapSize> gauge_size, int x, int y, ClickKind kind);

}  // namespace gaugehost
