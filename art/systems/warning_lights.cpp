// Warning light pictures: the fire, master caution and warning, altitude
// alert and discharge-valve lamps unlit and lit, and the gear, flap and
// brake annunciator's plate, wing, flap pointer and lamps.
#include <string>

#include "panel_parts.h"

namespace {

using namespace art::panel;
using art::Canvas;
using art::Colour;
using art::kWhite;

// One square lamp. The unlit bitmap takes id and the lit one id + 1, and size is both width and
// height. A null line2 means the text is a single centred line.
struct SquareLamp {
    uint32_t id;  // unlit; lit is the next
    int size;
    Colour colour;
    const char* line1;
    const char* line2;
    double text_size;
    const char* what;
};

// The registered draw lambdas keep references to these rows. The array is constexpr at namespace
// scope, so it is constant-initialised before lamp_registrar's constructor runs and lasts for the
// whole program.
constexpr SquareLamp kSquareLamps[] = {
    {200, 39, kRed, "FEU", nullptr, 13, "fire lamp"},
    {3450, 40, kAmber, "10 000", "PIEDS", 10, "altitude alert lamp"},
    {3460, 39, kAmber, "PANNE", nullptr, 8.5, "master caution lamp"},
    {3470, 39, kRed, "PANNE", nullptr, 8.5, "master warning lamp"},
};

void square_lamp(Canvas& c, const SquareLamp& lamp, bool lit) {
    cairo_t* cr = c.cr;
    lamp_cap(cr, 0, 0, c.width, c.height, lamp.colour, lit, nullptr, 0);
    if (lit)
        art::set_colour(cr, {0.15, 0.07, 0.03});
    else
        art::set_colour(cr, {lamp.colour.r * 0.55 + 0.1, lamp.colour.g * 0.55 + 0.1, lamp.colour.b * 0.55 + 0.1});
    // Two lines are placed at 36% and 66% of the height: on the 40 px altitude lamp, y = 14.4 and
    // 26.4.
    if (lamp.line2) {
        art::draw_text_centered(cr, lamp.line1, c.width / 2.0, c.height * 0.36, lamp.text_size);
        art::draw_text_centered(cr, lamp.line2, c.width / 2.0, c.height * 0.66, lamp.text_size);
    } else {
        art::draw_text_centered(cr, lamp.line1, c.width / 2.0, c.height / 2.0, lamp.text_size);
    }
}

// Assumes a square canvas, since only the width sets the radius. On the 20 px discharge valve lamp
// r = 10, giving a grey rim disc of radius 9.5 and a face of radius 7.5.
void round_lamp(Canvas& c, bool lit) {
    cairo_t* cr = c.cr;
    const double r = c.width / 2.0;
    cairo_arc(cr, r, r, r - 0.5, 0, 2 * std::numbers::pi);
    art::set_colour(cr, {0.50, 0.51, 0.52});
    cairo_fill(cr);
    cairo_arc(cr, r, r, r - 2.5, 0, 2 * std::numbers::pi);
    if (lit) {
        // The glow runs from a small spot 2 px up and left of centre out to the face's edge, from
        // pale yellow to kYellowGreen at 80%.
        cairo_pattern_t* glow = cairo_pattern_create_radial(r - 2, r - 2, 1, r, r, r - 2.5);
        cairo_pattern_add_color_stop_rgb(glow, 0, 0.95, 1.0, 0.6);
        cairo_pattern_add_color_stop_rgb(glow, 1, kYellowGreen.r * 0.8, kYellowGreen.g * 0.8, kYellowGreen.b * 0.8);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    } else {
        art::set_colour(cr, {0.17, 0.21, 0.09});
        cairo_fill(cr);
    }
}

// A namespace-scope object whose constructor registers the bitmaps during static initialisation.
// It registers unlit and lit versions of the four square lamps (ids id and id + 1) and of the
// discharge valve lamp.
struct LampRegistrar {
    LampRegistrar() {
        for (const SquareLamp& lamp : kSquareLamps)
            for (int lit = 0; lit < 2; ++lit)
                art::register_bitmap({.module = "tervalin",
                                      .id = lamp.id + uint32_t(lit),
                                      .width = lamp.size,
                                      .height = lamp.size,
                                      .depth = art::Depth::Palette8,
                                      .what = std::string(lamp.what) + (lit ? " lit" : " unlit"),
                                      .draw = [&lamp, lit](Canvas& c) { square_lamp(c, lamp, lit != 0); }});
        // The discharge valve lamp uses 3420 for unlit and 3421 for lit, at 20 x 20.
        for (int lit = 0; lit < 2; ++lit)
            art::register_bitmap({.module = "tervalin",
                                  .id = 3420 + uint32_t(lit),
                                  .width = 20,
                                  .height = 20,
                                  .depth = art::Depth::Palette8,
                                  .what = lit ? "discharge valve lamp lit" : "discharge valve lamp unlit",
                                  .draw = [lit](Canvas& c) { round_lamp(c, lit != 0); }});
    }
} lamp_registrar;

// ---------------------------------------------------------------------------
// Gear, flaps and brakes

// The flap pointer's pivot on the wing bitmap (the gauge puts the wing at
// (33, 16) and the pivot at (78, 25)), and where the pointer's tip lies at
// flaps up, half and full.
constexpr double kWingPivotX = 45, kWingPivotY = 9;
// Pointer tips measured from the pivot (45, 9), which is (78 - 33, 25 - 16). Up lies 20 px
// straight right, half at (17, 14) is about 22 px away, and full at (3, 16) is about 16.3 px away.
constexpr double kFlapMarks[][2] = {{65, 9}, {62, 23}, {48, 25}};

// On the 117 x 93 plate, four unlit amber 21 x 8 caps sit on a 12 px pitch (y 20..64) inside the
// black column at y 17..66. A separate dark recess is drawn for the gear lamps.
void draw_plate(Canvas& c) {
    cairo_t* cr = c.cr;
    plate(cr, c.width, c.height, 4);
    // The lamp column at the left.
    rounded_rect(cr, 3, 17, 27, 49, 2);
    art::set_colour(cr, art::kNearBlack);
    cairo_fill(cr);
    for (double y : {20.0, 32.0, 44.0, 56.0}) lamp_cap(cr, 6, y, 21, 8, kAmber, false, nullptr, 0);
    // The gear lamps' recesses.
    rounded_rect(cr, 31, 55, 69, 36, 3);
    art::set_colour(cr, {0.12, 0.12, 0.13});
    cairo_fill(cr);
    legend(cr, "VOLETS", 100, 8, 6);
}

art::ArtBitmap gear_plate{{.module = "tervalin",
                           .id = 2320,
                           .width = 117,
                           .height = 93,
                           .depth = art::Depth::Palette8,
                           .what = "gear and flaps annunciator plate",
                           .draw = draw_plate}};

// Draws the wing's profile, closed between 2 px above and 2 px below the flap pivot, and a tick
// for each flap mark.
void draw_wing(Canvas& c) {
    cairo_t* cr = c.cr;
    // Profile from the rounded leading edge to the flap hinge.
    cairo_move_to(cr, kWingPivotX, kWingPivotY - 2);
    cairo_curve_to(cr, 30, 2, 10, 2, 4, 7);
    cairo_curve_to(cr, 1, 10, 2, 13, 6, 14);
    cairo_curve_to(cr, 18, 15, 34, 13, kWingPivotX, kWingPivotY + 2);
    cairo_close_path(cr);
    art::set_colour(cr, {0.85, 0.86, 0.84});
    cairo_fill(cr);
    // Flap marks: up, half, full.
    art::set_colour(cr, kLegend);
    for (const auto& mark : kFlapMarks) {
        // Each tick is a 3 px dash along the ray from the pivot, starting 2 px beyond the mark.
        // For the up mark (length 20) it runs from (67, 9) to (70, 9), at the canvas edge.
        const double dx = mark[0] - kWingPivotX, dy = mark[1] - kWingPivotY;
        const double length = std::hypot(dx, dy);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, kWingPivotX + dx * (length + 2) / length, kWingPivotY + dy * (length + 2) / length);
        cairo_line_to(cr, kWingPivotX + dx * (length + 5) / length, kWingPivotY + dy * (length + 5) / length);
        cairo_stroke(cr);
    }
}

