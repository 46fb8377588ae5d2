// Parts of the system panels' pictures: painted plates, screws, toggle
// levers, lamp caps and round jewel lamps, shared by the starter board,
// the electrical panel, the warning, tank and smoke lamps and the cockpit
// controls.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

#include "art.h"

namespace art::panel {

inline constexpr Colour kPlate{0.22, 0.23, 0.24};
inline constexpr Colour kPlateEdge{0.36, 0.37, 0.38};
inline constexpr Colour kLegend{0.90, 0.90, 0.86};
inline constexpr Colour kAmber{1.00, 0.66, 0.10};
inline constexpr Colour kRed{0.95, 0.16, 0.12};
inline constexpr Colour kGreen{0.30, 0.95, 0.35};
inline constexpr Colour kYellowGreen{0.78, 0.95, 0.25};

inline void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// A painted plate with a lighter bevelled edge, over the whole canvas.
inline void plate(cairo_t* cr, double w, double h, double r) {
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, r);
    set_colour(cr, kPlateEdge);
    cairo_fill(cr);
    rounded_rect(cr, 2, 2, w - 4, h - 4, std::max(1.0, r - 1.5));
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(shade, 0, kPlate.r + 0.04, kPlate.g + 0.04, kPlate.b + 0.04);
    cairo_pattern_add_color_stop_rgb(shade, 1, kPlate.r - 0.05, kPlate.g - 0.05, kPlate.b - 0.05);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

inline void screw(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
    set_colour(cr, {0.55, 0.56, 0.57});
    cairo_fill(cr);
    set_colour(cr, {0.15, 0.15, 0.16});
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x - r * 0.7, y - r * 0.7);
    cairo_line_to(cr, x + r * 0.7, y + r * 0.7);
    cairo_stroke(cr);
}

inline void legend(cairo_t* cr, const char* text, double x, double y, double size, Colour colour = kLegend) {
    set_colour(cr, colour);
    draw_text_centered(cr, text, x, y, size);
}

