// The COM heads: the wide "Tervalin_COM1" plate with its selectors and
// switches, the small "Brinvale_COM1" and "Tervalin_COM2" plates, and the
// drums, knobs, marks and lamps of both sizes.
#include "host_numbers.h"
#include "radios/radio_parts.h"

namespace {

using art::ArtBitmap;
using art::Canvas;
using art::Depth;
using art::draw_tick;
using namespace radio_art;

// --- "Tervalin_COM1": 15 x 19 drum cells ---------------------------------

constexpr double kWideCell = 19;
// The two toggle switches, pivot at (20, 25).
constexpr Toggle kCom1Toggle = {.x = 20, .y = 25, .nut = 9, .hole = 5, .length = 20};

// Five-position rotary selector: centre of the 60 x 60 picture, and the
// directions of its positions, lower left to lower right.
constexpr double kSelectorSweep[] = {225, 292.5, 0, 67.5, 135};

// Legends of a selector around (cx, cy): a tick at every position and a
// name where there is room on the plate.
void selector_legend(cairo_t* cr, double cx, double cy, const char* const (&names)[5]) {
    // Each of the five positions gets a tick, including those whose name is empty. Directions are
    // degrees clockwise from up: x grows with sin and y falls with cos, because the canvas y axis
    // points down.
    for (int k = 0; k < 5; ++k) {
        art::set_colour(cr, kLabel);
        draw_tick(cr, cx, cy, kSelectorSweep[k], 28, 32, 1.5);
        // An empty name suppresses only the text, not the tick. In this file mode[3], chan[1] and
        // chan[3] are empty, so those positions show a bare tick.
        if (!*names[k]) continue;
        // The lower two stand beside their marks, clear of the plate's foot.
        if (k == 0 || k == 4) {
            // The lower two (225° and 135°) are placed at a fixed radius of 36 and pushed a
            // further 10 px sideways, away from the centre line. For the mode selector at (76,
            // 159), k = 0 puts "OFF" at x = 76 − 10 − 25.5 = 40.5 and y = 159 + 25.5 = 184.5.
            const double t = kSelectorSweep[k] * kPi / 180, dx = k == 0 ? -10 : 10;
            label(cr, names[k], cx + dx + 36 * std::sin(t), cy - 36 * std::cos(t), 7.5);
        } else {
            // The upper three go through label_beyond, which steps outwards in 0.5 px steps until
            // the nearest point of the text's box is at least 34 from the centre. That keeps each
            // name off its tick, which ends at radius 32.
            label_beyond(cr, names[k], cx, cy, kSelectorSweep[k], 34, 7.5);
        }
    }
}

// Dark recess behind a toggle bitmap placed with its top left at (x, y). The 28 x 42 rectangle at
// offset (6, 4) is centred on the switch pivot (20, 25) of kCom1Toggle: 6 + 14 = 20 and 4 + 21 =
// 25. The lever therefore swings over the middle of the seat in both throws.
void toggle_seat(cairo_t* cr, double x, double y) {
    rounded_rect(cr, x + 6, y + 4, 28, 42, 4);
    art::set_colour(cr, {0.11, 0.11, 0.12});
    cairo_fill(cr);
}

// Only the fixed parts of the wide plate are painted here. The drums, windows, selectors, switches
// and lamp are separate bitmaps below, whose sizes and cell pitch must match the coordinates used
// here.
ArtBitmap com1_face{{.module = "tervalin",
                     .id = 3110,
                     .width = 380,
                     .height = 194,
                     .depth = Depth::Palette8,
                     .what = "Tervalin_COM1 plate: frequency window, channel window, lamp, selectors, switches",
                     .draw = [](Canvas& c) {
                         cairo_t* cr = c.cr;
                         // Corner radius 8 for this plate; the small heads use 7.
                         plate(cr, c.width, c.height, 8);
                         // The screws sit 9 px in from each corner: 380 − 9 = 371 and 194 − 9 =
                         // 185.
                         for (auto [x, y] : {std::pair{9.0, 9.0}, {371.0, 9.0}, {9.0, 185.0}, {371.0, 185.0}})
                             screw(cr, x, y, 3.5);
                         label(cr, "UHF COMM 1", 60, 22, 12);
                         // Frequency window: drums from x 79 to 222 at y 73.
                         window_bezel(cr, 79, 73, 143, 19);
                         art::set_colour(cr, kDigit);
                         cairo_arc(cr, 166.5, 88, 1.6, 0, 2 * kPi);  // decimal point between units and tenths
                         cairo_fill(cr);
                         label(cr, "FREQUENCY  MHz", 150, 62, 8);
                         // The fixed preset channel window.
                         label(cr, "CHAN", 300, 62, 8);
                         // The channel window holds one 16 px cell, unlike the 15 px drum cells,
                         // and shows no separate drum.
                         window_bezel(cr, 292, 73, 16, 19);
                         // cell_text centres on width / 2. Translating by 292 puts the "6" at x
                         // 300, under the "CHAN" label. Its font size is 19 × 0.78 ≈ 14.8, centred
                         // at y 73 + 9.5 = 82.5. save/restore keeps the shift away from the later
                         // labels.
                         cairo_save(cr);
                         cairo_translate(cr, 292, 0);
                         cell_text(cr, "6", 16, 73, kWideCell);
                         cairo_restore(cr);
                         // Lamp seat and legend.
                         label(cr, "TEST", 298.5, 38, 7);
                         // Toggle switch seats (switches at (119,6) and (119,133)).
                         toggle_seat(cr, 119, 6);
                         // The second seat spans x 125 to 153 and y 137 to 179. The first spans y
                         // 10 to 52.
                         toggle_seat(cr, 119, 133);
                         label(cr, "SQL", 172, 20, 7.5);
                         label(cr, "TONE", 139, 186, 7);  // above the plate's foot
                         // Selector legends around (76,159) and (201,159).
                         static const char* const mode[5] = {"OFF", "T/R", "T/R+G", "", "ON"};
                         static const char* const chan[5] = {"MNL", "", "PRESET", "", "GRD"};
                         selector_legend(cr, 76, 159, mode);
                         selector_legend(cr, 201, 159, chan);
                         // The volume knob is painted into the plate as a dark 13 px ring with a
                         // lighter 10 px disc. There is no moving bitmap for it in this file.
                         label(cr, "VOL", 330, 150, 8);
                         cairo_arc(cr, 330, 172, 13, 0, 2 * kPi);
                         art::set_colour(cr, {0.09, 0.09, 0.10});
                         cairo_fill(cr);
                         cairo_arc(cr, 330, 172, 10, 0, 2 * kPi);
                         art::set_colour(cr, {0.30, 0.30, 0.32});
                         cairo_fill(cr);
                     }}};

// One instantiation per selector position gives a plain Canvas-only function for each bitmap's
// draw field. position indexes kSelectorSweep, so only 0 to 4 are valid.
template <int position>
void selector(Canvas& c) {
    cairo_t* cr = c.cr;
    // The outer ring (radius 26) and the dark well (22) are drawn unrotated; only the handle
    // turns.
    cairo_arc(cr, 30, 30, 26, 0, 2 * kPi);
    art::set_colour(cr, {0.30, 0.31, 0.33});
    cairo_fill(cr);
    cairo_arc(cr, 30, 30, 22, 0, 2 * kPi);
    art::set_colour(cr, {0.13, 0.13, 0.14});
    cairo_fill(cr);
    cairo_save(cr);
    // Rotation happens about the picture's centre (30, 30). A positive cairo angle turns clockwise
    // on this y-down canvas, matching the clockwise-from-up angles of the legend. Position 1, at
    // 292.5°, points up and to the left.
    cairo_translate(cr, 30, 30);
    cairo_rotate(cr, kSelectorSweep[position] * kPi / 180);
    // The bar runs from −25 to +25, through the well and into the ring, stopping 1 px short of the
    // ring's edge at 26.
    rounded_rect(cr, -6, -25, 12, 50, 5);  // the bar handle
    art::set_colour(cr, {0.24, 0.24, 0.26});
    cairo_fill(cr);
    art::set_colour(cr, kDigit);
    cairo_set_line_width(cr, 2.5);
    // The light index stroke covers only the upper half of the bar, from 8 to 23 px above the
    // centre. After rotation it marks which end of the bar points at the selected legend.
    cairo_move_to(cr, 0, -8);
    cairo_line_to(cr, 0, -23);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Selector ids run 3130 to 3134 in position order, each paired with selector<id − 3130>.
ArtBitmap com1_selector_0{{.module = "tervalin",
                           .id = 3130,
                           .width = 60,
                           .height = 60,
                           .depth = Depth::Palette8,
                           .what = "five-position selector, lower left",
                           .draw = selector<0>}};
ArtBitmap com1_selector_1{{.module = "tervalin",
                           .id = 3131,
                           .width = 60,
                           .height = 60,
                           .depth = Depth::Palette8,
                           .what = "five-position selector, left",
                           .draw = selector<1>}};
ArtBitmap com1_selector_2{{.module = "tervalin",
                           .id = 3132,
                           .width = 60,
                           .height = 60,
                           .depth = Depth::Palette8,
                           .what = "five-position selector, up",
                           .draw = selector<2>}};
ArtBitmap com1_selector_3{{.module = "tervalin",
                           .id = 3133,
                           .width = 60,
                           .height = 60,
                           .depth = Depth::Palette8,
                           .what = "five-position selector, right",
                           .draw = selector<3>}};
ArtBitmap com1_selector_4{{.module = "tervalin",
                           .id = 3134,
                           .width = 60,
                           .height = 60,
                           .depth = Depth::Palette8,
                           .what = "five-position selector, lower right",
                           .draw = selector<4>}};

// The drum holds digits 0 to 9 and then 0 again: 11 cells × 19 px = 209 px. The extra 0 sits below
// the 9.
ArtBitmap com1_tenths_strip{{.module = "tervalin",
                             .id = 3140,
                             .width = 15,
                             .height = 209,
                             .depth = Depth::Palette8,
                             .what = "COM1 digit drum 0-9,0 (19 px cells)",
                             .draw = [](Canvas& c) { strip(c, digits(0, 9, true), kWideCell); }}};
// The window is one drum cell, 15 x 19, opaque except for its two lower corner cuts.
ArtBitmap com1_tenths_window{{.module = "tervalin",
                              .id = 3141,
                              .width = 15,
                              .height = 19,
                              .depth = Depth::Palette8,
                              .what = "COM1 digit drum window",
                              .draw = window_mask}};
// channel_pairs also yields 11 cells, so this drum has the same 209 px height and 19 px pitch as
// the digit drum. Dashes fill the cells between 00, 25, 50, 75 and the closing 00.
ArtBitmap com1_hundredths_strip{{.module = "tervalin",
                                 .id = 3150,
                                 .width = 15,
                                 .height = 209,
                                 .depth = Depth::Palette8,
                                 .what = "COM1 hundredths drum 00/25/50/75 with dashes",
                                 .draw = [](Canvas& c) { strip(c, channel_pairs(), kWideCell); }}};
ArtBitmap com1_hundredths_window{{.module = "tervalin",
                                  .id = 3151,
                                  .width = 15,
                                  .height = 19,
                                  .depth = Depth::Palette8,
                                  .what = "COM1 hundredths window",
                                  .draw = window_mask}};

// With dir −1 the bat runs from the pivot at y 25 up to y 5. Its tip ball of radius 4.5 reaches y
// 0.5, just inside the 50 px bitmap.
ArtBitmap com1_switch_first{{.module = "tervalin",
                             .id = 3160,
                             .width = 40,
                             .height = 50,
                             .depth = Depth::Palette8,
                             .what = "toggle switch, up",
                             .draw = [](Canvas& c) { toggle(c, kCom1Toggle, -1); }}};
// Thrown down, the tip is at y 45 and its ball reaches y 49.5.
ArtBitmap com1_switch_second{{.module = "tervalin",
                              .id = 3161,
                              .width = 40,
                              .height = 50,
                              .depth = Depth::Palette8,
                              .what = "toggle switch, down",
                              .draw = [](Canvas& c) { toggle(c, kCom1Toggle, +1); }}};
// In a 13 px bitmap the lamp rim has radius 6 and the glass 4.5.
ArtBitmap com1_lamp_dark{{.module = "tervalin",
                          .id = 3170,
                          .width = 13,
                          .height = 13,
                          .depth = Depth::Palette8,
                          .what = "COM1 lamp, dark",
                          .draw = [](Canvas& c) { lamp(c, false); }}};
ArtBitmap com1_lamp_lit{{.module = "tervalin",
                         .id = 3171,
                         .width = 13,
                         .height = 13,
                         .depth = Depth::Palette8,
                         .what = "COM1 lamp, lit",
                         .draw = [](Canvas& c) { lamp(c, true); }}};
// The tens drum has no repeated 0: four cells, 0 to 3, × 19 = 76 px.
ArtBitmap com1_tens_strip{{.module = "tervalin",
                           .id = 3190,
                           .width = 15,
                           .height = 76,
                           .depth = Depth::Palette8,
                           .what = "COM1 tens drum 0-3",
                           .draw = [](Canvas& c) { strip(c, digits(0, 3, false), kWideCell); }}};
ArtBitmap com1_tens_window{{.module = "tervalin",
                            .id = 3191,
                            .width = 15,
                            .height = 19,
                            .depth = Depth::Palette8,
                            .what = "COM1 tens window",
                            .draw = window_mask}};
// The leading 1 never moves, so it is a single fixed cell of drum face rather than a strip.
ArtBitmap com1_leading_one{{.module = "tervalin",
                            .id = 3200,
                            .width = 15,
                            .height = 19,
                            .depth = Depth::Palette8,
                            .what = "COM1 leading 1",
                            .draw = [](Canvas& c) { digit_cell(c, "1"); }}};

// --- "Brinvale_COM1" and "Tervalin_COM2": 13 x 25 drum cells -------------

constexpr double kSmallCell = 25;

// This gives one code per whole megahertz from 118 to 136, 19 in all. For 118, mhz_code gives (18
// / 10) << 12 | (18 % 10) << 8 = 0x1800; for 136 it gives 0x3600.
std::vector<uint32_t> com_whole_codes() {
    std::vector<uint32_t> codes;
    for (int mhz = 118; mhz <= 136; ++mhz) codes.push_back(mhz_code(mhz));
    return codes;
}

// There are 40 steps of 25 kHz, from 0 to 975. Integer division drops the last kilohertz digit: 25
// becomes 2, 75 becomes 7, and 125 becomes 12, giving 0x1800 | 1 << 4 | 2 = 0x1812. The megahertz
// part is held at 118, so only the low two nibbles vary.
std::vector<uint32_t> com_channel_codes() {
    std::vector<uint32_t> codes;
    for (int khz = 0; khz < 1000; khz += 25) codes.push_back(decimals_code(118, khz / 10));
    return codes;
}

// Element 8 supplies the left (megahertz) knob's detents and element 7 the right knob's. A code
// for which the probe returns no angle gets no dot. mark_at must list one centre per power mark,
// since small_plate draws only as many as both vectors hold.
SmallPlate com_plate(const std::string& gauge, int32_t token, const std::string& title) {
    return {.title = title,
            .power_marks = {"OFF", "ON", "TEST"},
            .mark_at = {{13, 82}, {31, 79}, {53, 84}},  // OFF clear of the plate's edge
            .right_knob_label = "VOL",
            .whole_detents = knob_detents(gauge, 8, token, com_whole_codes()),
            .fraction_detents = knob_detents(gauge, 7, token, com_channel_codes())};
}

// Brinvale_COM1 and Tervalin_COM2 share this layout. They differ only in gauge name, frequency
// token and title, so their detent dots can differ.
ArtBitmap brinvale_face{
    {.module = "tervalin",
     .id = 1240,
     .width = 155,
     .height = 153,
     .depth = Depth::Palette8,
     .what = "Brinvale_COM1 plate",
     .draw = [](Canvas& c) { small_plate(c, com_plate("Brinvale_COM1", token::com1_frequency, "COM 1")); }}};
ArtBitmap com_whole_knob{{.module = "tervalin",
                          .id = 1250,
                          .width = 50,
                          .height = 50,
                          .depth = Depth::Palette8,
                          .what = "COM left knob (MHz)",
                          .draw = [](Canvas& c) {
                              // Both COM knobs have a 12 px index line; the megahertz knob's body
                              // is darker (0.16) than the kilohertz knob's (0.20).
                              knob(c, {0.16, 0.16, 0.17}, 12);
                          }}};
ArtBitmap com_fraction_knob{{.module = "tervalin",
                             .id = 1260,
                             .width = 50,
                             .height = 50,
                             .depth = Depth::Palette8,
                             .what = "COM right knob (kHz)",
                             .draw = [](Canvas& c) {
                                 knob(c, {0.20, 0.20, 0.21}, 12);
                             }}};
// This is the same 0 to 9, 0 drum at the small 25 px pitch: 11 × 25 = 275 px.
ArtBitmap com_digit_strip{{.module = "tervalin",
                           .id = 1270,
                           .width = 13,
                           .height = 275,
                           .depth = Depth::Palette8,
                           .what = "COM digit drum 0-9,0 (25 px cells)",
                           .draw = [](Canvas& c) { strip(c, digits(0, 9, true), kSmallCell); }}};
// The notched mask leaves 3 x 4 px clear in each lower corner. The plate's decimal point at (78,
// 60.8) shows there, between the units and tenths drums.
ArtBitmap com_digit_window{{.module = "tervalin",
                            .id = 1271,
                            .width = 13,
                            .height = 25,
                            .depth = Depth::Palette8,
                            .what = "COM digit window",
                            .draw = notched_window_mask}};
// Four cells, 0 to 3, × 25 = 100 px.
ArtBitmap com_tens_strip{{.module = "tervalin",
                          .id = 1280,
                          .width = 13,
                          .height = 100,
                          .depth = Depth::Palette8,
                          .what = "COM tens drum 0-3",
                          .draw = [](Canvas& c) { strip(c, digits(0, 3, false), kSmallCell); }}};
ArtBitmap com_tens_window{{.module = "tervalin",
                           .id = 1281,
                           .width = 13,
                           .height = 25,
                           .depth = Depth::Palette8,
                           .what = "COM tens window",
                           .draw = notched_window_mask}};
ArtBitmap com_leading_one{{.module = "tervalin",
                           .id = 1290,
                           .width = 13,
                           .height = 25,
                           .depth = Depth::Palette8,
                           .what = "COM leading 1",
                           .draw = [](Canvas& c) { digit_cell(c, "1"); }}};
ArtBitmap com_hundredths_strip{{.module = "tervalin",
                                .id = 1300,
                                .width = 13,
                                .height = 275,
                                .depth = Depth::Palette8,
                                .what = "COM hundredths drum 00/25/50/75 with dashes",
                                .draw = [](Canvas& c) { strip(c, channel_pairs(), kSmallCell); }}};
ArtBitmap com_hundredths_window{{.module = "tervalin",
                                 .id = 1301,
                                 .width = 13,
                                 .height = 25,
                                 .depth = Depth::Palette8,
                                 .what = "COM hundredths window",
                                 .draw = notched_window_mask}};
// The bar runs from (24, 9.5), near the knob, up to (12, 1.5), ending under the "OFF" legend
// centred at x 13.
ArtBitmap com_mark_off{{.module = "tervalin",
                        .id = 1310,
                        .width = 39,
                        .height = 11,
                        .depth = Depth::Palette8,
                        .what = "COM pointer mark at OFF",
                        .draw = [](Canvas& c) { pointer_mark(c, 24, 12); }}};
// The ON bar ends at x 31, matching the "ON" legend's centre.
ArtBitmap com_mark_on{{.module = "tervalin",
                       .id = 1311,
                       .width = 39,
                       .height = 11,
                       .depth = Depth::Palette8,
                       .what = "COM pointer mark at ON",
                       .draw = [](Canvas& c) { pointer_mark(c, 24, 31); }}};
// Only the lit image exists here. When it is hidden, the dark lamp that small_plate paints at (71,
// 128) shows through.
ArtBitmap com_lamp{{.module = "tervalin",
                    .id = 1320,
                    .width = 13,
                    .height = 13,
                    .depth = Depth::Palette8,
                    .what = "COM lamp, lit",
                    .draw = [](Canvas& c) { lamp(c, true); }}};
// The layout is the same as brinvale_face, but with the COM2 frequency token and the "COM 2"
// title.
ArtBitmap com2_face{
    {.module = "tervalin",
     .id = 1330,
     .width = 155,
     .height = 153,
     .depth = Depth::Palette8,
     .what = "Tervalin_COM2 plate",
     .draw = [](Canvas& c) { small_plate(c, com_plate("Tervalin_COM2", token::com2_frequency, "COM 2")); }}};

}  // namespace
