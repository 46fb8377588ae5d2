/*
 * Draws the panel's decorations with cairo: tooltip pictures, an overlay outlining each placed
 * gauge's mouse areas, and the mouse cursors. hover_at reports which gauge lies under a point,
 * with the cursor and help identifier of the areas there. help_text turns that identifier into the
 * text that tooltip_picture and hotspot_picture show. Cursors builds its four shapes once, and
 * show calls SDL only when the wanted shape changes.
 */
#include "view/decor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/mouse.h"
#include "view/sdl.h"

namespace gaugehost::view {
namespace {

// The host's names for help identifiers: the tooltips of the panel-window
// buttons, as their parameter strings name them.
struct HelpName {
    uint32_t id;
    const char* name;
};
// help_text appends the name of each entry whose id matches; the ids here are distinct, so at most
// one name is added.
constexpr HelpName kHelpNames[] = {
    {43910, "TOGGLE_RADIO_WINDOW"},
    {43911, "TOGGLE_GPS_WINDOW"},
    {43912, "TOGGLE_THROTTLE_WINDOW"},
    {43913, "TOGGLE_COMPASS_WINDOW"},
    {43914, "TOGGLE_FUEL_WINDOW"},
    {43915, "TOGGLE_COLLECTIVE_WINDOW"},
};

constexpr const char* kFont = "sans-serif";

struct Colour {
    double r, g, b;
};

// Push is green, up is blue and down is orange; any other value, kCursorNone included, is yellow.
Colour cursor_colour(int32_t cursor) {
    switch (cursor) {
        case kCursorPush: return {0.2, 0.9, 0.3};
        case kCursorUp: return {0.2, 0.8, 1.0};
        case kCursorDown: return {1.0, 0.6, 0.1};
        default: return {1.0, 1.0, 0.3};
    }
}

const char* cursor_name(int32_t cursor) {
    switch (cursor) {
        case kCursorPush: return "push";
        case kCursorUp: return "up";
        case kCursorDown: return "down";
        case kCursorNone: return "none";
        default: return "cursor";
    }
}

// A label on a dark plate at (x, y), kept inside the picture.
void label(cairo_t* cr, const std::string& text, double x, double y, double size, Colour colour, int width,
           int height) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The plate is the text's advance plus 4 pixels wide and the font size plus 3 tall. The
    // std::max keeps the clamp's upper bound from falling below 0 when the plate is wider than the
    // picture. Example: width 100, w 40, x 80 gives x 60.
    const double w = e.x_advance + 4, h = size + 3;
    x = std::clamp(x, 0.0, std::max(0.0, width - w));
    y = std::clamp(y, 0.0, std::max(0.0, height - h));
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_move_to(cr, x + 2, y + size);
    cairo_show_text(cr, text.c_str());
}

// An arrow pointing up (or down), 24 pixels square, its hot spot at its tip.
SDL_Cursor* arrow_cursor(bool up) {
    constexpr int kSize = 24;
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize));
    cairo_t* cr = cairo_create(picture.get());
    // Flipping about the middle maps y to 24 - y, so the path below, drawn as an up arrow, comes
    // out pointing down.
    if (!up) {
        cairo_translate(cr, 0, kSize);
        cairo_scale(cr, 1, -1);
    }
    cairo_move_to(cr, 12, 1);
    cairo_line_to(cr, 22, 12);
    cairo_line_to(cr, 16, 12);
    cairo_line_to(cr, 16, 23);
    cairo_line_to(cr, 8, 23);
    cairo_line_to(cr, 8, 12);
    cairo_line_to(cr, 2, 12);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The path is kept so that the black outline is stroked along the same edge as the white fill.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Flushing before SDL reads the pixel data makes sure cairo's drawing has reached the buffer.
    cairo_surface_flush(picture.get());
    // The SDL surface uses the picture's pixels in place, so it is freed while `picture` is still
    // alive.
    SDL_Surface* surface = sdl().SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(picture.get()),
                                                                    kSize,
                                                                    kSize,
                                                                    32,
                                                                    cairo_image_surface_get_stride(picture.get()),
                                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // The up arrow's tip is at (12, 1); after the flip, the down arrow's tip lies near the bottom,
    // and the hot spot is set at y 22.
    SDL_Cursor* cursor = sdl().SDL_CreateColorCursor(surface, 12, up ? 1 : kSize - 2);
    sdl().SDL_FreeSurface(surface);
    return cursor;
}

}  // namespace

std::string help_text(uint32_t help_id) {
    char text[64];
    // Example: 43910 gives "43910 (0xAB86) TOGGLE_RADIO_WINDOW"; an id not in the table gives only
    // the number pair.
    std::snprintf(text, sizeof text, "%u (0x%X)", help_id, help_id);
    std::string out = text;
    for (const HelpName& h : kHelpNames)
        if (h.id == help_id) out += std::string(" ") + h.name;
    return out;
}

