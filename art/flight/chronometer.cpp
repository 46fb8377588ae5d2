// "Breguet_Timer" pictures: the dial with its chronograph subdial, the
// turning bezel and its mask, the four hands and the case with crown, lever
// and setting knob. Hour and minute marks are placed through the hands'
// own tables, the subdial's marks through its hand's table.
#include <cmath>
#include <string>

#include "engine/calibration.h"
#include "engine/host.h"
#include "engine/instance.h"
#include "host_numbers.h"
#include "systems/engine_dials.h"

namespace {

using namespace art::dials;
using art::Canvas;

// These are element positions in the gauge's chain, counted from 1. draw_dial subtracts 1 before
// indexing elements().
constexpr size_t kHourHand = 3, kMinuteHand = 4, kChronoMinuteHand = 5;  // chain positions (1-based)

constexpr double kCx = 138, kCy = 139;        // the hands' centre
constexpr double kSubCx = 138, kSubCy = 183;  // the subdial's centre
// The face ends where the bezel begins, both 100 px from the hands' centre.
constexpr double kDialRadius = 100;           // the bezel's inner edge
constexpr double kBezelInner = 100, kBezelOuter = 115.5;
constexpr art::Colour kBrass{0.78, 0.62, 0.28};

void draw_dial(Canvas& c) {
    cairo_t* cr = c.cr;
    // A dark rim out to 117 px, then the near-black face out to 100 px.
    disc(cr, kCx, kCy, kDialRadius + 17, {0.10, 0.10, 0.11});
    disc(cr, kCx, kCy, kDialRadius, art::kNearBlack);
    art::GaugeProbe probe("Breguet_Timer");
    // Both scales read time_of_day in seconds, so a minute is 60 and an hour 3600 in the values
    // below. Each mark is placed through its hand's own table.
    const Scale hours(probe, kHourHand, token::time_of_day);
    const Scale minutes(probe, kMinuteHand, token::time_of_day);

    art::set_colour(cr, kMarks);
    for (int m = 0; m < 60; ++m) {
        const bool five = m % 5 == 0;
        // Five-minute marks run from 86 px and the others from 92, all out to 98, 2 px inside the
        // face's edge.
        minutes.tick(cr, m * 60, five ? 86 : 92, 98, five ? 2.6 : 1.1);
    }
    // There is no 6. At radius 72 below the centre it would land at y 211, inside the subdial
    // circle, which spans y 153 to 213 about 183.
    hours.label(cr, 0, 70, "12", 24);
    hours.label(cr, 3 * 3600, 72, "3", 24);
    hours.label(cr, 9 * 3600, 72, "9", 24);
    art::draw_text_centered(cr, "BREGUET", kCx, kCy - 38, 9);
    art::draw_text_centered(cr, "CHRONOGRAPHE", kCx, kCy - 27, 6.5, "DejaVu Sans", false);

    // The subdial at six o'clock: 15 minutes a turn, a mark each minute.
    // Its hand shows the module's own count, so the marks come from the
    // hand's table, read from a placed copy.
    gaugehost::Host& host = probe.host();
    // A placed copy is needed for its elements. It is killed at the end, after which sub must not
    // be used.
    const size_t index = host.place("Breguet_Timer", std::nullopt);
    // The fifth element is taken as a Needle; its header position and table give the subdial's
    // angles.
    const Needle* sub = element_as<Needle>(host.placed(index).instance->elements().at(kChronoMinuteHand - 1));
    auto sub_angle = [&](double seconds) {
        const auto a = gaugehost::needle_angle(sub->header.x, sub->header.y, sub->table, sub->table_count, seconds);
        // needle_angle gives an empty optional when the hand draws nothing for the value. The
        // subdial's marks cannot be placed without an angle, so this throws.
        if (!a) throw gaugehost::HostError("the chronograph's minute hand draws nothing");
        return *a;
    };
    cairo_new_sub_path(cr);
    cairo_arc(cr, kSubCx, kSubCy, 30, 0, 2 * std::numbers::pi);
    art::set_colour(cr, {0.30, 0.30, 0.32});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    art::set_colour(cr, kMarks);
    // Each of the 15 minutes is m × 60 seconds. Marks at 0, 5 and 10 start at 22 and the rest at
    // 25, all ending at 29, just inside the 30 px circle.
    for (int m = 0; m < 15; ++m) art::draw_tick(cr, kSubCx, kSubCy, sub_angle(m * 60), m % 5 == 0 ? 22 : 25, 29, 1.2);
    for (int m : {0, 5, 10}) {
        const double a = radians(sub_angle(m * 60));
        // Labels sit at radius 15 along the same angle, with sin and −cos measuring clockwise from
        // up.
        art::draw_text_centered(cr, std::to_string(m), kSubCx + 15 * std::sin(a), kSubCy - 15 * std::cos(a), 8);
    }
    host.kill(index);
}

// The bezel ring about the texture's centre: the host puts that centre on
// the hands' centre and turns it there.
void draw_bezel(Canvas& c) {
    cairo_t* cr = c.cr;
    // The 234 px bitmap puts the centre at 117, leaving room for the 115.5 px outer edge.
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, kBezelOuter, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, kBezelInner, 2 * std::numbers::pi, 0);
    art::set_colour(cr, {0.14, 0.14, 0.15});
    cairo_fill(cr);
    art::set_colour(cr, kMarks);
    // Marks and numerals sit midway across the ring, at 107.75 px. m starts at 1 because the index
    // takes the 0 position.
    const double r = (kBezelInner + kBezelOuter) / 2;
    for (int m = 1; m < 60; ++m) {
        const double a = radians(m * 6);
        const double x = cx + r * std::sin(a), y = cy - r * std::cos(a);
        if (m % 5 == 0) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Rotating by the mark's own angle turns each numeral to read along the ring, with its
            // top outwards.
            cairo_rotate(cr, a);
            art::draw_text_centered(cr, std::to_string(m), 0, 0, 9);
            cairo_restore(cr);
        } else {
            disc(cr, x, y, 1.2, kMarks);
        }
    }
    // The index at the top.
    cairo_move_to(cr, cx, cy - kBezelInner - 1);
    // The index points inwards: its apex is 1 px past the inner edge and its base 1 px short of
    // the outer one.
    cairo_line_to(cr, cx - 6, cy - kBezelOuter + 1);
    cairo_line_to(cr, cx + 6, cy - kBezelOuter + 1);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The mask lies at (21, 24) of the gauge: the hands' centre is (117, 115) in it.