art::ArtBitmap wing{{.module = "tervalin",
                     .id = 2370,
                     .width = 70,
                     .height = 36,
                     .depth = art::Depth::Palette8,
                     .what = "wing profile with flap marks",
                     .draw = draw_wing}};

// The flap itself, pivot at (5, 5), pointing right.
art::ArtBitmap flap_pointer{{.module = "tervalin",
                             .id = 2380,
                             .width = 23,
                             .height = 10,
                             .depth = art::Depth::Palette8,
                             .what = "flap pointer",
                             .draw = [](Canvas& c) {
                                 // A tapered blade from x = 2 (4 px tall) to x = 22 (1 px). The
                                 // hub at the pivot (5, 5) is drawn afterwards so it lies on top,
                                 // which puts the tip 17 px from the pivot.
                                 cairo_t* cr = c.cr;
                                 cairo_move_to(cr, 2, 3);
                                 cairo_line_to(cr, 22, 4.5);
                                 cairo_line_to(cr, 22, 5.5);
                                 cairo_line_to(cr, 2, 7);
                                 cairo_close_path(cr);
                                 art::set_colour(cr, {1.0, 0.85, 0.2});
                                 cairo_fill(cr);
                                 cairo_arc(cr, 5, 5, 2, 0, 2 * std::numbers::pi);
                                 art::set_colour(cr, {0.3, 0.3, 0.3});
                                 cairo_fill(cr);
                             }}};