// The dark socket a toggle sits in, centred at (cx, cy).
inline void socket(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    set_colour(cr, {0.11, 0.11, 0.12});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    set_colour(cr, {0.48, 0.49, 0.50});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Chrome lit from the left across x0 ... x1, as the source to fill with.
inline void set_chrome(cairo_t* cr, double x0, double x1) {
    cairo_pattern_t* chrome = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgb(chrome, 0, 0.40, 0.41, 0.43);
    cairo_pattern_add_color_stop_rgb(chrome, 0.35, 0.97, 0.97, 0.98);
    cairo_pattern_add_color_stop_rgb(chrome, 1, 0.35, 0.36, 0.38);
    cairo_set_source(cr, chrome);
    cairo_pattern_destroy(chrome);  // the context keeps its own reference
}

// A chrome toggle bat from its bushing at (cx, cy): dir -1 up, +1 down,
// 0 centred (seen end-on).
inline void toggle_lever(cairo_t* cr, double cx, double cy, double length, int dir) {
    cairo_arc(cr, cx, cy, 8, 0, 2 * std::numbers::pi);
    cairo_pattern_t* ring = cairo_pattern_create_radial(cx - 3, cy - 3, 1, cx, cy, 8);
    cairo_pattern_add_color_stop_rgb(ring, 0, 0.85, 0.86, 0.87);
    cairo_pattern_add_color_stop_rgb(ring, 1, 0.35, 0.36, 0.38);
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    const double tip = cy + dir * length;
    if (dir != 0) {
        cairo_move_to(cr, cx - 3, cy);
        cairo_line_to(cr, cx - 4.5, tip);
        cairo_line_to(cr, cx + 4.5, tip);
        cairo_line_to(cr, cx + 3, cy);
        cairo_close_path(cr);
        set_chrome(cr, cx - 5, cx + 5);
        cairo_fill(cr);
    }
    const double ball = dir == 0 ? 5 : 5.5;
    cairo_arc(cr, cx, tip, ball, 0, 2 * std::numbers::pi);
    cairo_pattern_t* shine = cairo_pattern_create_radial(cx - 1.5, tip - 1.5, 0.5, cx, tip, ball);
    cairo_pattern_add_color_stop_rgb(shine, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(shine, 1, 0.42, 0.43, 0.45);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
}

// A lamp cap filling (x, y, w, h): dark glass with a dim legend, or lit
// in its colour with a dark legend.
inline void lamp_cap(cairo_t* cr, double x, double y, double w, double h, Colour colour, bool lit, const char* text,
                     double text_size) {
    rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 2);
    set_colour(cr, {0.42, 0.43, 0.44});
    cairo_fill(cr);
    rounded_rect(cr, x + 2, y + 2, w - 4, h - 4, 1.5);
    if (lit) {
        cairo_pattern_t* glow =
            cairo_pattern_create_radial(x + w / 2, y + h / 2, 1, x + w / 2, y + h / 2, std::max(w, h) * 0.7);
        cairo_pattern_add_color_stop_rgb(
            glow, 0, std::min(1.0, colour.r + 0.1), std::min(1.0, colour.g + 0.15), std::min(1.0, colour.b + 0.15));
        cairo_pattern_add_color_stop_rgb(glow, 1, colour.r * 0.75, colour.g * 0.75, colour.b * 0.75);
        cairo_set_source(cr, glow);
    } else {
        set_colour(cr, {colour.r * 0.22 + 0.04, colour.g * 0.22 + 0.04, colour.b * 0.22 + 0.04});
    }
    cairo_fill(cr);
    if (text && *text) {
        if (lit)
            set_colour(cr, {0.12, 0.08, 0.04});
        else
            set_colour(cr, {colour.r * 0.55 + 0.1, colour.g * 0.55 + 0.1, colour.b * 0.55 + 0.1});
        draw_text_centered(cr, text, x + w / 2, y + h / 2, text_size);
    }
}

// A round jewel lamp filling the canvas: a turned metal bezel round its
// glass, dark and faintly tinted, or lit in its colour and brightest at
// the middle.
inline void jewel_lamp(Canvas& c, Colour colour, bool lit) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2.0, cy = c.height / 2.0, r = std::min(cx, cy) - 0.5;
    const double glass = r - std::max(2.0, r * 0.2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_pattern_t* metal = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.70, 0.71, 0.72);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.22, 0.22, 0.23);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, glass, 0, 2 * std::numbers::pi);
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - glass * 0.2, cy - glass * 0.2, 0.5, cx, cy, glass);
    if (lit) {
        cairo_pattern_add_color_stop_rgb(
            shade, 0, std::min(1.0, colour.r + 0.35), std::min(1.0, colour.g + 0.35), std::min(1.0, colour.b + 0.35));
        cairo_pattern_add_color_stop_rgb(shade, 0.45, colour.r, colour.g, colour.b);
        cairo_pattern_add_color_stop_rgb(shade, 1, colour.r * 0.7, colour.g * 0.7, colour.b * 0.7);
    } else {
        cairo_pattern_add_color_stop_rgb(
            shade, 0, colour.r * 0.30 + 0.06, colour.g * 0.30 + 0.06, colour.b * 0.30 + 0.06);
        cairo_pattern_add_color_stop_rgb(
            shade, 1, colour.r * 0.14 + 0.03, colour.g * 0.14 + 0.03, colour.b * 0.14 + 0.03);
    }
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // The glass catches the light at its upper left.
    cairo_save(cr);
    cairo_translate(cr, cx - glass * 0.35, cy - glass * 0.4);
    cairo_scale(cr, glass * 0.4, glass * 0.22);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    set_colour(cr, {1, 1, 1}, lit ? 0.55 : 0.22);
    cairo_fill(cr);
}

// Jewel lamps as table rows, each the lamp unlit at its id and lit at the
// next, registered at program start.
struct JewelLamps {
    struct Row {
        uint32_t id;  // unlit; lit is the next
        int size;
        Colour colour;
        const char* what;
    };
    explicit JewelLamps(std::initializer_list<Row> rows) {
        for (const Row& row : rows)
            for (int lit = 0; lit < 2; ++lit)
                register_bitmap({.module = "tervalin",
                                 .id = row.id + uint32_t(lit),
                                 .width = row.size,
                                 .height = row.size,
                                 .depth = Depth::Palette8,
                                 .what = std::string(row.what) + (lit ? " lit" : " unlit"),
                                 .draw = [colour = row.colour, lit](Canvas& c) { jewel_lamp(c, colour, lit != 0); }});
    }
};

}  // namespace art::panel