Hover hover_at(const Host& host, size_t instance, int x, int y) {
    Hover hover;
    hover.instance = instance;
    const Placed& placed = host.placed(instance);
    const char* name = placed.instance->definition().name;
    // A definition without a name yields an empty gauge name.
    hover.gauge = name ? name : "";
    // Later areas override earlier ones. The cursor comes only from child areas, and the help
    // identifier from any area with a nonzero one.
    for (const PlacedArea& a : areas_at(placed.instance->mouse_areas(), host.size(instance), x, y)) {
        if (a.area->kind == kMouseChild) hover.cursor = a.area->cursor;
        if (a.area->help_id) hover.help = a.area->help_id;
    }
    return hover;
}

Surface tooltip_picture(const std::string& text) {
    constexpr double kSize = 13;
    // The text is measured on a 1 by 1 probe because the picture's size depends on the text's
    // width. The picture is the advance plus 12 wide (6 pixels each side) and 23 tall.
    Surface probe(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    cairo_t* measure = cairo_create(probe.get());
    cairo_select_font_face(measure, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(measure, kSize);
    cairo_text_extents_t e;
    cairo_text_extents(measure, text.c_str(), &e);
    cairo_destroy(measure);
    const int w = int(std::ceil(e.x_advance)) + 12, h = int(kSize) + 10;
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(picture.get());
    cairo_set_source_rgb(cr, 1.0, 1.0, 0.88);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 1);
    // The half-pixel offsets make the 1-pixel border cover whole pixels.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kSize);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 6, kSize + 3);
    cairo_show_text(cr, text.c_str());
    cairo_destroy(cr);
    return picture;
}

Surface hotspot_picture(const Host& host, const std::vector<GaugePlacement>& gauges, double scale, int width,
                        int height) {
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(picture.get());
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_line_width(cr, 1.5);
    // Example: at scale 2, 10 * 2 = 20 is clamped to 14; at scale 0.5, 5 is raised to 8.
    const double text_size = std::clamp(10 * scale, 8.0, 14.0);
    for (const GaugePlacement& g : gauges) {
        const auto size = host.size(g.instance);
        if (!size || size->width <= 0 || size->height <= 0) continue;
        const Placed& placed = host.placed(g.instance);
        if (placed.killed) continue;
        // Gauge pixels to picture pixels.
        const double sx = g.width * scale / size->width, sy = g.height * scale / size->height;
        const double ox = g.x * scale, oy = g.y * scale;
        for (const PlacedArea& a : place_all_areas(placed.instance->mouse_areas(), size)) {
            const double x = ox + double(a.box.x) * sx, y = oy + double(a.box.y) * sy;
            const double w = double(a.box.width) * sx, h = double(a.box.height) * sy;
            // The negated test also rejects NaN sizes; boxes more than four times the picture's
            // size are skipped.
            if (!(w > 0 && h > 0) || w > 4 * width || h > 4 * height) continue;
            // Parent areas are drawn only when they carry a help id, dashed and labelled at the
            // top left. The dash is cleared afterwards so that later outlines are solid.
            if (a.area->kind == kMouseParent) {
                if (!a.area->help_id) continue;
                const double dash[] = {4, 3};
                cairo_set_dash(cr, dash, 2, 0);
                cairo_set_source_rgb(cr, 0.85, 0.85, 0.95);
                cairo_rectangle(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5);
                cairo_stroke(cr);
                cairo_set_dash(cr, nullptr, 0, 0);
                label(cr,
                      "help " + help_text(a.area->help_id),
                      x + 2,
                      y + 2,
                      text_size,
                      {0.85, 0.85, 0.95},
                      width,
                      height);
            } else {
                const Colour c = cursor_colour(a.area->cursor);
                cairo_set_source_rgb(cr, c.r, c.g, c.b);
                cairo_rectangle(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5);
                cairo_stroke(cr);
                // The plate is text_size + 3 tall, so this offset places the label 2 pixels above
                // the box's bottom edge.
                label(cr, cursor_name(a.area->cursor), x + 2, y + h - text_size - 5, text_size, c, width, height);
            }
        }
    }
    cairo_destroy(cr);
    return picture;
}

Cursors::Cursors() {
    const SdlCalls& s = sdl();
    // Any of the four may be null if SDL fails; show and the destructor allow for that.
    arrow_ = s.SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = s.SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    up_ = arrow_cursor(true);
    down_ = arrow_cursor(false);
}

Cursors::~Cursors() {
    const SdlCalls& s = sdl();
    for (SDL_Cursor* c : {arrow_, hand_, up_, down_})
        if (c) s.SDL_FreeCursor(c);
}

void Cursors::show(int32_t cursor) {
    SDL_Cursor* shape = cursor == kCursorPush   ? hand_
                        : cursor == kCursorUp   ? up_
                        : cursor == kCursorDown ? down_
                                                : arrow_;
    // A shape that failed to build falls back to the arrow; if the arrow is null too, nothing
    // changes. current_ avoids repeated SDL_SetCursor calls for the same shape.
    if (!shape) shape = arrow_;
    if (shape == current_ || !shape) return;
    sdl().SDL_SetCursor(shape);
    current_ = shape;
}

}  // namespace gaugehost::view
