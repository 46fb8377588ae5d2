// "Angle_Of_Attack" and "Vertical_Speed" pictures: the incidence plate with
// its scale beside the tape window, the tape strip and its window, the four
// indexer lenses, the power flag and the plate's cover; the climb dial, its
// needle and bezel. The climb marks are placed through the gauge's needle.
#include <cstdio>

#include "host_numbers.h"
#include "systems/engine_dials.h"

namespace {

using namespace art::dials;
using art::Canvas;

// ---------------------------------------------------------------------------
// Angle_Of_Attack

// The tape window in the plate, and the degrees at its top edge.
constexpr double kWindowX = 28, kWindowY = 80, kWindowWidth = 8, kWindowHeight = 152;
// Degrees shown at the window's top edge; the bottom edge stands for 0, so the 152-pixel window
// holds 6.08 pixels per degree.
constexpr double kWindowDegrees = 25;

constexpr art::Colour kPlate{0.13, 0.13, 0.14};

// Maps degrees linearly onto the window, rising from its bottom edge: 0 gives 80 + 152 = 232, 5
// gives 232 - 30.4 = 201.6, and 25 gives the top edge, 80.
double degrees_y(double degrees) {
    return kWindowY + kWindowHeight - degrees / kWindowDegrees * kWindowHeight;
}

// A slotted screw head: a 3.5-radius grey disc with a horizontal slot 4.8 pixels long; only the
// cover below uses it.
void screw(cairo_t* cr, double x, double y) {
    disc(cr, x, y, 3.5, {0.55, 0.56, 0.57});
    art::set_colour(cr, {0.18, 0.18, 0.19});
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x - 2.4, y);
    cairo_line_to(cr, x + 2.4, y);
    cairo_stroke(cr);
}

// Paints the whole canvas first, so everything after it lies on an opaque plate.
void draw_aoa_plate(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    art::set_colour(cr, kPlate);
    cairo_fill(cr);
    // The recess of the tape window, and the dark bed of the lights.
    cairo_rectangle(cr, kWindowX - 2, kWindowY - 2, kWindowWidth + 4, kWindowHeight + 4);
    // The recess grows the window by 2 pixels on every side, from (26, 78), 12 x 156.
    art::set_colour(cr, {0.40, 0.40, 0.42});
    cairo_fill(cr);
    // The lights' bed spans x 36 to 58 and y 113 to 211, just right of the recess.
    cairo_rectangle(cr, 36, 113, 22, 98);
    art::set_colour(cr, {0.07, 0.07, 0.075});
    cairo_fill(cr);
    // The scale: a mark every degree, long ones every five with their labels.
    art::set_colour(cr, kMarks);
    // The loop includes 25, so the top edge gets a long mark and a label: six labels in all, at 0,
    // 5, 10, 15, 20 and 25.
    for (int d = 0; d <= 25; ++d) {
        const double y = degrees_y(d);
        const bool major = d % 5 == 0;
        cairo_set_line_width(cr, major ? 1.6 : 0.8);
        // Each mark runs from x 19 (long) or 22 (short) to x 26, the recess's left edge, so no
        // mark crosses into the window.
        cairo_move_to(cr, major ? 19 : 22, y);
        cairo_line_to(cr, kWindowX - 2, y);
        cairo_stroke(cr);
        if (major) art::draw_text_centered(cr, std::to_string(d), 10, y, 10);
    }
    art::draw_text_centered(cr, "AOA", c.width / 2.0, 40, 13);
    art::draw_text_centered(cr, "DEG", c.width / 2.0, 56, 9, "DejaVu Sans", false);
}

// Black above, white below: the column rises as the strip moves down.
void draw_tape(Canvas& c) {
    // The split falls at half the canvas height; for the 304-pixel tape bitmap that is 152,
    // exactly one window height.
    cairo_rectangle(c.cr, 0, 0, c.width, c.height / 2.0);
    art::set_colour(c.cr, art::kNearBlack);
    cairo_fill(c.cr);
    cairo_rectangle(c.cr, 0, c.height / 2.0, c.width, c.height / 2.0);
    art::set_colour(c.cr, kMarks);
    cairo_fill(c.cr);
}

// A solid white rectangle over the whole canvas; its bitmap matches the window's 8 x 152.
void draw_window(Canvas& c) {
    cairo_rectangle(c.cr, 0, 0, c.width, c.height);
    art::set_colour(c.cr, kMarks);
    cairo_fill(c.cr);
}

