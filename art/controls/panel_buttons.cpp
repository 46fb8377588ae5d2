// The panel-window buttons: small square keys with a symbol for the window
// they open. 70 ... 90 are the fixed buttons' pictures, 100 ... 190 the
// programmable button's ten defaults; 100 is left all transparent, so that
// button cannot be seen but still takes clicks.
#include <cmath>
#include <numbers>

#include "art.h"

namespace {

using art::Canvas;
using art::Colour;

constexpr double kPi = std::numbers::pi;
constexpr int kSize = 19;

constexpr Colour kKeyEdge{0.42, 0.43, 0.44};
constexpr Colour kKeyFace{0.17, 0.18, 0.19};
constexpr Colour kSymbol{0.92, 0.92, 0.88};
constexpr Colour kCompassRed{0.90, 0.22, 0.18};
constexpr Colour kBoltYellow{1.00, 0.82, 0.20};
constexpr Colour kHudGreen{0.35, 1.00, 0.45};
constexpr Colour kDiscGrey{0.58, 0.59, 0.60};

void rounded_square(cairo_t* cr, double x, double y, double side, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + side - r, y + side - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + side - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The key: a light rim round a dark face, lit from the top.
void key(cairo_t* cr) {
    rounded_square(cr, 0, 0, kSize, 3);
    art::set_colour(cr, kKeyEdge);
    cairo_fill(cr);
    rounded_square(cr, 1, 1, kSize - 2, 2.5);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, kSize);
    cairo_pattern_add_color_stop_rgb(shade, 0, kKeyFace.r + 0.08, kKeyFace.g + 0.08, kKeyFace.b + 0.08);
    cairo_pattern_add_color_stop_rgb(shade, 1, kKeyFace.r - 0.06, kKeyFace.g - 0.06, kKeyFace.b - 0.06);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void pen(cairo_t* cr, Colour colour, double width) {
    art::set_colour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void check_mark(cairo_t* cr) {
    key(cr);
    pen(cr, kSymbol, 2);
    cairo_move_to(cr, 4.5, 10);
    cairo_line_to(cr, 8, 13.5);
    cairo_line_to(cr, 14.5, 5.5);
    cairo_stroke(cr);
}

// Four points, north in red, on a small round face.
void compass_star(cairo_t* cr) {
    const double c = 6, r = 5.5, waist = 1.8;
    cairo_arc(cr, c, c, 6, 0, 2 * kPi);
    art::set_colour(cr, kKeyFace);
    cairo_fill(cr);
    for (int point = 0; point < 4; ++point) {
        const double a = point * kPi / 2;
        const double dx = std::sin(a), dy = -std::cos(a);
        cairo_move_to(cr, c + dx * r, c + dy * r);
        cairo_line_to(cr, c + dy * waist, c - dx * waist);
        cairo_line_to(cr, c - dy * waist, c + dx * waist);
        cairo_close_path(cr);
        art::set_colour(cr, point == 0 ? kCompassRed : kSymbol);
        cairo_fill(cr);
    }
}

// A headband over two ear cups, the microphone boom from the left cup.
void headset(cairo_t* cr) {
    key(cr);
    pen(cr, kSymbol, 1.5);
    cairo_arc(cr, 9.5, 10, 5.5, kPi, 2 * kPi);
    cairo_stroke(cr);
    art::set_colour(cr, kSymbol);
    cairo_rectangle(cr, 3, 9.5, 2.5, 4.5);
    cairo_rectangle(cr, 13.5, 9.5, 2.5, 4.5);
    cairo_fill(cr);
    pen(cr, kSymbol, 1.2);
    cairo_move_to(cr, 4.5, 14);
    cairo_curve_to(cr, 5, 16.5, 7.5, 16.5, 9.5, 15.5);
    cairo_stroke(cr);
}

// A lattice mast sending waves from its top.
void radio_mast(cairo_t* cr) {
    key(cr);
    pen(cr, kSymbol, 1.2);
    cairo_move_to(cr, 9.5, 6);
    cairo_line_to(cr, 6.5, 16);
    cairo_move_to(cr, 9.5, 6);
    cairo_line_to(cr, 12.5, 16);
    cairo_move_to(cr, 8.3, 10);
    cairo_line_to(cr, 10.7, 10);
    cairo_move_to(cr, 7.4, 13);
    cairo_line_to(cr, 11.6, 13);
    cairo_stroke(cr);
    pen(cr, kSymbol, 1);
    for (double r : {2.5, 4.5}) {
        cairo_arc(cr, 9.5, 6, r, -kPi * 0.85, -kPi * 0.55);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 9.5, 6, r, -kPi * 0.45, -kPi * 0.15);
        cairo_new_sub_path(cr);
    }
    cairo_stroke(cr);
}

// A dish on its stand, its bowl open to the upper right, and its feed.
void satellite_dish(cairo_t* cr) {
    key(cr);
    const double cx = 10.5, cy = 8.5, r = 5.5;  // the bowl's rim circle
    // The stand: a post from the bowl's back to a foot.
    pen(cr, kSymbol, 1.4);
    cairo_move_to(cr, 6, 13);
    cairo_line_to(cr, 5, 16);
    cairo_move_to(cr, 3, 16);
    cairo_line_to(cr, 9, 16);
    cairo_stroke(cr);
    // The bowl, filled, with its rim across the opening.
    cairo_arc(cr, cx, cy, r, kPi / 4, 5 * kPi / 4);
    cairo_close_path(cr);
    art::set_colour(cr, kSymbol);
    cairo_fill(cr);
    // The hollow: a darker half ellipse inside the rim.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -kPi / 4);
    cairo_scale(cr, r - 0.8, 2.2);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
    art::set_colour(cr, kKeyFace);
    cairo_fill(cr);
    // The feed arm from the bowl's centre to the horn.
    pen(cr, kSymbol, 1);
    cairo_move_to(cr, cx - 1, cy + 1);
    cairo_line_to(cr, cx + 3, cy - 3);
    cairo_stroke(cr);
    art::set_colour(cr, kSymbol);
    cairo_arc(cr, cx + 3.3, cy - 3.3, 1.3, 0, 2 * kPi);
    cairo_fill(cr);
}

// An aircraft seen from above, nose up.
void aircraft(cairo_t* cr) {
    key(cr);
    art::set_colour(cr, kSymbol);
    const double c = 9.5;
    cairo_move_to(cr, c, 3);
    cairo_curve_to(cr, c + 1.3, 3.5, c + 1.3, 5, c + 1.2, 7);
    cairo_line_to(cr, c + 7, 10.5);
    cairo_line_to(cr, c + 7, 12);
    cairo_line_to(cr, c + 1.1, 10.5);
    cairo_line_to(cr, c + 0.9, 14);
    cairo_line_to(cr, c + 3.5, 15.5);
    cairo_line_to(cr, c + 3.5, 16.5);
    cairo_line_to(cr, c, 15.8);
    cairo_line_to(cr, c - 3.5, 16.5);
    cairo_line_to(cr, c - 3.5, 15.5);
    cairo_line_to(cr, c - 0.9, 14);
    cairo_line_to(cr, c - 1.1, 10.5);
    cairo_line_to(cr, c - 7, 12);
    cairo_line_to(cr, c - 7, 10.5);
    cairo_line_to(cr, c - 1.2, 7);
    cairo_curve_to(cr, c - 1.3, 5, c - 1.3, 3.5, c, 3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void letters_nw(cairo_t* cr) {
    key(cr);
    art::set_colour(cr, kSymbol);
    art::draw_text_centered(cr, "N", 6.5, 7, 8);
    art::draw_text_centered(cr, "W", 11.5, 13, 8);
}

void cross(cairo_t* cr) {
    key(cr);
    pen(cr, kSymbol, 2);
    cairo_move_to(cr, 5.5, 5.5);
    cairo_line_to(cr, 13.5, 13.5);
    cairo_move_to(cr, 13.5, 5.5);
    cairo_line_to(cr, 5.5, 13.5);
    cairo_stroke(cr);
}

void lightning_bolt(cairo_t* cr) {
    key(cr);
    art::set_colour(cr, kBoltYellow);
    cairo_move_to(cr, 11.5, 2.5);
    cairo_line_to(cr, 5, 11);
    cairo_line_to(cr, 9, 11);
    cairo_line_to(cr, 7, 16.5);
    cairo_line_to(cr, 14, 8);
    cairo_line_to(cr, 10, 8);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Down, then turning right: the view down to the runway.
void bent_arrow(cairo_t* cr) {
    key(cr);
    pen(cr, kSymbol, 1.8);
    cairo_move_to(cr, 5.5, 4);
    cairo_line_to(cr, 5.5, 9.5);
    cairo_curve_to(cr, 5.5, 12, 7, 13, 9.5, 13);
    cairo_line_to(cr, 12, 13);
    cairo_stroke(cr);
    art::set_colour(cr, kSymbol);
    cairo_move_to(cr, 15.5, 13);
    cairo_line_to(cr, 11.5, 9.5);
    cairo_line_to(cr, 11.5, 16.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The flight-path marker: a ring with wings and a fin, in display green.
void hud_symbol(cairo_t* cr) {
    key(cr);
    pen(cr, kHudGreen, 1.3);
    cairo_arc(cr, 9.5, 10, 3, 0, 2 * kPi);
    cairo_move_to(cr, 3, 10);
    cairo_line_to(cr, 6.5, 10);
    cairo_move_to(cr, 12.5, 10);
    cairo_line_to(cr, 16, 10);
    cairo_move_to(cr, 9.5, 7);
    cairo_line_to(cr, 9.5, 4);
    cairo_stroke(cr);
}

void grey_disc(cairo_t* cr) {
    cairo_arc(cr, 9.5, 9.5, 8.5, 0, 2 * kPi);
    cairo_pattern_t* shade = cairo_pattern_create_radial(7, 7, 1, 9.5, 9.5, 8.5);
    cairo_pattern_add_color_stop_rgb(shade, 0, kDiscGrey.r + 0.15, kDiscGrey.g + 0.15, kDiscGrey.b + 0.15);
    cairo_pattern_add_color_stop_rgb(shade, 1, kDiscGrey.r - 0.15, kDiscGrey.g - 0.15, kDiscGrey.b - 0.15);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

struct ButtonPicture {
    uint32_t id;
    int size;
    const char* what;
    void (*draw)(cairo_t*);
};

constexpr ButtonPicture kPictures[] = {
    {70, kSize, "panel button: kneeboard, a check mark", check_mark},
    {80, 12, "panel button: map, a compass star", compass_star},
    {90, kSize, "panel button: ATC, a headset", headset},
    {100, kSize, "panel button: invisible, all transparent", [](cairo_t*) {}},
    {110, kSize, "panel button: radios, a radio mast", radio_mast},
    {120, kSize, "panel button: GPS, a satellite dish", satellite_dish},
    {130, kSize, "panel button: throttle, an aircraft", aircraft},
    {140, kSize, "panel button: compass, N and W", letters_nw},
    {150, kSize, "panel button: close, a cross", cross},
    {160, kSize, "panel button: electricity, a lightning bolt", lightning_bolt},
    {170, kSize, "panel button: landing view, a bent arrow", bent_arrow},
    {180, kSize, "panel button: head-up display, the flight-path marker", hud_symbol},
    {190, kSize, "panel button: ADF, a grey disc", grey_disc},
};

// Registers every picture of the table at program start.
const bool registered = [] {
    for (const ButtonPicture& p : kPictures)
        art::register_bitmap({.module = "tervalin",
                              .id = p.id,
                              .width = p.size,
                              .height = p.size,
                              .depth = art::Depth::Palette8,
                              .what = p.what,
                              .draw = [draw = p.draw](Canvas& c) { draw(c.cr); }});
    return true;
}();

}  // namespace
