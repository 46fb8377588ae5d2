// The NAV heads: the VOR.ILS and TACAN plates, their drums (13 x 25 cells),
// knobs, pointer marks and lamp.
#include "host_numbers.h"
#include "radios/radio_parts.h"

namespace {

using art::ArtBitmap;
using art::Canvas;
using art::Depth;
using namespace radio_art;

// The cell pitch matches the 25 px-high frequency window of small_plate.
constexpr double kCell = 25;

// Ten whole-megahertz codes, 108 to 117. mhz_code(108) is 0x0800 and mhz_code(117) is 0x1700.
std::vector<uint32_t> nav_whole_codes() {
    std::vector<uint32_t> codes;
    for (int mhz = 108; mhz <= 117; ++mhz) codes.push_back(mhz_code(mhz));
    return codes;
}

// Twenty decimal steps of 5, from 0 to 95, all against 108 MHz. For example, decimals_code(108,
// 35) = 0x0800 | 3 << 4 | 5 = 0x0835.
std::vector<uint32_t> nav_channel_codes() {
    std::vector<uint32_t> codes;
    for (int decimals = 0; decimals < 100; decimals += 5) codes.push_back(decimals_code(108, decimals));
    return codes;
}

// There are two power marks and no TEST mark. The right-knob label is empty, so small_plate skips
// it. The left and right detents come from elements 8 and 7, as on the COM heads.
SmallPlate nav_plate(const std::string& gauge, int32_t token, const std::string& title) {
    return {.title = title,
            .power_marks = {"OFF", "ON"},
            .mark_at = {{20, 82}, {49, 82}},
            .right_knob_label = "",
            .whole_detents = knob_detents(gauge, 8, token, nav_whole_codes()),
            .fraction_detents = knob_detents(gauge, 7, token, nav_channel_codes())};
}

// VOR.ILS title on the NAV1 gauge's frequency token.
ArtBitmap nav1_face{
    {.module = "tervalin",
     .id = 380,
     .width = 155,
     .height = 153,
     .depth = Depth::Palette8,
     .what = "Tervalin_NAV1 plate (VOR.ILS)",
     .draw = [](Canvas& c) { small_plate(c, nav_plate("Tervalin_NAV1", token::nav1_frequency, "VOR.ILS")); }}};
// The knobs match the COM ones in colour and index length.
ArtBitmap nav_whole_knob{{.module = "tervalin",
                          .id = 390,
                          .width = 50,
                          .height = 50,
                          .depth = Depth::Palette8,
                          .what = "NAV left knob (MHz)",
                          .draw = [](Canvas& c) {
                              knob(c, {0.16, 0.16, 0.17}, 12);
                          }}};
ArtBitmap nav_fraction_knob{{.module = "tervalin",
                             .id = 400,
                             .width = 50,
                             .height = 50,
                             .depth = Depth::Palette8,
                             .what = "NAV right knob (kHz)",
                             .draw = [](Canvas& c) {
                                 knob(c, {0.20, 0.20, 0.21}, 12);
                             }}};
// 11 cells × 25 = 275 px, with a repeated 0 below the 9.
ArtBitmap nav_digit_strip{{.module = "tervalin",
                           .id = 410,
                           .width = 13,
                           .height = 275,
                           .depth = Depth::Palette8,
                           .what = "NAV digit drum 0-9,0 (25 px cells)",
                           .draw = [](Canvas& c) { strip(c, digits(0, 9, true), kCell); }}};
ArtBitmap nav_digit_window{{.module = "tervalin",
                            .id = 411,
                            .width = 13,
                            .height = 25,
                            .depth = Depth::Palette8,
                            .what = "NAV digit window",
                            .draw = notched_window_mask}};
// The NAV tens drum has just two cells, 0 and 1, so it is 50 px high.
ArtBitmap nav_tens_strip{{.module = "tervalin",
                          .id = 420,
                          .width = 13,
                          .height = 50,
                          .depth = Depth::Palette8,
                          .what = "NAV tens drum 0-1",
                          .draw = [](Canvas& c) { strip(c, digits(0, 1, false), kCell); }}};
ArtBitmap nav_tens_window{{.module = "tervalin",
                           .id = 421,
                           .width = 13,
                           .height = 25,
                           .depth = Depth::Palette8,
                           .what = "NAV tens window",
                           .draw = notched_window_mask}};
// This is a fixed "1" cell, drawn like the COM one.
ArtBitmap nav_leading_one{{.module = "tervalin",
                           .id = 430,
                           .width = 13,
                           .height = 25,
                           .depth = Depth::Palette8,
                           .what = "NAV leading 1",
                           .draw = [](Canvas& c) { digit_cell(c, "1"); }}};
// The 54 x 7 bar runs from (35, 5.5) to (21, 1.5), ending beside the "OFF" legend centred at x 20.
ArtBitmap nav_mark_off{{.module = "tervalin",
                        .id = 440,
                        .width = 54,
                        .height = 7,
                        .depth = Depth::Palette8,
                        .what = "NAV pointer mark at OFF",
                        .draw = [](Canvas& c) { pointer_mark(c, 35, 21); }}};
// The ON bar ends at x 48, beside the "ON" legend at x 49.
ArtBitmap nav_mark_on{{.module = "tervalin",
                       .id = 441,
                       .width = 54,
                       .height = 7,
                       .depth = Depth::Palette8,
                       .what = "NAV pointer mark at ON",
                       .draw = [](Canvas& c) { pointer_mark(c, 35, 48); }}};
// Only a lit image exists; the plate's own dark lamp covers the unlit state.
ArtBitmap nav_lamp{{.module = "tervalin",
                    .id = 450,
                    .width = 13,
                    .height = 13,
                    .depth = Depth::Palette8,
                    .what = "NAV lamp, lit",
                    .draw = [](Canvas& c) { lamp(c, true); }}};
// TACAN title on the NAV2 frequency token. The detents again come from the NAV code lists.
ArtBitmap nav2_face{
    {.module = "tervalin",
     .id = 460,
     .width = 155,
     .height = 153,
     .depth = Depth::Palette8,
     .what = "Tervalin_NAV2 plate (TACAN)",
     .draw = [](Canvas& c) { small_plate(c, nav_plate("Tervalin_NAV2", token::nav2_frequency, "TACAN")); }}};

}  // namespace