void draw_bezel_mask(Canvas& c) {
    cairo_t* cr = c.cr;
    // (117, 115) is the hands' centre minus the mask's offset (21, 24). The outer edge is half a
    // pixel inside the bezel's, so the mask stays within the painted ring.
    const double cx = kCx - 21, cy = kCy - 24;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, kBezelOuter - 0.5, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, kBezelInner, 2 * std::numbers::pi, 0);
    art::set_colour(cr, kMarks);
    cairo_fill(cr);
}

// Hands, drawn pointing right from their pivot.
void draw_hour_hand(Canvas& c) {
    pointer(c, 6, 6);
}
void draw_minute_hand(Canvas& c) {
    pointer(c, 7, 7);
}
void draw_seconds_hand(Canvas& c) {
    cairo_t* cr = c.cr;
    // The pivot is at (8, 8), the middle of the 16 px height. The shaft stops 2 px short of the
    // right edge, where an 8 px arrowhead brings the tip to the edge.
    const double px = 8, py = 8;
    art::set_colour(cr, {0.95, 0.35, 0.20});
    cairo_rectangle(cr, 0, py - 1, c.width - 2, 2);
    cairo_fill(cr);
    cairo_move_to(cr, c.width, py);
    cairo_line_to(cr, c.width - 8, py - 2);
    cairo_line_to(cr, c.width - 8, py + 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    // A red boss of radius 5 with a grey 2 px hub on top.
    disc(cr, px, py, 5, {0.95, 0.35, 0.20});
    disc(cr, px, py, 2, {0.60, 0.60, 0.62});
}
void draw_subdial_hand(Canvas& c) {
    pointer(c, 6, 6);
}

// The case, with the dial and bezel showing through its round opening.
void draw_case(Canvas& c) {
    cairo_t* cr = c.cr;
    // Four arcs of radius 22, going clockwise from the top-right corner, trace a rounded
    // rectangle. The circle added counter-clockwise, 116.5 px about the hands' centre and 1 px
    // beyond the bezel, is a hole under the winding rule, so the case leaves that circle open.
    const double r = 22;
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.width - r, r, r, radians(-90), 0);
    cairo_arc(cr, c.width - r, c.height - r, r, 0, radians(90));
    cairo_arc(cr, r, c.height - r, r, radians(90), radians(180));
    cairo_arc(cr, r, r, r, radians(180), radians(270));
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, kCx, kCy, kBezelOuter + 1, 2 * std::numbers::pi, 0);
    // A diagonal gradient from light at the top left to dark at the bottom right, destroyed after
    // the fill.
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, 0, c.width, c.height);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.40, 0.40, 0.42);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.12, 0.12, 0.13);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    // Four corner screws.
    for (double x : {16.0, c.width - 16.0})
        for (double y : {16.0, c.height - 16.0}) {
            // Screws sit 16 px in from each corner, each with a slot from lower left to upper
            // right.
            disc(cr, x, y, 7, {0.58, 0.58, 0.60});
            art::set_colour(cr, {0.15, 0.15, 0.16});
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, x - 5, y + 5);
            cairo_line_to(cr, x + 5, y - 5);
            cairo_stroke(cr);
        }
    // The brass crown under the dial: push to start and stop.
    cairo_rectangle(cr, 126, 256, 12, 10);
    // The 12 × 10 stem from y 256 joins the crown at (132.5, 284.5): a dark ring of radius 19
    // around brass of radius 16, with 24 grip marks every 15 degrees.
    art::set_colour(cr, {0.55, 0.44, 0.20});
    cairo_fill(cr);
    disc(cr, 132.5, 284.5, 19, {0.55, 0.44, 0.20});
    disc(cr, 132.5, 284.5, 16, kBrass);
    art::set_colour(cr, {0.55, 0.44, 0.20});
    for (int k = 0; k < 24; ++k) art::draw_tick(cr, 132.5, 284.5, k * 15, 12, 16, 1.2);
    // The reset lever to its right.
    cairo_move_to(cr, 200, 276);
    cairo_line_to(cr, 224, 282);
    cairo_line_to(cr, 222, 310);
    cairo_line_to(cr, 204, 306);
    cairo_close_path(cr);
    art::set_colour(cr, {0.62, 0.62, 0.64});
    cairo_fill(cr);
    art::set_colour(cr, {0.25, 0.25, 0.26});
    cairo_set_line_width(cr, 1.2);
    // Three grip lines, each falling 3 px across, stroked together.
    for (double y : {287.0, 293.0, 299.0}) {
        cairo_move_to(cr, 205, y);
        cairo_line_to(cr, 221, y + 3);
    }
    cairo_stroke(cr);
    // The setting knob below the crown: left half back, right half on.
    disc(cr, 135, 345, 17, {0.20, 0.20, 0.21});
    // The knob at (135, 345) has a 17 px rim that ends at y 362, inside the 364 px case. The
    // vertical line splits it into halves marked − and +.
    disc(cr, 135, 345, 14, {0.34, 0.34, 0.36});
    art::set_colour(cr, kMarks);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 135, 333);
    cairo_line_to(cr, 135, 357);
    cairo_stroke(cr);
    art::draw_text_centered(cr, "-", 127, 345, 11);
    art::draw_text_centered(cr, "+", 143, 345, 11);
}

