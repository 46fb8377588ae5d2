/*
 * Defines the seven element kinds as rows of function pointers, found by kind value through
 * element_kind. For each kind, evaluate looks up its module variables, or runs its callbacks, to
 * get raw axis values. Derive turns the values in state.drawn into an angle, offsets, shifts or an
 * icon index. Draw, extent, drawn and describe then read only that derived state. All drawing goes
 * through a DrawContext. PlainBitmaps builds paint, draw and size on a single virtual surface(id),
 * using set_bitmap_source, whose matrix maps user space to bitmap space.
 */
#include "element_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "calibration.h"
#include "render_text.h"

namespace gaugehost {
namespace {

// Multiplier from degrees to the radians Cairo takes.
constexpr double kDegrees = std::numbers::pi / 180.0;

void look_up(ModuleVariable& variable, const VariableStore& variables) {
    // Token 0 stands for no variable, so the variable is left untouched.
    if (variable.token != 0) variables.look_up(variable);
}

double axis(ValueCallback callback, ModuleVariable& variable, Element* element, CallbackRunner& runner) {
    // A callback, when present, takes precedence over the variable's value.
    return callback ? runner.run(callback, element) : variable.value;
}

double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

cairo_matrix_t translation(double x, double y) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, x, y);
    return m;
}

// Far beyond any picture, well inside Cairo's fixed-point range: a slider
// pushed further is off the picture either way.
constexpr double kMaxDrawOffset = 65536;

double drawable(double offset) {
    // For example, 1e9 becomes 65536 and NaN becomes 0.
    return std::clamp(finite_or_zero(offset), -kMaxDrawOffset, kMaxDrawOffset);
}

// A turn by any finite number of degrees, as one within a full turn.
double turn(double degrees) {
    // fmod keeps the sign, so -450 becomes -90 and 725 becomes 5; infinities and NaN become 0.
    return std::fmod(finite_or_zero(degrees), 360.0);
}

double clamp_offset(double offset, int strip, int window) {
    // For example, a strip of 300 with a window of 100 gives room 200: offset 250 becomes 200 and
    // -5 becomes 0. A window wider than its strip gives room 0, so the offset is always 0.
    const double room = std::max(0, strip - window);
    if (!std::isfinite(offset)) return 0;
    return std::clamp(offset, 0.0, room);
}

template <class Kind>
const Kind& as(const Element* element) {
    return *reinterpret_cast<const Kind*>(element);
}

// A bitmap's box with its top-left at (x, y).
std::optional<GaugeRect> bitmap_box(const BitmapSource& bitmaps, uint32_t id, double x, double y) {
    const auto size = bitmaps.size(id);
    // Without the bitmap there is no box.
    if (!size) return std::nullopt;
    return GaugeRect{x, y, x + size->width, y + size->height};
}

// Shared by kinds with no axes, no derived state, or no fields to describe.
AxisValues no_axes(Element*, ElementState&, const VariableStore&, CallbackRunner&) {
    return {};
}
void derive_nothing(const Element*, ElementState&, const BitmapSource*) {}
void describe_nothing(const Element*, const ElementState&, FieldSink&) {}

// StaticImage

void draw_static_image(cairo_t* cr, const Element* element, const ElementState&, DrawContext& bitmaps) {
    // The bitmap's top-left sits at the element's position.
    bitmaps.paint(cr, element->bitmap, element->x, element->y);
}

std::optional<GaugeRect> extent_static_image(const Element* element, const ElementState&, const BitmapSource& bitmaps) {
    return bitmap_box(bitmaps, element->bitmap, element->x, element->y);
}

// Needle

AxisValues evaluate_needle(Element* element, ElementState&, const VariableStore& variables, CallbackRunner& runner) {
    auto* e = element_as<Needle>(element);
    look_up(e->variable, variables);
    AxisValues v;
    v.value = axis(e->callback, e->variable, element, runner);
    return v;
}

void derive_needle(const Element* element, ElementState& state, const BitmapSource*) {
    const Needle& e = as<Needle>(element);
    // An angle that needle_angle leaves unset means nothing is drawn and there is no extent.
    state.angle = needle_angle(element->x, element->y, e.table, e.table_count, state.drawn.value);
}

