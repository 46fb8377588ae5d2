// Electrical panel pictures: the panel with its switch sockets and lamp
// grid, the toggle down and up, the gang bar on each line and the eleven
// lamps unlit and lit.
#include <string>

#include "panel_parts.h"

namespace {

using namespace art::panel;
using art::Canvas;
using art::Colour;
using art::kWhite;

// Left edges of the five switch cells, 49 apart; each socket sits at the cell centre, so the first
// is at (37 + 22, 32 + 42) = (59, 74), the same spot relative to the cell as the lever's bushing
// in the 44 x 84 toggle bitmaps.
constexpr double kSwitchX[] = {37, 86, 135, 184, 233};
constexpr double kSwitchY = 32, kSwitchW = 44, kSwitchH = 84;
// Lamp columns are 51 apart and rows 28 apart; the last cap ends at (233 + 45, 238 + 22) = (278,
// 260), inside the dark grid back that runs to (282, 265).
constexpr double kLampX[] = {29, 80, 131, 182, 233};
constexpr double kLampY[] = {154, 182, 210, 238};
constexpr double kLampW = 45, kLampH = 22;
// Index-matched with kSwitchX; the loop in draw_panel assumes exactly five entries.
constexpr const char* kSwitchLegends[] = {"BATT", "GENE.G", "GENE.D", "CONV.G", "CONV.D"};

void draw_panel(Canvas& c) {
    cairo_t* cr = c.cr;
    plate(cr, c.width, c.height, 6);
    // The corner screws sit 9 in from each edge of the 300 x 298 bitmap, so they move if its size
    // changes.
    for (double x : {9.0, 291.0})
        for (double y : {9.0, 289.0}) screw(cr, x, y, 3);

    // The REARM line at the top, the A line under the switches.
    art::set_colour(cr, kLegend);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 16, 30);
    cairo_line_to(cr, 284, 30);
    // The A line at 118 sits just under the switch cells, which end at 32 + 84 = 116.
    cairo_move_to(cr, 16, 118);
    cairo_line_to(cr, 284, 118);
    // One stroke draws both lines.
    cairo_stroke(cr);
    legend(cr, "REARM", 44, 18, 9);
    legend(cr, "M", 9, 42, 9);
    legend(cr, "A", 9, 104, 9);
    for (int i = 0; i < 5; ++i) {
        socket(cr, kSwitchX[i] + kSwitchW / 2, kSwitchY + kSwitchH / 2, 11);
        legend(cr, kSwitchLegends[i], kSwitchX[i] + kSwitchW / 2, 131, 8.5);
    }
    // The lamp grid: amber rows over red rows, unlit faces everywhere.
    rounded_rect(cr, 24, 149, 258, 116, 4);
    art::set_colour(cr, art::kNearBlack);
    cairo_fill(cr);
    for (int row = 0; row < 4; ++row)
        for (double x : kLampX) lamp_cap(cr, x, kLampY[row], kLampW, kLampH, row < 2 ? kAmber : kRed, false, "", 8);
}

art::ArtBitmap panel{{.module = "tervalin",
                      .id = 4000,
                      .width = 300,
                      .height = 298,
                      .depth = art::Depth::Palette8,
                      .what = "electrical annunciator panel",
                      .draw = draw_panel}};

art::ArtBitmap toggle_down{{.module = "tervalin",
                            .id = 4010,
                            .width = 44,
                            .height = 84,
                            .depth = art::Depth::Palette8,
                            .what = "electrical panel toggle, down (off)",
                            .draw = [](Canvas& c) { toggle_lever(c.cr, 22, 42, 24, +1); }}};
art::ArtBitmap toggle_up{{.module = "tervalin",
                          .id = 4011,
                          .width = 44,
                          .height = 84,
                          .depth = art::Depth::Palette8,
                          .what = "electrical panel toggle, up (on)",
                          .draw = [](Canvas& c) { toggle_lever(c.cr, 22, 42, 24, -1); }}};