// A rectangular lens with a bright centre.
art::DrawFunction lens(art::Colour colour) {
    // The lambda captures the colour by value, so the returned function keeps its own copy after
    // the call ends.
    return [colour](Canvas& c) {
        cairo_t* cr = c.cr;
        cairo_rectangle(cr, 0, 0, c.width, c.height);
        // A 2-pixel rim at 55 % of the colour, a full-colour inside, then a 3-pixel highlight
        // halfway to white; amber {0.98, 0.70, 0.10} gives a rim of {0.539, 0.385, 0.055} and a
        // highlight of {0.99, 0.85, 0.55}.
        art::set_colour(cr, {colour.r * 0.55, colour.g * 0.55, colour.b * 0.55});
        cairo_fill(cr);
        cairo_rectangle(cr, 2, 2, c.width - 4, c.height - 4);
        art::set_colour(cr, colour);
        cairo_fill(cr);
        cairo_rectangle(cr, 5, 4, c.width - 10, 3);
        art::set_colour(cr, {0.5 + colour.r / 2, 0.5 + colour.g / 2, 0.5 + colour.b / 2});
        cairo_fill(cr);
    };
}

// A diagonal tab striped orange-red and cream.
void draw_power_flag(Canvas& c) {
    cairo_t* cr = c.cr;
    // On the 40 x 50 flag the outline runs (0, 12), (40, 0), (40, 38), (0, 50).
    cairo_move_to(cr, 0, 12);
    cairo_line_to(cr, c.width, 0);
    cairo_line_to(cr, c.width, c.height - 12);
    cairo_line_to(cr, 0, c.height);
    cairo_close_path(cr);
    cairo_save(cr);
    // The clip keeps the path, so the cream fill and every stripe after it stay inside the
    // outline; the restore below removes the clip again.
    cairo_clip_preserve(cr);
    art::set_colour(cr, {0.93, 0.90, 0.78});
    cairo_fill(cr);
    art::set_colour(cr, {0.92, 0.30, 0.12});
    // Stripes are 7 wide every 14 and lean at 45 degrees, climbing c.height over c.height;
    // starting at -c.height lets the first stripes still reach the bottom-left corner.
    for (double x = -c.height; x < c.width; x += 14) {
        cairo_move_to(cr, x, c.height);
        cairo_line_to(cr, x + 7, c.height);
        cairo_line_to(cr, x + 7 + c.height, 0);
        cairo_line_to(cr, x + c.height, 0);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// A frame round the plate with four screws; inside it stays transparent.
void draw_aoa_cover(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    // The inner rectangle has a negative width, so it winds opposite to the outer one; under the
    // winding fill rule the inside cancels out and only a 4-pixel frame is filled.
    cairo_rectangle(cr, c.width - 4, 4, -(c.width - 8), c.height - 8);
    art::set_colour(cr, {0.30, 0.31, 0.32});
    cairo_fill(cr);
    // The screws sit 12 pixels in from each corner: on 87 x 282 that is x 12 and 75, y 12 and 270.
    for (double y : {12.0, c.height - 12.0})
        for (double x : {12.0, c.width - 12.0}) screw(cr, x, y);
}

art::ArtBitmap aoa_plate_bitmap{{.module = "tervalin",
                                 .id = 4300,
                                 .width = 87,
                                 .height = 282,
                                 .depth = art::Depth::Palette8,
                                 .what = "angle-of-attack scale plate",
                                 .draw = draw_aoa_plate}};
// The tape is as wide as the window, 8 pixels, and twice as tall, 304 against 152.
art::ArtBitmap aoa_tape_bitmap{{.module = "tervalin",
                                .id = 4310,
                                .width = 8,
                                .height = 304,
                                .depth = art::Depth::Palette8,
                                .what = "angle-of-attack tape",
                                .draw = draw_tape}};
art::ArtBitmap aoa_window_bitmap{{.module = "tervalin",
                                  .id = 4311,
                                  .width = 8,
                                  .height = 152,
                                  .depth = art::Depth::Palette8,
                                  .what = "angle-of-attack tape window",
                                  .draw = draw_window}};
// Same size as the plate, so frame and plate line up pixel for pixel.
art::ArtBitmap aoa_cover_bitmap{{.module = "tervalin",
                                 .id = 4320,
                                 .width = 87,
                                 .height = 282,
                                 .depth = art::Depth::Palette8,
                                 .what = "angle-of-attack cover",
                                 .draw = draw_aoa_cover}};
art::ArtBitmap aoa_flag_bitmap{{.module = "tervalin",
                                .id = 4330,
                                .width = 40,
                                .height = 50,
                                .depth = art::Depth::Palette8,
                                .what = "angle-of-attack power flag",
                                .draw = draw_power_flag}};
// The four lights share one 20 x 18 lens; only the colour handed to lens() changes.
art::ArtBitmap aoa_blue_bitmap{{.module = "tervalin",
                                .id = 4340,
                                .width = 20,
                                .height = 18,
                                .depth = art::Depth::Palette8,
                                .what = "angle-of-attack blue light",
                                .draw = lens({0.20, 0.45, 0.95})}};
art::ArtBitmap aoa_green_bitmap{{.module = "tervalin",
                                 .id = 4350,
                                 .width = 20,
                                 .height = 18,
                                 .depth = art::Depth::Palette8,
                                 .what = "angle-of-attack green light",
                                 .draw = lens({0.15, 0.80, 0.25})}};
art::ArtBitmap aoa_amber_bitmap{{.module = "tervalin",
                                 .id = 4370,
                                 .width = 20,
                                 .height = 18,
                                 .depth = art::Depth::Palette8,
                                 .what = "angle-of-attack amber light",
                                 .draw = lens({0.98, 0.70, 0.10})}};
art::ArtBitmap aoa_red_bitmap{{.module = "tervalin",
                               .id = 4380,
                               .width = 20,
                               .height = 18,
                               .depth = art::Depth::Palette8,
                               .what = "angle-of-attack orange-red light",
                               .draw = lens({0.98, 0.32, 0.10})}};

// ---------------------------------------------------------------------------
// Vertical_Speed

constexpr size_t kVsiNeedle = 2;  // its chain position in the gauge
// Host units per 1000 ft/min; every climb mark is a multiple of it, e.g. the long 500 mark at
// 650.24.
constexpr double kUnitsPerThousand = 1300.48;

void draw_vsi_dial(Canvas& c) {
    cairo_t* cr = c.cr;
    face(cr, 150, 150, 140);
    art::GaugeProbe probe("Vertical_Speed");
    // The scale works through the needle at chain position 2, so the marks land where the needle
    // points for each value.
    const Scale climb(probe, kVsiNeedle, token::vertical_speed);

    art::set_colour(cr, kMarks);
    // Each pass draws one side of zero: nine 100-step marks, the 500 one longer (114 against 120),
    // then 1000 to 6000; labels go only on 1, 3, 5 and 6.
    for (int sign : {1, -1}) {
        // Every 100 ft/min up to the long 1000 mark, then every 1000 to 6000.
        for (int h = 1; h < 10; ++h)
            climb.tick(cr, sign * h * kUnitsPerThousand / 10, h == 5 ? 114 : 120, 132, h == 5 ? 2 : 1.3);
        climb.tick(cr, sign * kUnitsPerThousand, 104, 132, 3.2);
        for (int k = 2; k <= 6; ++k) climb.tick(cr, sign * k * kUnitsPerThousand, 108, 132, 3);
        for (int k : {1, 3, 5, 6}) climb.label(cr, sign * k * kUnitsPerThousand, 90, std::to_string(k), 20);
    }
    // Zero is drawn once, outside the loop, since both signs would put it in the same place.
    climb.tick(cr, 0, 104, 132, 3.2);
    climb.label(cr, 0, 90, "0", 20);

    // Climb and descent arrows by the zero, and the units.
    for (int sign : {1, -1}) {
        // Climb (+1) puts the arrow at y 116 with its tip at 108, pointing up; descent puts it at
        // 184 with its tip at 192, pointing down; both still use kMarks.
        const double y = 150 - sign * 34;
        cairo_move_to(cr, 66, y - sign * 8);
        cairo_line_to(cr, 60, y + sign * 2);
        cairo_line_to(cr, 72, y + sign * 2);
        cairo_close_path(cr);
        cairo_fill(cr);
        art::draw_text_centered(cr, sign > 0 ? "UP" : "DN", 84, y, 10);
    }
    // The legends sit right of the centre, at x 205, stacked at 136, 150 and 168.
    art::draw_text_centered(cr, "VITESSE", 205, 136, 10);
    art::draw_text_centered(cr, "VERTICALE", 205, 150, 10);
    art::draw_text_centered(cr, "1000 FT/MIN", 205, 168, 8, "DejaVu Sans", false);
}

art::ArtBitmap vsi_dial_bitmap{{.module = "tervalin",
                                .id = 2180,
                                .width = 300,
                                .height = 300,
                                .depth = art::Depth::Palette8,
                                .what = "vertical-speed dial",
                                .draw = draw_vsi_dial}};
art::ArtBitmap vsi_needle_bitmap{{.module = "tervalin",
                                  .id = 2190,
                                  .width = 130,
                                  .height = 10,
                                  .depth = art::Depth::Palette8,
                                  .what = "vertical-speed needle",
                                  .draw = [](Canvas& c) { pointer(c, 0, 5, kMarks, false); }}};
art::ArtBitmap vsi_cover_bitmap{{.module = "tervalin",
                                 .id = 2200,
                                 .width = 300,
                                 .height = 300,
                                 .depth = art::Depth::Palette8,
                                 .what = "vertical-speed bezel",
                                 .draw = [](Canvas& c) {
                                     // The bezel's inner radius, 140, is the face's radius; the
                                     // two hub discs sit one pixel below the centre.
                                     bezel(c.cr, 150, 150, 150, 140);
                                     disc(c.cr, 150, 151, 9, {0.30, 0.30, 0.32});
                                     disc(c.cr, 150, 151, 4, {0.60, 0.60, 0.62});
                                 }}};

}  // namespace