// The dial and the case share 280 × 364, so the hands' centre (138, 139) falls at the same place
// in both. The bezel and its mask share 234 × 234.
art::ArtBitmap dial_bitmap{{.module = "tervalin",
                            .id = 2100,
                            .width = 280,
                            .height = 364,
                            .depth = art::Depth::Palette8,
                            .what = "chronometer dial, chronograph subdial",
                            .draw = draw_dial}};
art::ArtBitmap seconds_hand_bitmap{{.module = "tervalin",
                                    .id = 2110,
                                    .width = 100,
                                    .height = 16,
                                    .depth = art::Depth::Palette8,
                                    .what = "chronograph seconds hand",
                                    .draw = draw_seconds_hand}};
art::ArtBitmap subdial_hand_bitmap{{.module = "tervalin",
                                    .id = 2120,
                                    .width = 29,
                                    .height = 13,
                                    .depth = art::Depth::Palette8,
                                    .what = "chronograph minute hand",
                                    .draw = draw_subdial_hand}};
art::ArtBitmap minute_hand_bitmap{{.module = "tervalin",
                                   .id = 2140,
                                   .width = 100,
                                   .height = 14,
                                   .depth = art::Depth::Palette8,
                                   .what = "chronometer minute hand",
                                   .draw = draw_minute_hand}};
art::ArtBitmap hour_hand_bitmap{{.module = "tervalin",
                                 .id = 2150,
                                 .width = 80,
                                 .height = 12,
                                 .depth = art::Depth::Palette8,
                                 .what = "chronometer hour hand",
                                 .draw = draw_hour_hand}};
art::ArtBitmap case_bitmap{{.module = "tervalin",
                            .id = 2160,
                            .width = 280,
                            .height = 364,
                            .depth = art::Depth::Palette8,
                            .what = "chronometer case, crown, reset lever, setting knob",
                            .draw = draw_case}};
art::ArtBitmap bezel_bitmap{{.module = "tervalin",
                             .id = 2170,
                             .width = 234,
                             .height = 234,
                             .depth = art::Depth::Palette8,
                             .what = "chronometer bezel",
                             .draw = draw_bezel}};
art::ArtBitmap bezel_mask{{.module = "tervalin",
                           .id = 2171,
                           .width = 234,
                           .height = 234,
                           .depth = art::Depth::Palette8,
                           .what = "chronometer bezel mask",
                           .draw = draw_bezel_mask}};

}  // namespace
