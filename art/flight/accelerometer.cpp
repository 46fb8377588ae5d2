// "Accelerometer" pictures: the g dial with its caution arcs and limit
// marks, the main and memory needles, and the bezel with the RAPPEL button
// in its lower-left corner. Every mark is placed through the main needle.
#include "host_numbers.h"
#include "systems/engine_dials.h"

namespace {

using namespace art::dials;
using art::Canvas;

constexpr size_t kMainNeedle = 2;  // its chain position in the gauge
constexpr double kCentre = 131;
constexpr double kPerG = 624;  // host units per g

void draw_dial(Canvas& c) {
    cairo_t* cr = c.cr;
    face(cr, kCentre, kCentre, 121);
    art::GaugeProbe probe("Accelerometer");
    const Scale g(probe, kMainNeedle, token::normal_acceleration);

    // Caution arcs outside the marks from 6 to 8 g and from -3 to -4 g.
    g.band(cr, 6 * kPerG, 8 * kPerG, 112, 119, kYellow);
    g.band(cr, -3 * kPerG, -4 * kPerG, 112, 119, kYellow);

    art::set_colour(cr, kMarks);
    for (int half = -8; half <= 20; ++half) {
        const bool whole = half % 2 == 0;
        const bool labelled = half % 4 == 0;
        g.tick(cr, half * kPerG / 2, labelled ? 94 : whole ? 99 : 104, 111, labelled ? 3 : whole ? 2.2 : 1.2);
    }
    for (int v = -4; v <= 10; v += 2) g.label(cr, v * kPerG, 80, std::to_string(v), 18);
    art::draw_text_centered(cr, "ACCELERATION", kCentre, 178, 9);
    art::draw_text_centered(cr, "UNITES g", kCentre, 192, 9, "DejaVu Sans", false);

    // Red limit marks where the arcs end.
    art::set_colour(cr, kRed);
    g.tick(cr, 8 * kPerG, 94, 120, 5);
    g.tick(cr, -4 * kPerG, 94, 120, 5);
}

// A slim memory pointer with a dark hub end, pointing right from its pivot.
void draw_memory_needle(Canvas& c) {
    cairo_t* cr = c.cr;
    const double px = 43, py = 15;
    cairo_move_to(cr, px, py - 2);
    cairo_line_to(cr, c.width - 12, py - 1.5);
    cairo_line_to(cr, c.width, py);
    cairo_line_to(cr, c.width - 12, py + 1.5);
    cairo_line_to(cr, px, py + 2);
    cairo_close_path(cr);
    art::set_colour(cr, {0.85, 0.85, 0.82});
    cairo_fill(cr);
    // A short tail to the hub end.
    cairo_rectangle(cr, 18, py - 1.5, px - 18, 3);
    cairo_fill(cr);
    disc(cr, px, py, 6, {0.18, 0.18, 0.19});
}

// The ring and the RAPPEL push button in the corner below it.
void draw_cover(Canvas& c) {
    cairo_t* cr = c.cr;
    bezel(cr, kCentre, kCentre, 129, 119);
    const double bx = 27, by = 235;
    disc(cr, bx, by, 23, {0.12, 0.12, 0.13});
    cairo_pattern_t* metal = cairo_pattern_create_radial(bx - 6, by - 6, 2, bx, by, 20);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.62, 0.63, 0.65);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.28, 0.29, 0.30);
    cairo_new_sub_path(cr);
    cairo_arc(cr, bx, by, 20, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    art::set_colour(cr, art::kNearBlack);
    art::draw_text_centered(cr, "RAPPEL", bx, by, 8);
}

art::ArtBitmap dial_bitmap{{.module = "tervalin",
                            .id = 2280,
                            .width = 260,
                            .height = 260,
                            .depth = art::Depth::Palette8,
                            .what = "accelerometer dial",
                            .draw = draw_dial}};
art::ArtBitmap needle_bitmap{{.module = "tervalin",
                              .id = 2290,
                              .width = 148,
                              .height = 30,
                              .depth = art::Depth::Palette8,
                              .what = "accelerometer needle",
                              .draw = [](Canvas& c) { pointer(c, 42, 15, kMarks); }}};
art::ArtBitmap memory_needle_bitmap{{.module = "tervalin",
                                     .id = 2300,
                                     .width = 142,
                                     .height = 30,
                                     .depth = art::Depth::Palette8,
                                     .what = "accelerometer memory needle",
                                     .draw = draw_memory_needle}};
art::ArtBitmap cover_bitmap{{.module = "tervalin",
                             .id = 2310,
                             .width = 260,
                             .height = 260,
                             .depth = art::Depth::Palette8,
                             .what = "accelerometer bezel and RAPPEL button",
                             .draw = draw_cover}};

}  // namespace
