#include "draw/element_drawing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "draw/string_drawing.h"
#include "engine/element_kinds.h"

namespace gaugehost {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

cairo_matrix_t translation(double x, double y) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, x, y);
    return m;
}

template <class Kind>
const Kind& as(const Element* element) {
    return *reinterpret_cast<const Kind*>(element);
}

// A bitmap's box with its top-left at (x, y).
std::optional<GaugeRect> bitmap_box(const BitmapSource& bitmaps, uint32_t id, double x, double y) {
    const auto size = bitmaps.size(id);
    if (!size) return std::nullopt;
    return GaugeRect{x, y, x + size->width, y + size->height};
}

// StaticImage

void draw_static_image(cairo_t* cr, const Element* element, const ElementState&, DrawContext& bitmaps) {
    bitmaps.paint(cr, element->bitmap, element->x, element->y);
}

std::optional<GaugeRect> extent_static_image(const Element* element, const ElementState&, const BitmapSource& bitmaps) {
    return bitmap_box(bitmaps, element->bitmap, element->x, element->y);
}

// Needle

void draw_needle(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    if (!state.angle) return;
    // Drawn pointing right: turn by the direction less a quarter turn.
    cairo_translate(cr, element->x, element->y);
    cairo_rotate(cr, drawn_turn(*state.angle - 90.0) * kDegrees);
    bitmaps.draw(cr, element->bitmap, translation(element->pivot_x, element->pivot_y), false, std::nullopt);
}

void key_needle(const Element*, const ElementState& state, RedrawKey& sink) {
    sink.number(state.angle.has_value());
    sink.number(state.angle.value_or(0));
}

// The bitmap's corners turned about the pivot.
std::optional<GaugeRect> extent_needle(const Element* element, const ElementState& state, const BitmapSource& bitmaps) {
    const auto size = bitmaps.size(element->bitmap);
    if (!size || !state.angle) return std::nullopt;
    const double a = drawn_turn(*state.angle - 90.0) * kDegrees, c = std::cos(a), s = std::sin(a);
    GaugeRect box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (double u : {-element->pivot_x, size->width - element->pivot_x})
        for (double v : {-element->pivot_y, size->height - element->pivot_y}) {
            const double x = element->x + u * c - v * s, y = element->y + u * s + v * c;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
        }
    return box;
}

// StringElement

void draw_string(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    draw_string_element(cr, as<StringElement>(element), state, bitmaps.tint);
}

std::optional<GaugeRect> extent_string(const Element* element, const ElementState&, const BitmapSource&) {
    const StringElement& e = as<StringElement>(element);
    if (e.box_width <= 0 || e.box_height <= 0) return std::nullopt;
    const double x = element->x, y = element->y;
    return GaugeRect{x, y, x + e.box_width, y + e.box_height};
}

void key_string(const Element* element, const ElementState& state, RedrawKey& sink) {
    const StringElement& e = as<StringElement>(element);
    sink.text(state.text);
    sink.text(e.font_name ? e.font_name : "");
    for (double v : {double(e.font_weight),
                     double(e.text_colour),
                     double(e.background_colour),
                     double(e.box_width),
                     double(e.box_height)})
        sink.number(v);
}

// Slider

void draw_slider(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    const double x = element->x + drawn_offset(state.offset_x), y = element->y + drawn_offset(state.offset_y);
    bitmaps.draw(cr, element->bitmap, translation(-x, -y), false, std::nullopt);
}

std::optional<GaugeRect> extent_slider(const Element* element, const ElementState& state, const BitmapSource& bitmaps) {
    return bitmap_box(
        bitmaps, element->bitmap, element->x + drawn_offset(state.offset_x), element->y + drawn_offset(state.offset_y));
}

// Sliders and strips: where the picture stands.
void key_offsets(const Element*, const ElementState& state, RedrawKey& sink) {
    sink.number(state.offset_x);
    sink.number(state.offset_y);
}

// Icon

void draw_icon(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    if (!state.image) return;
    bitmaps.paint(cr, element->bitmap + uint32_t(*state.image), element->x, element->y);
}

std::optional<GaugeRect> extent_icon(const Element* element, const ElementState& state, const BitmapSource& bitmaps) {
    if (!state.image) return std::nullopt;
    return bitmap_box(bitmaps, element->bitmap + uint32_t(*state.image), element->x, element->y);
}

void key_icon(const Element*, const ElementState& state, RedrawKey& sink) {
    sink.number(state.image.has_value());
    sink.number(state.image.value_or(0));
}

// MovingImage: a strip at bitmap, seen through its window at bitmap + 1.

void draw_moving_image(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    const auto strip = bitmaps.size(element->bitmap);
    const auto window = bitmaps.size(element->bitmap + 1);
    if (!strip || !window) return;
    // Values beyond the strip's range stop at its ends.
    const double ox = drawn_strip_offset(state.offset_x, strip->width, window->width);
    const double oy = drawn_strip_offset(state.offset_y, strip->height, window->height);
    bitmaps.draw(cr,
                 element->bitmap,
                 translation(ox - element->x, oy - element->y),
                 false,
                 DrawContext::Mask{element->bitmap + 1, double(element->x), double(element->y)});
}