void draw_needle(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    if (!state.angle) return;
    // Drawn pointing right: turn by the direction less a quarter turn.
    cairo_translate(cr, element->x, element->y);
    cairo_rotate(cr, turn(*state.angle - 90.0) * kDegrees);
    bitmaps.draw(cr, element->bitmap, translation(element->pivot_x, element->pivot_y), false, std::nullopt);
}

void drawn_needle(const Element*, const ElementState& state, DrawnSink& sink) {
    // Always two numbers, a presence flag and then the angle (0 when unset), so the record's
    // length does not vary.
    sink.number(state.angle.has_value());
    sink.number(state.angle.value_or(0));
}

// The bitmap's corners turned about the pivot.
std::optional<GaugeRect> extent_needle(const Element* element, const ElementState& state, const BitmapSource& bitmaps) {
    const auto size = bitmaps.size(element->bitmap);
    if (!size || !state.angle) return std::nullopt;
    const double a = turn(*state.angle - 90.0) * kDegrees, c = std::cos(a), s = std::sin(a);
    // The box starts inverted so that the first corner sets it. At angle 90 (a turn of 0) the box
    // is x - pivot_x to x + width - pivot_x, and likewise in y.
    GaugeRect box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (double u : {-element->pivot_x, size->width - element->pivot_x})
        for (double v : {-element->pivot_y, size->height - element->pivot_y}) {
            // The same rotation as draw_needle applies to each corner's offset from the pivot.
            const double x = element->x + u * c - v * s, y = element->y + u * s + v * c;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
        }
    return box;
}

void describe_needle(const Element* element, const ElementState& state, FieldSink& sink) {
    sink.token("value", as<Needle>(element).variable.token);
    sink.number("value", state.drawn.value);
    if (state.angle)
        sink.number("angle", *state.angle);
    else
        sink.null("angle");
}

// StringElement

AxisValues evaluate_string(Element* element, ElementState& state, const VariableStore& variables,
                           CallbackRunner& runner) {
    auto* e = element_as<StringElement>(element);
    // Every variable is looked up, but only the first one gives the value.
    for (ModuleVariable& variable : e->variables) look_up(variable, variables);
    AxisValues v;
    v.value = axis(e->callback, e->variables[0], element, runner);
    // The text is copied up to its capacity even without a terminator. With no text buffer or zero
    // capacity, the text from earlier frames stays.
    if (e->text && e->text_capacity) state.text.assign(e->text, strnlen(e->text, e->text_capacity));
    return v;
}

void draw_string(cairo_t* cr, const Element* element, const ElementState& state, DrawContext&) {
    // Text needs no bitmaps; the element's own colours and font draw it.
    draw_string_element(cr, as<StringElement>(element), state);
}

std::optional<GaugeRect> extent_string(const Element* element, const ElementState&, const BitmapSource&) {
    const StringElement& e = as<StringElement>(element);
    // An empty box has no extent, just as draw_string_element draws nothing for one.
    if (e.box_width <= 0 || e.box_height <= 0) return std::nullopt;
    const double x = element->x, y = element->y;
    return GaugeRect{x, y, x + e.box_width, y + e.box_height};
}

void drawn_string(const Element* element, const ElementState& state, DrawnSink& sink) {
    const StringElement& e = as<StringElement>(element);
    // The text and the font name come first (an empty name when none is set), then five numbers in
    // a fixed order.
    sink.text(state.text);
    sink.text(e.font_name ? e.font_name : "");
    for (double v : {double(e.font_weight),
                     double(e.text_colour),
                     double(e.background_colour),
                     double(e.box_width),
                     double(e.box_height)})
        sink.number(v);
}

void describe_string(const Element* element, const ElementState& state, FieldSink& sink) {
    sink.token("value", as<StringElement>(element).variables[0].token);
    sink.number("value", state.drawn.value);
    // A string never drawn reports its text as null rather than as empty.
    if (state.has_drawn)
        sink.string("text", state.text);
    else
        sink.null("text");
}

// Slider

AxisValues evaluate_slider(Element* element, ElementState&, const VariableStore& variables, CallbackRunner& runner) {
    auto* e = element_as<Slider>(element);
    look_up(e->x_variable, variables);
    look_up(e->y_variable, variables);
    AxisValues v;
    v.x = axis(e->x_callback, e->x_variable, element, runner);
    v.y = axis(e->y_callback, e->y_variable, element, runner);
    return v;
}