// The striped gang bar across the whole row of switches.
void striped_bar(cairo_t* cr, double y, double h) {
    rounded_rect(cr, 1, y, 272, h, 2);
    art::set_colour(cr, {0.95, 0.80, 0.10});
    // The path is kept so it can become the clip, which keeps the stripes inside the rounded ends.
    // Save and restore drop that clip before the outline stroke.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    art::set_colour(cr, {0.12, 0.12, 0.10});
    // Each stripe is a parallelogram 7 wide, slanted by h and repeated every 16. Starting at -h
    // covers the left end. With h = 12 the last stripe starts at 260, and its top edge at 272..279
    // reaches past the right end.
    for (double x = -h; x < 274; x += 16) {
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x + h, y);
        cairo_line_to(cr, x + h + 7, y);
        cairo_line_to(cr, x + 7, y + h);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    // The fill consumed the path, so the outline is traced again.
    rounded_rect(cr, 1, y, 272, h, 2);
    art::set_colour(cr, {0.30, 0.26, 0.05});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Draws nothing. It is the same size as the bar bitmap at the next id.
art::ArtBitmap bar_off_empty{{.module = "tervalin",
                              .id = 4020,
                              .width = 274,
                              .height = 55,
                              .depth = art::Depth::Palette8,
                              .what = "gang bar on the A line: empty",
                              .draw = [](Canvas&) {}}};
art::ArtBitmap bar_off{{.module = "tervalin",
                        .id = 4021,
                        .width = 274,
                        .height = 55,
                        .depth = art::Depth::Palette8,
                        .what = "gang bar on the A line",
                        .draw = [](Canvas& c) { striped_bar(c.cr, 41, 12); }}};
art::ArtBitmap bar_rearm_empty{{.module = "tervalin",
                                .id = 4030,
                                .width = 274,
                                .height = 27,
                                .depth = art::Depth::Palette8,
                                .what = "gang bar on the REARM line: empty",
                                .draw = [](Canvas&) {}}};
art::ArtBitmap bar_rearm{{.module = "tervalin",
                          .id = 4031,
                          .width = 274,
                          .height = 27,
                          .depth = art::Depth::Palette8,
                          .what = "gang bar on the REARM line",
                          .draw = [](Canvas& c) { striped_bar(c.cr, 0, 12); }}};

// The id is the unlit picture and id + 1 is the lit one. The red flag picks kRed, otherwise
// kAmber.
struct Lamp {
    uint32_t id;
    const char* legend;
    bool red;
};

// Ids step by 10, so each lit id + 1 stays clear of the next row. The eleven rows give 22 bitmaps.
constexpr Lamp kLamps[] = {
    {4040, "BATT", false},
    {4050, "GENE.G", false},
    {4060, "GENE.D", false},
    {4070, "CONV.G", false},
    {4080, "CONV.D", false},
    {4110, "HYD 1", false},
    {4120, "HYD 2", false},
    {4130, "BP G", true},
    {4140, "BP D", true},
    {4150, "HUIL G", true},
    {4160, "HUIL D", true},
};

// The constructor of the static lamp_registrar registers every lamp during static initialisation.
// Each lambda captures its Lamp by value; its legend is a string literal.
struct LampRegistrar {
    LampRegistrar() {
        for (const Lamp& lamp : kLamps)
            for (int lit = 0; lit < 2; ++lit)
                art::register_bitmap(
                    {.module = "tervalin",
                     .id = lamp.id + uint32_t(lit),
                     .width = 45,
                     .height = 22,
                     .depth = art::Depth::Palette8,
                     .what = std::string(lamp.legend) + (lit ? " lamp lit" : " lamp unlit"),
                     .draw = [lamp, lit](Canvas& c) {
                         // The cap fills c.width x c.height, the 45 x 22 registered above, which
                         // matches kLampW and kLampH on the panel.
                         lamp_cap(c.cr, 0, 0, c.width, c.height, lamp.red ? kRed : kAmber, lit != 0, lamp.legend, 8.5);
                     }});
    }
} lamp_registrar;

}  // namespace
