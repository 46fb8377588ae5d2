/*
 * Gives each element kind its behaviour through one constant table indexed by the kind value. A
 * frame passes through the kind's functions in turn: evaluate looks up variables or runs callbacks
 * for the raw axis values, derive turns the drawn values into a needle angle, offsets, shifts or
 * an icon image, and describe reports tokens and values to a FieldSink. check reports bitmap and
 * record problems, and copy points a string element at host-owned text. add_read_tokens reuses
 * describe with a sink that keeps only tokens, so the variables an element reads are the ones it
 * reports.
 */
#include "engine/element_kinds.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/limits.h"
#include "engine/calibration.h"

namespace gaugehost {
namespace {

// A zero token names no variable, so it is not looked up and the variable keeps the value it
// already holds.
void look_up(ModuleVariable& variable, const VariableStore& variables) {
    if (variable.token != 0) variables.look_up(variable);
}

// When the element has a callback, its result from the runner is the axis value and the variable's
// value is not used.
double axis(ValueCallback callback, ModuleVariable& variable, Element* element, CallbackRunner& runner) {
    return callback ? runner.run(callback, element) : variable.value;
}

// NaN and infinities become 0 so a scaled offset or angle stays finite; an infinite drawn value,
// or zero times infinity, gives 0.
double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// Reads the element as its kind's record; these functions are reached only through the row chosen
// by the element's kind.
template <class Kind>
const Kind& as(const Element* element) {
    return *reinterpret_cast<const Kind*>(element);
}

// A width of 64 and a height of 32 give "64x32".
std::string size_text(BitmapSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// StaticImage and Slider: one bitmap.

void check_bitmap(const Element& element, ElementCheck& check) {
    // A single bitmap is checked under the label "bitmap".
    check.bitmap(element.bitmap, "bitmap");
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
    // The angle comes from the needle's calibration table and the drawn value, not the raw one; it
    // is optional and may be left empty.
    state.angle = needle_angle(element->x, element->y, e.table, e.table_count, state.drawn.value);
}

void describe_needle(const Element* element, const ElementState& state, FieldSink& sink) {
    sink.token("value", as<Needle>(element).variable.token);
    sink.number("value", state.drawn.value);
    // An absent angle is reported as null rather than as a number.
    if (state.angle)
        sink.number("angle", *state.angle);
    else
        sink.null("angle");
}

void check_needle(const Element& e, ElementCheck& check) {
    const Needle& needle = reinterpret_cast<const Needle&>(e);
    // The pivot is checked only when the bitmap's size is known; a pivot on the far edge counts as
    // inside, so (40, 20) passes in 40x20 and (41, 20) does not.
    if (auto size = check.bitmap(e.bitmap, "bitmap")) {
        // The pivot is the turning point inside the needle bitmap.
        if (e.pivot_x < 0 || e.pivot_y < 0 || e.pivot_x > size->width || e.pivot_y > size->height)
            check.finding(
                "pivot outside the needle bitmap",
                "(" + std::to_string(e.pivot_x) + ", " + std::to_string(e.pivot_y) + ") in " + size_text(*size));
    }
    // No table with a count of 0 is a needle without calibration and passes; a nonzero count
    // without a table is a finding, and nothing further is checked.
    if (!needle.table) {
        if (needle.table_count != 0)
            check.finding("calibration entry count without a table", std::to_string(needle.table_count));
        return;
    }
    // A table of 0 or 1 entries is reported once and its values are not examined.
    if (needle.table_count < 2) {
        check.finding("calibration table has fewer than 2 entries", std::to_string(needle.table_count));
        return;
    }
    // At most kListLength entries are examined, however large the count, and each NaN value is its
    // own finding.
    for (uint32_t i = 0; i < needle.table_count && i < limits::kListLength; ++i)
        if (std::isnan(needle.table[i].value))
            check.finding("calibration value is not a number", "entry " + std::to_string(i));
}

// StringElement: drawn from its text, no bitmap.

AxisValues evaluate_string(Element* element, ElementState& state, const VariableStore& variables,
                           CallbackRunner& runner) {
    auto* e = element_as<StringElement>(element);
    // Every variable is looked up, but only the first one, or the callback when there is one,
    // gives the value.
    for (ModuleVariable& variable : e->variables) look_up(variable, variables);
    AxisValues v;
    v.value = axis(e->callback, e->variables[0], element, runner);
    // Text is taken up to its first NUL or its capacity, whichever comes first; with capacity 8
    // and no NUL, 8 characters are kept. A null text or zero capacity leaves the previous state
    // text in place.
    if (e->text && e->text_capacity) state.text.assign(e->text, strnlen(e->text, e->text_capacity));
    return v;
}

void describe_string(const Element* element, const ElementState& state, FieldSink& sink) {
    sink.token("value", as<StringElement>(element).variables[0].token);
    sink.number("value", state.drawn.value);
    // Text is reported only once the element has been drawn, so text left from an earlier state is
    // not shown before then.
    if (state.has_drawn)
        sink.string("text", state.text);
    else
        sink.null("text");
}

// Its box, past 32-bit coordinates, can hold nothing the host draws.
void check_string(const Element& element, ElementCheck& check) {
    const StringElement& e = reinterpret_cast<const StringElement&>(element);
    // Widening to 64 bits keeps the sum from overflowing, so an x of INT32_MAX minus 10 with a box
    // width of 20 is reported rather than wrapping.
    if (int64_t(element.x) + e.box_width > INT32_MAX || int64_t(element.y) + e.box_height > INT32_MAX)
        check.finding("reaches past 32-bit coordinates",
                      "(" + std::to_string(element.x) + ", " + std::to_string(element.y) + ", " +
                          std::to_string(e.box_width) + ", " + std::to_string(e.box_height) + ")");
}

// The callback writes into the host's buffer, not the module's.
void copy_string(Element* element, InstanceBuffers& buffers) {
    auto* e = element_as<StringElement>(element);
    // Each string element gets a host buffer of kTextCapacity, and its capacity field is set to
    // match, so evaluate_string's strnlen stays within that buffer.
    e->text = buffers.text(limits::kTextCapacity);
    e->text_capacity = uint32_t(limits::kTextCapacity);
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
    // Each offset is the drawn position times its scale; a drawn x of 0.5 with x_scale 40 gives
    // 20.
    state.offset_x = finite_or_zero(state.drawn.x * e.x_scale);
    state.offset_y = finite_or_zero(state.drawn.y * e.y_scale);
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
    // The image index is optional; when icon_image gives none, describe reports null.
    state.image = icon_image(as<Icon>(element), state.drawn.value);
}

void describe_icon(const Element* element, const ElementState& state, FieldSink& sink) {
    sink.token("value", as<Icon>(element).variable.token);
    sink.number("value", state.drawn.value);
    if (state.image) {
        sink.integer("image", *state.image);
        // The bitmap drawn is the first bitmap plus the image index, so bitmap 10 with image 2
        // draws bitmap 12.
        sink.integer("drawn_bitmap", element->bitmap + uint32_t(*state.image));
    } else {
        sink.null("image");
        sink.null("drawn_bitmap");
    }
}

// Every image, from the first bitmap on.
void check_icon(const Element& e, ElementCheck& check) {
    const Icon& icon = reinterpret_cast<const Icon&>(e);
    const uint32_t first = icon.header.bitmap;
    // An image count of 0 still means one image, the first bitmap.
    const uint32_t count = icon.image_count > 0 ? icon.image_count : 1;
    // With no first bitmap, check.bitmap reports it and the loop never adds image offsets to
    // kNoBitmap.
    if (first == kNoBitmap) {
        check.bitmap(first, "bitmap");
        return;
    }
    // Each image's bitmap, first through first + count - 1, must have a size, up to kListLength of
    // them; bitmap 10 with 3 images checks 10, 11 and 12.
    for (uint32_t k = 0; k < count && k < limits::kListLength; ++k)
        if (!check.size(first + k))
            check.finding("image " + std::to_string(k) + " of " + std::to_string(count) + " is missing",
                          std::to_string(first + k));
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
    // Without a bitmap source, or without both sizes, both offsets stay 0.
    const auto strip = bitmaps ? bitmaps->size(element->bitmap) : std::nullopt;
    const auto window = bitmaps ? bitmaps->size(element->bitmap + 1) : std::nullopt;
    state.offset_x = state.offset_y = 0;
    if (strip && window) {
        // Each axis's offset comes from its drawn value within its minimum and maximum, and from
        // how far the strip extends past the window on that axis.
        state.offset_x = strip_offset(state.drawn.x, e.x_min, e.x_max, strip->width, window->width);
        state.offset_y = strip_offset(state.drawn.y, e.y_min, e.y_max, strip->height, window->height);
    }
}

void describe_moving_image(const Element* element, const ElementState& state, FieldSink& sink) {
    const MovingImage& m = as<MovingImage>(element);
    sink.token("x", m.x_variable.token);
    sink.token("y", m.y_variable.token);
    sink.number("x", state.drawn.x);
    sink.number("y", state.drawn.y);
    sink.pair("offset", state.offset_x, state.offset_y);
}

void check_moving_image(const Element& e, ElementCheck& check) {
    const MovingImage& image = reinterpret_cast<const MovingImage&>(e);
    const auto strip = check.bitmap(image.header.bitmap, "strip bitmap");
    // With no strip bitmap there is no window to look for at strip + 1.
    if (image.header.bitmap == kNoBitmap) return;
    const auto window = check.bitmap(image.header.bitmap + 1, "window bitmap (strip + 1)");
    // The size comparisons need both sizes; a missing bitmap has already been reported.
    if (!strip || !window) return;
    const std::string sizes = "strip " + size_text(*strip) + ", window " + size_text(*window);
    // The axis check runs only when the strip is at least as large as its window on both axes, so
    // one strip gives at most one size finding.
    if (strip->width < window->width || strip->height < window->height)
        check.finding("strip smaller than its window", sizes);
    // An axis no value moves shows the whole strip: the two are as large
    // as each other on it.
    else if ((image.x_min == image.x_max && strip->width != window->width) ||
             (image.y_min == image.y_max && strip->height != window->height))
        check.finding("strip and window differ on an axis whose minimum equals its maximum", sizes);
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
    state.shift_x = finite_or_zero(state.drawn.x * e.x_scale);
    state.shift_y = finite_or_zero(state.drawn.y * e.y_scale);
    state.sprite_angle = finite_or_zero(state.drawn.rotation * e.rotation_scale);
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

void check_sprite(const Element& element, ElementCheck& check) {
    // The mask at texture + 1 is checked only when a texture bitmap is set.
    check.bitmap(element.bitmap, "texture bitmap");
    if (element.bitmap != kNoBitmap) check.bitmap(element.bitmap + 1, "mask bitmap (texture + 1)");
}

// By kind value.
constexpr ElementKind kKinds[] = {
    {.name = "StaticImage", .record_size = sizeof(StaticImage), .check = check_bitmap},
    {.name = "Needle",
     .record_size = sizeof(Needle),
     .evaluate = evaluate_needle,
     .derive = derive_needle,
     .describe = describe_needle,
     .check = check_needle},
    {.name = "StringElement",
     .record_size = sizeof(StringElement),
     .evaluate = evaluate_string,
     .describe = describe_string,
     .check = check_string,
     .copy = copy_string},
    {.name = "Slider",
     .record_size = sizeof(Slider),
     .evaluate = evaluate_slider,
     .derive = derive_slider,
     .describe = describe_slider,
     .check = check_bitmap},
    {.name = "Icon",
     .record_size = sizeof(Icon),
     .evaluate = evaluate_icon,
     .derive = derive_icon,
     .describe = describe_icon,
     .check = check_icon},
    {.name = "MovingImage",
     .record_size = sizeof(MovingImage),
     .evaluate = evaluate_moving_image,
     .derive = derive_moving_image,
     .describe = describe_moving_image,
     .check = check_moving_image},
    {.name = "Sprite",
     .record_size = sizeof(Sprite),
     .evaluate = evaluate_sprite,
     .derive = derive_sprite,
     .describe = describe_sprite,
     .check = check_sprite},
};
// The table must hold exactly one row per element kind, since element_kind indexes it directly by
// the kind value.
static_assert(std::size(kKinds) == kElementKindCount);
// Rows are in kind order; these asserts fail the build if a kind constant stops matching its row's
// position.
static_assert(kKindStaticImage == 0 && kKindNeedle == 1 && kKindString == 2 && kKindSlider == 3 && kKindIcon == 4 &&
              kKindMovingImage == 5 && kKindSprite == 6);

}  // namespace

const ElementKind* element_kind(uint32_t kind) {
    // A kind past the table gives null, and callers must treat it as unknown.
    return kind < std::size(kKinds) ? &kKinds[kind] : nullptr;
}

void add_read_tokens(const Element* element, const ElementState& state, std::set<VariableToken>& tokens) {
    // The sink drops every value and keeps only nonzero tokens; the set removes duplicates, so a
    // slider whose x and y share one token adds it once.
    struct TokenSink : FieldSink {
        std::set<VariableToken>& tokens;
        explicit TokenSink(std::set<VariableToken>& tokens) : tokens(tokens) {}
        void number(const char*, double) override {}
        void integer(const char*, int64_t) override {}
        void null(const char*) override {}
        void pair(const char*, double, double) override {}
        void string(const char*, const std::string&) override {}
        void token(const char*, VariableToken token) override {
            if (token != 0) tokens.insert(token);
        }
    } sink(tokens);
    // A kind with no describe, such as StaticImage, or an unknown kind, adds no tokens.
    if (const ElementKind* kind = element_kind(element->kind); kind && kind->describe)
        kind->describe(element, state, sink);
}

}  // namespace gaugehost