void derive_slider(const Element* element, ElementState& state, const BitmapSource*) {
    const Slider& e = as<Slider>(element);
    // For example, x 0.5 with x_scale 40 gives an offset of 20; an infinite product becomes 0.
    state.offset_x = finite_or_zero(state.drawn.x * e.x_scale);
    state.offset_y = finite_or_zero(state.drawn.y * e.y_scale);
}

void draw_slider(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    // The same clamp as extent_slider, so the drawing and its box agree; the bitmap's top-left
    // lands at (x, y).
    const double x = element->x + drawable(state.offset_x), y = element->y + drawable(state.offset_y);
    bitmaps.draw(cr, element->bitmap, translation(-x, -y), false, std::nullopt);
}

std::optional<GaugeRect> extent_slider(const Element* element, const ElementState& state, const BitmapSource& bitmaps) {
    // Uses the same clamped position as draw_slider.
    return bitmap_box(
        bitmaps, element->bitmap, element->x + drawable(state.offset_x), element->y + drawable(state.offset_y));
}

// Sliders and strips: where the picture stands.
void drawn_offsets(const Element*, const ElementState& state, DrawnSink& sink) {
    sink.number(state.offset_x);
    sink.number(state.offset_y);
}

void describe_slider(const Element* element, const ElementState& state, FieldSink& sink) {
    const Slider& s = as<Slider>(element);
    sink.token("x", s.x_variable.token);
    sink.token("y", s.y_variable.token);
    sink.number("x", state.drawn.x);
    sink.number("y", state.drawn.y);
    sink.pair("offset", state.offset_x, state.offset_y);
}

// Icon

AxisValues evaluate_icon(Element* element, ElementState&, const VariableStore& variables, CallbackRunner& runner) {
    auto* e = element_as<Icon>(element);
    look_up(e->variable, variables);
    AxisValues v;
    v.value = axis(e->callback, e->variable, element, runner);
    return v;
}

void derive_icon(const Element* element, ElementState& state, const BitmapSource*) {
    // icon_image may leave the index unset, and then nothing is drawn.
    state.image = icon_image(as<Icon>(element), state.drawn.value);
}

void draw_icon(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    if (!state.image) return;
    // Each image is a separate bitmap counted from the element's one: with bitmap 10 and image 2,
    // bitmap 12 is drawn.
    bitmaps.paint(cr, element->bitmap + uint32_t(*state.image), element->x, element->y);
}

std::optional<GaugeRect> extent_icon(const Element* element, const ElementState& state, const BitmapSource& bitmaps) {
    if (!state.image) return std::nullopt;
    return bitmap_box(bitmaps, element->bitmap + uint32_t(*state.image), element->x, element->y);
}

void drawn_icon(const Element*, const ElementState& state, DrawnSink& sink) {
    sink.number(state.image.has_value());
    sink.number(state.image.value_or(0));
}

void describe_icon(const Element* element, const ElementState& state, FieldSink& sink) {
    sink.token("value", as<Icon>(element).variable.token);
    sink.number("value", state.drawn.value);
    if (state.image) {
        sink.integer("image", *state.image);
        sink.integer("drawn_bitmap", element->bitmap + uint32_t(*state.image));
    } else {
        sink.null("image");
        sink.null("drawn_bitmap");
    }
}

// MovingImage: a strip at bitmap, seen through its window at bitmap + 1.

AxisValues evaluate_moving_image(Element* element, ElementState&, const VariableStore& variables,
                                 CallbackRunner& runner) {
    auto* e = element_as<MovingImage>(element);
    look_up(e->x_variable, variables);
    look_up(e->y_variable, variables);
    AxisValues v;
    v.x = axis(e->x_callback, e->x_variable, element, runner);
    v.y = axis(e->y_callback, e->y_variable, element, runner);
    return v;
}

void derive_moving_image(const Element* element, ElementState& state, const BitmapSource* bitmaps) {
    const MovingImage& e = as<MovingImage>(element);
    const auto strip = bitmaps ? bitmaps->size(element->bitmap) : std::nullopt;
    const auto window = bitmaps ? bitmaps->size(element->bitmap + 1) : std::nullopt;
    // The offsets are reset first, so a missing strip or window, or no bitmap source at all,
    // leaves 0 rather than the last frame's offsets.
    state.offset_x = state.offset_y = 0;
    if (strip && window) {
        state.offset_x = strip_offset(state.drawn.x, e.x_min, e.x_max, strip->width, window->width);
        state.offset_y = strip_offset(state.drawn.y, e.y_min, e.y_max, strip->height, window->height);
    }
}

