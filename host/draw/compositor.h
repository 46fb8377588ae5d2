// Drawing a moving bitmap straight into a picture's pixels: a texture
// sampled bilinearly through an affine map, optionally through a mask that
// stands on the device pixels, laid OVER what is there. Only the pixels the
// texture's visible part can reach are visited, and transparent texels
// cost next to nothing; the arithmetic is pixman's (7-bit weights), so the
// result is what Cairo gives within a level or two.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "draw/pixel_rect.h"

namespace gaugehost {

// Each row's pixels from the first to the last that is not fully
// transparent, [first, last); first == last for a clear row.
struct RowSpan {
    int first = 0, last = 0;
};
std::vector<RowSpan> visible_rows(cairo_surface_t* surface);
// The smallest box holding every pixel of an ARGB32 or A8 surface that is
// not fully transparent; empty when there is none.
PixelRect visible_box(cairo_surface_t* surface);
PixelRect visible_box(const std::vector<RowSpan>& rows);

struct Texture {
    cairo_surface_t* surface = nullptr;          // ARGB32, premultiplied
    const std::vector<RowSpan>* rows = nullptr;  // visible_rows of it; null: every row visible edge to edge
    PixelRect visible;                           // visible_box of it
    bool pad = false;                            // edge pixels carry on beyond its edges
};

struct DeviceMask {
    cairo_surface_t* surface = nullptr;  // A8
    int x = 0, y = 0;                    // where its top-left pixel stands
    PixelRect visible;                   // in its own pixels
};

// Draws `texture` over the ARGB32 `target` within `clip` (target pixels):
// `to_texture` maps target pixel coordinates to texture pixel coordinates.
// With a mask, only through its alpha. Flushes and marks the target.
void composite_over(cairo_surface_t* target, PixelRect clip, const Texture& texture, const cairo_matrix_t& to_texture,
                    const DeviceMask* mask);

}  // namespace gaugehost