// A green down-arrow filling the canvas.
void arrow(Canvas& c, bool lit) {
    // The shaft spans 30% to 70% of the width down to half height. The head spans the full width
    // less 1 px and meets at (w / 2, h - 1). On the 17 x 15 nose arrow the shaft is x 5.1..11.9
    // and the tip is (8.5, 14).
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_move_to(cr, w * 0.3, 1);
    cairo_line_to(cr, w * 0.7, 1);
    cairo_line_to(cr, w * 0.7, h * 0.5);
    cairo_line_to(cr, w - 1, h * 0.5);
    cairo_line_to(cr, w / 2, h - 1);
    cairo_line_to(cr, 1, h * 0.5);
    cairo_line_to(cr, w * 0.3, h * 0.5);
    cairo_close_path(cr);
    art::set_colour(cr, lit ? kGreen : Colour{0.10, 0.22, 0.11});
    cairo_fill(cr);
}

// Like SquareLamp, but with separate width and height. A null text gives a blank cap, as for the
// gear-in-transit lamp.
struct SmallLamp {
    uint32_t id;
    int width, height;
    Colour colour;
    const char* text;
    const char* what;
};

// Unlit uses id and lit uses id + 1. The draw lambdas hold references to these rows, which the
// static constexpr array keeps alive.
constexpr SmallLamp kSmallLamps[] = {
    {2350, 20, 9, kRed, nullptr, "gear in transit lamp"},
    {2360, 21, 8, kAmber, "SP-BRK", "speed brake lamp"},
    {2390, 21, 8, kAmber, "BRK", "brake lamp"},
};

// For each state it registers the nose arrow (2330/2331, 17 x 15), the main gear arrow (2340/2341,
// 17 x 20) and the three small lamps, which makes ten bitmaps. Each description ends in " unlit"
// or " lit".
struct GearRegistrar {
    GearRegistrar() {
        for (int lit = 0; lit < 2; ++lit) {
            const std::string state = lit ? " lit" : " unlit";
            art::register_bitmap({.module = "tervalin",
                                  .id = 2330 + uint32_t(lit),
                                  .width = 17,
                                  .height = 15,
                                  .depth = art::Depth::Palette8,
                                  .what = "nose gear arrow" + state,
                                  .draw = [lit](Canvas& c) { arrow(c, lit != 0); }});
            art::register_bitmap({.module = "tervalin",
                                  .id = 2340 + uint32_t(lit),
                                  .width = 17,
                                  .height = 20,
                                  .depth = art::Depth::Palette8,
                                  .what = "main gear arrow" + state,
                                  .draw = [lit](Canvas& c) { arrow(c, lit != 0); }});
            for (const SmallLamp& lamp : kSmallLamps)
                art::register_bitmap({.module = "tervalin",
                                      .id = lamp.id + uint32_t(lit),
                                      .width = lamp.width,
                                      .height = lamp.height,
                                      .depth = art::Depth::Palette8,
                                      .what = lamp.what + state,
                                      .draw = [&lamp, lit](Canvas& c) {
                                          // Every small lamp's legend is drawn at size 5.5,
                                          // whatever the cap's size.
                                          lamp_cap(
                                              c.cr, 0, 0, c.width, c.height, lamp.colour, lit != 0, lamp.text, 5.5);
                                      }});
        }
    }
} gear_registrar;

}  // namespace