void draw_moving_image(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    const auto strip = bitmaps.size(element->bitmap);
    const auto window = bitmaps.size(element->bitmap + 1);
    // Both the strip and its window must exist to draw.
    if (!strip || !window) return;
    // Values beyond the strip's range stop at its ends.
    const double ox = clamp_offset(state.offset_x, strip->width, window->width);
    const double oy = clamp_offset(state.offset_y, strip->height, window->height);
    // User point (x, y) maps to strip point (ox, oy), so the window's top-left shows the strip at
    // the offset. For example, an element at (10, 20) with offset (0, 150) shows strip row 150
    // there. The window bitmap masks the strip at the element's position.
    bitmaps.draw(cr,
                 element->bitmap,
                 translation(ox - element->x, oy - element->y),
                 false,
                 DrawContext::Mask{element->bitmap + 1, double(element->x), double(element->y)});
}

// Strips and sprites draw through the bitmap after theirs.
std::optional<GaugeRect> extent_masked(const Element* element, const ElementState&, const BitmapSource& bitmaps) {
    // Only the window or mask bounds what shows, whatever the strip's offset.
    return bitmap_box(bitmaps, element->bitmap + 1, element->x, element->y);
}

void describe_moving_image(const Element* element, const ElementState& state, FieldSink& sink) {
    const MovingImage& m = as<MovingImage>(element);
    sink.token("x", m.x_variable.token);
    sink.token("y", m.y_variable.token);
    sink.number("x", state.drawn.x);
    sink.number("y", state.drawn.y);
    sink.pair("offset", state.offset_x, state.offset_y);
}

// Sprite: a texture at bitmap, seen through its mask at bitmap + 1.

AxisValues evaluate_sprite(Element* element, ElementState&, const VariableStore& variables, CallbackRunner& runner) {
    auto* e = element_as<Sprite>(element);
    look_up(e->x_variable, variables);
    look_up(e->y_variable, variables);
    look_up(e->rotation_variable, variables);
    AxisValues v;
    v.x = axis(e->x_callback, e->x_variable, element, runner);
    v.y = axis(e->y_callback, e->y_variable, element, runner);
    v.rotation = axis(e->rotation_callback, e->rotation_variable, element, runner);
    return v;
}

void derive_sprite(const Element* element, ElementState& state, const BitmapSource*) {
    const Sprite& e = as<Sprite>(element);
    // Each axis is scaled, and a non-finite product becomes 0.
    state.shift_x = finite_or_zero(state.drawn.x * e.x_scale);
    state.shift_y = finite_or_zero(state.drawn.y * e.y_scale);
    state.sprite_angle = finite_or_zero(state.drawn.rotation * e.rotation_scale);
}

void draw_sprite(cairo_t* cr, const Element* element, const ElementState& state, DrawContext& bitmaps) {
    const auto texture = bitmaps.size(element->bitmap);
    // Nothing is drawn unless both the texture and its mask exist.
    if (!texture || !bitmaps.size(element->bitmap + 1)) return;
    const Sprite& sprite = as<Sprite>(element);
    // A texture scale of zero or less is treated as 1.
    const double sx = sprite.texture_scale_x > 0 ? sprite.texture_scale_x : 1.0;
    const double sy = sprite.texture_scale_y > 0 ? sprite.texture_scale_y : 1.0;
    const int tw = texture->width, th = texture->height;
    // The texture's centre sits on the pivot, shifted along the turned
    // axes; a texture scale below 1 magnifies it. Beyond its edges the
    // texture's edge pixels carry on, so a ball shifted past its end shows
    // more sky above and more ground below, never its other end.
    cairo_matrix_t m;
    // The matrix is built from texture to user space and applied last-step-first. A texture point
    // is moved so its centre is at the origin, scaled by 1/s (0.5 doubles it), shifted, turned,
    // then placed on the pivot. The pivot is used as it stands, not added to element x and y,
    // which place only the mask.
    cairo_matrix_init_translate(&m, element->pivot_x, element->pivot_y);
    // A positive angle turns the texture counterclockwise on screen, so a
    // card turned by the heading brings that heading's mark to the top.
    cairo_matrix_rotate(&m, -turn(state.sprite_angle) * kDegrees);
    // A shift far beyond any texture shows its edge alone either way; so
    // limited, it stays in Cairo's range.
    cairo_matrix_translate(&m, drawable(state.shift_x), drawable(state.shift_y));
    // With scales held above zero, the matrix stays invertible.
    cairo_matrix_scale(&m, 1.0 / sx, 1.0 / sy);
    cairo_matrix_translate(&m, -tw / 2.0, -th / 2.0);
    // The pattern matrix maps user space to texture space.
    cairo_matrix_invert(&m);
    bitmaps.draw(
        cr, element->bitmap, m, true, DrawContext::Mask{element->bitmap + 1, double(element->x), double(element->y)});
}

