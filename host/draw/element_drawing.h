// The element kinds' drawing columns, row for row with the engine's table
// (engine/element_kinds.h): how a shown element is drawn, what its picture
// depends on and where it can draw.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>

#include "draw/lighting.h"
#include "engine/bitmap_source.h"
#include "engine/value_flow.h"
#include "gauge.h"

namespace gaugehost {

// Where a drawing op takes its bitmaps from. Drawing a gauge once takes
// them as they are; a picture redrawn many times keeps what does not move
// ready in device pixels and what moves pre-scaled to its placed size.
// Every call is made in the gauge's own space (pixels of its root bitmap);
// a missing bitmap draws nothing.
class DrawContext {
public:
    virtual ~DrawContext() = default;

    // The tint the element is drawn in (draw/lighting.h), set by the
    // renderer before each element; its bitmaps come tinted already, its
    // text takes it here.
    Tint tint;

    // Paints a bitmap with its top-left at (x, y): a picture that does not
    // move (static images, icon images).
    virtual void paint(cairo_t* cr, uint32_t id, double x, double y) = 0;
    // Draws a bitmap that moves: `to_bitmap` maps the current user space to
    // its pixels, which carry on beyond its edges under `pad` (else nothing
    // is drawn there). With a mask, only through the alpha of that bitmap
    // at (x, y): a picture that does not move (a strip's window, a
    // sprite's mask).
    struct Mask {
        uint32_t id;
        double x, y;
    };
    virtual void draw(cairo_t* cr, uint32_t id, const cairo_matrix_t& to_bitmap, bool pad,
                      const std::optional<Mask>& mask) = 0;
    // A bitmap's size, without drawing it; none when it is missing.
    virtual std::optional<BitmapSize> size(uint32_t id) = 0;
};

// Drawing from the bitmaps as they are, found by surface: a gauge drawn once.
class PlainBitmaps : public DrawContext {
public:
    // Null when the bitmap is missing.
    virtual cairo_surface_t* surface(uint32_t id) = 0;

    void paint(cairo_t* cr, uint32_t id, double x, double y) override;
    void draw(cairo_t* cr, uint32_t id, const cairo_matrix_t& to_bitmap, bool pad,
              const std::optional<Mask>& mask) override;
    std::optional<BitmapSize> size(uint32_t id) override;
};

// Sets a bitmap's surface as the drawing's source: `to_bitmap` maps the
// current user space to its pixels. With the better filter, and edge
// pixels carried on under `pad`.
void set_bitmap_source(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& to_bitmap, bool pad);

// What an element's picture depends on beyond its record's header: the
// numbers and text a redraw compares with the last one drawn.
class RedrawKey {
public:
    virtual ~RedrawKey() = default;
    virtual void number(double value) = 0;
    virtual void text(const std::string& value) = 0;
};

// A box in the gauge's space: from (x0, y0) to (x1, y1).
struct GaugeRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct ElementDrawing {
    // Draws a shown element in pixels of the gauge's root bitmap.
    void (*draw)(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps);
    // What its drawing depends on besides the header's bitmap, position,
    // pivot and hidden bit; null for a kind that never moves (drawn once
    // into a gauge's still layers).
    void (*redraw_key)(const Element* element, const ElementState& state, RedrawKey& sink);
    // The part of the gauge's space a shown element's drawing can touch as
    // it stands; none when it draws nothing.
    std::optional<GaugeRect> (*extent)(const Element* element, const ElementState& state, const BitmapSource& bitmaps);
};

// The drawing row of a kind, null for an unknown kind.
const ElementDrawing* element_drawing(uint32_t kind);

// The values the drawing columns draw with, for whoever draws the same
// elements elsewhere (a served page): an offset held well inside Cairo's
// range, a turn within a full turn (not finite: 0), a strip's offset
// within the strip.
double drawn_offset(double offset);
double drawn_turn(double degrees);
double drawn_strip_offset(double offset, int strip, int window);

}  // namespace gaugehost