// Strips and sprites draw through the bitmap after theirs.
std::optional<GaugeRect> extent_masked(const Element* element, const ElementState&, const BitmapSource& bitmaps) {
    return bitmap_box(bitmaps, element->bitmap + 1, element->x, element->y);
}

// Sprite: a texture at bitmap, seen through its mask at bitmap + 1.

void draw_sprite(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    const auto texture = bitmaps.size(element->bitmap);
    if (!texture || !bitmaps.size(element->bitmap + 1)) return;
    const Sprite& sprite = as<Sprite>(element);
    const double sx = sprite.texture_scale_x > 0 ? sprite.texture_scale_x : 1.0;
    const double sy = sprite.texture_scale_y > 0 ? sprite.texture_scale_y : 1.0;
    const int tw = texture->width, th = texture->height;
    // The texture's centre sits on the pivot, shifted along the turned
    // axes; a texture scale below 1 magnifies it. Beyond its edges the
    // texture's edge pixels carry on, so a ball shifted past its end shows
    // more sky above and more ground below, never its other end.
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, element->pivot_x, element->pivot_y);
    // A positive angle turns the texture counterclockwise on screen, so a
    // card turned by the heading brings that heading's mark to the top.
    cairo_matrix_rotate(&m, -drawn_turn(state.sprite_angle) * kDegrees);
    // A shift far beyond any texture shows its edge alone either way; so
    // limited, it stays in Cairo's range.
    cairo_matrix_translate(&m, drawn_offset(state.shift_x), drawn_offset(state.shift_y));
    cairo_matrix_scale(&m, 1.0 / sx, 1.0 / sy);
    cairo_matrix_translate(&m, -tw / 2.0, -th / 2.0);
    // The pattern matrix maps user space to texture space.
    cairo_matrix_invert(&m);
    bitmaps.draw(
        cr, element->bitmap, m, true, DrawContext::Mask{element->bitmap + 1, double(element->x), double(element->y)});
}

void key_sprite(const Element* element, const ElementState& state, RedrawKey& sink) {
    const Sprite& sprite = as<Sprite>(element);
    for (double v : {state.shift_x,
                     state.shift_y,
                     state.sprite_angle,
                     double(sprite.texture_scale_x),
                     double(sprite.texture_scale_y)})
        sink.number(v);
}

// By kind value, as the engine's table.
constexpr ElementDrawing kDrawings[] = {
    {.draw = draw_static_image, .extent = extent_static_image},
    {.draw = draw_needle, .redraw_key = key_needle, .extent = extent_needle},
    {.draw = draw_string, .redraw_key = key_string, .extent = extent_string},
    {.draw = draw_slider, .redraw_key = key_offsets, .extent = extent_slider},
    {.draw = draw_icon, .redraw_key = key_icon, .extent = extent_icon},
    {.draw = draw_moving_image, .redraw_key = key_offsets, .extent = extent_masked},
    {.draw = draw_sprite, .redraw_key = key_sprite, .extent = extent_masked},
};
static_assert(std::size(kDrawings) == kElementKindCount);

}  // namespace

void set_bitmap_source(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& to_bitmap, bool pad) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(pattern, &to_bitmap);
    if (pad) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Scaled bitmaps look best with the better filter; at 1:1 Cairo keeps
    // exact pixels.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void PlainBitmaps::paint(cairo_t* cr, uint32_t id, double x, double y) {
    draw(cr, id, translation(-x, -y), false, std::nullopt);
}

void PlainBitmaps::draw(cairo_t* cr, uint32_t id, const cairo_matrix_t& to_bitmap, bool pad,
                        const std::optional<Mask>& mask) {
    cairo_surface_t* s = surface(id);
    if (!s) return;
    if (!mask) {
        set_bitmap_source(cr, s, to_bitmap, pad);
        cairo_paint(cr);
    } else if (cairo_surface_t* m = surface(mask->id)) {
        set_bitmap_source(cr, s, to_bitmap, pad);
        cairo_mask_surface(cr, m, mask->x, mask->y);
    }
}

std::optional<BitmapSize> PlainBitmaps::size(uint32_t id) {
    cairo_surface_t* s = surface(id);
    if (!s) return std::nullopt;
    return BitmapSize{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
}

// Far beyond any picture, well inside Cairo's fixed-point range: a slider
// pushed further is off the picture either way.
constexpr double kMaxDrawOffset = 65536;

double drawn_offset(double offset) {
    return std::clamp(finite_or_zero(offset), -kMaxDrawOffset, kMaxDrawOffset);
}

double drawn_turn(double degrees) {
    return std::fmod(finite_or_zero(degrees), 360.0);
}

double drawn_strip_offset(double offset, int strip, int window) {
    const double room = std::max(0, strip - window);
    if (!std::isfinite(offset)) return 0;
    return std::clamp(offset, 0.0, room);
}

const ElementDrawing* element_drawing(uint32_t kind) {
    return kind < std::size(kDrawings) ? &kDrawings[kind] : nullptr;
}

}  // namespace gaugehost