void drawn_sprite(const Element* element, const ElementState& state, DrawnSink& sink) {
    const Sprite& sprite = as<Sprite>(element);
    // Five numbers in a fixed order.
    for (double v : {state.shift_x,
                     state.shift_y,
                     state.sprite_angle,
                     double(sprite.texture_scale_x),
                     double(sprite.texture_scale_y)})
        sink.number(v);
}

void describe_sprite(const Element* element, const ElementState& state, FieldSink& sink) {
    const Sprite& s = as<Sprite>(element);
    sink.token("x", s.x_variable.token);
    sink.token("y", s.y_variable.token);
    sink.token("rotation", s.rotation_variable.token);
    sink.number("x", state.drawn.x);
    sink.number("y", state.drawn.y);
    sink.number("rotation", state.drawn.rotation);
    sink.pair("shift", state.shift_x, state.shift_y);
    sink.number("angle", state.sprite_angle);
}

// By kind value.
constexpr ElementKind kKinds[] = {
    {"StaticImage",
     sizeof(StaticImage),
     no_axes,
     derive_nothing,
     draw_static_image,
     describe_nothing,
     nullptr,
     extent_static_image},
    {"Needle",
     sizeof(Needle),
     evaluate_needle,
     derive_needle,
     draw_needle,
     describe_needle,
     drawn_needle,
     extent_needle},
    {"StringElement",
     sizeof(StringElement),
     evaluate_string,
     derive_nothing,
     draw_string,
     describe_string,
     drawn_string,
     extent_string},
    {"Slider",
     sizeof(Slider),
     evaluate_slider,
     derive_slider,
     draw_slider,
     describe_slider,
     drawn_offsets,
     extent_slider},
    {"Icon", sizeof(Icon), evaluate_icon, derive_icon, draw_icon, describe_icon, drawn_icon, extent_icon},
    {"MovingImage",
     sizeof(MovingImage),
     evaluate_moving_image,
     derive_moving_image,
     draw_moving_image,
     describe_moving_image,
     drawn_offsets,
     extent_masked},
    {"Sprite",
     sizeof(Sprite),
     evaluate_sprite,
     derive_sprite,
     draw_sprite,
     describe_sprite,
     drawn_sprite,
     extent_masked},
};
// The table is indexed by these constants, so reordering either one fails to compile.
static_assert(kKindStaticImage == 0 && kKindNeedle == 1 && kKindString == 2 && kKindSlider == 3 && kKindIcon == 4 &&
              kKindMovingImage == 5 && kKindSprite == 6);

}  // namespace

void set_bitmap_source(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& to_bitmap, bool pad) {
    // The pattern's matrix maps user space to bitmap space.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(pattern, &to_bitmap);
    // Without pad, Cairo's default for surface patterns leaves everything past the bitmap
    // transparent.
    if (pad) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Scaled bitmaps look best with the better filter; at 1:1 Cairo keeps
    // exact pixels.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    // cairo_set_source keeps its own reference, so the local one is released here.
    cairo_pattern_destroy(pattern);
}

void PlainBitmaps::paint(cairo_t* cr, uint32_t id, double x, double y) {
    // The inverse translation puts the bitmap's top-left at (x, y).
    draw(cr, id, translation(-x, -y), false, std::nullopt);
}

void PlainBitmaps::draw(cairo_t* cr, uint32_t id, const cairo_matrix_t& to_bitmap, bool pad,
                        const std::optional<Mask>& mask) {
    // A missing bitmap draws nothing.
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
    // The size comes from the surface, and is nullopt when the bitmap is missing.
    return BitmapSize{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
}

const ElementKind* element_kind(uint32_t kind) {
    // Kind values outside the table give null.
    return kind < std::size(kKinds) ? &kKinds[kind] : nullptr;
}

}  // namespace gaugehost
